// The cost of one frame of Figure Skating, headless: the screen's Tick at
// "SPEED ROCKET" with the rink objects' passes, the view (or two in play
// mode 1), the status bar and HUD and the flip, as the frame tick runs it.
// Four computer skaters play events one after another; making a new event
// and its intro are left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/arena/skating/skatingscreen.h"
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
    const std::string names[] = {"menu-shared-pictures", "sounds-menu",          "engine-faces",
                                 "engine-star",          "engine-help-texts",    "engine-video-background",
                                 "event-javelin-pictures", "arena-status-panel", "arena-weapons",
                                 "arena-character-sounds", "arena-sounds", "arena-character-data",
                                 "event-skating-pictures", "event-skating-skaters", "event-skating-sounds",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The intro video left its own display mode; the events run in this one.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 6;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    gPlayMode = kPlayAlone;
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    const int characters[4] = {0, 4, 2, 5};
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

CSkatingScreen* NewEvent() {
  Game::Seat();
  auto* screen = new CSkatingScreen;
  gCurrentScreen = screen;
  while (screen->IntroState() < kSkatingIntroRunning && screen->Tick() == 0) plat::AdvanceFakeClock(10);
  return screen;
}

void RunFrames(benchmark::State& state) {
  CSkatingScreen* screen = NewEvent();
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      screen = NewEvent();
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
}

void BM_SkatingFrame(benchmark::State& state) {
  Game game;
  RunFrames(state);
}
BENCHMARK(BM_SkatingFrame)->Unit(benchmark::kMicrosecond);

void BM_SkatingFrameSplitViews(benchmark::State& state) {
  Game game;
  gPlayMode = kPlayTwoLocal;
  RunFrames(state);
}
BENCHMARK(BM_SkatingFrameSplitViews)->Unit(benchmark::kMicrosecond);

}  // namespace
