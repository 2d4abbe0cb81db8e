/*
 * Simulates a network inside one process: all machines share one Net, which holds the sessions and
 * a single queue of messages stamped with a due time. Sending queues one entry per receiving
 * machine through Post, and Receive takes the earliest entry due for its own machine. No timer
 * runs, so a silent machine is taken out only when a call runs CheckKeepAlive. Delay and loss draw
 * from one random sequence, so an extra draw shifts all later results.
 */
#include "platform/session_memory.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace plat {

struct CMemoryNetwork::Net {
  // Sender of notices that come from no machine; Silent is false for it, so no silent machine can
  // hold them back.
  static constexpr int kNetworkSender = -1;

  struct Machine {
    bool alive = true;          // its object exists
    std::uint64_t session = 0;  // 0: in none
    DPID player = 0;
    bool silent = false;
    std::uint32_t silentSince = 0;
  };
  struct Session {
    std::uint64_t instance = 0;
    SessionApp app{};
    std::string name;
    int maxPlayers = 0;
    bool open = true;
    int host = -1;
    std::vector<int> members;  // in joining order
  };
  struct Pending {
    std::uint32_t at = 0;
    std::uint64_t seq = 0;
    int from = kNetworkSender;
    int to = 0;
    SessionMessage message;
  };

  std::vector<Machine> machines;
  std::vector<Session> sessions;
  std::vector<Pending> queue;
  std::map<std::pair<int, int>, std::uint32_t> lastGuaranteed, lastAny;
  std::uint64_t nextSeq = 1;
  std::uint64_t nextInstance = 1;
  DPID nextPlayer = 0x101;
  std::uint32_t random;
  double loss = 0;
  std::uint32_t minDelay = 0, maxDelay = 0;
  bool reorder = false;
  std::uint32_t keepAlive = 0;
  Filter dropFilter;
  int dropCount = 0;
  Counters counters;

  // The xorshift in Next would return 0 for ever from a state of 0, so seed 0 becomes 1.
  explicit Net(std::uint32_t seed) : random(seed ? seed : 1) {}

  std::uint32_t Next() {
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return random;
  }

  std::uint32_t Delay() {
    // Both ends are included: 10 to 30 ms gives 10 + Next() % 21. Equal ends draw nothing from the
    // random sequence.
    if (maxDelay <= minDelay) return minDelay;
    return minDelay + Next() % (maxDelay - minDelay + 1);
  }

  // Instances start at 1, so session 0 finds nothing. The pointer is good only until a session is
  // added or erased.
  Session* FindSession(std::uint64_t instance) {
    for (Session& s : sessions) {
      if (s.instance == instance) return &s;
    }
    return nullptr;
  }

  Session* SessionOf(int machine) { return FindSession(machines[static_cast<std::size_t>(machine)].session); }
  Machine& At(int machine) { return machines[static_cast<std::size_t>(machine)]; }

  // A message or notice onto the link from -> to; guaranteed ones keep their order.
  void Post(int from, int to, SessionMessage message, bool guaranteed) {
    std::uint32_t now = GetTickMs();
    std::uint32_t at = now + Delay();
    auto link = std::make_pair(from, to);
    if (guaranteed) {
      // A guaranteed message drawn for tick 110 behind one due at 130 moves to 130 as well, and
      // its higher seq then keeps it second.
      at = std::max(at, lastGuaranteed[link]);
      lastGuaranteed[link] = at;
    }
    // Under reorder only unguaranteed messages skip this floor; a guaranteed one still waits for
    // everything sent earlier on its link.
    if (!reorder || guaranteed) at = std::max(at, lastAny[link]);
    lastAny[link] = std::max(lastAny[link], at);
    queue.push_back(Pending{at, nextSeq++, from, to, std::move(message)});
  }

  void Notify(int about, int to, SessionEvent event, DPID player) {
    SessionMessage m;
    m.event = event;
    m.player = player;
    Post(about, to, std::move(m), true);
  }

