// The controls pages: control sets of the two players, key capture with its
// skipped keys, and the swap between the two keyboard sets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "frontend/mainmenu.h"
#include "input/controls.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "support/frontend_fixture.h"

namespace {

// Opens the real main menu on a fake clock, feeds it recorded key events and checks the
// highlighted line, the page, the labels and the global key tables. The fixture puts those tables
// and both players' control sets back to known values before each of its tests, because the menu
// writes to them directly. Plain TESTs call the cycling, skipping and swapping functions without a
// menu. Input has to be recorded before a step, as the menu acts on it only when it ticks.
constexpr int kF5 = plat::VK_F1 + 4;

class ControlOptionsTest : public testsupport::FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // These globals outlive a test: a key wait left at 1 would make the next menu start in the
    // middle of a capture.
    gMenuMouseMoved = 0;
    gMenuKeyWait = 0;
    const std::uint8_t keys1[6] = {38, 40, 37, 39, 32, 9};
    const std::uint8_t keys2[6] = {'W', 'S', 'A', 'D', 'M', 'N'};
    std::memcpy(gKeys1, keys1, 6);
    std::memcpy(gKeys2, keys2, 6);
    gPlayerControl[0] = kControlKey1;
    gPlayerControl[1] = kControlKey2;
    BindMenuControls();
    LoadMenuTexts();
  }
  static int Step(CMainMenuScreen& menu) {
    plat::AdvanceFakeClock(50);
    ReleaseReadTaps();
    return menu.Tick();
  }
  // Walks the highlight to a line and confirms it with Return. The key that moves it is a
  // parameter because a player whose set is a joystick no longer moves it with the arrows.
  static void Choose(CMainMenuScreen& menu, int line, int down = plat::VK_DOWN) {
    // At most 8 presses, so a line that cannot be reached fails the assertion below instead of
    // looping for good.
    for (int i = 0; i < 8 && menu.m_line != line; ++i) {
      Press(down);
      Step(menu);
    }
    ASSERT_EQ(menu.m_line, line);
    Press(plat::VK_RETURN);
    Step(menu);
    while (menu.m_flashing) Step(menu);
    // The flash ends before the page changes; a page still pending needs one more step to open.
    if (menu.m_nextPage) Step(menu);
  }
  // The menu open on the key page of set 1 or 2.
  std::unique_ptr<CMainMenuScreen> OpenKeys(int set) {
    auto menu = std::make_unique<CMainMenuScreen>();
    Step(*menu);
    Choose(*menu, 3);
    Choose(*menu, 3);
    Choose(*menu, set);
    EXPECT_EQ(menu->m_page, kMenuPageKeys);
    EXPECT_EQ(menu->m_keySet, set);
    return menu;
  }
  // Unlike Press, this leaves the key down over the following steps until Release.
  static void Hold(int vk) { RecordKeyDown(static_cast<unsigned>(vk), false); }
  static void Release(int vk) { RecordKeyUp(static_cast<unsigned>(vk)); }
};

TEST(ControlSets, PlayerOneCyclesPastPlayerTwosSet) {
  int p1 = kControlKey1;
  const int p2 = kControlKey2;
  // The cycle runs KEY1, KEY2, JOY1, JOY2 and round again, passing over the other player's set:
  // KEY1 goes straight to JOY1, and JOY2 wraps to KEY1.
  const int expected[] = {kControlJoy1, kControlJoy2, kControlKey1, kControlJoy1};
  for (const int e : expected) {
    p1 = NextControlSet(p1, p2);
    EXPECT_EQ(p1, e);
  }
  // Wrapping from JOY2 lands on KEY1, which is taken, so the result is KEY2.
  EXPECT_EQ(NextControlSet(kControlJoy2, kControlKey1), kControlKey2);
  EXPECT_EQ(NextControlSet(kControlKey2, kControlJoy1), kControlJoy2);
  EXPECT_EQ(NextControlSet(77, kControlKey1), kControlKey2);  // unknown: as if past the end
}

TEST_F(ControlOptionsTest, NamesOfSetsAndKeys) {
  char set[8];
  const std::pair<int, const char*> sets[] = {{0, "KEY1"}, {1, "KEY2"}, {10, "JOY1"}, {11, "JOY2"}};
  for (const auto& [code, name] : sets) {
    ControlSetName(code, set);
    EXPECT_STREQ(set, name);
  }
  char key[14];
  const std::pair<int, const char*> keys[] = {
      {plat::VK_SPACE, "SPACEBAR"}, {plat::VK_UP, "Up arrow"},          {'Q', "Q"},
      {plat::VK_OEM_1, ";"},        {plat::VK_NUMPAD0 + 3, "NUMPAD 3"}, {plat::VK_TAB, "TAB"}};
  for (const auto& [vk, name] : keys) {
    GetKeyName(vk, key);
    EXPECT_STREQ(key, name) << vk;
  }
}

