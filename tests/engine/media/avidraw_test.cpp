/*
 * Tests how video frames are converted to the display's pixel formats and how the player answers
 * driver messages. The conversion tests work out the expected picture a second time: MakeFrame
 * makes the pixels, Reference draws them into a Target by plain arithmetic, and Target::Bytes lays
 * out the result for a byte-by-byte comparison with ConvertFrame. Of the format codes, 4 is 8-bit
 * palette pixels, 7 is 15-bit colour and 9 is 16-bit colour with six green bits. The display tests
 * use the player on surfaces and cover skipped frames, palettes from BeginDraw to EndDraw, and
 * loaded backgrounds.
 */
#include "media/avidraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/generator.h"
#include "data/pictures.h"
#include "display/display.h"
#include "platform/testing.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Conversion tables computed the plain way, one colour at a time.
std::uint16_t RefPair(std::uint16_t v) {
  // A 15-bit colour holds red, green and blue in five bits each, red highest.
  const int r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
  // The first pixel of a pair carries red and green: 16 steps of red times 8, plus 8 steps of
  // green, which gives an index from 0 to 127.
  const int first = (r / 2) * 8 + g / 4;
  // The second pixel carries blue and green in 128 to 255. Its green is raised by two before the
  // division, so g = 10 gives step 2 in the first pixel and 3 here, and side by side they show a
  // level in between. The cap at 31 is needed: 33 / 4 = 8 would spill into the steps of blue.
  const int second = 128 + (b / 2) * 8 + std::min(g + 2, 31) / 4;
  // The low byte is the pixel that comes first on even rows.
  return static_cast<std::uint16_t>(first + 256 * second);
}
std::uint16_t Ref565(std::uint16_t v) {
  const int r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
  // Green has six bits here. Its five go to the top, and the lowest one is filled from the highest
  // bit of blue, so pure blue 0x001F becomes 0x003F.
  return static_cast<std::uint16_t>(r << 11 | g << 6 | (b >> 4) << 5 | b);
}

TEST(AviTables, KnownColours) {
  // For white the first index is 15 * 8 + 7 = 0x7F and the second 128 + 15 * 8 + 7 = 0xFF.
  const std::uint16_t white = GetPairTable()[0x7FFF];
  EXPECT_EQ(white & 0xFF, 0x7F);
  EXPECT_EQ(white >> 8, 0xFF);
  EXPECT_EQ(GetRgb565Table()[0x7FFF], 0xFFFF);
  EXPECT_EQ(GetRgb565Table()[0x001F], 0x003F);
  EXPECT_EQ(GetRgb565DoubleTable()[0x001F], 0x003F003Fu);
  EXPECT_EQ(GetPairTable()[0], 128 << 8);
}

TEST(AviTables, EveryColour) {
  for (int v = 0; v < kColourTableSize; ++v) {
    const auto c = static_cast<std::uint16_t>(v);
    ASSERT_EQ(GetPairTable()[v], RefPair(c)) << v;
    ASSERT_EQ(GetRgb565Table()[v], Ref565(c)) << v;
    // The factor 0x10001 repeats the colour in both halves of 32 bits, two equal pixels for a
    // doubled picture.
    ASSERT_EQ(GetRgb565DoubleTable()[v], Ref565(c) * 0x10001u) << v;
  }
}

