/*
 * Checks a fixed pool of millisecond stopwatches against a fake clock, which the fixture turns on
 * before each test and off after it so that elapsed times are exact numbers. The tests cover
 * handing out and freeing slots, timing from construction or from a restart, indexes out of range
 * and a tick count that wraps.
 */
#include "base/timerset.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/testing.h"

namespace {

class TimerSetTest : public testing::Test {
 protected:
  TimerSetTest() { plat::SetFakeClock(true); }
  ~TimerSetTest() override { plat::SetFakeClock(false); }
};

TEST_F(TimerSetTest, AllocatesTheLowestFreeStopwatch) {
  CTimerSet timers;
  int a = timers.Allocate();
  int b = timers.Allocate();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  timers.Free(a);
  EXPECT_EQ(timers.Allocate(), a);
  // Slots 0 and 1 are taken again, so this drains the rest and the next call finds the set full.
  for (int i = 2; i < CTimerSet::kCount; ++i) EXPECT_EQ(timers.Allocate(), i);
  EXPECT_EQ(timers.Allocate(), -1);
}

TEST_F(TimerSetTest, MeasuresFromTheLastRestart) {
  plat::SetFakeTime(1000);
  CTimerSet timers;
  plat::AdvanceFakeClock(50);
  int t = timers.Allocate();
  EXPECT_EQ(timers.Elapsed(t), 50);  // a new stopwatch runs from construction
  timers.Restart(t);
  plat::SleepMs(16);
  EXPECT_EQ(timers.Elapsed(t), 16);

  timers.Free(t);
  EXPECT_EQ(timers.Elapsed(t), 0);
  plat::AdvanceFakeClock(100);
  EXPECT_EQ(timers.Elapsed(t), 0);
  timers.Restart(t);  // ignored while free
  EXPECT_EQ(timers.Allocate(), t);
  // 16 ms slept plus 100 ms advanced.
  EXPECT_EQ(timers.Elapsed(t), 116);  // from the restart before it was freed
}

TEST_F(TimerSetTest, ABadIndexIsIgnored) {
  CTimerSet timers;
  for (int i : {-1, 100, 1000}) {
    timers.Free(i);
    timers.Restart(i);
    EXPECT_EQ(timers.Elapsed(i), 0);
  }
}

TEST_F(TimerSetTest, AClockThatWrapsMeasuresTheTrueInterval) {
  plat::SetFakeTime(0xFFFFFF00u);
  CTimerSet timers;
  int t = timers.Allocate();
  timers.Restart(t);
  plat::AdvanceFakeClock(0x200);
  // The tick count now lies below the start value.
  EXPECT_EQ(plat::GetTickMs(), 0x100u);
  EXPECT_EQ(timers.Elapsed(t), 0x200);
}

}  // namespace
