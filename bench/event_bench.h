// What every event's frame benchmark stands on: a generated data tree and
// settings of its own, the game started without a window in an event at
// "SPEED ROCKET", the four seats, and the loop that ticks one frame a
// benchmark iteration, a new event (not timed) whenever one ends.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/screen.h"

namespace eventbench {

struct EventSetUp {
  // The data generators the event's files come from.
  std::initializer_list<const char*> generators;
  int eventNumber = 0;
  // The first intro video left its single-buffer mode; most events draw into
  // the back surface of the game's own mode, which the phase machine sets.
  bool setDisplayMode = true;
};

// Lives for one benchmark; the destructor shuts the game down and removes
// the tree. The play mode starts and ends as kPlayAlone.
class CEventBench {
 public:
  explicit CEventBench(const EventSetUp& setUp);
  ~CEventBench();
  CEventBench(const CEventBench&) = delete;
  CEventBench& operator=(const CEventBench&) = delete;

 private:
  std::filesystem::path m_dir;
};

enum class SeatNames { Cpu, Character };

// Fresh player records for the four seats, all computer players unless
// humanSeat names one.
void SeatPlayers(const std::array<int, 4>& characters, SeatNames names, int humanSeat = -1);

struct FrameClock {
  int msBeforeTick = 0;
  int msAfterTick = 10;
};

// Ticks `screen` once an iteration; when an event ends, deletes it and times
// nothing until newEvent() has made the next. Ticks for which untimed(screen)
// holds beforehand are left out of the time too. Deletes the last screen and
// returns how many events ended.
template <class Screen>
int TickEvents(benchmark::State& state, Screen* screen, const std::function<Screen*()>& newEvent, FrameClock clock = {},
               const std::function<bool(const Screen&)>& untimed = {}) {
  int events = 0;
  for (auto _ : state) {
    const bool pause = untimed && untimed(*screen);
    if (pause) state.PauseTiming();
    if (clock.msBeforeTick) plat::AdvanceFakeClock(clock.msBeforeTick);
    const int r = screen->Tick();
    if (clock.msAfterTick) plat::AdvanceFakeClock(clock.msAfterTick);
    if (pause) state.ResumeTiming();
    if (r != 0) {
      state.PauseTiming();
      ++events;
      delete screen;
      screen = newEvent();
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  return events;
}

// The usual new event: the seats taken, then a new Screen made current.
template <class Screen>
Screen* NewScreen(const std::array<int, 4>& characters, SeatNames names = SeatNames::Cpu) {
  SeatPlayers(characters, names);
  auto* screen = new Screen;
  gCurrentScreen = screen;
  return screen;
}

}  // namespace eventbench
