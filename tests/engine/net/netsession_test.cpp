/*
 * Runs whole network games inside one process: several machines share an in-memory network, and a
 * fake clock decides when messages arrive. The usual path is to form a game, send messages through
 * a session or as raw bytes from one player, pump Receive with the clock moving, and then compare
 * seats, host, records and connection on the machines involved. Many tests are about who may say
 * what: a well-formed message is still ignored when its sender lacks the right role. State to
 * compare with has to be saved before the message is received.
 */
#include "net/netsession.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/str.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "support/net_machine.h"

namespace {

using testsupport::MakePlayerRecord;
using testsupport::NetGame;
using testsupport::NetMachine;
using Bytes = std::vector<std::uint8_t>;

class NetSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetFakeClock(true); }
  void TearDown() override { plat::SetFakeClock(false); }

  // Bytes from machine k's player as they are, to all or to one player.
  static void SendRaw(NetGame& game, int k, const Bytes& bytes, std::uint32_t to = 0, bool guaranteed = true) {
    auto& s = game[k].session;
    // Goes to the DirectPlay object directly, past the session's own Send, so the bytes, the
    // target and the guarantee are just what the test chose. The sender's id is still the
    // machine's real one.
    ASSERT_EQ(s.DirectPlay()->Send(s.m_ownId, to, guaranteed, bytes), plat::DP_OK);
  }

  // The types machine k's session returns until nothing more comes.
  static std::vector<int> Take(NetGame& game, int k, int ms = 20) {
    std::vector<int> types;
    for (int t = 0; t < ms; ++t) {
      // The object is asked for again on each round because handling a message can end the
      // session, as a drop naming this machine does, and then there is nothing left to receive
      // from.
      while (game[k].session.DirectPlay()) {
        int type = game[k].session.Receive(0);
        if (type == 0) break;
        types.push_back(type);
      }
      // A message sent before the call may still be on its way, so the queue is emptied once per
      // millisecond. An empty result means nothing came within ms steps, 20 by default.
      plat::AdvanceFakeClock(1);
    }
    return types;
  }

  template <typename Encode>
  static Bytes Make(Encode encode) {
    std::array<std::uint8_t, kNetBufferSize> b{};
    int n = encode(std::span<std::uint8_t>(b));
    return Bytes(b.begin(), b.begin() + n);
  }

  // A machine in the session with a player of its own, but no seat.
  static std::unique_ptr<plat::CSession> Stranger(NetGame& game, plat::DPID* id) {
    // Joins through DirectPlay alone, without a CNetSession, so no selection message is sent and
    // the host gives it no seat. The caller owns the returned object and gets the player's id
    // through id.
    auto m = game.network.NewMachine();
    std::vector<plat::SessionDesc> found;
    m->EnumSessions(CNetSession::kApplication, 0, &found);
    EXPECT_EQ(m->JoinSession(CNetSession::kApplication, found.at(0).instance), plat::DP_OK);
    EXPECT_EQ(m->CreatePlayer("X", id), plat::DP_OK);
    return m;
  }
};

TEST_F(NetSessionTest, SelectionMessagesSeatJoinersAndShareTheSetup) {
  NetGame game(3);
  game.Form();
  for (int k = 0; k < 3; ++k) {
    auto& s = game[k].session;
    SCOPED_TRACE(k);
    EXPECT_EQ(s.m_ownSlot, k);
    EXPECT_EQ(s.m_playerCount, 3);
    EXPECT_EQ(s.CountPlayers(), 3);
    EXPECT_EQ(s.m_ids, game[0].session.m_ids);
    EXPECT_EQ(s.m_hostId, game[0].session.m_ownId);
    EXPECT_EQ(s.m_seed, game[0].session.m_seed);
    EXPECT_EQ(s.m_isHost, k == 0);
    EXPECT_EQ(game[k].players, game[0].players);
  }
  EXPECT_EQ(game[0].session.LastSetup().start, 0);  // the host keeps what it sent, not this
  EXPECT_EQ(game[2].session.LastSetup().start, 1);
}

TEST_F(NetSessionTest, ASecondSelectionMessageKeepsTheSeat) {
  NetGame game(2);
  game.Form();
  auto& host = game[0].session;
  int joined = host.m_joinedCount;
  game[1].session.SendSelection("P1", 3, 5);
  EXPECT_EQ(Take(game, 0), std::vector<int>{kNetSelection});
  EXPECT_EQ(host.m_joinSlot, 1);
  EXPECT_EQ(host.m_joinedCount, joined);
  EXPECT_EQ(host.LastSelection().name, "P1");
  EXPECT_EQ(host.LastSelection().character, 3);
  EXPECT_EQ(host.LastSelection().code, 5);
}

