/*
 * Turns message structs into fixed-layout byte buffers and received bytes back into checked
 * structs, keeping no state between calls. An encoder gets its room cleared and its header written
 * by Start, then places its fields at fixed offsets and returns the size, or 0 when it writes
 * nothing. A decoder calls Fits first, so that its reads at fixed offsets stay inside the input,
 * and returns nullopt for values it rejects. NetMessageSize is the size table behind both
 * directions, so a layout change has to reach the encoder, the decoder and that table together.
 */
#include "net/netmsg.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMinNationality = -3;  // -3 name entered, -2 character chosen, -1 seat free
// Inclusive, unlike kCharacters below, which is a count and so an exclusive bound. Player records
// and selections share this maximum but have different minimums.
constexpr int kMaxNationality = 13;
constexpr int kCharacters = 6;

// Writes byte by byte, low byte first, so the result depends neither on the machine's byte order
// nor on alignment; some fields sit at odd offsets, such as 17. The value 304 (0x0130) goes out as
// 0x30, 0x01. The caller makes sure that both bytes are inside out.
void PutU16(std::span<std::uint8_t> out, int at, std::uint16_t v) {
  out[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v);
  out[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::span<std::uint8_t> out, int at, std::uint32_t v) {
  PutU16(out, at, static_cast<std::uint16_t>(v));
  PutU16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Negative values travel as two's complement: -1 becomes four 0xFF bytes, and GetI32 turns them
// back into -1.
void PutI32(std::span<std::uint8_t> out, int at, std::int32_t v) { PutU32(out, at, static_cast<std::uint32_t>(v)); }

std::uint16_t GetU16(std::span<const std::uint8_t> in, int at) {
  auto i = static_cast<std::size_t>(at);
  return static_cast<std::uint16_t>(in[i] | (in[i + 1] << 8));
}

std::uint32_t GetU32(std::span<const std::uint8_t> in, int at) {
  // The high half is widened to unsigned before the shift; otherwise it would be promoted to a
  // signed int and its top bit would land in the sign.
  return GetU16(in, at) | (static_cast<std::uint32_t>(GetU16(in, at + 2)) << 16);
}

std::int32_t GetI32(std::span<const std::uint8_t> in, int at) { return static_cast<std::int32_t>(GetU32(in, at)); }

// A zero-terminated text of at most field - 1 characters, the rest zero.
void PutText(std::span<std::uint8_t> out, int at, int field, const std::string& text) {
  auto dest = out.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(field));
  std::fill(dest.begin(), dest.end(), 0);
  // Leaving out the last byte of the field keeps it zero from the fill above, and that byte is the
  // terminator GetText insists on. A 50-character text in the 40-byte chat field is cut to 39.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(field - 1));
  // Stops at a zero inside the text, since the reader would stop there too. Without one, find
  // returns npos, the largest size value, and n stays as it is.
  n = std::min(n, text.find('\0'));
  std::memcpy(dest.data(), text.data(), n);
}

// The text up to its terminator, which must lie inside the field.
std::optional<std::string> GetText(std::span<const std::uint8_t> in, int at, int field) {
  // The whole field must lie inside the input, which callers ensure by checking the message length
  // first.
  auto src = in.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(field));
  auto zero = std::find(src.begin(), src.end(), 0);
  if (zero == src.end()) return std::nullopt;
  return std::string(src.begin(), zero);
}

// Header and room; the body is zeroed so unused bytes go out as zero.
bool Start(int type, std::span<std::uint8_t> out) {
  int size = NetMessageSize(type);
  // Nothing has been written yet at this point, so a failed start leaves the buffer as it was.
  if (size == 0 || out.size() < static_cast<std::size_t>(size)) return false;
  // Has to come before the header and the fields, which it would otherwise erase. Bytes of out
  // beyond the message size are left alone.
  std::fill(out.begin(), out.begin() + size, 0);
  WriteNetHeader(type, out);
  return true;
}

