// Pictures of Zuzezuda Duvedarove in the data folder's "boxing": the event
// palette, the scenery set (pillars, weapon and fire-mode icons, dust puffs,
// the arena's stands, banner, judges, camera and gong), the backdrop tiles
// (roof, wall, the big screen, the crowd, the barrier and the floor), the
// skid smoke and the title animation; the loading picture in the video
// folder.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/kickboxing_art.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace {

using datagen::Canvas8;
using datagen::FrameKind;
using datagen::Grey;
using datagen::Hue;
using datagen::MbmFrame;
using datagen::Rect;
using datagen::Shade;
namespace art = datagen::kickboxingart;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint8_t kClear = datagen::kTransparent;

// The canvas comes in by value, so whatever art::Confine changes lands in this copy and the
// caller's canvas stays as it was. Loading builds its MbmFrame by hand and so goes round this
// step.
MbmFrame Frame(Canvas8 c, FrameKind kind = FrameKind::Trle) {
  art::Confine(c);
  MbmFrame f;
  f.image = datagen::ToIndexedImage(c);
  f.kind = kind;
  return f;
}

datagen::TextStyle<std::uint8_t> Style(std::uint8_t colour, int scale = 1,
                                       std::optional<std::uint8_t> outline = std::nullopt,
                                       datagen::Align align = datagen::Align::Centre) {
  datagen::TextStyle<std::uint8_t> s;
  s.colour = colour;
  s.scale = scale;
  s.align = align;
  s.outline = outline;
  return s;
}

using Pt = std::array<double, 2>;

void Poly(Canvas8& c, std::initializer_list<Pt> pts, std::uint8_t ink) {
  // A std::span cannot be built straight from the braced list here, so the corners are copied into
  // a vector that lives until FillPolygon returns.
  const std::vector<Pt> v(pts);
  c.FillPolygon(std::span<const Pt>(v), ink);
}

// --- Pillars -------------------------------------------------------------

// A tile's top seen from above at the hot spot (37, 16), and its two front
// faces hanging down to the frame's bottom: the platform's edge shows them
// whole, a raised inner pillar shows its height of them.
Canvas8 Pillar(Hue hue, int pattern) {
  constexpr int kW = 75, kH = 300;
  // With these numbers the top's corners lie at x 2.75 and 72.25 and y 0.6 and 32.4. The depth is
  // 300 - 33 = 267, so the front corner ends at 32.4 + 267 = 299.4, just inside the frame.
  // Changing kH alone keeps that fit, since the depth follows it; changing hh does not.
  constexpr double cx = 37.5, cy = 16.5, hw = 34.75, hh = 15.9;
  Canvas8 c = art::NewCanvas(kW, kH);
  const double depth = kH - 33;
  Poly(c, {{cx - hw, cy}, {cx, cy + hh}, {cx, cy + hh + depth}, {cx - hw, cy + depth}}, Shade(hue, 4));
  Poly(c, {{cx, cy + hh}, {cx + hw, cy}, {cx + hw, cy + depth}, {cx, cy + hh + depth}}, Shade(hue, 2));
  // Bands every 20 rows, so a rising pillar's height can be read.
  for (int y = 20; y < kH; y += 20) {
    // The casts cut the corners to whole pixels: the first band runs from (2, 36) down to (37,
    // 52), and its partner on the right face starts at that same (37, 52), so the two halves meet
    // on the front edge.
    c.Line(static_cast<int>(cx - hw), static_cast<int>(cy) + y, static_cast<int>(cx), static_cast<int>(cy + hh) + y,
           Shade(hue, 6));
    c.Line(static_cast<int>(cx), static_cast<int>(cy + hh) + y, static_cast<int>(cx + hw), static_cast<int>(cy) + y,
           Shade(hue, 1));
  }
  // The top goes on after the faces, whose upper edges are its own lower edges, so it has the last
  // word along the shared border. The smaller rhombus, 0.62 of its size, then goes over it, and
  // the rim lines come last.
  Poly(c, {{cx - hw, cy}, {cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}}, Shade(hue, 8));
  // Patterns 0 and 1 stay within the pillar's hue, one step above or below the top's shade 8;
  // every other value gives the grey inset.
  Poly(c, {{cx - hw * 0.62, cy}, {cx, cy - hh * 0.62}, {cx + hw * 0.62, cy}, {cx, cy + hh * 0.62}},
       pattern == 0   ? Shade(hue, 9)
       : pattern == 1 ? Shade(hue, 7)
                      : Grey(13));
  c.Line(static_cast<int>(cx - hw), static_cast<int>(cy), static_cast<int>(cx), static_cast<int>(cy + hh), Grey(15));
  c.Line(static_cast<int>(cx), static_cast<int>(cy + hh), static_cast<int>(cx + hw), static_cast<int>(cy), Grey(9));
  return c;
}

