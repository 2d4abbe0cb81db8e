// Pictures of Rodudir Avovo in the data folder's "jc": the arena as a block
// picture in the projected coordinates the game draws it in (sand floor
// with its lines, a grass margin, a track and the stands full of people),
// the cannon at the arena's far left with its firing animation (opaque: each
// frame carries the arena under it), the fence along the two front edges,
// the falling objects with their shadow and the explosion, the hit and daze
// stars, the hand icons (and Figure Skating's trick icon) and the intro
// animation; and the loading picture in the video folder.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace {

using namespace datagen::picturekit;
namespace arena = datagen::arena;

// The game's projection: screen x = cos a (x + y) + 351, y = sin a (x - y)
// - height + 433; the arena picture is drawn 40 rows up from it.
const double kCos = std::cos(0.410152374218), kSin = std::sin(0.410152374218);
// A picture row is the screen row less this lift, so screen row 433 is row 393 of the arena
// picture. ArenaAt adds the lift back and CannonFrame takes it off.
constexpr int kPictureLift = 40;
constexpr int kPictureWidth = 1500, kPictureHeight = 840;
// The cannon's rectangle in screen coordinates. The pad's centre (-165, 220) projects to about
// (401, 280), which is (109, 100) inside this rectangle, so the pad and the rectangle have to be
// moved together.
constexpr int kCannonX = 292, kCannonY = 180, kCannonWidth = 220, kCannonHeight = 202;
// Screen position of the fence canvas's top left corner; Fence subtracts it from each projected
// point.
constexpr int kFenceX = 316, kFenceY = 416;

double ScreenX(double x, double y) { return kCos * (x + y) + 351; }
// Height is subtracted because screen rows count downwards. On the ground the corner (529, 0)
// lands at about (836, 644), the lowest point of the floor, and (0, 349) at about (671, 294), the
// highest.
double ScreenY(double x, double y, double h = 0) { return kSin * (x - y) - h + 433; }

// The arena point under a picture pixel.
void ArenaAt(int px, int py, double* x, double* y) {
  // The projection solved backwards for height 0: s is x + y and d is x - y, so half their sum and
  // half their difference give the point. Pixel (351, 393) gives s = d = 0, the corner (0, 0).
  const double s = (px - 351) / kCos, d = (py + kPictureLift - 433) / kSin;
  *x = (s + d) / 2;
  *y = (s - d) / 2;
}

// The entry returned belongs to the event palette, so use it only on canvases from NewCanvas;
// Loading, which has another palette, asks its own canvas for inks.
std::uint8_t Ink(Rgb c) { return arena::ArenaInk(c); }

Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kClear) {
  Canvas8 c(w, h, fill);
  c.palette = arena::EventPalette();
  return c;
}

void Write(const datagen::Tree& tree, const char* name, const std::vector<MbmFrame>& frames) {
  datagen::WriteMbm(tree.DataDir() / "jc" / name, frames, true);
}

// Depends on nothing but the cell, so each run of the generator seats the same crowd. Unsigned
// overflow wraps by definition, and the shifts and the multiplication spread a small change of
// cell over the bits the caller picks from.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

// --- The arena ---------------------------------------------------------------

// Where the cannon stands, in arena units.
constexpr double kPadX = -165, kPadY = 220, kPadRadius = 80;

