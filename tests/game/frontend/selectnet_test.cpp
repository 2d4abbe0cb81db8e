// The selection in a network game: the host seats joiners, takes their
// steps into its records and sends all four after each change, refuses to
// start while someone is still choosing, and starts with the computer in
// the free seats; a client waits for its seat, reports its steps and starts
// with the host. The other machine is simulated beside the game's session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/menunet.h"
#include "frontend/select.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/players.h"
#include "support/frontend_fixture.h"
#include "support/game_peer.h"

namespace {

using testsupport::GameNetwork;
using testsupport::MakePlayerRecord;
using testsupport::NetMachine;

class SelectNetTest : public testsupport::FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    plat::SetFakeTimeOfDay(77);
    gAutoTurnPending = 0;
    gLastHoverNation = -1;
    for (PlayerRecord& r : gPlayers) {
      r = PlayerRecord{};
      r.nationality = kSeatFree;
    }
    net = std::make_unique<GameNetwork>();
    gPlayMode = kPlayNetwork;
  }
  void TearDown() override {
    net.reset();
    plat::ClearFakeTimeOfDay();
    menunet::SetHost(0);
    FrontEndTest::TearDown();
  }
  int Step(CSelectScreen& s) {
    plat::AdvanceFakeClock(65);
    ReleaseReadTaps();
    const int r = s.Tick();
    net->Settle();
    return r;
  }
  int HoldEnter(CSelectScreen& s) {
    RecordKeyDown(plat::VK_RETURN, false);
    const int r = Step(s);
    RecordKeyUp(plat::VK_RETURN);
    return r;
  }
  int EnterName(CSelectScreen& s, const std::string& name) {
    Type(name);
    Step(s);
    return HoldEnter(s);
  }
  int Confirm(CSelectScreen& s) {
    Press(plat::VK_RETURN);
    return Step(s);
  }
  // Steps until the carousel stands with a free character in front, then
  // through the voice; a confirm taken in between.
  void ChooseCharacter(CSelectScreen& s) {
    for (int i = 0; i < 200 && (s.m_turnSpeed != 0 || gAutoTurnPending || IsCharacterTaken(s.m_carouselChar)); ++i)
      Step(s);
    Confirm(s);
    for (int i = 0; i < 200 && s.m_state == kSelectVoice; ++i) Step(s);
  }
  // The peer's last setup message, as it took it.
  static const NetSetup& SetupAt(const NetMachine& m) { return m.session.LastSetup(); }
  static std::string Name(const PlayerRecordBytes& r) { return PlayerRecordName(r); }

  std::unique_ptr<GameNetwork> net;
};

