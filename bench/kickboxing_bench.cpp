// The cost of one play frame of Zuzezuda Duvedarove, headless: the screen's
// Tick at "SPEED ROCKET" with the pillar scheduler, the four fighters (three
// of them computer players), weapons and dust, the view, status bar, icons,
// HUD box and the flip. Making a new event and its intro are left out of
// the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "frontend/players.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "screen/facepanel.h"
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
    const std::string names[] = {"menu-shared-pictures",      "sounds-menu",               "engine-faces",
                                 "engine-star",               "engine-help-texts",         "engine-video-background",
                                 "event-kickboxing-pictures", "event-kickboxing-fighters", "event-kickboxing-sounds",
                                 "sounds-arena-fighters",     "sounds-beep-powerpill",     "event-status-panel-menu",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The first intro video left its single-buffer mode; events draw into
    // the back buffer of the flipping chain.
    SetDisplayMode(640, 480, 8, 2, 0);
    gFacePanel = new CFacePanel;
    gPhase = kPhaseEvent;
    gEventNumber = 8;
    gSpeedCode = kSpeedRocket;
  }
  ~Game() {
    delete gFacePanel;
    gFacePanel = nullptr;
    GameShutdown();
    plat::SetSettingsFile("");
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  // A person in seat 0 who never moves, so the fight goes on until the
  // computers knock it off.
  static CKickboxingScreen* NewEvent() {
    const int characters[4] = {2, 0, 5, 3};
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = PlayerRecord{};
      gPlayers[k].character = characters[k];
      std::strncpy(gPlayers[k].name, "CPU", kPlayerNameSize - 1);
      gPlayers[k].human = k == 0 ? 1 : 0;
      InitPlayerRecord(k);
    }
    auto* screen = new CKickboxingScreen;
    gCurrentScreen = screen;
    while (screen->m_introState < CKickboxingScreen::kIntroDone) {
      screen->Tick();
      plat::AdvanceFakeClock(10);
    }
    return screen;
  }

 private:
  std::filesystem::path m_dir;
};

void BM_KickboxingFrame(benchmark::State& state) {
  Game game;
  CKickboxingScreen* screen = Game::NewEvent();
  for (auto _ : state) {
    const int r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      state.PauseTiming();
      delete screen;
      screen = Game::NewEvent();
      state.ResumeTiming();
    }
  }
  delete screen;
  gCurrentScreen = nullptr;
}
BENCHMARK(BM_KickboxingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
