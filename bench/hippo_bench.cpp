// The cost of one frame of Duriv Udo, headless: the screen's Tick at
// "SPEED ROCKET", contacts, every object's update, drawing of the view or
// the two split views, status bars and bottom line, and the flip, as the
// frame tick runs it. Four computer runners race one event after another;
// making a new event is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/athletics/hippo/hipposcreen.h"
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
                                 "event-hippo-pictures",   "event-hippo-runners",  "event-hippo-sounds",
                                 "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the menu's back surface.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 3;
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

// playMode 0: one full view; 1: two players at one keyboard, two views.
void BM_HippoFrame(benchmark::State& state) {
  Game game;
  gPlayMode = static_cast<int>(state.range(0));
  Game::Seat();
  auto* screen = new CHippoRunScreen;
  gCurrentScreen = screen;
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new CHippoRunScreen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  gPlayMode = 0;
}
BENCHMARK(BM_HippoFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