// The tests run from the floor outwards and the first match wins. The pad is tested before the
// grass, track and stands because it lies across the outer rings: its nearest point is 85 units
// from the floor, still on the track, and its centre is 165 units out, among the seats.
std::uint8_t ArenaPixel(int px, int py) {
  double x = 0, y = 0;
  ArenaAt(px, py, &x, &y);
  const double edge = std::min({x, y, 529 - x, 349 - y});
  // edge is the distance to the nearest side, negative outside the floor. Outside, it is set by
  // the larger overshoot in x or y, so the rings keep square corners.
  if (edge >= 0) {
    // The floor: sand in bands, white lines round the edge and the middle.
    if (edge < 4) return arena::kLine;
    const double cx = x - 265, cy = y - 175, r = std::sqrt(cx * cx + cy * cy);
    if (std::abs(r - 60) < 2.5 || std::abs(x - 265) < 1.5) return arena::kLine;
    if (r < 60) return arena::kSandMid;
    // Ten bands across the 529 units, 53 units each, with the even ones light: x = 100 is band 1
    // and gets the darker sand.
    return static_cast<int>(x / 53) % 2 ? arena::kSand : arena::kSandLight;
  }
  const double out = -edge;
  if (std::hypot(x - kPadX, y - kPadY) < kPadRadius) {
    return std::hypot(x - kPadX, y - kPadY) > kPadRadius - 5 ? arena::kMatYellow : arena::kWood;
  }
  if (out < 40) {
    // Mown grass, and coloured mats at the corners.
    const bool cornerX = x < 0 || x > 529, cornerY = y < 0 || y > 349;
    // The corners where both coordinates are too small or both too large are blue, the left and
    // right corners on the screen; the two mixed ones are red.
    if (cornerX && cornerY) return (x < 0) == (y < 0) ? arena::kMatBlue : arena::kMatRed;
    // The 1000 keeps the sum positive. Here x + y can fall to nearly -80, and as the cast
    // truncates towards zero, the stripes on both sides of zero would merge into one of double
    // width. Equal x + y means equal screen x, so the stripes run upright on the picture, about 20
    // pixels wide.
    return static_cast<int>((x + y + 1000) / 22) % 2 ? arena::kGrass : arena::kGrassLight;
  }
  if (out < 90) return std::abs(out - 65) < 1.2 ? arena::kLine : arena::kTrack;
  if (out < 96) return Ink({90, 90, 100});
  // The stands: rows of seats, people in 8 by 8 cells (a head over a body).
  const int row = static_cast<int>((out - 96) / 18);
  const std::uint8_t seat = row % 2 ? Ink({70, 80, 120}) : Ink({95, 105, 150});
  // Seat rows follow the arena's slanted edges, but people are laid out in picture pixels so that
  // they stay upright.
  const int cellX = px / 8, cellY = py / 8, inX = px % 8, inY = py % 8;
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(cellX), static_cast<std::uint32_t>(cellY));
  // About 62 cells in 100 are taken, and a person fills just the left half of the cell, leaving
  // the seat colour between neighbours.
  if (h % 100 < 62 && inX < 4) {
    static const Rgb kSkins[4] = {{250, 215, 180}, {225, 180, 140}, {180, 125, 85}, {110, 75, 50}};
    static const Rgb kShirts[8] = {{220, 40, 40},   {40, 90, 220},  {240, 210, 40}, {40, 170, 70},
                                   {240, 240, 240}, {230, 120, 30}, {150, 60, 190}, {30, 30, 30}};
    // Skin and shirt come from different bits of the hash, so the shirt does not follow from the
    // skin.
    return inY < 4 ? Ink(kSkins[(h >> 8) % 4]) : Ink(kShirts[(h >> 12) % 8]);
  }
  return seat;
}

Canvas8 ArenaPicture() {
  Canvas8 c = NewCanvas(kPictureWidth, kPictureHeight, 0);
  for (int py = 0; py < kPictureHeight; ++py)
    for (int px = 0; px < kPictureWidth; ++px) c.SetPixel(px, py, ArenaPixel(px, py));
  // A banner over the stands behind the far edges.
  datagen::DrawText(c, 760, 120, "RODUDIR AVOVO",
                    Style(Ink({250, 230, 60}), 5, datagen::Align::Centre, Ink({20, 20, 30})));
  return c;
}

// --- The cannon ----------------------------------------------------------------

