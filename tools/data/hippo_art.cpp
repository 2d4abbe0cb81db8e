/*
 * Supplies the event palette, the mapping between course and screen positions, and the drawing of
 * the hippo. The Grey and Ink functions return indices that match the layout built by
 * MakeEventPalette, so both sides must change together. DrawHippo takes its axis from
 * DirectionVector, which in turn uses Project, so the body lines up with the course as it is shown
 * on screen.
 */
#include "data/hippo_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen::hippoart {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFirstGrey = 2;
constexpr int kFirstHue = 18;
constexpr int kShades = 8;
// The course colours follow straight after the hues. Hue h in shade s has index 18 + 8 * h + s, so
// hue 2 in shade 5 is 39.
constexpr int kFirstCourse = kFirstHue + kHueCount * kShades;
constexpr double kA = 0.9170600743854, kB = 0.3987490689246;

constexpr std::array<Rgb, kHueCount> kHues{{
    {220, 30, 30},
    {240, 130, 20},
    {250, 220, 30},
    {150, 220, 40},
    {30, 160, 50},
    {20, 170, 160},
    {70, 170, 240},
    {30, 70, 210},
    {130, 60, 200},
    {240, 100, 170},
    {140, 85, 40},
    {215, 185, 130},
}};

constexpr std::array<Rgb, 20> kCourse{{
    {40, 105, 35},   {58, 135, 45},   {80, 160, 60}, {110, 190, 80},  {120, 85, 50},   {155, 115, 70},  {185, 145, 95},
    {215, 185, 135}, {55, 55, 62},    {80, 80, 88},  {110, 110, 118}, {245, 245, 240}, {135, 95, 55},   {190, 45, 45},
    {50, 80, 170},   {225, 180, 140}, {80, 70, 95},  {125, 110, 140}, {165, 150, 180}, {230, 150, 170},
}};
// Stops the build when the table sizes no longer add up to the declared number of colours.
static_assert(kFirstCourse + 20 == kEventColours);

// Index 1 holds the transparent colour and index 255 white. Entries not set here stay black.
Palette MakeEventPalette() {
  Palette p{};
  p[1] = kTransparentRgb;
  PutRamp(p, kFirstGrey, kGreyCount, {12, 12, 12}, {250, 250, 250});
  for (int h = 0; h < kHueCount; ++h)
    PutShades(p, kFirstHue + h * kShades, kShades, kHues[static_cast<std::size_t>(h)], 4);
  for (std::size_t i = 0; i < kCourse.size(); ++i) p[kFirstCourse + i] = kCourse[i];
  p[255] = {255, 255, 255};
  return p;
}

using Pt = std::array<double, 2>;

// An ellipse turned by angle (radians) as a polygon.
std::vector<Pt> Ellipse(double cx, double cy, double rx, double ry, double angle) {
  std::vector<Pt> pts;
  const double ca = std::cos(angle), sa = std::sin(angle);
  // 36 corners, one every 10 degrees, each turned by angle and then moved to the centre.
  for (int i = 0; i < 36; ++i) {
    const double t = 2 * kPi * i / 36, ex = rx * std::cos(t), ey = ry * std::sin(t);
    pts.push_back({cx + ex * ca - ey * sa, cy + ex * sa + ey * ca});
  }
  return pts;
}

// Fills a black ellipse 1.2 larger first, so a rim stays visible around the body. Parts drawn
// later cover the rims of earlier ones where they overlap, which makes the order of calls in
// DrawHippo matter.
void Blob(Canvas8& c, double cx, double cy, double rx, double ry, double angle, std::uint8_t ink) {
  const auto edge = Ellipse(cx, cy, rx + 1.2, ry + 1.2, angle);
  c.FillPolygon(std::span<const Pt>(edge), kBlack);
  const auto body = Ellipse(cx, cy, rx, ry, angle);
  c.FillPolygon(std::span<const Pt>(body), ink);
}

}  // namespace

const Palette& EventPalette() {
  static const Palette p = MakeEventPalette();
  return p;
}

std::uint8_t Grey(int level) { return static_cast<std::uint8_t>(kFirstGrey + std::clamp(level, 0, kGreyCount - 1)); }

std::uint8_t Ink(Hue hue, int shade) {
  // Only the shade is clamped; the hue is used as given.
  return static_cast<std::uint8_t>(kFirstHue + static_cast<int>(hue) * kShades + std::clamp(shade, 0, kShades - 1));
}

std::uint8_t Ink(Course c) { return static_cast<std::uint8_t>(kFirstCourse + static_cast<int>(c)); }

Palette RunnerPalette(int character) {
  // Works on a copy, so changing the 28 runner entries leaves the shared palette as it was.
  Palette p = EventPalette();
  const auto band = CharacterBand(character);
  for (int i = 0; i < 28; ++i) p[static_cast<std::size_t>(kRunnerBand + i)] = band[static_cast<std::size_t>(i)];
  return p;
}

int CharacterOfRow(int row) {
  static constexpr int kCharacters[6] = {1, 5, 4, 3, 0, 2};
  return kCharacters[std::clamp(row, 0, 5)];
}

