// The time of day that seeds the selection, and its fake for repeatable runs.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/testing.h"

namespace {

TEST(TimeOfDay, IsTheRealTimeUnlessAFakeIsSet) {
  const std::int64_t now = plat::GetTimeOfDaySeconds();
  EXPECT_GT(now, 1600000000);  // after 2020
  plat::SetFakeTimeOfDay(77);
  EXPECT_EQ(plat::GetTimeOfDaySeconds(), 77);
  plat::SetFakeClock(true);
  plat::AdvanceFakeClock(5000);
  EXPECT_EQ(plat::GetTimeOfDaySeconds(), 77);  // it does not run with the fake clock
  plat::SetFakeClock(false);
  plat::ClearFakeTimeOfDay();
  EXPECT_GE(plat::GetTimeOfDaySeconds(), now);
}

}  // namespace
