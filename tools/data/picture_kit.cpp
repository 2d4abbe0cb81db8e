/*
 * Wraps canvases as sprite frames, fills in text styles and draws the judge's 79 pictures: 17 of
 * him walking, then 62 with the board. Every judge frame gets a fresh canvas cleared to kClear
 * with the caller's palette, so nothing carries over from one frame to the next. Positions and
 * sizes come mostly from the layout, the poses from the frame index.
 */
#include "data/picture_kit.h"

#include <algorithm>

namespace datagen {

MbmFrame Frame(const Canvas8& c, FrameKind kind) {
  MbmFrame f;
  f.image = ToIndexedImage(c);
  f.kind = kind;
  return f;
}

TextStyle<std::uint8_t> Style(std::uint8_t colour, int scale, Align align, std::optional<std::uint8_t> outline) {
  TextStyle<std::uint8_t> s;
  s.colour = colour;
  s.scale = scale;
  s.align = align;
  s.outline = outline;
  return s;
}

std::vector<MbmFrame> JudgeFrames(const Figure& judge, const Palette& palette, const JudgeLayout& l) {
  const auto canvas = [&] {
    Canvas8 c(l.width, l.height, kClear);
    c.palette = palette;
    return c;
  };
  std::vector<MbmFrame> f;
  for (int i = 0; i < 17; ++i) {  // 1..17: walking in from the right
    Canvas8 c = canvas();
    Pose p = WalkPose(i / 17.0);
    p.faceLeft = true;
    p.armNear = 10, p.elbowNear = 80;
    DrawFigure(c, l.hipX, l.feet, l.figureHeight, judge, p);
    c.FillRect(l.carried, l.carriedInk);
    f.push_back(Frame(c));
  }
  for (int i = 0; i < 62; ++i) {  // 18..79: raising the sign, then holding it up
    // rise must be above 0. With rise 10, u is 0 at i = 0, 0.5 at i = 5 and 1 from i = 10 on,
    // which holds the final pose.
    const double u = std::min(1.0, i / static_cast<double>(l.rise));
    Canvas8 c = canvas();
    Pose p = StandPose();
    p.view = View::Front;
    p.armNear = p.armFar = 30 + 140 * u;
    p.elbowNear = p.elbowFar = 40 * (1 - u) + 15;
    p.expression = u >= 1 ? Expression::Happy : Expression::Neutral;
    DrawFigure(c, l.hipX, l.feet, l.figureHeight, judge, p);
    const int boardY = static_cast<int>(l.boardLow - l.boardLift * u);
    DrawLabelledBox(c, Rect{l.boardX, boardY, l.boardWidth, 28}, Grey(15), Grey(2), Grey(15), "", 1);
    f.push_back(Frame(c));
  }
  return f;
}

}  // namespace datagen
