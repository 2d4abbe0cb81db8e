/*
 * Tests the state of keys and mouse buttons and the ring of typed characters. The Record calls
 * feed the state, and IsKeyDown, GetKeyPressCount and GetTypedChar read it. IsKeyDown is more than
 * a query: it marks a tap as read, and the next ReleaseReadTaps then lets that tap go. Held flags,
 * press counts and typed characters each have a clearing call of their own. The state is shared
 * between tests, so each one starts with FlushInput(0).
 */
#include "input/keyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/window.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { FlushInput(0); }
};

TEST_F(Keyboard, HeldKeyCountsOnePressAndRepeatsAddNone) {
  RecordKeyDown(plat::VK_LEFT, false);
  // The second argument marks an auto-repeat. The repeat flag, not the held state, decides whether
  // a press is counted.
  for (int i = 0; i < 50; ++i) RecordKeyDown(plat::VK_LEFT, true);
  EXPECT_EQ(IsKeyDown(plat::VK_LEFT), 1);
  EXPECT_EQ(GetKeyPressCount(plat::VK_LEFT), 1);
  RecordKeyUp(plat::VK_LEFT);
  EXPECT_EQ(IsKeyDown(plat::VK_LEFT), 0);
  EXPECT_EQ(GetKeyPressCount(plat::VK_LEFT), 1);
}

TEST_F(Keyboard, PressCountWrapsFrom127ToOneButMouseButtonsDoNot) {
  for (int i = 0; i < 127; ++i) RecordKeyDown('A', false);
  EXPECT_EQ(GetKeyPressCount('A'), 127);
  RecordKeyDown('A', false);
  // The 128th press gives 1 and not 0, so a key that was just pressed does not read as unpressed.
  EXPECT_EQ(GetKeyPressCount('A'), 1);
  for (int i = 0; i < 130; ++i) RecordMouseButtonDown(plat::VK_LBUTTON);
  EXPECT_EQ(GetKeyPressCount(plat::VK_LBUTTON), 130);
  EXPECT_EQ(IsKeyDown(plat::VK_LBUTTON), 1);
  RecordMouseButtonUp(plat::VK_LBUTTON);
  EXPECT_EQ(IsKeyDown(plat::VK_LBUTTON), 0);
}

// ReleaseReadTaps stands for the start of the next frame tick.
TEST_F(Keyboard, ATapShorterThanAFrameReadsHeldThroughTheFrameThatFirstReadsIt) {
  RecordKeyDown('T', false);
  RecordKeyUp('T');
  // The tap has not been read yet, so it is kept and a frame that skips the keys does not lose it.
  ReleaseReadTaps();  // a frame that did not read the keys
  EXPECT_EQ(IsKeyDown('T'), 1);
  EXPECT_EQ(IsKeyDown('T'), 1);  // read twice in one frame
  // Now the tap has been read, so it is let go. Its press count stays.
  ReleaseReadTaps();
  EXPECT_EQ(IsKeyDown('T'), 0);
  EXPECT_EQ(GetKeyPressCount('T'), 1);

  // Tapped twice between two frames: held once, two presses.
  RecordKeyDown('T', false);
  RecordKeyUp('T');
  RecordKeyDown('T', false);
  RecordKeyUp('T');
  EXPECT_EQ(IsKeyDown('T'), 1);
  // One press from the first tap and two from these.
  EXPECT_EQ(GetKeyPressCount('T'), 3);
  ReleaseReadTaps();
  EXPECT_EQ(IsKeyDown('T'), 0);

  // The mouse buttons alike.
  RecordMouseButtonDown(plat::VK_LBUTTON);
  RecordMouseButtonUp(plat::VK_LBUTTON);
  EXPECT_EQ(IsKeyDown(plat::VK_LBUTTON), 1);
  ReleaseReadTaps();
  EXPECT_EQ(IsKeyDown(plat::VK_LBUTTON), 0);

  // A clearing forgets a tap still kept down.
  RecordKeyDown('C', false);
  RecordKeyUp('C');
  ClearKeysDown();
  EXPECT_EQ(IsKeyDown('C'), 0);
}

TEST_F(Keyboard, AKeyReadWhileHeldGoesUpWithItsKeyUp) {
  RecordKeyDown('H', false);
  EXPECT_EQ(IsKeyDown('H'), 1);
  // The key has not come up, so it is no tap and stays held.
  ReleaseReadTaps();
  EXPECT_EQ(IsKeyDown('H'), 1);
  // The key was already read as held, so its key-up takes effect at once.
  RecordKeyUp('H');
  EXPECT_EQ(IsKeyDown('H'), 0);
  // Set again by auto-repeat after a clearing, it is no tap to keep.
  RecordKeyDown('H', false);
  EXPECT_EQ(IsKeyDown('H'), 1);
  ClearKeysDown();
  // Sets the held flag without a new press, so the key-up ends it even though nobody has read it
  // since.
  RecordKeyDown('H', true);
  RecordKeyUp('H');
  EXPECT_EQ(IsKeyDown('H'), 0);
}

