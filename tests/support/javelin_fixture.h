// A started game with the Rodudir Avovo data added to the engine's, and four
// seats filled: the event screen can be made and ticked headless at "SPEED
// ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/arena/javelin/javelinobject.h"
#include "events/arena/javelin/javelinplayer.h"
#include "events/arena/javelin/javelinscreen.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline const std::string (&JavelinDataNames())[9] {
  static const std::string names[9] = {"event-javelin-pictures", "event-javelin-bodies", "event-javelin-sounds",
                                       "arena-status-panel",     "arena-weapons",        "arena-character-sounds",
                                       "arena-sounds",           "arena-character-data", "event-sounds-announcer"};
  return names;
}

inline void AddJavelinData() {
  static bool made = [] {
    datagen::Generate(datagen::Tree{GameDataTree()}, JavelinDataNames());
    return true;
  }();
  (void)made;
}

class JavelinTest : public GameTest {
 protected:
  void SetUp() override {
    AddJavelinData();
    GameTest::SetUp();
    EnterEvent(9);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }

  // Ticks the screen until it ends (its result) or maxTicks pass (0).
  static int RunScreen(CJavelinScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }
};

// The screen as the frame tick holds it.
struct JavelinEvent : EventScreen<CJavelinScreen> {
  // Ticks until the intro is over (true) or maxTicks pass.
  bool PastIntro(int maxTicks = 400) {
    for (int i = 0; i < maxTicks; ++i) {
      if (screen->IntroPhase() == 4) return true;
      if (screen->Tick() != 0) return false;
      plat::AdvanceFakeClock(10);
    }
    return screen->IntroPhase() == 4;
  }
};

}  // namespace testsupport
