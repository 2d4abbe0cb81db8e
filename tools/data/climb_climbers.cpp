// The climbers of Crazy Climbing and their weapons, in the data folder's
// "climb". A climber's set holds every frame the event's animation tables
// name: climbing and stepping sideways on the wall (seen from behind),
// falling, landing and lying, mounting, the hit reaction, strikes up and
// down, eight throwing directions (two of them also catching), idling and
// re-grabbing; frames facing one way come before those facing the other.
// The set carries the character's 32 colours at entries 2..33, the only ones
// its pixels use: the game re-colours them into the climber's own range.
// A weapon set holds five spinning frames for each of the seven flying
// directions and, as frame 36, the item counter's icon; it is drawn in the
// event's palette as it stands.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/climb_art.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "events/athletics/climb/climbtables.h"

namespace {

using datagen::Canvas8;
using datagen::MbmFrame;
using datagen::Pose;
namespace art = datagen::climbart;

constexpr double kPi = 3.14159265358979323846;
constexpr int kBandFirst = 2;

enum class Part { Sideways, Climb, Fall, Land, Mount, Reaction, StrikeUp, StrikeDown, Throw, Catch, Idle, Regrab };
struct Meaning {
  Part part = Part::Idle;
  double u = 0;       // 0..1 through the animation
  bool right = true;  // facing right (else left)
  int aim = 0;        // throws: 0 level, 1 up, 2 down; 3 straight up
};

// The throwing sub-animations: facing right and aim for each of the eight.
struct Throwing {
  bool right;
  int aim;
  bool catching;
};
Throwing ThrowingOf(int character, int sub) {
  // Catching borrows sub-animation 0 (right) and 4 (left) of the wall
  // huggers, 4 (right) and 3 (left) of the others.
  static constexpr Throwing kHugger[8] = {{true, 1, true},   {true, 1, false},  {true, 0, false},  {true, 2, false},
                                          {false, 3, false}, {false, 1, false}, {false, 0, false}, {false, 2, false}};
  static constexpr Throwing kOthers[8] = {{true, 3, false}, {false, 0, false}, {true, 0, false}, {false, 1, false},
                                          {true, 1, false}, {false, 2, false}, {true, 2, false}, {true, 0, false}};
  const int i = sub < 0 ? 0 : sub > 7 ? 7 : sub;
  return ClimbIsWallHugger(character) ? kHugger[i] : kOthers[i];
}

int FrameCount(const ClimbCharacter& c) {
  int last = 0;
  for (int a = 0; a < kClimbAnimations; ++a) {
    int span = c.count[static_cast<std::size_t>(a)];
    if (a == kAnimSideways || a == kAnimReaction || a == kAnimStrikeUp || a == kAnimStrikeDown) span *= 2;
    if (a == kAnimThrow) span *= 8;
    last = std::max(last, c.first[static_cast<std::size_t>(a)] + span - 1);
  }
  return last;
}

std::vector<Meaning> Meanings(int character) {
  const ClimbCharacter& c = ClimbCharacterOf(character);
  std::vector<Meaning> m(static_cast<std::size_t>(FrameCount(c) + 1));
  const auto fill = [&](int anim, Part part, int halves, int sub, bool right, int aim) {
    const int count = c.count[static_cast<std::size_t>(anim)];
    const int first = c.first[static_cast<std::size_t>(anim)] + sub * count;
    for (int i = 0; i < count; ++i) {
      const std::size_t n = static_cast<std::size_t>(first + i);
      if (n >= m.size()) continue;
      m[n] = Meaning{part, count > 1 ? double(i) / double(count - 1) : 0.0, right, aim};
    }
    (void)halves;
  };
  // The second half of a two-way animation faces right.
  fill(kAnimSideways, Part::Sideways, 2, 0, false, 0);
  fill(kAnimSideways, Part::Sideways, 2, 1, true, 0);
  fill(kAnimClimb, Part::Climb, 1, 0, true, 0);
  fill(kAnimFall, Part::Fall, 1, 0, true, 0);
  fill(kAnimLand, Part::Land, 1, 0, true, 0);
  fill(kAnimMount, Part::Mount, 1, 0, true, 0);
  for (int h = 0; h < 2; ++h) {
    fill(kAnimReaction, Part::Reaction, 2, h, h == 1, 0);
    fill(kAnimStrikeUp, Part::StrikeUp, 2, h, h == 1, 0);
    fill(kAnimStrikeDown, Part::StrikeDown, 2, h, h == 1, 0);
  }
  for (int sub = 0; sub < 8; ++sub) {
    const Throwing t = ThrowingOf(character, sub);
    fill(kAnimThrow, t.catching ? Part::Catch : Part::Throw, 1, sub, t.right, t.aim);
  }
  fill(kAnimIdle, Part::Idle, 1, 0, true, 0);
  if (!ClimbIsWallHugger(character)) fill(kAnimRegrab, Part::Regrab, 1, 0, true, 0);
  return m;
}

Pose Side(Pose p, bool right) {
  p.view = datagen::View::Side;
  p.faceLeft = !right;
  return p;
}

Canvas8 DrawClimber(int character, const Meaning& m) {
  const ClimbCharacter& c = ClimbCharacterOf(character);
  const int w = c.box.left + c.box.right, h = c.box.top + c.box.bottom;
  Canvas8 canvas(w, h, datagen::kTransparent);
  canvas.palette = datagen::StandardPalette();
  datagen::PutBand(canvas.palette, kBandFirst, character);
  const datagen::Figure figure = datagen::CharacterFigureInBand(character, kBandFirst);
  const int hipX = (c.box.left + c.box.right) / 2;
  const int feet = c.box.bottom;
  const int tall = c.box.bottom - c.box.top;
  const double wave = std::sin(2 * kPi * m.u);
  const auto band = [](datagen::BandSlot slot, int offset = 0) {
    return static_cast<std::uint8_t>(kBandFirst + static_cast<int>(slot) + offset);
  };
  Pose p;
  int x = hipX, y = feet;
  switch (m.part) {
    case Part::Sideways:
      p = datagen::ClimbPose(m.u);
      p.rotation = m.right ? 8 : -8;
      x += static_cast<int>((m.right ? 1 : -1) * 3 * wave);
      break;
    case Part::Climb: p = datagen::ClimbPose(m.u); break;
    case Part::Fall: p = datagen::FallPose(m.u); break;
    case Part::Land:
      p = datagen::LyingPose();
      p.rotation = -90 * std::min(1.0, 0.4 + m.u);
      p.expression = datagen::Expression::Hurt;
      break;
    case Part::Mount:
      p = datagen::ClimbPose(m.u * 0.5);
      p.armNear = p.armFar = 120 + 50 * m.u;
      break;
    case Part::Reaction:
      p = Side(datagen::StandPose(), m.right);
      p.lean = -20 * std::sin(kPi * m.u);
      p.armNear = p.armFar = 60 + 40 * std::sin(kPi * m.u);
      p.expression = datagen::Expression::Hurt;
      break;
    case Part::StrikeUp:
      p = Side(datagen::PunchPose(m.u), m.right);
      p.armNear = 90 + 70 * std::sin(kPi * m.u);
      break;
    case Part::StrikeDown:
      p = Side(datagen::KickPose(m.u), m.right);
      p.lean = 20;
      break;
    case Part::Throw:
      if (m.aim == 3) {
        p = datagen::CheerPose(m.u);
        p.armNear = p.armFar = 120 + 60 * std::sin(kPi * m.u);
      } else {
        p = Side(datagen::ThrowPose(m.u), m.right);
        p.lean += m.aim == 1 ? -15 : m.aim == 2 ? 15 : 0;
      }
      break;
    case Part::Catch:
      p = datagen::CheerPose(0.25);
      p.view = datagen::View::Front;
      p.armNear = p.armFar = 150 + 20 * wave;
      p.expression = datagen::Expression::Happy;
      break;
    case Part::Idle:
      p = datagen::ClimbPose(0.25);
      p.armNear += 6 * wave;
      break;
    case Part::Regrab:
      p = datagen::ClimbPose(0.5 * m.u);
      p.rotation = 30 * (1 - m.u);
      break;
  }
  datagen::DrawFigure(canvas, x, y, tall, figure, p);
  // A few marks make the moves plain at a glance: sparks of a blow, the
  // arrow of a throw.
  if (m.part == Part::StrikeUp || m.part == Part::StrikeDown) {
    const int sx = m.right ? w - c.box.left / 2 - 4 : c.box.left / 2 + 4;
    const int sy = m.part == Part::StrikeUp ? c.box.top + 4 : feet - 10;
    if (m.u > 0.3 && m.u < 0.8) datagen::DrawStar(canvas, sx, sy, 7, band(datagen::BandSlot::Signature, 6), 6);
  } else if (m.part == Part::Throw && m.u > 0.5) {
    const int cx = w / 2, cy = h / 2;
    const int ex = m.aim == 3 ? cx : m.right ? w - 3 : 3;
    const int ey = m.aim == 3 || m.aim == 1 ? c.box.top : m.aim == 2 ? c.box.bottom : cy;
    datagen::DrawArrow(canvas, cx, cy, ex, ey, band(datagen::BandSlot::Signature, 7), 2);
  } else if (m.part == Part::Reaction && m.u < 0.6) {
    datagen::DrawStar(canvas, hipX, c.box.top + 4, 6, band(datagen::BandSlot::Signature, 7), 5);
  }
  return canvas;
}

// ---- weapons ------------------------------------------------------------

// The picture turned by angle about its centre, nearest neighbour.
Canvas8 Turned(const Canvas8& src, double angle) {
  Canvas8 out(src.Width(), src.Height(), datagen::kTransparent);
  out.palette = src.palette;
  const double cx = (src.Width() - 1) / 2.0, cy = (src.Height() - 1) / 2.0, s = std::sin(angle), c = std::cos(angle);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      const double dx = x - cx, dy = y - cy;
      const int sx = static_cast<int>(std::lround(cx + dx * c + dy * s));
      const int sy = static_cast<int>(std::lround(cy - dx * s + dy * c));
      out.SetPixel(x, y, src.Get(sx, sy, datagen::kTransparent));
    }
  return out;
}

