// Clearing a 3D viewport (512 x 320 of a 640 x 400 target, as the race's
// framed view) row at a time, and the per-pixel form it replaces, in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw.h"
#include "platform/retained.h"

namespace {

constexpr int kWidth = 640, kHeight = 400;
constexpr int kX = 64, kY = 40, kW = 512, kH = 320;

std::shared_ptr<plat::Surface> Target(int bits) {
  plat::SurfaceDesc d;
  d.width = kWidth;
  d.height = kHeight;
  d.caps = plat::kCapsOffscreenPlain | plat::kCapsSystemMemory | plat::kCaps3DDevice;
  d.hasFormat = true;
  d.format = bits == 8 ? plat::PixelFormat{plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0}
                       : plat::PixelFormat{plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F};
  std::shared_ptr<plat::Surface> s;
  plat::CreateSurface(d, &s);
  return s;
}

// state.range(0): the target's bits per pixel.
void BM_ViewportClear(benchmark::State& state) {
  if (plat::OpenDisplay(0, false) != plat::DrawResult::Ok) return state.SkipWithError("no display");
  auto target = Target(static_cast<int>(state.range(0)));
  auto* system = new plat::RmSystem;
  plat::RmDevice* device = system->CreateDeviceFromSurface(1, target);
  plat::RmFrame* camera = system->CreateFrame(nullptr);
  plat::RmViewport* view = system->CreateViewport(device, camera, kX, kY, kW, kH);
  for (auto _ : state) benchmark::DoNotOptimize(view->Clear());
  state.SetItemsProcessed(state.iterations() * kW * kH);
  view->Release();
  camera->Release();
  device->Release();
  system->Release();
  target.reset();
  plat::CloseDisplay();
}
BENCHMARK(BM_ViewportClear)->Arg(8)->Arg(16);

// The form before: one write of the colour and one of the depth per pixel.
void BM_ViewportClearReference(benchmark::State& state) {
  if (plat::OpenDisplay(0, false) != plat::DrawResult::Ok) return state.SkipWithError("no display");
  auto target = Target(static_cast<int>(state.range(0)));
  const int bpp = static_cast<int>(state.range(0)) / 8;
  std::vector<float> depth(static_cast<std::size_t>(kWidth) * kHeight, 1.0f);
  for (auto _ : state) {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (target->Lock(&bits, &pitch) != plat::DrawResult::Ok) break;
    for (int y = kY; y < kY + kH; ++y)
      for (int x = kX; x < kX + kW; ++x) {
        std::uint8_t* p = bits + static_cast<std::ptrdiff_t>(y) * pitch + static_cast<std::ptrdiff_t>(x) * bpp;
        if (bpp == 1) {
          *p = 0;
        } else {
          p[0] = 0;
          p[1] = 0;
        }
        depth[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = 0.0f;
      }
    target->Unlock();
    benchmark::DoNotOptimize(depth.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  target.reset();
  plat::CloseDisplay();
}
BENCHMARK(BM_ViewportClearReference)->Arg(8)->Arg(16);

}  // namespace
