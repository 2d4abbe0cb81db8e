// A started game with the Crazy Climbing data added to the engine's and four
// seats filled: the event screen can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/display.h"
#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbscreen.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/display_fixture.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"
#include "support/golden.h"

namespace testsupport {

inline void AddClimbData() {
  static bool made = [] {
    const std::string names[] = {
        "event-climb-pictures", "event-climb-climbers",   "event-climb-sounds", "event-climb-climber-sounds",
        "event-sounds-pickups", "event-sounds-announcer", "menu-small-heads"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

class ClimbTest : public GameTest {
 protected:
  void SetUp() override {
    AddClimbData();
    GameTest::SetUp();
    EnterEvent(2);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) {
    SeatEventPlayers(characters, humans, SeatNationality::Home);
  }

  // Ticks the screen until it ends (its result) or maxTicks pass (0).
  static int RunScreen(CClimbScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }

  // Ticks through the title until play has started (true), at most maxTicks.
  static bool RunIntro(CClimbScreen& screen, int maxTicks = 2000) {
    for (int i = 0; i < maxTicks && screen.m_introState < 4; ++i) {
      if (screen.Tick() != 0) return false;
      plat::AdvanceFakeClock(10);
    }
    return screen.m_introState == 4;
  }

  // The picture on the back surface with the palette shown.
  static GoldenPicture BackPicture() {
    GoldenPicture p;
    p.width = gBackDib->GetWidth();
    p.height = gBackDib->GetHeight();
    p.pixels = Pixels(*gBackDib);
    p.palette = Entries(gFrontDib->GetPalette());
    return p;
  }
};

// The screen as the frame tick holds it.
struct ClimbEvent : EventScreen<CClimbScreen> {
  CClimber& Climber(int slot) const { return *screen->m_climbers[static_cast<std::size_t>(slot)]; }
};

}  // namespace testsupport
