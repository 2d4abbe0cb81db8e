// CTimerSet: 100 millisecond stopwatches on the platform clock.
#pragma once

#include <array>
#include <cstdint>

class CTimerSet {
 public:
  static constexpr int kCount = 100;

  CTimerSet();

  // The lowest inactive stopwatch, made active, or -1 when all are; its start
  // is left as it was.
  int Allocate();
  void Free(int i);
  void Restart(int i);
  // Milliseconds since the last restart (modulo 2^32, so a clock that wrapped
  // in between is no fault); 0 for an invalid or inactive stopwatch.
  int Elapsed(int i) const;
  // Whether i names an allocated stopwatch.
  bool IsActive(int i) const { return Active(i); }

 private:
  bool Active(int i) const { return i >= 0 && i < kCount && m_active[static_cast<std::size_t>(i)]; }
  std::array<std::uint32_t, kCount> m_start;
  std::array<int, kCount> m_active;
};

extern CTimerSet* gTimers;
