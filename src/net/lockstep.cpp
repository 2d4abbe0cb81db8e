// The lockstep exchange of CNetSession: input frames, resend requests, the
// silent-machine screen and drops, the start-of-event barrier and the setup.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "net/netsession.h"
#include "platform/clock.h"

namespace {

constexpr int kStepMs = 10;
constexpr int kStepsPerRequest = 200;
constexpr int kRequests = 3;
// However many messages arrive, a frame is asked for again at most this often.
constexpr std::uint32_t kRequestIntervalMs = 1000;
constexpr std::uint32_t kBarrierFirstPhaseMs = 500;
constexpr std::uint32_t kBarrierPollMs = 20;

bool Before(std::uint32_t now, std::uint32_t at) { return static_cast<std::int32_t>(now - at) < 0; }

}  // namespace

int CNetSession::SendInputFrame(std::uint8_t end) {
  ReadLocalInput();
  if (!m_connected) return kNetNotConnected;
  if (CountPlayers() < 2) {
    Close();
    m_hooks->SetPlayMode(0);
    return kNetAlone;
  }
  for (int s = 0; s < ScanCount(); ++s) {
    auto i = static_cast<std::size_t>(s);
    if (m_ids[i] && s != m_ownSlot) {
      m_heard[i] = 1;
      m_frameDone[i] = 0;
    }
  }
  NetInputFrame frame;
  frame.frame = m_frame;
  frame.end = end;
  EncodeInputFrame(kNetInputFrame, frame, m_msg);
  Send(kNetInputFrame, plat::DPID_ALLPLAYERS);
  return kNetFrameSent;
}

// Of the occupied slots other than the own one whose frame has not come,
// the first not believed alive, else the first; then a seat that has gone
// but still plays this frame; -1 when every frame is in. A slot whose frame
// is in is never missing, whatever other machines ask for: else their
// requests could keep this one asking for a frame it has while the one it
// lacks is never asked for again. A frame that ends the event is not
// played, so it waits for no seat that has gone: the machine that could
// tell what such a seat plays may have ended the event already.
int CNetSession::MissingSlot() const {
  int n = ScanCount();
  for (int s = 0; s < n; ++s) {
    auto i = static_cast<std::size_t>(s);
    if (m_ids[i] && s != m_ownSlot && !m_heard[i] && !m_frameDone[i]) return s;
  }
  for (int s = 0; s < n; ++s) {
    auto i = static_cast<std::size_t>(s);
    if (m_ids[i] && s != m_ownSlot && !m_frameDone[i]) return s;
  }
  if (m_wait.endSeen) return -1;
  for (int s = 0; s < kNetSeats; ++s) {
    if (Departed(s) && NeedsFrame(s) && !FindSeatFrame(s, m_eventNumber, m_frame)) return s;
  }
  return -1;
}

int CNetSession::FramesIn() const {
  int in = 0;
  for (int s = 0; s < kNetSeats; ++s) {
    auto i = static_cast<std::size_t>(s);
    if (s == m_ownSlot) continue;
    if (m_ids[i] ? m_frameDone[i] != 0 : Departed(s) && NeedsFrame(s) && FindSeatFrame(s, m_eventNumber, m_frame)) ++in;
  }
  return in;
}

bool CNetSession::SendRequestOnce(int slot, std::uint32_t now) {
  FrameWait& w = m_wait;
  if (slot == w.lastRequestSlot && now - w.lastRequestAt < kRequestIntervalMs) return false;
  w.lastRequestSlot = slot;
  w.lastRequestAt = now;
  SendRequest(slot);
  return true;
}

void CNetSession::SendRequest(int slot) {
  if (slot < 0 || slot >= kNetSeats) return;
  int size = EncodeResendRequest(m_frame, static_cast<std::uint8_t>(slot), m_msg);
  SendBuffer(size, plat::DPID_ALLPLAYERS, false);
}

void CNetSession::AnswerResendRequest(const NetResendRequest& request) {
  if (m_senderSlot >= kNetSeats) return;
  std::uint32_t requester = m_ids[static_cast<std::size_t>(m_senderSlot)];
  auto resend = [&](const std::array<std::uint8_t, 32>& kept, std::uint32_t target) {
    std::memcpy(m_msg.data(), kept.data(), kept.size());
    m_msg[0] = kNetResentFrame;
    SendBuffer(32, target, m_msg[8] != 0);
  };
  std::array<std::uint8_t, 32> older = m_keptFrames[0], newer = m_keptFrames[1];
  if (m_keptCount >= 2 && request.frame == NetGetI32(older, 4)) {
    resend(older, plat::DPID_ALLPLAYERS);
    resend(newer, requester);
  } else if (m_keptCount >= 1 && request.frame == NetGetI32(newer, 4)) {
    resend(newer, plat::DPID_ALLPLAYERS);
  }
}

