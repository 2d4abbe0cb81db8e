/*
 * Runs a network session over one ENet socket: it asks and answers searches, lets joiners in and
 * keeps a direct connection between each pair of machines. A thread services the socket and turns
 * ENet events into membership changes and queued messages. The public calls run on the caller's
 * thread, share that state under one mutex and wait on a condition variable for what the thread
 * brings in. The host numbers machines and players and sends its whole member list after a change;
 * the others adjust to it. Searching, creating and joining need the idle state, and a player can
 * be made only once a session is created or joined.
 */
#include "platform/session_enet.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/session_inbox.h"
#include "platform/session_wire.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;
using wire::Kind;
using wire::Packet;

// ENet keeps order within a channel but not between channels, so data on channel 1 can overtake a
// member list sent earlier on channel 0. Machine::held bridges that gap.
constexpr std::size_t kChannels = 2;  // 0 guaranteed and control, 1 unguaranteed
// A full session needs 15 connections to other machines; the other 9 leave room for newcomers that
// have not said hello and for connections still closing.
constexpr std::size_t kPeerSlots = 24;
constexpr auto kConnectTimeout = std::chrono::milliseconds(3000);
// Used twice: an incoming connection not accepted within it is dropped, and JoinSession adds it to
// kConnectTimeout, which gives the host 6000 ms to answer.
constexpr auto kHelloTimeout = std::chrono::milliseconds(3000);
constexpr DPID kFirstPlayer = 0x101;
// Messages kept from a machine whose place in the session the host's list
// has not confirmed here yet.
constexpr std::size_t kHeldPerMachine = 64;

// ENet is set up once per process, however many session objects there are. A failure is
// remembered, so later calls return false without another try.
bool InitEnet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok) std::atexit(enet_deinitialize);
  });
  return ok;
}

// "host[:port]" into an address; an empty host part is 127.0.0.1.
bool ParseAddress(std::string_view text, std::uint16_t defaultPort, ENetAddress* out) {
  std::string hostPart(text);
  std::uint16_t port = defaultPort;
  // The last colon splits the text: "box:4000" gives host box and port 4000, ":4000" leaves the
  // host part empty, and "box" keeps the default port.
  std::size_t colon = hostPart.rfind(':');
  if (colon != std::string::npos) {
    std::string portText = hostPart.substr(colon + 1);
    hostPart.resize(colon);
    // At most five digits reach stoul, so it cannot throw or overflow. "box:" fails here;
    // "box:99999" passes here and fails the range check below.
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    unsigned long p = std::stoul(portText);
    if (p > 65535) return false;
    port = static_cast<std::uint16_t>(p);
  }
  if (hostPart.empty()) hostPart = "127.0.0.1";
  // Filled aside, so that out stays untouched when the lookup fails.
  ENetAddress a{};
  // A numeric address is tried first; the name is resolved only when that fails.
  if (enet_address_set_host_ip(&a, hostPart.c_str()) != 0 && enet_address_set_host(&a, hostPart.c_str()) != 0)
    return false;
  a.port = port;
  *out = a;
  return true;
}

// Fallback for OsRandom64. Succeeds only when all n bytes were read: short reads are continued, an
// interrupted read is repeated, and end of file or another error ends the loop.
bool ReadUrandom(std::uint8_t* out, std::size_t n) {
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, out + got, n - got);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      break;
    }
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return got == n;
}

// From the system's own source: others must not be able to guess it.
std::uint64_t OsRandom64() {
  // Draws again on 0, because 0 is what the instance and the token hold while unset.
  for (;;) {
    std::uint8_t b[8];
    std::size_t got = 0;
    while (got < sizeof b) {
      ssize_t r = getrandom(b + got, sizeof b - got, 0);
      if (r < 0) {
        if (errno == EINTR) continue;
        break;
      }
      got += static_cast<std::size_t>(r);
    }
    // A partial result of getrandom is overwritten whole by the fallback. With neither source
    // working the process ends, since no weaker source may stand in.
    if (got < sizeof b && !ReadUrandom(b, sizeof b)) std::abort();
    std::uint64_t v = 0;
    // The first byte becomes the lowest: bytes 1, 2 and then zeros give 0x0201.
    for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(b[k]) << (8 * k);
    if (v != 0) return v;
  }
}

}  // namespace

// The session state is guarded by mu. Methods expect the caller to hold it, except DestroyHost and
// Run, which take it themselves; EnsureHost gets the held lock because it may have to let go of it
// for a while.
struct CEnetSession::Impl {
  // CreateSession leads from Idle to Host, JoinSession from Idle through Joining to Member. A
  // member becomes Host when it succeeds a lost host, and a host becomes Member when it yields to
  // an earlier machine's claim. Lost is left only through Close.
  enum class State { Idle, Host, Joining, Member, Lost };
  // Incoming is a connection from outside that has not been accepted. ToHost and ToMember were
  // opened from here, and the role picks the hello they send. Joiner is one the host has answered,
  // Mesh one that AcceptMesh took. Packet handling checks the role, so a Welcome counts only on a
  // ToHost connection.
  enum class Role { Incoming, ToHost, ToMember, Joiner, Mesh };

  // Another machine of the session, never this one. The entry can outlive its connection: on a
  // member, peer goes null when the link breaks, and the entry stays until the host's decision
  // arrives.
  struct Machine {
    std::uint32_t number = 0;
    ENetAddress address{};
    DPID player = 0;
    ENetPeer* peer = nullptr;
    bool member = false;                        // listed by the host (else a joiner the host let in)
    Clock::time_point welcomed;                 // host: when it was let in
    std::vector<std::pair<Packet, bool>> held;  // data (and whether guaranteed) until listed with its player
  };
  // One ENet connection, kept apart from Machine because a connection exists before it is known
  // whose it is. While machine is 0 it speaks for nobody.
  struct PeerInfo {
    Role role = Role::Incoming;
    std::uint32_t machine = 0;
    // For an incoming connection this turns true with its accepted hello, not with ENet's connect
    // event, so Live stays false until the machine is known.
    bool connected = false;
    Clock::time_point since;
    std::optional<Packet> hello;  // a mesh hello for a joiner not yet announced here
  };

  mutable std::mutex mu;
  std::condition_variable cv;
  // Set before the thread starts and cleared only after it has been joined, which is why Run may
  // read it without mu.
  ENetHost* host = nullptr;
  std::thread thread;
  bool stopThread = false;
  // While set, the thread neither receives nor sends, so this machine looks silent to the others.
  // Atomic, because it is set without mu.
  std::atomic<bool> frozen{false};

