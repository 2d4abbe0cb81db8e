#include "autoplay/frontend_driver.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/shop.h"
#include "platform/keys.h"
#include "platform/session.h"

namespace autoplay {
namespace {

// A frame is 10 ms of game clock. The main menu acts every 50 ms and lets a
// chosen line flash for eight steps before the next page is built; the
// selection acts every 65 ms. The gaps below leave every key one acting step
// of its own and wait out the flashes, the carousel's turns and the voices.
constexpr std::uint64_t kFirst = 20;
constexpr std::uint64_t kKeyGap = 10;      // between moves of the highlight
constexpr std::uint64_t kPageGap = 80;     // a choice: the flash, then the new page
constexpr std::uint64_t kHoldFrames = 15;  // Enter held over a step at the name, as a person holds it
constexpr std::uint64_t kTurnWait = 260;   // the carousel turning off a taken character
constexpr std::uint64_t kVoiceWait = 220;  // the chosen character's voice
constexpr std::uint64_t kStageGap = 20;    // between keys at the results
constexpr std::uint64_t kBusyWait = 60;    // the shop busy after a purchase

void Key(std::vector<TimedAction>& out, std::uint64_t at, int key, Action::Kind kind) {
  out.push_back({at, Action{kind, key, {}, 0, 0}});
}

// A key pressed and released a frame later; the menus count presses between
// their steps, so a short tap is enough.
void Tap(std::vector<TimedAction>& out, std::uint64_t at, int key) {
  Key(out, at, key, Action::Kind::KeyDown);
  Key(out, at + 1, key, Action::Kind::KeyUp);
}

// Moves the highlight down by lines, then chooses; the frame after the choice.
std::uint64_t DownAndChoose(std::vector<TimedAction>& out, std::uint64_t at, int lines) {
  for (int i = 0; i < lines; ++i, at += kKeyGap) Tap(out, at, plat::VK_DOWN);
  Tap(out, at, plat::VK_RETURN);
  return at + kPageGap;
}

// One person at the selection: a name (Enter held), the character at the
// front of the carousel, the nationality under the cursor. The frame after.
std::uint64_t TakeSeat(std::vector<TimedAction>& out, std::uint64_t at, const std::string& name, bool frontTaken) {
  out.push_back({at, Action{Action::Kind::Type, 0, name, 0, 0}});
  at += kKeyGap;
  Key(out, at, plat::VK_RETURN, Action::Kind::KeyDown);
  Key(out, at + kHoldFrames, plat::VK_RETURN, Action::Kind::KeyUp);
  at += kHoldFrames + 2 * kKeyGap + (frontTaken ? kTurnWait : 0);
  Tap(out, at, plat::VK_RETURN);
  at += kVoiceWait;
  Tap(out, at, plat::VK_RETURN);
  return at + 4 * kKeyGap;
}

// Moves the shop's highlight from item to target by its own rules, the
// fewest keys first; the frame after.
std::uint64_t ShopMoves(std::vector<TimedAction>& out, std::uint64_t at, int item, int target) {
  constexpr std::pair<ShopKey, int> kMoves[] = {{ShopKey::Right, plat::VK_RIGHT},
                                                {ShopKey::Left, plat::VK_LEFT},
                                                {ShopKey::Down, plat::VK_DOWN},
                                                {ShopKey::Up, plat::VK_UP}};
  std::vector<std::vector<int>> paths(kShopItems);
  std::vector<bool> seen(kShopItems);
  std::vector<int> queue = {item};
  seen[static_cast<std::size_t>(item)] = true;
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const int from = queue[q];
    for (const auto& [move, key] : kMoves) {
      const int to = MoveShopItem(from, move);
      if (seen[static_cast<std::size_t>(to)]) continue;
      seen[static_cast<std::size_t>(to)] = true;
      paths[static_cast<std::size_t>(to)] = paths[static_cast<std::size_t>(from)];
      paths[static_cast<std::size_t>(to)].push_back(key);
      queue.push_back(to);
    }
  }
  for (const int key : paths[static_cast<std::size_t>(target)]) {
    Tap(out, at, key);
    at += kStageGap;
  }
  return at;
}

}  // namespace

std::vector<TimedAction> MainMenuStartKeys(const StartRequest& request) {
  std::vector<TimedAction> out;
  if (!request.championship) {
    // PRACTICE, then the event on the picker's grid (from event 1).
    std::uint64_t at = DownAndChoose(out, kFirst, 1);
    const int event = request.event < 1 || request.event > 10 ? 1 : request.event;
    if (event > 5) {
      Tap(out, at, plat::VK_DOWN);
      at += kKeyGap;
    }
    for (int i = 0; i < (event - 1) % 5; ++i, at += kKeyGap) Tap(out, at, plat::VK_RIGHT);
    Tap(out, at, plat::VK_RETURN);
    return out;
  }
  // CHAMPIONSHIP, then SOLO GAME, or MULTIPLAYER GAME and TWO PLAYERS LOCAL.
  std::uint64_t at = DownAndChoose(out, kFirst, 0);
  if (request.mode == 1) {
    // TWO PLAYERS LOCAL follows the service providers (at most five listed).
    at = DownAndChoose(out, at, 1);
    const int providers = static_cast<int>(std::min<std::size_t>(plat::EnumServiceProviders().size(), 5));
    DownAndChoose(out, at, providers);
  } else {
    DownAndChoose(out, at, 0);
  }
  return out;
}

std::vector<TimedAction> MainMenuQuitKeys() {
  std::vector<TimedAction> out;
  DownAndChoose(out, kFirst, 4);  // QUIT
  return out;
}

std::vector<TimedAction> ResultsKeys(const StartRequest& request, int eventNumber, const std::vector<int>& purchases) {
  // The screen acts every 65 ms (six or seven frames): a key per stage,
  // 20 frames apart. The shop opens on Strength; Space (action 1) buys the
  // item lit, or takes EXIT. After a purchase the shop is busy for seven
  // steps. The second person shops after the first.
  std::vector<TimedAction> out;
  Tap(out, 20, plat::VK_SPACE);
  Tap(out, 40, plat::VK_SPACE);
  const bool shop = request.championship && eventNumber < 10;
  const int shoppers = !shop ? 0 : std::min(request.humans, request.mode == 1 ? 2 : 1);
  std::uint64_t at = kShopKeysFrom;
  for (int k = 0; k < shoppers; ++k) {
    int item = kItemStrength;
    if (k == 0) {
      for (const int wanted : purchases) {
        at = ShopMoves(out, at, item, wanted);
        item = wanted;
        Tap(out, at, plat::VK_SPACE);
        at += kBusyWait;
      }
    }
    at = ShopMoves(out, at, item, kItemExit);
    Tap(out, at, plat::VK_SPACE);
    // The next person's shop fades in.
    at += 120;
  }
  return out;
}

std::vector<TimedAction> SelectionKeys(const StartRequest& request) {
  std::vector<TimedAction> out;
  std::uint64_t at = TakeSeat(out, kFirst, "PLAYER 1", false);
  // The second person's turn comes at once; the first one's character is
  // at the front, so the carousel turns away first.
  if (request.mode == 1) at = TakeSeat(out, at, "PLAYER 2", true);
  Tap(out, at, plat::VK_RETURN);  // PRESS ENTER TO START THE GAME
  return out;
}

}  // namespace autoplay
