// Pictures of Crazy Climbing in the data folder's "climb": the scenery
// (street, sky, skyline, roof props and the small building map in
// obj8n8.mbm; the facade strip, the neighbouring tower, the parapet and roof
// huts in obj8n7.mbm), the windows and flower pots, the eighteen things
// thrown from the roof, the debris they leave, the rescue helicopter with its
// rope ladder, the chimney, the stars of a hit, the item icons, the title
// animation and the status panel; the loading picture in the video folder.
// Everything but the loading picture is drawn in the event's palette and
// keeps out of the range the climbers' colours take.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/climb_art.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "events/athletics/climb/climbtables.h"

namespace {

using namespace datagen::picturekit;
namespace art = datagen::climbart;
using art::Hue;
using art::Ink;

// The picture turned by angle about its centre, nearest neighbour.
Canvas8 Turned(const Canvas8& src, double angle) {
  // The result keeps the source's size, so whatever turns past the edge is lost. Square pictures
  // survive quarter turns whole; other shapes need a clear margin or a small angle.
  Canvas8 out = art::NewCanvas(src.Width(), src.Height());
  // The centre lies between pixels when a side is even: 72 columns give 35.5, and a quarter turn
  // then sends column 0 exactly to 71. Half the width, 36, would push the picture one pixel off.
  const double cx = (src.Width() - 1) / 2.0, cy = (src.Height() - 1) / 2.0, s = std::sin(angle), c = std::cos(angle);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      const double dx = x - cx, dy = y - cy;
      // Works backwards from each target pixel to the source pixel that lands there, so rounding
      // can't leave holes as it would when pushing source pixels forward. kClear is handed along
      // for lookups that fall outside the source.
      out.SetPixel(x, y,
                   src.Get(static_cast<int>(std::lround(cx + dx * c + dy * s)),
                           static_cast<int>(std::lround(cy - dx * s + dy * c)), kClear));
    }
  return out;
}

// ---- scenery: obj8n8.mbm ---------------------------------------------------

constexpr int kFacadeLeft = 60, kFacadeRight = 580;
// Painted back to front, since later shapes cover earlier ones: wall, shops, doorway, then
// pavement and road. The wall spans the same columns as FacadeStrip, so ground floor and upper
// floors share their edges.
Canvas8 Street() {
  Canvas8 c = art::NewCanvas(640, 196);
  const int l = kFacadeLeft, r = kFacadeRight;
  // The ground floor, up to the facade's first windows.
  c.FillRect(Rect{l, 0, r - l, 134}, Ink(Hue::Sand, 3));
  c.FillRect(Rect{l, 0, r - l, 6}, Ink(Hue::Brown, 3));
  // One pass per shop front, starting at columns 80 and 400. The awning sticks out 6 columns on
  // both sides of the 160 wide window, hence 172, and the test against 300 makes the left one red
  // and the right one green.
  for (const int x0 : {80, 400}) {
    c.FillRect(Rect{x0, 28, 160, 92}, Ink(Hue::Sky, 2));
    c.DrawRect(Rect{x0, 28, 160, 92}, Ink(Hue::Brown, 2), 3);
    c.Line(x0 + 20, 40, x0 + 60, 100, Ink(Hue::Sky, 6), 2);
    c.FillRect(Rect{x0 - 6, 16, 172, 10}, Ink(x0 < 300 ? Hue::Red : Hue::Green, 4));
  }
  // The doorway: nobody climbs over it.
  c.FillRect(Rect{kClimbDoorLeft, 0, kClimbDoorRight - kClimbDoorLeft, 134}, Ink(Hue::Brown, 1));
  // The two door panes mirror each other: the left one starts 10 columns inside the doorway, and
  // the right one starts 64 before its end and is 54 wide, which leaves 10 there too.
  c.FillRect(Rect{kClimbDoorLeft + 10, 24, 54, 110}, Ink(Hue::Sky, 3));
  c.FillRect(Rect{kClimbDoorRight - 64, 24, 54, 110}, Ink(Hue::Sky, 3));
  c.FillRect(Rect{kClimbDoorLeft - 8, 2, kClimbDoorRight - kClimbDoorLeft + 16, 14}, Ink(Hue::Red, 3));
  datagen::DrawText(c, (kClimbDoorLeft + kClimbDoorRight) / 2, 4, "HOTEL", Style(Ink(Hue::Yellow, 8)));
  // Pavement, kerb and road.
  c.FillRect(Rect{0, 134, 640, 50}, Grey(9));
  // Pavement joints lean 12 columns to the left on their way down, which gives the flat strip some
  // depth.
  for (int x = 0; x < 640; x += 40) c.Line(x, 134, x - 12, 183, Grey(7));
  c.FillRect(Rect{0, 184, 640, 4}, Grey(13));
  c.FillRect(Rect{0, 188, 640, 8}, Grey(4));
  // Dashes of 30 with gaps of 30. The last starts at 610 and ends exactly at the right edge.
  for (int x = 10; x < 640; x += 60) c.FillRect(Rect{x, 191, 30, 2}, Ink(Hue::Yellow, 7));
  return c;
}

Canvas8 Hydrant() {
  Canvas8 c = art::NewCanvas(36, 60);
  c.FillRect(Rect{8, 12, 20, 44}, Ink(Hue::Red, 4));
  c.FillEllipse(Rect{7, 2, 22, 18}, Ink(Hue::Red, 5));
  c.FillRect(Rect{2, 24, 32, 8}, Ink(Hue::Red, 3));
  c.FillRect(Rect{4, 54, 28, 6}, Grey(5));
  return c;
}

