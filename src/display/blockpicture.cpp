/*
 * Loads a picture stored as a pool of 4 by 4 pixel blocks and a map of block numbers, and copies
 * windows of it to 8-bit surfaces. The constructor reads the file whole and keeps it as one
 * buffer, with offsets to the pool and the map. Every map entry is checked against the pool at
 * load, which lets CopyBlockPicture look blocks up without checking. Draw clips the window first,
 * since the copy does no clipping either. Remapping changes colour indices in the pool, so each
 * cell sharing a block changes with it.
 */
#include "display/blockpicture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/packfile.h"
#include "display/colour.h"
#include "display/dddib.h"
#include "display/ddpalette.h"

namespace {

// Each part starts where the last ends: 40 + 1024 palette bytes = 1064, and two 4-byte counts lead
// to 1072.
constexpr std::size_t kPaletteAt = 40;
constexpr std::size_t kCountsAt = 1064;
constexpr std::size_t kPoolAt = 1072;
constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;

// Part of one cell: rows r0 .. r0 + rows - 1 of the block, columns from phase on, n wide.
void CopyCellPart(const std::uint8_t* block, std::uint8_t* out, int pitch, int r0, int rows, int phase, int n) {
  for (int r = 0; r < rows; ++r)
    std::memcpy(out + static_cast<std::ptrdiff_t>(r) * pitch, block + (r0 + r) * 4 + phase,
                static_cast<std::size_t>(n));
}

// Whole cells of a whole band of four rows: the blocks go out four rows at a
// time, four blocks side by side turned from block order into row order.
void CopyWholeCells(const std::uint8_t* pool, const std::uint8_t* map, std::uint8_t* out, int pitch, int cells) {
  // A block is 16 bytes, row after row, so block number 3 starts at pool + 48.
  auto block = [&](int c) { return pool + 16 * static_cast<std::size_t>(ReadU16(map + 2 * c)); };
  int c = 0;
#if defined(__SSE2__)
  for (; c + 4 <= cells; c += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block(c)));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block(c + 1)));
    const __m128i cc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block(c + 2)));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block(c + 3)));
    // Each block row is one 32-bit lane. ab01 holds row 0 of a and b, then row 1 of both; the
    // 64-bit unpacks below join it with cd01 into full 16-pixel rows.
    const __m128i ab01 = _mm_unpacklo_epi32(a, b), cd01 = _mm_unpacklo_epi32(cc, d);
    const __m128i ab23 = _mm_unpackhi_epi32(a, b), cd23 = _mm_unpackhi_epi32(cc, d);
    std::uint8_t* o = out + 4 * c;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi64(ab01, cd01));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + pitch), _mm_unpackhi_epi64(ab01, cd01));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * pitch), _mm_unpacklo_epi64(ab23, cd23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 3 * pitch), _mm_unpackhi_epi64(ab23, cd23));
  }
#endif
  // Takes the last cells that do not make a group of four, or all of them without SSE2.
  for (; c < cells; ++c) CopyCellPart(block(c), out + 4 * c, pitch, 0, 4, 0, 4);
}

}  // namespace

void CopyBlockPicture(const std::uint8_t* pool, const std::uint8_t* map, int cellsPerRow, std::uint8_t* out, int pitch,
                      int width, int height, int srcX, int srcY) {
  for (int y = 0; y < height;) {
    const int py = srcY + y;
    const int r0 = py & 3;
    // The first and last bands may be partial: srcY 6 and height 7 give 2, 4 and 1 rows.
    const int rows = std::min(4 - r0, height - y);
    const std::uint8_t* mapRow = map + 2 * static_cast<std::size_t>(py / 4) * static_cast<std::size_t>(cellsPerRow);
    std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * pitch;
    int x = 0;
    const int phase = srcX & 3;
    if (phase != 0) {
      // A window can end inside its first cell: srcX 5 and width 2 copy 2 pixels, not 3.
      const int n = std::min(4 - phase, width);
      CopyCellPart(pool + 16 * static_cast<std::size_t>(ReadU16(mapRow + 2 * (srcX / 4))), o, pitch, r0, rows, phase,
                   n);
      x = n;
    }
    // From here srcX + x is a multiple of 4 if pixels remain.
    const int cells = (width - x) / 4;
    const std::uint8_t* cellMap = mapRow + 2 * ((srcX + x) / 4);
    if (rows == 4) {
      CopyWholeCells(pool, cellMap, o + x, pitch, cells);
    } else {
      for (int c = 0; c < cells; ++c)
        CopyCellPart(pool + 16 * static_cast<std::size_t>(ReadU16(cellMap + 2 * c)), o + x + 4 * c, pitch, r0, rows, 0,
                     4);
    }
    x += 4 * cells;
    if (x < width)
      CopyCellPart(pool + 16 * static_cast<std::size_t>(ReadU16(mapRow + 2 * ((srcX + x) / 4))), o + x, pitch, r0, rows,
                   0, width - x);
    y += rows;
  }
}

