// The 3D Maze's own sprite files ("SECR", frames coded column by column):
// the key carrier walking in place, the hit effects, the monsters with their
// rocks, the six thrown weapons, and the six characters in the full and the
// reduced asset set. Each picture comes in eight viewing directions. The
// characters are drawn in the colours 1..32 of their band, which the game
// moves into the player's own band.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/figure.h"
#include "data/generator.h"
#include "data/maze_art.h"
#include "data/palette.h"
#include "events/maze/characters/mazecharacters.h"

namespace datagen::mazeart {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The row the figures stand on and the monster's base. DrawMonster adds its sink to it, so a
// sunken body lies below this row while the thrown earth stays tied to it.
constexpr int kFloorRow = 127;

using Frames = std::vector<SpriteFrame>;

// Turns the direction index k into view settings. Front and back leave faceLeft as the pose had
// it. It must run after the pose is built, since the pose functions return a whole new Pose and
// would wipe the view.
void SetView(Pose& p, int k) {
  switch (FacingOfFrame(k)) {
    case Facing::Front: p.view = View::Front; break;
    case Facing::Back: p.view = View::Back; break;
    case Facing::Left:
      p.view = View::Side;
      p.faceLeft = true;
      break;
    case Facing::Right:
      p.view = View::Side;
      p.faceLeft = false;
      break;
  }
}

// Only the band's colours 1..32 (and 0, transparent) may stay.
void KeepBand(SpriteFrame& f) {
  // Index 0 passes unchanged and so stays transparent. Anything above 32 becomes 1, for example 40
  // turns into 1 while 32 stays, so that moving the band in the game cannot pick up a colour from
  // outside it.
  for (std::uint8_t& px : f.Pixels())
    if (px > 32) px = 1;
}

// Gives the pose of entry e in an animation table of the given length; table -1 is the plain
// stand. The view is left to SetView.
Pose CharacterPose(int table, int e, int length) {
  // t runs from 0 to exactly 1 at the last entry, and a table of one entry gets 0 instead of a
  // division by zero. s rises and falls again: with five entries it is 0, 0.71, 1, 0.71, 0, so a
  // reaction built on it starts and ends in the standing pose.
  const double t = length > 1 ? e / (length - 1.0) : 0.0;
  const double s = std::sin(kPi * t);
  Pose p = StandPose();
  switch (table) {
    case -1: break;
    // Divides by length, not by length - 1, because the run repeats: with eight entries the last
    // phase is 0.875, and the next step is phase 0 again without a doubled picture.
    case kTableRun: p = RunPose(static_cast<double>(e) / std::max(length, 1)); break;
    case kTableDown:
      if (e == length - 1) {
        p = LyingPose();
      } else {
        // The factor 1.25 completes the fall at t = 0.8. With six entries, entry 1 is turned by
        // -20 and entry 4 by the full -80, after which entry 5 is the lying pose.
        p.rotation = -80 * std::min(1.0, t * 1.25);
        p.armNear = p.armFar = 100 * t;
      }
      p.expression = Expression::Hurt;
      break;
    // Picks up where kTableDown ends: entry 0 is the lying pose, then rotation and bent leg shrink
    // to zero at t = 1. The expression is set after the branch because LyingPose replaces the
    // whole pose.
    case kTableGetUp:
      if (e == 0) {
        p = LyingPose();
      } else {
        p.rotation = -80 * (1 - t);
        p.legNear = 40 * (1 - t);
        p.kneeNear = 70 * (1 - t);
      }
      p.expression = Expression::Sad;
      break;
    case kTableReact1:
      p.lean = -18 * s;
      p.armNear = p.armFar = 70 * s;
      p.expression = Expression::Hurt;
      break;
    case kTableReact2:
      p.lean = -30 * s;
      p.lift = 0.12 * s;
      p.grounded = false;
      p.armNear = p.armFar = 150 * s;
      p.legNear = 30 * s;
      p.expression = Expression::Surprised;
      break;
    case kTableThrow: p = ThrowPose(t); break;
    case kTableAttack1:
      p = PunchPose(t);
      p.expression = Expression::Angry;
      break;
    case kTableAttack2:
      p = KickPose(t);
      p.expression = Expression::Angry;
      break;
    // Catches every table without a case of its own, so a newly added table would silently get
    // this turning, lifted kick.
    default:
      p = KickPose(t);
      p.rotation = 25 * s;
      p.lift = 0.1 * s;
      p.expression = Expression::Angry;
      break;
  }
  return p;
}

// Builds a character's frames in the order stand, then table by table, entry by entry, with eight
// views for each entry. View k of entry e is therefore at 8 * (1 + entries of all earlier tables +
// e) + k. With a first table of 6 entries, entry 2 of the second table in view 3 is frame 75.
Frames CharacterFrames(const MazeCharacterData& d) {
  // The band starts at 1 here and in CharacterPalette; the two must agree, or the pixels would
  // point at the wrong colours.
  const Figure figure = CharacterFigureInBand(d.character, 1);
  // For example, an eye height of 100 gives a figure height of 114, while 110 would give 124 and
  // is held at 122.
  const int height = std::min(d.eyeHeight + 14, 122);
  Frames frames;
  const auto group = [&](int table, int e, int length) {
    for (int k = 0; k < 8; ++k) {
      SpriteFrame f = NewSpriteFrame();
      Pose p = CharacterPose(table, e, length);
      SetView(p, k);
      DrawFigure(f, 64, kFloorRow, height, figure, p);
      KeepBand(f);
      frames.push_back(std::move(f));
    }
  };
  group(-1, 0, 1);
  for (int t = 0; t < kTableCount; ++t)
    for (int e = 0; e < d.lengths[static_cast<std::size_t>(t)]; ++e)
      group(t, e, d.lengths[static_cast<std::size_t>(t)]);
  return frames;
}

Palette CharacterPalette(int character) {
  Palette p = MazePalette(TimeOfDay::Day);
  PutBand(p, 1, character);
  return p;
}

// The values fill FigureInks by position, so their order has to follow the order of its members.
FigureInks KeyCarrierInks() {
  return {Grey(1),   Earth(12), Earth(9), Earth(14), Gold(4),  Gold(2), Gold(9),   Gold(6), Gold(12),
          Violet(6), Violet(3), Grey(3),  kWhite,    Brick(4), Fire(8), SkyInk(8), Gold(10)};
}

// x and y are the centre of the ring, and the shaft and its two teeth hang below it, down to y +
// 27. The hole is painted in the dark ink and is not transparent.
void DrawKey(SpriteFrame& f, int x, int y, std::uint8_t ink, std::uint8_t dark) {
  f.FillCircle(x, y, 7, ink);
  f.FillCircle(x, y, 3, dark);
  f.FillRect(Rect{x - 2, y + 6, 5, 22}, ink);
  f.FillRect(Rect{x + 3, y + 20, 6, 3}, ink);
  f.FillRect(Rect{x + 3, y + 25, 4, 3}, ink);
}

Frames KeyCarrier() {
  Figure f;
  f.inks = KeyCarrierInks();
  f.hair = HairStyle::Spiky;
  f.girth = 1.2;
  Frames frames;
  // The walk has 20 phases, so frames 20 to 26 repeat frames 0 to 6. All 27 are front views, and
  // there are no groups of eight directions here.
  for (int i = 0; i < 27; ++i) {
    SpriteFrame s = NewSpriteFrame();
    Pose p = WalkPose((i % 20) / 20.0);
    p.view = View::Front;
    // Set after WalkPose so that it replaces the swing of the near arm and keeps that arm at one
    // angle through the walk.
    p.armNear = 150;
    p.expression = Expression::Happy;
    DrawFigure(s, 64, kFloorRow, 72, f, p);
    // The key bobs by up to three rows in step with the walk: row 48 at i = 0, 51 at i = 5 and 45
    // at i = 15.
    DrawKey(s, 86, 48 + static_cast<int>(3 * std::sin(2 * kPi * (i % 20) / 20.0)), Gold(12), Gold(3));
    frames.push_back(std::move(s));
  }
  return frames;
}

// Frames are ordered by effect row, then six stages, then eight directions, so row 2, stage 1,
// direction 3 is frame 107. The direction has no influence on the drawing; the eight copies keep
// the same grouping as the other sprites.
Frames HitEffects() {
  Frames frames;
  const std::array<std::array<std::uint8_t, 2>, 4> inks = {
      {{Gold(14), Gold(8)}, {Fire(12), Fire(4)}, {kWhite, Brick(7)}, {Grey(12), Grey(6)}}};
  for (int row = 0; row < 4; ++row)
    for (int g = 0; g < 6; ++g)
      for (int k = 0; k < 8; ++k) {
        SpriteFrame f = NewSpriteFrame();
        // The radius grows by 7 up to stage 3 and then shrinks by 6: 6, 13, 20, 27, 21, 15.
        const int r = 6 + 7 * std::min(g, 3) - (g > 3 ? 6 * (g - 3) : 0);
        if (row == 3) {
          for (int b = 0; b < 5; ++b)
            f.FillCircle(64 + static_cast<int>(r * 0.7 * std::cos(b * 1.3)),
                         64 + static_cast<int>(r * 0.5 * std::sin(b * 1.3)), r / 2 + 2,
                         inks[static_cast<std::size_t>(row)][b % 2]);
        } else {
          // The larger star goes first, so that the smaller one on top leaves a rim of the second
          // ink.
          DrawStar(f, 64, 60, r + 6, inks[static_cast<std::size_t>(row)][1], 8);
          DrawStar(f, 64, 60, r, inks[static_cast<std::size_t>(row)][0], 8);
        }
        frames.push_back(std::move(f));
      }
  return frames;
}

// Draws the monster for direction k. cycle moves only the throwing arm and its rock, and sink
// lowers the whole body. At sink 0 the body spans about rows 42 to 128; at sink 88 its top is at
// row 130, below the floor row.
void DrawMonster(SpriteFrame& f, int k, int cycle, int sink) {
  const int base = kFloorRow + sink;
  const Facing facing = FacingOfFrame(k);
  const int cx = 64, cy = base - 45;
  f.FillEllipse(Rect{cx - 32, cy - 40, 64, 86}, Violet(6));
  f.DrawEllipse(Rect{cx - 32, cy - 40, 64, 86}, Violet(1), 2);
  f.FillPolygon(std::array<Point, 3>{{{cx - 24, cy - 30}, {cx - 34, cy - 56}, {cx - 12, cy - 36}}}, Gold(5));
  f.FillPolygon(std::array<Point, 3>{{{cx + 24, cy - 30}, {cx + 34, cy - 56}, {cx + 12, cy - 36}}}, Gold(5));
  const int eyeX = facing == Facing::Left ? cx - 16 : facing == Facing::Right ? cx + 16 : cx;
  if (facing != Facing::Back) {
    f.FillCircle(eyeX, cy - 12, 10, kWhite);
    f.FillCircle(eyeX, cy - 12, 4, Brick(3));
    f.FillRect(Rect{eyeX - 12, cy + 10, 24, 5}, Brick(2));
  } else {
    for (int i = 0; i < 4; ++i) f.FillCircle(cx - 15 + 10 * i, cy - 5 + (i % 2) * 10, 4, Violet(10));
  }
  // The throwing arm: wound up over the cycle, forward at its end.
  const double a = (-40 + 25.0 * cycle) * kPi / 180;
  const int sx = cx + 26, sy = cy - 10;
  // The angle counts from straight up. At sink 0, cycle 0 puts the hand at (71, 50), up and back
  // over the body, and cycle 8 at (100, 100), down in front.
  const int hx = sx + static_cast<int>(30 * std::sin(a)), hy = sy - static_cast<int>(30 * std::cos(a));
  f.Line(sx, sy, hx, hy, Violet(4), 8);
  // The rock is in the hand for cycles 3 to 7 and gone at 8, when it has been let go. It is drawn
  // after the arm so that it covers the hand.
  if (cycle >= 3 && cycle <= 7) f.FillCircle(hx, hy, 7, Grey(7));
  // Below the floor while it rises or sinks (the frame cuts it off), with
  // earth thrown up round it.
  if (sink > 0)
    for (int i = 0; i < 6; ++i) f.FillCircle(36 + 11 * i, kFloorRow - 2 - (i % 3) * 3, 4, Earth(6 + i % 3));
}

// Thirteen monster groups of eight views come first: 0 to 8 are the throw, 9 to 12 sink by 22, 44,
// 66 and 88. The five rock groups follow from frame 104, which makes 144 frames.
Frames Monsters() {
  Frames frames;
  for (int g = 0; g < 13; ++g)
    for (int k = 0; k < 8; ++k) {
      SpriteFrame f = NewSpriteFrame();
      if (g < 9)
        DrawMonster(f, k, g, 0);
      else
        DrawMonster(f, k, 0, 22 * (g - 8));
      frames.push_back(std::move(f));
    }
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 8; ++k) {
      SpriteFrame f = NewSpriteFrame();
      std::array<Point, 6> rock;
      for (int i = 0; i < 6; ++i) {
        // Each rock group turns the outline by 18 degrees. The corners alternate between radius 12
        // and 9 so that the turning shows, while the highlight stays put as if lit from a fixed
        // side.
        const double a = (i * 60.0 + 18.0 * g) * kPi / 180;
        const double r = i % 2 ? 9 : 12;
        rock[static_cast<std::size_t>(i)] = {64 + static_cast<int>(r * std::cos(a)),
                                             58 + static_cast<int>(r * std::sin(a))};
      }
      f.FillPolygon(rock, Grey(8));
      f.FillCircle(61, 55, 3, Grey(12));
      frames.push_back(std::move(f));
    }
  return frames;
}