// Escape on the silent-machine screen of a machine that may drop: it is
// host from then on and decides the frames the seat still plays.
void CNetSession::DropPlayer(int slot) {
  if (slot < 0 || slot >= kNetSeats) return;
  BeginDeparture(slot, false);
  m_hostId = m_ownId;
  m_isHost = 1;
  TryDecide();
  m_waitStep = 1;
}

void CNetSession::BeginReceiveInputFrames() {
  auto& own = m_playerState[static_cast<std::size_t>(m_ownSlot)];
  m_wait = FrameWait{};
  if (!m_connected) {
    own = m_localState;
    SettleDeparturesAlone();
    m_wait.done = true;
    m_wait.finalResult = kNetNotConnected;
    return;
  }
  // The own bytes of this frame are those it went out with, as everywhere
  // else, whatever was set since.
  for (int k = 1; k >= 2 - m_keptCount && k >= 0; --k) {
    const auto& kept = m_keptFrames[static_cast<std::size_t>(k)];
    if (NetGetI32(kept, 4) != m_frame) continue;
    std::memcpy(own.data(), kept.data() + 9, own.size());
    break;
  }
  m_waitStep = 1;
  m_wait.noted = plat::GetTickMs();
  m_wait.resumeAt = m_wait.noted;
  for (int s = 0; s < kNetSeats; ++s) {
    auto i = static_cast<std::size_t>(s);
    if (m_pendingEnd[i] < 0) continue;
    if (m_pendingEnd[i] == m_frame && m_ids[i]) {
      m_wait.endSeen = 1;
      m_frameDone[i] = 1;  // the sender plays no more frames of this event
    }
    m_pendingEnd[i] = -1;
  }
}

void CNetSession::FinishFrameWait(int result) {
  if (result == kNetAlone) SettleDeparturesAlone();
  m_wait.done = true;
  m_wait.finalResult = result;
}

