// Pictures of Computer Throw in the data folder's "comp": the scenery
// (backdrop, skyline, grandstand, fence, track, lamps and banner), the pipe
// that marks the line, gulls, burning drums, clouds, the flying, crashing and
// dropped computer and its shadow, signs and distance markers, the angle
// meter, the judge, the title animation and the event palette; the loading
// picture in the video folder; and the status panel of the athletics events
// ("dog\statnew.bmp"), which Duriv Udo and Zodi Vivida Ruru share.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/throw_art.h"

namespace {

using namespace datagen::picturekit;
namespace art = datagen::throwart;

// Gives each canvas the row -1 palette, so the drawing code can work in palette indices alone.
// Without a fill it starts as kClear, which stays wherever nothing is drawn; solid pictures pass
// an ink instead.
Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kClear) {
  Canvas8 c(w, h, fill);
  c.palette = art::EventPalette(-1);
  return c;
}

void Write(const datagen::Tree& tree, const char* name, const std::vector<MbmFrame>& frames) {
  datagen::WriteMbm(tree.DataDir() / "comp" / name, frames, true);
}

// --- Scenery: misc.mbm ---------------------------------------------------

Canvas8 Backdrop() {
  Canvas8 c = NewCanvas(64, 400, 0);
  constexpr int kHorizon = 270;
  for (int y = 0; y < kHorizon; ++y)
    c.HLine(0, 63, y, static_cast<std::uint8_t>(art::kSkyFirst + y * art::kSkyCount / kHorizon));
  c.VGradient(Rect{0, kHorizon, 64, 400 - kHorizon}, Shade(Hue::Green, 5), Shade(Hue::Green, 2));
  return c;
}

// Distant buildings in the haze of the sky, with a few lit windows.
Canvas8 Skyline(int w, int h, std::uint32_t seed, bool towers) {
  // Buildings are placed left to right until they pass the right edge. The height calls next with
  // h - 70 or h / 2, which must be above zero because next divides by it, so towers need h over
  // 70. At h = 150 without towers, a building is 30 to 104 high.
  Canvas8 c = NewCanvas(w, h);
  std::uint32_t s = seed;
  const auto next = [&](int n) {
    // The unsigned product wraps by definition, so a seed gives the same skyline on every run. The
    // upper bits are used because the lowest bits of such a generator repeat after a few steps.
    // One extra or reordered call to next changes the buildings and windows after it.
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 16) % static_cast<std::uint32_t>(n));
  };
  // The haze mound runs past the left, right and bottom edges, so just its top shows, and it goes
  // down first to lie behind the buildings.
  c.FillEllipse(Rect{-w / 4, h - 40, w + w / 2, 90}, art::kHazeFirst + 1);
  for (int x = 0; x < w;) {
    const int bw = 24 + next(30), bh = (towers ? 60 : 30) + next(towers ? h - 70 : h / 2);
    const std::uint8_t ink = static_cast<std::uint8_t>(art::kHazeFirst + next(3));
    c.FillRect(Rect{x, h - bh, bw - 2, bh}, ink);
    if (towers && bw > 40) c.Line(x + bw / 2, h - bh, x + bw / 2, h - bh - 18, ink, 2);
    for (int wy = h - bh + 6; wy < h - 6; wy += 9)
      for (int wx = x + 4; wx < x + bw - 6; wx += 7)
        if (next(5) == 0) c.FillRect(Rect{wx, wy, 3, 4}, Shade(Hue::Yellow, 8));
    x += bw;
  }
  return c;
}

