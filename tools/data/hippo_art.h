// Drawing pieces shared by the Duriv Udo pictures: the event palette, whose
// entries 134 to 253 the game fills with the four runners' own colours (so
// every picture but the runners keeps to entries 0 to 133), the runners'
// palettes, the course projection and the hippo.
#pragma once

#include <array>

#include "data/canvas.h"
#include "data/palette.h"

namespace datagen::hippoart {

// Event palette layout: 0 black, 1 transparent, 2..17 greys, 18..113 the 12
// hues of palette.h x 8 shades (dark to light, 4 the pure hue), 114..133
// the course's own colours, 134..254 black (the runners' ranges), 255 white.
inline constexpr int kEventColours = 134;
const Palette& EventPalette();
std::uint8_t Grey(int level);              // 0..15
std::uint8_t Ink(Hue hue, int shade = 4);  // shade 0..7

enum class Course {
  GrassDark,
  Grass,
  GrassLight,
  GrassBright,
  DirtDark,
  Dirt,
  DirtLight,
  DirtPale,
  AsphaltDark,
  Asphalt,
  AsphaltLight,
  Line,
  Wood,
  SeatRed,
  SeatBlue,
  Crowd,
  HippoDark,
  Hippo,
  HippoLight,
  HippoPink,
};
std::uint8_t Ink(Course c);

// A runner set's palette: 0 black, 1 transparent, 2..29 the first 28
// colours of the character's band (so BandInks(kRunnerBand) draws it), the
// event palette elsewhere.
inline constexpr int kRunnerBand = 2;
Palette RunnerPalette(int character);

// The character who runs in a row: VOVOR ADUZ, VIDO, RUVUVERU, VIRIVIDI,
// DEDIR, ZAVO.
int CharacterOfRow(int row);

// World position on the course to the course picture and back.
struct ScreenPoint {
  double x, y;
};
ScreenPoint Project(double x, double y);
ScreenPoint Unproject(double px, double py);
// The picture's direction of a move in direction 0..7, as a unit vector.
ScreenPoint DirectionVector(int direction);

// The hippo facing up the course (up and right on the picture), its feet
// around (cx, cy). pose: 0..1 walking phase; kick the hit reaction's jump
// 0..1; roll 0 upright .. 1 on its back; mouth 0..1 open.
struct HippoPose {
  double walk = 0, jump = 0, roll = 0, mouth = 0;
  bool hurt = false;
};
void DrawHippo(Canvas8& c, double cx, double cy, const HippoPose& pose);

}  // namespace datagen::hippoart
