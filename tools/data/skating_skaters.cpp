// The six skater sets of Figure Skating ("skate\gcskt8.mbm" and the rest),
// frame by frame from the character layouts that also write the .skd files:
// each animation for each of the eight facings, the character on skates
// with its shadow and its blades pointing the way it faces. RUVUVERU's spin
// frames 593..600 show him arms up from each facing; VIDO's lead-in frames
// before each trick show him gathering himself. The sets carry the
// character's band (BodyPalette) at entries 2..33, which the game copies
// into the seat's part of the event palette.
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
using datagen::View;
namespace arena = datagen::arena;

constexpr double kPi = 3.14159265358979323846;
constexpr int kRuvuveru = 4, kVido = 5;
constexpr int kSpinFirst = 593;  // RUVUVERU: frame 593 + facing

constexpr const char* kFiles[6] = {"gcskt8.mbm", "Apeskt8.mbm", "stskt8.mbm",
                                   "amskt8.mbm", "rooskt8.mbm", "aliensk8.mbm"};

enum class Kind { Anim, Spin, LeadIn, Stand };
struct FrameWhat {
  Kind kind = Kind::Stand;
  int anim = 0, facing = 0, step = 0, count = 1;
};

FrameWhat Describe(int character, const arena::CharacterLayout& l, int frame) {
  FrameWhat w;
  if (character == kRuvuveru && frame >= kSpinFirst) {
    w.kind = Kind::Spin;
    w.facing = frame - kSpinFirst;
    return w;
  }
  if (character == kVido) {
    for (int a = 8; a <= 10; ++a) {
      const int first = l.firstFrames[static_cast<std::size_t>(a)];
      if (frame >= first - arena::kVidoLeadIn && frame < first) {
        w.kind = Kind::LeadIn;
        w.anim = a;
        w.facing = (frame - first + arena::kVidoLeadIn) / 2;
        w.step = (frame - first + arena::kVidoLeadIn) % 2;
        return w;
      }
    }
  }
  if (l.Locate(frame, &w.anim, &w.facing, &w.step)) {
    w.kind = Kind::Anim;
    w.count = l.frameCounts[static_cast<std::size_t>(w.anim)];
  }
  return w;
}

// Facing 0 is up the screen (away from us), 4 down (towards us).
View ViewOf(int facing, bool* faceLeft) {
  facing &= 7;
  *faceLeft = facing >= 5;
  if (facing == 0) return View::Back;
  if (facing == 4) return View::Front;
  return View::Side;
}

Pose Viewed(Pose p, int facing) {
  bool left = false;
  p.view = ViewOf(facing, &left);
  p.faceLeft = left;
  return p;
}

Pose Crouch(double depth) {
  Pose p = datagen::JumpPose(0.12 * depth);
  p.armNear = 40, p.armFar = -30;
  return p;
}

Pose Glide(double u) {
  Pose p = datagen::StandPose();
  p.lean = 12 + 6 * std::sin(2 * kPi * u);
  p.legNear = 8, p.legFar = -18, p.kneeFar = 20;
  p.armNear = 35, p.armFar = -35, p.elbowNear = p.elbowFar = 15;
  return p;
}

