/*
 * Carries a screen's shared upkeep: the pause menu, the timed messages, the chat line and the
 * debug text. Tick polls the menu controls, draws the overlay and debug lines, and then opens or
 * runs the pause menu, or returns 0. PollChat is a separate step that turns typed characters into
 * a line for the network and for GetTypedLine, and received texts into messages that DrawOverlay
 * later shows. m_frameCounter, advanced in DrawOverlay, is the clock that ages those messages.
 */
#include "screen/screen.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/random.h"
#include "display/bitmapfont.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/players.h"
#include "screen/sharedart.h"

namespace {

// Counted in DrawOverlay calls: a line stamped at 100 is still drawn at 180 and emptied at 181.
constexpr int kMessageLife = 80;
constexpr int kMessageY[kMessageLines] = {8, 33, 58};
constexpr int kTypingY = 368;
constexpr int kTypingWidth = 624;
constexpr int kEnterKey = 13;

}  // namespace

CScreen::CScreen(int isEvent) {
  // The first screen made becomes current; one made while another is current leaves that one in
  // place.
  if (!gCurrentScreen) gCurrentScreen = this;
  if (gPhase == kPhaseEvent && isEvent) {
    ClearKeysDown();
    ClearKeyPressCounts();
    ClearTypedChars();
    // Bytes 8 and 9 (joystick buttons 5 and 6) keep what they held.
    for (InputRecord& r : gInputs)
      for (int i = 0; i < 8; ++i) r[i] = 0;
  }
  SeedRandom(NetSharedSeed());
  m_isEvent = isEvent;
  m_ownFrameStart = 0;
}

CScreen::~CScreen() {
  Destroy();
  // A screen whose construction failed half-way must not stay current.
  if (gCurrentScreen == this) gCurrentScreen = nullptr;
}

void CScreen::Destroy() {
  m_savedPalette.reset();
  m_pauseMenu.reset();
  m_loadingPicture.reset();
}

int CScreen::Tick() {
  PollMenuControls();
  if (!m_pauseMenu) return 0;
  DrawOverlay();
  DrawDebugInfo();
  if (!m_pauseMenuOpen) {
    if (MenuStart(1) || MenuEscape(1)) {
      m_pauseMenuOpen = 1;
      m_typing = 0;
      m_pauseMenu->Open(m_isEvent);
      // Drops the press that opened the menu, so that Run below does not take it for a choice in
      // the same frame.
      ResetMenuControls();
    }
    if (!m_pauseMenuOpen) return 0;
  }
  const int r = m_pauseMenu->Run();
  // Any other answer leaves the menu open, so the next Tick skips the opening keys and goes
  // straight to Run.
  if (r == 1 || r == -1) m_pauseMenuOpen = 0;
  return r;
}

void CScreen::AddMessageLine(const char* text) {
  // The lines form a ring: after index 2 the next message wraps to 0 and replaces the oldest.
  if (m_nextMessage < 0 || m_nextMessage >= kMessageLines) m_nextMessage = 0;
  m_messages[m_nextMessage].text = text;
  m_messages[m_nextMessage].stamp = m_frameCounter;
  ++m_nextMessage;
}

const char* CScreen::GetTypedLine() { return m_typedLine.Text(); }

void CScreen::ClearTypedLine() { m_typedLine = ""; }

void CScreen::DrawOverlay() {
  ++m_frameCounter;
  if (!m_pauseMenu) return;
  CBitmapFont* font = m_pauseMenu->GetSmallFont();
  const int charHeight = font ? font->GetCharHeight(' ') : 0;
  for (int i = 0; i < kMessageLines; ++i) {
    MessageLine& line = m_messages[i];
    if (line.text.m_length > 0 && m_frameCounter - line.stamp > kMessageLife) line.text = "";
    if (line.text.m_length == 0 || !font) continue;
    const int y = kMessageY[i];
    m_pauseMenu->FillTiled(gBackDib, 8, y, font->GetTextWidth(line.text.Text()) + 4, charHeight + 4);
    font->DrawText(gBackDib, 10, y + 2, line.text.Text());
  }
  if (m_typing && font) {
    static constexpr char kSpinner[] = {'/', '-', '\\'};
    const CStr shown = CStr("> ") + m_typingLine + kSpinner[m_frameCounter % 3];
    m_pauseMenu->FillTiled(gBackDib, 8, kTypingY, kTypingWidth, charHeight + 4);
    font->DrawText(gBackDib, 10, kTypingY + 2, shown.Text());
  }
}

void CScreen::PollChat() {
  // Returns before the receive loop too, so neither typed characters nor network texts are taken
  // while loading or paused.
  if (m_loadingShown || m_pauseMenuOpen) return;
  if (!m_typing) {
    if (IsKeyDown(kEnterKey)) {
      m_typing = 1;
      m_typingLine = "";
      ClearKeysDown();
      ClearKeyPressCounts();
      // Enter's own character 13 goes too, or it would end the new line on the next call.
      ClearTypedChars();
      return;
    }
  } else {
    // While a line is typed the game sees no keyboard.
    ClearKeysDown();
    ClearKeyPressCounts();
    while (HasTypedChar()) {
      const auto c = static_cast<unsigned char>(GetTypedChar());
      if (c == 8) {
        if (m_typingLine.m_length > 0) m_typingLine = m_typingLine.Left(m_typingLine.m_length - 1);
      } else if (c == 13) {
        for (int i = 0; i < m_typingLine.m_length; ++i)
          m_typingLine.m_buffer[i] =
              static_cast<char>(std::toupper(static_cast<unsigned char>(m_typingLine.m_buffer[i])));
        m_typedLine = m_typingLine;
        NetSendText(m_typedLine.Text());
        m_typing = 0;
      } else if (c == 27) {
        m_typing = 0;
      } else if (c >= 32 && c <= 127) {
        if (m_typingLine.m_length < kTypingMax) m_typingLine = m_typingLine + static_cast<char>(c);
      }
    }
  }
  NetText received;
  while (NetGetNextText(&received)) {
    // The name is that of the slot the text came from, not of the slot the
    // sender put into it.
    if (received.slot < 0 || received.slot >= kPlayerCount) continue;
    // strnlen stops at 11 bytes, so a name without a closing zero is not read past its field.
    std::string line(gPlayers[received.slot].name, strnlen(gPlayers[received.slot].name, kPlayerNameSize));
    line += ": ";
    line += received.text;
    AddMessageLine(line.c_str());
  }
}

void CScreen::SetDebugLine(int i, const char* text) {
  if (i >= 0 && i < kDebugLines) m_debugLines[i] = text;
}

void CScreen::DrawDebugInfo() {
  if (gDebugCode != kDebugOn) return;
  m_debugLines[0] = CStr("Frame Number: ") + CStr::FromInt(m_frameCounter);
  m_debugLines[1] = CStr("Last rand() value: ") + CStr::FromUInt(static_cast<unsigned>(GetLastRandom()));
  if (!gCharFont || !gBackDib) return;
  for (int i = 0; i < kDebugLines; ++i) gCharFont->DrawText(gBackDib, 10, 100 + 14 * i, m_debugLines[i].Text());
}
