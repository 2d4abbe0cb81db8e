// The cost of one frame of the 3D Maze, headless: the screen's Tick at
// "SPEED ROCKET" (simulation of the four computer players, items and
// cameras, the ray-cast view or views, overhead map, HUD and the flip).
// The single-view screen and the split screen; making a new event when one
// ends is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "display/display.h"
#include "data/generator.h"
#include "events/maze/mazescreen.h"
#include "events/maze/mazesplitscreen.h"
#include "frontend/players.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "screen/gamestate.h"

namespace {

class Game {
 public:
  Game() {
    std::string pattern = plat::TempDirectory() + "/zembrak-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    m_dir = pattern;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Clock);
    plat::SetSettingsFile((m_dir / "settings.ini").string());
    const std::string names[] = {"menu-shared-pictures",  "sounds-menu",          "engine-faces",
                                 "engine-star",           "engine-help-texts",    "engine-video-background",
                                 "event-maze-levels",     "event-maze-tables",    "event-maze-sprites",
                                 "event-maze-characters", "event-maze-skies",     "event-maze-pictures",
                                 "event-maze-sounds",     "event-throw-sounds",   "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The intro video left the display in its single-buffer mode; the phase
    // machine sets the game's before an event.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 7;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    const int characters[4] = {4, 0, 5, 1};
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = PlayerRecord{};
      gPlayers[k].character = characters[k];
      std::strncpy(gPlayers[k].name, "CPU", kPlayerNameSize - 1);
      InitPlayerRecord(k);
    }
  }

 private:
  std::filesystem::path m_dir;
};

template <class Screen>
void MazeFrames(benchmark::State& state, int playMode) {
  Game game;
  gPlayMode = playMode;
  Game::Seat();
  Screen* screen = new Screen;
  gCurrentScreen = screen;
  if (screen->Refused() || !gBackDib) state.SkipWithError("no maze data or no back surface");
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new Screen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  gPlayMode = kPlayAlone;
}

void BM_MazeFrame(benchmark::State& state) { MazeFrames<CMazeScreen>(state, kPlayAlone); }
void BM_MazeSplitFrame(benchmark::State& state) { MazeFrames<CMazeSplitScreen>(state, kPlayTwoLocal); }
BENCHMARK(BM_MazeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MazeSplitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
