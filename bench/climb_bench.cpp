// The cost of one frame of Crazy Climbing, headless: the screen's Tick at
// "SPEED ROCKET", the simulation of the four climbers and everything falling,
// drawing the building, the objects and the status bar, and the flip, as the
// frame tick runs it. Four computer climbers race one event after another,
// in one view and in the two side-by-side views of two players at one
// machine; making a new event (and its title) is left out of the time.
#include "event_bench.h"
#include "events/athletics/climb/climbscreen.h"
#include "platform/testing.h"

namespace {

using namespace eventbench;

// A new event, ticked through its title.
CClimbScreen* NewEvent() {
  auto* screen = NewScreen<CClimbScreen>({2, 0, 5, 3}, SeatNames::Character);
  while (screen->m_introState < 4 && screen->Tick() == 0) plat::AdvanceFakeClock(10);
  return screen;
}

void ClimbFrames(benchmark::State& state, int playMode) {
  CEventBench game(
      {{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
        "engine-video-background", "event-climb-pictures", "event-climb-climbers", "event-climb-sounds",
        "event-climb-climber-sounds", "event-sounds-pickups", "event-sounds-announcer", "menu-small-heads"},
       2});
  gPlayMode = playMode;
  // A whole frame's time, so that every Tick plays and draws a frame.
  const FrameClock wholeFrames{50, 0};
  state.counters["events"] = TickEvents<CClimbScreen>(state, NewEvent(), NewEvent, wholeFrames);
}

void BM_ClimbFrameOneView(benchmark::State& state) { ClimbFrames(state, kPlayAlone); }
void BM_ClimbFrameTwoViews(benchmark::State& state) { ClimbFrames(state, kPlayTwoLocal); }
BENCHMARK(BM_ClimbFrameOneView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClimbFrameTwoViews)->Unit(benchmark::kMicrosecond);

}  // namespace
