// The options overlay: the flash of a chosen entry, page changes, when the
// settings are written, the held game, help texts and the volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/mixervolume.h"
#include "platform/keys.h"
#include "screen/gamestate.h"
#include "screen/pausemenu.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"

namespace {

class RecordingMenu : public CPauseMenu {
 public:
  using CPauseMenu::CPauseMenu;
  void DrawSelection(int page, int item, int highlighted) override {
    selections.push_back({page, item, highlighted});
    CPauseMenu::DrawSelection(page, item, highlighted);
  }
  struct Selection {
    int page, item, highlighted;
    bool operator==(const Selection&) const = default;
  };
  std::vector<Selection> selections;
};

class PauseMenuTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    menu = std::make_unique<RecordingMenu>(gDialogSprites->GetPalette(1));
  }
  void TearDown() override {
    menu.reset();
    GameTest::TearDown();
  }
  // One frame of the overlay with a key pressed and released before it.
  int Frame(int vk = 0) {
    if (vk) {
      RecordKeyDown(static_cast<unsigned>(vk), false);
      RecordKeyUp(static_cast<unsigned>(vk));
    }
    PollMenuControls();
    return menu->Run();
  }
  // Chooses an entry and lets its flash run; returns the result of the
  // frame after the flash.
  int Choose() {
    EXPECT_EQ(Frame(plat::VK_RETURN), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), 2);
    return Frame();
  }
  void SelectItem(int item) {
    while (menu->m_item != item) Frame(plat::VK_DOWN);
  }
  std::unique_ptr<RecordingMenu> menu;
};

TEST_F(PauseMenuTest, ReturnToGameClosesAfterAnEightFrameFlash) {
  menu->Open(1);
  SelectItem(5);
  EXPECT_EQ(Frame(plat::VK_RETURN), 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), 2) << i;
  const std::vector<RecordingMenu::Selection> flash = {{0, 5, 0}, {0, 5, 1}, {0, 5, 0}, {0, 5, 1},
                                                       {0, 5, 0}, {0, 5, 1}, {0, 5, 0}, {0, 5, 1}};
  EXPECT_EQ(menu->selections, flash);
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(menu->m_page, 0);
  EXPECT_EQ(menu->m_item, 0);
  EXPECT_EQ(menu->m_soundPlayed, 0);
}

TEST_F(PauseMenuTest, QuitToMainMenuAnswersMinusOne) {
  menu->Open(1);
  SelectItem(4);
  EXPECT_EQ(Choose(), -1);
}

TEST_F(PauseMenuTest, EscapeDoesNothingInsideAndUpWrapsToTheLastItem) {
  menu->Open(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(plat::VK_ESCAPE), 2);
  EXPECT_EQ(menu->m_page, 0);
  Frame(plat::VK_UP);
  EXPECT_EQ(menu->m_item, 5);
  Frame(plat::VK_DOWN);
  EXPECT_EQ(menu->m_item, 0);
}

TEST_F(PauseMenuTest, PagesChangeAtOnceAndLeavingSelectsThePageLeft) {
  menu->Open(1);
  SelectItem(1);
  Frame(plat::VK_RETURN);
  EXPECT_EQ(menu->m_page, kPageVideo);
  EXPECT_EQ(menu->m_item, 0);
  for (int i = 0; i < 8; ++i) Frame();
  SelectItem(3);
  EXPECT_EQ(Choose(), 2);
  EXPECT_EQ(menu->m_page, kPageMain);
  EXPECT_EQ(menu->m_item, 1);

  // The maze page lies below the event options; its parent has three items,
  // so leaving it selects the first.
  SelectItem(3);
  Choose();
  EXPECT_EQ(menu->m_page, kPageEventOption);
  Choose();
  EXPECT_EQ(menu->m_page, kPageMaze);
  SelectItem(1);
  Choose();
  EXPECT_EQ(menu->m_page, kPageEventOption);
  EXPECT_EQ(menu->m_item, 0);
}