// --- Icons, puffs ----------------------------------------------------------

void DrawWeaponPicture(Canvas8& c, int character, double cx, double cy, double size, double spin, art::Vec dir);

Canvas8 WeaponIcon(int character) {
  Canvas8 c = art::NewCanvas(24, 24);
  c.FillRect(Rect{0, 0, 24, 24}, Grey(2));
  c.DrawRect(Rect{0, 0, 24, 24}, Grey(12));
  // Size 18 about the centre 11.5 reaches from 2.5 to 20.5, which clears the one-pixel frame. The
  // direction matters to the dagger and the saucer alone: the dagger points right and, at a spin
  // of 30, is turned by a fifth of that, 6 degrees.
  DrawWeaponPicture(c, character, 11.5, 11.5, 18, 30, art::Vec{1, 0});
  return c;
}

Canvas8 FistIcon() {
  Canvas8 c = art::NewCanvas(24, 24);
  c.FillRect(Rect{0, 0, 24, 24}, Grey(2));
  c.DrawRect(Rect{0, 0, 24, 24}, Grey(12));
  c.FillRect(Rect{5, 7, 14, 11}, Shade(Hue::Red, 6));
  // The four blocks start at x 6, 9, 12 and 15 and are 3 wide, so they touch without a gap. They
  // cover rows 5 to 8 and overlap the red block, which starts at row 7, by two rows.
  for (int k = 0; k < 4; ++k) c.FillRect(Rect{6 + 3 * k, 5, 3, 4}, Shade(Hue::Red, 8));
  c.FillRect(Rect{3, 10, 4, 6}, Shade(Hue::Red, 4));
  c.FillRect(Rect{9, 18, 8, 3}, Grey(14));
  return c;
}

Canvas8 PillIcon() {
  Canvas8 c = art::NewCanvas(24, 24);
  c.FillRect(Rect{0, 0, 24, 24}, Grey(2));
  c.DrawRect(Rect{0, 0, 24, 24}, Grey(12));
  c.Stroke(7, 16, 16, 7, 8, Shade(Hue::Yellow, 7));
  // This runs from the same end as the yellow stroke but stops at its midpoint, (7 + 16) / 2 =
  // 11.5 on both axes, so it recolours one half. It has to follow the yellow stroke, which would
  // otherwise cover it.
  c.Stroke(7, 16, 11.5, 11.5, 8, Shade(Hue::Violet, 6));
  c.FillDisc(15, 8, 1.5, Grey(15));
  return c;
}

void DrawPuff(Canvas8& c, double cx, double cy, double r, std::uint8_t ink, std::uint8_t edge) {
  static constexpr double kLobes[5][3] = {
      {0, 0, 1}, {-0.6, 0.2, 0.7}, {0.6, 0.15, 0.75}, {-0.3, -0.45, 0.6}, {0.35, -0.4, 0.65}};
  // All the edge discs are drawn before any of the inner ones. The rim of 1.2 pixels then shows
  // round the outline of the whole puff; with both discs drawn in a single loop, a later lobe's
  // rim would cut across the lobes before it.
  for (const auto& l : kLobes) c.FillDisc(cx + l[0] * r, cy + l[1] * r, l[2] * r + 1.2, edge);
  for (const auto& l : kLobes) c.FillDisc(cx + l[0] * r, cy + l[1] * r, l[2] * r, ink);
}

Canvas8 DustPuff(int variant) {
  Canvas8 c = art::NewCanvas(40, 40);
  const double turn = variant * 0.6;
  // The variants 0 to 3 alternate between radius 11 and 10, step the grey down from 13 to 10 and
  // the edge from 8 to 5, and shift the centre round a circle of radius 2.
  DrawPuff(c, 20 + 2 * std::cos(turn), 21 + 2 * std::sin(turn), 11 - variant % 2, Grey(13 - variant),
           Grey(8 - variant));
  for (int k = 0; k < 5; ++k) {
    const double a = turn + k * 2 * kPi / 5;
    // Five sparks, 72 degrees apart and turned along with the puff. Their reach is 16 + 2 = 18
    // from the centre at 20, so they stay inside the 40-pixel canvas.
    c.FillDisc(20 + 16 * std::cos(a), 20 + 16 * std::sin(a), 2, Shade(Hue::Yellow, 9));
  }
  return c;
}

