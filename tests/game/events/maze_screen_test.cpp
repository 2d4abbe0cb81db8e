// The 3D Maze screens as the phase machine runs them: construction, the
// intro, play with four computer players to the win sequence, and the
// ranking into the player records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "events/maze/mazescreen.h"
#include "events/maze/mazesplitscreen.h"
#include "support/maze_fixture.h"

namespace {

using testsupport::MaybeSaveBackSurface;

// Each test creates a screen by hand, sets it as gCurrentScreen, and calls Tick with the fake
// clock moved on by 10 after each call. The loop ends when Tick returns non-zero or after 40000
// calls, and a return of 1 is the expected end. The screen is then deleted and gCurrentScreen
// cleared, so no stale pointer is left.
class MazeScreenTest : public testsupport::MazeTest {};

TEST_F(MazeScreenTest, FourComputersPlayTheSingleViewToAWinner) {
  auto* screen = new CMazeScreen;
  gCurrentScreen = screen;
  MaybeSaveBackSurface("single-first");
  int r = 0, ticks = 0;
  for (; ticks < 40000 && r == 0; ++ticks) {
    r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (ticks == 10 || ticks == 60 || ticks == 200 || ticks == 500 || ticks == 1000) MaybeSaveBackSurface("single-" + std::to_string(ticks));
  }
  EXPECT_EQ(r, 1) << ticks;
  const int winner = gMazeWinner;
  delete screen;
  gCurrentScreen = nullptr;
  std::set<int> places;
  for (const PlayerRecord& p : gPlayers) places.insert(p.place);
  // Four records give a set of exactly 0 to 3 only if each place was handed out once; a shared or
  // unset place would fail here.
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(gPlayers[winner].result, 0);
  std::printf("ticks %d winner %d\n", ticks, winner);
}

TEST_F(MazeScreenTest, FourComputersPlayTheSplitScreenToAWinner) {
  gPlayMode = kPlayTwoLocal;
  auto* screen = new CMazeSplitScreen;
  gCurrentScreen = screen;
  int r = 0, ticks = 0;
  for (; ticks < 40000 && r == 0; ++ticks) {
    r = screen->Tick();
    plat::AdvanceFakeClock(10);
    if (ticks == 10 || ticks == 60 || ticks == 200 || ticks == 500 || ticks == 1000) MaybeSaveBackSurface("split-" + std::to_string(ticks));
  }
  EXPECT_EQ(r, 1) << ticks;
  delete screen;
  gCurrentScreen = nullptr;
  std::printf("ticks %d\n", ticks);
}

}  // namespace
