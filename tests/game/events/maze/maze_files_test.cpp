// The 3D Maze's own file readers on made-up images: the engine tables, the
// level's maps, BMP pixels and colour tables, SECR sprite frames, and the
// colour moves the characters make with them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "events/maze/mazefiles.h"

namespace {

// Builds small file images in memory, little-endian and field by field, and feeds them to the
// mazefile parsers and the CMazeLoader colour helpers. A builder makes an image that parses; a
// test then checks where marked values land, or spoils a field and expects a refusal. The Put
// helpers write into bytes that already exist, so a builder must size its vector before it calls
// them.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Low byte first; both bytes must already lie inside the vector.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutMagic(std::vector<std::uint8_t>& b, const char* m) {
  for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m[i]);
}

// Behind the 20 header bytes every 32-bit word holds its own index, so a table entry's value tells
// where in the file it was read from.
std::vector<std::uint8_t> EngineImage() {
  std::vector<std::uint8_t> b(mazefile::kEngineTablesSize);
  PutMagic(b, "RCEN");
  Put32(b, 4, 64);
  Put32(b, 8, 320);
  for (std::size_t at = 20, i = 0; at < b.size(); at += 4, ++i) Put32(b, at, static_cast<std::uint32_t>(i));
  return b;
}

TEST(MazeFilesTest, EngineTablesReadInFileOrderAndAShortLastTableFails) {
  auto image = EngineImage();
  auto tables = std::make_unique<MazeEngineTables>();
  ASSERT_TRUE(mazefile::ParseEngineTables(image, *tables));
  EXPECT_EQ(tables->sin[0], 0);
  EXPECT_EQ(tables->cos[0], 1800);
  // Eight tables of 1800 entries come before the scale table. Their last word is number 14399, and
  // scale starts at 14400.
  EXPECT_EQ(tables->tanStep[1799], 8 * 1800 - 1);
  EXPECT_EQ(tables->scale[kMazeScaleEntries - 1], 8 * 1800 + kMazeScaleEntries - 1);

  // Fills two tables with a value the image does not contain, to show what a failed parse has
  // written.
  tables->scale.fill(-1);
  tables->sin.fill(-1);
  image.pop_back();  // 80427 bytes
  EXPECT_FALSE(mazefile::ParseEngineTables(image, *tables));
  // The tables read before the short one are already overwritten when the parse fails, while scale
  // keeps its old contents. A caller cannot count on its tables being unchanged after a failure.
  EXPECT_EQ(tables->sin[5], 5);
  EXPECT_EQ(tables->scale[0], -1);

  // One above the accepted 64 and 320 in the header, with the rest of the image intact.
  for (const auto& [at, value] : {std::pair{4, 65}, std::pair{8, 321}}) {
    auto bad = EngineImage();
    Put32(bad, static_cast<std::size_t>(at), static_cast<std::uint32_t>(value));
    EXPECT_FALSE(mazefile::ParseEngineTables(bad, *tables)) << at;
  }
}

// A level image: header, wall maps behind 1108 + W - F, floor map at F.
std::vector<std::uint8_t> LevelImage(int wallTextures, int floorTextures) {
  // Two wall maps of 128 * 128 two-byte cells take 32768 bytes each, and a wall texture takes
  // 4096. With two wall textures the floor map starts at 1108 + 65536 + 8192 = 74836.
  const std::size_t wallsAt = 1108, floorAt = wallsAt + 2 * 32768 + static_cast<std::size_t>(wallTextures) * 4096;
  std::vector<std::uint8_t> b(floorAt + 32768 + static_cast<std::size_t>(floorTextures) * 1024);
  PutMagic(b, "EDIT");
  Put32(b, 4, static_cast<std::uint32_t>(floorAt));
  Put32(b, 12, static_cast<std::uint32_t>(floorAt));  // W = F puts the walls at 1108
  Put32(b, 20, 128);
  Put32(b, 24, 128);
  Put16(b, 28, 32);
  Put16(b, 30, 32);
  Put32(b, 32, static_cast<std::uint32_t>(floorTextures));
  Put32(b, 40, static_cast<std::uint32_t>(wallTextures));
  Put16(b, wallsAt + 2 * (5 * 128 + 7), 3);          // x-line wall, row 5 column 7
  Put16(b, wallsAt + 32768 + 2 * (9 * 128 + 2), 4);  // y-line wall, row 9 column 2
  b[wallsAt + 2 * 32768 + 4096 + 130] = 77;          // texture 2, column 1, row 2
  Put16(b, floorAt + 2 * (1 * 128 + 1), 1);
  b[floorAt + 32768 + 33] = 88;  // floor texel (1, 1)
  return b;
}