// --- Scenery -------------------------------------------------------------

Canvas8 Stand(std::uint32_t seed, bool left) {
  Canvas8 c = art::NewCanvas(260, 120);
  Poly(c, {{0, 30}, {260, 0}, {260, 120}, {0, 120}}, Grey(4));
  // The slab is drawn with its top edge rising to the right, from y 30 to y 0; the right stand
  // mirrors it. Only the slab needs the flip: the tiers start at y 34, below the lowest point of
  // the slope, so they fit either way round.
  if (!left) c = c.FlippedH();
  const std::uint8_t inks[] = {Shade(Hue::Red, 6),    Shade(Hue::Yellow, 7), Shade(Hue::Blue, 7),
                               Shade(Hue::Orange, 8), Shade(Hue::Green, 6),  Grey(14),
                               Shade(Hue::Violet, 7)};
  for (int row = 0; row < 8; ++row) {
    const Rect tier{0, 34 + row * 11, 260, 8};
    // Each row gets its own seed, so the rows differ yet come out the same on every run. Misc
    // passes 31 and 17, and with 8 rows the two stands use 31 to 38 and 17 to 24, which share no
    // seed.
    c.Speckle(tier, inks, 40, seed + static_cast<std::uint32_t>(row));
    c.HLine(0, 259, tier.y + 9, Grey(2));
  }
  art::Confine(c);
  // Only where the stand is.
  Canvas8 shape = art::NewCanvas(260, 120);
  // This must stay the same polygon and the same flip as the slab above. It serves as the mask,
  // and if the two differ, the loop below clears part of the stand or leaves pixels standing
  // outside it.
  Poly(shape, {{0, 30}, {260, 0}, {260, 120}, {0, 120}}, Grey(4));
  if (!left) shape = shape.FlippedH();
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 260; ++x)
      if (shape.Get(x, y) == kClear) c.SetPixel(x, y, kClear);
  return c;
}

Canvas8 Judges() {
  Canvas8 c = art::NewCanvas(200, 100);
  const datagen::Palette p = art::EventPalette();
  for (int k = 0; k < 3; ++k) {
    datagen::Figure judge = datagen::CharacterFigure(k * 2, p);
    datagen::Pose pose = datagen::StandPose();
    pose.view = datagen::View::Front;
    datagen::DrawFigure(c, 45 + 55 * k, 70, 60, judge, pose);
  }
  // The table goes on after the judges and hides whatever they have from row 50 down, so that they
  // appear to sit behind it.
  c.FillRect(Rect{10, 50, 180, 45}, Shade(Hue::Blue, 3));
  c.DrawRect(Rect{10, 50, 180, 45}, Grey(12), 2);
  datagen::DrawText(c, 100, 60, "JUDGES", Style(Shade(Hue::Yellow, 8), 2));
  return c;
}

Canvas8 Banner() {
  Canvas8 c = art::NewCanvas(320, 64);
  datagen::DrawLabelledBox(c, Rect{0, 0, 320, 64}, Shade(Hue::Red, 3), Shade(Hue::Yellow, 8), Shade(Hue::Yellow, 9),
                           "ZUZEZUDA DUVEDAROVE", 2);
  return c;
}

Canvas8 Camera() {
  Canvas8 c = art::NewCanvas(90, 130);
  c.Line(45, 50, 15, 128, Grey(6), 3);
  c.Line(45, 50, 75, 128, Grey(6), 3);
  c.Line(45, 50, 45, 128, Grey(7), 3);
  c.FillRect(Rect{20, 22, 50, 30}, Grey(3));
  c.FillRect(Rect{70, 28, 16, 18}, Grey(5));
  c.FillCircle(84, 37, 6, Shade(Hue::Sky, 7));
  c.FillCircle(28, 26, 3, Shade(Hue::Red, 7));
  datagen::DrawText(c, 45, 4, "TV", Style(Grey(15), 1));
  return c;
}