// Weapon types 0..5: boomerang, pizza, banana, dumbbell, dagger, spaceship.
void DrawWeapon(Canvas8& c, int type, double cx, double cy, double size, double turn) {
  // Maps a point of the weapon's own space, about -1 to 1, to the canvas: turn, scale by size,
  // then move to the centre. With turn 0, size 13 and centre (64, 56), point (1, 0) lands at (77,
  // 56).
  const auto at = [&](double x, double y) {
    const double s = std::sin(turn), co = std::cos(turn);
    return std::array<double, 2>{cx + (x * co - y * s) * size, cy + (x * s + y * co) * size};
  };
  const auto stroke = [&](double x0, double y0, double x1, double y1, double w, std::uint8_t ink) {
    const auto a = at(x0, y0), b = at(x1, y1);
    c.Stroke(a[0], a[1], b[0], b[1], w * size, ink);
  };
  switch (type) {
    case 0:
      stroke(-1, 0.6, 0, -0.5, 0.45, Earth(6));
      stroke(0, -0.5, 1, 0.6, 0.45, Earth(8));
      break;
    case 1:
      c.FillDisc(cx, cy, size, Fire(9));
      c.FillDisc(cx, cy, size * 0.8, Gold(12));
      for (int i = 0; i < 5; ++i) {
        const auto p = at(0.5 * std::cos(i * 1.26), 0.5 * std::sin(i * 1.26));
        c.FillDisc(p[0], p[1], size * 0.15, Brick(5));
      }
      break;
    case 2:
      // Seven short strokes follow an arc of radius 0.9 from angle -1.2 to 1.25, each starting
      // where the one before ended, so the curve has no gaps.
      for (int i = 0; i < 7; ++i) {
        const double a0 = -1.2 + i * 0.35, a1 = a0 + 0.35;
        stroke(0.9 * std::cos(a0), 0.9 * std::sin(a0), 0.9 * std::cos(a1), 0.9 * std::sin(a1), 0.35, Gold(13));
      }
      break;
    case 3:
      stroke(-0.8, 0, 0.8, 0, 0.18, Grey(10));
      stroke(-0.8, -0.45, -0.8, 0.45, 0.35, Grey(4));
      stroke(0.8, -0.45, 0.8, 0.45, 0.35, Grey(4));
      break;
    case 4:
      stroke(-0.3, 0, 1, 0, 0.22, Grey(14));
      stroke(-0.3, -0.35, -0.3, 0.35, 0.15, Gold(6));
      stroke(-1, 0, -0.3, 0, 0.2, Earth(4));
      break;
    default:
      // Hull and dome do not go through at, so they stay level whatever the turn; only the three
      // lights move.
      c.FillOval(cx, cy, size, size * 0.4, SkyInk(10));
      c.FillOval(cx, cy - size * 0.3, size * 0.45, size * 0.35, SkyInk(14));
      for (int i = 0; i < 3; ++i) {
        const auto p = at(-0.6 + 0.6 * i, 0.15);
        c.FillDisc(p[0], p[1], size * 0.1, Fire(13));
      }
      break;
  }
}

