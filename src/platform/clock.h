// The millisecond clock and sleeping. A fake clock stands in for both in
// tests and in the headless driver: while it is on, time moves only when told
// to or when something sleeps.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start; wraps at 2^32.
std::uint32_t GetTickMs();
// Gives up the processor for at least ms milliseconds (0: only yields).
void SleepMs(std::uint32_t ms);

// Switching the fake clock on starts it at 0; switching it off returns to
// the real clock. SleepMs then advances it instead of sleeping. Safe from any
// thread.
void SetFakeClock(bool on);
bool IsFakeClock();
void AdvanceFakeClock(std::uint32_t ms);
void SetFakeTime(std::uint32_t ms);

// The time of day in seconds since 1970, as a clock seed; while a fake time
// of day is set it gives that, unchanging.
std::int64_t GetTimeOfDaySeconds();
void SetFakeTimeOfDay(std::int64_t seconds);
void ClearFakeTimeOfDay();

}  // namespace plat