Canvas8 Gong() {
  Canvas8 c = art::NewCanvas(120, 150);
  c.FillRect(Rect{8, 10, 8, 140}, Shade(Hue::Red, 3));
  c.FillRect(Rect{104, 10, 8, 140}, Shade(Hue::Red, 3));
  c.FillRect(Rect{0, 4, 120, 10}, Shade(Hue::Red, 4));
  c.Line(60, 14, 60, 30, Grey(10));
  c.FillCircle(60, 72, 42, Shade(Hue::Orange, 5));
  c.FillCircle(60, 72, 32, Shade(Hue::Yellow, 6));
  c.FillCircle(60, 72, 10, Shade(Hue::Orange, 7));
  return c;
}

// The order is the numbering: the trailing comments count from 1, so frame 14 is f[13]. A picture
// put in the middle renumbers all those after it; new ones belong at the end. The dust puffs are
// the only frames here stored as Plain.
std::vector<MbmFrame> Misc() {
  std::vector<MbmFrame> f;
  f.push_back(Frame(Pillar(Hue::Blue, 0)));                                       // 1
  for (int k = 0; k < 6; ++k) f.push_back(Frame(WeaponIcon(k)));                  // 2..7
  f.push_back(Frame(FistIcon()));                                                 // 8
  f.push_back(Frame(PillIcon()));                                                 // 9
  for (int k = 0; k < 4; ++k) f.push_back(Frame(DustPuff(k), FrameKind::Plain));  // 10..13
  f.push_back(Frame(Judges()));                                                   // 14
  f.push_back(Frame(Stand(31, false)));                                           // 15
  f.push_back(Frame(Banner()));                                                   // 16
  f.push_back(Frame(Stand(17, true)));                                            // 17
  f.push_back(Frame(Camera()));                                                   // 18
  f.push_back(Frame(Gong()));                                                     // 19
  f.push_back(Frame(Pillar(Hue::Teal, 1)));                                       // 20
  f.push_back(Frame(Pillar(Hue::Violet, 2)));                                     // 21
  return f;
}

// --- Backdrop tiles --------------------------------------------------------

Canvas8 Roof() {
  Canvas8 c = art::NewCanvas(100, 100, Grey(1));
  // The lines start well to the left of the tile so that those leaning in from outside fill its
  // corners too. They repeat every 25 pixels, and 100 is a multiple of 25, so the lattice carries
  // on across tiles set side by side.
  for (int x = -100; x < 200; x += 25) {
    c.Line(x, 0, x + 50, 100, Grey(3));
    c.Line(x + 50, 0, x, 100, Grey(3));
  }
  c.FillRect(Rect{0, 92, 100, 8}, Grey(4));
  c.FillCircle(50, 70, 8, Shade(Hue::Yellow, 9));
  c.FillCircle(50, 70, 4, Grey(15));
  return c;
}

Canvas8 Wall() {
  Canvas8 c = art::NewCanvas(100, 100);
  c.VGradient(Rect{0, 0, 100, 100}, Shade(Hue::Blue, 1), Shade(Hue::Blue, 3));
  // The lamps sit at x 10, 30, 50, 70 and 90. From the last one to the first of a next tile is
  // again 20 pixels, so a row of these tiles shows even spacing.
  for (int x = 10; x < 100; x += 20) c.FillCircle(x, 20, 2, Shade(Hue::Yellow, 8));
  c.FillRect(Rect{0, 90, 100, 10}, Grey(3));
  return c;
}

// The big screen over the stands, 200 by 200, cut into four tiles.
Canvas8 BigScreen() {
  Canvas8 c = art::NewCanvas(200, 200, Grey(1));
  c.FillRect(Rect{10, 10, 180, 170}, Grey(3));
  c.FillRect(Rect{16, 16, 168, 158}, Shade(Hue::Blue, 2));
  datagen::DrawText(c, 100, 30, "ZUZEZUDA", Style(Shade(Hue::Yellow, 8), 2));
  datagen::DrawText(c, 100, 56, "DUVEDAROVE", Style(Shade(Hue::Yellow, 8), 2));
  const datagen::Palette p = art::EventPalette();
  datagen::Pose punch = datagen::PunchPose(0.5);
  datagen::DrawFigure(c, 70, 165, 80, datagen::CharacterFigure(2, p), punch);
  datagen::Pose hit = datagen::StandPose();
  hit.faceLeft = true;
  hit.lean = -20;
  hit.expression = datagen::Expression::Hurt;
  datagen::DrawFigure(c, 135, 165, 80, datagen::CharacterFigure(1, p), hit);
  // Tiles cuts the picture at x 100, through the middle of this post: columns 90 to 99 go to tile
  // 3 and columns 100 to 109 to tile 5.
  c.FillRect(Rect{90, 180, 20, 20}, Grey(4));
  return c;
}

