// The TCP/IP provider on the loopback interface, all machines in this
// process. Waits poll until what is expected has happened, with a generous
// limit only for failure.
#include "platform/session_enet.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/session_inbox.h"
#include "platform/session_wire.h"

namespace {

using plat::wire::Kind;
using plat::wire::Packet;

// The same application id is used for hosting, searching and joining, since a search is made for
// one application.
const plat::SessionApp kApp = {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x5E};

using Clock = std::chrono::steady_clock;

class EnetSessionTest : public ::testing::Test {
 protected:
  // A host on a free port, with its player.
  void Host(int maxPlayers, std::uint32_t keepAliveMs = 0) {
    machines.push_back(std::make_unique<plat::CEnetSession>());
    if (keepAliveMs) machines[0]->SetKeepAlive(keepAliveMs);
    // Port 0 lets the system choose a free one, so tests do not collide. The real number is known
    // once the session exists and is then read with LocalPort().
    machines[0]->SetAddress("127.0.0.1:0");
    ASSERT_EQ(machines[0]->CreateSession(kApp, "LOOP GAME", maxPlayers), plat::DP_OK);
    port = machines[0]->LocalPort();
    ASSERT_NE(port, 0);
    ids.resize(1);
    ASSERT_EQ(machines[0]->CreatePlayer("HOST", &ids[0]), plat::DP_OK);
  }

  // A host, and n - 1 machines that find and join its session.
  void Form(int n, int maxPlayers = 4) {
    Host(maxPlayers);
    for (int k = 1; k < n; ++k) machines.push_back(std::make_unique<plat::CEnetSession>());
    ids.resize(static_cast<std::size_t>(n));
    for (int k = 1; k < n; ++k) {
      ASSERT_EQ(Join(*machines[k]), plat::DP_OK) << k;
      ASSERT_EQ(machines[k]->CreatePlayer("JOINER", &ids[k]), plat::DP_OK);
    }
  }

  // Finds the session by searching, then joins the instance found. An empty search result is a
  // success for EnumSessions(), so it is turned into DPERR_NOSESSIONS here; the tests of full
  // sessions look for that code.
  plat::HRESULT Join(plat::CEnetSession& m) {
    m.SetAddress("127.0.0.1:" + std::to_string(port));
    std::vector<plat::SessionDesc> found;
    plat::HRESULT hr = m.EnumSessions(kApp, 2000, &found);
    if (hr != plat::DP_OK) return hr;
    if (found.size() != 1) return plat::DPERR_NOSESSIONS;
    EXPECT_EQ(found[0].name, "LOOP GAME");
    return m.JoinSession(kApp, found[0].instance);
  }

