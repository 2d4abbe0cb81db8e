// The driver's way through the front end in a network game. The machines
// answer each other in real time, so the keys cannot come at fixed frames:
// at every frame the driver looks at the menu or the selection and presses
// the next key once the screen is ready for it (a session listed, a seat
// given, a free character in front, every expected player done).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/script.h"

namespace autoplay {

struct NetworkRequest {
  bool host = true;               // else join
  int players = 2;                // the host starts once this many people have chosen
  std::uint32_t keepAliveMs = 0;  // 0: the provider's own
};

class CNetworkDriver {
 public:
  explicit CNetworkDriver(NetworkRequest request) : m_request(request) {}

  // The keys for this frame, while the first main menu or the selection is
  // up; nothing once the selection is over.
  std::vector<Action> Due(std::uint64_t frame);
  bool Done() const { return m_done; }

 private:
  void Menu(std::uint64_t frame);
  void Selection(std::uint64_t frame);
  // Moves the menu's highlight one line towards line, or chooses it there.
  void ChooseMenuLine(int current, int line, std::uint64_t frame);
  void Tap(std::uint64_t at, int key);
  void Hold(std::uint64_t at, int key, std::uint64_t frames);
  void Type(std::uint64_t at, const std::string& text);

  NetworkRequest m_request;
  bool m_done = false;
  bool m_keepAliveSet = false;
  std::uint64_t m_nextLook = 0;  // the first frame at which the screen is looked at again
  struct Pending {
    std::uint64_t at;
    Action action;
  };
  std::vector<Pending> m_pending;
};

}  // namespace autoplay