TEST(AviTables, VideoPalette) {
  plat::PaletteEntry p[256];
  GetVideoPalette(p);
  EXPECT_EQ(p[0], (plat::PaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(p[0x7F], (plat::PaletteEntry{240, 112, 0, 0}));
  // An index splits into red times 8 plus green: 0x4B is 75 = 9 * 8 + 3, and a step is worth 16
  // levels. From 128 on, blue takes the place of red.
  EXPECT_EQ(p[0x4B], (plat::PaletteEntry{9 * 16, 3 * 16, 0, 0}));
  EXPECT_EQ(p[0xFF], (plat::PaletteEntry{0, 112, 240, 0}));
  EXPECT_EQ(p[128 + 0x2D], (plat::PaletteEntry{0, 5 * 16, 5 * 16, 0}));
}

// A test frame: width x height pixels, top row first, as 16-bit values or
// 24-bit colours, and the bottom-up bitmap rows a player hands over.
struct Frame {
  int width = 0, height = 0, bits = 16;
  std::vector<std::uint32_t> pixels;  // 16-bit values (any, top bit too) or 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // Rows are padded to whole units of 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16.
  int Stride() const { return ((width * bits + 31) / 32) * 4; }
  std::vector<std::uint8_t> Dib() const {
    // The padding holds 0xEE, so a conversion that took it for pixels would give a different
    // picture.
    std::vector<std::uint8_t> d(static_cast<std::size_t>(Stride() * height), 0xEE);
    for (int y = 0; y < height; ++y) {
      // Row 0 is the top of the picture and goes last in the data.
      std::uint8_t* row = d.data() + static_cast<std::size_t>((height - 1 - y) * Stride());
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = At(x, y);
        if (bits == 16) {
          row[2 * x] = static_cast<std::uint8_t>(p);
          row[2 * x + 1] = static_cast<std::uint8_t>(p >> 8);
        } else {
          // Blue comes first in memory, then green, then red.
          row[3 * x] = static_cast<std::uint8_t>(p);
          row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
        }
      }
    }
    return d;
  }
};

Frame MakeFrame(int w, int h, int bits, std::uint32_t seed) {
  Frame f{w, h, bits, {}};
  std::uint32_t s = seed;
  for (int i = 0; i < w * h; ++i) {
    // A fixed sequence, so a seed gives the same picture on each run. The unsigned overflow wraps
    // and is part of it.
    s = s * 1664525u + 1013904223u;
    // Takes higher bits, as the lowest ones of such a sequence repeat after a few steps. 16-bit
    // pixels can come out with the top bit set.
    f.pixels.push_back(bits == 16 ? (s >> 16) & 0xFFFF : (s >> 8) & 0xFFFFFF);
  }
  return f;
}

// A target of 8- or 16-bit pixels, pre-filled so untouched pixels show.
struct Target {
  // px keeps one 16-bit entry for a pixel in either depth; Bytes narrows it to one byte for format
  // 4.
  int width, height, format;
  std::vector<std::uint16_t> px;
  Target(int w, int h, int fmt) : width(w), height(h), format(fmt), px(static_cast<std::size_t>(w * h)) {
    for (std::size_t i = 0; i < px.size(); ++i)
      px[i] = static_cast<std::uint16_t>(fmt == 4 ? (i * 7 + 3) & 0xFF : i * 2654435761u);
  }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Drops writes outside the target, so Reference can draw without clipping. Get has no such
  // check, and its callers must stay inside.
  void Put(int x, int y, std::uint32_t v) {
    if (In(x, y)) px[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint16_t>(v);
  }
  std::uint16_t Get(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
  int Bpp() const { return format == 4 ? 1 : 2; }
  std::vector<std::uint8_t> Bytes(int pitch) const {
    // The bytes past the end of a row hold 0x5A, so a conversion that writes beyond the width
    // shows up there.
    std::vector<std::uint8_t> b(static_cast<std::size_t>(pitch * height), 0x5A);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint16_t v = Get(x, y);
        if (format == 4)
          b[static_cast<std::size_t>(y * pitch + x)] = static_cast<std::uint8_t>(v);
        else
          std::memcpy(&b[static_cast<std::size_t>(y * pitch + 2 * x)], &v, 2);
      }
    return b;
  }
};

std::uint16_t To15(std::uint32_t rgb) {
  // Keeps the top five bits of each channel: the shifts are 16 + 3, 8 + 3 and 3.
  return static_cast<std::uint16_t>(((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31));
}
std::uint16_t To565(std::uint32_t rgb) {
  // Green keeps six bits, hence its shift of 8 + 2 = 10.
  return static_cast<std::uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}
std::uint16_t Colour15(const Frame& f, int x, int y) {
  // The top bit of a 16-bit pixel is no colour. Cutting it also keeps the value below 0x8000, the
  // range of the conversion tables.
  return f.bits == 16 ? static_cast<std::uint16_t>(f.At(x, y) & 0x7FFF) : To15(f.At(x, y));
}
int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// What the conversion should give, written out from its description, every
// write clipped to the target.
void Reference(const Frame& f, Target& t, int zoom, int interlaced, int x0, int y0) {
  const int w = f.width, h = f.height;
  // A zoom other than 2 gives one target pixel for a source pixel, and interlaced plays no part.
  if (zoom != 2) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (t.format == 4) {
          if (y >= (h & ~1)) continue;  // an odd last row is dropped
          const int lead = x & ~1;      // every other pixel gives the pair of two
          const std::uint16_t pair = RefPair(Colour15(f, lead, y));
          // Odd rows swap the two indexes, so the red and the blue pixels form a checkerboard and
          // not stripes.
          const bool secondPixel = (x & 1) != 0;
          const bool swapped = (y & 1) != 0;
          t.Put(x0 + x, y0 + y, (secondPixel != swapped) ? pair >> 8 : pair & 0xFF);
        } else if (t.format == 7) {
          // A 16-bit pixel is copied as it stands, top bit included.
          t.Put(x0 + x, y0 + y, f.bits == 16 ? f.At(x, y) : To15(f.At(x, y)));
        } else {
          // 24-bit colour brings its own sixth green bit, while 16-bit colour gets one by the rule
          // in Ref565.
          t.Put(x0 + x, y0 + y,
                f.bits == 16 ? Ref565(static_cast<std::uint16_t>(f.At(x, y) & 0x7FFF)) : To565(f.At(x, y)));
        }
      }
    return;
  }
  // Doubling 24-bit colour into format 7 smooths the picture. This case draws from the target's
  // top left corner: neither x0 and y0 nor interlaced enter into it.
  if (t.format == 7 && f.bits == 24) {
    for (int y = 0; y < h; ++y)
      for (int k = 0; k + 1 < w; ++k) {
        const std::uint32_t a = f.At(k, y), b = f.At(k + 1, y);
        // The sum of two 8-bit values divided by 16 is their average cut to five bits: (255 + 255)
        // / 16 = 31.
        const int r = (Channel(a, 16) + Channel(b, 16)) / 16, g = (Channel(a, 8) + Channel(b, 8)) / 16,
                  bl = (Channel(a, 0) + Channel(b, 0)) / 16;
        // A source pixel gives its blend with the right neighbour and then itself. The last one
        // has no neighbour, so this pass leaves columns 2w - 2 and 2w - 1 as the target had them.
        t.Put(2 * k, 2 * y, r << 10 | g << 5 | bl);
        t.Put(2 * k + 1, 2 * y, To15(a));
      }
    // Needs a pass of its own, since a row in between is made from the finished rows above and
    // below it.
    for (int y = 0; y < h; ++y) {
      const int above = 2 * y, between = 2 * y + 1;
      // Where the picture or the target has no row below, the row above stands in for it, so
      // blending repeats that row.
      const int below = (y + 1 < h && above + 2 < t.height) ? above + 2 : above;
      if (between >= t.height) continue;
      // Runs over the full doubled width, so the two columns left out above are blended too, from
      // the target's old pixels.
      for (int x = 0; x < std::min(2 * w, t.width); ++x) {
        const int a = t.Get(x, above), b = t.Get(x, below);
        const int r = ((a >> 10 & 31) + (b >> 10 & 31)) / 2, g = ((a >> 5 & 31) + (b >> 5 & 31)) / 2,
                  bl = ((a & 31) + (b & 31)) / 2;
        t.Put(x, between, r << 10 | g << 5 | bl);
      }
    }
    return;
  }
  // Interlacing leaves out the second row of each doubled pair, except from 24-bit colour to
  // format 9, where both are drawn.
  const bool skipOdd = interlaced && !(f.bits == 24 && t.format != 4);
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < w; ++k) {
      // In this case an odd last source pixel is not drawn: a width of 5 fills columns 0 to 7.
      if (t.format == 4 && f.bits == 24 && !interlaced && k >= (w & ~1)) continue;
      for (int row = 0; row < 2; ++row) {
        if (row == 1 && skipOdd) continue;
        if (t.format == 4) {
          // One source pixel fills a block of 2 by 2: first and second index in the upper row,
          // second and first in the lower.
          const std::uint16_t pair = RefPair(Colour15(f, k, y));
          t.Put(2 * k, 2 * y + row, row ? pair >> 8 : pair & 0xFF);
          t.Put(2 * k + 1, 2 * y + row, row ? pair & 0xFF : pair >> 8);
        } else {
          std::uint32_t v;
          if (t.format == 7)
            v = f.At(k, y);  // 16-bit rows are copied
          else
            v = f.bits == 16 ? Ref565(static_cast<std::uint16_t>(f.At(k, y) & 0x7FFF)) : To565(f.At(k, y));
          t.Put(2 * k, 2 * y + row, v);
          t.Put(2 * k + 1, 2 * y + row, v);
        }
      }
    }
}

