// The packets the TCP/IP session provider exchanges between machines, and
// the two datagrams of a session search, little-endian. Decoding refuses
// anything that does not fit its kind exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/session.h"

namespace plat::wire {

enum class Kind : std::uint8_t {
  HelloJoin = 1,      // joiner to host: app, instance
  Welcome = 2,        // host to joiner: its machine number, its token, the session
  Refuse = 3,         // host to joiner: result
  Members = 4,        // host to all: the session
  HelloMesh = 5,      // newer machine to older: app, instance, its machine number, its token
  Joined = 6,         // joiner to host: connected to every member
  PlayerRequest = 7,  // name
  PlayerGranted = 8,  // player
  PlayerGone = 9,     // the sender's player is destroyed
  Destroyed = 10,     // host to all: machine is out of the session
  Lost = 11,          // member to host: no longer hears machine
  NewHost = 12,       // the sender has taken over as host
  Leave = 13,         // the sender leaves the session
  Data = 14,          // from, to, data
  Expect = 15,        // host to all: a joiner's machine number and token, before it connects
};

inline constexpr std::size_t kMaxName = 64;

struct Member {
  std::uint32_t machine = 0;
  std::uint32_t ip = 0;  // as ENet keeps it (network order); 0: the address the host was reached at
  std::uint16_t port = 0;
  DPID player = 0;
};

struct SessionState {
  std::uint64_t instance = 0;
  std::uint32_t hostMachine = 0;
  std::uint8_t maxPlayers = 0;
  std::uint8_t open = 0;
  std::uint32_t nextMachine = 0;
  DPID nextPlayer = 0;
  std::string name;
  std::vector<Member> members;  // at most kMaxSessionPlayers
};

struct Packet {
  Kind kind = Kind::Leave;
  SessionApp app{};
  std::uint64_t instance = 0;
  std::uint32_t machine = 0;
  std::uint64_t token = 0;  // never 0 where a kind has one
  DPID player = 0;
  std::int32_t result = 0;
  DPID to = 0;
  std::string name;
  SessionState state;
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> Encode(const Packet& packet);
std::optional<Packet> Decode(std::span<const std::uint8_t> bytes);

// A session search asks one address for the sessions of an app; the host
// answers with its session, but never with more than twice the bytes it was
// asked with, so the question is padded to leave room for any answer.
struct Answer {
  SessionApp app{};
  std::uint64_t instance = 0;
  std::uint8_t maxPlayers = 0;
  std::uint8_t currentPlayers = 0;
  std::uint8_t open = 0;
  std::string name;
};

inline constexpr std::size_t kQueryBytes = 64;
std::vector<std::uint8_t> EncodeQuery(const SessionApp& app);
std::optional<SessionApp> DecodeQuery(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeAnswer(const Answer& answer);
std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> bytes);
// Whether a datagram is a search or an answer at all (both begin with the same mark).
bool IsSearchDatagram(std::span<const std::uint8_t> bytes);

}  // namespace plat::wire