// Checks the received length against the size table, not against the size field in the header.
// Extra bytes at the end are accepted and ignored. The order matters: the size tests prove that
// there is a first byte before it is read, and an unknown type already fails with size 0.
bool Fits(int type, std::span<const std::uint8_t> in) {
  int size = NetMessageSize(type);
  return size != 0 && in.size() >= static_cast<std::size_t>(size) && in[0] == type;
}

void PutRecord(std::span<std::uint8_t> out, int at, const PlayerRecordBytes& record) {
  std::memcpy(out.data() + at, record.data(), record.size());
}

PlayerRecordBytes GetRecord(std::span<const std::uint8_t> in, int at) {
  PlayerRecordBytes r;
  std::memcpy(r.data(), in.data() + at, r.size());
  return r;
}

// The departure block: +0 event, +4 last frame, +8 count, +9 the frame
// records (end, state bytes, input record each).
constexpr int kDepartureBlockBytes = 48;

// Writes both frame slots whatever count says, so the block has the same length in each notice.
// The contents take 9 + 2 * 19 = 47 of the 48 bytes; the last keeps the zero from Start.
void PutDeparture(std::span<std::uint8_t> out, int at, const NetDepartureFrames& d) {
  PutI32(out, at, d.event);
  PutI32(out, at + 4, d.last);
  out[static_cast<std::size_t>(at + 8)] = d.count;
  for (int k = 0; k < kNetCarriedFrames; ++k) {
    const NetFrameRecord& r = d.frames[static_cast<std::size_t>(k)];
    // In a drop notice the block starts at 8, so the second record starts at 8 + 9 + 19 = 36: end
    // at 36, state at 37..44, input at 45..54.
    std::uint8_t* p = out.data() + at + 9 + kNetFrameRecordBytes * k;
    p[0] = r.end;
    std::memcpy(p + 1, r.state.data(), r.state.size());
    std::memcpy(p + 1 + kStateBytes, r.input.data(), r.input.size());
  }
}

// Reads without a length check of its own, so the caller must have passed Fits for a message that
// holds the whole block.
std::optional<NetDepartureFrames> GetDeparture(std::span<const std::uint8_t> in, int at) {
  NetDepartureFrames d;
  d.event = GetI32(in, at);
  d.last = GetI32(in, at + 4);
  d.count = in[static_cast<std::size_t>(at + 8)];
  // Frames are numbered from 0, so last + 1 is how many the seat played in the event, and no more
  // than that can come along: with last -1 count must be 0, with last 0 it may be 0 or 1.
  if (d.event < 0 || d.last < -1 || d.count > kNetCarriedFrames || d.count > d.last + 1) return std::nullopt;
  // Both slots are copied even when count is lower; only the first count entries of frames mean
  // anything to the reader.
  for (int k = 0; k < kNetCarriedFrames; ++k) {
    NetFrameRecord& r = d.frames[static_cast<std::size_t>(k)];
    const std::uint8_t* p = in.data() + at + 9 + kNetFrameRecordBytes * k;
    r.end = p[0];
    std::memcpy(r.state.data(), p + 1, r.state.size());
    std::memcpy(r.input.data(), p + 1 + kStateBytes, r.input.size());
  }
  return d;
}

}  // namespace

// The header's size field, the room check in Start and the length check in Fits all come from
// here. The sizes built on the departure block add the offset at which it starts: 12 + 48 = 60, 8
// + 48 = 56 and 4 + 48 = 52.
int NetMessageSize(int type) {
  switch (type) {
    case kNetInputFrame:
    case kNetResentFrame: return 32;
    case kNetSetup: return 304;
    case kNetChatText: return 48;
    case kNetRelayedFrame: return 32;
    case kNetDepartureQuery: return 8;
    case kNetDepartureReport: return 12 + kDepartureBlockBytes;
    case kNetDrop: return 8 + kDepartureBlockBytes;
    case kNetPlayerRecord: return 72;
    case kNetResendRequest:
    case kNetReserved250: return 12;
    case kNetLeaving: return 4 + kDepartureBlockBytes;
    case kNetReserved252: return 4;
    case kNetJoinAnswer: return 20;
    case kNetSelection: return 32;
    default: return 0;
  }
}