TEST_F(Keyboard, AMouseButtonStaysHeldThroughTheClearingOfTheHeldFlags) {
  RecordMouseButtonDown(plat::VK_LBUTTON);
  // Clears the flag behind IsKeyDown, while IsMouseButtonHeld keeps a state of its own until the
  // button comes up.
  FlushInput(0);
  EXPECT_EQ(IsKeyDown(plat::VK_LBUTTON), 0);
  EXPECT_EQ(IsMouseButtonHeld(plat::VK_LBUTTON), 1);
  EXPECT_EQ(IsMouseButtonHeld(plat::VK_RBUTTON), 0);
  RecordMouseButtonUp(plat::VK_LBUTTON);
  EXPECT_EQ(IsMouseButtonHeld(plat::VK_LBUTTON), 0);
  RecordKeyDown('M', false);
  EXPECT_EQ(IsMouseButtonHeld('M'), 0);
}

TEST_F(Keyboard, CodesAbove255IndexByTheirLowByte) {
  // 0x100 + 'Q' has the low byte 'Q', so both codes share one slot.
  RecordKeyDown(0x100 + 'Q', false);
  EXPECT_EQ(IsKeyDown('Q'), 1);
  EXPECT_EQ(GetKeyPressCount(0x200 + 'Q'), 1);
}

TEST_F(Keyboard, ClearingHeldAndCountsSeparately) {
  RecordKeyDown('B', false);
  ClearKeysDown();
  EXPECT_EQ(IsKeyDown('B'), 0);
  EXPECT_EQ(GetKeyPressCount('B'), 1);
  ClearKeyPressCounts();
  EXPECT_EQ(GetKeyPressCount('B'), 0);
}

TEST_F(Keyboard, RingHoldsFifteenCharactersInOrder) {
  EXPECT_EQ(HasTypedChar(), 0);
  EXPECT_EQ(GetTypedChar(), 0);
  for (int round = 0; round < 3; ++round) {  // the indexes wrap
    // Sixteen characters are offered. The last, 'p', is dropped, and the oldest, 'a', is kept.
    for (int i = 0; i < 16; ++i) RecordTypedChar(static_cast<char>('a' + i));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(GetTypedChar(), 'a' + i);
    EXPECT_EQ(HasTypedChar(), 0);
    EXPECT_EQ(GetTypedChar(), 0);
  }
  RecordTypedChar('\x80');
  // Left unread, so that ClearTypedChars has something to drop.
  RecordTypedChar(8);
  EXPECT_EQ(GetTypedChar(), '\x80');
  ClearTypedChars();
  EXPECT_EQ(HasTypedChar(), 0);
}

TEST_F(Keyboard, FlushDropsQueuedKeyMessagesOfTheMainWindow) {
  std::string error;
  ASSERT_TRUE(plat::InitVideo(&error)) << error;
  // The window procedures capture nothing, so they count in statics. These are set to zero again
  // on entry, in case the test runs more than once in a process.
  static int keyMessages = 0;
  keyMessages = 0;
  const auto proc = [](plat::HWND, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    if (m >= plat::WM_KEYDOWN && m <= plat::WM_KEYLAST) ++keyMessages;
    return 0;
  };
  ASSERT_NE(plat::CreateMainWindow({"Zembrak", 640, 480, false}, proc), 0u);
  static int posted = 0;
  posted = 0;
  const plat::HWND hidden =
      plat::CreateMessageWindow([](plat::HWND, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        posted += m == plat::WM_KEYUP;
        return 0;
      });
  RecordKeyDown('X', false);
  // The main window gets two kinds of waiting input: a key-up in SDL's own queue and a WM_CHAR
  // already posted. The flush must drop both.
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_x;
  SDL_PushEvent(&e);
  plat::PostMessage(plat::MainWindow(), plat::WM_CHAR, 'x', 0);
  plat::PostMessage(hidden, plat::WM_KEYUP, 'X', 0);  // another window's: kept
  FlushInput(1);
  EXPECT_EQ(IsKeyDown('X'), 0);
  EXPECT_EQ(GetKeyPressCount('X'), 0);
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  EXPECT_EQ(keyMessages, 0);
  // The flush goes by window as well as by message, so the hidden window still gets its key-up.
  EXPECT_EQ(posted, 1);
  plat::DestroyWindow(hidden);
  plat::ShutdownVideo();
}

}  // namespace
