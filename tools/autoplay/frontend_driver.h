// The driver's way through the front end: the keys it presses when the main
// menu or the selection comes up. This is the one place that knows what the
// menus look like; a front end with other keys changes only this file.
#pragma once

#include <cstdint>
#include <vector>

#include "autoplay/script.h"

namespace autoplay {

struct StartRequest {
  bool championship = true;
  int event = 0;   // practice of this event when not a championship
  int mode = 0;    // play mode: 0 alone, 1 two at one keyboard
  int humans = 0;  // seats 0..humans-1 are people
};

// An action some frames after the screen came up.
struct TimedAction {
  std::uint64_t delay = 0;
  Action action;
};

// At the main menu: start the game asked for.
std::vector<TimedAction> MainMenuStartKeys(const StartRequest& request);
// At the main menu once the game is over: quit the program.
std::vector<TimedAction> MainMenuQuitKeys();
// At the selection: take the seats and start.
std::vector<TimedAction> SelectionKeys(const StartRequest& request);
// At the results of an event: skip the podium and the standings, buy the
// items of purchases (for the first local person), and leave the shop (each
// local person's in turn).
std::vector<TimedAction> ResultsKeys(const StartRequest& request, int eventNumber,
                                     const std::vector<int>& purchases = {});
// The frame after the results came up from which the shop takes keys: a
// purchase asked for later comes too late.
inline constexpr std::uint64_t kShopKeysFrom = 60;

}  // namespace autoplay
