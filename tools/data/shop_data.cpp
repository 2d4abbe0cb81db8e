// The shop's files: its frame pieces and tile patterns, the power pill and
// energy juice animations, and every character's trainer pictures (Strength,
// Speed, Endurance and weapon training, fifteen frames each, and the weapon
// icon). All in the standard palette, which the shop shows.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/figure.h"
#include "data/frontend_art.h"
#include "data/generator.h"
#include "data/palette.h"

namespace {

using namespace datagen;
using frontend::Caption;
using frontend::MakeFrame;

// Paints the pictures with plain canvas calls and writes them as eight frame files: the screen's
// pieces, the two item animations with an icon, and one file per character. Generate drives it
// all, and the order of its pushes fixes each picture's place in its file. The animation painters
// take a frame number, turn it into a fraction of one cycle and draw over a fresh Backdrop, so no
// state passes from frame to frame and any frame can be drawn alone.
constexpr double kPi = 3.14159265358979323846;
constexpr int kAnimW = 168, kAnimH = 148, kAnimFrames = 15;
// Indexed by character number in Generate, so the order must match the one CharacterFigure uses.
constexpr std::array<const char*, 6> kTrainerFiles = {"goochtr8", "montr8", "studtr8", "amatr8", "kantr8", "fredtr8"};

// Draws width nested rings, each one pixel further in. The vertical lines come after the
// horizontal ones and so decide the shared corners: bottom left ends up light, top right dark.
void Bevel(Canvas8& c, Rect r, int width, std::uint8_t light, std::uint8_t dark) {
  for (int i = 0; i < width; ++i) {
    c.HLine(r.x + i, r.x + r.w - 1 - i, r.y + i, light);
    c.HLine(r.x + i, r.x + r.w - 1 - i, r.y + r.h - 1 - i, dark);
    c.Line(r.x + i, r.y + i, r.x + i, r.y + r.h - 1 - i, light);
    c.Line(r.x + r.w - 1 - i, r.y + i, r.x + r.w - 1 - i, r.y + r.h - 1 - i, dark);
  }
}

Canvas8 Cell(bool lit) {
  Canvas8 c(208, 178, Shade(Hue::Blue, lit ? 4 : 2));
  Bevel(c, Rect{0, 0, 208, 178}, 4, Shade(lit ? Hue::Yellow : Hue::Sky, lit ? 9 : 6), Shade(Hue::Blue, 1));
  if (lit) c.DrawRect(Rect{12, 10, 184, 158}, Shade(Hue::Yellow, 8), 3);
  return c;
}

Canvas8 ExitButton(bool lit) {
  Canvas8 c(85, 51, Shade(Hue::Red, lit ? 6 : 3));
  Bevel(c, Rect{0, 0, 85, 51}, 3, Shade(Hue::Red, 9), Shade(Hue::Red, 1));
  Caption(c, 42, 13, "EXIT", lit ? Shade(Hue::Yellow, 10) : Grey(13), kBlack, 2, Align::Centre);
  return c;
}

Canvas8 InfoPanel() {
  Canvas8 c(539, 109, kTransparent);
  c.FillRect(Rect{0, 0, 539, 109}, Shade(Hue::Blue, 2));
  Bevel(c, Rect{0, 0, 539, 109}, 5, Shade(Hue::Sky, 7), Shade(Hue::Blue, 0));
  c.DrawRect(Rect{30, 12, 480, 84}, Shade(Hue::Yellow, 7), 3);
  return c;
}

// Draws both sets of diagonals, step pixels apart. Adding size keeps the second operand positive,
// and since size is a multiple of step in both uses (64 and 16, 32 and 8) it does not shift the
// lines. The same relation makes the lines meet when tiles are laid side by side.
Canvas8 Pattern(int size, std::uint8_t a, std::uint8_t b, int step) {
  Canvas8 c(size, size, a);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if ((x + y) % step == 0 || (x - y + size) % step == 0) c.SetPixel(x, y, b);
  return c;
}

Canvas8 Backdrop(std::string_view label, Hue wall) {
  Canvas8 c(kAnimW, kAnimH, Shade(wall, 3));
  c.VGradient(Rect{0, 0, kAnimW, 110}, Shade(wall, 2), Shade(wall, 4));
  c.FillRect(Rect{0, 110, kAnimW, 38}, Shade(Hue::Brown, 4));
  // Floor joints lean 10 pixels left on their way down; the first runs to column -10, so this
  // relies on the canvas clipping lines.
  for (int x = 0; x < kAnimW; x += 24) c.Line(x, 110, x - 10, 147, Shade(Hue::Brown, 3));
  Caption(c, kAnimW / 2, 2, label, Shade(Hue::Yellow, 9), kBlack, 1, Align::Centre);
  return c;
}

void Barbell(Canvas8& c, int x0, int x1, int y) {
  c.Line(x0, y, x1, y, Grey(11), 3);
  // The weights are drawn after the bar and centred on its ends, so they cover them.
  for (int x : {x0, x1}) {
    c.FillRect(Rect{x - 4, y - 12, 8, 24}, Grey(3));
    c.DrawRect(Rect{x - 4, y - 12, 8, 24}, Grey(9));
  }
}

Canvas8 TrainerFrame(int character, int kind, int f) {
  // Runs from 0 to 14/15 and never reaches 1: a sixteenth frame would equal the first, so the
  // cycle repeats without a doubled picture.
  const double phase = static_cast<double>(f) / kAnimFrames;
  const Figure fig = CharacterFigure(character);
  const int x = kAnimW / 2, ground = 132, height = 96;
  switch (kind) {
    case 0: {  // Strength: the barbell from the shoulders up and down again
      Canvas8 c = Backdrop("STRENGTH", Hue::Red);
      Pose p;
      p.view = View::Front;
      // Eases from 0 at frame 0 to about 0.99 at frames 7 and 8 and back, driving arms, elbows,
      // face and barbell together.
      const double up = 0.5 - 0.5 * std::cos(2 * kPi * phase);
      p.armNear = p.armFar = 100 + 75 * up;
      p.elbowNear = p.elbowFar = 80 * (1 - up);
      p.legNear = 8, p.legFar = -8;
      p.expression = up > 0.6 ? Expression::Angry : Expression::Neutral;
      DrawFigure(c, x, ground, height, fig, p);
      // The bar has to keep up with the hands: it sits at row 132 - 69 = 63 in frame 0 and at row
      // 26 in frame 7. Changing the arm angles or the height means retuning 72 and 38.
      Barbell(c, x - 52, x + 52, ground - height * 72 / 100 - static_cast<int>(38 * up));
      return c;
    }
    case 1: {  // Speed: running on a treadmill
      Canvas8 c = Backdrop("SPEED", Hue::Green);
      c.FillRect(Rect{20, ground, 128, 8}, Grey(3));
      for (int k = 0; k < 8; ++k) {
        // The marks move 64 pixels per cycle, four whole gaps of 16, so they line up again when
        // the animation restarts. The remainder brings a mark that leaves the belt's right end
        // back in at column 20.
        const int sx = 20 + (k * 16 + static_cast<int>(16 * phase * 4)) % 128;
        c.Line(sx, ground + 1, sx, ground + 6, Grey(9));
      }
      c.Line(140, ground, 150, ground - 50, Grey(8), 3);
      DrawFigure(c, x, ground, height, fig, RunPose(phase));
      return c;
    }
    case 2: {  // Endurance: skipping a rope
      Canvas8 c = Backdrop("ENDURANCE", Hue::Violet);
      Pose p = StandPose();
      p.view = View::Front;
      p.armNear = p.armFar = 35, p.elbowNear = p.elbowFar = 60;
      const double a = 2 * kPi * phase;
      // The clamp keeps the feet on the ground through the second half of the cycle, where the
      // sine is negative.
      p.lift = 0.1 * std::max(0.0, std::sin(a));
      DrawFigure(c, x, ground, height, fig, p);
      const int hands = ground - height / 2;
      // The rope is two straight pieces from the hands at row 84 to a middle point that swings
      // from row 144 in frame 0 up to row 26 in frame 7.
      const int rope = hands + static_cast<int>(std::cos(a) * 60);
      c.Line(x - 30, hands, x, rope, Shade(Hue::Yellow, 7), 2);
      c.Line(x, rope, x + 30, hands, Shade(Hue::Yellow, 7), 2);
      return c;
    }
    // Takes kind 3 and any other value, so every path returns a canvas.
    default: {  // Weapons: a throw, the star flying off
      Canvas8 c = Backdrop("WEAPONS", Hue::Orange);
      DrawFigure(c, x - 30, ground, height, fig, ThrowPose(phase));
      // The star first shows in frame 8, at (80, 47), and reaches (160, 63) in frame 14. The
      // target is painted after it and covers the part that overlaps.
      if (phase >= 0.5) {
        const int sx = x - 10 + static_cast<int>((phase - 0.5) * 2 * 100);
        DrawStar(c, sx, ground - height + 10 + static_cast<int>((phase - 0.5) * 40), 8, Shade(Hue::Yellow, 8));
      }
      c.FillRect(Rect{150, 50, 12, 60}, Shade(Hue::Red, 5));
      c.DrawCircle(156, 80, 5, kWhite, 2);
      return c;
    }
  }
}

Canvas8 WeaponIcon() {
  Canvas8 c(20, 20, kTransparent);
  DrawStar(c, 10, 10, 9, Shade(Hue::Yellow, 8));
  // Has to follow the star, since it works on the pixels already drawn.
  c.Outline(kTransparent, kBlack);
  return c;
}

Canvas8 PillIcon() {
  Canvas8 c(20, 20, kTransparent);
  c.FillEllipse(Rect{1, 6, 18, 9}, Shade(Hue::Red, 6));
  c.FillEllipse(Rect{10, 6, 9, 9}, kWhite);
  // Squares off the left side of the white ellipse, so the two colours meet in a straight edge at
  // column 10.
  c.FillRect(Rect{10, 6, 4, 9}, kWhite);
  c.Outline(kTransparent, kBlack);
  return c;
}

Canvas8 PillFrame(int f) {
  Canvas8 c = Backdrop("POWER PILL", Hue::Pink);
  const double a = 2 * kPi * f / kAnimFrames;
  const double cx = kAnimW / 2.0, cy = 75, len = 44, r = 16;
  // Flattening the vertical part to 0.4 makes the turn look tilted: the half length is 44 across
  // but at most 17.6 up or down.
  const double dx = std::cos(a) * len, dy = std::sin(a) * len * 0.4;
  c.Stroke(cx - dx, cy - dy, cx, cy, 2 * r, Shade(Hue::Red, 6));
  c.Stroke(cx, cy, cx + dx, cy + dy, 2 * r, kWhite);
  for (int k = 0; k < 4; ++k) {
    // Four stars a quarter turn apart, circling at twice the pill's speed; two whole turns per
    // cycle bring them back to their starting places.
    const double s = a * 2 + k * kPi / 2;
    DrawStar(c, static_cast<int>(cx + std::cos(s) * 62), static_cast<int>(cy + std::sin(s) * 40), 5,
             Shade(Hue::Yellow, 9), 4);
  }
  return c;
}

Canvas8 JuiceFrame(int f) {
  Canvas8 c = Backdrop("ENERGY JUICE", Hue::Lime);
  const Rect bottle{kAnimW / 2 - 25, 40, 50, 88};
  c.FillRect(Rect{bottle.x + 17, 24, 16, 18}, Grey(12));
  c.FillRect(Rect{bottle.x + 15, 18, 20, 8}, Shade(Hue::Red, 5));
  c.FillRect(bottle, Grey(13));
  // The cast drops the fraction, so the level moves between 57 and 63.
  const int level = 60 + static_cast<int>(std::sin(2 * kPi * f / kAnimFrames) * 4);
  c.FillRect(Rect{bottle.x + 3, bottle.y + bottle.h - level, bottle.w - 6, level - 3}, Shade(Hue::Orange, 6));
  for (int k = 0; k < 5; ++k) {
    // The remainder is at most level - 7, which keeps each bubble's centre below the surface. In
    // frame 0 the level is 60 and the surface is row 68; the last bubble has 52 % 54 = 52 and sits
    // at row 122 - 52 = 70.
    const int by = bottle.y + bottle.h - 6 - ((f * 5 + k * 13) % (level - 6));
    c.DrawCircle(bottle.x + 10 + k * 7, by, 2, Shade(Hue::Yellow, 10));
  }
  c.DrawRect(bottle, Grey(6), 2);
  Caption(c, kAnimW / 2, 92, "JUICE", kWhite, Shade(Hue::Orange, 2), 1, Align::Centre);
  return c;
}

void Generate(const Tree& tree) {
  const auto menu = tree.ProgramDir() / "menu";
  std::vector<MbmFrame> shop;
  shop.push_back(MakeFrame(Cell(false), FrameKind::Plain));
  shop.push_back(MakeFrame(Cell(true), FrameKind::Plain));
  shop.push_back(MakeFrame(InfoPanel(), FrameKind::Plain));
  shop.push_back(MakeFrame(ExitButton(false), FrameKind::Plain));
  shop.push_back(MakeFrame(ExitButton(true), FrameKind::Plain));
  shop.push_back(MakeFrame(Pattern(64, Shade(Hue::Blue, 1), Shade(Hue::Blue, 3), 16), FrameKind::Plain));
  shop.push_back(MakeFrame(Pattern(32, Shade(Hue::Teal, 1), Shade(Hue::Teal, 3), 8), FrameKind::Plain));
  WriteMbm(menu / "shop1.mbm", shop, true, Storage::Packed);

  // Pill frames take places 0-14, juice frames 15-29 and the icon 30.
  std::vector<MbmFrame> items;
  for (int f = 0; f < kAnimFrames; ++f) items.push_back(MakeFrame(PillFrame(f), FrameKind::Brvd));
  for (int f = 0; f < kAnimFrames; ++f) items.push_back(MakeFrame(JuiceFrame(f), FrameKind::Brvd));
  items.push_back(MakeFrame(PillIcon(), FrameKind::Trle));
  WriteMbm(menu / "shop2.mbm", items, true, Storage::Packed);

  for (int ch = 0; ch < 6; ++ch) {
    std::vector<MbmFrame> frames;
    // A frame's place is kind * 15 + f, so frame 3 of kind 2 is at 33; the icon follows at 60.
    for (int kind = 0; kind < 4; ++kind)
      for (int f = 0; f < kAnimFrames; ++f) frames.push_back(MakeFrame(TrainerFrame(ch, kind, f), FrameKind::Brvd));
    frames.push_back(MakeFrame(WeaponIcon(), FrameKind::Trle));
    WriteMbm(menu / (std::string(kTrainerFiles[static_cast<std::size_t>(ch)]) + ".mbm"), frames, true, Storage::Packed);
  }
}

const Registrar reg("shop", Generate);

}  // namespace
