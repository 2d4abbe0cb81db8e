// The six thrower sets of Computer Throw ("comp\monkey.mbm" and the rest, one
// per character row): every frame a picture of the whole view's height drawn
// at the top left, the character standing near the middle with the computer
// held overhead. Frames follow the event's animation limits of each row:
// idling, starting to run, running (also aiming), winding up, and for each
// of the four throw classes a follow-through in which the computer leaves
// the hands for the point where the flying computer takes over, then six
// frames of watching it go. Rows 0 to 2 keep hold of the computer in class
// 3: they spin round and fall over with it. Each set's palette carries the
// sky its thrower brings to the event.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/throw_art.h"

namespace {

using datagen::Canvas8;
namespace art = datagen::throwart;

constexpr double kPi = 3.14159265358979323846;

// The event's animation limits T0..T12 per row and the release points per
// row and class (kept here as the game has them, so the pictures meet the
// flying computer where the game puts it).
// clang-format off
constexpr std::array<std::array<int, 13>, 6> kLimits = {{
    {30, 42, 53, 53, 65, 66, 84, 102, 120, 76, 94, 112, 168},
    {62, 75, 88, 88, 98, 99, 114, 129, 144, 105, 120, 135, 176},
    {16, 29, 39, 39, 51, 52, 66, 82, 99, 58, 74, 91, 175},
    {17, 34, 48, 48, 60, 61, 80, 99, 121, 69, 88, 106, 127},
    {18, 36, 54, 54, 67, 68, 85, 102, 119, 76, 92, 108, 126},
    {19, 39, 59, 59, 69, 70, 88, 106, 123, 78, 95, 113, 130},
}};
// clang-format on
// clang-format off
constexpr std::array<std::array<std::array<int, 2>, 4>, 6> kRelease = {{
    {{{640, 288}, {640, 33}, {517, -100}, {358, -100}}},
    {{{640, 180}, {459, 133}, {412, 30}, {276, 16}}},
    {{{636, 248}, {628, 123}, {506, -100}, {300, -100}}},
    {{{646, 216}, {475, 97}, {449, 55}, {319, 4}}},
    {{{640, 162}, {436, 102}, {387, 46}, {288, 10}}},
    {{{640, 175}, {394, 119}, {345, 33}, {253, 23}}},
}};
// clang-format on
constexpr std::array<const char*, 6> kFiles = {"monkey.mbm", "Kangar.mbm", "Alien.mbm",
                                               "dedir.mbm",  "stud.mbm",   "amaz.mbm"};

// The flying computer's frame 1 holds the computer centred at (32, 28).
constexpr double kComputerCentreX = 32, kComputerCentreY = 28;
constexpr int kWidth = 640, kHeight = 345;
constexpr int kHipX = 250, kFeet = 335, kFigure = 120;

enum class Part { Idle, Start, Run, WindUp, Follow, After, Keep, Stand };
struct Meaning {
  Part part = Part::Stand;
  double u = 0;
  int throwClass = 0;
};

int FrameCount(int row) {
  const auto& t = kLimits[static_cast<std::size_t>(row)];
  return row <= 2 ? t[12] : t[12] + 6;
}

double Along(int n, int first, int last) { return last > first ? double(n - first) / double(last - first) : 1.0; }

Meaning MeaningOf(int row, int n) {
  const auto& t = kLimits[static_cast<std::size_t>(row)];
  if (n <= t[0]) return {Part::Idle, Along(n, 1, t[0])};
  if (n <= t[1]) return {Part::Start, Along(n, t[0] + 1, t[1])};
  if (n <= t[2]) return {Part::Run, Along(n, t[1] + 1, t[2])};
  if (n <= t[4]) return {Part::WindUp, Along(n, t[3] + 1, t[4])};
  for (int k = 0; k < 4; ++k) {
    const int first = t[static_cast<std::size_t>(5 + k)], last = t[static_cast<std::size_t>(9 + k)];
    const bool keeps = row <= 2 && k == 3;
    if (n >= first && n <= last) return {keeps ? Part::Keep : Part::Follow, Along(n, first, last), k};
    if (!keeps && n > last && n <= last + 6) return {Part::After, Along(n, last + 1, last + 6), k};
  }
  return {Part::Stand, 0};
}

// The computer held overhead by a figure leaning forward by lean degrees.
void Overhead(Canvas8& c, double lean, double bob, double tilt = 0) {
  const double x = kHipX + std::sin(lean * kPi / 180) * kFigure * 0.75;
  art::DrawComputer(c, x + 4, kFeet - kFigure - 16 + bob, 34, tilt);
}

datagen::Pose Holding(datagen::Pose p) {
  p.armNear = 168, p.armFar = 162, p.elbowNear = p.elbowFar = 25;
  return p;
}

// The hand of a throwing arm at angle a (0 hanging, 90 forward, 180 up).
std::array<double, 2> Hand(double a, double lean) {
  const double sx = kHipX + std::sin(lean * kPi / 180) * kFigure * 0.5, sy = kFeet - kFigure * 0.72;
  const double r = a * kPi / 180, l = kFigure * 0.45;
  return {sx + l * std::sin(r), sy + l * std::cos(r)};
}

Canvas8 DrawFrame(int row, int n) {
  Canvas8 c(kWidth, kHeight, datagen::kTransparent);
  c.palette = art::EventPalette(row);
  const datagen::Figure figure = datagen::CharacterFigure(art::CharacterOfRow(row));
  const Meaning m = MeaningOf(row, n);
  switch (m.part) {
    case Part::Idle: {
      datagen::Pose p = Holding(datagen::StandPose());
      const double bob = n == kLimits[static_cast<std::size_t>(row)][0] ? 0 : 3 * std::sin(m.u * 4 * kPi);
      p.lift = -bob / kFigure * 0.3;
      if (m.u > 0.4 && m.u < 0.7) p.expression = datagen::Expression::Happy;
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      Overhead(c, 0, bob * 0.5);
      break;
    }
    case Part::Start: {
      datagen::Pose p = Holding(datagen::WalkPose(m.u * 2));
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      Overhead(c, p.lean, 0);
      break;
    }
    case Part::Run: {
      datagen::Pose p = Holding(datagen::RunPose(m.u * 2));
      p.expression = datagen::Expression::Angry;
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      Overhead(c, p.lean, 2 * std::sin(m.u * 4 * kPi), -6);
      break;
    }
    case Part::WindUp: {
      datagen::Pose p = datagen::ThrowPose(m.u * 0.5);
      p.armFar = p.armNear, p.elbowFar = p.elbowNear;
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      const auto h = Hand(p.armNear, p.lean);
      art::DrawComputer(c, h[0], h[1] - 10, 34, -p.armNear + 180);
      break;
    }
    case Part::Follow: {
      datagen::Pose p = datagen::ThrowPose(0.5 + 0.5 * m.u);
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      const auto from = Hand(datagen::ThrowPose(0.5).armNear, datagen::ThrowPose(0.5).lean);
      const auto& to = kRelease[static_cast<std::size_t>(row)][static_cast<std::size_t>(m.throwClass)];
      const double tx = to[0] + kComputerCentreX, ty = to[1] + kComputerCentreY;
      const double arc = 60.0 * std::sin(kPi * m.u) * (m.throwClass >= 2 ? 1.5 : 0.6);
      art::DrawComputer(c, from[0] + (tx - from[0]) * m.u, from[1] - 10 + (ty - from[1] + 10) * m.u - arc, 34,
                        -40 * (1 - m.u));
      break;
    }
    case Part::After: {
      datagen::Pose p = datagen::StandPose();
      p.armNear = 120 + 30 * std::sin(m.u * 2 * kPi), p.elbowNear = 30;
      p.expression = datagen::Expression::Happy;
      datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
      break;
    }
    case Part::Keep: {
      if (m.u < 0.3) {
        datagen::Pose p = Holding(datagen::ThrowPose(0.35));
        p.expression = datagen::Expression::Surprised;
        datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, p);
        Overhead(c, p.lean, 0, 20 * m.u / 0.3);
      } else if (m.u < 0.8) {
        const double v = (m.u - 0.3) / 0.5;
        datagen::Pose p = datagen::FallPose(v * 1.5);
        datagen::DrawFigure(c, kHipX + static_cast<int>(40 * v), kFeet - static_cast<int>(40 * std::sin(kPi * v)),
                            kFigure, figure, p);
        const double a = p.rotation * kPi / 180;
        art::DrawComputer(c, kHipX + 40 * v + std::sin(a) * kFigure * 0.9,
                          kFeet - kFigure * 0.5 - 40 * std::sin(kPi * v) - std::cos(a) * kFigure * 0.9, 34, p.rotation);
      } else {
        datagen::Pose p = datagen::LyingPose();
        datagen::DrawFigure(c, kHipX + 40, kFeet, kFigure, figure, p);
        art::DrawComputer(c, kHipX + 40, kFeet - 34, 34, 12, (m.u - 0.8) / 0.2);
      }
      break;
    }
    case Part::Stand: datagen::DrawFigure(c, kHipX, kFeet, kFigure, figure, datagen::StandPose()); break;
  }
  return c;
}

void Throwers(const datagen::Tree& tree) {
  for (int row = 0; row < 6; ++row) {
    std::vector<datagen::MbmFrame> frames;
    const int count = FrameCount(row);
    frames.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
      datagen::MbmFrame f;
      f.image = datagen::ToIndexedImage(DrawFrame(row, n));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(tree.DataDir() / "comp" / kFiles[static_cast<std::size_t>(row)], frames, true);
  }
}

const datagen::Registrar reg("event-throw-throwers", Throwers);

}  // namespace
