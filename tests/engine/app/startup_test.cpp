// Start-up and shutdown: every setting read at start with its default, and
// written back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/registry.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "frontend/halloffame.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/game_fixture.h"

namespace {

// A missing value reads as "(none)", which keeps it apart from one stored as an empty text.
std::string Read(const char* name) {
  std::string text;
  if (plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfigKey, name, &text) != plat::RegResult::Ok) return "(none)";
  return text;
}

void Write(const char* name, const char* text) {
  // The length passed includes the terminating zero.
  RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, name, text, static_cast<int>(std::strlen(text) + 1));
}

// Ties a setting's name to the global it is read into. writtenBack is false for a setting that is
// read at start but that shutdown does not store.
struct NumberCase {
  const char* name;
  int* variable;
  bool writtenBack;
};
// clang-format off
const NumberCase kNumbers[] = {
    {"DDEMULATION", &gDDEmulation, false},         {"HIGHCOLORVIDEO", &gHighColorVideo, true},
    {"FULLSCREENVIDEO", &gFullScreenVideo, true},  {"INTERLACEDVIDEO", &gInterlacedVideo, true},
    {"HIGHDETAIL", &gHighDetail, true},            {"BIGVIEWPORT", &gBigViewport, true},
    {"MAZEFLOOR", &gMazeFloor, true},
};
// clang-format on
constexpr const char* kKeyNames[2][6] = {{"KEY1U", "KEY1D", "KEY1L", "KEY1R", "KEY1A1", "KEY1A2"},
                                         {"KEY2U", "KEY2D", "KEY2L", "KEY2R", "KEY2A1", "KEY2A2"}};
// The order is that of the arrays: name i belongs to element 5 + i of gJoy1 or gJoy2, so the START
// entry is element 11. The key names above match gKeys1 and gKeys2 from element 0.
constexpr const char* kJoyNames[2][7] = {{"JOY1B1", "JOY1B2", "JOY1B3", "JOY1B4", "JOY1B5", "JOY1B6", "JOY1START"},
                                         {"JOY2B1", "JOY2B2", "JOY2B3", "JOY2B4", "JOY2B5", "JOY2B6", "JOY2START"}};

class StartupDefaultsTest : public testsupport::GameTest {};

TEST_F(StartupDefaultsTest, AFreshStartHasEveryDefaultAndWritesThemBack) {
  for (const NumberCase& n : kNumbers) EXPECT_EQ(*n.variable, 0) << n.name;
  EXPECT_EQ(gPlayerControl[0], kControlKey1);
  EXPECT_EQ(gPlayerControl[1], kControlKey2);
  // Windows virtual-key codes in the order of kKeyNames: the arrow keys, space and tab for player
  // 1, then W, S, A, D, M and N for player 2.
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
  // Without DDEMULATION the 0x08 bit is set as well. With it on, the settings test below sees 0x20
  // alone.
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

  // Shut down inside the test, because the values can be checked in the file only after they have
  // been written back.
  GameShutdown();
  // DDEMULATION was absent at the start and must still be absent, as shutdown does not create it.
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

// Fills the file before GameInit runs, with values that differ from the defaults, so a setting
// that was not read shows up.
class StartupSettingsTest : public testsupport::GameTest {
 protected:
  void BeforeInit() override {
    int value = 1;
    // The values follow the table's order, from DDEMULATION = 1 to BIGVIEWPORT = 6, so two swapped
    // settings would be noticed. MAZEFLOOR gets 7 here and is then overwritten with -1 to try a
    // negative number.
    for (const NumberCase& n : kNumbers) Write(n.name, std::to_string(value++).c_str());
    Write("MAZEFLOOR", "-1");
    Write("PLAYER1CONTROL", "joy2");
    Write("PLAYER2CONTROL", "joy1");
    // Player 1 gets 65 to 70 and player 2 gets 75 to 80. The twelve must differ, because reading
    // moves a key that two entries share.
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < 6; ++i) Write(kKeyNames[p][i], std::to_string(65 + 10 * p + i).c_str());
    // The buttons are 14 to 20 and 24 to 30, all below 36, the first number above the range that
    // reading refuses.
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
  // The globals now differ from the file, so the checks after shutdown tell a value written from
  // memory from one left alone: DDEMULATION still reads "1", while HIGHCOLORVIDEO becomes "0".
  gDDEmulation = 0;
  gHighColorVideo = 0;
  gInterlacedVideo = 1;
  // Storing does not check the key, so "200" reaches the file. The check is made when settings are
  // read.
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

// Works on ReadSettings and WriteSettings alone, without starting the game. The settings file is a
// member, so each test has its own and it outlasts TearDown.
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
  // Only a backslash counts as an ending, so a path ending in a slash gets one too. An empty path
  // stays empty, since a lone backslash would mean the root.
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
    // Set again for each row, so that the result of the row before cannot pass for the default.
    gPlayerControl[1] = kControlKey2;
    Write("PLAYER2CONTROL", c.stored);
    ReadSettings();
    EXPECT_EQ(gPlayerControl[1], c.player2) << c.stored;
  }
}

