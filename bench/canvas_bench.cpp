// Drawing speed of the data generator's toolkit: the generator draws
// hundreds of backgrounds, sprite frames, faces and flags per run.
#include <benchmark/benchmark.h>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/flag.h"
#include "data/palette.h"
#include "data/pixfont.h"

namespace datagen {
namespace {

// The sky takes rows 0 to 299 and the ground rows 300 to 479, so each round paints over the
// previous one and the canvas needs no clearing.
void BM_Background(benchmark::State& state) {
  Canvas8 c(640, 480);
  const std::uint8_t grass[] = {Shade(Hue::Green, 5), Shade(Hue::Green, 7)};
  for (auto _ : state) {
    c.VBlend({0, 0, 640, 300}, {90, 150, 240}, {210, 230, 255});
    c.FillRect({0, 300, 640, 180}, Shade(Hue::Green));
    c.Speckle({0, 300, 640, 180}, grass, 30, 1);
    const Point hill[] = {{0, 300}, {200, 220}, {420, 300}};
    c.FillPolygon(hill, Shade(Hue::Green, 4));
    benchmark::DoNotOptimize(c.Pixels().data());
  }
}
BENCHMARK(BM_Background);

// The pose moves on by 0.125 a round, so the time covers a run of different poses instead of one.
// Clearing belongs to the timed work, because a new pose need not cover the pixels of the last.
void BM_FigureFrame(benchmark::State& state) {
  Canvas8 c(100, 120, kTransparent);
  const Figure f = CharacterFigure(3);
  double phase = 0;
  for (auto _ : state) {
    c.Clear(kTransparent);
    DrawFigure(c, 50, 110, static_cast<int>(state.range(0)), f, RunPose(phase));
    phase += 0.125;
    benchmark::DoNotOptimize(c.Pixels().data());
  }
}
BENCHMARK(BM_FigureFrame)->Arg(40)->Arg(100);

// The same face is drawn over itself each round, without clearing the canvas between.
void BM_Face(benchmark::State& state) {
  Canvas8 c(64, 64, kTransparent);
  const Figure f = CharacterFigure(1);
  for (auto _ : state) {
    DrawFace(c, {0, 0, 64, 64}, f, Expression::Surprised, 0.5);
    benchmark::DoNotOptimize(c.Pixels().data());
  }
}
BENCHMARK(BM_Face);

// Wave and phase are fixed, so each round draws the same bent flag and rounds stay comparable.
void BM_WavingFlag(benchmark::State& state) {
  Canvas8 c(64, 48);
  for (auto _ : state) {
    DrawFlag(c, {0, 0, 64, 48}, 13, {.wave = 0.15, .phase = 0.4});
    benchmark::DoNotOptimize(c.Pixels().data());
  }
}
BENCHMARK(BM_WavingFlag);

// Wrapping, centring and outlining are all part of the timed call, as the text is passed in whole
// each round.
void BM_Text(benchmark::State& state) {
  Canvas8 c(640, 480);
  for (auto _ : state) {
    DrawTextBox(c, {20, 20, 600, 440},
                "PLEASE SELECT NATIONALITY. The quick brown fox jumps over the lazy dog, again and again.",
                TextStyle<std::uint8_t>{.colour = 255, .outline = 0, .scale = 2, .align = Align::Centre});
    benchmark::DoNotOptimize(c.Pixels().data());
  }
}
BENCHMARK(BM_Text);

}  // namespace
}  // namespace datagen