TEST_F(PauseMenuTest, VideoOptionsReachTheirSettingsOnlyThroughPreviousMenu) {
  gHighColorVideo = 0;
  gHighDetail = 0;
  gFullScreenVideo = 1;
  gInterlacedVideo = 0;
  menu->Open(1);
  SelectItem(1);
  Choose();
  ASSERT_EQ(menu->m_page, kPageVideo);
  CPauseMenu::Item& hiColor = menu->m_pages[kPageVideo].items[0];
  EXPECT_EQ(hiColor.value, 0);
  EXPECT_STREQ(hiColor.value == 0 ? hiColor.option0 : hiColor.option1, "Off");
  EXPECT_EQ(menu->m_pages[kPageVideo].items[1].value, 1);
  Choose();  // HiColor
  SelectItem(1);
  Choose();  // Size
  SelectItem(2);
  Choose();
  Choose();  // Interlaced twice: back where it was
  EXPECT_EQ(hiColor.value, 1);
  EXPECT_EQ(gHighColorVideo, 0);
  EXPECT_EQ(gFullScreenVideo, 1);
  SelectItem(3);
  Choose();
  EXPECT_EQ(gHighColorVideo, 1);
  EXPECT_EQ(gHighDetail, 0);  // the HiColor item is the video's, not Rizeva Rorer's detail
  EXPECT_EQ(gFullScreenVideo, 0);
  EXPECT_EQ(gInterlacedVideo, 0);
}

TEST_F(PauseMenuTest, TheFloorOfARunningMazeShowsOffAndOneChoiceAsksForIt) {
  gMazeFloor = -1;
  menu->Open(1);
  SelectItem(3);
  Choose();
  Choose();
  ASSERT_EQ(menu->m_page, kPageMaze);
  const CPauseMenu::Item& floor = menu->m_pages[kPageMaze].items[0];
  EXPECT_EQ(floor.value, -1);
  EXPECT_STREQ(floor.value == 0 ? floor.option0 : floor.option1, "Off");
  Choose();
  EXPECT_EQ(floor.value, 0);
  EXPECT_EQ(gMazeFloor, -1);
  SelectItem(1);
  Choose();
  EXPECT_EQ(gMazeFloor, 0);
}

TEST_F(PauseMenuTest, RizevaRorerOptionsAreWrittenOnLeaving) {
  gHighDetail = 1;
  gBigViewport = 0;
  menu = std::make_unique<RecordingMenu>(gDialogSprites->GetPalette(1));
  menu->Open(1);
  SelectItem(3);
  Choose();
  SelectItem(1);
  Choose();
  ASSERT_EQ(menu->m_page, kPageRollerDerby);
  EXPECT_EQ(menu->m_pages[kPageRollerDerby].items[0].value, 1);
  Choose();  // Details: 2 becomes 0
  EXPECT_EQ(menu->m_pages[kPageRollerDerby].items[0].value, 0);
  SelectItem(1);
  Choose();
  EXPECT_EQ(gBigViewport, 0);
  SelectItem(2);
  Choose();
  EXPECT_EQ(gHighDetail, 0);
  EXPECT_EQ(gBigViewport, 1);
}

TEST_F(PauseMenuTest, OverAHeldGameThePictureSavedAtOpeningIsRedrawn) {
  gBackDib->Fill(0, 0, 640, 480, 9);
  menu->Open(1);
  gBackDib->Fill(0, 0, 640, 480, 3);
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 5, 470), 9);
}

TEST_F(PauseMenuTest, OverANetworkEventTheGameGoesOn) {
  gPlayMode = kPlayNetwork;
  gBackDib->Fill(0, 0, 640, 480, 9);
  menu->Open(1);
  gBackDib->Fill(0, 0, 640, 480, 3);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 5, 470), 3);
  // Outside an event it holds the game in any play mode.
  menu->Open(0);
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 5, 470), 3);
  gPlayMode = kPlayAlone;
}

