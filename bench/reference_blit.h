// The simple per-pixel forms of the copies every frame takes, as they were
// before the row-at-a-time forms replaced them. Benchmarks run both in one
// run (the ratio is the speed-up on any machine); the golden-pixel tests
// compare both on the same inputs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "display/bitmap.h"
#include "display/colour.h"
#include "platform/draw.h"

namespace ref {

// Copies pixels into a caller's buffer in three separate walks: a rectangle copy with optional
// stretch and key range, a lookup through a map of 4 by 4 blocks, and a decoder for run-length
// sprites. The rectangle copy moves multi-byte pixels through a read and write pair that puts the
// low byte first; the other two handle single bytes. No state is kept between calls. The sprite
// walk clips for itself and checks its data's length, while the other two rely on the caller for
// rectangles and map entries that stay inside the buffers.
inline std::uint32_t ReadPixel(const std::uint8_t* p, int bpp) {
  switch (bpp) {
    case 1: return p[0];
    case 2: return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
}

// Bits of v above the pixel's size are dropped: with bpp 2, 0x12345 is stored as 45 23.
inline void WritePixel(std::uint8_t* p, int bpp, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  if (bpp > 1) p[1] = static_cast<std::uint8_t>(v >> 8);
  if (bpp > 2) p[2] = static_cast<std::uint8_t>(v >> 16);
  if (bpp > 3) p[3] = static_cast<std::uint8_t>(v >> 24);
}

// plat::CopyPixels pixel by pixel: one test and one write per pixel, the
// stretch through a column table.
inline void CopyRect(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int bpp,
                     const plat::Rect& d, const plat::Rect& v, const plat::Rect& sr, bool keyed, std::uint32_t keyLow,
                     std::uint32_t keyHigh) {
  // v is the part of d to be drawn, both in destination coordinates with right and bottom
  // exclusive; sr is the source area for the whole of d.
  const int dw = d.Width(), dh = d.Height(), sw = sr.Width(), sh = sr.Height();
  const bool sameSize = dw == sw && dh == sh;
  std::vector<int> xs;
  if (!sameSize) {
    xs.resize(static_cast<std::size_t>(v.Width()));
    // Samples at the middle of the destination pixel: stretching 2 columns to 4 gives 2/8, 6/8,
    // 10/8 and 14/8, so source columns 0, 0, 1, 1. Counting from d.left rather than v.left keeps
    // the picture in place when its left side is clipped, and 64-bit products avoid overflow.
    for (int x = v.left; x < v.right; ++x)
      xs[static_cast<std::size_t>(x - v.left)] = sr.left + static_cast<int>((2LL * (x - d.left) + 1) * sw / (2LL * dw));
  }
  for (int y = v.top; y < v.bottom; ++y) {
    const int sy =
        sameSize ? sr.top + (y - d.top) : sr.top + static_cast<int>((2LL * (y - d.top) + 1) * sh / (2LL * dh));
    std::uint8_t* drow = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    const std::uint8_t* srow = src + static_cast<std::ptrdiff_t>(sy) * srcPitch;
    if (sameSize) {
      // Columns clipped off the left are skipped in the source too: d.left -10 with v.left 0
      // starts 10 columns into sr.
      const int sx0 = sr.left + (v.left - d.left);
      if (!keyed) {
        std::memcpy(drow + static_cast<std::ptrdiff_t>(v.left) * bpp, srow + static_cast<std::ptrdiff_t>(sx0) * bpp,
                    static_cast<std::size_t>(v.Width()) * bpp);
      } else if (bpp == 1) {
        const std::uint8_t* s = srow + sx0;
        std::uint8_t* o = drow + v.left;
        const int n = v.Width();
        // A single key is compared as a byte, so its low eight bits decide; the range form
        // compares whole values and includes both ends.
        if (keyLow == keyHigh) {
          const std::uint8_t k = static_cast<std::uint8_t>(keyLow);
          for (int i = 0; i < n; ++i)
            if (s[i] != k) o[i] = s[i];
        } else {
          for (int i = 0; i < n; ++i)
            if (s[i] < keyLow || s[i] > keyHigh) o[i] = s[i];
        }
      } else {
        for (int x = v.left; x < v.right; ++x) {
          const std::uint32_t p = ReadPixel(srow + static_cast<std::ptrdiff_t>(sx0 + x - v.left) * bpp, bpp);
          if (p < keyLow || p > keyHigh) WritePixel(drow + static_cast<std::ptrdiff_t>(x) * bpp, bpp, p);
        }
      }
      // The column table is empty at equal size, so the stretch loop below must not run.
      continue;
    }
    for (int x = v.left; x < v.right; ++x) {
      const std::uint32_t p =
          ReadPixel(srow + static_cast<std::ptrdiff_t>(xs[static_cast<std::size_t>(x - v.left)]) * bpp, bpp);
      if (!keyed || p < keyLow || p > keyHigh) WritePixel(drow + static_cast<std::ptrdiff_t>(x) * bpp, bpp, p);
    }
  }
}

// CopyBlockPicture pixel by pixel: the map and the block looked up for each pixel.
inline void CopyBlockPicture(const std::uint8_t* pool, const std::uint8_t* map, int cellsPerRow, std::uint8_t* out,
                             int pitch, int width, int height, int srcX, int srcY) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int px = srcX + x, py = srcY + y;
      // With 80 cells per row, pixel (9, 6) lies in cell 1 * 80 + 2 = 82, at byte 2 * 4 + 1 = 9 of
      // its 16-byte block.
      const std::size_t cell =
          static_cast<std::size_t>(py / 4) * static_cast<std::size_t>(cellsPerRow) + static_cast<std::size_t>(px / 4);
      const std::uint8_t* block = pool + 16 * static_cast<std::size_t>(ReadU16(map + 2 * cell));
      out[static_cast<std::ptrdiff_t>(y) * pitch + x] = block[(py & 3) * 4 + (px & 3)];
    }
}

