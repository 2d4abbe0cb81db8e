/*
 * Tests how key and joystick input is gathered into action maps, packed into input records and
 * offered to the menus. A test makes input with the Record calls or Joy, polls a map and then
 * reads it; in Get, a second argument of 1 asks for the held state and 0 for the number of
 * presses. Key state, joystick pointers, player settings and the menu map are globals, so the
 * fixture sets them up before each test. Counts last until a reset and a tap until
 * ReleaseReadTaps, so the order of calls decides what a poll sees.
 */
#include "input/controls.h"

#include <gtest/gtest.h>

#include <memory>

#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/joystick.h"
#include "platform/keys.h"
#include "platform/testing.h"

namespace {

constexpr int kFakeDevice = 13;

// Settings, maps and joysticks as start-up leaves them, on a joystick whose
// readings the test sets.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    FlushInput(0);
    plat::SetJoystickOverride(kFakeDevice, plat::JoystickPos{});
    m_joystick = std::make_unique<CJoystick>(0, kFakeDevice);
    // Stops the joystick's own polling, so readings come from the PollNow in Joy.
    m_joystick->Suspend();
    gJoystick1 = m_joystick.get();
    gJoystick2 = nullptr;
    gPlayerControl[0] = kControlKey1;
    gPlayerControl[1] = kControlKey2;
    m_menu = std::make_unique<CControls>();
    gMenuControls = m_menu.get();
    // Comes last, since it binds from the control sets, joystick pointers and menu map set above.
    BindMenuControls();
  }
  // The globals are cleared before the objects they point to go away, and the joystick goes before
  // its readings do.
  void TearDown() override {
    gMenuControls = nullptr;
    gJoystick1 = nullptr;
    m_joystick.reset();
    plat::SetJoystickOverride(kFakeDevice, std::nullopt);
  }
  // One reading of the joystick, handed over as the message loop does.
  void Joy(std::uint32_t buttons, std::uint32_t x = 32767, std::uint32_t y = 32767) {
    plat::SetJoystickOverride(kFakeDevice, plat::JoystickPos{x, y, buttons});
    // PollNow leaves the reading in the message queue. The loop below delivers it, so the counts
    // are up to date when Joy returns.
    m_joystick->PollNow();
    plat::Message m;
    while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  }
  static void Tap(unsigned vk) {
    RecordKeyDown(vk, false);
    RecordKeyUp(vk);
  }

  std::unique_ptr<CJoystick> m_joystick;
  std::unique_ptr<CControls> m_menu;
};

TEST_F(Controls, BindOutsideTheThirtyActionsChangesNothing) {
  CControls map;
  map.Bind(30, 'A', nullptr);
  map.Bind(-1, 'A', nullptr);
  RecordKeyDown('A', false);
  map.Poll();
  for (int a = 0; a < kControlActions; ++a) EXPECT_EQ(map.GetAction(a).bound, 0);
  EXPECT_EQ(map.Get(30, 1), 0);
  EXPECT_EQ(map.Get(-1, 0), 0);
}

TEST_F(Controls, HeldFromBeforeReadsZeroPressesATapReadsHeldForOneFrame) {
  CControls map;
  BindPlayerControls(&map, 0);
  RecordKeyDown(plat::VK_UP, false);
  map.Poll();
  // Clears the press but not the held flag, as the key has not come up since.
  map.Reset();
  map.Poll();
  EXPECT_EQ(map.Get(kActionUp, 1), 1);
  EXPECT_EQ(map.Get(kActionUp, 0), 0);
  // Down and up between two frames: the frame after sees it held, once.
  Tap(plat::VK_SPACE);
  map.Poll();
  EXPECT_EQ(map.Get(kActionFire1, 1), 1);
  EXPECT_EQ(map.Get(kActionFire1, 0), 1);
  map.Reset();
  // Stands for the start of the next frame and lets go of the tap that the last poll read.
  ReleaseReadTaps();
  map.Poll();
  EXPECT_EQ(map.Get(kActionFire1, 1), 0);
  EXPECT_EQ(map.Get(kActionFire1, 0), 0);
}

TEST_F(Controls, RecordBytesFollowTheirOrderRightDownLeftUp) {
  CControls map;
  BindPlayerControls(&map, 1);  // W S A D M N
  RecordKeyDown('D', false);
  Tap('A');
  Tap('A');
  Tap('N');
  map.Poll();
  InputRecord r;
  // Old contents in a byte that keys do not feed. It must read 0 after the fill, so a record can
  // be used again without clearing.
  r[kInputButton5] = 0x55;
  FillInputRecord(map, r);
  // The top bit is the held flag and the low seven bits count presses: 0x81 is held with one
  // press, 0x82 held with two.
  EXPECT_EQ(r[kInputRight], 0x81);
  EXPECT_EQ(r[kInputLeft], 0x82);  // taps read held in the frame after them
  EXPECT_EQ(r[kInputDown], 0);
  EXPECT_EQ(r[kInputUp], 0);
  EXPECT_EQ(r[kInputAction2], 0x81);
  for (int i = kInputButton3; i <= kInputButton6; ++i) EXPECT_EQ(r[i], 0) << i;  // keys have none
  EXPECT_TRUE(r.Held(kInputRight));
  EXPECT_EQ(r.Presses(kInputLeft), 2);
}