  std::string addressText;
  std::uint32_t keepAliveMs = kDefaultKeepAliveMs;

  State state = State::Idle;
  SessionApp app{};
  std::uint64_t instance = 0;
  std::string name;
  std::uint8_t maxPlayers = 0;
  bool open = true;
  // Machine numbers follow the joining order, lower being older. They decide who connects to whom
  // and who succeeds the host.
  std::uint32_t ownMachine = 0;
  std::uint32_t hostMachine = 0;
  // This and nextPlayer travel in each member list, so that a machine taking over as host goes on
  // counting where the old one stopped.
  std::uint32_t nextMachine = 0;
  DPID nextPlayer = kFirstPlayer;
  DPID ownPlayer = 0;
  std::vector<Machine> machines;  // the other machines, in joining order
  std::map<ENetPeer*, PeerInfo> peers;
  CSessionInbox inbox;
  std::uint64_t ownToken = 0;
  // Joiners the host has let in, by machine number, with their tokens: the
  // only machines that may connect to this one.
  std::map<std::uint32_t, std::uint64_t> expected;

  // Answers that arrive outside a search are ignored.
  bool searching = false;
  std::vector<std::pair<wire::Answer, ENetAddress>> answers;
  // The address each listed session answered from. ResetSession leaves it alone, because
  // JoinSession needs it after the search; Close empties it.
  std::map<std::uint64_t, ENetAddress> foundAt;
  ENetPeer* hostPeer = nullptr;
  // The host's first Welcome or Refuse, or a Refuse made up here when the connection to it breaks.
  // JoinSession waits for this to be filled.
  std::optional<Packet> joinReply;
  DPID granted = 0;