TEST(MazeFilesTest, LevelMapsAndTexturesLandWhereTheHeaderPutsThem) {
  static MazeLevel level;
  const auto image = LevelImage(2, 1);
  ASSERT_TRUE(mazefile::ParseWallMaps(image, level));
  ASSERT_TRUE(mazefile::ParseFloorMap(image, level));
  EXPECT_EQ(level.xWalls[5 * 128 + 7], 3);
  EXPECT_EQ(level.yWalls[9 * 128 + 2], 4);
  EXPECT_EQ(level.wallTextureCount, 2);
  ASSERT_EQ(level.wallTextures.size(), 2u * kWallTextureBytes);
  EXPECT_EQ(level.wallTextures[4096 + 130], 77);
  EXPECT_EQ(level.floor[129], 1);
  ASSERT_EQ(level.floorTextures.size(), 1u * kFloorTextureBytes);
  EXPECT_EQ(level.floorTextures[33], 88);
}

TEST(MazeFilesTest, ABadLevelHeaderOrTooManyTexturesFails) {
  static MazeLevel level;
  auto cells16 = LevelImage(1, 1);
  // Both parsers check the shared header, so one wrong cell size stops the walls and the floor
  // alike.
  Put16(cells16, 30, 16);
  EXPECT_FALSE(mazefile::ParseWallMaps(cells16, level));
  EXPECT_FALSE(mazefile::ParseFloorMap(cells16, level));
  auto magic = LevelImage(1, 1);
  magic[0] = 'X';
  EXPECT_FALSE(mazefile::ParseWallMaps(magic, level));

  auto walls = LevelImage(1, 1);
  // The count is far more than the image has bytes for, so it must be checked against the size
  // before anything is copied.
  Put32(walls, 40, 100000);
  EXPECT_FALSE(mazefile::ParseWallMaps(walls, level));
  auto floors = LevelImage(1, 1);
  // One more floor texture than the image holds.
  Put32(floors, 32, 2);
  EXPECT_FALSE(mazefile::ParseFloorMap(floors, level));
  auto negative = LevelImage(1, 1);
  // Reads as -1 when signed, which would pass a check against an upper limit only.
  Put32(negative, 40, 0xFFFFFFFFu);
  EXPECT_FALSE(mazefile::ParseWallMaps(negative, level));
  auto floorPastEnd = LevelImage(1, 1);
  // So near the top of the signed 32-bit range that adding the 32768 bytes of the map would
  // overflow it.
  Put32(floorPastEnd, 4, 0x7FFFFFF0u);
  EXPECT_FALSE(mazefile::ParseFloorMap(floorPastEnd, level));
  // Thirty bytes end the header before its second cell size and the texture counts. The span
  // points into a temporary vector that lives until the call is done.
  EXPECT_FALSE(mazefile::ParseWallMaps(std::span<const std::uint8_t>(LevelImage(1, 1)).first(30), level));
}

std::vector<std::uint8_t> BmpImage(int width, int height) {
  const int rows = height < 0 ? -height : height;
  // 1078 is the 14-byte file header, the 40-byte info header and 256 colours of four bytes. Rows
  // follow one another without padding, so with width 3 row r starts at 1078 + 3 * r.
  std::vector<std::uint8_t> b(1078 + static_cast<std::size_t>(width * rows));
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 28, 8);
  b[54 + 4 * 9 + 2] = 200;  // entry 9's red
  // A width of 0 leaves no pixel bytes, and marking a row would write past the end.
  if (width > 0)
    for (int r = 0; r < rows; ++r) b[1078 + static_cast<std::size_t>(r * width)] = static_cast<std::uint8_t>(r + 1);
  return b;
}

TEST(MazeFilesTest, BmpRowsComeBackTopFirst) {
  // A positive BMP height stores the bottom row first, so the file's first row, marked 1, comes
  // back as row 24.
  const auto up = mazefile::ParseBmpPixels(BmpImage(3, 25));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->width, 3);
  EXPECT_EQ(up->height, 25);
  EXPECT_EQ(up->pixels[0], 25);
  EXPECT_EQ(up->pixels[24 * 3], 1);
  // A negative height means the rows are already top first. The result has the same order as the
  // file and a positive height.
  const auto down = mazefile::ParseBmpPixels(BmpImage(3, -25));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->height, 25);
  EXPECT_EQ(down->pixels[0], 1);
  EXPECT_EQ(down->pixels[24 * 3], 25);

  auto big = BmpImage(3, 25);
  // Times 25 rows this width no longer fits 32 bits, so a wrapped product could look small enough
  // for the file.
  Put32(big, 18, 0x40000000u);
  EXPECT_FALSE(mazefile::ParseBmpPixels(big));
  EXPECT_FALSE(mazefile::ParseBmpPixels(BmpImage(0, 5)));

  RgbQuadTable palette{};
  ASSERT_TRUE(mazefile::ParseBmpPalette(BmpImage(3, 25), palette));
  EXPECT_EQ(palette[9].red, 200);
  auto bits24 = BmpImage(3, 25);
  Put16(bits24, 28, 24);
  EXPECT_FALSE(mazefile::ParseBmpPalette(bits24, palette));
}

