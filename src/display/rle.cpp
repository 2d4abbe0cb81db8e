/*
 * Draws, recolours, checks and encodes 8-bit sprites stored as run-length rows. A row is a 16-bit
 * count of the bytes that follow, then commands whose top two bits say skip or copy and whose low
 * 14 bits give a pixel count; a copy is followed by its pixels. The three drawing calls share
 * Walk, which clips and differs only in what it writes. EncodeRleSprite makes such data,
 * CheckRleSprite tests it strictly, and RemapRleSprite rewrites its pixels in place through the
 * shared table gRleRemap.
 */
#include "display/rle.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kSkip = 0x4000;
constexpr std::uint16_t kCopy = 0x8000;
constexpr int kCountMask = 0x3FFF;

// Kept between calls of RemapRleSprite, so several sprites with the same palettes need only one
// rebuild. Until the first rebuild it maps every index to 0.
RemapTable gRleRemap{};

enum class Write { Copy, Mapped, Shade };

// Runs are mostly short: fixed-size chunks (overlapping at the end) inline,
// where a library call would cost more than the copy.
inline void CopyRun(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  // For n 21 this copies bytes 0 to 15, then 5 to 20; for n 5 the 4-byte case copies 0 to 3, then
  // 1 to 4. The overlap writes the same values twice, and no byte outside the run is touched.
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) std::memcpy(dst + i, src + i, 16);
    if (i < n) std::memcpy(dst + n - 16, src + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(dst, src, 8);
    std::memcpy(dst + n - 8, src + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(dst, src, 4);
    std::memcpy(dst + n - 4, src + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(dst, src, 2);
    std::memcpy(dst + n - 2, src + n - 2, 2);
  } else if (n == 1) {
    *dst = *src;
  }
}

template <Write kind>
void Walk(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& t, int x, int y,
          const RleClip& clipIn, const RemapTable* table) {
  if (!t.bits || t.pitch <= 0 || width <= 0) return;
  // The target gives no width, so the pitch bounds the columns; at one byte per pixel that keeps
  // each write within its row.
  const RleClip clip{std::max(clipIn.left, 0), std::max(clipIn.top, 0), std::min(clipIn.right, t.pitch),
                     std::min(clipIn.bottom, t.height)};
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  // The walk stops on reading the header of the last row it would enter,
  // so that row (the picture's last, or the last above the clip's bottom
  // edge) is never drawn; art for the game may keep something there.
  const long long rows = std::min<long long>(rowCount, static_cast<long long>(clipIn.bottom) - y) - 1;
  const std::uint8_t* p = data.data();
  const std::uint8_t* end = p + data.size();
  // Ten rows at y 475 with a clip bottom of 480 give min(10, 5) - 1 = 4 rows, 475 to 478.
  for (long long row = 0; row < rows; ++row) {
    if (end - p < 2) return;
    const int header = ReadU16(p);
    // A row's byte count fits in 14 bits, so a higher bit means this isn't a row header and the
    // walk ends.
    if (header & ~kCountMask) return;
    p += 2;
    const std::uint8_t* rowEnd = p + header;
    if (rowEnd > end) return;
    const long long dy = static_cast<long long>(y) + row;
    if (dy >= clip.bottom) return;
    // Rows above the clip aren't decoded; their header is enough to step over them.
    if (dy >= clip.top) {
      std::uint8_t* line = t.bits + dy * t.pitch;
      long long col = x;
      const std::uint8_t* q = p;
      while (rowEnd - q >= 2) {
        const int cmd = ReadU16(q);
        q += 2;
        const int n = cmd & kCountMask;
        if ((cmd & 0xC000) == kSkip) {
          col += n;
          continue;
        }
        // An unknown command or a run longer than its row ends this row only, as the next one is
        // found from rowEnd.
        if ((cmd & 0xC000) != kCopy || rowEnd - q < n) break;
        // A run of 8 at column -3 with the clip starting at 0 gives from 0 and to 5, and src skips
        // the first 3 pixels. The 64-bit columns keep long skips from overflowing.
        const long long from = std::max<long long>(col, clip.left), to = std::min<long long>(col + n, clip.right);
        if (from < to) {
          const std::uint8_t* src = q + (from - col);
          std::uint8_t* dst = line + from;
          const std::size_t len = static_cast<std::size_t>(to - from);
          if constexpr (kind == Write::Copy) {
            CopyRun(dst, src, len);
          } else if constexpr (kind == Write::Mapped) {
            for (std::size_t i = 0; i < len; ++i) dst[i] = (*table)[src[i]];
          } else {
            // Looks up the destination's own pixel; the sprite's colours are ignored and its copy
            // runs serve only as a mask.
            for (std::size_t i = 0; i < len; ++i) dst[i] = (*table)[dst[i]];
          }
        }
        q += n;
        col += n;
      }
    }
    p = rowEnd;
  }
}

}  // namespace