// A round bush on the left with the bench beside it. The bush and both legs end on the bottom row
// of the canvas, so they stand on the same ground.
Canvas8 Bench() {
  Canvas8 c = art::NewCanvas(130, 70);
  c.FillEllipse(Rect{0, 8, 70, 62}, Ink(Hue::Green, 3));
  c.FillEllipse(Rect{14, 0, 50, 44}, Ink(Hue::Green, 5));
  c.FillRect(Rect{60, 34, 66, 8}, Ink(Hue::Brown, 5));
  c.FillRect(Rect{60, 46, 66, 6}, Ink(Hue::Brown, 4));
  c.FillRect(Rect{64, 52, 5, 18}, Grey(3));
  c.FillRect(Rect{118, 52, 5, 18}, Grey(3));
  return c;
}

Canvas8 Bollard() {
  Canvas8 c = art::NewCanvas(36, 95);
  c.FillRect(Rect{10, 8, 16, 84}, Grey(6));
  c.FillEllipse(Rect{8, 0, 20, 16}, Grey(8));
  c.FillRect(Rect{10, 30, 16, 6}, Ink(Hue::Yellow, 6));
  return c;
}

// The staves are drawn over the filled barrel, then three legs run from row 34 to the bottom row,
// with one slanting brace across them.
Canvas8 WaterTank() {
  Canvas8 c = art::NewCanvas(110, 60);
  c.FillRect(Rect{10, 0, 90, 34}, Ink(Hue::Brown, 4));
  for (int x = 16; x < 100; x += 12) c.Line(x, 0, x, 33, Ink(Hue::Brown, 2));
  for (const int x : {16, 50, 88}) c.FillRect(Rect{x, 34, 5, 26}, Grey(4));
  c.Line(16, 34, 92, 58, Grey(4));
  return c;
}

Canvas8 Antenna() {
  Canvas8 c = art::NewCanvas(40, 80);
  c.FillRect(Rect{18, 0, 4, 80}, Grey(7));
  for (int y = 8; y < 50; y += 12) c.FillRect(Rect{4, y, 32, 3}, Grey(9));
  c.FillCircle(20, 3, 3, Ink(Hue::Red, 7));
  return c;
}

// Fills the width with houses from left to right, then lays a grey strip over their feet. Size,
// colour and lit windows come from one number sequence, so an extra or missing call to next
// changes all that is drawn after it.
Canvas8 Skyline() {
  Canvas8 c = art::NewCanvas(640, 924);
  // A fixed seed, so running the tool again gives the same town.
  std::uint32_t s = 77;
  const auto next = [&](int n) {
    // A linear congruential step that relies on unsigned wraparound. The result is taken from the
    // upper half because the low bits of such a generator repeat after short periods. n must be
    // above zero.
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 16) % static_cast<std::uint32_t>(n));
  };
  // Opaque from row 300 down, so the sky behind it is never short.
  c.FillRect(Rect{0, 300, 640, 624}, Ink(Hue::Blue, 3));
  // The loop header has no step; x moves on by the house's width at the end of the body. That
  // width is at least 30, so the loop ends.
  for (int x = 0; x < 640;) {
    // Widths run from 30 to 79 and roof rows from 60 to 319. A roof below row 300 merely stands
    // against the blue fill.
    const int bw = 30 + next(50), top = 60 + next(260);
    const std::uint8_t ink = Ink(next(2) ? Hue::Blue : Hue::Violet, 2 + next(3));
    // Three columns narrower than its plot, which leaves a gap between neighbours.
    c.FillRect(Rect{x, top, bw - 3, 924 - top}, ink);
    // Houses wider than 55 get a mast 30 rows tall. The highest roof is at row 60, so the mast's
    // tip stays on the canvas.
    if (bw > 55) c.Line(x + bw / 2, top, x + bw / 2, top - 30, ink, 2);
    // About one window in six is lit. The sequence is advanced for unlit ones as well, so a change
    // to this grid alters the houses to the right too.
    for (int wy = top + 8; wy < 900; wy += 14)
      for (int wx = x + 5; wx < x + bw - 8; wx += 9)
        if (next(6) == 0) c.FillRect(Rect{wx, wy, 3, 5}, Ink(Hue::Yellow, 7));
    x += bw;
  }
  // Comes after the houses because their walls run to the bottom and their window rows can reach
  // below 880.
  c.FillRect(Rect{0, 880, 640, 44}, Grey(5));
  return c;
}

// Dark blue at the top, pale sky at the bottom. Truncating the shade to a whole number makes
// bands: Blue 1 to 3 in the upper half, then Sky from 3 up to 8, which is reached on the last row.
Canvas8 Sky() {
  Canvas8 c = art::NewCanvas(640, 1000, 0);
  for (int y = 0; y < 1000; ++y) {
    const double t = y / 999.0;
    c.HLine(
        0, 639, y,
        t < 0.5 ? Ink(Hue::Blue, static_cast<int>(1 + t * 6)) : Ink(Hue::Sky, static_cast<int>(3 + (t - 0.5) * 10)));
  }
  // Clouds are scattered by arithmetic instead of random numbers: k = 4 gives 692 % 600 = 92, so
  // column 132 and row 480. The centres fall between columns 40 and 559, which keeps the 80 wide
  // puffs clear of both sides.
  for (int k = 0; k < 9; ++k) {
    const int cx = 40 + (k * 173) % 600, cy = 60 + k * 105;
    c.FillEllipse(Rect{cx - 40, cy - 10, 80, 22}, Grey(15));
    c.FillEllipse(Rect{cx - 20, cy - 20, 44, 26}, Grey(15));
  }
  return c;
}