// k indexes kHues and must be 0 to 5. It picks the block's main hue and also shifts the pattern of
// heads and bodies.
Canvas8 Crowd(int k) {
  static constexpr Hue kHues[6] = {Hue::Red, Hue::Blue, Hue::Green, Hue::Orange, Hue::Violet, Hue::Teal};
  Canvas8 c = art::NewCanvas(100, 100, Grey(2));
  const std::uint8_t inks[] = {Shade(kHues[k], 6), Shade(kHues[k], 8), Grey(14), Shade(Hue::Yellow, 7),
                               Shade(Hue::Orange, 5)};
  for (int row = 0; row < 9; ++row) {
    for (int x = (row % 2) * 5; x < 100; x += 11) {
      // The colours come from arithmetic and not from a random source, so the tile is the same on
      // every run. With k 0, the spectator at x 5 in row 1 gets head (35 + 3 + 0) % 5 = 3, the
      // yellow ink, and body (5 + 1 + 0) % 2 = 0. Bodies use the first two inks only, so the
      // block's hue dominates.
      const std::uint8_t head = inks[static_cast<std::size_t>((x * 7 + row * 3 + k) % 5)];
      c.FillCircle(x + 3, row * 11 + 4, 3, head);
      c.FillRect(Rect{x, row * 11 + 7, 7, 4}, inks[static_cast<std::size_t>((x + row + k) % 2)]);
    }
  }
  if (k == 0) {
    c.FillRect(Rect{20, 30, 60, 22}, Grey(15));
    datagen::DrawText(c, 50, 35, "GO!", Style(Shade(Hue::Red, 6), 1));
  }
  return c;
}

Canvas8 Barrier() {
  Canvas8 c = art::NewCanvas(100, 100, Grey(3));
  c.FillRect(Rect{0, 10, 100, 50}, Shade(Hue::Sky, 4));
  c.DrawRect(Rect{0, 10, 100, 50}, Grey(14));
  datagen::DrawText(c, 50, 28, "ZEMBRAK", Style(Grey(15), 1));
  // The same ink as the ground of Floor(0), so the two tiles match in colour.
  c.FillRect(Rect{0, 60, 100, 40}, Shade(Hue::Green, 2));
  return c;
}

Canvas8 Floor(int row) {
  // The row shifts all three shades together: row 0 uses 2 for the ground, 1 for the lines and 4
  // for the bottom edge, row 3 uses 5, 4 and 7. Tiles passes 0 to 3.
  Canvas8 c = art::NewCanvas(100, 100, Shade(Hue::Green, 2 + row));
  for (int x = 0; x < 100; x += 25) c.Line(x, 0, x + 12, 99, Shade(Hue::Green, 1 + row));
  c.HLine(0, 99, 99, Shade(Hue::Green, 4 + row));
  return c;
}

std::vector<MbmFrame> Tiles() {
  // The slots are 0 roof, 1 wall, 2 to 5 the screen, 6 to 11 the crowd, 12 the barrier and 13 to
  // 16 the floor. Every slot has to be assigned below, since the last loop turns all 17 into
  // frames.
  std::vector<Canvas8> t(17);
  t[0] = Roof();
  t[1] = Wall();
  const Canvas8 screen = BigScreen();
  // The screen's quarters are numbered down the columns: 2 and 3 are the left half from top to
  // bottom, 4 and 5 the right half.
  t[2] = screen.Cropped(Rect{0, 0, 100, 100});
  t[4] = screen.Cropped(Rect{100, 0, 100, 100});
  t[3] = screen.Cropped(Rect{0, 100, 100, 100});
  t[5] = screen.Cropped(Rect{100, 100, 100, 100});
  for (int k = 0; k < 6; ++k) t[static_cast<std::size_t>(6 + k)] = Crowd(k);
  t[12] = Barrier();
  for (int k = 0; k < 4; ++k) t[static_cast<std::size_t>(13 + k)] = Floor(k);
  std::vector<MbmFrame> f;
  for (Canvas8& c : t) {
    // Opaque tiles: no pixel may be the transparent index.
    c.Replace(kClear, Grey(1));
    f.push_back(Frame(c, FrameKind::Plain));
  }
  return f;
}

