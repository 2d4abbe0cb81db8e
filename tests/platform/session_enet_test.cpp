// The TCP/IP provider on the loopback interface, all machines in this
// process. Waits poll until what is expected has happened, with a generous
// limit only for failure.
#include "platform/session_enet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

const plat::SessionApp kApp = {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x5E};

using Clock = std::chrono::steady_clock;

class EnetSessionTest : public ::testing::Test {
 protected:
  // A host on a free port, and n - 1 machines that find and join its session.
  void Form(int n, int maxPlayers = 4) {
    for (int k = 0; k < n; ++k) machines.push_back(std::make_unique<plat::CEnetSession>());
    machines[0]->SetAddress("127.0.0.1:0");
    ASSERT_EQ(machines[0]->CreateSession(kApp, "LOOP GAME", maxPlayers), plat::DP_OK);
    port = machines[0]->LocalPort();
    ASSERT_NE(port, 0);
    ids.resize(static_cast<std::size_t>(n));
    ASSERT_EQ(machines[0]->CreatePlayer("HOST", &ids[0]), plat::DP_OK);
    for (int k = 1; k < n; ++k) {
      ASSERT_EQ(Join(*machines[k]), plat::DP_OK) << k;
      ASSERT_EQ(machines[k]->CreatePlayer("JOINER", &ids[k]), plat::DP_OK);
    }
  }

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
      if (pred(got)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  static auto DataCount(std::size_t n) {
    return [n](const std::vector<plat::SessionMessage>& got) {
      std::size_t c = 0;
      for (const auto& m : got) c += m.event == plat::SessionEvent::Data;
      return c >= n;
    };
  }

  std::vector<std::unique_ptr<plat::CEnetSession>> machines;
  std::vector<plat::DPID> ids;
  std::uint16_t port = 0;
};

TEST_F(EnetSessionTest, ProvidersOfferTcpIpOnly) {
  auto providers = plat::EnumServiceProviders();
  ASSERT_EQ(providers.size(), 1u);
  EXPECT_EQ(providers[0].name, "TCP/IP");
  EXPECT_NE(plat::CreateSessionObject(providers[0].id), nullptr);
  EXPECT_EQ(plat::CreateSessionObject(99), nullptr);
}

TEST_F(EnetSessionTest, SearchWithoutHostReturnsNothing) {
  plat::CEnetSession lonely;
  lonely.SetAddress("127.0.0.1:9");
  std::vector<plat::SessionDesc> found;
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
  ASSERT_EQ(machines[0]->Send(ids[0], 0, true, hello), plat::DP_OK);
  std::vector<plat::SessionMessage> at1, at2, at0;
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
  EXPECT_TRUE(at0.empty());
}

TEST_F(EnetSessionTest, WhenTheHostLeavesTheEarliestJoinerTakesOver) {
  Form(3);
  machines[0]->Close();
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
  Form(2, 3);
  plat::CEnetSession third, fourth;
  ASSERT_EQ(machines[0]->EnableNewPlayers(false), plat::DP_OK);
  third.SetAddress("127.0.0.1:" + std::to_string(port));
  std::vector<plat::SessionDesc> found;
  EXPECT_EQ(third.EnumSessions(kApp, 200, &found), plat::DP_OK);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(third.JoinSession(kApp, 12345), plat::DPERR_UNAVAILABLE);

  ASSERT_EQ(machines[0]->EnableNewPlayers(true), plat::DP_OK);
  EXPECT_EQ(Join(third), plat::DP_OK);
  EXPECT_EQ(Join(fourth), plat::DPERR_NOSESSIONS);  // full sessions are not listed
}

TEST_F(EnetSessionTest, ASilentMachineIsTakenOut) {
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

}  // namespace
