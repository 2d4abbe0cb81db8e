// The messages between the machines of a network game. Each type has a
// fixed size and layout, integers little-endian: a 4-byte header (type, a
// zero byte, the total size in 16 bits) and the body. Decoding checks
// everything a peer could get wrong; a message that fails is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum NetMessageType : int {
  kNetInputFrame = 17,
  kNetResentFrame = 18,
  kNetSetup = 34,
  kNetChatText = 36,
  kNetRelayedFrame = 244,
  kNetDepartureQuery = 245,
  kNetDepartureReport = 246,
  kNetDrop = 247,
  kNetPlayerRecord = 248,
  kNetResendRequest = 249,
  kNetReserved250 = 250,
  kNetLeaving = 251,
  kNetReserved252 = 252,
  kNetJoinAnswer = 253,
  kNetSelection = 254,
};

inline constexpr int kNetSeats = 4;
inline constexpr int kNetBufferSize = 512;
inline constexpr int kNetHeaderSize = 4;
inline constexpr int kInputRecordBytes = 10;
inline constexpr int kStateBytes = 8;
inline constexpr int kPlayerRecordBytes = 68;
inline constexpr int kChatTextBytes = 40;       // text field, terminator included
inline constexpr int kSelectionNameBytes = 16;  // name field, terminator included
inline constexpr int kPlayerNameBytes = 11;     // the player record's name field

using InputBytes = std::array<std::uint8_t, kInputRecordBytes>;
using StateBytes = std::array<std::uint8_t, kStateBytes>;
// A player record in the form it travels (its layout belongs to the records).
using PlayerRecordBytes = std::array<std::uint8_t, kPlayerRecordBytes>;

// Bytes of a message of this type, header included; 0 for a type the game
// does not have.
int NetMessageSize(int type);

// A player record a peer may send: nationality -3..13, the name terminated
// inside its field, character 0..5.
bool IsValidPlayerRecord(std::span<const std::uint8_t, kPlayerRecordBytes> record);
// The record's name, up to its terminator.
std::string PlayerRecordName(std::span<const std::uint8_t, kPlayerRecordBytes> record);

// 17 and 18.
struct NetInputFrame {
  std::int32_t frame = 0;
  std::uint8_t end = 0;
  StateBytes state{};
  InputBytes input{};
};

// A seat's input frame without its number, as the notices of a departure
// carry it: the end flag, the eight state bytes and the input record.
struct NetFrameRecord {
  std::uint8_t end = 0;
  StateBytes state{};
  InputBytes input{};
};
inline constexpr int kNetFrameRecordBytes = 19;
inline constexpr int kNetCarriedFrames = 2;

// What a departure notice says of a seat's frames: in event `event` (the
// count of start-of-event barriers begun, 0 before the first), the seat
// played its own frames up to `last` (-1: none of that event), and the last
// `count` of them, in order, come along.
struct NetDepartureFrames {
  std::int32_t event = 0;
  std::int32_t last = -1;
  std::uint8_t count = 0;  // 0..2, at most last + 1
  std::array<NetFrameRecord, kNetCarriedFrames> frames{};
};

// 251: the leaver's own frames.
struct NetLeaving {
  NetDepartureFrames played;
};

// 247: the frames a dropped (or vanished) seat plays, as the machine that
// decided it names them.
struct NetDrop {
  std::uint32_t id = 0;
  NetDepartureFrames played;
};

// 246: what one survivor holds of a departed seat's frames, for the machine
// that decides; decided: it is that machine's decision already.
struct NetDepartureReport {
  std::uint32_t id = 0;
  std::uint8_t decided = 0;  // 0 or 1
  NetDepartureFrames held;
};

// 244: a kept frame of a seat that has left, for a machine that asked for
// it: an input frame's layout with the event at +17 and the seat at +31.
struct NetRelayedFrame {
  std::int32_t event = 0;
  NetInputFrame frame;
  std::uint8_t seat = 0;  // 0..3
};

