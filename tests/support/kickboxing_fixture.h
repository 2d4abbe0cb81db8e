// A started game with the Zuzezuda Duvedarove data added to the engine's,
// four seats filled, and the event screen at hand: it can be made and
// ticked headless at "SPEED ROCKET" (every tick a frame), or its intro
// skipped so that tests drive the platform's objects directly.
// Header-only.
#pragma once

#include <cstring>
#include <string>

#include "data/generator.h"
#include "events/arena/kickboxing/kickboxingeffects.h"
#include "events/arena/kickboxing/kickboxingfighter.h"
#include "events/arena/kickboxing/kickboxingobject.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "events/arena/kickboxing/kickboxingtables.h"
#include "input/controls.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/statehash.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline void AddKickboxingData() {
  static bool made = [] {
    const std::string names[] = {"event-kickboxing-pictures", "event-kickboxing-fighters", "event-kickboxing-sounds",
                                 "sounds-arena-fighters",     "sounds-beep-powerpill",     "event-status-panel-menu",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

class KickboxingTest : public GameTest {
 protected:
  void SetUp() override {
    AddKickboxingData();
    GameTest::SetUp();
    EnterEvent(8);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI; seat 0 a person.
    SeatPlayers({2, 0, 5, 3}, 1);
    // The phase machine makes one for every game.
    gFacePanel = new CFacePanel;
  }
  void TearDown() override {
    End();
    delete gFacePanel;
    gFacePanel = nullptr;
    GameTest::TearDown();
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
    }
  }

  // The screen as the frame tick holds it.
  CKickboxingScreen& Start() {
    End();
    m_screen = new CKickboxingScreen;
    gCurrentScreen = m_screen;
    return *m_screen;
  }
  // The intro over at once: the platform as the first play frame finds it.
  CKickboxingScreen& StartPlaying() {
    CKickboxingScreen& s = Start();
    while (s.m_introState < CKickboxingScreen::kIntroDone) Tick();
    return s;
  }
  void End() {
    delete m_screen;
    m_screen = nullptr;
    gCurrentScreen = nullptr;
  }
  int Tick() {
    const int r = m_screen->Tick();
    plat::AdvanceFakeClock(10);
    return r;
  }
  // Ticks until the screen ends (its result) or maxTicks pass (0).
  int Run(int maxTicks, int* ticks = nullptr) {
    for (int i = 0; i < maxTicks; ++i) {
      const int r = Tick();
      if (ticks) *ticks = i + 1;
      if (r != 0) return r;
    }
    return 0;
  }

  CKickboxingScreen& Screen() { return *m_screen; }
  CKickboxingFighter& Fighter(int seat) { return *m_screen->Fighter(seat); }
  CKickboxingObject& Pillar(int row, int column) {
    return *m_screen->m_objects[static_cast<std::size_t>(row * 10 + column)];
  }
  std::uint64_t Hash() const {
    CStateHash h;
    m_screen->HashState(h);
    return h.Value();
  }

  CKickboxingScreen* m_screen = nullptr;
};

// The platform made quiet for driving objects update by update.
class KickboxingQuietTest : public KickboxingTest {
 protected:
  // Every pillar down and out of the scheduler, the fighters far apart on
  // the floor, no effects; all four seats people with nothing pressed.
  CKickboxingScreen& Quiet() {
    CKickboxingScreen& s = StartPlaying();
    for (int i = 0; i < 100; ++i) {
      s.m_objects[static_cast<std::size_t>(i)]->m_state = kPillarDown;
      s.m_objects[static_cast<std::size_t>(i)]->m_z = 0.0f;
    }
    s.m_pillarSlots.fill(-1);
    for (int i = CKickboxingScreen::kFirstEffect; i < CKickboxingScreen::kObjectCount; ++i) {
      delete s.m_objects[static_cast<std::size_t>(i)];
      s.m_objects[static_cast<std::size_t>(i)] = nullptr;
    }
    const float spots[4][2] = {{60, 60}, {60, 320}, {320, 320}, {320, 60}};
    for (int seat = 0; seat < 4; ++seat) {
      gPlayers[seat].human = 1;
      gInputs[seat].Clear();
      CKickboxingFighter& f = Fighter(seat);
      f.m_x = spots[seat][0];
      f.m_y = spots[seat][1];
      f.m_z = 0.0f;
      f.m_state = kFighterStanding;
      f.m_step = 0;
      f.m_energy = 50.0f;
      f.m_hit.state = -1;
    }
    return s;
  }
  // The attacker faces +x with the victim right in reach.
  void FaceToFace(int attacker, int victim) {
    CKickboxingFighter& a = Fighter(attacker);
    CKickboxingFighter& v = Fighter(victim);
    a.m_x = 150.0f;
    a.m_y = 150.0f;
    a.m_facing = 0;
    v.m_x = 170.0f;
    v.m_y = 150.0f;
    v.m_z = a.m_z;
  }
  int Effects(int kind) const {
    int n = 0;
    for (int i = CKickboxingScreen::kFirstEffect; i < CKickboxingScreen::kObjectCount; ++i)
      if (m_screen->m_objects[static_cast<std::size_t>(i)] &&
          m_screen->m_objects[static_cast<std::size_t>(i)]->m_kind == kind)
        ++n;
    return n;
  }
};

}  // namespace testsupport
