#include "autoplay/frontend_driver.h"

#include "platform/keys.h"

namespace autoplay {
namespace {

// A key pressed and released a frame later; the menus count presses between
// their steps, so a short tap is enough.
void Tap(std::vector<TimedAction>& out, std::uint64_t at, int key) {
  out.push_back({at, Action{Action::Kind::KeyDown, key, {}, 0, 0}});
  out.push_back({at + 1, Action{Action::Kind::KeyUp, key, {}, 0, 0}});
}

constexpr std::uint64_t kSettle = 2;

}  // namespace

std::vector<TimedAction> MainMenuStartKeys(const StartRequest& request) {
  std::vector<TimedAction> out;
  if (!request.championship)
    Tap(out, kSettle, '0' + request.event % 10);
  else if (request.mode == 1)
    Tap(out, kSettle, 'T');
  else
    Tap(out, kSettle, plat::VK_RETURN);
  return out;
}

std::vector<TimedAction> MainMenuQuitKeys() {
  std::vector<TimedAction> out;
  Tap(out, kSettle, plat::VK_ESCAPE);
  return out;
}

std::vector<TimedAction> SelectionKeys(const StartRequest&) {
  std::vector<TimedAction> out;
  Tap(out, kSettle, plat::VK_RETURN);
  return out;
}

}  // namespace autoplay