  // ENet's intercept callback receives only the ENetHost, so this table leads back to the session
  // object. It is shared by all session objects and has its own mutex, taken while mu is held and
  // never the other way round.
  static std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
  }
  static std::map<ENetHost*, Impl*>& Registry() {
    static std::map<ENetHost*, Impl*> r;
    return r;
  }

  ~Impl() { DestroyHost(); }

  // --- the ENet host and its thread ---------------------------------------

  // A host bound to port (0: any); keeps an existing one bound to that port.
  bool EnsureHost(std::unique_lock<std::mutex>& lock, bool listen, std::uint16_t port) {
    // A search or a join takes whatever port is already bound. Only hosting on a different port
    // gives the socket up, so a search followed by a join keeps one socket.
    if (host) {
      if (!listen || LocalPortLocked() == port || port == 0) return true;
      // DestroyHost takes mu and waits for a thread that needs mu to finish; keeping the lock here
      // would deadlock.
      lock.unlock();
      DestroyHost();
      lock.lock();
    }
    if (!InitEnet()) return false;
    ENetAddress bind{};
    bind.host = ENET_HOST_ANY;
    bind.port = listen ? port : 0;
    host = enet_host_create(&bind, kPeerSlots, kChannels, 0, 0);
    if (!host) return false;
    // A little above the largest message, because the data travels inside an encoded packet with
    // other fields: 4096 + 64 = 4160 bytes.
    host->maximumPacketSize = kMaxSessionMessage + 64;
    host->maximumWaitingData = 256 * 1024;
    host->intercept = &Impl::Intercept;
    {
      std::lock_guard<std::mutex> g(RegistryMutex());
      // Entered before the thread starts, so that the first datagram already finds its object.
      Registry()[host] = this;
    }
    // An earlier DestroyHost leaves this true, and the new thread would end at once.
    stopThread = false;
    thread = std::thread([this] { Run(); });
    return true;
  }

  // Stops the thread and drops the socket; call without holding mu.
  void DestroyHost() {
    // The thread must be gone before the host is destroyed, since it uses the host. The flag is
    // set under mu, but the join happens without it so that Run can reach its check. Without a
    // host this does nothing, so it may be called twice.
    if (thread.joinable()) {
      {
        std::lock_guard<std::mutex> g(mu);
        stopThread = true;
      }
      thread.join();
    }
    std::lock_guard<std::mutex> g(mu);
    if (!host) return;
    {
      std::lock_guard<std::mutex> r(RegistryMutex());
      Registry().erase(host);
    }
    // Packets still queued, such as a farewell, get one last chance to go out before the socket
    // closes.
    enet_host_flush(host);
    enet_host_destroy(host);
    host = nullptr;
    // The keys point into memory that went with the host.
    peers.clear();
    hostPeer = nullptr;
  }

  // Asks the socket instead of remembering the request: when port 0 was asked for, the system
  // chose the number. Returns 0 without a host or on failure.
  std::uint16_t LocalPortLocked() const {
    if (!host) return 0;
    ENetAddress a{};
    if (enet_socket_get_address(host->socket, &a) != 0) return 0;
    return a.port;
  }

  // Each round waits for the socket without mu, so public calls can get in, then takes mu to
  // handle whatever came.
  void Run() {
    for (;;) {
      {
        std::lock_guard<std::mutex> g(mu);
        if (stopThread) return;
      }
      if (frozen.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
      // The 5 ms limit also bounds how late ENet's pings and resends, the timeouts below and a
      // stop request are noticed when nothing arrives.
      enet_socket_wait(host->socket, &condition, 5);
      std::lock_guard<std::mutex> g(mu);
      if (stopThread) return;
      // The freeze may have been set during the wait.
      if (frozen.load()) continue;
      ENetEvent event;
      while (enet_host_service(host, &event, 0) > 0) HandleEvent(event);
      DropSilentNewcomers();
      // Sends what the handlers have just queued now, not a round later.
      enet_host_flush(host);
    }
  }

  // Search datagrams share the session's port but are not ENet traffic. Returning 1 tells ENet the
  // datagram is dealt with; 0 lets ENet parse it as its own.
  static int ENET_CALLBACK Intercept(ENetHost* h, ENetEvent*) {
    std::span<const std::uint8_t> bytes(h->receivedData, h->receivedDataLength);
    if (!wire::IsSearchDatagram(bytes)) return 0;
    Impl* self = nullptr;
    {
      std::lock_guard<std::mutex> g(RegistryMutex());
      auto it = Registry().find(h);
      if (it != Registry().end()) self = it->second;
    }
    // Called from enet_host_service, with mu held by the thread.
    if (self) self->OnSearchDatagram(bytes, h->receivedAddress);
    return 1;
  }

  void OnSearchDatagram(std::span<const std::uint8_t> bytes, const ENetAddress& from) {
    if (auto query = wire::DecodeQuery(bytes)) {
      // A machine that is not host, a closed session or another program's question gets no answer
      // at all, so the asker simply times out.
      if (state != State::Host || !open || *query != app) return;
      wire::Answer a;
      a.app = app;
      a.instance = instance;
      a.maxPlayers = maxPlayers;
      // The 1 is this machine; joiners that have not finished count too. With maxPlayers 4 and
      // three others it reports 4, and open below becomes 0.
      a.currentPlayers = static_cast<std::uint8_t>(1 + machines.size());
      // Only sessions that can take one more are listed as available.
      a.open = 1 + machines.size() < maxPlayers ? 1 : 0;
      a.name = name;
      std::vector<std::uint8_t> out = wire::EncodeAnswer(a);
      // The question's sender may be a stand-in for a third address.
      if (out.size() > 2 * bytes.size()) return;
      ENetBuffer buffer;
      buffer.data = out.data();
      buffer.dataLength = out.size();
      // Sent past ENet's connections, so nothing repeats it when it is lost; the asker asks twice
      // for that reason.
      enet_socket_send(host->socket, &from, &buffer, 1);
    } else if (auto answer = wire::DecodeAnswer(bytes)) {
      if (!searching) return;
      answers.emplace_back(*answer, from);
      cv.notify_all();
    }
  }

  // --- sending ---------------------------------------------------------------

  void SendTo(ENetPeer* peer, const Packet& p, bool guaranteed = true) {
    // A null peer is accepted, so callers need not check for a machine without a connection. The
    // packet is only queued here; a flush or the next service round sends it.
    if (!peer) return;
    std::vector<std::uint8_t> bytes = wire::Encode(p);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    // ENet takes the packet over only when the send succeeds; on failure it is still ours to free.
    if (enet_peer_send(peer, guaranteed ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
  }

  // A peer pointer alone is not enough: it is set as soon as connecting begins, while connected
  // follows later.
  bool Live(const Machine& m) const {
    if (!m.peer) return false;
    auto it = peers.find(m.peer);
    return it != peers.end() && it->second.connected;
  }

  // Reaches joiners as well as listed members, so a joiner still building its connections hears of
  // later arrivals.
  void SendToAll(const Packet& p) {
    for (const Machine& m : machines) {
      if (Live(m)) SendTo(m.peer, p);
    }
  }

  wire::SessionState CurrentState() const {
    wire::SessionState s;
    s.instance = instance;
    s.hostMachine = hostMachine;
    s.maxPlayers = maxPlayers;
    s.open = open ? 1 : 0;
    s.nextMachine = nextMachine;
    s.nextPlayer = nextPlayer;
    s.name = name;
    // This machine puts no address for itself; the receiver reads ip 0 as the address the list
    // came from.
    s.members.push_back(wire::Member{ownMachine, 0, 0, ownPlayer});
    // Joiners that have not reported Joined are left out; the others know them only through
    // Expect.
    for (const Machine& m : machines) {
      if (m.member) s.members.push_back(wire::Member{m.number, m.address.host, m.address.port, m.player});
    }
    return s;
  }

  // Sends the full list instead of the change, so a receiver needs no history to end up in the
  // same state.
  void BroadcastMembers() {
    Packet p;
    p.kind = Kind::Members;
    p.state = CurrentState();
    SendToAll(p);
  }

  void Deliver(SessionEvent event, DPID player) {
    SessionMessage m;
    m.event = event;
    m.player = player;
    inbox.PushNotice(std::move(m));
  }

  // The callers have already checked p.player against the sending machine's player, so it can be
  // passed on as the sender.
  void DeliverData(const Packet& p, bool guaranteed) {
    if (p.to != 0 && p.to != ownPlayer) return;
    SessionMessage m;
    m.event = SessionEvent::Data;
    m.from = p.player;
    m.to = p.to;
    m.data = p.data;
    inbox.PushData(std::move(m), guaranteed);
  }

  // What a machine sent before the host's list named it with its player.
  void ReleaseHeld(Machine& m) {
    // Needs both the listing and the player. Held data naming a different player than the host
    // gave is dropped with the rest of the queue; what matches is delivered in the order it came.
    if (m.held.empty() || !m.member || m.player == 0) return;
    for (const auto& [p, guaranteed] : m.held) {
      if (p.player == m.player) DeliverData(p, guaranteed);
    }
    m.held.clear();
  }

  // --- machines --------------------------------------------------------------

  Machine* FindMachine(std::uint32_t number) {
    // The pointer goes stale as soon as machines grows or shrinks.
    for (Machine& m : machines) {
      if (m.number == number) return &m;
    }
    return nullptr;
  }

  Machine* MachineOfPeer(ENetPeer* peer) {
    auto it = peers.find(peer);
    if (it == peers.end() || it->second.machine == 0) return nullptr;
    Machine* m = FindMachine(it->second.machine);
    // The link must hold in both directions: a connection the machine no longer uses cannot speak
    // for it.
    return m && m->peer == peer ? m : nullptr;
  }

  // Only begins the connection. The connect event completes it and sends the hello that fits the
  // role.
  ENetPeer* Connect(const ENetAddress& address, Role role, std::uint32_t machine) {
    ENetPeer* peer = enet_host_connect(host, &address, kChannels, 0);
    if (!peer) return nullptr;
    // The same value as lower and upper limit ties the drop to the keep-alive time instead of the
    // measured round trip; 0 leaves ENet's own retry limit.
    enet_peer_timeout(peer, 0, keepAliveMs, keepAliveMs);
    // Several pings must fit into the keep-alive time: 1000 ms gives 251 ms between pings, while a
    // long keep-alive stays at ENet's default interval.
    enet_peer_ping_interval(peer, std::min<std::uint32_t>(ENET_PEER_PING_INTERVAL, keepAliveMs / 4 + 1));
    peers[peer] = PeerInfo{role, machine, false, Clock::now(), std::nullopt};
    return peer;
  }

  void Disconnect(ENetPeer* peer) {
    if (!peer) return;
    auto it = peers.find(peer);
    // With the machine cleared, the disconnect event that follows is not taken for a lost machine.
    if (it != peers.end()) it->second.machine = 0;
    enet_peer_disconnect(peer, 0);
  }

  // Takes a machine out, reporting its player gone.
  void RemoveMachine(std::uint32_t number) {
    // An unknown number is ignored, so a machine reported twice yields one notice. Erasing
    // invalidates Machine pointers held by the caller.
    auto it = std::find_if(machines.begin(), machines.end(), [&](const Machine& m) { return m.number == number; });
    if (it == machines.end()) return;
    if (it->player) Deliver(SessionEvent::PlayerDestroyed, it->player);
    Disconnect(it->peer);
    machines.erase(it);
  }

  void TakeOverAsHost() {
    state = State::Host;
    hostMachine = ownMachine;
    // The last list may be older than the newest arrivals, so the counters are raised past each
    // number known here: with nextMachine 4 and a machine 5 present, the next joiner gets 6.
    if (nextMachine <= ownMachine) nextMachine = ownMachine + 1;
    for (const Machine& m : machines) {
      nextMachine = std::max(nextMachine, m.number + 1);
      nextPlayer = std::max(nextPlayer, m.player + 1);
    }
    nextPlayer = std::max(nextPlayer, ownPlayer + 1);
    if (ownPlayer) Deliver(SessionEvent::HostChanged, ownPlayer);
    Packet p;
    // The claim must go before the list, because a member accepts a list only from the machine it
    // holds to be host.
    p.kind = Kind::NewHost;
    SendToAll(p);
    BroadcastMembers();
  }

  // The host is gone: the machine that joined earliest among those still
  // heard takes over, the same one on every machine that hears the same.
  void HostLost() {
    RemoveMachine(hostMachine);
    // Own number 3 with 2 and 5 left: 2 succeeds. If 2 is not connected here, this machine does. A
    // joiner not yet listed is never chosen.
    std::uint32_t successor = ownMachine;
    DPID successorPlayer = ownPlayer;
    for (const Machine& m : machines) {
      if (m.member && Live(m) && m.number < successor) {
        successor = m.number;
        successorPlayer = m.player;
      }
    }
    if (successor == ownMachine) {
      TakeOverAsHost();
    } else {
      // Set without waiting for the successor's own claim, so that its lists are accepted at once;
      // the claim then changes nothing and brings no second notice.
      hostMachine = successor;
      if (successorPlayer) Deliver(SessionEvent::HostChanged, successorPlayer);
    }
  }

  // A machine stopped answering or left.
  void MachineGone(std::uint32_t number, bool left) {
    // left tells a machine that said goodbye from one whose connection broke. The host takes
    // either out and tells the rest; a member acts alone on a goodbye or on the loss of the host.
    Machine* m = FindMachine(number);
    if (!m) return;
    if (state == State::Host) {
      RemoveMachine(number);
      Packet p;
      p.kind = Kind::Destroyed;
      p.machine = number;
      SendToAll(p);
      BroadcastMembers();
    } else if (number == hostMachine) {
      HostLost();
    } else if (left) {
      RemoveMachine(number);
    } else {
      // Only the host takes a machine out, so that every machine agrees.
      m->peer = nullptr;
      Packet p;
      p.kind = Kind::Lost;
      p.machine = number;
      // The entry and its player stay until the host answers with Destroyed or a list without the
      // machine. If the host still hears it, nothing changes.
      if (Machine* h = FindMachine(hostMachine)) SendTo(h->peer, p);
    }
  }

  // Everything lost at once: this machine was taken out of the session.
  void LoseSession() {
    // The notices are queued before the entries go, and remain readable in the Lost state until
    // Close clears the inbox.
    for (Machine& m : machines) {
      if (m.player) Deliver(SessionEvent::PlayerDestroyed, m.player);
      Disconnect(m.peer);
    }
    machines.clear();
    state = State::Lost;
  }

  void ApplyState(const wire::SessionState& s, ENetPeer* from) {
    if (s.instance != instance) return;
    name = s.name;
    maxPlayers = s.maxPlayers;
    open = s.open != 0;
    nextMachine = s.nextMachine;
    nextPlayer = s.nextPlayer;
    for (const wire::Member& e : s.members) {
      if (e.machine == ownMachine || e.machine == 0) continue;
      Machine* m = FindMachine(e.machine);
      if (!m) {
        Machine added;
        added.number = e.machine;
        // The sender's entry for itself carries no address, so the connection's address is used.
        if (e.ip == 0 && from) {
          added.address = from->address;
        } else {
          added.address.host = e.ip;
          added.address.port = e.port;
        }
        machines.push_back(added);
        // Taken anew, since adding the entry may have moved the others.
        m = &machines.back();
      }
      m->member = true;
      // Another number, or 0, means the old player is gone. A player already reported through
      // PlayerGone was set to 0 here and brings no second notice.
      if (m->player != e.player) {
        if (m->player) Deliver(SessionEvent::PlayerDestroyed, m->player);
        m->player = e.player;
      }
      // The newer machine connects to the older.
      if (e.machine < ownMachine && !m->peer) m->peer = Connect(m->address, Role::ToMember, e.machine);
      ReleaseHeld(*m);
    }
    // Removes members the host no longer lists, but keeps a mesh joiner that is not listed yet.
    // The index stays put after a removal because the next entry moves into its place.
    for (std::size_t i = 0; i < machines.size();) {
      const Machine& m = machines[i];
      bool listed =
          std::any_of(s.members.begin(), s.members.end(), [&](const wire::Member& e) { return e.machine == m.number; });
      if (m.member && !listed) {
        RemoveMachine(m.number);
      } else {
        ++i;
      }
    }
  }

  // --- events ------------------------------------------------------------------

  void HandleEvent(const ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        auto it = peers.find(event.peer);
        // An unknown peer came from outside, since Connect records its own at once. It is given
        // until kHelloTimeout to be accepted.
        if (it == peers.end()) {
          enet_peer_timeout(event.peer, 0, keepAliveMs, keepAliveMs);
          enet_peer_ping_interval(event.peer, std::min<std::uint32_t>(ENET_PEER_PING_INTERVAL, keepAliveMs / 4 + 1));
          peers[event.peer] = PeerInfo{Role::Incoming, 0, false, Clock::now(), std::nullopt};
          break;
        }
        it->second.connected = true;
        Packet p;
        if (it->second.role == Role::ToHost) {
          p.kind = Kind::HelloJoin;
          p.app = app;
          p.instance = instance;
          SendTo(event.peer, p);
        } else if (it->second.role == Role::ToMember) {
          p.kind = Kind::HelloMesh;
          p.app = app;
          p.instance = instance;
          p.machine = ownMachine;
          // The host gave this token in its Welcome and announced it to the others, which is how
          // they recognise this machine.
          p.token = ownToken;
          SendTo(event.peer, p);
        }
        // JoinSession may be waiting for its connections to stand.
        cv.notify_all();
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
        bool guaranteed = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
        if (auto p = wire::Decode(bytes)) HandlePacket(event.peer, *p, guaranteed);
        // A received packet belongs to the receiver, so it is freed whether or not it could be
        // decoded.
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto it = peers.find(event.peer);
        if (it == peers.end()) break;
        // Copied, because the entry is erased before its contents are used.
        PeerInfo info = it->second;
        peers.erase(it);
        if (event.peer == hostPeer) hostPeer = nullptr;
        // A refusal already received is kept, so the caller learns the host's reason and not
        // merely that the connection closed.
        if (state == State::Joining && info.role == Role::ToHost && !joinReply) {
          Packet refuse;
          refuse.kind = Kind::Refuse;
          refuse.result = DPERR_NOCONNECTION;
          joinReply = refuse;
        }
        if (info.machine) {
          Machine* m = FindMachine(info.machine);
          // Only the connection the machine still uses counts. The pointer is cleared first, so
          // that Live is false when MachineGone decides.
          if (m && m->peer == event.peer) {
            m->peer = nullptr;
            if (state == State::Host || state == State::Member) MachineGone(info.machine, false);
          }
        }
        cv.notify_all();
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  // A connection that never says who it is (or whom the host never
  // announced) is not kept; nor, on the host, a joiner that never completes
  // its join: it would hold a place in the session for good.
  void DropSilentNewcomers() {
    auto now = Clock::now();
    for (auto it = peers.begin(); it != peers.end();) {
      if (it->second.role == Role::Incoming && now - it->second.since > kHelloTimeout) {
        // This form of disconnect raises no event, so the entry has to be erased here.
        enet_peer_disconnect_now(it->first, 0);
        it = peers.erase(it);
      } else {
        ++it;
      }
    }
    if (state != State::Host) return;
    auto keepAlive = std::chrono::milliseconds(keepAliveMs);
    // Numbers are gathered first because MachineGone erases from the list being walked.
    std::vector<std::uint32_t> stalled;
    for (const Machine& m : machines) {
      if (!m.member && now - m.welcomed > keepAlive) stalled.push_back(m.number);
    }
    for (std::uint32_t number : stalled) MachineGone(number, false);
  }

  // A mesh hello whose machine the host announced, with the token it gave it.
  void AcceptMesh(ENetPeer* peer, PeerInfo& info, const Packet& p) {
    auto want = expected.find(p.machine);
    if (want == expected.end()) {
      // The host's word may still be on its way.
      info.hello = p;
      return;
    }
    if (want->second != p.token) {
      enet_peer_disconnect(peer, 0);
      return;
    }
    Machine* m = FindMachine(p.machine);
    // A machine that is still connected cannot be replaced by a second connection.
    if (m && Live(*m)) {
      enet_peer_disconnect(peer, 0);
      return;
    }
    // A token admits one connection only.
    expected.erase(want);
    // Usually there is no entry yet. The new one stays a non-member, its data held back, until the
    // host's list names it.
    if (!m) {
      Machine added;
      added.number = p.machine;
      added.address = peer->address;
      machines.push_back(added);
      m = &machines.back();
    }
    m->peer = peer;
    info = PeerInfo{Role::Mesh, p.machine, true, info.since, std::nullopt};
  }

  void Refuse(ENetPeer* peer, HRESULT result) {
    Packet p;
    p.kind = Kind::Refuse;
    p.result = result;
    SendTo(peer, p);
    // Closes only after the queued refusal has been sent, so the joiner can read the reason.
    enet_peer_disconnect_later(peer, 0);
    // No longer Incoming, so a further hello is ignored and DropSilentNewcomers does not cut it
    // off before the refusal is out.
    peers[peer].role = Role::Joiner;
  }

  void HandlePacket(ENetPeer* peer, const Packet& p, bool guaranteed) {
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    PeerInfo& info = it->second;
    // Null while the connection is tied to no machine. Rights follow from this, the role and the
    // state, and a packet that does not fit them is dropped without an answer.
    Machine* from = MachineOfPeer(peer);
    switch (p.kind) {
      case Kind::HelloJoin: {
        if (state != State::Host || info.role != Role::Incoming) return;
        if (p.app != app || p.instance != instance) return Refuse(peer, DPERR_UNAVAILABLE);
        // Unfinished joiners hold places too: with maxPlayers 4 and three others, 1 + 3 >= 4
        // refuses.
        if (!open || 1 + machines.size() >= maxPlayers) return Refuse(peer, DPERR_ACCESSDENIED);
        Machine m;
        // The number is used up even if the join never completes, so it is not given to a later
        // machine.
        m.number = nextMachine++;
        m.address = peer->address;
        m.welcomed = Clock::now();
        std::uint64_t token = OsRandom64();
        // The machines it will connect to hear of it first.
        Packet expect;
        expect.kind = Kind::Expect;
        expect.machine = m.number;
        expect.token = token;
        // Sent before the newcomer enters machines, so it does not get its own announcement.
        SendToAll(expect);
        m.peer = peer;
        machines.push_back(m);
        info = PeerInfo{Role::Joiner, m.number, true, info.since, std::nullopt};
        Packet welcome;
        welcome.kind = Kind::Welcome;
        welcome.machine = m.number;
        welcome.token = token;
        welcome.state = CurrentState();
        SendTo(peer, welcome);
        return;
      }
      case Kind::HelloMesh: {
        if ((state != State::Host && state != State::Member && state != State::Joining) || info.role != Role::Incoming)
          return;
        // Only a newer machine connects to an older one, so a lower number is turned away, as is a
        // second hello while the first still waits.
        if (p.app != app || p.instance != instance || p.machine == ownMachine || p.machine == 0 ||
            p.machine < ownMachine || info.hello) {
          enet_peer_disconnect(peer, 0);
          return;
        }
        AcceptMesh(peer, info, p);
        return;
      }
      case Kind::Expect: {
        // From the host; a joiner hears it from the host it is joining.
        bool fromHost = (from && from->number == hostMachine) || (state == State::Joining && info.role == Role::ToHost);
        if (!fromHost || (state != State::Member && state != State::Joining)) return;
        // A machine already known needs no announcement, and an older one would be connected to
        // from here.
        if (p.machine <= ownMachine || FindMachine(p.machine)) return;
        expected[p.machine] = p.token;
        // Every hello that claims the number is weighed: a stranger's may be among them.
        for (auto& [other, otherInfo] : peers) {
          if (otherInfo.role != Role::Incoming || !otherInfo.hello || otherInfo.hello->machine != p.machine) continue;
          // Copied, because the stored hello is cleared and AcceptMesh overwrites the whole
          // record.
          Packet hello = *otherInfo.hello;
          otherInfo.hello.reset();
          // AcceptMesh neither adds nor erases entries in peers, so the loop can go on.
          AcceptMesh(other, otherInfo, hello);
        }
        return;
      }
      case Kind::Welcome:
      case Kind::Refuse:
        if (state == State::Joining && info.role == Role::ToHost && !joinReply) {
          joinReply = p;
          cv.notify_all();
        }
        return;
      case Kind::Joined:
        if (state == State::Host && from && !from->member) {
          // The joiner has reached the machines it knows of; from here on the lists name it, and
          // the others release what they held from it.
          from->member = true;
          BroadcastMembers();
        }
        return;
      case Kind::Members:
        if ((state == State::Member || state == State::Joining) && from && from->number == hostMachine)
          ApplyState(p.state, peer);
        return;
      case Kind::PlayerRequest:
        if (state != State::Host || !from || !from->member) return;
        // A repeated request gets the same player, which keeps it at one per machine.
        if (from->player == 0) from->player = nextPlayer++;
        {
          Packet g;
          g.kind = Kind::PlayerGranted;
          g.player = from->player;
          SendTo(peer, g);
        }
        BroadcastMembers();
        return;
      case Kind::PlayerGranted:
        if (from && from->number == hostMachine) {
          granted = p.player;
          cv.notify_all();
        }
        return;
      case Kind::PlayerGone:
        // A machine can end only its own player.
        if (from && from->player == p.player) {
          Deliver(SessionEvent::PlayerDestroyed, p.player);
          // Set to 0 so that neither the next list nor the machine's removal reports it again.
          from->player = 0;
          if (state == State::Host) BroadcastMembers();
        }
        return;
      case Kind::Destroyed:
        if (state != State::Member || !from || from->number != hostMachine) return;
        if (p.machine == ownMachine) {
          LoseSession();
        } else {
          // Its announcement is void too, so a late hello from it finds no token.
          expected.erase(p.machine);
          RemoveMachine(p.machine);
        }
        return;
      case Kind::Lost: {
        // One member's word is not enough: the host must have lost it too.
        if (state != State::Host || !from || !from->member || p.machine == from->number) return;
        Machine* lost = FindMachine(p.machine);
        // A machine the host still hears stays in, whatever the member reports.
        if (lost && !Live(*lost)) MachineGone(p.machine, false);
        return;
      }
      case Kind::NewHost: {
        if (!from || !from->member || from->number == hostMachine) return;
        if (state != State::Host && state != State::Member) return;
        // Of two claims the earlier machine's stands, unless the host it
        // would replace is gone.
        Machine* current = FindMachine(hostMachine);
        // Suppose machine 2 is host. A claim from 4 stands only where 2 is no longer heard, and 2
        // itself answers it by repeating its own claim. A claim from 1 stands everywhere, and 2
        // steps back to member.
        bool currentGone = hostMachine != ownMachine && (!current || !Live(*current));
        if (!currentGone && from->number > hostMachine) {
          if (state == State::Host) {
            Packet claim;
            claim.kind = Kind::NewHost;
            SendToAll(claim);
            BroadcastMembers();
          }
          return;
        }
        state = State::Member;
        hostMachine = from->number;
        if (from->player) Deliver(SessionEvent::HostChanged, from->player);
        return;
      }
      case Kind::Leave:
        if (from && (state == State::Host || state == State::Member)) MachineGone(from->number, true);
        return;
      case Kind::Data: {
        // Without a player of its own this machine has nobody to deliver to, so data is dropped,
        // not held.
        if (!from || ownPlayer == 0) return;
        if (!from->member || from->player == 0) {
          // Its place or its player was given after the host's last list
          // reached us; the host alone says which player is its.
          if (state != State::Host && from->held.size() < kHeldPerMachine) from->held.emplace_back(p, guaranteed);
          return;
        }
        // Data naming another player than the sender's is dropped; this is what ties a message's
        // sender to the machine it came from.
        if (p.player == from->player) DeliverData(p, guaranteed);
        return;
      }
    }
  }

  // --- waiting on the thread -------------------------------------------------

  template <typename Pred>
  bool WaitFor(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout, Pred pred) {
    // Lets go of mu while waiting, since the thread needs it to bring the result. Pointers into
    // machines may be stale afterwards. False means the condition still failed at the timeout.
    return cv.wait_for(lock, timeout, pred);
  }

  void ResetSession() {
    // Leaves the socket, its connections and the found addresses alone, so a join can follow a
    // search. Messages not yet received are discarded.
    state = State::Idle;
    machines.clear();
    inbox.Clear();
    expected.clear();
    ownToken = 0;
    ownMachine = hostMachine = nextMachine = 0;
    nextPlayer = kFirstPlayer;
    ownPlayer = 0;
    instance = 0;
    open = true;
    joinReply.reset();
    granted = 0;
    hostPeer = nullptr;
  }
};

CEnetSession::CEnetSession() : m(std::make_unique<Impl>()) {}

// Close says goodbye and stops the thread while Impl still exists.
CEnetSession::~CEnetSession() { Close(); }

void CEnetSession::SetAddress(std::string_view address) {
  std::lock_guard<std::mutex> g(m->mu);
  m->addressText = std::string(address);
}

void CEnetSession::SetKeepAlive(std::uint32_t ms) {
  std::lock_guard<std::mutex> g(m->mu);
  // At least 100 ms. The ping and timeout settings of connections already open do not change.
  m->keepAliveMs = std::max<std::uint32_t>(ms, 100);
}

std::uint16_t CEnetSession::LocalPort() const {
  std::lock_guard<std::mutex> g(m->mu);
  return m->LocalPortLocked();
}

void CEnetSession::SetFrozen(bool frozen) { m->frozen.store(frozen); }

HRESULT CEnetSession::EnumSessions(const SessionApp& app, std::uint32_t timeoutMs, std::vector<SessionDesc>* sessions) {
  if (!sessions) return DPERR_INVALIDPARAMS;
  sessions->clear();
  std::unique_lock<std::mutex> lock(m->mu);
  // Also refuses in the Lost state, so Close has to come first.
  if (m->state != Impl::State::Idle) return DPERR_ALREADYINITIALIZED;
  ENetAddress address{};
  if (!ParseAddress(m->addressText, kDefaultSessionPort, &address) || address.port == 0) return DPERR_INVALIDPARAMS;
  if (!m->EnsureHost(lock, false, 0)) return DPERR_GENERIC;
  auto timeout = std::chrono::milliseconds(timeoutMs ? timeoutMs : kDefaultSearchMs);
  m->answers.clear();
  // Set before the question goes out, or an early answer would be ignored.
  m->searching = true;
  std::vector<std::uint8_t> query = wire::EncodeQuery(app);
  auto ask = [&] {
    ENetBuffer buffer;
    buffer.data = query.data();
    buffer.dataLength = query.size();
    enet_socket_send(m->host->socket, &address, &buffer, 1);
  };
  auto found = [&] { return !m->answers.empty(); };
  // One address has one session: the first answer ends the search. A
  // datagram can be lost, so the question goes out twice.
  ask();
  // Half the time per question; an odd timeout gives the rest to the second: 301 ms splits into
  // 150 and 151.
  if (!m->WaitFor(lock, timeout / 2, found)) {
    ask();
    m->WaitFor(lock, timeout - timeout / 2, found);
  }
  m->searching = false;
  for (const auto& reply : m->answers) {
    const wire::Answer& answer = reply.first;
    const ENetAddress& from = reply.second;
    // A full session ends the wait but is not listed, so success with an empty list is possible.
    if (answer.app != app || !answer.open) continue;
    bool listed = std::any_of(sessions->begin(), sessions->end(),
                              [&](const SessionDesc& d) { return d.instance == answer.instance; });
    if (listed) continue;
    sessions->push_back(SessionDesc{answer.instance, answer.name, answer.maxPlayers, answer.currentPlayers});
    m->foundAt[answer.instance] = from;
  }
  return DP_OK;
}

HRESULT CEnetSession::CreateSession(const SessionApp& app, std::string_view name, int maxPlayers) {
  std::unique_lock<std::mutex> lock(m->mu);
  if (m->state != Impl::State::Idle) return DPERR_ALREADYINITIALIZED;
  if (maxPlayers < 1 || maxPlayers > kMaxSessionPlayers) return DPERR_INVALIDPARAMS;
  ENetAddress address{};
  if (!ParseAddress(m->addressText, kDefaultSessionPort, &address)) return DPERR_INVALIDPARAMS;
  // Port 0 lets the system choose, and LocalPort then tells which it took.
  if (!m->EnsureHost(lock, true, address.port)) return DPERR_CANTCREATESESSION;
  if (address.port != 0 && m->LocalPortLocked() != address.port) return DPERR_CANTCREATESESSION;
  m->ResetSession();
  m->app = app;
  m->instance = OsRandom64();
  // Cut to length first and cleared of zero bytes after, so the result can be shorter than the
  // limit.
  m->name = std::string(name.substr(0, wire::kMaxName));
  m->name.erase(std::remove(m->name.begin(), m->name.end(), '\0'), m->name.end());
  m->maxPlayers = static_cast<std::uint8_t>(maxPlayers);
  // The creator is machine 1 and the first joiner becomes 2, which makes the creator the oldest.
  m->ownMachine = 1;
  m->hostMachine = 1;
  m->nextMachine = 2;
  m->state = Impl::State::Host;
  return DP_OK;
}

HRESULT CEnetSession::JoinSession(const SessionApp& app, std::uint64_t instance) {
  std::unique_lock<std::mutex> lock(m->mu);
  if (m->state != Impl::State::Idle) return DPERR_ALREADYINITIALIZED;
  ENetAddress address{};
  auto known = m->foundAt.find(instance);
  // A listed session is reached where its answer came from, even if the address was changed since;
  // otherwise the set address is tried.
  if (known != m->foundAt.end()) {
    address = known->second;
  } else if (!ParseAddress(m->addressText, kDefaultSessionPort, &address) || address.port == 0) {
    return DPERR_INVALIDPARAMS;
  }
  if (!m->EnsureHost(lock, false, 0)) return DPERR_GENERIC;
  m->ResetSession();
  m->app = app;
  m->instance = instance;
  m->state = Impl::State::Joining;
  m->hostPeer = m->Connect(address, Impl::Role::ToHost, 0);
  auto fail = [&](HRESULT hr) {
    // These disconnects raise no events, so the entries are cleared here by hand. The object is
    // Idle afterwards and can try again.
    for (auto& [peer, info] : m->peers) enet_peer_disconnect_now(peer, 0);
    m->peers.clear();
    m->ResetSession();
    return hr;
  };
  if (!m->hostPeer) return fail(DPERR_NOCONNECTION);
  if (!m->WaitFor(lock, kConnectTimeout + kHelloTimeout, [&] { return m->joinReply.has_value(); }))
    return fail(DPERR_TIMEOUT);
  Packet reply = *m->joinReply;
  // A refusal without a code must not look like success, since DP_OK is 0.
  if (reply.kind == Kind::Refuse) return fail(reply.result ? reply.result : DPERR_ACCESSDENIED);
  if (reply.machine == 0 || reply.state.instance != instance) return fail(DPERR_GENERIC);
  m->ownMachine = reply.machine;
  m->ownToken = reply.token;
  m->hostMachine = reply.state.hostMachine;
  // The host is entered by hand before its list is applied. Without its peer set, ApplyState would
  // see an older machine without a connection and open a second one to it.
  Impl::Machine hostEntry;
  hostEntry.number = reply.state.hostMachine;
  hostEntry.address = address;
  hostEntry.peer = m->hostPeer;
  hostEntry.member = true;
  m->machines.push_back(hostEntry);
  // From here packets on this connection count as the host's.
  m->peers[m->hostPeer].machine = hostEntry.number;
  m->ApplyState(reply.state, m->hostPeer);
  // Each known machine must be connected before the join is reported; otherwise the session would
  // list a member that some of the others cannot reach.
  bool meshed = m->WaitFor(lock, kConnectTimeout, [&] {
    return std::all_of(m->machines.begin(), m->machines.end(), [&](const Impl::Machine& x) { return m->Live(x); });
  });
  if (!meshed) return fail(DPERR_NOCONNECTION);
  Packet joined;
  joined.kind = Kind::Joined;
  m->SendTo(m->hostPeer, joined);
  enet_host_flush(m->host);
  m->state = Impl::State::Member;
  return DP_OK;
}

void CEnetSession::Close() {
  {
    std::unique_lock<std::mutex> lock(m->mu);
    if (m->host && (m->state == Impl::State::Host || m->state == Impl::State::Member)) {
      Packet p;
      if (m->ownPlayer) {
        p.kind = Kind::PlayerGone;
        p.player = m->ownPlayer;
        // Goes before Leave: the others report the player gone and clear it, then take the machine
        // out without a second notice.
        m->SendToAll(p);
      }
      p.kind = Kind::Leave;
      m->SendToAll(p);
      // Closes each connection only after its queued farewell has been sent.
      for (auto& [peer, info] : m->peers) enet_peer_disconnect_later(peer, 0);
      enet_host_flush(m->host);
    }
    m->ResetSession();
    m->foundAt.clear();
  }
  // Outside the block above, because DestroyHost takes mu itself and waits for the thread.
  m->DestroyHost();
}

HRESULT CEnetSession::CreatePlayer(std::string_view shortName, DPID* id) {
  if (!id) return DPERR_INVALIDPARAMS;
  std::unique_lock<std::mutex> lock(m->mu);
  if (m->ownPlayer) return DPERR_CANTCREATEPLAYER;
  if (m->state == Impl::State::Host) {
    // The host needs no grant and takes the next number directly.
    m->ownPlayer = m->nextPlayer++;
    m->BroadcastMembers();
    enet_host_flush(m->host);
    *id = m->ownPlayer;
    return DP_OK;
  }
  if (m->state != Impl::State::Member) return DPERR_NOCONNECTION;
  Impl::Machine* h = m->FindMachine(m->hostMachine);
  if (!h || !m->Live(*h)) return DPERR_NOCONNECTION;
  // Clears an earlier grant, which would otherwise end the wait at once with an old number.
  m->granted = 0;
  Packet request;
  request.kind = Kind::PlayerRequest;
  request.name = std::string(shortName.substr(0, wire::kMaxName));
  request.name.erase(std::remove(request.name.begin(), request.name.end(), '\0'), request.name.end());
  m->SendTo(h->peer, request);
  enet_host_flush(m->host);
  // The wait also ends when this machine stops being a member, for instance by taking over as
  // host; a second call then gives the player directly.
  if (!m->WaitFor(lock, kConnectTimeout, [&] { return m->granted != 0 || m->state != Impl::State::Member; }) ||
      m->granted == 0)
    return DPERR_CANTCREATEPLAYER;
  m->ownPlayer = m->granted;
  *id = m->ownPlayer;
  return DP_OK;
}

HRESULT CEnetSession::DestroyPlayer(DPID id) {
  std::lock_guard<std::mutex> g(m->mu);
  // Only this machine's own player can be destroyed. The machine stays in the session and may
  // create another.
  if (id == 0 || id != m->ownPlayer) return DPERR_INVALIDPLAYER;
  if (m->state == Impl::State::Host || m->state == Impl::State::Member) {
    Packet p;
    p.kind = Kind::PlayerGone;
    p.player = id;
    m->SendToAll(p);
  }
  m->ownPlayer = 0;
  if (m->state == Impl::State::Host) m->BroadcastMembers();
  if (m->host) enet_host_flush(m->host);
  return DP_OK;
}

HRESULT CEnetSession::Send(DPID from, DPID to, bool guaranteed, std::span<const std::uint8_t> data) {
  if (data.size() > kMaxSessionMessage) return DPERR_SENDTOOBIG;
  std::lock_guard<std::mutex> g(m->mu);
  if (m->state == Impl::State::Lost) return DPERR_SESSIONLOST;
  if (m->state != Impl::State::Host && m->state != Impl::State::Member) return DPERR_NOCONNECTION;
  // Callers can send only as their own player, which is also what receivers check.
  if (from == 0 || from != m->ownPlayer) return DPERR_INVALIDPLAYER;
  Packet p;
  p.kind = Kind::Data;
  p.player = from;
  p.to = to;
  p.data.assign(data.begin(), data.end());
  if (to == DPID_ALLPLAYERS) {
    for (const Impl::Machine& x : m->machines) {
      if (m->Live(x)) m->SendTo(x.peer, p, guaranteed);
    }
  } else {
    // This machine is not in the list, so sending to one's own player is DPERR_INVALIDPLAYER.
    auto it =
        std::find_if(m->machines.begin(), m->machines.end(), [&](const Impl::Machine& x) { return x.player == to; });
    if (it == m->machines.end()) return DPERR_INVALIDPLAYER;
    if (!m->Live(*it)) return DP_OK;  // on its way out; its destruction follows
    m->SendTo(it->peer, p, guaranteed);
  }
  // Sends at once instead of waiting for the thread's next round. DP_OK means handed to ENet, not
  // that it arrived.
  enet_host_flush(m->host);
  return DP_OK;
}

HRESULT CEnetSession::Receive(SessionMessage* message) {
  if (!message) return DPERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> g(m->mu);
  // Works in any state, so notices queued before the session was lost can still be read.
  return m->inbox.Pop(message) ? DP_OK : DPERR_NOMESSAGES;
}

HRESULT CEnetSession::EnableNewPlayers(bool enable) {
  std::lock_guard<std::mutex> g(m->mu);
  if (m->state == Impl::State::Host) {
    m->open = enable;
    // The members store the setting, so it still holds when one of them takes over as host.
    m->BroadcastMembers();
    enet_host_flush(m->host);
    return DP_OK;
  }
  // Only the host decides; the others keep the host's word.
  return m->state == Impl::State::Member ? DP_OK : DPERR_NOCONNECTION;
}

bool CEnetSession::IsHost() const {
  std::lock_guard<std::mutex> g(m->mu);
  return m->state == Impl::State::Host;
}

bool CEnetSession::IsInSession() const {
  std::lock_guard<std::mutex> g(m->mu);
  return m->state == Impl::State::Host || m->state == Impl::State::Member;
}

DPID CEnetSession::HostPlayer() const {
  std::lock_guard<std::mutex> g(m->mu);
  // machines does not contain this machine, so its own player is answered separately.
  if (m->state == Impl::State::Host) return m->ownPlayer;
  if (m->state != Impl::State::Member && m->state != Impl::State::Joining) return 0;
  for (const Impl::Machine& x : m->machines) {
    // 0 as long as the host has not created a player.
    if (x.number == m->hostMachine) return x.player;
  }
  return 0;
}

std::vector<ServiceProvider> EnumServiceProviders() { return {ServiceProvider{kProviderTcpIp, "TCP/IP"}}; }

std::unique_ptr<CSession> CreateSessionObject(int provider) {
  if (provider == kProviderTcpIp) return std::make_unique<CEnetSession>();
  return nullptr;
}

}  // namespace plat
