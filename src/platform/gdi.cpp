/*
 * Draws text and rectangle outlines straight into the memory of a surface locked by the
 * constructor and unlocked by the destructor. Colours are turned into raw pixel values when they
 * are set, so the drawing code just copies bytes. Text goes from DrawText or TextOut to DrawLine,
 * which has the font render into a temporary mask and passes the inked pixels to Put; Rectangle
 * calls Put directly. Without a lock the drawing calls do nothing, and text also needs a font
 * selected first.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace plat {
namespace {

// Scales an 8-bit component to the width of its mask and moves it into place. With mask 0x07E0,
// shift is 5 and bits is 6, so 0x80 becomes 0x20 and then 0x400.
std::uint32_t Pack(std::uint32_t value8, std::uint32_t mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
  return ((value8 >> (8 - std::min(bits, 8))) << shift) & mask;
}

// Rectangles that don't overlap give right <= left or bottom <= top, and Put then rejects all
// pixels.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace

DeviceContext::DeviceContext(std::shared_ptr<Surface> surface) : m_surface(std::move(surface)) {
  // On any early return m_bits stays null, which IsValid, the drawing methods and the destructor
  // test.
  if (!m_surface || m_surface->Format().bitCount < 8) return;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (m_surface->Lock(&bits, &pitch) != DrawResult::Ok) return;
  m_bits = bits;
  m_pitch = pitch;
  m_bytes = static_cast<int>(m_surface->Format().bitCount) / 8;
}

DeviceContext::~DeviceContext() {
  if (m_bits) m_surface->Unlock();
}

std::uint32_t DeviceContext::PixelOf(std::uint32_t colour) const {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (!m_surface) return 0;
  const PixelFormat& f = m_surface->Format();
  if (f.flags & kPixelIndexed8) {
    const auto& palette = m_surface->GetPalette();
    if (!palette) return 0;
    const auto e = palette->Entries();
    // Byte components differ by at most 3 * 255 * 255 = 195075, so the first entry always beats
    // this start value. On a tie the lower index stays.
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < e.size(); ++i) {
      const int d =
          (e[i].red - r) * (e[i].red - r) + (e[i].green - g) * (e[i].green - g) + (e[i].blue - b) * (e[i].blue - b);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    return static_cast<std::uint32_t>(best);
  }
  return Pack(static_cast<std::uint32_t>(r), f.redMask) | Pack(static_cast<std::uint32_t>(g), f.greenMask) |
         Pack(static_cast<std::uint32_t>(b), f.blueMask);
}

// Writes the low byte first. This is the sole bounds check before memory is touched, so clip must
// lie within the surface.
void DeviceContext::Put(int x, int y, std::uint32_t value, const Rect& clip) {
  if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) return;
  std::uint8_t* p = m_bits + static_cast<std::ptrdiff_t>(y) * m_pitch + static_cast<std::ptrdiff_t>(x) * m_bytes;
  for (int i = 0; i < m_bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void DeviceContext::DrawLine(int x, int y, std::string_view text, const Rect& clip) {
  int cx = 0, cy = 0;
  m_font->GetTextExtent(text, &cx, &cy);
  // Room for ink that hangs past the advances (italics, overhangs).
  const int margin = cy;
  // With cx 40 and cy 16 the mask is 72 wide and the pen starts at column 16, which maps back to
  // x.
  const int w = cx + 2 * margin, h = cy;
  if (w <= 0 || h <= 0) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  m_font->DrawText(mask.data(), w, w, h, margin, 0, text, 1);
  for (int my = 0; my < h; ++my)
    for (int mx = 0; mx < w; ++mx)
      if (mask[static_cast<std::size_t>(my) * w + mx]) Put(x + mx - margin, y + my, m_text, clip);
}

void DeviceContext::TextOut(int x, int y, std::string_view text) {
  if (!m_bits || !m_font) return;
  DrawLine(x, y, text, Rect{0, 0, m_surface->Width(), m_surface->Height()});
}

int DeviceContext::DrawText(std::string_view text, const Rect& rect, std::uint32_t format) {
  if (!m_bits || !m_font) return 0;
  const Rect clip = Intersect(rect, Rect{0, 0, m_surface->Width(), m_surface->Height()});
  const int width = rect.right - rect.left;
  std::vector<std::string> lines;
  std::string line;
  auto widthOf = [&](const std::string& s) {
    int cx = 0, cy = 0;
    m_font->GetTextExtent(s, &cx, &cy);
    return cx;
  };
  std::size_t i = 0;
  // Running one step past the end pushes the last line too, so empty text still counts as one
  // line.
  while (i <= text.size()) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
      continue;
    }
    if (text[i] == '\r') {
      ++i;
      continue;
    }
    // The next word, with the spaces before it.
    std::size_t end = i;
    while (end < text.size() && text[end] == ' ') ++end;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string word(text.substr(i, end - i));
    // A word too wide for an empty line is kept whole and clipped.
    if ((format & kDtWordBreak) && !line.empty() && widthOf(line + word) > width) {
      lines.push_back(line);
      // The spaces that led the word are dropped at the wrap: "ab cd" splits into "ab" and "cd".
      const std::size_t firstInk = word.find_first_not_of(' ');
      line = firstInk == std::string::npos ? std::string() : word.substr(firstInk);
    } else {
      line += word;
    }
    i = end;
  }
  const int step = m_font->Height();
  int y = rect.top;
  for (const std::string& l : lines) {
    int x = rect.left;
    if (format & (kDtCenter | kDtRight)) {
      const int w = widthOf(l);
      x = (format & kDtRight) ? rect.right - w : rect.left + (width - w) / 2;
    }
    // Lines outside the clip are skipped but still counted in y and in the returned height.
    if (y < clip.bottom && y + step > clip.top) DrawLine(x, y, l, clip);
    y += step;
  }
  return static_cast<int>(lines.size()) * step;
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (!m_bits || m_penWidth <= 0) return;
  const Rect clip{0, 0, m_surface->Width(), m_surface->Height()};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      // Right and bottom are exclusive: from 0 to 10 with a pen of 2, columns 0, 1, 8 and 9 are
      // edge.
      const bool edge =
          x < left + m_penWidth || x >= right - m_penWidth || y < top + m_penWidth || y >= bottom - m_penWidth;
      if (edge) Put(x, y, m_pen, clip);
    }
}

}  // namespace plat