// The grandstand with its crowd.
Canvas8 Grandstand() {
  Canvas8 c = NewCanvas(268, 103);
  c.FillRect(Rect{0, 8, 268, 95}, Grey(5));
  c.FillRect(Rect{0, 0, 268, 10}, Shade(Hue::Blue, 3));
  for (int x = 10; x < 268; x += 64) c.FillRect(Rect{x, 10, 4, 60}, Grey(9));
  for (int row = 0; row < 6; ++row) {
    const Rect tier{0, 14 + row * 10, 268, 10};
    c.HLine(0, 267, tier.y + 9, Grey(3));
    const std::uint8_t inks[] = {Shade(Hue::Red, 6),
                                 Shade(Hue::Yellow, 7),
                                 Shade(Hue::Blue, 7),
                                 datagen::Skin(1),
                                 datagen::Skin(2),
                                 Shade(Hue::Green, 6),
                                 Grey(14)};
    c.Speckle(Rect{tier.x, tier.y + 1, tier.w, 6}, inks, 45, 100u + static_cast<std::uint32_t>(row));
  }
  c.FillRect(Rect{0, 76, 268, 27}, Shade(Hue::Sand, 4));
  // Four panels of 67 pixels fill the 268 exactly.
  for (int x = 0; x < 268; x += 67) {
    c.DrawRect(Rect{x + 4, 80, 59, 18}, Shade(Hue::Sand, 7));
  }
  return c;
}

Canvas8 Track() {
  Canvas8 c = NewCanvas(160, 77, Shade(Hue::Red, 4));
  c.FillRect(Rect{0, 0, 160, 5}, Grey(14));
  for (int y = 22; y < 77; y += 18) c.FillRect(Rect{0, y, 160, 2}, Grey(13));
  const std::uint8_t grit[] = {Shade(Hue::Red, 3), Shade(Hue::Red, 5)};
  c.Speckle(Rect{0, 5, 160, 72}, grit, 12, 7);
  return c;
}

Canvas8 Fence() {
  Canvas8 c = NewCanvas(147, 171);
  // Each line goes 165 pixels across and 165 down, a slant of 45 degrees. The loop begins left of
  // the canvas because those lines fill its left side: the first runs from -171 to -6, just short
  // of the edge.
  for (int d = -171; d < 147 + 171; d += 14) {
    c.Line(d, 4, d + 165, 169, Grey(10));
    c.Line(d, 169, d + 165, 4, Grey(10));
  }
  c.FillRect(Rect{0, 0, 147, 4}, Grey(6));
  c.FillRect(Rect{0, 86, 147, 3}, Grey(6));
  c.FillRect(Rect{0, 0, 5, 171}, Grey(4));
  return c;
}

Canvas8 Floodlight() {
  Canvas8 c = NewCanvas(80, 44);
  c.FillRect(Rect{36, 0, 8, 14}, Grey(4));
  c.FillRect(Rect{4, 14, 72, 22}, Grey(3));
  for (int i = 0; i < 4; ++i) c.FillCircle(14 + 17 * i, 25, 6, Shade(Hue::Yellow, 9));
  return c;
}

Canvas8 Banner() {
  Canvas8 c = NewCanvas(180, 40);
  c.Line(10, 0, 10, 8, Grey(6));
  c.Line(169, 0, 169, 8, Grey(6));
  datagen::DrawLabelledBox(c, Rect{0, 8, 180, 30}, Shade(Hue::Violet, 4), Shade(Hue::Yellow, 7), Shade(Hue::Yellow, 9),
                           "COMPUTER THROW", 1);
  return c;
}

std::vector<MbmFrame> Misc() {
  // The order of the pushes fixes the frame numbers, so the floodlight stands twice, as frames 8
  // and 10 counted from 1. Dropping or moving one entry renumbers those after it.
  std::vector<MbmFrame> f;
  f.push_back(Frame(Backdrop(), FrameKind::Plain));
  f.push_back(Frame(Skyline(372, 150, 3, false)));
  f.push_back(Frame(Skyline(400, 194, 5, true)));
  f.push_back(Frame(Skyline(300, 150, 9, false)));
  f.push_back(Frame(Grandstand()));
  f.push_back(Frame(Track(), FrameKind::Plain));
  f.push_back(Frame(Fence()));
  f.push_back(Frame(Floodlight()));
  f.push_back(Frame(Banner()));
  f.push_back(Frame(Floodlight()));
  return f;
}

