// Pictures of Figure Skating in the data folder's "skate": the rink
// "back.bbm", the near boards "fence.mbm" and the intro title "skic.mbm";
// and the loading picture "video\loading6.mbm" in the video folder.
//
// The rink lies on the screen as the game projects it: rink point (x, y)
// at screen (trunc(cos t (x + y)) + 345, trunc(sin t (x - y)) + 430), t =
// 0.410152374218, and the background picture 40 pixels above that (picture
// row r shows screen row r + 40). The far boards stand in the background;
// the near boards are fence frame 1 (780 by 281 at screen (358, 345)), drawn
// over the skaters, and frame 2 (28 by 100 at (340, 353)) is the post at the
// rink's left end, copied opaque. Everything is drawn in the colours of the
// event palette (arena_art.h), so the game's remapping keeps them.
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

constexpr double kTheta = 0.410152374218;
const double kCos = std::cos(kTheta), kSin = std::sin(kTheta);

constexpr int kPictureWidth = 1504, kPictureHeight = 832, kLift = 40;
constexpr int kBoardHeight = 26;
constexpr int kFenceX = 358, kFenceY = 345, kFenceW = 780, kFenceH = 281;
constexpr int kPostX = 340, kPostY = 353, kPostW = 28, kPostH = 100;
// Scene columns and rows the silhouettes are kept for.
constexpr int kSceneWidth = kPictureWidth, kSceneHeight = kPictureHeight + kLift;

// The rink's colours: the nearest the event palette holds to each ramp.
struct Inks {
  std::uint8_t ink, white, red, yellow, blue, navy;
  std::array<std::uint8_t, 7> grey;
  std::array<std::uint8_t, 16> ice;
  std::uint8_t mark, lineRed;
  std::array<std::uint8_t, 8> board, wood;
  std::array<std::uint8_t, 24> crowd;
  std::array<std::uint8_t, 12> floor;
};

template <std::size_t N>
std::array<std::uint8_t, N> Ramp(datagen::Rgb a, datagen::Rgb b) {
  std::array<std::uint8_t, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = arena::ArenaInk(datagen::Mix(a, b, static_cast<double>(i) / (N - 1)));
  return r;
}

const Inks& K() {
  static const Inks k = [] {
    Inks r{};
    r.ink = arena::ArenaInk({20, 20, 24});
    r.white = arena::ArenaInk({255, 255, 255});
    r.red = arena::ArenaInk({220, 30, 30});
    r.yellow = arena::ArenaInk({250, 220, 40});
    r.blue = arena::ArenaInk({40, 80, 220});
    r.navy = arena::ArenaInk({20, 30, 110});
    r.grey = Ramp<7>({50, 50, 50}, {230, 230, 230});
    r.ice = Ramp<16>({150, 185, 215}, {252, 254, 255});
    r.mark = arena::ArenaInk({60, 120, 220});
    r.lineRed = arena::ArenaInk({210, 40, 50});
    r.board = Ramp<8>({25, 50, 130}, {235, 238, 245});
    r.wood = Ramp<8>({90, 60, 30}, {210, 160, 100});
    constexpr datagen::Rgb kCrowd[6] = {{170, 60, 60}, {60, 110, 170}, {190, 170, 70},
                                        {70, 140, 80}, {150, 90, 160}, {200, 150, 120}};
    for (std::size_t i = 0; i < r.crowd.size(); ++i)
      r.crowd[i] = arena::ArenaInk(datagen::Shaded(kCrowd[i % 6], 0.55 + 0.15 * static_cast<double>(i / 6)));
    r.floor = Ramp<12>({14, 16, 28}, {90, 100, 122});
    return r;
  }();
  return k;
}

struct RinkPoint {
  double x, y;
};
RinkPoint ToRink(double sx, double sy) {
  const double sum = (sx - 345) / kCos, diff = (sy - 430) / kSin;
  return {(sum + diff) / 2, (sum - diff) / 2};
}

// Signed distance to the rink's edge in rink units (negative on the ice).
double EdgeDistance(RinkPoint p) {
  const double qx = std::fabs(p.x - 262.5) - (262.5 - 80), qy = std::fabs(p.y - 172.5) - (172.5 - 80);
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - 80;
}

double Ring(RinkPoint p, double cx, double cy) { return std::hypot(p.x - cx, p.y - cy); }

std::uint8_t Ice(RinkPoint p) {
  const auto near = [](double v, double at, double w) { return std::fabs(v - at) <= w; };
  if (near(p.x, 262.5, 2.5)) return K().lineRed;
  if (near(p.x, 175, 3) || near(p.x, 350, 3)) return K().mark;
  const double centre = Ring(p, 262.5, 172.5);
  if (centre <= 3) return K().mark;
  if (near(centre, 45, 1.5)) return K().mark;
  if (near(p.x, 40, 1) || near(p.x, 485, 1)) return K().lineRed;
  for (const double cx : {110.0, 415.0})
    for (const double cy : {90.0, 255.0}) {
      const double r = Ring(p, cx, cy);
      if (r <= 2.5 || near(r, 22, 1.2)) return K().lineRed;
    }
  // Soft streaks where blades went.
  const int streak = static_cast<int>(std::floor((p.x * 0.7 + p.y * 1.3) / 57)) % 3;
  return K().ice[static_cast<std::size_t>(11 + (streak < 0 ? -streak : streak))];
}

