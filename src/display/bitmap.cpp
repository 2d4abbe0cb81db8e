/*
 * Converts bitmap info headers and 256-entry colour tables between structs and raw little-endian
 * bytes. Fields go one at a time at fixed offsets, so neither struct padding nor the machine's
 * byte order matters. The header functions rely on the caller for 40 bytes, while the table
 * functions stop at the end of the span.
 */
#include "display/bitmap.h"

#include <algorithm>

BitmapInfoHeader BitmapInfoHeader::Read(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  BitmapInfoHeader h;
  h.biSize = ReadU32(p);
  h.biWidth = static_cast<std::int32_t>(ReadU32(p + 4));
  // The cast brings back the sign: bytes FE FF FF FF become -2, a top-down picture of two rows.
  h.biHeight = static_cast<std::int32_t>(ReadU32(p + 8));
  h.biPlanes = ReadU16(p + 12);
  h.biBitCount = ReadU16(p + 14);
  h.biCompression = ReadU32(p + 16);
  h.biSizeImage = ReadU32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(ReadU32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(ReadU32(p + 28));
  h.biClrUsed = ReadU32(p + 32);
  h.biClrImportant = ReadU32(p + 36);
  return h;
}

void BitmapInfoHeader::Write(std::span<std::uint8_t> out) const {
  std::uint8_t* p = out.data();
  WriteU32(p, biSize);
  WriteU32(p + 4, static_cast<std::uint32_t>(biWidth));
  WriteU32(p + 8, static_cast<std::uint32_t>(biHeight));
  WriteU16(p + 12, biPlanes);
  WriteU16(p + 14, biBitCount);
  WriteU32(p + 16, biCompression);
  WriteU32(p + 20, biSizeImage);
  WriteU32(p + 24, static_cast<std::uint32_t>(biXPelsPerMeter));
  WriteU32(p + 28, static_cast<std::uint32_t>(biYPelsPerMeter));
  WriteU32(p + 32, biClrUsed);
  WriteU32(p + 36, biClrImportant);
}

std::array<std::uint8_t, BitmapInfoHeader::kSize> BitmapInfoHeader::Bytes() const {
  std::array<std::uint8_t, kSize> b{};
  Write(b);
  return b;
}

RgbQuadTable ReadRgbQuads(std::span<const std::uint8_t> bytes) {
  RgbQuadTable t{};
  // Only whole entries are read: 10 bytes give two, and the rest of the table stays zero.
  for (std::size_t i = 0; i < 256 && 4 * i + 3 < bytes.size(); ++i)
    t[i] = RgbQuad{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  return t;
}

void WriteRgbQuads(const RgbQuadTable& table, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < 256 && 4 * i + 3 < out.size(); ++i) {
    out[4 * i] = table[i].blue;
    out[4 * i + 1] = table[i].green;
    out[4 * i + 2] = table[i].red;
    out[4 * i + 3] = table[i].reserved;
  }
}