// w and h are the size of the frame, x and y its place in a target of tw by th pixels.
struct ConvertCase {
  int bits, format, zoom, interlaced, w, h, x, y, tw, th;
};

std::string Name(const ConvertCase& c) {
  return std::to_string(c.bits) + "->" + std::to_string(c.format) + " zoom " + std::to_string(c.zoom) + " il " +
         std::to_string(c.interlaced) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
         std::to_string(c.x) + "," + std::to_string(c.y) + " in " + std::to_string(c.tw) + "x" + std::to_string(c.th);
}

TEST(AviConvert, EveryConversionMatchesThePlainOne) {
  std::vector<ConvertCase> cases;
  // Odd widths and heights reach the special cases for a last pixel or row; 1 by 1 has no full
  // pair at all.
  const int sizes[][2] = {{4, 4}, {8, 2}, {5, 3}, {7, 5}, {1, 1}, {3, 1}, {2, 3}, {12, 6}};
  for (int bits : {16, 24})
    for (int format : {4, 7, 9})
      for (int zoom : {1, 2})
        for (int interlaced : {0, 1})
          for (const auto& s : sizes) {
            // Inside a roomy target, and cut by a small one at each edge.
            cases.push_back({bits, format, zoom, interlaced, s[0], s[1], 2, 1, 40, 20});
            // Leaves room for a single pixel at 3,2, so larger frames are cut at the right and
            // bottom. The next case starts at -3,-1 and cuts at the left and top.
            cases.push_back({bits, format, zoom, interlaced, s[0], s[1], 3, 2, 4, 3});
            cases.push_back({bits, format, zoom, interlaced, s[0], s[1], -3, -1, 6, 5});
            // One pixel short of the doubled size both ways, so the last column and row of a
            // doubled frame do not fit.
            cases.push_back({bits, format, zoom, interlaced, s[0], s[1], 0, 0, 2 * s[0] - 1, 2 * s[1] - 1});
          }
  std::uint32_t seed = 1;
  for (const ConvertCase& c : cases) {
    const Frame f = MakeFrame(c.w, c.h, c.bits, seed++);
    Target want(c.tw, c.th, c.format);
    // Copied before Reference draws, so the player starts from the same old pixels and whatever
    // both leave alone compares equal.
    const Target start = want;
    Reference(f, want, c.zoom, c.interlaced, c.x, c.y);

    const int pitch = c.tw * start.Bpp() + 6;  // rows wider than the picture
    std::vector<std::uint8_t> bytes = start.Bytes(pitch);
    CAviDraw player;
    player.SetZoom(c.zoom);
    player.SetInterlaced(c.interlaced);
    player.SetPosition(c.x, c.y);
    plat::DibFormat header;
    header.width = c.w;
    header.height = c.h;
    header.bitCount = static_cast<std::uint16_t>(c.bits);
    const std::vector<std::uint8_t> dib = f.Dib();
    player.ConvertFrame(header, dib.data(), f.Stride(), FrameTarget{bytes.data(), pitch, c.tw, c.th, c.format});
    // The comparison takes in the row padding and untouched pixels, so a stray write inside the
    // buffer fails too.
    ASSERT_EQ(bytes, want.Bytes(pitch)) << Name(c);
  }
}

