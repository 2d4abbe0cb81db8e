/*
 * Paints a nation's flag into a rectangle of an 8-bit canvas. DrawFlag has Design paint on an
 * offscreen canvas that carries the target's palette, adds the label there, and then copies the
 * result over, either straight or column by column through a second canvas for a ripple. The
 * palette has to be set before any drawing, because each colour is turned into an index of that
 * palette as it is used. Shapes are placed as fractions of the canvas width and height, so one
 * design serves any size.
 */
#include "data/flag.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "data/figure.h"
#include "data/palette.h"
#include "data/pixfont.h"

namespace datagen {
namespace {

// The position in this table is the nation number, shared with kCodes and the cases of Design. A
// new nation must take the same place in all three. A table left too short still compiles and
// gives empty strings for the missing entries.
constexpr std::string_view kNames[kNationCount] = {"AUSTRALIA", "BRAZIL", "CANADA", "CHINA", "GERMANY",
                                                   "ISRAEL",    "ITALY",  "JAPAN",  "MARS",  "MEXICO",
                                                   "RUSSIA",    "SPAIN",  "UK",     "USA"};
constexpr std::string_view kCodes[kNationCount] = {"AUS", "BRA",  "CAN", "CHN", "GER", "ISR", "ITA",
                                                   "JPN", "MARS", "MEX", "RUS", "ESP", "UK",  "USA"};

constexpr Rgb kWhiteRgb{255, 255, 255};
constexpr double kPi = 3.14159265358979323846;

// Negative numbers become nation 0 and numbers from 14 up become 13, so the table lookups stay in
// bounds.
int Clamp(int n) { return std::clamp(n, 0, kNationCount - 1); }

// Bands across (horizontal) or down (vertical), in proportion to weights.
void Bands(Canvas8& f, bool horizontal, std::initializer_list<std::pair<Rgb, int>> bands) {
  int total = 0;
  for (const auto& b : bands) total += b.second;
  const int size = horizontal ? f.Height() : f.Width();
  int at = 0, sum = 0;
  for (const auto& b : bands) {
    sum += b.second;
    // Ends come from the running sum rather than from each band's own size, so rounding leaves no
    // gap and the last band ends exactly at the edge. A height of 50 with weights 1, 1, 1 ends at
    // 16, 33 and 50, giving bands of 16, 17 and 17 rows. The weights must not add up to 0.
    const int end = size * sum / total;
    if (horizontal) {
      f.FillRect({0, at, f.Width(), end - at}, f.Ink(b.first));
    } else {
      f.FillRect({at, 0, end - at, f.Height()}, f.Ink(b.first));
    }
    at = end;
  }
}

void SmallStar(Canvas8& f, double x, double y, double r, std::uint8_t ink) {
  // Below radius 2 a disc stands in for the star, never smaller than 0.6. China's small stars have
  // radius h * 0.05, so at height 30 they are discs of 1.5 and at height 60 stars of 3.
  if (r < 2) {
    f.FillDisc(x, y, std::max(r, 0.6), ink);
  } else {
    DrawStar(f, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(r)),
             ink);
  }
}

void UnionFlag(Canvas8& f) {
  const double w = f.Width(), h = f.Height();
  f.Clear(f.Ink({1, 33, 105}));
  const std::uint8_t white = f.Ink(kWhiteRgb), red = f.Ink({200, 16, 46});
  // Later strokes cover earlier ones, so the order matters: wide white diagonals, thin red ones on
  // them, then the white cross over both and the red cross last.
  f.Stroke(0, 0, w - 1, h - 1, h / 5, white);
  f.Stroke(0, h - 1, w - 1, 0, h / 5, white);
  f.Stroke(0, 0, w - 1, h - 1, h / 14, red);
  f.Stroke(0, h - 1, w - 1, 0, h / 14, red);
  // At height 70 the white bar takes 23 rows from row 23 and the red one 14 rows from row 28,
  // leaving 5 white rows above and 4 below. The minimum of 1 keeps both bars present on tiny
  // canvases.
  const int cw = std::max(1, static_cast<int>(h / 3)), rw = std::max(1, static_cast<int>(h / 5));
  f.FillRect({0, static_cast<int>(h - cw) / 2, static_cast<int>(w), cw}, white);
  f.FillRect({static_cast<int>(w - cw) / 2, 0, cw, static_cast<int>(h)}, white);
  f.FillRect({0, static_cast<int>(h - rw) / 2, static_cast<int>(w), rw}, red);
  f.FillRect({static_cast<int>(w - rw) / 2, 0, rw, static_cast<int>(h)}, red);
}

void MapleLeaf(Canvas8& f, double cx, double cy, double r, std::uint8_t ink) {
  // Outline points in units of r around the centre, y downwards: the tip is at (0, -1) and the
  // stem ends at 0.85. The left half mirrors the right, so a changed point needs its twin changed
  // too.
  static constexpr double kLeaf[][2] = {{0, -1},        {0.18, -0.62}, {0.38, -0.72}, {0.3, -0.25},   {0.62, -0.5},
                                        {0.58, -0.32},  {0.95, -0.3},  {0.82, -0.08}, {0.88, 0.05},   {0.45, 0.3},
                                        {0.52, 0.45},   {0.06, 0.38},  {0.06, 0.85},  {-0.06, 0.85},  {-0.06, 0.38},
                                        {-0.52, 0.45},  {-0.45, 0.3},  {-0.88, 0.05}, {-0.82, -0.08}, {-0.95, -0.3},
                                        {-0.58, -0.32}, {-0.62, -0.5}, {-0.3, -0.25}, {-0.38, -0.72}, {-0.18, -0.62}};
  std::vector<std::array<double, 2>> pts;
  // Discs are centred at w / 2 - 0.5 but polygons at w / 2, as Brazil's diamond and disc show.
  // Adding 0.5 lets callers pass the disc form of the centre.
  for (const auto& p : kLeaf) pts.push_back({cx + 0.5 + p[0] * r, cy + 0.5 + p[1] * r});
  f.FillPolygon(std::span<const std::array<double, 2>>(pts), ink);
}

// Each case first covers the whole canvas, so nothing of the earlier contents shows. The nation
// should already be clamped, as numbers without a case fall to the last design.
void Design(Canvas8& f, int nation) {
  const double w = f.Width(), h = f.Height();
  const std::uint8_t white = f.Ink(kWhiteRgb);
  switch (nation) {
    case 0: {  // Australia
      f.Clear(f.Ink({0, 36, 125}));
      // UnionFlag fills whatever canvas it is given, so the quarter gets a canvas of its own. It
      // needs the same palette for its indices to mean the same colours once copied into f.
      Canvas8 canton(f.Width() / 2, f.Height() / 2);
      canton.palette = f.palette;
      UnionFlag(canton);
      f.Blit(canton, 0, 0);
      SmallStar(f, w * 0.25, h * 0.75, h * 0.13, white);
      // Each row holds x as a fraction of the width, then y and radius as fractions of the height.
      const double cross[5][3] = {
          {0.75, 0.22, 0.06}, {0.62, 0.48, 0.06}, {0.88, 0.42, 0.06}, {0.75, 0.82, 0.07}, {0.81, 0.57, 0.035}};
      for (const auto& s : cross) SmallStar(f, w * s[0], h * s[1], h * s[2], white);
      break;
    }
    case 1: {  // Brazil
      f.Clear(f.Ink({0, 150, 57}));
      const std::array<double, 2> diamond[4] = {
          {w * 0.08, h / 2}, {w / 2, h * 0.1}, {w * 0.92, h / 2}, {w / 2, h * 0.9}};
      f.FillPolygon(std::span<const std::array<double, 2>>(diamond), f.Ink({254, 221, 0}));
      f.FillDisc(w / 2 - 0.5, h / 2 - 0.5, h * 0.23, f.Ink({0, 39, 118}));
      // The band reaches 0.22 h to either side of the centre, just inside the disc's radius of
      // 0.23 h, and sinks towards the right.
      f.Stroke(w / 2 - h * 0.22, h * 0.47, w / 2 + h * 0.22, h * 0.55, std::max(1.0, h / 22), white);
      break;
    }
    case 2:  // Canada
      Bands(f, false, {{{216, 6, 33}, 1}, {kWhiteRgb, 2}, {{216, 6, 33}, 1}});
      MapleLeaf(f, w / 2 - 0.5, h / 2 - 0.5, h * 0.34, f.Ink({216, 6, 33}));
      break;
    case 3: {  // China
      f.Clear(f.Ink({222, 41, 16}));
      const std::uint8_t yellow = f.Ink({255, 222, 0});
      SmallStar(f, w * 0.17, h * 0.27, h * 0.15, yellow);
      const double small[4][2] = {{0.33, 0.1}, {0.4, 0.2}, {0.4, 0.35}, {0.33, 0.45}};
      for (const auto& s : small) SmallStar(f, w * s[0], h * s[1], h * 0.05, yellow);
      break;
    }
    case 4:  // Germany
      Bands(f, true, {{{0, 0, 0}, 1}, {{221, 0, 0}, 1}, {{255, 206, 0}, 1}});
      break;
    case 5: {  // Israel
      f.Clear(white);
      const std::uint8_t blue = f.Ink({0, 56, 184});
      f.FillRect({0, static_cast<int>(h * 0.1), f.Width(), static_cast<int>(h * 0.15)}, blue);
      f.FillRect({0, static_cast<int>(h * 0.75), f.Width(), static_cast<int>(h * 0.15)}, blue);
      const double cx = w / 2 - 0.5, cy = h / 2 - 0.5, r = h * 0.2, t = std::max(1.0, h / 26);
      // Two triangles, the second turned by half a circle. Each side joins corners a third of a
      // circle apart, and as y grows downwards the angle -kPi / 2 puts the first corner at the
      // top.
      for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 3; ++i) {
          const double a0 = -kPi / 2 + k * kPi + i * 2 * kPi / 3, a1 = a0 + 2 * kPi / 3;
          f.Stroke(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), t, blue);
        }
      }
      break;
    }
    case 6:  // Italy
      Bands(f, false, {{{0, 146, 70}, 1}, {kWhiteRgb, 1}, {{206, 43, 55}, 1}});
      break;
    case 7:  // Japan
      f.Clear(white);
      f.FillDisc(w / 2 - 0.5, h / 2 - 0.5, h * 0.3, f.Ink({188, 0, 45}));
      break;
    case 8: {  // Mars: the red planet with its two moons
      Bands(f, true, {{{60, 10, 20}, 1}, {{150, 40, 25}, 2}});
      f.FillDisc(w * 0.42, h * 0.55, h * 0.3, f.Ink({225, 110, 45}));
      f.FillDisc(w * 0.36, h * 0.5, h * 0.06, f.Ink({170, 70, 30}));
      f.FillDisc(w * 0.5, h * 0.66, h * 0.04, f.Ink({170, 70, 30}));
      f.FillDisc(w * 0.78, h * 0.25, h * 0.07, f.Ink({200, 200, 200}));
      f.FillDisc(w * 0.86, h * 0.5, h * 0.045, f.Ink({160, 160, 160}));
      break;
    }
    case 9: {  // Mexico
      Bands(f, false, {{{0, 104, 71}, 1}, {kWhiteRgb, 1}, {{206, 17, 38}, 1}});
      const double cx = w / 2 - 0.5, cy = h / 2 - 0.5;
      f.FillDisc(cx, cy, h * 0.15, f.Ink({140, 90, 40}));
      f.FillOval(cx, cy + h * 0.15, h * 0.16, h * 0.04, f.Ink({0, 104, 71}));
      break;
    }
    case 10:  // Russia
      Bands(f, true, {{kWhiteRgb, 1}, {{0, 57, 166}, 1}, {{213, 43, 30}, 1}});
      break;
    case 11:  // Spain
      Bands(f, true, {{{170, 21, 27}, 1}, {{241, 191, 0}, 2}, {{170, 21, 27}, 1}});
      f.FillRect({static_cast<int>(w * 0.24), static_cast<int>(h * 0.36), std::max(2, static_cast<int>(w * 0.1)),
                  std::max(2, static_cast<int>(h * 0.26))},
                 f.Ink({170, 21, 27}));
      break;
    case 12:  // UK
      UnionFlag(f);
      break;
    default: {  // USA
      for (int i = 0; i < 13; ++i) {
        // Neighbouring stripes share the same computed edge, so they leave no gaps. At height 50
        // the first stripe covers rows 0 to 2 and the second rows 3 to 6.
        const int y0 = f.Height() * i / 13, y1 = f.Height() * (i + 1) / 13;
        f.FillRect({0, y0, f.Width(), y1 - y0}, i % 2 ? white : f.Ink({178, 34, 52}));
      }
      // The height uses the same formula as the end of the seventh stripe, so the blue field stops
      // exactly on a stripe's edge.
      const int cw = static_cast<int>(w * 0.4), ch = f.Height() * 7 / 13;
      f.FillRect({0, 0, cw, ch}, f.Ink({60, 59, 110}));
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
          // Each disc sits in the middle of its cell in a grid of 6 by 5, with a radius of at
          // least 0.6.
          f.FillDisc((col + 0.5) * cw / 6.0 - 0.5, (row + 0.5) * ch / 5.0 - 0.5, std::max(0.6, h / 60), white);
        }
      }
      break;
    }
  }
}

}  // namespace