  // Takes a machine out of its session; the others see its player go and,
  // when it was the host, the earliest remaining member take over.
  void Leave(int machine, bool timedOut) {
    // A timed-out machine loses what it sent but keeps what is queued for it, plus notices that
    // the others' players are gone. One that leaves by itself drops its incoming entries, while
    // what it sent still arrives.
    Session* s = SessionOf(machine);
    if (!s) return;
    Machine& me = At(machine);
    s->members.erase(std::remove(s->members.begin(), s->members.end(), machine), s->members.end());
    if (timedOut) {
      // Whatever it still had on its way is lost with it.
      queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const Pending& p) { return p.from == machine; }),
                  queue.end());
      for (int other : s->members) {
        if (At(other).player) Notify(kNetworkSender, machine, SessionEvent::PlayerDestroyed, At(other).player);
      }
    } else {
      queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const Pending& p) { return p.to == machine; }),
                  queue.end());
    }
    for (int other : s->members) {
      // Receive would hold back a notice from the silent machine itself, so the network sends it.
      // An ordinary leave uses the machine's own link, which puts the notice behind its earlier
      // messages.
      if (me.player) Notify(timedOut ? kNetworkSender : machine, other, SessionEvent::PlayerDestroyed, me.player);
    }
    if (s->host == machine) {
      // The lowest machine number takes over, whatever the joining order: from members 5, 4 it is
      // 4.
      s->host = s->members.empty() ? -1 : *std::min_element(s->members.begin(), s->members.end());
      if (s->host >= 0) {
        DPID newHost = At(s->host).player;
        for (int other : s->members) {
          if (newHost) Notify(kNetworkSender, other, SessionEvent::HostChanged, newHost);
        }
      }
    }
    if (s->members.empty()) {
      // Copied because remove_if moves sessions while it compares, and s points into that vector.
      std::uint64_t instance = s->instance;
      sessions.erase(
          std::remove_if(sessions.begin(), sessions.end(), [&](const Session& x) { return x.instance == instance; }),
          sessions.end());
    }
    me.session = 0;
    me.player = 0;
  }

  // IsHost, IsInSession, HostPlayer, EnableNewPlayers and DestroyPlayer do not run this, so they
  // show a timeout only after another call has found it.
  void CheckKeepAlive() {
    if (keepAlive == 0) return;
    std::uint32_t now = GetTickMs();
    for (std::size_t i = 0; i < machines.size(); ++i) {
      Machine& m = machines[i];
      // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms.
      // Leave sets session to 0, so a machine times out once per session.
      if (m.silent && m.session && now - m.silentSince >= keepAlive) Leave(static_cast<int>(i), true);
    }
  }

  bool Silent(int machine) const { return machine >= 0 && machines[static_cast<std::size_t>(machine)].silent; }
};

namespace {

class CMemorySession final : public CSession {
 public:
  CMemorySession(std::shared_ptr<CMemoryNetwork::Net> net, int number) : m_net(std::move(net)), m_number(number) {}
  ~CMemorySession() override {
    Close();
    m_net->At(m_number).alive = false;
  }

  HRESULT EnumSessions(const SessionApp& app, std::uint32_t, std::vector<SessionDesc>* sessions) override {
    if (!sessions) return DPERR_INVALIDPARAMS;
    m_net->CheckKeepAlive();
    sessions->clear();
    if (Me().silent) return DP_OK;
    for (const auto& s : m_net->sessions) {
      // Full sessions are listed too; the last field counts machines, with or without a player.
      if (s.app == app && s.open)
        sessions->push_back(SessionDesc{s.instance, s.name, s.maxPlayers, static_cast<int>(s.members.size())});
    }
    return DP_OK;
  }

  HRESULT CreateSession(const SessionApp& app, std::string_view name, int maxPlayers) override {
    m_net->CheckKeepAlive();
    if (Me().session) return DPERR_ALREADYINITIALIZED;
    if (maxPlayers < 1 || maxPlayers > kMaxSessionPlayers) return DPERR_INVALIDPARAMS;
    CMemoryNetwork::Net::Session s;
    s.instance = m_net->nextInstance++;
    s.app = app;
    s.name = std::string(name);
    s.maxPlayers = maxPlayers;
    s.host = m_number;
    s.members.push_back(m_number);
    m_net->sessions.push_back(s);
    Me().session = s.instance;
    return DP_OK;
  }