TEST_F(SettingsTest, AJoystickSetSurvivesARestart) {
  gPlayerControl[0] = kControlJoy2;
  WriteSettings();
  // Changed between writing and reading, so the value checked below can have come only from the
  // file.
  gPlayerControl[0] = kControlKey1;
  ReadSettings();
  EXPECT_EQ(gPlayerControl[0], kControlJoy2);
}

TEST_F(SettingsTest, AKeyOrButtonThatCouldNotHaveBeenStoredKeepsItsDefault) {
  struct Case {
    const char* name;
    std::uint8_t* variable;
    const char* stored;
    int read;
  };
  // A number is read up to the text after it, so " 81 ; Q" gives 81. The range is checked before
  // the value becomes a byte: 293 cut to eight bits would be 37, not the expected 38. Codes 13, 27
  // and 116 (Enter, Escape and F5) are real keys but are refused all the same. For buttons, 35 is
  // accepted while 3 and 36 are not.
  const Case cases[] = {
      {"KEY1U", &gKeys1[0], "81", 'Q'},       {"KEY1U", &gKeys1[0], " 81 ; Q", 'Q'},
      {"KEY1U", &gKeys1[0], "0", 38},         {"KEY1U", &gKeys1[0], "256", 38},
      {"KEY1U", &gKeys1[0], "293", 38},       {"KEY1U", &gKeys1[0], "-218", 38},
      {"KEY1U", &gKeys1[0], "13", 38},        {"KEY1U", &gKeys1[0], "27", 38},
      {"KEY1U", &gKeys1[0], "116", 38},       {"KEY1U", &gKeys1[0], "4", 38},
      {"KEY1U", &gKeys1[0], "7", 38},         {"KEY1U", &gKeys1[0], "200", 38},  // no key gives these
      {"KEY1U", &gKeys1[0], "186", 0xBA},     {"KEY1U", &gKeys1[0], "96", 0x60},
      {"KEY1U", &gKeys1[0], "abc", 38},       {"KEY1U", &gKeys1[0], "", 38},
      {"KEY2A2", &gKeys2[5], "nothing", 'N'}, {"JOY1B1", &gJoy1[5], "35", 35},
      {"JOY1B1", &gJoy1[5], "36", 4},         {"JOY1B1", &gJoy1[5], "3", 4},
      {"JOY2START", &gJoy2[11], "x", 13},
  };
  for (const Case& c : cases) {
    // Most rows share one variable, so each must begin from the defaults.
    testsupport::ResetControlSettings();
    Write(c.name, c.stored);
    ReadSettings();
    EXPECT_EQ(*c.variable, c.read) << c.name << "=" << c.stored;
  }
}

TEST_F(SettingsTest, AKeyTwoEntriesHoldGoesToTheLaterOneAsTheRedefinitionGivesIt) {
  // A hand edit gives player 2's UP the key of player 1's UP.
  Write("KEY2U", "38");
  ReadSettings();
  EXPECT_EQ(gKeys2[0], 38);
  // The later entry takes 38 and the earlier one receives the key the later one had, 87 or 'W'. It
  // is an exchange, so no action is left without a key.
  EXPECT_EQ(gKeys1[0], 'W');
  // Within one set, and onto a key that fell back.
  testsupport::ResetControlSettings();
  // An empty text counts as no setting, which takes the 38 stored above out of the second half.
  Write("KEY2U", "");
  Write("KEY1U", "256");
  Write("KEY1D", "38");
  ReadSettings();
  EXPECT_EQ(gKeys1[1], 38);
  // KEY1U is refused and falls back to 38, then KEY1D claims 38 and hands over its own default,
  // 40.
  EXPECT_EQ(gKeys1[0], 40);
  std::set<int> keys(std::begin(gKeys1), std::end(gKeys1));
  keys.insert(std::begin(gKeys2), std::end(gKeys2));
  EXPECT_EQ(keys.size(), 12u);
}

