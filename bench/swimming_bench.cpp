// The cost of one frame of Ruduride Vuzeva, headless: the screen's Tick at
// "SPEED ROCKET" (the swimmers, the creatures, pumps, weapons and scenery,
// the view or the two split views with the rippling water, the status bar
// and the clock, and the flip), as the frame tick runs it. Four computer players play events one after another; making a
// new event is left out of the time.
#include "event_bench.h"
#include "events/race/swim/swimscreen.h"

namespace {

using namespace eventbench;

const EventSetUp kSetUp{
    {"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
     "engine-video-background", "event-swim-pictures", "event-swim-swimmers", "event-swim-sounds", "event-swim-data",
     "event-javelin-pictures", "arena-character-sounds", "event-sounds-announcer"},
    5};

CSwimmingScreen* NewEvent() { return NewScreen<CSwimmingScreen>({2, 0, 5, 4}); }

// The course, its route and every object, as the event starts.
void BM_SwimmingSetUp(benchmark::State& state) {
  CEventBench game(kSetUp);
  for (auto _ : state) {
    auto* screen = NewEvent();
    state.PauseTiming();
    delete screen;
    gCurrentScreen = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwimmingSetUp)->Unit(benchmark::kMillisecond)->Iterations(5);

// state.range(0): the play mode (0 one view, 1 two split views).
void BM_SwimmingFrame(benchmark::State& state) {
  CEventBench game(kSetUp);
  gPlayMode = static_cast<int>(state.range(0));
  TickEvents<CSwimmingScreen>(state, NewEvent(), NewEvent);
}
BENCHMARK(BM_SwimmingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