TEST_F(PauseMenuTest, HelpTextsOpenFromTheListsAndReturnToTheItemThatOpenedThem) {
  menu->Open(1);
  SelectItem(2);
  Choose();
  ASSERT_EQ(menu->m_page, kPageHelp);
  SelectItem(3);
  Choose();
  EXPECT_EQ(menu->m_page, kPageHelpText);
  EXPECT_EQ(menu->m_helpText.rfind("Duriv Udo", 0), 0u) << menu->m_helpText;
  Choose();
  EXPECT_EQ(menu->m_page, kPageHelp);
  EXPECT_EQ(menu->m_item, 3);

  SelectItem(6);  // Continue...
  Choose();
  ASSERT_EQ(menu->m_page, kPageHelp2);
  SelectItem(4);
  Choose();
  EXPECT_EQ(menu->m_page, kPageHelpText2);
  EXPECT_EQ(menu->m_helpText.rfind("Rizeva Rorer", 0), 0u);
  Choose();
  EXPECT_EQ(menu->m_page, kPageHelp2);
  SelectItem(5);
  Choose();
  EXPECT_EQ(menu->m_page, kPageMain);
  EXPECT_EQ(menu->m_item, 2);
}

TEST_F(PauseMenuTest, AMissingHelpFileShowsAnEmptyPage) {
  menu->m_helpPaths[0] = "/nonexistent/genHelp.txt";
  menu->Open(1);
  SelectItem(2);
  Choose();
  Choose();
  EXPECT_EQ(menu->m_page, kPageHelpText);
  EXPECT_EQ(menu->m_helpText, "");
  Frame();
}

TEST_F(PauseMenuTest, OnlyALongHelpTextScrolls) {
  // Scrolling needs an estimate (length / 30) of ten lines or more.
  for (const std::size_t length : {299u, 3000u}) {
    menu->m_page = kPageHelpText;
    menu->m_helpText.assign(length, 'x');
    menu->m_helpRect.top = 35;
    Frame(plat::VK_DOWN);
    Frame(plat::VK_DOWN);
    EXPECT_EQ(menu->m_helpRect.top, length == 299 ? 35 : -5) << length;
    Frame(plat::VK_UP);
    Frame(plat::VK_UP);
    Frame(plat::VK_UP);
    EXPECT_EQ(menu->m_helpRect.top, 35) << length;
  }
  // The estimate (length / 30 lines of 20 pixels) bounds how far it goes.
  menu->m_helpText.assign(3000, 'x');
  for (int i = 0; i < 100; ++i) Frame(plat::VK_DOWN);
  EXPECT_EQ(menu->m_helpRect.bottom - menu->m_helpRect.top, 100 * 20 + 60);
}

