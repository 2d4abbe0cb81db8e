// A started game with the Rizeva Rorer data added to the engine's, and four
// seats filled: the race screen can be made and ticked headless at "SPEED
// ROCKET" (every tick a frame). Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/race/derby/derbyobjects.h"
#include "events/race/derby/derbyscreen.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/game_fixture.h"

namespace testsupport {

inline void AddDerbyData() {
  static bool made = [] {
    const std::string names[] = {"event-derby-track",  "event-derby-racers",     "event-derby-pictures",
                                 "event-derby-sounds", "event-sounds-announcer", "arena-sounds"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

class DerbyTest : public GameTest {
 protected:
  void SetUp() override {
    AddDerbyData();
    GameTest::SetUp();
    gPhase = kPhaseEvent;
    gEventNumber = 10;
    gSpeedCode = kSpeedRocket;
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
      InitPlayerRecord(k);
      r.place = -1;
    }
  }
};

// The screen as the frame tick holds it.
struct DerbyEvent {
  DerbyEvent() : screen(new CRollerDerbyScreen) { gCurrentScreen = screen; }
  ~DerbyEvent() { End(); }
  DerbyEvent(const DerbyEvent&) = delete;
  DerbyEvent& operator=(const DerbyEvent&) = delete;
  void End() {
    delete screen;
    screen = nullptr;
    gCurrentScreen = nullptr;
  }
  // One frame: its result.
  int Tick() {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    return r;
  }
  bool PastIntro(int maxTicks = 400) {
    for (int i = 0; i < maxTicks; ++i) {
      if (screen->IntroPhase() == 4) return true;
      if (Tick() != 0) return false;
    }
    return screen->IntroPhase() == 4;
  }
  CRollerDerbyRacer& Racer(int player) { return *DerbyRacer(screen->m_objects, player); }
  CRollerDerbyScreen* screen;
};

}  // namespace testsupport
