// Joysticks by device number (0 is the first one attached), in place of the
// multimedia joystick functions: positions on unsigned axes of 0..65535 with
// the centre at 32767, up to 32 buttons; and the periodic timer thread that
// polls them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

struct JoystickCaps {
  std::uint32_t xMin = 0, xMax = 65535;
  std::uint32_t yMin = 0, yMax = 65535;
  int buttons = 0;
};

struct JoystickPos {
  std::uint32_t x = 32767;
  std::uint32_t y = 32767;
  std::uint32_t buttons = 0;  // bit k: button k + 1 is down
};

// Both return false for a device that is not there, and then still fill in
// the usual ranges with no buttons, and a centred position with no button
// down, so an absent or unplugged device reads as at rest. Safe from any
// thread; a device plugged in later is found by the next reading. A device
// stays with its joystick while that is plugged in: pulling out the first
// leaves device 0 absent rather than giving it the second.
bool GetJoystickCaps(int device, JoystickCaps* caps);
bool GetJoystickPos(int device, JoystickPos* pos);

// Calls a function every period on a thread of its own, in place of a
// periodic multimedia timer. Stop waits for a call in progress to end.
class PollTimer {
 public:
  PollTimer() = default;
  PollTimer(const PollTimer&) = delete;
  PollTimer& operator=(const PollTimer&) = delete;
  ~PollTimer() { Stop(); }

  bool Start(std::uint32_t periodMs, std::function<void()> fn);
  void Stop();
  bool Running() const { return m_thread.joinable(); }

 private:
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
};

}  // namespace plat