// BlitRleSprite, BlitRleSpriteMapped and ShadeRleSprite as one walk writing pixel by pixel.
enum class RleWrite { Copy, Mapped, Shade };

// The table is read for Mapped and Shade but not for Copy, which can pass null.
inline void WalkRle(RleWrite kind, std::span<const std::uint8_t> data, int width, int rowCount, std::uint8_t* bits,
                    int pitch, int height, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom,
                    const RemapTable* table) {
  if (!bits || pitch <= 0 || width <= 0) return;
  const int left = std::max(clipLeft, 0), top = std::max(clipTop, 0), right = std::min(clipRight, pitch),
            bottom = std::min(clipBottom, height);
  if (left >= right || top >= bottom) return;
  // The count is one less than the smaller limit: 20 rows at y 10 with clipBottom 25 give min(20,
  // 15) - 1 = 14 rows.
  const long long rows = std::min<long long>(rowCount, static_cast<long long>(clipBottom) - y) - 1;
  const std::uint8_t* p = data.data();
  const std::uint8_t* end = p + data.size();
  for (long long row = 0; row < rows; ++row) {
    if (end - p < 2) return;
    // A row starts with its length in bytes; one with either top bit set, or running past the
    // data, ends the sprite.
    const int header = ReadU16(p);
    if (header & ~0x3FFF) return;
    p += 2;
    const std::uint8_t* rowEnd = p + header;
    if (rowEnd > end) return;
    const long long dy = static_cast<long long>(y) + row;
    if (dy >= bottom) return;
    if (dy >= top) {
      std::uint8_t* line = bits + dy * pitch;
      long long col = x;
      const std::uint8_t* q = p;
      while (rowEnd - q >= 2) {
        const int cmd = ReadU16(q);
        q += 2;
        const int n = cmd & 0x3FFF;
        // The top two bits pick the command and the rest is a count: 0x4005 moves 5 pixels right,
        // 0x8003 is followed by 3 pixel bytes. Other commands end the row.
        if ((cmd & 0xC000) == 0x4000) {
          col += n;
          continue;
        }
        if ((cmd & 0xC000) != 0x8000 || rowEnd - q < n) break;
        for (int i = 0; i < n; ++i) {
          const long long c = col + i;
          if (c < left || c >= right) continue;
          std::uint8_t& o = line[c];
          // Shade maps the pixel already on the target; the run's bytes merely take up space.
          o = kind == RleWrite::Copy ? q[i] : kind == RleWrite::Mapped ? (*table)[q[i]] : (*table)[o];
        }
        q += n;
        col += n;
      }
    }
    // Going by the header's length finds the next row even when this one was clipped or broken
    // off.
    p = rowEnd;
  }
}

}  // namespace ref
