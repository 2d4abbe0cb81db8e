#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/testing.h"

namespace plat {
namespace {

std::atomic<bool> gFake{false};
std::atomic<std::uint32_t> gFakeNow{0};
std::atomic<bool> gFakeDay{false};
std::atomic<std::int64_t> gFakeDaySeconds{0};

}  // namespace

std::uint32_t GetTickMs() {
  if (gFake.load(std::memory_order_acquire)) return gFakeNow.load(std::memory_order_acquire);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // Keeps the low 32 bits. Unsigned subtraction still measures a span across the wrap: from
  // 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
  return static_cast<std::uint32_t>(ms.count());
}

void SleepMs(std::uint32_t ms) {
  if (gFake.load(std::memory_order_acquire)) {
    // Sleeping moves the fake time on at once, so a loop that sleeps until a deadline still ends.
    gFakeNow.fetch_add(ms, std::memory_order_acq_rel);
    return;
  }
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetFakeClock(bool on) {
  // Each switch-on restarts the fake time at 0.
  if (on) gFakeNow.store(0, std::memory_order_release);
  gFake.store(on, std::memory_order_release);
}

bool IsFakeClock() { return gFake.load(std::memory_order_acquire); }

void AdvanceFakeClock(std::uint32_t ms) { gFakeNow.fetch_add(ms, std::memory_order_acq_rel); }

void SetFakeTime(std::uint32_t ms) { gFakeNow.store(ms, std::memory_order_release); }

std::int64_t GetTimeOfDaySeconds() {
  if (gFakeDay.load(std::memory_order_acquire)) return gFakeDaySeconds.load(std::memory_order_acquire);
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetFakeTimeOfDay(std::int64_t seconds) {
  gFakeDaySeconds.store(seconds, std::memory_order_release);
  gFakeDay.store(true, std::memory_order_release);
}

void ClearFakeTimeOfDay() { gFakeDay.store(false, std::memory_order_release); }

}  // namespace plat
