/*
 * Holds a small proportional bitmap font for Windows-1252 and draws, measures and wraps text with
 * it. The glyph strings are turned into bit rows once, on the first FontGlyph call, and every
 * later measurement or drawing reads that table. Text is split at newlines, each line is placed by
 * its own width, and each inked pixel becomes a filled square of the clamped scale. Positions are
 * carried as long long and clamped to int late, so far-off coordinates do not overflow on the way.
 * ToCp1252 turns UTF-8 into the one-byte codes the other functions take.
 */
#include "data/pixfont.h"

#include <algorithm>
#include <stdexcept>

namespace datagen {
namespace {

// Bitmaps from row kFontCapTop down, rows split by '|', '#' inked. All rows
// of a glyph are as wide as its first.
struct GlyphDef {
  // Used directly as an index into the 256-entry font, so it must lie in 0..255.
  int code;
  const char* rows;
};

// clang-format off
constexpr GlyphDef kGlyphs[] = {
    {' ', "...|...|...|...|...|...|..."},
    {'!', "#|#|#|#|#|.|#"},
    {'"', "#.#|#.#"},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "#|#|#"},
    {'(', "..#|.#.|#..|#..|#..|.#.|..#"},
    {')', "#..|.#.|..#|..#|..#|.#.|#.."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', "..|..|..|..|..|.#|.#|#."},
    {'-', "...|...|...|###"},
    {'.', ".|.|.|.|.|.|#"},
    {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".|.|#|.|.|#|."},
    {';', "..|..|.#|..|..|.#|.#|#."},
    {'<', "...#|..#.|.#..|#...|.#..|..#.|...#"},
    {'=', ".....|.....|#####|.....|#####"},
    {'>', "#...|.#..|..#.|...#|..#.|.#..|#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|#.###|#.#.#|#.###|#....|.####"},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', "###|.#.|.#.|.#.|.#.|.#.|###"},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', "###|#..|#..|#..|#..|#..|###"},
    {'\\', "#....|#....|.#...|..#..|...#.|....#|....#"},
    {']', "###|..#|..#|..#|..#|..#|###"},
    {'^', "..#..|.#.#.|#...#"},
    {'_', ".....|.....|.....|.....|.....|.....|.....|#####"},
    {'`', "#.|.#"},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##|.#..|.#..|###.|.#..|.#..|.#.."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', ".#.|...|##.|.#.|.#.|.#.|###"},
    {'j', "...#|....|..##|...#|...#|...#|...#|#..#|.##."},
    {'k', "#...|#...|#..#|#.#.|##..|#.#.|#..#"},
    {'l', "##.|.#.|.#.|.#.|.#.|.#.|###"},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#...#|#...#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#..|.#..|###.|.#..|.#..|.#.#|..#."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "..##|.#..|.#..|#...|.#..|.#..|..##"},
    {'|', "#|#|#|#|#|#|#|#|#"},
    {'}', "##..|..#.|..#.|...#|..#.|..#.|##.."},
    {'~', ".....|.....|.##.#|#..#."},
    // Windows-1252 128..191; the codes it leaves undefined get code boxes.
    {0x80, "..###|.#...|####.|.#...|####.|.#...|..###"},
    {0x82, "..|..|..|..|..|..|.#|.#|#."},
    {0x83, "...##|..#..|.###.|..#..|..#..|..#..|..#..|..#..|##..."},
    {0x84, ".....|.....|.....|.....|.....|##.##|.#..#|#..#."},
    {0x85, ".....|.....|.....|.....|.....|.....|#.#.#"},
    {0x86, "..#..|..#..|#####|..#..|..#..|..#..|..#.."},
    {0x87, "..#..|#####|..#..|..#..|..#..|#####|..#.."},
    {0x88, ".#.|#.#"},
    {0x89, "##...#..|##..#...|...#....|..#.....|.#......|#..##.##|...##.##"},
    {0x8B, "...|...|..#|.#.|#..|.#.|..#"},
    {0x8C, ".######|#..#...|#..#...|#..####|#..#...|#..#...|.######"},
    {0x91, ".#|#.|##"},
    {0x92, "##|.#|#."},
    {0x93, ".#..#|#..#.|##.##"},
    {0x94, "##.##|.#..#|#..#."},
    {0x95, ".....|.....|.###.|.###.|.###."},
    {0x96, ".....|.....|.....|#####"},
    {0x97, ".......|.......|.......|#######"},
    {0x98, ".#.#|#.#."},
    {0x99, "###.#...#|.#..##.##|.#..#.#.#|.#..#...#"},
    {0x9B, "...|...|#..|.#.|..#|.#.|#.."},
    {0x9C, ".......|.......|.##.##.|#..#..#|#..####|#..#...|.##.###"},
    {0xA0, "...|...|...|...|...|...|...|#.#|###"},
    {0xA1, ".|.|#|.|#|#|#|#|#"},
    {0xA2, ".....|..#..|.####|#.#..|#.#..|.####|..#.."},
    {0xA3, "..##.|.#..#|.#...|###..|.#...|.#..#|#####"},
    {0xA4, ".....|#...#|.###.|.#.#.|.###.|#...#|....."},
    {0xA5, "#...#|.#.#.|..#..|#####|..#..|#####|..#.."},
    {0xA6, "#|#|#|.|.|#|#|#|#"},
    {0xA7, ".###|#...|.##.|#..#|.##.|...#|###."},
    {0xA8, "#.#"},
    {0xA9, ".#####.|#.....#|#.###.#|#.#...#|#.###.#|#.....#|.#####."},
    {0xAA, ".##|#.#|.##|...|###"},
    {0xAB, ".....|.....|..#.#|.#.#.|#.#..|.#.#.|..#.#"},
    {0xAC, ".....|.....|.....|#####|....#"},
    {0xAD, "..|..|..|##"},
    {0xAE, ".#####.|#.....#|#.##..#|#.#.#.#|#.##..#|#.#.#.#|.#####."},
    {0xAF, "#####"},
    {0xB0, ".#.|#.#|.#."},
    {0xB1, ".....|..#..|..#..|#####|..#..|..#..|#####"},
    {0xB2, "##.|..#|.#.|###"},
    {0xB3, "###|.##|..#|###"},
    {0xB4, ".#|#."},
    {0xB5, ".....|.....|#...#|#...#|#...#|#..##|###.#|#....|#...."},
    {0xB6, ".####|###.#|###.#|.##.#|..#.#|..#.#|..#.#"},
    {0xB7, ".|.|.|#"},
    {0xB8, "..|..|..|..|..|..|..|.#|##"},
    {0xB9, ".#.|##.|.#.|###"},
    {0xBA, ".#.|#.#|.#.|...|###"},
    {0xBB, ".....|.....|#.#..|.#.#.|..#.#|.#.#.|#.#.."},
    {0xBF, ".....|.....|..#..|.....|..#..|.#...|#....|#...#|.###."},
    // Letters of 192..255 that are not a base letter with an accent.
    {0xC6, ".#####|#..#..|#..#..|######|#..#..|#..#..|#..###"},
    {0xD0, ".###..|.#..#.|.#...#|###..#|.#...#|.#..#.|.###.."},
    {0xD7, "...|...|#.#|.#.|#.#"},
    {0xD8, ".####|#..##|#.#.#|#.#.#|#.#.#|##..#|####."},
    {0xDE, "#....|####.|#...#|#...#|####.|#....|#...."},
    {0xDF, ".##..|#..#.|#.#..|#..#.|#...#|#...#|#.##.|#...."},
    {0xE6, ".......|.......|.##.##.|...#..#|.######|#..#...|.##.###"},
    {0xF0, ".#.#.|..#..|.#.#.|.####|#...#|#...#|.###."},
    {0xF7, ".....|..#..|.....|#####|.....|..#.."},
    {0xF8, ".....|.....|.####|#..##|#.#.#|##..#|####."},
    {0xFE, "#....|#....|####.|#...#|#...#|#...#|####.|#....|#...."},
};
// clang-format on

// Accents, drawn over (or for the cedilla under) a base letter.
enum Mark { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCaron, kCedilla };
// Indexed by Mark, so the order here must match the enum.
constexpr const char* kMarks[] = {"#.|.#", ".#|#.", ".#.|#.#", ".#.#|#.#.", "#.#", ".#.|#.#|.#.", "#.#|.#.", ".#|#."};

// The dotless i that accented i's stand on.
constexpr const char* kDotlessI = "...|...|##.|.#.|.#.|.#.|###";

// The base letter is copied out of the font while it is being built, so it needs its own entry in
// kGlyphs; otherwise the accent would sit on a code box.
struct Accented {
  int code;
  int base;  // a letter, or 0 for the dotless i
  Mark mark;
};

// clang-format off
constexpr Accented kAccented[] = {
    {0x8A, 'S', kCaron},      {0x8E, 'Z', kCaron},      {0x9A, 's', kCaron},      {0x9E, 'z', kCaron},
    {0x9F, 'Y', kDiaeresis},  {0xC0, 'A', kGrave},      {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex},
    {0xC3, 'A', kTilde},      {0xC4, 'A', kDiaeresis},  {0xC5, 'A', kRing},       {0xC7, 'C', kCedilla},
    {0xC8, 'E', kGrave},      {0xC9, 'E', kAcute},      {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},
    {0xCC, 'I', kGrave},      {0xCD, 'I', kAcute},      {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},
    {0xD1, 'N', kTilde},      {0xD2, 'O', kGrave},      {0xD3, 'O', kAcute},      {0xD4, 'O', kCircumflex},
    {0xD5, 'O', kTilde},      {0xD6, 'O', kDiaeresis},  {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},
    {0xDB, 'U', kCircumflex}, {0xDC, 'U', kDiaeresis},  {0xDD, 'Y', kAcute},      {0xE0, 'a', kGrave},
    {0xE1, 'a', kAcute},      {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde},      {0xE4, 'a', kDiaeresis},
    {0xE5, 'a', kRing},       {0xE7, 'c', kCedilla},    {0xE8, 'e', kGrave},      {0xE9, 'e', kAcute},
    {0xEA, 'e', kCircumflex}, {0xEB, 'e', kDiaeresis},  {0xEC, 0, kGrave},        {0xED, 0, kAcute},
    {0xEE, 0, kCircumflex},   {0xEF, 0, kDiaeresis},    {0xF1, 'n', kTilde},      {0xF2, 'o', kGrave},
    {0xF3, 'o', kAcute},      {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde},      {0xF6, 'o', kDiaeresis},
    {0xF9, 'u', kGrave},      {0xFA, 'u', kAcute},      {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis},
    {0xFD, 'y', kAcute},      {0xFF, 'y', kDiaeresis},
};
// clang-format on

// 3x5 hex digits for code boxes, and 3x4 digits for the vulgar fractions.
// clang-format off
constexpr const char* kHexDigits[16] = {
    "###|#.#|#.#|#.#|###", ".#.|##.|.#.|.#.|###", "##.|..#|.#.|#..|###", "##.|..#|.#.|..#|##.",
    "#.#|#.#|###|..#|..#", "###|#..|##.|..#|##.", ".##|#..|###|#.#|###", "###|..#|.#.|.#.|.#.",
    "###|#.#|###|#.#|###", "###|#.#|###|..#|##.", ".#.|#.#|###|#.#|#.#", "##.|#.#|##.|#.#|##.",
    ".##|#..|#..|#..|.##", "##.|#.#|#.#|#.#|##.", "###|#..|##.|#..|###", "###|#..|##.|#..|#..",
};
// clang-format on
constexpr const char* kSmallOne = ".#.|##.|.#.|###";
// The small digits are four rows high rather than five, which leaves one row free between the
// upper and lower digit in the nine rows of a fraction.
constexpr const char* kSmallTwo = "##.|..#|.#.|###";
constexpr const char* kSmallThree = "###|.##|..#|###";
constexpr const char* kSmallFour = "#.#|#.#|###|..#";

// Puts a '|'-separated bitmap into g with its top left at (x, y); returns its width.
int Stamp(Glyph& g, const char* rows, int x, int y) {
  // col counts the characters of the current row and width keeps the longest row. The closing zero
  // is handled like a '|' first, so that the last row counts too.
  int col = 0, width = 0;
  for (const char* p = rows;; ++p) {
    if (*p == '|' || *p == 0) {
      width = std::max(width, col);
      col = 0;
      ++y;
      if (*p == 0) break;
      continue;
    }
    // Ink outside the cell is dropped, yet its columns still count towards the returned width. Bit
    // 0 is the leftmost column: "#.#" at x = 2 sets bits 2 and 4, which is 0x14. The bits are
    // or-ed in, so a stamp adds to what the glyph already has.
    if (*p == '#' && y >= 0 && y < kFontHeight && x + col >= 0 && x + col < 16)
      g.rows[y] |= std::uint16_t(1u << (x + col));
    ++col;
  }
  return width;
}

// Measures by stamping into a throwaway glyph, so the width follows the same rule as the drawn
// bitmap.
int BitmapWidth(const char* rows) {
  Glyph scratch;
  return Stamp(scratch, rows, 0, 0);
}

// The bitmap's first string row goes to kFontCapTop; the rows above it stay empty for the accents
// of capitals.
Glyph FromRows(const char* rows) {
  Glyph g;
  g.width = Stamp(g, rows, 0, kFontCapTop);
  return g;
}

// Draws a frame 11 columns by 9 rows with the code's two hex digits inside, so a code without a
// glyph can still be read. 0x7FF sets columns 0..10 for the top and bottom edges, 0x401 just
// columns 0 and 10 for the sides. The digits fill columns 2..4 and 6..8, which leaves a blank
// column on either side of each.
Glyph CodeBox(int code) {
  Glyph g;
  g.width = 11;
  g.rows[kFontCapTop] = g.rows[kFontCapTop + 8] = 0x7FF;
  for (int y = kFontCapTop + 1; y < kFontCapTop + 8; ++y) g.rows[y] = 0x401;
  // The shift binds tighter than the mask, so this is the high digit: 0x8D gives 8 here and 13,
  // drawn as D, in the next stamp.
  Stamp(g, kHexDigits[code >> 4 & 15], 2, kFontCapTop + 2);
  Stamp(g, kHexDigits[code & 15], 6, kFontCapTop + 2);
  return g;
}

// The upper digit takes columns 0..2 and rows 0..3, the lower one columns 5..7 and rows 5..8,
// counted from kFontCapTop. The slash runs from column 7 at the top to column 0 at the bottom and
// is or-ed over both.
Glyph Fraction(const char* top, const char* bottom) {
  Glyph g;
  g.width = 8;
  Stamp(g, top, 0, kFontCapTop);
  Stamp(g, bottom, 5, kFontCapTop + 5);
  constexpr int kSlash[9] = {7, 6, 5, 5, 4, 3, 2, 1, 0};
  for (int r = 0; r < 9; ++r) g.rows[kFontCapTop + r] |= std::uint16_t(1u << kSlash[r]);
  return g;
}

// The order matters: code boxes fill all 256 places, the plain glyphs replace many of them, and
// only then can the accented letters copy their base. Codes that no table names keep their box,
// for example 0x81 or the newline.
std::array<Glyph, 256> BuildFont() {
  std::array<Glyph, 256> font;
  for (int c = 0; c < 256; ++c) font[c] = CodeBox(c);
  for (const GlyphDef& d : kGlyphs) font[d.code] = FromRows(d.rows);
  for (const Accented& a : kAccented) {
    // This is a copy, so the mark does not change the base letter.
    Glyph g = a.base ? font[a.base] : FromRows(kDotlessI);
    const char* mark = kMarks[a.mark];
    const int mw = BitmapWidth(mark);
    // Centres the mark, with the odd column rounded to mirror grave and acute. On a 5-wide A a
    // 2-wide grave starts at (5 - 2) / 2 = 1 and an acute at (5 - 2 + 1) / 2 = 2, so they cover
    // columns 1..2 and 2..3, symmetric about the middle column 2.
    const int x = (g.width - mw + (a.mark == kAcute ? 1 : 0)) / 2;
    const bool capital = a.base >= 'A' && a.base <= 'Z';
    if (a.mark == kCedilla) {
      // Letters that take a cedilla are seven rows high, so this is the first row beneath them.
      Stamp(g, mark, x, kFontCapTop + 7);
    } else {
      // One empty row between the mark and the letter; a ring touches it.
      const int rows = static_cast<int>(std::count(mark, mark + std::char_traits<char>::length(mark), '|')) + 1;
      // bottom is the mark's last row. A capital starts at kFontCapTop, so the mark ends two rows
      // above that. The small letters with accents, and the dotless i, begin with two empty rows,
      // so there the mark can end at kFontCapTop itself.
      const int bottom = capital ? kFontCapTop - 2 : kFontCapTop;
      // Steps back from the last row to the first: a two-row mark on a capital starts at
      // kFontCapTop - 3. A ring is three rows and sits one lower, so it starts at that same row.
      Stamp(g, mark, x, (a.mark == kRing ? bottom + 1 : bottom) - rows + 1);
    }
    font[a.code] = g;
  }
  font[0xBC] = Fraction(kSmallOne, kSmallFour);
  font[0xBD] = Fraction(kSmallOne, kSmallTwo);
  font[0xBE] = Fraction(kSmallThree, kSmallFour);
  return font;
}

// A scale of 0 or less draws at 1 instead of vanishing, and one that is too large stops at
// kFontMaxScale.
int Scale(int s) { return std::clamp(s, 1, kFontMaxScale); }

// Every glyph brings one blank column after it, and the last one is taken off again. Two 5-wide
// glyphs give 6 + 6 - 1 = 11, or 22 at scale 2. The max turns the -1 of an empty line into 0. The
// scale must already be clamped.
long long LineWidth(std::string_view line, int scale) {
  long long w = 0;
  for (unsigned char ch : line) w += FontGlyph(ch).width + 1;
  return std::max(w - 1, 0LL) * scale;
}

// Returns at least one line, even for empty text, and "a\n" gives "a" and an empty line. The views
// point into the caller's characters, so those must outlive the result.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    std::size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// Saturates instead of wrapping round, so a position far off one side cannot reappear on the
// other.
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// Takes the top left of the whole glyph cell, not of the letter, and expects s to be clamped
// already.
template <class P>
void GlyphAt(Canvas<P>& c, long long x, long long y, const Glyph& g, P colour, int s) {
  // Skips a glyph that lies wholly outside the canvas. A row has 16 bits, so 16 columns bound any
  // glyph without looking at its width.
  if (x >= c.Width() || y >= c.Height() || x + 16LL * s <= 0 || y + kFontHeight * s <= 0) return;
  for (int row = 0; row < kFontHeight; ++row) {
    if (!g.rows[row]) continue;
    for (int col = 0; col < g.width; ++col) {
      // One inked font pixel becomes a square of s by s canvas pixels.
      if (g.Ink(col, row)) c.FillRect({ClampInt(x + col * s), ClampInt(y + row * s), s, s}, colour);
    }
  }
}

template <class P>
void LineAt(Canvas<P>& c, long long x, long long y, std::string_view line, P colour, int s) {
  for (unsigned char ch : line) {
    const Glyph& g = FontGlyph(ch);
    GlyphAt(c, x, y, g, colour, s);
    // Advances by the glyph plus one blank column, the same step that LineWidth counts; change
    // both together or alignment will drift.
    x += (g.width + 1LL) * s;
    // x only grows, so the rest of the line is past the right edge. Glyphs off the left edge must
    // not end the loop, because later ones may be visible.
    if (x >= c.Width()) break;
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so returned references
// stay valid. BuildFont must not call this function, since the table would still be under
// construction.
const Glyph& FontGlyph(std::uint8_t code) {
  static const std::array<Glyph, 256> font = BuildFont();
  return font[code];
}

// Expects a single line: a newline is not split here but counts as the code box it has in the
// font.
int TextWidth(std::string_view line, int scale) { return ClampInt(LineWidth(line, Scale(scale))); }

// The width is that of the widest line. The height counts full cells, accent rows included, so
// empty text is 0 wide but still one line high.
TextSize MeasureText(std::string_view text, int scale) {
  const int s = Scale(scale);
  long long w = 0;
  auto lines = SplitLines(text);
  for (auto line : lines) w = std::max(w, LineWidth(line, s));
  return {ClampInt(w), ClampInt(static_cast<long long>(lines.size()) * kFontHeight * s)};
}

// Fills each line with as many words as fit and starts anew at every newline. Words are never
// broken, so one wider than width gets a line to itself and sticks out.
std::vector<std::string> WrapText(std::string_view text, int width, int scale) {
  std::vector<std::string> out;
  for (std::string_view para : SplitLines(text)) {
    std::string line;
    std::size_t i = 0;
    bool any = false;
    // i may equal the size after a trailing space. That pass finds an empty word and no further
    // space, and ends the loop.
    while (i <= para.size()) {
      std::size_t sp = para.find(' ', i);
      std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
      // Leading, trailing and repeated spaces give empty words; skipping them leaves single spaces
      // between the words of a line.
      if (!word.empty()) {
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // With line "ab" and word "cd", the test measures "ab cd" complete with its space. If that
        // is too wide, "ab" is finished and "cd" opens the next line. The check for an empty line
        // keeps a long first word from pushing out a blank line.
        if (!line.empty() && TextWidth(candidate, scale) > width) {
          out.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        any = true;
      }
      if (sp == std::string_view::npos) break;
      i = sp + 1;
    }
    // Stores the last, still open line. An empty paragraph stays as a blank line, but one made
    // only of spaces disappears: "a\n\nb" gives three lines, "a\n \nb" two.
    if (any || para.empty()) out.push_back(line);
  }
  return out;
}

// (x, y) is the top left of the cell, so a capital's ink begins kFontCapTop scaled rows lower.
template <class P>
void DrawGlyph(Canvas<P>& c, int x, int y, std::uint8_t code, P colour, int scale) {
  GlyphAt(c, x, y, FontGlyph(code), colour, Scale(scale));
}

template <class P>
void DrawText(Canvas<P>& c, int x, int y, std::string_view text, const TextStyle<P>& style) {
  const int s = Scale(style.scale);
  long long top = y;
  for (std::string_view line : SplitLines(text)) {
    long long left = x;
    // x is the middle of the text for Centre and its right edge for Right. Each line uses its own
    // width, so lines of different lengths align separately.
    if (style.align == Align::Centre) left -= LineWidth(line, s) / 2;
    if (style.align == Align::Right) left -= LineWidth(line, s);
    // Shadow, outline and text are painted in this order because later ink covers earlier ink. All
    // offsets are one canvas pixel, whatever the scale.
    if (style.shadow) LineAt(c, left + 1, top + 1, line, *style.shadow, s);
    if (style.outline) {
      // Eight copies of the line, one towards each neighbour, make the outline; the middle
      // position is left for the text itself.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx || dy) LineAt(c, left + dx, top + dy, line, *style.outline, s);
        }
      }
    }
    LineAt(c, left, top, line, style.colour, s);
    top += static_cast<long long>(kFontHeight) * s;
    // Further lines lie below the canvas, so nothing of them could show.
    if (top >= c.Height()) break;
  }
}

template <class P>
void DrawTextBox(Canvas<P>& c, Rect box, std::string_view text, const TextStyle<P>& style) {
  // Wrapping and centring need the same clamped scale that DrawText will use, or the block would
  // be measured at another size than it is drawn.
  const int s = Scale(style.scale);
  std::string joined;
  auto lines = WrapText(text, box.w, s);
  // The wrapped lines are joined by newlines so that DrawText splits them at the same places.
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
  // Centre the capitals of the block, not its empty accent rows.
  const long long block = (static_cast<long long>(lines.size() - 1) * kFontHeight + kFontCapHeight) * s;
  // The last term moves up from the first capitals to the top of their cell, which is what
  // DrawText expects. A block taller than the box makes the middle term negative, so it spills
  // over evenly above and below; the box does not clip.
  long long y = box.y + (box.h - block) / 2 - static_cast<long long>(kFontCapTop) * s;
  long long x = box.x;
  if (style.align == Align::Centre) x += box.w / 2;
  if (style.align == Align::Right) x += box.w;
  DrawText(c, ClampInt(x), ClampInt(y), joined, style);
}

// The template bodies are in this source file, so other files can link only to the versions
// instantiated here. A new canvas type needs its own three lines.
template void DrawGlyph(Canvas8&, int, int, std::uint8_t, std::uint8_t, int);
template void DrawGlyph(CanvasRgb&, int, int, std::uint8_t, Rgb, int);
template void DrawText(Canvas8&, int, int, std::string_view, const TextStyle<std::uint8_t>&);
template void DrawText(CanvasRgb&, int, int, std::string_view, const TextStyle<Rgb>&);
template void DrawTextBox(Canvas8&, Rect, std::string_view, const TextStyle<std::uint8_t>&);
template void DrawTextBox(CanvasRgb&, Rect, std::string_view, const TextStyle<Rgb>&);

// Decodes UTF-8 one character at a time and writes one byte for each. What has no Windows-1252
// code becomes '?', so the result can be drawn byte by byte.
std::string ToCp1252(std::string_view s) {
  // Unicode code points of Windows-1252's 128..159 (0 where it has none).
  static constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte give the length: 110 means 2, 1110 means 3, 11110 means
    // 4. A stray continuation byte, such as 0xA9 on its own, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = 0;
    // Also catches a sequence cut off by the end of the text, which keeps the loop over k within
    // bounds.
    if (len == 0 || i + len > s.size()) {
      out += '?';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the first byte: 0x1F for length 2, 0x0F for 3, 0x07 for
    // 4. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
    cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      ok = ok && (cb >> 6) == 2;
      cp = cp << 6 | (cb & 0x3F);
    }
    // After a broken sequence only its first byte is skipped, so a valid character right behind it
    // is still read.
    i += ok ? len : 1;
    char mapped = '?';
    // ASCII and 0xA0..0xFF have the same numbers in both sets. Code points 0x80..0x9F do not, so
    // they stay '?'.
    if (ok && (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))) mapped = static_cast<char>(cp);
    for (int k = 0; ok && k < 32; ++k) {
      // The first test passes over the undefined places, whose 0 would otherwise match a zero
      // character. U+2019 stands at k = 18 and becomes 0x92.
      if (kHigh[k] && kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
  }
  return out;
}

}  // namespace datagen
