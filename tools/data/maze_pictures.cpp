// The 3D Maze's pictures: the five sky panoramas (one column per angle unit,
// the compass letters on the horizon), the status panel, the item icons,
// the weapon icons, the characters' faces and their colour tables for the
// night and the sunset, the spinning intro icon and the loading picture.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/maze_art.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "events/maze/characters/mazecharacters.h"

namespace datagen::mazeart {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSkyWidth = 1800, kSkyHeight = 400;

IndexedImage Image(const Canvas8& c) { return ToIndexedImage(c); }

void WriteBmp(const std::filesystem::path& path, const Canvas8& c) { WriteFile(path, EncodeBmp8(Image(c))); }

TextStyle<std::uint8_t> Style(std::uint8_t ink, int scale = 1, Align align = Align::Left,
                              std::optional<std::uint8_t> shadow = std::nullopt) {
  TextStyle<std::uint8_t> s;
  s.colour = ink;
  s.scale = scale;
  s.align = align;
  s.shadow = shadow;
  return s;
}

// Deterministic scatter for stars.
std::uint32_t Mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  return v ^ (v >> 16);
}

Canvas8 Sky(TimeOfDay time, bool fullMoon) {
  Canvas8 c(kSkyWidth, kSkyHeight, 0);
  c.palette = MazePalette(time);
  for (int y = 0; y < kSkyHeight; ++y) {
    int shade;
    std::uint8_t ink;
    switch (time) {
      case TimeOfDay::Night: ink = SkyInk(y * 4 / kSkyHeight); break;
      case TimeOfDay::Sunset: ink = y < 200 ? SkyInk(2 + y * 5 / 200) : Fire(2 + (y - 200) * 12 / 200); break;
      case TimeOfDay::Morning:
        shade = 5 + y * 10 / kSkyHeight;
        ink = y > 330 ? Gold(10 + (y - 330) / 18) : SkyInk(shade);
        break;
      default: ink = SkyInk(3 + y * 12 / kSkyHeight); break;
    }
    c.HLine(0, kSkyWidth - 1, y, ink);
  }
  if (time == TimeOfDay::Night) {
    for (int i = 0; i < 900; ++i) {
      const std::uint32_t h = Mix(static_cast<std::uint32_t>(i) * 2654435761u + 7);
      c.SetPixel(static_cast<int>(h % kSkyWidth), static_cast<int>((h >> 12) % 330), i % 7 ? Grey(12) : kWhite);
    }
    const int r = fullMoon ? 34 : 22;
    c.FillCircle(1200, 100, r, Grey(15));
    if (!fullMoon) c.FillCircle(1212, 94, r, SkyInk(0));
  } else {
    const int sunX = time == TimeOfDay::Morning ? 60 : time == TimeOfDay::Sunset ? 900 : 300;
    const int sunY = time == TimeOfDay::Day ? 110 : 330;
    c.FillCircle(sunX, sunY, 30, Gold(15));
    c.FillCircle(sunX, sunY, 24, kWhite);
    for (int i = 0; i < 14; ++i) {
      const int x = (137 * i + 40) % kSkyWidth, y = 60 + (i * 53) % 180;
      for (int k = 0; k < 4; ++k)
        c.FillEllipse(Rect{x + 26 * k - 20, y - 8 - (k % 2) * 6, 54, 22},
                      time == TimeOfDay::Sunset ? Fire(11) : Grey(14));
    }
  }
  // Far mountains; periodic over the turn, so the panorama joins up.
  for (int x = 0; x < kSkyWidth; ++x) {
    const double a = 2 * kPi * x / kSkyWidth;
    const int top = 330 + static_cast<int>(22 * std::sin(3 * a) + 14 * std::sin(7 * a + 1) + 6 * std::sin(17 * a + 2));
    for (int y = top; y < kSkyHeight; ++y)
      c.SetPixel(x, y, time == TimeOfDay::Night ? Grey(1) : Violet(3 + (y - top) / 20));
  }
  // The compass on the horizon: +x is east, +y south.
  const char* letters[4] = {"E", "S", "W", "N"};
  for (int k = 0; k < 4; ++k)
    for (const int x : {450 * k, 450 * k + kSkyWidth, 450 * k - kSkyWidth})
      DrawText(c, x, 296, letters[k], Style(kWhite, 3, Align::Centre, Grey(0)));
  return c;
}

