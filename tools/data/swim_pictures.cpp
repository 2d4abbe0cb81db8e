// Pictures of Ruduride Vuzeva in the data folder's "swim": the course tiles
// (land, the banks and the inner corner pieces with their water part
// transparent, the start picture with its pontoon and lane ropes, the tall
// water picture the backdrop ripples, the piece under the start picture),
// the sharks, eels and jellyfish in every animation, the air pumps, the
// finish flag, the decorations of the banks and the swaying weeds, the
// shoal of fish over the water, the intro title, the status panel, and the
// loading picture in the video folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/swim_art.h"

namespace {

using namespace datagen::picturekit;
namespace swim = datagen::swim;

void Write(const datagen::Tree& tree, const char* name, const std::vector<MbmFrame>& frames) {
  datagen::WriteMbm(tree.DataDir() / "swim" / name, frames, true);
}

// The inks passed here are entries of the event palette, 255 for white and 0 for black. Loading,
// which draws in the standard palette, fills in its text styles by hand.
datagen::TextStyle<std::uint8_t> Style(std::uint8_t colour, int scale, std::uint8_t outline,
                                       datagen::Align align = datagen::Align::Centre) {
  datagen::TextStyle<std::uint8_t> s;
  s.colour = colour;
  s.scale = scale;
  s.align = align;
  s.outline = outline;
  return s;
}

// Mixes two numbers into a repeatable value, so speckles and fish fall in the same places on each
// run. The unsigned arithmetic wraps, which is well defined.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

// --- Tiles -------------------------------------------------------------------

// Grass over earth, speckled.
std::uint8_t LandPixel(int x, int y) {
  // Of the hundred remainders, 0 to 5 give the dark speckle, 6 to 9 the light one and the other
  // ninety the base green.
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 100;
  if (h < 6) return swim::GreenInk(6);
  if (h < 10) return swim::GreenInk(14);
  return swim::GreenInk(10);
}

// Signed distance to a circle: negative inside, zero on the rim, positive outside.
double Rounded(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

// Inside the box x0..x1, y0..y1 with its corner towards the water rounded
// about (cx, cy).
bool Box(double x, double y, double x0, double x1, double y0, double y1, double cx, double cy) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  // The two products are positive only on the side of (cx, cy) that faces away from the middle of
  // the box, which picks the one corner to round. For code 2 the middle is (30, 70) and the centre
  // (40, 60), so the corner is x over 40 and y under 60: (50, 50) is 14.1 away and stays land,
  // (58, 42) is 25.5 away and becomes water.
  const bool inCorner = std::abs(x - cx) <= 20 && std::abs(y - cy) <= 20 && (x - cx) * (cx - (x0 + x1) / 2) > 0 &&
                        (y - cy) * (cy - (y0 + y1) / 2) > 0;
  return !inCorner || Rounded(x, y, cx, cy, 20) < 0;
}

// Whether a point of a tile of the given code is land (the rest is water).
bool IsLand(int code, double x, double y) {
  // Mirrors reduce the corner pieces to those of the lower right (9, 10, 11).
  const auto lowerRight = [](int piece, double px, double py) {
    // Piece 9 is a quarter disc of land in the lower right corner. Pieces 10 and 11 are land
    // except for an upper left block of water, 40 wide and 50 high for 10, 50 wide and 40 high for
    // 11.
    switch (piece) {
      case 9: return Rounded(px, py, 100, 100, 50) < 0;
      case 10: return px > 40 || py > 50;
      default: return py > 40 || px > 50;
    }
  };
  switch (code) {
    case 1: return y > 40;
    case 2: return Box(x, y, 0, 60, 40, 100, 40, 60);
    case 3: return x < 60;
    case 4: return Box(x, y, 0, 60, 0, 60, 40, 40);
    case 5: return y < 60;
    case 6: return Box(x, y, 40, 100, 0, 60, 60, 40);
    case 7: return x > 40;
    case 8: return Box(x, y, 40, 100, 40, 100, 60, 60);
    case 9:
    case 10:
    case 11: return lowerRight(code, x, y);
    // Codes 12 to 14 flip x, 15 to 17 flip y and 18 to 20 flip both. The order of the three pieces
    // differs from group to group, so a code cannot be worked out from its neighbour.
    case 12: return lowerRight(10, 99 - x, y);
    case 13: return lowerRight(9, 99 - x, y);
    case 14: return lowerRight(11, 99 - x, y);
    case 15: return lowerRight(11, x, 99 - y);
    case 16: return lowerRight(9, x, 99 - y);
    case 17: return lowerRight(10, x, 99 - y);
    case 18: return lowerRight(11, 99 - x, 99 - y);
    case 19: return lowerRight(10, 99 - x, 99 - y);
    case 20: return lowerRight(9, 99 - x, 99 - y);
    default: return true;
  }
}

// Works in two passes: the first paints land and its sandy rim and leaves water transparent, the
// second finds the shoreline from the pixels of the first.
Canvas8 Tile(int code) {
  Canvas8 c = swim::NewCanvas(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // Shapes are tested at pixel centres. With code 1, land where y > 40, row 39 is tested at
      // 39.5 and is water, row 40 at 40.5 and is land.
      if (!IsLand(code, x + 0.5, y + 0.5)) continue;
      // A sandy rim where the land meets the water.
      bool rim = false;
      // Looks 1, 3, 5 and 7 pixels away along both axes, which makes the rim seven pixels deep on
      // a straight bank. With code 1, row 46 reaches the water in row 39 and is sand, while row 47
      // reaches only row 40 and is grass.
      for (int d = 1; d <= 7 && !rim; d += 2)
        for (const auto& [dx, dy] : {std::pair{d, 0}, std::pair{-d, 0}, std::pair{0, d}, std::pair{0, -d}}) {
          const int nx = x + dx, ny = y + dy;
          // Points beyond the tile do not count as water, so no rim appears along a border where
          // the land runs on into the next tile.
          if (nx >= 0 && ny >= 0 && nx < 100 && ny < 100 && !IsLand(code, nx + 0.5, ny + 0.5)) rim = true;
        }
      c.SetPixel(x, y, rim ? swim::EarthInk(18 + static_cast<int>(Hash(x, y) % 4)) : LandPixel(x, y));
    }
  // The water's edge itself, darker.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.Get(x, y) != kClear)
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          // Painting while scanning does no harm: the pixel changes from one land ink to another
          // and never to clear, so later tests of its neighbours give the same answer.
          if (nx >= 0 && ny >= 0 && nx < 100 && ny < 100 && c.Get(nx, ny) == kClear)
            c.SetPixel(x, y, swim::EarthInk(6));
        }
  return c;
}

