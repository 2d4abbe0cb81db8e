/*
 * Links the selection screen to the network session. A client's confirmed step goes out from
 * AfterConfirm; the host picks it up in HandleMessages, writes it into gPlayers and sends the
 * records back through ExchangeSetup. In the other direction, a client copies each set-up it
 * receives and then puts its own typed name back. BeginSelection has to come first, since it opens
 * the host's seats. Start closes them again, and Leave ends the session when the screen is
 * abandoned.
 */
#include "frontend/selectnet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/str.h"
#include "frontend/select.h"
#include "net/netsession.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/players.h"

namespace selectnet {
namespace {

constexpr int kConnectedStarted = 2;  // any value but 0 counts as connected

void ShowBox(const std::string& text) { plat::MessageBox(text, "Zembrak", plat::MessageIcon::Error); }

void ShowError(plat::HRESULT hr) {
  CStr text;
  CNetSession::GetDirectPlayErrorText(hr, text);
  ShowBox(text.Text());
}

// The length is bounded because a name that fills the whole field has no terminating zero.
std::string NameOf(const PlayerRecord& r) { return std::string(r.name, strnlen(r.name, kPlayerNameSize)); }

// A client's own record keeps the name typed at this machine.
void KeepTypedName(const CSelectScreen& screen) {
  if (screen.m_slot >= 0 && screen.m_slot < kPlayerCount)
    SetPlayerName(gPlayers[screen.m_slot], screen.m_playerName.Text());
}

bool MakePlayer(const CSelectScreen& screen) {
  const plat::HRESULT hr = gNetSession.CreatePlayer(screen.m_playerName.Text());
  if (hr == plat::DP_OK) return true;
  ShowError(hr);
  return false;
}

void TurnJoiningOff() {
  plat::CSession* session = gNetSession.DirectPlay();
  if (!session) return;
  const plat::HRESULT hr = session->EnableNewPlayers(false);
  if (hr != plat::DP_OK) ShowError(hr);
}

// The host's answer to a client's step.
void HostTakesSelection() {
  // The step's code is -1 for a newcomer's first report, -2 once a character is chosen, and
  // otherwise the chosen nationality. Seat 0 is the host's own, so a step for it is dropped.
  const NetSelection& step = gNetSession.LastSelection();
  const int seat = gNetSession.m_joinSlot;
  if (seat < 1 || seat >= kPlayerCount) return;
  if (step.code == -1) {
    gNetSession.SendJoinAnswer();
    // The scans reach the joiner's seat. A newcomer in a seat that emptied
    // below the top, or a repeated first step, adds no player.
    gNetSession.m_playerCount = std::min(kPlayerCount, std::max(gNetSession.m_playerCount, seat + 1));
  } else {
    // With code -2 the nationality stays negative, so MayStart goes on holding the start back
    // until a real nationality arrives.
    PlayerRecord& r = gPlayers[seat];
    SetPlayerName(r, step.name.c_str());
    r.nationality = step.code;
    r.character = step.character;
    r.human = 1;
  }
  gNetSession.ExchangeSetup(0);
}

}  // namespace

void BeginSelection() {
  gNetSession.m_playerCount = 1;
  // Machines take seats here only, never once the game is under way.
  gNetSession.SetSeatsOpen(IsHost());
}

bool IsHost() { return gNetSession.m_isHost != 0; }

bool CreateSession(const char* gameName) {
  const plat::HRESULT hr = gNetSession.CreateSession(gameName);
  if (hr == plat::DP_OK) return true;
  ShowError(hr);
  return false;
}

// The host has already changed its own records, so it only sends them out. A client reports to the
// host instead, and just for the steps that were accepted.
int AfterConfirm(CSelectScreen& screen, int oldState, int newState) {
  const bool host = IsHost();
  if (oldState == kSelectPlayerName && newState == kSelectCharacter) {
    if (!MakePlayer(screen)) {
      Leave();
      return -1;
    }
    // Code -1 asks the host for a seat; the answer sets m_slot in HandleMessages.
    if (!host) gNetSession.SendSelection(screen.m_playerName.Text(), screen.m_carouselChar, -1);
    return 0;
  }
  if (host) {
    if (oldState == kSelectCharacter || oldState == kSelectNationality) gNetSession.ExchangeSetup(0);
    return 0;
  }
  if (screen.m_slot < 0 || screen.m_slot >= kPlayerCount) return 0;
  const PlayerRecord& own = gPlayers[screen.m_slot];
  if (oldState == kSelectCharacter && newState == kSelectVoice) {
    gNetSession.SendSelection(screen.m_playerName.Text(), own.character, -2);
  } else if (oldState == kSelectNationality && newState == kSelectReady) {
    gNetSession.SendSelection(screen.m_playerName.Text(), own.character, own.nationality);
  }
  return 0;
}

// A seat holds up the start when it has a session player (a nonzero id) but still a negative
// nationality. Seats with id 0 are passed over, as they can go to the computer.
bool MayStart() {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    if (gNetSession.m_ids[static_cast<std::size_t>(seat)] == 0 || gPlayers[seat].nationality >= 0) continue;
    ShowBox("Player " + NameOf(gPlayers[seat]) + " is joining the game");
    return false;
  }
  return true;
}

