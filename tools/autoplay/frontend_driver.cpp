#include "autoplay/frontend_driver.h"

#include <algorithm>

#include "platform/keys.h"

namespace autoplay {
namespace {

// A key pressed and released a frame later; the menus count presses between
// their steps, so a short tap is enough.
void Tap(std::vector<TimedAction>& out, std::uint64_t at, int key) {
  out.push_back({at, Action{Action::Kind::KeyDown, key, {}, 0, 0}});
  out.push_back({at + 1, Action{Action::Kind::KeyUp, key, {}, 0, 0}});
}

constexpr std::uint64_t kSettle = 1;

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

std::vector<TimedAction> ResultsKeys(const StartRequest& request, int eventNumber) {
  // The screen acts every 65 ms (six or seven frames): a key per stage,
  // 20 frames apart. The shop opens on Strength; Up reaches EXIT and
  // Space (action 1) takes it. The second person shops after the first.
  std::vector<TimedAction> out;
  Tap(out, 20, plat::VK_SPACE);
  Tap(out, 40, plat::VK_SPACE);
  const bool shop = request.championship && eventNumber < 10;
  const int shoppers = !shop ? 0 : std::min(request.humans, request.mode == 1 ? 2 : 1);
  for (int k = 0; k < shoppers; ++k) {
    Tap(out, 60 + 140 * static_cast<std::uint64_t>(k), plat::VK_UP);
    Tap(out, 80 + 140 * static_cast<std::uint64_t>(k), plat::VK_SPACE);
  }
  return out;
}

std::vector<TimedAction> SelectionKeys(const StartRequest&) {
  std::vector<TimedAction> out;
  Tap(out, kSettle, plat::VK_RETURN);
  return out;
}

}  // namespace autoplay