Canvas8 CannonFrame(const Canvas8& picture, int frame) {
  // kCannonY is a screen row, so the crop starts at picture row 180 - 40 = 140. The piece of arena
  // then matches the background when the opaque frame is put at the cannon's screen position.
  Canvas8 c = picture.Cropped(Rect{kCannonX, kCannonY - kPictureLift, kCannonWidth, kCannonHeight});
  c.palette = arena::EventPalette();
  // Firing: frames 1..19 after the shot (the barrel kicks back, smoke
  // rises); frame 20 stands ready.
  const double t = frame >= 20 ? 1.0 : (frame - 1) / 19.0;
  // The kick dies away exponentially: 10 at frame 1, about 1.5 at frame 10 and 0.2 at frame 19.
  // Frame 20 is set to exactly 0. At frame 1 the breech is 8 pixels further left and 5 lower than
  // at rest.
  const double recoil = frame >= 20 ? 0 : 10 * std::exp(-4 * t);
  const double bx = 90 - recoil * 0.8, by = 130 + recoil * 0.5;  // the barrel's breech
  const double angle = -38 * kPi / 180;
  // Rows count downwards, so the negative angle points the barrel up and to the right; at rest the
  // muzzle is near (165, 72). Flash and smoke are placed from this point and follow the recoil.
  const double mx = bx + 95 * std::cos(angle), my = by + 95 * std::sin(angle);  // the muzzle
  // Wheels and carriage.
  c.FillEllipse(Rect{44, 138, 96, 30}, Ink({40, 30, 25}));
  c.FillRect(Rect{50, 122, 90, 26}, Ink({120, 80, 40}));
  c.DrawRect(Rect{50, 122, 90, 26}, Ink({60, 40, 20}), 2);
  // The narrower, lighter stroke over the wide one leaves a dark rim on both sides of the barrel.
  // The wheels come later so that they cover the carriage and the breech.
  c.Stroke(bx, by, mx, my, 30, Ink({60, 60, 70}));
  c.Stroke(bx, by, mx, my, 18, Ink({100, 100, 115}));
  c.FillDisc(mx, my, 15, Ink({40, 40, 50}));
  c.FillDisc(mx, my, 8, Ink({10, 10, 10}));
  for (const int wx : {60, 124}) {
    c.FillDisc(wx, 160, 22, Ink({80, 50, 25}));
    c.FillDisc(wx, 160, 16, Ink({150, 100, 50}));
    c.FillDisc(wx, 160, 5, Ink({60, 40, 20}));
  }
  if (frame < 20) {
    if (frame <= 4) {
      // The flash shrinks from radius 25 at frame 1 to 10 at frame 4.
      const double r = 30 - 5 * frame;
      c.FillDisc(mx + 18, my - 14, r, Ink({255, 230, 80}));
      c.FillDisc(mx + 18, my - 14, r * 0.6, Ink({255, 255, 220}));
    }
    for (int k = 0; k < 4; ++k) {
      // Each puff runs 0.12 ahead of the one before and is dropped once it passes 1. The fourth is
      // last seen at frame 13, where u is 0.99, and by frame 19 only the first is left.
      const double u = t + k * 0.12;
      if (u > 1) continue;
      const double sx = mx + 20 + 60 * u + 8 * k, sy = my - 20 - 90 * u - 6 * k;
      // u stays within 0 to 1, so the grey runs from 200 down to 140 and the blue part, 5 higher,
      // still fits a byte.
      const auto g = static_cast<std::uint8_t>(200 - static_cast<int>(60 * u));
      c.FillDisc(sx, sy, 8 + 22 * u, Ink({g, g, static_cast<std::uint8_t>(g + 5)}));
    }
  }
  return c;
}

// --- The fence -----------------------------------------------------------------

