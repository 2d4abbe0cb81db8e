/*
 * Supplies the colours and shapes that the picture generators build on. A thrower row picks one of
 * seven skies, which is written into free entries of a fresh standard palette. Shapes go straight
 * onto the caller's canvas from back to front: the corners of the computer are given in its own
 * upright frame, turned and moved by one helper, then filled as polygons. Nothing is kept between
 * calls.
 */
#include "data/throw_art.h"

#include <array>
#include <cmath>

#include "data/palette.h"

namespace datagen::throwart {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sky {
  Rgb top, horizon, haze;
};
// Row -1 (the event's own), then rows 0..5: noon, dusk, an alien green,
// morning, a grey storm light, sunset.
constexpr std::array<Sky, 7> kSkies{{
    {{40, 110, 210}, {170, 215, 250}, {120, 140, 170}},
    {{50, 120, 220}, {180, 220, 250}, {125, 145, 175}},
    {{60, 40, 120}, {250, 150, 90}, {120, 80, 110}},
    {{20, 70, 60}, {180, 240, 140}, {70, 120, 80}},
    {{90, 160, 230}, {250, 230, 190}, {150, 160, 180}},
    {{70, 75, 85}, {170, 175, 180}, {95, 100, 110}},
    {{90, 30, 110}, {250, 120, 60}, {110, 60, 100}},
}};

// Turns (x, y) about the origin by a radians, then moves it to (cx, cy) plus half a pixel. As y
// grows downwards, a positive angle turns clockwise: (1, 0) at 90 degrees gives (cx + 0.5, cy +
// 1.5).
std::array<double, 2> Turn(double x, double y, double cx, double cy, double a) {
  const double s = std::sin(a), c = std::cos(a);
  return {cx + x * c - y * s + 0.5, cy + x * s + y * c + 0.5};
}

void Quad(Canvas8& c, double cx, double cy, double a, double x0, double y0, double x1, double y1, std::uint8_t ink) {
  const std::array<double, 2> pts[4] = {Turn(x0, y0, cx, cy, a), Turn(x1, y0, cx, cy, a), Turn(x1, y1, cx, cy, a),
                                        Turn(x0, y1, cx, cy, a)};
  c.FillPolygon(std::span<const std::array<double, 2>>(pts), ink);
}

}  // namespace

Palette EventPalette(int row) {
  Palette p = StandardPalette();
  // Any row outside 0..5 falls back to entry 0; row 5 reads entry 6, the last.
  const Sky& s = kSkies[static_cast<std::size_t>(row < 0 || row > 5 ? 0 : row + 1)];
  PutRamp(p, kSkyFirst, kSkyCount, s.top, s.horizon);
  PutShades(p, kHazeFirst, kHazeCount, s.haze, 2);
  return p;
}

int CharacterOfRow(int row) {
  static constexpr int kCharacters[6] = {1, 4, 5, 0, 2, 3};
  return kCharacters[row < 0 || row > 5 ? 0 : row];
}

void DrawComputer(Canvas8& c, double cx, double cy, double size, double angle, double damage) {
  // The dent lowers the top edges of case and screen while their bottoms stay put: at size 40 and
  // damage 1 it is 4.8 pixels.
  const double a = angle * kPi / 180, w = size / 2, h = size * 0.38, dent = damage * size * 0.12;
  const std::uint8_t outline = kBlack, body = Shade(Hue::Sand, 8), bodyDark = Shade(Hue::Sand, 5);
  // Base and neck below the monitor.
  Quad(c, cx, cy, a, -w * 0.55 - 1, h * 0.95 - 1, w * 0.55 + 1, h * 1.25 + 1, outline);
  Quad(c, cx, cy, a, -w * 0.55, h * 0.95, w * 0.55, h * 1.25, bodyDark);
  Quad(c, cx, cy, a, -w * 0.15, h * 0.7, w * 0.15, h, bodyDark);
  // Monitor case, dented on top as it breaks.
  Quad(c, cx, cy, a, -w - 1, -h - 1 + dent, w + 1, h * 0.75 + 1, outline);
  Quad(c, cx, cy, a, -w, -h + dent, w, h * 0.75, body);
  Quad(c, cx, cy, a, -w * 0.8, -h * 0.78 + dent, w * 0.8, h * 0.5, Shade(Hue::Blue, 3));
  Quad(c, cx, cy, a, -w * 0.7, -h * 0.68 + dent, -w * 0.1, -h * 0.38 + dent, Shade(Hue::Sky, 8));
  // Power light.
  Quad(c, cx, cy, a, w * 0.65, h * 0.55, w * 0.8, h * 0.68, damage > 0.3 ? Shade(Hue::Red, 5) : Shade(Hue::Lime, 7));
  if (damage > 0.2) {
    const auto p0 = Turn(-w * 0.5, -h * 0.6 + dent, cx, cy, a), p1 = Turn(w * 0.1, 0, cx, cy, a),
               p2 = Turn(w * 0.6, h * 0.4, cx, cy, a);
    c.Stroke(p0[0], p0[1], p1[0], p1[1], 1.2, Grey(15));
    c.Stroke(p1[0], p1[1], p2[0], p2[1], 1.2, Grey(15));
  }
}

void DrawPuff(Canvas8& c, double cx, double cy, double r, std::uint8_t ink, std::uint8_t edge) {
  if (r < 1) return;
  static constexpr double kLobes[5][3] = {
      {0, 0, 1}, {-0.7, 0.2, 0.7}, {0.7, 0.15, 0.75}, {-0.3, -0.5, 0.6}, {0.35, -0.45, 0.65}};
  // All edge discs go down before any ink disc, so the fill hides the outlines inside the puff and
  // leaves one rim.
  for (const auto& l : kLobes) c.FillDisc(cx + l[0] * r, cy + l[1] * r, l[2] * r + 1.2, edge);
  for (const auto& l : kLobes) c.FillDisc(cx + l[0] * r, cy + l[1] * r, l[2] * r, ink);
}

}  // namespace datagen::throwart
