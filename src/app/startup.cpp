/*
 * Builds the game's shared objects before the message loop starts and tears them down when the
 * game quits. GameInit loads the settings into globals first, since the display, the fonts and the
 * first video depend on them, and leaves the first intro as the current screen for GameTick to
 * run. GameShutdown saves the settings, then frees the objects, closing the display last. Reading
 * and writing use the same entry names, so a saved value is found again at the next start; the
 * paths are only read.
 */
#include "app/startup.h"

#include <array>
#include <utility>

#include "app/shell.h"
#include "base/registry.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/cursor.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/race/derby/rm/rmframework.h"
#include "frontend/halloffame.h"
#include "frontend/mainmenu.h"
#include "input/controls.h"
#include "input/joystick.h"
#include "media/mixervolume.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/videoscreen.h"

namespace {

// This is 15 * 1024 * 1024 bytes; a machine with exactly that much does not count as low on
// memory.
constexpr std::uint64_t kLowMemoryBytes = 15728640;
constexpr int kPathRoom = 256;
constexpr std::uint32_t kPaletteCaps = plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256;

// Ties an entry's name to the global it fills. An entry with writtenBack false is read at start
// but never saved, so the game leaves the stored value alone.
struct NumberSetting {
  const char* name;
  int* variable;
  bool writtenBack;
};

// clang-format off
const NumberSetting kNumbers[] = {
    {"DDEMULATION", &gDDEmulation, false},     {"HIGHCOLORVIDEO", &gHighColorVideo, true},
    {"FULLSCREENVIDEO", &gFullScreenVideo, true}, {"INTERLACEDVIDEO", &gInterlacedVideo, true},
    {"HIGHDETAIL", &gHighDetail, true},         {"BIGVIEWPORT", &gBigViewport, true},
    {"MAZEFLOOR", &gMazeFloor, true},
};
// clang-format on

constexpr const char* kKey1Names[6] = {"KEY1U", "KEY1D", "KEY1L", "KEY1R", "KEY1A1", "KEY1A2"};
constexpr const char* kKey2Names[6] = {"KEY2U", "KEY2D", "KEY2L", "KEY2R", "KEY2A1", "KEY2A2"};
constexpr const char* kJoy1Names[7] = {"JOY1B1", "JOY1B2", "JOY1B3", "JOY1B4", "JOY1B5", "JOY1B6", "JOY1START"};
constexpr const char* kJoy2Names[7] = {"JOY2B1", "JOY2B2", "JOY2B3", "JOY2B4", "JOY2B5", "JOY2B6", "JOY2START"};
// Buttons 1 to 6 and START are inputs 4 to 10, after the device number.
constexpr int kFirstButton = 1 + 4;
constexpr int kFirstButtonInput = 4;

int ReadNumber(const char* name, int def) { return RegReadNumber(HKEY_LOCAL_MACHINE, kConfigKey, name, def); }

// A key the redefinition could have given: one that a key of the keyboard
// gives and that the redefinition does not skip.
bool IsUsableKey(int vk) { return vk >= 1 && vk <= 255 && plat::IsKeyboardKey(vk) && !IsSkippedCaptureKey(vk); }

// Reads both keyboard sets. A stored key the redefinition could not have
// given leaves the entry's key as it is; any other is given as the
// redefinition gives it, so an entry that held the key (a hand edit) takes
// this entry's former key, and all twelve keys stay different: no direction
// or action shares its key with another.
void ReadKeys() {
  for (int i = 0; i < 6; ++i) {
    for (const int set : {1, 2}) {
      // A missing entry reads as -1, which IsUsableKey rejects, so the key already in the table
      // stays.
      const int key = ReadNumber(set == 1 ? kKey1Names[i] : kKey2Names[i], -1);
      if (IsUsableKey(key)) AssignKey(set, i, key);
    }
  }
}

void WriteNumber(const char* name, int value) { RegWriteInt(HKEY_LOCAL_MACHINE, kConfigKey, name, value); }

void ReadPath(const char* name, CStr& path) {
  char* buffer = path.GetBuffer(kPathRoom);
  // Emptied first, so a read that stores nothing leaves an empty path and not whatever the buffer
  // held.
  buffer[0] = 0;
  RegReadString(HKEY_LOCAL_MACHINE, kConfigKey, name, buffer, kPathRoom);
  path.ReleaseBuffer();
  // File names are appended directly to these paths, so a separator must end them. An empty path
  // stays empty, which keeps the names relative instead of pointing them at the root.
  if (path.m_length > 0 && path.m_buffer[path.m_length - 1] != '\\') path += "\\";
}

void ReadControlSet(const char* name, int player) {
  char text[kPathRoom] = {};
  RegReadString(HKEY_LOCAL_MACHINE, kConfigKey, name, text, sizeof text);
  // The present control set goes in as the fallback for text that names none.
  gPlayerControl[player] = ControlSetFromText(text, gPlayerControl[player]);
}

void WriteControlSet(const char* name, int player) {
  const char* text = ControlSetText(gPlayerControl[player], player);
  RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, name, text,
                 static_cast<int>(std::char_traits<char>::length(text) + 1));
}

}  // namespace

