#include "platform/joystick.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/testing.h"

namespace plat {
namespace {

constexpr int kMaxDevices = 16;

struct Device {
  SDL_Joystick* joystick = nullptr;
  std::optional<JoystickPos> override;
};

std::mutex gMutex;
bool gInitTried = false;
bool gInitOk = false;
std::array<Device, kMaxDevices> gDevices;

// Called with gMutex held.
bool EnsureInit() {
  if (!gInitTried) {
    gInitTried = true;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    gInitOk = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Readings come from the poll thread; the event queue needs none of them.
    if (gInitOk) SDL_JoystickEventState(SDL_IGNORE);
  }
  return gInitOk;
}

bool HeldByAnotherDevice(SDL_JoystickID id, const Device& self) {
  for (const Device& d : gDevices)
    if (&d != &self && d.joystick && SDL_JoystickInstanceID(d.joystick) == id) return true;
  return false;
}

// The open SDL joystick of a device, opened when it has been plugged in;
// called with gMutex held. A device keeps its joystick while it stays
// plugged in. SDL renumbers the joysticks after one is pulled out, so a
// device without one takes the first at its own number or above that no
// other device holds: the pads after an unplugged one keep their devices
// instead of moving into its place, and a pad plugged in again finds it.
SDL_Joystick* Open(int device) {
  if (!EnsureInit()) return nullptr;
  Device& d = gDevices[static_cast<std::size_t>(device)];
  SDL_JoystickUpdate();
  if (d.joystick && !SDL_JoystickGetAttached(d.joystick)) {
    SDL_JoystickClose(d.joystick);
    d.joystick = nullptr;
  }
  for (int i = device; !d.joystick && i < SDL_NumJoysticks(); ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (id >= 0 && !HeldByAnotherDevice(id, d)) d.joystick = SDL_JoystickOpen(i);
  }
  return d.joystick;
}

std::uint32_t AxisValue(SDL_Joystick* j, int axis) {
  if (axis >= SDL_JoystickNumAxes(j)) return 32767;
  return static_cast<std::uint32_t>(SDL_JoystickGetAxis(j, axis) + 32768);
}

}  // namespace

bool GetJoystickCaps(int device, JoystickCaps* caps) {
  *caps = JoystickCaps{};
  if (device < 0 || device >= kMaxDevices) return false;
  std::lock_guard lock(gMutex);
  if (gDevices[static_cast<std::size_t>(device)].override) {
    caps->buttons = 32;
    return true;
  }
  SDL_Joystick* j = Open(device);
  if (!j) return false;
  caps->buttons = std::min(SDL_JoystickNumButtons(j), 32);
  return true;
}

bool GetJoystickPos(int device, JoystickPos* pos) {
  *pos = JoystickPos{};
  if (device < 0 || device >= kMaxDevices) return false;
  std::lock_guard lock(gMutex);
  const Device& d = gDevices[static_cast<std::size_t>(device)];
  if (d.override) {
    *pos = *d.override;
    return true;
  }
  SDL_Joystick* j = Open(device);
  if (!j) return false;
  pos->x = AxisValue(j, 0);
  pos->y = AxisValue(j, 1);
  // Many pads have their cross on a hat; it steers like the stick.
  if (SDL_JoystickNumHats(j) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_LEFT) pos->x = 0;
    if (hat & SDL_HAT_RIGHT) pos->x = 65535;
    if (hat & SDL_HAT_UP) pos->y = 0;
    if (hat & SDL_HAT_DOWN) pos->y = 65535;
  }
  const int buttons = std::min(SDL_JoystickNumButtons(j), 32);
  for (int k = 0; k < buttons; ++k)
    if (SDL_JoystickGetButton(j, k)) pos->buttons |= std::uint32_t{1} << k;
  return true;
}

void SetJoystickOverride(int device, std::optional<JoystickPos> pos) {
  if (device < 0 || device >= kMaxDevices) return;
  std::lock_guard lock(gMutex);
  gDevices[static_cast<std::size_t>(device)].override = pos;
}

bool PollTimer::Start(std::uint32_t periodMs, std::function<void()> fn) {
  if (Running() || periodMs == 0 || !fn) return false;
  m_stop = false;
  m_thread = std::thread([this, periodMs, fn = std::move(fn)] {
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_until(lock, next, [this] { return m_stop; })) {
      lock.unlock();
      fn();
      lock.lock();
      next += period;
      // After a stall, go on from now instead of catching up in a burst.
      const auto now = std::chrono::steady_clock::now();
      if (next < now) next = now + period;
    }
  });
  return true;
}

void PollTimer::Stop() {
  if (!Running()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

}  // namespace plat