// Five steps of 72 degrees, each stored eight times for the directions. The step after the last
// would be the first again, so the spin loops.
Frames Weapon(int type) {
  Frames frames;
  for (int g = 0; g < 5; ++g)
    for (int k = 0; k < 8; ++k) {
      SpriteFrame f = NewSpriteFrame();
      DrawWeapon(f, type, 64, 56, 13, g * 2 * kPi / 5);
      frames.push_back(std::move(f));
    }
  return frames;
}

void Sprites(const Tree& tree) {
  const auto dir = tree.DataDir() / "maze";
  const Palette day = MazePalette(TimeOfDay::Day);
  WriteSpriteFile(dir / "keyman.mbm", KeyCarrier(), day);
  WriteSpriteFile(dir / "pow.mbm", HitEffects(), day);
  WriteSpriteFile(dir / "monster.mbm", Monsters(), day);
  for (int c = 0; c < 6; ++c) {
    const MazeCharacterData& d = MazeCharacter(c, false);
    std::string name = d.weaponSprites;
    // Drops everything up to the first backslash. Without a backslash find returns npos, and npos
    // + 1 wraps to 0, so the name is kept whole.
    name = name.substr(name.find('\\') + 1);
    WriteSpriteFile(dir / name, Weapon(d.weaponType), day);
  }
}

void Characters(const Tree& tree) {
  const auto dir = tree.DataDir() / "maze";
  // Both asset sets are written, twelve files in all, each with the palette of its own character.
  // The weapons in Sprites are taken from the first set alone.
  for (int set = 0; set < 2; ++set)
    for (int c = 0; c < 6; ++c) {
      const MazeCharacterData& d = MazeCharacter(c, set == 1);
      std::string name = d.sprites;
      name = name.substr(name.find('\\') + 1);
      WriteSpriteFile(dir / name, CharacterFrames(d), CharacterPalette(c));
    }
}

const Registrar sprites("event-maze-sprites", Sprites);
const Registrar characters("event-maze-characters", Characters);

}  // namespace

// The weapon drawn at a size of its own, for the HUD's icons.
void DrawMazeWeapon(Canvas8& c, int type, double cx, double cy, double size) { DrawWeapon(c, type, cx, cy, size, 0.3); }

}  // namespace datagen::mazeart
