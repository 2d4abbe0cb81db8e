// CBlockPicture: a large background stored as a palette, a pool of distinct
// 4 by 4 pixel blocks and a map naming the block of every 4 by 4 cell
// (.bbm, read whole through the pack reader). Any window of it, at any pixel
// position, is copied into a surface every frame.
//
// .bbm layout (little-endian): a 40-byte header of which only the width at
// offset 4 is read; 1024 bytes of palette (colour-table entries); blockCount
// and remapCount (u32); blockCount blocks of 16 indexes (4 rows of 4); then
// a u16 block number per cell, width / 4 cells per row, rows top to bottom.
// A file whose width is not a positive multiple of 4, whose pool does not fit,
// whose map holds no whole row or names a block the pool lacks is refused
// (the picture stays empty).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/bitmap.h"

class CDDDib;

// The copy behind CBlockPicture::Draw: the window of width by height at
// (srcX, srcY), already cut to the picture, to out (rows pitch bytes apart).
// pool holds the 16-byte blocks, map a u16 block number per cell.
void CopyBlockPicture(const std::uint8_t* pool, const std::uint8_t* map, int cellsPerRow, std::uint8_t* out, int pitch,
                      int width, int height, int srcX, int srcY);

class CDDPalette;

class CBlockPicture {
 public:
  explicit CBlockPicture(const char* path);
  void Free();
  bool IsEmpty() const { return m_image.empty(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // Re-colours blocks 0 to remapCount - 1 for target entries first .. first + count - 1.
  void RemapColours(const RgbQuadTable& target, int first, int count);
  // The same for the palette's present entries.
  void RemapToPalette(const CDDPalette& palette, int first, int count);
  // The picture window of width by height at (srcX, srcY) to (dstX, dstY),
  // opaque; the parts outside the picture or the surface are left out.
  void Draw(CDDDib* surface, int dstX, int dstY, int width, int height, int srcX, int srcY);

 private:
  std::vector<std::uint8_t> m_image;
  int m_width = 0;
  int m_height = 0;
  std::uint32_t m_blockCount = 0;
  std::uint32_t m_remapCount = 0;
  std::size_t m_blocksAt = 0;
  std::size_t m_mapAt = 0;
};