// The tall water picture: bands of light across deep water that repeat
// every 100 pixels across, so rotated rows join.
Canvas8 WaterPicture() {
  // 625 + 400 = 1025 rows.
  constexpr int kHeight = 10000 / 16 + 400;
  Canvas8 c = swim::NewCanvas(100, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 100; ++x) {
      // The two sines make exactly two and three full waves over 100 pixels; a fractional number
      // would leave a seam at the sides.
      const double wave =
          std::sin((x / 100.0) * 2 * kPi * 2 + y * 0.09) + 0.6 * std::sin((x / 100.0) * 2 * kPi * 3 - y * 0.05);
      // wave stays within 1.6 either way, so the shade lies between 5 and 13. About one pixel in
      // 97 is then replaced by a glint of shade 20.
      int shade = 9 + static_cast<int>(std::lround(wave * 2.2));
      if (Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 97 == 0) shade = 20;
      c.SetPixel(x, y, swim::WaterInk(shade));
    }
  return c;
}

// The start: a wooden pontoon over column 0 and lane ropes between the
// four starting places (y 72, 144, 216 and 288 below its top).
Canvas8 StartPicture() {
  Canvas8 c = swim::NewCanvas(320, 400);
  c.FillRect(Rect{0, 0, 110, 400}, swim::EarthInk(12));
  for (int y = 0; y < 400; y += 20) c.HLine(0, 109, y, swim::EarthInk(6));
  c.FillRect(Rect{104, 0, 6, 400}, swim::EarthInk(4));
  for (int lane = 1; lane < 4; ++lane) {
    // The ropes lie at y 108, 180 and 252, halfway between neighbouring starting places.
    const int y = 36 + 72 * lane;
    for (int x = 110; x < 320; x += 12) c.FillOval(x + 5, y, 5, 3, lane % 2 ? swim::WarmInkOr(1) : swim::GreyInk(15));
  }
  for (int lane = 0; lane < 4; ++lane) {
    // Entry 21 of the lane's own band: 141, 173, 205 and 237. The number plates therefore take
    // their colour from whatever is loaded into that band.
    const std::uint8_t ink = static_cast<std::uint8_t>(swim::kBandsFirst + 32 * lane + 16 + 5);
    c.FillRect(Rect{84, 72 * (lane + 1) - 14, 24, 28}, ink);
    datagen::DrawText(c, 96, 72 * (lane + 1) - 7, std::to_string(lane + 1), Style(255, 2, 0));
  }
  datagen::DrawText(c, 52, 8, "START", Style(255, 2, 0));
  return c;
}

