/*
 * Tests how joystick readings become held flags and press counts. Read sets the state of a pretend
 * device and has PollNow take one reading, which finds new presses by comparing with the reading
 * before. Dispatch then pumps the message queue, and that hand-over updates what IsDown and
 * GetPressCount return. Inputs 0 to 3 are stick up, down, left and right, and 4 to 35 are buttons
 * 1 to 32. The stress test runs the two halves on two threads.
 */
#include "input/joystick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/joystick.h"
#include "platform/testing.h"

namespace {

constexpr int kFakeDevice = 12;

class Joystick : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetJoystickOverride(kFakeDevice, plat::JoystickPos{});
    m_joy = std::make_unique<CJoystick>(0, kFakeDevice);
    m_joy->Suspend();  // readings are taken by hand
  }
  void TearDown() override {
    // The joystick goes first, while its device still has readings.
    m_joy.reset();
    plat::SetJoystickOverride(kFakeDevice, std::nullopt);
  }
  static void Dispatch() {
    plat::Message m;
    while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  }
  // Leaves the hand-over to the caller, so a test can stack several readings before one Dispatch.
  void Read(std::uint32_t buttons, std::uint32_t x = 32767, std::uint32_t y = 32767) {
    plat::SetJoystickOverride(kFakeDevice, plat::JoystickPos{x, y, buttons});
    m_joy->PollNow();
  }
  std::unique_ptr<CJoystick> m_joy;
};

TEST_F(Joystick, ThresholdsLieAQuarterOfTheRangeFromTheCentre) {
  const auto t = m_joy->GetThresholds();
  // The centre is 32767 and a quarter of the range 16383, which gives 32767 - 16383 = 16384 and
  // 32767 + 16383 = 49150. A value equal to its threshold does not count as down yet; the rows
  // below try both sides.
  EXPECT_EQ(t.up, 16384u);
  EXPECT_EQ(t.down, 49150u);
  EXPECT_EQ(t.left, 16384u);
  EXPECT_EQ(t.right, 49150u);
  struct Case {
    std::uint32_t x, y;
    int input;
    int down;
  } cases[] = {
      {32767, 16384, 0, 0}, {32767, 16383, 0, 1}, {32767, 49150, 1, 0}, {32767, 49151, 1, 1},
      {16384, 32767, 2, 0}, {16383, 32767, 2, 1}, {49150, 32767, 3, 0}, {49151, 32767, 3, 1},
  };
  for (const Case& c : cases) {
    Read(0, c.x, c.y);
    Dispatch();
    EXPECT_EQ(m_joy->IsDown(c.input), c.down) << c.x << "," << c.y;
  }
}

TEST_F(Joystick, HeldButtonCountsOncePressedAgainCountsAgain) {
  for (int i = 0; i < 10; ++i) Read(1);
  Dispatch();
  EXPECT_EQ(m_joy->IsDown(4), 1);
  EXPECT_EQ(m_joy->GetPressCount(4), 1);
  Read(0);
  Read(1);  // released and pressed between two frames
  Dispatch();
  // Presses are found as readings are taken, so one hand-over brings the second press although the
  // button looks held before and after.
  EXPECT_EQ(m_joy->GetPressCount(4), 2);
  // Bit 31 is button 32, input 4 + 31 = 35.
  Read(1u << 31);
  Dispatch();
  EXPECT_EQ(m_joy->IsDown(35), 1);  // button 32 reads down too
  EXPECT_EQ(m_joy->IsDown(4), 0);
}

TEST_F(Joystick, ReadingsReachTheMainThreadOnlyByTheHandOver) {
  Read(1);
  EXPECT_EQ(m_joy->IsDown(4), 0);
  EXPECT_EQ(m_joy->GetPressCount(4), 0);
  Dispatch();
  EXPECT_EQ(m_joy->IsDown(4), 1);
}

TEST_F(Joystick, InputsOutsideTheThirtySixReadZero) {
  Read(0xFFFFFFFFu, 0, 0);
  Dispatch();
  // -1 has the low byte 255, which also lies past input 35.
  for (int input : {36, 200, 255, -1}) {
    EXPECT_EQ(m_joy->IsDown(input), 0) << input;
    EXPECT_EQ(m_joy->GetPressCount(input), 0) << input;
  }
  EXPECT_EQ(m_joy->IsDown(256 + 4), 1);  // the low byte counts
}

