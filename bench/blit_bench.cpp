// The copies every frame takes, each beside the per-pixel form it replaced
// (reference_blit.h): the ratio of a pair in one run is the speed-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/blockpicture.h"
#include "display/rle.h"
#include "platform/blit.h"
#include "reference_blit.h"

namespace {

using plat::Rect;

// bpp counts bytes per pixel, 1 or 2, so it scales buffer sizes and pitches directly. Equal key
// bounds name a single key value.
struct CopyCase {
  int bpp;
  int srcW, srcH;  // the source picture
  int dstW, dstH;  // the rectangle it is copied (stretched) to
  bool keyed;
  std::uint32_t keyLow, keyHigh;
};

constexpr CopyCase kKeyed8{1, 64, 64, 64, 64, true, 1, 1};
// Some drawn pixels fall in this span as well as the clear ones: at x = 8, y = 14 Picture computes
// 20 + 56 + 182 = 258, which is stored as byte 2.
constexpr CopyCase kKeyedRange8{1, 64, 64, 64, 64, true, 0, 15};
constexpr CopyCase kKeyed16{2, 64, 64, 64, 64, true, 0x001F, 0x001F};
constexpr CopyCase kStretchUp8{1, 320, 240, 640, 480, false, 0, 0};
// Going from 640 to 213 columns takes a step slightly above 3, not a whole number, while 480 to
// 160 rows is exactly 3.
constexpr CopyCase kStretchDown8{1, 640, 480, 213, 160, false, 0, 0};
constexpr CopyCase kStretchUp16{2, 320, 240, 640, 480, false, 0, 0};
constexpr CopyCase kStretchKeyed8{1, 64, 48, 96, 72, true, 1, 1};
constexpr CopyCase kStretchKeyedDown8{1, 64, 48, 48, 36, true, 1, 1};

// A figure with a clear border and holes, as sprites have; the key (1 or
// 0x001F) fills a third of it.
std::vector<std::uint8_t> Picture(int w, int h, int bpp) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * bpp));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Clear are the outer 8 columns on both sides and every third cell of a 6 by 9 grid, shifted
      // from one row of cells to the next. At y = 0, x = 18 gives 3 and is clear, while x = 12
      // gives 2 and is drawn.
      const bool clear = x < 8 || x >= w - 8 || (x / 6 + y / 9) % 3 == 0;
      const std::uint32_t v =
          clear ? (bpp == 1 ? 1u : 0x001Fu) : static_cast<std::uint32_t>(20 + x * 7 + y * 13) & 0xFFFF;
      // The low byte goes first, so 0x001F is stored as 1F 00. With one byte per pixel the higher
      // bits of v are dropped.
      for (int b = 0; b < bpp; ++b)
        p[static_cast<std::size_t>((y * w + x) * bpp + b)] = static_cast<std::uint8_t>(v >> (8 * b));
    }
  return p;
}

// kReference is resolved at compile time, so the timed loop holds no test of which copy to run,
// and both forms get the same picture, positions and key.
template <bool kReference>
void RunCopy(benchmark::State& state, CopyCase c) {
  const std::vector<std::uint8_t> src = Picture(c.srcW, c.srcH, c.bpp);
  std::vector<std::uint8_t> dst(static_cast<std::size_t>(640 * 480 * c.bpp), 7);
  const int dstPitch = 640 * c.bpp, srcPitch = c.srcW * c.bpp;
  const Rect sr{0, 0, c.srcW, c.srcH};
  int i = 0;
  for (auto _ : state) {
    // Moves the target each round yet keeps it inside the 640 by 480 buffer: a 64 wide copy has x
    // at most 575. A target as large as the buffer stays at 0, since its modulus would be zero.
    const int x = c.dstW < 640 ? (i * 37) % (640 - c.dstW) : 0, y = c.dstH < 480 ? (i * 53) % (480 - c.dstH) : 0;
    const Rect d{x, y, x + c.dstW, y + c.dstH};
    if constexpr (kReference)
      ref::CopyRect(dst.data(), dstPitch, src.data(), srcPitch, c.bpp, d, d, sr, c.keyed, c.keyLow, c.keyHigh);
    else
      plat::CopyPixels(dst.data(), dstPitch, src.data(), srcPitch, c.bpp, d, d, sr, c.keyed, c.keyLow, c.keyHigh);
    benchmark::DoNotOptimize(dst.data());
    ++i;
  }
  // Counts target pixels, keyed-out ones included; a stretch from 320 by 240 to 640 by 480 counts
  // 307200 a round.
  state.SetItemsProcessed(state.iterations() * c.dstW * c.dstH);
}

