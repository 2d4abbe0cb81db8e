/*
 * Builds character frames from a sprite file or a system font, then measures, recolours and draws
 * text with them. Both constructors fill m_charMap, which leads from a character code to a frame
 * number; measuring and drawing look characters up there and skip those mapped to 0. Rendered
 * fonts keep ink and paper as pixel indices in their surfaces, so changing an index rewrites
 * pixels, whereas changing the ink colour only edits a palette entry. Wrapped text is split into
 * lines that go through DrawText.
 */
#include "display/bitmapfont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "display/dddib.h"
#include "display/ddpalette.h"
#include "platform/font.h"

namespace {

// Drops the fraction towards zero: a width of 7 at scale 1.5 gives 10. Measuring and drawing both
// round each glyph this way, so their widths agree.
int Truncate(double v) { return static_cast<int>(v); }

}  // namespace

CBitmapFont::CBitmapFont(const char* path, int firstChar, int count, int loadFlags) : CSpriteSet(path, loadFlags, -1) {
  // Frame numbers start at 1 because 0 means no glyph, and one byte holds them, hence the limit of
  // 255.
  for (int i = 0; i < count && i < 255; ++i) {
    const int c = firstChar + i;
    if (c >= 0 && c < 256) m_charMap[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(i + 1);
  }
}

CBitmapFont::CBitmapFont(int firstChar, int count, int height, int width, int weight, int italic, int underline,
                         int strikeOut, int pitchAndFamily, const char* faceName) {
  m_loadFlags = kSpriteLoadSurfaces;
  m_rendered = 1;
  count = std::clamp(count, 0, 255);
  std::memcpy(m_trailer, "MB", 2);
  WriteU32(m_trailer + 4, 16);
  WriteU16(m_trailer + 8, static_cast<std::uint32_t>(count));
  WriteU32(m_trailer + 12, 1);
  m_flags = 1;
  RgbQuadTable shared{};
  shared[255] = RgbQuad{255, 255, 255, 0};
  m_sharedPalette = shared;
  MakeFrames(count, true);

  plat::FontRequest request;
  request.height = height;
  request.width = width;
  request.weight = weight;
  request.italic = italic != 0;
  request.underline = underline != 0;
  request.strikeOut = strikeOut != 0;
  request.pitchAndFamily = pitchAndFamily;
  request.faceName = faceName ? faceName : "";
  const std::unique_ptr<plat::Font> font = plat::Font::Create(request);

  for (int i = 0; i < count; ++i) {
    const int c = firstChar + i;
    if (c < 0 || c > 255) continue;
    m_charMap[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(i + 1);
    Frame& f = FrameAt(i + 1);
    int w = 0, h = 0;
    if (font) {
      const plat::AbcWidths abc = font->GetCharAbcWidths(static_cast<unsigned char>(c));
      w = abc.a + abc.b;
      // A character whose a and b widths sum to zero takes c, so that it can still advance the
      // text.
      if (w == 0) w = abc.c;
      const char one = static_cast<char>(c);
      int cx = 0;
      font->GetTextExtent(std::string_view(&one, 1), &cx, &h);
    }
    w = std::clamp(w, 0, 640);
    h = std::clamp(h, 0, 480);
    BitmapInfoHeader header;
    header.biWidth = w;
    header.biHeight = h;
    header.biBitCount = 8;
    header.biSizeImage = static_cast<std::uint32_t>(w * h);
    f.header = header;
    f.compression = kBiRgb;
    TakePalette(i + 1, {});
    f.state = kFrameHeader | kFrameData | kFrameSurface;
    // A glyph without area keeps its header, so its width or height still counts in measuring, but
    // it gets no surface.
    if (w < 1 || h < 1) continue;
    std::vector<std::uint8_t> glyph(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const char one = static_cast<char>(c);
    font->DrawText(glyph.data(), w, w, h, 0, 0, std::string_view(&one, 1), 255);
    auto surface = std::make_unique<CDDDib>(w, h, 4, 0, 0);
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (!surface->GetSurface() || surface->Lock(&bits, &pitch) != kDibOk) continue;
    // Rows are copied singly because the surface's pitch may differ from w.
    for (int y = 0; y < h; ++y)
      std::memcpy(bits + static_cast<std::ptrdiff_t>(y) * pitch, glyph.data() + static_cast<std::size_t>(y) * w,
                  static_cast<std::size_t>(w));
    surface->Unlock();
    if (f.palette) surface->SetPalette(f.palette);
    f.surface = std::move(surface);
  }
  // Glyphs were rendered with paper 0; this turns those pixels into 1, the transparent index, and
  // must follow the loop because it works on finished surfaces.
  SetPaperIndex(1);
}

const BitmapInfoHeader* CBitmapFont::Glyph(unsigned char c) {
  const int frame = m_charMap[c];
  return frame ? GetFrameInfo(frame) : nullptr;
}

int CBitmapFont::GetCharHeight(int character) {
  const BitmapInfoHeader* h = Glyph(static_cast<unsigned char>(character));
  return h ? Truncate(h->biHeight * m_yScale) : 0;
}

int CBitmapFont::GetTextWidth(const char* text) {
  if (!text) return 0;
  int width = 0;
  for (const char* p = text; *p; ++p)
    if (const BitmapInfoHeader* h = Glyph(static_cast<unsigned char>(*p))) width += Truncate(h->biWidth * m_xScale);
  return width;
}

void CBitmapFont::SetInkColour(const plat::PaletteEntry& colour) {
  if (CDDPalette* p = GetPalette(1)) p->SetEntries(m_inkIndex, 1, &colour);
}

// Once two indices are merged they cannot be told apart, so keep ink and paper different: a later
// change would move both.
void CBitmapFont::ReplaceIndex(std::uint8_t from, std::uint8_t to) {
  for (int n = 1; n <= m_frameCount; ++n) {
    CDDDib* s = FrameAt(n).surface.get();
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (!s || s->Lock(&bits, &pitch) != kDibOk) continue;
    for (int y = 0; y < s->GetHeight(); ++y) {
      std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < s->GetWidth(); ++x)
        if (row[x] == from) row[x] = to;
    }
    s->Unlock();
  }
}

void CBitmapFont::SetInkIndex(int index) {
  const auto to = static_cast<std::uint8_t>(index);
  // The old index is needed to find the pixels, so m_inkIndex changes afterwards.
  if (m_rendered) ReplaceIndex(m_inkIndex, to);
  m_inkIndex = to;
}

void CBitmapFont::SetPaperIndex(int index) {
  const auto to = static_cast<std::uint8_t>(index);
  if (m_rendered) ReplaceIndex(m_paperIndex, to);
  m_paperIndex = to;
}

void CBitmapFont::DrawText(CDDDib* destination, int x, int y, const char* text) {
  if (!destination || !text) return;
  if (m_alignFlags & kAlignRight) {
    const int width = GetTextWidth(text);
    // Bit 4 turns right alignment into centring: x 100 and width 30 start at 85 instead of 70.
    x = (m_alignFlags & 4) ? x - width / 2 : x - width;
  }
  if (m_alignFlags & kAlignBaseline) {
    if (const BitmapInfoHeader* first = Glyph(static_cast<unsigned char>(text[0])))
      y -= Truncate(first->biHeight * m_yScale);
  }
  for (const char* p = text; *p; ++p) {
    const int frame = m_charMap[static_cast<unsigned char>(*p)];
    if (!frame) continue;
    const BitmapInfoHeader* h = GetFrameInfo(frame);
    if (!h) continue;
    const int w = Truncate(h->biWidth * m_xScale);
    // A top-down glyph has a negative height, and StretchBlt is given positive sizes.
    const int rows = std::abs(Truncate(h->biHeight * m_yScale));
    if (w > 0 && rows > 0)
      if (CDDDib* glyph = GetSurface(frame))
        destination->StretchBlt(x, y, w, rows, glyph, 0, 0, h->biWidth, std::abs(h->biHeight), plat::kBltKeySrc);
    x += w;
  }
}

void CBitmapFont::DrawTextWrapped(CDDDib* destination, int x, int y, int maxWidth, int, const char* text,
                                  int spacingPercent) {
  if (!destination || !text) return;
  const BitmapInfoHeader* space = Glyph(' ');
  // With spacing 20 and a space 16 high, the step is 120 * 16 / 100 = 19.
  const int lineStep = space ? (spacingPercent + 100) * std::abs(Truncate(space->biHeight * m_yScale)) / 100 : 0;
  std::string line;
  std::size_t lastSpace = std::string::npos;
  for (const char* p = text; *p;) {
    const char c = *p;
    if (c == '\n') {
      DrawText(destination, x, y, line.c_str());
      line.clear();
      y += lineStep;
      lastSpace = std::string::npos;
      ++p;
      continue;
    }
    // An empty line always takes the character, so no width makes this loop forever.
    if (!line.empty() && GetTextWidth(line.c_str()) > maxWidth) {
      // The width is tested before c is added, and c is not consumed here, so it is tried again on
      // the shortened line. With "ab cd" too wide, "ab" is drawn and "cd" carried over; without a
      // space the whole line is drawn.
      const std::size_t cut = lastSpace == std::string::npos ? line.size() : lastSpace;
      DrawText(destination, x, y, line.substr(0, cut).c_str());
      line = cut < line.size() ? line.substr(cut + 1) : std::string();
      y += lineStep;
      lastSpace = std::string::npos;
      continue;
    }
    if (c == ' ') lastSpace = line.size();
    line += c;
    ++p;
  }
  DrawText(destination, x, y, line.c_str());
}
