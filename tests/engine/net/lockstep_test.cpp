#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing.h"
#include "support/net_machine.h"

namespace {

using testsupport::NetGame;
using testsupport::RunLockstep;
using testsupport::ScriptedInput;
using testsupport::SendFrames;

class LockstepTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::SetFakeClock(true); }
  void TearDown() override { plat::SetFakeClock(false); }

  // Every machine kept the same records for every frame, and each seat's
  // record is what its machine read from its controls for that frame.
  static void ExpectSameHistories(const testsupport::LockstepRun& run, const std::vector<int>& machines, int frames,
                                  int firstFrame = 0) {
    for (int m : machines) {
      const auto& h = run.history[static_cast<std::size_t>(m)];
      ASSERT_GE(static_cast<int>(h.size()), frames) << "machine " << m;
      for (int f = 0; f < frames; ++f) {
        for (int seat : machines) {
          EXPECT_EQ(h[static_cast<std::size_t>(f)][static_cast<std::size_t>(seat)], ScriptedInput(seat, firstFrame + f))
              << "machine " << m << " frame " << f << " seat " << seat;
        }
      }
    }
  }

  // The game formed, through its start barrier and three frames: every
  // machine at the same frame, not yet sent.
  static void Start(NetGame& game) {
    game.Form();
    ASSERT_TRUE(game.Barrier());
    ASSERT_TRUE(RunLockstep(game, 3).finished);
  }

  // The next input frame from one machine to each of the others listed is lost.
  static void LoseNextFrame(NetGame& game, int from, std::vector<int> to) {
    const int count = static_cast<int>(to.size());
    game.network.DropNext(
        [from, to = std::move(to)](int f, int t, std::span<const std::uint8_t> d) {
          return f == from && d[0] == kNetInputFrame && std::find(to.begin(), to.end(), t) != to.end();
        },
        count);
  }

  // The survivors played the same records, the gone seat's own input for
  // the run's first frame (`frame`) and the computer from the next on.
  static void ExpectPlayedThenComputer(const testsupport::LockstepRun& run, const std::vector<int>& survivors, int seat,
                                       int frame, int frames) {
    const auto gone = static_cast<std::size_t>(seat);
    const auto& reference = run.history[static_cast<std::size_t>(survivors[0])];
    for (int m : survivors) {
      const auto mm = static_cast<std::size_t>(m);
      ASSERT_GE(run.history[mm].size(), static_cast<std::size_t>(frames)) << m;
      EXPECT_EQ(run.history[mm][0][gone], ScriptedInput(seat, frame)) << m;
      for (std::size_t f = 0; f < static_cast<std::size_t>(frames); ++f) {
        EXPECT_EQ(run.history[mm][f], reference[f]) << "machine " << m << " frame " << f;
        EXPECT_EQ(run.humans[mm][f][gone], f == 0 ? 1 : 0) << "machine " << m << " frame " << f;
      }
    }
  }

  // The two survivors play the first frame of the event with the seat the
  // computer's.
  static void ExpectComputerFromTheFirstFrame(NetGame& game, std::array<int, 2> survivors, int gone) {
    SendFrames(game, {survivors[0], survivors[1]});
    auto run = RunLockstep(game, 1, {gone});
    ASSERT_TRUE(run.finished);
    for (int k : survivors)
      EXPECT_EQ(run.humans[static_cast<std::size_t>(k)][0][static_cast<std::size_t>(gone)], 0) << k;
  }

  // Polls the listed machines' barriers for ms milliseconds; whether each is through.
  static std::vector<bool> Poll(NetGame& game, const std::vector<int>& machines, int ms,
                                const std::function<void()>& each = {}) {
    std::vector<bool> done(4, false);
    for (int t = 0; t < ms; ++t) {
      for (int k : machines) {
        if (!done[static_cast<std::size_t>(k)])
          done[static_cast<std::size_t>(k)] = game[k].session.PollWaitForAllPlayers() < 0;
      }
      if (each) each();
      plat::AdvanceFakeClock(1);
    }
    return done;
  }

  // Polls one machine's frame wait until it ends, the fake clock moving on.
  static int WaitAlone(testsupport::NetMachine& m, const std::function<void()>& each = {}, int maxMs = 60000) {
    int result = 0;
    for (int t = 0; t < maxMs; ++t) {
      if (m.session.PollReceiveInputFrames(&result) < 0) return result;
      if (each) each();
      plat::AdvanceFakeClock(1);
    }
    ADD_FAILURE() << "the wait did not end";
    return result;
  }
};

TEST_F(LockstepTest, MachinesEndWithTheSameInputHistories) {
  for (int machines : {2, 3, 4}) {
    NetGame game(machines);
    game.Form();
    ASSERT_TRUE(game.Barrier());
    auto run = RunLockstep(game, 40);
    ASSERT_TRUE(run.finished) << machines;
    std::vector<int> all(static_cast<std::size_t>(machines));
    for (int k = 0; k < machines; ++k) all[static_cast<std::size_t>(k)] = k;
    ExpectSameHistories(run, all, 40);
    for (int k = 0; k < machines; ++k) {
      for (int r : run.results[static_cast<std::size_t>(k)]) EXPECT_EQ(r, 0);
      EXPECT_GE(game[k].session.m_frame, 40);
    }
  }
}

