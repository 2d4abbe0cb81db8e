// The videos in the video folder's "video": two intros, the credits, the
// championship's opening, two per character between events, the finals and
// DEDIR's victory; each a few seconds of a title and running or cheering
// figures with a little tune.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/avi.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace {

using datagen::AviCodec;
using datagen::Canvas8;
using datagen::CanvasRgb;
using datagen::Hue;
using datagen::Rect;
using datagen::Rgb;
using namespace datagen::synth;

constexpr int kFps = 8;

enum class Motion { Run, Cheer, Parade, Scroll };

struct VideoPlan {
  const char* file;
  int width, height;
  int seconds;
  AviCodec codec;
  int fps;
  const char* title;
  const char* subtitle;
  int character;  // -1: all six
  Motion motion;
  Rgb skyTop, skyBottom;
  int tuneBase;  // MIDI note the tune starts from
};

// Sky, ground, a title and the figures for frame i of count.
CanvasRgb DrawFrame(const VideoPlan& v, int i, int count) {
  Canvas8 c(v.width, v.height, datagen::kBlack);
  const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
  const int ground = v.height * 3 / 4;
  c.VBlend(Rect{0, 0, v.width, ground}, v.skyTop, v.skyBottom);
  c.FillRect(Rect{0, ground, v.width, v.height - ground}, datagen::Shade(Hue::Green, 4));
  // Stripes on the ground that move, so every frame differs.
  for (int x = -40 + (i * 12) % 40; x < v.width; x += 40)
    c.FillRect(Rect{x, ground + 4, 20, 4}, datagen::Shade(Hue::Green, 8));

  const int figureHeight = v.height / 3;
  auto figureAt = [&](int character, int x, const datagen::Pose& pose) {
    datagen::DrawFigure(c, x, ground + figureHeight / 10, figureHeight, datagen::CharacterFigure(character), pose);
  };
  switch (v.motion) {
    case Motion::Run: {
      const int x = static_cast<int>(-figureHeight + t * (v.width + 2 * figureHeight));
      figureAt(v.character, x, datagen::RunPose(std::fmod(i / 4.0, 1.0)));
      break;
    }
    case Motion::Cheer: figureAt(v.character, v.width / 2, datagen::CheerPose(std::fmod(i / 6.0, 1.0))); break;
    case Motion::Parade:
      for (int k = 0; k < datagen::kCharacterCount; ++k) {
        const int spacing = v.width / 5;
        const int x = static_cast<int>(-figureHeight + t * (v.width + 6 * spacing)) - k * spacing;
        figureAt(k, x, datagen::RunPose(std::fmod(i / 4.0 + k * 0.17, 1.0)));
      }
      break;
    case Motion::Scroll: break;
  }

  datagen::TextStyle<std::uint8_t> title;
  title.colour = datagen::kWhite;
  title.outline = datagen::kBlack;
  title.scale = v.width >= 400 ? 3 : 2;
  title.align = datagen::Align::Centre;
  int titleY = v.height / 10;
  if (v.motion == Motion::Scroll) titleY = static_cast<int>(v.height - t * (v.height * 0.8));
  datagen::DrawText(c, v.width / 2, titleY, v.title, title);
  datagen::TextStyle<std::uint8_t> sub = title;
  sub.scale = 1;
  sub.colour = datagen::Shade(Hue::Yellow, 9);
  datagen::DrawText(c, v.width / 2, titleY + datagen::kFontHeight * title.scale + 4, v.subtitle, sub);
  // A bar along the bottom shows how far the video has run.
  c.FillRect(Rect{0, v.height - 4, static_cast<int>(t * v.width), 4}, datagen::Shade(Hue::Orange, 7));
  return datagen::ToRgb(c);
}