  // Receives on machine k until pred holds for what came, or 10 seconds.
  bool ReceiveUntil(int k, std::vector<plat::SessionMessage>& got,
                    const std::function<bool(const std::vector<plat::SessionMessage>&)>& pred) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      plat::SessionMessage m;
      while (machines[k]->Receive(&m) == plat::DP_OK) got.push_back(m);
      // Tested after the queue has been drained, so a predicate that is simply true makes this one
      // drain without waiting.
      if (pred(got)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Holds once at least n data messages are there; other events in the list are not counted. n is
  // captured by value because the predicate outlives this call.
  static auto DataCount(std::size_t n) {
    return [n](const std::vector<plat::SessionMessage>& got) {
      std::size_t c = 0;
      for (const auto& m : got) c += m.event == plat::SessionEvent::Data;
      return c >= n;
    };
  }

  // Entry k here and entry k of ids belong together. The pointers keep each session at a fixed
  // address while the vector grows.
  std::vector<std::unique_ptr<plat::CEnetSession>> machines;
  std::vector<plat::DPID> ids;
  std::uint16_t port = 0;
};

// A machine that speaks the provider's packets by itself, as a stranger or
// a buggy peer would; its own thread keeps its connections alive.
class RawPeer {
 public:
  // The host is created before the thread starts, since the thread uses it at once. It has no
  // address to listen on, room for four peers and two channels, and no bandwidth limits.
  RawPeer() {
    enet_initialize();
    m_host = enet_host_create(nullptr, 4, 2, 0, 0);
    m_thread = std::thread([this] {
      while (!m_stop) {
        {
          // An ENet host must not be used by two threads at the same time, so servicing,
          // connecting and sending share this lock. Servicing with a timeout of 0 and sleeping
          // outside the lock leaves the test's thread room to get in.
          std::lock_guard<std::mutex> g(m_mu);
          ENetEvent e;
          while (enet_host_service(m_host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
              // Bytes that do not decode are dropped without a trace; the packet itself has to be
              // destroyed either way.
              auto p = plat::wire::Decode(std::span<const std::uint8_t>(e.packet->data, e.packet->dataLength));
              if (p) m_got.push_back({e.peer, *p});
              enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_CONNECT) {
              m_connected.push_back(e.peer);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
              m_gone.push_back(e.peer);
            }
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  // The thread must have ended before the host is destroyed, because it services the host until it
  // sees the flag.
  ~RawPeer() {
    m_stop = true;
    m_thread.join();
    enet_host_destroy(m_host);
  }

  // enet_host_connect() merely starts the connection; it stands once the thread has seen the
  // connect event. The lock is given up before waiting, as Until() takes the same mutex and it is
  // not recursive.
  ENetPeer* Connect(std::uint16_t port) {
    ENetPeer* peer = nullptr;
    {
      std::lock_guard<std::mutex> g(m_mu);
      ENetAddress a{};
      enet_address_set_host_ip(&a, "127.0.0.1");
      a.port = port;
      peer = enet_host_connect(m_host, &a, 2, 0);
    }
    EXPECT_TRUE(Until([&] { return std::find(m_connected.begin(), m_connected.end(), peer) != m_connected.end(); }));
    return peer;
  }
  // Guaranteed packets go reliably on channel 0, the others unreliably on channel 1. The flush
  // sends them now instead of at the thread's next round.
  void Send(ENetPeer* peer, const Packet& p, bool guaranteed = true) {
    std::lock_guard<std::mutex> g(m_mu);
    auto bytes = plat::wire::Encode(p);
    enet_peer_send(peer, guaranteed ? 0 : 1,
                   enet_packet_create(bytes.data(), bytes.size(), guaranteed ? ENET_PACKET_FLAG_RELIABLE : 0));
    enet_host_flush(m_host);
  }
  // The first packet of this kind that came, waiting for it at most 5 seconds.
  std::optional<Packet> Await(Kind kind, int ms = 5000) {
    std::optional<Packet> found;
    Until(
        [&] {
          for (const auto& [peer, p] : m_got)
            if (p.kind == kind) found = p;
          return found.has_value();
        },
        ms);
    return found;
  }
  // Waits up to ms for the other side to drop the connection and says whether it did.
  bool Gone(ENetPeer* peer, int ms) {
    return Until([&] { return std::find(m_gone.begin(), m_gone.end(), peer) != m_gone.end(); }, ms);
  }

  // Joins the session of the host on port as its protocol asks.
  std::uint32_t Join(std::uint16_t port, const plat::SessionApp& app, std::uint64_t instance, bool complete) {
    ENetPeer* host = Connect(port);
    Packet hello;
    hello.kind = Kind::HelloJoin;
    hello.app = app;
    hello.instance = instance;
    Send(host, hello);
    auto welcome = Await(Kind::Welcome);
    if (!welcome) return 0;
    if (complete) {
      Packet joined;
      joined.kind = Kind::Joined;
      Send(host, joined);
    }
    m_toHost = host;
    return welcome->machine;
  }
  ENetPeer* ToHost() const { return m_toHost; }

 private:
  // Runs pred with the lock held, so it may read the lists the thread fills, but must not take the
  // lock itself. It is released between tries so that the thread can go on.
  bool Until(const std::function<bool()>& pred, int ms = 5000) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      {
        std::lock_guard<std::mutex> g(m_mu);
        if (pred()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Guards the ENet host and the lists of packets, connections and disconnections. m_stop is
  // atomic instead, as the thread reads it outside the lock.
  std::mutex m_mu;
  ENetHost* m_host = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::vector<std::pair<ENetPeer*, Packet>> m_got;
  std::vector<ENetPeer*> m_connected, m_gone;
  ENetPeer* m_toHost = nullptr;
};

TEST_F(EnetSessionTest, ProvidersOfferTcpIpOnly) {
  auto providers = plat::EnumServiceProviders();
  ASSERT_EQ(providers.size(), 1u);
  EXPECT_EQ(providers[0].name, "TCP/IP");
  EXPECT_NE(plat::CreateSessionObject(providers[0].id), nullptr);
  // An id that no provider has gives a null pointer, not a default provider.
  EXPECT_EQ(plat::CreateSessionObject(99), nullptr);
}

TEST_F(EnetSessionTest, SearchWithoutHostReturnsNothing) {
  plat::CEnetSession lonely;
  lonely.SetAddress("127.0.0.1:9");
  std::vector<plat::SessionDesc> found;
  // Finding nobody within the time is a normal outcome with an empty list; an address that cannot
  // be read, below, is an error.
  EXPECT_EQ(lonely.EnumSessions(kApp, 100, &found), plat::DP_OK);
  EXPECT_TRUE(found.empty());
  lonely.SetAddress("not an address");
  EXPECT_EQ(lonely.EnumSessions(kApp, 100, &found), plat::DPERR_INVALIDPARAMS);
}

TEST_F(EnetSessionTest, ThreeMachinesAgreeOnIdsAndExchangeMessages) {
  Form(3);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_TRUE(machines[0]->IsHost());
  EXPECT_FALSE(machines[1]->IsHost());

  std::vector<std::uint8_t> hello = {1, 2, 3};
  // The two joiners talk over their own link, not through the host.
  ASSERT_EQ(machines[2]->Send(ids[2], ids[1], true, hello), plat::DP_OK);
  // A receiver of 0 addresses everyone in the session but the sender.
  ASSERT_EQ(machines[0]->Send(ids[0], 0, true, hello), plat::DP_OK);
  std::vector<plat::SessionMessage> at1, at2, at0;
  // Machine 1 gets two messages, its own and the one to all, while machine 2 gets just the latter.
  // They come over different links, so the loop accepts them in either order.
  ASSERT_TRUE(ReceiveUntil(1, at1, DataCount(2)));
  ASSERT_TRUE(ReceiveUntil(2, at2, DataCount(1)));
  for (const auto& m : at1) {
    if (m.event != plat::SessionEvent::Data) continue;
    EXPECT_TRUE((m.from == ids[2] && m.to == ids[1]) || (m.from == ids[0] && m.to == 0));
    EXPECT_EQ(m.data, hello);
  }
  EXPECT_EQ(at2.back().from, ids[0]);
  // Nothing comes back to the sender of a message to all.
  ReceiveUntil(0, at0, [](const auto&) { return true; });
  // Empty altogether: the two players that joined have caused no message at the host either.
  EXPECT_TRUE(at0.empty());
}

TEST_F(EnetSessionTest, WhenTheHostLeavesTheEarliestJoinerTakesOver) {
  Form(3);
  machines[0]->Close();
  // Both survivors must reach the same result by themselves: the old host's player gone and
  // machine 1's player named as the new host. The order of the two events is left open.
  for (int k : {1, 2}) {
    std::vector<plat::SessionMessage> got;
    ASSERT_TRUE(ReceiveUntil(k, got, [&](const auto& g) {
      bool destroyed = false, changed = false;
      for (const auto& m : g) {
        destroyed = destroyed || (m.event == plat::SessionEvent::PlayerDestroyed && m.player == ids[0]);
        changed = changed || (m.event == plat::SessionEvent::HostChanged && m.player == ids[1]);
      }
      return destroyed && changed;
    })) << k;
  }
  EXPECT_TRUE(machines[1]->IsHost());
  // The session goes on between the two that are left.
  std::vector<std::uint8_t> data = {7};
  ASSERT_EQ(machines[2]->Send(ids[2], 0, true, data), plat::DP_OK);
  std::vector<plat::SessionMessage> got;
  EXPECT_TRUE(ReceiveUntil(1, got, DataCount(1)));
}

TEST_F(EnetSessionTest, ClosedAndFullSessionsRefuseJoiners) {
  // Two machines in a session for three, which leaves exactly one place to compete for.
  Form(2, 3);
  plat::CEnetSession third, fourth;
  ASSERT_EQ(machines[0]->EnableNewPlayers(false), plat::DP_OK);
  third.SetAddress("127.0.0.1:" + std::to_string(port));
  std::vector<plat::SessionDesc> found;
  EXPECT_EQ(third.EnumSessions(kApp, 200, &found), plat::DP_OK);
  EXPECT_TRUE(found.empty());
  // A closed session is not only missing from the list; joining without having found it is refused
  // too. The instance number is arbitrary.
  EXPECT_EQ(third.JoinSession(kApp, 12345), plat::DPERR_UNAVAILABLE);

  ASSERT_EQ(machines[0]->EnableNewPlayers(true), plat::DP_OK);
  // Takes the last place. It makes no player, so it is the joined machine that fills the place.
  EXPECT_EQ(Join(third), plat::DP_OK);
  EXPECT_EQ(Join(fourth), plat::DPERR_NOSESSIONS);  // full sessions are not listed
}

TEST_F(EnetSessionTest, ASilentMachineIsTakenOut) {
  // Form() is not used because each machine needs its short keep-alive before the session begins.
  for (int k = 0; k < 3; ++k) {
    machines.push_back(std::make_unique<plat::CEnetSession>());
    machines.back()->SetKeepAlive(400);
  }
  machines[0]->SetAddress("127.0.0.1:0");
  ASSERT_EQ(machines[0]->CreateSession(kApp, "LOOP GAME", 4), plat::DP_OK);
  port = machines[0]->LocalPort();
  ids.resize(3);
  ASSERT_EQ(machines[0]->CreatePlayer("HOST", &ids[0]), plat::DP_OK);
  for (int k = 1; k < 3; ++k) {
    ASSERT_EQ(Join(*machines[k]), plat::DP_OK);
    ASSERT_EQ(machines[k]->CreatePlayer("J", &ids[k]), plat::DP_OK);
  }
  // The machine falls silent without leaving, so the others can learn of it just from the 400 ms
  // running out. Both the host and the other joiner must report its player destroyed.
  machines[2]->SetFrozen(true);
  for (int k : {0, 1}) {
    std::vector<plat::SessionMessage> got;
    EXPECT_TRUE(ReceiveUntil(k, got, [&](const auto& g) {
      for (const auto& m : g) {
        if (m.event == plat::SessionEvent::PlayerDestroyed && m.player == ids[2]) return true;
      }
      return false;
    })) << k;
  }
  machines[2]->SetFrozen(false);
}

// Looks up the session's instance number with a searcher of its own, which is gone again on
// return. Returns 0 when nothing is found.
std::uint64_t InstanceAt(std::uint16_t port) {
  plat::CEnetSession finder;
  finder.SetAddress("127.0.0.1:" + std::to_string(port));
  std::vector<plat::SessionDesc> found;
  finder.EnumSessions(kApp, 2000, &found);
  return found.empty() ? 0 : found[0].instance;
}

TEST_F(EnetSessionTest, AStrangerWithTheInstanceButNoTokenIsRefused) {
  Form(2);
  std::uint64_t instance = InstanceAt(port);
  ASSERT_NE(instance, 0u);
  RawPeer stranger;
  ENetPeer* toHost = stranger.Connect(port);
  ENetPeer* toMember = stranger.Connect(machines[1]->LocalPort());
  // It claims the number the next joiner will get, asks for a player and speaks for one.
  Packet hello;
  hello.kind = Kind::HelloMesh;
  hello.app = kApp;
  hello.instance = instance;
  // The host is machine 1 and the joiner machine 2, so 3 is next. The token is made up, and that
  // is what must give the stranger away.
  hello.machine = 3;
  hello.token = 0x1234;
  Packet request;
  request.kind = Kind::PlayerRequest;
  request.name = "X";
  Packet data;
  data.kind = Kind::Data;
  data.player = 0x999;
  data.data = {6, 6, 6};
  // Host and member each have to refuse on their own, so both get the full set: the false hello,
  // the request for a player and data in a player's name.
  for (ENetPeer* peer : {toHost, toMember}) {
    stranger.Send(peer, hello);
    stranger.Send(peer, request);
    stranger.Send(peer, data);
  }
  EXPECT_FALSE(stranger.Await(Kind::PlayerGranted, 300).has_value());

  // The real joiner takes that number and its place in the mesh.
  machines.push_back(std::make_unique<plat::CEnetSession>());
  ids.push_back(0);
  ASSERT_EQ(Join(*machines[2]), plat::DP_OK);
  ASSERT_EQ(machines[2]->CreatePlayer("J", &ids[2]), plat::DP_OK);
  std::vector<std::uint8_t> marker = {1};
  // Gives both receivers something definite to wait for. The stranger sent its data well before,
  // so had that been accepted it should turn up in the same list.
  ASSERT_EQ(machines[2]->Send(ids[2], 0, true, marker), plat::DP_OK);
  EXPECT_TRUE(stranger.Gone(toMember, 1000));
  for (int k : {0, 1}) {
    std::vector<plat::SessionMessage> got;
    ASSERT_TRUE(ReceiveUntil(k, got, DataCount(1))) << k;
    for (const auto& m : got) {
      EXPECT_NE(m.from, 0x999u) << k;
      if (m.event == plat::SessionEvent::Data) {
        EXPECT_EQ(m.from, ids[2]) << k;
      }
    }
  }
}

TEST_F(EnetSessionTest, OneMembersLostReportDoesNotTakeOutAMachineTheHostHears) {
  Host(4);
  ids.resize(2);
  RawPeer buggy;
  // The raw peer completes its join and becomes machine 2, a real member whose reports count for
  // something. The proper machine that joins next is therefore 3, the number reported lost below.
  ASSERT_EQ(buggy.Join(port, kApp, InstanceAt(port), true), 2u);
  machines.push_back(std::make_unique<plat::CEnetSession>());
  ASSERT_EQ(Join(*machines[1]), plat::DP_OK);
  ASSERT_EQ(machines[1]->CreatePlayer("J", &ids[1]), plat::DP_OK);
  Packet lost;
  lost.kind = Kind::Lost;
  lost.machine = 3;
  buggy.Send(buggy.ToHost(), lost);
  // Leaves time for the report to be acted on; there is no event to wait for when the right
  // outcome is that nothing happens.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(machines[1]->IsInSession());
  std::vector<plat::SessionMessage> got;
  ReceiveUntil(0, got, [](const auto&) { return true; });
  for (const auto& m : got) EXPECT_FALSE(m.event == plat::SessionEvent::PlayerDestroyed && m.player == ids[1]);
  std::vector<std::uint8_t> hello = {5};
  // Being still listed is not enough: a message from the host has to get through to the machine
  // that was reported lost.
  ASSERT_EQ(machines[0]->Send(ids[0], ids[1], true, hello), plat::DP_OK);
  got.clear();
  EXPECT_TRUE(ReceiveUntil(1, got, DataCount(1)));
}

TEST_F(EnetSessionTest, AJoinerThatNeverCompletesStopsHoldingAPlaceAfterTheKeepAlive) {
  // Room for the host and one more, so a single half-finished joiner fills the session. The 300 ms
  // keep-alive also bounds how long it may stay that way.
  Host(2, 300);
  RawPeer stuck;
  ASSERT_NE(stuck.Join(port, kApp, InstanceAt(port), false), 0u);
  // Not a member yet: no player for it.
  Packet request;
  request.kind = Kind::PlayerRequest;
  request.name = "STUCK";
  stuck.Send(stuck.ToHost(), request);
  // Waits for less than the keep-alive, so the refusal is seen while the place is still held.
  EXPECT_FALSE(stuck.Await(Kind::PlayerGranted, 100).has_value());
  plat::CEnetSession late;
  EXPECT_EQ(Join(late), plat::DPERR_NOSESSIONS);  // full meanwhile
  late.Close();
  // The host drops the stuck peer, and the same late machine that was turned away can then join.
  EXPECT_TRUE(stuck.Gone(stuck.ToHost(), 2000));
  EXPECT_EQ(Join(late), plat::DP_OK);
}

TEST_F(EnetSessionTest, AFloodWaitsInABoundedInboxWithTheGuaranteedKept) {
  Form(2);
  std::vector<std::uint8_t> first = {0xEE};
  // Sent first and guaranteed, so it is the oldest message in the inbox and would be the first to
  // go if age alone decided.
  ASSERT_EQ(machines[1]->Send(ids[1], ids[0], true, first), plat::DP_OK);
  constexpr int kFlood = 3000;
  for (int n = 0; n < kFlood; ++n) {
    // Each message carries its number in two bytes, low byte first: 2999 is 0x0BB7 and goes out as
    // B7 0B. The check at the end puts it together again.
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8)};
    ASSERT_EQ(machines[1]->Send(ids[1], ids[0], false, b), plat::DP_OK);
    // A short pause after every 200 messages keeps the unguaranteed packets from being lost on the
    // way, where the inbox has no part in it.
    if (n % 200 == 199) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The host does not receive during the flood, so the messages pile up in its inbox; this lets
  // the last ones arrive before it is emptied.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<plat::SessionMessage> got;
  plat::SessionMessage m;
  while (machines[0]->Receive(&m) == plat::DP_OK) got.push_back(m);
  ASSERT_FALSE(got.empty());
  EXPECT_LE(got.size(), plat::CSessionInbox::kDefaultLimit);
  EXPECT_EQ(got[0].data, first);
  // What went were the oldest: the newest arrived last and are there.
  int oldest = kFlood;
  // Starts at 1 because the first message is the guaranteed one, which has a single byte and no
  // data[1].
  for (std::size_t k = 1; k < got.size(); ++k) oldest = std::min(oldest, got[k].data[0] | (got[k].data[1] << 8));
  // If the inbox drops its oldest entries when full, nothing older than the last kDefaultLimit
  // messages can be left.
  EXPECT_GE(oldest, kFlood - static_cast<int>(plat::CSessionInbox::kDefaultLimit));
}

TEST_F(EnetSessionTest, ASearchAnswerIsAtMostTwiceTheQuestion) {
  machines.push_back(std::make_unique<plat::CEnetSession>());
  machines[0]->SetAddress("127.0.0.1:0");
  // The longest name allowed makes the answer as large as it can get, which is the case the limit
  // has to hold for.
  ASSERT_EQ(machines[0]->CreateSession(kApp, std::string(plat::wire::kMaxName, 'L'), 4), plat::DP_OK);
  port = machines[0]->LocalPort();
  // A plain datagram socket instead of a session, because the test needs the exact sizes of
  // question and answer.
  ENetSocket sock = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ASSERT_NE(sock, ENET_SOCKET_NULL);
  ENetAddress to{};
  enet_address_set_host_ip(&to, "127.0.0.1");
  to.port = port;
  // Sends one query and returns the size of the answer, or 0 if none came within 300 ms. The
  // buffer is far larger than the expected answer, so the size is not cut short.
  auto ask = [&](std::vector<std::uint8_t> query) {
    ENetBuffer out{query.data(), query.size()};
    enet_socket_send(sock, &to, &out, 1);
    std::vector<std::uint8_t> answer(4096);
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    if (enet_socket_wait(sock, &wait, 300) != 0 || !(wait & ENET_SOCKET_WAIT_RECEIVE)) return std::size_t{0};
    ENetBuffer in{answer.data(), answer.size()};
    ENetAddress from{};
    int n = enet_socket_receive(sock, &from, &in, 1);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0};
  };
  auto padded = plat::wire::EncodeQuery(kApp);
  std::size_t size = ask(padded);
  // Checked first, since no answer at all would also satisfy the upper limit below.
  EXPECT_GT(size, 0u);
  EXPECT_LE(size, 2 * padded.size());
  // The same question without its padding would get more than twice its size: no answer.
  EXPECT_EQ(ask(std::vector<std::uint8_t>(padded.begin(), padded.begin() + 22)), 0u);
  enet_socket_destroy(sock);
}

}  // namespace