Canvas8 Fence() {
  Canvas8 c = NewCanvas(890, 280);
  const std::uint8_t board = Ink({235, 235, 240}), dark = Ink({150, 150, 165}), post = Ink({200, 40, 40});
  constexpr double kOut = 14, kHigh = 16;
  // Arena point and height to a pixel of this canvas.
  const auto at = [&](double x, double y, double h) {
    return std::array<double, 2>{ScreenX(x, y) - kFenceX, ScreenY(x, y, h) - kFenceY};
  };
  // The two ends must differ, since the post positions are divided by the length. The corners go
  // along the ground and back along the top, which keeps the outline from crossing itself.
  const auto run = [&](double x0, double y0, double x1, double y1) {
    const std::array<std::array<double, 2>, 4> quad = {at(x0, y0, 0), at(x1, y1, 0), at(x1, y1, kHigh),
                                                       at(x0, y0, kHigh)};
    c.FillPolygon(quad, board);
    const auto lo = at(x0, y0, kHigh * 0.5), hi = at(x1, y1, kHigh * 0.5);
    c.Stroke(lo[0], lo[1], hi[0], hi[1], 2, dark);
    const double length = std::hypot(x1 - x0, y1 - y0);
    for (double u = 0; u <= length; u += 36) {
      const double px = x0 + (x1 - x0) * u / length, py = y0 + (y1 - y0) * u / length;
      // Posts reach 2 units below the board and 4 above it.
      const auto b = at(px, py, -2), t = at(px, py, kHigh + 4);
      c.Stroke(b[0], b[1], t[0], t[1], 3, post);
    }
  };
  // With a post every 36 units, a side of 557 units has its last post at 540, short of the corner.
  // The second run begins at that corner with a post of its own, which covers the joint.
  run(-kOut, -kOut, 529 + kOut, -kOut);
  run(529 + kOut, -kOut, 529 + kOut, 349 + kOut);
  c.Outline(kClear, Ink({40, 40, 50}));
  return c;
}

// --- Falling objects, shadow and explosion ---------------------------------------

Canvas8 Javelin() {
  // The shaft leans right as it rises, and the metal point goes 3 pixels below the hot spot. The
  // outline comes last because it has to surround the finished shape.
  Canvas8 c = NewCanvas(130, 112);
  // Point down: the tip sits on the hot spot (65, 105).
  c.Stroke(65, 105, 92, 6, 3, Ink({200, 170, 110}));
  c.Stroke(80, 55, 84, 40, 4, Ink({200, 40, 40}));
  c.FillPolygon(std::array<std::array<double, 2>, 3>{{{62, 96}, {70, 98}, {65, 108}}}, Ink({210, 210, 225}));
  c.Outline(kClear, Ink({30, 30, 30}));
  return c;
}

Canvas8 Bomb(int i) {
  Canvas8 c = NewCanvas(40, 84);
  c.FillDisc(20, 67, 13, Ink({30, 30, 40}));
  c.FillDisc(16, 62, 4, Ink({110, 110, 130}));
  c.Stroke(24, 55, 30, 44, 2, Ink({170, 130, 80}));
  // The spark flickers with radius 3, 4, 5, 3, 4 over the five frames.
  const double r = 3 + (i % 3);
  c.FillDisc(31, 42, r, Ink({255, 200, 40}));
  c.FillDisc(31, 42, r * 0.5, Ink({255, 255, 200}));
  c.Outline(kClear, Ink({10, 10, 10}));
  return c;
}

// Spinning: the width of an item shrinks and grows over the five frames.
double Spin(int i) { return 0.35 + 0.65 * std::abs(std::cos(i * kPi / 5)); }

Canvas8 Juice(int i) {
  Canvas8 c = NewCanvas(40, 36);
  // Half widths are 9, 7.9, 5, 5 and 7.9. A sixth step would equal the first, so the five frames
  // loop without a jump. Ammo and Money turn in the same way.
  const double w = 9 * Spin(i);
  // The extra pixel makes the width odd at full size: columns 11 to 29, centred on 20.
  c.FillRect(Rect{static_cast<int>(20 - w), 12, static_cast<int>(2 * w) + 1, 22}, Ink({60, 190, 80}));
  c.FillRect(Rect{static_cast<int>(20 - w * 0.5), 5, static_cast<int>(w) + 1, 8}, Ink({220, 220, 230}));
  c.FillRect(Rect{static_cast<int>(20 - w), 18, static_cast<int>(2 * w) + 1, 6}, Ink({250, 240, 120}));
  c.Outline(kClear, Ink({20, 60, 20}));
  return c;
}