TEST_F(NetSessionTest, TheJoinAnswerGoesToTheJoinerAlone) {
  NetGame game(3);
  game.Form();
  auto& host = game[0].session;
  // The target 0 given to Send below means all, but a join answer goes to the player in
  // m_joinSlot, so this has to be set first.
  host.m_joinSlot = 2;
  NetJoinAnswer a{2, 0, 0, 1234};
  EncodeJoinAnswer(a, host.m_msg);
  host.Send(kNetJoinAnswer, 0);  // "to all", as the selection asks
  EXPECT_TRUE(Take(game, 1).empty());
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetJoinAnswer});
  EXPECT_EQ(game[2].session.LastJoinAnswer().playerCount, 3);
  // One that did come to all is not taken, even by a machine without a seat.
  game[2].session.m_ownSlot = 0;
  SendRaw(game, 0, Make([&](auto b) { return EncodeJoinAnswer(a, b); }));
  EXPECT_TRUE(Take(game, 2).empty());
  EXPECT_EQ(game[2].session.m_ownSlot, 0);
}

TEST_F(NetSessionTest, FramesCountOnlyFromSeatedPlayersAndOnlyForTheCurrentNumber) {
  NetGame game(2);
  game.Form();
  auto& host = game[0];
  NetInputFrame f;
  f.frame = 0;
  f.input = testsupport::ScriptedInput(5, 5);
  plat::DPID strangerId = 0;
  auto stranger = Stranger(game, &strangerId);
  auto bytes = Make([&](auto b) { return EncodeInputFrame(kNetInputFrame, f, b); });
  stranger->Send(strangerId, 0, true, bytes);
  // Cleared so that only messages taken from here on can set it. The stranger's frame is well
  // formed, yet it is neither reported nor counted as a sign of life, because its sender has no
  // seat.
  host.session.m_heard.fill(0);
  EXPECT_TRUE(Take(game, 0).empty());
  EXPECT_EQ(host.session.m_heard[1], 0);

  // Frame 3 while the host is at frame 0: the message shows that seat 1 is alive, so m_heard is
  // set, but its input must not be stored for the current frame.
  f.frame = 3;
  SendRaw(game, 1, Make([&](auto b) { return EncodeInputFrame(kNetInputFrame, f, b); }));
  EXPECT_EQ(Take(game, 0), std::vector<int>{kNetInputFrame});
  EXPECT_EQ(host.session.m_heard[1], 1);
  EXPECT_EQ(host.session.m_frameDone[1], 0);
  EXPECT_EQ(host.inputs[1], InputBytes{});

  f.frame = 0;
  // A resent frame counts just like a first one when its number is the current one.
  SendRaw(game, 1, Make([&](auto b) { return EncodeInputFrame(kNetResentFrame, f, b); }));
  EXPECT_EQ(Take(game, 0), std::vector<int>{kNetResentFrame});
  EXPECT_EQ(host.session.m_frameDone[1], 1);
  EXPECT_EQ(host.inputs[1], testsupport::ScriptedInput(5, 5));
}

TEST_F(NetSessionTest, ASetupIsTakenOnlyFromTheHost) {
  NetGame game(3);
  game.Form();
  NetSetup fake;
  fake.ids = {game[2].session.m_ownId, 0, 0, 0};
  fake.hostId = game[2].session.m_ownId;
  fake.playerCount = 1;
  for (auto& r : fake.players) r = MakePlayerRecord("EVIL", 0, 0, true);
  auto bytes = Make([&](auto b) { return EncodeSetup(fake, b); });
  auto idsBefore = game[1].session.m_ids;
  SendRaw(game, 2, bytes);
  EXPECT_TRUE(Take(game, 1).empty());
  EXPECT_EQ(game[1].session.m_ids, idsBefore);
  // The host itself takes none, not even one naming it.
  EXPECT_EQ(Take(game, 0), std::vector<int>{kNetSetup});
  // The host does report the message's type, unlike seat 1, so only the unchanged ids and records
  // show that it was not taken.
  EXPECT_EQ(game[0].session.m_ids, idsBefore);
  EXPECT_EQ(game[0].players[1], game[1].players[1]);
}

TEST_F(NetSessionTest, ChatTextsComeFromTheirRealSender) {
  NetGame game(3);
  game.Form();
  game[2].session.SendText(0, 0, "I AM THE HOST");  // a value naming another seat
  game[1].session.SendText(0, 1, "HELLO");
  game[0].session.SendText(2, 0, "ONLY FOR TWO");
  Take(game, 0);
  Take(game, 1);
  Take(game, 2);
  int value = -1;
  char text[40];
  // Texts are kept by seat and scanned from the lowest, so seat 1 comes first although seat 2 sent
  // earlier. The return value is the sender's seat, and each text is given out once, after which
  // -1 means none is left.
  EXPECT_EQ(game[0].session.GetNextText(&value, text), 1);
  EXPECT_STREQ(text, "HELLO");
  EXPECT_EQ(game[0].session.GetNextText(&value, text), 2);
  EXPECT_EQ(value, 2);
  EXPECT_STREQ(text, "I AM THE HOST");
  EXPECT_EQ(game[0].session.GetNextText(&value, text), -1);
  EXPECT_EQ(game[1].session.GetNextText(&value, text), 2);
  EXPECT_EQ(game[1].session.GetNextText(&value, text), -1);  // the text for two did not come here
  EXPECT_EQ(game[2].session.GetNextText(&value, text), 0);
  EXPECT_STREQ(text, "ONLY FOR TWO");
  // An own text is never returned.
  game[0].session.m_texts[0].value = 0;
  EXPECT_EQ(game[0].session.GetNextText(&value, text), -1);
}