int CNetSession::PollReceiveInputFrames(int* result) {
  FrameWait& w = m_wait;
  if (w.done) {
    *result = w.finalResult;
    return -1;
  }
  std::uint32_t now = plat::GetTickMs();
  if (Before(now, w.resumeAt)) return static_cast<int>(w.resumeAt - now);

  const int inBefore = FramesIn();
  int type = Receive(0);
  now = plat::GetTickMs();
  // Only a frame that was missing starts the count of requests again, so
  // that frames of other numbers cannot put the screen off for good.
  if (FramesIn() > inBefore) w.resendCount = 0;
  if (now - w.noted >= kStepMs || (type != 0 && type != 255)) {
    w.noted = now;
    ++m_waitStep;
  }
  switch (type) {
    case kNetInputFrame:
    case kNetResentFrame:
      if (m_lastFrame.end && m_senderSlot < kNetSeats) {
        // The flag belongs to its frame: seen while an earlier one is still
        // awaited, it ends the event only after that frame is played, as on
        // the machine that sent it.
        if (m_lastFrame.frame == m_frame) {
          w.endSeen = 1;
          m_frameDone[static_cast<std::size_t>(m_senderSlot)] = 1;
        } else if (m_lastFrame.frame == m_frame + 1) {
          m_pendingEnd[static_cast<std::size_t>(m_senderSlot)] = m_lastFrame.frame;
        }
      }
      if (m_lastFrame.frame > m_frame) {
        // A machine is ahead, so some frame of ours is lost: ask at once, for
        // the slot actually missing (none yet found: find it now).
        int missing = w.missingSlot == kNoSlot ? MissingSlot() : w.missingSlot;
        if (missing >= 0 && SendRequestOnce(missing, now)) ++w.resendCount;
      }
      break;
    case kNetResendRequest:
      if (m_lastRequest.slot == m_ownSlot) {
        AnswerResendRequest(m_lastRequest);
      } else if (Departed(m_lastRequest.slot)) {
        RelayFrame(m_lastRequest);
        ResendDecision(m_lastRequest.slot);
      } else {
        m_heard[m_lastRequest.slot] = 0;  // another machine misses that player too
      }
      break;
    default: break;
  }
  if (!m_connected) {
    // Dropped by another machine: this one plays on alone.
    if (w.screenShown) m_hooks->EndLoadingScreen();
    FinishFrameWait(kNetAlone);
    *result = kNetAlone;
    return -1;
  }
  w.missingSlot = MissingSlot();

  if (w.screenShown) {
    bool activated = false;
    while (m_hooks->PumpWindowMessage(&activated)) {
      bool escape = m_hooks->IsEscapeDown();
      m_hooks->ClearKeysDown();
      if (!escape) continue;
      m_hooks->EndLoadingScreen();
      w.screenShown = false;
      // A seat that has gone already cannot be dropped again: what it plays
      // waits on machines that do not answer, and this machine leaves the
      // game then, as one that may not drop.
      if (w.mayDrop && !Departed(w.dropSlot)) {
        DropPlayer(w.dropSlot);
        // The survivors are asked what they hold: time for their answers.
        w.resendCount = 0;
      } else {
        LeaveGame();
      }
      if (CountPlayers() < 2) {
        FinishFrameWait(kNetAlone);
        *result = kNetAlone;
        return -1;
      }
      w.missingSlot = MissingSlot();  // the dropped player is no longer waited for
      break;
    }
  }

  if (w.missingSlot < 0) {
    if (w.screenShown) m_hooks->EndLoadingScreen();
    // Seats that have gone play this frame from what was kept of them.
    for (int s = 0; s < kNetSeats; ++s) {
      if (!Departed(s) || !NeedsFrame(s)) continue;
      const SeatFrame* f = FindSeatFrame(s, m_eventNumber, m_frame);
      if (!f) continue;
      if (f->record.end) w.endSeen = 1;
      auto record = m_hooks->SeatInput(s);
      std::copy(f->record.input.begin(), f->record.input.end(), record.begin());
      m_playerState[static_cast<std::size_t>(s)] = f->record.state;
    }
    // The end frame is not played: seats go to the computer (and their
    // leaving is told) at the next event's start then, as on a machine that
    // ended without this wait.
    if (!w.endSeen) {
      if (int left = ApplyDueDepartures()) w.result = left;
    }
    ++m_frame;
    FinishFrameWait(w.endSeen ? w.result + 1 : w.result);
    *result = m_wait.finalResult;
    return -1;
  }
  // Requests go on while the screen is up, so that two machines waiting on
  // each other's lost frames find each other again.
  if (m_waitStep % kStepsPerRequest == 0 && (w.resendCount < kRequests || w.screenShown)) {
    ++m_waitStep;
    if (SendRequestOnce(w.missingSlot, now)) {
      ++w.resendCount;
      w.resumeAt = now + 5;
      return 5;
    }
  }
  if (w.resendCount < kRequests || w.screenShown) return type == 0 || type == 255 ? 1 : 0;

  int missing = w.missingSlot;
  std::string text = "No responce from " + m_hooks->PlayerName(missing);
  w.mayDrop = m_isHost || (m_ids[static_cast<std::size_t>(missing)] == m_hostId && IsHostSuccessor(m_ownSlot));
  if (w.mayDrop) text += "\nPress Esc to continue";
  m_hooks->ShowTextScreen(text.c_str());
  w.screenShown = true;
  w.dropSlot = missing;
  return type == 0 || type == 255 ? 1 : 0;
}

int CNetSession::ReceiveInputFrames() {
  BeginReceiveInputFrames();
  int result = 0;
  for (;;) {
    int idle = PollReceiveInputFrames(&result);
    if (idle < 0) return result;
    if (idle > 0) m_hooks->Idle(static_cast<std::uint32_t>(idle));
  }
}

int CNetSession::WaitForMessage(const char* text, int wanted, int endScreen) {
  if (text) m_hooks->ShowTextScreen(text);
  for (;;) {
    int result = 255;
    bool activated = false;
    if (m_hooks->PumpWindowMessage(&activated)) {
      if (activated) {
        m_senderSlot = kNoSlot;
        return 255;
      }
      if (!m_hooks->IsEscapeDown()) continue;
      m_hooks->ClearKeysDown();
      result = 0;
    } else {
      int type = Receive(0);
      if (type != 0 && type != 255) result = type;
      if (wanted != 0 && result != wanted) result = 255;
      if (result == 255 && (type == 0 || type == 255)) m_hooks->Idle(1);
    }
    if (result != 255) {
      if (endScreen) m_hooks->EndLoadingScreen();
      return result;
    }
  }
}

// --- the start-of-event barrier ------------------------------------------------

