/*
 * Exercises conversions among plain 8-bit pixels, run-length data and a block kind that run-length
 * codes pixels in block order. The tests pass a source header with its data and a target header,
 * then check the return code, the output bytes and the header fields written back. Others cover
 * merging similar colours, shrinking data to a size limit and copying rectangles.
 */
#include "display/codec.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>

namespace {

// A negative h means rows stored top-down, and the image size uses its magnitude: Header(4, -4)
// gives 16 bytes. For a coded kind that is the pixel count, which the encoder replaces with the
// coded size.
BitmapInfoHeader Header(int w, int h, std::uint32_t compression = kBiRgb) {
  BitmapInfoHeader b;
  b.biWidth = w;
  b.biHeight = h;
  b.biBitCount = 8;
  b.biCompression = compression;
  b.biSizeImage = static_cast<std::uint32_t>(w * (h < 0 ? -h : h));
  return b;
}

TEST(Codec, RunsLongerThan256AreSplit) {
  const std::vector<std::uint8_t> px(300, 9);
  BitmapInfoHeader dst = Header(300, -1, kCompressionBrvd);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(EncodeRunLength(Header(300, -1), px, &dst, &out), kCodecOk);
  // A pair is the run length minus one, then the value: 255 stands for 256 nines and 43 for the
  // other 44.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{255, 9, 43, 9}));
  EXPECT_EQ(dst.biSizeImage, 4u);
  EXPECT_EQ(dst.biHeight, -1);
}

TEST(Codec, BottomUpSourcesComeOutTopDown) {
  // Two rows stored bottom-up: row 0 (top) is 5 5 5 5, row 1 is 6 6 6 6.
  const std::vector<std::uint8_t> px = {6, 6, 6, 6, 5, 5, 5, 5};
  BitmapInfoHeader dst = Header(4, 2, kCompressionBrvd);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(ConvertBitmap(Header(4, 2), px, &dst, &out, 0, -1), kCodecOk);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{3, 5, 3, 6}));
  // The target asked for height 2, but the rows were written top first, so the sign is flipped to
  // match the data.
  EXPECT_EQ(dst.biHeight, -2);
}

TEST(Codec, BlocksStreamInQuadOrder) {
  std::vector<std::uint8_t> px(16);
  std::iota(px.begin(), px.end(), 0);  // row-major 0..15, top-down
  BitmapInfoHeader src = Header(4, -4);
  BitmapInfoHeader coded = Header(4, -4, kCompressionRect);
  std::vector<std::uint8_t> out;
  ASSERT_EQ(EncodeBlocks(src, px, &coded, &out), kCodecOk);
  // Decode the BRVD layer alone to see the stream.
  BitmapInfoHeader streamHeader = coded;
  // Relabelled as plain run-length data, the stream has only its runs undone and the pixels stay
  // in block order.
  streamHeader.biCompression = kCompressionBrvd;
  BitmapInfoHeader plain = streamHeader;
  std::vector<std::uint8_t> stream;
  ASSERT_EQ(DecodeRunLength(streamHeader, out, &plain, &stream), kCodecOk);
  // The 4 by 4 block is stored as four 2 by 2 quads: top left, top right, bottom left, bottom
  // right. The first holds row-major pixels 0, 1, 4 and 5.
  EXPECT_EQ(stream, (std::vector<std::uint8_t>{0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15}));
  BitmapInfoHeader back = coded;
  back.biCompression = kBiRgb;
  std::vector<std::uint8_t> decoded;
  ASSERT_EQ(ConvertBitmap(coded, out, &back, &decoded, 0, -1), kCodecOk);
  EXPECT_EQ(decoded, px);
}

TEST(Codec, KindsConvertIntoEachOther) {
  std::vector<std::uint8_t> px(16 * 8);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i / 3) % 7);
  const BitmapInfoHeader plain = Header(16, -8);
  for (std::uint32_t via : {kCompressionBrvd, kCompressionRect}) {
    for (std::uint32_t to : {kCompressionBrvd, kCompressionRect}) {
      BitmapInfoHeader a = Header(16, -8, via);
      std::vector<std::uint8_t> coded;
      ASSERT_EQ(ConvertBitmap(plain, px, &a, &coded, 0, -1), kCodecOk);
      BitmapInfoHeader b = a;
      b.biCompression = to;
      // A conversion to the same kind succeeds without writing the output, so the vector must
      // already hold the coded data or the decode below would get nothing.
      std::vector<std::uint8_t> recoded = via == to ? coded : std::vector<std::uint8_t>{};
      ASSERT_EQ(ConvertBitmap(a, coded, &b, &recoded, 0, -1), kCodecOk);
      BitmapInfoHeader c = b;
      c.biCompression = kBiRgb;
      std::vector<std::uint8_t> back;
      ASSERT_EQ(ConvertBitmap(b, recoded, &c, &back, 0, -1), kCodecOk);
      EXPECT_EQ(back, px) << via << " to " << to;
    }
  }
}

