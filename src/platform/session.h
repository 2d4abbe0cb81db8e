// Network sessions in place of DirectPlay: service providers, sessions of a
// few machines found by asking an address, players whose ids every machine
// agrees on, messages to one player or to all others, guaranteed or not, and
// the system notices the game acts on. Every machine of a session is
// connected to every other, so a session outlives its host: when the host
// goes, the machine that joined earliest among those left takes over. A
// machine that falls silent for the keep-alive time is taken out and its
// player reported destroyed.
//
// A message's sender is the machine it came from, never a field a peer
// fills in. One player per machine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A player id; 0 is no player, and as a target, all other players.
using DPID = std::uint32_t;
inline constexpr DPID DPID_ALLPLAYERS = 0;

// Results, with the codes whose texts the game shows.
using HRESULT = std::int32_t;
inline constexpr HRESULT DP_OK = 0;
inline constexpr HRESULT DPERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DPERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DPERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x88770005u);
inline constexpr HRESULT DPERR_ACCESSDENIED = static_cast<HRESULT>(0x8877000Au);
inline constexpr HRESULT DPERR_CANTCREATEPLAYER = static_cast<HRESULT>(0x8877003Cu);
inline constexpr HRESULT DPERR_CANTCREATESESSION = static_cast<HRESULT>(0x88770046u);
inline constexpr HRESULT DPERR_INVALIDOBJECT = static_cast<HRESULT>(0x88770082u);
inline constexpr HRESULT DPERR_INVALIDPLAYER = static_cast<HRESULT>(0x88770096u);
inline constexpr HRESULT DPERR_NOCONNECTION = static_cast<HRESULT>(0x887700AAu);
inline constexpr HRESULT DPERR_NOMESSAGES = static_cast<HRESULT>(0x887700BEu);
inline constexpr HRESULT DPERR_NOSESSIONS = static_cast<HRESULT>(0x887700DCu);
inline constexpr HRESULT DPERR_SENDTOOBIG = static_cast<HRESULT>(0x887700E6u);
inline constexpr HRESULT DPERR_TIMEOUT = static_cast<HRESULT>(0x887700F0u);
inline constexpr HRESULT DPERR_UNAVAILABLE = static_cast<HRESULT>(0x887700FAu);
inline constexpr HRESULT DPERR_SESSIONLOST = static_cast<HRESULT>(0x88770136u);

// Tells one program's sessions apart from every other's.
using SessionApp = std::array<std::uint8_t, 16>;

// The largest message a session carries; larger sends fail with DPERR_SENDTOOBIG.
inline constexpr std::size_t kMaxSessionMessage = 4096;
inline constexpr int kMaxSessionPlayers = 16;

struct SessionDesc {
  std::uint64_t instance = 0;  // what JoinSession takes
  std::string name;
  int maxPlayers = 0;
  int currentPlayers = 0;
};

enum class SessionEvent : std::uint8_t {
  Data,             // data from player `from` to `to` (0: sent to all)
  PlayerDestroyed,  // `player` left the session or fell silent
  HostChanged,      // `player` is the host now; this machine's own player: this machine is
};

struct SessionMessage {
  SessionEvent event = SessionEvent::Data;
  DPID from = 0;
  DPID to = 0;
  DPID player = 0;
  std::vector<std::uint8_t> data;
};

// One machine's session object. All calls come from one thread; a provider
// may keep its connections alive on a thread of its own.
class CSession {
 public:
  virtual ~CSession() = default;

  // Where to look for sessions, for providers that need to be told (TCP/IP:
  // "host[:port]", 127.0.0.1 when never set). A host listens on the port.
  virtual void SetAddress(std::string_view address) {}

  // The sessions of app that take new players; waits at most timeoutMs
  // (0: the provider's default, a fraction of a second).
  virtual HRESULT EnumSessions(const SessionApp& app, std::uint32_t timeoutMs, std::vector<SessionDesc>* sessions) = 0;
  // This machine becomes the host of a new session.
  virtual HRESULT CreateSession(const SessionApp& app, std::string_view name, int maxPlayers) = 0;
  // Joins a session that EnumSessions listed.
  virtual HRESULT JoinSession(const SessionApp& app, std::uint64_t instance) = 0;
  // Leaves the session; the others see this machine's player destroyed.
  virtual void Close() = 0;

  virtual HRESULT CreatePlayer(std::string_view shortName, DPID* id) = 0;
  virtual HRESULT DestroyPlayer(DPID id) = 0;

  // From this machine's player to one player, or to all others (to 0).
  virtual HRESULT Send(DPID from, DPID to, bool guaranteed, std::span<const std::uint8_t> data) = 0;
  // The next message or notice without waiting; DPERR_NOMESSAGES when none.
  virtual HRESULT Receive(SessionMessage* message) = 0;

  // Host only: whether machines may still join.
  virtual HRESULT EnableNewPlayers(bool enable) = 0;

  virtual bool IsHost() const = 0;
  virtual bool IsInSession() const = 0;
  // The host machine's player as far as this machine knows; 0 when none.
  virtual DPID HostPlayer() const = 0;
};

struct ServiceProvider {
  int id = 0;
  std::string name;
};
inline constexpr int kProviderTcpIp = 1;

// The providers this build can offer ("TCP/IP").
std::vector<ServiceProvider> EnumServiceProviders();
// A session object of that provider, or null for one that does not exist.
std::unique_ptr<CSession> CreateSessionObject(int provider);

}  // namespace plat
