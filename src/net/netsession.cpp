#include "net/netsession.h"

#include <algorithm>
#include <cstring>

#include "base/str.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/window.h"

CNetSession gNetSession;
CNetSession gNetSession2;

const plat::SessionApp CNetSession::kApplication = {0x5a, 0x45, 0x4d, 0x42, 0x52, 0x41, 0x4b, 0x2d,
                                                    0x9c, 0x31, 0x4e, 0x07, 0xb2, 0x6d, 0x18, 0xe3};

// --- hooks without a game around them --------------------------------------

static_assert(kInputRecordBytes == kInputRecordSize);

std::span<std::uint8_t, kInputRecordBytes> CNetHooks::SeatInput(int seat) {
  return gInputs[std::clamp(seat, 0, kNetSeats - 1)].bytes;
}

void CNetHooks::ReadLocalInput(CNetSession& session) {
  CControls* map = session.m_controls;
  if (!map) return;
  map->Poll();
  FillInputRecord(*map, gInputs[std::clamp(session.m_ownSlot, 0, kNetSeats - 1)]);
  if (session.m_resetControls) map->Reset();
}

bool CNetHooks::IsEscapeDown() { return IsKeyDown(plat::VK_ESCAPE) != 0; }

void CNetHooks::ClearKeysDown() { ::ClearKeysDown(); }

PlayerRecordBytes CNetHooks::GetPlayerRecord(int seat) {
  return m_players[static_cast<std::size_t>(std::clamp(seat, 0, kNetSeats - 1))];
}

void CNetHooks::SetPlayerRecord(int seat, const PlayerRecordBytes& record) {
  m_players[static_cast<std::size_t>(std::clamp(seat, 0, kNetSeats - 1))] = record;
}

void CNetHooks::SetComputerPlayer(int seat) {
  PlayerRecordBytes r = GetPlayerRecord(seat);
  r[15] = 0;
  SetPlayerRecord(seat, r);
}

std::string CNetHooks::PlayerName(int seat) { return PlayerRecordName(GetPlayerRecord(seat)); }

bool CNetHooks::IsHumanPlayer(int seat) { return GetPlayerRecord(seat)[15] != 0; }

bool CNetHooks::PumpWindowMessage(bool* activatedAgain) {
  *activatedAgain = false;
  plat::Message msg;
  if (!plat::PeekMessage(msg)) return false;
  plat::TranslateMessage(msg);
  plat::DispatchMessage(msg);
  *activatedAgain = msg.message == plat::WM_ACTIVATEAPP && msg.wParam != 0;
  return true;
}

void CNetHooks::Idle(std::uint32_t ms) { plat::SleepMs(ms); }

// --- the session -----------------------------------------------------------

CNetSession::CNetSession() : m_ownHooks(std::make_unique<CNetHooks>()) {
  m_hooks = m_ownHooks.get();
  Reset();
}

CNetSession::~CNetSession() = default;

void CNetSession::Reset() {
  m_frame = 0;
  m_connected = 0;
  m_ownSlot = 0;
  m_playerCount = 0;
  m_isHost = 1;
  m_resetControls = 1;
  m_seed = plat::GetTickMs();
  for (Text& t : m_texts) t = Text{};
  m_ids.fill(0);
  m_ownId = 0;
  m_hostId = 0;
  m_heard.fill(0);
  m_frameDone.fill(0);
  m_pendingEnd.fill(-1);
  for (StateBytes& s : m_playerState) s.fill(0);
  m_localState.fill(0);
  m_keptCount = 0;
  m_eventNumber = 0;
  m_departures = {};
  m_seatFrames = {};
  m_haveSetup = false;
  m_seated = false;
  m_seatsOpen = false;
  m_inBarrier = false;
  m_earlyRecords = {};
  m_senderSlot = kNoSlot;
}

void CNetSession::SetHooks(CNetHooks* hooks) { m_hooks = hooks ? hooks : m_ownHooks.get(); }