TEST_F(Controls, JoystickPlayerFillsButtonsThreeToSixAndSaturatesAt127) {
  gPlayerControl[0] = kControlJoy1;
  CControls map;
  BindPlayerControls(&map, 0);
  // Button 6 (bit 5) pressed 200 times, button 3 held, stick left.
  for (int i = 0; i < 200; ++i) {
    Joy(1u << 5);
    Joy(0);
  }
  Joy(1u << 2, 0);
  map.Poll();
  InputRecord r;
  FillInputRecord(map, r);
  // 200 is cut to 127, the most that seven bits hold. Uncut it would be 0xC8, which reads as held
  // with 72 presses.
  EXPECT_EQ(r[kInputButton6], 127);  // never spills into the held bit
  EXPECT_EQ(r[kInputButton3], 0x81);
  EXPECT_EQ(r[kInputLeft], 0x81);
  EXPECT_EQ(MakeInputByte(true, 500), 0xFF);
  EXPECT_EQ(MakeInputByte(false, -3), 0);
}

TEST_F(Controls, ResetOfOneMapClearsTheKeyCountsOfTheOther) {
  CControls p1, p2;
  BindPlayerControls(&p1, 0);
  BindPlayerControls(&p2, 1);
  Tap(plat::VK_RIGHT);
  p1.Poll();
  // Key counts belong to the keyboard and not to a map, so both maps must be polled before either
  // is reset.
  p2.Reset();
  p1.Poll();
  EXPECT_EQ(p1.Get(kActionRight, 0), 0);
}

TEST_F(Controls, ResetClearsOnlyTheFirstBoundJoystick) {
  CControls map;
  map.Bind(0, 'A', nullptr);
  // Input 4 is button 1, after the four stick directions. The joystick sits behind a key in the
  // bindings, and the reset still reaches it.
  map.Bind(1, 4, m_joystick.get());
  Joy(1);
  Joy(0);
  EXPECT_EQ(m_joystick->GetPressCount(4), 1);
  map.Reset();
  EXPECT_EQ(m_joystick->GetPressCount(4), 0);
}

TEST_F(Controls, BothPlayersSteerTheMenuAndShareEnterAndEscape) {
  PollMenuControls();
  EXPECT_EQ(AnyMenuInput(0), 0);
  Tap(plat::VK_LEFT);  // player 1
  Tap('D');            // player 2's right
  RecordKeyDown('W', false);
  PollMenuControls();
  EXPECT_EQ(MenuLeft(0), 1);
  EXPECT_EQ(MenuRight(0), 1);
  EXPECT_EQ(MenuUp(1), 1);
  EXPECT_EQ(MenuDown(0), 0);
  EXPECT_EQ(MenuStart(0), 0);  // keyboards have none
  Tap(plat::VK_RETURN);
  Tap(plat::VK_ESCAPE);
  PollMenuControls();
  EXPECT_EQ(MenuEnter(0), 1);
  EXPECT_EQ(MenuEscape(0), 1);
  ResetMenuControls();
  PollMenuControls();
  EXPECT_EQ(AnyMenuInput(2), 0);
  EXPECT_EQ(AnyMenuInput(1), 1);  // W is still held
  EXPECT_EQ(AnyMenuInput(3), 1);
}

TEST_F(Controls, JoystickMenuPlayerHasStickButtonsAndStart) {
  // Buttons are numbered from input 4, so button 12 is 4 + 11 = 15, and bit 11 of the reading
  // below presses it.
  gJoy1[1 + 10] = 15;  // START on button 12
  gPlayerControl[1] = kControlJoy1;
  BindMenuControls();
  Joy((1u << 11) | (1u << 0), 32767, 0);
  PollMenuControls();
  EXPECT_EQ(MenuUp(1), 1);
  EXPECT_EQ(MenuStart(0), 1);
  EXPECT_EQ(MenuAction1(0), 1);
  EXPECT_EQ(MenuAction2(0), 0);
  // Leaves input 13, button 10, for the tests that follow, as SetUp does not touch gJoy1.
  gJoy1[1 + 10] = 13;
  // A joystick set without its joystick binds nothing.
  gPlayerControl[1] = kControlJoy2;
  BindMenuControls();
  PollMenuControls();
  EXPECT_EQ(MenuUp(1), 0);
}

TEST_F(Controls, MenuQueriesWithoutAMenuMapAreZero) {
  gMenuControls = nullptr;
  EXPECT_EQ(MenuEnter(0), 0);
  EXPECT_EQ(AnyMenuInput(0), 0);
  // Neither call has a result to check; the test passes when both return without a map.
  PollMenuControls();
  ResetMenuControls();
}

TEST(ControlSettings, TextsMapToSetsWithoutRegardToCase) {
  EXPECT_EQ(ControlSetFromText("joy1", kControlKey2), kControlJoy1);
  EXPECT_EQ(ControlSetFromText("Key2", kControlKey1), kControlKey2);
  // An unknown or null text gives back the default from the second argument.
  EXPECT_EQ(ControlSetFromText("JOY3", kControlKey2), kControlKey2);
  EXPECT_EQ(ControlSetFromText(nullptr, kControlJoy2), kControlJoy2);
  EXPECT_STREQ(ControlSetText(kControlJoy2, 0), "JOY2");
  // 7 is no control set, so the player number picks the text.
  EXPECT_STREQ(ControlSetText(7, 0), "KEY1");
  EXPECT_STREQ(ControlSetText(7, 1), "KEY2");
}

}  // namespace