// Looks at three fields: nationality at 0, the 11-byte name at 4..14 and character at 16. The
// other bytes of the record are not judged. An all-zero record passes, with an empty name.
bool IsValidPlayerRecord(std::span<const std::uint8_t, kPlayerRecordBytes> record) {
  std::int32_t nationality = GetI32(record, 0);
  std::int32_t character = GetI32(record, 16);
  return nationality >= kMinNationality && nationality <= kMaxNationality && character >= 0 &&
         character < kCharacters && GetText(record, 4, kPlayerNameBytes).has_value();
}

std::string PlayerRecordName(std::span<const std::uint8_t, kPlayerRecordBytes> record) {
  auto name = record.subspan(4, kPlayerNameBytes);
  // Without a terminator find returns the end, so the name is then the full 11 bytes and the read
  // still stays inside the field.
  return std::string(name.begin(), std::find(name.begin(), name.end(), 0));
}

std::int32_t NetGetI32(std::span<const std::uint8_t> in, int at) { return GetI32(in, at); }
void NetPutI32(std::span<std::uint8_t> out, int at, std::int32_t value) { PutI32(out, at, value); }

// Needs at least 4 bytes in out and does not check for them. A setup message gets the bytes 34, 0,
// 0x30, 0x01, the last two being 304. An unknown type would be given size 0.
void WriteNetHeader(int type, std::span<std::uint8_t> out) {
  out[0] = static_cast<std::uint8_t>(type);
  out[1] = 0;
  PutU16(out, 2, static_cast<std::uint16_t>(NetMessageSize(type)));
}

int EncodeInputFrame(int type, const NetInputFrame& m, std::span<std::uint8_t> out) {
  // Both types share one layout, so the caller chooses which to send. Any other type returns 0
  // before Start can touch the buffer.
  if ((type != kNetInputFrame && type != kNetResentFrame) || !Start(type, out)) return 0;
  PutI32(out, 4, m.frame);
  out[8] = m.end;
  std::memcpy(out.data() + 9, m.state.data(), m.state.size());
  // State ends at 16 and input starts at 21; bytes 17..20 and 31 stay zero here. A relayed frame
  // uses these gaps for its event and seat.
  std::memcpy(out.data() + 21, m.input.data(), m.input.size());
  return NetMessageSize(type);
}

int EncodeSetup(const NetSetup& m, std::span<std::uint8_t> out) {
  if (!Start(kNetSetup, out)) return 0;
  for (int s = 0; s < kNetSeats; ++s) PutU32(out, 4 + 4 * s, m.ids[static_cast<std::size_t>(s)]);
  PutU32(out, 20, m.hostId);
  PutU16(out, 24, static_cast<std::uint16_t>(m.playerCount));
  // All four records are written whatever playerCount is, and DecodeSetup checks all four, so free
  // seats need a valid record too. They end at 28 + 4 * 68 = 300, where the start byte follows.
  for (int s = 0; s < kNetSeats; ++s)
    PutRecord(out, 28 + kPlayerRecordBytes * s, m.players[static_cast<std::size_t>(s)]);
  out[300] = m.start;
  return NetMessageSize(kNetSetup);
}

int EncodeChatText(const NetChatText& m, std::span<std::uint8_t> out) {
  if (!Start(kNetChatText, out)) return 0;
  // Encoders store numbers without a range check. A value outside 0..3 would be sent and then
  // rejected by DecodeChatText.
  PutI32(out, 4, m.value);
  PutText(out, 8, kChatTextBytes, m.text);
  return NetMessageSize(kNetChatText);
}

int EncodeDrop(const NetDrop& m, std::span<std::uint8_t> out) {
  if (!Start(kNetDrop, out)) return 0;
  PutU32(out, 4, m.id);
  PutDeparture(out, 8, m.played);
  return NetMessageSize(kNetDrop);
}

