// The 3D Maze screens as the phase machine runs them: construction, the
// intro, play with four computer players to the win sequence, and the
// ranking into the player records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "events/maze/mazescreen.h"
#include "events/maze/mazesplitscreen.h"
#include "input/keyboard.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "net/netsession.h"
#include "screen/netlink.h"
#include "support/game_peer.h"
#include "support/maze_fixture.h"

namespace {

using testsupport::MaybeSaveBackSurface;

class MazeScreenTest : public testsupport::MazeTest {};

TEST_F(MazeScreenTest, FourComputersPlayTheSingleViewToAWinner) {
  auto* screen = new CMazeScreen;
  gCurrentScreen = screen;
  MaybeSaveBackSurface("single-first", screen->World().palette);
  int r = 0, ticks = 0;
  for (; ticks < 40000 && r == 0; ++ticks) {
    r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (ticks == 10 || ticks == 60 || ticks == 200 || ticks == 500 || ticks == 1000)
      MaybeSaveBackSurface("single-" + std::to_string(ticks), screen->World().palette);
  }
  EXPECT_EQ(r, 1) << ticks;
  const int winner = screen->World().winner;
  delete screen;
  gCurrentScreen = nullptr;
  std::set<int> places;
  for (const PlayerRecord& p : gPlayers) places.insert(p.place);
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(gPlayers[winner].result, 0);
  std::printf("ticks %d winner %d\n", ticks, winner);
}

// A seat that a network game gives to the computer at its first frame,
// after the screen was made, is played by the computer's bot.
TEST_F(MazeScreenTest, ASeatGivenToTheComputerAfterLoadingIsPlayedByTheBot) {
  SeatPlayers({4, 0, 5, 1}, 1);
  auto* screen = new CMazeScreen;
  gCurrentScreen = screen;
  gPlayers[0].human = 0;
  const MazeActor& actor = screen->World().actors[0];
  int ticks = 0;
  for (; ticks < 20000 && screen->World().state != kMazePlay; ++ticks) ASSERT_EQ(testsupport::TickFrame(*screen), 0);
  const std::int32_t x = actor.x, y = actor.y;
  for (int t = 0; t < 300 && screen->World().state == kMazePlay; ++t) testsupport::TickFrame(*screen);
  EXPECT_EQ(actor.human, 0);
  EXPECT_TRUE(actor.x != x || actor.y != y);
  delete screen;
  gCurrentScreen = nullptr;
}

// How many pixels of a rectangle differ between two pictures of the back surface.
int Changed(const datagen::Canvas8& a, const datagen::Canvas8& b, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = x0; x < x1; ++x) n += a.Get(x, y) != b.Get(x, y);
  return n;
}

TEST_F(MazeScreenTest, FourComputersPlayTheSplitScreenToAWinner) {
  gPlayMode = kPlayTwoLocal;
  for (PlayerRecord& p : gPlayers) p.result = 0;
  auto* screen = new CMazeSplitScreen;
  gCurrentScreen = screen;
  ASSERT_FALSE(screen->LoadRefused());
  int r = 0, ticks = 0, playTicks = 0;
  datagen::Canvas8 early;
  int leftChanged = 0, rightChanged = 0;
  for (; ticks < 40000 && r == 0; ++ticks) {
    r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (ticks == 10 || ticks == 60 || ticks == 200 || ticks == 500 || ticks == 1000)
      MaybeSaveBackSurface("split-" + std::to_string(ticks), screen->World().palette);
    if (screen->World().state != kMazePlay || screen->IntroPhase() < 4) continue;
    // Each half follows a competitor of its own as they run off.
    if (++playTicks == 20) early = testsupport::BackSurfacePicture(screen->World().palette);
    if (playTicks != 80) continue;
    const datagen::Canvas8 later = testsupport::BackSurfacePicture(screen->World().palette);
    leftChanged = Changed(early, later, 0, 318);
    rightChanged = Changed(early, later, 322, 640);
  }
  ASSERT_EQ(r, 1) << ticks;
  EXPECT_GT(leftChanged, 20000);
  EXPECT_GT(rightChanged, 20000);
  // It ended by the win sequence: the winner went through the gate.
  EXPECT_EQ(screen->World().state, kMazeOver);
  const int winner = screen->World().winner;
  ASSERT_TRUE(winner >= 0 && winner < 4);
  EXPECT_EQ(screen->World().actors[static_cast<std::size_t>(winner)].flags & kActorActive, 0u);
  const int score = screen->World().playerStates[static_cast<std::size_t>(winner)].score;
  delete screen;
  gCurrentScreen = nullptr;
  std::set<int> places;
  for (const PlayerRecord& p : gPlayers) places.insert(p.place);
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gPlayers[i].result, i == winner ? score : 0) << i;
  EXPECT_GT(score, 0);
  std::printf("ticks %d winner %d, pixels changed %d and %d\n", ticks, winner, leftChanged, rightChanged);
}