bool IsLowMemoryMachine(std::uint64_t physicalBytes) { return physicalBytes < kLowMemoryBytes; }

void ReadSettings() {
  ReadPath("EXEPATH", gExePath);
  ReadPath("DATAPATH", gDataPath);
  ReadPath("VIDEOPATH", gVideoPath);
  for (const NumberSetting& n : kNumbers) *n.variable = ReadNumber(n.name, 0);
  const std::uint64_t memory = plat::TotalPhysicalMemory();
  // A memory size of 0 means it could not be learned and is not taken for a small machine.
  gLowMemory = memory != 0 && IsLowMemoryMachine(memory) ? 1 : 0;
  // With display emulation on, sprites are not asked to go into video memory.
  gSpriteLoadFlags = gDDEmulation ? kSpriteLoadAll : kSpriteLoadAll | kSpriteVideoMemory;
  ReadControlSet("PLAYER1CONTROL", 0);
  ReadControlSet("PLAYER2CONTROL", 1);
  ReadKeys();
  // A button the joystick does not have keeps the one it had.
  for (int i = 0; i < 7; ++i) {
    for (auto [set, name] : {std::pair{gJoy1, kJoy1Names[i]}, std::pair{gJoy2, kJoy2Names[i]}}) {
      // Element 0 is the device number, so the buttons start at element 5: i = 0 is button 1
      // there, and i = 6 is START at element 11.
      std::uint8_t& button = set[kFirstButton + i];
      const int input = ReadNumber(name, -1);
      // The default of -1 fails this test, so a missing entry changes nothing, and the value is
      // checked before it is narrowed to a byte.
      if (input >= kFirstButtonInput && input < kJoystickInputs) button = static_cast<std::uint8_t>(input);
    }
  }
}

void WriteControlSettings() {
  plat::CRegBatch batch;
  WriteControlSet("PLAYER1CONTROL", 0);
  WriteControlSet("PLAYER2CONTROL", 1);
  for (int i = 0; i < 6; ++i) {
    WriteNumber(kKey1Names[i], gKeys1[i]);
    WriteNumber(kKey2Names[i], gKeys2[i]);
  }
  for (int i = 0; i < 7; ++i) {
    WriteNumber(kJoy1Names[i], gJoy1[kFirstButton + i]);
    WriteNumber(kJoy2Names[i], gJoy2[kFirstButton + i]);
  }
}

void WriteSettings() {
  // Stays open to the end of the function, around the batch that WriteControlSettings opens for
  // itself.
  plat::CRegBatch batch;
  for (const NumberSetting& n : kNumbers)
    if (n.writtenBack) WriteNumber(n.name, *n.variable);
  WriteControlSettings();
}

