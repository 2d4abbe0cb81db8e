// What the events' screen fixtures share: the game put into an event at
// "SPEED ROCKET", the screen held as the frame tick holds it, and ticking it
// a frame (10 ms of fake clock) at a time. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/screen.h"

namespace testsupport {

inline void EnterEvent(int eventNumber) {
  gPhase = kPhaseEvent;
  gEventNumber = eventNumber;
  gSpeedCode = kSpeedRocket;
}

enum class SeatNationality { None, Home };

// Fresh records for the four seats, named after their characters and not
// yet placed; the seats below humans are people.
inline void SeatEventPlayers(std::span<const int, 4> characters, int humans,
                             SeatNationality nationality = SeatNationality::None) {
  for (int k = 0; k < kPlayerCount; ++k) {
    PlayerRecord& r = gPlayers[k];
    r = PlayerRecord{};
    r.character = characters[static_cast<std::size_t>(k)];
    SetPlayerName(r, CharacterName(r.character));
    r.human = k < humans ? 1 : 0;
    if (nationality == SeatNationality::Home) r.nationality = HomeNationality(r.character);
    InitPlayerRecord(k);
    r.place = -1;
  }
}

// The four seats' places, then their values of `field`: what an event
// leaves in the records, for comparing two runs.
inline std::array<int, 8> PlacesAnd(std::int32_t PlayerRecord::*field) {
  std::array<int, 8> out{};
  for (int k = 0; k < kPlayerCount; ++k) {
    out[static_cast<std::size_t>(k)] = gPlayers[k].place;
    out[static_cast<std::size_t>(4 + k)] = gPlayers[k].*field;
  }
  return out;
}

// One tick, begun as the frame tick begins it, and 10 ms of clock; the
// tick's result.
inline int TickFrame(CScreen& screen) {
  ReleaseReadTaps();
  const int r = screen.Tick();
  plat::AdvanceFakeClock(10);
  return r;
}

// Ticks until the screen ends (its result) or maxTicks pass (0); *ticks says
// how many ticks ran.
inline int RunEventScreen(CScreen& screen, int maxTicks, int* ticks = nullptr) {
  for (int i = 0; i < maxTicks; ++i) {
    const int r = TickFrame(screen);
    if (ticks) *ticks = i + 1;
    if (r != 0) return r;
  }
  return 0;
}

// A new Screen made current; deleted by End() or at the end.
template <class Screen>
struct EventScreen {
  EventScreen() : screen(new Screen) { gCurrentScreen = screen; }
  ~EventScreen() { End(); }
  EventScreen(const EventScreen&) = delete;
  EventScreen& operator=(const EventScreen&) = delete;
  void End() {
    delete screen;
    screen = nullptr;
    gCurrentScreen = nullptr;
  }
  Screen* screen;
};

}  // namespace testsupport
