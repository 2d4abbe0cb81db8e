/*
 * Checks font creation, text measuring and drawing into 8-bit buffers, then text and outlines
 * drawn through a DeviceContext onto a surface. The font tests build fonts with MakeFont and
 * mostly compare measurements or the pixel counts of InkCount, so they need no reference pictures.
 * The DeviceContextTest cases run with a display opened and closed around each one. They draw
 * inside a block so that the context is gone before ReadPixels fetches the result.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/draw.h"
#include "platform/gdi.h"
#include "platform/testing.h"

namespace {

// A positive height asks for the whole cell, a negative one for the character height, and width 0
// leaves the natural width of the face.
std::unique_ptr<plat::Font> MakeFont(int height, int weight = 400, int width = 0, const char* face = "Arial",
                                     int family = plat::kFamilySwiss) {
  plat::FontRequest r;
  r.height = height;
  r.width = width;
  r.weight = weight;
  r.pitchAndFamily = family;
  r.faceName = face;
  return plat::Font::Create(r);
}

// The buffer is exactly as large as the measured extent and starts at 0; the text is drawn in
// value 7 and those pixels are counted. Too small an extent would therefore cost ink.
int InkCount(const plat::Font& f, std::string_view text) {
  int cx = 0, cy = 0;
  f.GetTextExtent(text, &cx, &cy);
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(cx * cy), 0);
  f.DrawText(buf.data(), cx, cx, cy, 0, 0, text, 7);
  int n = 0;
  for (const std::uint8_t p : buf) {
    EXPECT_TRUE(p == 0 || p == 7);  // monochrome: no shades in between
    n += p == 7;
  }
  return n;
}

TEST(Font, CellHeightsFollowTheWindowsConvention) {
  auto cell = MakeFont(20);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->Height(), 20);
  int cx = 0, cy = 0;
  cell->GetTextExtent("Hello", &cx, &cy);
  EXPECT_EQ(cy, 20);
  EXPECT_GT(cx, 30);
  auto em = MakeFont(-20);
  EXPECT_GT(em->Height(), 20);  // character height 20: the cell is taller
  // Width 4 asks for slimmer characters at the same cell height, so the same five letters must
  // take less room.
  auto narrow = MakeFont(20, 400, 4);
  int narrowCx = 0;
  narrow->GetTextExtent("Hello", &narrowCx, &cy);
  EXPECT_LT(narrowCx, cx);
}

TEST(Font, AbcWidthsAndTheSpace) {
  auto f = MakeFont(24);
  const plat::AbcWidths space = f->GetCharAbcWidths(' ');
  // Here a is the gap before the ink, b the ink and c the gap after it. A space has no ink, so its
  // whole advance lies in c.
  EXPECT_EQ(space.a + space.b, 0);
  EXPECT_GT(space.c, 2);
  const plat::AbcWidths m = f->GetCharAbcWidths('M');
  EXPECT_GT(m.b, 10);
  int cx = 0, cy = 0;
  f->GetTextExtent("M", &cx, &cy);
  EXPECT_EQ(cx, m.a + m.b + m.c);
  EXPECT_GT(InkCount(*f, "M"), 40);
  // Windows-1252: 0x80 is the euro sign, 0xE9 e acute; the five unused codes draw a box or nothing but never fail.
  EXPECT_GT(f->GetCharAbcWidths(0x80).b, 5);
  EXPECT_GT(f->GetCharAbcWidths(0xE9).b, 5);
  f->GetCharAbcWidths(0x81);
}

TEST(Font, WeightAndFamilyChooseTheFace) {
  auto regular = MakeFont(20);
  auto bold = MakeFont(20, 700);
  EXPECT_GT(InkCount(*bold, "Zembrak"), InkCount(*regular, "Zembrak"));
  auto roman = MakeFont(20, 400, 0, "Times New Roman", plat::kFamilyRoman);
  auto fixed = MakeFont(20, 400, 0, "", plat::kFixedPitch | plat::kFamilyModern);
  EXPECT_NE(roman->FilePath(), regular->FilePath());
  // The sums are compared, not the parts: in a fixed-pitch face 'i' and 'W' share the advance but
  // not the ink width.
  EXPECT_EQ(fixed->GetCharAbcWidths('i').a + fixed->GetCharAbcWidths('i').b + fixed->GetCharAbcWidths('i').c,
            fixed->GetCharAbcWidths('W').a + fixed->GetCharAbcWidths('W').b + fixed->GetCharAbcWidths('W').c);
  auto unknown = MakeFont(16, 400, 0, "No Such Face At All");
  ASSERT_TRUE(unknown);
  EXPECT_GT(InkCount(*unknown, "A"), 5);
}

TEST(Font, DrawingNeverLeavesThePicture) {
  auto f = MakeFont(30);
  // The picture takes 100 bytes and the five after it are spare, so buf[100] is the first byte a
  // stray write past the end would hit. Starting at -7, -12, a cell 30 high covers rows -12 to 17
  // and crosses both the top and the bottom edge.
  std::vector<std::uint8_t> buf(10 * 10 + 5, 0);
  f->DrawText(buf.data(), 10, 10, 10, -7, -12, "Wj\xc9", 1);
  EXPECT_EQ(buf[100], 0);
}

class DeviceContextTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a display.
  void SetUp() override { ASSERT_EQ(plat::OpenDisplay(0, true), plat::DrawResult::Ok); }
  void TearDown() override { plat::CloseDisplay(); }
  // Any value other than 8 gives a 16-bit surface with five bits of red, six of green and five of
  // blue.
  std::shared_ptr<plat::Surface> Make(int bits) {
    plat::SurfaceDesc d;
    d.width = 120;
    d.height = 60;
    d.caps = plat::kCapsOffscreenPlain | plat::kCapsSystemMemory;
    d.hasFormat = true;
    d.format = bits == 8 ? plat::PixelFormat{plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0}
                         : plat::PixelFormat{plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F};
    std::shared_ptr<plat::Surface> s;
    EXPECT_EQ(plat::CreateSurface(d, &s), plat::DrawResult::Ok);
    return s;
  }
};

TEST_F(DeviceContextTest, TextTakesTheNearestPaletteColourAndStaysInItsRectangle) {
  auto s = Make(8);
  std::vector<plat::PaletteEntry> e(256);
  // Entry 9 is exactly the text colour, so ink must read back as 9, while 0 stays the background.
  e[9] = plat::PaletteEntry{180, 160, 0, 0};
  std::shared_ptr<plat::Palette> pal;
  ASSERT_EQ(plat::CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, e, &pal), plat::DrawResult::Ok);
  s->SetPalette(pal);
  auto font = MakeFont(20, 400, 8, "Times New Roman", plat::kFamilyRoman);
  {
    plat::DeviceContext dc(s);
    ASSERT_TRUE(dc.IsValid());
    dc.SelectFont(font.get());
    dc.SetTextColour(plat::RgbColour(180, 160, 0));
    const int height = dc.DrawText("one two three four five six seven", plat::Rect{10, 5, 100, 50}, plat::kDtWordBreak);
    // Three lines of 20 make 60, more than the rectangle's 45 rows. The returned height thus
    // counts text that is clipped away.
    EXPECT_GE(height, 3 * 20);
    EXPECT_EQ(s->IsLocked(), true);
  }
  // The context holds the surface locked for as long as it lives; the end of the block releases
  // it.
  EXPECT_FALSE(s->IsLocked());
  const auto px = plat::ReadPixels(*s);
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      const std::uint8_t p = px[static_cast<std::size_t>(y * 120 + x)];
      if (p == 0) continue;
      EXPECT_EQ(p, 9);
      EXPECT_TRUE(x >= 10 && x < 100 && y >= 5 && y < 50) << x << "," << y;
      ++ink;
    }
  EXPECT_GT(ink, 100);
}

TEST_F(DeviceContextTest, RectangleOutlinesInThePen) {
  auto s = Make(16);
  {
    plat::DeviceContext dc(s);
    dc.SetPen(2, plat::RgbColour(4, 104, 0));
    dc.Rectangle(10, 10, 30, 20);
  }
  const auto px = plat::ReadPixels(*s);
  // Joins the two bytes of a pixel, low byte first.
  auto at = [&](int x, int y) {
    return px[static_cast<std::size_t>((y * 120 + x) * 2)] | px[static_cast<std::size_t>((y * 120 + x) * 2 + 1)] << 8;
  };
  // 104 >> 2 is 26, moved up past the five blue bits. Red 4 is lost when cut to five bits (4 >> 3
  // is 0), so green alone remains.
  const int green = (104 >> 2) << 5;
  EXPECT_EQ(at(10, 10), green);
  EXPECT_EQ(at(11, 15), green);
  // The pen of 2 fills columns 10 and 11, leaving 12 as untouched interior. The right and bottom
  // edges are exclusive: 29, 19 is the last corner pixel drawn.
  EXPECT_EQ(at(12, 15), 0);
  EXPECT_EQ(at(29, 19), green);
  EXPECT_EQ(at(30, 19), 0);
}

}  // namespace