// --- The line, gulls, drums, clouds --------------------------------------

std::vector<MbmFrame> Pipe() {
  std::vector<MbmFrame> f;
  for (int k = 0; k < 5; ++k) {
    Canvas8 c = NewCanvas(60, 45);
    const std::array<datagen::Point, 4> line = {{{18, 44}, {26, 44}, {40, 26}, {32, 26}}};
    c.FillPolygon(line, Grey(15));
    c.FillRect(Rect{44, 8, 4, 30}, Grey(5));
    for (int s = 0; s < 4; ++s) c.FillRect(Rect{40, 12 + 5 * s, 12, 5}, s % 2 ? Grey(15) : Shade(Hue::Red, 6));
    // The lamp brightens and dims: glow runs 2, 1, 0, 1, 2, giving shades 4, 6, 8, 6, 4.
    const int glow = std::abs(2 - k);
    c.FillCircle(46, 5, 4, Shade(Hue::Red, 4 + 2 * (2 - glow)));
    f.push_back(Frame(c));
  }
  return f;
}

// A gull facing right (turn 1) or left (-1), squeezed while it turns.
Canvas8 Gull(double turn, double flap) {
  Canvas8 c = NewCanvas(40, 26);
  const double cx = 20, cy = 14, dir = turn;
  // A flap of 1 is one full wing beat. The wing tips use the absolute turn and just draw in as the
  // gull turns, while the body keeps at least 0.35 of its width, so it does not vanish when seen
  // end-on.
  const double wing = 10 * std::sin(flap * 2 * kPi);
  c.Stroke(cx - 2 * dir, cy, cx - 14 * std::abs(dir) - 1, cy - wing - 4, 3, Grey(9));
  c.Stroke(cx + 2 * dir, cy, cx + 14 * std::abs(dir) + 1, cy - wing - 4, 3, Grey(10));
  c.FillOval(cx, cy, 8 * std::max(0.35, std::abs(dir)), 4, Grey(15));
  c.FillDisc(cx + 8 * dir, cy - 2, 3, Grey(15));
  // Rect grows to the right, so a beak pointing left is moved back by its 3 pixel width: x is 30
  // to 32 facing right, 7 to 9 facing left.
  c.FillRect(Rect{static_cast<int>(cx + 10 * dir) - (dir < 0 ? 3 : 0), static_cast<int>(cy) - 2, 3, 2},
             Shade(Hue::Orange, 6));
  return c;
}

// The straight runs hold one wing beat in nine frames, the turns two in thirteen. Turn frame i
// uses (i + 1) / 13, so it begins already off the straight pose (0.97) and ends fully reversed,
// ready for the next run.
std::vector<MbmFrame> Gulls() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 9; ++i) f.push_back(Frame(Gull(1, i / 9.0)));                                 // 1..9 right
  for (int i = 0; i < 13; ++i) f.push_back(Frame(Gull(std::cos(kPi * (i + 1) / 13.0), i / 6.5)));   // 10..22
  for (int i = 0; i < 9; ++i) f.push_back(Frame(Gull(-1, i / 9.0)));                                // 23..31 left
  for (int i = 0; i < 13; ++i) f.push_back(Frame(Gull(-std::cos(kPi * (i + 1) / 13.0), i / 6.5)));  // 32..44
  return f;
}

