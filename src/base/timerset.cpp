/*
 * Keeps a fixed set of stopwatches as start ticks and in-use flags, and paces callers with them.
 * Allocate does not reset the start, so an owner needing a fresh interval calls Restart first.
 */
#include "base/timerset.h"

#include "platform/clock.h"

CTimerSet* gTimers = nullptr;

CTimerSet::CTimerSet() {
  m_start.fill(plat::GetTickMs());
  m_active.fill(0);
}

int CTimerSet::Allocate() {
  for (int i = 0; i < kCount; ++i) {
    if (!m_active[static_cast<std::size_t>(i)]) {
      m_active[static_cast<std::size_t>(i)] = 1;
      return i;
    }
  }
  return -1;
}

void CTimerSet::Free(int i) {
  if (Active(i)) m_active[static_cast<std::size_t>(i)] = 0;
}

void CTimerSet::Restart(int i) {
  if (Active(i)) m_start[static_cast<std::size_t>(i)] = plat::GetTickMs();
}

int CTimerSet::Elapsed(int i) const {
  if (!Active(i)) return 0;
  // Unsigned subtraction survives a wrap: start 0xFFFFFFF0, now 0x10 gives 32.
  return static_cast<int>(plat::GetTickMs() - m_start[static_cast<std::size_t>(i)]);
}

bool StepDue(int timer, unsigned stepMs) {
  if (!gTimers || timer < 0) return true;
  if (gTimers->Elapsed(timer) < static_cast<int>(stepMs)) {
    plat::SleepMs(0);
    return false;
  }
  gTimers->Restart(timer);
  return true;
}
