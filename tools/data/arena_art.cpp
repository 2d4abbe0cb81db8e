#include "data/arena_art.h"

#include <cmath>
#include <vector>

#include "data/figure.h"

namespace datagen::arena {

namespace {

constexpr double kPi = 3.14159265358979323846;

Palette MakePanelPalette() {
  Palette p{};
  p[0] = {0, 0, 0};
  p[1] = kTransparentRgb;
  p[kInk] = {20, 20, 24};
  for (int i = 0; i < 7; ++i) {
    const auto v = static_cast<std::uint8_t>(50 + i * 30);
    p[static_cast<std::size_t>(kGrey1 + i)] = {v, v, v};
  }
  p[kWhite] = {255, 255, 255};
  p[kRed] = {220, 30, 30};
  p[kDarkRed] = {130, 15, 15};
  p[kOrange] = {245, 140, 20};
  p[kYellow] = {250, 220, 40};
  p[kPaleYellow] = {255, 245, 150};
  p[kGreen] = {40, 180, 50};
  p[kDarkGreen] = {20, 100, 30};
  p[kCyan] = {40, 200, 220};
  p[kSky] = {120, 180, 250};
  p[kBlue] = {40, 80, 220};
  p[kNavy] = {20, 30, 110};
  p[kPurple] = {140, 50, 190};
  p[kPink] = {245, 130, 180};
  p[kBrown] = {120, 70, 30};
  p[kTan] = {200, 150, 90};
  p[kSkinTone] = {240, 195, 160};
  p[kGold] = {230, 180, 40};
  p[kSilver] = {190, 195, 205};
  p[29] = {250, 90, 90};
  p[30] = {200, 40, 140};
  p[31] = {20, 130, 130};
  p[32] = {130, 130, 40};
  p[33] = {150, 230, 120};
  PutRamp(p, kIceFirst, kIceCount, {150, 185, 215}, {252, 254, 255});
  PutShades(p, kMarkFirst, kMarkCount, {60, 120, 220}, 2);
  PutShades(p, kLineRedFirst, kLineRedCount, {210, 40, 50}, 2);
  PutRamp(p, kBoardFirst, kBoardCount, {25, 50, 130}, {235, 238, 245});
  PutShades(p, kWoodFirst, kWoodCount, {150, 100, 50}, 4);
  // The stands: muted shirts and faces of a crowd.
  constexpr Rgb kCrowd[6] = {{170, 60, 60}, {60, 110, 170}, {190, 170, 70}, {70, 140, 80}, {150, 90, 160}, {200, 150, 120}};
  for (int i = 0; i < kCrowdCount; ++i)
    p[static_cast<std::size_t>(kCrowdFirst + i)] = Shaded(kCrowd[i % 6], 0.55 + 0.15 * (i / 6));
  PutRamp(p, kFloorFirst, kFloorCount, {14, 16, 28}, {90, 100, 122});
  PutRamp(p, kPanelBlueFirst, kPanelBlueCount, {10, 20, 60}, {90, 130, 210});
  p[kHudGreen] = {0, 250, 0};
  for (int s = 0; s < 4; ++s) PutBand(p, kBandFirst + 32 * s, s);
  PutRamp(p, kPanelGreyFirst, 7, {40, 40, 48}, {225, 225, 230});
  p[255] = {255, 255, 255};
  return p;
}

// Band entries of BodyPalette.
std::uint8_t BandInk(BandSlot s, int shade = 0) { return static_cast<std::uint8_t>(2 + static_cast<int>(s) + shade); }

std::array<double, 2> Turned(double x, double y, double a) {
  return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

void Polygon(Canvas8& c, double cx, double cy, double a, std::initializer_list<std::array<double, 2>> pts,
             std::uint8_t ink) {
  std::vector<std::array<double, 2>> out;
  for (const auto& p : pts) {
    const auto t = Turned(p[0], p[1], a);
    out.push_back({cx + t[0] + 0.5, cy + t[1] + 0.5});
  }
  c.FillPolygon(std::span<const std::array<double, 2>>(out), ink);
}

void StrokeTurned(Canvas8& c, double cx, double cy, double a, double x0, double y0, double x1, double y1, double w,
                  std::uint8_t ink) {
  const auto p = Turned(x0, y0, a), q = Turned(x1, y1, a);
  c.Stroke(cx + p[0], cy + p[1], cx + q[0], cy + q[1], w, ink);
}

const std::uint8_t kOutline = BandInk(BandSlot::Outline);
const std::uint8_t kWeapon = BandInk(BandSlot::Water);
std::uint8_t Grey(int i) { return BandInk(BandSlot::Grey, i); }
std::uint8_t Signature(int i) { return BandInk(BandSlot::Signature, i); }

void Pizza(Canvas8& c, double cx, double cy, double r, double a) {
  c.FillDisc(cx, cy, r, BandInk(BandSlot::SkinDark));
  c.FillDisc(cx, cy, r * 0.82, kWeapon);
  for (int k = 0; k < 5; ++k) {
    const auto t = Turned(r * 0.5, 0, a + k * 2 * kPi / 5);
    c.FillDisc(cx + t[0], cy + t[1], r * 0.17, Signature(3));
  }
  const auto t = Turned(r * 0.15, r * 0.1, a);
  c.FillDisc(cx + t[0], cy + t[1], r * 0.14, Signature(2));
}

void Banana(Canvas8& c, double cx, double cy, double r, double a) {
  for (int i = 0; i <= 12; ++i) {
    const double u = -1 + i / 6.0;
    const auto p = Turned(u * r, -0.45 * r * (1 - u * u) + 0.2 * r, a);
    c.FillDisc(cx + p[0], cy + p[1], r * (0.24 - 0.1 * std::fabs(u)), kWeapon);
  }
  StrokeTurned(c, cx, cy, a, r, 0.2 * r, r * 1.12, 0.05 * r, 2, BandInk(BandSlot::HairDark));
}

void Dumbbell(Canvas8& c, double cx, double cy, double r, double a) {
  StrokeTurned(c, cx, cy, a, -0.7 * r, 0, 0.7 * r, 0, r * 0.18, Grey(5));
  for (int s = -1; s <= 1; s += 2) {
    Polygon(c, cx, cy, a, {{s * 0.55 * r, -0.5 * r}, {s * 0.95 * r, -0.5 * r}, {s * 0.95 * r, 0.5 * r}, {s * 0.55 * r, 0.5 * r}},
            Grey(1));
    Polygon(c, cx, cy, a, {{s * 0.62 * r, -0.4 * r}, {s * 0.7 * r, -0.4 * r}, {s * 0.7 * r, 0.4 * r}, {s * 0.62 * r, 0.4 * r}},
            Grey(3));
  }
}

void Dagger(Canvas8& c, double cx, double cy, double r, double a) {
  Polygon(c, cx, cy, a, {{-0.2 * r, -0.12 * r}, {r, 0}, {-0.2 * r, 0.12 * r}}, Grey(6));
  StrokeTurned(c, cx, cy, a, -0.2 * r, 0, r * 0.9, 0, 1, Grey(7));
  StrokeTurned(c, cx, cy, a, -0.22 * r, -0.3 * r, -0.22 * r, 0.3 * r, r * 0.1, kWeapon);
  StrokeTurned(c, cx, cy, a, -0.25 * r, 0, -0.75 * r, 0, r * 0.16, BandInk(BandSlot::HairDark));
}

void Boomerang(Canvas8& c, double cx, double cy, double r, double a) {
  StrokeTurned(c, cx, cy, a, 0, -0.2 * r, -0.85 * r, 0.45 * r, r * 0.28, kWeapon);
  StrokeTurned(c, cx, cy, a, 0, -0.2 * r, 0.85 * r, 0.45 * r, r * 0.28, kWeapon);
  StrokeTurned(c, cx, cy, a, -0.6 * r, 0.28 * r, -0.4 * r, 0.16 * r, 2, Signature(2));
  StrokeTurned(c, cx, cy, a, 0.6 * r, 0.28 * r, 0.4 * r, 0.16 * r, 2, Signature(2));
}

// A saucer seen from the side, tilted; the dome's light blinks with angle.
void Spaceship(Canvas8& c, double cx, double cy, double r, double a) {
  const double tilt = std::sin(a * kPi / 180) * 0.25;
  Polygon(c, cx, cy, tilt, {{-r, 0}, {-0.55 * r, -0.22 * r}, {0.55 * r, -0.22 * r}, {r, 0}, {0.55 * r, 0.2 * r}, {-0.55 * r, 0.2 * r}},
          Grey(5));
  Polygon(c, cx, cy, tilt, {{-r, 0}, {r, 0}, {0.55 * r, 0.2 * r}, {-0.55 * r, 0.2 * r}}, Grey(3));
  const auto dome = Turned(0, -0.28 * r, tilt);
  c.FillOval(cx + dome[0], cy + dome[1], 0.38 * r, 0.24 * r, kWeapon);
  for (int k = 0; k < 5; ++k) {
    const auto l = Turned(-0.7 * r + k * 0.35 * r, 0.06 * r, tilt);
    const bool lit = (static_cast<int>(a / 72) + k) % 2 == 0;
    c.FillDisc(cx + l[0], cy + l[1], 0.07 * r, lit ? Signature(6) : Signature(1));
  }
}

}  // namespace

const Palette& PanelPalette() {
  static const Palette p = MakePanelPalette();
  return p;
}

Rgb WeaponColour(int character) {
  constexpr Rgb kColours[6] = {{250, 215, 90}, {250, 225, 50}, {120, 120, 130},
                               {200, 160, 40},  {175, 110, 50}, {140, 230, 250}};
  return kColours[character < 0 || character > 5 ? 0 : character];
}

Palette BodyPalette(int character) {
  Palette p{};
  p[0] = {0, 0, 0};
  p[1] = kTransparentRgb;
  PutBand(p, 2, character);
  p[static_cast<std::size_t>(2 + static_cast<int>(BandSlot::Water))] = WeaponColour(character);
  for (int i = 34; i < 255; ++i) p[static_cast<std::size_t>(i)] = {0, 0, 0};
  p[255] = {255, 255, 255};
  return p;
}

void DrawWeapon(Canvas8& c, int character, double cx, double cy, double size, double angle) {
  const double r = size / 2, a = angle * kPi / 180;
  switch (character) {
    case 0: Pizza(c, cx, cy, r, a); break;
    case 1: Banana(c, cx, cy, r, a); break;
    case 2: Dumbbell(c, cx, cy, r, a); break;
    case 3: Dagger(c, cx, cy, r, a); break;
    case 4: Boomerang(c, cx, cy, r, a); break;
    default: Spaceship(c, cx, cy, r, angle); break;
  }
  c.Outline(kTransparent, kOutline);
}

}  // namespace datagen::arena
