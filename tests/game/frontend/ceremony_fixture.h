// A started game (the engine's game fixture) on a data tree that also holds
// the results', the shop's and the finals' files, with a fixed shared seed;
// and helpers to seat the players, press keys and step the screens.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/registry.h"
#include "data/generator.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace ceremonytest {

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

inline const std::filesystem::path& CeremonyDataTree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    const std::string names[] = {"results", "shop", "finals", "menu-shared-pictures", "sounds-menu"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir.Path();
}

class CeremonyTest : public testsupport::GameTest {
 protected:
  void BeforeInit() override {
    for (const auto& [name, folder] :
         {std::pair{"EXEPATH", "program"}, std::pair{"DATAPATH", "data"}, std::pair{"VIDEOPATH", "video"}}) {
      const std::string path = (CeremonyDataTree() / folder).string() + "/";
      RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, name, path.c_str(), static_cast<int>(path.size() + 1));
    }
  }
  void SetUp() override {
    GameTest::SetUp();
    SetNetSeedOverride(kSeed);
    NetNewSession();
    gEventNumber = 1;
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

  // One acting step of a screen paced at ms: the clock moves on, then Tick,
  // begun as the frame tick begins it.
  static int Act(CScreen& screen, unsigned ms) {
    plat::AdvanceFakeClock(ms);
    ReleaseReadTaps();
    return screen.Tick();
  }
};

}  // namespace ceremonytest