void DrawWeapon(Canvas8& c, int character) {
  using art::Hue;
  using art::Ink;
  const int w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2;
  const int r = std::min(w, h) / 2 - 2;
  switch (character) {
    case 0:  // pizza
      c.FillCircle(cx, cy, r, Ink(Hue::Brown, 4));
      c.FillCircle(cx, cy, r - 2, Ink(Hue::Yellow, 6));
      for (int i = 0; i < 5; ++i)
        c.FillCircle(cx + static_cast<int>(r * 0.5 * std::cos(i * 1.3)),
                     cy + static_cast<int>(r * 0.5 * std::sin(i * 1.3)), 2, Ink(Hue::Red, 4));
      break;
    case 1:  // banana
      for (int t = 0; t <= 20; ++t) {
        const double a = kPi * (0.15 + 0.7 * t / 20.0);
        c.FillCircle(cx + static_cast<int>(r * std::cos(a)), cy - r / 2 + static_cast<int>(r * std::sin(a)),
                     2 + (t > 3 && t < 17 ? 2 : 0), Ink(Hue::Yellow, 5));
      }
      break;
    case 2:  // dumbbell
      c.FillRect(datagen::Rect{cx - r, cy - 2, 2 * r, 4}, datagen::Grey(9));
      c.FillRect(datagen::Rect{cx - r, cy - r / 2 - 2, 7, r + 4}, datagen::Grey(4));
      c.FillRect(datagen::Rect{cx + r - 7, cy - r / 2 - 2, 7, r + 4}, datagen::Grey(4));
      break;
    case 3:  // dagger
      c.FillRect(datagen::Rect{cx - 2, cy - r, 5, r + 4}, datagen::Grey(13));
      c.FillRect(datagen::Rect{cx - 6, cy + 3, 13, 3}, Ink(Hue::Yellow, 4));
      c.FillRect(datagen::Rect{cx - 2, cy + 6, 5, r - 6}, Ink(Hue::Brown, 3));
      break;
    case 4:  // boomerang
      c.Line(cx - r, cy + r / 2, cx, cy - r / 2, Ink(Hue::Brown, 5), 5);
      c.Line(cx, cy - r / 2, cx + r, cy + r / 2, Ink(Hue::Brown, 5), 5);
      break;
    default:  // a small space ship
      c.FillEllipse(datagen::Rect{4, h / 2 - 8, w - 8, 26}, datagen::Grey(10));
      c.FillEllipse(datagen::Rect{w / 2 - 20, h / 2 - 24, 40, 26}, Ink(Hue::Teal, 7));
      for (int i = 0; i < 5; ++i) c.FillCircle(16 + i * (w - 32) / 4, h / 2 + 6, 3, Ink(Hue::Yellow, 7));
      break;
  }
}