void CNetSession::SetDirectPlay(std::unique_ptr<plat::CSession> session) {
  if (m_directPlay) m_directPlay->Close();
  m_directPlay = std::move(session);
}

plat::HRESULT CNetSession::CreateSession(const char* name) {
  m_isHost = 1;
  if (!m_directPlay) return plat::DPERR_INVALIDOBJECT;
  plat::HRESULT hr = m_directPlay->CreateSession(kApplication, name ? name : "", kNetSeats);
  if (hr != plat::DP_OK) m_directPlay.reset();
  return hr;
}

plat::HRESULT CNetSession::CreatePlayer(const char* name) {
  if (!m_directPlay) return plat::DPERR_INVALIDOBJECT;
  plat::HRESULT hr = m_directPlay->CreatePlayer(name ? name : "", &m_ownId);
  if (hr != plat::DP_OK) {
    m_connected = 0;
    m_directPlay->Close();
    m_directPlay.reset();
    return hr;
  }
  if (m_isHost) {
    m_ids[0] = m_ownId;
    m_hostId = m_ownId;
    m_seated = true;
  } else {
    m_hooks->Idle(1000);
  }
  m_connected = 1;
  return plat::DP_OK;
}

void CNetSession::Close() {
  m_connected = 0;
  m_seatsOpen = false;
  if (!m_directPlay) return;
  if (m_ownId) m_directPlay->DestroyPlayer(m_ownId);
  m_directPlay->Close();
  m_directPlay.reset();
}

void CNetSession::LeaveGame() {
  Close();
  // The game goes on for this machine alone, its person in the seat they
  // had: every other seat is the computer's from now on.
  for (int s = 0; s < kNetSeats; ++s) {
    if (s == m_ownSlot) continue;
    m_hooks->SetComputerPlayer(s);
    Departure& d = m_departures[static_cast<std::size_t>(s)];
    if (d.state != Departure::State::None || m_ids[static_cast<std::size_t>(s)] != 0) {
      if (d.id == 0) d.id = m_ids[static_cast<std::size_t>(s)];
      d.state = Departure::State::Decided;
      d.applied = true;
    }
  }
  m_ids.fill(0);
  m_hooks->SetPlayMode(0);
}

int CNetSession::ScanCount() const { return std::clamp(m_playerCount, 0, kNetSeats); }

int CNetSession::SlotOf(std::uint32_t id) const {
  if (id == 0) return kNoSlot;
  for (int s = 0; s < kNetSeats; ++s) {
    if (m_ids[static_cast<std::size_t>(s)] == id) return s;
  }
  return kNoSlot;
}

int CNetSession::HostSlot() const {
  int s = SlotOf(m_hostId);
  return s == kNoSlot ? -1 : s;
}

// The first occupied slot after the host's, counting on and wrapping within
// the scanned slots: the machine that stands in for a silent host, and the
// host once the host has gone. -1 when there is none.
int CNetSession::HostSuccessorSlot() const {
  int host = HostSlot();
  int n = ScanCount();
  if (host < 0 || n == 0) return -1;
  for (int i = 1; i < n; ++i) {
    int s = (host + i) % n;
    if (s != host && m_ids[static_cast<std::size_t>(s)]) return s;
  }
  return -1;
}

bool CNetSession::IsHostSuccessor(int slot) const { return slot >= 0 && HostSuccessorSlot() == slot; }

bool CNetSession::MayDecide(std::uint32_t sender) const {
  if (sender == 0) return false;
  if (sender == m_hostId) return true;
  const int successor = HostSuccessorSlot();
  return successor >= 0 && m_ids[static_cast<std::size_t>(successor)] == sender;
}

int CNetSession::CountPlayers() const {
  int n = 0;
  for (int s = 0; s < ScanCount(); ++s) {
    if (m_ids[static_cast<std::size_t>(s)]) ++n;
  }
  return n;
}

