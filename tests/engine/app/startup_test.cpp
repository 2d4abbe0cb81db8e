// Start-up and shutdown: every setting read at start with its default, and
// written back at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/startup.h"
#include "base/registry.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/shared.h"
#include "support/game_fixture.h"

namespace {

std::string Read(const char* name) {
  std::string text;
  if (plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfigKey, name, &text) != plat::RegResult::Ok) return "(none)";
  return text;
}

void Write(const char* name, const char* text) {
  RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, name, text, static_cast<int>(std::strlen(text) + 1));
}

struct NumberCase {
  const char* name;
  int* variable;
  bool writtenBack;
};
const NumberCase kNumbers[] = {
    {"DDEMULATION", &gDDEmulation, false},         {"HIGHCOLORVIDEO", &gHighColorVideo, true},
    {"FULLSCREENVIDEO", &gFullScreenVideo, true},  {"INTERLACEDVIDEO", &gInterlacedVideo, true},
    {"HIGHDETAIL", &gHighDetail, true},            {"BIGVIEWPORT", &gBigViewport, true},
    {"MAZEFLOOR", &gMazeFloor, true},
};
constexpr const char* kKeyNames[2][6] = {{"KEY1U", "KEY1D", "KEY1L", "KEY1R", "KEY1A1", "KEY1A2"},
                                         {"KEY2U", "KEY2D", "KEY2L", "KEY2R", "KEY2A1", "KEY2A2"}};
constexpr const char* kJoyNames[2][7] = {{"JOY1B1", "JOY1B2", "JOY1B3", "JOY1B4", "JOY1B5", "JOY1B6", "JOY1START"},
                                         {"JOY2B1", "JOY2B2", "JOY2B3", "JOY2B4", "JOY2B5", "JOY2B6", "JOY2START"}};

class StartupDefaultsTest : public testsupport::GameTest {};

TEST_F(StartupDefaultsTest, AFreshStartHasEveryDefaultAndWritesThemBack) {
  for (const NumberCase& n : kNumbers) EXPECT_EQ(*n.variable, 0) << n.name;
  EXPECT_EQ(gPlayerControl[0], kControlKey1);
  EXPECT_EQ(gPlayerControl[1], kControlKey2);
  const std::uint8_t keys1[6] = {38, 40, 37, 39, 32, 9};
  const std::uint8_t keys2[6] = {87, 83, 65, 68, 77, 78};
  const std::uint8_t buttons[7] = {4, 5, 6, 7, 8, 9, 13};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(gKeys1[i], keys1[i]) << i;
    EXPECT_EQ(gKeys2[i], keys2[i]) << i;
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(gJoy1[5 + i], buttons[i]) << i;
    EXPECT_EQ(gJoy2[5 + i], buttons[i]) << i;
  }
  EXPECT_EQ(gSpriteLoadFlags, 0x28);
  EXPECT_EQ(gExePath.Text()[gExePath.m_length - 1], '\\');

  // What start-up made.
  EXPECT_NE(gTimers, nullptr);
  EXPECT_NE(gSoundSystem, nullptr);
  ASSERT_NE(gCharFont, nullptr);
  EXPECT_GT(gCharFont->GetFrameCount(), 0);
  ASSERT_NE(gDialogSprites, nullptr);
  EXPECT_EQ(gDialogSprites->GetFrameCount(), 5);
  EXPECT_NE(gSmallFont, nullptr);
  EXPECT_NE(gBlackPalette, nullptr);
  EXPECT_NE(gFrontDib, nullptr);
  EXPECT_EQ(gSoundSystem->GetCopies(gMenuMusicSlot), -1);  // allocated, empty
  EXPECT_EQ(gSoundSystem->GetCopies(gNaviSlot), 2);
  EXPECT_EQ(gSoundSystem->GetCopies(gSelectSlot), 2);

  GameShutdown();
  for (const NumberCase& n : kNumbers) EXPECT_EQ(Read(n.name), n.writtenBack ? "0" : "(none)") << n.name;
  EXPECT_EQ(Read("PLAYER1CONTROL"), "KEY1");
  EXPECT_EQ(Read("PLAYER2CONTROL"), "KEY2");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Read(kKeyNames[0][i]), std::to_string(keys1[i]));
    EXPECT_EQ(Read(kKeyNames[1][i]), std::to_string(keys2[i]));
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Read(kJoyNames[0][i]), std::to_string(buttons[i]));
    EXPECT_EQ(Read(kJoyNames[1][i]), std::to_string(buttons[i]));
  }
  EXPECT_EQ(gTimers, nullptr);
  EXPECT_EQ(gSoundSystem, nullptr);
  EXPECT_EQ(gCharFont, nullptr);
  EXPECT_EQ(gFrontDib, nullptr);
  GameInit();  // for the fixture's own shutdown
}

