// Network messages from arbitrary bytes: every decoder of the game's
// messages and of the session provider's packets, and the session's receive
// path and lockstep wait fed with arbitrary datagrams from a seated peer and
// from a machine without a seat.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/netsession.h"
#include "platform/clock.h"
#include "platform/session_memory.h"
#include "platform/session_wire.h"
#include "platform/testing.h"

namespace {

// Stands in for the window and keyboard during the session's waits. Setting escape queues one key
// press: the next PumpWindowMessage consumes it and sets down, which stays set until
// ClearKeysDown.
class QuietHooks : public CNetHooks {
 public:
  bool PumpWindowMessage(bool* activatedAgain) override {
    *activatedAgain = false;
    if (!escape) return false;
    escape = false;
    down = true;
    return true;
  }
  bool IsEscapeDown() override { return down; }
  void ClearKeysDown() override { down = false; }
  // Waiting only moves the fake clock, so a timeout in the session passes without real time.
  void Idle(std::uint32_t ms) override { plat::AdvanceFakeClock(ms); }
  bool escape = false;
  bool down = false;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Whatever a decoder accepts must also pass IsValidNetMessage. Where there is an encoder, the
// message is encoded and decoded again and chosen fields are compared.
void DecodeEverything(std::span<const std::uint8_t> in) {
  bool valid = IsValidNetMessage(in);
  std::array<std::uint8_t, kNetBufferSize> out{};
  if (auto m = DecodeInputFrame(in)) {
    EncodeInputFrame(in[0], *m, out);
    // The second decode gets the whole of out, not just the encoded length, so a decoder must
    // accept bytes after its message.
    Check(DecodeInputFrame(out)->frame == m->frame && valid);
  }
  if (auto m = DecodeSetup(in)) {
    EncodeSetup(*m, out);
    Check(DecodeSetup(out)->players == m->players && valid);
  }
  if (auto m = DecodeChatText(in)) {
    EncodeChatText(*m, out);
    Check(DecodeChatText(out)->text == m->text && valid);
  }
  if (auto m = DecodeSelection(in)) {
    EncodeSelection(*m, out);
    Check(DecodeSelection(out)->name == m->name && valid);
  }
  if (auto m = DecodeJoinAnswer(in)) Check(m->slot >= 1 && m->slot < kNetSeats && valid);
  if (auto m = DecodeResendRequest(in)) Check(m->slot < kNetSeats && valid);
  if (auto m = DecodePlayerRecord(in)) Check(IsValidPlayerRecord(*m) && valid);
  // Compares the header fields but only the input of frames[1]. The count may not exceed last + 1:
  // with last at 2, three frames pass and four fail.
  auto sameFrames = [](const NetDepartureFrames& a, const NetDepartureFrames& b) {
    return a.event == b.event && a.last == b.last && a.count == b.count && a.count <= kNetCarriedFrames &&
           a.count <= a.last + 1 && a.frames[1].input == b.frames[1].input;
  };
  if (auto m = DecodeDrop(in)) {
    EncodeDrop(*m, out);
    Check(m->id != 0 && sameFrames(DecodeDrop(out)->played, m->played) && valid);
  }
  if (auto m = DecodeLeaving(in)) {
    EncodeLeaving(*m, out);
    Check(sameFrames(DecodeLeaving(out)->played, m->played) && valid);
  }
  if (auto m = DecodeDepartureReport(in)) {
    EncodeDepartureReport(*m, out);
    Check(m->decided <= 1 && sameFrames(DecodeDepartureReport(out)->held, m->held) && valid);
  }
  if (auto m = DecodeDepartureQuery(in)) Check(*m != 0 && valid);
  if (auto m = DecodeRelayedFrame(in)) {
    EncodeRelayedFrame(*m, out);
    Check(m->seat < kNetSeats && m->frame.frame >= 0 && DecodeRelayedFrame(out)->event == m->event && valid);
  }
  if (auto p = plat::wire::Decode(in)) {
    auto again = plat::wire::Decode(plat::wire::Encode(*p));
    Check(again.has_value());
  }
  // No result is checked for these two; they only have to survive the bytes.
  plat::wire::DecodeQuery(in);
  plat::wire::DecodeAnswer(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> all(data, size);
  DecodeEverything(all);

  plat::SetFakeClock(true);
  plat::CMemoryNetwork network(1);
  // The network and hooks are declared before the sessions, so they are destroyed after them and
  // the sessions' pointers stay valid.
  QuietHooks hostHooks, clientHooks;
  auto host = std::make_unique<CNetSession>();
  auto client = std::make_unique<CNetSession>();
  host->SetHooks(&hostHooks);
  client->SetHooks(&clientHooks);
  host->SetDirectPlay(network.NewMachine());
  client->SetDirectPlay(network.NewMachine());
  host->m_isHost = 1;
  client->m_isHost = 0;
  if (host->CreateSession("FUZZ") != plat::DP_OK || host->CreatePlayer("HOST") != plat::DP_OK) std::abort();
  host->m_playerCount = 1;
  host->SetSeatsOpen(true);
  std::vector<plat::SessionDesc> found;
  client->DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found);
  client->DirectPlay()->JoinSession(CNetSession::kApplication, found.at(0).instance);
  client->CreatePlayer("PEER");
  client->SendSelection("PEER", 1, -1);
  // The client gets its seat only if its selection reached the host. The host then answers, raises
  // the player count from 1 to 2 and sends the setup.
  if (host->Receive(0) == kNetSelection) {
    host->SendJoinAnswer();
    host->m_playerCount += 1;
    host->ExchangeSetup(0);
  }
  // Empties the client's queue, so the replies to joining don't mix with the datagrams below.
  while (client->Receive(0) != 0) {}
  // In an event's frames, where departures are agreed on a frame.
  host->m_eventNumber = 1;
  client->m_eventNumber = 1;
  // A third machine with a player but no seat.
  auto stranger = network.NewMachine();
  plat::DPID strangerId = 0;
  stranger->JoinSession(CNetSession::kApplication, found.at(0).instance);
  stranger->CreatePlayer("X", &strangerId);

  // The rest of the input: datagrams, each a control byte, a length byte and
  // that many bytes.
  std::size_t at = 0;
  host->BeginReceiveInputFrames();
  while (at + 2 <= size) {
    // Bit 0 picks the stranger as sender, bit 1 addresses the host instead of id 0, and bit 2 is
    // passed to Send as a flag. Bits 3 to 6 press Escape, move the clock, make the host receive
    // and stretch the length. A control of 0x15 sends from the stranger to id 0 with the flag set,
    // then moves the clock 2100 ms.
    std::uint8_t control = data[at];
    std::size_t length = data[at + 1];
    at += 2;
    if (control & 0x40) length *= 4;  // reach past the buffer now and then
    // A length byte of 200 with bit 6 set asks for 800 bytes; if only 50 are left, the datagram is
    // those 50.
    if (at + length > size) length = size - at;
    std::span<const std::uint8_t> datagram(data + at, length);
    at += length;
    // The client can lose its DirectPlay object while handling messages, so it is tested each
    // time. Without it the datagram goes out from the stranger.
    if (client->DirectPlay() && (control & 1) == 0) {
      client->DirectPlay()->Send(client->m_ownId, (control & 2) ? host->m_ownId : 0, (control & 4) != 0, datagram);
    } else {
      stranger->Send(strangerId, (control & 2) ? host->m_ownId : 0, (control & 4) != 0, datagram);
    }
    if (control & 8) hostHooks.escape = true;
    if (control & 0x10) plat::AdvanceFakeClock(2100);
    int result = 0;
    // A negative result ends the current wait, so a new one is begun to keep later datagrams
    // reaching the lockstep code.
    if (host->PollReceiveInputFrames(&result) < 0) host->BeginReceiveInputFrames();
    if (control & 0x20) host->Receive(0);
    if (client->DirectPlay()) client->Receive(0);
    int value;
    char text[kChatTextBytes];
    host->GetNextText(&value, text);
    // No datagram may push the host's own slot outside the seats. The sender's slot may also be
    // kNoSlot, as for a machine without a seat.
    Check(host->m_ownSlot >= 0 && host->m_ownSlot < kNetSeats);
    Check(host->m_senderSlot == CNetSession::kNoSlot || host->m_senderSlot < kNetSeats);
  }
  host->SetHooks(nullptr);
  client->SetHooks(nullptr);
  return 0;
}
