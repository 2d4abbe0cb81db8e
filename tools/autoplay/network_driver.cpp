#include "autoplay/network_driver.h"

#include <cstring>

#include "frontend/mainmenu.h"
#include "frontend/select.h"
#include "net/netsession.h"
#include "platform/keys.h"
#include "platform/session_enet.h"
#include "screen/gamestate.h"
#include "screen/players.h"

namespace autoplay {
namespace {

// A frame is 10 ms of game clock; the menu acts every 50 ms, the selection
// every 65 ms. A key gets two acting steps before the screen is looked at
// again; the name states want Enter held over a step.
constexpr std::uint64_t kLookGap = 12;
constexpr std::uint64_t kHoldFrames = 15;

bool SessionListed(const CMainMenuScreen& menu) { return menu.m_page == kMenuPageSessions && menu.m_lineCount >= 2; }

int ProviderLine(const CMainMenuScreen& menu) {
  for (int i = 0; i < kMenuLines; ++i)
    if (menu.m_lines[i].hasProvider && std::strcmp(menu.m_lines[i].label, "TCP/IP") == 0) return i;
  return -1;
}

// The host starts once the expected people hold seats and have chosen.
bool EveryoneChose(int players) {
  int seated = 0;
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    if (gNetSession.m_ids[static_cast<std::size_t>(seat)] == 0) continue;
    ++seated;
    if (gPlayers[seat].nationality < 0) return false;
  }
  return seated >= players;
}

}  // namespace

void CNetworkDriver::Tap(std::uint64_t at, int key) {
  m_pending.push_back({at, Action{Action::Kind::KeyDown, key, {}, 0, 0}});
  m_pending.push_back({at + 1, Action{Action::Kind::KeyUp, key, {}, 0, 0}});
}

void CNetworkDriver::Hold(std::uint64_t at, int key, std::uint64_t frames) {
  m_pending.push_back({at, Action{Action::Kind::KeyDown, key, {}, 0, 0}});
  m_pending.push_back({at + frames, Action{Action::Kind::KeyUp, key, {}, 0, 0}});
}

void CNetworkDriver::Type(std::uint64_t at, const std::string& text) {
  m_pending.push_back({at, Action{Action::Kind::Type, 0, text, 0, 0}});
}

void CNetworkDriver::ChooseMenuLine(int current, int line, std::uint64_t frame) {
  Tap(frame, current == line ? plat::VK_RETURN : plat::VK_DOWN);
  m_nextLook = frame + kLookGap;
}

void CNetworkDriver::Menu(std::uint64_t frame) {
  auto* menu = dynamic_cast<CMainMenuScreen*>(gCurrentScreen);
  if (!menu || menu->m_flashing || menu->m_nextPage != 0) return;
  switch (menu->m_page) {
    case kMenuPageMain: ChooseMenuLine(menu->m_line, 1, frame); break;          // CHAMPIONSHIP
    case kMenuPageChampionship: ChooseMenuLine(menu->m_line, 2, frame); break;  // MULTIPLAYER GAME
    case kMenuPageConnections:
      if (const int line = ProviderLine(*menu); line >= 0) ChooseMenuLine(menu->m_line, line, frame);
      break;
    case kMenuPageCreateOrConnect:
      // The keep-alive holds for connections made from now on.
      if (!m_keepAliveSet && m_request.keepAliveMs) {
        if (auto* enet = dynamic_cast<plat::CEnetSession*>(gNetSession.DirectPlay()))
          enet->SetKeepAlive(m_request.keepAliveMs);
        m_keepAliveSet = true;
      }
      ChooseMenuLine(menu->m_line, m_request.host ? 1 : 2, frame);  // CREATE or CONNECT
      break;
    case kMenuPageSessions:
      // The page asks the host again by itself every few seconds.
      if (SessionListed(*menu)) ChooseMenuLine(menu->m_line, 1, frame);
      break;
    default: break;
  }
}

void CNetworkDriver::Selection(std::uint64_t frame) {
  auto* select = dynamic_cast<CSelectScreen*>(gCurrentScreen);
  if (!select) return;
  m_nextLook = frame + kLookGap;
  auto name = [&](CStr& typed, const char* text) {
    if (typed.m_length == 0) {
      Type(frame, text);
    } else {
      Hold(frame, plat::VK_RETURN, kHoldFrames);
      m_nextLook = frame + 2 * kHoldFrames;
    }
  };
  switch (select->m_state) {
    case kSelectGameName: name(select->m_gameName, "GAME"); break;
    case kSelectPlayerName: name(select->m_playerName, m_request.host ? "HOST" : "GUEST"); break;
    case kSelectCharacter:
      if (select->m_slot >= 0 && !gAutoTurnPending && select->m_turnSpeed == 0 &&
          !IsCharacterTaken(select->m_carouselChar))
        Tap(frame, plat::VK_RETURN);
      break;
    case kSelectNationality:
      if (select->m_slot >= 0 && !IsNationalityTaken(select->m_nationCursor)) Tap(frame, plat::VK_RETURN);
      break;
    case kSelectReady:
      if (m_request.host && EveryoneChose(m_request.players)) Tap(frame, plat::VK_RETURN);
      break;
    default: break;
  }
}

std::vector<Action> CNetworkDriver::Due(std::uint64_t frame) {
  std::vector<Action> due;
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    if (it->at <= frame) {
      due.push_back(it->action);
      it = m_pending.erase(it);
    } else {
      ++it;
    }
  }
  // Once the game is under way the way to it is done, even when its first
  // phase lasted a frame (an event that could not load).
  if (gPhase != kPhaseMainMenu && gPhase != kPhaseSelection && gPhase != kPhaseFirstIntro &&
      gPhase != kPhaseSecondIntro)
    m_done = true;
  if (m_done || !m_pending.empty() || frame < m_nextLook) return due;
  if (gPhase == kPhaseMainMenu) {
    Menu(frame);
  } else if (gPhase == kPhaseSelection) {
    Selection(frame);
  }
  return due;
}

}  // namespace autoplay