TEST_F(LockstepTest, LossDelayAndReorderingDoNotSplitTheGame) {
  // Heavy loss: requests get lost too, so machines must keep asking.
  for (std::uint32_t seed = 1; seed <= 8; ++seed)
    for (int machines : {2, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << machines << " machines");
      NetGame game(machines, seed * 1000u + static_cast<std::uint32_t>(machines));
      game.Form();
      ASSERT_TRUE(game.Barrier());
      game.network.SetLoss(0.25);
      game.network.SetDelay(0, 30);
      game.network.SetReorder(true);
      auto run = RunLockstep(game, 60);
      ASSERT_TRUE(run.finished);
      std::vector<int> all(static_cast<std::size_t>(machines));
      for (int k = 0; k < machines; ++k) all[static_cast<std::size_t>(k)] = k;
      ExpectSameHistories(run, all, 60);
      EXPECT_GT(game.network.Stats().lost, 0);
    }
}

TEST_F(LockstepTest, ALostFrameIsFetchedByAResendRequest) {
  NetGame game(2);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  int requests = 0, resent = 0;
  bool dropped = false;
  // The host's frame 5 never reaches the other machine; count what follows.
  game.network.DropNext(
      [&](int from, int to, std::span<const std::uint8_t> d) {
        if (d[0] == kNetResendRequest) ++requests;
        if (d[0] == kNetResentFrame) ++resent;
        if (!dropped && from == 0 && to == 1 && d[0] == kNetInputFrame && NetGetI32(d, 4) == 5) {
          dropped = true;
          return true;
        }
        return false;
      },
      1000000);
  auto run = RunLockstep(game, 12);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(dropped);
  EXPECT_GE(requests, 1);
  EXPECT_GE(resent, 1);
  ExpectSameHistories(run, {0, 1}, 12);
}

TEST_F(LockstepTest, AResendRequestForTheFrameBeforeGoesToAllAndTheCurrentToTheRequester) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  // Machine 0 sends frame 1 too, so it keeps frames 0 and 1.
  auto& host = game[0];
  host.session.m_frame = 1;
  EXPECT_EQ(host.session.SendInputFrame(0), kNetFrameSent);
  game.Settle(5);
  host.session.BeginReceiveInputFrames();
  // Machine 1 asks machine 0 (seat 0) for frame 0.
  std::array<std::uint8_t, kNetBufferSize> b{};
  int n = EncodeResendRequest(0, 0, b);
  game[1].session.DirectPlay()->Send(game[1].session.m_ownId, 0, true,
                                     std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
  int result;
  for (int t = 0; t < 5; ++t) {
    host.session.PollReceiveInputFrames(&result);
    plat::AdvanceFakeClock(1);
  }
  auto framesAt = [&](int k) {
    std::vector<std::pair<int, std::int32_t>> got;
    for (int t = 0; t < 10; ++t) {
      plat::SessionMessage m;
      while (game[k].session.DirectPlay()->Receive(&m) == plat::DP_OK) {
        if (m.event == plat::SessionEvent::Data && m.data[0] == kNetResentFrame)
          got.emplace_back(m.to == 0 ? 0 : 1, NetGetI32(m.data, 4));
      }
      plat::AdvanceFakeClock(1);
    }
    return got;
  };
  auto at1 = framesAt(1), at2 = framesAt(2);
  EXPECT_EQ(at1, (std::vector<std::pair<int, std::int32_t>>{{0, 0}, {1, 1}}));
  EXPECT_EQ(at2, (std::vector<std::pair<int, std::int32_t>>{{0, 0}}));
}

TEST_F(LockstepTest, SilentHostIsDroppedByItsSuccessor) {
  NetGame game(2);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  ASSERT_TRUE(RunLockstep(game, 5).finished);
  game.network.SetSilent(0, true);
  SendFrames(game, {0, 1});
  auto& client = game[1];
  client.session.BeginReceiveInputFrames();
  std::uint32_t start = plat::GetTickMs();
  int result = WaitAlone(client, [&] {
    if (client.screenUp && !client.escapeWaiting && !client.escapeDown) client.PressEscape();
  });
  ASSERT_EQ(client.shown.size(), 1u);
  EXPECT_EQ(client.shown[0], "No responce from HOST\nPress Esc to continue");
  // Three requests about two seconds apart come before the screen.
  EXPECT_GE(plat::GetTickMs() - start, 5900u);
  EXPECT_EQ(result, kNetAlone);
  EXPECT_EQ(client.screensEnded, 1);
  EXPECT_EQ(client.session.m_isHost, 1);
  EXPECT_EQ(client.players[0][15], 0);  // the host's competitor plays by computer now
  EXPECT_EQ(client.session.m_ids[0], 0u);
  EXPECT_EQ(client.session.SendInputFrame(0), kNetAlone);
  EXPECT_EQ(client.playMode, 0);
  EXPECT_EQ(client.session.m_connected, 0);
}

