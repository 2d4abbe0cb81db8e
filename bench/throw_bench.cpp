// The cost of one frame of Computer Throw, headless: the screen's Tick at
// "SPEED ROCKET", simulation, drawing of the view and status bar and the
// flip, as the frame tick runs it. Four computer throwers play events one
// after another; making a new event is left out of the time.
#include "event_bench.h"
#include "events/athletics/throw/throwscreen.h"

namespace {

using namespace eventbench;

void BM_ThrowFrame(benchmark::State& state) {
  CEventBench game({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                     "engine-video-background", "event-throw-pictures", "event-throw-throwers", "event-throw-sounds",
                     "event-sounds-announcer", "event-status-panel-dog"},
                    1});
  const auto newEvent = [] { return NewScreen<CThrowScreen>({2, 0, 5, 3}); };
  TickEvents<CThrowScreen>(state, newEvent(), newEvent);
}
BENCHMARK(BM_ThrowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
