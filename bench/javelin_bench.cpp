// The cost of one frame of Rodudir Avovo, headless: the screen's Tick at
// "SPEED ROCKET" (the object table's passes, the cannon, the view or the two
// split views, the status bar and the box, and the flip), as the frame tick
// runs it. Four computer players play events one after another; making a
// new event is left out of the time.
#include "event_bench.h"
#include "events/arena/javelin/javelinscreen.h"

namespace {

using namespace eventbench;

const EventSetUp kSetUp{{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                         "engine-video-background", "event-javelin-pictures", "event-javelin-bodies",
                         "event-javelin-sounds", "arena-status-panel", "arena-weapons", "arena-character-sounds",
                         "arena-sounds", "arena-character-data", "event-sounds-announcer"},
                        9};

// state.range(0): the play mode (0 one view, 1 two split views).
void BM_JavelinFrame(benchmark::State& state) {
  CEventBench game(kSetUp);
  gPlayMode = static_cast<int>(state.range(0));
  const auto newEvent = [] { return NewScreen<CJavelinScreen>({2, 0, 5, 4}); };
  TickEvents<CJavelinScreen>(state, newEvent(), newEvent);
}
BENCHMARK(BM_JavelinFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