TEST(Codec, ErrorCodes) {
  std::vector<std::uint8_t> px(6 * 4, 1);
  BitmapInfoHeader d = Header(6, 4, kCompressionBrvd);
  // The 42 is a marker that shows whether a call has touched the output.
  std::vector<std::uint8_t> out = {42};
  EXPECT_EQ(ConvertBitmap(Header(6, 4), px, &d, &out, 0, -1), kCodecBadWidth);
  EXPECT_EQ(out, std::vector<std::uint8_t>{42});
  BitmapInfoHeader same = Header(8, 4);
  EXPECT_EQ(ConvertBitmap(Header(8, 4), std::vector<std::uint8_t>(32), &same, &out, 0, -1), kCodecOk);
  EXPECT_EQ(out, std::vector<std::uint8_t>{42});
  BitmapInfoHeader toPlain = Header(8, 4);
  RgbQuadTable pal{};
  EXPECT_EQ(
      ConvertBitmap(Header(8, 4, kCompressionBrvd), std::vector<std::uint8_t>{31, 0}, &toPlain, &out, 100, -1, &pal),
      kCodecBadRect);
  BitmapInfoHeader odd = Header(8, 4, 0x12345678);
  EXPECT_EQ(ConvertBitmap(Header(8, 4), std::vector<std::uint8_t>(32), &odd, &out, 0, -1), kCodecBadKind);
  BitmapInfoHeader plain = Header(8, 4);
  EXPECT_EQ(ConvertBitmap(Header(8, 4, 0x12345678), std::vector<std::uint8_t>(32), &plain, &out, 0, -1),
            kCodecBadSourceKind);
  // An unknown source kind into a coded kind: each target has its own code.
  for (const auto& [to, code] :
       {std::pair{kCompressionBrvd, kCodecBadKind}, std::pair{kCompressionRect, kCodecBadRect}}) {
    BitmapInfoHeader coded = Header(8, 4, to);
    EXPECT_EQ(ConvertBitmap(Header(8, 4, 0x12345678), std::vector<std::uint8_t>(32), &coded, &out, 0, -1), code);
  }
  // Width 8 is accepted elsewhere, so it is the height of 6 that the block kind refuses, with the
  // code also used for widths.
  BitmapInfoHeader rect = Header(8, 6, kCompressionRect);
  EXPECT_EQ(ConvertBitmap(Header(8, 6), std::vector<std::uint8_t>(48), &rect, &out, 0, -1), kCodecBadWidth);
}

TEST(Codec, DamagedDataIsRefusedAndLeavesTheOutputAlone) {
  BitmapInfoHeader src = Header(4, 2, kCompressionBrvd);
  std::vector<std::uint8_t> out(8, 1);
  BitmapInfoHeader plain = Header(4, 2);
  // Nine pixels for a picture of eight.
  src.biSizeImage = 4;
  // 7 stands for eight pixels, which already fill the picture, and 0 for one more. The output must
  // stay as it was even though the first run would fit.
  EXPECT_EQ(DecodeRunLength(src, std::vector<std::uint8_t>{7, 3, 0, 3}, &plain, &out), kCodecCorrupt);
  EXPECT_EQ(out, std::vector<std::uint8_t>(8, 1));
  // A size beyond the data.
  src.biSizeImage = 100;
  EXPECT_EQ(DecodeRunLength(src, std::vector<std::uint8_t>{1, 3}, &plain, &out), kCodecCorrupt);
  // Fewer pixels than the picture: the rest keeps what was there.
  src.biSizeImage = 2;
  EXPECT_EQ(DecodeRunLength(src, std::vector<std::uint8_t>{2, 3}, &plain, &out), kCodecOk);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{3, 3, 3, 1, 1, 1, 1, 1}));
  // The size written back counts the three pixels decoded, not the eight of the picture.
  EXPECT_EQ(plain.biSizeImage, 3u);
}

TEST(Codec, ColourReductionAndCompressToSize) {
  RgbQuadTable pal{};
  pal[0] = RgbQuad{100, 100, 100, 0};
  pal[1] = RgbQuad{101, 100, 99, 0};
  pal[2] = RgbQuad{0, 0, 0, 0};
  std::vector<std::uint8_t> px(64);
  // Each row reads 0 2 0 1 0 1 0 1, so no two neighbours are equal and every run is one pixel
  // long. Once colour 1 is merged into its near twin 0, long runs of 0 appear.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 0 : (i % 8 == 1 ? 2 : 1));
  std::vector<std::uint8_t> reduced;
  RgbQuadTable copy = pal;
  ASSERT_EQ(ReduceColours(&copy, px, &reduced, 1), kCodecOk);
  for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(reduced[i], px[i] == 1 ? 0 : px[i]);
  EXPECT_EQ(copy[9], (RgbQuad{1, 1, 1, 0}));  // unused

  BitmapInfoHeader coded = Header(8, -8, kCompressionBrvd);
  std::vector<std::uint8_t> data;
  ASSERT_EQ(EncodeRunLength(Header(8, -8), px, &coded, &data), kCodecOk);
  BitmapInfoHeader small = coded;
  std::vector<std::uint8_t> smaller;
  RgbQuadTable p2 = pal;
  // The limit equals the present size, yet the result must come out strictly smaller.
  ASSERT_EQ(CompressToSize(coded, data, &small, &smaller, static_cast<int>(data.size()), &p2), kCodecOk);
  EXPECT_LT(small.biSizeImage, coded.biSizeImage);
  // One byte can never be enough, as a single run takes two.
  EXPECT_EQ(CompressToSize(coded, data, &small, &smaller, 1, &p2), kCodecBadRect);
}

TEST(Codec, RectCopiesCheckTheirRectangle) {
  std::vector<std::uint8_t> pic(16, 0);
  std::vector<std::uint8_t> buf(4, 7);
  EXPECT_EQ(CopyRectIn(pic, 4, 4, CodecRect{1, 1, 2, 2}, buf), kCodecOk);
  // The four values of buf fill a 2 by 2 area whose first pixel is at row 1, column 1: 1 * 4 + 1 =
  // 5.
  EXPECT_EQ(pic[5], 7);
  EXPECT_EQ(CopyRectOut(pic, 4, 4, CodecRect{2, 2, 4, 3}, buf), kCodecBadRect);
  EXPECT_EQ(CopyRectOut(pic, 4, 4, CodecRect{2, 2, 2, 3}, buf), kCodecBadRect);
}

}  // namespace
