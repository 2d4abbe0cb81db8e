// The main menu's page machine, its practice picker, its mouse handling and
// its picture, driven step by step on the fake clock.
#include <gtest/gtest.h>

#include <memory>

#include "display/spriteset.h"
#include "frontend/mainmenu.h"
#include "frontend/menunet.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/players.h"
#include "support/frontend_fixture.h"

namespace {

// Drives the menu through key and mouse events and reads its members after each step. A choice
// takes several steps: the line flashes, m_nextPage is set, and one more step builds that page, or
// Tick returns a result other than 0 that ends the menu.
class MainMenuTest : public testsupport::FrontEndTest {
 protected:
  // These are globals that outlive a menu, so each test sets them again and does not inherit what
  // the last one left.
  void SetUp() override {
    FrontEndTest::SetUp();
    gMenuMouseMoved = 1;
    gMenuKeyWait = 0;
  }
  std::unique_ptr<CMainMenuScreen> Open() {
    auto menu = std::make_unique<CMainMenuScreen>();
    EXPECT_EQ(Step(*menu), 0);  // builds page 1
    return menu;
  }
  // One step is 50 ms of fake clock and one Tick, so the step counts in the tests are counts of
  // calls to this.
  static int Step(CMainMenuScreen& menu) {
    plat::AdvanceFakeClock(50);
    ReleaseReadTaps();
    return menu.Tick();
  }
  // Presses the key and steps until the flash is over; the result of the
  // step that ended it.
  static int Choose(CMainMenuScreen& menu, int vk = plat::VK_RETURN) {
    Press(vk);
    int r = Step(menu);
    // Stops at a result other than 0 or when the flash is over. The limit of 20 is well above the
    // 8 steps a flash takes, and keeps a stuck one from hanging the test.
    for (int i = 0; i < 20 && r == 0 && menu.m_flashing; ++i) r = Step(menu);
    return r;
  }
  // Chooses the line (moving there with the arrows) and builds the page it leads to.
  static int ChooseLine(CMainMenuScreen& menu, int line) {
    // Only the down arrow is used: the highlight wraps, so 8 presses reach any line of these pages
    // from any other.
    for (int i = 0; i < 8 && menu.m_line != line; ++i) {
      Press(plat::VK_DOWN);
      Step(menu);
    }
    EXPECT_EQ(menu.m_line, line);
    const int r = Choose(menu);
    // The end of the flash only names the next page. Without this extra step m_page would not yet
    // be the page chosen.
    if (r == 0 && menu.m_nextPage != 0) Step(menu);
    return r;
  }
};

TEST_F(MainMenuTest, OpensOnTheMainPageAndFreesEverySeat) {
  for (PlayerRecord& r : gPlayers) {
    r.nationality = 3;
    r.human = 1;
    r.points = 5;
  }
  auto menu = Open();
  EXPECT_EQ(menu->m_page, kMenuPageMain);
  EXPECT_EQ(menu->m_line, 1);
  EXPECT_STREQ(menu->m_lines[1].label, "CHAMPIONSHIP");
  EXPECT_STREQ(menu->m_lines[4].label, "CREDITS");
  EXPECT_STREQ(menu->m_lines[5].label, "QUIT");
  for (const PlayerRecord& r : gPlayers) {
    // Opening the menu clears the nationality and the human flag of each seat but leaves the
    // points alone.
    EXPECT_EQ(r.nationality, kSeatFree);
    EXPECT_EQ(r.human, 0);
    EXPECT_EQ(r.points, 5);
  }
}

TEST_F(MainMenuTest, TheHighlightSkipsBlankLinesAndWraps) {
  auto menu = Open();
  const int downs[] = {2, 3, 4, 5, 1, 2};
  for (const int expected : downs) {
    Press(plat::VK_DOWN);
    Step(*menu);
    EXPECT_EQ(menu->m_line, expected);
  }
  Press(plat::VK_UP);
  Step(*menu);
  Press(plat::VK_UP);
  Step(*menu);
  EXPECT_EQ(menu->m_line, 5);
}

TEST_F(MainMenuTest, ASoloChampionshipStartsAfterTheFlash) {
  // Both are set to the opposite of what the test expects, so the later checks show that the menu
  // itself changed them.
  menunet::SetHost(0);
  gPlayMode = kPlayTwoLocal;
  auto menu = Open();
  Press(plat::VK_RETURN);
  EXPECT_EQ(Step(*menu), 0);
  EXPECT_EQ(menu->m_flashing, 1);
  EXPECT_EQ(menunet::IsHost(), 1);  // any line of the main page makes this machine the host
  int steps = 0;
  while (menu->m_flashing) {
    EXPECT_EQ(Step(*menu), 0);
    ++steps;
  }
  // 8 steps of 50 ms, 400 ms in all, counted after the step that read the key.
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(menu->m_nextPage, kMenuPageChampionship);
  Step(*menu);
  EXPECT_EQ(menu->m_page, kMenuPageChampionship);
  EXPECT_STREQ(menu->m_lines[1].label, "SOLO GAME");
  EXPECT_EQ(Choose(*menu), 1);
  // 0 stands for a championship; the practice picker leaves the number of the chosen event here
  // instead.
  EXPECT_EQ(menu->m_choice, 0);
  EXPECT_EQ(gPlayMode, kPlayAlone);
}

TEST_F(MainMenuTest, TwoPlayersAtOneMachineComeFromTheConnectionsPage) {
  auto menu = Open();
  ChooseLine(*menu, 1);
  ChooseLine(*menu, 2);
  EXPECT_EQ(menu->m_page, kMenuPageConnections);
  // The one service provider, the local game and the way back.
  EXPECT_STREQ(menu->m_lines[0].label, "TCP/IP");
  EXPECT_STREQ(menu->m_lines[1].label, "TWO PLAYERS LOCAL");
  EXPECT_STREQ(menu->m_lines[2].label, "PREVIOUS MENU");
  // m_lineCount is the index of the last line, not a count: 2 for these three lines, which start
  // at 0 and not at 1 as on the main page.
  EXPECT_EQ(menu->m_lineCount, 2);
  EXPECT_EQ(menu->m_line, 0);
  EXPECT_EQ(ChooseLine(*menu, 1), 1);
  EXPECT_EQ(gPlayMode, kPlayTwoLocal);
  EXPECT_EQ(menu->m_choice, 0);
}

TEST_F(MainMenuTest, CreditsAndQuitEndTheMenu) {
  {
    auto menu = Open();
    EXPECT_EQ(ChooseLine(*menu, 4), 2);
  }
  auto menu = Open();
  EXPECT_EQ(ChooseLine(*menu, 5), -1);
}

TEST_F(MainMenuTest, EscapeAndActionTwoDoNothingOnTheLinePages) {
  auto menu = Open();
  ChooseLine(*menu, 1);
  Press(plat::VK_ESCAPE);
  Press(plat::VK_TAB);
  // Several steps are run, so a flash or a change of page started by either key would have time to
  // show.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Step(*menu), 0);
  EXPECT_EQ(menu->m_page, kMenuPageChampionship);
  // Result 0 means the menu goes on; the third line leads back to the main page.
  EXPECT_EQ(ChooseLine(*menu, 3), 0);
  EXPECT_EQ(menu->m_page, kMenuPageMain);
}

TEST_F(MainMenuTest, PickerMovesByRowsAndWrapsAlongThem) {
  auto menu = Open();
  ChooseLine(*menu, 2);
  ASSERT_EQ(menu->m_page, kMenuPagePicker);
  EXPECT_EQ(menu->m_choice, 1);
  struct Move {
    int from, key, to;
  };
  // The ten events stand in two rows of five. Up and down switch rows in the same column, 3 to 8
  // and back, while left and right run through all ten, from 5 on to 6 and from 10 round to 1.
  const Move moves[] = {{3, plat::VK_UP, 8},    {8, plat::VK_DOWN, 3},  {10, plat::VK_RIGHT, 1},
                        {1, plat::VK_LEFT, 10}, {5, plat::VK_RIGHT, 6}, {6, plat::VK_LEFT, 5}};
  for (const Move& m : moves) {
    // Set directly, so each move is tested on its own and does not depend on where the last one
    // ended.
    menu->m_choice = m.from;
    Press(m.key);
    Step(*menu);
    EXPECT_EQ(menu->m_choice, m.to) << m.from;
  }
  menu->m_choice = 7;
  EXPECT_EQ(Choose(*menu), 1);
  EXPECT_EQ(menu->m_choice, 7);
  EXPECT_EQ(gPlayMode, kPlayAlone);
}

TEST_F(MainMenuTest, LeavingThePickerAndChoosingChampionshipStartsAChampionship) {
  auto menu = Open();
  ChooseLine(*menu, 2);
  Press(plat::VK_RIGHT);
  Step(*menu);
  EXPECT_EQ(menu->m_choice, 2);
  Press(plat::VK_ESCAPE);
  Step(*menu);
  // Escape leaves without a flash. This step only clears the page, and the next one builds the
  // main page.
  EXPECT_EQ(menu->m_page, 0);
  Step(*menu);
  EXPECT_EQ(menu->m_page, kMenuPageMain);
  ChooseLine(*menu, 1);
  EXPECT_EQ(Choose(*menu), 1);
  // The picker had left 2 here. Unless the championship line sets it back to 0, the caller would
  // be told to start event 2.
  EXPECT_EQ(menu->m_choice, 0);
}

TEST_F(MainMenuTest, TheMouseHighlightsAndChoosesWithThePressedHand) {
  auto menu = Open();
  gMouseX = 300;
  gMouseY = kMenuBoxY + 3 * kMenuLineHeight + 10;
  Step(*menu);
  EXPECT_EQ(menu->m_line, 3);
  EXPECT_EQ(menu->m_cursor, menu->m_hand);
  // Outside the box the highlight stays.
  gMouseX = 20;
  Step(*menu);
  EXPECT_EQ(menu->m_line, 3);
  EXPECT_EQ(menu->m_cursor, menu->m_arrow);
  // A blank line takes no highlight.
  gMouseX = 300;
  gMouseY = kMenuBoxY + 10;
  Step(*menu);
  EXPECT_EQ(menu->m_line, 3);
  gMouseY = kMenuBoxY + 3 * kMenuLineHeight + 10;
  Step(*menu);
  ASSERT_EQ(menu->m_cursor, menu->m_hand);
  // The button stays down across the step, so the pressed hand can be seen; the click further down
  // is released before the step runs.
  RecordMouseButtonDown(plat::VK_LBUTTON);
  Step(*menu);
  RecordMouseButtonUp(plat::VK_LBUTTON);
  EXPECT_EQ(menu->m_flashing, 1);
  EXPECT_EQ(menu->m_cursor, menu->m_pressed);
  while (menu->m_flashing) Step(*menu);
  Step(*menu);
  EXPECT_EQ(menu->m_page, kMenuPageControls);
  EXPECT_EQ(menu->m_cursor, menu->m_arrow);
  // A click that is over before the next step chooses too: "PREVIOUS MENU".
  gMouseY = kMenuBoxY + 4 * kMenuLineHeight + 10;
  // The pointer has to be seen over the line first. This step turns the cursor into the hand,
  // which the assertion confirms before the click.
  Step(*menu);
  ASSERT_EQ(menu->m_cursor, menu->m_hand);
  RecordMouseButtonDown(plat::VK_LBUTTON);
  RecordMouseButtonUp(plat::VK_LBUTTON);
  Step(*menu);
  EXPECT_EQ(menu->m_flashing, 1);
  while (menu->m_flashing) Step(*menu);
  Step(*menu);
  EXPECT_EQ(menu->m_page, kMenuPageMain);
}

TEST_F(MainMenuTest, EnteringTheMenuWhileTheMusicPlaysDoesNotRestartIt) {
  StartSound();
  {
    auto menu = Open();
    ASSERT_TRUE(gSoundSystem->IsPlaying(gMenuMusicSlot));
  }
  // The selection lowers the music; the next menu brings it back up step by step.
  gSoundSystem->SetVolume(gMenuMusicSlot, -300);
  // The copy last played. If the second menu started the music again this would change, so an
  // equal value shows that the same playback goes on.
  const int copy = gSoundSystem->GetLastCopy(gMenuMusicSlot);
  auto menu = Open();
  EXPECT_TRUE(gSoundSystem->IsPlaying(gMenuMusicSlot));
  EXPECT_EQ(gSoundSystem->GetLastCopy(gMenuMusicSlot), copy);
  // Each step raises the volume by 100: Open has run one, from -300 to -200, and the two below
  // reach 0.
  EXPECT_EQ(gSoundSystem->GetVolume(gMenuMusicSlot), -200);
  Step(*menu);
  Step(*menu);
  EXPECT_EQ(gSoundSystem->GetVolume(gMenuMusicSlot), 0);
}

TEST_F(MainMenuTest, MainPagePicture) {
  auto menu = Open();
  Press(plat::VK_DOWN);
  for (int i = 0; i < 5; ++i) Step(*menu);
  testsupport::ExpectMatchesGolden(testsupport::kFrontEndGoldenDir, "menu_main",
                                   testsupport::PictureOf(*menu->m_work, menu->m_palette.get()));
}

TEST_F(MainMenuTest, PickerPicture) {
  auto menu = Open();
  ChooseLine(*menu, 2);
  Press(plat::VK_RIGHT);
  Step(*menu);
  Press(plat::VK_DOWN);
  for (int i = 0; i < 3; ++i) Step(*menu);
  // Right goes from 1 to 2 and down from 2 to 7. A wrong choice stops the test here, before it
  // shows up as a mere difference in the picture.
  ASSERT_EQ(menu->m_choice, 7);
  // The picker is compared using the palette of its event pictures, not the menu's own palette as
  // on the main page.
  testsupport::ExpectMatchesGolden(testsupport::kFrontEndGoldenDir, "menu_picker",
                                   testsupport::PictureOf(*menu->m_work, menu->m_events->GetPalette(1)));
}

}  // namespace
