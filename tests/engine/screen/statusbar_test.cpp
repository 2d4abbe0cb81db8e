// Status bars and the loading screen, read back from the surfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/sharedart.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"

namespace {

// Palette indices. The three bar colours are set up in SetUp(); kPanelInk is one of the grey
// entries, so a panel pixel cannot be taken for a bar.
constexpr std::uint8_t kRed = 10, kGreen = 20, kYellow = 30, kPanelInk = 5;
// Left edge of the bars of players 0 to 3 on the screen.
constexpr int kBarX[4] = {89, 249, 411, 572};

class TestScreen : public CScreen {
 public:
  TestScreen() : CScreen(1) {}
  ~TestScreen() override { Destroy(); }
};

class StatusBarTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PaletteEntryTable entries{};
    // All other entries are the same grey, so the search for red, green and yellow has just one
    // close match for each.
    for (int i = 0; i < 256; ++i) entries[static_cast<std::size_t>(i)] = plat::PaletteEntry{100, 100, 100, 0};
    entries[0] = {0, 0, 0, 0};
    entries[kRed] = {250, 0, 0, 0};
    entries[kGreen] = {0, 250, 0, 0};
    entries[kYellow] = {250, 250, 0, 0};
    palette = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, entries.data());
    panel = std::make_unique<CDDDib>(640, 80, 4, 0, 0);
    panel->SetPalette(palette);
    panel->Fill(0, 0, 640, 80, kPanelInk);
    std::strcpy(gPlayers[0].name, "VIDO");
  }
  void TearDown() override {
    // The screen goes first, while the surfaces and the palette still exist. The palette is
    // released only after the panel that uses it.
    screen.reset();
    gCurrentScreen = nullptr;
    panel.reset();
    if (palette) palette->Release();
    GameTest::TearDown();
  }
  std::uint8_t Back(int x, int y) const { return testsupport::PixelAt(*gBackDib, x, y); }

  CDDPalette* palette = nullptr;
  std::unique_ptr<CDDDib> panel;
  // Built together with the fixture object, so the CScreen constructor runs before SetUp().
  std::unique_ptr<TestScreen> screen = std::make_unique<TestScreen>();
};

TEST_F(StatusBarTest, BarsTakeTheirColourAndLengthFromTheShareOfTheMaximum) {
  const int maxima[] = {100};
  const char labels[][kBarLabelSize] = {""};
  screen->InitStatusBars(panel.get(), 1, maxima, labels, 0, 256);
  EXPECT_EQ(screen->m_barColour[0], kRed);
  EXPECT_EQ(screen->m_barColour[1], kGreen);
  EXPECT_EQ(screen->m_barColour[2], kYellow);
  // A full bar is 60 pixels long and 10 high. 40 of 100 gives 24; 9 of 100 gives 5.4, cut to 5;
  // 150 is held at 60. A share of 10 percent is still yellow, and anything below it is red.
  const int values[] = {40, 10, 9, 150};
  screen->DrawStatusBars(panel.get(), 0, values, nullptr);
  struct Bar {
    int length;
    std::uint8_t colour;
  };
  const Bar bars[] = {{24, kGreen}, {6, kYellow}, {5, kRed}, {60, kGreen}};
  for (int p = 0; p < 4; ++p) {
    const int x = kBarX[p], y = 406;
    EXPECT_EQ(Back(x, y), bars[p].colour) << p;
    EXPECT_EQ(Back(x + bars[p].length - 1, y + 9), bars[p].colour) << p;
    EXPECT_NE(Back(x + bars[p].length, y), bars[p].colour) << p;
    EXPECT_NE(Back(x, y + 10), bars[p].colour) << p;
  }
}

TEST_F(StatusBarTest, ARowWithMaximumZeroShowsTheNumbers) {
  const int maxima[] = {100, 0};
  const char labels[][kBarLabelSize] = {"", ""};
  screen->InitStatusBars(panel.get(), 2, maxima, labels, 0, 256);
  const int values[] = {0, 0, 0, 0};
  screen->DrawStatusBars(panel.get(), 0, values, nullptr);
  // Taken after row 0 has been drawn, so every difference found later comes from row 1. Its value
  // 0 for the last player must leave ink too, since a number is shown even when it is zero.
  const auto before = testsupport::Pixels(*gBackDib);
  const int numbers[] = {7, 1234, -5, 0};
  screen->DrawStatusBars(panel.get(), 1, numbers, nullptr);
  const auto after = testsupport::Pixels(*gBackDib);
  for (int p = 0; p < 4; ++p) {
    int changed = 0;
    for (int y = 426; y < 446; ++y)
      for (int x = kBarX[p] + 26; x < kBarX[p] + 70 && x < 640; ++x)
        changed += before[static_cast<std::size_t>(y * 640 + x)] != after[static_cast<std::size_t>(y * 640 + x)];
    EXPECT_GT(changed, 0) << p;
    // No bar: nothing left of the number.
    EXPECT_EQ(after[static_cast<std::size_t>(430 * 640 + kBarX[p])], kPanelInk) << p;
  }
}