Canvas8 Drum(int phase, bool second) {
  Canvas8 c = NewCanvas(50, 80);
  const std::uint8_t rust = second ? Shade(Hue::Blue, 3) : Shade(Hue::Brown, 4);
  c.FillRect(Rect{7, 40, 36, 40}, rust);
  c.FillRect(Rect{7, 48, 36, 3}, Grey(3));
  c.FillRect(Rect{7, 66, 36, 3}, Grey(3));
  // Each flame is three steps ahead of its left neighbour, and % 10 makes the heights repeat after
  // ten phases. Height h is 16 to 36; centring the outer oval at 40 - h / 2 keeps its foot on the
  // rim at y = 40.
  for (int i = 0; i < 5; ++i) {
    const double t = (phase + i * 3) % 10 / 10.0;
    const double x = 12 + i * 6.5 + 3 * std::sin((phase + i) * 1.3);
    const double h = 16 + 20 * std::sin(kPi * t);
    c.FillOval(x, 40 - h / 2, 5, h / 2, Shade(Hue::Orange, 6));
    c.FillOval(x, 42 - h / 4, 2.5, h / 4, Shade(Hue::Yellow, 8));
  }
  return c;
}

std::vector<MbmFrame> Drums() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 10; ++i) f.push_back(Frame(Drum(i, false)));
  for (int i = 0; i < 10; ++i) f.push_back(Frame(Drum(i, true)));
  return f;
}

std::vector<MbmFrame> Clouds() {
  std::vector<MbmFrame> f;
  const int sizes[3][2] = {{120, 50}, {150, 60}, {100, 40}};
  for (const auto& s : sizes) {
    Canvas8 c = NewCanvas(s[0], s[1]);
    art::DrawPuff(c, s[0] / 2.0, s[1] * 0.58, s[1] * 0.38, Grey(15), Grey(12));
    art::DrawPuff(c, s[0] * 0.27, s[1] * 0.66, s[1] * 0.26, Grey(15), Grey(12));
    art::DrawPuff(c, s[0] * 0.74, s[1] * 0.66, s[1] * 0.28, Grey(15), Grey(12));
    f.push_back(Frame(c));
  }
  return f;
}

// --- The computer and its shadow -----------------------------------------

std::vector<MbmFrame> Computer() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 50; ++i) {  // 1..50: tumbling
    Canvas8 c = NewCanvas(64, 56);
    // Fifty steps of 7.2 degrees make 360, so the last frame leads back into the first. The centre
    // (32, 28) is repeated as kComputerCentreX and kComputerCentreY in throw_throwers.cpp to aim
    // the follow-through, so both places must change together.
    art::DrawComputer(c, 32, 28, 40, 7.2 * i);
    f.push_back(Frame(c));
  }
  for (int i = 0; i < 40; ++i) {  // 51..90: the crash
    const double u = i / 39.0;
    Canvas8 c = NewCanvas(100, 56);
    // The wobble fades with 1 - u and is nothing at the last frame, leaving the wreck level.
    // Damage is full from a third of the way, at i = 13.
    art::DrawComputer(c, 50, 38, 40, 8 * std::sin(u * 9) * (1 - u), std::min(1.0, u * 3));
    if (u < 0.7) {
      for (int p = 0; p < 8; ++p) {
        const double a = kPi * (0.1 + 0.8 * p / 7.0), r = 8 + 48 * u;
        c.FillRect(
            Rect{static_cast<int>(50 + r * std::cos(a)) - 2, static_cast<int>(40 - r * std::sin(a) * 0.8) - 2, 4, 3},
            p % 2 ? Shade(Hue::Sand, 6) : Shade(Hue::Yellow, 9));
      }
    }
    art::DrawPuff(c, 50, 22 - 8 * u, 6 + 10 * std::sin(kPi * std::min(1.0, u * 1.2)), Grey(9), Grey(6));
    f.push_back(Frame(c));
  }
  for (int i = 0; i < 22; ++i) {  // 91..112: dropped at the line, in a cloud of dust
    const double u = i / 21.0;
    Canvas8 c = NewCanvas(220, 280);
    // Squaring fall speeds the drop up like gravity: y goes 110, 145, 250 at fall 0, 0.5, 1.
    // Landing comes at u = 0.35, so i = 8 is the first frame on the ground and the first with full
    // damage. The dust starts one frame earlier and is drawn over the computer.
    const double fall = std::min(1.0, u / 0.35);
    art::DrawComputer(c, 70 + 20 * fall, 110 + 140 * fall * fall, 40, 50 * fall, u > 0.35 ? 1 : 0);
    if (u > 0.3) {
      const double d = (u - 0.3) / 0.7;
      art::DrawPuff(c, 70, 220 - 20 * d, 30 + 40 * std::sin(kPi * std::min(1.0, d * 1.3)), Shade(Hue::Sand, 7),
                    Shade(Hue::Sand, 4));
      if (d < 0.8) datagen::DrawStar(c, 110, 200, static_cast<int>(8 + 14 * d), Shade(Hue::Yellow, 9));
    }
    f.push_back(Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Shadow() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 50; ++i) {
    Canvas8 c = NewCanvas(64, 30);
    // Uses the tumbling computer's 7.2 degrees a frame, so shadow i fits computer i: half width 22
    // when it is level, near 14 when it is on its side. Change both steps together.
    const double rx = 14 + 8 * std::abs(std::cos(7.2 * i * kPi / 180));
    c.FillOval(32, 26, rx, 3, Grey(3));
    f.push_back(Frame(c));
  }
  return f;
}

