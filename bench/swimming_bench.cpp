// The cost of one frame of Ruduride Vuzeva, headless: the screen's Tick at
// "SPEED ROCKET" (the swimmers, the creatures, pumps, weapons and scenery,
// the view or the two split views with the rippling water, the status bar
// and the clock, and the flip), as the frame tick runs it. Four computer players play events one after another; making a
// new event is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/race/swimming/swimscreen.h"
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
    const std::string names[] = {"menu-shared-pictures",   "sounds-menu",         "engine-faces",
                                 "engine-star",            "engine-help-texts",   "engine-video-background",
                                 "event-swim-pictures",    "event-swim-swimmers",  "event-swim-sounds",
                                 "event-swim-data",        "event-javelin-pictures", "arena-character-sounds",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the menu's back surface.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 5;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    const int characters[4] = {2, 0, 5, 4};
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

// state.range(0): the play mode (0 one view, 1 two split views).
// The course, its route and every object, as the event starts.
void BM_SwimmingSetUp(benchmark::State& state) {
  Game game;
  gPlayMode = kPlayAlone;
  for (auto _ : state) {
    Game::Seat();
    auto* screen = new CSwimmingScreen;
    gCurrentScreen = screen;
    state.PauseTiming();
    delete screen;
    gCurrentScreen = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SwimmingSetUp)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SwimmingFrame(benchmark::State& state) {
  Game game;
  gPlayMode = static_cast<int>(state.range(0));
  Game::Seat();
  auto* screen = new CSwimmingScreen;
  gCurrentScreen = screen;
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new CSwimmingScreen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  gPlayMode = kPlayAlone;
}
BENCHMARK(BM_SwimmingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