// 34.
struct NetSetup {
  std::array<std::uint32_t, kNetSeats> ids{};
  std::uint32_t hostId = 0;
  std::int16_t playerCount = 0;  // 0..4
  std::array<PlayerRecordBytes, kNetSeats> players{};
  std::uint8_t start = 0;
};

// 36.
struct NetChatText {
  std::int32_t value = 0;  // a seat, 0..3
  std::string text;        // at most 39 characters
};

// 253.
struct NetJoinAnswer {
  std::int32_t slot = 0;  // 1..3: a joiner never takes the host's seat
  std::int32_t playerCount = 0;
  std::int32_t joinedCount = 0;
  std::uint32_t seed = 0;
};

// 254.
struct NetSelection {
  std::string name;  // at most 15 characters
  std::int32_t character = 0;
  std::int16_t code = 0;  // -1 a new joiner, -2 character chosen, 0..13 the nationality
};

// Encoders write the whole message, header included, into out (at least
// NetMessageSize bytes) and return its size. A text too long for its field
// is cut.
int EncodeInputFrame(int type, const NetInputFrame& m, std::span<std::uint8_t> out);
int EncodeSetup(const NetSetup& m, std::span<std::uint8_t> out);
int EncodeChatText(const NetChatText& m, std::span<std::uint8_t> out);
int EncodeDrop(const NetDrop& m, std::span<std::uint8_t> out);
int EncodeLeaving(const NetLeaving& m, std::span<std::uint8_t> out);
int EncodeDepartureQuery(std::uint32_t id, std::span<std::uint8_t> out);
int EncodeDepartureReport(const NetDepartureReport& m, std::span<std::uint8_t> out);
int EncodeRelayedFrame(const NetRelayedFrame& m, std::span<std::uint8_t> out);
int EncodePlayerRecord(const PlayerRecordBytes& record, std::span<std::uint8_t> out);
int EncodeResendRequest(std::int32_t frame, std::uint8_t slot, std::span<std::uint8_t> out);
int EncodeHeaderOnly(int type, std::span<std::uint8_t> out);
int EncodeJoinAnswer(const NetJoinAnswer& m, std::span<std::uint8_t> out);
int EncodeSelection(const NetSelection& m, std::span<std::uint8_t> out);
// Only the header (type and size) of a message whose body is already in place.
void WriteNetHeader(int type, std::span<std::uint8_t> out);
// A little-endian 32-bit field of a message body.
std::int32_t NetGetI32(std::span<const std::uint8_t> in, int at);
void NetPutI32(std::span<std::uint8_t> out, int at, std::int32_t value);

// Decoders take a received message as it came; nullopt when it is shorter
// than its type's size, of another type, or holds a value out of range.
std::optional<NetInputFrame> DecodeInputFrame(std::span<const std::uint8_t> in);
std::optional<NetSetup> DecodeSetup(std::span<const std::uint8_t> in);
std::optional<NetChatText> DecodeChatText(std::span<const std::uint8_t> in);
std::optional<NetDrop> DecodeDrop(std::span<const std::uint8_t> in);
std::optional<NetLeaving> DecodeLeaving(std::span<const std::uint8_t> in);
std::optional<std::uint32_t> DecodeDepartureQuery(std::span<const std::uint8_t> in);
std::optional<NetDepartureReport> DecodeDepartureReport(std::span<const std::uint8_t> in);
std::optional<NetRelayedFrame> DecodeRelayedFrame(std::span<const std::uint8_t> in);
std::optional<PlayerRecordBytes> DecodePlayerRecord(std::span<const std::uint8_t> in);
struct NetResendRequest {
  std::int32_t frame = 0;
  std::uint8_t slot = 0;  // 0..3
};
std::optional<NetResendRequest> DecodeResendRequest(std::span<const std::uint8_t> in);
std::optional<NetJoinAnswer> DecodeJoinAnswer(std::span<const std::uint8_t> in);
std::optional<NetSelection> DecodeSelection(std::span<const std::uint8_t> in);
// Any type: whether the message is a well-formed one of its type.
bool IsValidNetMessage(std::span<const std::uint8_t> in);