bool CNetSession::RemovePlayer(int slot) {
  if (slot < 0 || slot >= kNetSeats || m_ids[static_cast<std::size_t>(slot)] == 0) return false;
  auto i = static_cast<std::size_t>(slot);
  bool wasHost = m_ids[i] == m_hostId;
  // Every machine sees the same leave and so names the same successor: the
  // one that could stand in for the host before.
  const int successor = wasHost ? HostSuccessorSlot() : -1;
  m_joinedCount = std::max(0, m_joinedCount - 1);
  m_ids[i] = 0;
  m_heard[i] = 1;
  m_frameDone[i] = 1;
  // The slot stays empty; only empty slots at the top fall out of the scans.
  while (m_playerCount > 0 && m_playerCount <= kNetSeats && m_ids[static_cast<std::size_t>(m_playerCount - 1)] == 0)
    --m_playerCount;
  if (wasHost) {
    m_hostId = successor >= 0 ? m_ids[static_cast<std::size_t>(successor)] : 0;
    m_isHost = m_hostId != 0 && m_hostId == m_ownId;
  }
  return true;
}

void CNetSession::SendBuffer(int size, std::uint32_t target, bool guaranteed) {
  if (size <= 0) return;
  SendBytes(std::span<const std::uint8_t>(m_msg.data(), static_cast<std::size_t>(size)), target, guaranteed);
}

void CNetSession::SendBytes(std::span<const std::uint8_t> bytes, std::uint32_t target, bool guaranteed) {
  if (!m_connected || !m_directPlay || bytes.empty()) return;
  m_directPlay->Send(m_ownId, target, guaranteed, bytes);
}

void CNetSession::Send(int type, std::uint32_t target) {
  if (!m_connected) return;
  int size = NetMessageSize(type);
  if (size == 0) return;
  WriteNetHeader(type, m_msg);
  bool guaranteed = type != kNetInputFrame && type != kNetResentFrame && type != kNetResendRequest;
  if (type == kNetInputFrame) {
    if (m_msg[8] != 0 && m_keptCount >= 1 && NetGetI32(m_keptFrames[1], 4) + 1 == NetGetI32(m_msg, 4)) {
      // The others end only after the frame before the end frame: it goes
      // again, guaranteed, since this machine answers no resend once the
      // event is over.
      std::array<std::uint8_t, kNetBufferSize> end = m_msg;
      std::memcpy(m_msg.data(), m_keptFrames[1].data(), 32);
      m_msg[0] = kNetResentFrame;
      SendBuffer(32, target, true);
      m_msg = end;
    }
    std::memcpy(m_msg.data() + 9, m_localState.data(), m_localState.size());
    auto own = m_hooks->SeatInput(m_ownSlot);
    std::memcpy(m_msg.data() + 21, own.data(), own.size());
    m_keptFrames[0] = m_keptFrames[1];
    std::memcpy(m_keptFrames[1].data(), m_msg.data(), 32);
    m_keptCount = std::min(m_keptCount + 1, 2);
    // The last frame of an event must arrive: nothing would ask for it again.
    guaranteed = m_msg[8] != 0;
  } else if (type == kNetJoinAnswer) {
    // The answer names its joiner, so it goes to that joiner alone.
    NetPutI32(m_msg, 8, std::clamp(m_playerCount, 0, kNetSeats));
    NetPutI32(m_msg, 12, std::clamp(m_joinedCount, 0, kNetSeats));
    if (m_joinSlot < 1 || m_joinSlot >= kNetSeats || m_ids[static_cast<std::size_t>(m_joinSlot)] == 0) return;
    target = m_ids[static_cast<std::size_t>(m_joinSlot)];
  }
  SendBuffer(size, target, guaranteed);
}

