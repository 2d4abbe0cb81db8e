// The main menu's files in the program folder: the scrolling tile, the
// title logo, the two line fonts, the practice picker's pictures (the grid
// of ten events plain and highlighted, the text panel, two tile patterns),
// the 160 animated event icons and the menu music.
#include <array>
#include <cmath>
#include <string>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/menu_palettes.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace {

using datagen::Canvas8;
using datagen::FrameKind;
using datagen::Hue;
using datagen::MbmFrame;
using datagen::Rect;
using datagen::menuart::FrameOf;

constexpr std::uint8_t kClear = datagen::kTransparent;
constexpr double kPi = 3.14159265358979323846;

// Short names on the picker cells, by event.
constexpr const char* kEventLabels[10] = {"THROW", "CLIMB", "PUSH", "JUMP",  "SWIM",
                                          "SKATE", "MAZE",  "KICK", "CATCH", "DERBY"};
constexpr Hue kEventHues[10] = {Hue::Orange, Hue::Red,    Hue::Lime, Hue::Yellow, Hue::Sky,
                                Hue::Teal,   Hue::Violet, Hue::Pink, Hue::Green,  Hue::Blue};

// The canvas is taken by value, so the caller's palette stays as it was. Only the palette is
// exchanged; the pixel indices are written unchanged and take their colours from the given
// palette.
void WriteBmp(const std::filesystem::path& path, Canvas8 c, const datagen::Palette& palette) {
  c.palette = palette;
  datagen::WriteFile(path, datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

// New canvases start with the standard palette. For the tile and the logo WriteBmp later replaces
// it with the menu's.
Canvas8 MenuCanvas(int w, int h, std::uint8_t fill) {
  Canvas8 c(w, h, fill);
  c.palette = datagen::StandardPalette();
  return c;
}

Canvas8 Tile() {
  Canvas8 c = MenuCanvas(64, 64, datagen::Shade(Hue::Blue, 2));
  // The stripes rise 64 rows over 64 columns and lie 16 apart, a divisor of the tile size, so they
  // run on across the edges when the tile is repeated. Starting at -64 covers the upper left
  // corner too.
  for (int k = -64; k < 128; k += 16) c.Stroke(k, 64, k + 64, 0, 4, datagen::Shade(Hue::Blue, 3));
  datagen::TextStyle<std::uint8_t> s;
  s.colour = datagen::Shade(Hue::Blue, 4);
  s.scale = 2;
  datagen::DrawText(c, 26, 20, "Z", s);
  return c;
}

Canvas8 Logo() {
  Canvas8 c = MenuCanvas(640, 257, kClear);
  datagen::TextStyle<std::uint8_t> title;
  title.colour = datagen::Shade(Hue::Yellow, 7);
  title.outline = datagen::Shade(Hue::Red, 2);
  title.scale = 9;
  title.align = datagen::Align::Centre;
  // A copy of the title style, so scale and alignment match. It is drawn first and 6 pixels
  // further right and down, so that the title covers all but its edge.
  datagen::TextStyle<std::uint8_t> shadow = title;
  shadow.colour = datagen::kBlack;
  shadow.outline = datagen::kBlack;
  datagen::DrawText(c, 326, 18, "ZEMBRAK", shadow);
  // The shading that follows finds the letters by their exact ink, so they must be drawn in one
  // flat colour. It gives shade 10 at row 12, 9 from row 39 and 7 at the bottom. Subtitle and
  // heads come later and are not touched by it.
  datagen::DrawText(c, 320, 12, "ZEMBRAK", title);
  // Shading down the letters: lighter at the top.
  for (int y = 12; y < 120; ++y)
    for (int x = 0; x < 640; ++x)
      if (c.Get(x, y) == title.colour) c.SetPixel(x, y, datagen::Shade(Hue::Yellow, 10 - (y - 12) / 27));
  datagen::TextStyle<std::uint8_t> sub;
  sub.colour = datagen::kWhite;
  sub.outline = datagen::Shade(Hue::Blue, 1);
  sub.scale = 3;
  sub.align = datagen::Align::Centre;
  datagen::DrawText(c, 320, 136, "THE CRAZY CHAMPIONSHIP", sub);
  for (int ch = 0; ch < datagen::kCharacterCount; ++ch) {
    const datagen::Figure f = datagen::CharacterFigure(ch);
    // Heads of 62 pixels stand 78 apart: the first starts at column 95 and the sixth ends at 547,
    // which centres the row to within two pixels. An eighth would start at 641, outside the
    // canvas.
    datagen::DrawFace(c, Rect{95 + 78 * ch, 180, 62, 62}, f, datagen::Expression::Happy);
  }
  // Has to stay the last step, as anything drawn after it would not pass through it.
  datagen::menuart::KeepOffMenuEntries(c);
  return c;
}

// One cell of the picker grid, 126 by 121.
void Cell(Canvas8& c, int e, bool highlighted) {
  // Cell size follows from the canvas. The event number counts from 1, so event 7 is in column 1
  // of row 1, at (126, 121).
  const int w = c.Width() / 5, h = c.Height() / 2;
  const Rect r{((e - 1) % 5) * w, ((e - 1) / 5) * h, w, h};
  const Hue hue = kEventHues[e - 1];
  // The inset of 2 on each side leaves the canvas colour visible as a gap of 4 pixels between
  // neighbouring cells.
  c.VGradient(Rect{r.x + 2, r.y + 2, r.w - 4, r.h - 4}, datagen::Shade(hue, highlighted ? 6 : 2),
              datagen::Shade(hue, highlighted ? 9 : 4));
  c.DrawRect(Rect{r.x + 2, r.y + 2, r.w - 4, r.h - 4}, highlighted ? datagen::Shade(Hue::Yellow, 10) : datagen::Grey(4),
             highlighted ? 3 : 2);
  datagen::TextStyle<std::uint8_t> s;
  s.colour = highlighted ? datagen::kWhite : datagen::Grey(12);
  s.outline = datagen::kBlack;
  s.align = datagen::Align::Centre;
  datagen::DrawText(c, r.x + r.w / 2, r.y + r.h - 13, kEventLabels[e - 1], s);
  // Copies the label's style, so the number changes colour together with the label when
  // highlighted.
  datagen::TextStyle<std::uint8_t> n = s;
  n.align = datagen::Align::Left;
  datagen::DrawText(c, r.x + 6, r.y + 5, std::to_string(e), n);
}

// Highlights all ten cells or none. Both pictures share one layout, so a cell has the same
// rectangle in each and can be exchanged alone.
Canvas8 Grid(bool highlighted) {
  Canvas8 c = MenuCanvas(630, 242, datagen::Grey(1));
  for (int e = 1; e <= 10; ++e) Cell(c, e, highlighted);
  return c;
}

Canvas8 TextPanel() {
  Canvas8 c = MenuCanvas(539, 200, kClear);
  const std::uint8_t gold = datagen::Shade(Hue::Orange, 7), dark = datagen::Shade(Hue::Orange, 3);
  // Three nested borders, each placed where the one outside it ends: 6 + 6 = 12 and 12 + 8 = 20.
  // The middle keeps the transparent colour.
  c.DrawRect(Rect{6, 6, 527, 188}, dark, 6);
  c.DrawRect(Rect{12, 12, 515, 176}, gold, 8);
  c.DrawRect(Rect{20, 20, 499, 160}, dark, 3);
  return c;
}

// Two opposite quarters are one shade higher than the fill, which gives a checkerboard when the
// picture is repeated. The size should be even so that the quarters match, and shade + 1 must
// still be a valid shade.
Canvas8 Pattern(int size, Hue hue, int shade) {
  Canvas8 c = MenuCanvas(size, size, datagen::Shade(hue, shade));
  const int half = size / 2;
  c.FillRect(Rect{0, 0, half, half}, datagen::Shade(hue, shade + 1));
  c.FillRect(Rect{half, half, half, half}, datagen::Shade(hue, shade + 1));
  return c;
}

// Frame f (0..15) of event e's icon, 100 by 100 on the transparent colour.
Canvas8 Icon(int e, int f) {
  Canvas8 c = MenuCanvas(100, 100, kClear);
  // t stops at 15/16, so a motion with period 1 goes from the last frame to the first without
  // showing one phase twice.
  const double t = f / 16.0;
  // There are more events than characters, so the figures start over: with six characters event 7
  // shows the first one again.
  const int ch = (e - 1) % datagen::kCharacterCount;
  const datagen::Figure fig = datagen::CharacterFigure(ch);
  // Needs e from 1 to 10, although the switch below would accept other values through its default
  // case.
  const std::uint8_t prop = datagen::Shade(kEventHues[e - 1], 8);
  const std::uint8_t line = datagen::kBlack;
  switch (e) {
    case 1: {  // a computer thrown over the shoulder
      datagen::DrawFigure(c, 34, 92, 60, fig, datagen::ThrowPose(t));
      const double a = t * 2 * kPi;
      // The computer flies in an arc: (50, 40) in frame 0, its highest point (65, 22) in frame 8,
      // and (78, 37) in frame 15.
      const int bx = 50 + static_cast<int>(30 * t), by = 40 - static_cast<int>(18 * std::sin(kPi * t));
      c.FillRect(Rect{bx, by, 16, 12}, datagen::Grey(11));
      c.DrawRect(Rect{bx, by, 16, 12}, line);
      // The screen flickers between shade 8 in frame 4 and shade 2 in frame 12.
      c.FillRect(Rect{bx + 3, by + 2, 10, 6}, datagen::Shade(Hue::Sky, static_cast<int>(5 + 3 * std::sin(a))));
      break;
    }
    case 2:  // up the wall of a building
      c.FillRect(Rect{20, 0, 60, 100}, datagen::Grey(5));
      // The windows slide down two rows a frame while the climber stays in place, so he seems to
      // rise. Starting 20 rows higher, above the picture, fills the top edge with partly visible
      // windows.
      for (int y = (f * 2) % 20 - 20; y < 100; y += 20)
        for (int x = 26; x < 80; x += 18) c.FillRect(Rect{x, y + 4, 10, 10}, datagen::Shade(Hue::Yellow, 8));
      datagen::DrawFigure(c, 50, 90, 60, fig, datagen::ClimbPose(t));
      break;
    case 3:  // pushing a hippo
      c.FillEllipse(Rect{46, 48, 50, 34}, datagen::Grey(8));
      c.FillCircle(88, 56, 8, datagen::Grey(9));
      // The outline is made before the figure is drawn, so it goes round the hippo alone.
      c.Outline(kClear, line);
      datagen::DrawFigure(c, 30, 92, 58, fig, datagen::RunPose(t));
      break;
    case 4:  // over a hurdle
      c.FillRect(Rect{58, 74, 4, 22}, prop);
      c.FillRect(Rect{50, 72, 20, 4}, datagen::kWhite);
      datagen::DrawFigure(c, 30 + static_cast<int>(40 * t), 94, 52, fig, datagen::JumpPose(t));
      break;
    case 5:  // swimming in waves
      // The swimmer comes first, because the columns of water painted afterwards hide the part of
      // the body below the surface. The wave moves by one full period over the 16 frames and so
      // loops.
      datagen::DrawFigure(c, 50, 70, 60, fig, datagen::SwimPose(t));
      for (int x = 0; x < 100; ++x) {
        const int y = 72 + static_cast<int>(4 * std::sin(x / 8.0 + t * 2 * kPi));
        c.FillRect(Rect{x, y, 1, 100 - y}, datagen::Shade(Hue::Sky, 4 + (x / 10) % 2));
      }
      break;
    case 6: {  // turning on the ice
      c.FillEllipse(Rect{8, 80, 84, 16}, datagen::Shade(Hue::Sky, 10));
      datagen::Pose p = datagen::CheerPose(t);
      // Turns the figure round every four frames: it faces left in frames 4 to 7 and 12 to 15.
      p.faceLeft = f % 8 >= 4;
      datagen::DrawFigure(c, 50, 88, 64, fig, p);
      break;
    }
    case 7:  // a walk through the maze
      for (int k = 0; k < 4; ++k) c.DrawRect(Rect{6 + 11 * k, 6 + 11 * k, 88 - 22 * k, 88 - 22 * k}, prop, 3);
      // The openings are cleared after the walls are drawn, since a wall drawn later would close
      // them. This one goes through the top sides of the two outer rings, at rows 6 and 17.
      c.FillRect(Rect{44, 6, 12, 14}, kClear);
      c.FillRect(Rect{28, 70, 10, 14}, kClear);
      datagen::DrawFigure(c, 50, 62, 30, fig, datagen::WalkPose(t));
      break;
    case 8:  // a kick on the platform
      c.FillRect(Rect{4, 88, 92, 8}, datagen::Grey(7 + 3));
      datagen::DrawFigure(c, 44, 88, 62, fig, datagen::KickPose(t));
      break;
    case 9: {  // a javelin caught in flight
      // The throw runs backwards, from t = 1 down to 1/16, so that the arm takes the javelin in
      // instead of letting it go.
      datagen::DrawFigure(c, 30, 94, 60, fig, datagen::ThrowPose(1 - t));
      // The javelin enters from the right edge and moves left towards the catcher, its left end
      // going from column 92 to 55.
      const int jx = 92 - static_cast<int>(40 * t);
      c.Stroke(jx, 20 + 10 * t, jx + 30, 14 + 10 * t, 2, datagen::Shade(Hue::Sand, 3));
      break;
    }
    default: {  // rolling round the track
      c.DrawEllipse(Rect{4, 70, 92, 26}, prop, 2);
      datagen::DrawFigure(c, 50 + static_cast<int>(20 * std::sin(t * 2 * kPi)), 86, 56, fig, datagen::RunPose(t));
      break;
    }
  }
  return c;
}

// Mixes a square-wave tune over a triangle-wave bass. The tune's lengths add up to 3600 and the
// bass's to 3200, the point where the tune's last note begins, so a change to one part needs a
// look at the other.
datagen::synth::Sound MenuMusic() {
  using namespace datagen::synth;
  static constexpr Note kTune[] = {{72, 200}, {76, 200}, {79, 200}, {76, 200}, {74, 200},
                                   {77, 200}, {81, 400}, {79, 200}, {76, 200}, {72, 200},
                                   {74, 200}, {76, 400}, {0, 200},  {67, 200}, {72, 400}};
  static constexpr Note kBass[] = {{48, 800}, {53, 800}, {55, 800}, {48, 800}};
  const Sound tune = Melody(kTune, Wave::Square, 0.25f);
  const Sound bass = Melody(kBass, Wave::Triangle, 0.35f);
  return Mix(tune, bass);
}

void Generate(const datagen::Tree& tree) {
  using datagen::menuart::MenuPalette;
  const auto dir = tree.ProgramDir() / "menu";
  const datagen::Palette menu = MenuPalette();
  WriteBmp(dir / "tile.bmp", Tile(), menu);
  WriteBmp(dir / "logomain.bmp", Logo(), menu);
  // The two fonts differ only in ink and edge colour. Both take the same palette as the tile and
  // the logo, so one set of colours serves the whole menu.
  datagen::WriteMbm(dir / "font8.mbm",
                    datagen::menuart::OutlinedFontFrames(2, datagen::menuart::kMenuInkHighlight,
                                                         datagen::menuart::kMenuEdgeHighlight, menu),
                    true, datagen::Storage::Packed);
  datagen::WriteMbm(dir / "font8_2.mbm",
                    datagen::menuart::OutlinedFontFrames(2, datagen::menuart::kMenuInkNormal,
                                                         datagen::menuart::kMenuEdgeNormal, menu),
                    true, datagen::Storage::Packed);

  // Frames are told apart only by their position: 0 plain grid, 1 highlighted grid, 2 text panel,
  // 3 and 4 the tile patterns. Inserting one in between would shift those after it.
  std::vector<MbmFrame> events;
  events.push_back(FrameOf(Grid(false), FrameKind::Plain));
  events.push_back(FrameOf(Grid(true), FrameKind::Plain));
  events.push_back(FrameOf(TextPanel(), FrameKind::Plain));
  events.push_back(FrameOf(Pattern(64, Hue::Teal, 2), FrameKind::Plain));
  events.push_back(FrameOf(Pattern(32, Hue::Blue, 1), FrameKind::Plain));
  datagen::WriteMbm(dir / "events.mbm", events, true, datagen::Storage::Packed);

  std::vector<MbmFrame> icons;
  // Sixteen frames for each event in turn, so frame f of event e is at (e - 1) * 16 + f; frame 5
  // of event 3 is number 37.
  for (int e = 1; e <= 10; ++e)
    for (int f = 0; f < 16; ++f) icons.push_back(FrameOf(Icon(e, f), FrameKind::Trle));
  datagen::WriteMbm(dir / "icons.mbm", icons, true, datagen::Storage::Packed);

  // The music goes into the sounds folder's own menu folder and not into dir, where the pictures
  // are.
  datagen::synth::WriteWav(tree.ProgramDir() / "sounds" / "menu" / "main1.wav", MenuMusic(), 8);
}

const datagen::Registrar reg("menu-main", Generate);

}  // namespace
