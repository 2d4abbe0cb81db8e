// The connection pages of the main menu: the service providers and two
// players at one machine, creating or joining a game, and the list of games
// to join. The session layer behind them is reached through menunet.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/bitmapfont.h"
#include "display/display.h"
#include "frontend/mainmenu.h"
#include "frontend/menunet.h"
#include "frontend/texts.h"
#include "platform/window.h"
#include "screen/gamestate.h"

namespace {

constexpr int kMaxProviders = 5;
constexpr int kLastSessionLine = 4;
constexpr int kWidestName = 530;

void ShowError(int code) { plat::MessageBox(menunet::ErrorText(code), "Zembrak", plat::MessageIcon::Error); }

}  // namespace

void CMainMenuScreen::BuildConnectionsPage() {
  m_lineCount = 0;
  const int error = menunet::EnumerateProviders([this](const char* name, const MenuGuid& provider) {
    if (m_lineCount >= kMaxProviders) return false;
    std::string shown = name ? name : "";
    if (m_fontLarge) {
      // Measured at 0.7, the scale of a line that is not large. A name wider than 530 loses
      // characters from its end until it fits the box.
      m_fontLarge->SetScale(0.7, 0.7);
      while (!shown.empty() && m_fontLarge->GetTextWidth(shown.c_str()) > kWidestName) shown.pop_back();
    }
    SetLine(m_lineCount, shown.c_str(), 1, 0, 0, 0);
    m_lines[m_lineCount].provider = provider;
    // This flag is what later tells a provider's line from the local-players line, which carries
    // none.
    m_lines[m_lineCount].hasProvider = 1;
    ++m_lineCount;
    return true;
  });
  if (error != 0) ShowError(error);
  SetLine(m_lineCount, MenuText(kTextTwoPlayersLocal), 1, 0, 0, 0);
  ++m_lineCount;
  SetLine(m_lineCount, MenuText(kTextPreviousMenu), 1, 0, 0, 0);
  HighlightFirst(kMenuPageConnections, 0);
}

void CMainMenuScreen::ChooseOnConnectionsPage() {
  if (m_line == m_lineCount) {
    m_nextPage = kMenuPageChampionship;
    return;
  }
  if (m_line < 0 || m_line >= kMenuLines) return;
  const MenuLine& line = m_lines[m_line];
  if (!line.hasProvider) {
    gPlayMode = kPlayTwoLocal;
    menunet::SetTwoLocalPlayers();
    m_result = 1;
    return;
  }
  // Set first and taken back below: an error is shown, but it is the lack of an object that sends
  // the player back to the championship page.
  m_nextPage = kMenuPageCreateOrConnect;
  gPlayMode = kPlayNetwork;
  bool haveObject = false;
  const int error = menunet::OpenProvider(line.provider, &haveObject);
  if (error != 0) ShowError(error);
  if (!haveObject) m_nextPage = kMenuPageChampionship;
}

void CMainMenuScreen::BuildCreateOrConnectPage() {
  const std::uint32_t texts[] = {kTextCreate, kTextConnect, kTextPreviousMenu};
  for (int i = 0; i < 3; ++i) SetLine(i + 1, MenuText(texts[i]), 1, 1, kAlignCentre, 0);
  HighlightFirst(kMenuPageCreateOrConnect, 1);
}

void CMainMenuScreen::ChooseOnCreateOrConnectPage() {
  switch (m_line) {
    case 1:
      // Creating a game starts it at once, while connecting only clears the host flag and goes on
      // to the list of games.
      menunet::SetHost(1);
      m_result = 1;
      break;
    case 2:
      menunet::SetHost(0);
      m_nextPage = kMenuPageSessions;
      break;
    case 3:
      m_nextPage = kMenuPageConnections;
      menunet::CloseSession();
      break;
    default: break;
  }
}

void CMainMenuScreen::BuildSessionsPage() {
  SetLine(0, MenuText(kTextAvailableSession), 0, 1, 0, 0);
  m_lineCount = 1;
  const int error = menunet::EnumerateSessions([this](char* name, const MenuGuid& instance) {
    if (m_lineCount > kLastSessionLine) return false;
    // Raised to capitals before the search below, so the match does not depend on case. The cast
    // keeps characters above 127 from reaching toupper as negative numbers.
    for (char* p = name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (std::strstr(name, "DIAL ")) m_dialSession = 1;
    SetLine(m_lineCount, name, 1, 0, kAlignCentre, 0);
    m_lines[m_lineCount].session = instance;
    ++m_lineCount;
    return true;
  });
  if (error != 0) {
    ShowError(error);
    // Once these objects are gone a provider has to be opened again, so the next page is the
    // championship and not the create-or-connect page.
    menunet::CloseProviderObjects();
    m_page = kMenuPageSessions;
    m_nextPage = kMenuPageChampionship;
    return;
  }
  SetLine(m_lineCount, MenuText(kTextPreviousMenu), 1, 0, kAlignCentre, 0);
  HighlightFirst(kMenuPageSessions, 1);
}

void CMainMenuScreen::ChooseOnSessionsPage() {
  // The way back sits just past the last game, so it is tested before the range check that would
  // reject it.
  if (m_line == m_lineCount) {
    m_nextPage = kMenuPageCreateOrConnect;
    return;
  }
  if (m_line < 1 || m_line >= m_lineCount) return;
  if (m_dialSession) FlipToGDI();
  const int error = menunet::JoinSession(m_lines[m_line].session);
  if (error == 0) {
    m_result = 1;
    return;
  }
  ShowError(error);
  menunet::CloseProviderObjects();
  m_nextPage = kMenuPageChampionship;
}