// --- Signs, markers, meter -----------------------------------------------

std::vector<MbmFrame> Signs() {
  std::vector<MbmFrame> f;
  const char* ads[5] = {"ZEMBRAK", "CRASH TEST", "BYTE HARD", "NO REFUNDS", "CATCH IT!"};
  const Hue hues[5] = {Hue::Blue, Hue::Red, Hue::Green, Hue::Violet, Hue::Orange};
  for (int k = 0; k < 5; ++k) {
    Canvas8 c = NewCanvas(200, 52);
    datagen::DrawLabelledBox(c, Rect{0, 0, 200, 52}, Shade(hues[k], 4), Grey(15), Grey(15), ads[k], 2);
    f.push_back(Frame(c));
  }
  // 6..23: markers on the track edge, labelled with the distance a landing
  // next to them measures.
  for (int k = 0; k < 18; ++k) {
    Canvas8 c = NewCanvas(40, 28);
    // Runs from 220 to 1750 cm. All values are multiples of 10, so one decimal loses nothing: 310
    // gives 310 / 100 = 3 and 310 % 100 / 10 = 1, hence 3.1.
    const int cm = 220 + 90 * k;
    char label[16];
    std::snprintf(label, sizeof label, "%d.%d", cm / 100, cm % 100 / 10);
    c.FillRect(Rect{18, 18, 4, 10}, Grey(6));
    datagen::DrawLabelledBox(c, Rect{0, 0, 40, 19}, Grey(15), Grey(3), Grey(1), label, 1);
    f.push_back(Frame(c));
  }
  // 24..31: barrier boards.
  const char* boards[8] = {"FLOPPY", "MEGA", "RAM", "BOOT", "LOG OFF", "CTRL", "ALT", "DEL"};
  for (int k = 0; k < 8; ++k) {
    Canvas8 c = NewCanvas(90, 28);
    datagen::DrawLabelledBox(c, Rect{0, 0, 90, 28}, Shade(k % 2 ? Hue::Teal : Hue::Pink, 4), Grey(15), Grey(15),
                             boards[k], 1);
    f.push_back(Frame(c));
  }
  return f;
}

// The bands follow the angles drawn in Meter: cells 0..3 show 0 degrees, 4 and 5 show 30 and 40, 6
// and 7 show 50 and 60, 8 and 9 show 70 and 90.
std::uint8_t CellInk(int m) {
  if (m <= 3) return Grey(10);
  if (m <= 5) return Shade(Hue::Lime, 7);
  if (m <= 7) return Shade(Hue::Yellow, 7);
  return Shade(Hue::Red, 6);
}

