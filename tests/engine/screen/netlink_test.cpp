// The screens' network services on the game's own session, with a second
// machine simulated beside it: the chat line travels both ways, the event
// start and the input frames go through the screen base, a player who
// leaves becomes the computer's, and a skipped event ends after the same
// frame on both machines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/phase.h"
#include "input/keyboard.h"
#include "net/netsession.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "support/game_fixture.h"
#include "support/game_peer.h"

namespace {

using testsupport::GameNetwork;
using testsupport::NetMachine;
using testsupport::ScriptedInput;

// An event screen of the usual shape, without pictures: the lockstep steps
// around a simulation that only counts its frames. A Tick can be told to
// end before it sends its inputs, as one whose frame is not due yet.
class LockstepScreen : public CScreen {
 public:
  LockstepScreen() : CScreen(1) { SyncEventStart(); }
  ~LockstepScreen() override { Destroy(); }
  int Tick() override {
    PollChat();
    if (skipNextFrame) {
      skipNextFrame = false;
      return 0;
    }
    lastReceive = ReceiveInputs();
    if (NetEndFlag(lastReceive)) return 1;
    inputs.push_back({gInputs[0].bytes, gInputs[1].bytes});
    ++simulated;
    ++s_frames;
    SendInputs();
    return 0;
  }
  int simulated = 0;
  static inline int s_frames = 0;  // simulated by every screen of the kind, deleted ones too
  int lastReceive = 0;
  bool skipNextFrame = false;
  std::vector<std::array<std::array<std::uint8_t, kInputRecordSize>, 2>> inputs;
};

class NetLinkTest : public testsupport::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    net = std::make_unique<GameNetwork>();
    gPlayMode = kPlayNetwork;
    SetPlayerName(gPlayers[0], "HOST");
    gPlayers[0].human = 1;
    net->HostGame();
    peer = &net->AddPeer("PEER");
    net->SeatPeer(*peer);
    peer->players[1] = testsupport::MakePlayerRecord("PEER", 3, 2, true);
    peer->session.m_connected = 2;
    gNetSession.m_connected = 2;
  }
  void TearDown() override {
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
    net.reset();
    GameTest::TearDown();
  }

  // The event's start on both machines: the peer reaches the barrier
  // first, the game's screen is made, then the peer passes and sends frame 0.
  LockstepScreen* StartEvent() {
    peer->session.BeginWaitForAllPlayers(1);
    gPhase = kPhaseEvent;
    auto* screen = new LockstepScreen;
    gCurrentScreen = screen;
    for (int t = 0; t < 2000 && peer->session.PollWaitForAllPlayers() >= 0; ++t) plat::AdvanceFakeClock(1);
    peer->session.SendInputFrame(0);
    return screen;
  }
  // The peer's wait for the frame the game sent; its result.
  int PeerWaits() {
    peer->session.BeginReceiveInputFrames();
    int result = 0;
    for (int t = 0; t < 5000; ++t) {
      if (peer->session.PollReceiveInputFrames(&result) < 0) return result;
      plat::AdvanceFakeClock(1);
    }
    ADD_FAILURE() << "the peer's wait did not end";
    return result;
  }

  std::unique_ptr<GameNetwork> net;
  NetMachine* peer = nullptr;
};

TEST_F(NetLinkTest, TheEventStartExchangesTheRecordsAndTheFramesCarryBothMachinesInputs) {
  LockstepScreen* screen = StartEvent();
  // The peer's record came with its barrier message, the game's went to it.
  EXPECT_STREQ(gPlayers[1].name, "PEER");
  EXPECT_EQ(gPlayers[1].character, 2);
  EXPECT_EQ(PlayerRecordName(peer->players[0]), "HOST");
  EXPECT_EQ(NetFrameNumber(), 0);
  peer->script = [](int frame) { return ScriptedInput(1, frame); };
  for (int f = 0; f < 5; ++f) {
    ASSERT_EQ(screen->Tick(), 0);
    EXPECT_EQ(PeerWaits(), 0);
    peer->session.SendInputFrame(0);
  }
  ASSERT_EQ(screen->simulated, 5);
  for (int f = 1; f < 5; ++f) {
    const InputBytes theirs = ScriptedInput(1, f);
    EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), screen->inputs[static_cast<std::size_t>(f)][1].begin())) << f;
  }
  EXPECT_EQ(NetFrameNumber(), 5);
}