TEST_F(NetSessionTest, MalformedMessagesFromAPeerAreDropped) {
  NetGame game(2);
  game.Form();
  auto& host = game[0];
  auto before = host.players;
  auto heardBefore = host.session.m_heard;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  PlayerRecordBytes badName = MakePlayerRecord("X", 1, 1, true);
  // Bytes 4 to 14 are the whole name, so filling them leaves no terminator. Byte 15 is separate,
  // the one a drop clears, and stays as it was.
  std::fill(badName.begin() + 4, badName.begin() + 15, 'Z');
  // Removes the last byte while the size in the header keeps its old value, so the message claims
  // one byte more than it has.
  auto cut = [](Bytes b) {
    b.pop_back();
    return b;
  };
  const Case cases[] = {
      {"short frame", cut(Make([](auto b) { return EncodeInputFrame(kNetInputFrame, {}, b); }))},
      {"short record", cut(Make([](auto b) { return EncodePlayerRecord(MakePlayerRecord("A", 1, 1, true), b); }))},
      {"record with an unterminated name", Make([&](auto b) { return EncodePlayerRecord(badName, b); })},
      {"record of character 7", Make([](auto b) { return EncodePlayerRecord(MakePlayerRecord("A", 1, 7, true), b); })},
      {"chat of seat 9", Make([](auto b) {
         return EncodeChatText({9, "HI"}, b);
       })},
      {"resend request for slot 17", Make([](auto b) { return EncodeResendRequest(0, 17, b); })},
      {"short drop", cut(Make([](auto b) {
         return EncodeDrop(NetDrop{1, {}}, b);
       }))},
      {"selection with code -7", Make([](auto b) {
         return EncodeSelection({"A", 1, -7}, b);
       })},
      {"unknown type", Bytes{99, 0, 4, 0}},
      {"type 0", Bytes{0, 0, 4, 0, 1, 2, 3}},
      {"three bytes", Bytes{17, 0, 32}},
      {"larger than the buffer", Bytes(600, 36)},
  };
  for (const Case& c : cases) {
    SendRaw(game, 1, c.bytes);
    EXPECT_TRUE(Take(game, 0).empty()) << c.what;
  }
  EXPECT_EQ(host.players, before);
  EXPECT_EQ(host.session.m_heard, heardBefore);
  int value;
  char text[40];
  EXPECT_EQ(host.session.GetNextText(&value, text), -1);
  EXPECT_EQ(host.session.CountPlayers(), 2);
}

TEST_F(NetSessionTest, OnlyFramesAndResendRequestsMayBeLost) {
  NetGame game(2);
  game.Form();
  game.network.SetLoss(1.0);
  auto& host = game[0].session;
  host.SendText(0, 0, "HI");
  host.ExchangeSetup(0);
  host.SendInputFrame(0);
  host.SendInputFrame(1);  // an event's last frame
  EncodeResendRequest(0, 1, host.m_msg);
  host.Send(kNetResendRequest, 0);
  EncodePlayerRecord(MakePlayerRecord("HOST", 2, 0, true), host.m_msg);
  host.Send(kNetPlayerRecord, 0);
  host.SendLeaving();
  // Seven messages were sent and five arrive. With a loss of 1.0 the plain frame and the resend
  // request are gone; the frame that did arrive is the one sent with 1, as an event's last.
  EXPECT_EQ(Take(game, 1), (std::vector<int>{kNetChatText, kNetSetup, kNetInputFrame, kNetPlayerRecord, kNetLeaving}));
}

TEST_F(NetSessionTest, ReceiveNeverWaits) {
  NetGame game(2);
  game.Form();
  EXPECT_EQ(game[1].session.Receive(kNetSetup), 0);  // nothing on its way
  game[0].session.SendText(0, 0, "A");
  game[0].session.ExchangeSetup(0);
  plat::AdvanceFakeClock(1);
  EXPECT_EQ(game[1].session.Receive(kNetSetup), kNetSetup);  // handles the text on the way
  int value;
  char text[40];
  EXPECT_EQ(game[1].session.GetNextText(&value, text), 0);

  NetMachine alone;
  EXPECT_EQ(alone.session.Receive(0), 0);
  // Returning the wanted type without a connection lets a loop that waits for it come to an end,
  // while Receive(0) keeps its meaning of nothing received.
  EXPECT_EQ(alone.session.Receive(kNetSetup), kNetSetup);  // not connected: the wanted type
}

