/*
 * Draws a dithered fade and a scrolled tile pattern. Both classes check their surfaces once, in
 * the constructor, and leave m_destination null when something doesn't fit; Draw takes that null
 * as the sign to do nothing. The surfaces are borrowed, so they must outlive the object. CDissolve
 * locks both surfaces and writes pixels itself, through a template chosen by pixel size, while
 * CTileFill blits whole tiles and lets a temporary clipper cut them to the rectangle.
 */
#include "display/dissolve.h"

#include <algorithm>

#include "display/dddib.h"
#include "display/display.h"

namespace {

// clang-format off
constexpr std::uint8_t kThreshold[8][8] = {
    {1, 33, 9, 41, 3, 35, 11, 43},   {49, 17, 57, 25, 51, 19, 59, 27}, {13, 45, 5, 37, 15, 47, 7, 39},
    {61, 29, 53, 21, 63, 31, 55, 23}, {4, 36, 12, 44, 2, 34, 10, 42},   {52, 20, 60, 28, 50, 18, 58, 26},
    {16, 48, 8, 40, 14, 46, 6, 38},  {64, 32, 56, 24, 62, 30, 54, 22},
};
// clang-format on

template <class P>
P Get(const std::uint8_t* row, int x) {
  // Get and Put copy bytes rather than cast the pointer, so rows need no particular alignment for
  // 2 and 4 byte pixels.
  P v;
  __builtin_memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof(P)), sizeof(P));
  return v;
}

template <class P>
void Put(std::uint8_t* row, int x, P v) {
  __builtin_memcpy(row + static_cast<std::ptrdiff_t>(x) * static_cast<std::ptrdiff_t>(sizeof(P)), &v, sizeof(P));
}

// Rows and columns of the rectangle that lie on the destination.
template <class P>
void Dissolve(std::uint8_t* dst, int dstPitch, const std::uint8_t* img, int imgPitch, int x, int y, int c0, int c1,
              int r0, int r1, int level, int mode, P key) {
  for (int r = r0; r < r1; ++r) {
    // Indexed by the position within the picture, not on the destination, so the dither pattern
    // moves with the picture and clipping doesn't shift it.
    const std::uint8_t* thresholds = kThreshold[r & 7];
    const std::uint8_t* irow = img + static_cast<std::ptrdiff_t>(r) * imgPitch;
    std::uint8_t* drow = dst + static_cast<std::ptrdiff_t>(y + r) * dstPitch;
    for (int c = c0; c < c1; ++c) {
      // The thresholds run from 1 to 64, each once. Level 0 therefore draws no picture pixel,
      // level 16 draws those with thresholds 1 to 16, a quarter of them, and level 64 draws all.
      if (level < thresholds[c & 7]) continue;
      const P p = Get<P>(irow, c);
      switch (mode) {
        case 0: Put<P>(drow, x + c, p); break;
        case 1:
          if (p != key) Put<P>(drow, x + c, p);
          break;
        default:
          // Reads what the destination holds now, so with a background it is the freshly blitted
          // background that is tested against the key.
          if (Get<P>(drow, x + c) == key) Put<P>(drow, x + c, p);
          break;
      }
    }
  }
}

}  // namespace

CDissolve::CDissolve(CDDDib* destination, const ClipRect& rect, CDDDib* background, CDDDib* image, int mode) {
  if (!image || !destination || !image->GetSurface() || !destination->GetSurface()) return;
  const int code = destination->GetFormatCode();
  if (image->GetFormatCode() != code) return;
  if (background && (!background->GetSurface() || background->GetFormatCode() != code ||
                     background->GetWidth() != image->GetWidth() || background->GetHeight() != image->GetHeight()))
    return;
  // The lock-free part of the contract: with equal sizes, rectangle coordinates can index the
  // image directly, without scaling.
  if (rect.width != image->GetWidth() || rect.height != image->GetHeight() || rect.width < 8 || rect.height < 8) return;
  m_destination = destination;
  m_background = background;
  m_image = image;
  m_x = rect.x;
  m_y = rect.y;
  m_width = rect.width;
  m_height = rect.height;
  m_bytesPerPixel = GetFormatBitCount(code) / 8;
  m_mode = mode;
}

