#include "app/placeholders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/random.h"
#include "base/timerset.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "frontend/players.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/shared.h"

namespace {

constexpr unsigned kStepMs = 50;

constexpr const char* kCharacterNames[kCharacterCount] = {"DEDIR", "VOVOR ADUZ", "ZAVO",
                                                          "VIRIVIDI", "RUVUVERU", "VIDO"};
constexpr int kHomeNationality[kCharacterCount] = {2, 12, 13, 1, 0, 8};

// Presses since the last step; every count is cleared after the step reads.
bool Pressed(int vk) { return GetKeyPressCount(static_cast<unsigned>(vk)) > 0; }

// The placeholder screens' whole picture: lines of text on black.
void DrawPage(const std::string& text) {
  if (!gBackDib) return;
  gBackDib->Fill(0, 0, 640, 480, 0);
  if (gSmallFont) gSmallFont->DrawTextWrapped(gBackDib, 40, 40, 560, 0, text.c_str(), 5);
  FlipScreen();
}

void ShowDialogPalette() {
  if (gDialogSprites) FadePalette(gDialogSprites->GetPalette(1), 0, 1);
}

// True once per step of kStepMs; between steps the processor is given up.
bool StepDue(int timer) {
  if (!gTimers || timer < 0) return true;
  if (static_cast<unsigned>(gTimers->Elapsed(timer)) < kStepMs) {
    plat::SleepMs(0);
    return false;
  }
  gTimers->Restart(timer);
  return true;
}

void SetName(PlayerRecord& r, const char* name) {
  std::memset(r.name, 0, sizeof r.name);
  std::strncpy(r.name, name, kPlayerNameSize - 1);
}

}  // namespace

int HomeNationality(int character) { return IsCharacter(character) ? kHomeNationality[character] : 0; }

const char* CharacterName(int character) { return IsCharacter(character) ? kCharacterNames[character] : ""; }

int InitD3DRM() { return 1; }

int ShutdownD3DRM() { return 1; }

CMainMenuScreen::CMainMenuScreen() : CScreen(0) {
  NetNewSession();
  for (PlayerRecord& r : gPlayers) {
    r.nationality = -1;
    r.human = 0;
  }
  if (gTimers) m_timer = gTimers->Allocate();
  ShowDialogPalette();
}

CMainMenuScreen::~CMainMenuScreen() {
  if (gTimers) gTimers->Free(m_timer);
  Destroy();
}

int CMainMenuScreen::Tick() {
  if (!StepDue(m_timer)) return 0;
  int result = 0;
  if (Pressed(plat::VK_RETURN) || Pressed(plat::VK_SPACE)) {
    m_choice = 0;
    gPlayMode = kPlayAlone;
    result = 1;
  } else if (Pressed('T')) {
    m_choice = 0;
    gPlayMode = kPlayTwoLocal;
    result = 1;
  } else if (Pressed('C')) {
    result = 2;
  } else if (Pressed(plat::VK_ESCAPE)) {
    result = -1;
  } else {
    for (int event = 1; event <= 10; ++event) {
      if (Pressed('0' + event % 10)) {
        m_choice = event;
        gPlayMode = kPlayAlone;
        result = 1;
        break;
      }
    }
  }
  ClearKeyPressCounts();
  DrawPage(
      "ZEMBRAK\n\nEnter: championship\nT: championship, two players at one keyboard\n"
      "1 to 9, 0: practice of event 1 to 10\nC: credits\nEscape: quit");
  return result;
}

CSelectScreen::CSelectScreen() : CScreen(0) {
  // The computer players are drawn from the time of day.
  SeedRandom(static_cast<std::uint32_t>(plat::GetTimeOfDaySeconds()));
  if (gTimers) m_timer = gTimers->Allocate();
  ShowDialogPalette();
}

CSelectScreen::~CSelectScreen() {
  if (gTimers) gTimers->Free(m_timer);
  Destroy();
}

void CSelectScreen::FillComputerPlayers() {
  for (PlayerRecord& r : gPlayers) {
    if (r.nationality >= 0) continue;
    r.human = 0;
    int c = 0;
    for (;;) {
      c = RandomInt(11) >> 1;
      bool taken = false;
      for (const PlayerRecord& other : gPlayers)
        if (other.character == c && other.nationality >= 0) taken = true;
      if (!taken) break;
    }
    r.character = c;
    SetName(r, kCharacterNames[c]);
    r.nationality = kHomeNationality[c];
  }
}

int CSelectScreen::Tick() {
  if (!StepDue(m_timer)) return 0;
  int result = 0;
  if (Pressed(plat::VK_LEFT)) m_character = (m_character + kCharacterCount - 1) % kCharacterCount;
  if (Pressed(plat::VK_RIGHT)) m_character = (m_character + 1) % kCharacterCount;
  if (Pressed(plat::VK_ESCAPE)) {
    result = -1;
  } else if (Pressed(plat::VK_RETURN)) {
    const int people = gPlayMode == kPlayTwoLocal ? 2 : 1;
    for (int seat = 0; seat < people; ++seat) {
      PlayerRecord& r = gPlayers[seat];
      r.character = seat == 0 ? m_character : (m_character + 1) % kCharacterCount;
      SetName(r, seat == 0 ? "PLAYER 1" : "PLAYER 2");
      r.human = 1;
      r.nationality = kHomeNationality[r.character];
    }
    FillComputerPlayers();
    for (int seat = 0; seat < kPlayerCount; ++seat) InitPlayerRecord(seat);
    result = 1;
  }
  ClearKeyPressCounts();
  DrawPage(std::string("SELECTION\n\nLeft, Right: your character: ") + kCharacterNames[m_character] +
           "\nEnter: start\nEscape: back");
  return result;
}