// The message carries no id, so the block follows the header directly and the receiver has to know
// the sender by other means.
int EncodeLeaving(const NetLeaving& m, std::span<std::uint8_t> out) {
  if (!Start(kNetLeaving, out)) return 0;
  PutDeparture(out, 4, m.played);
  return NetMessageSize(kNetLeaving);
}

int EncodeDepartureQuery(std::uint32_t id, std::span<std::uint8_t> out) {
  if (!Start(kNetDepartureQuery, out)) return 0;
  PutU32(out, 4, id);
  return NetMessageSize(kNetDepartureQuery);
}

int EncodeDepartureReport(const NetDepartureReport& m, std::span<std::uint8_t> out) {
  if (!Start(kNetDepartureReport, out)) return 0;
  PutU32(out, 4, m.id);
  // Takes one byte; 9..11 stay zero and the departure block starts at 12.
  out[8] = m.decided;
  PutDeparture(out, 12, m.held);
  return NetMessageSize(kNetDepartureReport);
}

int EncodeRelayedFrame(const NetRelayedFrame& m, std::span<std::uint8_t> out) {
  if (!Start(kNetRelayedFrame, out)) return 0;
  PutI32(out, 4, m.frame.frame);
  out[8] = m.frame.end;
  std::memcpy(out.data() + 9, m.frame.state.data(), m.frame.state.size());
  // State fills 9..16, so the event fits exactly into 17..20 before the input record at 21..30,
  // and the seat takes the last byte.
  PutI32(out, 17, m.event);
  std::memcpy(out.data() + 21, m.frame.input.data(), m.frame.input.size());
  out[31] = m.seat;
  return NetMessageSize(kNetRelayedFrame);
}

int EncodePlayerRecord(const PlayerRecordBytes& record, std::span<std::uint8_t> out) {
  if (!Start(kNetPlayerRecord, out)) return 0;
  PutRecord(out, 4, record);
  return NetMessageSize(kNetPlayerRecord);
}

int EncodeResendRequest(std::int32_t frame, std::uint8_t slot, std::span<std::uint8_t> out) {
  if (!Start(kNetResendRequest, out)) return 0;
  PutI32(out, 4, frame);
  out[8] = slot;
  return NetMessageSize(kNetResendRequest);
}

// Accepts any known type and sends its body as zeros: 4 bytes for type 252, 12 for type 250. It
// does not suit types whose decoder refuses a zero body, such as a drop, where id 0 is invalid.
int EncodeHeaderOnly(int type, std::span<std::uint8_t> out) {
  if (!Start(type, out)) return 0;
  return NetMessageSize(type);
}

int EncodeJoinAnswer(const NetJoinAnswer& m, std::span<std::uint8_t> out) {
  if (!Start(kNetJoinAnswer, out)) return 0;
  PutI32(out, 4, m.slot);
  PutI32(out, 8, m.playerCount);
  PutI32(out, 12, m.joinedCount);
  PutU32(out, 16, m.seed);
  return NetMessageSize(kNetJoinAnswer);
}

int EncodeSelection(const NetSelection& m, std::span<std::uint8_t> out) {
  if (!Start(kNetSelection, out)) return 0;
  PutText(out, 4, kSelectionNameBytes, m.name);
  PutI32(out, 20, m.character);
  // A negative code keeps its bits through the unsigned cast: -2 is sent as 0xFFFE, and
  // DecodeSelection casts it back.
  PutU16(out, 24, static_cast<std::uint16_t>(m.code));
  return NetMessageSize(kNetSelection);
}