Canvas8 BelowStart() {
  Canvas8 c = swim::NewCanvas(100, 100);
  // LandPixel is asked once, so the ground here has a single green without speckles. The pontoon's
  // plank colour then covers the top 30 rows.
  c.FillRect(Rect{0, 0, 100, 100}, LandPixel(0, 0));
  c.FillRect(Rect{0, 0, 100, 30}, swim::EarthInk(12));
  c.HLine(0, 99, 29, swim::EarthInk(4));
  return c;
}

// The order is what gives a tile its number: full land comes first, so code n is picture n + 1,
// followed by the start, the water and the piece below the start as pictures 22, 23 and 24.
std::vector<MbmFrame> Tiles() {
  std::vector<MbmFrame> f;
  Canvas8 land = swim::NewCanvas(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) land.SetPixel(x, y, LandPixel(x, y));
  f.push_back(Frame(land, FrameKind::Plain));
  // The tiles meet their neighbours edge to edge: stored plain, since a
  // run-length frame never shows its last row.
  for (int code = 1; code <= 20; ++code) f.push_back(Frame(Tile(code), FrameKind::Plain));
  f.push_back(Frame(StartPicture(), FrameKind::Plain));
  f.push_back(Frame(WaterPicture(), FrameKind::Plain));
  f.push_back(Frame(BelowStart(), FrameKind::Plain));
  return f;
}

// --- Creatures -----------------------------------------------------------------

// What a creature frame shows: its heading (1 right, -1 left, between for a
// turn), the phase of its swimming and how far its mouth is open.
struct Look {
  double heading = 1;
  double phase = 0;
  double bite = 0;
};

// The six animations of a kind: first frame, count and what they show.
struct Anim {
  // Frames count from 1 and the range ends at first + count - 1: {31, 10, 4} covers frames 31 to
  // 40.
  int first, count;
  int kind;  // 0 swim right, 1 swim left, 2 turn toward the left, 3 turn toward the right, 4 attack right, 5 attack left
};

// Takes the first range that holds the frame. A frame in no range gets the default Look, a still
// creature heading right, without any error.
Look LookOf(const std::vector<Anim>& anims, int frame) {
  for (const Anim& a : anims) {
    if (frame < a.first || frame >= a.first + a.count) continue;
    // t reaches 1 on the last frame so that a turn is completed, while phase stops one step short
    // so that a repeated cycle does not show the same pose twice. In a run of 20 frames the last
    // has t = 1 and phase = 0.95. A single frame counts as finished.
    const double t = a.count > 1 ? double(frame - a.first) / (a.count - 1) : 1;
    const double phase = double(frame - a.first) / a.count;
    switch (a.kind) {
      case 0: return {1, phase, 0};
      case 1: return {-1, phase, 0};
      case 2: return {1 - 2 * t, phase, 0};
      case 3: return {-1 + 2 * t, phase, 0};
      // The sine opens the mouth from 0 to nearly 1 and shuts it again, so an attack joins the
      // swimming frames before and after it.
      case 4: return {1, phase, std::sin(kPi * t)};
      default: return {-1, phase, std::sin(kPi * t)};
    }
  }
  return {};
}