TEST_F(LockstepTest, SilentClientSeenByAnotherClientOnlyLetsItLeave) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  ASSERT_TRUE(RunLockstep(game, 3).finished);
  game.network.SetSilent(2, true);
  SendFrames(game, {0, 1, 2});
  auto& client = game[1];
  auto& host = game[0];
  client.session.BeginReceiveInputFrames();
  host.session.BeginReceiveInputFrames();
  int hostResult = 0;
  int result = WaitAlone(client, [&] {
    host.session.PollReceiveInputFrames(&hostResult);
    if (client.screenUp && !client.escapeWaiting && !client.escapeDown) client.PressEscape();
  });
  // (The first page of each is the start barrier's, shown when the first
  // record came before the third.)
  ASSERT_FALSE(client.shown.empty());
  EXPECT_EQ(client.shown.back(), "No responce from P2");
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.back(), "No responce from P2\nPress Esc to continue");
  EXPECT_EQ(result, kNetAlone);
  EXPECT_EQ(client.playMode, 0);
  EXPECT_EQ(client.session.m_connected, 0);
  // Its person plays on in the seat they had, the others by computer for good.
  EXPECT_EQ(client.session.m_ownSlot, 1);
  EXPECT_EQ(client.players[0][15], 0);
  EXPECT_EQ(client.players[1][15], 1);
  EXPECT_EQ(client.players[2][15], 0);
  EXPECT_TRUE(client.session.SeatGone(0) && client.session.SeatGone(2));
  EXPECT_FALSE(client.session.SeatGone(1) || client.session.SeatGone(3));
}

TEST_F(LockstepTest, HostDropsASilentClientAndTheOthersPlayOn) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  ASSERT_TRUE(RunLockstep(game, 3).finished);
  game.network.SetSilent(2, true);
  SendFrames(game, {0, 1, 2});
  auto& host = game[0];
  auto& client = game[1];
  host.session.BeginReceiveInputFrames();
  client.session.BeginReceiveInputFrames();
  int clientResult = -9, clientDone = 0;
  int result = WaitAlone(host, [&] {
    if (!clientDone) clientDone = client.session.PollReceiveInputFrames(&clientResult) < 0;
    if (host.screenUp && !host.escapeWaiting && !host.escapeDown) host.PressEscape();
  });
  for (int t = 0; t < 100 && !clientDone; ++t) {
    clientDone = client.session.PollReceiveInputFrames(&clientResult) < 0;
    plat::AdvanceFakeClock(1);
  }
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(clientDone);
  EXPECT_EQ(clientResult, 0);
  for (auto* m : {&host, &client}) {
    EXPECT_EQ(m->session.m_ids[2], 0u);
    EXPECT_EQ(m->players[2][15], 0);
    EXPECT_EQ(m->session.m_hostId, host.session.m_ownId);
  }
  // The two go on in step.
  SendFrames(game, {0, 1});
  int first = host.session.m_frame;
  auto run = RunLockstep(game, 10, {2});
  ASSERT_TRUE(run.finished);
  ExpectSameHistories(run, {0, 1}, 10, first);
}

TEST_F(LockstepTest, TheEndFlagIsSeenEvenWhenAPlayerLeavesInTheSameFrame) {
  NetGame game(3);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  ASSERT_TRUE(RunLockstep(game, 4).finished);
  // Machine 1 sends its frame and ends the event; machine 2 leaves instead
  // of sending its frame.
  SendFrames(game, {0, 1});
  game[1].session.SendInputFrame(1);
  game[2].session.SendLeaving();
  game[2].session.Close();
  auto& host = game[0];
  host.session.BeginReceiveInputFrames();
  int result = WaitAlone(host);
  // The leave is told at the next event's first frame, where the seat goes
  // to the computer.
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(NetEndFlag(result));
  EXPECT_EQ(host.players[2][15], 1);
  EXPECT_FALSE(NetEndFlag(kNetNotConnected));
  EXPECT_FALSE(NetEndFlag(kNetAlone));
  EXPECT_EQ(NetLeftSeat(1), -1);
}

TEST_F(LockstepTest, AnEndFrameAheadEndsTheEventAfterTheFrameItsSenderPlayed) {
  NetGame game(2);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  ASSERT_TRUE(RunLockstep(game, 3).finished);
  auto& host = game[0];
  auto& client = game[1];
  const int frame = host.session.m_frame;
  // The client's frame is lost on the way; it plays the frame on the host's
  // input, ends the event and sends its end frame, one ahead of the frame
  // the host still waits for.
  SendFrames(game, {0});
  game.network.DropNext([](int, int, std::span<const std::uint8_t> d) { return d[0] == kNetInputFrame; }, 1);
  SendFrames(game, {1});
  client.session.BeginReceiveInputFrames();
  ASSERT_EQ(WaitAlone(client), 0);
  client.session.SendInputFrame(1);
  // The host plays that frame too, on the client's real input, and ends at
  // the wait of the next.
  host.session.BeginReceiveInputFrames();
  EXPECT_EQ(WaitAlone(host), 0);
  EXPECT_EQ(host.session.m_frame, frame + 1);
  EXPECT_EQ(host.inputs[1], ScriptedInput(1, frame));
  host.session.SendInputFrame(0);
  host.session.BeginReceiveInputFrames();
  EXPECT_EQ(WaitAlone(host), 1);
}

