/*
 * Reads joysticks on a timer and passes the readings to the main thread. PollNow turns a position
 * into 36 on/off inputs, counts new presses in m_pending under the lock, and posts a message to
 * the hidden window. WindowProc finds the joystick by that window and calls HandOver, which moves
 * the result into m_visible and m_presses. IsDown and GetPressCount read those two without a lock,
 * so they belong on the main thread.
 */
#include "input/joystick.h"

#include <map>

CJoystick* gJoystick1 = nullptr;
CJoystick* gJoystick2 = nullptr;

namespace {

constexpr std::uint32_t kPollPeriodMs = 10;

// Hidden window to joystick, main thread only: a message still queued for a
// joystick already destroyed finds nothing here.
std::map<plat::HWND, CJoystick*>& Windows() {
  static std::map<plat::HWND, CJoystick*> m;
  return m;
}

}  // namespace

CJoystick::CJoystick(plat::HWND parent, int deviceNumber) : m_device(deviceNumber) {
  m_window = plat::CreateMessageWindow(&CJoystick::WindowProc);
  Windows()[m_window] = this;
  InitThresholds(deviceNumber);
  Resume();
}

CJoystick::~CJoystick() {
  // The timer stops first, because PollNow posts to the window destroyed below.
  m_timer.Stop();
  Windows().erase(m_window);
  plat::DestroyWindow(m_window);
}

void CJoystick::Suspend() { m_timer.Stop(); }

void CJoystick::Resume() {
  if (m_timer.Running()) return;
  // A flag left set would keep PollNow from posting again.
  m_posted = false;
  m_timer.Start(kPollPeriodMs, [this] { PollNow(); });
}

int CJoystick::IsDown(int input) const {
  const unsigned i = static_cast<unsigned>(input) & 255;
  return i < kJoystickInputs && m_visible[i] > 0 ? 1 : 0;
}

int CJoystick::GetPressCount(int input) const {
  const unsigned i = static_cast<unsigned>(input) & 255;
  return i < kJoystickInputs ? m_presses[i] : 0;
}

int CJoystick::Reset(int all) {
  m_visible.fill(0);
  m_presses.fill(0);
  std::lock_guard lock(m_lock);
  m_latest.fill(0);
  if (all) {
    m_raw.fill(0);
    m_previous.fill(0);
  }
  return 1;
}

int CJoystick::ClearPresses(int all) {
  m_presses.fill(0);
  if (all) {
    std::lock_guard lock(m_lock);
    m_raw.fill(0);
    m_previous.fill(0);
  }
  return 1;
}

void CJoystick::InitThresholds(int deviceNumber) {
  plat::JoystickCaps caps;
  plat::GetJoystickCaps(deviceNumber, &caps);
  // With an axis range of 0 to 65535 the centre is 32767 and the quarter 16383, so up lies below
  // 16384 and down above 49150; the middle half reads as neither.
  const unsigned centreY = caps.yMin / 2 + caps.yMax / 2;
  const unsigned quarterY = (caps.yMax - caps.yMin) >> 2;
  m_thresholds.up = centreY - quarterY;
  m_thresholds.down = centreY + quarterY;
  const unsigned centreX = caps.xMin / 2 + caps.xMax / 2;
  const unsigned quarterX = (caps.xMax - caps.xMin) >> 2;
  m_thresholds.left = centreX - quarterX;
  m_thresholds.right = centreX + quarterX;
}

void CJoystick::PollNow() {
  plat::JoystickPos pos;
  plat::GetJoystickPos(m_device, &pos);
  {
    std::lock_guard lock(m_lock);
    m_previous = m_raw;
    m_raw[0] = pos.y < m_thresholds.up;
    m_raw[1] = pos.y > m_thresholds.down;
    m_raw[2] = pos.x < m_thresholds.left;
    m_raw[3] = pos.x > m_thresholds.right;
    for (int k = 0; k < 32; ++k) m_raw[4 + k] = (pos.buttons >> k) & 1;
    for (int i = 0; i < kJoystickInputs; ++i) {
      m_latest[i] = m_raw[i];
      // Only the change from up to down counts, so a held button adds one press, not one per
      // reading.
      if (m_raw[i] && !m_previous[i]) ++m_pending[i];
    }
  }
  if (!m_posted.exchange(true)) plat::PostMessage(m_window, plat::WM_USER, 0, 0);
}

void CJoystick::HandOver() {
  std::lock_guard lock(m_lock);
  // Cleared under the lock: a reading that comes after this hand-over finds the flag down and
  // posts its own message.
  m_posted = false;
  m_visible = m_latest;
  for (int i = 0; i < kJoystickInputs; ++i) {
    m_presses[i] += m_pending[i];
    m_pending[i] = 0;
  }
}

std::intptr_t CJoystick::WindowProc(plat::HWND window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  if (message != plat::WM_USER) return plat::DefWindowProc(window, message, wParam, lParam);
  auto it = Windows().find(window);
  if (it != Windows().end()) it->second->HandOver();
  return 0;
}
