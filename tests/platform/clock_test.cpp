/*
 * Checks the millisecond clock in both modes: the fake one moves only by explicit advances and
 * sleeps, the real one by itself. The mode is shared by the whole process, so tests using the fake
 * clock switch it off again.
 */
#include "platform/clock.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Turns the real clock back on even when a test is left early.
struct FakeClock {
  FakeClock() { plat::SetFakeClock(true); }
  ~FakeClock() { plat::SetFakeClock(false); }
};

TEST(Clock, TheFakeClockMovesOnlyWhenTold) {
  FakeClock fake;
  EXPECT_TRUE(plat::IsFakeClock());
  EXPECT_EQ(plat::GetTickMs(), 0u);
  plat::AdvanceFakeClock(15);
  EXPECT_EQ(plat::GetTickMs(), 15u);
  plat::SleepMs(100);
  EXPECT_EQ(plat::GetTickMs(), 115u);
  plat::SleepMs(0);
  EXPECT_EQ(plat::GetTickMs(), 115u);

  // It wraps at 2^32 as the real clock does.
  plat::SetFakeTime(0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10.
  plat::AdvanceFakeClock(0x20);
  EXPECT_EQ(plat::GetTickMs(), 0x10u);

  // Setting it again restarts it at zero.
  plat::SetFakeClock(true);
  EXPECT_EQ(plat::GetTickMs(), 0u);
}

TEST(Clock, TheFakeClockCountsEveryAdvanceFromAnyThread) {
  FakeClock fake;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 1000; ++i) plat::AdvanceFakeClock(1);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(plat::GetTickMs(), 4000u);
}

TEST(Clock, TheRealClockNeverRunsBackwards) {
  plat::SetFakeClock(false);
  EXPECT_FALSE(plat::IsFakeClock());
  std::uint32_t first = plat::GetTickMs();
  plat::SleepMs(2);
  // The unsigned difference stays right across a wrap.
  EXPECT_GE(static_cast<std::uint32_t>(plat::GetTickMs() - first), 2u);
}

}  // namespace
