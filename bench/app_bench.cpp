// The program's start up to the main menu (no video files, so the intro
// videos end at once) and one frame of the options overlay.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/phase.h"
#include "app/startup.h"
#include "data/generator.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/pausemenu.h"
#include "screen/screen.h"
#include "screen/sharedart.h"

namespace {

// A data tree and settings of the benchmark's own, made once.
class Setup {
 public:
  // The dummy SDL drivers, the fake clock and the clock-driven audio output are all chosen before
  // a benchmark reaches GameInit, so a run needs neither a display nor a sound device.
  Setup() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = plat::TempDirectory() + "/zembrak-bench-XXXXXX";
    // mkdtemp replaces the X characters inside pattern itself, so m_dir can take the path only
    // after this call.
    if (!::mkdtemp(pattern.data())) std::abort();
    m_dir = pattern;
    const std::string names[] = {"menu-shared-pictures", "sounds-menu", "engine-faces", "engine-star",
                                 "engine-help-texts"};
    datagen::Generate(datagen::Tree{m_dir}, names);
    plat::SetSettingsFile((m_dir / "settings.ini").string());
    datagen::WriteDefaultSettings(datagen::Tree{m_dir});
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Clock);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }

 private:
  std::filesystem::path m_dir;
};

// Built on the first call, by whichever benchmark runs first, and kept until the process exits;
// both callers ask for it before their timed loop.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void StartToMainMenu(benchmark::State& state) {
  TheSetup();
  for (auto _ : state) {
    GameInit();
    while (gPhase != kPhaseMainMenu) GameTick();
    benchmark::DoNotOptimize(gCurrentScreen);
    // Tearing the game down is not timed, but each round needs it so that the next GameInit starts
    // afresh.
    state.PauseTiming();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    GameShutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(StartToMainMenu)->Unit(benchmark::kMillisecond);

class BenchScreen : public CScreen {
 public:
  BenchScreen() : CScreen(1) {}
  ~BenchScreen() override { Destroy(); }
};

void OptionsOverlayFrame(benchmark::State& state) {
  TheSetup();
  GameInit();
  delete gCurrentScreen;
  gCurrentScreen = nullptr;
  {
    // Lives in an inner block so that its destructor runs before GameShutdown.
    BenchScreen screen;
    screen.CreateMenuDialog(gDialogSprites->GetPalette(1));
    screen.m_pauseMenu->Open(1);
    screen.m_pauseMenuOpen = 1;
    for (auto _ : state) benchmark::DoNotOptimize(screen.Tick());
    // The screen is a local object, so the pointer is cleared, not deleted, before the block ends.
    gCurrentScreen = nullptr;
  }
  GameShutdown();
}
BENCHMARK(OptionsOverlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
