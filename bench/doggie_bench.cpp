// The cost of one frame of Zodi Vivida Ruru, headless: the screen's Tick at
// "SPEED ROCKET", simulation, drawing of the course and status bar and the
// flip, as the frame tick runs it. Four computer jumpers play events one
// after another; the fades between turns and making a new event are left
// out of the time.
#include "event_bench.h"
#include "events/athletics/doggie/doggiescreen.h"

namespace {

using namespace eventbench;

void BM_DoggieFrame(benchmark::State& state) {
  CEventBench game({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                     "engine-video-background", "event-doggie-pictures", "event-doggie-jumpers", "event-doggie-sounds",
                     "event-sounds-announcer", "event-status-panel-dog", "event-throw-pictures", "event-throw-sounds"},
                    4,
                    false});
  const auto newEvent = [] { return NewScreen<CDoggieJumpScreen>({4, 1, 5, 0}, SeatNames::Character); };
  // A turn's end fades out and in and builds the next course.
  const auto turnEnds = [](const CDoggieJumpScreen& screen) {
    return screen.m_tickState == CDoggieJumpScreen::kTurnEnd;
  };
  TickEvents<CDoggieJumpScreen>(state, newEvent(), newEvent, {}, turnEnds);
}
BENCHMARK(BM_DoggieFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