int BlitRleSprite(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x, int y,
                  const RleClip& clip) {
  Walk<Write::Copy>(data, width, rowCount, target, x, y, clip, nullptr);
  // The result is 1 even when clipping or bad data left nothing drawn; the other two drawing calls
  // do the same.
  return 1;
}

int BlitRleSpriteMapped(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x,
                        int y, const RleClip& clip, const RemapTable& table) {
  Walk<Write::Mapped>(data, width, rowCount, target, x, y, clip, &table);
  return 1;
}

int ShadeRleSprite(std::span<const std::uint8_t> data, int width, int rowCount, const RleTarget& target, int x, int y,
                   const RleClip& clip, const RemapTable& table) {
  Walk<Write::Shade>(data, width, rowCount, target, x, y, clip, &table);
  return 1;
}

// Changes data itself, so a second call maps the already mapped pixels again. Skipped pixels
// aren't stored and stay transparent, whatever the table says.
void RemapRleSprite(PaletteBytes screenPalette, PaletteBytes spritePalette, std::span<std::uint8_t> data, int rebuild) {
  if (rebuild)
    for (int i = 0; i < 256; ++i)
      gRleRemap[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(NearestPaletteColour(screenPalette, PackColourHigh(spritePalette, i)));
  std::size_t at = 0;
  while (at + 2 <= data.size()) {
    const int word = ReadU16(data.data() + at);
    at += 2;
    // Row headers have both top bits clear and skips carry no pixels, so both are passed as single
    // words and the rows need no counting.
    if ((word & 0xC000) != kCopy) continue;
    // Cuts a run that claims more bytes than are left.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(word & kCountMask), data.size() - at);
    for (std::size_t i = 0; i < n; ++i) data[at + i] = gRleRemap[data[at + i]];
    at += n;
  }
}

bool CheckRleSprite(std::span<const std::uint8_t> data, int width, int rowCount) {
  if (width <= 0 || rowCount <= 0) return false;
  std::size_t at = 0;
  for (int row = 0; row < rowCount; ++row) {
    // at is at most data.size() here, so the unsigned subtraction can't wrap.
    if (data.size() - at < 2) return false;
    const int header = ReadU16(data.data() + at);
    at += 2;
    if (header & ~kCountMask) return false;
    const std::size_t rowEnd = at + static_cast<std::size_t>(header);
    if (rowEnd > data.size()) return false;
    long long pixels = 0;
    while (at < rowEnd) {
      if (rowEnd - at < 2) return false;
      const int cmd = ReadU16(data.data() + at);
      at += 2;
      const int n = cmd & kCountMask;
      if ((cmd & 0xC000) == kCopy) {
        if (rowEnd - at < static_cast<std::size_t>(n)) return false;
        at += static_cast<std::size_t>(n);
      } else if ((cmd & 0xC000) != kSkip) {
        return false;
      }
      pixels += n;
    }
    // A header of 0 stands for a wholly transparent row; any other row must cover exactly width
    // pixels, skips included.
    if (header != 0 && pixels != width) return false;
  }
  return at == data.size();
}

// With transparent 0, the row 0 0 5 6 7 0 becomes skip 2, copy 3 with its pixels, skip 1: 2 + 5 +
// 2 = 9 bytes after a header of 9. Returns an empty vector for input that doesn't fit.
std::vector<std::uint8_t> EncodeRleSprite(std::span<const std::uint8_t> pixels, int width, int height, int pitch,
                                          std::uint8_t transparent) {
  std::vector<std::uint8_t> out;
  // The last row needs only width bytes, not a full pitch: pitch 32, width 20 and height 10 take
  // 32 * 9 + 20 = 308.
  if (width <= 0 || height <= 0 || pitch < width ||
      pixels.size() <
          static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height - 1) + static_cast<std::size_t>(width))
    return {};
  // Takes an index rather than a pointer, since out may move when it grows.
  auto put16 = [&](std::size_t at, int v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    const std::size_t headerAt = out.size();
    out.resize(out.size() + 2);
    const bool empty = std::all_of(row, row + width, [&](std::uint8_t p) { return p == transparent; });
    if (!empty) {
      int x = 0;
      while (x < width) {
        const bool clear = row[x] == transparent;
        // A stretch longer than kCountMask is split into several commands of the same kind.
        int n = 0;
        while (x + n < width && n < kCountMask && (row[x + n] == transparent) == clear) ++n;
        const std::size_t at = out.size();
        out.resize(at + 2);
        put16(at, (clear ? kSkip : kCopy) | n);
        if (!clear) out.insert(out.end(), row + x, row + x + n);
        x += n;
      }
    }
    const std::size_t bytes = out.size() - headerAt - 2;
    // The byte count must fit the header's 14 bits; one row that is too long rejects the whole
    // picture.
    if (bytes > static_cast<std::size_t>(kCountMask)) return {};
    put16(headerAt, static_cast<int>(bytes));
  }
  return out;
}