TEST_F(NetSessionTest, ALeaveBelowTheTopSeatKeepsTheTopSeatInTheScans) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  game[1].session.SendLeaving();
  game[1].session.Close();
  auto& host = game[0].session;
  Take(game, 0);
  Take(game, 2);
  EXPECT_EQ(host.m_ids[1], 0u);
  // m_playerCount is the limit of the seat scans, one above the top taken seat, not the number of
  // players. With seats 0 and 2 taken it stays 3 while CountPlayers gives 2; a limit of 2 would
  // leave seat 2 out.
  EXPECT_EQ(host.m_playerCount, 3);
  EXPECT_EQ(host.CountPlayers(), 2);
  // The two left go on in step, seat 2 waited for like any other.
  auto run = testsupport::RunLockstep(game, 8, {1});
  ASSERT_TRUE(run.finished);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(run.history[0][static_cast<std::size_t>(f)][2], testsupport::ScriptedInput(2, f));
    EXPECT_EQ(run.history[2][static_cast<std::size_t>(f)][0], testsupport::ScriptedInput(0, f));
  }
  // When the top seat goes too, the scans shrink to the seats left.
  testsupport::SendFrames(game, {0, 2});
  game[2].session.Close();
  Take(game, 0);
  // Seat 1 was already empty, so the limit falls from 3 straight to 1 and not to 2.
  EXPECT_EQ(host.m_playerCount, 1);
}

TEST_F(NetSessionTest, WhenTheHostGoesEveryMachineLearnsTheNewOne) {
  NetGame game(3);
  game.Form();
  game[0].session.Close();  // no leaving message: only the session's notices
  EXPECT_EQ(Take(game, 1), std::vector<int>{kNetLeaving});
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetLeaving});
  EXPECT_EQ(game[1].session.m_isHost, 1);
  EXPECT_EQ(game[1].session.m_hostId, game[1].session.m_ownId);
  EXPECT_EQ(game[2].session.m_isHost, 0);
  // Both machines arrive at the same successor without a message about it: the next taken seat
  // after the host's, which is 1.
  EXPECT_EQ(game[2].session.m_hostId, game[1].session.m_ownId);
  EXPECT_EQ(game[2].session.m_ids[0], 0u);
}

TEST_F(NetSessionTest, TheMachineThatStoodInForTheHostIsHostWhenItGoes) {
  NetGame game(4);
  game.Form();
  const auto ids = game[0].session.m_ids;
  // The session named seat 3 host; seat 0, the first after it, stands in.
  for (int k = 0; k < 4; ++k) {
    // Id and flag are changed together on all four, so the machines agree on the host before it
    // leaves. The search for the next one then has to wrap from seat 3 to seat 0.
    game[k].session.m_hostId = ids[3];
    game[k].session.m_isHost = k == 3;
  }
  game[3].session.SendLeaving();
  game[3].session.Close();
  for (int k : {0, 1, 2}) {
    Take(game, k);
    EXPECT_EQ(game[k].session.m_hostId, ids[0]) << k;
    EXPECT_EQ(game[k].session.m_isHost, k == 0) << k;
  }
}

TEST_F(NetSessionTest, DropsAndQuestionsAboutDepartedSeatsComeOnlyFromTheHostOrItsSuccessor) {
  NetGame game(4);
  game.Form();
  const auto ids = game[0].session.m_ids;
  auto drop = [&](std::uint32_t id) { return Make([&](auto b) { return EncodeDrop(NetDrop{id, {}}, b); }); };
  auto ask = [&](std::uint32_t id) { return Make([&](auto b) { return EncodeDepartureQuery(id, b); }); };
  // Seat 3 is neither: its drops and questions change nothing anywhere,
  // and are not answered.
  SendRaw(game, 3, drop(ids[2]));
  SendRaw(game, 3, ask(ids[1]));
  SendRaw(game, 3, ask(ids[2]));
  for (int k : {0, 1, 2}) {
    EXPECT_TRUE(Take(game, k).empty()) << k;
    EXPECT_EQ(game[k].session.m_ids, ids) << k;
    EXPECT_EQ(game[k].session.m_connected, 2) << k;
  }
  EXPECT_TRUE(Take(game, 3).empty());
  // The host's drop: the player goes, the host stays host, the machine it
  // names leaves the game.
  SendRaw(game, 0, drop(ids[2]));
  EXPECT_EQ(Take(game, 1), std::vector<int>{kNetDrop});
  EXPECT_EQ(game[1].session.m_ids[2], 0u);
  // The record stays, but byte 15 is cleared, which hands the seat to the computer.
  EXPECT_EQ(game[1].players[2][15], 0);
  EXPECT_EQ(game[1].session.m_hostId, ids[0]);
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetDrop});
  EXPECT_EQ(game[2].session.m_connected, 0);
  EXPECT_EQ(game[2].playMode, 0);
  // The successor drops the host: the host's seat goes, the successor is host.
  Take(game, 3);
  // Seat 3 has just been emptied of the host's drop, so the one reported next is this one. The
  // successor's word against the host counts even while the host is still in the session and
  // seated.
  SendRaw(game, 1, drop(ids[0]));
  EXPECT_EQ(Take(game, 3), std::vector<int>{kNetDrop});
  EXPECT_EQ(game[3].session.m_ids[0], 0u);
  EXPECT_EQ(game[3].session.m_hostId, ids[1]);
}

