/*
 * Supplies the night palettes, the character for each jumper row and the dog drawing, as functions
 * that keep no state between calls. A row outside 0 to 5 falls back to a default. A dog is built
 * from strokes and discs placed in its own frame, then scaled, tilted and mirrored onto the
 * canvas. Later shapes cover earlier ones, so the drawing order makes the outlines and the depth.
 */
#include "data/doggie_art.h"

#include <array>
#include <cmath>

#include "data/palette.h"

namespace datagen::doggieart {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Night {
  Rgb top, horizon, haze;
};
// Row -1 (the event's own), then rows 0..5: a blue night, an outback dusk,
// an alien green, a purple storm, a cold moonlight, a harvest moon.
constexpr std::array<Night, 7> kNights{{
    {{6, 8, 36}, {40, 58, 118}, {28, 36, 70}},
    {{10, 6, 44}, {70, 60, 150}, {40, 34, 84}},
    {{30, 6, 16}, {170, 70, 50}, {80, 30, 36}},
    {{4, 26, 16}, {60, 150, 90}, {24, 70, 44}},
    {{22, 4, 36}, {120, 60, 140}, {60, 30, 74}},
    {{2, 20, 30}, {70, 140, 160}, {30, 64, 76}},
    {{26, 14, 8}, {190, 120, 50}, {90, 56, 30}},
}};

struct Breed {
  Hue coat;
  int coatShade;
  Hue patch;
  int patchShade;
};
constexpr std::array<Breed, kDogBreeds> kBreeds{{
    {Hue::Brown, 5, Hue::Brown, 3},
    {Hue::Sand, 8, Hue::Brown, 4},
    {Hue::Sand, 11, Hue::Sand, 4},
    {Hue::Brown, 2, Hue::Sand, 7},
    {Hue::Orange, 4, Hue::Sand, 10},
    {Hue::Blue, 2, Hue::Blue, 1},
}};

// A point of the dog's own frame (x forward, y up from the hips) on the canvas.
struct Frame {
  double x, feet, size, tilt;
  bool left;
  // Tilts the point first and mirrors it afterwards, so a dog facing left rears up just like one
  // facing right. The hips lie 0.28 of the size above the feet, and rows count downwards: with x
  // 50, feet 90, size 100 and no tilt, (0.48, 0.28) lands on column 98, row 34, or column 2 when
  // facing left.
  std::array<double, 2> At(double fx, double fy) const {
    const double s = std::sin(tilt), c = std::cos(tilt);
    const double rx = fx * c - fy * s, ry = fx * s + fy * c;
    return {x + (left ? -rx : rx) * size, feet - size * 0.28 - ry * size};
  }
};

}  // namespace

Palette EventPalette(int row) {
  Palette p = StandardPalette();
  // Entry 0 is the event's own sky, hence the shift by one: row 0 takes entry 1, row 5 entry 6,
  // and -1 or 9 entry 0.
  const Night& n = kNights[static_cast<std::size_t>(row < 0 || row > 5 ? 0 : row + 1)];
  PutRamp(p, kSkyFirst, kSkyCount, n.top, n.horizon);
  PutShades(p, kHazeFirst, kHazeCount, n.haze, 2);
  return p;
}

int CharacterOfRow(int row) {
  static constexpr int kCharacters[6] = {1, 4, 5, 0, 2, 3};
  return kCharacters[row < 0 || row > 5 ? 0 : row];
}

void DrawDog(Canvas8& c, double x, double feetY, double size, int breed, const DogPose& pose) {
  // Breeds past the last wrap round, so 7 gives 1; a negative one becomes 0, since its remainder
  // could be a negative index.
  const Breed& b = kBreeds[static_cast<std::size_t>(breed < 0 ? 0 : breed % kDogBreeds)];
  const std::uint8_t coat = Shade(b.coat, b.coatShade), patch = Shade(b.patch, b.patchShade), outline = kBlack;
  const Frame f{x, feetY, size, pose.leap * kPi * 0.38, pose.faceLeft};
  const auto stroke = [&](double x0, double y0, double x1, double y1, double w, std::uint8_t ink) {
    const auto a = f.At(x0, y0), e = f.At(x1, y1);
    c.Stroke(a[0], a[1], e[0], e[1], w * size, ink);
  };
  const auto disc = [&](double cx, double cy, double r, std::uint8_t ink) {
    const auto p = f.At(cx, cy);
    c.FillDisc(p[0], p[1], r * size, ink);
  };
  // Legs: paddling while it leaps, standing otherwise.
  const double swing = std::sin(2 * kPi * pose.legPhase) * (0.08 + 0.12 * pose.leap);
  for (const double hip : {-0.28, 0.26}) {
    for (const double side : {-1.0, 1.0}) {
      const double reach = hip > 0 ? 0.12 * pose.leap : -0.1 * pose.leap;
      const double fx = hip + side * swing + reach, fy = -0.3 + 0.06 * pose.leap;
      stroke(hip, 0, fx, fy, 0.1, outline);
      stroke(hip, 0, fx, fy, 0.07, side < 0 ? patch : coat);
    }
  }
  // Tail, body and a patch on the back.
  stroke(-0.38, 0.05, -0.56, 0.24 + 0.1 * std::sin(2 * kPi * pose.legPhase), 0.07, outline);
  stroke(-0.38, 0.05, -0.56, 0.24 + 0.1 * std::sin(2 * kPi * pose.legPhase), 0.045, coat);
  // The whole outline goes down before the coat, or each disc's rim would cut across the one
  // before. Centres 0.11 apart with radius 0.13 merge into one body.
  for (int i = 0; i <= 6; ++i) disc(-0.34 + 0.11 * i, 0.04, 0.15, outline);
  for (int i = 0; i <= 6; ++i) disc(-0.34 + 0.11 * i, 0.04, 0.13, coat);
  disc(-0.1, 0.1, 0.08, patch);
  // Neck and head.
  stroke(0.32, 0.08, 0.44, 0.24, 0.16, outline);
  stroke(0.32, 0.08, 0.44, 0.24, 0.13, coat);
  disc(0.48, 0.28, 0.15, outline);
  disc(0.48, 0.28, 0.13, coat);
  // Snout with the jaw dropping open as it barks.
  const double open = 0.1 * pose.mouth;
  stroke(0.52, 0.25, 0.72, 0.26, 0.11, outline);
  stroke(0.52, 0.25, 0.71, 0.26, 0.085, coat);
  // A nearly shut mouth leaves the jaw out; at 1 its tip drops from 0.2 to 0.1.
  if (pose.mouth > 0.05) {
    stroke(0.52, 0.2, 0.7, 0.2 - open, 0.07, outline);
    stroke(0.53, 0.2, 0.69, 0.2 - open, 0.045, Shade(Hue::Red, 6));
    stroke(0.6, 0.21, 0.66, 0.2 - open * 0.7, 0.035, Shade(Hue::Pink, 8));
  }
  disc(0.73, 0.27, 0.035, kBlack);
  // Eye, angry brow and a floppy ear.
  disc(0.54, 0.34, 0.035, kWhite);
  disc(0.555, 0.34, 0.018, kBlack);
  stroke(0.49, 0.39, 0.6, 0.37, 0.025, kBlack);
  stroke(0.42, 0.36, 0.34, 0.2, 0.075, outline);
  stroke(0.42, 0.36, 0.35, 0.21, 0.05, patch);
}

}  // namespace datagen::doggieart