// The small map of the building the heads climb on: its outline over the
// tiled panel the game fills in first.
Canvas8 BuildingMap() {
  // Body, roof bar and caption share the middle column 68, half way along the 108 columns that
  // start at 14. Moving one means moving the others.
  Canvas8 c = art::NewCanvas(150, 175);
  c.DrawRect(Rect{8, 13, 132, 158}, Grey(14), 2);
  c.DrawRect(Rect{14, 42, 108, 126}, Grey(11), 2);
  for (int y = 50; y < 160; y += 10)
    for (int x = 22; x < 116; x += 18) c.FillRect(Rect{x, y, 6, 5}, Ink(Hue::Sky, 7));
  c.FillRect(Rect{14, 36, 108, 6}, Grey(13));
  datagen::DrawText(c, 68, 20, "ROOF", Style(Ink(Hue::Yellow, 8)));
  return c;
}

// The order of the pushes is the order of the pictures in the file, from 0 for the street to 9 for
// the building map. Put new pictures at the end, or the later ones change their number.
std::vector<MbmFrame> Scene() {
  std::vector<MbmFrame> f;
  f.push_back(art::Frame(Street(), datagen::FrameKind::Plain));
  f.push_back(art::Frame(Hydrant()));
  f.push_back(art::Frame(Bench()));
  f.push_back(art::Frame(Bollard()));
  f.push_back(art::Frame(WaterTank()));
  f.push_back(art::Frame(Antenna()));
  f.push_back(art::Frame(Skyline()));
  f.push_back(art::Frame(Sky(), datagen::FrameKind::Plain));
  // A blank picture that fills place 8, so the building map stays at 9.
  f.push_back(art::Frame(art::NewCanvas(8, 8)));
  f.push_back(art::Frame(BuildingMap()));
  return f;
}

// ---- facade: obj8n7.mbm ------------------------------------------------------

Canvas8 FacadeStrip() {
  // The strip holds two courses of 17 rows, each closed by a mortar line. Row 33 is mortar and row
  // 0 starts a new course, so copies stacked on one another join without a seam.
  Canvas8 c = art::NewCanvas(kFacadeRight - kFacadeLeft, 34, Ink(Hue::Sand, 5));
  for (int course = 0; course < 2; ++course) {
    const int y0 = course * 17;
    c.HLine(0, c.Width() - 1, y0 + 16, Ink(Hue::Sand, 7));
    // The second course starts its joints at 20, half of the 40 wide brick, which gives the usual
    // staggered bond.
    for (int x = course * 20; x < c.Width(); x += 40) c.Line(x, y0, x, y0 + 15, Ink(Hue::Sand, 7));
  }
  // The dark edges go on last, covering the joint the first course draws at column 0.
  c.FillRect(Rect{0, 0, 5, 34}, Ink(Hue::Sand, 2));
  c.FillRect(Rect{c.Width() - 5, 0, 5, 34}, Ink(Hue::Sand, 2));
  return c;
}

// A grey tower whose roof house, rows 100 to 139, sits on the body starting at row 140. Above and
// beside the roof house the canvas is left as it was created.
Canvas8 Neighbour() {
  Canvas8 c = art::NewCanvas(88, 924);
  c.FillRect(Rect{0, 140, 88, 784}, Grey(6));
  c.FillRect(Rect{30, 100, 28, 40}, Grey(6));
  // The remainder of x + y by 3 decides which windows are lit, giving a diagonal pattern. In the
  // row at 160, columns 8 and 68 are lit (168 and 228) while 28 and 48 are dark.
  for (int y = 160; y < 920; y += 26)
    for (int x = 8; x < 80; x += 20) c.FillRect(Rect{x, y, 10, 14}, (x + y) % 3 ? Grey(3) : Ink(Hue::Yellow, 7));
  return c;
}

// The raised panels repeat every 48 columns, twelve times in 576. Each is 24 wide with 12 columns
// on both sides, so the pattern ends as evenly as it begins.
Canvas8 Parapet() {
  Canvas8 c = art::NewCanvas(576, 44, Ink(Hue::Sand, 4));
  c.FillRect(Rect{0, 0, 576, 8}, Ink(Hue::Sand, 8));
  c.FillRect(Rect{0, 36, 576, 8}, Ink(Hue::Sand, 2));
  for (int x = 12; x < 576; x += 48) c.FillRect(Rect{x, 12, 24, 20}, Ink(Hue::Sand, 6));
  return c;
}

Canvas8 Vent() {
  Canvas8 c = art::NewCanvas(50, 40, Grey(8));
  for (int y = 6; y < 36; y += 6) c.HLine(4, 45, y, Grey(5));
  c.DrawRect(Rect{0, 0, 50, 40}, Grey(4), 2);
  return c;
}

Canvas8 RoofHut() {
  Canvas8 c = art::NewCanvas(90, 70, Ink(Hue::Brown, 5));
  c.FillRect(Rect{0, 0, 90, 8}, Ink(Hue::Brown, 2));
  c.FillRect(Rect{30, 22, 30, 48}, Ink(Hue::Brown, 2));
  c.FillCircle(54, 46, 2, Ink(Hue::Yellow, 7));
  return c;
}

Canvas8 GroundHaze() {
  Canvas8 c = art::NewCanvas(640, 64, Grey(10));
  for (int y = 0; y < 64; y += 8) c.HLine(0, 639, y, Grey(11));
  return c;
}

// As in Scene, the place in this list is the picture's number: strip, tower, parapet, vent, hut,
// haze.
std::vector<MbmFrame> Facade() {
  return {art::Frame(FacadeStrip(), datagen::FrameKind::Plain),
          art::Frame(Neighbour()),
          art::Frame(Parapet()),
          art::Frame(Vent()),
          art::Frame(RoofHut()),
          art::Frame(GroundHaze())};
}

