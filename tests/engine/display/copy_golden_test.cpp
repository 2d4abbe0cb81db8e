// The block-picture and run-length draws against the per-pixel forms they
// replaced, on the same inputs: every byte of the destination agrees.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../../bench/reference_blit.h"
#include "display/blockpicture.h"
#include "display/rle.h"

namespace {

TEST(CopyGoldenTest, BlockPictureWindowsAgreeAtEveryPhaseAndSize) {
  // A fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(4);
  constexpr int kW = 96, kH = 64, kBlocks = 37, kPitch = 131;
  // A block is 16 bytes, 4 by 4 pixels, and the map has two bytes for each block.
  std::vector<std::uint8_t> pool(16 * kBlocks), map(2 * (kW / 4) * (kH / 4));
  for (auto& b : pool) b = static_cast<std::uint8_t>(rng());
  // Only the first byte of each pair is set; 37 blocks need no more, and the second stays zero.
  for (std::size_t i = 0; i < map.size(); i += 2) map[i] = static_cast<std::uint8_t>(rng() % kBlocks);
  const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 33, 64, 65};
  for (int w : sizes)
    for (int h : sizes)
      for (int phase = 0; phase < 16; ++phase) {
        // The low two bits of phase shift the window in x and the next two in y, so phase 13 gives
        // 1 and 3. Adding whole blocks keeps the phase, and min pulls the window back inside the
        // picture.
        const int sx = std::min(phase % 4 + 4 * static_cast<int>(rng() % 8), kW - w);
        const int sy = std::min(phase / 4 + 4 * static_cast<int>(rng() % 4), kH - h);
        // A height of 65 exceeds the 64 rows, which makes sy -1.
        if (sx < 0 || sy < 0) continue;
        // The window starts one row down and two columns in, so a write just before or after it
        // shows up as well.
        std::vector<std::uint8_t> fast(kPitch * 70, 9), slow(kPitch * 70, 9);
        CopyBlockPicture(pool.data(), map.data(), kW / 4, fast.data() + kPitch + 2, kPitch, w, h, sx, sy);
        ref::CopyBlockPicture(pool.data(), map.data(), kW / 4, slow.data() + kPitch + 2, kPitch, w, h, sx, sy);
        ASSERT_EQ(fast, slow) << w << "x" << h << " at " << sx << "," << sy;
      }
}

// Sprites with runs of every length, placed across every edge of the clip,
// whole and cut short.
TEST(CopyGoldenTest, RunLengthDrawsAgreeForEveryWriteClipAndDamage) {
  std::mt19937 rng(5);
  RemapTable table{};
  // 7 is odd, so modulo 256 each index gets a value of its own and a wrong lookup cannot go
  // unnoticed.
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 3);
  constexpr int kPitch = 80, kHeight = 60;
  for (int n = 0; n < 400; ++n) {
    const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 30);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h));
    const unsigned clear = 1 + rng() % 4;
    // Index 1 is the clear one. A clear value of 1 leaves the whole sprite clear, and 4 about a
    // quarter of it.
    for (auto& p : px) p = rng() % clear == 0 ? 1 : static_cast<std::uint8_t>(2 + rng() % 250);
    std::vector<std::uint8_t> data = EncodeRleSprite(px, w, h, w);
    // Every fifth sprite is cut at a random length, possibly to nothing.
    if (n % 5 == 4) data.resize(rng() % (data.size() + 1));
    const int x = static_cast<int>(rng() % 120) - 40, y = static_cast<int>(rng() % 90) - 30;
    // The clip may start at -5 and reach beyond the 80 by 60 target, so the draws must also stop
    // at the target's own edges.
    const RleClip clip{static_cast<int>(rng() % 30) - 5, static_cast<int>(rng() % 20) - 5,
                       40 + static_cast<int>(rng() % 50), 30 + static_cast<int>(rng() % 40)};
    for (ref::RleWrite kind : {ref::RleWrite::Copy, ref::RleWrite::Mapped, ref::RleWrite::Shade}) {
      std::vector<std::uint8_t> fast(kPitch * kHeight), slow;
      for (auto& b : fast) b = static_cast<std::uint8_t>(rng());
      slow = fast;
      const RleTarget target{fast.data(), kPitch, kHeight};
      if (kind == ref::RleWrite::Copy) BlitRleSprite(data, w, h, target, x, y, clip);
      if (kind == ref::RleWrite::Mapped) BlitRleSpriteMapped(data, w, h, target, x, y, clip, table);
      if (kind == ref::RleWrite::Shade) ShadeRleSprite(data, w, h, target, x, y, clip, table);
      ref::WalkRle(kind, data, w, h, slow.data(), kPitch, kHeight, x, y, clip.left, clip.top, clip.right, clip.bottom,
                   &table);
      ASSERT_EQ(fast, slow) << "sprite " << n << " " << w << "x" << h << " at " << x << "," << y << " kind "
                            << static_cast<int>(kind);
    }
  }
}

}  // namespace