std::optional<NetInputFrame> DecodeInputFrame(std::span<const std::uint8_t> in) {
  // The result does not tell which of the two types arrived; a caller that needs to know has to
  // look at the first byte.
  if (!Fits(kNetInputFrame, in) && !Fits(kNetResentFrame, in)) return std::nullopt;
  NetInputFrame m;
  m.frame = GetI32(in, 4);
  m.end = in[8];
  std::memcpy(m.state.data(), in.data() + 9, m.state.size());
  std::memcpy(m.input.data(), in.data() + 21, m.input.size());
  return m;
}

std::optional<NetSetup> DecodeSetup(std::span<const std::uint8_t> in) {
  if (!Fits(kNetSetup, in)) return std::nullopt;
  NetSetup m;
  for (int s = 0; s < kNetSeats; ++s) m.ids[static_cast<std::size_t>(s)] = GetU32(in, 4 + 4 * s);
  m.hostId = GetU32(in, 20);
  // Read as signed, so 0xFFFF becomes -1 and the test below rejects it.
  m.playerCount = static_cast<std::int16_t>(GetU16(in, 24));
  if (m.playerCount < 0 || m.playerCount > kNetSeats) return std::nullopt;
  for (int s = 0; s < kNetSeats; ++s) {
    auto& record = m.players[static_cast<std::size_t>(s)];
    record = GetRecord(in, 28 + kPlayerRecordBytes * s);
    // One bad record rejects the whole setup, even if its seat lies beyond playerCount.
    if (!IsValidPlayerRecord(record)) return std::nullopt;
  }
  m.start = in[300];
  return m;
}

std::optional<NetChatText> DecodeChatText(std::span<const std::uint8_t> in) {
  if (!Fits(kNetChatText, in)) return std::nullopt;
  NetChatText m;
  m.value = GetI32(in, 4);
  if (m.value < 0 || m.value >= kNetSeats) return std::nullopt;
  auto text = GetText(in, 8, kChatTextBytes);
  if (!text) return std::nullopt;
  m.text = *text;
  return m;
}

std::optional<NetDrop> DecodeDrop(std::span<const std::uint8_t> in) {
  if (!Fits(kNetDrop, in)) return std::nullopt;
  NetDrop m;
  m.id = GetU32(in, 4);
  auto played = GetDeparture(in, 8);
  // Id 0 is refused here, as in the departure query and report. The block has to be tested before
  // it is dereferenced below.
  if (m.id == 0 || !played) return std::nullopt;
  m.played = *played;
  return m;
}

std::optional<NetLeaving> DecodeLeaving(std::span<const std::uint8_t> in) {
  if (!Fits(kNetLeaving, in)) return std::nullopt;
  auto played = GetDeparture(in, 4);
  if (!played) return std::nullopt;
  return NetLeaving{*played};
}

std::optional<std::uint32_t> DecodeDepartureQuery(std::span<const std::uint8_t> in) {
  if (!Fits(kNetDepartureQuery, in)) return std::nullopt;
  std::uint32_t id = GetU32(in, 4);
  if (id == 0) return std::nullopt;
  return id;
}

std::optional<NetDepartureReport> DecodeDepartureReport(std::span<const std::uint8_t> in) {
  if (!Fits(kNetDepartureReport, in)) return std::nullopt;
  NetDepartureReport m;
  m.id = GetU32(in, 4);
  m.decided = in[8];
  auto held = GetDeparture(in, 12);
  // Only 0 and 1 are accepted for decided, so callers can treat it as a plain flag.
  if (m.id == 0 || m.decided > 1 || !held) return std::nullopt;
  m.held = *held;
  return m;
}

std::optional<NetRelayedFrame> DecodeRelayedFrame(std::span<const std::uint8_t> in) {
  if (!Fits(kNetRelayedFrame, in)) return std::nullopt;
  NetRelayedFrame m;
  m.frame.frame = GetI32(in, 4);
  m.frame.end = in[8];
  std::memcpy(m.frame.state.data(), in.data() + 9, m.frame.state.size());
  m.event = GetI32(in, 17);
  std::memcpy(m.frame.input.data(), in.data() + 21, m.frame.input.size());
  m.seat = in[31];
  // The seat is unsigned, so the upper bound is enough. After this check it can index a table of
  // kNetSeats entries.
  if (m.frame.frame < 0 || m.event < 0 || m.seat >= kNetSeats) return std::nullopt;
  return m;
}