TEST_F(NetSessionTest, ALeaveOfAPlayerWithoutASeatChangesNothing) {
  NetGame game(2);
  game.Form();
  plat::DPID strangerId = 0;
  auto stranger = Stranger(game, &strangerId);
  int joined = game[0].session.m_joinedCount;
  stranger->Close();
  EXPECT_TRUE(Take(game, 0).empty());
  EXPECT_EQ(game[0].session.m_joinedCount, joined);
  EXPECT_EQ(game[0].session.m_playerCount, 2);
}

TEST_F(NetSessionTest, StateBytes) {
  NetMachine alone;
  alone.session.m_playerState[0][2] = 5;
  alone.session.m_playerState[1][2] = 6;
  EXPECT_TRUE(alone.session.AllPlayersState(2, 5));  // without a session only seat 0 counts
  EXPECT_FALSE(alone.session.AnyPlayerState(2, 6));

  NetGame game(3);
  game.Form();
  auto& s = game[0].session;
  // Clears the id to make seat 1 an empty seat. Its state is then set to 0 while the others have
  // 1, so a scan that looked at it would make AllPlayersState fail and AnyPlayerState succeed, the
  // opposite of what is expected.
  s.m_ids[1] = 0;
  for (int k = 0; k < 4; ++k) s.m_playerState[static_cast<std::size_t>(k)][4] = 1;
  s.m_playerState[1][4] = 0;
  EXPECT_TRUE(s.AllPlayersState(4, 1));  // the empty seat is not asked
  EXPECT_FALSE(s.AnyPlayerState(4, 0));
  // A frame carries eight state bytes, 0 to 7, so 8 is just past the last and must give false.
  EXPECT_FALSE(s.AllPlayersState(8, 1));
}

TEST_F(NetSessionTest, FailuresReleaseTheSessionObject) {
  plat::CMemoryNetwork network;
  NetMachine m;
  m.session.SetDirectPlay(network.NewMachine());
  // The session is made on the object directly, so the CreateSession below is the second on it and
  // fails. The failure lets go of the object, and CreatePlayer then finds none.
  ASSERT_EQ(m.session.DirectPlay()->CreateSession(CNetSession::kApplication, "X", 4), plat::DP_OK);
  EXPECT_EQ(m.session.CreateSession("AGAIN"), plat::DPERR_ALREADYINITIALIZED);
  EXPECT_EQ(m.session.DirectPlay(), nullptr);
  EXPECT_EQ(m.session.CreatePlayer("P"), plat::DPERR_INVALIDOBJECT);
  EXPECT_EQ(m.session.m_connected, 0);
}

TEST_F(NetSessionTest, AClientWaitsForTheStartingSetupBehindAPage) {
  NetGame game(2);
  game.Form();
  auto& client = game[1];
  game[0].players[1] = MakePlayerRecord("NEW NAME", 4, 1, true);
  game[0].session.ExchangeSetup(1);
  plat::AdvanceFakeClock(1);
  client.session.m_frame = 9;
  client.session.ExchangeSetup(1);  // the setup is there: no page
  EXPECT_TRUE(client.shown.empty());
  EXPECT_EQ(client.players[1], game[0].players[1]);
  EXPECT_EQ(client.session.m_frame, 0);

  // Nothing there: the page, which an activation only redraws and Escape ends.
  client.pendingActivation = true;
  client.PressEscape();
  client.session.ExchangeSetup(1);
  // Shown once on entry and once more for the activation, but it is one page, so one screen is
  // ended. Leaving with Escape also ends the connection and the play mode.
  EXPECT_EQ(client.shown, (std::vector<std::string>{"Initializing...", "Initializing..."}));
  EXPECT_EQ(client.screensEnded, 1);
  EXPECT_EQ(client.session.m_connected, 0);
  EXPECT_EQ(client.playMode, 0);
}