int CNetSession::Receive(int wanted) {
  if (!m_connected) return wanted;
  if (!m_directPlay) return 255;
  for (;;) {
    plat::SessionMessage msg;
    // No message, or a failure, which would only repeat: nothing more now.
    if (m_directPlay->Receive(&msg) != plat::DP_OK) return 0;
    int type = 0;
    switch (msg.event) {
      case plat::SessionEvent::HostChanged:
        if (msg.player != 0 && msg.player == m_ownId) {
          m_isHost = 1;
          m_hostId = m_ownId;
        } else if (msg.player != 0) {
          m_isHost = 0;
          m_hostId = msg.player;
        }
        break;
      case plat::SessionEvent::PlayerDestroyed:
        // A player gone without word: handled as its leaving, the frames
        // it played still to be agreed.
        m_senderSlot = SlotOf(msg.player);
        if (m_senderSlot < kNetSeats) {
          BeginDeparture(m_senderSlot, true);
          type = kNetLeaving;
        }
        break;
      case plat::SessionEvent::Data:
        if (msg.data.empty() || msg.data.size() > m_msg.size()) break;
        std::memcpy(m_msg.data(), msg.data.data(), msg.data.size());
        type = HandleMessage(static_cast<int>(msg.data.size()), msg.from, msg.to != plat::DPID_ALLPLAYERS);
        break;
    }
    TryDecide();
    // A message that made this machine leave also ended the session object.
    if (wanted == 0 || type == wanted || !m_directPlay) return type;
  }
}

bool CNetSession::TakesSetupFrom(std::uint32_t sender, const NetSetup& setup) const {
  if (sender == 0 || m_hostId == 0 || setup.hostId != sender) return false;
  if (sender == m_hostId) return true;
  // The host's successor speaks for the game only once the host is out: a
  // leave or a drop notice has made it the host here already, and a silent
  // host dropped at the start barrier is missing from this very setup.
  int s = SlotOf(sender);
  if (s == kNoSlot || !IsHostSuccessor(s)) return false;
  return std::find(setup.ids.begin(), setup.ids.end(), m_hostId) == setup.ids.end();
}

void CNetSession::TakeSetup(const NetSetup& setup) {
  if (m_eventNumber > 0) {
    // In the game a setup says only who was dropped at an event's start. It
    // may come at any frame of the event, so it changes no records: the
    // seats it leaves out go as drops do, at a frame every machine agrees on.
    if (m_ownId == 0 || setup.ids[static_cast<std::size_t>(m_ownSlot)] != m_ownId) {
      if (m_connected) LeaveGame();
      return;
    }
    for (int s = 0; s < kNetSeats; ++s) {
      auto i = static_cast<std::size_t>(s);
      if (m_ids[i] != 0 && setup.ids[i] != m_ids[i]) BeginDeparture(s, false);
    }
    m_hostId = setup.hostId;
    m_isHost = m_hostId == m_ownId;
    return;
  }
  for (int s = 0; s < kNetSeats; ++s) {
    m_ids[static_cast<std::size_t>(s)] = setup.ids[static_cast<std::size_t>(s)];
    m_hooks->SetPlayerRecord(s, setup.players[static_cast<std::size_t>(s)]);
  }
  m_playerCount = setup.playerCount;
  m_hostId = setup.hostId;
  m_isHost = m_hostId == m_ownId;
  // A seat that plays by computer here already stays so, whatever the
  // sender's record said when it sent.
  for (int s = 0; s < kNetSeats; ++s) {
    if (Departed(s) && m_departures[static_cast<std::size_t>(s)].applied) m_hooks->SetComputerPlayer(s);
  }
  // A setup without this machine in the seat it had: it was dropped. Before
  // the host's answer a joiner has no seat, and setups the host sends for
  // the others' steps meanwhile do not name it yet.
  if (m_ids[static_cast<std::size_t>(m_ownSlot)] == m_ownId && m_ownId != 0) {
    m_seated = true;
  } else if (m_seated && m_connected) {
    LeaveGame();
  }
}

