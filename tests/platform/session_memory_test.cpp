/*
 * Runs several sessions over an in-memory network and checks ids, delivery, loss, reordering,
 * drop-out and the change of host. Form brings machines into one session and gives each a player;
 * the tests then send, change how the network behaves and read what arrived, mostly through Drain.
 * A test's machines share one network and one fake clock, which the tests and Drain move by hand,
 * so delays and time-outs need no real waiting.
 */
#include "platform/session_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/testing.h"

namespace {

const plat::SessionApp kApp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> b) { return b; }

class MemorySessionTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetFakeClock(true); }
  void TearDown() override { plat::SetFakeClock(false); }

  // n machines in one session, each with a player; machine 0 hosts.
  void Form(int n, int maxPlayers = 4) {
    for (int k = 0; k < n; ++k) machines.push_back(net.NewMachine());
    ASSERT_EQ(machines[0]->CreateSession(kApp, "GAME", maxPlayers), plat::DP_OK);
    for (int k = 1; k < n; ++k) {
      std::vector<plat::SessionDesc> found;
      ASSERT_EQ(machines[k]->EnumSessions(kApp, 0, &found), plat::DP_OK);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].name, "GAME");
      ASSERT_EQ(machines[k]->JoinSession(kApp, found[0].instance), plat::DP_OK);
    }
    ids.resize(static_cast<std::size_t>(n));
    // Players are made after the last machine has joined, in machine order, so ids[k] is the
    // player of machine k.
    for (int k = 0; k < n; ++k) ASSERT_EQ(machines[k]->CreatePlayer("X", &ids[k]), plat::DP_OK);
  }

  // Everything machine k has received within ms milliseconds.
  std::vector<plat::SessionMessage> Drain(int k, int ms = 100) {
    std::vector<plat::SessionMessage> out;
    // Both ends count, so the clock moves ms + 1 milliseconds: Drain(1, 0) polls once and then
    // moves it by 1. The clock is shared, so draining one machine also lets time pass for the
    // others.
    for (int t = 0; t <= ms; ++t) {
      plat::SessionMessage m;
      while (machines[k]->Receive(&m) == plat::DP_OK) out.push_back(m);
      plat::AdvanceFakeClock(1);
    }
    return out;
  }

  // Declared before machines, so it is destroyed after the sessions it handed out.
  plat::CMemoryNetwork net{3};
  std::vector<std::unique_ptr<plat::CSession>> machines;
  std::vector<plat::DPID> ids;
};

TEST_F(MemorySessionTest, PlayersGetDistinctIdsAndMessagesReachOneOrAll) {
  Form(3);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_TRUE(machines[0]->IsHost());
  EXPECT_FALSE(machines[1]->IsHost());

  auto data = Bytes({1, 2, 3});
  ASSERT_EQ(machines[0]->Send(ids[0], 0, false, data), plat::DP_OK);
  ASSERT_EQ(machines[1]->Send(ids[1], ids[2], true, data), plat::DP_OK);
  auto at1 = Drain(1), at2 = Drain(2), at0 = Drain(0);
  ASSERT_EQ(at1.size(), 1u);
  EXPECT_EQ(at1[0].from, ids[0]);
  EXPECT_EQ(at1[0].to, 0u);
  EXPECT_EQ(at1[0].data, data);
  ASSERT_EQ(at2.size(), 2u);
  EXPECT_EQ(at2[1].from, ids[1]);
  EXPECT_EQ(at2[1].to, ids[2]);
  EXPECT_TRUE(at0.empty());  // a message to all does not come back

  EXPECT_EQ(machines[0]->Send(ids[1], 0, false, data), plat::DPERR_INVALIDPLAYER);  // not its own player
  EXPECT_EQ(machines[0]->Send(ids[0], 0x7777, false, data), plat::DPERR_INVALIDPLAYER);
  std::vector<std::uint8_t> big(plat::kMaxSessionMessage + 1);
  EXPECT_EQ(machines[0]->Send(ids[0], 0, true, big), plat::DPERR_SENDTOOBIG);
}

TEST_F(MemorySessionTest, GuaranteedMessagesSurviveLossAndKeepTheirOrder) {
  Form(2);
  // A loss of 1.0 takes all 20 unguaranteed messages, and the lost count covers just those: 20 of
  // the 40 sent.
  net.SetLoss(1.0);
  net.SetDelay(0, 40);
  net.SetReorder(true);
  for (std::uint8_t i = 0; i < 20; ++i) {
    machines[0]->Send(ids[0], 0, true, Bytes({i}));
    machines[0]->Send(ids[0], 0, false, Bytes({200}));
  }
  auto got = Drain(1, 200);
  ASSERT_EQ(got.size(), 20u);
  for (std::uint8_t i = 0; i < 20; ++i) EXPECT_EQ(got[i].data[0], i);
  EXPECT_EQ(net.Stats().lost, 20);
}

