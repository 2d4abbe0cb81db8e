// The cost of one frame of Figure Skating, headless: the screen's Tick at
// "SPEED ROCKET" with the rink objects' passes, the view (or two in play
// mode 1), the status bar and HUD and the flip, as the frame tick runs it.
// Four computer skaters play events one after another; making a new event
// and its intro are left out of the time.
#include "event_bench.h"
#include "events/arena/skating/skatingscreen.h"
#include "platform/testing.h"

namespace {

using namespace eventbench;

const EventSetUp kSetUp{{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                         "engine-video-background", "event-javelin-pictures", "arena-status-panel", "arena-weapons",
                         "arena-character-sounds", "arena-sounds", "arena-character-data", "event-skating-pictures",
                         "event-skating-skaters", "event-skating-sounds", "event-sounds-announcer"},
                        6};

CSkatingScreen* NewEvent() {
  auto* screen = NewScreen<CSkatingScreen>({0, 4, 2, 5});
  while (screen->IntroState() < kSkatingIntroRunning && screen->Tick() == 0) plat::AdvanceFakeClock(10);
  return screen;
}

void BM_SkatingFrame(benchmark::State& state) {
  CEventBench game(kSetUp);
  TickEvents<CSkatingScreen>(state, NewEvent(), NewEvent);
}
BENCHMARK(BM_SkatingFrame)->Unit(benchmark::kMicrosecond);

void BM_SkatingFrameSplitViews(benchmark::State& state) {
  CEventBench game(kSetUp);
  gPlayMode = kPlayTwoLocal;
  TickEvents<CSkatingScreen>(state, NewEvent(), NewEvent);
}
BENCHMARK(BM_SkatingFrameSplitViews)->Unit(benchmark::kMicrosecond);

}  // namespace
