/*
 * Writes a generated 64 by 48 picture to a temporary file, loads it as a block picture and
 * compares what it draws with the source image. The fixture holds the image and the directory, and
 * its Write helper encodes the image, so a test picks only the storage and the remap count. Other
 * tests cover clipping, colour remapping and files that are damaged or absent.
 */
#include "display/blockpicture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/pictures.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DisplayTest;

datagen::IndexedImage Picture() {
  datagen::IndexedImage img(64, 48);
  // Pixels are 5 or 10 to 209, never 0, so a drawn pixel always differs from a surface filled with
  // 0.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      img.At(x, y) = static_cast<std::uint8_t>(((x / 8) % 2 == 0 && y < 24) ? 5 : (x * 3 + y * 7) % 200 + 10);
  for (int i = 0; i < 256; ++i)
    img.palette[static_cast<std::size_t>(i)] =
        RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0, 0};
  return img;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class BlockPictureTest : public DisplayTest {
 protected:
  testsupport::TempDir dir;
  datagen::IndexedImage img = Picture();
  // Each call overwrites the same file. The remap test calls it again while its first picture is
  // still to be drawn, so a picture must not depend on its file after construction.
  std::string Write(datagen::Storage storage, int remap = -1) {
    const std::string path = dir.File("p.bbm");
    datagen::WriteStoredFile(path, datagen::EncodeBbm(img, remap), storage);
    return path;
  }
};

// A window at every phase equals the matching part of the whole picture.
TEST_F(BlockPictureTest, WindowsAtEveryPhaseMatchTheFullPicture) {
  for (datagen::Storage storage : {datagen::Storage::Plain, datagen::Storage::Packed}) {
    CBlockPicture pic(Write(storage).c_str());
    ASSERT_FALSE(pic.IsEmpty());
    EXPECT_EQ(pic.Width(), 64);
    EXPECT_EQ(pic.Height(), 48);
    CDDDib dst(40, 30, 4, 0, 0);
    for (int sy = 0; sy < 8; ++sy)
      for (int sx = 0; sx < 8; ++sx) {
        dst.Fill(0, 0, 40, 30, 0);
        pic.Draw(&dst, 3, 2, 24, 16, sx, sy);
        const auto px = testsupport::Pixels(dst);
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            const bool in = x >= 3 && x < 27 && y >= 2 && y < 18;
            // With sx 4 and sy 1, surface pixel (10, 5) must show picture pixel (11, 4). Outside
            // the window the fill must survive.
            const int expect = in ? img.At(sx + x - 3, sy + y - 2) : 0;
            ASSERT_EQ(px[static_cast<std::size_t>(y * 40 + x)], expect) << sx << "," << sy << " at " << x << "," << y;
          }
      }
  }
}

TEST_F(BlockPictureTest, WindowsPastThePictureOrSurfaceAreCut) {
  CBlockPicture pic(Write(datagen::Storage::Plain).c_str());
  CDDDib dst(20, 20, 4, 0, 0);
  dst.Fill(0, 0, 20, 20, 0);
  // Two columns fall off the left edge, so surface column 0 shows picture column 52. The picture
  // ends at column 63 and row 47, which leaves columns 0 to 11 and rows 10 to 12 drawn.
  pic.Draw(&dst, -2, 10, 640, 400, 50, 45);
  EXPECT_EQ(testsupport::PixelAt(dst, 0, 10), img.At(52, 45));
  EXPECT_EQ(testsupport::PixelAt(dst, 11, 12), img.At(63, 47));
  EXPECT_EQ(testsupport::PixelAt(dst, 12, 10), 0);
  EXPECT_EQ(testsupport::PixelAt(dst, 0, 13), 0);
  // These two calls only have to return; no pixels are checked after them.
  pic.Draw(&dst, 0, 0, 8, 8, -100, 0);
  pic.Draw(nullptr, 0, 0, 8, 8, 0, 0);
}

TEST_F(BlockPictureTest, RemapTouchesOnlyTheFirstBlocks) {
  RgbQuadTable target{};
  // The target is the picture's palette reversed, so the exact match for index i is 255 - i.
  for (int i = 0; i < 256; ++i)
    target[static_cast<std::size_t>(255 - i)] =
        RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0, 0};
  CBlockPicture all(Write(datagen::Storage::Plain).c_str());
  all.RemapColours(target, 0, 256);
  CBlockPicture first(Write(datagen::Storage::Plain, 1).c_str());
  first.RemapColours(target, 0, 256);
  CDDDib a(64, 48, 4, 0, 0), b(64, 48, 4, 0, 0);
  all.Draw(&a, 0, 0, 64, 48, 0, 0);
  first.Draw(&b, 0, 0, 64, 48, 0, 0);
  EXPECT_EQ(testsupport::PixelAt(a, 0, 0), 250);  // block 0 is the plain 5s
  EXPECT_EQ(testsupport::PixelAt(b, 0, 0), 250);
  // Pixel (8, 0) is 8 * 3 + 10 = 34. It becomes 221 when all blocks are remapped and stays 34 when
  // only the first one is.
  EXPECT_EQ(testsupport::PixelAt(a, 8, 0), 255 - img.At(8, 0));
  EXPECT_EQ(testsupport::PixelAt(b, 8, 0), img.At(8, 0));
}

TEST_F(BlockPictureTest, DamagedFilesLeaveAnEmptyPicture) {
  const auto good = datagen::EncodeBbm(img);
  auto withWord = [&](std::size_t at, std::uint32_t v) {
    auto b = good;
    WriteU32(b.data() + at, v);
    return b;
  };
  auto badBlock = good;
  WriteU16(badBlock.data() + badBlock.size() - 2, 0xFFFF);
  const std::vector<std::vector<std::uint8_t>> bad = {
      std::vector<std::uint8_t>(good.begin(), good.begin() + 1000),
      withWord(4, 0),
      withWord(4, 6),
      withWord(4, 0x7FFFFFF0),
      withWord(1064, 0xFFFFFFF),
      badBlock,
      std::vector<std::uint8_t>(good.begin(), good.begin() + 1072 + 16 * 2),
  };
  // Each damaged file is a good one cut short or with one value overwritten. The empty picture
  // must still accept a draw and a remap.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    WriteBytes(dir.File("bad.bbm"), bad[i]);
    CBlockPicture pic(dir.File("bad.bbm").c_str());
    EXPECT_TRUE(pic.IsEmpty()) << i;
    CDDDib dst(8, 8, 4, 0, 0);
    pic.Draw(&dst, 0, 0, 8, 8, 0, 0);
    pic.RemapColours(RgbQuadTable{}, 0, 256);
  }
  CBlockPicture missing(dir.File("none.bbm").c_str());
  EXPECT_TRUE(missing.IsEmpty());
}

}  // namespace