// The machine that ends an event does not wait for the frame carrying its
// end, so the others neither hand a seat to the computer at that frame nor
// wait there for what a gone seat plays: the ender, on to the results, does
// not answer.
TEST_F(LockstepTest, AnEndFrameWaitsForNoGoneSeatAndHandsNoSeatToTheComputer) {
  for (const bool word : {true, false}) {
    SCOPED_TRACE(word ? "a leave" : "a machine that vanishes");
    NetGame game(3);
    Start(game);
    auto& host = game[0];
    auto& ender = game[1];
    SendFrames(game, {0, 1, 2});
    if (word) game[2].session.SendLeaving();
    game[2].session.Close();
    ender.session.BeginReceiveInputFrames();
    ASSERT_EQ(WaitAlone(ender), 0);
    ender.session.SendInputFrame(1);
    host.session.BeginReceiveInputFrames();
    ASSERT_EQ(WaitAlone(host), 0);
    host.session.SendInputFrame(0);
    host.session.BeginReceiveInputFrames();
    EXPECT_TRUE(NetEndFlag(WaitAlone(host)));
    EXPECT_EQ(host.players[2][15], ender.players[2][15]);
    // Both hand the seat to the computer at the next event's start.
    for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(0);
    const auto done = Poll(game, {0, 1}, 1000);
    ASSERT_TRUE(done[0] && done[1]);
    ExpectComputerFromTheFirstFrame(game, {0, 1}, 2);
  }
}

TEST_F(LockstepTest, EscapeForASeatThatHasGoneLeavesTheGameWhenNothingElseCan) {
  NetGame game(3);
  Start(game);
  auto& host = game[0];
  auto& ender = game[1];
  // Machine 2's frame reaches machine 1 alone, which plays it and ends the
  // event; machine 2 vanishes, and only machine 1 could tell the host what
  // it played.
  LoseNextFrame(game, 2, {0});
  SendFrames(game, {0, 1, 2});
  game[2].session.Close();
  ender.session.BeginReceiveInputFrames();
  ASSERT_EQ(WaitAlone(ender), 0);
  ender.session.SendInputFrame(1);
  host.session.BeginReceiveInputFrames();
  const int result = WaitAlone(host, [&] {
    if (host.screenUp && !host.escapeWaiting && !host.escapeDown) host.PressEscape();
  });
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.back(), "No responce from P2\nPress Esc to continue");
  EXPECT_EQ(result, kNetAlone);
  EXPECT_EQ(host.session.m_connected, 0);
  EXPECT_EQ(host.playMode, 0);
}

TEST_F(LockstepTest, WithoutASessionTheWaitReturnsAtOnceButKeepsTheStateBytes) {
  testsupport::NetMachine solo;
  solo.session.SetLocalState(1, 7);
  EXPECT_EQ(solo.session.ReceiveInputFrames(), kNetNotConnected);
  EXPECT_EQ(solo.session.GetPlayerState(0, 1), 7);
  EXPECT_TRUE(solo.session.AllPlayersState(1, 7));
  solo.script = [](int) { return ScriptedInput(9, 9); };
  EXPECT_EQ(solo.session.SendInputFrame(0), kNetNotConnected);
  EXPECT_EQ(solo.inputs[0], ScriptedInput(9, 9));  // the controls are read anyway
}

// --- as people play: changes between a send and a wait, machines that go ----

TEST_F(LockstepTest, AStateByteSetBetweenSendAndWaitIsSeenOnTheSameFrameEverywhere) {
  NetGame game(2);
  game.Form();
  ASSERT_TRUE(game.Barrier());
  // Each machine's person acts after its machine sent a frame: the byte
  // goes out with the next one.
  testsupport::LockstepHooks hooks;
  hooks.afterSend = [&](int k, int frame) {
    if (k == 0 && frame == 3) game[0].session.SetLocalState(0, 1);
    if (k == 1 && frame == 6) game[1].session.SetLocalState(5, 1);
  };
  auto run = RunLockstep(game, 10, {}, 600000, hooks);
  ASSERT_TRUE(run.finished);
  for (int m : {0, 1}) {
    for (int f = 0; f < 10; ++f) {
      const auto& state = run.states[static_cast<std::size_t>(m)][static_cast<std::size_t>(f)];
      EXPECT_EQ(state[0][0], f >= 4 ? 1 : 0) << "machine " << m << " frame " << f;
      EXPECT_EQ(state[1][5], f >= 7 ? 1 : 0) << "machine " << m << " frame " << f;
    }
  }
}

TEST_F(LockstepTest, ALeaveWhoseLastFrameReachedOneSurvivorOrNoneIsPlayedAlikeByBoth) {
  for (const std::vector<int>& lacking : {std::vector<int>{1}, std::vector<int>{0, 1}}) {
    SCOPED_TRACE(testing::Message() << lacking.size() << " without the frame");
    NetGame game(3);
    Start(game);
    const int last = game[2].session.m_frame;
    // Machine 2's last frame is lost on its way; then its player leaves.
    LoseNextFrame(game, 2, lacking);
    SendFrames(game, {0, 1, 2});
    game[2].session.SendLeaving();
    game[2].session.Close();
    auto run = RunLockstep(game, 6, {2});
    ASSERT_TRUE(run.finished);
    ExpectPlayedThenComputer(run, {0, 1}, 2, last, 6);
    for (std::size_t m : {0u, 1u}) {
      EXPECT_EQ(NetLeftSeat(run.results[m][1]), 2) << m;
      EXPECT_EQ(run.history[m][5][1], ScriptedInput(1, last + 5)) << m;
      EXPECT_TRUE(game[static_cast<int>(m)].session.SeatGone(2)) << m;
      EXPECT_FALSE(game[static_cast<int>(m)].session.SeatGone(1 - static_cast<int>(m))) << m;
    }
  }
}

