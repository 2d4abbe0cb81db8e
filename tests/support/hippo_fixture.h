// Duriv Udo for tests: a started game with the event's data added to the
// engine's and four seats filled, so that the event screen can be made and
// ticked headless at "SPEED ROCKET" (every tick a frame); and a bare object
// table for the rules, with runners and hippos placed as the screen places
// them but no pictures or sounds, and whole races of computer runners on it.
// Header-only.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "data/generator.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipporunner.h"
#include "events/athletics/hippo/hipposcreen.h"
#include "events/athletics/hippo/hippostate.h"
#include "input/controls.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline void AddHippoData() {
  static bool made = [] {
    const std::string names[] = {"event-hippo-pictures", "event-hippo-runners", "event-hippo-sounds",
                                 "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

// Player records of the given characters; seats below humans are people.
inline void SeatHippoPlayers(const int (&characters)[4], int humans) { SeatEventPlayers(characters, humans); }

// The screen as the frame tick holds it.
using HippoEvent = EventScreen<CHippoRunScreen>;

class HippoScreenTest : public GameTest {
 protected:
  void SetUp() override {
    AddHippoData();
    GameTest::SetUp();
    EnterEvent(3);
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI, all computer players.
    SeatHippoPlayers({2, 0, 5, 3}, 0);
  }

  // Ticks until the screen ends (its result) or maxTicks pass (0).
  static int RunScreen(CHippoRunScreen& screen, int maxTicks, int* ticks = nullptr) {
    return RunEventScreen(screen, maxTicks, ticks);
  }
  // Ticks until the runners move (true), or maxTicks pass.
  static bool TickToPlay(CHippoRunScreen& screen, int maxTicks = 500) {
    for (int i = 0; i < maxTicks; ++i) {
      if (screen.m_introState == CHippoRunScreen::kIntroPlay) return true;
      if (screen.Tick() != 0) return false;
      plat::AdvanceFakeClock(10);
    }
    return screen.m_introState == CHippoRunScreen::kIntroPlay;
  }
};

// A table with the four runners and hippos of the seated players at their
// starts, without pictures or sounds; the rest of the table empty.
class HippoTable {
 public:
  HippoTable() {
    for (int s = 0; s < 4; ++s) {
      auto runner = std::make_unique<CHippoRunner>();
      PlaceRunner(*runner, s);
      runner->Project();
      table[static_cast<std::size_t>(s)] = std::move(runner);
      auto hippo = std::make_unique<CHippo>();
      PlaceHippo(*hippo, s, table[static_cast<std::size_t>(s)]->row);
      hippo->Project();
      table[static_cast<std::size_t>(kFirstHippoEntry + s)] = std::move(hippo);
    }
  }
  CHippoRunner& Runner(int s) { return *table[static_cast<std::size_t>(s)]; }
  CHippoRunner& Hippo(int s) { return *table[static_cast<std::size_t>(kFirstHippoEntry + s)]; }
  // Only the given slots' runners and hippos stay on the course.
  void Keep(std::initializer_list<int> runners, std::initializer_list<int> hippos) {
    for (int s = 0; s < 4; ++s) {
      if (std::find(runners.begin(), runners.end(), s) == runners.end()) table[static_cast<std::size_t>(s)].reset();
      if (std::find(hippos.begin(), hippos.end(), s) == hippos.end())
        table[static_cast<std::size_t>(kFirstHippoEntry + s)].reset();
    }
  }
  int Count(int kind) const {
    int n = 0;
    for (const auto& o : table) n += o && o->kind == kind;
    return n;
  }

  HippoObjectTable table;
};

// Energy every runner starts a race with; kRecordEnergy keeps the
// characters' own.
constexpr int kRecordEnergy = -1;

// How long a race of computer runners took: the tick the third hippo came
// in and the tick the last one did, -1 for what did not happen in time.
struct HippoRaceLength {
  int threeIn = -1;
  int allIn = -1;
};

// One tick of the objects as the screen's frame tick runs it in play:
// runners whose hippo is past the line are noted as placed, the contacts,
// then every update.
inline void TickHippoTable(HippoObjectTable& table) {
  for (int s = 0; s < 4; ++s) {
    CHippoRunner* r = table[static_cast<std::size_t>(s)].get();
    const CHippoRunner* h = table[static_cast<std::size_t>(kFirstHippoEntry + s)].get();
    if (r && h && h->y > kFinishY) r->finished = 1;
  }
  CHippoRunScreen::HandleCollisions(table, kHippoObjectCount, 0);
  CHippoRunScreen::HandleCollisions(table, kHippoObjectCount, 1);
  for (auto& o : table) {
    if (o && o->state == kStateGone) o.reset();
    if (o) o->Update(table);
  }
}

// Four computer runners of the characters race on a bare table, for at
// most maxTicks or until every hippo is in.
inline HippoRaceLength RaceHippoComputers(const int (&characters)[4], int energy, int maxTicks) {
  SeatHippoPlayers(characters, 0);
  if (energy != kRecordEnergy)
    for (PlayerRecord& r : gPlayers) r.energy = energy;
  HippoTable t;
  HippoRaceLength length;
  for (int tick = 1; tick <= maxTicks && length.allIn < 0; ++tick) {
    TickHippoTable(t.table);
    int in = 0;
    for (int s = 0; s < 4; ++s) in += t.Hippo(s).y > kFinishY;
    if (in >= 3 && length.threeIn < 0) length.threeIn = tick;
    if (in == 4) length.allIn = tick;
  }
  return length;
}

}  // namespace testsupport