TEST(AviConvert, OtherDepthsAndFormatsDrawNothing) {
  const Frame f = MakeFrame(4, 4, 16, 9);
  const std::vector<std::uint8_t> dib = f.Dib();
  CAviDraw player;
  // The first two pairs have a source depth that is not converted, the last two a target format
  // that is not.
  for (auto [bits, format] : {std::pair{8, 4}, {32, 9}, {16, 13}, {24, 11}}) {
    std::vector<std::uint8_t> bytes(16 * 16 * 4, 0x33);
    const std::vector<std::uint8_t> before = bytes;
    plat::DibFormat header;
    header.width = 4;
    header.height = 4;
    header.bitCount = static_cast<std::uint16_t>(bits);
    player.ConvertFrame(header, dib.data(), 16, FrameTarget{bytes.data(), 64, 16, 16, format});
    EXPECT_EQ(bytes, before) << bits << " " << format;
  }
}

TEST(AviConvert, EightBitDoubledWritesEveryRowTwiceWithSwappedPairs) {
  for (int w : {4, 6, 5}) {
    const Frame f = MakeFrame(w, 2, 16, 77);
    const std::vector<std::uint8_t> dib = f.Dib();
    CAviDraw player;
    player.SetZoom(2);
    player.SetInterlaced(0);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(2 * w * 4), 0);
    plat::DibFormat header;
    header.width = w;
    header.height = 2;
    header.bitCount = 16;
    player.ConvertFrame(header, dib.data(), f.Stride(), FrameTarget{out.data(), 2 * w, 2 * w, 4, 4});
    // Row 1 must be row 0 with the two bytes of each pair exchanged, also for the odd width of 5.
    for (int x = 0; x < 2 * w; x += 2) {
      EXPECT_EQ(out[static_cast<std::size_t>(2 * w + x)], out[static_cast<std::size_t>(x + 1)]) << w;
      EXPECT_EQ(out[static_cast<std::size_t>(2 * w + x + 1)], out[static_cast<std::size_t>(x)]) << w;
    }
  }
}