std::optional<PlayerRecordBytes> DecodePlayerRecord(std::span<const std::uint8_t> in) {
  if (!Fits(kNetPlayerRecord, in)) return std::nullopt;
  PlayerRecordBytes r = GetRecord(in, 4);
  if (!IsValidPlayerRecord(r)) return std::nullopt;
  return r;
}

std::optional<NetResendRequest> DecodeResendRequest(std::span<const std::uint8_t> in) {
  if (!Fits(kNetResendRequest, in)) return std::nullopt;
  NetResendRequest m;
  m.frame = GetI32(in, 4);
  m.slot = in[8];
  if (m.slot >= kNetSeats) return std::nullopt;
  return m;
}

std::optional<NetJoinAnswer> DecodeJoinAnswer(std::span<const std::uint8_t> in) {
  if (!Fits(kNetJoinAnswer, in)) return std::nullopt;
  NetJoinAnswer m;
  m.slot = GetI32(in, 4);
  m.playerCount = GetI32(in, 8);
  m.joinedCount = GetI32(in, 12);
  m.seed = GetU32(in, 16);
  if (m.slot < 1 || m.slot >= kNetSeats) return std::nullopt;
  // Counts may equal kNetSeats, since a full game has four, while a slot is an index and must stay
  // below it. The two counts are not compared with each other.
  if (m.playerCount < 0 || m.playerCount > kNetSeats || m.joinedCount < 0 || m.joinedCount > kNetSeats)
    return std::nullopt;
  return m;
}

std::optional<NetSelection> DecodeSelection(std::span<const std::uint8_t> in) {
  if (!Fits(kNetSelection, in)) return std::nullopt;
  NetSelection m;
  auto name = GetText(in, 4, kSelectionNameBytes);
  if (!name) return std::nullopt;
  m.name = *name;
  m.character = GetI32(in, 20);
  // The signed cast must come before the range check: 0xFFFE would otherwise be 65534 and fail as
  // too large instead of reading as -2.
  m.code = static_cast<std::int16_t>(GetU16(in, 24));
  if (m.character < 0 || m.character >= kCharacters) return std::nullopt;
  // The minimum is -2 here, not kMinNationality: the -3 allowed in a player record is not a valid
  // selection code.
  if (m.code < -2 || m.code > kMaxNationality) return std::nullopt;
  return m;
}

// Runs the matching decoder and throws its result away, so the answer always agrees with what that
// decoder accepts. The empty check protects the read of the type byte.
bool IsValidNetMessage(std::span<const std::uint8_t> in) {
  if (in.empty()) return false;
  int type = in[0];
  switch (type) {
    case kNetInputFrame:
    case kNetResentFrame: return DecodeInputFrame(in).has_value();
    case kNetSetup: return DecodeSetup(in).has_value();
    case kNetChatText: return DecodeChatText(in).has_value();
    case kNetDrop: return DecodeDrop(in).has_value();
    case kNetLeaving: return DecodeLeaving(in).has_value();
    case kNetDepartureQuery: return DecodeDepartureQuery(in).has_value();
    case kNetDepartureReport: return DecodeDepartureReport(in).has_value();
    case kNetRelayedFrame: return DecodeRelayedFrame(in).has_value();
    case kNetPlayerRecord: return DecodePlayerRecord(in).has_value();
    case kNetResendRequest: return DecodeResendRequest(in).has_value();
    case kNetJoinAnswer: return DecodeJoinAnswer(in).has_value();
    case kNetSelection: return DecodeSelection(in).has_value();
    // Reached by the two reserved types, for which the length is enough, and by unknown types,
    // which Fits refuses because their size is 0. A new type listed in NetMessageSize but not
    // given a case here would pass on its length alone.
    default: return Fits(type, in);
  }
}
