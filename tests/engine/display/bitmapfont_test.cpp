#include "display/bitmapfont.h"

#include <gtest/gtest.h>

#include "data/pictures.h"
#include "platform/testing.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::DisplayTest;
using testsupport::Pixels;

// Glyphs for codes 32..255: each w by h with a frame of ink (index 40 + code
// % 100) and a hole in the middle over a clear last row, which a run-length
// glyph never shows; the space is all ink-free.
class FontTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    std::vector<datagen::MbmFrame> frames;
    for (int c = 32; c < 256; ++c) {
      datagen::MbmFrame f;
      const int w = c == 'W' ? 11 : 7, h = 9;
      f.image = datagen::IndexedImage(w, h, 1);
      if (c != ' ')
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 2) && y < h - 1)
              f.image.At(x, y) = static_cast<std::uint8_t>(40 + c % 100);
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(m_dir.File("font.mbm"), frames, true, datagen::Storage::Packed);
    m_font = std::make_unique<CBitmapFont>(m_dir.File("font.mbm").c_str(), 32, 224, 0x20);
    m_dst = std::make_unique<CDDDib>(640, 120, 4, 0, 0);
    m_dst->Fill(0, 0, 640, 120, 0);
  }
  void TearDown() override {
    m_font.reset();
    m_dst.reset();
    DisplayTest::TearDown();
  }
  // Columns of row y that hold ink.
  std::vector<int> InkColumns(int y) {
    std::vector<int> cols;
    const auto px = Pixels(*m_dst);
    for (int x = 0; x < 640; ++x)
      if (px[static_cast<std::size_t>(y * 640 + x)] != 0) cols.push_back(x);
    return cols;
  }
  // Rows that hold ink anywhere.
  std::vector<int> InkRows() {
    std::vector<int> rows;
    const auto px = Pixels(*m_dst);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 640; ++x)
        if (px[static_cast<std::size_t>(y * 640 + x)] != 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  }

  testsupport::TempDir m_dir;
  std::unique_ptr<CBitmapFont> m_font;
  std::unique_ptr<CDDDib> m_dst;
};

TEST_F(FontTest, MeasuresGlyphsAndSkipsCharactersWithout) {
  EXPECT_EQ(m_font->GetTextWidth("AB"), 14);
  EXPECT_EQ(m_font->GetTextWidth("W"), 11);
  EXPECT_EQ(m_font->GetTextWidth(""), 0);
  EXPECT_EQ(m_font->GetCharHeight('A'), 9);
  EXPECT_EQ(m_font->GetTextWidth("\x01\x02"), 0);
  EXPECT_EQ(m_font->GetCharHeight(10), 0);
  m_font->DrawText(m_dst.get(), 0, 0, "\x01\x02");
  EXPECT_TRUE(InkRows().empty());
  m_font->SetScale(2.0, 1.5);
  EXPECT_EQ(m_font->GetTextWidth("AB"), 28);
  EXPECT_EQ(m_font->GetCharHeight('A'), 13);
}

TEST_F(FontTest, AlignmentRightCentreAndBaseline) {
  m_font->SetAlign(kAlignCentre);
  const char* text = "AAAAAAAAAAAAW";  // 12 * 7 + 11 = 95 wide
  m_font->DrawText(m_dst.get(), 320, 10, text);
  ASSERT_FALSE(InkColumns(10).empty());
  EXPECT_EQ(InkColumns(10).front(), 320 - 95 / 2);
  m_dst->Fill(0, 0, 640, 120, 0);
  m_font->SetAlign(kAlignRight | kAlignBaseline);
  m_font->DrawText(m_dst.get(), 300, 50, "AB");
  EXPECT_EQ(InkColumns(41).front(), 286);
  EXPECT_EQ(InkColumns(41).back(), 299);
  EXPECT_EQ(InkRows().front(), 41);
  EXPECT_EQ(InkRows().back(), 48);
}

TEST_F(FontTest, CentringA101PixelTextStartsAt270) {
  m_font->SetScale(101.0 / 7.0, 1.0);  // one glyph 101 wide
  m_font->SetAlign(kAlignCentre);
  EXPECT_EQ(m_font->GetTextWidth("A"), 101);
  m_font->DrawText(m_dst.get(), 320, 0, "A");
  EXPECT_EQ(InkColumns(0).front(), 270);
}