TEST_F(NetSessionTest, TheSessionReadsTheLocalControlsIntoItsSeatsRecord) {
  CNetSession s;  // the hooks of the game itself
  CControls map;
  map.Bind(kActionRight, 'D', nullptr);
  s.m_controls = &map;
  s.m_ownSlot = 2;
  // Key state and press counts are global, so they are cleared before and again at the end;
  // otherwise keys from another test could change the bytes.
  ClearKeysDown();
  ClearKeyPressCounts();
  RecordKeyDown('D', false);
  EXPECT_EQ(s.SendInputFrame(0), kNetNotConnected);
  // 0x80 stands for the held key and the 1 for the press recorded since the counts were cleared,
  // together 0x81. The controls are read even though the send itself fails for want of a
  // connection.
  EXPECT_EQ(gInputs[2][kInputRight], 0x81);
  EXPECT_EQ(s.SendInputFrame(0), kNetNotConnected);
  EXPECT_EQ(gInputs[2][kInputRight], 0x80);  // held, the press counted once
  // With m_resetControls at 0 a send leaves the press count alone, so the second of two sends
  // still sees the press.
  s.m_resetControls = 0;
  RecordKeyUp('D');
  RecordKeyDown('D', false);
  s.SendInputFrame(0);
  s.SendInputFrame(0);
  EXPECT_EQ(gInputs[2][kInputRight], 0x81);  // not reset: the press still counts
  RecordKeyDown(plat::VK_ESCAPE, false);
  EXPECT_TRUE(s.Hooks().IsEscapeDown());
  s.Hooks().ClearKeysDown();
  EXPECT_FALSE(s.Hooks().IsEscapeDown());
  ClearKeyPressCounts();
  gInputs[2].Clear();
}

TEST_F(NetSessionTest, ErrorTexts) {
  CStr text;
  CNetSession::GetDirectPlayErrorText(0, text);
  EXPECT_STREQ(text.Text(), "");
  CNetSession::GetDirectPlayErrorText(plat::DPERR_ACCESSDENIED, text);
  EXPECT_STREQ(text.Text(), "The session is full or an incorrect password was supplied.");
  CNetSession::GetDirectPlayErrorText(plat::DPERR_NOSESSIONS, text);
  EXPECT_STREQ(text.Text(), "There are no existing sessions for this game.");
  CNetSession::GetDirectPlayErrorText(0x12345678, text);
  EXPECT_STREQ(text.Text(), "UNKNOWN ERROR");
}

TEST_F(NetSessionTest, ResetForgetsPlayersButKeepsTheControlsAndTheObject) {
  NetGame game(2);
  game.Form();
  auto& s = game[1].session;
  auto* controls = reinterpret_cast<CControls*>(&game);  // only carried, never used here
  s.m_controls = controls;
  // Moves the clock away from the time the seed was last set, so that an old seed would not match
  // the current tick below. The fake clock stands still after Reset, which makes the comparison
  // exact.
  plat::AdvanceFakeClock(123);
  s.Reset();
  EXPECT_EQ(s.m_controls, controls);
  EXPECT_NE(s.DirectPlay(), nullptr);
  EXPECT_EQ(s.m_connected, 0);
  EXPECT_EQ(s.m_ownSlot, 0);
  EXPECT_EQ(s.m_isHost, 1);
  EXPECT_EQ(s.m_ids, (std::array<std::uint32_t, 4>{}));
  EXPECT_EQ(s.m_seed, plat::GetTickMs());
}

}  // namespace

namespace {

TEST_F(NetSessionTest, AJoinerWithoutASeatYetStaysThroughTheSetupsSentForOthers) {
  NetGame game(3);
  NetMachine& host = game[0];
  // The game is put together by hand instead of with Form, because the test has to stop between a
  // joiner's player being created and its seat.
  host.session.m_isHost = 1;
  ASSERT_EQ(host.session.CreateSession("GAME"), plat::DP_OK);
  ASSERT_EQ(host.session.CreatePlayer("HOST"), plat::DP_OK);
  host.session.m_playerCount = 1;
  host.session.SetSeatsOpen(true);
  for (int k = 1; k < 3; ++k) {
    NetMachine& m = game[k];
    m.session.m_isHost = 0;
    std::vector<plat::SessionDesc> found;
    ASSERT_EQ(m.session.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found), plat::DP_OK);
    ASSERT_EQ(m.session.DirectPlay()->JoinSession(CNetSession::kApplication, found.at(0).instance), plat::DP_OK);
    ASSERT_EQ(m.session.CreatePlayer(k == 1 ? "ONE" : "TWO"), plat::DP_OK);
  }
  // The first joiner is seated; the second's step has not reached the host,
  // which meanwhile sends the records for the first one's steps.
  game[1].session.SendSelection("ONE", 0, -1);
  game.JoinOnHost();
  game.Settle();
  host.session.ExchangeSetup(0);
  game.Settle();
  // The setup it got does not list its id, but with m_ownSlot still 0 it has no seat to lose, so
  // it stays connected.
  EXPECT_EQ(game[2].session.m_connected, 1);
  EXPECT_NE(game[2].session.DirectPlay(), nullptr);

