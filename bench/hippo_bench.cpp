// The cost of one frame of Duriv Udo, headless: the screen's Tick at
// "SPEED ROCKET", contacts, every object's update, drawing of the view or
// the two split views, status bars and bottom line, and the flip, as the
// frame tick runs it. Four computer runners race one event after another;
// making a new event is left out of the time.
#include "event_bench.h"
#include "events/athletics/hippo/hipposcreen.h"

namespace {

using namespace eventbench;

// playMode 0: one full view; 1: two players at one keyboard, two views.
void BM_HippoFrame(benchmark::State& state) {
  CEventBench game({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                     "engine-video-background", "event-hippo-pictures", "event-hippo-runners", "event-hippo-sounds",
                     "event-status-panel-dog"},
                    3});
  gPlayMode = static_cast<int>(state.range(0));
  const auto newEvent = [] { return NewScreen<CHippoRunScreen>({2, 0, 5, 3}); };
  TickEvents<CHippoRunScreen>(state, newEvent(), newEvent);
}
BENCHMARK(BM_HippoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