class AviDrawOnDisplay : public testsupport::DisplayTest {};

// The result points to header and dib without copying them, so both must outlive it.
plat::DrawFrame FrameOf(const plat::DibFormat& header, const std::vector<std::uint8_t>& dib, std::uint32_t flags) {
  plat::DrawFrame d;
  d.flags = flags;
  d.format = &header;
  d.data = dib.data();
  d.size = static_cast<std::uint32_t>(dib.size());
  return d;
}

TEST_F(AviDrawOnDisplay, FramesThatAreNotDrawn) {
  CDDDib target(16, 8, 9, 0, 0);
  const Frame f = MakeFrame(4, 4, 16, 5);
  const std::vector<std::uint8_t> dib = f.Dib();
  plat::DibFormat header;
  header.width = 4;
  header.height = 4;
  header.bitCount = 16;
  CAviDraw player;
  player.m_target = &target;
  player.SetZoom(1);
  // A known filling, against which a skipped frame can be told from a drawn one.
  target.Fill(0, 0, 16, 8, 0x1234);
  const std::vector<std::uint8_t> before = plat::ReadPixels(*target.GetSurface());
  for (std::uint32_t flags :
       {plat::kIcDrawHurryUp, plat::kIcDrawUpdate, plat::kIcDrawNullFrame, plat::kIcDrawPreroll}) {
    const plat::DrawFrame d = FrameOf(header, dib, flags);
    player.DrawFrame(&d);
    EXPECT_EQ(plat::ReadPixels(*target.GetSurface()), before) << std::hex << flags;
  }
  plat::DrawFrame noData = FrameOf(header, dib, 0);
  noData.data = nullptr;
  player.DrawFrame(&noData);
  plat::DrawFrame shortData = FrameOf(header, dib, 0);
  // A 4 by 4 frame of 16 bits takes 4 * 4 * 2 = 32 bytes. With 31 nothing may be drawn, not even
  // the complete rows.
  shortData.size -= 1;
  player.DrawFrame(&shortData);
  EXPECT_EQ(plat::ReadPixels(*target.GetSurface()), before);

  // The counter-check: the same frame without those flags does change the surface, so the ones
  // above were refused and not just invisible.
  const plat::DrawFrame drawn = FrameOf(header, dib, plat::kIcDrawNotKeyFrame);
  player.DrawFrame(&drawn);
  EXPECT_NE(plat::ReadPixels(*target.GetSurface()), before);
}