// The top and bottom rows of the ice in each scene column (-1 none).
struct Silhouette {
  std::vector<int> top, bottom;
};
const Silhouette& RinkSilhouette() {
  static const Silhouette s = [] {
    Silhouette r{std::vector<int>(kSceneWidth, -1), std::vector<int>(kSceneWidth, -1)};
    for (int x = 0; x < kSceneWidth; ++x)
      for (int y = 0; y < kSceneHeight; ++y)
        if (EdgeDistance(ToRink(x, y)) <= 0) {
          if (r.top[static_cast<std::size_t>(x)] < 0) r.top[static_cast<std::size_t>(x)] = y;
          r.bottom[static_cast<std::size_t>(x)] = y;
        }
    return r;
  }();
  return s;
}

// A board pixel h rows above the foot of a wall (0 at the foot).
std::uint8_t Board(int column, int h, bool near) {
  if (h >= kBoardHeight - 2) return K().board[near ? 1 : 2];
  if (h < 3) return K().yellow;
  // Advertising panels along the boards.
  const int panel = (column / 64) % 5;
  const std::uint8_t panels[5] = {K().board[7], K().red, K().board[6], K().blue, K().board[7]};
  std::uint8_t ink = panels[panel];
  if (ink == K().board[7] && h >= 8 && h <= 16 && column % 64 > 12 && column % 64 < 52 && (column / 3 + h) % 4 == 0)
    ink = K().navy;
  return ink;
}

// The ground away from the boards: stands with a crowd behind the rink,
// a floor in front of it.
std::uint8_t Ground(int x, int y, bool behind) {
  if (behind) {
    const int row = y / 10, seat = (x + (row % 2) * 4) / 8;
    const int cx = seat * 8 + 4 - (row % 2) * 4, cy = row * 10 + 4;
    const int dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy <= 9) return K().crowd[static_cast<std::size_t>((seat * 7 + row * 13) % 24)];
    if (dy > 3 && dx * dx <= 12) return K().crowd[static_cast<std::size_t>((seat * 5 + row * 3 + 6) % 24)];
    return K().floor[static_cast<std::size_t>(1 + (row % 2))];
  }
  return K().floor[static_cast<std::size_t>(3 + ((x / 96 + y / 48) % 2))];
}

// The background at scene point (x, y).
std::uint8_t Scene(int x, int y) {
  const Silhouette& s = RinkSilhouette();
  const int top = x >= 0 && x < kSceneWidth ? s.top[static_cast<std::size_t>(x)] : -1;
  const int bottom = x >= 0 && x < kSceneWidth ? s.bottom[static_cast<std::size_t>(x)] : -1;
  const RinkPoint p = ToRink(x, y);
  const double d = EdgeDistance(p);
  if (d <= 0) return Ice(p);
  if (top >= 0 && y < top && y >= top - kBoardHeight) return Board(x, top - 1 - y, false);
  if (d < 5) return K().wood[3];
  const bool behind = top < 0 ? y < 430 : y < top;
  if (bottom >= 0 && y > bottom && y <= bottom + 4) return K().wood[2];
  return Ground(x, y, behind || (top < 0 && y < 500));
}

Canvas8 PanelCanvas(int w, int h, std::uint8_t fill) {
  Canvas8 c(w, h, fill);
  c.palette = arena::EventPalette();
  return c;
}

void Background(const datagen::Tree& tree) {
  Canvas8 c = PanelCanvas(kPictureWidth, kPictureHeight, 0);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) c.SetPixel(x, y, Scene(x, y + kLift));
  datagen::WriteStoredFile(tree.DataDir() / "skate" / "back.bbm", datagen::EncodeBbm(datagen::ToIndexedImage(c)),
                           datagen::Storage::Packed);
}