CBlockPicture::CBlockPicture(const char* path) {
  PackFile* file = path ? PackOpen(path) : nullptr;
  if (!file) return;
  const int size = PackSeek(file, 0, 2);
  std::vector<std::uint8_t> image;
  // A negative size fails the first comparison, and nothing is allocated before both limits hold.
  if (size >= static_cast<int>(kPoolAt) && size <= kMaxFileBytes && PackSeek(file, 0, 0) == 0) {
    image.resize(static_cast<std::size_t>(size));
    if (PackRead(file, image.data(), static_cast<std::uint32_t>(size)) != static_cast<std::uint32_t>(size))
      image.clear();
  }
  PackClose(file);
  if (image.empty()) return;
  const std::int32_t width = static_cast<std::int32_t>(ReadU32(image.data() + 4));
  const std::uint32_t blocks = ReadU32(image.data() + kCountsAt);
  const std::uint32_t remap = ReadU32(image.data() + kCountsAt + 4);
  if (width <= 0 || width % 4 != 0 || width > 65536) return;
  // 64-bit arithmetic keeps a huge block count from wrapping past the size check.
  const std::uint64_t mapAt = kPoolAt + 16ull * blocks;
  if (mapAt > image.size()) return;
  const std::size_t cellsPerRow = static_cast<std::size_t>(width / 4);
  // The height comes from the map's length: width 64 means 16 cells a row, so 640 map bytes give
  // 20 rows, or 80 pixels.
  const std::size_t rows = (image.size() - mapAt) / 2 / cellsPerRow;
  if (rows == 0 || rows * 4 > 65536) return;
  for (std::size_t i = 0; i < rows * cellsPerRow; ++i)
    if (ReadU16(image.data() + mapAt + 2 * i) >= blocks) return;
  m_image = std::move(image);
  m_width = width;
  m_height = static_cast<int>(rows * 4);
  m_blockCount = blocks;
  // Held to the pool's size so that RemapColours stays inside it.
  m_remapCount = std::min(remap, blocks);
  m_blocksAt = kPoolAt;
  m_mapAt = static_cast<std::size_t>(mapAt);
}

void CBlockPicture::Free() {
  m_image.clear();
  m_image.shrink_to_fit();
  m_width = m_height = 0;
}

void CBlockPicture::RemapToPalette(const CDDPalette& palette, int first, int count) {
  PaletteEntryTable entries{};
  palette.GetEntries(0, 256, entries.data());
  RemapColours(ToRgbQuads(entries), first, count);
}

void CBlockPicture::RemapColours(const RgbQuadTable& target, int first, int count) {
  if (IsEmpty()) return;
  const PaletteBytes own(m_image.data() + kPaletteAt, 1024);
  const RemapTable table = BuildPaletteRemap(own, AsPaletteBytes(target), first, count);
  std::uint8_t* pool = m_image.data() + m_blocksAt;
  for (std::size_t i = 0; i < 16 * static_cast<std::size_t>(m_remapCount); ++i) pool[i] = table[pool[i]];
}

void CBlockPicture::Draw(CDDDib* surface, int dstX, int dstY, int width, int height, int srcX, int srcY) {
  if (IsEmpty() || !surface || !surface->GetSurface()) return;
  // Cut the window to the picture and to the surface.
  auto cut = [](int& dst, int& src, int& size, int pictureSize, int surfaceSize) {
    // Skips what lies before either edge: dst -3, src 0 and size 10 become 0, 3 and 7. The far
    // edges may leave size negative, which Draw tests before locking.
    const int before = std::max({0, -src, -dst});
    dst += before;
    src += before;
    size -= before;
    size = std::min({size, pictureSize - src, surfaceSize - dst});
  };
  cut(dstX, srcX, width, m_width, surface->GetWidth());
  cut(dstY, srcY, height, m_height, surface->GetHeight());
  if (width <= 0 || height <= 0) return;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (surface->Lock(&bits, &pitch) != kDibOk) return;
  CopyBlockPicture(m_image.data() + m_blocksAt, m_image.data() + m_mapAt, m_width / 4,
                   bits + static_cast<std::ptrdiff_t>(dstY) * pitch + dstX, pitch, width, height, srcX, srcY);
  surface->Unlock();
}
