// The millisecond clock and sleeping. A fake clock (platform/testing.h)
// stands in for both in tests and in the headless driver: while it is on,
// time moves only when told to or when something sleeps.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start; wraps at 2^32.
std::uint32_t GetTickMs();
// Gives up the processor for at least ms milliseconds (0: only yields).
void SleepMs(std::uint32_t ms);

// The time of day in seconds since 1970, as a clock seed; while a fake time
// of day is set it gives that, unchanging.
std::int64_t GetTimeOfDaySeconds();

}  // namespace plat