// ---- windows and pots ------------------------------------------------------------

std::vector<MbmFrame> Windows() {
  // Five looks on one canvas size, so one can take another's place on the wall without shifting: 0
  // a pane with a glint, 1 lit between red curtains, 2 dark, 3 somebody standing inside, 4 with
  // the blind down.
  std::vector<MbmFrame> f;
  for (int look = 0; look < 5; ++look) {
    Canvas8 c = art::NewCanvas(56, 84);
    // Looks 0, 3 and 4 share the blue pane and differ just by what is painted over it below.
    const std::uint8_t glass = look == 1 ? Ink(Hue::Yellow, 7) : look == 2 ? Grey(2) : Ink(Hue::Sky, 3);
    c.FillRect(Rect{0, 0, 56, 78}, Ink(Hue::Brown, 2));
    c.FillRect(Rect{4, 4, 48, 70}, glass);
    c.FillRect(Rect{26, 4, 4, 70}, Ink(Hue::Brown, 2));
    c.FillRect(Rect{4, 36, 48, 3}, Ink(Hue::Brown, 2));
    if (look == 0) c.Line(8, 30, 20, 8, Ink(Hue::Sky, 8), 2);
    if (look == 1) {
      c.FillRect(Rect{4, 4, 10, 70}, Ink(Hue::Red, 4));
      c.FillRect(Rect{42, 4, 10, 70}, Ink(Hue::Red, 4));
    }
    if (look == 3) {
      // Head and body stay inside the left half, short of the centre bar at column 26, but cover
      // the crossbar.
      c.FillCircle(16, 22, 7, Grey(1));
      c.FillRect(Rect{9, 29, 15, 40}, Grey(1));
    }
    if (look == 4)
      for (int y = 8; y < 72; y += 6) c.HLine(4, 51, y, Grey(12));
    // The sill is painted last and overlaps the two lowest rows of the frame.
    c.FillRect(Rect{0, 76, 56, 8}, Ink(Hue::Sand, 8));
    f.push_back(art::Frame(c));
  }
  return f;
}

// The box bounds the pot itself, while leaves and flowers grow upwards out of it. The rest is
// placed from the box's edges, so changing the box moves the whole plant.
Canvas8 Pot(int look) {
  Canvas8 c = art::NewCanvas(72, 72);
  const ClimbBox box = look == 0 ? ClimbBox{19, 53, 33, 67} : ClimbBox{25, 46, 34, 58};
  const int l = box.left, r = box.right, t = box.top, b = box.bottom;
  // The clay starts a third of the way down the box and narrows by 4 columns on each side towards
  // the foot. In a box 24 high that is 8 rows down.
  const std::array<datagen::Point, 4> pot = {{{l, t + (b - t) / 3}, {r, t + (b - t) / 3}, {r - 4, b}, {l + 4, b}}};
  c.FillPolygon(std::span<const datagen::Point>(pot), Ink(Hue::Orange, 3));
  c.FillRect(Rect{l - 2, t + (b - t) / 3 - 4, r - l + 4, 5}, Ink(Hue::Orange, 2));
  // top is the upper row of the rim, the same sum as in the rectangle before it. The stems and
  // leaves start there, so the two must change together.
  const int cx = (l + r) / 2, top = t + (b - t) / 3 - 4;
  if (look == 0) {
    c.FillEllipse(Rect{cx - 22, top - 30, 44, 34}, Ink(Hue::Green, 4));
    c.FillEllipse(Rect{cx - 14, top - 38, 28, 24}, Ink(Hue::Green, 6));
  } else {
    const Hue flower = look == 1 ? Hue::Red : look == 2 ? Hue::Yellow : Hue::Violet;
    // Three stems fan out: their feet are 6 columns apart and their blossoms 9, on either side of
    // the middle.
    for (int k = -1; k <= 1; ++k) {
      c.Line(cx + 6 * k, top, cx + 9 * k, top - 20, Ink(Hue::Green, 4), 2);
      c.FillCircle(cx + 9 * k, top - 22, 4, Ink(flower, 6));
    }
  }
  return c;
}

std::vector<MbmFrame> Pots() {
  std::vector<MbmFrame> f;
  for (int look = 0; look < 4; ++look) {
    const Canvas8 upright = Pot(look);
    // Each look gives four pictures a quarter turn apart, so look 2 turned twice is picture 2 * 4
    // + 2 = 10. The canvas is square, so no part of the plant is cut off by turning.
    for (int k = 0; k < 4; ++k) f.push_back(art::Frame(Turned(upright, k * kPi / 2)));
  }
  return f;
}

// ---- falling objects ---------------------------------------------------------------