Pose AnimPose(int character, const FrameWhat& w) {
  const double u = w.count > 1 ? double(w.step) / (w.count - 1) : 0.0,
               cycle = w.count > 0 ? double(w.step) / w.count : 0.0;
  switch (w.anim) {
    case 0: {  // stride: a push of one leg, arms swinging
      Pose p = datagen::WalkPose(cycle);
      p.lean = 22;
      p.legFar = -30 * std::sin(kPi * u) - 5, p.kneeFar = 10;
      return p;
    }
    case 1: {  // falling flat
      if (u >= 0.75) return datagen::LyingPose();
      Pose p = datagen::StandPose();
      p.rotation = -95 * u / 0.75;
      p.armNear = 150, p.armFar = 120, p.legNear = 35 * u;
      p.expression = datagen::Expression::Surprised;
      return p;
    }
    case 2: {  // getting up
      if (u <= 0.2) return datagen::LyingPose();
      Pose p = Crouch(1 - u);
      p.rotation = -80 * (1 - u);
      p.expression = datagen::Expression::Hurt;
      return p;
    }
    case 3: {  // staggering
      Pose p = datagen::StandPose();
      p.rotation = 16 * std::sin(2 * kPi * cycle);
      p.armNear = 100, p.armFar = 80;
      p.expression = datagen::Expression::Hurt;
      return p;
    }
    case 4: {
      Pose p = datagen::PunchPose(u);
      p.expression = datagen::Expression::Angry;
      return p;
    }
    case 5: {
      Pose p = datagen::KickPose(u);
      p.expression = datagen::Expression::Angry;
      return p;
    }
    case 6: return datagen::ThrowPose(u);
    case 7:
      // RUVUVERU crouches over the first four frames, then bobs.
      if (character == kRuvuveru)
        return w.step < 4 ? Crouch(w.step / 3.0) : Crouch(0.3 + 0.2 * std::sin(kPi * (w.step - 4) / 3));
      return Glide(u);
    case 8: {  // a jump
      Pose p = datagen::JumpPose(u);
      p.lift = std::min(p.lift, 0.15);
      p.expression = datagen::Expression::Happy;
      return p;
    }
    case 9: {
      if (character == kRuvuveru) return w.step < 2 ? Crouch(0.5 + 0.5 * w.step) : Crouch(1.0 - 0.4 * (w.step - 2));
      Pose p = datagen::CheerPose(cycle);
      p.lift = 0.04;
      return p;
    }
    default: {  // an arabesque: one leg high behind, arms wide
      Pose p = datagen::StandPose();
      const double rise = std::sin(kPi * u);
      p.lean = 55 * rise;
      p.legFar = -85 * rise, p.kneeFar = 0;
      p.armNear = 90, p.armFar = 90 + 60 * rise;
      p.expression = datagen::Expression::Happy;
      return p;
    }
  }
}

// The facing a frame shows: a spin turns the figure round step by step.
int ShownFacing(int character, const FrameWhat& w) {
  if (w.kind == Kind::Anim && w.anim == 9 && character != kRuvuveru) return (w.facing + 2 * w.step) & 7;
  return w.facing;
}

Canvas8 DrawFrame(int character, const arena::CharacterLayout& l, int frame) {
  Canvas8 c(l.frameWidth, l.frameHeight, datagen::kTransparent);
  c.palette = arena::WeaponPalette(character);
  const FrameWhat w = Describe(character, l, frame);
  const auto band = [](datagen::BandSlot s, int shade = 0) {
    return static_cast<std::uint8_t>(2 + static_cast<int>(s) + shade);
  };
  Pose p;
  switch (w.kind) {
    case Kind::Anim: p = AnimPose(character, w); break;
    case Kind::Spin:
      p = datagen::CheerPose(0.25);
      p.lift = 0.08;
      break;
    case Kind::LeadIn: p = Crouch(0.4 + 0.4 * w.step); break;
    case Kind::Stand: p = datagen::StandPose(); break;
  }
  const int facing = ShownFacing(character, w);
  p = Viewed(p, facing);
  const bool lying = w.kind == Kind::Anim && ((w.anim == 1 && p.rotation <= -90) || (w.anim == 2 && p.rotation <= -90));
  const double hx = l.hotX, hy = l.hotY;
  c.FillOval(hx, hy, lying ? 30 : 15, 5, band(datagen::BandSlot::Grey, 1));
  const int height = l.frameHeight - 26;
  datagen::DrawFigure(c, l.hotX, l.hotY, height, datagen::CharacterFigureInBand(character, 2), p);
  if (!lying) {
    // The blades, pointing the way the skater faces.
    const double a = (-90 + 45.0 * facing) * kPi / 180;
    const double dx = std::cos(a), dy = std::sin(a) * 0.5;
    for (int s = -1; s <= 1; s += 2) {
      const double ox = -dy * 4 * s, oy = dx * 2 * s;
      c.Stroke(hx + ox - 9 * dx, hy + oy - 9 * dy, hx + ox + 9 * dx, hy + oy + 9 * dy, 1.5,
               band(datagen::BandSlot::Grey, 6));
    }
    c.FillDisc(hx + 12 * dx, hy + 12 * dy, 1.5, band(datagen::BandSlot::Signature, 5));
  }
  return c;
}

void Skaters(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    const arena::CharacterLayout& l = arena::SkatingLayout(character);
    std::vector<datagen::MbmFrame> frames;
    const int count = l.FrameCount();
    frames.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
      datagen::MbmFrame f;
      f.image = datagen::ToIndexedImage(DrawFrame(character, l, n));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(tree.DataDir() / "skate" / kFiles[character], frames, true, datagen::Storage::Packed);
  }
}

const datagen::Registrar reg("event-skating-skaters", Skaters);

}  // namespace
