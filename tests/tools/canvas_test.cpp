// The generator's drawing toolkit: clipping, text, palette, figures.
// With ZEMBRAK_SNAPSHOTS set, the Snapshot test writes sample sheets as PNG
// into <build>/snapshots to look at.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/flag.h"
#include "data/palette.h"
#include "data/pixfont.h"
#include "data/snapshot.h"

namespace datagen {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of the canvas and outside the unnamed one. It prints at most the top left 64 by 24
// pixels, to keep failures readable.
void PrintTo(const Canvas8& c, std::ostream* os) {
  *os << c.Width() << "x" << c.Height() << "\n";
  for (int y = 0; y < std::min(c.Height(), 24); ++y) {
    // One character stands for one pixel: 0 is a space, 9 is '9', 10 is 'A', and 35 and above are
    // all 'Z'.
    for (int x = 0; x < std::min(c.Width(), 64); ++x)
      *os << " 123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[std::min<int>(c.Get(x, y), 35)];
    *os << "\n";
  }
}

namespace {

using Draw = std::function<void(Canvas8&, int dx, int dy)>;

// The single 7 in the corner makes flips and offsets visible, and the block of 1 serves as the
// transparent colour in the blits that pass 1 as their last argument.
Canvas8 Source() {
  Canvas8 s(9, 7, 3);
  s.FillRect({2, 2, 5, 3}, 1);
  s.SetPixel(0, 0, 7);
  return s;
}

// Each entry draws one shape moved by (dx, dy), so the same drawing can be placed on canvases of
// different sizes or far outside them. At offset 0 the shapes are meant to cross the edges of a 20
// by 20 canvas yet leave some ink on it; a new entry has to do the same. The names appear in
// failure messages.
const std::vector<std::pair<const char*, Draw>>& Primitives() {
  static const std::vector<std::pair<const char*, Draw>> list = {
      {"pixel", [](Canvas8& c, int dx, int dy) { c.SetPixel(dx + 3, dy + 4, 9); }},
      {"hline", [](Canvas8& c, int dx, int dy) { c.HLine(dx - 5, dx + 30, dy + 2, 9); }},
      {"line", [](Canvas8& c, int dx, int dy) { c.Line(dx - 7, dy - 3, dx + 31, dy + 17, 9); }},
      {"thick line", [](Canvas8& c, int dx, int dy) { c.Line(dx - 7, dy + 25, dx + 28, dy - 6, 9, 5); }},
      {"polyline",
       [](Canvas8& c, int dx, int dy) {
         const Point p[] = {{dx - 4, dy + 3}, {dx + 10, dy + 24}, {dx + 25, dy - 2}};
         c.Polyline(p, 9, 3, true);
       }},
      {"fill rect",
       [](Canvas8& c, int dx, int dy) {
         // Columns -5 to 34 and rows 4 to 12: the left and right ends are both cut on the small
         // canvas.
         c.FillRect({dx - 5, dy + 4, 40, 9}, 9);
       }},
      {"draw rect",
       [](Canvas8& c, int dx, int dy) {
         c.DrawRect({dx - 3, dy + 2, 18, 25}, 9, 2);
       }},
      {"fill ellipse",
       [](Canvas8& c, int dx, int dy) {
         c.FillEllipse({dx - 6, dy + 5, 33, 21}, 9);
       }},
      {"draw ellipse",
       [](Canvas8& c, int dx, int dy) {
         c.DrawEllipse({dx - 6, dy - 7, 30, 33}, 9, 3);
       }},
      {"fill circle", [](Canvas8& c, int dx, int dy) { c.FillCircle(dx + 19, dy + 1, 8, 9); }},
      {"draw circle", [](Canvas8& c, int dx, int dy) { c.DrawCircle(dx, dy + 12, 11, 9); }},
      {"polygon",
       [](Canvas8& c, int dx, int dy) {
         // The corner at (9, 8) points inward, so the shape is concave and a row can cross its
         // outline more than twice.
         const Point p[] = {{dx - 8, dy + 2}, {dx + 30, dy - 5}, {dx + 12, dy + 30}, {dx + 9, dy + 8}};
         c.FillPolygon(p, 9);
       }},
      {"stroke", [](Canvas8& c, int dx, int dy) { c.Stroke(dx - 2.3, dy + 4.7, dx + 23.1, dy + 19.2, 4.5, 9); }},
      {"oval", [](Canvas8& c, int dx, int dy) { c.FillOval(dx + 18.4, dy + 3.2, 9.5, 6.1, 9); }},
      {"vgradient",
       [](Canvas8& c, int dx, int dy) {
         // The shades have to be spread over the whole 30 rows, from 3 to 32, even though the
         // small canvas shows only rows 3 to 19. Spreading them over the visible part would give
         // other colours than on the large canvas.
         c.VGradient({dx - 4, dy + 3, 30, 30}, 20, 40);
       }},
      {"hgradient",
       [](Canvas8& c, int dx, int dy) {
         c.HGradient({dx + 3, dy - 5, 30, 14}, 40, 20);
       }},
      {"blend",
       [](Canvas8& c, int dx, int dy) {
         c.VBlend({dx + 3, dy - 5, 30, 14}, Rgb{0, 0, 0}, Rgb{255, 255, 255});
       }},
      {"hblend",
       [](Canvas8& c, int dx, int dy) {
         c.HBlend({dx - 3, dy + 5, 30, 14}, Rgb{200, 0, 0}, Rgb{0, 0, 255});
       }},
      {"speckle",
       [](Canvas8& c, int dx, int dy) {
         // Clipping must not shift the scatter: a pixel that is visible on both canvases has to
         // get the same ink, whatever was cut off around it.
         const std::uint8_t inks[] = {9, 11};
         c.Speckle({dx - 5, dy - 5, 22, 40}, inks, 40, 7);
       }},
      {"blit", [](Canvas8& c, int dx, int dy) { c.Blit(Source(), dx - 4, dy + 15, 1); }},
      {"blit part",
       [](Canvas8& c, int dx, int dy) {
         // The part asked for begins left of the 9 by 7 source and ends below it, so this clips
         // against the source as well as against the canvas.
         c.Blit(Source(), {-3, 1, 12, 9}, dx + 16, dy - 2);
       }},
      {"blit scaled",
       [](Canvas8& c, int dx, int dy) {
         // Columns 12 to 31 and rows -6 to 10: the source must be sampled by the position in the
         // full target box, not in the part left after clipping.
         c.BlitScaled(Source(), {dx + 12, dy - 6, 20, 17}, 1);
       }},
      {"text",
       [](Canvas8& c, int dx, int dy) {
         // The text starts left of the canvas and has an accented letter, a line break, an outline
         // and a scale, so glyphs are cut in the middle of enlarged pixels.
         DrawText(c, dx - 9, dy + 4, "Clip\xC9\nme!", TextStyle<std::uint8_t>{.colour = 9, .outline = 2, .scale = 2});
       }},
      {"figure",
       [](Canvas8& c, int dx, int dy) { DrawFigure(c, dx + 10, dy + 22, 30, CharacterFigure(0), RunPose(0.3)); }},
      {"face",
       [](Canvas8& c, int dx, int dy) {
         DrawFace(c, {dx - 10, dy + 2, 30, 30}, CharacterFigure(4), Expression::Hurt, 0.5);
       }},
      {"flag",
       [](Canvas8& c, int dx, int dy) {
         DrawFlag(c, {dx + 5, dy - 8, 32, 24}, 12, {.wave = 0.2, .phase = 0.3});
       }},
      {"star", [](Canvas8& c, int dx, int dy) { DrawStar(c, dx + 2, dy + 18, 9, 9); }},
      {"arrow", [](Canvas8& c, int dx, int dy) { DrawArrow(c, dx - 3, dy + 10, dx + 26, dy + 3, 9, 3); }},
      {"labelled box",
       [](Canvas8& c, int dx, int dy) {
         DrawLabelledBox(c, {dx + 6, dy + 6, 30, 20}, 4, 5, 6, "BOX A");
       }},
  };
  return list;
}

Canvas8 Blank(int w, int h) { return Canvas8(w, h, 0); }

// A primitive drawn on a small canvas equals the same part of it drawn on a
// large one: clipping cuts the shape and changes nothing else.
TEST(CanvasTest, PrimitivesClipToTheEdges) {
  for (const auto& [name, draw] : Primitives()) {
    SCOPED_TRACE(name);
    Canvas8 big = Blank(60, 60), small = Blank(20, 20);
    // The window from (20, 20) to (39, 39) of the large canvas stands for the small one, with a
    // margin of 20 around it. A line from -5 to 30 runs from 15 to 50 there and is not cut. The
    // second check below keeps two empty canvases from passing as equal.
    draw(big, 20, 20);
    draw(small, 0, 0);
    EXPECT_EQ(small, big.Cropped({20, 20, 20, 20})) << name;
    EXPECT_NE(small, Blank(20, 20)) << name << " drew nothing on the small canvas";
  }
}

TEST(CanvasTest, OffCanvasAndExtremeArgumentsWriteNothing) {
  // The extreme offsets are halved so that the additions in the entries, such as dx + 30, do not
  // overflow before the canvas sees them.
  const int offsets[][2] = {{-200, 0}, {200, 0}, {0, -200}, {0, 200}, {INT_MIN / 2, INT_MIN / 2}, {INT_MAX / 2, 7}};
  for (const auto& [name, draw] : Primitives()) {
    for (const auto& o : offsets) {
      Canvas8 c = Blank(20, 20);
      draw(c, o[0], o[1]);
      EXPECT_EQ(c, Blank(20, 20)) << name << " at " << o[0] << "," << o[1];
    }
  }
  // Shapes that reach far beyond the canvas: only what lies on it is drawn.
  Canvas8 c = Blank(16, 12);
  c.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5);
  c.Line(INT_MIN, 3, INT_MAX, 3, 5, INT_MAX);
  // INT_MIN plus INT_MAX is -1, so this box ends left of and above the canvas, although adding its
  // position and size does not overflow.
  c.FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 5);
  c.DrawRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 5, INT_MAX);
  c.FillEllipse({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 5);
  c.DrawCircle(INT_MAX, INT_MIN, INT_MAX, 5, 3);
  // This paints over whatever the calls above left, so a count of 16 * 12 = 192 proves that the
  // huge radius did not wrap around.
  c.FillCircle(5, 5, INT_MAX, 6);
  EXPECT_EQ(std::count(c.Pixels().begin(), c.Pixels().end(), 6), 16 * 12) << "one huge circle covers all";
  // Squaring 1e300 overflows a double to infinity, so the distance arithmetic has to cope with
  // that. From here on the calls on this canvas just have to return; its pixels are not compared
  // again.
  c.Stroke(-1e300, 0, 1e300, 5, 1e300, 7);
  c.FillOval(0, 0, 1e308, 1e308, 7);
  const Point far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
  c.FillPolygon(far, 8);
  c.Blit(c, INT_MIN, INT_MAX);
  c.BlitScaled(Source(), {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  DrawText(c, INT_MIN, INT_MAX, "far", TextStyle<std::uint8_t>{.colour = 3, .scale = INT_MAX});
  DrawFigure(c, INT_MAX, INT_MIN, INT_MAX, CharacterFigure(2), FallPose(0.1));
  DrawFlag(c, {INT_MIN, INT_MIN, 100, 100}, 99);
  // The negative character number is part of the test: the figure lookup has to accept it, and the
  // box begins so near INT_MAX that adding its size would overflow an int.
  DrawFace(c, {INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX}, CharacterFigure(-4), Expression::Sad, -1);
  DrawLabelledBox(c, {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, 1, 2, 3, "X", INT_MAX);
  DrawArrow(c, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 2, INT_MAX);
  DrawStar(c, INT_MAX, INT_MAX, INT_MAX, 2, INT_MAX);
  // Negative and zero sizes draw nothing.
  Canvas8 d = Blank(10, 10);
  d.FillRect({2, 2, -5, 4}, 3);
  d.DrawEllipse({2, 2, 0, 9}, 3);
  d.FillCircle(4, 4, -1, 3);
  // The last argument is the thickness, and 0 means no line at all rather than the thinnest one.
  d.Line(1, 1, 5, 5, 3, 0);
  EXPECT_EQ(d, Blank(10, 10));
  EXPECT_TRUE(Canvas8(-3, 5).Empty());
  EXPECT_TRUE(Canvas8(10, 10).Cropped({3, 3, -1, 4}).Empty());
}

TEST(CanvasTest, ShapesCoverTheirBoxes) {
  Canvas8 a(12, 12), b(12, 12);
  a.FillRect({2, 3, 4, 5}, 1);
  // The right and bottom edges are exclusive: corners (2, 3) and (6, 8) fill columns 2 to 5 and
  // rows 3 to 7, the same 4 by 5 pixels as the rectangle.
  const Point square[] = {{2, 3}, {6, 3}, {6, 8}, {2, 8}};
  b.FillPolygon(square, 1);
  EXPECT_EQ(a, b);
  a.Clear(0);
  // Radius 0 is still one pixel, the centre; a negative radius is what draws nothing.
  a.FillCircle(5, 5, 0, 1);
  EXPECT_EQ(std::count(a.Pixels().begin(), a.Pixels().end(), 1), 1);
  EXPECT_EQ(a.Get(5, 5), 1);
  a.Clear(0);
  a.FillEllipse({1, 2, 7, 5}, 1);
  // The limits start inverted, so the first inked pixel sets all four. The ellipse has to touch
  // each side of its box: columns 1 to 7 give 7 - 1 + 1 = 7.
  int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (a.Get(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  EXPECT_EQ((Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}), (Rect{1, 2, 7, 5}));
  a.Clear(0);
  // Both end points belong to the line.
  a.Line(1, 9, 10, 2, 1);
  EXPECT_EQ(a.Get(1, 9), 1);
  EXPECT_EQ(a.Get(10, 2), 1);
  a.Clear(0);
  // Twelve rows from 10 to 21 make one step a row, so row 5 is 15, and the last row reaches the
  // end colour exactly.
  a.VGradient({0, 0, 12, 12}, 10, 21);
  EXPECT_EQ(a.Get(3, 0), 10);
  EXPECT_EQ(a.Get(3, 11), 21);
  EXPECT_EQ(a.Get(3, 5), 15);
}

TEST(CanvasTest, ScaleFlipCropBlit) {
  Canvas8 s = Source();
  // At twice the size each source pixel becomes a 2 by 2 block, so (1, 1) still shows the corner's
  // 7 and (17, 13) shows source pixel (8, 6). Scaling back then gives the source again.
  Canvas8 big = s.Scaled(18, 14);
  EXPECT_EQ(big.Get(1, 1), 7);
  EXPECT_EQ(big.Get(17, 13), 3);
  EXPECT_EQ(big.Scaled(9, 7), s);
  EXPECT_EQ(s.FlippedH().Get(8, 0), 7);
  EXPECT_EQ(s.FlippedH().FlippedH(), s);
  EXPECT_EQ(s.FlippedV().Get(0, 6), 7);
  // The crop starts one pixel outside the source: what has no source pixel gets the fill 42, and
  // the corner's 7 moves to (1, 1).
  Canvas8 part = s.Cropped({-1, -1, 3, 3}, 42);
  EXPECT_EQ(part.Get(0, 0), 42);
  EXPECT_EQ(part.Get(1, 1), 7);
  Canvas8 dest(9, 7, 0);
  // Colour 1 is skipped, so (3, 3), inside the source's block, keeps the 0 of the target.
  dest.Blit(s, 0, 0, 1);
  EXPECT_EQ(dest.Get(3, 3), 0) << "transparent pixels are skipped";
  EXPECT_EQ(dest.Get(0, 0), 7);
  Canvas8 sprite(5, 5, 1);
  sprite.SetPixel(2, 2, 4);
  // The ring is drawn in 0 on the background 1 around the single 4. Eight pixels means that
  // diagonal neighbours are outlined too.
  sprite.Outline(1, 0);
  EXPECT_EQ(std::count(sprite.Pixels().begin(), sprite.Pixels().end(), 0), 8);
}

TEST(FontTest, EveryCodeHasItsOwnGlyph) {
  // Width and rows together identify a glyph, so inserting one that is already there fails and
  // names the code that repeats it.
  std::set<std::pair<int, std::array<std::uint16_t, kFontHeight>>> seen;
  for (int code = 32; code < 256; ++code) {
    const Glyph& g = FontGlyph(static_cast<std::uint8_t>(code));
    EXPECT_GT(g.width, 0) << code;
    EXPECT_LE(g.width, 11) << code;
    bool inked = false;
    for (auto row : g.rows) {
      inked = inked || row != 0;
      // Each bit of a row is a column, so a bit at or above the width would spill into the gap or
      // the next glyph.
      EXPECT_EQ(row >> g.width, 0) << code << " has ink beyond its width";
    }
    EXPECT_EQ(inked, code != ' ') << code;
    EXPECT_TRUE(seen.insert({g.width, g.rows}).second) << "glyph " << code << " repeats another";
  }
  // Accented letters carry their base letter.
  for (auto [accented, base] : {std::pair{0xC9, 'E'}, {0xE7, 'c'}, {0xD1, 'N'}, {0xFC, 'u'}}) {
    const Glyph &a = FontGlyph(accented), &b = FontGlyph(base);
    // The rows above the capitals are left to the accent. Below them the accented glyph may add
    // ink, such as a cedilla, but must keep each bit of its base letter.
    for (int y = kFontCapTop; y < kFontHeight; ++y) EXPECT_EQ(a.rows[y] & b.rows[y], b.rows[y]) << accented;
  }
}

TEST(FontTest, MeasureAndAlign) {
  // Empty text has no width but still takes up one line of height.
  EXPECT_EQ(MeasureText(""), (TextSize{0, kFontHeight}));
  EXPECT_EQ(MeasureText("A"), (TextSize{5, kFontHeight}));
  // 'A' is 5 wide and 'I' is 3, with one column between them: 5 + 1 + 3 = 9. The scale multiplies
  // the gaps too, and the width of several lines is that of the widest, so the next case gives 9 *
  // 3 = 27.
  EXPECT_EQ(MeasureText("AI"), (TextSize{9, kFontHeight}));
  EXPECT_EQ(MeasureText("AI\nA", 3), (TextSize{27, 2 * kFontHeight * 3}));
  EXPECT_EQ(TextWidth("A A", 2), (5 + 1 + 3 + 1 + 5) * 2);

  // Returns the first and last column with ink; a blank canvas gives INT_MAX and -1, which matches
  // no case.
  auto inked = [](const Canvas8& c) {
    int x0 = INT_MAX, x1 = -1;
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = 0; x < c.Width(); ++x) {
        if (c.Get(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
      }
    }
    return std::pair{x0, x1};
  };
  // The anchor is column 40. Left starts on it, Centre starts 23 / 2 = 11 columns before it, at
  // 29, and Right ends just before it, at 39.
  const struct {
    Align align;
    int first, last;
  } cases[] = {{Align::Left, 40, 62}, {Align::Centre, 29, 51}, {Align::Right, 17, 39}};
  for (const auto& k : cases) {
    Canvas8 c(100, 20);
    // 23 columns wide, the first and last inked.
    DrawText(c, 40, 0, "HUMH", TextStyle<std::uint8_t>{.colour = 1, .align = k.align});
    EXPECT_EQ(inked(c), (std::pair{k.first, k.last})) << static_cast<int>(k.align);
  }

  // The limit is exactly as wide as "ONE TWO", so a line that just fits is not broken.
  const auto lines = WrapText("ONE TWO THREE FOUR", TextWidth("ONE TWO"));
  EXPECT_EQ(lines, (std::vector<std::string>{"ONE TWO", "THREE", "FOUR"}));
  // Line breaks in the text are kept, so an empty line comes back as an empty string.
  EXPECT_EQ(WrapText("A\n\nB", 100), (std::vector<std::string>{"A", "", "B"}));
  // The two-byte and three-byte UTF-8 sequences each become one byte, 0xE9 and 0x80 for the euro
  // sign. The snowman has no place in code page 1252 and becomes a question mark.
  EXPECT_EQ(ToCp1252("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x98\x83"), "Caf\xE9 \x80 ?");
}

TEST(PaletteTest, LayoutAndNearestColour) {
  const Palette& p = StandardPalette();
  EXPECT_EQ(p[kBlack], (Rgb{0, 0, 0}));
  EXPECT_EQ(p[kTransparent], kTransparentRgb);
  EXPECT_EQ(p[kWhite], (Rgb{255, 255, 255}));
  // The transparent colour may occur only once, or an ordinary index would look the same as the
  // transparent one.
  EXPECT_EQ(std::count(p.begin(), p.end(), kTransparentRgb), 1);
  EXPECT_EQ(Canvas8(2, 2).palette, p) << "new 8-bit canvases carry the standard palette";
  EXPECT_EQ(Grey(0), 2);
  EXPECT_EQ(Shade(Hue::Red, 0), 18);
  EXPECT_EQ(Shade(Hue::Sand, kShadeCount - 1), 161);
  // The characters' shades end right where the free indices begin; a change to either count moves
  // this border.
  EXPECT_EQ(CharacterShade(kCharacterCount - 1, kCharacterShadeCount - 1), kFirstFreeIndex - 1);

  // Each fixed colour has to find its own index again. White is the exception, because the last
  // grey is the same colour at a lower index and wins the tie. The free indices and the
  // transparent one are left out.
  for (int i = 0; i < 256; ++i) {
    if (i == kTransparent || (i >= kFirstFreeIndex && i < kFirstFreeIndex + kFreeCount)) continue;
    EXPECT_EQ(NearestIndex(p, p[i]), i == kWhite ? Grey(kGreyCount - 1) : i) << i;
  }
  // The default search passes over the transparent index even for its exact colour; -1 as the last
  // argument lifts that exclusion.
  EXPECT_NE(NearestIndex(p, kTransparentRgb), kTransparent);
  EXPECT_EQ(NearestIndex(p, kTransparentRgb, 0, 256, -1), kTransparent);
  // A strong red is looked up among the blues, so the answer is a poor match on purpose and shows
  // that the range is respected.
  const int blue = NearestIndex(p, {250, 0, 0}, Shade(Hue::Blue, 0), kShadeCount);
  EXPECT_TRUE(blue >= Shade(Hue::Blue, 0) && blue <= Shade(Hue::Blue, kShadeCount - 1)) << "only the range is searched";
  Palette q{};
  q[3] = q[7] = {10, 10, 10};
  EXPECT_EQ(NearestIndex(q, {12, 12, 12}, 3, 10), 3) << "a tie goes to the lowest index";
  // The range 250 to 349 ends at 255. Those entries are all equal in this palette, so the lowest
  // one is returned.
  EXPECT_EQ(NearestIndex(q, {12, 12, 12}, 250, 100), 250) << "a range past the end is cut";

  // The characters look different from one another.
  std::set<std::tuple<int, int, int>> shirts;
  for (int c = 0; c < kCharacterCount; ++c) {
    const auto f = CharacterFigure(c);
    shirts.insert({p[f.inks.shirt].r, p[f.inks.shirt].g, p[f.inks.shirt].b});
    // A band's first index is its outline, so a band placed at 2 has outline 2.
    EXPECT_EQ(CharacterFigureInBand(c, 2).inks.outline, 2);
  }
  // A figure drawn in a band placed in a palette has the colours of the same
  // figure drawn with the nearest standard colours, near enough.
  Palette banded = p;
  // The band goes into a copy, because the unchanged standard palette is needed for the comparison
  // below.
  PutBand(banded, 120, 4);
  const FigureInks band = CharacterFigureInBand(4, 120).inks, near = CharacterFigure(4).inks;
  // Pointers to members let one loop compare the same ink in both figures. The three channel
  // differences together must stay below 60, and each index must lie within the band.
  for (auto pick : {&FigureInks::skin, &FigureInks::shirt, &FigureInks::trousers, &FigureInks::hair}) {
    const Rgb a = banded[band.*pick], b = p[near.*pick];
    EXPECT_LT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60);
    EXPECT_TRUE(band.*pick >= 120 && band.*pick < 120 + kBandSize);
  }
  // Equal shirts would collapse into one entry of the set, so the sizes match only if no two
  // characters share a shirt colour.
  EXPECT_EQ(shirts.size(), static_cast<std::size_t>(kCharacterCount));
}

// A full sheet of everything; drawn twice it is the same to the byte.
Canvas8 SampleSheet() {
  Canvas8 c(640, 480, Grey(12));
  const Pose poses[] = {StandPose(),   WalkPose(0.25),  RunPose(0.1),    RunPose(0.6),   JumpPose(0.1),
                        JumpPose(0.5), ThrowPose(0.3),  ThrowPose(0.55), ClimbPose(0.2), SwimPose(0.3),
                        FallPose(0.3), CheerPose(0.25), PunchPose(0.5),  KickPose(0.5),  LyingPose()};
  int i = 0;
  for (const Pose& pose : poses) {
    // Eight figures to a row, 78 pixels apart: pose 8 starts the second row at x = 28 with its
    // baseline at 110 + 130 = 240.
    DrawFigure(c, 28 + (i % 8) * 78, 110 + (i / 8) * 130, 80, CharacterFigure(i % kCharacterCount), pose);
    ++i;
  }
  for (int e = 0; e < kExpressionCount; ++e) {
    DrawFace(c, {10 + e * 62, 270, 56, 56}, CharacterFigure(e), static_cast<Expression>(e));
  }
  for (int n = 0; n < kNationCount; ++n)
    DrawFlag(c, {8 + (n % 7) * 68, 340 + (n / 7) * 52, 64, 48}, n, {.wave = n % 2 ? 0.15 : 0});
  DrawText(c, 630, 270, "Zembrak \xC9t\xE9 \xC0\xFF\n0123456789",
           TextStyle<std::uint8_t>{.colour = kWhite, .outline = kBlack, .scale = 2, .align = Align::Right});
  return c;
}

TEST(CanvasTest, DrawingIsDeterministic) {
  const Canvas8 a = SampleSheet(), b = SampleSheet();
  EXPECT_EQ(a, b);
  // The encoded pictures are compared as well, so the encoder must not add anything that changes
  // from call to call.
  EXPECT_EQ(EncodePng(ToRgb(a)), EncodePng(ToRgb(b)));
}

TEST(FigureTest, PosesStayInTheirBox) {
  // The standing and lying poses take no phase, so small wrappers give them the same signature as
  // the moving ones.
  const std::function<Pose(double)> presets[] = {[](double) { return StandPose(); },
                                                 WalkPose,
                                                 RunPose,
                                                 JumpPose,
                                                 ThrowPose,
                                                 ClimbPose,
                                                 SwimPose,
                                                 FallPose,
                                                 CheerPose,
                                                 PunchPose,
                                                 KickPose,
                                                 [](double) { return LyingPose(); }};
  // The canvas is much larger than the box allowed around the figure, so stray ink shows up as a
  // failure instead of being clipped away.
  const int h = 40, x = 100, y = 150;
  for (std::size_t k = 0; k < std::size(presets); ++k) {
    for (int step = 0; step < 8; ++step) {
      for (int ch = 0; ch < kCharacterCount; ch += 5) {
        Pose pose = presets[k](step / 8.0);
        // Odd steps face left, so both directions are covered, though each phase is drawn in just
        // one of them.
        pose.faceLeft = step % 2;
        Canvas8 c(200, 200, kTransparent);
        DrawFigure(c, x, y, h, CharacterFigure(ch), pose);
        int drawn = 0;
        for (int py = 0; py < 200; ++py) {
          for (int px = 0; px < 200; ++px) {
            if (c.Get(px, py) == kTransparent) continue;
            ++drawn;
            ASSERT_LE(std::abs(px - x), h) << k << " " << step;
            // The box is centred half a height above the baseline and rises with the lift: at y =
            // 150 and h = 40 the middle is row 130, and a lift of 0.5 would move it to 110.
            ASSERT_LE(std::abs(py - (y - h / 2 - pose.lift * h)), h) << k << " " << step;
            // A pose marked as grounded must leave no ink below the baseline; row y itself is
            // allowed.
            if (pose.grounded) {
              ASSERT_LE(py, y) << k << " " << step;
            }
          }
        }
        EXPECT_GT(drawn, h * 5) << k << " " << step;
        // Staying above the baseline is not enough: unless it is lifted, a grounded figure must
        // also touch the line, or it would seem to float.
        if (pose.grounded && pose.lift == 0) {
          bool onBaseline = false;
          for (int px = 0; px < 200; ++px) onBaseline = onBaseline || c.Get(px, y) != kTransparent;
          EXPECT_TRUE(onBaseline) << "preset " << k << " step " << step << " stands on its baseline";
        }
      }
    }
  }
}

TEST(CanvasTest, Snapshot) {
  const char* on = std::getenv("ZEMBRAK_SNAPSHOTS");
  // An empty value counts as unset, so normal runs skip the test and write no files.
  if (!on || !*on) GTEST_SKIP() << "set ZEMBRAK_SNAPSHOTS to write sample sheets";
  const std::filesystem::path dir = std::filesystem::path(ZEMBRAK_BUILD_DIR) / "snapshots";
  SaveSnapshot(dir / "sheet.png", SampleSheet());

  // The 224 codes from 32 to 255 fill 16 columns and 14 rows, in cells of 14 * 3 = 42 pixels. Code
  // 65 is 33 places in: column 1, row 2.
  Canvas8 font(16 * 14 * 3, 14 * 14 * 3, kWhite);
  for (int code = 32; code < 256; ++code) {
    const int col = (code - 32) % 16, row = (code - 32) / 16;
    DrawGlyph(font, col * 42 + 3, row * 42 + 3, static_cast<std::uint8_t>(code), kBlack, 3);
  }
  SaveSnapshot(dir / "font.png", font);

  Canvas8 cycles(8 * 70, kCharacterCount * 100, Grey(13));
  // Indexed by character below, so this needs at least as many entries as there are characters.
  const std::function<Pose(double)> rows[] = {RunPose, WalkPose, ThrowPose, ClimbPose, SwimPose, JumpPose};
  for (int r = 0; r < kCharacterCount; ++r) {
    // Each row shows one cycle in eight equal steps from 0 to 7/8; phase 1 is left out.
    for (int f = 0; f < 8; ++f) DrawFigure(cycles, 35 + f * 70, 90 + r * 100, 70, CharacterFigure(r), rows[r](f / 8.0));
  }
  SaveSnapshot(dir / "cycles.png", cycles);

  Canvas8 faces(kExpressionCount * 70, kCharacterCount * 70, Grey(10));
  for (int ch = 0; ch < kCharacterCount; ++ch) {
    for (int e = 0; e < kExpressionCount; ++e) {
      DrawFace(faces, {e * 70 + 3, ch * 70 + 3, 64, 64}, CharacterFigure(ch), static_cast<Expression>(e), 1);
    }
  }
  SaveSnapshot(dir / "faces.png", faces);
}

}  // namespace
}  // namespace datagen
