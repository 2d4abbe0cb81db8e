// CJoystick: one joystick read every 10 ms on a timer thread; each reading is
// handed to the main thread by a message to a hidden window, where control
// maps read held states and press counts.
#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "platform/joystick.h"
#include "platform/window.h"

// Input numbers: 0 up, 1 down, 2 left, 3 right, 4 + k button k + 1.
constexpr int kJoystickInputs = 36;

class CJoystick {
 public:
  struct Thresholds {
    unsigned up = 0, down = 0, left = 0, right = 0;
  };

  // Starts polling at once.
  CJoystick(plat::HWND parent, int deviceNumber);
  ~CJoystick();
  CJoystick(const CJoystick&) = delete;
  CJoystick& operator=(const CJoystick&) = delete;

  void Suspend();
  void Resume();
  bool IsPolling() const { return m_timer.Running(); }

  // Inputs outside 0..35 (after taking the low byte) read 0.
  int IsDown(int input) const;
  int GetPressCount(int input) const;

  // Held states, the timer's last reading and the counts := 0; with all also
  // the raw readings, so a button held now counts again. Presses not yet
  // handed over stay.
  int Reset(int all);
  // Press counts := 0; with all also the raw readings.
  int ClearPresses(int all);
  void InitThresholds(int deviceNumber);
  Thresholds GetThresholds() const { return m_thresholds; }

  // One reading, as the timer thread takes it every 10 ms.
  void PollNow();

 private:
  static std::intptr_t WindowProc(plat::HWND, std::uint32_t, std::uintptr_t, std::intptr_t);
  void HandOver();

  plat::HWND m_window = 0;
  int m_device = 0;
  Thresholds m_thresholds;
  plat::PollTimer m_timer;

  // The timer thread's side, and the presses it has counted and not yet
  // handed over; both sides take the lock, so no press is lost or doubled.
  mutable std::mutex m_lock;
  std::array<int, kJoystickInputs> m_raw{};
  std::array<int, kJoystickInputs> m_previous{};
  std::array<int, kJoystickInputs> m_latest{};
  std::array<int, kJoystickInputs> m_pending{};
  // Set while a hand-over message is queued, so a busy main thread finds one
  // message waiting rather than a hundred a second.
  std::atomic<bool> m_posted{false};

  // The main thread's side.
  std::array<int, kJoystickInputs> m_visible{};
  std::array<int, kJoystickInputs> m_presses{};
};

extern CJoystick* gJoystick1;
extern CJoystick* gJoystick2;
