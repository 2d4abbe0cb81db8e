/*
 * Turns packets and search datagrams into bytes and back. Encode writes one kind byte and then the
 * fields that kind uses; Decode reads them in the same order through Reader, whose reads return
 * false once the input runs short. Search datagrams start with a mark, a tag and a version
 * instead, and go through their own functions. A writing function and its reading partner must
 * change together, since nothing in the bytes names a field.
 */
#include "platform/session_wire.h"

#include <algorithm>
#include <cstring>

namespace plat::wire {
namespace {

constexpr std::uint8_t kMark[4] = {'Z', 'M', 'B', 'K'};
constexpr std::uint8_t kQueryTag = 'Q';
constexpr std::uint8_t kAnswerTag = 'A';
constexpr std::uint8_t kVersion = 1;

// Wider values go out low half first: U32(0x01020304) gives 04 03 02 01.
class Writer {
 public:
  void U8(std::uint8_t v) { m_out.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  // Writes no length, so it suits only fields of fixed size or the last one of a packet.
  void Bytes(std::span<const std::uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
  void Str(const std::string& s) {
    // Cut to kMaxName because Reader::Str refuses more. A NUL is written as it is and makes the
    // reader refuse the name, so names must come without one.
    std::size_t n = s.size() < kMaxName ? s.size() : kMaxName;
    U8(static_cast<std::uint8_t>(n));
    m_out.insert(m_out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<std::uint8_t> Take() { return std::move(m_out); }

 private:
  std::vector<std::uint8_t> m_out;
};

// m_pos never passes the end of the input. A failed read may have used up some bytes already, so
// the caller has to give up on the whole input.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : m_in(in) {}
  bool U8(std::uint8_t* v) {
    if (m_pos + 1 > m_in.size()) return false;
    *v = m_in[m_pos++];
    return true;
  }
  bool U16(std::uint16_t* v) {
    std::uint8_t a, b;
    if (!U8(&a) || !U8(&b)) return false;
    *v = static_cast<std::uint16_t>(a | (b << 8));
    return true;
  }
  bool U32(std::uint32_t* v) {
    std::uint16_t a, b;
    if (!U16(&a) || !U16(&b)) return false;
    *v = a | (static_cast<std::uint32_t>(b) << 16);
    return true;
  }
  bool I32(std::int32_t* v) {
    std::uint32_t u;
    if (!U32(&u)) return false;
    *v = static_cast<std::int32_t>(u);
    return true;
  }
  bool U64(std::uint64_t* v) {
    std::uint32_t a, b;
    if (!U32(&a) || !U32(&b)) return false;
    *v = a | (static_cast<std::uint64_t>(b) << 32);
    return true;
  }
  bool App(SessionApp* app) {
    if (m_pos + app->size() > m_in.size()) return false;
    std::memcpy(app->data(), m_in.data() + m_pos, app->size());
    m_pos += app->size();
    return true;
  }
  // A name: length byte, then that many bytes, none of them NUL.
  bool Str(std::string* s) {
    std::uint8_t n;
    // The length is tested against both kMaxName and the bytes left before the copy; 0 gives an
    // empty name.
    if (!U8(&n) || n > kMaxName || m_pos + n > m_in.size()) return false;
    s->assign(reinterpret_cast<const char*>(m_in.data() + m_pos), n);
    m_pos += n;
    return s->find('\0') == std::string::npos;
  }
  // A view into the input and not a copy; taking it moves to the end, so AtEnd then holds.
  std::span<const std::uint8_t> Rest() {
    auto r = m_in.subspan(m_pos);
    m_pos = m_in.size();
    return r;
  }
  bool AtEnd() const { return m_pos == m_in.size(); }

 private:
  std::span<const std::uint8_t> m_in;
  std::size_t m_pos = 0;
};

void WriteState(Writer& w, const SessionState& s) {
  w.U64(s.instance);
  w.U32(s.hostMachine);
  w.U8(s.maxPlayers);
  w.U8(s.open);
  w.U32(s.nextMachine);
  w.U32(s.nextPlayer);
  w.Str(s.name);
  // The count byte and the loop share n, so a list over the limit is cut and still reads back.
  std::size_t n = s.members.size() < kMaxSessionPlayers ? s.members.size() : kMaxSessionPlayers;
  w.U8(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const Member& m = s.members[i];
    w.U32(m.machine);
    w.U32(m.ip);
    w.U16(m.port);
    w.U32(m.player);
  }
}

bool ReadState(Reader& r, SessionState* s) {
  std::uint8_t count;
  if (!r.U64(&s->instance) || !r.U32(&s->hostMachine) || !r.U8(&s->maxPlayers) || !r.U8(&s->open) ||
      !r.U32(&s->nextMachine) || !r.U32(&s->nextPlayer) || !r.Str(&s->name) || !r.U8(&count))
    return false;
  // Tested before the resize, so the count byte cannot make more members than a session may have.
  if (count > kMaxSessionPlayers || s->open > 1) return false;
  s->members.resize(count);
  for (Member& m : s->members) {
    if (!r.U32(&m.machine) || !r.U32(&m.ip) || !r.U16(&m.port) || !r.U32(&m.player)) return false;
  }
  // Machine numbers and player ids name one machine each.
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      if (s->members[i].machine == s->members[j].machine) return false;
      // Player 0 means the machine has no player, so several members may have it.
      if (s->members[i].player != 0 && s->members[i].player == s->members[j].player) return false;
    }
  }
  return true;
}

// The largest answer fits twice a padded question.
static_assert(6 + sizeof(SessionApp) + 8 + 3 + 1 + kMaxName <= 2 * kQueryBytes);

bool HasMark(std::span<const std::uint8_t> bytes, std::uint8_t tag) {
  // The length comes first because bytes 4 and 5 are read; these six bytes are the ones the
  // decoders skip with subspan(6).
  return bytes.size() >= 6 && std::memcmp(bytes.data(), kMark, 4) == 0 && bytes[4] == tag && bytes[5] == kVersion;
}

// The mark, the tag and the version that open a query or an answer.
Writer Marked(std::uint8_t tag) {
  Writer w;
  w.Bytes(kMark);
  w.U8(tag);
  w.U8(kVersion);
  return w;
}

}  // namespace

std::vector<std::uint8_t> Encode(const Packet& p) {
  Writer w;
  w.U8(static_cast<std::uint8_t>(p.kind));
  switch (p.kind) {
    case Kind::HelloJoin:
      w.Bytes(p.app);
      w.U64(p.instance);
      break;
    case Kind::Welcome:
      w.U32(p.machine);
      w.U64(p.token);
      WriteState(w, p.state);
      break;
    // Goes out as its bit pattern and I32 casts it back: -2 travels as 0xFFFFFFFE.
    case Kind::Refuse: w.U32(static_cast<std::uint32_t>(p.result)); break;
    case Kind::Members: WriteState(w, p.state); break;
    case Kind::HelloMesh:
      w.Bytes(p.app);
      w.U64(p.instance);
      w.U32(p.machine);
      w.U64(p.token);
      break;
    case Kind::Expect:
      w.U32(p.machine);
      w.U64(p.token);
      break;
    case Kind::PlayerRequest: w.Str(p.name); break;
    case Kind::PlayerGranted:
    case Kind::PlayerGone: w.U32(p.player); break;
    case Kind::Destroyed:
    case Kind::Lost: w.U32(p.machine); break;
    case Kind::Data:
      w.U32(p.player);
      w.U32(p.to);
      // No length is written: the data runs to the end of the packet.
      w.Bytes(p.data);
      break;
    case Kind::Joined:
    case Kind::NewHost:
    case Kind::Leave: break;
  }
  return w.Take();
}

std::optional<Packet> Decode(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  std::uint8_t kind;
  if (!r.U8(&kind)) return std::nullopt;
  Packet p;
  // A byte that names no kind lands in the default case below and is refused.
  p.kind = static_cast<Kind>(kind);
  bool ok = false;
  switch (p.kind) {
    case Kind::HelloJoin: ok = r.App(&p.app) && r.U64(&p.instance); break;
    case Kind::Welcome: ok = r.U32(&p.machine) && r.U64(&p.token) && p.token != 0 && ReadState(r, &p.state); break;
    case Kind::Refuse: ok = r.I32(&p.result); break;
    case Kind::Members: ok = ReadState(r, &p.state); break;
    case Kind::HelloMesh:
      ok = r.App(&p.app) && r.U64(&p.instance) && r.U32(&p.machine) && r.U64(&p.token) && p.token != 0;
      break;
    case Kind::Expect: ok = r.U32(&p.machine) && r.U64(&p.token) && p.machine != 0 && p.token != 0; break;
    case Kind::PlayerRequest: ok = r.Str(&p.name); break;
    case Kind::PlayerGranted:
    case Kind::PlayerGone: ok = r.U32(&p.player) && p.player != 0; break;
    case Kind::Destroyed:
    case Kind::Lost: ok = r.U32(&p.machine); break;
    case Kind::Data: {
      ok = r.U32(&p.player) && r.U32(&p.to) && p.player != 0;
      if (!ok) break;
      auto rest = r.Rest();
      // The limit is tested on the view, before anything is copied.
      if (rest.size() > kMaxSessionMessage) return std::nullopt;
      p.data.assign(rest.begin(), rest.end());
      break;
    }
    case Kind::Joined:
    case Kind::NewHost:
    case Kind::Leave: ok = true; break;
    default: return std::nullopt;
  }
  // Leftover bytes refuse the packet: a Leave of two bytes is no Leave.
  if (!ok || !r.AtEnd()) return std::nullopt;
  return p;
}

std::vector<std::uint8_t> EncodeQuery(const SessionApp& app) {
  Writer w = Marked(kQueryTag);
  w.Bytes(app);
  std::vector<std::uint8_t> out = w.Take();
  // The longest answer is 82 bytes plus the app, which the assertion above holds within twice
  // these 64, that is 128.
  out.resize(kQueryBytes, 0);
  return out;
}

// The length is not tested, so a caller that keeps answers within twice the question has to
// compare the sizes itself.
std::optional<SessionApp> DecodeQuery(std::span<const std::uint8_t> bytes) {
  if (!HasMark(bytes, kQueryTag)) return std::nullopt;
  Reader r(bytes.subspan(6));
  SessionApp app;
  if (!r.App(&app)) return std::nullopt;
  // Any padding is zeros.
  auto padding = r.Rest();
  if (std::any_of(padding.begin(), padding.end(), [](std::uint8_t b) { return b != 0; })) return std::nullopt;
  return app;
}

std::vector<std::uint8_t> EncodeAnswer(const Answer& a) {
  Writer w = Marked(kAnswerTag);
  w.Bytes(a.app);
  w.U64(a.instance);
  w.U8(a.maxPlayers);
  w.U8(a.currentPlayers);
  w.U8(a.open);
  w.Str(a.name);
  return w.Take();
}

std::optional<Answer> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (!HasMark(bytes, kAnswerTag)) return std::nullopt;
  Reader r(bytes.subspan(6));
  Answer a;
  if (!r.App(&a.app) || !r.U64(&a.instance) || !r.U8(&a.maxPlayers) || !r.U8(&a.currentPlayers) || !r.U8(&a.open) ||
      !r.Str(&a.name) || !r.AtEnd())
    return std::nullopt;
  // An open flag other than 0 or 1, or counts such as 5 players of 4, refuse the answer. Whether
  // the app is the one asked for is left to the caller.
  if (a.open > 1 || a.maxPlayers > kMaxSessionPlayers || a.currentPlayers > a.maxPlayers) return std::nullopt;
  return a;
}

// Looks at the mark only, so a search of another version is still recognised here although the
// decoders refuse it.
bool IsSearchDatagram(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kMark, 4) == 0;
}

}  // namespace plat::wire