TEST_F(LockstepTest, AClientInSeatTwoLeftAloneGetsThroughAStateGate) {
  NetGame game(3);
  Start(game);
  for (int k : {0, 1}) {
    game[k].session.SendLeaving();
    game[k].session.Close();
  }
  auto& client = game[2];
  client.session.SendInputFrame(0);
  client.session.BeginReceiveInputFrames();
  EXPECT_GE(NetLeftSeat(WaitAlone(client)), 0);
  EXPECT_EQ(client.session.SendInputFrame(0), kNetAlone);
  EXPECT_EQ(client.playMode, 0);
  EXPECT_EQ(client.session.m_ownSlot, 2);
  EXPECT_EQ(client.players[0][15], 0);
  EXPECT_EQ(client.players[1][15], 0);
  // An event's gate: every machine's byte 1 must be 1, and this one's is.
  EXPECT_FALSE(client.session.AllPlayersState(1, 1));
  client.session.SetLocalState(1, 1);
  EXPECT_EQ(client.session.ReceiveInputFrames(), kNetNotConnected);
  EXPECT_TRUE(client.session.AllPlayersState(1, 1));
  EXPECT_TRUE(client.session.AnyPlayerState(1, 1));
  EXPECT_FALSE(client.session.AnyPlayerState(1, 0));
}

TEST_F(LockstepTest, InAGameOfTwoTheClientPlaysOnWhenTheHostVanishes) {
  NetGame game(2);
  Start(game);
  game.network.SetKeepAlive(3000);
  game.network.SetSilent(0, true);
  SendFrames(game, {0, 1});
  auto& client = game[1];
  client.session.BeginReceiveInputFrames();
  const int result = WaitAlone(client);
  // The session said the host went: no screen, the seat is the computer's.
  EXPECT_TRUE(client.shown.empty());
  EXPECT_EQ(NetLeftSeat(result), 0);
  EXPECT_EQ(client.players[0][15], 0);
  EXPECT_EQ(client.session.SendInputFrame(0), kNetAlone);
  client.session.SetLocalState(3, 1);
  client.session.ReceiveInputFrames();
  EXPECT_TRUE(client.session.AllPlayersState(3, 1));
}

TEST_F(LockstepTest, AMachineThatVanishesIsPlayedAlikeBySurvivorsHoldingDifferentFramesOfIt) {
  // The machine that goes, the survivor that has its last frame and the one
  // that has not: a client whose frame the deciding host holds, and the
  // host itself, whose frame only the survivor that does not decide holds.
  struct Case {
    int gone, holder, lacker;
  };
  for (const Case c : {Case{2, 0, 1}, Case{0, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "machine " << c.gone << " goes");
    NetGame game(3);
    Start(game);
    game.network.SetKeepAlive(3000);
    const int frame = game[0].session.m_frame;
    LoseNextFrame(game, c.gone, {c.lacker});
    SendFrames(game, {0, 1, 2});
    const std::size_t screens[] = {game[c.holder].shown.size(), game[c.lacker].shown.size()};
    // Silent for good once the holder has played the frame; the session
    // takes it out after the keep-alive.
    testsupport::LockstepHooks hooks;
    hooks.each = [&] {
      if (game[c.holder].session.m_frame > frame) game.network.SetSilent(c.gone, true);
    };
    auto run = RunLockstep(game, 5, {c.gone}, 600000, hooks);
    ASSERT_TRUE(run.finished);
    ExpectPlayedThenComputer(run, {c.holder, c.lacker}, c.gone, frame, 5);
    // The session's notice came well before any screen would.
    EXPECT_EQ(game[c.holder].shown.size(), screens[0]);
    EXPECT_EQ(game[c.lacker].shown.size(), screens[1]);
  }
}

TEST_F(LockstepTest, ADropAfterTheNoResponceScreenPlaysTheFrameASurvivorAlreadyPlayed) {
  NetGame game(3);
  Start(game);
  const int frame = game[0].session.m_frame;
  // Machine 2's frame reaches machine 1 only, which plays it; then machine 2
  // falls silent, and the host drops it from its screen.
  LoseNextFrame(game, 2, {0});
  SendFrames(game, {0, 1, 2});
  auto& host = game[0];
  testsupport::LockstepHooks hooks;
  hooks.each = [&] {
    if (game[1].session.m_frame > frame) game.network.SetSilent(2, true);
    if (host.screenUp && !host.escapeWaiting && !host.escapeDown) host.PressEscape();
  };
  auto run = RunLockstep(game, 5, {2}, 600000, hooks);
  ASSERT_TRUE(run.finished);
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.back(), "No responce from P2\nPress Esc to continue");
  ExpectPlayedThenComputer(run, {1, 0}, 2, frame, 5);
  EXPECT_EQ(game[1].session.m_hostId, host.session.m_ownId);
}

