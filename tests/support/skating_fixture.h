// Figure Skating for tests: the event's generated data added to the
// engine's, a started game with four seats, and a bare rink of skaters (no
// screen, no sounds) in a world of its own, whose tables a test sets by
// hand. Header-only.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "data/generator.h"
#include "events/arena/skating/skatingplayer.h"
#include "events/arena/skating/skatingscreen.h"
#include "events/arena/skating/skatingweapon.h"
#include "input/controls.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "support/event_fixture.h"
#include "support/game_fixture.h"

namespace testsupport {

inline void AddSkatingData() {
  static bool made = [] {
    const std::string names[] = {"event-javelin-pictures", "arena-status-panel",    "arena-weapons",
                                 "arena-character-sounds", "arena-sounds",          "arena-character-data",
                                 "event-skating-pictures", "event-skating-skaters", "event-skating-sounds",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{GameDataTree()}, names);
    return true;
  }();
  (void)made;
}

// Seats by character; the first `humans` seats are people.
inline void SeatSkatingPlayers(const std::array<int, 4>& characters, int humans) {
  SeatEventPlayers(characters, humans);
}

// The screen as the frame tick holds it.
struct SkatingEvent : EventScreen<CSkatingScreen> {
  // Ticks until the intro is over (true) or maxTicks pass.
  bool SkipIntro(int maxTicks = 2000) {
    for (int i = 0; i < maxTicks && screen->IntroState() < kSkatingIntroRunning; ++i) {
      if (screen->Tick() != 0) return false;
      plat::AdvanceFakeClock(10);
    }
    return screen->IntroState() >= kSkatingIntroRunning;
  }
  // One tick; its result.
  int Tick() {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    return r;
  }
};

class SkatingTest : public GameTest {
 protected:
  void SetUp() override {
    AddSkatingData();
    GameTest::SetUp();
    EnterEvent(6);
    // DEDIR, RUVUVERU, ZAVO, VIDO, all computer players.
    SeatSkatingPlayers({0, 4, 2, 5}, 0);
  }
};

// Skaters on the ice without a screen: seats filled as given, everything
// else zero but what a skater starts with. Each skater's animations are laid
// out plainly (animation k = action k, frames per facing below) so frame
// numbers are easy to follow; the gliding state and position are the test's.
class BareRink {
 public:
  explicit BareRink(const std::array<int, 4>& characters, int humans = 0) {
    SeatSkatingPlayers(characters, humans);
    for (InputRecord& r : gInputs) r.Clear();
    for (int k = 0; k < 4; ++k) {
      auto* s = new CSkater(nullptr, k, nullptr, nullptr);
      for (int a = 0; a < kSkaterActions; ++a) {
        s->m_actionAnim[static_cast<std::size_t>(a)] = a;
        s->m_frameCounts[static_cast<std::size_t>(a)] = 5;
        s->m_firstFrames[static_cast<std::size_t>(a)] = 1 + 100 * a;
      }
      s->m_maxEnergy = 100;
      world.objects[static_cast<std::size_t>(k)] = s;
    }
    // Out of each other's way, in open ice.
    Place(0, 100, 100);
    Place(1, 420, 100);
    Place(2, 100, 250);
    Place(3, 420, 250);
  }
  BareRink(const BareRink&) = delete;
  BareRink& operator=(const BareRink&) = delete;

  CSkater& operator[](int seat) { return *SkaterOfSeat(world.objects, seat); }
  SkatingObjectList& Objects() { return world.objects; }
  void Place(int seat, int x, int y) {
    (*this)[seat].m_x = x;
    (*this)[seat].m_y = y;
  }
  // One frame of the screen's passes.
  void Frame() {
    for (CSkatingObject* o : world.objects)
      if (o) o->Interact(world.objects);
    for (int i = 0; i < kSkatingObjectCount; ++i)
      if (CSkatingObject* o = world.objects[static_cast<std::size_t>(i)]) o->Update(world.objects);
  }
  static void Hold(int seat, int button, bool held) {
    gInputs[seat][button] =
        static_cast<std::uint8_t>((gInputs[seat][button] & kInputMaxPresses) | (held ? kInputHeldBit : 0));
  }
  static void Press(int seat, int button) {
    gInputs[seat][button] = static_cast<std::uint8_t>(gInputs[seat][button] + 1);
  }
  static void ClearPresses() {
    for (InputRecord& r : gInputs)
      for (int i = 0; i < kInputRecordSize; ++i) r[i] = static_cast<std::uint8_t>(r[i] & kInputHeldBit);
  }

  // Each rink its own world.
  SkatingWorld world;
};

}  // namespace testsupport