void DrawThing(Canvas8& c, int kind, const ClimbBox& b) {
  // Turns the box's edges into a corner and a size. Shapes are mostly measured from this
  // rectangle, but aerials, fuses and the like reach beyond it into the margin that Thing leaves
  // around the box.
  const Rect r{b.left, b.top, b.right - b.left, b.bottom - b.top};
  const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const auto label = [&](const char* text, std::uint8_t ink) { datagen::DrawText(c, cx, cy - 6, text, Style(ink)); };
  switch (kind) {
    case 0:  // a 12-pack
      c.FillRect(r, Ink(Hue::Brown, 6));
      c.DrawRect(r, Ink(Hue::Brown, 2));
      label("12", Grey(15));
      break;
    case 1:  // a phone
      c.FillRect(Rect{r.x, r.y + r.h / 3, r.w, r.h * 2 / 3}, Grey(2));
      c.FillEllipse(Rect{r.x - 2, r.y, r.w + 4, r.h / 3 + 4}, Grey(3));
      c.FillCircle(cx, r.y + r.h * 2 / 3, r.w / 3, Grey(12));
      break;
    case 2:  // a magnet
      c.FillRect(Rect{r.x, r.y, r.w / 3, r.h}, Ink(Hue::Red, 5));
      // The right leg's width is what remains after two thirds, not another third, so rounding
      // leaves no gap: at width 40 it starts at 26 and is 14 wide, where a third would give 13.
      c.FillRect(Rect{r.x + r.w * 2 / 3, r.y, r.w - r.w * 2 / 3, r.h}, Ink(Hue::Red, 5));
      c.FillRect(Rect{r.x, r.y + r.h * 2 / 3, r.w, r.h - r.h * 2 / 3}, Ink(Hue::Red, 5));
      // The pale pole tips cover the upper ends of the two legs, so they have to follow the red.
      c.FillRect(Rect{r.x, r.y, r.w / 3, 6}, Grey(12));
      c.FillRect(Rect{r.x + r.w * 2 / 3, r.y, r.w - r.w * 2 / 3, 6}, Grey(12));
      break;
    case 3:  // a brick
      c.FillRect(r, Ink(Hue::Red, 3));
      c.DrawRect(r, Ink(Hue::Red, 1));
      break;
    case 4:  // a bomb
      // The smaller side sets the radius, so the ball fits a box that is not square.
      c.FillCircle(cx, cy + 2, std::min(r.w, r.h) / 2 - 1, Grey(1));
      c.Line(cx + 4, r.y + 4, cx + 8, r.y - 6, Ink(Hue::Brown, 6), 2);
      // The spark sits at the end of the fuse but never higher than row 4, its own radius, so the
      // top of the canvas doesn't cut it. A box starting at row 10 would ask for 2 and get 4.
      datagen::DrawStar(c, cx + 9, std::max(r.y - 8, 4), 4, Ink(Hue::Yellow, 8), 6);
      break;
    case 5:  // a television
      c.FillRect(r, Grey(6));
      c.FillRect(Rect{r.x + 5, r.y + 5, r.w - 16, r.h - 10}, Ink(Hue::Teal, 3));
      // Both aerials rise 18 rows above the box, so the margin over it has to be at least that
      // deep.
      c.Line(cx - 8, r.y, cx - 18, r.y - 18, Grey(9), 2);
      c.Line(cx + 8, r.y, cx + 18, r.y - 18, Grey(9), 2);
      label("TV", Grey(15));
      break;
    case 6: {  // a tailor's dummy
      // Only the column follows the box here. The rows are fixed from 10 to 117, so another box
      // height would not move or stretch the dummy.
      c.FillEllipse(Rect{cx - 10, 10, 20, 22}, Ink(Hue::Sand, 6));
      c.FillRect(Rect{cx - 12, 32, 24, 40}, Ink(Hue::Sand, 6));
      c.FillRect(Rect{cx - 3, 72, 6, 40}, Ink(Hue::Brown, 4));
      c.FillRect(Rect{cx - 14, 112, 28, 6}, Ink(Hue::Brown, 3));
      break;
    }
    case 7:  // a toilet
      c.FillRect(Rect{r.x, r.y, r.w / 2, r.h / 2}, Grey(15));
      c.FillEllipse(Rect{r.x, r.y + r.h / 3, r.w, r.h / 2}, Grey(14));
      c.FillRect(Rect{cx - 6, r.y + r.h * 3 / 4, 16, r.h / 4}, Grey(13));
      break;
    case 8:  // a snowman
      // Belly first, then the head over it, then hat and nose. The nose starts 3 columns left of
      // the middle and ends 4 to the right, so he seems to look that way.
      c.FillCircle(cx, r.y + r.h * 3 / 4, r.w / 2 - 2, Grey(15));
      c.FillCircle(cx, r.y + r.h / 3, r.w / 3, Grey(15));
      c.FillRect(Rect{cx - 10, r.y, 20, 8}, Grey(1));
      c.FillRect(Rect{cx - 3, r.y + r.h / 3, 8, 3}, Ink(Hue::Orange, 5));
      break;
    case 9: {  // an anvil
      // The corners go once round the outline. Half way down, the sides have come in by a quarter
      // of the width each, and from there they drop straight to the foot.
      const std::array<datagen::Point, 6> shape = {{{r.x, r.y},
                                                    {r.x + r.w, r.y},
                                                    {r.x + r.w * 3 / 4, r.y + r.h / 2},
                                                    {r.x + r.w * 3 / 4, r.y + r.h},
                                                    {r.x + r.w / 4, r.y + r.h},
                                                    {r.x + r.w / 4, r.y + r.h / 2}}};
      c.FillPolygon(std::span<const datagen::Point>(shape), Grey(4));
      break;
    }
    case 10:  // a safe
      c.FillRect(r, Grey(5));
      c.DrawRect(r, Grey(2), 2);
      c.FillCircle(cx, cy, 8, Grey(10));
      // The word comes after the dial because both sit in the middle of the door.
      label("SAFE", Ink(Hue::Yellow, 8));
      break;
    case 11:  // a fridge
      c.FillRect(r, Grey(14));
      c.HLine(r.x, r.x + r.w - 1, r.y + r.h / 3, Grey(9));
      c.FillRect(Rect{r.x + r.w - 10, r.y + 10, 4, 20}, Grey(8));
      break;
    case 12:  // a piano
      c.FillRect(r, Grey(1));
      c.FillRect(Rect{r.x + 4, r.y + r.h / 2, r.w - 8, 14}, Grey(15));
      // The black keys are 8 rows tall on a white strip of 14, so 6 rows of white show beneath
      // them.
      for (int x = r.x + 8; x < r.x + r.w - 8; x += 8) c.FillRect(Rect{x, r.y + r.h / 2, 4, 8}, Grey(1));
      break;
    case 13:  // a satellite
      c.FillRect(Rect{cx - 14, cy - 14, 28, 28}, Grey(10));
      // The panels end 18 columns from the middle and the body 14, which leaves 4 columns between
      // them. The box must be wider than 36 or the panels vanish.
      c.FillRect(Rect{r.x, cy - 10, r.w / 2 - 18, 20}, Ink(Hue::Blue, 4));
      c.FillRect(Rect{cx + 18, cy - 10, r.w / 2 - 18, 20}, Ink(Hue::Blue, 4));
      c.Line(cx, cy - 14, cx, r.y, Grey(12));
      break;
    case 14:  // a submarine
      c.FillEllipse(Rect{r.x, r.y + r.h / 4, r.w, r.h / 2}, Ink(Hue::Yellow, 5));
      // The tower reaches 4 rows into the hull's rectangle, so the two join at the middle.
      c.FillRect(Rect{cx - 10, r.y + 4, 20, r.h / 4}, Ink(Hue::Yellow, 4));
      for (int k = 0; k < 3; ++k) c.FillCircle(r.x + 24 + 20 * k, cy, 5, Ink(Hue::Sky, 6));
      break;
    case 15:  // ammunition
      c.FillRect(r, Ink(Hue::Green, 3));
      c.DrawRect(r, Ink(Hue::Green, 1));
      label("AMMO", Ink(Hue::Yellow, 8));
      break;
    case 16:  // money
      c.FillEllipse(r, Ink(Hue::Green, 5));
      c.FillRect(Rect{cx - 4, r.y - 4, 8, 8}, Ink(Hue::Green, 3));
      label("$", Ink(Hue::Yellow, 8));
      break;
    // Stands for kind 17, the last of the eighteen; a larger number would land here as well.
    default:  // energy juice
      c.FillRect(r, Ink(Hue::Orange, 6));
      c.FillRect(Rect{cx - 3, r.y - 4, 6, 5}, Grey(13));
      datagen::DrawText(c, cx, cy - 6, "J", Style(Grey(15)));
      break;
  }
}