TEST_F(Joystick, ResetKeepsTheRawStateUnlessAll) {
  Read(1);
  Dispatch();
  // Clears held flags and counts but keeps the last raw reading, so a button still down is not
  // taken for a new press.
  m_joy->Reset(0);
  EXPECT_EQ(m_joy->IsDown(4), 0);
  EXPECT_EQ(m_joy->GetPressCount(4), 0);
  Read(1);
  Dispatch();
  EXPECT_EQ(m_joy->GetPressCount(4), 0);  // held through the reset: no new press
  EXPECT_EQ(m_joy->IsDown(4), 1);
  // Forgets the raw reading too, so the same held button counts as pressed again.
  m_joy->Reset(1);
  Read(1);
  Dispatch();
  EXPECT_EQ(m_joy->GetPressCount(4), 1);
  m_joy->ClearPresses(0);
  EXPECT_EQ(m_joy->GetPressCount(4), 0);
  EXPECT_EQ(m_joy->IsDown(4), 1);
}

TEST_F(Joystick, PendingPressesSurviveAReset) {
  Read(0);
  Read(1);
  // The press has been found but still waits for its hand-over, out of reach of the reset.
  m_joy->Reset(0);
  Dispatch();
  EXPECT_EQ(m_joy->GetPressCount(4), 1);
}

TEST_F(Joystick, SuspendedJoystickCountsNothing) {
  EXPECT_FALSE(m_joy->IsPolling());
  // The device changes but no PollNow follows, so there is no reading to hand over.
  plat::SetJoystickOverride(kFakeDevice, plat::JoystickPos{32767, 32767, 1});
  Dispatch();
  EXPECT_EQ(m_joy->GetPressCount(4), 0);
  m_joy->Resume();
  EXPECT_TRUE(m_joy->IsPolling());
  m_joy->Suspend();
  EXPECT_FALSE(m_joy->IsPolling());
}

TEST(JoystickAbsent, ReadsCentredWithNothingDown) {
  CJoystick joy(0, 11);
  joy.PollNow();
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  for (int i = 0; i < kJoystickInputs; ++i) {
    EXPECT_EQ(joy.IsDown(i), 0);
    EXPECT_EQ(joy.GetPressCount(i), 0);
  }
}

TEST(JoystickAbsent, MessagesLeftForADestroyedJoystickAreHarmless) {
  auto joy = std::make_unique<CJoystick>(0, 11);
  joy->Suspend();
  joy->PollNow();
  // The message from PollNow outlives its joystick, and dispatching it must not touch the deleted
  // object.
  joy.reset();
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
}

// The timer thread reads while the main thread takes the hand-overs and
// clears its counts now and then: every press the thread saw arrives once.
TEST_F(Joystick, HandOverUnderStressLosesAndDoublesNoPress) {
  constexpr int kPresses = 20000;
  std::atomic<bool> done{false};
  std::thread poller([&] {
    for (int i = 0; i < kPresses; ++i) {
      // Buttons 1 and 3, inputs 4 and 6, go down and up once a round, so each total must come to
      // exactly 20000.
      Read(0b101);
      Read(0);
      if (i % 97 == 0) std::this_thread::yield();
    }
    done = true;
  });
  long taken1 = 0, taken3 = 0;
  int rounds = 0;
  while (!done) {
    Dispatch();
    if (++rounds % 7 == 0) {
      // Counts change on this thread, during Dispatch, so no press can slip in between reading and
      // clearing them.
      taken1 += m_joy->GetPressCount(4);
      taken3 += m_joy->GetPressCount(6);
      m_joy->ClearPresses(0);
    }
  }
  poller.join();
  // Takes what the thread handed over after the loop's last Dispatch.
  Dispatch();
  taken1 += m_joy->GetPressCount(4);
  taken3 += m_joy->GetPressCount(6);
  EXPECT_EQ(taken1, kPresses);
  EXPECT_EQ(taken3, kPresses);
  EXPECT_GT(rounds, 1);
  EXPECT_EQ(m_joy->IsDown(4), 0);
}

}  // namespace