void Skies(const Tree& tree) {
  const auto dir = tree.DataDir() / "maze";
  WriteBmp(dir / "nightsky.bmp", Sky(TimeOfDay::Night, false));
  WriteBmp(dir / "nfullsky.bmp", Sky(TimeOfDay::Night, true));
  WriteBmp(dir / "sunset.bmp", Sky(TimeOfDay::Sunset, false));
  WriteBmp(dir / "mornsky.bmp", Sky(TimeOfDay::Morning, false));
  WriteBmp(dir / "daysky.bmp", Sky(TimeOfDay::Day, false));
}

// Four player columns of 160 pixels: the face (left open: the game draws
// it first), the energy bar and score slots, the item and key slots. The
// game writes the bars, numbers, icons and names over it.
Canvas8 StatusPanel() {
  Canvas8 c(640, 80, Grey(3));
  c.palette = MazePalette(TimeOfDay::Day);
  constexpr int kBarX[4] = {89, 249, 410, 571}, kFaceX[4] = {12, 172, 333, 494};
  for (int p = 0; p < 4; ++p) {
    const int left = p * 160;
    c.FillRect(Rect{left, 0, 160, 80}, Grey(3 + p % 2));
    c.DrawRect(Rect{left + 1, 1, 158, 78}, Gold(6));
    c.FillRect(Rect{kFaceX[p] - 2, 5, 68, 52}, Gold(9));
    c.FillRect(Rect{kFaceX[p], 7, 64, 48}, 0);
    c.FillRect(Rect{kBarX[p] - 1, 5, 62, 12}, Grey(1));
    c.FillRect(Rect{kBarX[p] - 1, 22, 62, 14}, Grey(2));
    c.FillRect(Rect{kBarX[p] - 1, 51, 54, 27}, Grey(2));
    DrawText(c, kBarX[p] + 58, 38, std::to_string(p + 1), Style(Gold(13), 1, Align::Right));
  }
  return c;
}

Canvas8 ItemIcons() {
  Canvas8 c(52, 100, 0);
  c.palette = MazePalette(TimeOfDay::Day);
  // The power pill.
  c.FillEllipse(Rect{10, 6, 32, 14}, kWhite);
  c.FillEllipse(Rect{10, 6, 16, 14}, Brick(8));
  c.FillRect(Rect{18, 6, 8, 14}, Brick(8));
  // No item: an empty hand.
  c.DrawRect(Rect{14, 27, 24, 21}, Grey(12), 2);
  c.Line(17, 30, 35, 45, Brick(8), 2);
  // The key.
  c.FillCircle(14, 62, 7, Gold(12));
  c.FillCircle(14, 62, 3, 0);
  c.FillRect(Rect{20, 60, 24, 4}, Gold(12));
  c.FillRect(Rect{36, 64, 3, 6}, Gold(12));
  c.FillRect(Rect{41, 64, 3, 4}, Gold(12));
  // A spare: a star.
  DrawStar(c, 26, 87, 10, Gold(14), 5);
  return c;
}

Canvas8 WeaponIcon(int type) {
  Canvas8 c(52, 25, 0);
  c.palette = MazePalette(TimeOfDay::Day);
  DrawMazeWeapon(c, type, 26, 12, 10);
  return c;
}

std::string Base(const char* path) {
  const std::string s = path;
  return s.substr(s.find('\\') + 1);
}

Canvas8 Face(int character) {
  Canvas8 c(64, 48, 0);
  c.palette = MazePalette(TimeOfDay::Day);
  PutBand(c.palette, 1, character);
  const Figure f = CharacterFigureInBand(character, 1);
  DrawFace(c, Rect{6, 0, 52, 48}, f, Expression::Neutral, 1);
  for (std::uint8_t& px : c.Pixels())
    if (px > 32) px = 1;
  return c;
}

// A swatch whose colour table carries the character's band, tinted.
Canvas8 BandPalette(int character, TimeOfDay time) {
  Canvas8 c(32, 8, 0);
  c.palette = MazePalette(time);
  PutBand(c.palette, 1, character);
  for (int i = 1; i <= 32; ++i)
    c.palette[static_cast<std::size_t>(i)] = TintColour(c.palette[static_cast<std::size_t>(i)], time);
  for (int i = 0; i < 32; ++i) c.FillRect(Rect{i, 0, 1, 8}, static_cast<std::uint8_t>(i + 1));
  return c;
}