// "SKIP EVENT" typed on another machine of a network maze: the end flag in
// its next frame ends the maze here too, before this frame is played.
TEST_F(MazeScreenTest, AnEndFlagFromAnotherMachineEndsTheNetworkMaze) {
  testsupport::GameNetwork net;
  gPlayMode = kPlayNetwork;
  net.HostGame();
  testsupport::NetMachine& peer = net.AddPeer("PEER");
  net.SeatPeer(peer);
  peer.session.m_connected = 2;
  gNetSession.m_connected = 2;
  peer.session.BeginWaitForAllPlayers(1);
  auto* screen = new CMazeScreen;
  gCurrentScreen = screen;
  for (int t = 0; t < 2000 && peer.session.PollWaitForAllPlayers() >= 0; ++t) plat::AdvanceFakeClock(1);
  peer.session.SendInputFrame(1);
  EXPECT_EQ(screen->Tick(), 1);
  delete screen;
  gCurrentScreen = nullptr;
  gPlayMode = kPlayAlone;
}

TEST_F(MazeScreenTest, CameraKeysFollowTheNextCompetitorAndKeepTheHorizonInRange) {
  gPlayMode = kPlayTwoLocal;
  auto* screen = new CMazeSplitScreen;
  gCurrentScreen = screen;
  int ticks = 0;
  for (; ticks < 5000 && (screen->IntroPhase() < 4 || screen->World().state != kMazePlay); ++ticks) {
    ASSERT_EQ(screen->Tick(), 0);
    plat::AdvanceFakeClock(10);
  }
  ASSERT_EQ(screen->World().state, kMazePlay);
  const auto tick = [&] {
    ASSERT_EQ(screen->Tick(), 0);
    plat::AdvanceFakeClock(10);
  };
  // F3 acts on every frame it is held.
  ASSERT_EQ(screen->View(0).followed, 0);
  gKeyDown[plat::VK_F1 + 2] = 1;
  for (int i = 0; i < 3; ++i) tick();
  gKeyDown[plat::VK_F1 + 2] = 0;
  EXPECT_EQ(screen->View(0).followed, 3);
  EXPECT_EQ(screen->View(1).followed, 1);

  // F2 + 2 lowers the eye height at a growing speed down to 5; below 46 the
  // lowest horizon rises with it and holds the horizon up.
  gKeyDown[plat::VK_F1 + 1] = 1;
  gKeyDown['2'] = 1;
  int last = screen->View(0).eyeHeight;
  for (int i = 0; i < 20; ++i) {
    tick();
    const MazeViewControl& v = screen->View(0);
    EXPECT_LE(v.eyeHeight, last);
    last = v.eyeHeight;
    EXPECT_GE(v.eyeHeight, 5);
    if (v.eyeHeight < 46) {
      EXPECT_EQ(v.horizonMin, 145 - 7 * v.eyeHeight);
      EXPECT_GE(v.horizon, v.horizonMin);
    }
  }
  EXPECT_EQ(screen->View(0).eyeHeight, 5);
  EXPECT_EQ(screen->View(0).horizon, 110);
  gKeyDown['2'] = 0;
  // F2 + 4 raises the horizon to 195 at most.
  gKeyDown['4'] = 1;
  for (int i = 0; i < 20; ++i) tick();
  gKeyDown['4'] = 0;
  gKeyDown[plat::VK_F1 + 1] = 0;
  EXPECT_EQ(screen->View(0).horizon, 195);
  delete screen;
  gCurrentScreen = nullptr;
}

}  // namespace