// The sum of the coordinates moves a point right and their difference moves it down. (100, 50)
// lands at about (862.6, 1679.9).
ScreenPoint Project(double x, double y) { return {(x + y) * kA + 725, (x - y) * kB + 1660}; }

ScreenPoint Unproject(double px, double py) {
  // Undoes Project: recovers sum and difference, then x is half of their sum and y half of their
  // difference. A change to the offsets or scales there must be repeated here.
  const double sum = (px - 725) / kA, diff = (py - 1660) / kB;
  return {(sum + diff) / 2, (sum - diff) / 2};
}

ScreenPoint DirectionVector(int direction) {
  // Course steps for eight directions, clockwise on screen from 0, straight up. Step 1 is (0, 1),
  // which becomes about (0.92, -0.40).
  static constexpr double kMoves[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
  const auto& m = kMoves[std::clamp(direction, 0, 7)];
  // Subtracting two projected points cancels the fixed offsets. No step is zero, so the division
  // by the length is always defined.
  const ScreenPoint a = Project(0, 0), b = Project(m[0], m[1]);
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  return {dx / len, dy / len};
}

void DrawHippo(Canvas8& c, double cx, double cy, const HippoPose& pose) {
  // The body's long axis runs up the course: up and to the right.
  const ScreenPoint ax = DirectionVector(1);
  const double angle = std::atan2(ax.y, ax.x);
  const double roll = std::clamp(pose.roll, 0.0, 1.0);
  // Zero at both ends of the jump and 10 pixels at its middle.
  const double lift = 10 * std::sin(kPi * std::clamp(pose.jump, 0.0, 1.0));
  const double bx = cx - 14, by = cy - 24 - lift + 8 * roll;
  const std::uint8_t skin = pose.hurt ? Ink(Course::HippoPink) : Ink(Course::Hippo);
  // Legs under the body; over it, in the air, when rolled on its back.
  const auto legs = [&] {
    for (int leg = 0; leg < 4; ++leg) {
      const double along = leg < 2 ? 18 : -18, side = leg % 2 ? 7 : -7;
      // Legs 0 and 3 swing together and legs 1 and 2 half a cycle later, so diagonal pairs
      // alternate.
      const double swing = 5 * std::sin(2 * kPi * pose.walk + (leg == 0 || leg == 3 ? 0 : kPi));
      const double lx = bx + ax.x * (along + swing) + side * 0.4, ly = by + ax.y * (along + swing) + side * 0.3;
      // The foot is 22 pixels below the hip when upright and 28 above it when fully rolled.
      const double fy = ly + 22 - 50 * roll;
      c.Stroke(lx, ly, lx, fy, 9, kBlack);
      c.Stroke(lx, ly, lx, fy, 7, leg % 2 ? Ink(Course::HippoDark) : skin);
    }
  };
  // Drawn before the body, the legs are partly hidden by it. From half a roll on they are drawn at
  // the end instead, and so lie on top.
  if (roll < 0.5) legs();
  Blob(c, bx, by, 34, 19, angle, skin);
  Blob(c, bx - ax.x * 4, by - 6, 26, 9, angle, Ink(Course::HippoLight));
  // Head and snout at the front end.
  const double hx = bx + ax.x * 34, hy = by + ax.y * 34 - 4;
  Blob(c, hx, hy, 15, 13, angle, skin);
  const double mouth = std::clamp(pose.mouth, 0.0, 1.0);
  const double sx = hx + ax.x * 13, sy = hy + ax.y * 13 + 3;
  // Opening the mouth lifts and tilts the upper snout. The lower jaw and the teeth appear only
  // past 0.05, and the teeth come last so that the jaw does not cover them.
  Blob(c, sx, sy - 2 - 5 * mouth, 11, 7, angle - 0.5 * mouth, skin);
  if (mouth > 0.05) {
    Blob(c, sx + 2, sy + 3, 9, 4 + 6 * mouth, angle, Ink(Course::HippoPink));
    c.FillRect(Rect{static_cast<int>(sx) - 2, static_cast<int>(sy), 3, 4}, kWhite);
    c.FillRect(Rect{static_cast<int>(sx) + 5, static_cast<int>(sy) - 1, 3, 4}, kWhite);
  }
  c.FillDisc(sx + 6, sy - 5 - 5 * mouth, 1.4, kBlack);
  // Ears and eye.
  c.FillDisc(hx - 6, hy - 12, 3.5, kBlack);
  c.FillDisc(hx - 6, hy - 12, 2.5, Ink(Course::HippoDark));
  c.FillDisc(hx + 1, hy - 6, 3, kWhite);
  // A hurt hippo gets a cross in place of the pupil.
  if (pose.hurt) {
    c.Stroke(hx - 1, hy - 8, hx + 3, hy - 4, 1.3, kBlack);
    c.Stroke(hx + 3, hy - 8, hx - 1, hy - 4, 1.3, kBlack);
  } else {
    c.FillDisc(hx + 1.5, hy - 6, 1.5, kBlack);
  }
  // Tail.
  const double tx = bx - ax.x * 34, ty = by - ax.y * 34;
  c.Stroke(tx, ty, tx - 5, ty + 6, 2, kBlack);
  if (roll >= 0.5) legs();
}

}  // namespace datagen::hippoart
