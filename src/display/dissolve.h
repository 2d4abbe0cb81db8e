// CDissolve fades a picture in over a rectangle by ordered dithering: at
// level k of 64, k pixels of every 8 by 8 block show. CTileFill covers a
// rectangle with a repeated pattern shifted by a scroll offset. Neither owns
// its surfaces.
#pragma once

#include <cstdint>

#include "display/ddpalette.h"

class CDDDib;

class CDissolve {
 public:
  // Mode 0 opaque, 1 the image's colour key left out, 2 only onto the
  // destination's colour key. Inert unless the image and destination exist,
  // the background (if any) and image share the destination's format, the
  // background is the image's size, the rectangle is the image's size and at
  // least 8 by 8.
  CDissolve(CDDDib* destination, const ClipRect& rect, CDDDib* background, CDDDib* image, int mode);
  // Levels 0 to 64; above 64 nothing happens.
  void Draw(int level);

  CDDDib* m_destination = nullptr;
  CDDDib* m_background = nullptr;
  CDDDib* m_image = nullptr;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int m_bytesPerPixel = 0;
  int m_mode = 0;
};

class CTileFill {
 public:
  // Inert unless both surfaces exist and share a pixel format.
  CTileFill(CDDDib* destination, const ClipRect& rect, CDDDib* pattern, std::uint32_t bltFlags);
  // The pattern shifted right by xOffset and down by yOffset (modulo its
  // size); 0 when nothing was drawn.
  int Draw(int xOffset, int yOffset);

  CDDDib* m_destination = nullptr;
  CDDDib* m_pattern = nullptr;
  ClipRect m_rect;
  std::uint32_t m_bltFlags = 0;
};