TEST_F(MemorySessionTest, ReorderLetsUnguaranteedMessagesOvertake) {
  Form(2);
  net.SetDelay(0, 50);
  net.SetReorder(true);
  for (std::uint8_t i = 0; i < 50; ++i) machines[0]->Send(ids[0], 0, false, Bytes({i}));
  auto got = Drain(1, 100);
  ASSERT_EQ(got.size(), 50u);
  bool overtaken = false;
  // The values were sent rising from 0 to 49, so a single value below the one before it proves an
  // overtaking.
  for (std::size_t i = 1; i < got.size(); ++i) overtaken = overtaken || got[i].data[0] < got[i - 1].data[0];
  EXPECT_TRUE(overtaken);
}

TEST_F(MemorySessionTest, DropNextLosesOnlyMatchingMessages) {
  Form(2);
  net.DropNext([](int, int, std::span<const std::uint8_t> d) { return d[0] == 5; }, 1);
  // The values are 0 to 5, then 0 and 1, so the filter matches only the sixth message and 7 of the
  // 8 arrive.
  for (std::uint8_t i = 0; i < 8; ++i) machines[0]->Send(ids[0], 0, false, Bytes({static_cast<std::uint8_t>(i % 6)}));
  auto got = Drain(1);
  EXPECT_EQ(got.size(), 7u);
}

TEST_F(MemorySessionTest, SilentHostIsTakenOutAndTheEarliestMachineTakesOver) {
  Form(3);
  net.SetKeepAlive(5000);
  net.SetSilent(0, true);
  machines[0]->Send(ids[0], 0, true, Bytes({9}));  // waits for the silence to end, which never comes
  plat::AdvanceFakeClock(4999);
  // This poll happens after 4999 ms of silence, one short of the keep-alive. Drain then moves the
  // clock to 5000 by itself, and the next line to 5001.
  EXPECT_TRUE(Drain(1, 0).empty());
  plat::AdvanceFakeClock(1);
  for (int k : {1, 2}) {
    auto got = Drain(k, 1);
    ASSERT_EQ(got.size(), 2u) << k;
    EXPECT_EQ(got[0].event, plat::SessionEvent::PlayerDestroyed);
    EXPECT_EQ(got[0].player, ids[0]);
    EXPECT_EQ(got[1].event, plat::SessionEvent::HostChanged);
    EXPECT_EQ(got[1].player, ids[1]);
  }
  EXPECT_TRUE(machines[1]->IsHost());
  // The silent machine, when it speaks again, finds itself alone.
  net.SetSilent(0, false);
  auto lost = Drain(0, 1);
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[0].event, plat::SessionEvent::PlayerDestroyed);
  EXPECT_FALSE(machines[0]->IsInSession());
}

TEST_F(MemorySessionTest, ClosingHostHandsOverAndClosedSessionsTakeNoOne) {
  Form(2);
  ASSERT_EQ(machines[0]->EnableNewPlayers(false), plat::DP_OK);
  auto late = net.NewMachine();
  std::vector<plat::SessionDesc> found;
  late->EnumSessions(kApp, 0, &found);
  EXPECT_TRUE(found.empty());
  // The closed session no longer shows up in a search, so its instance is given directly to reach
  // the refusal in JoinSession.
  EXPECT_EQ(late->JoinSession(kApp, 1), plat::DPERR_ACCESSDENIED);

  machines[0]->Close();
  // A host that closes is reported within this short drain; no keep-alive has to run out first.
  auto got = Drain(1, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].event, plat::SessionEvent::PlayerDestroyed);
  EXPECT_EQ(got[1].event, plat::SessionEvent::HostChanged);
  EXPECT_EQ(got[1].player, ids[1]);
  EXPECT_TRUE(machines[1]->IsHost());
}

TEST_F(MemorySessionTest, AFullSessionRefusesTheNextMachine) {
  // Form's default limit is 4 players, so four machines with one player each fill the session.
  Form(4);
  auto fifth = net.NewMachine();
  EXPECT_EQ(fifth->JoinSession(kApp, 1), plat::DPERR_ACCESSDENIED);
}

}  // namespace