TEST_F(LockstepTest, AFrameOfASeatThatLeftIsAskedForAndAMachineThatKeptItAnswers) {
  NetGame game(3);
  Start(game);
  const int frame = game[0].session.m_frame;
  // Machine 2's frame reaches the host only; machine 2 goes without a word,
  // and a decision that carries none of its frames reaches machine 1 first.
  LoseNextFrame(game, 2, {1});
  SendFrames(game, {0, 1, 2});
  const std::uint32_t gone = game[2].session.m_ownId;
  game[2].session.Close();
  std::array<std::uint8_t, kNetBufferSize> b{};
  const int n = EncodeDrop(NetDrop{gone, {game[0].session.m_eventNumber, frame, 0, {}}}, b);
  game[0].session.DirectPlay()->Send(game[0].session.m_ownId, game[1].session.m_ownId, true,
                                     std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
  auto run = RunLockstep(game, 3, {2});
  ASSERT_TRUE(run.finished);
  ExpectPlayedThenComputer(run, {0, 1}, 2, frame, 3);
}

TEST_F(LockstepTest, ADecisionThatReachedSomeSurvivorsOnlyReachesTheRestFromTheNextHost) {
  NetGame game(4);
  Start(game);
  const int frame = game[0].session.m_frame;
  SendFrames(game, {0, 1, 2, 3});
  // Machine 3 vanishes; the host decides what it played, tells machine 1
  // only and goes before it tells machine 2.
  game[3].session.Close();
  std::array<std::uint8_t, kNetBufferSize> b{};
  const NetFrameRecord played{0, {}, ScriptedInput(3, frame)};
  const int n =
      EncodeDrop(NetDrop{game[3].session.m_ownId, {game[0].session.m_eventNumber, frame, 1, {played, {}}}}, b);
  game[0].session.DirectPlay()->Send(game[0].session.m_ownId, game[1].session.m_ownId, true,
                                     std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
  game[0].session.Close();
  const std::size_t pages[] = {game[1].shown.size(), game[2].shown.size()};
  auto run = RunLockstep(game, 4, {0, 3});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(game[1].shown.size(), pages[0]);
  EXPECT_EQ(game[2].shown.size(), pages[1]);
  for (std::size_t f = 0; f < 4; ++f) {
    EXPECT_EQ(run.history[1][f], run.history[2][f]) << f;
    EXPECT_EQ(run.humans[1][f], run.humans[2][f]) << f;
    EXPECT_EQ(run.humans[2][f][3], f == 0 ? 1 : 0) << f;
  }
  EXPECT_EQ(run.history[2][0][3], ScriptedInput(3, frame));
}

TEST_F(LockstepTest, AFloodOfRequestsForAGoneSeatGetsTheDecisionOnceASecond) {
  NetGame game(3);
  Start(game);
  auto& host = game[0];
  auto& peer = game[1];
  SendFrames(game, {0, 2});
  game[2].session.SendLeaving();
  game[2].session.Close();
  host.session.BeginReceiveInputFrames();
  int result = 0;
  int decisions = 0;
  for (int t = 0; t < 1500; ++t) {
    std::array<std::uint8_t, kNetBufferSize> b{};
    const int n = EncodeResendRequest(host.session.m_frame, 2, b);
    peer.session.DirectPlay()->Send(peer.session.m_ownId, 0, false,
                                    std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
    ASSERT_GE(host.session.PollReceiveInputFrames(&result), 0);
    plat::SessionMessage m;
    while (peer.session.DirectPlay()->Receive(&m) == plat::DP_OK) {
      if (m.event == plat::SessionEvent::Data && m.data[0] == kNetDrop) ++decisions;
    }
    plat::AdvanceFakeClock(1);
  }
  EXPECT_EQ(decisions, 2);
}

// What a peer says of a seat that has gone counts only from those entitled
// to say it: a report nobody asked for decides nothing, and a relayed frame
// does not replace the one a machine holds.
TEST_F(LockstepTest, APeerCannotSayWhatAGoneSeatPlays) {
  for (const bool relay : {false, true}) {
    SCOPED_TRACE(relay ? "a relayed frame" : "a report");
    NetGame game(4);
    Start(game);
    const int frame = game[0].session.m_frame;
    const std::uint32_t gone = game[2].session.m_ownId;
    const std::int32_t event = game[1].session.m_eventNumber;
    NetFrameRecord fake;
    fake.input.fill(0xEE);
    SendFrames(game, {0, 1, 2, 3});
    if (relay) game[2].session.SendLeaving();
    game[2].session.Close();
    game.Settle(1);
    std::array<std::uint8_t, kNetBufferSize> b{};
    int n = 0;
    if (relay) {
      NetRelayedFrame r;
      r.event = event;
      r.frame.frame = frame;
      r.frame.input = fake.input;
      r.seat = 2;
      n = EncodeRelayedFrame(r, b);
    } else {
      n = EncodeDepartureReport(NetDepartureReport{gone, 1, {event, frame, 1, {fake, fake}}}, b);
    }
    game[3].session.DirectPlay()->Send(game[3].session.m_ownId, game[1].session.m_ownId, true,
                                       std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
    auto run = RunLockstep(game, 3, {2});
    ASSERT_TRUE(run.finished);
    ExpectPlayedThenComputer(run, {0, 1, 3}, 2, frame, 3);
  }
}

TEST_F(LockstepTest, AFloodOfWrongNumberedFramesDoesNotPutOffTheNoResponceScreen) {
  NetGame game(2);
  Start(game);
  auto& host = game[0];
  auto& peer = game[1];
  int requests = 0;
  game.network.DropNext(
      [&](int from, int, std::span<const std::uint8_t> d) {
        if (from == 0 && d[0] == kNetResendRequest) ++requests;
        return false;
      },
      1000000);
  // The peer never sends the frame awaited, only others, one every 2 ms.
  const int frame = host.session.m_frame;
  SendFrames(game, {0});
  host.session.BeginReceiveInputFrames();
  int t = 0, result = 0;
  for (; t < 30000 && host.shown.empty(); ++t) {
    if (t % 2 == 0) {
      std::array<std::uint8_t, kNetBufferSize> b{};
      NetInputFrame wrong;
      wrong.frame = (t / 2) % 2 ? frame + 1 + (t / 4) % 3 : frame - 1;
      int n = EncodeInputFrame(kNetInputFrame, wrong, b);
      peer.session.DirectPlay()->Send(peer.session.m_ownId, 0, false,
                                      std::span<const std::uint8_t>(b.data(), static_cast<std::size_t>(n)));
    }
    ASSERT_GE(host.session.PollReceiveInputFrames(&result), 0);
    plat::AdvanceFakeClock(1);
  }
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], "No responce from P1\nPress Esc to continue");
  EXPECT_LE(requests, t / 1000 + 2) << t;
}

// --- the start-of-event barrier -------------------------------------------------

class BarrierTest : public LockstepTest {};

TEST_F(BarrierTest, ALatePlayerIsListedAsLoading) {
  NetGame game(3);
  game.Form();
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  auto done = Poll(game, {0, 1}, 1000);
  EXPECT_FALSE(done[0]);
  auto& host = game[0];
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], "\n\n\n\n       Waiting for 1 player(s)  ");
  EXPECT_NE(std::find(host.drawn.begin(), host.drawn.end(), "\n\n\n\n\n\n\n\n    P2      Loading"), host.drawn.end());
  EXPECT_NE(std::find(host.drawn.begin(), host.drawn.end(), "\n\n\n\n\n\n\n    P1" + std::string(27, ' ')),
            host.drawn.end());
  EXPECT_NE(
      std::find(host.drawn.begin(), host.drawn.end(), std::string(13, '\n') + "       Press ESC to drop the player"),
      host.drawn.end());
  game[2].session.BeginWaitForAllPlayers(1);
  done = Poll(game, {0, 1, 2}, 100);
  EXPECT_TRUE(done[0] && done[1] && done[2]);
  EXPECT_EQ(host.screensEnded, 1);
  EXPECT_EQ(host.session.m_frame, 0);
}