  game[2].session.SendSelection("TWO", 1, -1);
  game.JoinOnHost();
  // Between the welcome and the setup after it the host sits in seat 0, and
  // nowhere else.
  for (int t = 0; t < 50 && game[2].session.m_ownSlot == 0; ++t) {
    if (game[2].session.Receive(0) == kNetJoinAnswer) break;
    plat::AdvanceFakeClock(1);
  }
  EXPECT_EQ(game[2].session.m_ownSlot, 2);
  EXPECT_EQ(game[2].session.m_ids[0], host.session.m_ownId);
  EXPECT_EQ(game[2].session.m_ids[2], 0u);
  game.Settle();
  EXPECT_EQ(game[2].session.m_ids[2], game[2].session.m_ownId);

  // Once seated, a setup without it means it was given up.
  host.session.m_ids[2] = 0;
  // The same omission as before now ends the session, because m_ownSlot is 2: a seated machine
  // left out has lost its seat.
  host.session.ExchangeSetup(0);
  game.Settle();
  EXPECT_EQ(game[2].session.m_connected, 0);
  EXPECT_EQ(game[2].session.DirectPlay(), nullptr);
  EXPECT_EQ(game[1].session.m_connected, 1);
}

}  // namespace

namespace {

// Builds a well-formed setup in which the sender names itself host. The EVIL records differ from
// those of a formed game, so a test can tell whether it was taken.
NetSetup SetupFrom(NetGame& game, int sender, const std::array<std::uint32_t, 4>& ids) {
  NetSetup s;
  s.ids = ids;
  s.hostId = game[sender].session.m_ownId;
  s.playerCount = 3;
  for (auto& r : s.players) r = MakePlayerRecord("EVIL", 0, 0, true);
  return s;
}

TEST_F(NetSessionTest, ASeatedClientCannotPassForTheHost) {
  NetGame game(3);
  game.Form();
  auto& victim = game[1].session;
  const auto ids = victim.m_ids;
  const auto players = game[1].players;
  const std::uint32_t host = victim.m_hostId, seed = victim.m_seed;
  // Seat 2 answers seat 1 as if it were the host, then sends it a setup of its own.
  SendRaw(game, 2, Make([](auto b) { return EncodeJoinAnswer({3, 4, 4, 0xBAD}, b); }), victim.m_ownId);
  SendRaw(game, 2, Make([&](auto b) { return EncodeSetup(SetupFrom(game, 2, {ids[2], 0, 0, 0}), b); }), victim.m_ownId);
  EXPECT_TRUE(Take(game, 1).empty());
  EXPECT_EQ(victim.m_hostId, host);
  EXPECT_EQ(victim.m_ownSlot, 1);
  EXPECT_EQ(victim.m_seed, seed);
  EXPECT_EQ(victim.m_ids, ids);
  EXPECT_EQ(game[1].players, players);
  EXPECT_EQ(victim.m_connected, 2);
}

TEST_F(NetSessionTest, AJoinerWithoutASeatTakesItsAnswerFromTheSessionsHostOnly) {
  NetGame game(2);
  game.Form();
  NetMachine joiner;
  joiner.session.SetDirectPlay(game.network.NewMachine());
  joiner.session.m_isHost = 0;
  std::vector<plat::SessionDesc> found;
  ASSERT_EQ(joiner.session.DirectPlay()->EnumSessions(CNetSession::kApplication, 0, &found), plat::DP_OK);
  ASSERT_EQ(joiner.session.DirectPlay()->JoinSession(CNetSession::kApplication, found.at(0).instance), plat::DP_OK);
  ASSERT_EQ(joiner.session.CreatePlayer("NEW"), plat::DP_OK);
  auto takeAll = [&] {
    std::vector<int> types;
    for (int t = 0; t < 20; ++t, plat::AdvanceFakeClock(1)) {
      while (int type = joiner.session.Receive(0)) types.push_back(type);
    }
    return types;
  };
  auto answer = [](std::uint32_t seed) { return Make([=](auto b) { return EncodeJoinAnswer({2, 3, 3, seed}, b); }); };
  // The two answers differ only in the seed and the sender. Seat 1 is a real player, but not the
  // session's host, so its answer must leave no trace; m_hostId stays 0 until the host's own
  // answer fills it.
  SendRaw(game, 1, answer(0xBAD), joiner.session.m_ownId);
  EXPECT_TRUE(takeAll().empty());
  EXPECT_EQ(joiner.session.m_ownSlot, 0);
  EXPECT_EQ(joiner.session.m_hostId, 0u);
  SendRaw(game, 0, answer(0x600D), joiner.session.m_ownId);
  EXPECT_EQ(takeAll(), std::vector<int>{kNetJoinAnswer});
  EXPECT_EQ(joiner.session.m_ownSlot, 2);
  EXPECT_EQ(joiner.session.m_seed, 0x600Du);
  EXPECT_EQ(joiner.session.m_hostId, game[0].session.m_ownId);
}

TEST_F(NetSessionTest, TheSuccessorsSetupCountsOnlyOnceTheHostIsOut) {
  NetGame game(3);
  game.Form();
  const auto ids = game[2].session.m_ids;
  const auto players = game[2].players;
  auto fromSuccessor = [&](const std::array<std::uint32_t, 4>& seats) {
    SendRaw(game, 1, Make([&](auto b) { return EncodeSetup(SetupFrom(game, 1, seats), b); }));
  };
  // Seat 1 would stand in for the host, but the host is there.
  fromSuccessor({ids[0], ids[1], ids[2], 0});
  // A setup from seat 1 that still lists the host is refused, since seat 1 speaks for the game
  // only when the host is out of it.
  EXPECT_TRUE(Take(game, 2).empty());
  EXPECT_EQ(game[2].players, players);
  EXPECT_EQ(game[2].session.m_hostId, ids[0]);
  Take(game, 0);
  EXPECT_EQ(game[0].players, players);
  EXPECT_EQ(game[0].session.m_isHost, 1);
  // Once the host has left, it is the host.
  game[0].session.SendLeaving();
  game[0].session.Close();
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetLeaving});
  // The same sender and the same kind of message as before, but now seat 0 is empty and seat 1 is
  // the host, so it is taken.
  fromSuccessor({0, ids[1], ids[2], 0});
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetSetup});
  // Taken, but the seat that left stays the computer's whatever it says.
  EXPECT_EQ(game[2].players[0], MakePlayerRecord("EVIL", 0, 0, false));
  EXPECT_EQ(game[2].session.m_hostId, ids[1]);
}