int CNetSession::HandleMessage(int size, std::uint32_t sender, bool direct) {
  m_senderSlot = SlotOf(sender);
  size = std::min(size, kNetBufferSize);
  if (size < kNetHeaderSize) return 0;
  std::span<const std::uint8_t> msg(m_msg.data(), static_cast<std::size_t>(size));
  int type = m_msg[0];
  int need = NetMessageSize(type);
  if (need == 0 || size < need) return 0;
  const int slot = m_senderSlot;
  const bool seated = slot < kNetSeats;
  const auto i = static_cast<std::size_t>(seated ? slot : 0);
  switch (type) {
    case kNetInputFrame:
    case kNetResentFrame: {
      if (!seated) return 0;
      m_lastFrame = *DecodeInputFrame(msg);
      m_heard[i] = 1;
      const NetFrameRecord kept{m_lastFrame.end, m_lastFrame.state, m_lastFrame.input};
      if (m_lastFrame.frame == m_frame) {
        m_frameDone[i] = 1;
        auto record = m_hooks->SeatInput(slot);
        std::copy(m_lastFrame.input.begin(), m_lastFrame.input.end(), record.begin());
        m_playerState[i] = m_lastFrame.state;
        KeepSeatFrame(slot, m_eventNumber, m_frame, kept);
      } else if (m_lastFrame.end && m_lastFrame.frame == m_frame + 1) {
        // The end of the event, which nothing asks for again: should its
        // sender go, the survivors agree on it like on any frame.
        KeepSeatFrame(slot, m_eventNumber, m_lastFrame.frame, kept);
      }
      return type;
    }
    case kNetSetup: {
      auto setup = DecodeSetup(msg);
      if (!setup) return 0;
      // The host takes only the setup that drops it, and leaves the game.
      if (!TakesSetupFrom(sender, *setup)) return m_isHost ? type : 0;
      m_lastSetup = *setup;
      m_haveSetup = true;
      TakeSetup(*setup);
      return type;
    }
    case kNetChatText: {
      auto chat = DecodeChatText(msg);
      if (!seated || !chat) return 0;
      // The sender is the slot the message came from, whatever it says.
      m_texts[i].value = slot;
      std::memset(m_texts[i].text, 0, sizeof m_texts[i].text);
      std::memcpy(m_texts[i].text, chat->text.data(), std::min(chat->text.size(), sizeof m_texts[i].text - 1));
      return type;
    }
    case kNetDrop: {
      // Drops and the frames a gone seat plays are the host's to decide, or
      // its successor's, who stands in for a silent host.
      auto drop = DecodeDrop(msg);
      if (!seated || !drop || !MayDecide(sender)) return 0;
      return TakeDrop(*drop);
    }
    case kNetDepartureQuery: {
      auto id = DecodeDepartureQuery(msg);
      if (!seated || !id || !MayDecide(sender)) return 0;
      AnswerQuery(*id, sender);
      return type;
    }
    case kNetDepartureReport: {
      auto report = DecodeDepartureReport(msg);
      if (!seated || !report) return 0;
      TakeReport(slot, *report);
      return type;
    }
    case kNetRelayedFrame: {
      auto relayed = DecodeRelayedFrame(msg);
      if (!seated || !relayed) return 0;
      m_heard[i] = 1;
      TakeRelayedFrame(*relayed);
      return type;
    }
    case kNetPlayerRecord: {
      auto record = DecodePlayerRecord(msg);
      if (!seated || !record) return 0;
      // One record a seat and barrier. Taken outside its barrier, it would
      // change the record in the middle of an event or of the barrier
      // before here, and be missed at the barrier it was sent for.
      if (m_inBarrier && !m_barrier.recordIn[i]) {
        m_barrier.recordIn[i] = true;
        m_barrier.heard[i] = true;
        m_hooks->SetPlayerRecord(slot, *record);
      } else if (!m_earlyRecords[i]) {
        m_earlyRecords[i] = *record;
      }
      return type;
    }
    case kNetResendRequest: {
      auto request = DecodeResendRequest(msg);
      if (!seated || !request) return 0;
      m_lastRequest = *request;
      return type;
    }
    case kNetReserved250:
    case kNetReserved252:
      if (!seated) return 0;
      m_heard[i] = 1;
      return type;
    case kNetLeaving: {
      auto leaving = DecodeLeaving(msg);
      if (!leaving) return 0;
      TakeLeaving(slot, sender, *leaving);
      return seated ? type : 0;
    }
    case kNetJoinAnswer: {
      auto answer = DecodeJoinAnswer(msg);
      if (!answer || !direct || m_isHost) return 0;
      // Before it has a seat a machine knows its host only from the session
      // itself; once seated, only the game's host answers it.
      const std::uint32_t host = m_seated ? m_hostId : (m_directPlay ? m_directPlay->HostPlayer() : 0);
      if (sender == 0 || sender != host) return 0;
      m_hostId = sender;
      m_joinedCount = answer->joinedCount;
      if (!m_seated) {
        // Until the next setup replaces the table. The host sits in seat 0:
        // in the seat the joiner is given it would pass for the joiner.
        if (m_ids[0] == 0) m_ids[0] = sender;
        m_ownSlot = answer->slot;
        m_seed = answer->seed;
        m_seated = true;
      }
      m_lastJoinAnswer = *answer;
      return type;
    }
    case kNetSelection: {
      auto selection = DecodeSelection(msg);
      if (!selection) return 0;
      if (!m_isHost) return type;
      int seat = seated ? slot : kNoSlot;
      if (seat == kNoSlot) {
        if (!m_seatsOpen) return 0;
        for (int s = 1; s < kNetSeats && seat == kNoSlot; ++s) {
          if (m_ids[static_cast<std::size_t>(s)] == 0) seat = s;
        }
        if (seat == kNoSlot) return 0;  // no free seat
        m_ids[static_cast<std::size_t>(seat)] = sender;
        ++m_joinedCount;
      }
      m_joinSlot = seat;
      m_lastSelection = *selection;
      return type;
    }
    default: return 0;
  }
}

