// A started game with the Computer Throw data added to the engine's, and
// four seats filled: the event screen can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/display.h"
#include "events/athletics/throw/throwscreen.h"
#include "platform/clock.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline void AddThrowData() {
  static bool made = [] {
    const std::string names[] = {"event-throw-pictures", "event-throw-throwers", "event-throw-sounds",
                                 "event-sounds-announcer", "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

class ThrowTest : public GameTest {
 protected:
  void SetUp() override {
    AddThrowData();
    GameTest::SetUp();
    EnterEvent(1);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }

  // Ticks the screen until it ends (its result) or maxTicks pass (0).
  int RunScreen(CThrowScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }
};

}  // namespace testsupport