std::vector<MbmFrame> Thing(int kind) {
  // The box is read from the game's own table of object kinds, so the drawing follows any change
  // made there.
  const ClimbBox& box = ClimbObjectKindOf(kind).box;
  // Adding opposite edges puts the box in the middle with equal margins. Edges at 20 and 60 give
  // 80 columns, 20 free on either side, and Turned then rocks the thing about the centre of its
  // box.
  Canvas8 upright = art::NewCanvas(box.left + box.right, box.top + box.bottom);
  DrawThing(upright, kind, box);
  std::vector<MbmFrame> f;
  // The sine runs 0, 1, 0, -1, so the thing hangs straight, tilts by 0.12 radians (about 7
  // degrees), straightens and tilts the other way. Played round, it rocks without a jump.
  for (int k = 0; k < 4; ++k) f.push_back(art::Frame(Turned(upright, 0.12 * std::sin(k * kPi / 2))));
  return f;
}

// ---- debris --------------------------------------------------------------------------

std::vector<MbmFrame> Explosion(int size, int frames, bool big) {
  // A star that grows and then breaks up into smoke. frames must be at least 2, since the progress
  // u is divided by frames - 1.
  std::vector<MbmFrame> f;
  for (int i = 0; i < frames; ++i) {
    const double u = double(i) / (frames - 1);
    Canvas8 c = art::NewCanvas(size, size);
    const int cx = size / 2, cy = size / 2;
    // Starts at three tenths of the full radius and is full grown at u = 0.5. For size 120 that is
    // 17 to 58 pixels, 2 short of the edge.
    const int r = static_cast<int>((size / 2 - 2) * std::min(1.0, 0.3 + u * 1.4));
    // With ten pictures the star fills 0 to 6 and the smoke 7 to 9; with eight it is 0 to 4 and 5
    // to 7.
    if (u < 0.7) {
      datagen::DrawStar(c, cx, cy, r, Ink(Hue::Orange, 5), big ? 10 : 8);
      datagen::DrawStar(c, cx, cy, r * 2 / 3, Ink(Hue::Yellow, 7), big ? 10 : 8);
      c.FillCircle(cx, cy, r / 3, Grey(15));
    } else {
      const int puff = static_cast<int>(r * (1.1 - u));
      // Five puffs in a ring, as 1.26 is close to a fifth of a full circle. They shrink as u
      // grows, and the lower limit of 2 keeps them visible in the last picture.
      for (int k = 0; k < 5; ++k)
        c.FillCircle(cx + static_cast<int>(r * 0.5 * std::cos(k * 1.26)),
                     cy + static_cast<int>(r * 0.5 * std::sin(k * 1.26)), std::max(2, puff / 2), Grey(8 - k));
    }
    f.push_back(art::Frame(c));
  }
  return f;
}

// Nine flakes start on one spot as a single ball and fly apart evenly. At the end they are 38
// pixels out with radius 3, still inside the canvas.
std::vector<MbmFrame> SnowBurst() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = art::NewCanvas(90, 90);
    const double u = i / 7.0;
    for (int k = 0; k < 9; ++k) {
      const double a = k * 2 * kPi / 9;
      c.FillCircle(45 + static_cast<int>(38 * u * std::cos(a)), 45 + static_cast<int>(38 * u * std::sin(a)),
                   static_cast<int>(7 - 4 * u), Grey(15));
    }
    f.push_back(art::Frame(c));
  }
  return f;
}

