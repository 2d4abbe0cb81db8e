// The six swimmers' sprite sets of Ruduride Vuzeva ("swim\\gcswim8.mbm"
// and the rest), laid out as their data files say: swimming in six
// directions, bumped, breathing at a pump, turning about, shocked, stung,
// floating (two ways), swimming straight up and straight down; in the
// character's band from palette entry 2 (the game moves it to the
// player's part of the event palette). And their thrown weapon sets
// ("swim\\swpizza8.mbm" and the rest): six flying directions of five
// spinning frames, then the status bar's icon.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/swim_art.h"
#include "data/swim_layout.h"

namespace {

using namespace datagen::picturekit;
using datagen::Pose;
namespace swim = datagen::swim;

constexpr const char* kSets[6] = {"gcswim8.mbm", "apswim8.mbm", "stswim8.mbm",
                                  "amswim8.mbm", "krswim8.mbm", "fdswim8.mbm"};
constexpr const char* kWeapons[6] = {"swpizza8.mbm", "swbana8.mbm", "swdumb8.mbm",
                                     "swdagg8.mbm",  "swboom8.mbm", "swship8.mbm"};

datagen::Palette SwimmerPalette(int character) {
  datagen::Palette p = swim::EventPalette();
  datagen::PutBand(p, 2, character);
  return p;
}

std::uint8_t Band(datagen::BandSlot s, int offset = 0) {
  return static_cast<std::uint8_t>(2 + static_cast<int>(s) + offset);
}

// Where frame n lies: its animation, block (direction or facing) and step.
void Locate(int n, int* anim, int* block, int* step) {
  for (int a = swim::kAnimations - 1; a >= 0; --a) {
    const int first = swim::kFirstFrames[static_cast<std::size_t>(a)];
    if (n < first) continue;
    const int count = swim::kFrameCounts[static_cast<std::size_t>(a)];
    *anim = a;
    *block = (n - first) / count;
    *step = (n - first) % count;
    return;
  }
  *anim = *block = *step = 0;
}

// Heading of direction index t (0 right, 1 up-right, 2 up-left, 3 left,
// 4 down-left, 5 down-right), as (faces left, tilt in degrees).
void Heading(int t, bool* left, double* tilt) {
  static constexpr double kTilt[6] = {0, -25, -25, 0, 25, 25};
  *left = t >= 2 && t <= 4;
  *tilt = kTilt[std::clamp(t, 0, 5)];
}

Canvas8 SwimmerFrame(int character, int n) {
  Canvas8 c(swim::kSwimmerWidth, swim::kSwimmerHeight, datagen::kTransparent);
  c.palette = SwimmerPalette(character);
  int anim = 0, block = 0, step = 0;
  Locate(n, &anim, &block, &step);
  const int count = swim::kFrameCounts[static_cast<std::size_t>(anim)];
  const double phase = double(step) / count, t = count > 1 ? double(step) / (count - 1) : 1;
  const datagen::Figure figure = datagen::CharacterFigureInBand(character, 2);
  Pose p = datagen::SwimPose(phase);
  bool left = block == 1;
  double tilt = 0;
  switch (anim) {
    case 0: Heading(block, &left, &tilt); break;
    case 1:  // bumped: knocked back, arms out
      p = datagen::FallPose(0.1 + 0.1 * t);
      p.expression = datagen::Expression::Hurt;
      break;
    case 2:  // breathing at a pump: upright, head back
      p = datagen::StandPose();
      p.headTilt = 30;
      p.armNear = 120;
      p.lift = -0.2;
      p.expression = datagen::Expression::Happy;
      break;
    case 3: {  // turning about: from the old heading through facing us
      Heading(block, &left, &tilt);
      if (t > 0.5) left = !left;
      p.view = step == count / 2 ? datagen::View::Front : datagen::View::Side;
      break;
    }
    case 4:  // shocked: stiff, arms up
      p = datagen::StandPose();
      p.armNear = p.armFar = 170 - 20 * (step % 2);
      p.expression = datagen::Expression::Surprised;
      break;
    case 5:  // stung: curled
      p = datagen::StandPose();
      p.lean = 40;
      p.kneeNear = p.kneeFar = 60;
      p.expression = datagen::Expression::Hurt;
      break;
    case 6:
    case 7:  // floating on the back
      p = datagen::LyingPose();
      p.armNear = 140 + 20 * std::sin(2 * kPi * phase + (anim == 7 ? kPi : 0));
      break;
    case 8: tilt = -80; break;
    default: tilt = 80; break;
  }
  p.faceLeft = left;
  p.rotation += left ? -tilt : tilt;
  const int cx = swim::kSwimmerWidth / 2, cy = swim::kSwimmerHeight / 2;
  // The water line and a splash.
  for (int x = 4; x < swim::kSwimmerWidth - 4; ++x)
    if ((x + step * 3) % 9 < 5) c.SetPixel(x, cy + 10 + ((x / 5) % 2), Band(datagen::BandSlot::Water));
  datagen::DrawFigure(c, cx, cy + 14, 40, figure, p);
  c.Outline(datagen::kTransparent, Band(datagen::BandSlot::Outline));
  return c;
}

void Swimmers(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    std::vector<MbmFrame> frames;
    for (int n = 1; n <= swim::kSwimmerFrames; ++n) frames.push_back(Frame(SwimmerFrame(character, n)));
    datagen::WriteMbm(tree.DataDir() / "swim" / kSets[character], frames, true);
    // Six flying directions (up-right, right, down-right, down-left, left,
    // up-left) of five frames, then the icon.
    std::vector<MbmFrame> weapon;
    const bool ship = character == 5;
    const int w = ship ? 80 : 40, h = ship ? 64 : 40;
    static constexpr double kAngle[6] = {-45, 0, 45, 135, 180, 225};
    for (int d = 0; d < 6; ++d)
      for (int i = 0; i < 5; ++i) {
        Canvas8 c(w, h, datagen::kTransparent);
        c.palette = datagen::arena::WeaponPalette(character);
        const double angle = ship ? kAngle[d] + 10.0 * ((i % 2) ? 1 : -1) : kAngle[d] + i * 72.0;
        datagen::arena::DrawWeapon(c, character, w / 2.0, h / 2.0, ship ? 50 : 30, angle);
        weapon.push_back(Frame(c));
      }
    Canvas8 icon(24, 20, datagen::kTransparent);
    icon.palette = datagen::arena::WeaponPalette(character);
    datagen::arena::DrawWeapon(icon, character, 12, 10, 18, ship ? 0 : 30);
    weapon.push_back(Frame(icon));
    datagen::WriteMbm(tree.DataDir() / "swim" / kWeapons[character], weapon, true);
  }
}

const datagen::Registrar reg("event-swim-swimmers", Swimmers);

}  // namespace
