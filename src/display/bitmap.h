// The 8-bit picture structures of the file formats: the 40-byte bitmap info
// header and the four-byte colour table entries, read and written
// little-endian field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/draw.h"

// Compression codes, four characters with the first letter in the top byte.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kCompressionTrle = 0x54524C45;  // "TRLE"
inline constexpr std::uint32_t kCompressionBrvd = 0x42525644;  // "BRVD"
inline constexpr std::uint32_t kCompressionRect = 0x52454354;  // "RECT"

struct BitmapInfoHeader {
  static constexpr std::size_t kSize = 40;

  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // negative: rows top-down
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 8;
  std::uint32_t biCompression = kBiRgb;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;

  // bytes must hold at least kSize bytes.
  static BitmapInfoHeader Read(std::span<const std::uint8_t> bytes);
  void Write(std::span<std::uint8_t> out) const;
  std::array<std::uint8_t, kSize> Bytes() const;
};

struct RgbQuad {
  std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
  bool operator==(const RgbQuad&) const = default;
};

using RgbQuadTable = std::array<RgbQuad, 256>;
using PaletteEntryTable = std::array<plat::PaletteEntry, 256>;

// Bytes of one row of a DIB: width pixels of bitCount bits, padded to 4 bytes.
inline std::int64_t DibRowBytes(std::int64_t width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 256 colour-table entries from 1024 bytes.
RgbQuadTable ReadRgbQuads(std::span<const std::uint8_t> bytes);
void WriteRgbQuads(const RgbQuadTable& table, std::span<std::uint8_t> out);