std::vector<MbmFrame> SnowPile() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 10; ++i) {
    Canvas8 c = art::NewCanvas(90, 60);
    // The heap sinks from 36 rows to 9. Its upper edge is 58 - h, so the base stays at the same
    // row while the top comes down and both sides draw in.
    const int h = 36 - 3 * i;
    c.FillEllipse(Rect{5 + i, 58 - h, 80 - 2 * i, h}, Grey(15));
    // Hat and nose sink with the snow and are gone from picture 6 on.
    if (i < 6) c.FillRect(Rect{34, 50 - h, 20, 6}, Grey(1));
    if (i < 6) c.FillRect(Rect{40, 60 - h / 2, 8, 3}, Ink(Hue::Orange, 5));
    f.push_back(art::Frame(c));
  }
  return f;
}

// ---- helicopter, chimney, stars, icons -------------------------------------------------

// 220 by 300; its centre 48 columns left of the ladder, which hangs to the
// bottom so a climber on the roof reaches it. So tall, it carries its
// passenger above 2700 and out of every view before it is gone.
std::vector<MbmFrame> Helicopter() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 4; ++i) {
    Canvas8 c = art::NewCanvas(220, 300);
    const int cx = 110;
    c.FillEllipse(Rect{cx - 50, 24, 100, 60}, Ink(Hue::Red, 4));
    c.FillEllipse(Rect{cx + 10, 34, 34, 26}, Ink(Hue::Sky, 6));
    c.FillRect(Rect{4, 44, cx - 50, 10}, Ink(Hue::Red, 3));
    c.FillRect(Rect{2, 30, 10, 26}, Ink(Hue::Red, 3));
    c.FillRect(Rect{cx - 3, 12, 6, 14}, Grey(4));
    // The rotor switches between half lengths of 100 and 75 to look as if it spins. Nothing else
    // depends on i, so pictures 0 and 2 are alike, as are 1 and 3.
    const int span = 100 - 25 * (i % 2);
    c.FillRect(Rect{cx - span, 10, 2 * span, 4}, Grey(3));
    c.FillRect(Rect{cx - 40, 88, 80, 4}, Grey(4));
    c.Line(cx - 30, 84, cx - 30, 88, Grey(4), 2);
    c.Line(cx + 30, 84, cx + 30, 88, Grey(4), 2);
    const int ladder = cx + 48;
    c.Line(ladder - 8, 80, ladder - 8, 299, Ink(Hue::Brown, 6), 2);
    c.Line(ladder + 8, 80, ladder + 8, 299, Ink(Hue::Brown, 6), 2);
    for (int y = 90; y < 300; y += 12) c.HLine(ladder - 8, ladder + 8, y, Ink(Hue::Brown, 7));
    datagen::DrawText(c, cx - 6, 42, "HELI", Style(Grey(15)));
    f.push_back(art::Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Chimney() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = art::NewCanvas(60, 130);
    c.FillRect(Rect{15, 70, 30, 60}, Ink(Hue::Red, 3));
    c.FillRect(Rect{12, 66, 36, 8}, Ink(Hue::Red, 2));
    for (int y = 78; y < 130; y += 10) c.HLine(15, 44, y, Ink(Hue::Red, 1));
    for (int k = 0; k < 3; ++k) {
      // Three puffs a third of the cycle apart, each rising, swaying and growing with u. At i = 0
      // they are at rows 60, 42 and 23 with radii 4, 6 and 9. Since u wraps at 1, picture 7 leads
      // back into picture 0.
      const double u = std::fmod(i / 8.0 + k / 3.0, 1.0);
      c.FillCircle(30 + static_cast<int>(8 * std::sin(u * 6)), 60 - static_cast<int>(56 * u),
                   4 + static_cast<int>(8 * u), Grey(12 - k * 2));
    }
    f.push_back(art::Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Stars() {
  std::vector<MbmFrame> f;
  const std::uint8_t inks[3] = {Ink(Hue::Yellow, 7), Ink(Hue::Orange, 6), Grey(15)};
  for (int i = 0; i < 10; ++i) {
    Canvas8 c = art::NewCanvas(20, 20);
    // Colour and radius change in threes and the last argument in twos, so the look repeats after
    // six: pictures 6 to 9 are the same as 0 to 3.
    datagen::DrawStar(c, 10, 10, 9 - i % 3, inks[i % 3], 5 + i % 2);
    f.push_back(art::Frame(c));
  }
  return f;
}

std::vector<MbmFrame> Icons() {
  Canvas8 pill = art::NewCanvas(22, 22);
  pill.FillEllipse(Rect{1, 6, 20, 10}, Grey(15));
  pill.FillEllipse(Rect{11, 6, 10, 10}, Ink(Hue::Red, 5));
  // Squares off the left half of the red ellipse, so the two halves of the pill meet in a straight
  // seam.
  pill.FillRect(Rect{11, 6, 5, 10}, Ink(Hue::Red, 5));
  Canvas8 fist = art::NewCanvas(22, 22);
  fist.FillEllipse(Rect{3, 3, 16, 14}, art::SkinInk(3));
  for (int k = 0; k < 4; ++k) fist.HLine(5, 16, 6 + 3 * k, art::SkinInk(1));
  fist.FillRect(Rect{6, 16, 10, 5}, Ink(Hue::Blue, 4));
  return {art::Frame(pill), art::Frame(fist)};
}

std::vector<MbmFrame> Title() {
  std::vector<MbmFrame> f;
  // The figure gets the event's palette because this picture is drawn in it; Loading leaves the
  // argument out and uses the standard colours.
  const datagen::Figure climber = datagen::CharacterFigure(0, art::EventPalette());
  for (int i = 0; i < 12; ++i) {
    Canvas8 c = art::NewCanvas(300, 300);
    c.FillRect(Rect{120, 40, 60, 260}, Ink(Hue::Sand, 5));
    for (int y = 50; y < 300; y += 40) c.FillRect(Rect{132, y, 36, 24}, Ink(Hue::Sky, 3));
    datagen::DrawText(c, 150, 8, "CRAZY", Style(Ink(Hue::Yellow, 8), 5, datagen::Align::Centre, Grey(1)));
    datagen::DrawText(c, 150, 236, "CLIMBING", Style(Ink(Hue::Yellow, 8), 4, datagen::Align::Centre, Grey(1)));
    // Twelve steps through one climbing cycle, stopping at 11/12 so that the first pose isn't
    // shown twice. The figure also rises 4 rows a picture, from 210 to 166.
    datagen::Pose p = datagen::ClimbPose(i / 12.0);
    datagen::DrawFigure(c, 150, 210 - 4 * i, 60, climber, p);
    // A dark block drops past the climber on the right, 12 rows a picture.
    c.FillRect(Rect{230, 60 + 12 * i, 30, 24}, Grey(1));
    f.push_back(art::Frame(c));
  }
  return f;
}

// ---- status panel and loading picture -----------------------------------------------------

void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c = art::NewCanvas(640, 80, art::PanelBlue(0));
  // The columns are listed because the spacing is uneven: the faces are 157, 162 and 161 apart, so
  // a fixed step would miss them.
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    // The frame begins 7 columns before the face, but the first panel starts at 0. The last frame
    // then ends at column 637, within the 640.
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.DrawRect(Rect{left + 2, 2, 154, 76}, art::PanelBlue(1));
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(2));
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(9));
    for (int row = 0; row < 2; ++row) {
      c.FillRect(Rect{kSlotX[p], 2 + 20 * row, 67, 18}, Grey(1));
      c.DrawRect(Rect{kSlotX[p], 2 + 20 * row, 67, 18}, Grey(10));
    }
  }
  datagen::WriteFile(tree.DataDir() / "climb" / "statnew2.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c(532, 404, 0);
  // The picture brings its own palette instead of the event's, which is why the colours here come
  // from datagen::Shade and not from Ink.
  c.palette = datagen::StandardPalette();
  c.palette[2] = datagen::Rgb{255, 170, 30};  // the progress fill
  c.VGradient(Rect{0, 0, 532, 404}, datagen::Shade(datagen::Hue::Blue, 3), datagen::Shade(datagen::Hue::Sky, 8));
  c.FillRect(Rect{150, 40, 230, 364}, datagen::Shade(datagen::Hue::Sand, 7));
  for (int y = 60; y < 390; y += 50)
    for (int x = 170; x < 370; x += 50) c.FillRect(Rect{x, y, 28, 34}, datagen::Shade(datagen::Hue::Sky, 4));
  // Characters 0, 2 and 4 climb in a diagonal from lower left to upper right, a third of the cycle
  // apart so that no two hold the same pose.
  for (int k = 0; k < 3; ++k) {
    const datagen::Figure figure = datagen::CharacterFigure(k * 2);
    datagen::DrawFigure(c, 190 + 70 * k, 330 - 90 * k, 60, figure, datagen::ClimbPose(k / 3.0));
  }
  datagen::DrawLabelledBox(c, Rect{300, 10, 60, 40}, datagen::Grey(1), datagen::Grey(8), datagen::Grey(15), "PIANO", 1);
  datagen::DrawText(c, 266, 340, "CRAZY CLIMBING",
                    Style(datagen::Shade(datagen::Hue::Yellow, 8), 4, datagen::Align::Centre, datagen::kBlack));
  datagen::DrawText(c, 266, 384, "event 2", Style(datagen::kWhite, 1));
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading2.mbm",
                    std::vector<MbmFrame>{art::Frame(c, datagen::FrameKind::Plain)}, false);
}