void CNetSession::BeginWaitForAllPlayers(int showText) {
  BarrierWait& b = m_barrier = BarrierWait{};
  b.showText = showText != 0;
  ++m_eventNumber;
  m_frame = 0;
  m_pendingEnd.fill(-1);
  // A resend never answers with a frame of the event before.
  m_keptCount = 0;
  SendBuffer(EncodePlayerRecord(m_hooks->GetPlayerRecord(m_ownSlot), m_msg), plat::DPID_ALLPLAYERS, true);
  for (int s = 0; s < kNetSeats; ++s) {
    auto i = static_cast<std::size_t>(s);
    b.heard[i] = s == m_ownSlot || m_ids[i] == 0;
    if (m_earlyRecords[i]) {
      m_hooks->SetPlayerRecord(s, *m_earlyRecords[i]);
      b.heard[i] = true;
      b.recordIn[i] = true;
    }
  }
  m_earlyRecords = {};
  m_inBarrier = true;
  b.loadingUp = m_hooks->IsLoadingScreenUp();
  m_hooks->ClearKeysDown();
  b.start = plat::GetTickMs();
  b.resumeAt = b.start;
  RefreshBarrierHeard();
}

// A seat whose player left, or that a new setup emptied, is not waited for.
// The host's successor may drop only while the host is not heard: else it
// would drop on its own and call itself host next to the host.
void CNetSession::RefreshBarrierHeard() {
  BarrierWait& b = m_barrier;
  for (int s = 0; s < kNetSeats; ++s) {
    if (m_ids[static_cast<std::size_t>(s)] == 0) b.heard[static_cast<std::size_t>(s)] = true;
  }
  const int host = HostSlot();
  b.mayDrop = m_isHost || (IsHostSuccessor(m_ownSlot) && host >= 0 && !b.heard[static_cast<std::size_t>(host)]);
}

void CNetSession::DrawWaitingScreen(bool first) {
  BarrierWait& b = m_barrier;
  if (!first && !m_hooks->IsAppActive()) return;
  int n = ScanCount();
  int waiting = 0;
  for (int s = 0; s < n; ++s) waiting += b.heard[static_cast<std::size_t>(s)] ? 0 : 1;
  std::string heading = "\n\n\n\n       Waiting for ";
  heading += static_cast<char>('0' + waiting % 10);
  heading += " player(s)  ";
  if (first) {
    m_hooks->ShowTextScreen(heading.c_str());
  } else {
    m_hooks->DrawTextScreen(heading.c_str(), 1);
  }
  for (int s = 0; s < n; ++s) {
    if (!m_hooks->IsHumanPlayer(s)) continue;
    std::string line(static_cast<std::size_t>(6 + s), '\n');
    line += "    " + m_hooks->PlayerName(s);
    line += b.heard[static_cast<std::size_t>(s)] ? std::string(27, ' ') : std::string("      Loading");
    m_hooks->DrawTextScreen(line.c_str(), 0);
  }
  if (b.mayDrop) {
    std::string line(13, '\n');
    line += "       Press ESC to drop the player";
    m_hooks->DrawTextScreen(line.c_str(), 0);
  }
  b.shown = true;
}

void CNetSession::BarrierCheck() {
  BarrierWait& b = m_barrier;
  bool all = true;
  for (int s = 0; s < ScanCount(); ++s) all = all && b.heard[static_cast<std::size_t>(s)];
  if (all) {
    FinishBarrier();
  } else if (b.showText) {
    DrawWaitingScreen(!b.shown);
    b.phase = 2;
  }
}

void CNetSession::BarrierDrop() {
  BarrierWait& b = m_barrier;
  m_isHost = 1;
  m_hostId = m_ownId;
  if (!b.loadingUp) m_hooks->EndLoadingScreen();
  b.shown = false;
  // The seats not heard play from the frame the survivors agree on, as
  // after a drop in the event: one of them may have heard such a seat and
  // played its first frame already.
  for (int s = 0; s < kNetSeats; ++s) {
    if (b.heard[static_cast<std::size_t>(s)]) continue;
    BeginDeparture(s, false);
    b.heard[static_cast<std::size_t>(s)] = true;
  }
  m_isHost = 1;
  m_hostId = m_ownId;
  TryDecide();
  ExchangeSetup(0);
  FinishBarrier();
}