std::vector<MbmFrame> Meter() {
  std::vector<MbmFrame> f;
  // 1..10: the lit cell of the meter's value, with its angle drawn as a line.
  for (int m = 0; m < 10; ++m) {
    // The canvas spans all ten cells though one is drawn, so every value can use the same
    // position. Cells are 12 wide but 11 apart, so neighbours share an outline column; the last
    // ends at 99 + 12 = 111 of 112.
    Canvas8 c = NewCanvas(112, 20);
    c.FillRect(Rect{m * 11 + 1, 1, 10, 18}, CellInk(m));
    c.DrawRect(Rect{m * 11, 0, 12, 20}, Grey(15));
    // Cell 9 would come out at 80 by the formula, so it has a case of its own.
    const double deg = m <= 3 ? 0 : m == 9 ? 90 : 10 * m - 10;
    const double a = deg * kPi / 180;
    c.Stroke(m * 11 + 2, 17, m * 11 + 2 + 8 * std::cos(a), 17 - 14 * std::sin(a), 1.5, Grey(0));
    f.push_back(Frame(c));
  }
  Canvas8 back = NewCanvas(120, 34, Grey(2));
  back.DrawRect(Rect{0, 0, 120, 34}, Grey(12));
  datagen::DrawText(back, 60, 0, "ANGLE", Style(Grey(15)));
  // The dark cells match the lit ones when a lit frame lies 4 pixels in and 11 down: its y 1..18
  // becomes 12..29.
  for (int m = 0; m < 10; ++m) back.FillRect(Rect{4 + m * 11 + 2, 12, 8, 18}, Grey(4));
  f.push_back(Frame(back, FrameKind::Plain));
  return f;
}

// --- The judge -----------------------------------------------------------

datagen::Figure JudgeFigure() {
  datagen::Figure j = datagen::CharacterFigure(0);
  j.inks.shirt = Grey(15);
  j.inks.shirtDark = Grey(11);
  j.inks.shirtLight = Grey(15);
  j.inks.trousers = Grey(1);
  j.inks.trousersDark = Grey(0);
  j.inks.hair = Grey(3);
  j.inks.hairDark = Grey(1);
  j.beard = false;
  j.glasses = true;
  j.girth = 1.05;
  return j;
}

std::vector<MbmFrame> Judge() {
  datagen::JudgeLayout l;
  // hipX must be set before the next line, which places the carried rectangle from it. The board
  // is centred at boardX + boardWidth / 2 = 22 + 38 = 60, so changing one of these means changing
  // the other.
  l.width = 130, l.height = 165, l.hipX = 65, l.feet = 160, l.figureHeight = 100;
  l.carried = Rect{l.hipX - 30, 96, 30, 16}, l.carriedInk = Grey(14);
  l.rise = 22;
  // The game writes the distance on the board's face, centred 60 pixels in.
  l.boardX = 22, l.boardWidth = 76, l.boardLow = 104, l.boardLift = 76;
  return datagen::JudgeFrames(JudgeFigure(), art::EventPalette(-1), l);
}

// --- Title ---------------------------------------------------------------

Canvas8 Title(int frame) {
  Canvas8 c = NewCanvas(300, 300);
  datagen::DrawText(c, 150, 30, "COMPUTER", Style(Shade(Hue::Yellow, 8), 5, datagen::Align::Centre, Grey(0)));
  datagen::DrawText(c, 150, 220, "THROW", Style(Shade(Hue::Yellow, 8), 6, datagen::Align::Centre, Grey(0)));
  // Steps of 22.5 degrees bring frame 16 back to frame 0, which is why icon1.mbm asks for 16
  // frames; icon2.mbm takes the single upright one.
  art::DrawComputer(c, 150, 150, 90, 22.5 * frame);
  return c;
}

std::vector<MbmFrame> TitleFrames(int count) {
  std::vector<MbmFrame> f;
  for (int i = 0; i < count; ++i) f.push_back(Frame(Title(i)));
  return f;
}

// --- Loading picture and status panel ------------------------------------

