// The generator's own pixel font, drawn from hand-written glyph bitmaps: no
// installed font is ever read, so labels look the same on every machine.
// Text is Windows-1252 bytes (ToCp1252 turns UTF-8 literals into them); every
// byte 32..255 has its own glyph, the rest show as boxes with their code.
//
// Glyph rows at scale 1, 12 to a line: rows 0-1 carry accents over capitals,
// capitals and digits fill rows 3-9, lower case rows 5-9 (ascenders from
// row 3), descenders rows 10-11.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/canvas.h"

namespace datagen {

inline constexpr int kFontHeight = 12;
inline constexpr int kFontCapTop = 3;
inline constexpr int kFontCapHeight = 7;
inline constexpr int kFontMaxScale = 64;

struct Glyph {
  int width = 0;                                  // columns; a glyph advances width + 1
  std::array<std::uint16_t, kFontHeight> rows{};  // bit x set: column x inked
  bool Ink(int x, int y) const { return y >= 0 && y < kFontHeight && x >= 0 && x < 16 && (rows[y] >> x & 1); }
  friend bool operator==(const Glyph&, const Glyph&) = default;
};
const Glyph& FontGlyph(std::uint8_t code);

enum class Align { Left, Centre, Right };

template <class P>
struct TextStyle {
  P colour{};
  std::optional<P> outline{};  // 1 pixel all round, under the text
  std::optional<P> shadow{};   // 1 pixel down and right, under the text
  int scale = 1;               // clamped to 1..kFontMaxScale
  Align align = Align::Left;
};

struct TextSize {
  int w = 0, h = 0;
  friend bool operator==(TextSize, TextSize) = default;
};

// Lines break at '\n'. Width is the widest line, height kFontHeight per line
// (outline and shadow not counted), both times scale.
TextSize MeasureText(std::string_view text, int scale = 1);
int TextWidth(std::string_view line, int scale = 1);
// Splits text at spaces and '\n' into lines no wider than width; a word
// wider than that stands alone on its line.
std::vector<std::string> WrapText(std::string_view text, int width, int scale = 1);

// Top of the first line at y; x is the left edge, centre or right edge of
// each line by style.align.
template <class P>
void DrawText(Canvas<P>& c, int x, int y, std::string_view text, const TextStyle<P>& style);
// Wrapped to box's width, the capitals of the block centred vertically in box,
// each line placed in box by style.align.
template <class P>
void DrawTextBox(Canvas<P>& c, Rect box, std::string_view text, const TextStyle<P>& style);
// One glyph with its top left at (x, y).
template <class P>
void DrawGlyph(Canvas<P>& c, int x, int y, std::uint8_t code, P colour, int scale = 1);

// UTF-8 to Windows-1252; characters without a code there become '?'.
std::string ToCp1252(std::string_view utf8);

}  // namespace datagen