Canvas8 Ammo(int i) {
  Canvas8 c = NewCanvas(40, 34);
  const double w = 14 * Spin(i);
  c.FillRect(Rect{static_cast<int>(20 - w), 10, static_cast<int>(2 * w) + 1, 21}, Ink({110, 120, 60}));
  c.DrawRect(Rect{static_cast<int>(20 - w), 10, static_cast<int>(2 * w) + 1, 21}, Ink({60, 70, 30}), 2);
  // The narrowest frames have w = 14 * 0.551 = 7.7, so the letter shows on all five; a base width
  // under about 12.7 would lose it there.
  if (w > 7) datagen::DrawText(c, 20, 14, "W", Style(Ink({250, 230, 60}), 1));
  c.Outline(kClear, Ink({20, 20, 10}));
  return c;
}

Canvas8 Money(int i) {
  Canvas8 c = NewCanvas(38, 36);
  const double w = 12 * Spin(i);
  c.FillOval(19, 23, w + 1, 10, Ink({200, 170, 90}));
  c.FillOval(19, 11, w * 0.5 + 1, 4, Ink({170, 140, 70}));
  if (w > 6) datagen::DrawText(c, 19, 17, "$", Style(Ink({30, 130, 40}), 1));
  c.Outline(kClear, Ink({80, 60, 20}));
  return c;
}

Canvas8 Blast(int i) {
  Canvas8 c = NewCanvas(112, 90);
  // The square root makes the ball grow fast and then slow down: radius 10 at the start, 28 by the
  // fifth picture, 44 at the end. The bright core takes a falling share of it.
  const double t = i / 14.0, r = 10 + 34 * std::sqrt(t);
  c.FillDisc(56, 38, r, Ink({230, 80, 20}));
  c.FillDisc(56, 38, r * 0.75, Ink({250, 170, 30}));
  c.FillDisc(56, 38, r * 0.45 * (1 - 0.5 * t), Ink({255, 250, 200}));
  for (int k = 0; k < 8; ++k) {
    // The ring of eight sparks turns by one radian in all and is flattened to 0.8 of its height.
    const double a = k * kPi / 4 + t;
    c.FillDisc(56 + (r + 4) * std::cos(a), 38 + (r + 4) * std::sin(a) * 0.8, 3 + 3 * t, Ink({250, 210, 60}));
  }
  return c;
}

Canvas8 Smoke(int i, bool fading) {
  Canvas8 c = NewCanvas(106, 70);
  const double t = i / 13.0;
  // Fading smoke loses its puffs one by one, from six down to a single one in the last picture.
  const int puffs = fading ? 6 - static_cast<int>(5 * t) : 6;
  for (int k = 0; k < puffs; ++k) {
    // A step of 1.05 radians is about 60 degrees, so six puffs close a ring.
    const double a = k * 1.05 + t * 0.8;
    const double x = 53 + 30 * std::cos(a) * (0.6 + 0.4 * t), y = 40 + 12 * std::sin(a) - 10 * t;
    const int g = fading ? 110 + static_cast<int>(80 * t) : 90 + 5 * k;
    c.FillDisc(x, y, 11 + 5 * std::sin(t * kPi + k),
               Ink({static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g + 5)}));
  }
  return c;
}

// The order of the calls is the frame numbering given at the right, 65 in all. Adding or dropping
// a picture anywhere but at the end shifts each number after it.
std::vector<MbmFrame> Objects() {
  std::vector<MbmFrame> f;
  f.push_back(Frame(Javelin()));                                     // 1
  for (int i = 0; i < 5; ++i) f.push_back(Frame(Bomb(i)));           // 2..6
  for (int i = 0; i < 5; ++i) f.push_back(Frame(Juice(i)));          // 7..11
  for (int i = 0; i < 15; ++i) f.push_back(Frame(Blast(i)));         // 12..26
  for (int i = 0; i < 14; ++i) f.push_back(Frame(Smoke(i, false)));  // 27..40
  for (int i = 0; i < 14; ++i) f.push_back(Frame(Smoke(i, true)));   // 41..54
  Canvas8 shadow = NewCanvas(20, 16);
  shadow.FillEllipse(Rect{0, 3, 20, 10}, datagen::kBlack);
  f.push_back(Frame(shadow));                                // 55
  for (int i = 0; i < 5; ++i) f.push_back(Frame(Ammo(i)));   // 56..60
  for (int i = 0; i < 5; ++i) f.push_back(Frame(Money(i)));  // 61..65
  return f;
}