  HRESULT JoinSession(const SessionApp& app, std::uint64_t instance) override {
    m_net->CheckKeepAlive();
    if (Me().session) return DPERR_ALREADYINITIALIZED;
    auto* s = m_net->FindSession(instance);
    if (!s || s->app != app || Me().silent) return DPERR_NOSESSIONS;
    if (!s->open || static_cast<int>(s->members.size()) >= s->maxPlayers) return DPERR_ACCESSDENIED;
    s->members.push_back(m_number);
    Me().session = instance;
    return DP_OK;
  }

  void Close() override {
    if (m_net->At(m_number).session) m_net->Leave(m_number, false);
    // Needed besides Leave: a machine that had timed out is in no session, yet its notices and
    // messages still lie in the queue.
    m_net->queue.erase(
        std::remove_if(m_net->queue.begin(), m_net->queue.end(), [&](const auto& p) { return p.to == m_number; }),
        m_net->queue.end());
  }

  HRESULT CreatePlayer(std::string_view, DPID* id) override {
    if (!id) return DPERR_INVALIDPARAMS;
    m_net->CheckKeepAlive();
    if (!Me().session) return DPERR_NOCONNECTION;
    if (Me().player) return DPERR_CANTCREATEPLAYER;
    // Ids count up across all sessions of the network, so a late message to a destroyed player
    // does not match a new one.
    Me().player = m_net->nextPlayer++;
    *id = Me().player;
    return DP_OK;
  }

  HRESULT DestroyPlayer(DPID id) override {
    // Without the 0 test, id 0 would match a machine that has no player.
    if (id == 0 || id != Me().player) return DPERR_INVALIDPLAYER;
    if (auto* s = m_net->SessionOf(m_number)) {
      for (int other : s->members) {
        if (other != m_number) m_net->Notify(m_number, other, SessionEvent::PlayerDestroyed, id);
      }
    }
    Me().player = 0;
    return DP_OK;
  }

  HRESULT Send(DPID from, DPID to, bool guaranteed, std::span<const std::uint8_t> data) override {
    if (data.size() > kMaxSessionMessage) return DPERR_SENDTOOBIG;
    m_net->CheckKeepAlive();
    auto* s = m_net->SessionOf(m_number);
    if (!s) return DPERR_NOCONNECTION;
    if (from == 0 || from != Me().player) return DPERR_INVALIDPLAYER;
    // Sending to all succeeds even with nobody to hear it. A single id must belong to another
    // member, so sending to oneself gives DPERR_INVALIDPLAYER.
    bool found = to == DPID_ALLPLAYERS;
    for (int other : s->members) {
      if (other == m_number) continue;
      DPID player = m_net->At(other).player;
      if (player == 0 || (to != DPID_ALLPLAYERS && player != to)) continue;
      found = true;
      ++m_net->counters.sent;
      // The sender still gets DP_OK for a lost message. Guaranteed ones skip Lost altogether.
      if (!guaranteed && Lost(other, data)) {
        ++m_net->counters.lost;
        continue;
      }
      SessionMessage m;
      m.from = from;
      m.to = to;
      m.data.assign(data.begin(), data.end());
      m_net->Post(m_number, other, std::move(m), guaranteed);
    }
    return found ? DP_OK : DPERR_INVALIDPLAYER;
  }