Canvas8 Shark(const Look& l) {
  Canvas8 c = swim::NewCanvas(240, 120);
  const double s = l.heading, cx = 120;
  // Scaling by the heading both mirrors and narrows the shark about x 120: the eye, 60 ahead, is
  // at 180 when heading right, at 60 when heading left, and near 120 halfway through a turn.
  const auto X = [&](double dx) { return cx + s * dx; };
  const double tail = 12 * std::sin(2 * kPi * l.phase);
  // Radii cannot be negative, and without the lower limit the body would all but vanish in
  // mid-turn; at 0.15 it is still about 14 pixels to each side.
  const double half = std::max(std::abs(s), 0.15);
  using Pt = std::array<double, 2>;
  std::vector<Pt> tailFin = {{X(-85), 72}, {X(-115), 45 + tail}, {X(-108), 72}, {X(-115), 100 + tail}};
  c.FillPolygon(std::span<const Pt>(tailFin), swim::GreyInk(6));
  std::vector<Pt> fin = {{X(-10), 52}, {X(-35), 20}, {X(20), 52}};
  c.FillPolygon(std::span<const Pt>(fin), swim::GreyInk(5));
  c.FillOval(cx, 72, 95 * half, 24, swim::GreyInk(8));
  c.FillOval(cx + s * 10, 82, 70 * half, 12, swim::GreyInk(14));
  c.FillOval(X(60), 66, 5 * half, 5, 0);
  // The sine at the end of an attack is not exactly zero in floating point, so a small threshold
  // keeps the mouth shut there. The lower jaw drops by up to 22 pixels.
  if (l.bite > 0.05) {
    std::vector<Pt> mouth = {{X(95), 72}, {X(55), 78 - 4 * l.bite}, {X(95), 72 + 22 * l.bite}};
    c.FillPolygon(std::span<const Pt>(mouth), swim::WarmInk(2));
    for (int k = 0; k < 4; ++k) c.SetPixel(static_cast<int>(X(60 + 9 * k)), 78, 255);
  }
  // Comes last so that the line follows the joined shape of body, fins and mouth.
  c.Outline(kClear, swim::GreyInk(1));
  return c;
}

Canvas8 Eel(const Look& l) {
  Canvas8 c = swim::NewCanvas(160, 100);
  const double s = l.heading, half = std::max(std::abs(s), 0.15);
  // The body is a chain of 121 overlapping discs from head to tail, shrinking from radius 7 to 4.
  // Heading right, the head is at x 140 and the tail at x 20.
  for (int i = 0; i <= 120; ++i) {
    const double u = i / 120.0;
    const double x = 80 + s * (60 - 120 * u) * half / std::max(half, 1e-3) * (std::abs(s) < 0.15 ? 0.15 : 1);
    // One and a half waves lie along the body. Subtracting the phase makes them travel from the
    // head towards the tail.
    const double y = 50 + 10 * std::sin(2 * kPi * (u * 1.5 - l.phase));
    c.FillDisc(x, y, 7 - 3 * u, swim::GreenInk(8 + static_cast<int>(4 * std::sin(u * 12))));
  }
  c.FillDisc(80 + s * 58 * half, 47, 2, swim::WarmInkOr(6));
  // Here bite only switches the strokes on and does not scale them. They fan out ahead of the head
  // in 18 of the 20 attack frames, all but the first and last.
  if (l.bite > 0.05)
    for (int k = 0; k < 3; ++k) c.Stroke(80 + s * 66, 50, 80 + s * (80 + 6 * k), 38 + 12 * k, 2, swim::WarmInkOr(20));
  c.Outline(kClear, swim::GreenInk(1));
  return c;
}

