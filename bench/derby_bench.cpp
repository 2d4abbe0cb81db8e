// The cost of one frame of Rizeva Rorer, headless: the screen's Tick at
// "SPEED ROCKET" (the object table's updates, the 3D view or the two split
// views rendered in software, the status bars, texts, mini-map and time box,
// and the flip), as the frame tick runs it. Four computer players race one
// event after another; making a new event is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/race/rollerderby/derbyscreen.h"
#include "frontend/players.h"
#include "input/controls.h"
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
                                 "event-derby-track",    "event-derby-racers",  "event-derby-pictures",
                                 "event-derby-sounds",   "event-sounds-announcer",  "arena-sounds"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the menu's back surface.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 10;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    for (InputRecord& in : gInputs) in.Clear();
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
void BM_DerbyFrame(benchmark::State& state) {
  Game game;
  gPlayMode = static_cast<int>(state.range(0));
  Game::Seat();
  auto* screen = new CRollerDerbyScreen;
  gCurrentScreen = screen;
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new CRollerDerbyScreen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  gPlayMode = kPlayAlone;
}
BENCHMARK(BM_DerbyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
