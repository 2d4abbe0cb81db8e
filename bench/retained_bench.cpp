// Clearing a 3D viewport (512 x 320 of a 640 x 400 target, as the race's
// framed view) row at a time, and filling it with triangles in row spans; each
// with the per-pixel form it replaces, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/draw.h"
#include "platform/raster.h"
#include "platform/retained.h"
#include "reference_raster.h"

namespace {

// Times two jobs of the 3D layer, clearing a viewport and filling a floor of triangles, beside
// their per-pixel forms. The clear benchmarks need an open display and a surface from Target,
// which they drop before closing the display again. The floor benchmark draws the list from Floor
// into plain vectors and needs no display. Rates count the viewport's 512 * 320 = 163840 pixels
// per iteration, so the two forms can be compared directly.
constexpr int kWidth = 640, kHeight = 400;
constexpr int kX = 64, kY = 40, kW = 512, kH = 320;

// Gives an indexed surface for 8 bits and a 5-6-5 one for other values.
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
  // Let go in the reverse of the order they were made, with the surface and display last.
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
    // Locking and unlocking happen inside the timed loop, so their cost is part of the result.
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
        // Depth is inverse distance, so 0 is the farthest value and a later triangle can draw over
        // it.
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

// A floor seen in perspective across the viewport, as the race's track is:
// a grid of quads, two textured triangles each, nearer rows larger.
std::vector<std::array<plat::RasterVertex, 3>> Floor() {
  std::vector<std::array<plat::RasterVertex, 3>> tris;
  // A fixed seed makes the same floor on each call, so both forms draw the same triangles.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
  // Row 0 has z 1 and lies at y 40 + 40 + 280 = 360, the viewport's lower edge; row 24 has z 20.2
  // and lies near y 94. The nearest row reaches 960 pixels to either side of the centre, so
  // clipping is exercised too. Half a texture per quad makes the pattern repeat every two quads.
  const auto At = [&](int i, int j) {
    const float z = 1.0f + static_cast<float>(j) * 0.8f, iz = 1.0f / z;
    const float x = kX + kW * 0.5f + (static_cast<float>(i) - 8.0f) * 120.0f * iz + jitter(rng);
    const float y = kY + 40.0f + 280.0f * iz + jitter(rng);
    return plat::RasterVertex{x, y, iz, static_cast<float>(i) * 0.5f * iz, static_cast<float>(j) * 0.5f * iz};
  };
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 16; ++i) {
      // Corners are worked out afresh for each quad and so get new jitter; neighbouring quads may
      // overlap or leave gaps of under a pixel.
      const plat::RasterVertex a = At(i, j), b = At(i + 1, j), c = At(i + 1, j + 1), d = At(i, j + 1);
      // Both triangles use the same a and c, so the diagonal inside a quad matches exactly.
      tris.push_back({a, b, c});
      tris.push_back({a, c, d});
    }
  return tris;
}

// state.range(0): bytes per target pixel; range(1): 1 for the per-pixel form.
void BM_RasterFloor(benchmark::State& state) {
  const int bytes = static_cast<int>(state.range(0));
  const bool reference = state.range(1) != 0;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(kWidth) * kHeight * static_cast<std::size_t>(bytes));
  std::vector<float> depth(static_cast<std::size_t>(kWidth) * kHeight);
  plat::RasterTarget t;
  t.bits = bits.data(), t.pitch = kWidth * bytes, t.bytes = bytes;
  // The depth stride counts floats, while the pitch above counts bytes.
  t.depth = depth.data(), t.stride = kWidth;
  t.x0 = kX, t.y0 = kY, t.x1 = kX + kW, t.y1 = kY + kH;
  // Beyond the farthest row at z 20.2, so the distance limit drops no pixel.
  t.back = 100.0f;
  std::vector<std::uint8_t> texels(64 * 64);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7 + i / 64);
  std::vector<std::uint32_t> values(256);
  // Puts the index in both low bytes: 5 becomes 0x0505, giving 5 in a one-byte target and 5, 5 in
  // a two-byte one.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint32_t>(i * 0x0101);
  const plat::RasterTexture tex{texels.data(), 64, 64, 64, values.data()};
  const auto tris = Floor();
  std::int64_t pixels = 0;
  for (auto _ : state) {
    // Without this the next iteration would meet equal depths, fail the depth test and write no
    // pixels.
    std::fill(depth.begin(), depth.end(), 0.0f);
    for (const auto& tri : tris) {
      const plat::RasterVertex p[3] = {tri[0], tri[1], tri[2]};
      if (reference)
        ref::RasterTriangle(p, t, &tex, 0);
      else
        plat::RasterTriangle(p, t, &tex, 0);
    }
    benchmark::DoNotOptimize(bits.data());
    benchmark::ClobberMemory();
    // Counts the viewport's area, not the pixels the triangles cover or overdraw.
    pixels += kW * kH;
  }
  state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_RasterFloor)
    ->ArgNames({"bytes", "reference"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