Sound Tune(const VideoPlan& v) {
  const int ms = v.seconds * 1000;
  const int b = v.tuneBase;
  std::vector<Note> notes;
  const int pattern[] = {0, 4, 7, 12, 7, 4, 9, 5};
  int total = 0;
  for (int k = 0; total + 250 <= ms; ++k, total += 250) notes.push_back({b + pattern[k % 8], 250});
  if (total < ms) notes.push_back({0, ms - total});
  return Gain(Melody(notes, Wave::Square, 0.3f), 0.8f);
}

void WriteVideo(const datagen::Tree& tree, const VideoPlan& v) {
  const int count = v.seconds * v.fps;
  std::vector<CanvasRgb> frames;
  frames.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) frames.push_back(DrawFrame(v, i, count));
  datagen::WriteAvi(tree.VideoDir() / "video" / v.file, frames, v.fps, v.codec, Tune(v));
}

constexpr Rgb kDawnTop{40, 60, 140}, kDawnBottom{240, 150, 90};
constexpr Rgb kDayTop{60, 120, 220}, kDayBottom{170, 210, 250};
constexpr Rgb kNightTop{10, 10, 40}, kNightBottom{70, 40, 110};

// Between events: the first of a character's videos shows it running, the
// second cheering. Files by character: DEDIR, VOVOR ADUZ, ZAVO, VIRIVIDI,
// RUVUVERU, VIDO.
constexpr const char* kEventVideoStems[datagen::kCharacterCount] = {"dedir",  "rezu",  "buff",
                                                                    "amazon", "jacko", "alien"};

void Generate(const datagen::Tree& tree) {
  const VideoPlan plans[] = {
      {"intro1.avi", 320, 240, 3, AviCodec::Zmbv555, kFps, "ZEMBRAK", "six champions, ten events", -1, Motion::Parade,
       kDawnTop, kDawnBottom, 60},
      // Uncompressed, so the picture reaches the draw handler as the file holds it.
      {"intro.avi", 320, 240, 2, AviCodec::RawBgr24, 5, "THE CHAMPIONSHIP", "get ready", 0, Motion::Cheer, kDayTop,
       kDayBottom, 64},
      {"credits.avi", 320, 240, 3, AviCodec::Zmbv555, kFps, "CREDITS", "made with stand-in pictures and sounds", -1,
       Motion::Scroll, kNightTop, kNightBottom, 55},
      {"chipint.avi", 320, 240, 2, AviCodec::Raw555, 5, "LET THE GAMES BEGIN", "event 1 is next", -1, Motion::Parade,
       kDayTop, kDayBottom, 67},
      {"FINAL2-c.avi", 320, 240, 3, AviCodec::Zmbv555, kFps, "THE FINALS", "who takes the gold?", -1, Motion::Parade,
       kNightTop, kNightBottom, 62},
      {"victory1.avi", 320, 240, 2, AviCodec::Zmbv555, kFps, "VICTORY!", "DEDIR wins the championship", 0,
       Motion::Cheer, kDawnTop, kDawnBottom, 65},
  };
  for (const VideoPlan& v : plans) WriteVideo(tree, v);

  for (int c = 0; c < datagen::kCharacterCount; ++c) {
    // ZAVO's videos play full size or full screen, the others framed on the background.
    const bool small = c == 2;
    const std::string name(datagen::Look(c).name);
    for (int half = 0; half < 2; ++half) {
      const std::string file = std::string(kEventVideoStems[c]) + (half ? "2.avi" : "1.avi");
      const std::string subtitle = half ? "is halfway there" : "is on the way";
      const VideoPlan v{file.c_str(),
                        small ? 320 : 420,
                        small ? 240 : 280,
                        2,
                        AviCodec::Zmbv555,
                        kFps,
                        name.c_str(),
                        subtitle.c_str(),
                        c,
                        half ? Motion::Cheer : Motion::Run,
                        half ? kDawnTop : kDayTop,
                        half ? kDawnBottom : kDayBottom,
                        57 + 2 * c + half};
      WriteVideo(tree, v);
    }
  }
}

const datagen::Registrar reg("videos", Generate);

}  // namespace