// A peer's record of any numbers arrives inside the ranges the game gives
// each field.
TEST_F(NetLinkTest, APeersRecordArrivesInsideTheRecordsRanges) {
  auto put = [&](int at, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
      peer->players[1][static_cast<std::size_t>(at + k)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
  };
  put(40, INT32_MAX);  // energy
  put(44, INT32_MIN);  // Strength
  put(52, 5000);       // Endurance
  peer->players[1][15] = 9;
  StartEvent();
  EXPECT_STREQ(gPlayers[1].name, "PEER");
  EXPECT_EQ(gPlayers[1].energy, kEnergyRange.high);
  EXPECT_EQ(gPlayers[1].strength, 0);
  EXPECT_EQ(gPlayers[1].endurance, 100);
  EXPECT_EQ(gPlayers[1].human, 1);
}

TEST_F(NetLinkTest, TheChatLineTravelsBothWaysUnderTheSendersName) {
  LockstepScreen* screen = StartEvent();
  RecordKeyDown(plat::VK_RETURN, false);
  screen->PollChat();
  for (const char c : std::string("hello\r")) RecordTypedChar(c);
  screen->PollChat();
  net->Settle();
  int value = -1;
  char text[kChatTextBytes] = {};
  EXPECT_EQ(peer->session.GetNextText(&value, text), 0);
  EXPECT_EQ(value, 0);
  EXPECT_STREQ(text, "HELLO");

  ASSERT_EQ(screen->Tick(), 0);
  PeerWaits();
  peer->session.SendText(0, 3, "HI THERE");  // it claims to be seat 3
  peer->session.SendInputFrame(0);
  ASSERT_EQ(screen->Tick(), 0);  // the frame wait takes the text in on the way
  screen->PollChat();
  EXPECT_STREQ(screen->m_messages[0].text.Text(), "PEER: HI THERE");
}

TEST_F(NetLinkTest, APlayerWhoLeavesIsNamedAndPlaysOnAsTheComputer) {
  LockstepScreen* screen = StartEvent();
  ASSERT_EQ(gPlayers[1].human, 1);
  ASSERT_EQ(screen->Tick(), 0);  // frame 0, sent before it went
  EXPECT_EQ(screen->lastReceive, 0);
  peer->session.SendLeaving();
  peer->session.Close();
  ASSERT_EQ(screen->Tick(), 0);
  EXPECT_EQ(NetLeftSeat(screen->lastReceive), 1);
  EXPECT_FALSE(NetEndFlag(screen->lastReceive));
  EXPECT_STREQ(screen->m_messages[0].text.Text(), "PEER has left the game.");
  EXPECT_EQ(gPlayers[1].human, 0);
  // Alone now: the game goes on for one machine.
  EXPECT_EQ(gPlayMode, kPlayAlone);
  EXPECT_FALSE(NetIsConnected());
  EXPECT_EQ(screen->Tick(), 0);
  EXPECT_EQ(screen->lastReceive, kNetNotConnected);
}

TEST_F(NetLinkTest, ALeaveBetweenEventsIsSeenAtTheNextStartAndTheSeatIsTheComputers) {
  // Three machines: the third leaves while the others are between events.
  NetMachine& third = net->AddPeer("THIRD");
  net->SeatPeer(third);
  third.session.m_connected = 2;
  ASSERT_EQ(gNetSession.CountPlayers(), 3);
  gPlayers[2].human = 1;
  gNetSession.ExchangeSetup(0);
  net->Settle();
  third.session.SendLeaving();
  third.session.Close();
  LockstepScreen* screen = StartEvent();
  EXPECT_EQ(gNetSession.CountPlayers(), 2);
  // The computer's from the event's first frame, on both machines.
  ASSERT_EQ(screen->Tick(), 0);
  EXPECT_EQ(gPlayers[2].human, 0);
  EXPECT_EQ(NetLeftSeat(screen->lastReceive), 2);
  EXPECT_EQ(NetLeftSeat(PeerWaits()), 2);
  EXPECT_EQ(peer->players[2][15], 0);
}

TEST_F(NetLinkTest, ASkippedEventEndsAfterTheSameFrameOnBothMachines) {
  LockstepScreen* screen = StartEvent();
  LockstepScreen::s_frames = 0;
  for (int f = 0; f < 3; ++f) {
    ASSERT_EQ(screen->Tick(), 0);
    ASSERT_EQ(PeerWaits(), 0);
    peer->session.SendInputFrame(0);
  }
  // "SKIP EVENT" typed here while this frame is not due: the event waits
  // for a frame to carry the end.
  screen->m_typedLine = "SKIP EVENT";
  screen->skipNextFrame = true;
  GameTick();
  ASSERT_EQ(gCurrentScreen, screen);
  EXPECT_FALSE(NetEventEndSent());
  GameTick();
  // The frame after the game's last one went out with the end flag; the
  // game is at its results, having simulated frames 0 to 3; so does the peer,
  // which ends before simulating frame 4.
  EXPECT_EQ(gPhase, kPhaseResults);
  EXPECT_EQ(LockstepScreen::s_frames, 4);
  EXPECT_EQ(PeerWaits(), 0);  // frame 3
  peer->session.SendInputFrame(0);
  EXPECT_TRUE(NetEndFlag(PeerWaits()));
}

}  // namespace