void Pictures(const datagen::Tree& tree) {
  // The names below have backslashes and mixed case, so they all go through this one helper to
  // become places under the data folder.
  const auto data = [&](const char* name) { return art::InFolder(tree.DataDir(), name); };
  art::WriteSet(data("Climb\\obj8n8.mbm"), Scene());
  art::WriteSet(data("Climb\\obj8n7.mbm"), Facade());
  art::WriteSet(data("Climb\\window5.mbm"), Windows());
  art::WriteSet(data("Climb\\plants8.mbm"), Pots());
  // File name and box come from the same table row, but the drawing is chosen by number. The cases
  // in DrawThing must therefore keep the table's order.
  for (int k = 0; k < kClimbObjectKinds; ++k) art::WriteSet(data(ClimbObjectKindOf(k).pictures), Thing(k));
  // The debris names are taken by position: 0 the large explosion, 1 the small one, 2 the bursting
  // snowman, 3 the melting heap.
  art::WriteSet(data(kClimbDebrisPictures[0]), Explosion(120, 10, true));
  art::WriteSet(data(kClimbDebrisPictures[1]), Explosion(80, 8, false));
  art::WriteSet(data(kClimbDebrisPictures[2]), SnowBurst());
  art::WriteSet(data(kClimbDebrisPictures[3]), SnowPile());
  art::WriteSet(data("Climb\\copter8.mbm"), Helicopter());
  art::WriteSet(data("climb\\chimny8.mbm"), Chimney());
  art::WriteSet(data("climb\\star2n8.mbm"), Stars());
  art::WriteSet(data("climb\\icons.mbm"), Icons());
  art::WriteSet(data("climb\\climbing.mbm"), Title());
  StatusPanel(tree);
  Loading(tree);
}

// Being a global object, it is constructed at program start and hands Pictures over under this
// name; nothing in this file calls the function directly.
const datagen::Registrar reg("event-climb-pictures", Pictures);

}  // namespace
