// Seats whose machine has gone during a network game. Every survivor plays
// such a seat with its own frames up to one agreed frame and by computer
// from the next, so that the change falls on the same frame everywhere
// however the notices and the frames travelled.
#include <algorithm>
#include <cstring>

#include "net/netsession.h"
#include "platform/clock.h"

namespace {

// However often a machine asks, the host hands it a decision at most this often.
constexpr std::uint32_t kDecisionResendMs = 1000;

bool Later(const NetDepartureFrames& a, const NetDepartureFrames& b) {
  return a.event != b.event ? a.event > b.event : a.last > b.last;
}

NetFrameRecord RecordOfKept(const std::array<std::uint8_t, 32>& kept) {
  NetFrameRecord r;
  r.end = kept[8];
  std::memcpy(r.state.data(), kept.data() + 9, r.state.size());
  std::memcpy(r.input.data(), kept.data() + 21, r.input.size());
  return r;
}

}  // namespace

bool CNetSession::Departed(int slot) const {
  if (slot < 0 || slot >= kNetSeats) return false;
  auto i = static_cast<std::size_t>(slot);
  return m_departures[i].state != Departure::State::None && m_ids[i] == 0;
}

bool CNetSession::SeatGone(int slot) const {
  return Departed(slot) && m_departures[static_cast<std::size_t>(slot)].applied;
}

bool CNetSession::InPlay(int slot) const {
  if (slot < 0 || slot >= kNetSeats) return false;
  return m_ids[static_cast<std::size_t>(slot)] != 0 ||
         (Departed(slot) && !m_departures[static_cast<std::size_t>(slot)].applied);
}

int CNetSession::DepartedSlotOf(std::uint32_t id) const {
  if (id == 0) return kNoSlot;
  for (int s = 0; s < kNetSeats; ++s) {
    if (Departed(s) && m_departures[static_cast<std::size_t>(s)].id == id) return s;
  }
  return kNoSlot;
}

void CNetSession::KeepSeatFrame(int slot, std::int32_t event, std::int32_t frame, const NetFrameRecord& record) {
  if (slot < 0 || slot >= kNetSeats || frame < 0) return;
  auto& kept = m_seatFrames[static_cast<std::size_t>(slot)];
  SeatFrame* place = &kept[0];
  for (SeatFrame& f : kept) {
    if (f.event == event && f.frame == frame) {
      f.record = record;
      return;
    }
    if (f.event < place->event || (f.event == place->event && f.frame < place->frame)) place = &f;
  }
  *place = SeatFrame{event, frame, record};
}

const CNetSession::SeatFrame* CNetSession::FindSeatFrame(int slot, std::int32_t event, std::int32_t frame) const {
  if (slot < 0 || slot >= kNetSeats) return nullptr;
  for (const SeatFrame& f : m_seatFrames[static_cast<std::size_t>(slot)]) {
    if (f.event == event && f.frame == frame && f.frame >= 0) return &f;
  }
  return nullptr;
}

NetDepartureFrames CNetSession::HeldFrames(int slot) const {
  NetDepartureFrames held;
  held.event = m_eventNumber;
  const SeatFrame* top = nullptr;
  for (const SeatFrame& f : m_seatFrames[static_cast<std::size_t>(slot)]) {
    if (f.frame < 0) continue;
    if (!top || f.event > top->event || (f.event == top->event && f.frame > top->frame)) top = &f;
  }
  if (!top) return held;
  held.event = top->event;
  held.last = top->frame;
  const SeatFrame* before = FindSeatFrame(slot, top->event, top->frame - 1);
  if (before) {
    held.count = 2;
    held.frames = {before->record, top->record};
  } else {
    held.count = 1;
    held.frames[0] = top->record;
  }
  return held;
}

// Machines are at most a frame apart and none is ever an event ahead by
// more than its start barrier, so a notice that names more is refused.
bool CNetSession::Plausible(const NetDepartureFrames& frames) const {
  if (frames.event > m_eventNumber + 1) return false;
  if (frames.event == m_eventNumber + 1) return frames.last < 0;
  if (frames.event == m_eventNumber) return frames.last <= m_frame + 1;
  return true;
}

void CNetSession::BeginDeparture(int slot, bool left) {
  if (slot < 0 || slot >= kNetSeats || m_ids[static_cast<std::size_t>(slot)] == 0) return;
  auto i = static_cast<std::size_t>(slot);
  Departure& d = m_departures[i];
  d = Departure{};
  d.state = Departure::State::Pending;
  d.id = m_ids[i];
  d.left = left;
  m_heard[i] = 1;
  m_frameDone[i] = 1;
  RemovePlayer(slot);
  if (m_eventNumber == 0) {
    // Before the first event no frame has been played: nothing to agree on.
    d.state = Departure::State::Decided;
    d.applied = true;
    m_hooks->SetComputerPlayer(slot);
  }
}

