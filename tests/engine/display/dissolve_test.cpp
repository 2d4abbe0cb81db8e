/*
 * Checks two ways of drawing a rectangle from a picture: CDissolve, which shows more pixels of an
 * image as its level rises, and CTileFill, which repeats a shifted pattern. Both take their
 * destination, rectangle and picture when constructed and draw on each call to Draw. Unsuitable
 * arguments leave an object that draws nothing instead of failing.
 */
#include "display/dissolve.h"

#include <gtest/gtest.h>

#include "support/display_fixture.h"

namespace {

using testsupport::DisplayTest;
using testsupport::Pixels;

class DissolveTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    image = std::make_unique<CDDDib>(16, 16, 4, 0, 0);
    std::vector<std::uint8_t> px(256, 50);
    px[0] = 1;  // the colour key
    px[17] = 1;
    testsupport::PutPixels(*image, px);
    dst = std::make_unique<CDDDib>(40, 40, 4, 0, 0);
    dst->Fill(0, 0, 40, 40, 0);
  }
  void TearDown() override {
    image.reset();
    dst.reset();
    DisplayTest::TearDown();
  }
  // Image pixels shown in the 8 by 8 block at the rectangle's top left.
  int ShownInBlock(int value) {
    const auto px = Pixels(*dst);
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += px[static_cast<std::size_t>((y + 4) * 40 + x + 4)] == value;
    return n;
  }
  std::unique_ptr<CDDDib> image, dst;
};

TEST_F(DissolveTest, LevelKShowsKPixelsOfEveryBlock) {
  CDissolve d(dst.get(), ClipRect{4, 4, 16, 16}, nullptr, image.get(), 0);
  d.Draw(1);
  EXPECT_EQ(testsupport::PixelAt(*dst, 4, 4), 1);  // threshold 1 at the top-left
  EXPECT_EQ(ShownInBlock(50), 0);
  // Each level adds one pixel to every 8 by 8 block, up to all 64. Mode 0 copies the key pixels as
  // they are, so 50s and 1s are added together; the cleared destination holds neither, and at
  // level 1 the single pixel shown is the key at the image's corner.
  for (int level = 2; level <= 64; ++level) {
    d.Draw(level);
    EXPECT_EQ(ShownInBlock(50) + ShownInBlock(1), level) << level;
  }
  d.Draw(65);  // nothing at all
  EXPECT_EQ(testsupport::PixelAt(*dst, 3, 3), 0);
}

TEST_F(DissolveTest, KeyedModesAndInertObjects) {
  CDissolve keyed(dst.get(), ClipRect{4, 4, 16, 16}, nullptr, image.get(), 1);
  keyed.Draw(64);
  EXPECT_EQ(testsupport::PixelAt(*dst, 4, 4), 0);  // key skipped
  EXPECT_EQ(testsupport::PixelAt(*dst, 5, 5), 0);
  EXPECT_EQ(testsupport::PixelAt(*dst, 6, 5), 50);
  dst->Fill(0, 0, 40, 40, 1);
  dst->Fill(10, 10, 4, 4, 9);
  CDissolve onto(dst.get(), ClipRect{4, 4, 16, 16}, nullptr, image.get(), 2);
  onto.Draw(64);
  EXPECT_EQ(testsupport::PixelAt(*dst, 11, 11), 9);  // not the destination's key: kept
  EXPECT_EQ(testsupport::PixelAt(*dst, 6, 6), 50);

  // The three objects below each break one rule: a width under the 8 of a block, a format other
  // than 4, and a rectangle that differs in size from the image. A null m_destination marks them
  // as inert, and Draw on such an object must simply return.
  CDDDib narrow(7, 16, 4, 0, 0);
  CDissolve inert(dst.get(), ClipRect{0, 0, 7, 16}, nullptr, &narrow, 0);
  EXPECT_EQ(inert.m_destination, nullptr);
  CDDDib deep(16, 16, 9, 0, 0);
  CDissolve mixed(dst.get(), ClipRect{0, 0, 16, 16}, nullptr, &deep, 0);
  EXPECT_EQ(mixed.m_destination, nullptr);
  CDissolve wrongRect(dst.get(), ClipRect{0, 0, 15, 16}, nullptr, image.get(), 0);
  EXPECT_EQ(wrongRect.m_destination, nullptr);
  inert.Draw(10);
}

TEST_F(DissolveTest, BackgroundFirstAndRectanglesPastTheEdgeCut) {
  CDDDib background(16, 16, 4, 0, 0);
  background.Fill(0, 0, 16, 16, 3);
  // The rectangle runs from 30 to 45 on a surface 40 wide and high, so only its first 10 columns
  // and rows can be drawn. Level 0 shows the background alone.
  CDissolve d(dst.get(), ClipRect{30, 30, 16, 16}, &background, image.get(), 0);
  d.Draw(0);
  EXPECT_EQ(testsupport::PixelAt(*dst, 39, 39), 3);
  d.Draw(64);
  EXPECT_EQ(testsupport::PixelAt(*dst, 39, 39), 50);
}

TEST_F(DisplayTest, TileFillShiftsThePatternAndPutsTheClipperBack) {
  CDDDib pattern(64, 4, 4, 0, 0);
  std::vector<std::uint8_t> px(256);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) px[static_cast<std::size_t>(y * 64 + x)] = static_cast<std::uint8_t>(x + 2);
  testsupport::PutPixels(pattern, px);
  CDDDib dst(200, 20, 4, 0, 0);
  dst.Fill(0, 0, 200, 20, 0);
  CDDClipper* own = CreateRectClipper(ClipRect{0, 0, 200, 20});
  dst.SetClipper(own);
  CTileFill fill(&dst, ClipRect{10, 2, 150, 10}, &pattern, 0);
  // 70 is one whole pattern width and 6 more, so tiles start at 10 + 6 = 16. Column 10 belongs to
  // the tile that starts at 16 - 64 = -48, which makes it pattern column 58. The pattern stores x
  // + 2, hence 60.
  EXPECT_EQ(fill.Draw(70, 0), 1);
  EXPECT_EQ(dst.GetClipper(), own);
  EXPECT_EQ(testsupport::PixelAt(dst, 9, 5), 0);
  EXPECT_EQ(testsupport::PixelAt(dst, 16, 5), 2);         // a tile starts 6 right of the edge
  EXPECT_EQ(testsupport::PixelAt(dst, 10, 5), 2 + 58);    // the tile before fills the gap
  EXPECT_EQ(testsupport::PixelAt(dst, 159, 11), 2 + 15);  // 159 - 144
  EXPECT_EQ(testsupport::PixelAt(dst, 160, 5), 0);
  EXPECT_EQ(testsupport::PixelAt(dst, 20, 12), 0);
  // Shifts of exactly one pattern, even negative, bring it back to the rectangle's corner.
  EXPECT_EQ(fill.Draw(-64, -4), 1);
  EXPECT_EQ(testsupport::PixelAt(dst, 10, 2), 2);
  own->Release();
  dst.SetClipper(nullptr);
  CDDDib deep(8, 8, 9, 0, 0);
  CTileFill inert(&dst, ClipRect{0, 0, 8, 8}, &deep, 0);
  EXPECT_EQ(inert.Draw(0, 0), 0);
}

}  // namespace
