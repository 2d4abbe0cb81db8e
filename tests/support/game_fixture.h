// A started game for tests: a generated data tree (made once per test
// program), settings of the test's own pointing at it, the fake clock and a
// fixed time of day, no sound device, and GameInit without a window;
// GameShutdown at the end. The first intro video that GameInit makes is
// deleted, so each test sets up the screens it needs. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/phase.h"
#include "app/shell.h"
#include "app/startup.h"
#include "data/generator.h"
#include "display/display.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "support/temp_dir.h"

namespace testsupport {

// The engine's data, generated once: the shared menu pictures and sounds,
// the faces and star, the help texts and the video background.
inline const std::filesystem::path& GameDataTree() {
  static TempDir dir;
  static bool made = [] {
    const std::string names[] = {"menu-shared-pictures", "sounds-menu",       "engine-faces",
                                 "engine-star",          "engine-help-texts", "engine-video-background"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir.Path();
}

// The engine's data and what the ten events cannot do without (their
// competitors, levels, courses and tracks; no sounds), generated once: a
// game whose events all load.
inline const std::filesystem::path& EventsDataTree() {
  static TempDir dir;
  static bool made = [] {
    const std::string names[] = {"menu-shared-pictures",
                                 "sounds-menu",
                                 "engine-faces",
                                 "engine-star",
                                 "engine-help-texts",
                                 "engine-video-background",
                                 "event-throw-pictures",
                                 "event-throw-throwers",
                                 "event-climb-pictures",
                                 "event-climb-climbers",
                                 "event-hippo-pictures",
                                 "event-hippo-runners",
                                 "event-doggie-pictures",
                                 "event-doggie-jumpers",
                                 "event-swim-pictures",
                                 "event-swim-swimmers",
                                 "event-swim-data",
                                 "event-skating-pictures",
                                 "event-skating-skaters",
                                 "arena-weapons",
                                 "arena-character-data",
                                 "event-maze-levels",
                                 "event-maze-tables",
                                 "event-maze-characters",
                                 "event-maze-sprites",
                                 "event-kickboxing-pictures",
                                 "event-kickboxing-fighters",
                                 "event-javelin-pictures",
                                 "event-javelin-bodies",
                                 "event-derby-pictures",
                                 "event-derby-racers",
                                 "event-derby-track"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir.Path();
}

// The control settings as a fresh program has them.
inline void ResetControlSettings() {
  const std::uint8_t keys1[6] = {38, 40, 37, 39, 32, 9};
  const std::uint8_t keys2[6] = {87, 83, 65, 68, 77, 78};
  const std::uint8_t joy1[kJoySetSize] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
  const std::uint8_t joy2[kJoySetSize] = {1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
  std::memcpy(gKeys1, keys1, sizeof keys1);
  std::memcpy(gKeys2, keys2, sizeof keys2);
  std::memcpy(gJoy1, joy1, sizeof joy1);
  std::memcpy(gJoy2, joy2, sizeof joy2);
  gPlayerControl[0] = kControlKey1;
  gPlayerControl[1] = kControlKey2;
}

// The phase machine's and the screens' process-wide state as at start.
inline void ResetGameState() {
  gPhase = kPhaseFirstIntro;
  gCurrentScreen = nullptr;
  gEventNumber = 0;
  gStartChoice = 0;
  gSpeedCode = kSpeedNormal;
  gDebugCode = kDebugOff;
  gPlayMode = kPlayAlone;
  gScreenshotCount = 0;
  gCloseRequested = 0;
  for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  for (InputRecord& r : gInputs) r.Clear();
  FlushInput(0);
  gMouseX = gMouseY = 0;
  CPauseMenu::s_chosenPage = CPauseMenu::s_chosenItem = CPauseMenu::s_pendingResult = 0;
  SetNetSeedOverride(std::nullopt);
  NetNewSession();
}

// The time of day (seconds) the selection seeds its draw of the computer
// players from: fixed like the clock, so that a test meets the same rivals
// on every run.
inline constexpr std::int64_t kTestTimeOfDay = 1234567890;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetFakeClock(true);
    plat::SetFakeTimeOfDay(kTestTimeOfDay);
    plat::SetAudioOutput(plat::AudioOutput::Clock);
    ResetGameState();
    ResetControlSettings();
    datagen::WriteDefaultSettings(datagen::Tree{DataTree()});
    BeforeInit();
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    // The video screen left the display in its single-buffer video mode;
    // the phase machine would set the menu's mode after it.
    SetDisplayMode(640, 480, 8, 2, 0);
    gPhase = kPhaseMainMenu;
  }
  void TearDown() override {
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    SetPhaseObserver(nullptr);
    GameShutdown();
    ResetGameState();
    ResetControlSettings();
    plat::SetAudioOutput(plat::AudioOutput::Auto);
    plat::ClearFakeTimeOfDay();
    plat::SetFakeClock(false);
  }
  // Settings a test writes before the game reads them.
  virtual void BeforeInit() {}
  // The tree the settings point at.
  virtual const std::filesystem::path& DataTree() const { return GameDataTree(); }

  // Names as the game builds them.
  std::string Program(const std::string& name) const { return (DataTree() / "program").string() + "/" + name; }

  ScopedSettingsFile settings;
};

}  // namespace testsupport