TEST_F(FontTest, DoubleWidthGlyphsAdvanceDoubled) {
  m_font->SetScale(2.0, 1.0);
  m_font->DrawText(m_dst.get(), 0, 0, "AA");
  const auto cols = InkColumns(4);  // a middle row: the frame's two sides per glyph, each 2 wide
  EXPECT_EQ(cols, (std::vector<int>{0, 1, 12, 13, 14, 15, 26, 27}));
}

TEST_F(FontTest, WrappingBreaksAtSpacesAndLineBreaks) {
  // Three three-letter words in seven glyph widths: two lines.
  m_font->DrawTextWrapped(m_dst.get(), 0, 0, 49, 0, "abc def ghi", 0);
  EXPECT_EQ(InkRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(InkColumns(0).back(), 7 * 7 - 1);
  EXPECT_EQ(InkColumns(9).back(), 3 * 7 - 1);
  // A word longer than the line is cut where the line is full.
  m_dst->Fill(0, 0, 640, 120, 0);
  m_font->DrawTextWrapped(m_dst.get(), 0, 0, 49, 0, "abcdefghij", 0);
  EXPECT_EQ(InkColumns(0).back(), 8 * 7 - 1);
  EXPECT_EQ(InkColumns(9).back(), 2 * 7 - 1);
  // Two breaks leave an empty line: the text after them lies two steps lower.
  m_dst->Fill(0, 0, 640, 120, 0);
  m_font->DrawTextWrapped(m_dst.get(), 0, 0, 200, 0, "abc\n\nx", 100);
  const auto rows = InkRows();
  EXPECT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[8], 2 * 18);
}

TEST_F(FontTest, NegativeWidthEndsWithOneCharacterALine) {
  m_font->DrawTextWrapped(m_dst.get(), 0, 0, -5, 0, "abcdef", -50);
  // Each character on its own line, lines 4 pixels apart (half the glyph height).
  EXPECT_EQ(InkColumns(0).back(), 6);
  EXPECT_EQ(InkRows().back(), 5 * 4 + 7);
}

TEST(RenderedFont, GlyphsAreInkOnTransparentPaper) {
  plat::SetPitchPadding(testsupport::kTestPitchPadding);
  ASSERT_EQ(InitDirectDraw(0, 0), 1);
  ASSERT_EQ(SetDisplayMode(640, 480, 8, 2, 0), 1);
  {
    CBitmapFont font(32, 96, 20, 0, 700, 0, 0, 0, 0x12, "Arial");
    ASSERT_EQ(font.GetFrameCount(), 96);
    EXPECT_GT(font.GetTextWidth("Zembrak"), 30);
    EXPECT_EQ(font.GetCharHeight('A'), 20);
    int inked = 0;
    for (int n = 1; n <= 96; ++n) {
      CDDDib* g = font.GetSurface(n);
      if (!g) continue;
      for (const std::uint8_t p : Pixels(*g)) {
        ASSERT_TRUE(p == 255 || p == 1) << int{p};
        inked += p == 255;
      }
    }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(font.GetPalette(1), font.GetPalette(50));
    const plat::PaletteEntry green{0, 248, 0, 0};
    font.SetInkColour(green);
    EXPECT_EQ(testsupport::Entries(font.GetPalette(2))[255], green);
    font.SetInkIndex(77);
    for (const std::uint8_t p : Pixels(*font.GetSurface('A' - 31))) ASSERT_TRUE(p == 77 || p == 1);
    // Drawn text: ink where glyphs have it, nothing else touched.
    CDDDib dst(200, 40, 4, 0, 0);
    dst.Fill(0, 0, 200, 40, 0);
    font.DrawText(&dst, 5, 5, "Hi");
    int count = 0;
    for (const std::uint8_t p : Pixels(dst)) {
      ASSERT_TRUE(p == 0 || p == 77);
      count += p == 77;
    }
    EXPECT_GT(count, 20);
  }
  ShutdownDirectDraw();
  plat::SetPitchPadding(0);
}

}  // namespace
