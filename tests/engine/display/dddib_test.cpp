/*
 * Drives CDDDib, the wrapper round one drawing surface, through copies, fills, bitmap files,
 * palettes, locks and the loss of video memory. A test typically makes a surface, writes known
 * indices with PutPixels, runs one operation and reads the result back with Pixels or PixelAt, so
 * pixels are judged as well as return codes. The tests share the display set up by the DisplayTest
 * fixture, with its global gBackDib and its current mode, and they also follow who holds a
 * reference to a palette or clipper.
 */
#include "display/dddib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <iterator>

#include "data/pictures.h"
#include "display/colour.h"
#include "platform/testing.h"
#include "platform/trace.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DisplayTest;
using testsupport::PixelAt;
using testsupport::Pixels;

// Values run from 2 to 252, because the remainder is at most 250 and 2 is added. Index 0 (the
// cleared background) and index 1 (the colour key) therefore can't be mistaken for a copied pixel.
// At (3, 2) the value is (21 + 26) % 251 + 2 = 49.
std::vector<std::uint8_t> Pattern(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((x * 7 + y * 13) % 251 + 2);
  return p;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

datagen::IndexedImage Image(int w, int h) {
  datagen::IndexedImage img(w, h);
  img.pixels = Pattern(w, h);
  const PaletteEntryTable ramp = testsupport::RampEntries();
  img.palette = ToRgbQuads(ramp);
  return img;
}

struct CopyCase {
  int srcW, srcH;
  int x, y, w, h, srcX, srcY;
  int expectCode;
  // The destination rectangle that receives source pixels starting at (fromX, fromY).
  int toX, toY, toW, toH, fromX, fromY;
};

// Offscreen and screen destinations clip the same way (the screen surfaces
// copy with BltFast), opaque or keyed.
class CopyTest : public DisplayTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// A start outside the source, such as 100 or -1, returns 1; a destination wholly off the surface
// returns 0 and draws nothing. In the fourth row a picture 700 wide at x = -30 loses 30 columns on
// the left and ends at 670, so the edge at 640 cuts 30 more: 640 columns remain, from source
// column 30 on.
TEST_P(CopyTest, ClippingTable) {
  const CopyCase cases[] = {
      {100, 100, -20, -30, 100, 100, 0, 0, 0, 0, 0, 80, 70, 20, 30},
      {100, 100, 640, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {100, 100, 0, 0, 100, 100, 100, 0, 1, 0, 0, 0, 0, 0, 0},
      {700, 10, -30, 0, 700, 10, 0, 0, 0, 0, 0, 640, 10, 30, 0},
      {50, 40, 600, 460, 50, 40, 0, 0, 0, 600, 460, 40, 20, 0, 0},
      {50, 40, 10, 10, 80, 80, 20, 30, 0, 10, 10, 30, 10, 20, 30},
      {50, 40, 0, 0, 10, 10, -1, 0, 1, 0, 0, 0, 0, 0, 0},
      {50, 40, -50, 0, 50, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const CopyCase& c : cases) {
    const auto [screen, keyed] = GetParam();
    CDDDib src(c.srcW, c.srcH, 4, 0, 0);
    auto pattern = Pattern(c.srcW, c.srcH);
    // Every fifth pixel becomes the key. An opaque copy must carry it over as 1; a keyed copy
    // skips it and shows the 0 of the fill, which is why the expected pattern, but not the source,
    // is changed below.
    for (std::size_t i = 0; i < pattern.size(); i += 5) pattern[i] = 1;
    testsupport::PutPixels(src, pattern);
    if (keyed)
      for (std::uint8_t& p : pattern) p = p == 1 ? 0 : p;
    CDDDib offscreen(640, 480, 4, 0, 0);
    CDDDib& dst = screen ? *gBackDib : offscreen;
    dst.Fill(0, 0, 640, 480, 0);
    const int rc = keyed ? dst.BltKeyed(c.x, c.y, c.w, c.h, &src, c.srcX, c.srcY)
                         : dst.Blt(c.x, c.y, c.w, c.h, &src, c.srcX, c.srcY);
    EXPECT_EQ(rc, c.expectCode);
    const auto got = Pixels(dst);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool in = x >= c.toX && x < c.toX + c.toW && y >= c.toY && y < c.toY + c.toH;
        const int expect =
            in ? pattern[static_cast<std::size_t>(c.fromY + y - c.toY) * c.srcW + (c.fromX + x - c.toX)] : 0;
        ASSERT_EQ(got[static_cast<std::size_t>(y) * 640 + x], expect)
            << "case at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(OffscreenAndScreen, CopyTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(DisplayTest, KeyedCopiesLeaveIndexOneAndClippersDoTheCutting) {
  CDDDib src(8, 8, 4, 0, 0);
  std::vector<std::uint8_t> p(64, 9);
  p[0] = 1;
  testsupport::PutPixels(src, p);
  CDDDib dst(32, 32, 4, 0, 0);
  dst.Fill(0, 0, 32, 32, 4);
  EXPECT_EQ(dst.BltKeyed(0, 0, 8, 8, &src, 0, 0), 0);
  EXPECT_EQ(PixelAt(dst, 0, 0), 4);
  EXPECT_EQ(PixelAt(dst, 1, 0), 9);
  // The clipper covers 20 to 24 on both axes, the copy 18 to 25. So (19, 19) lies just before the
  // clipper and (25, 25) just past it, and both keep the 4 of the fill.
  CDDClipper* clip = CreateRectClipper(ClipRect{20, 20, 5, 5});
  dst.SetClipper(clip);
  // The surface holds its own reference, so the clipper still cuts the copy below after this one
  // is given up.
  clip->Release();
  // The wrapper does not cut (it would stop at the surface's edge); the clipper does.
  EXPECT_EQ(dst.Blt(18, 18, 8, 8, &src, 0, 0), 0);
  EXPECT_EQ(PixelAt(dst, 19, 19), 4);
  EXPECT_EQ(PixelAt(dst, 20, 20), 9);
  EXPECT_EQ(PixelAt(dst, 25, 25), 4);
  dst.SetClipper(nullptr);
}

TEST_F(DisplayTest, CreateArguments) {
  CDDDib a;
  // Two zero sizes and one bad size have different codes, 1 and 2. Create may be called again on
  // the same object, and the last successful call decides the format.
  EXPECT_EQ(a.Create(0, 0, 4, 0, 0), 1);
  EXPECT_EQ(a.Create(0, 10, 4, 0, 0), 2);
  EXPECT_EQ(a.Create(40000, 10, 4, 0, 0), 2);
  EXPECT_EQ(a.Create(10, 10, 9, 0, 0), 0);
  EXPECT_EQ(a.GetFormatCode(), 9);
  EXPECT_EQ(a.Create(10, 10, 0, 0, 0), 0);
  EXPECT_EQ(a.GetFormatCode(), 4);  // the display's
  // Rows are padded, so code that walks the bits must step by the pitch and not by the width of
  // 10.
  EXPECT_GT(a.GetSurface()->Pitch(), 10);
  std::uint32_t low = 0, high = 0;
  EXPECT_EQ(a.GetColorKey(kColorKeySrcBlt, &low, &high), 0);
  EXPECT_EQ(low, 1u);
  CDDDib empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.Blt(0, 0, 1, 1, &a, 0, 0), 4);
  EXPECT_EQ(a.Blt(0, 0, 1, 1, nullptr, 0, 0), 1);
}

TEST_F(DisplayTest, SaveBitmapWritesTheScreenshotLayoutAndRefusesOthers) {
  testsupport::TempDir dir;
  const PaletteEntryTable ramp = testsupport::RampEntries();
  CDDPalette* pal = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  gBackDib->SetPalette(pal);
  pal->Release();
  testsupport::PutPixels(*gBackDib, Pattern(640, 480));
  ASSERT_EQ(gBackDib->SaveBitmap(dir.File("sshot1.bmp").c_str()), 0);
  const auto file = ReadFile(dir.File("sshot1.bmp"));
  // Headers of 14 + 40 bytes, 256 * 4 bytes of palette and 640 * 480 of pixels: 54 + 1024 + 307200
  // = 308278. The pixels begin at 54 + 1024 = 1078, the offset stored at byte 10.
  ASSERT_EQ(file.size(), 308278u);
  EXPECT_EQ(ReadU32(file.data() + 2), 308278u);
  EXPECT_EQ(ReadU32(file.data() + 10), 1078u);
  EXPECT_EQ(file[54 + 4 * 7 + 2], 7);                   // red of entry 7
  EXPECT_EQ(file[1078], Pattern(640, 480)[479 * 640]);  // bottom row first

  CDDDib deep(16, 16, 9, 0, 0);
  EXPECT_EQ(deep.SaveBitmap(dir.File("deep.bmp").c_str()), 1);
  CDDDib odd(642, 4, 4, 0, 0);
  // With a palette set, the lack of one can't be the reason for the refusal. The refusal must also
  // come before the file is created, since no odd.bmp may be left behind.
  odd.SetPalette(gBackDib->GetPalette());
  EXPECT_EQ(odd.SaveBitmap(dir.File("odd.bmp").c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("odd.bmp")));
  // A file that cannot be made is a failure, not a saved picture.
  EXPECT_EQ(gBackDib->SaveBitmap(dir.File("no/such/dir/x.bmp").c_str()), 5);
}

TEST_F(DisplayTest, BitmapRoundTripIsByteForByte) {
  testsupport::TempDir dir;
  const std::vector<std::uint8_t> written = datagen::EncodeBmp8(Image(64, 30));
  WriteBytes(dir.File("a.bmp"), written);
  CDDDib loaded(dir.File("a.bmp").c_str(), 0, 0);
  ASSERT_TRUE(loaded.GetSurface());
  EXPECT_EQ(loaded.GetFormatCode(), 4);
  EXPECT_EQ(Pixels(loaded), Pattern(64, 30));
  ASSERT_EQ(loaded.SaveBitmap(dir.File("b.bmp").c_str()), 0);
  EXPECT_EQ(ReadFile(dir.File("b.bmp")), written);
  CDDPalette* pal = LoadPaletteFromBitmap(dir.File("a.bmp").c_str());
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(testsupport::Entries(pal), testsupport::RampEntries());
  pal->Release();
}

TEST_F(DisplayTest, DeepBitmapsNeedADeepDisplayAndAreConverted) {
  testsupport::TempDir dir;
  std::vector<std::uint8_t> rgb(3 * 5 * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;  // all red
  rgb[3 * 7 + 2] = 255;                                          // one magenta pixel at (2, 1)
  WriteBytes(dir.File("deep.bmp"), datagen::EncodeBmp24(5, 3, rgb));
  // The constructor has no return code, so a failed load shows as a missing surface; LoadBitmap,
  // called directly, reports it as 3.
  CDDDib onEight(dir.File("deep.bmp").c_str(), 0, 0);
  EXPECT_EQ(onEight.GetSurface(), nullptr);
  CDDDib direct;
  EXPECT_EQ(direct.LoadBitmap(std::make_unique<CMemBlock>(dir.File("deep.bmp").c_str(), 1), 0, 0), 3);
  ASSERT_EQ(SetDisplayMode(640, 480, 16, 1, 0), 1);
  CDDDib onSixteen(dir.File("deep.bmp").c_str(), 0, 0);
  ASSERT_TRUE(onSixteen.GetSurface());
  EXPECT_EQ(onSixteen.GetFormatCode(), 9);
  const auto px = Pixels(onSixteen);
  EXPECT_EQ(ReadU16(px.data()), 0xF800);
  EXPECT_EQ(ReadU16(px.data() + 2 * (5 + 2)), 0xF81F);
}

TEST_F(DisplayTest, DamagedBitmapsAreRefused) {
  testsupport::TempDir dir;
  const std::vector<std::uint8_t> good = datagen::EncodeBmp8(Image(16, 16));
  // Each case spoils a valid 16 by 16 file. 53 bytes is one short of the 54 of headers, and 1078 +
  // 16 * 15 lacks the last row of 16 pixels. The magic value puts the letters AM where BM belongs.
  struct Damage {
    const char* name;
    std::size_t keep;  // bytes kept
    std::size_t at;    // a 32-bit field replaced, or 0
    std::uint32_t value;
  } damages[] = {
      {"short", 53, 0, 0},
      {"no pixels", 1078 + 16 * 15, 0, 0},
      {"huge width", good.size(), 18, 0x7FFFFFFF},
      {"odd depth", good.size(), 28, 7},
      {"magic", good.size(), 0, 0x0000'4D41},
  };
  for (const Damage& d : damages) {
    std::vector<std::uint8_t> bad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(d.keep));
    // Offset 0 is a real place for the magic case, so value is tested too; the two truncated cases
    // have zero in both and stay unpatched.
    if (d.at != 0 || d.value != 0) {
      // The depth field is 16 bits wide; a 32-bit write would also run into the compression field
      // that starts at 30.
      if (d.at == 28)
        WriteU16(bad.data() + d.at, d.value);
      else
        WriteU32(bad.data() + d.at, d.value);
    }
    WriteBytes(dir.File("bad.bmp"), bad);
    CDDDib dib(dir.File("bad.bmp").c_str(), 0, 0);
    EXPECT_EQ(dib.GetSurface(), nullptr) << d.name;
  }
}

TEST_F(DisplayTest, LockOfALostSurfaceRestoresItAndFailsOnce) {
  CDDDib dib(8, 8, 4, 1, 0);
  ASSERT_TRUE(dib.IsInVideoMemory());
  plat::SimulateLoss(*dib.GetSurface());
  EXPECT_EQ(dib.IsLost(), 7);
  plat::TraceCapture trace;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  // The failing Lock does the restoring itself: it returns 5 and leaves a trace line, and the next
  // call succeeds with no Restore in between. A caller must be ready for that one failure and use
  // the bits pointer only after a 0.
  EXPECT_EQ(dib.Lock(&bits, &pitch), 5);
  ASSERT_FALSE(trace.Lines().empty());
  EXPECT_NE(trace.Lines()[0].find("CDDDib::Lock errorNot available (RELEASE)"), std::string::npos);
  EXPECT_EQ(dib.Lock(&bits, &pitch), 0);
  dib.Unlock();
}

// Every kind of kept copy brings its picture back after a mode switch.
TEST_F(DisplayTest, RestoreKindsBringThePictureBack) {
  testsupport::TempDir dir;
  WriteBytes(dir.File("a.bmp"), datagen::EncodeBmp8(Image(20, 12)));
  CDDDib fromFile(dir.File("a.bmp").c_str(), 1, 0);
  CDDDib kept(24, 10, 4, 1, 0);
  testsupport::PutPixels(kept, Pattern(24, 10));
  kept.KeepCopy();
  EXPECT_EQ(kept.GetRestoreKind(), kRestoreRows);
  CDDDib noCopy(8, 8, 4, 1, 0);

  ASSERT_EQ(SetDisplayMode(640, 480, 8, 2, 0), 1);
  EXPECT_EQ(kept.IsLost(), 7);
  CDDDib target(640, 480, 4, 0, 0);
  // A copy from a lost source restores it and tries again.
  EXPECT_EQ(target.Blt(0, 0, 24, 10, &kept, 0, 0), 0);
  EXPECT_EQ(Pixels(kept), Pattern(24, 10));
  EXPECT_EQ(PixelAt(target, 3, 2), Pattern(24, 10)[2 * 24 + 3]);
  EXPECT_EQ(fromFile.Restore(), 0);
  EXPECT_EQ(Pixels(fromFile), Pattern(20, 12));
  EXPECT_EQ(noCopy.Restore(), 0);
  EXPECT_EQ(noCopy.IsLost(), 0);
}

TEST_F(DisplayTest, RemapCodesAndKeptColourKey) {
  const PaletteEntryTable ramp = testsupport::RampEntries();
  CDDPalette* pal = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  CDDDib deep(8, 8, 9, 0, 0);
  EXPECT_EQ(deep.RemapToPalette(pal, 1), 8);
  CDDDib bare(8, 8, 4, 0, 0);
  EXPECT_EQ(bare.RemapToPalette(pal, 1), 9);
  // This surface has no palette either, yet the answer is 1 and not 9: the null target is tested
  // first.
  EXPECT_EQ(bare.RemapToPalette(nullptr, 1), 1);

  // Reversed ramp: entry i of the old palette is entry 255 - i of the new one.
  PaletteEntryTable reversed{};
  for (int i = 0; i < 256; ++i) reversed[static_cast<std::size_t>(255 - i)] = ramp[static_cast<std::size_t>(i)];
  CDDPalette* rev = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, reversed.data());
  CDDDib dib(8, 8, 4, 0, 0);
  dib.SetPalette(pal);
  std::vector<std::uint8_t> px(64);
  for (int i = 0; i < 64; ++i) px[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  testsupport::PutPixels(dib, px);
  // An index moves to the entry with the same colour in the new palette, so 5 becomes 255 - 5 =
  // 250. Index 1 would become 254, but then the holes would turn opaque.
  ASSERT_EQ(dib.RemapToPalette(rev, 1), 0);
  EXPECT_EQ(dib.GetPalette(), rev);
  EXPECT_EQ(PixelAt(dib, 1, 0), 1);  // the colour key stays
  EXPECT_EQ(PixelAt(dib, 5, 0), 250);
  std::array<int, 256> usable{};
  usable[7] = 1;
  ASSERT_EQ(dib.RemapMasked(pal, 0, usable), 0);
  EXPECT_EQ(PixelAt(dib, 5, 0), 7);
  pal->Release();
  rev->Release();
}

TEST_F(DisplayTest, ReleasedPaletteLivesWhileASurfaceHoldsIt) {
  const PaletteEntryTable ramp = testsupport::RampEntries();
  CDDPalette* pal = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  // The count includes the new palette. Releasing the creator's reference leaves it unchanged
  // because the surface holds another; the end of the block destroys the surface and with it the
  // last reference.
  const int before = gPaletteList.m_count;
  {
    CDDDib dib(4, 4, 4, 0, 0);
    dib.SetPalette(pal);
    pal->Release();
    EXPECT_EQ(gPaletteList.m_count, before);
    EXPECT_EQ(testsupport::Entries(dib.GetPalette()), ramp);
  }
  EXPECT_EQ(gPaletteList.m_count, before - 1);
}

TEST_F(DisplayTest, FillFallsBackToStretchingOnePixel) {
  CDDDib dib(16, 16, 4, 0, 0);
  EXPECT_EQ(dib.Fill(2, 2, 4, 4, 77), 0);
  EXPECT_EQ(PixelAt(dib, 3, 3), 77);
  // A display that answers busy to every try of the fill: the colour comes
  // by the stretch of one pixel instead.
  plat::SimulateBusy(kDibBusyRetries + 1);
  // The busy answers use up the first try and the retries. The rectangle covers columns 8 to 11
  // and rows 1 to 3, so (12, 3) and (8, 4) check that the stretched pixel stops at its edges.
  EXPECT_EQ(dib.Fill(8, 1, 4, 3, 33), 0);
  EXPECT_EQ(PixelAt(dib, 8, 1), 33);
  EXPECT_EQ(PixelAt(dib, 11, 3), 33);
  EXPECT_EQ(PixelAt(dib, 12, 3), 0);
  EXPECT_EQ(PixelAt(dib, 8, 4), 0);
  plat::SimulateBusy(0);
  // A rectangle past the edge: refused by the fill, and by the stretch after it.
  plat::TraceCapture trace;
  // The return code is 0 here as well, so the untouched pixel and the single trace line are the
  // evidence of the refusal.
  EXPECT_EQ(dib.Fill(10, 10, 10, 10, 5), 0);
  EXPECT_EQ(PixelAt(dib, 12, 12), 0);
  EXPECT_EQ(trace.Lines().size(), 1u);
}

}  // namespace

namespace {

// Other drawing has to wait for ReleaseDC, which is why the Fill comes after it. On an object
// without a surface GetDC returns null and ReleaseDC answers 4.
TEST_F(DisplayTest, DeviceContextLocksTheSurfaceUntilReleased) {
  CDDDib dib(64, 32, 4, 0, 0);
  dib.SetPalette(gBackDib->GetPalette());
  CDDDib empty;
  EXPECT_EQ(empty.GetDC(), nullptr);
  EXPECT_EQ(empty.ReleaseDC(nullptr), 4);
  plat::DeviceContext* dc = dib.GetDC();
  ASSERT_NE(dc, nullptr);
  dc->SetPen(1, plat::RgbColour(0, 0, 0));
  dc->Rectangle(0, 0, 64, 32);
  EXPECT_TRUE(dib.GetSurface()->IsLocked());
  EXPECT_EQ(dib.ReleaseDC(dc), 0);
  EXPECT_FALSE(dib.GetSurface()->IsLocked());
  dib.Fill(1, 1, 2, 2, 9);
  EXPECT_EQ(PixelAt(dib, 1, 1), 9);
}

}  // namespace
