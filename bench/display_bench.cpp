// Speed of the display layer on the paths every frame takes: run-length
// sprites and keyed copies into the back buffer, and showing one 640 by 480
// frame (the palette conversion alone, and a flip presented in a window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "display/dddib.h"
#include "display/display.h"
#include "display/rle.h"
#include "platform/draw.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

constexpr int kSprite = 64;

// A figure with a clear border and holes, as sprites have.
std::vector<std::uint8_t> SpritePixels() {
  std::vector<std::uint8_t> p(kSprite * kSprite, 1);
  for (int y = 4; y < kSprite - 4; ++y)
    for (int x = 8 + (y % 5); x < kSprite - 8; ++x)
      if ((x / 6 + y / 9) % 3 != 0)
        p[static_cast<std::size_t>(y * kSprite + x)] = static_cast<std::uint8_t>(20 + x + y);
  return p;
}

struct Display {
  explicit Display(plat::HWND window = 0) {
    InitDirectDraw(window, 0);
    SetDisplayMode(640, 480, 8, 2, 0);
    PaletteEntryTable grey{};
    for (int i = 0; i < 256; ++i)
      grey[static_cast<std::size_t>(i)] = plat::PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                             static_cast<std::uint8_t>(i), 0};
    gFrontDib->GetPalette()->SetEntries(0, 256, grey.data());
  }
  ~Display() { ShutdownDirectDraw(); }
};

void BM_RleBlit(benchmark::State& state) {
  Display display;
  const auto data = EncodeRleSprite(SpritePixels(), kSprite, kSprite, kSprite);
  const bool clipped = state.range(0) != 0;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  gBackDib->Lock(&bits, &pitch);
  const RleTarget target{bits, pitch, 480};
  int i = 0;
  for (auto _ : state) {
    const int x = clipped ? -kSprite / 2 + (i % 3) * 640 / 2 : 40 + (i * 37) % 500;
    const int y = clipped ? 480 - kSprite / 2 : 30 + (i * 53) % 380;
    BlitRleSprite(data, kSprite, kSprite, target, x, y, RleClip{0, 0, 640, 480});
    ++i;
  }
  gBackDib->Unlock();
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}
BENCHMARK(BM_RleBlit)->Arg(0)->Arg(1);

void BM_KeyedBlt(benchmark::State& state) {
  Display display;
  CDDDib sprite(kSprite, kSprite, 4, 0, 0);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  sprite.Lock(&bits, &pitch);
  const auto px = SpritePixels();
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) bits[y * pitch + x] = px[static_cast<std::size_t>(y * kSprite + x)];
  sprite.Unlock();
  CDDDib offscreen(640, 480, 4, 0, 0);
  CDDDib* dst = state.range(0) ? gBackDib : &offscreen;
  int i = 0;
  for (auto _ : state) {
    dst->BltKeyed(40 + (i * 37) % 500, 30 + (i * 53) % 380, kSprite, kSprite, &sprite, 0, 0);
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}
BENCHMARK(BM_KeyedBlt)->Arg(0)->Arg(1);

// The conversion of the 8-bit front through its palette, without a window.
void BM_ConvertFrame(benchmark::State& state) {
  Display display;
  std::vector<std::uint32_t> argb;
  int w = 0, h = 0;
  for (auto _ : state) {
    plat::RenderFrontToArgb(&argb, &w, &h);
    benchmark::DoNotOptimize(argb.data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ConvertFrame);

// A flip shown through the renderer of a window (SDL's dummy driver unless a
// display is asked for).
void BM_FlipPresented(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  if (!plat::InitVideo(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const plat::HWND window = plat::CreateMainWindow(
      {"Zembrak", 1024, 768, false},
      [](plat::HWND, std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
  {
    Display display(window);
    for (auto _ : state) {
      gBackDib->Fill(0, 0, 640, 480, static_cast<std::uint32_t>(state.iterations() & 0xFF));
      FlipScreen();
    }
  }
  plat::ShutdownVideo();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlipPresented)->Unit(benchmark::kMillisecond);

}  // namespace