// A SECR file of the frames given (each already coded).
std::vector<std::uint8_t> SecrImage(const std::vector<std::vector<std::uint8_t>>& frames) {
  // A 52-byte header and 256 colours of four bytes; the frames follow, each behind its 32-bit
  // length.
  std::vector<std::uint8_t> b(1076);
  PutMagic(b, "SECR");
  b[52 + 4 * 3] = 99;  // entry 3's blue
  for (const auto& f : frames) {
    const std::size_t at = b.size();
    b.resize(at + 4);
    Put32(b, at, static_cast<std::uint32_t>(f.size()));
    b.insert(b.end(), f.begin(), f.end());
  }
  // Written last, because the header holds the size of the whole file, which is known only once
  // the frames are in.
  Put32(b, 8, static_cast<std::uint32_t>(b.size()));
  return b;
}

TEST(MazeFilesTest, SpriteFramesDecodeColumnByColumnAndOnlyRunBytesShift) {
  // Column 0: skip 5, a run of 3 pixels 10 20 30; the other columns empty.
  std::vector<std::uint8_t> frame = {7, 0, 0x05, 0x20, 0x03, 0x40, 10, 20, 30};
  // The other 127 columns are just a length of 0, which makes the frame 9 + 254 = 263 bytes long.
  for (int c = 1; c < 128; ++c) frame.insert(frame.end(), {0, 0});
  const auto image = SecrImage({frame, frame});
  auto file = mazefile::ParseSpriteFrames(image);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->FrameCount(), 2);
  RgbQuadTable palette{};
  ASSERT_TRUE(mazefile::ParseSpritePalette(image, palette));
  EXPECT_EQ(palette[3].blue, 99);

  std::array<std::uint8_t, kSpriteSize> column{};
  ASSERT_TRUE(mazefile::DecodeSpriteColumn(file->FrameData(0), 0, column));
  EXPECT_EQ(column[4], 0);
  EXPECT_EQ(column[5], 10);
  EXPECT_EQ(column[6], 20);
  EXPECT_EQ(column[7], 30);
  EXPECT_EQ(column[8], 0);
  // An empty column reports false, so a caller can tell that it has nothing to draw.
  EXPECT_FALSE(mazefile::DecodeSpriteColumn(file->FrameData(0), 1, column));

  // Only the first frame is shifted; the second has the same bytes and serves as the reference.
  CMazeLoader::ShiftRleColours(127, 191, *file, 1);
  const auto shifted = file->FrameData(0);
  const auto plain = file->FrameData(1);
  ASSERT_EQ(shifted.size(), plain.size());
  int changed = 0;
  for (std::size_t i = 0; i < shifted.size(); ++i) changed += shifted[i] != plain[i];
  // Just the three pixels differ. Had the lengths or the skip and run codes moved too, the column
  // could no longer be decoded.
  EXPECT_EQ(changed, 3);
  ASSERT_TRUE(mazefile::DecodeSpriteColumn(shifted, 0, column));
  EXPECT_EQ(column[5], 74);
  EXPECT_EQ(column[7], 94);

  auto wrongSize = image;
  Put32(wrongSize, 8, static_cast<std::uint32_t>(image.size() + 1));
  EXPECT_FALSE(mazefile::ParseSpriteFrames(wrongSize));
  auto wrongMagic = image;
  wrongMagic[3] = 'X';
  EXPECT_FALSE(mazefile::ParseSpriteFrames(wrongMagic));
  // A frame whose length runs past the file ends the frames before it.
  auto cut = image;
  cut.resize(cut.size() - 10);
  // The stored size is corrected so that the file passes that check, and only the second frame's
  // length, 263 with 253 bytes left, is wrong.
  Put32(cut, 8, static_cast<std::uint32_t>(cut.size()));
  const auto partial = mazefile::ParseSpriteFrames(cut);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->FrameCount(), 1);
  // Asking for a frame past the count gives an empty span.
  EXPECT_TRUE(partial->FrameData(1).empty());
}

TEST(MazeFilesTest, ColourShiftsAndPaletteCopies) {
  std::vector<std::uint8_t> bytes = {130, 200, 0, 127};
  CMazeLoader::ShiftColours(127, 191, bytes);
  // The shift is 191 - 127 = 64 and wraps at 256, so 200 becomes 264 - 256 = 8. Zero is left as it
  // is.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{194, 8, 0, 191}));

  RgbQuadTable from{}, to{};
  for (int i = 0; i < 256; ++i) from[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 1, 2, 9};
  // The reserved byte of the target must survive the copy, although the source holds 9 there.
  to[20].reserved = 7;
  const RgbQuadTable before = to;
  CMazeLoader::CopyPaletteEntries(from, to, 10, 20, 0);
  EXPECT_EQ(to[20].blue, before[20].blue);
  // Copies entries 10 and 11 to 20 and 21; entry 22 must stay untouched.
  CMazeLoader::CopyPaletteEntries(from, to, 10, 20, 2);
  EXPECT_EQ(to[20].blue, 10);
  EXPECT_EQ(to[21].blue, 11);
  EXPECT_EQ(to[20].reserved, 7);
  EXPECT_EQ(to[22].blue, 0);
  // Thirty-two entries from 250 would run to 281, past the end of both tables.
  CMazeLoader::CopyPaletteEntries(from, to, 250, 250, 32);  // stops at entry 255
  EXPECT_EQ(to[255].blue, 255);
}

}  // namespace
