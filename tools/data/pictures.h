// Writers of the game's picture files: 8-bit and 24-bit BMP, .mbm sprite sets
// (plain, TRLE, BRVD and RECT frames; one shared palette or one per frame;
// stored plain or packed) and .bbm block pictures. Coded frames go through the
// game's own encoders, so what the game reads is what its codec wrote.
// Invalid input (sizes the format cannot hold) throws std::invalid_argument.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "data/canvas.h"
#include "data/pack.h"
#include "display/bitmap.h"

namespace datagen {

// width x height palette indexes, rows top-down, and 256 colours.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  RgbQuadTable palette{};

  IndexedImage() = default;
  IndexedImage(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0), fill) {}
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The canvas's pixels and palette.
IndexedImage ToIndexedImage(const Canvas8& canvas);

// 8 bits: the layout the game's screenshots have (a full colour table, rows
// bottom-up, each padded to 4 bytes).
std::vector<std::uint8_t> EncodeBmp8(const IndexedImage& image);
// 24 bits from red, green, blue bytes per pixel, rows top-down.
std::vector<std::uint8_t> EncodeBmp24(int width, int height, std::span<const std::uint8_t> rgb);

enum class FrameKind { Plain, Trle, Brvd, Rect };

struct MbmFrame {
  IndexedImage image;
  FrameKind kind = FrameKind::Plain;
  int leadIn = 0;  // bytes before the frame's header inside its block (0..255)
};

// With sharedPalette every frame must carry the first frame's palette. BRVD
// frames need a width, RECT frames a width and height, that are multiples of 4.
std::vector<std::uint8_t> EncodeMbm(std::span<const MbmFrame> frames, bool sharedPalette);
void WriteMbm(const std::filesystem::path& path, std::span<const MbmFrame> frames, bool sharedPalette,
              Storage storage = Storage::Plain);

// Width and height multiples of 4; equal 4 by 4 blocks share one pool entry.
// remapCount -1 means every block.
std::vector<std::uint8_t> EncodeBbm(const IndexedImage& image, int remapCount = -1);

}  // namespace datagen