void BM_Copy(benchmark::State& state, CopyCase c) { RunCopy<false>(state, c); }
void BM_CopyReference(benchmark::State& state, CopyCase c) { RunCopy<true>(state, c); }

// Registers both forms under one case name, so a pair cannot end up with different parameters.
#define COPY_BENCH(name, c)            \
  BENCHMARK_CAPTURE(BM_Copy, name, c); \
  BENCHMARK_CAPTURE(BM_CopyReference, name, c)

COPY_BENCH(keyed8, kKeyed8);
COPY_BENCH(keyed_range8, kKeyedRange8);
COPY_BENCH(keyed16, kKeyed16);
COPY_BENCH(stretch_up8, kStretchUp8);
COPY_BENCH(stretch_down8, kStretchDown8);
COPY_BENCH(stretch_up16, kStretchUp16);
COPY_BENCH(stretch_keyed8, kStretchKeyed8);
COPY_BENCH(stretch_keyed_down8, kStretchKeyedDown8);

// A 1024 by 768 block picture of 512 blocks; a 640 by 480 window at a
// cell-aligned (arg 0) or odd (arg 1) position.
template <bool kReference>
void RunBlockPicture(benchmark::State& state) {
  // A block is 4 by 4 pixels of one byte, 16 bytes in the pool. The map holds a two-byte block
  // number for each cell, 256 by 192 of them.
  constexpr int kW = 1024, kH = 768, kBlocks = 512;
  std::vector<std::uint8_t> pool(16 * kBlocks), map(2 * (kW / 4) * (kH / 4));
  for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint8_t>(i * 31 + i / 16);
  for (std::size_t i = 0; i < map.size() / 2; ++i) {
    // Scatters the block numbers over the map in a repeatable way: cell 0 gets block 0, cell 1
    // gets 2654435761 >> 7 = 20737779, which leaves block 243.
    const unsigned b = (i * 2654435761u >> 7) % kBlocks;
    map[2 * i] = static_cast<std::uint8_t>(b);
    map[2 * i + 1] = static_cast<std::uint8_t>(b >> 8);
  }
  std::vector<std::uint8_t> out(640 * 480);
  const int odd = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    // 300 is a multiple of 4 and 200 of 8, so wrapping keeps the alignment: arg 0 stays on cell
    // corners, arg 1 stays 3 columns and 1 row past them. The window ends at column 939 and row
    // 679 at most, inside the picture.
    const int sx = (i * 4 + odd * 3) % 300, sy = (i * 8 + odd) % 200;
    if constexpr (kReference)
      ref::CopyBlockPicture(pool.data(), map.data(), kW / 4, out.data(), 640, 640, 480, sx, sy);
    else
      CopyBlockPicture(pool.data(), map.data(), kW / 4, out.data(), 640, 640, 480, sx, sy);
    benchmark::DoNotOptimize(out.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}
void BM_BlockPicture(benchmark::State& state) { RunBlockPicture<false>(state); }
void BM_BlockPictureReference(benchmark::State& state) { RunBlockPicture<true>(state); }
BENCHMARK(BM_BlockPicture)->Arg(0)->Arg(1);
BENCHMARK(BM_BlockPictureReference)->Arg(0)->Arg(1);

template <bool kReference>
void RunRle(benchmark::State& state) {
  constexpr int kSprite = 64;
  const auto data = EncodeRleSprite(Picture(kSprite, kSprite, 1), kSprite, kSprite, kSprite);
  std::vector<std::uint8_t> out(640 * 480);
  int i = 0;
  for (auto _ : state) {
    // x stays within 40 to 539 and y within 30 to 409, so the 64 pixel sprite never touches the
    // clip edges.
    const int x = 40 + (i * 37) % 500, y = 30 + (i * 53) % 380;
    if constexpr (kReference)
      ref::WalkRle(ref::RleWrite::Copy, data, kSprite, kSprite, out.data(), 640, 480, x, y, 0, 0, 640, 480, nullptr);
    else
      BlitRleSprite(data, kSprite, kSprite, RleTarget{out.data(), 640, 480}, x, y, RleClip{0, 0, 640, 480});
    benchmark::DoNotOptimize(out.data());
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}
void BM_Rle(benchmark::State& state) { RunRle<false>(state); }
void BM_RleReference(benchmark::State& state) { RunRle<true>(state); }
BENCHMARK(BM_Rle);
BENCHMARK(BM_RleReference);

}  // namespace
