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

// A screen's pace: true, the stopwatch restarted, once stepMs have passed
// since its last restart (always without gTimers or a stopwatch); false,
// after giving up the processor, while they have not.
bool StepDue(int timer, unsigned stepMs);

// One stopwatch of gTimers for its owner's life, freed when the owner goes;
// -1 without a timer set or when all are taken.
class CStopwatch {
 public:
  CStopwatch() : m_index(gTimers ? gTimers->Allocate() : -1) {}
  ~CStopwatch() {
    if (gTimers && m_index >= 0) gTimers->Free(m_index);
  }
  CStopwatch(const CStopwatch&) = delete;
  CStopwatch& operator=(const CStopwatch&) = delete;

  int Index() const { return m_index; }

 private:
  int m_index;
};