std::vector<MbmFrame> Weapon(int character) {
  const ClimbBox& box = ClimbMissileBox(character);
  const int w = box.left + box.right, h = box.top + box.bottom;
  Canvas8 upright = art::NewCanvas(w, h);
  DrawWeapon(upright, character);
  std::vector<MbmFrame> frames;
  for (int d = 0; d < 7; ++d)
    for (int j = 0; j < 5; ++j) {
      // The space ship flies level and only bobs; the rest spin.
      const double angle = character == 5 ? 0.1 * std::sin(j * 2 * kPi / 5) : d * kPi / 4 + j * 2 * kPi / 5;
      frames.push_back(art::Frame(Turned(upright, angle)));
    }
  Canvas8 icon = art::NewCanvas(22, 22);
  icon.BlitScaled(upright, datagen::Rect{1, 1, 20, 20}, datagen::kTransparent);
  frames.push_back(art::Frame(icon));
  return frames;
}

void Climbers(const datagen::Tree& tree) {
  const auto file = [&](const char* name) { return art::InFolder(tree.DataDir(), name); };
  for (int character = 0; character < 6; ++character) {
    const ClimbCharacter& c = ClimbCharacterOf(character);
    const std::vector<Meaning> meanings = Meanings(character);
    std::vector<MbmFrame> frames;
    frames.reserve(meanings.size());
    for (std::size_t n = 1; n < meanings.size(); ++n) {
      MbmFrame f;
      f.image = datagen::ToIndexedImage(DrawClimber(character, meanings[n]));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(file(c.climbPictures), frames, true);
    art::WriteSet(file(c.weaponPictures), Weapon(character));
  }
}

const datagen::Registrar reg("event-climb-climbers", Climbers);

}  // namespace
