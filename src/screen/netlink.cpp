/*
 * Joins the screens to two network sessions, one for each local reader. Calls go down through free
 * functions that first run Bind, so the hooks are in place whichever comes first; the session
 * calls back up through the hooks to reach the player records, play mode and text pages. The end
 * of an event asked for by one machine is held in two flags here until an input frame has carried
 * it.
 */
#include "screen/netlink.h"

#include <algorithm>
#include <cstring>

#include "net/netsession.h"
#include "platform/clock.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/shellservices.h"

namespace {

static_assert(kNetStateBytes == kStateBytes);
static_assert(kPlayerRecordBytes == kPlayerRecordSize && kNetSeats == kPlayerCount);

// A seat out of range is moved to the nearest valid one, so the hooks cannot index outside
// gPlayers.
int Seat(int seat) { return std::clamp(seat, 0, kPlayerCount - 1); }

// The session's view of the game: the records of gPlayers, gPlayMode and the
// current screen's text pages. Inputs and the window stay the base's.
class CGameNetHooks final : public CNetHooks {
 public:
  PlayerRecordBytes GetPlayerRecord(int seat) override { return EncodePlayerRecord(gPlayers[Seat(seat)]); }
  void SetPlayerRecord(int seat, const PlayerRecordBytes& record) override {
    // The session passes only records it has checked; one that still does
    // not fit the tables leaves the seat as it was.
    DecodePlayerRecord(std::span<const std::uint8_t>(record), &gPlayers[Seat(seat)]);
  }
  void SetComputerPlayer(int seat) override { gPlayers[Seat(seat)].human = 0; }
  std::string PlayerName(int seat) override {
    const PlayerRecord& r = gPlayers[Seat(seat)];
    return std::string(r.name, strnlen(r.name, kPlayerNameSize));
  }
  bool IsHumanPlayer(int seat) override { return gPlayers[Seat(seat)].human != 0; }
  void SetPlayMode(int mode) override { gPlayMode = mode; }

  void ShowTextScreen(const char* text) override {
    if (gCurrentScreen) gCurrentScreen->ShowTextScreen(text);
  }
  // The leading :: picks the free function; without it this override would call itself.
  void DrawTextScreen(const char* text, int tiled) override { ::DrawTextScreen(text, tiled); }
  void EndLoadingScreen() override {
    if (gCurrentScreen) gCurrentScreen->EndLoadingScreen();
  }
  bool IsLoadingScreenUp() override { return gCurrentScreen && gCurrentScreen->m_loadingShown; }
  bool IsAppActive() override { return gShell->IsAppActive(); }
  // A close leaves a wait as Escape does, so that the game can end.
  bool IsEscapeDown() override { return gShell->IsCloseRequested() || CNetHooks::IsEscapeDown(); }

  void Idle(std::uint32_t ms) override {
    if (idle)
      idle(ms);
    else
      plat::SleepMs(ms);
  }

  std::function<void(std::uint32_t)> idle;
};

// Built on first use, so it does not depend on the order in which globals are initialised.
CGameNetHooks& Hooks() {
  static CGameNetHooks hooks;
  return hooks;
}

std::optional<std::uint32_t> gSeedOverride;
// Asked for but perhaps not yet sent, and sent. NetNewSession and the start barrier clear both, so
// an end cannot leak into the next event.
bool gEndRequested = false;
bool gEndSent = false;

// Both readers speak to the game through its hooks; the second one always
// fills slot 1.
void Bind() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  gNetSession.SetHooks(&Hooks());
  gNetSession2.SetHooks(&Hooks());
  gNetSession2.m_ownSlot = 1;
}

// Any other reader number gives null, which the callers answer with a neutral result.
CNetSession* Reader(int reader) {
  Bind();
  if (reader == 0) return &gNetSession;
  if (reader == 1) return &gNetSession2;
  return nullptr;
}

}  // namespace

CControls* NetPlayerControls(int reader) {
  CNetSession* s = Reader(reader);
  return s ? s->m_controls : nullptr;
}

void SetNetPlayerControls(int reader, CControls* controls) {
  if (CNetSession* s = Reader(reader)) s->m_controls = controls;
}

int NetOwnSlot(int reader) {
  CNetSession* s = Reader(reader);
  return s ? std::clamp(s->m_ownSlot, 0, kPlayerCount - 1) : 0;
}

