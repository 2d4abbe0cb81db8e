// The cost of one frame of the 3D Maze, headless: the screen's Tick at
// "SPEED ROCKET" (simulation of the four computer players, items and
// cameras, the ray-cast view or views, overhead map, HUD and the flip).
// The single-view screen and the split screen; making a new event when one
// ends is left out of the time.
#include "display/display.h"
#include "event_bench.h"
#include "events/maze/mazescreen.h"
#include "events/maze/mazesplitscreen.h"

namespace {

using namespace eventbench;

template <class Screen>
void MazeFrames(benchmark::State& state, int playMode) {
  CEventBench game({{"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star", "engine-help-texts",
                     "engine-video-background", "event-maze-levels", "event-maze-tables", "event-maze-sprites",
                     "event-maze-characters", "event-maze-skies", "event-maze-pictures", "event-maze-sounds",
                     "event-throw-sounds", "event-sounds-announcer"},
                    7});
  gPlayMode = playMode;
  const std::function<Screen*()> newEvent = [] { return NewScreen<Screen>({4, 0, 5, 1}); };
  Screen* screen = newEvent();
  if (screen->LoadRefused() || !gBackDib) state.SkipWithError("no maze data or no back surface");
  TickEvents<Screen>(state, screen, newEvent);
}

void BM_MazeFrame(benchmark::State& state) { MazeFrames<CMazeScreen>(state, kPlayAlone); }
void BM_MazeSplitFrame(benchmark::State& state) { MazeFrames<CMazeSplitScreen>(state, kPlayTwoLocal); }
BENCHMARK(BM_MazeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MazeSplitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
