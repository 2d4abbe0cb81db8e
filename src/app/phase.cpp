#include "app/phase.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "app/startup.h"
#include "app/shell.h"
#include "base/trace.h"
#include "display/dddib.h"
#include "display/display.h"
#include "events/arena/javelin/javelinscreen.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "events/arena/skating/skatingscreen.h"
#include "events/athletics/climb/climbscreen.h"
#include "events/athletics/doggie/doggiescreen.h"
#include "events/athletics/hippo/hipposcreen.h"
#include "events/athletics/throw/throwscreen.h"
#include "events/maze/mazescreen.h"
#include "events/maze/mazesplitscreen.h"
#include "events/race/derby/derbyscreen.h"
#include "events/race/swim/swimscreen.h"
#include "frontend/finals.h"
#include "frontend/mainmenu.h"
#include "frontend/results.h"
#include "frontend/select.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/videoscreen.h"

int gScreenshotCount = 0;

namespace {

CPhaseObserver* gObserver = nullptr;

struct TypedCommand {
  const char* text;
  int code;
};

// clang-format off
constexpr TypedCommand kTypedCommands[] = {
    {"SKIP EVENT", kCommandSkipEvent}, {"FULL WEAPON", kCommandFullWeapon}, {"FULL PILLS", kCommandFullPills},
    {"SPEED TURTLE", kSpeedTurtle},    {"SPEED SLOW", kSpeedSlow},          {"SPEED NORMAL", kSpeedNormal},
    {"SPEED ROCKET", kSpeedRocket},    {"DEBUG INFO ON", kDebugOn},         {"DEBUG INFO OFF", kDebugOff},
};
// clang-format on

struct EventVideo {
  const char* path;
  int x, y, width, height;
  int fullScreenAllowed;
  const char* background;
};

// Two per character: the first after events 1 to 4, the second after 5 to 8.
// clang-format off
constexpr EventVideo kEventVideos[2 * kCharacterCount] = {
    {"video\\dedir1.avi", 148, 65, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\dedir2.avi", 150, 66, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\rezu1.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\rezu2.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\buff1.avi", 160, 120, 320, 240, 1, nullptr},
    {"video\\buff2.avi", 160, 120, 320, 240, 1, nullptr},
    {"video\\amazon1.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\amazon2.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\jacko1.avi", 140, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\jacko2.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\alien1.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
    {"video\\alien2.avi", 148, 68, 420, 280, 0, "menu\\bkgrd.bmp"},
};
// clang-format on

bool SameIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    const auto la = ca >= 'a' && ca <= 'z' ? ca - 32 : ca;
    const auto lb = cb >= 'a' && cb <= 'z' ? cb - 32 : cb;
    if (la != lb) return false;
    if (ca == 0) return true;
  }
}

// The next screen; a constructor that fails leaves none.
template <class T, class... Args>
void MakeCurrent(Args&&... args) {
  gCurrentScreen = nullptr;
  try {
    CScreen* screen = new T(std::forward<Args>(args)...);
    gCurrentScreen = screen;
  } catch (const std::exception& e) {
    DebugTrace("Screen not made: %s", e.what());
    gCurrentScreen = nullptr;
  }
}

void MakeVideo(const char* path) {
  const CStr full = gVideoPath + path;
  MakeCurrent<CVideoScreen>(full.Text(), 160, 120, 320, 240, 1, nullptr, 1);
}

void MakeMainMenu() {
  gPhase = kPhaseMainMenu;
  MakeCurrent<CMainMenuScreen>();
}

// The current screen's Tick. Without a screen (its construction failed) the
// phase counts as done: a video or the finals as finished, anything else as
// abandoned, so the game returns to the main menu (or, from the main menu,
// quits) rather than calling into nothing.
int TickCurrent() {
  if (gCurrentScreen) return gCurrentScreen->Tick();
  return gPhase >= kPhaseFirstIntro || gPhase == kPhaseFinals ? kFinished : kAbandoned;
}

// afterDelete runs once the screen is gone, before the observer hears of it.
void EndCurrent(int result, const std::function<void()>& afterDelete = {}) {
  const int phase = gPhase;
  if (gObserver) gObserver->ScreenDone(phase, gCurrentScreen, result);
  CScreen* old = gCurrentScreen;
  gCurrentScreen = nullptr;
  delete old;
  if (afterDelete) afterDelete();
  if (gObserver) gObserver->ScreenDeleted(phase, result);
}

void ClearLoadingFlag() {
  if (gCurrentScreen) gCurrentScreen->m_loadingShown = 0;
}

void TakeScreenshot() {
  // Looked at before any screen's pacing: reading the table itself is no
  // frame reading the keys, so a tap of F11 or F12 is kept for the screen.
  if (!gKeyDown[plat::VK_F12] || !gKeyDown[plat::VK_F11]) return;
  ++gScreenshotCount;
  char name[32];
  std::snprintf(name, sizeof name, "sshot%d.bmp", gScreenshotCount);
  FlipScreen();
  if (gBackDib) gBackDib->SaveBitmap((gDataPath + name).Text());
  FlipScreen();
  ClearKeysDown();
}

