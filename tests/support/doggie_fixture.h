// A started game with the Zodi Vivida Ruru data added to the engine's, and
// four seats filled: the event screen can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/athletics/doggie/doggiescreen.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

// The event's own files, and the athletics events' shared ones: the
// announcer's words, the status panel, the angle meter and the characters'
// idle and run noises (which Computer Throw's groups write).
// clang-format off
inline constexpr const char* kDoggieDataGroups[] = {
    "event-doggie-pictures", "event-doggie-jumpers",   "event-doggie-sounds", "event-sounds-announcer",
    "event-status-panel-dog", "event-throw-pictures", "event-throw-sounds"};

inline void AddDoggieData() {
  static bool made = [] {
    const std::vector<std::string> names(std::begin(kDoggieDataGroups), std::end(kDoggieDataGroups));
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

class DoggieTest : public GameTest {
 protected:
  void SetUp() override {
    AddDoggieData();
    GameTest::SetUp();
    EnterEvent(4);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }

  // The screen as the frame tick holds it.
  struct Event {
    Event() : screen(new CDoggieJumpScreen) { gCurrentScreen = screen; }
    ~Event() { End(); }
    void End() {
      delete screen;
      screen = nullptr;
      gCurrentScreen = nullptr;
    }
    CDoggieJumpScreen* screen;
  };

  // One tick and 10 ms of clock; the tick's result.
  static int Step(CDoggieJumpScreen& screen) {
    const int r = screen.Tick();
    plat::AdvanceFakeClock(10);
    return r;
  }

  // Ticks the screen until it ends (its result) or maxTicks pass (0).
  static int RunScreen(CDoggieJumpScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }

  // Ticks until the event stands in state (true), or it ends or maxTicks pass.
  static bool TickUntilState(CDoggieJumpScreen& screen, int state, int maxTicks = 20000) {
    for (int i = 0; i < maxTicks; ++i) {
      if (screen.m_tickState == state) return true;
      if (Step(screen) != 0) return false;
    }
    return screen.m_tickState == state;
  }
};
// clang-format on

}  // namespace testsupport