TEST_F(AviDrawOnDisplay, DriverMessages) {
  CAviDraw player;
  gCurrentAviPlayer = &player;
  const auto me = reinterpret_cast<std::uintptr_t>(&player);
  plat::DrawOpen open;
  open.error = 7;
  // A successful open clears the error field and returns the address of the current player. Later
  // messages pass that address back as their first argument.
  EXPECT_EQ(AviDrawProc(0, 1, plat::DRV_OPEN, 0, reinterpret_cast<std::intptr_t>(&open)),
            static_cast<std::intptr_t>(me));
  EXPECT_EQ(open.error, 0);
  EXPECT_EQ(AviDrawProc(0, 1, plat::DRV_OPEN, 0, 0), 1);
  plat::DrawOpen decompress;
  decompress.flags = plat::kIcModeDecompress;
  EXPECT_EQ(AviDrawProc(0, 1, plat::DRV_OPEN, 0, reinterpret_cast<std::intptr_t>(&decompress)), 0);
  // The opens above have used up the current player, so one must be set again before the next
  // stream is opened.
  EXPECT_EQ(gCurrentAviPlayer, nullptr);
  EXPECT_EQ(AviDrawProc(0, 1, kAviSetCurrentPlayer, static_cast<std::intptr_t>(me), 0), 1);
  EXPECT_EQ(gCurrentAviPlayer, &player);
  plat::DrawOpen audio;
  audio.fccType = plat::FourCC('a', 'u', 'd', 's');
  // A player is set this time, so the refusal comes from the stream type.
  EXPECT_EQ(AviDrawProc(0, 1, plat::DRV_OPEN, 0, reinterpret_cast<std::intptr_t>(&audio)), 0);

  for (std::uint32_t m : {plat::DRV_LOAD, plat::DRV_ENABLE, plat::DRV_CLOSE, plat::DRV_DISABLE, plat::DRV_FREE,
                          plat::DRV_CONFIGURE, plat::DRV_INSTALL, plat::DRV_REMOVE})
    EXPECT_EQ(AviDrawProc(me, 1, m, 0, 0), 1) << m;
  for (std::uint32_t m : {plat::DRV_QUERYCONFIGURE, plat::ICM_DRAW_GET_PALETTE, plat::ICM_DRAW_REALIZE,
                          plat::ICM_DRAW_CHANGEPALETTE, plat::ICM_GETSTATE, plat::ICM_SETSTATE})
    EXPECT_EQ(AviDrawProc(me, 1, m, 0, 0), 0) << m;
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_CONFIGURE, 0, 0), -1);
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_ABOUT, 0, 0), -1);
  EXPECT_EQ(AviDrawProc(me, 1, 0x4777, 0, 0), -1);
  EXPECT_EQ(AviDrawProc(me, 1, 0x0777, 0, 0), 0);

  plat::DibFormat raw;
  raw.width = 8;
  raw.height = 8;
  raw.bitCount = 24;
  plat::DibFormat packed = raw;
  packed.compression = plat::FourCC('Z', 'M', 'B', 'V');
  // 0 accepts the uncompressed format; a compressed or missing one gets -2.
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_DRAW_QUERY, reinterpret_cast<std::intptr_t>(&raw), 0), 0);
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_DRAW_QUERY, reinterpret_cast<std::intptr_t>(&packed), 0), -2);
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_DRAW_QUERY, 0, 0), -2);

  plat::DrawInfo info;
  // The last argument is the size of the buffer. The structure does not fit into 100 bytes and the
  // reply is 0; with 568 it is filled and the reply is its size.
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_GETINFO, reinterpret_cast<std::intptr_t>(&info), 100), 0);
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_GETINFO, reinterpret_cast<std::intptr_t>(&info), 568), 568);
  EXPECT_EQ(info.size, 568u);
  EXPECT_EQ(info.fccType, plat::FourCC('v', 'i', 'd', 'c'));
  EXPECT_EQ(info.fccHandler, plat::FourCC('D', 'D', 'A', 'V'));
  EXPECT_EQ(info.flags, plat::kVidcfDraw);
  EXPECT_EQ(info.version, 0x10000u);
  EXPECT_EQ(info.versionIcm, 0x104u);
  EXPECT_EQ(std::u16string(info.name), u"AVIDraw");
  EXPECT_EQ(std::u16string(info.description), u"Direct Draw - AVI interface");
  // player is about to go out of scope, and the global would be left pointing to it.
  gCurrentAviPlayer = nullptr;
}