// --- Smoke, title ----------------------------------------------------------

std::vector<MbmFrame> Smoke() {
  std::vector<MbmFrame> f;
  for (int k = 1; k <= 5; ++k) {
    Canvas8 c = art::NewCanvas(11, 11);
    // Over the five frames the radius grows from 1.7 to 4.5 in steps of 0.7, while the ink falls
    // from grey 13 to 9 and the edge from 9 to 5.
    DrawPuff(c, 5, 6, 1.0 + k * 0.7, Grey(14 - k), Grey(10 - k));
    f.push_back(Frame(c));
  }
  return f;
}

Canvas8 Title(int frame) {
  Canvas8 c = art::NewCanvas(300, 300);
  const datagen::Palette p = art::EventPalette();
  datagen::DrawText(c, 150, 10, "ZUZEZUDA", Style(Shade(Hue::Yellow, 8), 4, Grey(0)));
  datagen::DrawText(c, 150, 245, "DUVEDAROVE", Style(Shade(Hue::Yellow, 8), 4, Grey(0)));
  const double u = frame / 16.0;
  // Each run of four frames is one attack, punch and kick in turn, and the fraction of u * 4 is
  // its progress. Frame 6 gives u = 0.375 and u * 4 = 1.5, so it is a kick at 0.5. Progress takes
  // the values 0, 0.25, 0.5 and 0.75 and never reaches 1.
  datagen::Pose a =
      (frame / 4) % 2 ? datagen::KickPose(u * 4 - std::floor(u * 4)) : datagen::PunchPose(u * 4 - std::floor(u * 4));
  datagen::DrawFigure(c, 105, 230, 150, datagen::CharacterFigure(4, p), a);
  datagen::Pose b = datagen::StandPose();
  b.faceLeft = true;
  b.armNear = 70, b.elbowNear = 110, b.armFar = 55, b.elbowFar = 115;
  // The angle is frame * pi / 2, so the lean goes 0, -8, 0, 8 and repeats every four frames, in
  // step with the attacks. After frame 15 it is back at 0, and the animation can loop without a
  // jump.
  b.lean = -8 * std::sin(u * 8 * kPi);
  datagen::DrawFigure(c, 200, 230, 150, datagen::CharacterFigure(3, p), b);
  datagen::DrawStar(c, 150, 120, 8 + (frame % 4) * 4, Shade(Hue::Yellow, 9));
  return c;
}

void Loading(const datagen::Tree& tree) {
  // This picture has a canvas of its own size and skips art::NewCanvas and Frame. The fighters are
  // accordingly made by CharacterFigure without the event palette.
  Canvas8 c(512, 400, 0);
  c.palette[2] = datagen::Rgb{255, 170, 30};  // the progress fill
  c.VGradient(Rect{0, 0, 512, 400}, Shade(Hue::Blue, 1), Shade(Hue::Blue, 4));
  constexpr double cx = 256, cy = 250;
  for (int r = 9; r >= 0; --r) {
    for (int col = 0; col < 10; ++col) {
      // One step along a row moves a tile by (17, 8), and the next row by (-17, 8), half a tile's
      // width and height each, so the rhombuses meet edge to edge. Row 9, column 0 is the left
      // corner at (103, 250); row 0, column 0 is the far one at (256, 178).
      const double x = cx + (col - r) * 17, y = cy + (col + r - 9) * 8;
      const std::array<Pt, 4> top = {{{x - 17, y}, {x, y - 8}, {x + 17, y}, {x, y + 8}}};
      c.FillPolygon(std::span<const Pt>(top), (r + col) % 2 ? Shade(Hue::Teal, 6) : Shade(Hue::Blue, 7));
    }
  }
  datagen::Pose punch = datagen::PunchPose(0.5);
  datagen::DrawFigure(c, 200, 250, 110, datagen::CharacterFigure(0), punch);
  datagen::Pose hit = datagen::StandPose();
  hit.faceLeft = true;
  hit.lean = -25;
  hit.expression = datagen::Expression::Hurt;
  datagen::DrawFigure(c, 300, 250, 110, datagen::CharacterFigure(5), hit);
  datagen::DrawText(c, 256, 16, "ZUZEZUDA DUVEDAROVE", Style(Shade(Hue::Yellow, 8), 3, Grey(1)));
  datagen::DrawText(c, 256, 360, "event 8", Style(Grey(15), 2));
  MbmFrame f;
  f.image = datagen::ToIndexedImage(c);
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading8.mbm", std::vector<MbmFrame>{f}, false);
}

