#include "display/rle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kW = 13, kH = 9;

// A sprite with holes: transparent (1) where (x + y) % 4 == 0 and along row 4.
std::vector<std::uint8_t> Sprite() {
  std::vector<std::uint8_t> p(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      p[static_cast<std::size_t>(y * kW + x)] = (x + y) % 4 == 0 || y == 4 ? 1 : static_cast<std::uint8_t>(10 + x + y);
  return p;
}

struct Canvas {
  int w, h, pitch;
  std::vector<std::uint8_t> px;
  Canvas(int width, int height, int padding = 5)
      : w(width), h(height), pitch(width + padding), px(static_cast<std::size_t>(pitch * height), 0) {}
  RleTarget Target() { return RleTarget{px.data(), pitch, h}; }
  std::uint8_t At(int x, int y) const { return px[static_cast<std::size_t>(y * pitch + x)]; }
};

TEST(Rle, EncodesToWellFormedRows) {
  const auto data = EncodeRleSprite(Sprite(), kW, kH, kW);
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(CheckRleSprite(data, kW, kH));
  EXPECT_FALSE(CheckRleSprite(data, kW + 1, kH));
  EXPECT_FALSE(CheckRleSprite(data, kW, kH - 1));
  // Row 4 is wholly transparent: a header of 0.
  std::vector<std::uint8_t> allClear(kW * 2, 1);
  EXPECT_EQ(EncodeRleSprite(allClear, kW, 2, kW), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// The sprite drawn at every offset around each edge of a clip rectangle
// equals the plain picture cut to the same rectangle, without its last row
// there: the picture's own last row, or the last one above the clip's
// bottom edge.
TEST(Rle, ClippedBlitEqualsThePlainPictureAtEveryEdge) {
  const auto plain = Sprite();
  const auto data = EncodeRleSprite(plain, kW, kH, kW);
  const RleClip clip{6, 5, 30, 24};
  for (int y = -12; y <= 28; y += 1)
    for (int x = -16; x <= 34; x += 3) {
      Canvas c(36, 30);
      BlitRleSprite(data, kW, kH, c.Target(), x, y, clip);
      for (int cy = 0; cy < c.h; ++cy)
        for (int cx = 0; cx < c.pitch; ++cx) {
          std::uint8_t expect = 0;
          const int sx = cx - x, sy = cy - y;
          const int rows = std::min(kH, clip.bottom - y) - 1;
          if (cx >= clip.left && cx < clip.right && cy >= clip.top && sx >= 0 && sx < kW && sy >= 0 && sy < rows) {
            const std::uint8_t p = plain[static_cast<std::size_t>(sy * kW + sx)];
            if (p != 1) expect = p;
          }
          ASSERT_EQ(c.px[static_cast<std::size_t>(cy * c.pitch + cx)], expect)
              << "sprite at " << x << "," << y << " pixel " << cx << "," << cy;
        }
    }
}

TEST(Rle, TheLastRowIsNeverDrawnAndEmptyRowsKeepTheirPlace) {
  // Three rows of copies: rows 0 and 1 only.
  std::vector<std::uint8_t> solid(4 * 3, 7);
  const auto three = EncodeRleSprite(solid, 4, 3, 4);
  Canvas c(8, 8);
  BlitRleSprite(three, 4, 3, c.Target(), 0, 0, RleClip{0, 0, 8, 8});
  EXPECT_EQ(c.At(3, 1), 7);
  EXPECT_EQ(c.At(0, 2), 0);
  // The clip's bottom edge cuts it to two rows, of which only the first shows.
  Canvas cut(8, 8);
  BlitRleSprite(three, 4, 3, cut.Target(), 0, 5, RleClip{0, 0, 8, 7});
  EXPECT_EQ(cut.At(0, 5), 7);
  EXPECT_EQ(cut.At(0, 6), 0);
  // A picture of one row draws nothing.
  Canvas one(8, 8);
  const auto row = EncodeRleSprite(std::vector<std::uint8_t>(4, 7), 4, 1, 4);
  BlitRleSprite(row, 4, 1, one.Target(), 0, 0, RleClip{0, 0, 8, 8});
  EXPECT_EQ(one.px, std::vector<std::uint8_t>(one.px.size(), 0));
  // A clear middle row leaves the destination and the next row lands in place.
  std::vector<std::uint8_t> holed = {5, 5, 1, 1, 6, 6, 8, 8};
  Canvas d(4, 4);
  d.px.assign(d.px.size(), 9);
  BlitRleSprite(EncodeRleSprite(holed, 2, 4, 2), 2, 4, d.Target(), 1, 0, RleClip{0, 0, 4, 4});
  EXPECT_EQ(d.At(1, 0), 5);
  EXPECT_EQ(d.At(1, 1), 9);
  EXPECT_EQ(d.At(2, 2), 6);
  EXPECT_EQ(d.At(2, 3), 9);
}

TEST(Rle, CopyRunsSplitAtTheLeftEdge) {
  // The row drawn, and a last row that is not.
  std::vector<std::uint8_t> row = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  Canvas c(10, 2);
  BlitRleSprite(EncodeRleSprite(row, 10, 2, 10), 10, 2, c.Target(), -5, 0, RleClip{0, 0, 10, 2});
  EXPECT_EQ(c.At(0, 0), 6);  // column 5 of the sprite at column 0
  EXPECT_EQ(c.At(4, 0), 10);
  EXPECT_EQ(c.At(5, 0), 0);
}

TEST(Rle, MappedShadeAndRecolour) {
  RemapTable table{};
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  // Over a last row that is never drawn.
  std::vector<std::uint8_t> px = {1, 20, 30, 1, 50, 50, 50, 50};
  const auto data = EncodeRleSprite(px, 4, 2, 4);
  Canvas c(4, 2);
  c.px.assign(c.px.size(), 40);
  BlitRleSpriteMapped(data, 4, 2, c.Target(), 0, 0, RleClip{0, 0, 4, 2}, table);
  EXPECT_EQ(c.At(0, 0), 40);
  EXPECT_EQ(c.At(1, 0), 235);
  EXPECT_EQ(c.At(1, 1), 40);
  ShadeRleSprite(data, 4, 2, c.Target(), 0, 0, RleClip{0, 0, 4, 2}, table);
  EXPECT_EQ(c.At(1, 0), 20);  // 255 - 235
  EXPECT_EQ(c.At(3, 0), 40);
  EXPECT_EQ(c.At(1, 1), 40);

  // Recolouring for a palette in which every colour moved one entry up.
  std::array<std::uint8_t, 1024> sprite{}, screen{};
  for (int i = 0; i < 255; ++i) {
    sprite[4 * i] = screen[4 * (i + 1)] = static_cast<std::uint8_t>(i);
    sprite[4 * i + 1] = screen[4 * (i + 1) + 1] = static_cast<std::uint8_t>(i / 2);
  }
  auto copy = data;
  RemapRleSprite(PaletteBytes(screen), PaletteBytes(sprite), copy, 1);
  EXPECT_TRUE(CheckRleSprite(copy, 4, 2));
  Canvas d(4, 2);
  BlitRleSprite(copy, 4, 2, d.Target(), 0, 0, RleClip{0, 0, 4, 2});
  EXPECT_EQ(d.At(1, 0), 21);
  EXPECT_EQ(d.At(2, 0), 31);
}

TEST(Rle, DamagedDataNeverDrawsOutsideTheClip) {
  const auto good = EncodeRleSprite(Sprite(), kW, kH, kW);
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    for (const std::uint8_t poke : {std::uint8_t{0xFF}, std::uint8_t{0x7F}, std::uint8_t{0xBF}}) {
      auto bad = good;
      bad[cut] = poke;
      bad.resize(std::max<std::size_t>(cut, 1));
      Canvas c(20, 20, 0);
      BlitRleSprite(bad, kW, kH, c.Target(), 2, 2, RleClip{2, 2, 10, 10});
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
          if (x < 2 || x >= 10 || y < 2 || y >= 10) {
            ASSERT_EQ(c.At(x, y), 0);
          }
      auto remapped = bad;
      std::array<std::uint8_t, 1024> pal{};
      RemapRleSprite(PaletteBytes(pal), PaletteBytes(pal), remapped, 1);
    }
  }
}

}  // namespace
