// The row-at-a-time copy against the per-pixel form it replaced, on the same
// inputs: every byte of the destination (outside the rectangle too) agrees.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../bench/reference_blit.h"

namespace {

using plat::Rect;

// Handed unchanged to both copies. The range may be empty, with low above high, or reach beyond
// what a pixel of the tested width can hold.
struct Key {
  bool keyed;
  std::uint32_t low, high;
};

// Pixels drawn mostly from the values the keys below name, so that keyed and
// kept pixels sit side by side.
std::vector<std::uint8_t> Pixels(std::mt19937& rng, std::size_t bytes) {
  static constexpr std::uint8_t kValues[] = {0, 1, 2, 5, 10, 15, 16, 31, 200, 254, 255, 0x1F, 0x80, 0x7F};
  std::vector<std::uint8_t> p(bytes);
  // Two bytes in three come from the list. A 16-bit pixel is then 0x1F1F at least once in 441
  // draws, against once in 65536 for purely random bytes, so the wide keys get matched too.
  for (auto& b : p) b = rng() % 3 ? kValues[rng() % std::size(kValues)] : static_cast<std::uint8_t>(rng());
  return p;
}

// Sizes are in pixels and bpp is in bytes per pixel. The clip uses the coordinates of the whole
// destination, where the rectangle starts at (3, 2).
struct Case {
  int bpp;
  int sw, sh, dw, dh;
  Rect clip;  // cut from the destination rectangle
  Key key;
};

::testing::AssertionResult Agree(std::mt19937& rng, const Case& c) {
  // Pitches are in bytes and get up to four spare ones, so rows need not start on a multiple of
  // the pixel size: a 7-pixel source at 2 bytes has a pitch of 20 to 24. The source has three
  // spare columns and rows, enough for an origin of 0 to 2. The destination keeps a margin of
  // three columns and two rows on each side, where a stray write shows up.
  const int srcPitch = (c.sw + 3) * c.bpp + static_cast<int>(rng() % 5), dstW = c.dw + 6, dstH = c.dh + 4;
  const int dstPitch = dstW * c.bpp + static_cast<int>(rng() % 5);
  const int sx = static_cast<int>(rng() % 3), sy = static_cast<int>(rng() % 3);
  const std::vector<std::uint8_t> src = Pixels(rng, static_cast<std::size_t>(srcPitch) * (c.sh + 3));
  const std::vector<std::uint8_t> before = Pixels(rng, static_cast<std::size_t>(dstPitch) * dstH);
  const Rect d{3, 2, 3 + c.dw, 2 + c.dh};
  const Rect sr{sx, sy, sx + c.sw, sy + c.sh};
  // The visible part is where the destination rectangle and the clip meet. An empty one counts as
  // agreement, and neither copy is called.
  const Rect v{std::max(d.left, c.clip.left), std::max(d.top, c.clip.top), std::min(d.right, c.clip.right),
               std::min(d.bottom, c.clip.bottom)};
  if (v.left >= v.right || v.top >= v.bottom) return ::testing::AssertionSuccess();
  // Both start from the same bytes, so what neither copy touches stays equal.
  std::vector<std::uint8_t> fast = before, slow = before;
  // The uncut rectangles go in beside the visible part, because the scale and the matching source
  // pixel follow from the whole rectangles, not from what the clip leaves.
  plat::CopyPixels(fast.data(), dstPitch, src.data(), srcPitch, c.bpp, d, v, sr, c.key.keyed, c.key.low, c.key.high);
  ref::CopyRect(slow.data(), dstPitch, src.data(), srcPitch, c.bpp, d, v, sr, c.key.keyed, c.key.low, c.key.high);
  for (std::size_t i = 0; i < fast.size(); ++i)
    if (fast[i] != slow[i])
      return ::testing::AssertionFailure()
             << "bpp " << c.bpp << " source " << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " clip "
             << c.clip.left << "," << c.clip.top << "-" << c.clip.right << "," << c.clip.bottom << " key "
             << c.key.keyed << " " << c.key.low << ".." << c.key.high << ": byte " << i << " (row " << i / dstPitch
             << ") is " << int(fast[i]) << ", not " << int(slow[i]);
  return ::testing::AssertionSuccess();
}

// The common list has single values, ranges, an empty range (10 to 5), one above any 8-bit pixel
// (300 to 400), one that straddles 255, and the full 32-bit range. Wider pixels add keys of their
// own width, which makes 12, 16, 19 and 21 keys for 1 to 4 bytes.
std::vector<Key> KeysFor(int bpp) {
  std::vector<Key> keys = {{false, 0, 0},     {true, 0, 0},           {true, 255, 255},
                           {true, 1, 1},      {true, 0, 15},          {true, 200, 255},
                           {true, 0, 255},    {true, 10, 5},          {true, 300, 400},
                           {true, 250, 1000}, {true, 0, 0xFFFFFFFFu}, {true, 0xFFFFFFFFu, 0xFFFFFFFFu}};
  if (bpp >= 2)
    keys.insert(keys.end(),
                {{true, 0x1F1F, 0x1F1F}, {true, 0xFFFF, 0xFFFF}, {true, 0x100, 0x8000}, {true, 0x7F00, 0x10000}});
  if (bpp >= 3)
    keys.insert(keys.end(), {{true, 0x1F1F1F, 0x1F1F1F}, {true, 0xFFFFFF, 0x1000000}, {true, 0x10000, 0x7F0000}});
  if (bpp == 4) keys.insert(keys.end(), {{true, 0x1F1F1F1Fu, 0x1F1F1F1Fu}, {true, 0x80000000u, 0xFFFFFFFEu}});
  return keys;
}

TEST(BlitTest, SameSizeCopiesAgreeWithThePerPixelFormForEveryKeyWidthAndClip) {
  // The seed is fixed, so a failure comes back with the same pixels on the next run. The widths
  // include one below, at and one above 16, 32 and 64, where a copy working in blocks changes how
  // much is left over.
  std::mt19937 rng(1);
  const Rect open{-100, -100, 10000, 10000};
  for (int bpp = 1; bpp <= 4; ++bpp)
    for (const Key& key : KeysFor(bpp))
      for (int w : {1, 2, 3, 7, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100}) {
        // This clip holds the whole rectangle.
        ASSERT_TRUE(Agree(rng, {bpp, w, 3, w, 3, open, key}));
        // Cut on each side.
        ASSERT_TRUE(Agree(rng, {bpp, w, 5, w, 5, Rect{4, 3, 3 + w - 1, 6}, key}));
      }
}

TEST(BlitTest, StretchedCopiesAgreeWithThePerPixelFormUpAndDown) {
  std::mt19937 rng(2);
  const int sizes[] = {1, 2, 3, 5, 15, 17, 33, 48, 64, 100, 213};
  for (int bpp = 1; bpp <= 4; ++bpp)
    for (const Key& key : KeysFor(bpp))
      for (int sw : sizes)
        for (int dw : sizes) {
          const int sh = 1 + static_cast<int>(rng() % 9), dh = 1 + static_cast<int>(rng() % 20);
          ASSERT_TRUE(Agree(rng, {bpp, sw, sh, dw, dh, Rect{-5, -5, 1000, 1000}, key}));
          // The clip starts at 0 to 5 while the rectangle starts at (3, 2), so it begins before,
          // at or inside it, and can miss a small one. The braces fix the order of the random
          // draws from left to right.
          const int cl = static_cast<int>(rng() % 6), ct = static_cast<int>(rng() % 6);
          ASSERT_TRUE(Agree(
              rng, {bpp, sw, sh, dw, dh,
                    Rect{cl, ct, cl + 1 + static_cast<int>(rng() % 40), ct + 1 + static_cast<int>(rng() % 20)}, key}));
        }
}

// Through the surface: a copy within one surface reads the source as it was
// before the copy began, for overlapping rectangles in either direction.
TEST(BlitTest, OverlappingCopiesWithinOneSurfaceReadTheSourceAsItWas) {
  ASSERT_EQ(plat::OpenDisplay(0, false), plat::DrawResult::Ok);
  std::mt19937 rng(3);
  // Destination and source rectangles within one surface. BltFast takes only a position, so a fast
  // move needs both rectangles to be the same size.
  struct Move {
    Rect d, s;
    bool keyed, fast;
  };
  // The first two shift a 33 by 26 block up-left and down-right by the same step, so a copy that
  // ran in one fixed direction would read pixels it had already overwritten. The last two stretch
  // 20 by 15 to 57 by 37 and shrink it back.
  const Move moves[] = {{{5, 4, 38, 30}, {7, 5, 40, 31}, false, false},
                        {{7, 5, 40, 31}, {5, 4, 38, 30}, true, false},
                        {{0, 0, 33, 17}, {1, 1, 34, 18}, true, true},
                        {{3, 3, 60, 40}, {0, 0, 20, 15}, true, false},
                        {{2, 1, 20, 15}, {0, 0, 57, 37}, false, false}};
  for (int bits : {8, 16}) {
    plat::SurfaceDesc desc{61, 43, plat::kCapsOffscreenPlain | plat::kCapsSystemMemory, true,
                           bits == 8 ? plat::PixelFormat{plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0}
                                     : plat::PixelFormat{plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F}};
    std::shared_ptr<plat::Surface> s;
    ASSERT_EQ(plat::CreateSurface(desc, &s), plat::DrawResult::Ok);
    // The key stays set for the whole pass but matters only in moves that pass the key flag.
    s->SetColorKey(0x1F, bits == 8 ? 0x1F : 0x1F1F);
    for (const Move& m : moves) {
      std::uint8_t* px = nullptr;
      int pitch = 0;
      ASSERT_EQ(s->Lock(&px, &pitch), plat::DrawResult::Ok);
      const std::vector<std::uint8_t> fill = Pixels(rng, static_cast<std::size_t>(pitch) * s->Height());
      std::copy(fill.begin(), fill.end(), px);
      s->Unlock();
      std::vector<std::uint8_t> expected = fill;
      // The reference reads from the untouched fill and writes to a separate copy, so overlap
      // cannot affect it. The destination rectangle also serves as the visible part, since nothing
      // is clipped.
      ref::CopyRect(expected.data(), pitch, fill.data(), pitch, bits / 8, m.d, m.d, m.s, m.keyed, 0x1F,
                    bits == 8 ? 0x1F : 0x1F1F);
      if (m.fast)
        ASSERT_EQ(s->BltFast(m.d.left, m.d.top, s.get(), &m.s, m.keyed ? plat::kBltFastSrcColorKey : 0),
                  plat::DrawResult::Ok);
      else
        ASSERT_EQ(s->Blt(&m.d, s.get(), &m.s, m.keyed ? plat::kBltKeySrc : 0), plat::DrawResult::Ok);
      ASSERT_EQ(s->Lock(&px, &pitch), plat::DrawResult::Ok);
      const std::vector<std::uint8_t> got(px, px + expected.size());
      s->Unlock();
      EXPECT_EQ(got, expected) << bits << " bits, to " << m.d.left << "," << m.d.top;
    }
  }
  plat::CloseDisplay();
}

}  // namespace