TEST_F(NetSessionTest, InTheGameASetupOnlyDropsSeatsAndChangesNoRecords) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  for (int k : {1, 2}) Take(game, k);
  const auto ids = game[1].session.m_ids;
  // The event has changed a record here when the host's setup from its
  // start barrier comes, dropping seat 2.
  game[1].players[0][40] = 7;
  const auto players = game[1].players;
  // The message carries EVIL records and leaves out seat 2. Past the barrier only the second part
  // may take effect, because the first would overwrite records changed during play.
  SendRaw(game, 0, Make([&](auto b) { return EncodeSetup(SetupFrom(game, 0, {ids[0], ids[1], 0, 0}), b); }));
  EXPECT_EQ(Take(game, 1), std::vector<int>{kNetSetup});
  EXPECT_EQ(game[1].players, players);
  EXPECT_EQ(game[1].session.m_ids, (std::array<std::uint32_t, 4>{ids[0], ids[1], 0, 0}));
  EXPECT_EQ(game[1].session.m_hostId, ids[0]);
  EXPECT_EQ(game[1].session.m_connected, 2);
  // The machine it leaves out leaves the game.
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetSetup});
  EXPECT_EQ(game[2].session.m_connected, 0);
}

TEST_F(NetSessionTest, ASetupThatDropsTheHostMakesTheHostLeave) {
  NetGame game(3);
  game.Form();
  const auto ids = game[2].session.m_ids;
  // What the successor sends when it drops a silent host at the start.
  SendRaw(game, 1, Make([&](auto b) { return EncodeSetup(SetupFrom(game, 1, {0, ids[1], ids[2], 0}), b); }));
  // Seat 1 is not the host yet, but its setup leaves the host out, and that makes seat 2 accept
  // it. A setup from it that kept the host was refused above.
  EXPECT_EQ(Take(game, 2), std::vector<int>{kNetSetup});
  EXPECT_EQ(game[2].session.m_hostId, ids[1]);
  EXPECT_EQ(Take(game, 0), std::vector<int>{kNetSetup});
  EXPECT_EQ(game[0].session.m_connected, 0);
  EXPECT_EQ(game[0].playMode, 0);
}

TEST_F(NetSessionTest, NoOneTakesASeatOnceTheGameHasStarted) {
  NetGame game(2);
  game.Form();
  plat::DPID strangerId = 0;
  auto stranger = Stranger(game, &strangerId);
  const auto ids = game[0].session.m_ids;
  const int joined = game[0].session.m_joinedCount;
  // A valid selection, sent by a player who is really in the session. It is refused for its
  // timing, after the start, and so is not even reported.
  stranger->Send(strangerId, 0, true, Make([](auto b) { return EncodeSelection({"LATE", 1, -1}, b); }));
  EXPECT_TRUE(Take(game, 0).empty());
  EXPECT_EQ(game[0].session.m_ids, ids);
  EXPECT_EQ(game[0].session.m_joinedCount, joined);
}

}  // namespace
