// A system font rendered into monochrome glyph bitmaps, in place of the
// Windows font services: fontconfig picks an installed face for the face name,
// family, weight and slant asked, FreeType renders it without anti-aliasing.
// Heights and widths follow the Windows convention: a positive height is the
// cell height (ascent + descent), a negative one the character height (em),
// a width is the average character width (0: natural). Character codes are
// Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// pitchAndFamily: low two bits pitch, high nibble family.
enum : int {
  kFixedPitch = 1,
  kVariablePitch = 2,
  kFamilyRoman = 0x10,
  kFamilySwiss = 0x20,
  kFamilyModern = 0x30,
  kFamilyScript = 0x40,
  kFamilyDecorative = 0x50,
};

struct FontRequest {
  int height = 0;
  int width = 0;
  int weight = 400;  // 100 to 900; 0 means 400
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int pitchAndFamily = 0;
  std::string faceName;
};

struct AbcWidths {
  int a = 0;  // from the pen to the ink's left edge
  int b = 0;  // the ink's width
  int c = 0;  // from the ink's right edge to the next pen position
};

class Font {
 public:
  // Null when no installed font can be opened.
  static std::unique_ptr<Font> Create(const FontRequest& request);
  ~Font();

  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int Height() const { return m_ascent + m_descent; }
  const std::string& FilePath() const { return m_path; }

  AbcWidths GetCharAbcWidths(unsigned char code) const;
  // Width: the sum of the characters' advances; height: the cell height.
  void GetTextExtent(std::string_view text, int* cx, int* cy) const;
  // Draws text with its first cell's top-left at (x, y) into an 8-bit
  // picture of width by height pixels: ink pixels become ink, the others stay.
  void DrawText(std::uint8_t* bits, int pitch, int width, int height, int x, int y, std::string_view text,
                std::uint8_t ink) const;

 private:
  struct Glyph {
    bool loaded = false;
    int left = 0, top = 0;  // ink's left from the pen, ink's top above the baseline
    int width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> ink;  // width x rows, 1 = ink
  };
  struct Face;

  Font() = default;
  const Glyph& GlyphOf(unsigned char code) const;

  std::unique_ptr<Face> m_face;
  std::string m_path;
  FontRequest m_request;
  int m_ascent = 0, m_descent = 0;
  bool m_embolden = false;
  bool m_slant = false;
  int m_underlineTop = 0, m_strikeTop = 0, m_lineThickness = 1;
  mutable std::array<Glyph, 256> m_glyphs;
};

}  // namespace plat