// Frame 1: the near boards, standing on the front edge of the ice; frame 2:
// the post at the rink's left end over what lies behind it.
void Fence(const datagen::Tree& tree) {
  const Silhouette& s = RinkSilhouette();
  Canvas8 boards = PanelCanvas(kFenceW, kFenceH, kClear);
  for (int fx = 0; fx < kFenceW; ++fx) {
    const int x = kFenceX + fx;
    const int bottom = s.bottom[static_cast<std::size_t>(x)];
    if (bottom < 0) continue;
    for (int h = -3; h < kBoardHeight; ++h)
      boards.SetPixel(fx, bottom - h - kFenceY, h < 0 ? K().wood[1] : Board(x, h, true));
  }
  Canvas8 post = PanelCanvas(kPostW, kPostH, 0);
  for (int y = 0; y < kPostH; ++y)
    for (int x = 0; x < kPostW; ++x) post.SetPixel(x, y, Scene(kPostX + x, kPostY + y));
  post.FillRect(Rect{11, 6, 6, 88}, K().grey[5]);
  post.FillRect(Rect{12, 6, 2, 88}, K().white);
  post.FillRect(Rect{7, 90, 14, 6}, K().grey[2]);
  post.FillRect(Rect{13, 8, 14, 18}, K().red);
  datagen::TextStyle<std::uint8_t> style;
  style.colour = K().white;
  datagen::DrawText(post, 17, 11, "6", style);
  // The post is copied opaque, so it is stored plain: a run-length frame
  // never shows its last row.
  datagen::WriteMbm(tree.DataDir() / "skate" / "fence.mbm",
                    std::vector<MbmFrame>{Frame(boards), Frame(post, FrameKind::Plain)}, true);
}

// The arena palette without the seats' bands, which change with the seats.
datagen::Palette FixedPanelColours() {
  datagen::Palette p = arena::EventPalette();
  for (int i = arena::kBandsFirst; i < arena::kPanelFirst; ++i) p[static_cast<std::size_t>(i)] = {255, 0, 254};
  return p;
}

datagen::TextStyle<std::uint8_t> Style(std::uint8_t colour, int scale, std::uint8_t outline) {
  datagen::TextStyle<std::uint8_t> s;
  s.colour = colour;
  s.scale = scale;
  s.align = datagen::Align::Centre;
  s.outline = outline;
  return s;
}

// The title the intro dissolves in and out: the event's name round a
// skater who spins.
std::vector<MbmFrame> Title() {
  const datagen::Palette colours = FixedPanelColours();
  const datagen::Figure skater = datagen::CharacterFigure(4, colours);
  std::vector<MbmFrame> frames;
  for (int i = 0; i < 8; ++i) {
    Canvas8 c = PanelCanvas(300, 300, kClear);
    c.FillOval(150, 160, 120, 100, K().ice[12]);
    c.DrawEllipse(Rect{30, 60, 241, 201}, K().mark, 3);
    c.FillOval(150, 228, 40, 9, K().ice[6]);
    datagen::Pose p = datagen::CheerPose(i / 8.0);
    static constexpr datagen::View kViews[4] = {datagen::View::Front, datagen::View::Side, datagen::View::Back,
                                                datagen::View::Side};
    p.view = kViews[(i / 2) % 4];
    p.faceLeft = (i / 2) % 4 == 3;
    p.lift = 0.05;
    datagen::DrawFigure(c, 150, 228, 130, skater, p);
    for (int k = 0; k < 6; ++k) {
      const double a = k * kPi / 3 + i * kPi / 24;
      c.FillDisc(150 + 105 * std::cos(a), 160 + 30 * std::sin(a), 3, K().white);
    }
    datagen::DrawText(c, 150, 8, "RIVI RAVORIV", Style(K().yellow, 3, K().ink));
    datagen::DrawText(c, 150, 250, "OVIVUR IDIREVO", Style(K().yellow, 3, K().ink));
    frames.push_back(Frame(c));
  }
  return frames;
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c(532, 404, 0);
  c.palette = datagen::StandardPalette();
  c.palette[2] = datagen::Rgb{120, 200, 255};  // the progress fill
  c.VBlend(Rect{0, 0, 532, 260}, {20, 40, 110}, {90, 150, 220});
  c.VBlend(Rect{0, 260, 532, 144}, {220, 235, 250}, {170, 200, 230});
  c.FillRect(Rect{0, 256, 532, 6}, datagen::Shade(datagen::Hue::Red, 5));
  for (int k = 0; k < 4; ++k) {
    const datagen::Figure f = datagen::CharacterFigure(k + 1);
    datagen::Pose p = k % 2 ? datagen::JumpPose(0.55) : datagen::CheerPose(0.3);
    p.view = k % 2 ? datagen::View::Side : datagen::View::Front;
    datagen::DrawFigure(c, 90 + 115 * k, 370, 120, f, p);
  }
  datagen::DrawText(c, 266, 20, "RIVI RAVORIV", Style(datagen::Shade(datagen::Hue::Yellow, 8), 4, datagen::Grey(1)));
  datagen::DrawText(c, 266, 80, "OVIVUR IDIREVO", Style(datagen::Shade(datagen::Hue::Yellow, 8), 4, datagen::Grey(1)));
  datagen::DrawText(c, 266, 150, "event 6", Style(datagen::Grey(15), 2, datagen::Grey(1)));
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading6.mbm", std::vector<MbmFrame>{Frame(c, FrameKind::Plain)},
                    false);
}

void Pictures(const datagen::Tree& tree) {
  Background(tree);
  Fence(tree);
  datagen::WriteMbm(tree.DataDir() / "skate" / "skic.mbm", Title(), true);
  Loading(tree);
}

const datagen::Registrar reg("event-skating-pictures", Pictures);

}  // namespace
