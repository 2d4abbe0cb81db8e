// The engine's shared pictures in the program folder's "menu" (one folder for
// every menu file, whatever letter case the game writes it in): the
// character font, the two small fonts of the options overlay, the dialog
// pieces (overlay box, volume slider, loading tiles, box tile, progress bar
// frame) and the mouse cursors (arrow, hand, pressed, turn left, turn right).
#include <array>

#include "data/canvas.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace {

using namespace datagen::picturekit;
using datagen::Point;

// The dialog pictures show the progress fill in their own palette's index 2.
constexpr int kProgressIndex = 2;

// One frame per character 32..255: the glyph at scale, on the transparent
// colour, with an outline or a shadow, as wide as the glyph advances.
std::vector<MbmFrame> FontFrames(int scale, std::uint8_t ink, std::uint8_t edge, bool outline, FrameKind kind) {
  std::vector<MbmFrame> frames;
  for (int code = 32; code < 256; ++code) {
    const datagen::Glyph& g = datagen::FontGlyph(static_cast<std::uint8_t>(code));
    const int margin = outline ? 1 : 0;
    Canvas8 c((g.width + 1) * scale + margin, datagen::kFontHeight * scale + 2 * margin, kClear);
    c.palette = datagen::StandardPalette();
    datagen::TextStyle<std::uint8_t> style;
    style.colour = ink;
    style.scale = scale;
    if (outline)
      style.outline = edge;
    else
      style.shadow = edge;
    const char text[2] = {static_cast<char>(code), 0};
    if (code != ' ') datagen::DrawText(c, margin, margin, std::string_view(text, 1), style);
    frames.push_back(Frame(c, kind));
  }
  return frames;
}

datagen::Palette DialogPalette() {
  datagen::Palette p = datagen::StandardPalette();
  p[kProgressIndex] = datagen::Rgb{255, 170, 30};
  return p;
}

// A raised panel: light top-left edges, dark bottom-right ones.
void Bevel(Canvas8& c, Rect r, int width, std::uint8_t light, std::uint8_t dark) {
  for (int i = 0; i < width; ++i) {
    c.HLine(r.x + i, r.x + r.w - 1 - i, r.y + i, light);
    c.HLine(r.x + i, r.x + r.w - 1 - i, r.y + r.h - 1 - i, dark);
    c.Line(r.x + i, r.y + i, r.x + i, r.y + r.h - 1 - i, light);
    c.Line(r.x + r.w - 1 - i, r.y + i, r.x + r.w - 1 - i, r.y + r.h - 1 - i, dark);
  }
}

std::vector<MbmFrame> DialogFrames() {
  const datagen::Palette palette = DialogPalette();
  std::vector<MbmFrame> frames;

  // 1: the overlay's box, 390 by 285, its corners cut away.
  Canvas8 box(390, 285, kClear);
  box.palette = palette;
  box.VGradient(Rect{0, 0, 390, 285}, datagen::Shade(Hue::Blue, 2), datagen::Shade(Hue::Blue, 4));
  Bevel(box, Rect{0, 0, 390, 285}, 4, datagen::Shade(Hue::Sky, 9), datagen::Shade(Hue::Blue, 1));
  box.DrawRect(Rect{10, 10, 370, 265}, datagen::Shade(Hue::Sky, 5));
  for (int i = 0; i < 3; ++i) {
    box.HLine(0, 2 - i, i, kClear);
    box.HLine(387 + i, 389, i, kClear);
    box.HLine(0, 2 - i, 284 - i, kClear);
    box.HLine(387 + i, 389, 284 - i, kClear);
  }
  datagen::TextStyle<std::uint8_t> title;
  title.colour = datagen::Shade(Hue::Sky, 10);
  title.align = datagen::Align::Right;
  datagen::DrawText(box, 378, 268, "Zembrak", title);
  frames.push_back(Frame(box, FrameKind::Plain));

  // 2: the volume slider's trough, 152 by 12.
  Canvas8 slider(152, 12, datagen::Grey(2));
  slider.palette = palette;
  slider.DrawRect(Rect{0, 0, 152, 12}, datagen::Grey(12));
  for (int x = 15; x < 150; x += 15) slider.Line(x, 8, x, 10, datagen::Grey(7));
  frames.push_back(Frame(slider, FrameKind::Rect));

  // 3: the loading screen's tile, 130 by 120: diagonal stripes and a name.
  Canvas8 tile(130, 120, datagen::Shade(Hue::Violet, 2));
  tile.palette = palette;
  for (int k = -120; k < 130; k += 20) tile.Stroke(k, 120, k + 120, 0, 5, datagen::Shade(Hue::Violet, 3));
  datagen::TextStyle<std::uint8_t> small;
  small.colour = datagen::Shade(Hue::Violet, 5);
  small.align = datagen::Align::Centre;
  datagen::DrawText(tile, 65, 54, "ZEMBRAK", small);
  frames.push_back(Frame(tile, FrameKind::Plain));  // tiled: all its rows show

  // 4: the tile of message and status boxes, 16 by 16.
  Canvas8 cell(16, 16, datagen::Shade(Hue::Blue, 1));
  cell.palette = palette;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x + y) % 4 == 0) cell.SetPixel(x, y, datagen::Shade(Hue::Blue, 2));
  frames.push_back(Frame(cell, FrameKind::Brvd));

  // 5: the progress bar's frame, 512 by 45, 8 pixels of border round a dark trough.
  Canvas8 bar(512, 45, datagen::Grey(1));
  bar.palette = palette;
  bar.FillRect(Rect{0, 0, 512, 45}, datagen::Grey(8));
  Bevel(bar, Rect{0, 0, 512, 45}, 3, datagen::Grey(14), datagen::Grey(4));
  Bevel(bar, Rect{6, 6, 500, 33}, 2, datagen::Grey(4), datagen::Grey(14));
  bar.FillRect(Rect{8, 8, 496, 29}, datagen::Grey(1));
  frames.push_back(Frame(bar, FrameKind::Brvd));
  return frames;
}