Canvas8 Jellyfish(const Look& l) {
  Canvas8 c = swim::NewCanvas(80, 70);
  // The bell's width is multiplied by pulse and its height divided by it, so it flattens as it
  // spreads: at 1.12 the radii 26 and 20 become about 29 and 18.
  const double pulse = 1 + 0.12 * std::sin(2 * kPi * l.phase);
  const double lean = 6 * l.heading;
  // Drawn before the bell, which then hides their upper ends. The bell moves up to 6 pixels
  // towards the heading while the tentacles drift the other way and seem to trail.
  for (int k = 0; k < 5; ++k) {
    const double x0 = 20 + 10 * k;
    for (int i = 0; i < 28; ++i)
      c.SetPixel(static_cast<int>(x0 - lean * i / 28 + 3 * std::sin(i * 0.4 + l.phase * 2 * kPi + k)), 38 + i,
                 swim::WarmInk(5 + (i % 3)));
  }
  c.FillOval(40 + lean, 26, 26 * pulse, 20 / pulse, swim::WarmInk(6));
  c.FillOval(40 + lean, 22, 18 * pulse, 11 / pulse, swim::WarmInk(7));
  if (l.bite > 0.05)
    for (int k = 0; k < 4; ++k) datagen::DrawStar(c, 16 + 16 * k, 50, 4, swim::WarmInkOr(21));
  c.Outline(kClear, swim::WarmInk(0));
  return c;
}

// Counts from 1 to match the ranges in anims. The creatures differ only in the table and the draw
// function passed in.
std::vector<MbmFrame> CreatureFrames(const std::vector<Anim>& anims, int frames,
                                     const std::function<Canvas8(const Look&)>& draw) {
  std::vector<MbmFrame> f;
  for (int n = 1; n <= frames; ++n) f.push_back(Frame(draw(LookOf(anims, n))));
  return f;
}

// --- Scenery ---------------------------------------------------------------------

// Decorations 1 to 13 of the banks, each standing on the bank's edge
// (its picture's bottom 50 below the point it is centred on, 70 for the
// wide pier).
Canvas8 Decoration(int type) {
  const int width = type <= 3 ? 200 : type == 9 ? 500 : 90;
  const int height = type == 9 ? 140 : 100;
  Canvas8 c = swim::NewCanvas(width, height);
  const int base = height - 10;  // where it stands
  const std::uint8_t outline = 0;
  switch (type) {
    case 1: {  // a rowing boat pulled up
      c.FillOval(100, base - 18, 90, 20, swim::EarthInk(8));
      // Painting with the clear ink cuts the top off the hull's oval and leaves a flat-topped
      // boat. It has to come before the inside and the oar, which reach into the same area.
      c.FillRect(Rect{10, base - 38, 180, 18}, kClear);
      c.FillOval(100, base - 22, 80, 10, swim::EarthInk(14));
      c.Stroke(60, base - 20, 150, base - 50, 3, swim::EarthInk(4));
      break;
    }
    case 2:  // a log
      c.FillOval(100, base - 16, 88, 16, swim::EarthInk(7));
      c.FillOval(186, base - 16, 8, 14, swim::EarthInk(16));
      break;
    case 3:  // rocks
      c.FillOval(60, base - 24, 50, 26, swim::GreyInk(7));
      c.FillOval(130, base - 18, 45, 20, swim::GreyInk(9));
      c.FillOval(170, base - 30, 25, 30, swim::GreyInk(6));
      break;
    case 9: {  // a pier of planks on posts
      c.FillRect(Rect{0, base - 60, 500, 20}, swim::EarthInk(13));
      for (int x = 0; x < 500; x += 25) c.Line(x, base - 60, x, base - 41, swim::EarthInk(5));
      for (int x = 20; x < 500; x += 100) c.FillRect(Rect{x, base - 40, 10, 40}, swim::EarthInk(5));
      c.FillRect(Rect{460, base - 120, 6, 60}, swim::GreyInk(4));
      c.FillRect(Rect{410, base - 120, 56, 18}, swim::WarmInkOr(10));
      datagen::DrawText(c, 438, base - 117, "PIER", Style(255, 1, 0));
      break;
    }
    default: {
      const int cx = width / 2;
      // Types 4 to 8 and 10 to 13 arrive here. The remainder repeats the motifs: 5 and 10 are
      // shells, 6 and 11 starfish, 7 and 12 signs, 8 and 13 barrels, and only 4 is a bush.
      switch (type % 5) {
        case 0:  // a shell
          c.FillOval(cx, base - 16, 22, 16, swim::WarmInkOr(18));
          for (int k = -2; k <= 2; ++k) c.Line(cx, base, cx + 9 * k, base - 28, swim::WarmInkOr(8));
          break;
        case 1:  // a starfish
          datagen::DrawStar(c, cx, base - 18, 18, swim::WarmInkOr(9));
          break;
        case 2:  // a sign post
          c.FillRect(Rect{cx - 2, base - 60, 5, 60}, swim::EarthInk(5));
          c.FillRect(Rect{cx - 30, base - 70, 60, 22}, swim::EarthInk(15));
          datagen::DrawText(c, cx, base - 66, type == 7 ? "SWIM" : "GO!", Style(0, 1, 255));
          break;
        case 3:  // a barrel
          c.FillRect(Rect{cx - 16, base - 40, 32, 40}, swim::EarthInk(9));
          c.HLine(cx - 16, cx + 15, base - 30, swim::GreyInk(4));
          c.HLine(cx - 16, cx + 15, base - 10, swim::GreyInk(4));
          break;
        default:  // a bush
          c.FillOval(cx, base - 24, 34, 26, swim::GreenInk(8 + type % 4));
          c.FillOval(cx - 12, base - 30, 12, 10, swim::GreenInk(16));
          break;
      }
      // The type number at the top tells apart small decorations that share a motif. The large
      // ones, 1 to 3 and 9, carry none.
      datagen::DrawText(c, cx, 4, std::to_string(type), Style(255, 1, outline));
      break;
    }
  }
  c.Outline(kClear, outline);
  return c;
}