void CNetSession::DecideDeparture(int slot, const NetDepartureFrames& frames, bool announce) {
  Departure& d = m_departures[static_cast<std::size_t>(slot)];
  if (d.state != Departure::State::Pending) return;
  d.state = Departure::State::Decided;
  d.frames = frames;
  d.reports = {};
  for (int k = 0; k < frames.count; ++k)
    KeepSeatFrame(slot, frames.event, frames.last - frames.count + 1 + k, frames.frames[static_cast<std::size_t>(k)]);
  if (announce) SendDecision(slot, plat::DPID_ALLPLAYERS);
}

void CNetSession::SendDecision(int slot, std::uint32_t target) {
  const Departure& d = m_departures[static_cast<std::size_t>(slot)];
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeDrop(NetDrop{d.id, d.frames}, b);
  SendBytes(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)), target, true);
}

void CNetSession::AskOthers(int slot) {
  Departure& d = m_departures[static_cast<std::size_t>(slot)];
  d.asked = true;
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeDepartureQuery(d.id, b);
  SendBytes(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)), plat::DPID_ALLPLAYERS, true);
}

void CNetSession::TryDecide() {
  if (!m_connected) return;
  for (int s = 0; s < kNetSeats; ++s) {
    if (!Departed(s)) continue;
    Departure& d = m_departures[static_cast<std::size_t>(s)];
    if (d.state != Departure::State::Pending) continue;
    bool others = false, all = true;
    NetDepartureFrames best = HeldFrames(s);
    for (int r = 0; r < kNetSeats; ++r) {
      if (r == m_ownSlot || m_ids[static_cast<std::size_t>(r)] == 0) continue;
      others = true;
      const auto& report = d.reports[static_cast<std::size_t>(r)];
      if (!report) {
        all = false;
      } else if (Later(report->held, best)) {
        best = report->held;
      }
    }
    if (!others) {
      // Nobody else to ask: what this machine holds is all there is.
      DecideDeparture(s, best, false);
      continue;
    }
    if (!d.asked) {
      if (!m_isHost) continue;
      AskOthers(s);
    }
    if (all) DecideDeparture(s, best, true);
  }
}

bool CNetSession::NeedsFrame(int slot) const {
  const Departure& d = m_departures[static_cast<std::size_t>(slot)];
  if (d.state == Departure::State::Pending) return true;
  if (d.applied) return false;
  if (d.frames.event != m_eventNumber) return d.frames.event > m_eventNumber;
  return m_frame <= d.frames.last;
}

int CNetSession::ApplyDueDepartures() {
  int result = 0;
  for (int s = 0; s < kNetSeats; ++s) {
    if (!Departed(s)) continue;
    Departure& d = m_departures[static_cast<std::size_t>(s)];
    if (d.state != Departure::State::Decided || d.applied || NeedsFrame(s)) continue;
    d.applied = true;
    m_hooks->SetComputerPlayer(s);
    if (d.left) result = (s + 1) << 8;
  }
  return result;
}

void CNetSession::SettleDeparturesAlone() {
  for (int s = 0; s < kNetSeats; ++s) {
    if (!Departed(s)) continue;
    Departure& d = m_departures[static_cast<std::size_t>(s)];
    if (d.applied) continue;
    d.state = Departure::State::Decided;
    d.applied = true;
    m_hooks->SetComputerPlayer(s);
  }
}

void CNetSession::TakeLeaving(int slot, std::uint32_t sender, const NetLeaving& leaving) {
  if (slot < kNetSeats) {
    BeginDeparture(slot, true);
    // The leaver knows what it sent; a notice that cannot be true is taken
    // as a leave without word.
    if (Plausible(leaving.played)) DecideDeparture(slot, leaving.played, false);
    return;
  }
  // The seat is being decided already: only the deciding machine takes the
  // leaver's word, and passes it on as its decision.
  int departed = DepartedSlotOf(sender);
  if (departed == kNoSlot || !Plausible(leaving.played)) return;
  const Departure& d = m_departures[static_cast<std::size_t>(departed)];
  if (d.state == Departure::State::Pending && d.asked) DecideDeparture(departed, leaving.played, true);
}

int CNetSession::TakeDrop(const NetDrop& drop) {
  if (drop.id == m_ownId) {
    // Another machine gave this one up: it plays on alone.
    LeaveGame();
    return kNetDrop;
  }
  // A successor that drops the host becomes host here too, since the host's
  // removal names it; a drop by the host leaves the host as it is.
  int slot = SlotOf(drop.id);
  if (slot != kNoSlot) {
    BeginDeparture(slot, false);
  } else {
    slot = DepartedSlotOf(drop.id);
  }
  if (slot == kNoSlot) return kNetDrop;
  if (Plausible(drop.played)) DecideDeparture(slot, drop.played, false);
  m_senderSlot = slot;
  return kNetDrop;
}

