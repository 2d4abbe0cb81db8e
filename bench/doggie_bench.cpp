// The cost of one frame of Zodi Vivida Ruru, headless: the screen's Tick at
// "SPEED ROCKET", simulation, drawing of the course and status bar and the
// flip, as the frame tick runs it. Four computer jumpers play events one
// after another; the fades between turns and making a new event are left
// out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "events/athletics/doggie/doggiescreen.h"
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
                                 "event-doggie-pictures",  "event-doggie-jumpers", "event-doggie-sounds",
                                 "event-sounds-announcer", "event-status-panel-dog", "event-throw-pictures",
                                 "event-throw-sounds"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    gPhase = kPhaseEvent;
    gEventNumber = 4;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void Seat() {
    const int characters[4] = {4, 1, 5, 0};
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = PlayerRecord{};
      gPlayers[k].character = characters[k];
      SetPlayerName(gPlayers[k], CharacterName(characters[k]));
      InitPlayerRecord(k);
    }
  }

 private:
  std::filesystem::path m_dir;
};

void BM_DoggieFrame(benchmark::State& state) {
  Game game;
  Game::Seat();
  auto* screen = new CDoggieJumpScreen;
  gCurrentScreen = screen;
  for (auto _ : state) {
    // A turn's end fades out and in and builds the next course.
    const bool turnEnds = screen->m_tickState == CDoggieJumpScreen::kTurnEnd;
    if (turnEnds) state.PauseTiming();
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (turnEnds) state.ResumeTiming();
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      Game::Seat();
      screen = new CDoggieJumpScreen;
      gCurrentScreen = screen;
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
}
BENCHMARK(BM_DoggieFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