  HRESULT Receive(SessionMessage* message) override {
    if (!message) return DPERR_INVALIDPARAMS;
    m_net->CheckKeepAlive();
    if (Me().silent) return DPERR_NOMESSAGES;
    std::uint32_t now = GetTickMs();
    auto& q = m_net->queue;
    for (;;) {
      auto best = q.end();
      for (auto it = q.begin(); it != q.end(); ++it) {
        // The signed difference still works across a tick wrap: now 100, due 130 gives -30, not
        // yet due. Entries from a machine that is silent now stay queued until it speaks.
        if (it->to != m_number || static_cast<std::int32_t>(now - it->at) < 0 || m_net->Silent(it->from)) continue;
        if (best == q.end() || it->at < best->at || (it->at == best->at && it->seq < best->seq)) best = it;
      }
      if (best == q.end()) return DPERR_NOMESSAGES;
      SessionMessage m = std::move(best->message);
      q.erase(best);
      ++m_net->counters.delivered;
      // Data sent before this machine's player went, or to a player it no longer has.
      DPID own = Me().player;
      if (m.event == SessionEvent::Data && (own == 0 || (m.to != DPID_ALLPLAYERS && m.to != own))) continue;
      *message = std::move(m);
      return DP_OK;
    }
  }

  HRESULT EnableNewPlayers(bool enable) override {
    auto* s = m_net->SessionOf(m_number);
    if (!s) return DPERR_NOCONNECTION;
    // Only the host can change this; another member gets DP_OK and nothing happens.
    if (s->host == m_number) s->open = enable;
    return DP_OK;
  }

  bool IsHost() const override {
    auto* s = m_net->SessionOf(m_number);
    return s && s->host == m_number;
  }

  bool IsInSession() const override { return m_net->At(m_number).session != 0; }

  DPID HostPlayer() const override {
    auto* s = m_net->SessionOf(m_number);
    return s && s->host >= 0 ? m_net->At(s->host).player : 0;
  }

 private:
  CMemoryNetwork::Net::Machine& Me() const { return m_net->At(m_number); }

  bool Lost(int to, std::span<const std::uint8_t> data) {
    // Silence is tested first, so a message lost to it uses up no DropNext count.
    if (Me().silent || m_net->Silent(to)) return true;
    if (m_net->dropCount > 0 && m_net->dropFilter && m_net->dropFilter(m_number, to, data)) {
      --m_net->dropCount;
      return true;
    }
    if (m_net->loss > 0) {
      // Draws lie in 0 to 0.999999, so a loss of 1 loses everything and 0.25 loses draws below
      // 250000.
      double r = static_cast<double>(m_net->Next() % 1000000u) / 1000000.0;
      if (r < m_net->loss) return true;
    }
    return false;
  }

  std::shared_ptr<CMemoryNetwork::Net> m_net;
  int m_number;
};

}  // namespace

CMemoryNetwork::CMemoryNetwork(std::uint32_t seed) : m_net(std::make_shared<Net>(seed)) {}
CMemoryNetwork::~CMemoryNetwork() = default;

std::unique_ptr<CSession> CMemoryNetwork::NewMachine() {
  // Machines are never removed, so a number stays valid; adding one may move the vector, so
  // references from At must not be kept across it.
  m_net->machines.emplace_back();
  return std::make_unique<CMemorySession>(m_net, static_cast<int>(m_net->machines.size()) - 1);
}

void CMemoryNetwork::SetLoss(double probability) { m_net->loss = probability; }

void CMemoryNetwork::SetDelay(std::uint32_t minMs, std::uint32_t maxMs) {
  m_net->minDelay = minMs;
  // A maximum below the minimum is raised to it: 50 and 20 give a fixed 50 ms.
  m_net->maxDelay = std::max(minMs, maxMs);
}

void CMemoryNetwork::SetReorder(bool reorder) { m_net->reorder = reorder; }

void CMemoryNetwork::SetSilent(int machine, bool silent) {
  if (machine < 0 || machine >= static_cast<int>(m_net->machines.size())) return;
  auto& m = m_net->At(machine);
  // Repeated calls do not restart the silence being timed.
  if (silent && !m.silent) m.silentSince = GetTickMs();
  m.silent = silent;
}

void CMemoryNetwork::SetKeepAlive(std::uint32_t ms) { m_net->keepAlive = ms; }

void CMemoryNetwork::DropNext(Filter filter, int count) {
  m_net->dropFilter = std::move(filter);
  m_net->dropCount = count;
}

CMemoryNetwork::Counters CMemoryNetwork::Stats() const { return m_net->counters; }

}  // namespace plat
