// Speed of the video draw handler's frame conversion, for every pixel of a
// 640 by 480 screen: a 320 by 240 frame doubled (plainly or interlaced) and
// a 640 by 480 frame at its own size, from 16-bit and 24-bit frames into
// 8-bit pairs, RGB555 and RGB565.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "media/avidraw.h"

namespace {

constexpr int kScreenW = 640, kScreenH = 480;

std::vector<std::uint8_t> Frame(int w, int h, int bits) {
  const int stride = ((w * bits + 31) / 32) * 4;
  std::vector<std::uint8_t> f(static_cast<std::size_t>(stride * h));
  std::uint32_t s = 12345;
  for (auto& b : f) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(s >> 24);
  }
  return f;
}

// args: source bits, target format code, zoom, interlaced
void BM_VideoFrameConversion(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const int format = static_cast<int>(state.range(1));
  const int zoom = static_cast<int>(state.range(2));
  const int w = zoom == 2 ? kScreenW / 2 : kScreenW, h = zoom == 2 ? kScreenH / 2 : kScreenH;
  const std::vector<std::uint8_t> src = Frame(w, h, bits);
  const int pitch = format == 4 ? kScreenW : 2 * kScreenW;
  std::vector<std::uint8_t> dst(static_cast<std::size_t>(pitch * kScreenH));
  CAviDraw player;
  player.SetZoom(zoom);
  player.SetInterlaced(static_cast<int>(state.range(3)));
  plat::DibFormat header;
  header.width = w;
  header.height = h;
  header.bitCount = static_cast<std::uint16_t>(bits);
  const FrameTarget target{dst.data(), pitch, kScreenW, kScreenH, format};
  GetPairTable();
  GetRgb565Table();
  for (auto _ : state) {
    player.ConvertFrame(header, src.data(), header.Stride(), target);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kScreenW * kScreenH);
}
void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bits", "format", "zoom", "interlaced"});
  for (int bits : {16, 24})
    for (int format : {4, 7, 9})
      for (int zoom : {1, 2}) b->Args({bits, format, zoom, 0});
  b->Args({16, 4, 2, 1});
  b->Args({16, 9, 2, 1});
  b->Args({24, 4, 2, 1});
}
BENCHMARK(BM_VideoFrameConversion)->Apply(Cases);

}  // namespace