void EventPictures(const datagen::Tree& tree) {
  const auto dir = tree.DataDir() / "boxing";
  Canvas8 swatch = art::NewCanvas(16, 16, 0);
  // An 8-bit BMP carries its colour table, and the swatch shows each index once: index 37 lies at
  // column 5, row 2. It is encoded without Frame, so the indices are written just as set here.
  for (int i = 0; i < 256; ++i) swatch.SetPixel(i % 16, i / 16, static_cast<std::uint8_t>(i));
  datagen::WriteFile(dir / "palette.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(swatch)));
  datagen::WriteMbm(dir / "misc.mbm", Misc(), true);
  datagen::WriteMbm(dir / "tiles.mbm", Tiles(), true);
  datagen::WriteMbm(dir / "smoke.mbm", Smoke(), true);
  std::vector<MbmFrame> title;
  // The count has to match the 16.0 that Title divides by; with another number the loop would end
  // partway through its cycle.
  for (int k = 0; k < 16; ++k) title.push_back(Frame(Title(k)));
  datagen::WriteMbm(dir / "boxing.mbm", title, true);
  Loading(tree);
}

// Nothing here calls EventPictures directly; constructing this object is what hands it to the
// generator under that name.
const datagen::Registrar reg("event-kickboxing-pictures", EventPictures);

}  // namespace