TEST_F(StatusBarTest, RowsCopyTheFirstBarSlotAndLabelsAreDrawnOverTheBars) {
  // Marks the slot of the first bar, 67 by 18 pixels. The rows are 20 pixels apart, so its copies
  // start at y 22 and 42, and (151, 59) is the bottom right corner of the third. The fourth, at y
  // 62, must stay untouched until four rows are asked for.
  panel->Fill(85, 2, 67, 18, 77);
  const int maxima[] = {10, 10, 10, 10};
  const char labels[][kBarLabelSize] = {"", "SPEED", "", "LONGLABE"};
  screen->InitStatusBars(panel.get(), 3, maxima, labels, 0, 256);
  EXPECT_EQ(testsupport::PixelAt(*panel, 85, 22), 77);
  EXPECT_EQ(testsupport::PixelAt(*panel, 151, 59), 77);
  EXPECT_EQ(testsupport::PixelAt(*panel, 85, 62), kPanelInk);
  EXPECT_STREQ(screen->m_barLabel[1], "SPEED");
  EXPECT_EQ(screen->m_barMax[3], 0);  // rows beyond the three asked for stay unset

  screen->InitStatusBars(panel.get(), 9, maxima, labels, 0, 256);  // more than three rows: four
  EXPECT_EQ(testsupport::PixelAt(*panel, 85, 62), 77);
  EXPECT_STREQ(screen->m_barLabel[3], "LONGLABE");

  // The player's name is written into the panel.
  int inked = 0;
  for (int y = 60; y < 75; ++y)
    for (int x = 11; x < 60; ++x) inked += testsupport::PixelAt(*panel, x, y) != kPanelInk;
  EXPECT_GT(inked, 0);

  // Values of zero give row 1 a bar of no length, so the change found in its area can only be the
  // label "SPEED".
  const int values[] = {0, 0, 0, 0};
  screen->DrawStatusBars(panel.get(), 0, values, nullptr);
  const auto before = testsupport::Pixels(*gBackDib);
  screen->DrawStatusBars(panel.get(), 1, values, nullptr);
  const auto after = testsupport::Pixels(*gBackDib);
  int changed = 0;
  for (int y = 426; y < 436; ++y)
    for (int x = kBarX[0]; x < kBarX[0] + 60; ++x)
      changed += before[static_cast<std::size_t>(y * 640 + x)] != after[static_cast<std::size_t>(y * 640 + x)];
  EXPECT_GT(changed, 0);
}

TEST_F(StatusBarTest, TheLoadingBarFillsByPercent) {
  struct Case {
    int percent;
    int width;
  };
  for (const Case c : {Case{0, 0}, Case{50, 248}, Case{100, 496}}) {
    // Only the back surface is cleared, but the pixels are read from the front one, so the call
    // has to bring its drawing to the screen by itself.
    gBackDib->Fill(0, 0, 640, 480, 0);
    screen->DrawLoadingProgress(c.percent, 1);
    int filled = 0;
    // The scan is 512 pixels wide and a full bar 496, which leaves 8 on either side; the fill
    // therefore starts at x 72. At 50 percent it is 248 wide.
    for (int x = 64; x < 64 + 512; ++x) filled += testsupport::PixelAt(*gFrontDib, x, 440) == 2;
    EXPECT_EQ(filled, c.width) << c.percent;
    if (c.width) {
      EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 72, 433), 2);
    }
  }
}

TEST_F(StatusBarTest, TheLoadingScreenFadesToItsPictureAndBackToTheSavedPalette) {
  CDDPalette* front = gFrontDib->GetPalette();
  ASSERT_NE(front, nullptr);
  // A copy of the entries and not the pointer, because the comparison at the end needs the colours
  // as they were before the fade.
  const PaletteEntryTable before = testsupport::Entries(front);
  screen->ShowLoadingScreen(10, nullptr);
  EXPECT_EQ(screen->m_loadingShown, 1);
  EXPECT_EQ(testsupport::Entries(gFrontDib->GetPalette()), testsupport::Entries(gDialogSprites->GetPalette(1)));
  screen->ShowLoadingScreen(60, nullptr);
  int filled = 0;
  for (int x = 64; x < 64 + 512; ++x) filled += testsupport::PixelAt(*gFrontDib, x, 440) == 2;
  // 60 percent of 496 is 297.6, cut to 297. The second call only moves the bar on; the palette
  // saved by the first must survive it to be restored at the end.
  EXPECT_EQ(filled, 297);
  screen->EndLoadingScreen();
  EXPECT_EQ(screen->m_loadingShown, 0);
  EXPECT_EQ(screen->m_savedPalette, nullptr);
  EXPECT_EQ(testsupport::Entries(gFrontDib->GetPalette()), before);
}

}  // namespace
