// Pictures of Duriv Udo in the data folder's "hippo": the event palette,
// the course (a block picture seen from above at an angle: grass, a dirt
// lane for each hippo, start and finish lines, distance marks every 250,
// the car's road and the stands), the runners' shadow, the course flags,
// the car, the explosions, the mode icons of the bottom line and the title
// animation; and the loading picture in the video folder.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/hippo_art.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace {

using namespace datagen::picturekit;
namespace art = datagen::hippoart;
using art::Course;

// The course picture: every window a view shows of runners anywhere on the
// course (x 0..500, y 0..2700), with room to spare.
constexpr int kCourseWidth = 4000, kCourseHeight = 2080;
constexpr std::array<int, 4> kLanes = {0, 155, 275, 405};

Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kClear) {
  Canvas8 c(w, h, fill);
  c.palette = art::EventPalette();
  return c;
}

// Textures repeat every 8 pixels so that the picture's 4 by 4 blocks repeat.
bool Dot(int px, int py, int seed) {
  const int x = px & 7, y = py & 7;
  return ((x * 5 + y * 3 + seed) % 11) == 0;
}

std::uint8_t CourseColour(int px, int py) {
  const art::ScreenPoint w = art::Unproject(px + 0.5, py + 0.5);
  const double x = w.x, y = w.y;
  // Stands on both sides, seats in rows along the course.
  if (x < -330 || x > 580) {
    const int rowOf = static_cast<int>(std::floor((x < 0 ? -x : x) / 18));
    if (Dot(px, py, rowOf % 3)) return art::Ink(Course::Crowd);
    return rowOf % 2 ? art::Ink(Course::SeatRed) : art::Ink(Course::SeatBlue);
  }
  if (x < -300 || x > 555) return ((py >> 2) & 1) ? art::Ink(Course::Wood) : art::Grey(7);
  // The car's road, with a dashed middle line.
  if (x < -40) {
    if (std::abs(x + 160) < 3 && std::fmod(std::abs(y) + 1000, 120) < 60) return art::Ink(Course::Line);
    return Dot(px, py, 2) ? art::Ink(Course::AsphaltLight) : art::Ink(Course::Asphalt);
  }
  if (x < -20 || x > 520)
    return std::fmod(std::abs(y) + 1000, 60) < 30 ? art::Ink(Hue::Red, 4) : art::Ink(Course::Line);
  // Start, finish and distance lines across the field.
  if (y > 2550 && y < 2580)
    return (static_cast<int>(std::floor(x / 15)) + static_cast<int>(std::floor((y - 2550) / 15))) % 2 ? datagen::kWhite
                                                                                                      : datagen::kBlack;
  if (std::abs(y - 300) < 4) return art::Ink(Course::Line);
  if (std::abs(y - 200) < 2 && std::fmod(x + 1000, 40) < 20) return art::Ink(Course::Line);
  if (y > 300 && y < 2550 && std::fmod(y, 250) < 3) return art::Grey(13);
  // A dirt lane along each hippo's way.
  for (const int lane : kLanes) {
    if (std::abs(x - lane) < 26) {
      if (std::abs(x - lane) > 23) return art::Ink(Course::DirtDark);
      return Dot(px, py, 5) ? art::Ink(Course::DirtLight) : art::Ink(Course::Dirt);
    }
  }
  const bool beyond = y > 2580;
  if (Dot(px, py, 0)) return beyond ? art::Ink(Course::GrassBright) : art::Ink(Course::GrassLight);
  if (Dot(px, py, 7)) return art::Ink(Course::GrassDark);
  return beyond ? art::Ink(Course::GrassLight) : art::Ink(Course::Grass);
}

// Distance marks at the left edge of the field, the start and the finish.
void CourseLabels(Canvas8& c) {
  for (int y = 500; y <= 2500; y += 250) {
    const art::ScreenPoint p = art::Project(-32, y);
    datagen::DrawText(c, static_cast<int>(p.x), static_cast<int>(p.y) - 10, std::to_string(y),
                      Style(art::Ink(Course::Line), 2, datagen::Align::Centre, datagen::kBlack));
  }
  const art::ScreenPoint start = art::Project(250, 285);
  datagen::DrawText(c, static_cast<int>(start.x), static_cast<int>(start.y), "START",
                    Style(art::Ink(Course::Line), 3, datagen::Align::Centre, datagen::kBlack));
  const art::ScreenPoint finish = art::Project(250, 2640);
  datagen::DrawText(c, static_cast<int>(finish.x), static_cast<int>(finish.y) - 30, "FINISH",
                    Style(art::Ink(Hue::Yellow, 5), 5, datagen::Align::Centre, datagen::kBlack));
}

