// CBitmapFont: a sprite set with one frame per character, drawn glyph by
// glyph with index 1 transparent, stretched by a horizontal and vertical
// scale, aligned left, right, centred or on the baseline, and wrapped into
// lines. From a .mbm file of glyphs for a run of character codes, or rendered
// from a system font into 8-bit glyphs of one ink index on the transparent paper.
#pragma once

#include <array>
#include <cstdint>

#include "display/spriteset.h"
#include "platform/draw.h"

class CDDDib;

inline constexpr int kAlignRight = 2;     // x is the right end of the text
inline constexpr int kAlignCentre = 6;    // with kAlignRight: x is the centre
inline constexpr int kAlignBaseline = 8;  // y is the baseline

class CBitmapFont : public CSpriteSet {
 public:
  // Glyph i of the file is character firstChar + i.
  CBitmapFont(const char* path, int firstChar, int count, int loadFlags);
  // A system font, asked for as a Windows font is (height and width in
  // pixels, weight 100 to 900, pitch and family, face name).
  CBitmapFont(int firstChar, int count, int height, int width, int weight, int italic, int underline, int strikeOut,
              int pitchAndFamily, const char* faceName);
  ~CBitmapFont() override = default;

  // 0 for a character without a glyph.
  int GetCharHeight(int character);
  int GetTextWidth(const char* text);
  void SetScale(double xScale, double yScale) {
    m_xScale = xScale;
    m_yScale = yScale;
  }
  void SetAlign(int flags) { m_alignFlags = flags; }
  void SetInkColour(const plat::PaletteEntry& colour);
  void SetInkIndex(int index);
  void SetPaperIndex(int index);
  void DrawText(CDDDib* destination, int x, int y, const char* text);
  // Lines no wider than maxWidth where spaces allow ("\n" breaks a line);
  // unused is not read.
  void DrawTextWrapped(CDDDib* destination, int x, int y, int maxWidth, int unused, const char* text,
                       int spacingPercent);

  double m_xScale = 1.0;
  double m_yScale = 1.0;
  std::uint8_t m_paperIndex = 0;
  std::uint8_t m_inkIndex = 255;
  int m_rendered = 0;
  int m_alignFlags = 0;
  std::array<std::uint8_t, 256> m_charMap{};  // frame number per character code, 0 = none

 private:
  const BitmapInfoHeader* Glyph(unsigned char c);
  void ReplaceIndex(std::uint8_t from, std::uint8_t to);
};
