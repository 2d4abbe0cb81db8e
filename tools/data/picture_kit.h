// What the picture-writing files share: their common names, the frame and
// text-style makers, and the judge of the athletics events who walks in and
// raises the distance board. A file brings the names in with
// `using namespace datagen::picturekit;` inside its own unnamed namespace.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace datagen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr std::uint8_t kClear = kTransparent;

MbmFrame Frame(const Canvas8& c, FrameKind kind = FrameKind::Trle);

TextStyle<std::uint8_t> Style(std::uint8_t colour, int scale = 1, Align align = Align::Centre,
                              std::optional<std::uint8_t> outline = std::nullopt);

// Where the judge stands in his frames and where the board goes: frames
// 1..17 walk in from the right with the board under an arm, 18..79 raise it
// over rise frames and hold it up.
struct JudgeLayout {
  int width = 0, height = 0, hipX = 0, feet = 0, figureHeight = 0;
  Rect carried;  // the board under the arm while walking
  std::uint8_t carriedInk = 0;
  int rise = 1;  // frames until the board is up
  int boardX = 0, boardWidth = 0, boardLow = 0, boardLift = 0;
};
std::vector<MbmFrame> JudgeFrames(const Figure& judge, const Palette& palette, const JudgeLayout& layout);

namespace picturekit {
using datagen::Canvas8;
using datagen::Frame;
using datagen::FrameKind;
using datagen::Grey;
using datagen::Hue;
using datagen::kClear;
using datagen::kPi;
using datagen::MbmFrame;
using datagen::Rect;
using datagen::Rgb;
using datagen::Shade;
using datagen::Style;
}  // namespace picturekit

}  // namespace datagen
