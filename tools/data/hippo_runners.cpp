// The figures of Duriv Udo: the six runner sets ("hippo\monkey8.mbm" and
// the rest, one per character row), the six weapon sets and the hippo. A
// runner frame shows the character in the pose of its state at its place in
// the state's sequence, facing its direction (seen from behind going up the
// picture, from the front coming down, from the side otherwise) with an
// arrow on the ground pointing the way; which frame means what comes from
// the event's own animation tables, so the pictures fit the game. Weapons
// spin through five frames per flight direction with streaks behind them.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/hippo_art.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipporunner.h"

namespace {

using namespace datagen::picturekit;
namespace art = datagen::hippoart;

// Height handed to DrawFigure, measured up from the hot spot. A frame has only hot.y pixels above
// that point, so a taller figure needs a hot spot that leaves it the room.
constexpr int kFigureHeight = 74;

// Indexed by row, like kWeaponFiles, kWeapons and CharacterOfRow, so a row moved in one must move
// in the others.
constexpr std::array<const char*, kHippoRows> kRunnerFiles = {"monkey8.mbm", "vido8.mbm",   "rooto8.mbm",
                                                              "ampush8.mbm", "gcpush8.mbm", "stud8.mbm"};
constexpr std::array<const char*, kHippoRows> kWeaponFiles = {"banana.mbm", "ship.mbm",  "boomran.mbm",
                                                              "dagger.mbm", "pizza.mbm", "dumbell.mbm"};

// Walks the state's sequence up to its closing -1 and keeps the largest offset, not the last,
// because a sequence may step back: 0, 1, 2, 1, -1 gives 2. An empty sequence gives 0.
int MaxOffset(int row, int state) {
  int m = 0;
  for (int p = 0; RunnerOffset(row, state, p) != -1; ++p) m = std::max(m, RunnerOffset(row, state, p));
  return m;
}

// The last frame a row's runner can show.
int RunnerFrameCount(int row) {
  int last = 1;
  for (int state = 0; state < kRunnerStates; ++state)
    for (int d = 0; d < kDirections; ++d)
      last = std::max(last, RunnerFirstFrame(row, state, d) + MaxOffset(row, state));
  // Runners counts frames from 1, so the highest number is also how many frames the file needs.
  return last;
}

// The defaults, running towards the viewer, are what MeaningOf returns for a number that no block
// holds.
struct Meaning {
  int state = kRunnerRun;
  int direction = 4;
  double u = 0;  // place in the state's move, 0..1
};

// What frame n of a row shows: the first block (directions 0..7 before the
// blocks of no direction) that holds it.
Meaning MeaningOf(int row, int n) {
  // Blocks may share frame numbers, and the first match wins: real directions before block 8, then
  // the lower state, then the lower direction. Reordering these loops changes the picture of a
  // shared frame.
  for (const bool none : {false, true}) {
    for (int state = 0; state < kRunnerStates; ++state) {
      for (int d = none ? 8 : 0; d < (none ? 9 : 8); ++d) {
        const int first = RunnerFirstFrame(row, state, d), span = MaxOffset(row, state);
        // With first 10 and span 4, frame 12 gives u 0.5 and frame 14 gives 1. A block of a single
        // frame has span 0 and takes u 0, which avoids dividing by zero. Block 8 has no direction
        // and is shown from the front.
        if (n >= first && n <= first + span) return {state, none ? 4 : d, span > 0 ? double(n - first) / span : 0.0};
      }
    }
  }
  return {};
}

// Directions 1 to 3 share one side view and 5 to 7 its mirror image, so within each group only the
// ground arrow tells them apart.
datagen::Pose Facing(datagen::Pose p, int d) {
  if (d == 0) {
    p.view = datagen::View::Back;
  } else if (d == 4) {
    p.view = datagen::View::Front;
  } else {
    p.view = datagen::View::Side;
    p.faceLeft = d >= 5;
  }
  return p;
}

// Each case replaces the whole pose and then adjusts it, so the helper's pose must come first
// within a case, and Facing must come last or its view would be overwritten.
datagen::Pose PoseOf(const Meaning& m) {
  using datagen::Expression;
  const double u = m.u;
  datagen::Pose p;
  switch (m.state) {
    case kRunnerPush:
      p = datagen::WalkPose(u);
      p.lean = 30;
      p.armNear = p.armFar = 85 + 8 * std::sin(2 * kPi * u);
      p.elbowNear = p.elbowFar = 35;
      p.expression = Expression::Angry;
      break;
    // The two punch states split one PunchPose: this one plays 0 to 0.5, kRunnerPunch2 goes on
    // from 0.5 to 1.
    case kRunnerPunch1: p = datagen::PunchPose(0.5 * u); break;
    case kRunnerThrow: p = datagen::ThrowPose(u); break;
    case kRunnerRun: p = datagen::RunPose(u); break;
    case kRunnerPunch2:
      p = datagen::PunchPose(0.5 + 0.5 * u);
      p.armFar = 70 + 30 * std::sin(kPi * u), p.elbowFar = 40;
      break;
    case kRunnerKnockedOut:
      // The fall takes the first half: at u 0.25 the body is turned by -45 and the arms are at 60.
      // RunnerFrame starts its stars at the same 0.5, so the two limits belong together.
      if (u < 0.5) {
        p = datagen::StandPose();
        p.rotation = -90 * u / 0.5;
        p.armNear = p.armFar = 120 * u / 0.5;
        p.expression = Expression::Surprised;
      } else {
        p = datagen::LyingPose();
      }
      break;
    case kRunnerGettingUp:
      p = datagen::StandPose();
      // Runs the fall backwards, from -90 at u 0 to upright at u 1, while the bent near leg
      // straightens.
      p.rotation = -90 * (1 - u);
      p.legNear = 40 * (1 - u), p.kneeNear = 60 * (1 - u);
      p.expression = Expression::Hurt;
      break;
    case kRunnerHit1:
      p = datagen::StandPose();
      // Half a sine wave is 0 at both ends, so the runner starts and ends without lean and bends
      // furthest, by -18, at u 0.5.
      p.lean = -18 * std::sin(kPi * u);
      p.armNear = p.armFar = 40 + 60 * std::sin(kPi * u);
      p.expression = Expression::Hurt;
      break;
    case kRunnerHit2:
      p = datagen::StandPose();
      p.lean = -28 * std::sin(kPi * u);
      p.lift = 0.12 * std::sin(kPi * u);
      p.grounded = true;
      p.armNear = 150, p.armFar = 140;
      p.expression = Expression::Surprised;
      break;
    case kRunnerIdle:
    default:
      p = datagen::StandPose();
      p.armNear = p.armFar = 170 * std::sin(kPi * u);
      p.elbowNear = p.elbowFar = 20;
      p.expression = u > 0.3 && u < 0.7 ? Expression::Happy : Expression::Neutral;
      break;
  }
  return Facing(p, m.direction);
}

Canvas8 RunnerFrame(int row, int n) {
  const HippoPoint hot = RunnerHotSpot(row);
  // The hot spot lies in the middle of the width, with 20 rows below it for the arrow. Arrow and
  // feet are both placed from it.
  Canvas8 c(2 * hot.x, hot.y + 20, kClear);
  const int character = art::CharacterOfRow(row);
  c.palette = art::RunnerPalette(character);
  const Meaning m = MeaningOf(row, n);
  const auto band = [&](datagen::BandSlot s) {
    return static_cast<std::uint8_t>(art::kRunnerBand + static_cast<int>(s));
  };
  // The way the runner faces, on the ground.
  const art::ScreenPoint v = art::DirectionVector(m.direction);
  // Drawn before the figure, which then covers it. The reach is 22 across but only 14 down, which
  // makes the arrow seem to lie on the ground.
  datagen::DrawArrow(c, hot.x, hot.y - 2, static_cast<int>(hot.x + 22 * v.x), static_cast<int>(hot.y - 2 + 14 * v.y),
                     band(datagen::BandSlot::Signature) + 5, 2);
  // This canvas carries the runner's own palette, so the figure must take its inks from the band
  // at kRunnerBand.
  const datagen::Figure figure = datagen::CharacterFigureInBand(character, art::kRunnerBand);
  datagen::DrawFigure(c, hot.x, hot.y, kFigureHeight, figure, PoseOf(m));
  if (m.state == kRunnerKnockedOut && m.u >= 0.5) {
    for (int k = 0; k < 3; ++k) {
      // The stars stand a third of a turn apart on a flat ellipse, and u carries them round by
      // half a turn between 0.5 and 1.
      const double a = 2 * kPi * (k / 3.0 + m.u);
      datagen::DrawStar(c, static_cast<int>(hot.x - 20 + 14 * std::cos(a)),
                        static_cast<int>(hot.y - 34 + 5 * std::sin(a)), 5, band(datagen::BandSlot::Signature) + 7);
    }
  }
  return c;
}

// --- Weapons -------------------------------------------------------------

using WeaponDraw = void (*)(Canvas8&, double cx, double cy, double scale, double angle);

// Rotates a point given relative to the weapon's centre, then moves it to (cx, cy). As y grows
// downwards, a positive angle turns clockwise: (10, 0) at a quarter turn lands 10 below the
// centre.
std::array<double, 2> Turn(double x, double y, double cx, double cy, double a) {
  return {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
}

// The corners go round the rectangle in order; swapping two would make the outline cross itself.
void Quad(Canvas8& c, double cx, double cy, double a, double x0, double y0, double x1, double y1, std::uint8_t ink) {
  const std::array<double, 2> pts[4] = {Turn(x0, y0, cx, cy, a), Turn(x1, y0, cx, cy, a), Turn(x1, y1, cx, cy, a),
                                        Turn(x0, y1, cx, cy, a)};
  c.FillPolygon(std::span<const std::array<double, 2>>(pts), ink);
}

void Banana(Canvas8& c, double cx, double cy, double s, double a) {
  for (int i = 0; i <= 10; ++i) {
    const double t = -1.1 + 2.2 * i / 10, r = 11 * s;
    const auto p = Turn(r * std::sin(t), r * (1 - std::cos(t)) - 4 * s, cx, cy, a);
    c.FillDisc(p[0], p[1], (3.6 - 1.4 * std::abs(t)) * s + 0.8, datagen::kBlack);
  }
  // A second pass, because neighbouring discs overlap: outlining and filling disc by disc would
  // leave black arcs across the yellow.
  for (int i = 0; i <= 10; ++i) {
    const double t = -1.1 + 2.2 * i / 10, r = 11 * s;
    const auto p = Turn(r * std::sin(t), r * (1 - std::cos(t)) - 4 * s, cx, cy, a);
    c.FillDisc(p[0], p[1], (3.6 - 1.4 * std::abs(t)) * s, art::Ink(Hue::Yellow, 5));
  }
}

// The hull never turns; the angle only moves the five lights, and the middle one (k 2) stays at
// the centre.
void Ship(Canvas8& c, double cx, double cy, double s, double a) {
  const double tilt = 0.25 * std::sin(a);
  c.FillOval(cx, cy + 2 * s, 25 * s, 8 * s, datagen::kBlack);
  c.FillOval(cx, cy + 2 * s, 24 * s, 7 * s, art::Ink(Hue::Teal, 4));
  c.FillOval(cx, cy - 3 * s, 10 * s, 8 * s, art::Ink(Hue::Sky, 6));
  for (int k = 0; k < 5; ++k) {
    const double x = cx + (-16 + 8 * k) * s * std::cos(a + k), y = cy + (3 + tilt) * s;
    c.FillDisc(x, y, 1.8 * s, k % 2 ? art::Ink(Hue::Yellow, 6) : art::Ink(Hue::Red, 5));
  }
}

// The second arm stands 1.9 radians, about 109 degrees, from the first, and both start at the
// centre of the spin.
void Boomerang(Canvas8& c, double cx, double cy, double s, double a) {
  for (const double arm : {0.0, 1.9}) {
    const auto tip = Turn(14 * s * std::cos(arm), 14 * s * std::sin(arm), cx, cy, a);
    c.Stroke(cx, cy, tip[0], tip[1], 6 * s + 1.5, datagen::kBlack);
    c.Stroke(cx, cy, tip[0], tip[1], 6 * s, art::Ink(Hue::Brown, 4));
  }
}

void Dagger(Canvas8& c, double cx, double cy, double s, double a) {
  Quad(c, cx, cy, a, -4 * s, -2 * s, 14 * s, 2 * s, art::Grey(13));
  Quad(c, cx, cy, a, -6 * s, -5 * s, -4 * s, 5 * s, art::Ink(Hue::Yellow, 3));
  Quad(c, cx, cy, a, -13 * s, -1.6 * s, -6 * s, 1.6 * s, art::Ink(Hue::Brown, 2));
}

void Pizza(Canvas8& c, double cx, double cy, double s, double a) {
  const std::array<double, 2> slice[3] = {Turn(-10 * s, -9 * s, cx, cy, a), Turn(-10 * s, 9 * s, cx, cy, a),
                                          Turn(13 * s, 0, cx, cy, a)};
  c.FillPolygon(std::span<const std::array<double, 2>>(slice), art::Ink(Hue::Orange, 5));
  Quad(c, cx, cy, a, -12 * s, -9 * s, -9 * s, 9 * s, art::Ink(Hue::Brown, 4));
  for (const auto& d : {std::array<double, 2>{-3, -3}, {-3, 4}, {4, 0}}) {
    const auto p = Turn(d[0] * s, d[1] * s, cx, cy, a);
    c.FillDisc(p[0], p[1], 2 * s, art::Ink(Hue::Red, 3));
  }
}

void Dumbbell(Canvas8& c, double cx, double cy, double s, double a) {
  Quad(c, cx, cy, a, -12 * s, -1.5 * s, 12 * s, 1.5 * s, art::Grey(11));
  for (const double end : {-12.0, 12.0}) {
    const auto p = Turn(end * s, 0, cx, cy, a);
    c.FillDisc(p[0], p[1], 6 * s + 1, datagen::kBlack);
    c.FillDisc(p[0], p[1], 6 * s, art::Grey(4));
  }
}

constexpr std::array<WeaponDraw, kHippoRows> kWeapons = {Banana, Ship, Boomerang, Dagger, Pizza, Dumbbell};

// Frames go direction by direction with five spins each, so direction 3, spin 2 is at index 3 * 5
// + 2 = 17. The icon follows the 40 flight frames at index 40.
std::vector<MbmFrame> WeaponFrames(int row) {
  std::vector<MbmFrame> frames;
  const double scale = row == 1 ? 1.4 : 1.0;
  for (int d = 0; d < 8; ++d) {
    const art::ScreenPoint v = art::DirectionVector(d);
    for (int spin = 0; spin < 5; ++spin) {
      Canvas8 c(90, 80, kClear);
      c.palette = art::EventPalette();
      const double clear = row == 1 ? 30 : 12;  // past the weapon's edge
      for (int k = 0; k < 3; ++k) {
        const double side = (k - 1) * 6;
        // Three parallel streaks, 6 apart and 12 long, trail opposite to v. For v (1, 0) and clear
        // 12 the first runs from (33, 34) to (21, 34). They come before the weapon so that it
        // covers any overlap.
        c.Stroke(45 - v.x * clear - v.y * side, 40 - v.y * clear + v.x * side, 45 - v.x * (clear + 12) - v.y * side,
                 40 - v.y * (clear + 12) + v.x * side, 2, art::Grey(14 - 2 * k));
      }
      // Five steps of a fifth of a turn close the circle, so the spin loops without a jump. Adding
      // d starts each direction at another angle, except for the ship.
      kWeapons[static_cast<std::size_t>(row)](c, 45, 40, scale, 2 * kPi * spin / 5 + (row == 1 ? 0 : d));
      frames.push_back(Frame(c));
    }
  }
  Canvas8 icon(36, 22, kClear);
  icon.palette = art::EventPalette();
  kWeapons[static_cast<std::size_t>(row)](icon, 18, 11, row == 1 ? 0.6 : 0.75, -0.4);
  frames.push_back(Frame(icon));
  return frames;
}

// --- The hippo ------------------------------------------------------------

std::vector<MbmFrame> HippoFrames() {
  std::vector<MbmFrame> frames;
  // Every pose is drawn around the same point (64, 100) on the same canvas size, so the hippo
  // keeps its place from frame to frame.
  const auto add = [&](const art::HippoPose& pose) {
    Canvas8 c(128, 124, kClear);
    c.palette = art::EventPalette();
    art::DrawHippo(c, 64, 100, pose);
    frames.push_back(Frame(c));
  };
  // Stops at 6/7, as phase 1 would repeat the first frame of the cycle.
  for (int i = 0; i < 7; ++i) add({.walk = i / 7.0});                                    // 1..7 pushed along
  for (int i = 0; i < 4; ++i) add({.jump = (i + 1) / 4.0, .mouth = 0.6, .hurt = true});  // 8..11 hit
  for (int i = 0; i < 4; ++i) add({.roll = i / 3.0, .hurt = i > 0});                     // 12..15 knocked over
  // Dividing by 5.5 puts the widest mouth at the third frame (about 0.99) and leaves it still a
  // little open, about 0.28, in the last.
  for (int i = 0; i < 5; ++i) add({.mouth = std::sin(kPi * (i + 1) / 5.5)});             // 16..20 yawning
  return frames;
}

void Runners(const datagen::Tree& tree) {
  const auto dir = tree.DataDir() / "hippo";
  for (int row = 0; row < kHippoRows; ++row) {
    std::vector<MbmFrame> frames;
    const int count = RunnerFrameCount(row);
    frames.reserve(static_cast<std::size_t>(count));
    // Frames are added in number order, gaps included, so that frame n lands at index n - 1;
    // skipping one would shift all later pictures.
    for (int n = 1; n <= count; ++n) frames.push_back(Frame(RunnerFrame(row, n)));
    datagen::WriteMbm(dir / kRunnerFiles[static_cast<std::size_t>(row)], frames, true);
    datagen::WriteMbm(dir / kWeaponFiles[static_cast<std::size_t>(row)], WeaponFrames(row), true);
  }
  datagen::WriteMbm(dir / "hippo3.mbm", HippoFrames(), true);
}

// Nothing else here calls Runners; this object hands it to the generator under its name.
const datagen::Registrar reg("event-hippo-runners", Runners);

}  // namespace