void CNetSession::SetLocalState(int index, std::uint8_t value) {
  if (index >= 0 && index < kStateBytes) m_localState[static_cast<std::size_t>(index)] = value;
}

std::uint8_t CNetSession::GetPlayerState(int slot, int index) const {
  if (slot < 0 || slot >= kNetSeats || index < 0 || index >= kStateBytes) return 0;
  return m_playerState[static_cast<std::size_t>(slot)][static_cast<std::size_t>(index)];
}

// Without a session the own seat is the only one; a machine left alone
// keeps the seat it had, whichever that is.
bool CNetSession::AnyPlayerState(int index, std::uint8_t value) const {
  if (index < 0 || index >= kStateBytes) return false;
  if (!m_directPlay) return GetPlayerState(m_ownSlot, index) == value;
  for (int s = 0; s < kNetSeats; ++s) {
    if (InPlay(s) && GetPlayerState(s, index) == value) return true;
  }
  return false;
}

bool CNetSession::AllPlayersState(int index, std::uint8_t value) const {
  if (index < 0 || index >= kStateBytes) return false;
  if (!m_directPlay) return GetPlayerState(m_ownSlot, index) == value;
  for (int s = 0; s < kNetSeats; ++s) {
    if (InPlay(s) && GetPlayerState(s, index) != value) return false;
  }
  return true;
}

void CNetSession::SendText(int slot, int value, const char* text) {
  std::uint32_t target = plat::DPID_ALLPLAYERS;
  if (slot != 0) {
    if (slot < 0 || slot >= kNetSeats || m_ids[static_cast<std::size_t>(slot)] == 0) return;
    target = m_ids[static_cast<std::size_t>(slot)];
  }
  int size = EncodeChatText(NetChatText{value, text ? text : ""}, m_msg);
  SendBuffer(size, target, true);
}

int CNetSession::GetNextText(int* value, char* text) {
  for (int s = 0; s < kNetSeats; ++s) {
    Text& t = m_texts[static_cast<std::size_t>(s)];
    if (s == m_ownSlot || t.value == -1) continue;
    if (value) *value = t.value;
    if (text) std::memcpy(text, t.text, sizeof t.text);
    t = Text{};
    return s;
  }
  return -1;
}