// An event that could not load was never played: it ends as a quit does,
// before its first frame, and leaves the records as they were, but for the
// places and results, which nobody has. Back at the main menu (which has
// left any network game, so no other machine waits on this one) the player
// is told which file is missing.
void EndRefusedEvent() {
  const std::string file = gCurrentScreen->RefusedFile();
  std::array<PlayerRecord, kPlayerCount> kept;
  std::copy(std::begin(gPlayers), std::end(gPlayers), kept.begin());
  EndCurrent(kAbandoned, [&] {
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = kept[static_cast<std::size_t>(k)];
      gPlayers[k].place = -1;
      gPlayers[k].result = 0;
    }
  });
  MakeMainMenu();
  ClearLoadingFlag();
  plat::MessageBox("The event cannot be played: " + plat::ResolvePath(file) + " is missing or damaged.", "Zembrak",
                   plat::MessageIcon::Error);
}

void TickEvent() {
  if (gCurrentScreen && gCurrentScreen->LoadRefused()) {
    EndRefusedEvent();
    return;
  }
  int code = -1;
  if (gCurrentScreen) {
    code = FindTypedCommand(gCurrentScreen->GetTypedLine());
    const char* answer = nullptr;
    if (code >= kSpeedTurtle && code <= kSpeedSlow) {
      gSpeedCode = code;
      answer = "COMPUTER: Speed changed";
    } else if (code == kDebugOn) {
      gDebugCode = kDebugOn;
      answer = "COMPUTER: Debug is on now";
    } else if (code == kDebugOff) {
      gDebugCode = kDebugOff;
      answer = "COMPUTER: Debug is off now";
    }
    if (answer) {
      gCurrentScreen->AddMessageLine(answer);
      gCurrentScreen->ClearTypedLine();
    }
  }
  // This machine alone decides to skip: in a network game the end flag goes
  // out in the next input frame, so that every machine ends after the same
  // frame, and the event ends here once that frame was sent.
  if (code == kCommandSkipEvent && gPlayMode == kPlayNetwork) NetRequestEventEnd();
  const int r = TickCurrent();
  if (r == kGoOn && code != kCommandSkipEvent) return;
  if (r == kGoOn && gPlayMode == kPlayNetwork && !NetEventEndSent()) return;
  if ((r == kFinished || code == kCommandSkipEvent) && gCurrentScreen) gCurrentScreen->SendEventEnd();
  EndCurrent(r);
  if (r == kAbandoned) {
    MakeMainMenu();
  } else {
    gPhase = kPhaseResults;
    MakeCurrent<CResultsScreen>();
  }
  ClearLoadingFlag();
}

void QuitGame() {
  if (gPlayMode == kPlayNetwork && NetIsConnected()) NetSendLeaving();
  NetClose();
  GameShutdown();
  plat::DestroyWindow(gMainWindow);
}

// A close asked for from outside the game's own screens: whatever screen is
// up goes as a screen left midway does, then the game quits.
void CloseGame() {
  gCloseRequested = 0;
  CScreen* old = gCurrentScreen;
  gCurrentScreen = nullptr;
  delete old;
  QuitGame();
}

}  // namespace

void SetPhaseObserver(CPhaseObserver* observer) { gObserver = observer; }

const char* PhaseName(int phase) {
  switch (phase) {
    case kPhaseFirstIntro: return "intro1";
    case kPhaseSecondIntro: return "intro2";
    case kPhaseCredits: return "credits";
    case kPhaseMainMenu: return "menu";
    case kPhaseSelection: return "select";
    case kPhaseEvent: return "event";
    case kPhaseResults: return "results";
    case kPhaseBetweenEvents: return "video";
    case kPhaseFinals: return "finals";
    default: return "unknown";
  }
}

int FindTypedCommand(const char* line) {
  if (!line) return -1;
  for (const TypedCommand& c : kTypedCommands)
    if (SameIgnoringCase(line, c.text)) return c.code;
  return -1;
}