class StartupSettingsTest : public testsupport::GameTest {
 protected:
  void BeforeInit() override {
    int value = 1;
    for (const NumberCase& n : kNumbers) Write(n.name, std::to_string(value++).c_str());
    Write("MAZEFLOOR", "-1");
    Write("PLAYER1CONTROL", "joy2");
    Write("PLAYER2CONTROL", "joy1");
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < 6; ++i) Write(kKeyNames[p][i], std::to_string(65 + 10 * p + i).c_str());
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < 7; ++i) Write(kJoyNames[p][i], std::to_string(14 + 10 * p + i).c_str());
  }
};

TEST_F(StartupSettingsTest, EverySettingIsReadAndAllButTheEmulationAndPathsWrittenBack) {
  EXPECT_EQ(gDDEmulation, 1);
  EXPECT_EQ(gHighColorVideo, 2);
  EXPECT_EQ(gFullScreenVideo, 3);
  EXPECT_EQ(gInterlacedVideo, 4);
  EXPECT_EQ(gHighDetail, 5);
  EXPECT_EQ(gBigViewport, 6);
  EXPECT_EQ(gMazeFloor, -1);
  EXPECT_EQ(gSpriteLoadFlags, 0x20);  // no video memory under emulation
  EXPECT_EQ(gPlayerControl[0], kControlJoy2);
  EXPECT_EQ(gPlayerControl[1], kControlJoy1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(gKeys1[i], 65 + i);
    EXPECT_EQ(gKeys2[i], 75 + i);
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(gJoy1[5 + i], 14 + i);
    EXPECT_EQ(gJoy2[5 + i], 24 + i);
  }

  const std::string exePath = Read("EXEPATH");
  gDDEmulation = 0;
  gHighColorVideo = 0;
  gInterlacedVideo = 1;
  gKeys1[0] = 200;
  gJoy2[11] = 3;
  gPlayerControl[1] = 42;  // no set: player 2 is stored with its own keys
  GameShutdown();
  EXPECT_EQ(Read("DDEMULATION"), "1");
  EXPECT_EQ(Read("HIGHCOLORVIDEO"), "0");
  EXPECT_EQ(Read("INTERLACEDVIDEO"), "1");
  EXPECT_EQ(Read("MAZEFLOOR"), "-1");
  EXPECT_EQ(Read("KEY1U"), "200");
  EXPECT_EQ(Read("JOY2START"), "3");
  EXPECT_EQ(Read("PLAYER1CONTROL"), "JOY2");
  EXPECT_EQ(Read("PLAYER2CONTROL"), "KEY2");
  EXPECT_EQ(Read("EXEPATH"), exePath);
  GameInit();
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetControlSettings(); }
  void TearDown() override { testsupport::ResetControlSettings(); }
  testsupport::ScopedSettingsFile settings;
};

TEST_F(SettingsTest, PathsEndInABackslashUnlessEmpty) {
  struct Case {
    const char* stored;
    const char* read;
  };
  for (const Case c : {Case{"C:\\games\\zembrak", "C:\\games\\zembrak\\"}, Case{"data\\", "data\\"},
                       Case{"/srv/zembrak/", "/srv/zembrak/\\"}, Case{"", ""}}) {
    Write("DATAPATH", c.stored);
    ReadSettings();
    EXPECT_STREQ(gDataPath.Text(), c.read) << c.stored;
  }
  gExePath = gDataPath = gVideoPath = "";
}

TEST_F(SettingsTest, ControlSetTextsIgnoreCaseAndUnknownTextsKeepTheDefault) {
  struct Case {
    const char* stored;
    std::uint8_t player2;
  };
  for (const Case c : {Case{"JOY1", kControlJoy1}, Case{"joy1", kControlJoy1}, Case{"Key1", kControlKey1},
                       Case{"JOY3", kControlKey2}, Case{"", kControlKey2}}) {
    gPlayerControl[1] = kControlKey2;
    Write("PLAYER2CONTROL", c.stored);
    ReadSettings();
    EXPECT_EQ(gPlayerControl[1], c.player2) << c.stored;
  }
}

TEST_F(SettingsTest, AJoystickSetSurvivesARestart) {
  gPlayerControl[0] = kControlJoy2;
  WriteSettings();
  gPlayerControl[0] = kControlKey1;
  ReadSettings();
  EXPECT_EQ(gPlayerControl[0], kControlJoy2);
}

TEST(LowMemory, BelowFifteenMegabytesOnly) {
  EXPECT_TRUE(IsLowMemoryMachine(15728639));
  EXPECT_FALSE(IsLowMemoryMachine(15728640));
  EXPECT_FALSE(IsLowMemoryMachine(std::uint64_t{8} << 30));
}

}  // namespace