TEST_F(ControlOptionsTest, ThePlayerLinesShowAndChangeTheSets) {
  auto menu = std::make_unique<CMainMenuScreen>();
  Step(*menu);
  Choose(*menu, 3);
  ASSERT_EQ(menu->m_page, kMenuPageControls);
  EXPECT_STREQ(menu->m_lines[1].label, "PLAYER 1 - KEY1");
  EXPECT_STREQ(menu->m_lines[2].label, "PLAYER 2 - KEY2");
  EXPECT_STREQ(menu->m_lines[3].label, "CONFIGURE CONTROL");
  Choose(*menu, 1);
  EXPECT_EQ(gPlayerControl[0], kControlJoy1);
  EXPECT_STREQ(menu->m_lines[1].label, "PLAYER 1 - JOY1");
  EXPECT_EQ(menu->m_page, kMenuPageControls);
  EXPECT_EQ(menu->m_line, 1);
  // Player 1 now steers by joystick: player 2's keys move the highlight.
  Choose(*menu, 2, 'S');
  // After KEY2 comes JOY1, which player 1 has just taken, so player 2 gets JOY2.
  EXPECT_EQ(gPlayerControl[1], kControlJoy2);
  EXPECT_STREQ(menu->m_lines[2].label, "PLAYER 2 - JOY2");
  EXPECT_EQ(menu->m_line, 2);
}

TEST_F(ControlOptionsTest, JoystickSetsOnlyFlash) {
  auto menu = std::make_unique<CMainMenuScreen>();
  Step(*menu);
  Choose(*menu, 3);
  Choose(*menu, 3);
  ASSERT_EQ(menu->m_page, kMenuPageKeySet);
  Choose(*menu, 3);
  EXPECT_EQ(menu->m_page, kMenuPageKeySet);
  Choose(*menu, 4);
  EXPECT_EQ(menu->m_page, kMenuPageKeySet);
  Choose(*menu, 5);
  EXPECT_EQ(menu->m_page, kMenuPageControls);
}

TEST(KeyCapture, SkippedKeys) {
  // The int casts give the braced list a single element type, which the loop needs to deduce it.
  for (int vk : {1, 2, 3, 4, 13, 19, 27, 42, int{'0'}, int{'5'}, int{'9'}, int{plat::VK_F1}, kF5, int{plat::VK_F12}})
    EXPECT_TRUE(IsSkippedCaptureKey(vk)) << vk;
  // VK_F1 + 12 is the code just after F12 and marks the end of the skipped range. Numpad digits
  // can be captured, although the digits of the top row cannot.
  for (int vk : {8, 9, 16, 32, 38, int{'A'}, int{'Z'}, plat::VK_F1 + 12, int{plat::VK_NUMPAD0}, int{plat::VK_OEM_2}})
    EXPECT_FALSE(IsSkippedCaptureKey(vk)) << vk;
}

TEST_F(ControlOptionsTest, SkippedKeysKeepTheSpinnerTurning) {
  auto menu = OpenKeys(1);
  EXPECT_EQ(menu->m_line, 0);
  EXPECT_STREQ(menu->m_lines[0].label, "UP");
  EXPECT_STREQ(menu->m_lines[0].value, "Up arrow");
  EXPECT_STREQ(menu->m_lines[4].value, "SPACEBAR");
  Press(plat::VK_RETURN);
  Step(*menu);
  ASSERT_EQ(gMenuKeyWait, 1);
  EXPECT_STREQ(menu->m_lines[0].value, "/");
  // Escape and Return are among them: during a capture they neither cancel nor confirm, and the
  // spinner moves one sign per step.
  const int held[] = {kF5, '7', plat::VK_ESCAPE, plat::VK_RETURN};
  const char* spins[] = {"-", "\\", "/", "-"};
  for (int i = 0; i < 4; ++i) {
    Hold(held[i]);
    Step(*menu);
    EXPECT_STREQ(menu->m_lines[0].value, spins[i]) << held[i];
    Release(held[i]);
  }
  EXPECT_EQ(gMenuKeyWait, 1);
  EXPECT_EQ(gKeys1[0], 38);
  // A skipped key held at the same time must not hide the one that can be captured.
  Hold('Q');
  Hold(kF5);
  Step(*menu);
  Release('Q');
  Release(kF5);
  EXPECT_EQ(gMenuKeyWait, 0);
  EXPECT_EQ(gKeys1[0], 'Q');
  EXPECT_STREQ(menu->m_lines[0].value, "Q");
  EXPECT_EQ(menu->m_line, 1);
}

TEST_F(ControlOptionsTest, AKeyTappedWithinOneStepIsCaptured) {
  auto menu = OpenKeys(2);
  Press(plat::VK_RETURN);
  Step(*menu);
  ASSERT_EQ(gMenuKeyWait, 1);
  Press('J');  // down and up before the menu's next step
  Step(*menu);
  EXPECT_EQ(gMenuKeyWait, 0);
  EXPECT_EQ(gKeys2[0], 'J');
  EXPECT_STREQ(menu->m_lines[0].value, "J");
}