void Waiting() { gNetSession.m_joinedCount = 1; }

int HandleMessages(CSelectScreen& screen) {
  const bool host = IsHost();
  // A leaving notice does not use up the tick: after it is dealt with, the next message is fetched
  // and handled in the same call.
  int type = gNetSession.Receive(0);
  if (type == kNetLeaving) {
    const int seat = gNetSession.m_senderSlot;
    if (seat >= 0 && seat < kPlayerCount) {
      gPlayers[seat].nationality = kSeatFree;
      if (!host && seat == 0) {
        ShowBox("Host has left the game");
        Leave();
        return -1;
      }
    }
    type = gNetSession.Receive(0);
  }
  switch (type) {
    case kNetSelection:
      if (host) HostTakesSelection();
      break;
    case kNetJoinAnswer:
      if (host) break;
      // Clamped because the slot is used as an index into gPlayers from here on.
      screen.m_slot = std::clamp(gNetSession.m_ownSlot, 0, kPlayerCount - 1);
      KeepTypedName(screen);
      break;
    case kNetSetup:
      if (host) break;
      // The records must be taken before the typed name is written, or the set-up could replace
      // it.
      gNetSession.ExchangeSetup(0);
      KeepTypedName(screen);
      if (gNetSession.LastSetup().start) screen.m_state = kSelectStart;
      break;
    default: break;
  }
  return 0;
}

// On the host the order matters: computer seats are filled and records initialised before
// ExchangeSetup(1), so that the clients receive finished records along with the start flag.
void Start(CSelectScreen&) {
  gNetSession.SetSeatsOpen(false);
  // A machine that the start setup left out has closed its session already.
  if (gNetSession.m_connected) gNetSession.m_connected = kConnectedStarted;
  if (IsHost()) {
    if (gNetSession.CountPlayers() < 2) {
      // Everybody else left: the game goes on for this machine alone.
      gNetSession.Close();
      gNetSession.m_connected = 0;
      gPlayMode = kPlayAlone;
    }
    CSelectScreen::FillComputerPlayers();
    for (int slot = 0; slot < kPlayerCount; ++slot) InitPlayerRecord(slot);
    gNetSession.ExchangeSetup(1);
  }
  TurnJoiningOff();
}

// The notice has to go out before Close, while there is still a session to carry it.
void Leave() {
  if (gNetSession.m_connected) gNetSession.SendLeaving();
  gNetSession.Close();
}

// With its id at 0 the seat no longer counts as a joined machine in MayStart. This machine's own
// seat is left alone.
void ClearSeatPlayer(int slot) {
  if (gPlayMode != kPlayNetwork || slot < 0 || slot >= kPlayerCount || slot == gNetSession.m_ownSlot) return;
  gNetSession.m_ids[static_cast<std::size_t>(slot)] = 0;
}

}  // namespace selectnet