// Cursors 32 by 32 with the hot spot at the top left.
Canvas8 CursorCanvas() {
  Canvas8 c(32, 32, kClear);
  c.palette = datagen::StandardPalette();
  return c;
}

void Arrow(Canvas8& c, std::uint8_t fill) {
  const std::array<Point, 7> shape = {Point{0, 0},   Point{0, 22},  Point{6, 17}, Point{11, 27},
                                      Point{15, 25}, Point{10, 16}, Point{17, 16}};
  c.FillPolygon(shape, fill);
  c.Outline(kClear, datagen::kBlack);
}

void Hand(Canvas8& c, std::uint8_t fill, int sink) {
  const std::uint8_t skin = datagen::Skin(1, fill == 0 ? 2 : 4);
  c.FillRect(Rect{4, 0 + sink, 5, 16}, skin);  // the pointing finger
  c.FillEllipse(Rect{3, 12 + sink, 19, 16}, skin);
  for (int i = 0; i < 3; ++i) c.FillRect(Rect{9 + 4 * i, 9 + sink + i, 4, 8}, skin);
  c.Outline(kClear, datagen::kBlack);
}

void Turn(Canvas8& c, bool left) {
  const std::uint8_t ink = datagen::Shade(Hue::Yellow, 7);
  std::array<Point, 7> shape = {Point{2, 15},  Point{14, 3},  Point{14, 10}, Point{29, 10},
                                Point{29, 20}, Point{14, 20}, Point{14, 27}};
  if (!left)
    for (Point& p : shape) p.x = 31 - p.x;
  c.FillPolygon(shape, ink);
  c.Outline(kClear, datagen::kBlack);
}

std::vector<MbmFrame> CursorFrames() {
  std::vector<MbmFrame> frames;
  Canvas8 arrow = CursorCanvas();
  Arrow(arrow, datagen::kWhite);
  frames.push_back(Frame(arrow, FrameKind::Trle));
  Canvas8 hand = CursorCanvas();
  Hand(hand, 1, 0);
  frames.push_back(Frame(hand, FrameKind::Trle));
  Canvas8 pressed = CursorCanvas();
  Hand(pressed, 0, 3);
  frames.push_back(Frame(pressed, FrameKind::Trle));
  Canvas8 left = CursorCanvas();
  Turn(left, true);
  frames.push_back(Frame(left, FrameKind::Trle));
  Canvas8 right = CursorCanvas();
  Turn(right, false);
  frames.push_back(Frame(right, FrameKind::Trle));
  return frames;
}

void Generate(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "menu";
  datagen::WriteMbm(dir / "char.mbm", FontFrames(1, datagen::kWhite, datagen::kBlack, false, FrameKind::Trle), true);
  datagen::WriteMbm(dir / "font8s.mbm",
                    FontFrames(2, datagen::Shade(Hue::Yellow, 8), datagen::kBlack, true, FrameKind::Plain), true,
                    datagen::Storage::Packed);
  datagen::WriteMbm(dir / "font8s_2.mbm",
                    FontFrames(2, datagen::Shade(Hue::Sky, 9), datagen::kBlack, true, FrameKind::Trle), true);
  datagen::WriteMbm(dir / "dialog.mbm", DialogFrames(), true, datagen::Storage::Packed);
  datagen::WriteMbm(dir / "cursor.mbm", CursorFrames(), true);
}

const datagen::Registrar reg("menu-shared-pictures", Generate);

}  // namespace
