// The program's services as start-up makes them, headless, on a generated
// data tree of the front end's files, with the fake clock and a settings
// file of the test's own; and helpers to press keys and step the screens.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "data/generator.h"
#include "frontend/players.h"
#include "input/keyboard.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/screen.h"
#include "screen/shared.h"
#include "support/temp_dir.h"

namespace frontendtest {

inline constexpr std::uint32_t kSeed = 20240611;

struct Seat {
  int character = 0;
  int human = 0;
  int place = 0;
  int points = 0;
  int money = 0;
  int nationality = 0;
  const char* name = "";
};

class FrontEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_tree = new testsupport::TempDir;
    const std::string names[] = {"results", "shop", "finals", "menu-shared-pictures", "sounds-menu"};
    datagen::Generate(datagen::Tree{s_tree->Path()}, names);
  }
  static void TearDownTestSuite() {
    delete s_tree;
    s_tree = nullptr;
  }

  void SetUp() override {
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Clock);
    datagen::WriteDefaultSettings(datagen::Tree{s_tree->Path()});
    std::string error;
    ASSERT_TRUE(plat::InitVideo(&error)) << error;
    ASSERT_TRUE(OpenGameWindow());
    GameInit();
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    SetNetSeedOverride(kSeed);
    NetNewSession();
    gSpeedCode = kSpeedNormal;
    gPlayMode = kPlayAlone;
    gStartChoice = 0;
    gEventNumber = 1;
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
    gMouseX = gMouseY = 0;
    FlushInput(0);
  }

  void TearDown() override {
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    GameShutdown();
    CloseGameWindow();
    plat::ShutdownVideo();
    SetNetSeedOverride(std::nullopt);
    plat::SetFakeClock(false);
  }

  static void SetSeats(std::initializer_list<Seat> seats) {
    int i = 0;
    for (const Seat& s : seats) {
      PlayerRecord& r = gPlayers[i++];
      r = PlayerRecord{};
      r.character = s.character;
      r.human = static_cast<std::uint8_t>(s.human);
      r.place = s.place;
      r.points = s.points;
      r.money = s.money;
      r.nationality = s.nationality;
      std::strncpy(r.name, s.name, kPlayerNameSize - 1);
      r.energy = 50;
      r.strength = r.speed = r.endurance = 50;
      r.weapons = 20;
      r.pills = 10;
    }
  }

  // A key pressed now and released a moment later, as the window records it.
  static void Tap(unsigned vk) {
    RecordKeyDown(vk, false);
    RecordKeyUp(vk);
  }

  // One acting step of a screen paced at ms: the clock moves on, then Tick.
  static int Act(CScreen& screen, unsigned ms) {
    plat::AdvanceFakeClock(ms);
    return screen.Tick();
  }

  static testsupport::TempDir* s_tree;
  testsupport::ScopedSettingsFile m_settings;
};
inline testsupport::TempDir* FrontEndTest::s_tree = nullptr;

}  // namespace frontendtest