// A machine that has ended the event reaches the next barrier while this one
// still waits in the event: its record changes nothing here until this
// machine's own barrier, where it counts.
TEST_F(BarrierTest, ARecordForTheNextBarrierWaitsForIt) {
  NetGame game(3);
  Start(game);
  auto& host = game[0];
  SendFrames(game, {0, 2});
  game[1].players[1][40] = 99;
  game[1].session.BeginWaitForAllPlayers(1);
  const auto before = host.players[1];
  host.session.BeginReceiveInputFrames();
  int result = 0;
  for (int t = 0; t < 50; ++t) {
    ASSERT_GE(host.session.PollReceiveInputFrames(&result), 0);
    plat::AdvanceFakeClock(1);
  }
  EXPECT_EQ(host.players[1], before);
  for (int k : {0, 2}) game[k].session.BeginWaitForAllPlayers(1);
  const auto done = Poll(game, {0, 1, 2}, 1000);
  EXPECT_TRUE(done[0] && done[1] && done[2]);
  EXPECT_EQ(host.players[1][40], 99);
}

// A record that came before its seat left counts on every survivor, on one
// that was in the barrier then as on one still in the event before.
TEST_F(BarrierTest, TheRecordOfASeatThatLeftDuringTheBarrierIsTheSameOnEverySurvivor) {
  NetGame game(3);
  Start(game);
  game[0].session.BeginWaitForAllPlayers(1);
  game[2].players[2][40] = 88;
  game[2].session.BeginWaitForAllPlayers(1);
  game[2].session.SendLeaving();
  game[2].session.Close();
  game.Settle();
  game[1].session.BeginWaitForAllPlayers(1);
  const auto done = Poll(game, {0, 1}, 1000);
  ASSERT_TRUE(done[0] && done[1]);
  EXPECT_EQ(game[0].players[2], game[1].players[2]);
  EXPECT_EQ(game[1].players[2][40], 88);
}

TEST_F(BarrierTest, TwoInTimeShowNoScreen) {
  NetGame game(2);
  game.Form();
  game[0].session.SetLocalState(3, 1);
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  auto done = Poll(game, {0, 1}, 600);
  EXPECT_TRUE(done[0] && done[1]);
  for (int k : {0, 1}) EXPECT_TRUE(game[k].shown.empty());
  EXPECT_EQ(game[0].session.m_localState[3], 0);  // state bytes start each event cleared
}

