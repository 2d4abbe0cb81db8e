/*
 * Checks joystick reading by device number and the repeating PollTimer. Positions come from an
 * absent device, from an override, or from virtual pads that pass through SDL. SDL's joystick list
 * is shared by the whole process, so the tests using it skip when a pad is already there and
 * detach what they attached.
 */
#include "platform/joystick.h"
#include "platform/testing.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Joystick, AbsentDeviceReadsAtRestWithTheUsualRanges) {
  plat::JoystickCaps caps;
  // Filled with junk first, so the 0 below shows that a failing call still writes the structure.
  caps.buttons = 99;
  EXPECT_FALSE(plat::GetJoystickCaps(15, &caps));
  EXPECT_EQ(caps.xMax, 65535u);
  EXPECT_EQ(caps.buttons, 0);
  plat::JoystickPos pos;
  pos.buttons = 7;
  EXPECT_FALSE(plat::GetJoystickPos(15, &pos));
  // Half of 65535, rounded down: the stick at rest.
  EXPECT_EQ(pos.x, 32767u);
  EXPECT_EQ(pos.y, 32767u);
  EXPECT_EQ(pos.buttons, 0u);
  EXPECT_FALSE(plat::GetJoystickPos(-1, &pos));
  EXPECT_FALSE(plat::GetJoystickPos(1000, &pos));
}

TEST(Joystick, OverrideStandsInForTheDevice) {
  plat::SetJoystickOverride(14, plat::JoystickPos{1, 65535, 0x80000001u});
  plat::JoystickPos pos;
  EXPECT_TRUE(plat::GetJoystickPos(14, &pos));
  EXPECT_EQ(pos.x, 1u);
  EXPECT_EQ(pos.y, 65535u);
  EXPECT_EQ(pos.buttons, 0x80000001u);
  plat::SetJoystickOverride(14, std::nullopt);
  EXPECT_FALSE(plat::GetJoystickPos(14, &pos));
}

// A virtual SDL joystick goes the whole way through SDL.
TEST(Joystick, SdlDeviceAxesHatAndButtons) {
  plat::JoystickPos pos;
  plat::GetJoystickPos(0, &pos);  // brings SDL's joysticks up
  if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
  // Two axes, 40 buttons and one hat; that is more buttons than the 32-bit mask can hold.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 40, 1);
  ASSERT_EQ(index, 0) << SDL_GetError();
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_TRUE(j);
  SDL_JoystickSetVirtualAxis(j, 0, -32768);
  SDL_JoystickSetVirtualAxis(j, 1, 32767);
  SDL_JoystickSetVirtualButton(j, 0, 1);
  SDL_JoystickSetVirtualButton(j, 31, 1);
  SDL_JoystickSetVirtualButton(j, 35, 1);  // beyond 32: not reported

  plat::JoystickCaps caps;
  EXPECT_TRUE(plat::GetJoystickCaps(0, &caps));
  EXPECT_EQ(caps.buttons, 32);
  EXPECT_TRUE(plat::GetJoystickPos(0, &pos));
  // The signed axis is shifted up by 32768, so -32768 becomes 0 and 32767 becomes 65535.
  EXPECT_EQ(pos.x, 0u);
  EXPECT_EQ(pos.y, 65535u);
  // Button 0 gives bit 0 and button 31 the top bit; button 35 leaves no trace.
  EXPECT_EQ(pos.buttons, 0x80000001u);

  SDL_JoystickSetVirtualAxis(j, 0, 0);
  SDL_JoystickSetVirtualAxis(j, 1, 0);
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_UP);
  EXPECT_TRUE(plat::GetJoystickPos(0, &pos));
  // A centred axis of 0 becomes 32768, one more than the rest value of an absent device. The hat
  // pushed up takes y to 0 although its axis is centred.
  EXPECT_EQ(pos.x, 32768u);
  EXPECT_EQ(pos.y, 0u);

  SDL_JoystickClose(j);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(plat::GetJoystickPos(0, &pos));
  EXPECT_EQ(pos.buttons, 0u);
}

// SDL numbers its joysticks afresh when one goes; the devices do not.
TEST(Joystick, ADeviceKeepsItsPadWhenAnEarlierOneIsPulledOut) {
  plat::JoystickPos pos;
  plat::GetJoystickPos(0, &pos);
  if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
  // Holds down one button per pad, so the mask tells which pad answered: button 0 reads as 1,
  // button 1 as 2, button 2 as 4.
  const auto plug = [](int button) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    SDL_Joystick* j = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualButton(j, button, 1);
    return j;
  };
  // Gives -1 for an absent device. It also refills the shared pos, which the check after the
  // unplugging reads.
  const auto buttonsOf = [&pos](int device) {
    return plat::GetJoystickPos(device, &pos) ? static_cast<int>(pos.buttons) : -1;
  };
  SDL_Joystick* first = plug(0);
  SDL_Joystick* second = plug(1);
  ASSERT_TRUE(first && second) << SDL_GetError();
  EXPECT_EQ(buttonsOf(0), 1);
  EXPECT_EQ(buttonsOf(1), 2);
  SDL_JoystickClose(first);
  SDL_JoystickDetachVirtual(0);
  EXPECT_EQ(buttonsOf(0), -1);
  EXPECT_EQ(pos.buttons, 0u);
  // The second pad is now at SDL's index 0 but must still answer as device 1.
  EXPECT_EQ(buttonsOf(1), 2);
  // Plugged in again (SDL's second now), it is device 0 once more.
  SDL_Joystick* again = plug(2);
  EXPECT_EQ(buttonsOf(0), 4);
  EXPECT_EQ(buttonsOf(1), 2);

  SDL_JoystickClose(again);
  SDL_JoystickClose(second);
  // The higher index goes first, because removing 0 would renumber the other.
  SDL_JoystickDetachVirtual(1);
  SDL_JoystickDetachVirtual(0);
  EXPECT_EQ(buttonsOf(0), -1);
  EXPECT_EQ(buttonsOf(1), -1);
}

TEST(PollTimer, CallsUntilStopped) {
  plat::PollTimer timer;
  // Atomic, since the callback may run on another thread than the test.
  std::atomic<int> calls{0};
  ASSERT_TRUE(timer.Start(1, [&] { ++calls; }));
  // A second Start is refused while the timer runs, and the first callback stays in place: the
  // count below still rises.
  EXPECT_FALSE(timer.Start(1, [] {}));
  // Leaves at the third call, or gives up after 5000 short delays instead of hanging.
  for (int i = 0; i < 5000 && calls < 3; ++i) SDL_Delay(1);
  timer.Stop();
  EXPECT_GE(calls.load(), 3);
  EXPECT_FALSE(timer.Running());
  // Read after Stop has returned, so a callback still arriving later would change the count.
  const int after = calls;
  SDL_Delay(5);
  EXPECT_EQ(calls.load(), after);
}

}  // namespace
