// The run-length blitters and the picture codec's decoders on any bytes: the
// first four give the width and row count, the rest is the coded data.
#include <vector>

#include "display/codec.h"
#include "display/rle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Ten bits plus one give 1 to 1024, so neither size can be zero. Bytes 0x2C and 0x01 make 301.
  const int width = 1 + (data[0] | (data[1] & 0x03) << 8);
  const int rows = 1 + (data[2] | (data[3] & 0x03) << 8);
  std::vector<std::uint8_t> coded(data + 4, data + size);
  static std::vector<std::uint8_t> canvas(300 * 200);
  const RleTarget target{canvas.data(), 300, 200};
  RemapTable table{};
  CheckRleSprite(coded, width, rows);
  // Starts left of the canvas, at -100 for a width of 301, with a clip rectangle larger than the
  // 300 by 200 canvas. The blitter therefore has to respect the target's own bounds too.
  BlitRleSprite(coded, width, rows, target, -(width / 3), 190 - rows, RleClip{-50, -50, 400, 400});
  BlitRleSpriteMapped(coded, width, rows, target, 250, -3, RleClip{10, 0, 300, 200}, table);
  ShadeRleSprite(coded, width, rows, target, 0, 0, RleClip{0, 0, 300, 200}, table);
  std::uint8_t palette[1024] = {};
  RemapRleSprite(PaletteBytes(palette), PaletteBytes(palette), coded, 1);

  BitmapInfoHeader header;
  // The width is rounded down to a multiple of four, so 301 becomes 300 and widths below four
  // become 0. The negative height marks rows stored from the top down.
  header.biWidth = width & ~3;
  header.biHeight = -rows;
  header.biSizeImage = static_cast<std::uint32_t>(coded.size());
  // The same bytes go through both decoders, each asked for uncompressed output.
  for (std::uint32_t kind : {kCompressionBrvd, kCompressionRect}) {
    header.biCompression = kind;
    BitmapInfoHeader plain = header;
    plain.biCompression = kBiRgb;
    std::vector<std::uint8_t> out;
    ConvertBitmap(header, coded, &plain, &out, 0, -1);
  }
  return 0;
}