// Three weeds of twelve swaying frames each.
std::vector<MbmFrame> Weeds() {
  // The sets follow one another, so frame i of a weed is at 12 * weed + i, counted from 0. The
  // weeds differ only in their shade of green.
  std::vector<MbmFrame> f;
  for (int weed = 0; weed < 3; ++weed)
    for (int i = 0; i < 12; ++i) {
      Canvas8 c = swim::NewCanvas(60, 100);
      const double sway = std::sin(2 * kPi * i / 12.0);
      for (int blade = 0; blade < 4; ++blade) {
        const double x0 = 14 + 11 * blade;
        double x = x0, y = 92;
        for (int k = 0; k < 14; ++k) {
          // The sideways step grows with k, so the root stays put and the tip swings furthest: the
          // shifts add up to about 22 pixels for blade 0 and 38 for blade 3. Fourteen steps of 5.5
          // raise the tip from y 92 to 15.
          const double nx = x + sway * (1.2 + 0.3 * blade) * k / 5.0, ny = y - 5.5;
          c.Stroke(x, y, nx, ny, 4 - k / 5.0, swim::GreenInk(6 + blade * 3 + weed));
          x = nx;
          y = ny;
        }
      }
      c.Outline(kClear, swim::GreenInk(0));
      f.push_back(Frame(c));
    }
  return f;
}