void CNetSession::SendJoinAnswer() {
  if (m_joinSlot < 1 || m_joinSlot >= kNetSeats) return;
  std::uint32_t joiner = m_ids[static_cast<std::size_t>(m_joinSlot)];
  if (joiner == 0) return;
  NetJoinAnswer a{m_joinSlot, std::clamp(m_playerCount, 0, kNetSeats), std::clamp(m_joinedCount, 0, kNetSeats), m_seed};
  SendBuffer(EncodeJoinAnswer(a, m_msg), joiner, true);
}

void CNetSession::SendSelection(const char* name, int character, int code) {
  NetSelection s{name ? name : "", character, static_cast<std::int16_t>(code)};
  SendBuffer(EncodeSelection(s, m_msg), plat::DPID_ALLPLAYERS, true);
}

void CNetSession::GetDirectPlayErrorText(plat::HRESULT hr, CStr& text) {
  struct Entry {
    std::uint32_t code;
    const char* text;
  };
  static const Entry kTexts[] = {
      {0x80004001u, "The function is not available in this implementation."},
      {0x80004002u, "The interface is not supported."},
      {0x80004005u, "Undefined error condition."},
      {0x8007000Eu, "Insufficient memory to perform requested operation."},
      {0x80070057u, "One or more of the parameters passed to the function are invalid."},
      {0x88770005u, "This object is already initialized."},
      {0x8877000Au, "The session is full or an incorrect password was supplied."},
      {0x88770014u, "Cannot perform the requested operation because there are existing active players."},
      {0x8877001Eu, "The supplied buffer was not large enough to contain the requested data."},
      {0x88770028u, "The player could not be added to the session."},
      {0x88770032u, "A new group cannot be created."},
      {0x8877003Cu, "Can't create a new player."},
      {0x88770046u, "A new session cannot be created."},
      {0x88770050u,
       "The capabilities of the DirectPlay object have not been determined yet. This error will occur if the "
       "DirectPlay object is implemented on a connectivity solution that requires polling to determine available "
       "bandwidth and latency."},
      {0x8877005Au, "An exception occurred when processing the request."},
      {0x88770078u, "The flags passed to this function are invalid."},
      {0x88770082u, "The DirectPlay object pointer is invalid."},
      {0x88770096u, "The player ID is not recognized as a valid player ID for this game session."},
      {0x887700A0u, "The communication link underneath DirectPlay is not capable of this function."},
      {0x887700AAu, "No communication link was established."},
      {0x887700BEu, "There are no messages to be received."},
      {0x887700C8u, "No name server could be found or created. A name server must exist in order to create a player."},
      {0x887700D2u, "There are no active players in the session."},
      {0x887700DCu, "There are no existing sessions for this game."},
      {0x887700E6u, "The message buffer passed to the IDirectPlay2::Send method is larger than allowed."},
      {0x887700F0u, "The operation could not be completed in the specified time."},
      {0x887700FAu, "The requested service provider or session is not available."},
      {0x8877010Eu, "The DirectPlay message queue is full."},
      {0x88770118u, "The user cancelled the connection process during a call to Open."},
      {0x8877012Cu, "A player has lost the connection to the session."},
      {0x88770136u, "The connection to the session has been lost."},
      {0x887703E8u, "The data buffer is too large to store."},
      {0x887703F2u, "Cannot start the application."},
      {0x887703FCu, "The application has not been started yet."},
      {0x88770406u, "The interface parameter is invalid."},
      {0x8877041Au, "An unknown application was specified."},
      {0x8877042Eu,
       "Connect method if the application was not started by using the IDirectPlayLobby::RunApplication method."},
  };
  if (hr == 0) {
    text = "";
    return;
  }
  for (const Entry& e : kTexts) {
    if (static_cast<plat::HRESULT>(e.code) == hr) {
      text = e.text;
      return;
    }
  }
  text = "UNKNOWN ERROR";
}
