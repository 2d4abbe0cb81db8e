// The services the main menu and the selection screen stand on, made as
// start-up makes them but headless: the display, the stopwatches, the menu
// control map, the shell's services, the program folder of a generated data
// tree, the fake clock, a settings file of the test's own and (on request)
// the sound system with its menu slots; plus key presses and typed
// characters as the window procedure records them. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "base/timerset.h"
#include "data/generator.h"
#include "display/display.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/strings.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/display_fixture.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace testsupport {

// One data tree for every test of a program: the front-end pictures and sounds.
inline const std::filesystem::path& FrontEndData() {
  static TempDir dir;
  static const bool made = [] {
    const std::vector<std::string> names = {"menu-shared-pictures", "menu-main", "menu-select", "sounds-menu"};
    for (const std::string& name : names) {
      const std::string one[] = {name};
      try {
        datagen::Generate(datagen::Tree{dir.Path()}, one);
      } catch (const std::runtime_error&) {
        // A generator another part of the program has not registered yet.
      }
    }
    return true;
  }();
  (void)made;
  return dir.Path();
}

// A surface with the palette it is shown in, as a reference picture.
inline GoldenPicture PictureOf(const CDDDib& dib, const CDDPalette* palette) {
  GoldenPicture p;
  p.width = dib.GetWidth();
  p.height = dib.GetHeight();
  p.pixels = Pixels(dib);
  p.palette = Entries(palette);
  return p;
}
inline constexpr const char* kFrontEndGoldenDir = "tests/game/frontend/golden";

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetFakeClock(true);
    InstallShellServices();
    ASSERT_EQ(InitDirectDraw(0, 0), 1);
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 2, 0), 1);
    gTimers = new CTimerSet;
    gMenuControls = new CControls;
    std::copy(std::begin(gKeys1), std::end(gKeys1), m_savedKeys1);
    std::copy(std::begin(gKeys2), std::end(gKeys2), m_savedKeys2);
    m_savedControl[0] = gPlayerControl[0];
    m_savedControl[1] = gPlayerControl[1];
    BindMenuControls();
    gExePath = (FrontEndData() / "program").string().c_str();
    gExePath += "/";
    gMouseX = gMouseY = 0;
    gPlayMode = kPlayAlone;
    FlushInput(0);
  }

  void TearDown() override {
    std::copy(std::begin(m_savedKeys1), std::end(m_savedKeys1), gKeys1);
    std::copy(std::begin(m_savedKeys2), std::end(m_savedKeys2), gKeys2);
    gPlayerControl[0] = m_savedControl[0];
    gPlayerControl[1] = m_savedControl[1];
    EndSound();
    delete gMenuControls;
    gMenuControls = nullptr;
    delete gTimers;
    gTimers = nullptr;
    ShutdownDirectDraw();
    FlushInput(0);
    gPlayMode = kPlayAlone;
    plat::SetFakeClock(false);
  }

  // A sound system on the game clock's output, with the menu slots start-up makes.
  void StartSound() {
    plat::SetAudioOutput(plat::AudioOutput::Clock);
    gSoundSystem = new CSoundSystem(0);
    gSoundSystem->Enable(1);
    gMenuMusicSlot = gSoundSystem->AllocSlot();
    gNaviSlot = gSoundSystem->AllocSlot();
    gSelectSlot = gSoundSystem->AllocSlot();
  }
  void EndSound() {
    delete gSoundSystem;
    gSoundSystem = nullptr;
    gMenuMusicSlot = gNaviSlot = gSelectSlot = -1;
  }

  static void Press(int vk) {
    RecordKeyDown(static_cast<unsigned>(vk), false);
    RecordKeyUp(static_cast<unsigned>(vk));
  }
  static void Type(const std::string& text) {
    for (const char c : text) RecordTypedChar(c);
  }

  // The menus store settings (the control pages, the hall of fame) here.
  ScopedSettingsFile settings;

 private:
  std::uint8_t m_savedKeys1[6] = {};
  std::uint8_t m_savedKeys2[6] = {};
  std::uint8_t m_savedControl[2] = {};
};

}  // namespace testsupport
