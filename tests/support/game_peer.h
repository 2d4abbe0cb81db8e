// The game's own session (gNetSession, speaking to gPlayers and the current
// screen) on an in-memory network with simulated machines beside it, each
// a NetMachine. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/netsession.h"
#include "platform/session_memory.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "support/net_machine.h"

namespace testsupport {

class GameNetwork {
 public:
  GameNetwork() {
    NetNewSession();
    gNetSession.SetDirectPlay(network.NewMachine());
  }
  ~GameNetwork() {
    gNetSession.Close();
    gNetSession.SetDirectPlay(nullptr);
    NetNewSession();
  }

  // A simulated machine on the same network.
  NetMachine& AddPeer(const std::string& name) {
    peers.push_back(std::make_unique<NetMachine>());
    NetMachine& m = *peers.back();
    m.session.SetDirectPlay(network.NewMachine());
    m.name = name;
    return m;
  }

  // The peer joins the session that is open on the network (not yet taking
  // a seat: that is the selection's 254).
  static void Join(NetMachine& m) {
    m.session.m_isHost = 0;
    std::vector<plat::SessionDesc> found;
    ASSERT_EQ(m.session.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found), plat::DP_OK);
    ASSERT_FALSE(found.empty());
    ASSERT_EQ(m.session.DirectPlay()->JoinSession(CNetSession::kApplication, found[0].instance), plat::DP_OK);
    ASSERT_EQ(m.session.CreatePlayer(m.name.c_str()), plat::DP_OK);
  }

  // The game hosts, as its selection leaves it once its player is made.
  void HostGame() {
    gNetSession.m_isHost = 1;
    ASSERT_EQ(gNetSession.CreateSession("GAME"), plat::DP_OK);
    ASSERT_EQ(gNetSession.CreatePlayer("HOST"), plat::DP_OK);
    gNetSession.m_playerCount = 1;
    gNetSession.SetSeatsOpen(true);
  }

  // A peer takes the next seat of the game's session, as the host's
  // selection answers its first step.
  void SeatPeer(NetMachine& m) {
    Join(m);
    m.session.SendSelection(m.name.c_str(), 0, -1);
    for (int t = 0; t < 100; ++t) {
      if (gNetSession.Receive(0) == kNetSelection && gNetSession.LastSelection().code == -1) {
        gNetSession.SendJoinAnswer();
        gNetSession.m_playerCount = std::max(gNetSession.m_playerCount, gNetSession.m_joinSlot + 1);
        gNetSession.ExchangeSetup(0);
        Settle();
        return;
      }
      plat::AdvanceFakeClock(1);
    }
    ADD_FAILURE() << "the join message did not reach the game";
  }

  // Every peer takes what has arrived, the clock moving on.
  void Settle(int ms = 20) {
    for (int t = 0; t < ms; ++t) {
      for (auto& m : peers) {
        while (m->session.m_connected && m->session.Receive(0) != 0) {}
      }
      plat::AdvanceFakeClock(1);
    }
  }

  plat::CMemoryNetwork network{3};
  std::vector<std::unique_ptr<NetMachine>> peers;
};

}  // namespace testsupport
