// The cost of one frame of Rizeva Rorer, headless: the screen's Tick at
// "SPEED ROCKET" (the object table's updates, the 3D view or the two split
// views rendered in software, the status bars, texts, mini-map and time box,
// and the flip), as the frame tick runs it. Four computer players race one
// event after another; making a new event is left out of the time.
#include "event_bench.h"
#include "events/race/derby/derbyscreen.h"
#include "input/controls.h"

namespace {

using namespace eventbench;

// Every event starts with no control held.
CRollerDerbyScreen* NewEvent() {
  for (InputRecord& in : gInputs) in.Clear();
  return NewScreen<CRollerDerbyScreen>({2, 0, 5, 4});
}

// state.range(0): the play mode (0 one view, 1 two split views).
void BM_DerbyFrame(benchmark::State& state) {
  CEventBench game({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                     "engine-video-background", "event-derby-track", "event-derby-racers", "event-derby-pictures",
                     "event-derby-sounds", "event-sounds-announcer", "arena-sounds"},
                    10});
  gPlayMode = static_cast<int>(state.range(0));
  TickEvents<CRollerDerbyScreen>(state, NewEvent(), NewEvent);
}
BENCHMARK(BM_DerbyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