TEST_F(PauseMenuTest, TheVolumeMovesByStepsWithinItsRangeAndFollowsTheMouse) {
  ASSERT_NE(gSoundMixer, nullptr);
  const unsigned max = gSoundMixer->GetMaxVolume();
  ASSERT_GT(max, 3000u);
  menu = std::make_unique<RecordingMenu>(gDialogSprites->GetPalette(1));
  EXPECT_EQ(menu->m_maxVolume, max);
  menu->Open(1);
  Choose();
  ASSERT_EQ(menu->m_page, kPageSound);
  gSoundMixer->SetVolume(1, 1500);
  gSoundMixer->SetVolume(0, 1500);
  Frame(plat::VK_LEFT);
  EXPECT_EQ(gSoundMixer->GetVolume(1), 500u);
  Frame(plat::VK_LEFT);
  EXPECT_EQ(gSoundMixer->GetVolume(1), 0u);
  EXPECT_EQ(gSoundMixer->GetVolume(0), 0u);
  gSoundMixer->SetVolume(1, max - 10);
  Frame(plat::VK_RIGHT);
  EXPECT_EQ(gSoundMixer->GetVolume(1), max);

  // Left button held over the slider: the volume follows the mouse's x on
  // every frame of the drag, though each frame clears the held flags.
  const auto at = [max](int offset) { return static_cast<unsigned>(offset * (1.0 / 150) * max); };
  gMouseX = 301 + 75;
  gMouseY = 76;
  Frame();
  EXPECT_EQ(menu->m_cursorFrame, 2);
  RecordMouseButtonDown(1);
  Frame();
  EXPECT_EQ(gSoundMixer->GetVolume(1), at(75));
  for (const int offset : {60, 20, 140}) {
    gMouseX = 301 + offset;
    Frame();
    EXPECT_EQ(gSoundMixer->GetVolume(1), at(offset)) << offset;
    EXPECT_EQ(gSoundMixer->GetVolume(0), at(offset)) << offset;
  }
  gMouseX = 600;
  Frame();
  EXPECT_EQ(gSoundMixer->GetVolume(1), at(140));  // off the slider
  // Released, moving over the slider changes nothing.
  gMouseX = 301 + 30;
  Frame();
  RecordMouseButtonUp(1);
  const unsigned before = gSoundMixer->GetVolume(1);
  gMouseX = 301 + 100;
  Frame();
  EXPECT_EQ(gSoundMixer->GetVolume(1), before);
  // A click shorter than a frame sets it once.
  RecordMouseButtonDown(1);
  RecordMouseButtonUp(1);
  Frame();
  EXPECT_EQ(gSoundMixer->GetVolume(1), at(100));
  EXPECT_EQ(menu->m_page, kPageSound);
}

// An event of a network game goes on under the overlay, so it can end while
// "Quit To Main Menu" flashes; the next screen's overlay must not take that
// choice as its own.
TEST_F(PauseMenuTest, AResultLeftPendingByAnEndedScreenDoesNotReachTheNext) {
  gPlayMode = kPlayNetwork;
  menu->Open(1);
  SelectItem(4);
  EXPECT_EQ(Frame(plat::VK_RETURN), 0);
  EXPECT_EQ(Frame(), 0);
  ASSERT_EQ(CPauseMenu::s_pendingResult, -1);
  menu = std::make_unique<RecordingMenu>(gDialogSprites->GetPalette(1));
  gPlayMode = kPlayAlone;
  menu->Open(1);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Frame(), 2) << i;
  // The same overlay opened again after a close starts without a flash.
  menu->m_flashing = 1;
  menu->m_flashCounter = 5;
  menu->Open(1);
  EXPECT_EQ(menu->m_flashing, 0);
  EXPECT_EQ(Frame(), 2);
  EXPECT_TRUE(menu->selections.empty());
}

TEST_F(PauseMenuTest, TheMouseSelectsWhatItIsOverAndAClickChoosesIt) {
  menu->Open(1);
  gMouseX = 170;
  gMouseY = 215;  // "Return To Game"
  Frame();
  EXPECT_EQ(menu->m_item, 5);
  EXPECT_EQ(menu->m_cursorFrame, 2);
  gMouseX = 170;
  gMouseY = 210;  // on the edge: outside
  Frame();
  EXPECT_EQ(menu->m_cursorFrame, 1);
  gMouseY = 215;
  Frame();
  RecordKeyDown(1, false);
  EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(menu->m_cursorFrame, 3);
  RecordKeyUp(1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Frame(), 2);
  EXPECT_EQ(Frame(), 1);
}

TEST_F(PauseMenuTest, FillTiledCoversExactlyItsRectangle) {
  gBackDib->Fill(0, 0, 640, 480, 0);
  menu->FillTiled(gBackDib, 10, 20, 37, 21);
  int covered = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const bool inside = x >= 10 && x < 47 && y >= 20 && y < 41;
      const bool inked = testsupport::PixelAt(*gBackDib, x, y) != 0;
      if (!inside) {
        EXPECT_FALSE(inked) << x << "," << y;
      }
      covered += inside && inked;
    }
  EXPECT_EQ(covered, 37 * 21);
  menu->FillTiled(gBackDib, 100, 100, 0, 10);
  menu->FillTiled(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 100, 100), 0);
}

}  // namespace