std::uint32_t NetSharedSeed() {
  Bind();
  return gNetSession.m_seed;
}

void NetNewSession() {
  Bind();
  gNetSession.Reset();
  // Must follow Reset, which draws a new seed and would overwrite the override.
  if (gSeedOverride) gNetSession.m_seed = *gSeedOverride;
  gEndRequested = gEndSent = false;
}

// Setting an override takes effect at once; clearing it leaves the present seed until the next new
// session.
void SetNetSeedOverride(std::optional<std::uint32_t> seed) {
  Bind();
  gSeedOverride = seed;
  if (seed) gNetSession.m_seed = *seed;
}

void NetWaitForAllPlayers(int showText) {
  Bind();
  gEndRequested = gEndSent = false;
  gNetSession.WaitForAllPlayers(showText);
}

int NetSendInputFrame(int reader, int resetAfterRead, int endFlag) {
  CNetSession* s = Reader(reader);
  if (!s) return kNetNotConnected;
  std::uint8_t end = endFlag ? 1 : 0;
  // A requested end rides on reader 0's frame and stays requested, so a frame that fails to go out
  // is followed by one that carries it again.
  if (reader == 0 && gEndRequested && s->m_connected) end = 1;
  s->m_resetControls = resetAfterRead ? 1 : 0;
  const int r = s->SendInputFrame(end);
  // Puts back the session's reset flag, so that a call with resetAfterRead 0 affects just its own
  // read.
  s->m_resetControls = 1;
  // Alone, there is no one left to tell.
  if (reader == 0 && end && (r == kNetFrameSent || r == kNetAlone)) gEndSent = true;
  return r;
}

int NetReceiveInputFrames() {
  Bind();
  return gNetSession.ReceiveInputFrames();
}

void NetSetLocalState(int index, std::uint8_t value) {
  Bind();
  gNetSession.SetLocalState(index, value);
}

bool NetAnyPlayerState(int index, std::uint8_t value) {
  Bind();
  return gNetSession.AnyPlayerState(index, value);
}

bool NetAllPlayersState(int index, std::uint8_t value) {
  Bind();
  return gNetSession.AllPlayersState(index, value);
}

std::uint8_t NetPlayerState(int slot, int index) {
  Bind();
  return gNetSession.GetPlayerState(slot, index);
}

int NetFrameNumber() {
  Bind();
  return gNetSession.m_connected ? gNetSession.m_frame : 0;
}

void NetRequestEventEnd() { gEndRequested = true; }

// True at once without a connection, so a local event can end in the frame it was asked to.
bool NetEventEndSent() { return gEndSent || !NetIsConnected(); }

bool NetIsConnected() {
  Bind();
  return gNetSession.m_connected != 0;
}

bool NetSeatGone(int seat) {
  Bind();
  return gNetSession.SeatGone(seat);
}

void NetSendLeaving() {
  Bind();
  gNetSession.SendLeaving();
}

void NetClose() {
  Bind();
  gNetSession.Close();
}

void NetSendText(const char* text) {
  Bind();
  gNetSession.SendText(0, gNetSession.m_ownSlot, text);
}

// On false, out is left untouched. The slot returned is where the text came from; value is kept
// apart because it is what the sender stated.
bool NetGetNextText(NetText* out) {
  Bind();
  int value = 0;
  char text[kChatTextBytes] = {};
  const int slot = gNetSession.GetNextText(&value, text);
  if (slot < 0) return false;
  out->slot = slot;
  out->value = value;
  // Bounded by the buffer, so a text that fills it without a terminator is still read correctly.
  out->text.assign(text, strnlen(text, sizeof text));
  return true;
}

void NetDeliverText(int slot, int value, const char* text) {
  Bind();
  if (slot < 0 || slot >= kPlayerCount) return;
  CNetSession::Text& t = gNetSession.m_texts[static_cast<std::size_t>(slot)];
  // A slot holds one text, so a new one replaces what was there. Clearing it first leaves a zero
  // after the longest copy strncpy makes.
  t = CNetSession::Text{};
  t.value = value;
  if (text) std::strncpy(t.text, text, sizeof t.text - 1);
}

void SetNetIdle(std::function<void(std::uint32_t ms)> idle) {
  Bind();
  // An empty function brings back plat::SleepMs, since Idle tests it before calling.
  Hooks().idle = std::move(idle);
}