void GameInit() {
  InstallShellServices();
  if (gCursor) gCursor->Hide();
  // Must precede the steps below: InitDirectDraw takes gDDEmulation, and the fonts, sounds and
  // video are found through gExePath and gVideoPath.
  ReadSettings();

  gJoystick1 = new CJoystick(gMainWindow, gJoy1[0]);
  gJoystick2 = new CJoystick(gMainWindow, gJoy2[0]);

  InitDirectDraw(gMainWindow, gDDEmulation);
  SetDisplayMode(640, 480, 8, 2, 0);
  InitD3DRM();

  gTimers = new CTimerSet;
  gSoundSystem = new CSoundSystem(gMainWindow);

  SetNetPlayerControls(0, new CControls);
  SetNetPlayerControls(1, new CControls);
  // Has to exist before BindMenuControls sets it up.
  gMenuControls = new CControls;
  BindMenuControls();
  NetNewSession();

  gMusicMixer = new CMixerVolume(0);
  gSoundMixer = new CMixerVolume(1);
  SetMixerLevel(gMusicMixer, gMusicLevel);
  SetMixerLevel(gSoundMixer, gSoundLevel);

  gCharFont = new CBitmapFont((gExePath + "menu\\char.mbm").Text(), 32, 224, kSpriteLoadAll);
  gDialogSprites = new CSpriteSet((gExePath + "menu\\dialog.mbm").Text(), kSpriteLoadAll);
  gSmallFont = new CBitmapFont((gExePath + "menu\\font8s.mbm").Text(), 32, 224, kSpriteLoadAll);

  // Only reserved here, with no wave loaded. The phase machine unloads the music when a game
  // starts but keeps the slot, which is freed at shutdown.
  gMenuMusicSlot = gSoundSystem->AllocSlot();
  gNaviSlot = gSoundSystem->AllocSlot();
  gSelectSlot = gSoundSystem->AllocSlot();
  gSoundSystem->LoadWave(gNaviSlot, gExePath + "sounds\\menu\\naviA.wav", 0, 2, 0);
  gSoundSystem->LoadWave(gSelectSlot, gExePath + "sounds\\menu\\select2.wav", 0, 2, 0);

  // The empty braces zero all 256 entries, which makes them black.
  std::array<plat::PaletteEntry, 256> black{};
  gBlackPalette = CreatePalette(kPaletteCaps, black.data());

  gHallOfFame = new CHallOfFame;

  gPhase = kPhaseFirstIntro;
  gCurrentScreen = nullptr;
  // Owned through gCurrentScreen from here on: GameTick deletes it when it is done and makes the
  // second intro.
  gCurrentScreen = new CVideoScreen((gVideoPath + "video\\intro1.avi").Text(), 160, 120, 320, 240, 1, nullptr, 1);
}

// QuitGame calls this after the current screen is deleted and before the window is destroyed, so
// no screen is left using what is freed here.
void GameShutdown() {
  WriteSettings();

  // The slots belong to the sound system, so they are given back before it is deleted.
  if (gSoundSystem) {
    gSoundSystem->FreeSlot(gMenuMusicSlot);
    gSoundSystem->FreeSlot(gNaviSlot);
    gSoundSystem->FreeSlot(gSelectSlot);
  }
  gMenuMusicSlot = gNaviSlot = gSelectSlot = -1;
  // The exchange clears the global before the destructor runs, so code reached from that
  // destructor finds null and not a half-destroyed object. The same holds for the deletions below.
  delete std::exchange(gTimers, nullptr);
  delete std::exchange(gSoundSystem, nullptr);
  delete std::exchange(gHallOfFame, nullptr);
  // Covers every reader, not just the two that GameInit filled; deleting a null one does nothing.
  for (int reader = 0; reader < kNetReaders; ++reader) {
    delete NetPlayerControls(reader);
    SetNetPlayerControls(reader, nullptr);
  }
  delete std::exchange(gMenuControls, nullptr);
  delete std::exchange(gJoystick1, nullptr);
  delete std::exchange(gJoystick2, nullptr);
  delete std::exchange(gMusicMixer, nullptr);
  delete std::exchange(gSoundMixer, nullptr);
  delete std::exchange(gCharFont, nullptr);
  if (gBlackPalette) {
    // The palette is reference counted, so it is released and not deleted.
    gBlackPalette->Release();
    gBlackPalette = nullptr;
  }
  // Made by the phase machine when a game starts, so it is null here if none was ever started.
  delete std::exchange(gFacePanel, nullptr);
  delete std::exchange(gDialogSprites, nullptr);
  delete std::exchange(gSmallFont, nullptr);

  // Both surfaces are cleared while the display still exists; the shutdown calls then undo
  // GameInit's order, D3DRM before DirectDraw.
  if (gFrontDib) gFrontDib->Fill(0, 0, 640, 480, 0);
  if (gBackDib) gBackDib->Fill(0, 0, 640, 480, 0);
  ShutdownD3DRM();
  ShutdownDirectDraw();
}