TEST_F(ControlOptionsTest, AKeyOfTheOtherSetTakesTheOldKey) {
  auto menu = OpenKeys(1);
  for (int i = 0; i < 4; ++i) {
    Press(plat::VK_DOWN);
    Step(*menu);
  }
  ASSERT_EQ(menu->m_line, 4);  // ACTION1, Space
  Press(plat::VK_RETURN);
  Step(*menu);
  Hold('W');  // KEY2's UP
  Step(*menu);
  Release('W');
  EXPECT_EQ(gKeys1[4], 'W');
  EXPECT_EQ(gKeys2[0], plat::VK_SPACE);
  EXPECT_STREQ(menu->m_lines[4].value, "W");
  EXPECT_EQ(menu->m_line, 5);
  // The last key line leads to PREVIOUS MENU.
  Press(plat::VK_RETURN);
  Step(*menu);
  Hold('K');
  Step(*menu);
  Release('K');
  EXPECT_EQ(gKeys1[5], 'K');
  EXPECT_EQ(menu->m_line, 6);
  // And the menu reads the new keys at once.
  Hold('K');
  // Polled directly, without a menu step, so that the menu does not act on K.
  PollMenuControls();
  EXPECT_TRUE(MenuAction2(1));
  Release('K');
}

TEST_F(ControlOptionsTest, LeavingTheControlPagesStoresTheKeysAndSets) {
  // The text starts empty and the query's result is ignored, so a name not yet stored reads as "".
  const auto stored = [](const char* name) {
    std::string text;
    plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfigKey, name, &text);
    return text;
  };
  auto menu = OpenKeys(2);
  Press(plat::VK_RETURN);
  Step(*menu);
  Hold('Q');
  Step(*menu);
  Release('Q');
  ASSERT_EQ(gKeys2[0], 'Q');
  EXPECT_EQ(stored("KEY2U"), "");  // not while the page is up
  Choose(*menu, 6);
  EXPECT_EQ(menu->m_page, kMenuPageKeySet);
  // Keys are stored as decimal codes: 'Q' is 81.
  EXPECT_EQ(stored("KEY2U"), "81");
  Choose(*menu, 5);
  ASSERT_EQ(menu->m_page, kMenuPageControls);
  Choose(*menu, 2);
  // Player 1 still has KEY1, so JOY1 is free and comes next after KEY2.
  EXPECT_EQ(gPlayerControl[1], kControlJoy1);
  EXPECT_EQ(stored("PLAYER2CONTROL"), "KEY2");
  Choose(*menu, 4);
  EXPECT_EQ(menu->m_page, kMenuPageMain);
  EXPECT_EQ(stored("PLAYER2CONTROL"), "JOY1");
}

TEST(KeySwap, WithinASetAndBetweenSets) {
  struct Case {
    int set, line, key;
    std::uint8_t keys1[6], keys2[6];
    // Where a key moves in these cases, the first element is the line of KEY1 that took the old
    // key; -1 means no line changed.
    std::array<int, 2> swapped;
  };
  const Case cases[] = {
      // UP of KEY1 := its own DOWN: DOWN takes the old UP.
      {1, 0, 40, {40, 38, 37, 39, 32, 9}, {'W', 'S', 'A', 'D', 'M', 'N'}, {1, -1}},
      // The key the line already holds: nothing else moves.
      {1, 2, 37, {38, 40, 37, 39, 32, 9}, {'W', 'S', 'A', 'D', 'M', 'N'}, {-1, -1}},
      // KEY2's LEFT := KEY1's Space: KEY1's ACTION1 takes A.
      {2, 2, 32, {38, 40, 37, 39, 'A', 9}, {'W', 'S', 32, 'D', 'M', 'N'}, {4, -1}},
      // A key in neither set.
      {2, 5, 'P', {38, 40, 37, 39, 32, 9}, {'W', 'S', 'A', 'D', 'M', 'P'}, {-1, -1}},
  };
  for (const Case& c : cases) {
    // AssignKey changes the global tables in place, so each case starts from fresh ones.
    const std::uint8_t keys1[6] = {38, 40, 37, 39, 32, 9};
    const std::uint8_t keys2[6] = {'W', 'S', 'A', 'D', 'M', 'N'};
    std::memcpy(gKeys1, keys1, 6);
    std::memcpy(gKeys2, keys2, 6);
    EXPECT_EQ(AssignKey(c.set, c.line, c.key), c.swapped) << c.set << " " << c.line;
    EXPECT_EQ(std::memcmp(gKeys1, c.keys1, 6), 0) << c.set << " " << c.line;
    EXPECT_EQ(std::memcmp(gKeys2, c.keys2, 6), 0) << c.set << " " << c.line;
  }
  // A set holding the key twice gives up only its first.
  std::uint8_t twice[6] = {'X', 'X', 37, 39, 32, 9};
  std::memcpy(gKeys1, twice, 6);
  std::memcpy(gKeys2, "WSADMN", 6);
  EXPECT_EQ(AssignKey(2, 0, 'X'), (std::array<int, 2>{0, -1}));
  EXPECT_EQ(gKeys1[0], 'W');
  EXPECT_EQ(gKeys1[1], 'X');
  const std::uint8_t defaults1[6] = {38, 40, 37, 39, 32, 9};
  std::memcpy(gKeys1, defaults1, 6);
}

}  // namespace