void GameTick() {
  if (gCloseRequested) {
    CloseGame();
    return;
  }
  ReleaseReadTaps();
  TakeScreenshot();
  switch (gPhase) {
    case kPhaseFirstIntro: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      EndCurrent(r);
      gPhase = kPhaseSecondIntro;
      MakeVideo("video\\intro.avi");
      break;
    }
    case kPhaseSecondIntro:
    case kPhaseCredits: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      EndCurrent(r);
      SetDisplayMode(640, 480, 8, 2, 0);
      FlushInput(0);
      MakeMainMenu();
      break;
    }
    case kPhaseMainMenu: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      int choice = 0;
      if (auto* menu = dynamic_cast<CMainMenuScreen*>(gCurrentScreen)) choice = menu->m_choice;
      EndCurrent(r);
      if (r == kAbandoned) {
        QuitGame();
      } else if (r == kCredits) {
        gPhase = kPhaseCredits;
        MakeVideo("video\\credits.avi");
      } else {
        gStartChoice = choice;
        BindPlayerControls(NetPlayerControls(0), 0);
        if (gPlayMode == kPlayTwoLocal) BindPlayerControls(NetPlayerControls(1), 1);
        gPhase = kPhaseSelection;
        MakeCurrent<CSelectScreen>();
      }
      break;
    }
    case kPhaseSelection: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      EndCurrent(r);
      if (r == kAbandoned) {
        MakeMainMenu();
        break;
      }
      if (gSoundSystem) {
        gSoundSystem->Stop(gMenuMusicSlot);
        gSoundSystem->Unload(gMenuMusicSlot);
      }
      // One panel per game: the previous game's goes first.
      delete gFacePanel;
      gFacePanel = nullptr;
      try {
        gFacePanel = new CFacePanel;
      } catch (const std::bad_alloc&) {
        gFacePanel = nullptr;
      }
      if (gStartChoice > 0) {
        LaunchEvent(gStartChoice);
      } else {
        gEventNumber = 0;
        gPhase = kPhaseBetweenEvents;
        PlayEventIntroVideo();
      }
      break;
    }
    case kPhaseEvent: TickEvent(); break;
    case kPhaseResults: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      EndCurrent(r);
      if (gStartChoice > 0 || r == kAbandoned) {
        MakeMainMenu();
      } else if (gEventNumber >= 10) {
        gPhase = kPhaseFinals;
        MakeCurrent<CFinalsScreen>(1);
      } else {
        gPhase = kPhaseBetweenEvents;
        PlayEventIntroVideo();
      }
      ClearLoadingFlag();
      break;
    }
    case kPhaseBetweenEvents: {
      if (gCurrentScreen) {
        const int r = gCurrentScreen->Tick();
        if (r == kGoOn) return;
        EndCurrent(r);
      }
      SetDisplayMode(640, 480, 8, 2, 0);
      ++gEventNumber;
      LaunchEvent(gEventNumber);
      break;
    }
    case kPhaseFinals: {
      const int r = TickCurrent();
      if (r == kGoOn) return;
      EndCurrent(r);
      MakeMainMenu();
      break;
    }
    default: break;
  }
}

void LaunchEvent(int n) {
  gPhase = kPhaseEvent;
  gCurrentScreen = nullptr;
  // The event is built from the records, so every machine's own record
  // (bought in the shop, spent in the event before) is in before it is; the
  // barrier at the end of the build then waits for the slower loaders.
  if (gPlayMode == kPlayNetwork) NetWaitForAllPlayers(1);
  switch (n) {
    case 1: MakeCurrent<CThrowScreen>(); break;
    case 2: MakeCurrent<CClimbScreen>(); break;
    case 3: MakeCurrent<CHippoRunScreen>(); break;
    case 4: MakeCurrent<CDoggieJumpScreen>(); break;
    case 5: MakeCurrent<CSwimmingScreen>(); break;
    case 6: MakeCurrent<CSkatingScreen>(); break;
    case 7:
      if (gPlayMode == kPlayTwoLocal)
        MakeCurrent<CMazeSplitScreen>();
      else
        MakeCurrent<CMazeScreen>();
      break;
    case 8: MakeCurrent<CKickboxingScreen>(); break;
    case 9: MakeCurrent<CJavelinScreen>(); break;
    case 10: MakeCurrent<CRollerDerbyScreen>(); break;
    default: break;
  }
  gEventNumber = n;
}

void PlayEventIntroVideo() {
  gCurrentScreen = nullptr;
  if (gEventNumber == 0) {
    MakeVideo("video\\chipint.avi");
    return;
  }
  int entry = -1;
  if (gEventNumber >= 1 && gEventNumber <= 4) {
    const int c = gPlayers[gEventNumber - 1].character;
    if (IsCharacter(c)) entry = 2 * c;
  } else if (gEventNumber >= 5 && gEventNumber <= 8) {
    const int c = gPlayers[gEventNumber - 5].character;
    if (IsCharacter(c)) entry = 2 * c + 1;
  }
  // A character number out of range (a damaged record from another
  // machine) shows no video rather than reading past the table.
  if (entry < 0) return;
  const EventVideo& v = kEventVideos[entry];
  const CStr path = gVideoPath + v.path;
  const CStr background = v.background ? gExePath + v.background : CStr();
  MakeCurrent<CVideoScreen>(path.Text(), v.x, v.y, v.width, v.height, v.fullScreenAllowed,
                            v.background ? background.Text() : nullptr, 1);
}