TEST_F(BarrierTest, APlayerWhoLeavesIsNotWaitedFor) {
  NetGame game(3);
  game.Form();
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {0, 1}, 700);
  game[2].session.SendLeaving();
  game[2].session.Close();
  auto done = Poll(game, {0, 1}, 100);
  ASSERT_TRUE(done[0] && done[1]);
  // The seat goes to the computer at the first frame's wait, on every
  // machine alike, and not here: some machines learn of a departure only in
  // that wait, and the event may step between the two.
  for (int k : {0, 1}) EXPECT_EQ(game[k].players[2][15], 1) << k;
  ExpectComputerFromTheFirstFrame(game, {0, 1}, 2);
}

TEST_F(BarrierTest, WhenTheHostLeavesItsSuccessorMayDrop) {
  NetGame game(3);
  game.Form();
  for (int k : {1}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {1}, 700);
  game[0].session.SendLeaving();
  game[0].session.Close();
  Poll(game, {1}, 10);
  EXPECT_EQ(game[1].session.m_isHost, 1);
  game[1].PressEscape();
  auto done = Poll(game, {1}, 10);
  EXPECT_TRUE(done[1]);
  EXPECT_EQ(game[1].session.m_ids[2], 0u);
}

TEST_F(BarrierTest, TheHostDropsAMissingPlayerAndTheOthersFollowItsSetup) {
  NetGame game(3);
  game.Form();
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {0, 1}, 700);
  game[0].PressEscape();
  auto done = Poll(game, {0, 1}, 100);
  EXPECT_TRUE(done[0] && done[1]);
  for (int k : {0, 1}) EXPECT_EQ(game[k].session.m_ids[2], 0u) << k;
  // The computer plays the seat from the event's first frame, on both alike.
  ExpectComputerFromTheFirstFrame(game, {0, 1}, 2);
}

TEST_F(BarrierTest, TheSuccessorDropsASilentHost) {
  NetGame game(3);
  game.Form();
  for (int k : {1, 2}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {1, 2}, 700);
  EXPECT_EQ(game[1].drawn.back(), std::string(13, '\n') + "       Press ESC to drop the player");
  EXPECT_NE(game[2].drawn.back(), std::string(13, '\n') + "       Press ESC to drop the player");
  game[2].PressEscape();  // not its to drop: ignored
  game[1].PressEscape();
  auto done = Poll(game, {1, 2}, 100);
  EXPECT_TRUE(done[1] && done[2]);
  EXPECT_EQ(game[1].session.m_isHost, 1);
  EXPECT_EQ(game[2].session.m_hostId, game[1].session.m_ownId);
  EXPECT_EQ(game[2].session.m_ids[0], 0u);
  ExpectComputerFromTheFirstFrame(game, {1, 2}, 0);
}

TEST_F(BarrierTest, TheSuccessorDoesNotDropWhileItHearsTheHost) {
  NetGame game(3);
  game.Form();
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {0, 1}, 700);
  auto& successor = game[1];
  const std::string escapeLine = std::string(13, '\n') + "       Press ESC to drop the player";
  ASSERT_FALSE(successor.shown.empty());
  EXPECT_EQ(std::find(successor.drawn.begin(), successor.drawn.end(), escapeLine), successor.drawn.end());
  successor.PressEscape();
  auto done = Poll(game, {0, 1}, 100);
  EXPECT_FALSE(done[1]);
  EXPECT_EQ(successor.session.m_isHost, 0);
  EXPECT_EQ(successor.session.m_ids[2], game[2].session.m_ownId);
  // The late machine comes; one host for all.
  game[2].session.BeginWaitForAllPlayers(1);
  done = Poll(game, {0, 1, 2}, 100);
  EXPECT_TRUE(done[0] && done[1] && done[2]);
  for (int k : {0, 1, 2}) {
    EXPECT_EQ(game[k].session.m_isHost, k == 0) << k;
    EXPECT_EQ(game[k].session.m_hostId, game[0].session.m_ownId) << k;
    EXPECT_EQ(game[k].session.CountPlayers(), 3) << k;
  }
}

TEST_F(BarrierTest, AMachineLeftOutOfTheSetupLeavesTheGame) {
  NetGame game(3);
  game.Form();
  for (int k : {0, 1}) game[k].session.BeginWaitForAllPlayers(1);
  Poll(game, {0, 1}, 700);
  game[0].PressEscape();
  Poll(game, {0, 1}, 50);
  // Machine 2 was only slow; it finds that the others gave it up.
  game[2].session.BeginWaitForAllPlayers(1);
  auto done = Poll(game, {2}, 100);
  EXPECT_TRUE(done[2]);
  // The setup that left it out comes in its first frame wait at the latest.
  game[2].session.SendInputFrame(0);
  game[2].session.BeginReceiveInputFrames();
  EXPECT_EQ(WaitAlone(game[2]), kNetAlone);
  EXPECT_EQ(game[2].session.m_connected, 0);
  EXPECT_EQ(game[2].playMode, 0);
}

}  // namespace
