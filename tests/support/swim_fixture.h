// A started game with the Ruduride Vuzeva data added to the engine's, and
// four seats filled: the event screen can be made and ticked headless at
// "SPEED ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/race/swimming/swimscreen.h"
#include "frontend/players.h"
#include "platform/clock.h"
#include "screen/gamestate.h"
#include "support/game_fixture.h"

namespace testsupport {

inline const std::string (&SwimDataNames())[8] {
  static const std::string names[8] = {"event-swim-pictures",    "event-swim-swimmers", "event-swim-sounds",
                                       "event-swim-data",        "event-javelin-pictures", "arena-character-sounds",
                                       "event-sounds-announcer", "engine-star"};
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
    gPhase = kPhaseEvent;
    gEventNumber = 5;
    gSpeedCode = kSpeedRocket;
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatPlayers({2, 0, 5, 3}, 0);
  }

  static void SeatPlayers(const int (&characters)[4], int humans) {
    static const char* kNames[6] = {"DEDIR", "VOVOR ADUZ", "ZAVO", "VIRIVIDI", "RUVUVERU", "VIDO"};
    for (int k = 0; k < kPlayerCount; ++k) {
      PlayerRecord& r = gPlayers[k];
      r = PlayerRecord{};
      r.character = characters[k];
      std::strncpy(r.name, kNames[characters[k]], kPlayerNameSize - 1);
      r.human = k < humans ? 1 : 0;
      r.nationality = 0;
      InitPlayerRecord(k);
      r.place = -1;
    }
  }
};

// The screen as the frame tick holds it.
struct SwimEvent {
  SwimEvent() : screen(new CSwimmingScreen) { gCurrentScreen = screen; }
  ~SwimEvent() { End(); }
  SwimEvent(const SwimEvent&) = delete;
  SwimEvent& operator=(const SwimEvent&) = delete;
  void End() {
    delete screen;
    screen = nullptr;
    gCurrentScreen = nullptr;
  }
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
  int Run(int maxTicks, int* ticks = nullptr) {
    for (int i = 0; i < maxTicks; ++i) {
      const int r = screen->Tick();
      plat::AdvanceFakeClock(10);
      if (ticks) *ticks = i + 1;
      if (r != 0) return r;
    }
    return 0;
  }
  CSwimmingScreen* screen;
};

}  // namespace testsupport
