/*
 * Builds the palette of the arena events and draws the six thrown weapons in it. EventPalette
 * keeps the one shared copy; ArenaInk looks colours up in it, and WeaponPalette takes a copy and
 * lays one character's band over its start. DrawWeapon writes indices into that band and no real
 * colours, so its pictures come out right only with the WeaponPalette of the same character.
 */
#include "data/arena_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/palette.h"

namespace datagen::arena {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills the palette in layers, where later writes replace earlier ones, so the order of the steps
// is part of the result.
Palette MakeEventPalette() {
  Palette p = StandardPalette();
  const Palette& standard = StandardPalette();
  for (int i = 0; i < 12; ++i) {
    // Twelve greys from 20 to 235 in entries 2 to 13; the second is 20 + 215 / 11 = 39.
    const auto v = static_cast<std::uint8_t>(20 + i * 215 / 11);
    p[static_cast<std::size_t>(2 + i)] = {v, v, v};
  }
  constexpr int kShades[8] = {1, 3, 4, 5, 6, 7, 9, 11};
  int at = 14;
  // Unlike the two loops after it, this one has no bound: from 14, eight shades each for up to 13
  // hues stay below 120.
  for (int h = 0; h < kHueCount; ++h)
    for (const int s : kShades) p[static_cast<std::size_t>(at++)] = standard[Shade(static_cast<Hue>(h), s)];
  for (int t = 0; t < 4 && at < 120; ++t)
    for (int s = 1; s < kSkinShadeCount && at < 120; s += 2) p[static_cast<std::size_t>(at++)] = standard[Skin(t, s)];
  // Whatever is left is filled with greys that may repeat; the pass further down pulls equal
  // entries apart.
  for (; at < 120; ++at) p[static_cast<std::size_t>(at)] = standard[Grey(at % 16)];

  struct Fixed {
    std::uint8_t index;
    Rgb colour;
  };
  const Fixed fixed[] = {
      {kShadowGrey, {44, 44, 50}},  {kShadowDeep, {60, 42, 26}},   {kSand, {226, 196, 138}},
      {kLine, {244, 244, 236}},     {kSandLight, {238, 212, 160}}, {kSandMid, {208, 174, 114}},
      {kGrass, {72, 162, 62}},      {kTrack, {184, 84, 52}},       {kSandShadow, {150, 122, 78}},
      {kGrassShadow, {36, 92, 32}}, {kSandDark, {138, 108, 64}},   {kGrassLight, {104, 190, 84}},
      {kWood, {172, 122, 72}},      {kMatBlue, {92, 150, 212}},    {kMatRed, {204, 62, 62}},
      {kMatYellow, {232, 202, 62}},
  };
  // Laid over the filled range, so these named entries win, and before the pass below, so they are
  // compared too.
  for (const Fixed& f : fixed) p[f.index] = f.colour;
  // Every arena colour distinct, so the picture's re-colouring keeps each index.
  for (int i = 2; i < 120; ++i)
    for (int j = 2; j < i; ++j)
      if (p[static_cast<std::size_t>(i)] == p[static_cast<std::size_t>(j)]) {
        Rgb& c = p[static_cast<std::size_t>(i)];
        c.b = static_cast<std::uint8_t>(c.b < 250 ? c.b + 3 : c.b - 3);
        // The loop's increment makes this 2, so the changed colour is compared with all earlier
        // entries again; it may now equal one already passed.
        j = 1;
      }
  for (int slot = 0; slot < 4; ++slot) PutBand(p, kBandsFirst + 32 * slot, slot);
  // The last layers lie outside the comparison, which covers entries 2 to 119 only.
  PutRamp(p, kPanelFirst, 7, {10, 20, 60}, {90, 130, 220});
  p[kTransparent] = kTransparentRgb;
  p[0] = {0, 0, 0};
  p[255] = {255, 255, 255};
  return p;
}

// Band slots of the weapon palette (the band starts at entry 2).
std::uint8_t Band(BandSlot s, int offset = 0) { return static_cast<std::uint8_t>(2 + static_cast<int>(s) + offset); }
// The clamp keeps a shade within its eight entries, so it cannot run into the next slot: shade 9
// gives 7.
std::uint8_t Signature(int shade) { return Band(BandSlot::Signature, std::clamp(shade, 0, 7)); }
std::uint8_t BandGrey(int shade) { return Band(BandSlot::Grey, std::clamp(shade, 0, 7)); }

using Pt = std::array<double, 2>;

// Points of a shape given around the origin, turned and placed.
std::vector<Pt> Placed(std::initializer_list<Pt> shape, double cx, double cy, double scale, double angle) {
  // The angle is in degrees and y grows downwards, so positive angles turn clockwise. The point 1,
  // 0 at scale 10 and 90 degrees, placed at 50, 50, lands at 50, 60.
  const double r = angle * kPi / 180, cs = std::cos(r), sn = std::sin(r);
  std::vector<Pt> out;
  for (const Pt& q : shape) out.push_back({cx + scale * (q[0] * cs - q[1] * sn), cy + scale * (q[0] * sn + q[1] * cs)});
  return out;
}

Pt At(double x, double y, double cx, double cy, double scale, double angle) {
  return Placed({{x, y}}, cx, cy, scale, angle)[0];
}

}  // namespace