TEST_F(AviDrawOnDisplay, SuggestedFormats) {
  CDDDib eight(16, 16, 4, 0, 0);
  CDDDib high(16, 16, 9, 0, 0);
  CAviDraw player;
  const auto me = reinterpret_cast<std::uintptr_t>(&player);
  plat::DibFormat in;
  in.width = 10;
  in.height = 6;
  in.compression = plat::FourCC('Z', 'M', 'B', 'V');
  plat::DrawSuggest noBuffer{&in, nullptr, 10, 6, 10, 6};
  // With no place for the answer, the reply is the number of bytes the caller has to provide.
  EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_DRAW_SUGGESTFORMAT, reinterpret_cast<std::intptr_t>(&noBuffer), 0), 1064);
  struct Want {
    CDDDib* target;
    int sourceBits, bits;
  };
  // 24 bits are suggested for an 8-bit target with a 24-bit source; the other rows come out as 16,
  // even from a source of 8 bits.
  for (const Want& w :
       {Want{&eight, 24, 24}, Want{&eight, 16, 16}, Want{&eight, 8, 16}, Want{&high, 24, 16}, Want{&high, 16, 16}}) {
    player.m_target = w.target;
    in.bitCount = static_cast<std::uint16_t>(w.sourceBits);
    plat::DibFormat out;
    plat::DrawSuggest s{&in, &out, 10, 6, 10, 6};
    EXPECT_EQ(AviDrawProc(me, 1, plat::ICM_DRAW_SUGGESTFORMAT, reinterpret_cast<std::intptr_t>(&s), sizeof s), 0);
    EXPECT_EQ(out.bitCount, w.bits) << w.sourceBits;
    EXPECT_EQ(out.compression, plat::kBiRgb);
    EXPECT_EQ(out.clrUsed, 0u);
    EXPECT_EQ(out.width, 10);
    EXPECT_EQ(out.height, 6);
  }
}

TEST_F(AviDrawOnDisplay, BeginLoadsTheVideoPaletteAndEndGivesItBack) {
  plat::PaletteEntry video[256];
  GetVideoPalette(video);
  plat::DibFormat format;
  format.width = 4;
  format.height = 4;
  format.bitCount = 16;
  plat::DrawBegin begin;
  begin.format = &format;

  // The front surface has a palette: it is reloaded and kept.
  CAviDraw onFront;
  onFront.m_target = gFrontDib;
  ASSERT_NE(gFrontDib->GetPalette(), nullptr);
  EXPECT_EQ(onFront.BeginDraw(0, &begin), 0);
  EXPECT_EQ(onFront.m_paletteReused, 1);
  EXPECT_EQ(onFront.m_table, GetPairTable());
  const PaletteEntryTable loaded = testsupport::Entries(gFrontDib->GetPalette());
  EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), video));
  // Paints the surface to see whether EndDraw clears it. Where the palette was there before, the
  // picture stays.
  gFrontDib->Fill(0, 0, 640, 480, 9);
  onFront.EndDraw();
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 5, 5), 9);
  EXPECT_NE(gFrontDib->GetPalette(), nullptr);

  // An offscreen surface without one gets its own until the end, which
  // clears the picture too.
  CDDDib bare(8, 8, 4, 0, 0);
  ASSERT_EQ(bare.GetPalette(), nullptr);
  CAviDraw onBare;
  onBare.m_target = &bare;
  EXPECT_EQ(onBare.BeginDraw(0, &begin), 0);
  EXPECT_EQ(onBare.m_paletteReused, 0);
  ASSERT_NE(bare.GetPalette(), nullptr);
  // A count of 1 means that player and surface do not each hold a reference.
  EXPECT_EQ(bare.GetPalette()->m_refCount, 1);
  bare.Fill(0, 0, 8, 8, 9);
  onBare.EndDraw();
  EXPECT_EQ(bare.GetPalette(), nullptr);
  EXPECT_EQ(testsupport::PixelAt(bare, 7, 7), 0);

  // Query only, and compressed frames.
  CDDDib high(8, 8, 9, 0, 0);
  CAviDraw onHigh;
  onHigh.m_target = &high;
  // A query gets the same reply of 0, but no table is chosen.
  begin.flags = plat::kIcDrawQuery;
  EXPECT_EQ(onHigh.BeginDraw(0, &begin), 0);
  EXPECT_EQ(onHigh.m_table, nullptr);
  begin.flags = 0;
  EXPECT_EQ(onHigh.BeginDraw(0, &begin), 0);
  // The zoom has not been set, and the player starts out doubled, so it takes the table of doubled
  // pixels. After SetZoom(1) it takes the plain one.
  EXPECT_EQ(onHigh.m_table, GetRgb565DoubleTable());
  onHigh.SetZoom(1);
  EXPECT_EQ(onHigh.BeginDraw(0, &begin), 0);
  EXPECT_EQ(onHigh.m_table, GetRgb565Table());
  format.compression = plat::FourCC('Z', 'M', 'B', 'V');
  EXPECT_EQ(onHigh.BeginDraw(0, &begin), -2);
  EXPECT_EQ(onHigh.BeginDraw(0, nullptr), -2);
}