// Sixteen turns of the maze icon, one below the other; index 1 around it is
// left out when it is dissolved over the view.
Canvas8 IntroIcon() {
  constexpr int kSize = 300;
  Canvas8 c(kSize, kSize * 16, 1);
  c.palette = MazePalette(TimeOfDay::Day);
  for (int f = 0; f < 16; ++f) {
    const int top = f * kSize;
    const double turn = f * kPi / 8;
    const auto at = [&](double x, double y) {
      const double rx = x * std::cos(turn) - y * std::sin(turn), ry = x * std::sin(turn) + y * std::cos(turn);
      return std::array<double, 2>{150 + rx, top + 130 + ry * 0.55};
    };
    const std::array<std::array<double, 2>, 4> square = {at(-90, -90), at(90, -90), at(90, 90), at(-90, 90)};
    c.FillPolygon(std::span<const std::array<double, 2>>(square), Violet(4));
    // A little maze on the turning plate.
    constexpr const char* kWalls[7] = {"1111111", "1000101", "1110101", "1000001", "1011101", "1010001", "1111111"};
    for (int r = 0; r < 7; ++r)
      for (int q = 0; q < 7; ++q) {
        if (kWalls[r][q] != '1') continue;
        const double x = -90 + q * 180.0 / 7, y = -90 + r * 180.0 / 7, s = 180.0 / 7;
        const std::array<std::array<double, 2>, 4> cell = {at(x, y), at(x + s, y), at(x + s, y + s), at(x, y + s)};
        c.FillPolygon(std::span<const std::array<double, 2>>(cell), Gold(10));
      }
    DrawText(c, 150, top + 232, "3D MAZE", Style(Gold(14), 4, Align::Centre, Grey(0)));
  }
  return c;
}

Canvas8 Loading() {
  Canvas8 c(532, 404, 0);
  c.palette = StandardPalette();
  c.palette[2] = Rgb{255, 170, 30};  // the progress fill
  c.VGradient(Rect{0, 0, 532, 200}, Shade(Hue::Blue, 2), Shade(Hue::Sky, 9));
  // A corridor in perspective, with the key carrier at its end.
  const std::array<Point, 4> floor = {{{0, 404}, {532, 404}, {316, 220}, {216, 220}}};
  c.FillRect(Rect{0, 200, 532, 204}, Shade(Hue::Green, 3));
  c.FillPolygon(floor, Shade(Hue::Green, 5));
  const std::array<Point, 4> left = {{{0, 40}, {216, 150}, {216, 220}, {0, 404}}};
  const std::array<Point, 4> right = {{{532, 40}, {316, 150}, {316, 220}, {532, 404}}};
  c.FillPolygon(left, Shade(Hue::Red, 4));
  c.FillPolygon(right, Shade(Hue::Red, 5));
  DrawFigure(c, 266, 222, 60, CharacterFigure(4), WalkPose(0.25));
  DrawText(c, 266, 20, "3D MAZE", Style(Shade(Hue::Yellow, 9), 5, Align::Centre, Grey(0)));
  DrawText(c, 266, 370, "event 7", Style(Grey(15), 2, Align::Centre));
  return c;
}

void Pictures(const Tree& tree) {
  const auto dir = tree.DataDir() / "maze";
  WriteBmp(dir / "status.bmp", StatusPanel());
  WriteBmp(dir / "actsbar.bmp", ItemIcons());
  WriteBmp(dir / "mazeicon.bmp", IntroIcon());
  for (int character = 0; character < 6; ++character) {
    const MazeCharacterData& d = MazeCharacter(character, false);
    WriteBmp(dir / Base(d.weaponIcon), WeaponIcon(d.weaponType));
    WriteBmp(dir / Base(d.face), Face(character));
    WriteBmp(dir / Base(d.nightPalette), BandPalette(character, TimeOfDay::Night));
    WriteBmp(dir / Base(d.sunsetPalette), BandPalette(character, TimeOfDay::Sunset));
  }
  MbmFrame loading;
  loading.image = Image(Loading());
  loading.kind = FrameKind::Plain;
  WriteMbm(tree.VideoDir() / "video" / "loading7.mbm", std::vector<MbmFrame>{loading}, false);
}

const Registrar skies("event-maze-skies", Skies);
const Registrar pictures("event-maze-pictures", Pictures);

}  // namespace
}  // namespace datagen::mazeart