const Palette& EventPalette() {
  // Built on the first call and shared afterwards; callers get a reference to the same palette.
  static const Palette p = MakeEventPalette();
  return p;
}

std::uint8_t ArenaInk(Rgb colour) {
  // The search is limited to the arena range, so the result is never an index from a band or the
  // panel.
  return static_cast<std::uint8_t>(NearestIndex(EventPalette(), colour, kArenaColoursFirst, kArenaColoursCount));
}

Palette WeaponPalette(int character) {
  Palette p = EventPalette();
  // This replaces the first arena colours, so an index from ArenaInk may show another colour in
  // this palette.
  PutBand(p, 2, character);
  return p;
}

void DrawWeapon(Canvas8& c, int character, double cx, double cy, double size, double angle) {
  const double s = size / 2;  // shapes are given in -1..1
  const std::uint8_t outline = Band(BandSlot::Outline);
  // Numbers out of range are pulled in: -1 draws the pizza and 9 the space ship.
  switch (std::clamp(character, 0, 5)) {
    case 0: {  // pizza: a round pie with slices of topping
      c.FillDisc(cx, cy, s, Band(BandSlot::HairDark));
      c.FillDisc(cx, cy, s * 0.82, Signature(4));
      for (int k = 0; k < 5; ++k) {
        // Five toppings, 72 degrees apart, turn with the pie and make its spin visible.
        const Pt t = At(0.45, 0, cx, cy, s, angle + 72 * k);
        c.FillDisc(t[0], t[1], s * 0.16, Band(BandSlot::EyeWhite));
      }
      c.Stroke(At(-0.8, 0, cx, cy, s, angle)[0], At(-0.8, 0, cx, cy, s, angle)[1], At(0.8, 0, cx, cy, s, angle)[0],
               At(0.8, 0, cx, cy, s, angle)[1], 1, Signature(1));
      break;
    }
    case 1: {  // banana: a curved crescent
      std::vector<Pt> arc;
      for (int k = 0; k <= 10; ++k) {
        const double t = -1.1 + 2.2 * k / 10;
        arc.push_back({std::sin(t) * 0.95, -std::cos(t) * 0.55 + 0.2});
      }
      // The inner edge runs back from right to left, so the outline closes without crossing
      // itself.
      for (int k = 10; k >= 0; --k) {
        const double t = -1.1 + 2.2 * k / 10;
        arc.push_back({std::sin(t) * 0.75, -std::cos(t) * 0.3 + 0.2});
      }
      std::vector<Pt> shape;
      // The same turn as in Placed, written out because an initializer list cannot be made from a
      // vector filled at run time.
      const double r = angle * kPi / 180, cs = std::cos(r), sn = std::sin(r);
      for (const Pt& q : arc) shape.push_back({cx + s * (q[0] * cs - q[1] * sn), cy + s * (q[0] * sn + q[1] * cs)});
      c.FillPolygon(shape, Signature(6));
      const Pt a = At(-1.0, -0.1, cx, cy, s, angle), b = At(1.0, -0.1, cx, cy, s, angle);
      c.FillDisc(a[0], a[1], s * 0.12, outline);
      c.FillDisc(b[0], b[1], s * 0.12, Band(BandSlot::HairDark));
      break;
    }
    case 2: {  // dumb-bell: two weights on a bar
      const Pt a = At(-0.65, 0, cx, cy, s, angle), b = At(0.65, 0, cx, cy, s, angle);
      // The minimum keeps the bar visible on small weapons: at size 12 it would be 1.2 wide and is
      // drawn at 2.
      c.Stroke(a[0], a[1], b[0], b[1], std::max(2.0, s * 0.2), BandGrey(5));
      c.FillDisc(a[0], a[1], s * 0.38, Signature(3));
      c.FillDisc(b[0], b[1], s * 0.38, Signature(3));
      c.FillDisc(a[0], a[1], s * 0.16, Signature(6));
      c.FillDisc(b[0], b[1], s * 0.16, Signature(6));
      break;
    }
    case 3: {  // dagger: a blade and a hilt
      c.FillPolygon(Placed({{-0.2, -0.12}, {1.0, 0}, {-0.2, 0.12}}, cx, cy, s, angle), BandGrey(7));
      const Pt g0 = At(-0.2, -0.35, cx, cy, s, angle), g1 = At(-0.2, 0.35, cx, cy, s, angle);
      // Drawn over the back end of the blade, so the guard hides the joint.
      c.Stroke(g0[0], g0[1], g1[0], g1[1], std::max(2.0, s * 0.14), Signature(4));
      const Pt h0 = At(-0.25, 0, cx, cy, s, angle), h1 = At(-0.9, 0, cx, cy, s, angle);
      c.Stroke(h0[0], h0[1], h1[0], h1[1], std::max(2.0, s * 0.18), Band(BandSlot::HairDark));
      break;
    }
    case 4: {  // boomerang: a bent bar
      const Pt m = At(0, -0.3, cx, cy, s, angle), a = At(-0.9, 0.4, cx, cy, s, angle),
               b = At(0.9, 0.4, cx, cy, s, angle);
      c.Stroke(a[0], a[1], m[0], m[1], std::max(3.0, s * 0.34), Signature(3));
      c.Stroke(m[0], m[1], b[0], b[1], std::max(3.0, s * 0.34), Signature(3));
      // The narrow bright strokes follow both wide ones, or the second wide stroke would cover the
      // highlight at the bend.
      c.Stroke(a[0], a[1], m[0], m[1], std::max(1.0, s * 0.12), Signature(6));
      c.Stroke(m[0], m[1], b[0], b[1], std::max(1.0, s * 0.12), Signature(6));
      break;
    }
    default: {  // space ship: a saucer with a dome and lights
      c.FillOval(cx, cy + s * 0.1, s, s * 0.32, Signature(3));
      c.FillOval(cx, cy - s * 0.15, s * 0.42, s * 0.36, Band(BandSlot::Water));
      for (int k = 0; k < 5; ++k) {
        // The saucer itself stays level and the angle moves its lights instead. They are 0.4 apart
        // and the shift wraps at 0.4, every 36 degrees: an angle of 45 gives 0.5, which becomes
        // 0.1.
        const double t = (k - 2) / 2.5 + std::fmod(angle / 90.0, 0.4);
        c.FillDisc(cx + s * 0.75 * t, cy + s * 0.15, std::max(1.0, s * 0.08),
                   k % 2 ? Signature(7) : Band(BandSlot::EyeWhite));
      }
      break;
    }
  }
  // Runs last, around the finished shape. It takes the transparent colour as the background, so
  // the canvas has to be cleared to that colour beforehand.
  c.Outline(kTransparent, outline);
}

}  // namespace datagen::arena
