// The controls pages of the main menu: the control set of each player, the
// choice of a keyboard set, and the redefinition of its six keys.
#include <cstdio>
#include <cstring>

#include "display/bitmapfont.h"
#include "frontend/mainmenu.h"
#include "frontend/texts.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "platform/strings.h"
#include "screen/sharedart.h"
#include "screen/shellservices.h"

namespace {

constexpr int kKeyLines = 6;
constexpr int kKeyMargin = 60;
constexpr int kPlayerLineCount = 2;
constexpr std::uint8_t kControlCycle[] = {kControlKey1, kControlKey2, kControlJoy1, kControlJoy2};

// Returns 4 for a code outside the cycle. NextControlSet relies on this: an unknown current set
// steps on to the first entry, and an unknown other set never blocks a choice.
int CyclePosition(int code) {
  for (int i = 0; i < 4; ++i)
    if (kControlCycle[i] == code) return i;
  return 4;
}

// Any number but 2 means the first set, so the 0 that m_keySet holds after leaving the keys page
// is harmless as an index.
std::uint8_t* KeySet(int set) { return set == 2 ? gKeys2 : gKeys1; }

// The first digit of the text raised by n.
void RaiseDigit(char* text, int n) {
  for (char* p = text; *p; ++p)
    if (*p >= '0' && *p <= '9') {
      *p = static_cast<char>(*p + n);
      return;
    }
}

void PlayNavigation(int slot) {
  if (gSoundSystem) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

}  // namespace

void GetKeyName(int virtualKey, char out[14]) {
  // Only the low byte counts. The name comes from the string table first, then from the character
  // the key types, and last from the raw code itself, so out always ends up terminated.
  const int vk = virtualKey & 0xFF;
  out[0] = 0;
  if (plat::LoadStringA(plat::kKeyNameFirstId + static_cast<std::uint32_t>(vk), out, plat::kKeyNameMaxLength + 1) > 0)
    return;
  const int c = plat::VirtualKeyToChar(vk);
  out[0] = static_cast<char>(c != 0 ? c : vk);
  out[1] = 0;
}

void ControlSetName(int code, char out[8]) {
  const bool key = code < kControlJoy1;
  std::snprintf(out, 8, "%s", MenuText(key ? kTextKey1 : kTextJoy1));
  const std::size_t n = std::strlen(out);
  // The text names the first set of its kind, and its last character is raised to reach the
  // others. The buffer holds seven characters, so a longer text would have its seventh raised
  // instead.
  if (n > 0) out[n - 1] = static_cast<char>(out[n - 1] + (key ? code : code - kControlJoy1));
}

int NextControlSet(int current, int other) {
  int position = CyclePosition(current) + 1;
  if (position > 3) position = 0;
  // Two players never end up on the same set. One extra step is enough, since the other player
  // holds just one position: with the current set at position 2 and the other at 3, the choice
  // passes 3 and wraps to 0.
  if (position == CyclePosition(other)) {
    ++position;
    if (position > 3) position = 0;
  }
  return kControlCycle[position];
}

// Keys that can't be assigned. Codes 1 to 4 are the mouse buttons and the cancel key, so neither a
// click nor an Enter that chose the line can be captured as its new key.
bool IsSkippedCaptureKey(int vk) {
  return (vk >= 1 && vk <= 4) || vk == plat::VK_RETURN || vk == plat::VK_PAUSE || vk == plat::VK_ESCAPE ||
         vk == plat::VK_PRINT || (vk >= '0' && vk <= '9') || (vk >= plat::VK_F1 && vk <= plat::VK_F12);
}

int FindCapturedKey() {
  // With several keys down, the lowest code wins.
  for (int vk = 0; vk < 256; ++vk)
    if (!IsSkippedCaptureKey(vk) && IsKeyDown(static_cast<unsigned>(vk))) return vk;
  return -1;
}

std::array<int, 2> AssignKey(int set, int line, int key) {
  std::array<int, 2> swapped = {-1, -1};
  if (line < 0 || line >= kKeyLines) return swapped;
  std::uint8_t* redefined = KeySet(set);
  // Kept before the overwrite below, because it is what the displaced line receives.
  const std::uint8_t old = redefined[line];
  for (int s = 0; s < 2; ++s) {
    std::uint8_t* keys = s == 0 ? gKeys1 : gKeys2;
    for (int i = 0; i < kKeyLines; ++i) {
      // The line being redefined is left out, so pressing its present key again swaps nothing with
      // itself.
      if (keys == redefined && i == line) continue;
      if (keys[i] == key) {
        keys[i] = old;
        swapped[static_cast<std::size_t>(s)] = i;
        break;
      }
    }
  }
  redefined[line] = static_cast<std::uint8_t>(key);
  return swapped;
}

// "Player N" and the name of the player's control set.
static void ControlsLineText(int player, char (&label)[100]) {
  char set[8];
  std::snprintf(label, sizeof label, "%s", MenuText(kTextPlayer1));
  RaiseDigit(label, player);
  ControlSetName(gPlayerControl[player], set);
  std::strncat(label, set, sizeof label - std::strlen(label) - 1);
}

void CMainMenuScreen::BuildControlsPage() {
  for (int player = 0; player < kPlayerLineCount; ++player) {
    char label[100];
    ControlsLineText(player, label);
    SetLine(player + 1, label, 1, 1, kAlignCentre, 0);
  }
  SetLine(3, MenuText(kTextConfigureControl), 1, 1, kAlignCentre, 0);
  SetLine(4, MenuText(kTextPreviousMenu), 1, 1, kAlignCentre, 0);
  m_lineCount = 4;
  HighlightFirst(kMenuPageControls, 1);
}

void CMainMenuScreen::RebuildControlsLine(int line) {
  char label[100];
  // Player lines are numbered from 1 on this page and players from 0.
  ControlsLineText(line - 1, label);
  SetLine(line, label, 1, 1, kAlignCentre, 0);
  HighlightFirst(kMenuPageControls, line);
}

void CMainMenuScreen::ChooseOnControlsPage() {
  switch (m_line) {
    case 1:
      gPlayerControl[0] = static_cast<std::uint8_t>(NextControlSet(gPlayerControl[0], gPlayerControl[1]));
      m_nextPage = kMenuRebuildPlayer1;
      BindMenuControls();
      break;
    case 2:
      gPlayerControl[1] = static_cast<std::uint8_t>(NextControlSet(gPlayerControl[1], gPlayerControl[0]));
      m_nextPage = kMenuRebuildPlayer2;
      BindMenuControls();
      break;
    case 3: m_nextPage = kMenuPageKeySet; break;
    case 4:
      m_nextPage = kMenuPageMain;
      // Cycling a set changes only gPlayerControl; the settings are written when the page is left.
      gShell->WriteControlSettings();
      break;
    default: break;
  }
}

void CMainMenuScreen::BuildKeySetPage() {
  const std::uint32_t texts[] = {kTextRedefineKey1, kTextRedefineKey2, kTextRedefineJoy1, kTextRedefineJoy2,
                                 kTextPreviousMenu};
  for (int i = 0; i < 5; ++i) SetLine(i + 1, MenuText(texts[i]), 1, 1, kAlignCentre, 0);
  m_lineCount = 5;
  HighlightFirst(kMenuPageKeySet, 1);
}

void CMainMenuScreen::ChooseOnKeySetPage() {
  switch (m_line) {
    case 1:
    case 2:
      m_keySet = m_line;
      m_nextPage = kMenuPageKeys;
      break;
    case 5: m_nextPage = kMenuPageControls; break;
    default: break;  // the joystick sets only flash
  }
}

void CMainMenuScreen::SetKeyValue(int line) {
  MenuLine& l = m_lines[line];
  char name[plat::kKeyNameMaxLength + 1];
  GetKeyName(KeySet(m_keySet)[line], name);
  std::snprintf(l.value, sizeof l.value, "%s", name);
  l.valueAlign = kAlignRight;
}

void CMainMenuScreen::BuildKeysPage() {
  for (int i = 0; i < kKeyLines; ++i) {
    // This page numbers its lines from 0, so a line number is also an index into the key set. The
    // texts must have consecutive ids from kTextUp in the same order as the keys.
    SetLine(i, MenuText(kTextUp + static_cast<std::uint32_t>(i)), 1, 0, 0, kKeyMargin);
    SetKeyValue(i);
    DrawItem(i, 0);
  }
  SetLine(6, MenuText(kTextPreviousMenu), 1, 0, kAlignCentre, 0);
  m_lineCount = 7;
  HighlightFirst(kMenuPageKeys, 0);
}

void CMainMenuScreen::RunKeysPage() {
  // While a key is awaited the menu neither moves nor chooses; each call just polls again.
  if (gMenuKeyWait) {
    WaitForKey();
    return;
  }
  MoveHighlight();
  const bool chose = MenuAction1(0) || MenuStart(0) || MenuEnter(0) || MouseChoseLine();
  if (!chose) return;
  m_cursor = m_arrow;
  PlayNavigation(gSelectSlot);
  if (m_line == 6) {
    m_nextPage = kMenuPageKeySet;
    m_keySet = 0;
    ResetMenuControls();
    // Stored now, so that the keys outlive a game that does not end in order.
    gShell->WriteControlSettings();
  } else if (m_line >= 0 && m_line < kKeyLines) {
    gMenuKeyWait = 1;
    ResetMenuControls();
    // Input is flushed before the first poll so that the press that chose the line isn't taken as
    // the new key.
    FlushAllInput(0);
    WaitForKey();
  }
}

void CMainMenuScreen::WaitForKey() {
  if (m_line < 0 || m_line >= kKeyLines) return;
  MenuLine& l = m_lines[m_line];
  const int key = FindCapturedKey();
  if (key < 0) {
    // No key yet: the spinner steps through its three signs, one for each call, in place of the
    // key's name.
    m_counter = m_counter >= 2 ? 0 : m_counter + 1;
    static constexpr const char* kSpinner[] = {"/", "-", "\\"};
    std::snprintf(l.value, sizeof l.value, "%s", kSpinner[m_counter]);
    DrawItem(m_line, 0);
    DrawItem(m_line, 1);
    return;
  }
  const std::array<int, 2> swapped = AssignKey(m_keySet, m_line, key);
  // Only the set on the page needs redrawing; a swap in the other set isn't visible here. Index 1
  // stands for set 2, as in AssignKey.
  const int shown = swapped[static_cast<std::size_t>(m_keySet == 2 ? 1 : 0)];
  if (shown >= 0) {
    SetKeyValue(shown);
    DrawItem(shown, 0);
  }
  // The captured key may also be a menu key, so it is cleared before the menu runs again.
  FlushAllInput(0);
  ResetMenuControls();
  gMenuKeyWait = 0;
  PlayNavigation(gNaviSlot);
  BindMenuControls();
  SetKeyValue(m_line);
  DrawItem(m_line, 0);
  ++m_line;
  DrawItem(m_line, 1);
}