void CNetSession::FinishBarrier() {
  BarrierWait& b = m_barrier;
  if (b.done) return;
  m_inBarrier = false;
  // Seats gone before this event go to the computer at the wait of its first
  // frame, not here: some machines learn of them only in that wait, and
  // what the event does between the two must see the same seats everywhere.
  // Every machine's record is in, so any end of the event before has come.
  m_pendingEnd.fill(-1);
  if (b.shown && !b.loadingUp) m_hooks->EndLoadingScreen();
  for (StateBytes& s : m_playerState) s.fill(0);
  m_localState.fill(0);
  if (m_playerCount >= 2) {
    for (int s = 0; s < kNetSeats; ++s) {
      if (s != m_ownSlot) m_texts[static_cast<std::size_t>(s)] = Text{};
    }
  }
  b.done = true;
}

int CNetSession::PollWaitForAllPlayers() {
  BarrierWait& b = m_barrier;
  if (b.done) return -1;
  std::uint32_t now = plat::GetTickMs();
  if (Before(now, b.resumeAt)) return static_cast<int>(b.resumeAt - now);

  auto allHeard = [&] {
    for (int s = 0; s < ScanCount(); ++s) {
      if (!b.heard[static_cast<std::size_t>(s)]) return false;
    }
    return true;
  };

  // One message; whether it was a record of a seat.
  auto receive = [&] {
    const int type = Receive(0);
    // A record for the next barrier is no news here.
    const bool record =
        type == kNetPlayerRecord && m_senderSlot < kNetSeats && !m_earlyRecords[static_cast<std::size_t>(m_senderSlot)];
    RefreshBarrierHeard();
    return std::pair{type, record};
  };

  if (b.phase == 1) {
    const auto [type, record] = receive();
    if (record) {
      BarrierCheck();
    } else if (type == 0 || type == 255) {
      if (!b.timedCheckDone && now - b.start >= kBarrierFirstPhaseMs) {
        b.timedCheckDone = true;
        BarrierCheck();
      } else if (!b.timedCheckDone) {
        b.resumeAt = now + kBarrierPollMs;
        return static_cast<int>(kBarrierPollMs);
      } else {
        if (allHeard()) FinishBarrier();
        return b.done ? -1 : 1;
      }
    } else if (allHeard()) {
      FinishBarrier();
    }
    return b.done ? -1 : 0;
  }

  // Second phase: the message wait behind the waiting screen.
  bool activated = false;
  if (m_hooks->PumpWindowMessage(&activated)) {
    if (activated) {
      m_senderSlot = kNoSlot;
      DrawWaitingScreen(false);
    } else if (m_hooks->IsEscapeDown()) {
      m_hooks->ClearKeysDown();
      if (b.mayDrop) BarrierDrop();
    }
    return b.done ? -1 : 0;
  }
  const auto [type, record] = receive();
  if (record) {
    if (allHeard()) {
      FinishBarrier();
    } else {
      DrawWaitingScreen(false);
    }
  } else if (allHeard()) {
    FinishBarrier();
  }
  if (b.done) return -1;
  return type == 0 || type == 255 ? 1 : 0;
}

void CNetSession::WaitForAllPlayers(int showText) {
  BeginWaitForAllPlayers(showText);
  for (;;) {
    int idle = PollWaitForAllPlayers();
    if (idle < 0) return;
    if (idle > 0) m_hooks->Idle(static_cast<std::uint32_t>(idle));
  }
}

void CNetSession::ExchangeSetup(std::uint8_t start) {
  if (m_isHost) {
    NetSetup setup;
    for (int s = 0; s < kNetSeats; ++s) {
      setup.ids[static_cast<std::size_t>(s)] = m_ids[static_cast<std::size_t>(s)];
      setup.players[static_cast<std::size_t>(s)] = m_hooks->GetPlayerRecord(s);
    }
    setup.hostId = m_ownId;
    setup.playerCount = static_cast<std::int16_t>(std::clamp(m_playerCount, 0, kNetSeats));
    setup.start = start;
    SendBuffer(EncodeSetup(setup, m_msg), plat::DPID_ALLPLAYERS, true);
  } else {
    if (start) {
      int type = Receive(0);
      if (type != kNetSetup) {
        // An activation only redraws; the wait goes on.
        do {
          type = WaitForMessage("Initializing...", kNetSetup, 1);
        } while (type == 255);
      }
      if (type == 0) {
        Close();
        m_hooks->SetPlayMode(0);
        return;
      }
    }
    if (m_haveSetup) TakeSetup(m_lastSetup);
  }
  m_frame = 0;
  m_pendingEnd.fill(-1);
}