void CNetSession::AnswerQuery(std::uint32_t id, std::uint32_t requester) {
  if (id == m_ownId) {
    // This machine is the one being dropped.
    LeaveGame();
    return;
  }
  int slot = SlotOf(id);
  if (slot != kNoSlot) {
    BeginDeparture(slot, false);
  } else {
    slot = DepartedSlotOf(id);
  }
  NetDepartureReport report;
  report.id = id;
  report.held.event = m_eventNumber;
  // A seat this machine never knew: it holds nothing of it, and says so
  // rather than leave the asking machine waiting.
  if (slot != kNoSlot) {
    const Departure& d = m_departures[static_cast<std::size_t>(slot)];
    report.decided = d.state == Departure::State::Decided ? 1 : 0;
    report.held = report.decided ? d.frames : HeldFrames(slot);
  }
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeDepartureReport(report, b);
  SendBytes(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)), requester, true);
}

void CNetSession::TakeReport(int reporter, const NetDepartureReport& report) {
  int slot = DepartedSlotOf(report.id);
  if (slot == kNoSlot || !Plausible(report.held)) return;
  Departure& d = m_departures[static_cast<std::size_t>(slot)];
  // Only answers to this machine's own question count.
  if (d.state != Departure::State::Pending || !d.asked) return;
  if (report.decided) {
    // Another machine decided it before this one asked: that stands.
    DecideDeparture(slot, report.held, true);
    return;
  }
  d.reports[static_cast<std::size_t>(reporter)] = report;
}

void CNetSession::RelayFrame(const NetResendRequest& request) {
  if (m_senderSlot >= kNetSeats || !Departed(request.slot)) return;
  const SeatFrame* kept = nullptr;
  for (const SeatFrame& f : m_seatFrames[request.slot]) {
    if (f.frame == request.frame && (!kept || f.event > kept->event)) kept = &f;
  }
  if (!kept) return;
  NetRelayedFrame relayed;
  relayed.event = kept->event;
  relayed.frame.frame = kept->frame;
  relayed.frame.end = kept->record.end;
  relayed.frame.state = kept->record.state;
  relayed.frame.input = kept->record.input;
  relayed.seat = request.slot;
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeRelayedFrame(relayed, b);
  SendBytes(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)),
            m_ids[static_cast<std::size_t>(m_senderSlot)], false);
}

// A machine that asks for a frame of a gone seat may lack the decision: the
// machine that made it may have gone before it reached everyone. The host
// hands its decision to the asker again.
void CNetSession::ResendDecision(int slot) {
  if (!m_isHost || m_senderSlot >= kNetSeats || !Departed(slot)) return;
  Departure& d = m_departures[static_cast<std::size_t>(slot)];
  const std::uint32_t now = plat::GetTickMs();
  if (d.state != Departure::State::Decided || (d.resentAt != 0 && now - d.resentAt < kDecisionResendMs)) return;
  d.resentAt = now == 0 ? 1 : now;
  SendDecision(slot, m_ids[static_cast<std::size_t>(m_senderSlot)]);
}

void CNetSession::TakeRelayedFrame(const NetRelayedFrame& relayed) {
  const int slot = relayed.seat;
  if (!Departed(slot)) return;
  const Departure& d = m_departures[static_cast<std::size_t>(slot)];
  // Only frames the decision says the seat plays, and none that was played.
  if (d.state != Departure::State::Decided || d.applied || relayed.event != m_eventNumber ||
      d.frames.event != m_eventNumber || relayed.frame.frame < m_frame || relayed.frame.frame > d.frames.last)
    return;
  // A frame held is the one every other holder has; a relay does not change it.
  if (FindSeatFrame(slot, relayed.event, relayed.frame.frame)) return;
  KeepSeatFrame(slot, relayed.event, relayed.frame.frame,
                NetFrameRecord{relayed.frame.end, relayed.frame.state, relayed.frame.input});
}

void CNetSession::SendLeaving() {
  NetLeaving leaving;
  leaving.played.event = m_eventNumber;
  if (m_keptCount >= 1) {
    const auto& newer = m_keptFrames[1];
    leaving.played.last = NetGetI32(newer, 4);
    if (leaving.played.last >= 0) {
      leaving.played.count = 1;
      leaving.played.frames[0] = RecordOfKept(newer);
      const auto& older = m_keptFrames[0];
      if (m_keptCount >= 2 && NetGetI32(older, 4) + 1 == leaving.played.last) {
        leaving.played.count = 2;
        leaving.played.frames = {RecordOfKept(older), RecordOfKept(newer)};
      }
    } else {
      leaving.played.last = -1;
    }
  }
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeLeaving(leaving, b);
  SendBytes(std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)), plat::DPID_ALLPLAYERS, true);
}