std::string_view NationName(int nation) { return kNames[Clamp(nation)]; }
std::string_view NationCode(int nation) { return kCodes[Clamp(nation)]; }

void DrawFlag(Canvas8& c, Rect r, int nation, const FlagStyle& style) {
  if (r.w < 2 || r.h < 2) return;
  // Limits the size of the offscreen canvases. A larger r is painted only in its top left part.
  r.w = std::min(r.w, 4096);
  r.h = std::min(r.h, 4096);
  // The ripple swings both ways, so its height is halved and the cloth loses a margin above and
  // below. With wave 0.25 and height 100, amp is 12.5, margin 13 and the cloth 74 rows high.
  const double amp = std::clamp(style.wave, 0.0, 0.5) * r.h / 2;
  const int margin = static_cast<int>(std::ceil(amp));
  Canvas8 flat(r.w, std::max(1, r.h - 2 * margin));
  flat.palette = c.palette;
  Design(flat, Clamp(nation));
  if (style.label) {
    const int s = std::max(1, flat.Height() / 64);
    // Puts the foot of the capitals 2 * s rows above the bottom edge. A cloth 128 rows high has s
    // = 2 and so 4 free rows.
    const int y = flat.Height() - 2 * s - (kFontCapTop + kFontCapHeight) * s;
    DrawText(flat, flat.Width() / 2, y, NationCode(nation),
             TextStyle<std::uint8_t>{
                 .colour = flat.Ink(kWhiteRgb), .outline = flat.Ink({0, 0, 0}), .scale = s, .align = Align::Centre});
  }
  if (margin == 0) {
    c.Blit(flat, r.x, r.y);
    return;
  }
  // Ripple: columns move up and down, more so away from the pole, and take
  // lighter or darker shades where the cloth faces the light or turns away.
  constexpr double kFactors[5] = {0.72, 0.86, 1.0, 1.12, 1.24};
  // Remembers the palette index for each pair of shade level and colour, with -1 for not yet
  // looked up, so the palette is searched once per pair and not once per pixel.
  std::array<std::array<int, 256>, 5> shade;
  for (auto& t : shade) t.fill(-1);
  Canvas8 out(r.w, r.h, kTransparent);
  for (int x = 0; x < r.w; ++x) {
    // About 1.3 waves fit across the width. Phase 1 is one full turn, so frames loop without a
    // jump, and a growing phase moves the crests away from the pole.
    const double u = double(x) / r.w, a = 2 * kPi * (1.3 * u - style.phase);
    // Grows from 0.35 at the pole towards 1 at the free edge. It must not exceed 1, or dy could
    // pass the margin.
    const double reach = 0.35 + 0.65 * u;
    const int dy = static_cast<int>(std::lround(amp * reach * std::sin(a)));
    // The cosine is the slope of the sine that moves the column, so shade follows the tilt. At the
    // pole with phase 0 it gives 2.7, rounded to level 3 and factor 1.12.
    const int level = std::clamp(static_cast<int>(std::lround(2 + 2 * reach * std::cos(a))), 0, 4);
    for (int y = 0; y < flat.Height(); ++y) {
      const std::uint8_t v = flat.Get(x, y);
      int& m = shade[level][v];
      // Level 2 has factor 1.0 and keeps the index as it is, without a search.
      if (m < 0) m = level == 2 ? v : NearestIndex(c.palette, Shaded(c.palette[v], kFactors[level]));
      out.SetPixel(x, y + margin + dy, static_cast<std::uint8_t>(m));
    }
  }
  c.Blit(out, r.x, r.y, kTransparent);
}

}  // namespace datagen