void CoursePicture(const datagen::Tree& tree) {
  Canvas8 c = NewCanvas(kCourseWidth, kCourseHeight, 0);
  for (int py = 0; py < kCourseHeight; ++py) {
    auto row = c.Row(py);
    for (int px = 0; px < kCourseWidth; ++px) row[static_cast<std::size_t>(px)] = CourseColour(px, py);
  }
  CourseLabels(c);
  datagen::WriteFile(tree.DataDir() / "hippo" / "back.bbm", datagen::EncodeBbm(datagen::ToIndexedImage(c)));
}

// --- Small pictures ------------------------------------------------------

void PaletteAndShadow(const datagen::Tree& tree) {
  Canvas8 swatch = NewCanvas(16, 16, 0);
  for (int i = 0; i < 256; ++i) swatch.SetPixel(i % 16, i / 16, static_cast<std::uint8_t>(i));
  datagen::WriteFile(tree.DataDir() / "hippo" / "palette.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(swatch)));
  // 60 by 30 around the feet; the surface keeps these indexes as they are.
  Canvas8 shadow = NewCanvas(60, 30);
  shadow.FillOval(29.5, 15, 22, 8, art::Grey(2));
  datagen::WriteFile(tree.DataDir() / "hippo" / "shadow.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(shadow)));
}

std::vector<MbmFrame> Flags() {
  static constexpr Hue kColours[6] = {Hue::Red, Hue::Blue, Hue::Green, Hue::Violet, Hue::Orange, Hue::Yellow};
  std::vector<MbmFrame> f;
  for (const Hue h : kColours) {
    Canvas8 c = NewCanvas(40, 62);
    c.FillOval(12, 58, 7, 2.5, art::Grey(3));
    c.FillRect(Rect{11, 6, 3, 53}, art::Grey(14));
    const std::array<datagen::Point, 3> pennant = {{{14, 6}, {36, 13}, {14, 20}}};
    c.FillPolygon(pennant, art::Ink(h, 4));
    c.FillCircle(12, 5, 2, art::Ink(Hue::Yellow, 6));
    f.push_back(Frame(c));
  }
  return f;
}

// A van driving up the course, seen from above at an angle, with a label.
Canvas8 Car(int k) {
  static constexpr Hue kBody[4] = {Hue::Red, Hue::Sky, Hue::Yellow, Hue::Green};
  static constexpr const char* kLabels[4] = {"TV", "PRESS", "VIP", "DOC"};
  Canvas8 c = NewCanvas(150, 90);
  const art::ScreenPoint ax = art::DirectionVector(1), side = art::DirectionVector(3);
  const auto at = [&](double along, double across) {
    return std::array<double, 2>{40 + ax.x * along + side.x * across, 45 + ax.y * along + side.y * across};
  };
  const std::array<double, 2> body[4] = {at(-45, -20), at(50, -20), at(50, 20), at(-45, 20)};
  for (const auto& w : {at(-30, 22), at(32, 22), at(-30, -22), at(32, -22)})
    c.FillOval(w[0], w[1] + 4, 8, 5, datagen::kBlack);
  c.FillPolygon(std::span<const std::array<double, 2>>(body), art::Ink(kBody[k], 3));
  std::array<double, 2> top[4] = {at(-40, -17), at(30, -17), at(30, 17), at(-40, 17)};
  for (auto& p : top) p[1] -= 16;
  c.FillPolygon(std::span<const std::array<double, 2>>(top), art::Ink(kBody[k], 5));
  std::array<double, 2> glass[4] = {at(30, -17), at(46, -17), at(46, 17), at(30, 17)};
  for (auto& p : glass) p[1] -= 8;
  c.FillPolygon(std::span<const std::array<double, 2>>(glass), art::Ink(Hue::Sky, 6));
  const auto mid = at(-5, 0);
  datagen::DrawText(c, static_cast<int>(mid[0]), static_cast<int>(mid[1]) - 22, kLabels[k],
                    Style(datagen::kWhite, 1, datagen::Align::Centre, datagen::kBlack));
  return c;
}

std::vector<MbmFrame> Explosions() {
  // By frame: first half of a punch, weapon on a runner, weapon on a hippo,
  // second half of a punch.
  static constexpr Hue kInks[4] = {Hue::Yellow, Hue::Red, Hue::Violet, Hue::Orange};
  static constexpr const char* kWords[4] = {"POW", "OUCH", "BONK", "BAM"};
  std::vector<MbmFrame> f;
  for (int k = 0; k < 4; ++k) {
    Canvas8 c = NewCanvas(64, 56);
    datagen::DrawStar(c, 24, 22, 21, datagen::kBlack, 9);
    datagen::DrawStar(c, 24, 22, 19, art::Ink(kInks[k], 5), 9);
    datagen::DrawStar(c, 24, 22, 11, art::Ink(Hue::Yellow, 7), 7);
    datagen::DrawText(c, 24, 40, kWords[k], Style(datagen::kWhite, 1, datagen::Align::Centre, datagen::kBlack));
    f.push_back(Frame(c));
  }
  return f;
}

// Drawn at y 455 of the status panel, under the bar row that ends at 456:
// the top rows stay clear.
std::vector<MbmFrame> Icons() {
  std::vector<MbmFrame> f;
  // 1: power pill, 2: push, 3: punch.
  Canvas8 pill = NewCanvas(34, 22);
  pill.FillOval(16.5, 14, 12, 6, datagen::kBlack);
  pill.FillOval(16.5, 14, 11, 5, art::Ink(Hue::Red, 4));
  pill.FillRect(Rect{17, 10, 11, 9}, art::Ink(Hue::Sky, 5));
  f.push_back(Frame(pill));
  Canvas8 push = NewCanvas(34, 22);
  datagen::DrawArrow(push, 3, 14, 30, 14, datagen::kBlack, 6);
  datagen::DrawArrow(push, 3, 14, 29, 14, art::Ink(Hue::Lime, 5), 4);
  f.push_back(Frame(push));
  Canvas8 punch = NewCanvas(34, 22);
  punch.FillRect(Rect{3, 10, 14, 8}, datagen::kBlack);
  punch.FillRect(Rect{4, 11, 12, 6}, art::Ink(Hue::Red, 2));
  punch.FillDisc(21, 14, 7, datagen::kBlack);
  punch.FillDisc(21, 14, 6, art::Ink(Hue::Red, 4));
  f.push_back(Frame(punch));
  return f;
}

// The title: the event's name over a hippo trotting on the spot.
Canvas8 Title(int frame, bool still) {
  Canvas8 c = NewCanvas(300, 300);
  datagen::DrawText(c, 150, 18, "DURIV", Style(art::Ink(Hue::Yellow, 5), 6, datagen::Align::Centre, datagen::kBlack));
  datagen::DrawText(c, 150, 228, "UDO", Style(art::Ink(Hue::Yellow, 5), 6, datagen::Align::Centre, datagen::kBlack));
  art::HippoPose pose;
  pose.walk = still ? 0 : frame / 16.0;
  pose.mouth = still ? 0.3 : 0.5 + 0.5 * std::sin(2 * kPi * frame / 16.0);
  Canvas8 hippo = NewCanvas(128, 124);
  art::DrawHippo(hippo, 64, 100, pose);
  c.BlitScaled(hippo, Rect{54, 40, 192, 186}, kClear);
  return c;
}

std::vector<MbmFrame> TitleFrames(bool still) {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 16; ++i) f.push_back(Frame(Title(i, still)));
  return f;
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c(532, 404, 0);
  c.palette = art::EventPalette();
  c.palette[2] = datagen::Rgb{255, 170, 30};  // the progress fill
  for (int py = 0; py < 404; ++py)
    for (int px = 0; px < 532; ++px) c.SetPixel(px, py, CourseColour(px + 1050, py + 1280));
  art::HippoPose pose;
  pose.walk = 0.3;
  art::DrawHippo(c, 300, 300, pose);
  const datagen::Figure runner = datagen::CharacterFigure(2, c.palette);
  datagen::Pose p = datagen::WalkPose(0.2);
  p.lean = 30, p.armNear = p.armFar = 85, p.elbowNear = p.elbowFar = 35;
  datagen::DrawFigure(c, 200, 330, 110, runner, p);
  datagen::DrawText(c, 266, 20, "DURIV UDO",
                    Style(art::Ink(Hue::Yellow, 5), 4, datagen::Align::Centre, datagen::kBlack));
  datagen::DrawText(c, 266, 370, "event 3", Style(datagen::kWhite, 2, datagen::Align::Centre, datagen::kBlack));
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading3.mbm",
                    std::vector<MbmFrame>{Frame(c, datagen::FrameKind::Plain)}, false);
}

void Pictures(const datagen::Tree& tree) {
  const auto dir = tree.DataDir() / "hippo";
  PaletteAndShadow(tree);
  CoursePicture(tree);
  datagen::WriteMbm(dir / "flag.mbm", Flags(), true);
  std::vector<MbmFrame> cars;
  for (int k = 0; k < 4; ++k) cars.push_back(Frame(Car(k)));
  datagen::WriteMbm(dir / "car.mbm", cars, true);
  datagen::WriteMbm(dir / "explode.mbm", Explosions(), true);
  datagen::WriteMbm(dir / "icons.mbm", Icons(), true);
  datagen::WriteMbm(dir / "icon1.mbm", TitleFrames(false), true);
  datagen::WriteMbm(dir / "icon2.mbm", TitleFrames(true), true);
  Loading(tree);
}

const datagen::Registrar reg("event-hippo-pictures", Pictures);

}  // namespace