// --- Stars, icons and the intro ---------------------------------------------------

std::vector<MbmFrame> HitStars() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 3; ++i) {
    Canvas8 c = NewCanvas(140, 70);
    for (int k = 0; k < 5; ++k)
      datagen::DrawStar(c, 20 + 25 * k, 35 + ((k + i) % 2 ? -12 : 12), 9 + 2 * ((k + i) % 3), Ink({255, 230, 40}));
    datagen::DrawText(c, 70, 22, "OUCH", Style(Ink({230, 40, 30}), 2, datagen::Align::Centre, Ink({20, 20, 20})));
    c.Outline(kClear, Ink({30, 20, 10}));
    f.push_back(Frame(c));
  }
  return f;
}

std::vector<MbmFrame> DazeStars() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 11; ++i) {
    Canvas8 c = NewCanvas(24, 24);
    // One full circle in eleven steps, so the last frame leads back to the first. Eleven is odd,
    // so those two are both white when the frames loop.
    const double a = i * 2 * kPi / 11;
    datagen::DrawStar(c, 12 + static_cast<int>(4 * std::cos(a)), 12 + static_cast<int>(4 * std::sin(a)), 6,
                      i % 2 ? Ink({255, 240, 80}) : Ink({255, 255, 255}));
    c.Outline(kClear, Ink({40, 30, 10}));
    f.push_back(Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Icons() {
  Canvas8 pill = NewCanvas(24, 20);
  pill.FillOval(12, 10, 10, 6, Ink({230, 60, 200}));
  pill.FillOval(8, 10, 5, 5, Ink({250, 250, 250}));
  pill.Outline(kClear, Ink({40, 20, 40}));
  Canvas8 fist = NewCanvas(24, 20);
  fist.FillEllipse(Rect{4, 3, 16, 14}, Ink({240, 200, 160}));
  for (int k = 0; k < 4; ++k) fist.Line(7 + 3 * k, 4, 7 + 3 * k, 9, Ink({170, 120, 90}));
  fist.Outline(kClear, Ink({60, 40, 30}));
  // Frame 3 is Figure Skating's, which shares the icons: the trick, a skate
  // boot with a star.
  Canvas8 trick = NewCanvas(24, 20);
  trick.FillRect(Rect{5, 2, 8, 11}, Ink({130, 80, 40}));
  trick.FillRect(Rect{5, 10, 13, 4}, Ink({130, 80, 40}));
  trick.Line(3, 16, 20, 16, Ink({200, 205, 215}));
  datagen::DrawStar(trick, 17, 5, 4, Ink({255, 230, 40}));
  trick.Outline(kClear, Ink({40, 30, 20}));
  // The position in this list is the icon's frame number, so the order has to stay.
  return {Frame(pill), Frame(fist), Frame(trick)};
}

constexpr int kIntroFrames = 16;

// The intro picture: the title over a javelin that turns round and lands.
std::vector<MbmFrame> Intro() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < kIntroFrames; ++i) {
    Canvas8 c = NewCanvas(300, 300);
    c.FillCircle(150, 160, 110, Ink({40, 60, 140}));
    c.DrawCircle(150, 160, 110, Ink({250, 230, 60}), 4);
    // Each frame turns the javelin by 22.5 degrees, clockwise on the screen. The last stands at
    // 337.5, one step short of the first.
    const double a = i * 2 * kPi / kIntroFrames;
    const double dx = 85 * std::cos(a), dy = 85 * std::sin(a);
    c.Stroke(150 - dx, 160 - dy, 150 + dx, 160 + dy, 5, Ink({210, 180, 120}));
    // The grip lies off centre, towards the end with the pale tip, which shows which way the
    // javelin points.
    c.Stroke(150 + dx * 0.2, 160 + dy * 0.2, 150 + dx * 0.35, 160 + dy * 0.35, 7, Ink({200, 40, 40}));
    c.FillDisc(150 + dx, 160 + dy, 5, Ink({230, 230, 240}));
    datagen::DrawText(c, 150, 14, "RODUDIR", Style(Ink({250, 230, 60}), 4, datagen::Align::Centre, Ink({20, 20, 30})));
    datagen::DrawText(c, 150, 244, "AVOVO", Style(Ink({250, 230, 60}), 4, datagen::Align::Centre, Ink({20, 20, 30})));
    f.push_back(Frame(c));
  }
  return f;
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c(532, 404, 0);
  // This picture uses the standard palette, so its colours come from c.Ink and its text styles are
  // filled in by hand.
  c.palette = datagen::StandardPalette();
  c.palette[2] = Rgb{255, 170, 30};  // the progress fill
  c.VBlend(Rect{0, 0, 532, 260}, {60, 90, 200}, {150, 190, 250});
  c.FillRect(Rect{0, 260, 532, 144}, c.Ink({226, 196, 138}));
  // Drawn over the top of the sand as a white line where it meets the sky.
  c.FillRect(Rect{0, 260, 532, 4}, c.Ink({244, 244, 236}));
  datagen::Pose p = datagen::CheerPose(0.3);
  p.expression = datagen::Expression::Happy;
  datagen::DrawFigure(c, 200, 370, 150, datagen::CharacterFigure(4), p);
  datagen::DrawFigure(c, 380, 370, 130, datagen::CharacterFigure(1), datagen::RunPose(0.3));
  c.Stroke(150, 60, 215, 190, 4, c.Ink({200, 170, 110}));
  c.Stroke(330, 40, 350, 150, 4, c.Ink({200, 170, 110}));
  c.FillCircle(440, 110, 14, c.Ink({30, 30, 40}));
  datagen::TextStyle<std::uint8_t> title;
  title.colour = c.Ink({250, 230, 60});
  title.outline = c.Ink({20, 20, 30});
  title.scale = 4;
  title.align = datagen::Align::Centre;
  datagen::DrawText(c, 266, 14, "RODUDIR AVOVO", title);
  datagen::TextStyle<std::uint8_t> note;
  note.colour = c.Ink({250, 250, 250});
  note.scale = 2;
  note.align = datagen::Align::Centre;
  datagen::DrawText(c, 266, 378, "event 9", note);
  // Write puts its files in "jc", so this one, for the video folder, is written directly.
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading9.mbm", std::vector<MbmFrame>{Frame(c, FrameKind::Plain)},
                    false);
}

// The arena is painted first because each cannon frame is cut from it. Background and cannon share
// one canvas, so a change to the arena reaches both in the same run.
void Pictures(const datagen::Tree& tree) {
  const Canvas8 picture = ArenaPicture();
  datagen::WriteFile(tree.DataDir() / "jc" / "back.bbm", datagen::EncodeBbm(datagen::ToIndexedImage(picture)));
  std::vector<MbmFrame> cannon;
  for (int n = 1; n <= 20; ++n) cannon.push_back(Frame(CannonFrame(picture, n), FrameKind::Plain));
  Write(tree, "Canfire8.mbm", cannon);
  Write(tree, "fence.mbm", {Frame(Fence())});
  Write(tree, "objects.mbm", Objects());
  Write(tree, "star1.mbm", HitStars());
  Write(tree, "star2.mbm", DazeStars());
  Write(tree, "icons.mbm", Icons());
  Write(tree, "jcc.mbm", Intro());
  Loading(tree);
}

const datagen::Registrar reg("event-javelin-pictures", Pictures);

}  // namespace
