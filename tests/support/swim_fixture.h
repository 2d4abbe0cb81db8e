// A started game with the Ruduride Vuzeva data added to the engine's, and
// four seats filled: the event screen can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimobjects.h"
#include "events/race/swim/swimscreen.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline const std::string (&SwimDataNames())[8] {
  static const std::string names[8] = {
      "event-swim-pictures",    "event-swim-swimmers",    "event-swim-sounds",      "event-swim-data",
      "event-javelin-pictures", "arena-character-sounds", "event-sounds-announcer", "engine-star"};
  return names;
}

inline void AddSwimData() {
  static bool made = [] {
    datagen::Generate(datagen::Tree{GameDataTree()}, SwimDataNames());
    return true;
  }();
  (void)made;
}

class SwimTest : public GameTest {
 protected:
  void SetUp() override {
    AddSwimData();
    GameTest::SetUp();
    EnterEvent(5);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }
};

// An open sea: every cell plain water, no creature and no pump; the
// swimmers keep their places.
inline void OpenSea(CSwimmingScreen& s) {
  for (int r = 0; r < gCourseSize; ++r)
    for (int c = 0; c < gCourseSize; ++c) s.World().course.Set(r, c, kTilePlainWater);
  for (auto* table : {&s.m_sharks, &s.m_jellyfish, &s.m_eels})
    for (auto& c : *table) c.reset();
  s.m_pumps.clear();
}

// The screen as the frame tick holds it.
struct SwimEvent : EventScreen<CSwimmingScreen> {
  // Ticks until the intro is over (true) or maxTicks pass.
  bool PastIntro(int maxTicks = 400) {
    for (int i = 0; i < maxTicks; ++i) {
      if (screen->IntroState() == 4) return true;
      if (screen->Tick() != 0) return false;
      plat::AdvanceFakeClock(10);
    }
    return screen->IntroState() == 4;
  }
  // Ticks until the event ends (its result) or maxTicks pass (0).
  int Run(int maxTicks, int* ticks = nullptr) { return RunEventScreen(*screen, maxTicks, ticks); }
};

}  // namespace testsupport
