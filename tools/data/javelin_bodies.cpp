// The six competitors' body sets of Rodudir Avovo ("jc\gcjav8.mbm" and the
// rest): every animation of the character's layout (walk, fall, getting up,
// two hit reactions, punch, kick as the second punch, throw, picking up,
// catching with both arms up, idling) in the eight facings, the feet on the
// layout's hot spot, in the character's band from palette entry 2 (the game
// moves the band to the player's part of the event palette).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/arena_layouts.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"

namespace {

using datagen::Canvas8;
using datagen::Pose;
namespace layouts = datagen::arena;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFiles[6] = {"gcjav8.mbm", "Apejav8.mbm", "studjav8.mbm",
                                   "amjav8.mbm", "roojav8.mbm", "J8alien.mbm"};
constexpr int kFigureHeight[6] = {62, 58, 66, 62, 68, 56};

// Facing 0 walks up the screen (away), 4 down (towards the viewer), 1..3 to
// the right, 5..7 to the left.
Pose Facing(Pose p, int facing) {
  if (facing == 0) {
    p.view = datagen::View::Back;
  } else if (facing == 4) {
    p.view = datagen::View::Front;
  } else {
    p.view = datagen::View::Side;
    p.faceLeft = facing > 4;
  }
  return p;
}

// Lying poses read only from the side.
Pose Side(Pose p, int facing) {
  p.view = datagen::View::Side;
  p.faceLeft = facing >= 4;
  return p;
}

double Along(int step, int count) { return count > 1 ? double(step) / (count - 1) : 1.0; }

Pose Falling(double t) {
  Pose p = datagen::StandPose();
  p.rotation = -88 * t;
  p.armNear = 60 + 80 * t, p.armFar = 40 + 90 * t;
  p.legNear = 20 * t;
  p.expression = datagen::Expression::Hurt;
  if (t >= 1) p = datagen::LyingPose();
  return p;
}

Pose PoseOf(int anim, int step, int count) {
  const double t = Along(step, count);
  switch (anim) {
    case 0: return datagen::WalkPose(double(step) / std::max(1, count));
    case 1: return Falling(t);
    case 2: return Falling(1 - t);
    case 3: {
      Pose p = datagen::StandPose();
      p.lean = -14 * std::sin(kPi * (t * 0.8 + 0.2));
      p.armNear = 70, p.armFar = 50, p.elbowNear = p.elbowFar = 60;
      p.expression = datagen::Expression::Surprised;
      return p;
    }
    case 4: {
      Pose p = datagen::StandPose();
      p.lean = -24 * std::sin(kPi * (t * 0.8 + 0.2));
      p.kneeNear = p.kneeFar = 30;
      p.legNear = 20, p.legFar = -15;
      p.armNear = 120, p.armFar = 100;
      p.expression = datagen::Expression::Hurt;
      return p;
    }
    case 5: return datagen::PunchPose(t);
    case 6: return datagen::KickPose(t);
    case 7: return datagen::ThrowPose(t);
    case 8: {
      Pose p = datagen::StandPose();
      const double bend = std::sin(kPi * t);
      p.lean = 55 * bend;
      p.legNear = p.legFar = 30 * bend;
      p.kneeNear = p.kneeFar = 60 * bend;
      p.armNear = p.armFar = 40 + 30 * bend;
      return p;
    }
    case 9: {
      Pose p = datagen::CheerPose(t);
      p.view = datagen::View::Side;
      p.armNear = 165, p.armFar = 150;
      p.lift = 0.12 * std::sin(kPi * t);
      p.grounded = p.lift == 0;
      p.expression = datagen::Expression::Happy;
      return p;
    }
    default: {
      Pose p = datagen::StandPose();
      p.lift = -0.02 * std::sin(kPi * t);
      p.armNear = 8 + 20 * t;
      p.expression = t > 0.5 ? datagen::Expression::Happy : datagen::Expression::Neutral;
      return p;
    }
  }
}

Canvas8 BodyFrame(int character, const layouts::CharacterLayout& l, int frame) {
  Canvas8 c(l.frameWidth, l.frameHeight, datagen::kTransparent);
  c.palette = layouts::WeaponPalette(character);
  int anim = 0, facing = 0, step = 0;
  if (!l.Locate(frame, &anim, &facing, &step)) return c;
  const int count = l.frameCounts[static_cast<std::size_t>(anim)];
  Pose p = PoseOf(anim, step, count);
  const bool lying = anim == 1 || anim == 2;
  p = lying ? Side(p, facing) : Facing(p, facing);
  const datagen::Figure figure = datagen::CharacterFigureInBand(character, 2);
  datagen::DrawFigure(c, l.hotX, l.hotY, kFigureHeight[character], figure, p);
  if (anim == 9) {
    // The caught javelin held up across the hands.
    const double y = l.hotY - kFigureHeight[character] * 1.15;
    c.Stroke(l.hotX - 24, y + 6, l.hotX + 24, y - 6, 2, static_cast<std::uint8_t>(2 + 24 + 6));
  }
  return c;
}

void Bodies(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    const layouts::CharacterLayout& l = layouts::JavelinLayout(character);
    std::vector<datagen::MbmFrame> frames;
    for (int n = 1; n <= l.FrameCount(); ++n) {
      datagen::MbmFrame f;
      f.image = datagen::ToIndexedImage(BodyFrame(character, l, n));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(tree.DataDir() / "jc" / kFiles[character], frames, true);
  }
}

const datagen::Registrar reg("event-javelin-bodies", Bodies);

}  // namespace