TEST_F(SelectNetTest, TheHostSeatsAJoinerTakesItsStepsAndStartsWithTheComputerInTheFreeSeats) {
  menunet::SetHost(1);
  CSelectScreen s;
  ASSERT_EQ(s.m_state, kSelectGameName);
  EXPECT_EQ(gNetSession.m_playerCount, 1);
  EnterName(s, "GAME");
  ASSERT_EQ(s.m_state, kSelectPlayerName);
  EnterName(s, "HOST");
  ASSERT_EQ(s.m_state, kSelectCharacter);
  ASSERT_TRUE(NetIsConnected());
  EXPECT_EQ(gNetSession.m_ids[0], gNetSession.m_ownId);

  NetMachine& peer = net->AddPeer("PEER");
  GameNetwork::Join(peer);
  peer.session.SendSelection("PEER", 0, -1);
  Step(s);
  // The welcome went to the joiner with its seat and the host's seed, then
  // the records to everybody.
  EXPECT_EQ(peer.session.m_ownSlot, 1);
  EXPECT_EQ(peer.session.m_seed, gNetSession.m_seed);
  EXPECT_EQ(gNetSession.m_playerCount, 2);
  EXPECT_EQ(gNetSession.m_ids[1], peer.session.m_ownId);
  EXPECT_EQ(Name(peer.players[0]), "HOST");
  // A first step said twice keeps the seat and adds no player.
  peer.session.SendSelection("PEER", 0, -1);
  Step(s);
  EXPECT_EQ(peer.session.m_ownSlot, 1);
  EXPECT_EQ(gNetSession.m_playerCount, 2);

  ChooseCharacter(s);
  ASSERT_EQ(s.m_state, kSelectNationality);
  EXPECT_EQ(SetupAt(peer).players[0][16], gPlayers[0].character);
  Confirm(s);
  ASSERT_EQ(s.m_state, kSelectReady);
  EXPECT_EQ(NetGetI32(SetupAt(peer).players[0], 0), gPlayers[0].nationality);

  // The joiner's character: the host takes it into seat 1, a person's.
  const int character = (gPlayers[0].character + 1) % kCharacterCount;
  peer.session.SendSelection("PEER", character, -2);
  Step(s);
  EXPECT_STREQ(gPlayers[1].name, "PEER");
  EXPECT_EQ(gPlayers[1].nationality, kSeatCharacterChosen);
  EXPECT_EQ(gPlayers[1].character, character);
  EXPECT_EQ(gPlayers[1].human, 1);
  EXPECT_EQ(Name(SetupAt(peer).players[1]), "PEER");

  // Still choosing: no start.
  Confirm(s);
  EXPECT_EQ(s.m_state, kSelectReady);

  const int nationality = (gPlayers[0].nationality + 1) % kNationalityCount;
  peer.session.SendSelection("PEER", character, nationality);
  Step(s);
  EXPECT_EQ(gPlayers[1].nationality, nationality);
  // In the session, but it never asked for a seat before the start.
  NetMachine& lurker = net->AddPeer("LURK");
  GameNetwork::Join(lurker);
  EXPECT_EQ(Confirm(s), 1);
  EXPECT_EQ(s.m_state, kSelectStart);
  EXPECT_EQ(gPlayMode, kPlayNetwork);
  for (int seat = 2; seat < kPlayerCount; ++seat) {
    EXPECT_EQ(gPlayers[seat].human, 0) << seat;
    EXPECT_GE(gPlayers[seat].nationality, 0) << seat;
    EXPECT_EQ(gNetSession.m_ids[static_cast<std::size_t>(seat)], 0u) << seat;
  }
  // The joiner has every record, with the start flag.
  EXPECT_EQ(SetupAt(peer).start, 1);
  for (int seat = 0; seat < kPlayerCount; ++seat)
    EXPECT_EQ(peer.players[static_cast<std::size_t>(seat)], EncodePlayerRecord(gPlayers[seat])) << seat;
  EXPECT_NE(gNetSession.m_connected, 0);
  // No one takes a seat any more.
  const auto ids = gNetSession.m_ids;
  lurker.session.SendSelection("LURK", 2, -1);
  for (int t = 0; t < 5; ++t) {
    plat::AdvanceFakeClock(1);
    EXPECT_NE(gNetSession.Receive(0), kNetSelection);
  }
  EXPECT_EQ(gNetSession.m_ids, ids);
  NetMachine& late = net->AddPeer("LATE");
  std::vector<plat::SessionDesc> found;
  late.session.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found);
  EXPECT_TRUE(found.empty());
}

TEST_F(SelectNetTest, AClientWaitsForItsSeatReportsItsStepsAndStartsWithTheHost) {
  NetMachine& host = net->AddPeer("BOSS");
  host.session.m_isHost = 1;
  ASSERT_EQ(host.session.CreateSession("GAME"), plat::DP_OK);
  ASSERT_EQ(host.session.CreatePlayer("BOSS"), plat::DP_OK);
  host.session.m_playerCount = 1;
  host.session.SetSeatsOpen(true);
  host.session.m_seed = 0xC0FFEE;
  host.players[0] = MakePlayerRecord("BOSS", 4, 0, true);

  menunet::SetHost(0);
  std::vector<plat::SessionDesc> found;
  ASSERT_EQ(gNetSession.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found), plat::DP_OK);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(gNetSession.DirectPlay()->JoinSession(CNetSession::kApplication, found[0].instance), plat::DP_OK);

  CSelectScreen s;
  ASSERT_EQ(s.m_state, kSelectPlayerName);
  EXPECT_EQ(s.m_slot, -1);
  EnterName(s, "ME");
  ASSERT_EQ(s.m_state, kSelectCharacter);
  // No seat yet: the character cannot be chosen.
  Confirm(s);
  EXPECT_EQ(s.m_state, kSelectCharacter);

  // The host answers the newcomer as its selection does.
  EXPECT_EQ(host.session.m_joinSlot, 1);
  EXPECT_EQ(host.session.LastSelection().name, "ME");
  EXPECT_EQ(host.session.LastSelection().code, -1);
  host.session.SendJoinAnswer();
  host.session.m_playerCount = 2;
  host.session.ExchangeSetup(0);
  for (int i = 0; i < 5 && s.m_slot < 0; ++i) Step(s);
  ASSERT_EQ(s.m_slot, 1);
  EXPECT_EQ(NetSharedSeed(), 0xC0FFEEu);
  Step(s);
  EXPECT_STREQ(gPlayers[0].name, "BOSS");
  EXPECT_STREQ(gPlayers[1].name, "ME");

  ChooseCharacter(s);
  ASSERT_EQ(s.m_state, kSelectNationality);
  EXPECT_NE(gPlayers[1].character, 0);  // BOSS has character 0
  EXPECT_EQ(host.session.LastSelection().code, -2);
  EXPECT_EQ(host.session.LastSelection().character, gPlayers[1].character);
  Confirm(s);
  ASSERT_EQ(s.m_state, kSelectReady);
  EXPECT_EQ(host.session.LastSelection().code, gPlayers[1].nationality);
  // A confirm here does nothing: the host starts.
  Confirm(s);
  EXPECT_EQ(s.m_state, kSelectReady);

  host.players[1] = MakePlayerRecord("ME", gPlayers[1].nationality, gPlayers[1].character, true);
  host.players[2] = MakePlayerRecord("ZAVO", 7, 2, false);
  host.players[3] = MakePlayerRecord("VIDO", 9, 5, false);
  host.session.ExchangeSetup(1);
  int r = 0;
  for (int i = 0; i < 5 && r == 0; ++i) r = Step(s);
  EXPECT_EQ(r, 1);
  for (int seat = 0; seat < kPlayerCount; ++seat)
    EXPECT_EQ(EncodePlayerRecord(gPlayers[seat]), host.players[static_cast<std::size_t>(seat)]) << seat;
  EXPECT_NE(gNetSession.m_connected, 0);
}