std::vector<MbmFrame> Pumps() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = swim::NewCanvas(60, 80);
    c.FillRect(Rect{20, 30, 20, 50}, swim::WarmInk(3));
    c.FillRect(Rect{16, 24, 28, 8}, swim::GreyInk(10));
    c.FillRect(Rect{27, 6, 6, 18}, swim::GreyInk(8));
    c.FillRect(Rect{14, 2, 32, 6}, swim::GreyInk(12));
    datagen::DrawText(c, 30, 44, "AIR", Style(255, 1, 0));
    for (int b = 0; b < 3; ++b) {
      // The bubbles climb 6 pixels a frame, 18 apart, and start again from the bottom after 50.
      // Bubble 0 goes from y 78 in the first frame to 36 in the last.
      const int y = 78 - ((i * 6 + b * 18) % 50);
      c.DrawCircle(8 + 4 * ((i + b) % 2), y, 3 + b % 2, swim::WaterInk(28));
    }
    c.Outline(kClear, 0);
    f.push_back(Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Flags() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = swim::NewCanvas(90, 160);
    c.FillRect(Rect{8, 0, 5, 160}, swim::GreyInk(12));
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 70; ++x) {
        // The factor x / 70 holds the cloth still at the pole and lets it wave by almost 4 pixels
        // at the free edge. The shift depends on x alone, so a column moves as a whole and no gaps
        // open. Eight frames make one full wave.
        const int dy = static_cast<int>(std::lround(4 * std::sin(x * 0.12 - i * 2 * kPi / 8) * x / 70.0));
        const bool light = ((x / 10) + (y / 10)) % 2 == 0;
        c.SetPixel(13 + x, 6 + y + dy, light ? 255 : 0);
      }
    datagen::DrawText(c, 48, 72, "FINISH", Style(swim::WarmInkOr(20), 1, 0));
    f.push_back(Frame(c));
  }
  return f;
}

// Small dark fish crossing the water, over the whole view.
std::vector<MbmFrame> Fishes() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 16; ++i) {
    Canvas8 c = swim::NewCanvas(640, 400);
    for (int k = 0; k < 9; ++k) {
      // The hash fixes where a fish starts, and it then moves 6 to 8 pixels a frame. Wrapping at
      // 660 and subtracting 10 gives -10 to 649, so it leaves and enters beyond the sides.
      const int x = static_cast<int>((Hash(k, 1) % 640 + i * (6 + k % 3)) % 660) - 10;
      const int y = static_cast<int>(Hash(k, 2) % 380) + 10;
      const int dir = k % 2 ? 1 : -1;
      // Even fish run through the same positions mirrored and so swim left. The tail sits on the
      // side away from dir and flicks by a pixel in alternate frames.
      const int fx = dir > 0 ? x : 640 - x;
      c.FillOval(fx, y, 7, 3, swim::WaterInk(4));
      c.FillOval(fx - dir * 8, y + ((i + k) % 2 ? 1 : -1), 3, 3, swim::WaterInk(4));
    }
    f.push_back(Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Title() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = swim::NewCanvas(300, 300);
    c.FillEllipse(Rect{10, 40, 280, 220}, swim::WaterInk(12));
    for (int w = 0; w < 5; ++w)
      for (int x = 30; x < 270; ++x)
        c.SetPixel(x, 150 + 20 * w - 40 + static_cast<int>(4 * std::sin(x * 0.08 + i * kPi / 4 + w)),
                   swim::WaterInk(24));
    datagen::Pose p = datagen::SwimPose(i / 8.0);
    // One swimming stroke spans the eight frames, but the swimmer changes with each of them:
    // characters 0 to 5, then 0 and 1 again.
    datagen::DrawFigure(c, 150, 190, 110, datagen::CharacterFigure(i % 6, swim::EventPalette()), p);
    datagen::DrawText(c, 150, 10, "RUDURIDE", Style(swim::WarmInkOr(21), 3, 0));
    datagen::DrawText(c, 150, 262, "VUZEVA", Style(swim::WarmInkOr(21), 3, 0));
    f.push_back(Frame(c));
  }
  return f;
}