// Shared with the fighters' weapon sets.
namespace {

// The size is the full width, the spin is in degrees, and the centre stays put. Characters 0, 1, 2
// and 4 ignore the direction, and any number outside 0 to 4 draws the saucer.
void DrawWeaponPicture(Canvas8& c, int character, double cx, double cy, double size, double spin, art::Vec dir) {
  const double a = spin * kPi / 180, r = size / 2;
  // Turns an offset from the centre by the spin and returns canvas coordinates. As y grows
  // downwards, a positive spin goes clockwise: at 90 degrees, turn(1, 0) gives (cx + 0.5, cy +
  // 1.5).
  const auto turn = [&](double x, double y) {
    return Pt{cx + x * std::cos(a) - y * std::sin(a) + 0.5, cy + x * std::sin(a) + y * std::cos(a) + 0.5};
  };
  switch (character) {
    case 0: {  // pizza
      c.FillDisc(cx, cy, r, Shade(Hue::Orange, 7));
      c.FillDisc(cx, cy, r * 0.8, Shade(Hue::Yellow, 8));
      // The two discs below look the same at any angle, so the toppings alone show the spin. They
      // are 1.3 radians apart, a little more than a fifth of a turn, which leaves a smaller gap
      // between the last and the first.
      for (int k = 0; k < 5; ++k) {
        const Pt p = turn(r * 0.5 * std::cos(k * 1.3), r * 0.5 * std::sin(k * 1.3));
        c.FillDisc(p[0], p[1], r * 0.16, Shade(Hue::Red, 5));
      }
      break;
    }
    case 1: {  // banana
      for (int k = -4; k <= 4; ++k) {
        const double t = k / 4.0;
        // Nine overlapping discs follow a cosine arc. The middle one lies 0.3 r above the centre
        // with radius 0.25 r, the end ones almost level with the centre with radius 0.15 r, which
        // gives the bend and the thin ends.
        const Pt p = turn(t * r * 0.9, -std::cos(t * 1.2) * r * 0.5 + r * 0.2);
        c.FillDisc(p[0], p[1], r * (0.25 - 0.1 * std::abs(t)), Shade(Hue::Yellow, 7));
      }
      const Pt tip = turn(r * 0.95, -r * 0.0);
      c.FillDisc(tip[0], tip[1], 1.5, Shade(Hue::Green, 3));
      break;
    }
    case 2: {  // dumbbell
      const Pt p0 = turn(-r * 0.75, 0), p1 = turn(r * 0.75, 0);
      c.Stroke(p0[0], p0[1], p1[0], p1[1], size * 0.12, Grey(10));
      c.FillDisc(p0[0], p0[1], r * 0.35, Grey(4));
      c.FillDisc(p1[0], p1[1], r * 0.35, Grey(4));
      break;
    }
    case 3: {  // dagger, point first along its flight
      // The heading comes from the direction, and the spin adds only a fifth of its angle. The
      // spins 0 to 288 of WeaponFrames therefore swing the blade by 0 to 57.6 degrees and do not
      // tumble it.
      const double b = std::atan2(dir.y, dir.x) + a * 0.2;
      const Pt tip{cx + std::cos(b) * r, cy + std::sin(b) * r},
          hilt{cx - std::cos(b) * r * 0.3, cy - std::sin(b) * r * 0.3},
          end{cx - std::cos(b) * r * 0.9, cy - std::sin(b) * r * 0.9};
      c.Stroke(hilt[0], hilt[1], tip[0], tip[1], size * 0.14, Grey(14));
      c.Stroke(hilt[0], hilt[1], end[0], end[1], size * 0.16, Shade(Hue::Red, 4));
      // The guard runs along (-sin b, cos b), at right angles to the blade, 0.35 r to either side
      // of the hilt point. Coming last, it covers the joint between blade and grip.
      c.Stroke(hilt[0] - std::sin(b) * r * 0.35, hilt[1] + std::cos(b) * r * 0.35, hilt[0] + std::sin(b) * r * 0.35,
               hilt[1] - std::cos(b) * r * 0.35, 2, Shade(Hue::Yellow, 7));
      break;
    }
    case 4: {  // boomerang
      const Pt m = turn(0, -r * 0.2), l = turn(-r * 0.9, r * 0.5), q = turn(r * 0.9, r * 0.5);
      // The arms meet at the bend and differ by one shade, so they can be told apart as the
      // boomerang turns.
      c.Stroke(m[0], m[1], l[0], l[1], size * 0.2, Shade(Hue::Orange, 5));
      c.Stroke(m[0], m[1], q[0], q[1], size * 0.2, Shade(Hue::Orange, 6));
      break;
    }
    default: {  // the flying saucer, tilted along its flight
      const double tilt = 4 * dir.x;
      c.FillOval(cx, cy + 2, r, r * 0.32, Shade(Hue::Teal, 5));
      // The dome leans with the flight: a direction x of 1 moves it 4 * 0.3 = 1.2 pixels to the
      // right, and -1 as far to the left.
      c.FillOval(cx + tilt * 0.3, cy - r * 0.15, r * 0.45, r * 0.4, Shade(Hue::Sky, 8));
      for (int k = 0; k < 5; ++k) {
        const double t = k * 2 * kPi / 5 + a;
        c.FillDisc(cx + std::cos(t) * r * 0.8, cy + 2 + std::sin(t) * r * 0.2, 1.5, Shade(Hue::Yellow, 9));
      }
      break;
    }
  }
}

}  // namespace

namespace datagen::kickboxingart {

// The weapon sets: 8 rows of flight directions of 5 spin pictures each.
std::vector<MbmFrame> WeaponFrames(int character) {
  // The result holds 40 frames in the order row * 5 + spin, so row 3 with spin 2 is index 17.
  std::vector<MbmFrame> f;
  const int w = character == 5 ? 56 : 40, h = 40;
  for (int row = 0; row < 8; ++row) {
    const Vec d = RowVector(row);
    for (int spin = 0; spin < 5; ++spin) {
      Canvas8 c = NewCanvas(w, h);
      const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
      // Three streaks behind the weapon, opposite to its direction and spread by -4, 0 and 4
      // pixels in y. They are drawn first so that the weapon covers them where they meet.
      for (int k = 1; k <= 3; ++k)
        c.Stroke(cx - d.x * (10 + 4 * k), cy - d.y * (10 + 4 * k) + (k - 2) * 4, cx - d.x * (16 + 4 * k),
                 cy - d.y * (16 + 4 * k) + (k - 2) * 4, 1.2, Grey(12));
      // Steps of 72 degrees split one full turn into five, so the picture after the last is the
      // first again.
      DrawWeaponPicture(c, character, cx, cy, 26, spin * 72.0, d);
      f.push_back(Frame(c));
    }
  }
  return f;
}

}  // namespace datagen::kickboxingart