// A 24-bit BMP of w x h pixels with padded rows, bottom-up.
std::vector<std::uint8_t> Bmp24(const Frame& f) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const std::uint32_t p = f.At(x, y);
      // Red first and top row first, the reverse of Frame::Dib in both; EncodeBmp24 puts the data
      // into the file's order.
      rgb.push_back(static_cast<std::uint8_t>(p >> 16));
      rgb.push_back(static_cast<std::uint8_t>(p >> 8));
      rgb.push_back(static_cast<std::uint8_t>(p));
    }
  return datagen::EncodeBmp24(f.width, f.height, rgb);
}

TEST_F(AviDrawOnDisplay, DitheredBackgrounds) {
  testsupport::TempDir dir;
  for (auto [w, h] : {std::pair{6, 4}, {5, 3}, {7, 1}}) {
    const Frame f = MakeFrame(w, h, 24, static_cast<std::uint32_t>(w * 10 + h));
    datagen::WriteFile(dir.Path() / "bg.bmp", Bmp24(f));
    // The file was written as bg.bmp, so the load must find it without regard to case.
    CDDDib* bg = LoadBackgroundDithered(dir.File("BG.BMP").c_str());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetWidth(), w);
    EXPECT_EQ(bg->GetHeight(), h);
    EXPECT_EQ(bg->GetFormatCode(), 4);
    Target want(w, h, 4);
    for (auto& p : want.px) p = 0;
    Reference(f, want, 1, 0, 0, 0);
    const std::vector<std::uint8_t> got = testsupport::Pixels(*bg);
    // The conversion does not draw an odd last row, so it is left out here. For 7 by 1 no row
    // remains, and size and format are what is checked.
    for (int y = 0; y < (h & ~1); ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(got[static_cast<std::size_t>(y * w + x)], want.Get(x, y)) << w << "x" << h << " " << x << "," << y;
    // The loader hands the surface over to its caller, who must delete it.
    delete bg;
  }

  EXPECT_EQ(LoadBackgroundDithered(dir.File("missing.bmp").c_str()), nullptr);
  const Frame f = MakeFrame(8, 8, 24, 3);
  std::vector<std::uint8_t> bmp = Bmp24(f);
  // Ten bytes short of the picture that the header promises.
  datagen::WriteFile(dir.Path() / "short.bmp", std::span(bmp.data(), bmp.size() - 10));
  EXPECT_EQ(LoadBackgroundDithered(dir.File("short.bmp").c_str()), nullptr);
  std::vector<std::uint8_t> eight = bmp;
  // Byte 28 of a BMP is the low byte of its bits per pixel, so the header now says 8 in place of
  // 24.
  eight[28] = 8;
  datagen::WriteFile(dir.Path() / "eight.bmp", eight);
  EXPECT_EQ(LoadBackgroundDithered(dir.File("eight.bmp").c_str()), nullptr);
  std::vector<std::uint8_t> huge = bmp;
  // Byte 21 is the top byte of the width, which turns 8 into 0x7F000008. The load must give null
  // and not work with such a size.
  huge[21] = 0x7F;
  datagen::WriteFile(dir.Path() / "huge.bmp", huge);
  EXPECT_EQ(LoadBackgroundDithered(dir.File("huge.bmp").c_str()), nullptr);
}

TEST(AviDeviceName, CopiesAtMostTheLength) {
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // A length of 3 copies three characters and no closing zero, so the 'x' behind them stays. The
  // whole name needs 9 bytes with its zero.
  GetAviDeviceName(3, buffer, 3);
  EXPECT_EQ(std::string(buffer, 4), "avix");
  GetAviDeviceName(3, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "avivideo");
}

}  // namespace