void Loading(const datagen::Tree& tree) {
  Canvas8 c = NewCanvas(532, 404, 0);
  c.palette[2] = datagen::Rgb{255, 170, 30};  // the progress fill
  for (int y = 0; y < 300; ++y)
    c.HLine(0, 531, y, static_cast<std::uint8_t>(art::kSkyFirst + y * art::kSkyCount / 300));
  c.FillRect(Rect{0, 300, 532, 104}, Shade(Hue::Red, 4));
  c.FillRect(Rect{0, 300, 532, 4}, Grey(14));
  const datagen::Figure thrower = datagen::CharacterFigure(2);
  // 0.55 lies just past 0.5, where throw_throwers.cpp goes from wind-up to follow-through, so the
  // pose suits a computer already in the air.
  datagen::Pose p = datagen::ThrowPose(0.55);
  datagen::DrawFigure(c, 180, 360, 160, thrower, p);
  art::DrawComputer(c, 330, 140, 70, -25);
  for (int k = 0; k < 4; ++k) c.Stroke(250 - 25 * k, 175 + 10 * k, 290 - 25 * k, 160 + 10 * k, 2, Grey(15));
  datagen::DrawText(c, 266, 20, "COMPUTER THROW", Style(Shade(Hue::Yellow, 8), 4, datagen::Align::Centre, Grey(1)));
  datagen::DrawText(c, 266, 370, "event 1", Style(Grey(15), 2));
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading1.mbm", std::vector<MbmFrame>{Frame(c, FrameKind::Plain)},
                    false);
}

void EventPictures(const datagen::Tree& tree) {
  datagen::IndexedImage swatch(16, 16);
  {
    Canvas8 c = NewCanvas(16, 16, 0);
    // Pixel (i % 16, i / 16) holds ink i, so the picture uses all 256 palette entries once: ink
    // 234, the top of the sky, sits at (10, 14).
    for (int i = 0; i < 256; ++i) c.SetPixel(i % 16, i / 16, static_cast<std::uint8_t>(i));
    swatch = datagen::ToIndexedImage(c);
  }
  datagen::WriteFile(tree.DataDir() / "comp" / "palette.bmp", datagen::EncodeBmp8(swatch));
  Write(tree, "misc.mbm", Misc());
  Write(tree, "pipe.mbm", Pipe());
  Write(tree, "gull1.mbm", Gulls());
  Write(tree, "drum.mbm", Drums());
  Write(tree, "cloud.mbm", Clouds());
  Write(tree, "comp.mbm", Computer());
  Write(tree, "shadow.mbm", Shadow());
  Write(tree, "sign.mbm", Signs());
  Write(tree, "meter.mbm", Meter());
  Write(tree, "judge.mbm", Judge());
  Write(tree, "icon1.mbm", TitleFrames(16));
  Write(tree, "icon2.mbm", TitleFrames(1));
  Loading(tree);
}

// Four player columns: a face box, the first bar slot, room for the name;
// the game draws the names, bars and faces.
void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c(640, 80, Shade(Hue::Blue, 1));
  c.palette = datagen::StandardPalette();
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    // The first column starts at 0, not 9 - 7 = 2, so its frame spans x = 2 to 155; the last spans
    // 484 to 637 of 640. The 67 pixel slots stay inside these frames.
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.DrawRect(Rect{left + 2, 2, 154, 76}, Shade(Hue::Blue, 5));
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(2));
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(9));
    c.FillRect(Rect{kSlotX[p], 2, 67, 18}, Grey(1));
    c.DrawRect(Rect{kSlotX[p], 2, 67, 18}, Grey(10));
  }
  datagen::WriteFile(tree.DataDir() / "dog" / "statnew.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

// Nothing here calls the two functions; these objects hand them over, each under its own name,
// with the shared panel apart from the event's pictures.
const datagen::Registrar pictures("event-throw-pictures", EventPictures);
const datagen::Registrar panel("event-status-panel-dog", StatusPanel);

}  // namespace