void CDissolve::Draw(int level) {
  if (!m_destination || level > 64) return;
  // Comes before the picture's pixels, which go on top. It also wipes what an earlier level drew,
  // so with a background the levels may run in either direction.
  if (m_background) m_destination->Blt(m_x, m_y, m_width, m_height, m_background, 0, 0);
  // Only the low end of the key range is compared; high is fetched because the call returns both.
  std::uint32_t low = 0, high = 0;
  if (m_mode == 1) m_image->GetColorKey(kColorKeySrcBlt, &low, &high);
  if (m_mode == 2) m_destination->GetColorKey(kColorKeySrcBlt, &low, &high);
  std::uint8_t *dst = nullptr, *img = nullptr;
  int dstPitch = 0, imgPitch = 0;
  if (m_destination->Lock(&dst, &dstPitch) != kDibOk) return;
  if (m_image->Lock(&img, &imgPitch) != kDibOk) {
    m_destination->Unlock();
    return;
  }
  // Only the part of the rectangle that lies on the destination is drawn.
  const int c0 = std::max(0, -m_x), c1 = std::min(m_width, m_destination->GetWidth() - m_x);
  // With m_y -3 and height 10 on a tall enough destination, rows 3 to 9 are drawn; with m_y 476 on
  // a height of 480, rows 0 to 3. The pixel writes bypass any clipper, so these bounds alone keep
  // them on the surface.
  const int r0 = std::max(0, -m_y), r1 = std::min(m_height, m_destination->GetHeight() - m_y);
  if (c0 < c1 && r0 < r1) {
    switch (m_bytesPerPixel) {
      case 1:
        Dissolve<std::uint8_t>(dst, dstPitch, img, imgPitch, m_x, m_y, c0, c1, r0, r1, level, m_mode,
                               static_cast<std::uint8_t>(low));
        break;
      case 2:
        Dissolve<std::uint16_t>(dst, dstPitch, img, imgPitch, m_x, m_y, c0, c1, r0, r1, level, m_mode,
                                static_cast<std::uint16_t>(low));
        break;
      case 4:
        Dissolve<std::uint32_t>(dst, dstPitch, img, imgPitch, m_x, m_y, c0, c1, r0, r1, level, m_mode, low);
        break;
      // Other pixel sizes, such as 3 bytes, draw no picture.
      default: break;
    }
  }
  m_image->Unlock();
  m_destination->Unlock();
}

CTileFill::CTileFill(CDDDib* destination, const ClipRect& rect, CDDDib* pattern, std::uint32_t bltFlags) {
  if (!destination || !pattern || !destination->GetSurface() || !pattern->GetSurface() ||
      destination->GetFormatCode() != pattern->GetFormatCode())
    return;
  m_destination = destination;
  m_pattern = pattern;
  m_rect = rect;
  m_bltFlags = bltFlags;
}

int CTileFill::Draw(int xOffset, int yOffset) {
  if (!m_destination) return 0;
  const int pw = m_pattern->GetWidth(), ph = m_pattern->GetHeight();
  if (pw < 1 || ph < 1) return 0;
  CDDClipper* clipper = CreateRectClipper(m_rect);
  if (!clipper) return 0;
  CDDClipper* old = m_destination->GetClipper();
  // Holds the old clipper while it is detached, so it can be put back below even if the surface
  // had the last reference.
  if (old) old->AddRef();
  m_destination->SetClipper(clipper);
  clipper->Release();
  // The start lies in (-size, 0]; the modulo stands for the loops that reduce it.
  int startX = xOffset % pw;
  // Starting at or left of the edge leaves no gap there. With pw 32, xOffset 40 gives 8, then -24,
  // so tiles start at -24, 8, 40 and so on; xOffset -40 gives -8 and stays, as the remainder keeps
  // its sign.
  if (startX > 0) startX -= pw;
  int startY = yOffset % ph;
  if (startY > 0) startY -= ph;
  int result = 0;
  for (int row = startY; row < m_rect.height; row += ph)
    for (int col = startX; col < m_rect.width; col += pw)
      result = m_destination->StretchBlt(m_rect.x + col, m_rect.y + row, pw, ph, m_pattern, 0, 0, pw, ph, m_bltFlags) ==
                       kDibOk
                   ? 1
                   : result;
  m_destination->SetClipper(old);
  if (old) old->Release();
  return result;
}
