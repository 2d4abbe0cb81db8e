/*
 * Builds BMP, sprite-set and block-picture files in memory, little by little in one byte vector.
 * Input is tested through Check, which throws, so a caller gets either a complete file or an
 * exception. The sprite-set writer has CodeFrame produce each frame's header and pixel bytes
 * first, because their length goes into the block's prefix ahead of them. Palettes travel with the
 * images and are written as 1024 bytes wherever a format carries one.
 */
#include "data/pictures.h"

#include <array>
#include <map>
#include <stdexcept>

#include "data/generator.h"
#include "display/codec.h"
#include "display/rle.h"

namespace datagen {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

void CheckImage(const IndexedImage& image) {
  // The 16384 limit keeps width times height at 2^28 or less, so the int product in PlainHeader
  // cannot overflow. Run this check before any code that multiplies the two.
  Check(image.width > 0 && image.height > 0 && image.width <= 16384 && image.height <= 16384, "picture size");
  Check(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
        "pixel count");
}

void PutHeader(std::vector<std::uint8_t>& out, const BitmapInfoHeader& h) {
  const auto bytes = h.Bytes();
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutPalette(std::vector<std::uint8_t>& out, const RgbQuadTable& palette) {
  std::array<std::uint8_t, 1024> bytes{};
  WriteRgbQuads(palette, bytes);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// DIB rows bottom-up, padded to 4 bytes.
std::vector<std::uint8_t> BottomUpRows(const IndexedImage& image) {
  const std::size_t row = static_cast<std::size_t>(DibRowBytes(image.width, 8));
  std::vector<std::uint8_t> rows(row * static_cast<std::size_t>(image.height), 0);
  // Picture row 0 lands in the last output row. A 5 by 2 picture has 8-byte rows: its row 0 starts
  // at byte 8, and the three bytes after each row's five pixels stay 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                rows.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - y) * static_cast<std::ptrdiff_t>(row));
  return rows;
}

BitmapInfoHeader PlainHeader(const IndexedImage& image) {
  BitmapInfoHeader h;
  h.biWidth = image.width;
  h.biHeight = image.height;
  h.biBitCount = 8;
  h.biSizeImage = static_cast<std::uint32_t>(DibRowBytes(image.width, 8) * image.height);
  return h;
}

// The header and pixel bytes of one frame.
void CodeFrame(const MbmFrame& frame, BitmapInfoHeader* header, std::vector<std::uint8_t>* pixels) {
  const IndexedImage& image = frame.image;
  *header = PlainHeader(image);
  switch (frame.kind) {
    case FrameKind::Plain: *pixels = BottomUpRows(image); return;
    case FrameKind::Trle:
      *pixels = EncodeRleSprite(image.pixels, image.width, image.height, image.width);
      // An empty result is taken as the encoder's failure, since a checked image has at least one
      // pixel.
      Check(!pixels->empty(), "run-length row too long");
      header->biCompression = kCompressionTrle;
      header->biSizeImage = static_cast<std::uint32_t>(pixels->size());
      return;
    case FrameKind::Brvd:
    case FrameKind::Rect: {
      // A width that is a multiple of 4 needs no row padding, so image.pixels can go to
      // ConvertBitmap as it is.
      Check(image.width % 4 == 0, "coded frame width");
      if (frame.kind == FrameKind::Rect) Check(image.height % 4 == 0, "block frame height");
      BitmapInfoHeader source = *header;
      source.biSizeImage = static_cast<std::uint32_t>(image.pixels.size());
      source.biHeight = -image.height;  // rows as they are, top-down
      // Both headers agree in size and in the negative height; the compression is the one field
      // that differs going into the conversion.
      BitmapInfoHeader coded = source;
      coded.biCompression = frame.kind == FrameKind::Brvd ? kCompressionBrvd : kCompressionRect;
      Check(ConvertBitmap(source, image.pixels, &coded, pixels, 0, -1) == kCodecOk, "frame encoding");
      *header = coded;
      return;
    }
  }
}

}  // namespace

IndexedImage ToIndexedImage(const Canvas8& canvas) {
  IndexedImage image;
  image.width = canvas.Width();
  image.height = canvas.Height();
  image.pixels.assign(canvas.Pixels().begin(), canvas.Pixels().end());
  // RgbQuad holds blue first, so the channels swap places here.
  for (std::size_t i = 0; i < 256; ++i)
    image.palette[i] = RgbQuad{canvas.palette[i].b, canvas.palette[i].g, canvas.palette[i].r, 0};
  return image;
}

std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image) {
  CheckImage(image);
  const std::vector<std::uint8_t> rows = BottomUpRows(image);
  std::vector<std::uint8_t> out;
  PutText(out, "BM");
  // 1078 is 14 bytes of file header, 40 of bitmap header and 1024 of colour table. A 4 by 2
  // picture adds 8 pixel bytes, giving a file size of 1086.
  PutU32(out, static_cast<std::uint32_t>(1078 + rows.size()));
  PutU32(out, 0);
  PutU32(out, 1078);
  BitmapInfoHeader h = PlainHeader(image);
  h.biSizeImage = static_cast<std::uint32_t>(rows.size());
  PutHeader(out, h);
  PutPalette(out, image.palette);
  PutBytes(out, rows);
  return out;
}

std::vector<std::uint8_t> EncodeBmp24(int width, int height, std::span<const std::uint8_t> rgb) {
  Check(width > 0 && height > 0 && width <= 16384 && height <= 16384, "picture size");
  Check(rgb.size() == 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), "pixel count");
  const std::size_t row = static_cast<std::size_t>(DibRowBytes(width, 24));
  std::vector<std::uint8_t> rows(row * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
      std::uint8_t* q = rows.data() + static_cast<std::size_t>(height - 1 - y) * row + 3 * static_cast<std::size_t>(x);
      // The input has red first, while a 24-bit BMP stores blue, green, red.
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  std::vector<std::uint8_t> out;
  PutText(out, "BM");
  // There is no colour table at 24 bits, so the pixels follow 14 + 40 = 54 bytes of headers.
  PutU32(out, static_cast<std::uint32_t>(54 + rows.size()));
  PutU32(out, 0);
  PutU32(out, 54);
  BitmapInfoHeader h;
  h.biWidth = width;
  h.biHeight = height;
  h.biBitCount = 24;
  h.biSizeImage = static_cast<std::uint32_t>(rows.size());
  PutHeader(out, h);
  PutBytes(out, rows);
  return out;
}

std::vector<std::uint8_t> EncodeMbm(std::span<const MbmFrame> frames, bool sharedPalette) {
  Check(frames.size() <= 0xFFFF, "frame count");
  Check(!sharedPalette || !frames.empty(), "a shared palette needs a frame");
  std::vector<std::uint8_t> out;
  PutText(out, "MB");
  if (sharedPalette) PutPalette(out, frames.front().image.palette);
  for (const MbmFrame& frame : frames) {
    CheckImage(frame.image);
    Check(frame.leadIn >= 0 && frame.leadIn <= 255, "lead-in");
    // One palette is stored for the whole file, so a frame with another one would come out in the
    // wrong colours.
    if (sharedPalette) Check(frame.image.palette == frames.front().image.palette, "frames of a shared palette differ");
    BitmapInfoHeader header;
    std::vector<std::uint8_t> pixels;
    CodeFrame(frame, &header, &pixels);
    // The size counts from the lead-in onwards and leaves out the 12-byte prefix. With a shared
    // palette, no lead-in and 100 pixel bytes it is 140.
    const std::size_t blockSize =
        static_cast<std::size_t>(frame.leadIn) + 40 + (sharedPalette ? 0 : 1024) + pixels.size();
    // out.size() is read before this write, and the prefix takes 4 + 4 + 1 + 1 + 2 = 12 bytes, so
    // the sum is the offset of the block's first byte. For the first frame that is 14, or 1038
    // after a shared palette.
    PutU32(out, static_cast<std::uint32_t>(out.size() + 12));
    PutU32(out, static_cast<std::uint32_t>(blockSize));
    PutU8(out, 0);
    PutU8(out, static_cast<std::uint32_t>(frame.leadIn));
    PutU16(out, 0);
    out.insert(out.end(), static_cast<std::size_t>(frame.leadIn), 0);
    PutHeader(out, header);
    if (!sharedPalette) PutPalette(out, frame.image.palette);
    PutBytes(out, pixels);
  }
  PutText(out, "MB");
  PutU16(out, 0);
  PutU32(out, 16);
  PutU16(out, static_cast<std::uint32_t>(frames.size()));
  PutU16(out, 0);
  PutU32(out, sharedPalette ? 1 : 0);
  return out;
}

void WriteMbm(const std::filesystem::path& path, std::span<const MbmFrame> frames, bool sharedPalette,
              Storage storage) {
  // Encoding finishes before WriteStoredFile is called, so invalid frames throw without reaching
  // the file.
  WriteStoredFile(path, EncodeMbm(frames, sharedPalette), storage);
}

std::vector<std::uint8_t> EncodeBbm(const IndexedImage& image, int remapCount) {
  CheckImage(image);
  Check(image.width % 4 == 0 && image.height % 4 == 0, "block picture size");
  std::map<std::array<std::uint8_t, 16>, std::uint16_t> index;
  std::vector<std::array<std::uint8_t, 16>> pool;
  std::vector<std::uint16_t> map;
  for (int cy = 0; cy < image.height / 4; ++cy)
    for (int cx = 0; cx < image.width / 4; ++cx) {
      std::array<std::uint8_t, 16> block{};
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) block[static_cast<std::size_t>(y * 4 + x)] = image.At(cx * 4 + x, cy * 4 + y);
      // emplace keeps an existing entry and returns it, so a repeated block gets its first index.
      // Blocks A, B, A give the pool A, B and the map 0, 1, 0.
      auto [it, added] = index.emplace(block, static_cast<std::uint16_t>(pool.size()));
      if (added) {
        // Tested before the push, this allows 65535 blocks with indexes 0..65534, which fit the
        // 16-bit map entries.
        Check(pool.size() < 0xFFFF, "too many distinct blocks");
        pool.push_back(block);
      }
      map.push_back(it->second);
    }
  std::vector<std::uint8_t> out;
  BitmapInfoHeader h = PlainHeader(image);
  PutHeader(out, h);
  PutPalette(out, image.palette);
  PutU32(out, static_cast<std::uint32_t>(pool.size()));
  // Any negative remapCount, not just -1, stands for the whole pool.
  PutU32(out, remapCount < 0 ? static_cast<std::uint32_t>(pool.size()) : static_cast<std::uint32_t>(remapCount));
  for (const auto& block : pool) PutBytes(out, block);
  for (const std::uint16_t m : map) PutU16(out, m);
  return out;
}

}  // namespace datagen