// What an earlier run and a hand edit left, then damage of one kind, then a
// start and an orderly end: every good value is still there, and the file
// as it was is kept beside the new one when it could not be read whole.
TEST(DamagedSettings, AStartAndAnOrderlyEndKeepEveryGoodValue) {
  namespace fs = std::filesystem;
  const std::string config =
      "; my notes\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\n"
      "NETADDRESS=192.168.1.20:28770\nKEY1U=81\nPLAYER1CONTROL=JOY1\n";
  // Placed after the damage in the cases that use it, so these entries survive only if reading
  // carries on past the bad spot.
  const std::string hall =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME]\n"
      "PlayerName1=ADA\nResult1=120\n";
  // "damaged" expects the old file to be set aside and one line to be reported, and "good" expects
  // the earlier values to be found again. A line without an equals sign is not damage. Under the
  // unclosed section, KEY1U=70 must not replace the 81 from the section before it. The binary text
  // is given its length, 7, because it contains a zero byte.
  const struct {
    const char* what;
    std::string text;  // empty with folder
    bool folder, damaged, good;
  } cases[] = {
      {"a line without =", config + "NETADDRESS 10.0.0.1\n" + hall, false, false, true},
      {"a line of binary bytes", config + std::string("\x01\x7F\0\xFE=\x02\n", 7) + hall, false, true, true},
      {"an unclosed section", config + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\nKEY1U=70\n" + hall, false, true, true},
      {"a 1 MB line", config + "NOTE=" + std::string(1 << 20, 'x') + "\n" + hall, false, true, true},
      {"an empty file", "", false, false, false},
      {"a folder", "", true, true, false},
  };
  plat::SetFakeClock(true);
  plat::SetAudioOutput(plat::AudioOutput::Clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew on each turn, so a file set aside by one case is not counted in the next.
    testsupport::ScopedSettingsFile settings;
    const fs::path dir = fs::path(settings.Path()).parent_path();
    if (c.folder) {
      fs::create_directories(settings.Path());
      // The file inside lets the check below recognise the folder after it has been moved.
      std::ofstream(settings.Path() + "/kept") << "mine";
    } else {
      // Binary mode keeps line ends and odd bytes as given, which the byte-for-byte comparison
      // below depends on.
      std::ofstream(settings.Path(), std::ios::binary) << c.text;
    }
    testsupport::ResetGameState();
    testsupport::ResetControlSettings();
    // Capture starts before the default settings are written, since that step may already touch
    // the damaged file and report it.
    testing::internal::CaptureStderr();
    datagen::WriteDefaultSettings(datagen::Tree{testsupport::GameDataTree()});
    GameInit();
    const std::string said = testing::internal::GetCapturedStderr();
    // The screen goes first, while the sound system and the fonts that GameShutdown takes down
    // still exist.
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    GameShutdown();

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("settings.ini.bad-")) aside.push_back(e.path());
    // This has to stop the test on failure, because the checks below use aside[0].
    ASSERT_EQ(aside.size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.damaged ? 1 : 0) << said;
    if (c.damaged && c.folder) {
      EXPECT_TRUE(fs::exists(aside[0] / "kept"));
    }
    if (c.damaged && !c.folder) {
      std::ifstream in(aside[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text);
    }
    EXPECT_NE(Read("EXEPATH"), "(none)");
    // 40 is the default and none of the texts sets KEY1D, so even a start from nothing must end
    // with a complete file.
    EXPECT_EQ(Read("KEY1D"), "40");
    // The empty file and the folder held no earlier values to look for.
    if (!c.good) continue;
    EXPECT_EQ(Read("NETADDRESS"), "192.168.1.20:28770");
    EXPECT_EQ(Read("KEY1U"), "81");
    EXPECT_EQ(Read("PLAYER1CONTROL"), "JOY1");
    std::string name;
    plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", "PlayerName1", &name);
    EXPECT_EQ(name, "ADA");
    // The file numbers its entries from 1 and the array from 0, so PlayerName1 and Result1 belong
    // to element 0.
    EXPECT_STREQ(gHallOfFameEntries[0].name, "ADA");
    EXPECT_EQ(gHallOfFameEntries[0].score, 120);
    std::ifstream in(settings.Path(), std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    // The note is no setting, yet it must still open the file after the rewrite.
    EXPECT_TRUE(now.starts_with("; my notes\n")) << now.substr(0, 200);
    if (!c.damaged) {
      // A line that could not be used as a setting is kept word for word, not dropped.
      EXPECT_NE(now.find("NETADDRESS 10.0.0.1\n"), std::string::npos);
    }
  }
  testsupport::ResetGameState();
  testsupport::ResetControlSettings();
  plat::SetAudioOutput(plat::AudioOutput::Auto);
  plat::SetFakeClock(false);
}

TEST(LowMemory, BelowFifteenMegabytesOnly) {
  // The limit is 15 * 1024 * 1024 = 15728640 bytes. One byte less is low, the limit itself is not.
  EXPECT_TRUE(IsLowMemoryMachine(15728639));
  EXPECT_FALSE(IsLowMemoryMachine(15728640));
  // 8 << 30 is 2 to the power of 33, whose lower 32 bits are all zero. Cut to 32 bits, 8 GB would
  // look like no memory at all.
  EXPECT_FALSE(IsLowMemoryMachine(std::uint64_t{8} << 30));
}

}  // namespace
