// The cost of one frame of Computer Throw, headless: the screen's Tick at
// "SPEED ROCKET", simulation, drawing of the view and status bar and the
// flip, as the frame tick runs it. Four computer throwers play events one
// after another; making a new event is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/athletics/throw/throwscreen.h"
#include "frontend/players.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "screen/gamestate.h"

namespace {

// A generated data tree and settings of its own, the game started without a
// window, and the four seats taken by the computer.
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
    const std::string names[] = {"menu-shared-pictures",   "sounds-menu",          "engine-faces",
                                 "engine-star",            "engine-help-texts",    "engine-video-background",
                                 "event-throw-pictures",   "event-throw-throwers", "event-throw-sounds",
                                 "event-sounds-announcer", "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the menu's back surface.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 1;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    const int characters[4] = {2, 0, 5, 3};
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

void BM_ThrowFrame(benchmark::State& state) {
  Game game;
  Game::Seat();
  auto* screen = new CThrowScreen;
  gCurrentScreen = screen;
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new CThrowScreen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
}
BENCHMARK(BM_ThrowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
