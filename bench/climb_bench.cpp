// The cost of one frame of Crazy Climbing, headless: the screen's Tick at
// "SPEED ROCKET", the simulation of the four climbers and everything falling,
// drawing the building, the objects and the status bar, and the flip, as the
// frame tick runs it. Four computer climbers race one event after another,
// in one view and in the two side-by-side views of two players at one
// machine; making a new event (and its title) is left out of the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/athletics/climb/climbscreen.h"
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
                                 "event-climb-pictures",   "event-climb-climbers", "event-climb-sounds",
                                 "event-climb-climber-sounds", "event-sounds-pickups", "event-sounds-announcer",
                                 "menu-small-heads"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the menu's back surface.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseEvent;
    gEventNumber = 2;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    gPlayMode = kPlayAlone;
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
      SetPlayerName(gPlayers[k], CharacterName(characters[k]));
      InitPlayerRecord(k);
    }
  }
  // A new event, ticked through its title.
  static CClimbScreen* Start() {
    Seat();
    auto* screen = new CClimbScreen;
    gCurrentScreen = screen;
    while (screen->m_introState < 4 && screen->Tick() == 0) plat::AdvanceFakeClock(10);
    return screen;
  }

 private:
  std::filesystem::path m_dir;
};

void ClimbFrames(benchmark::State& state, int playMode) {
  Game game;
  gPlayMode = playMode;
  CClimbScreen* screen = Game::Start();
  int events = 0;
  for (auto _ : state) {
    // A whole frame's time, so that every Tick plays and draws a frame.
    plat::AdvanceFakeClock(50);
    const int r = screen->Tick();
    if (r != 0) {
      state.PauseTiming();
      ++events;
      delete screen;
      screen = Game::Start();
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
  state.counters["events"] = events;
}

void BM_ClimbFrameOneView(benchmark::State& state) { ClimbFrames(state, kPlayAlone); }
void BM_ClimbFrameTwoViews(benchmark::State& state) { ClimbFrames(state, kPlayTwoLocal); }
BENCHMARK(BM_ClimbFrameOneView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClimbFrameTwoViews)->Unit(benchmark::kMicrosecond);

}  // namespace