TEST_F(SelectNetTest, TheHostLeavingSendsTheClientBackToTheMenu) {
  NetMachine& host = net->AddPeer("BOSS");
  host.session.m_isHost = 1;
  ASSERT_EQ(host.session.CreateSession("GAME"), plat::DP_OK);
  ASSERT_EQ(host.session.CreatePlayer("BOSS"), plat::DP_OK);
  host.session.m_playerCount = 1;
  host.session.SetSeatsOpen(true);
  menunet::SetHost(0);
  std::vector<plat::SessionDesc> found;
  gNetSession.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found);
  ASSERT_EQ(found.size(), 1u);
  ASSERT_EQ(gNetSession.DirectPlay()->JoinSession(CNetSession::kApplication, found[0].instance), plat::DP_OK);
  CSelectScreen s;
  EnterName(s, "ME");
  ASSERT_EQ(host.session.m_joinSlot, 1);
  host.session.SendJoinAnswer();
  host.session.m_playerCount = 2;
  host.session.ExchangeSetup(0);
  for (int i = 0; i < 5 && s.m_slot < 0; ++i) Step(s);
  ASSERT_EQ(s.m_slot, 1);

  host.session.SendLeaving();
  host.session.Close();
  int r = 0;
  for (int i = 0; i < 5 && r == 0; ++i) r = Step(s);
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(NetIsConnected());
}

TEST_F(SelectNetTest, AHostLeftAloneStartsAGameOfOneMachine) {
  menunet::SetHost(1);
  CSelectScreen s;
  EnterName(s, "GAME");
  EnterName(s, "HOST");
  NetMachine& peer = net->AddPeer("PEER");
  GameNetwork::Join(peer);
  peer.session.SendSelection("PEER", 3, -1);
  Step(s);
  ASSERT_EQ(gNetSession.m_ids[1], peer.session.m_ownId);
  peer.session.SendSelection("PEER", 3, -2);
  Step(s);
  ASSERT_EQ(gPlayers[1].nationality, kSeatCharacterChosen);
  // The joiner goes: its seat is free again.
  peer.session.SendLeaving();
  peer.session.Close();
  Step(s);
  Step(s);
  EXPECT_EQ(gPlayers[1].nationality, kSeatFree);
  EXPECT_EQ(gPlayers[1].human, 0);

  ChooseCharacter(s);
  Confirm(s);
  ASSERT_EQ(s.m_state, kSelectReady);
  int r = 0;
  Press(plat::VK_RETURN);
  for (int i = 0; i < 3 && r == 0; ++i) r = Step(s);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(gPlayMode, kPlayAlone);
  EXPECT_FALSE(NetIsConnected());
  for (int seat = 1; seat < kPlayerCount; ++seat) {
    EXPECT_EQ(gPlayers[seat].human, 0) << seat;
    EXPECT_GE(gPlayers[seat].nationality, 0) << seat;
  }
}

TEST_F(SelectNetTest, LeavingTellsTheOthersAndClosesTheSession) {
  menunet::SetHost(1);
  CSelectScreen s;
  EnterName(s, "GAME");
  EnterName(s, "HOST");
  NetMachine& peer = net->AddPeer("PEER");
  GameNetwork::Join(peer);
  peer.session.SendSelection("PEER", 3, -1);
  Step(s);
  ASSERT_EQ(peer.session.m_ownSlot, 1);
  Press(plat::VK_ESCAPE);
  EXPECT_EQ(Step(s), -1);
  EXPECT_FALSE(NetIsConnected());
  EXPECT_EQ(gNetSession.DirectPlay(), nullptr);
  // The leave reached the joiner as its host's.
  EXPECT_EQ(peer.session.m_ids[0], 0u);
}

}  // namespace