void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c(640, 80, swim::kPanelFirst);
  c.palette = swim::EventPalette();
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    // The first panel starts at the left edge instead of 7 before its window, which makes the
    // boxes begin at x 2, 161, 323 and 484. With a width of 154 the last ends at 637, inside the
    // 640.
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.FillRect(Rect{left + 2, 2, 154, 76}, static_cast<std::uint8_t>(swim::kPanelFirst + 1));
    c.DrawRect(Rect{left + 2, 2, 154, 76}, static_cast<std::uint8_t>(swim::kPanelFirst + 4));
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, 0);
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, static_cast<std::uint8_t>(swim::kPanelFirst + 6));
    c.FillRect(Rect{kSlotX[p], 2, 67, 18}, 0);
    c.DrawRect(Rect{kSlotX[p], 2, 67, 18}, static_cast<std::uint8_t>(swim::kPanelFirst + 5));
    c.DrawRect(Rect{kSlotX[p] + 3, 54, 52, 24}, static_cast<std::uint8_t>(swim::kPanelFirst + 3));
  }
  datagen::WriteFile(tree.DataDir() / "swim" / "statnew2.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c(532, 404, 0);
  c.palette = datagen::StandardPalette();
  c.palette[2] = Rgb{255, 170, 30};  // the progress fill
  // The two blends meet at y 120, where the sky ends and the water begins.
  c.VBlend(Rect{0, 0, 532, 120}, {90, 150, 230}, {170, 210, 250});
  c.VBlend(Rect{0, 120, 532, 284}, {30, 110, 190}, {10, 40, 110});
  for (int w = 0; w < 6; ++w)
    for (int x = 0; x < 532; ++x)
      c.SetPixel(x, 140 + 40 * w + static_cast<int>(5 * std::sin(x * 0.05 + w)), c.Ink({180, 220, 250}));
  // Characters 0, 2 and 4, a third of a stroke apart, with the middle one 30 pixels lower.
  for (int k = 0; k < 3; ++k)
    datagen::DrawFigure(c, 120 + 150 * k, 250 + 30 * (k % 2), 110, datagen::CharacterFigure(k * 2),
                        datagen::SwimPose(k / 3.0));
  datagen::TextStyle<std::uint8_t> title;
  title.colour = c.Ink({250, 230, 60});
  title.outline = c.Ink({20, 20, 30});
  title.scale = 4;
  title.align = datagen::Align::Centre;
  datagen::DrawText(c, 266, 14, "RUDURIDE VUZEVA", title);
  datagen::TextStyle<std::uint8_t> note;
  note.colour = c.Ink({250, 250, 250});
  note.scale = 2;
  note.align = datagen::Align::Centre;
  datagen::DrawText(c, 266, 378, "event 5", note);
  // This picture goes to the video folder, so it does not pass through Write, which is tied to
  // "swim" in the data folder.
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading5.mbm", std::vector<MbmFrame>{Frame(c, FrameKind::Plain)},
                    false);
}

void Pictures(const datagen::Tree& tree) {
  Write(tree, "Tiles8.mbm", Tiles());
  // Each table must cover frames 1 to 120 without a gap, since LookOf does not report a missing
  // one. The shark swims for 30 frames and bites for 10, where the other two have 20 for
  // everything.
  const std::vector<Anim> shark = {{1, 30, 0}, {61, 30, 1}, {41, 20, 2}, {101, 20, 3}, {31, 10, 4}, {91, 10, 5}};
  const std::vector<Anim> eel = {{1, 20, 0}, {61, 20, 1}, {41, 20, 2}, {101, 20, 3}, {21, 20, 4}, {81, 20, 5}};
  // Same block boundaries as the eel but with the directions swapped: the jellyfish's first block
  // swims left, and its turn at 41 goes towards the right.
  const std::vector<Anim> jelly = {{61, 20, 0}, {1, 20, 1}, {101, 20, 2}, {41, 20, 3}, {81, 20, 4}, {21, 20, 5}};
  Write(tree, "shark8.mbm", CreatureFrames(shark, 120, Shark));
  Write(tree, "eel8.mbm", CreatureFrames(eel, 120, Eel));
  Write(tree, "jelly8.mbm", CreatureFrames(jelly, 120, Jellyfish));
  std::vector<MbmFrame> decorations;
  for (int t = 1; t <= 13; ++t) decorations.push_back(Frame(Decoration(t)));
  Write(tree, "new8.mbm", decorations);
  Write(tree, "weed8.mbm", Weeds());
  Write(tree, "airpump8.mbm", Pumps());
  Write(tree, "Flag8.mbm", Flags());
  Write(tree, "fishess8.mbm", Fishes());
  Write(tree, "swimming.mbm", Title());
  StatusPanel(tree);
  Loading(tree);
}

const datagen::Registrar reg("event-swim-pictures", Pictures);

}  // namespace
