// The maze's HUD on a plain 640 by 480 buffer: energy bar colours, the digit
// font's refusals, the explored cells and map dots, and the goal gate.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "events/maze/mazegraph.h"
#include "events/maze/mazehud.h"
#include "support/maze_fixture.h"

namespace {

// Each test builds its own CMazeHud on m_world, whose pixel and wall pointers lead into this
// fixture's own buffers. SetUp has to connect them, because m_world is declared, and so
// constructed, before those buffers.
class MazeHudTest : public ::testing::Test {
 protected:
  MazeWorld m_world;  // fresh for each test
  void SetUp() override {
    // 77 marks a pixel nothing has drawn on, so a test can tell untouched screen from a drawn 0.
    // The buffer must not be resized later, as m_world.bits points into it.
    m_screen.assign(640 * 480, 77);
    m_world.bits = m_screen.data();
    m_world.pitch = 640;
    m_world.xWallMap = m_xWalls.data();
    m_world.yWallMap = m_yWalls.data();
  }
  std::uint8_t At(int x, int y) const { return m_screen[static_cast<std::size_t>(y * 640 + x)]; }

  std::vector<std::uint8_t> m_screen;
  std::array<std::uint16_t, kMazeMapSize> m_xWalls{}, m_yWalls{};
};

TEST_F(MazeHudTest, BarColoursByLength) {
  CMazeHud hud{m_world};
  // Lengths 20 and 21 lie on either side of a colour change: 20 draws in colour 3, 21 in colour 1.
  // Length 10 gives 2, and length 0 leaves just the ground in colour 0.
  hud.energyBars = {20, 21, 10, 0};
  hud.DrawEnergyBars();
  EXPECT_EQ(At(89, 406), 3);
  EXPECT_EQ(At(89 + 19, 415), 3);
  // A bar of 20 covers x 89 to 108, so 109 already shows the ground.
  EXPECT_EQ(At(89 + 20, 410), 0);
  EXPECT_EQ(At(249, 410), 1);
  EXPECT_EQ(At(410, 410), 2);
  EXPECT_EQ(At(571, 410), 0);
  EXPECT_EQ(At(571 + 59, 415), 0);
  // The ground is 60 wide, from 571 to 630, and the next pixel keeps its fill.
  EXPECT_EQ(At(571 + 60, 415), 77);
}

TEST_F(MazeHudTest, NegativeCountsShowTheIconAndNoDigits) {
  CMazeHud hud{m_world};
  hud.weaponCounts = {-1, 5, -1, -1};
  const auto before = m_screen;
  hud.DrawCounts();
  int changed0 = 0, changed1 = 0;
  for (int y = 453; y < 459; ++y)
    for (int x = 0; x < 30; ++x) {
      changed0 += At(89 + 22 + x, y) != before[static_cast<std::size_t>(y * 640 + 89 + 22 + x)];
      changed1 += At(249 + 22 + x, y) != before[static_cast<std::size_t>(y * 640 + 249 + 22 + x)];
    }
  EXPECT_EQ(changed0, 0);
  EXPECT_GT(changed1, 0);
}

TEST_F(MazeHudTest, ExploredCellsClipAtTheEdgesAndDotsShowOnlyInThem) {
  CMazeHud hud{m_world};
  // x 100 is column 3 and x 4060 is column 126. A competitor uncovers from five columns before its
  // own to four after, so the first would start at -2 and is cut to 0..7, the second to 121..127.
  // An unclipped -2 in the next row would land on this row's cell 126, which the loop expects to
  // be clear.
  m_world.actors[0].x = 100;
  m_world.actors[0].y = 2000;
  m_world.actors[1].x = 4060;
  m_world.actors[1].y = 2000;
  hud.UpdateExplored();
  const int row = 2000 >> 5;
  for (int c = 0; c < 128; ++c) {
    EXPECT_EQ(hud.explored[0][static_cast<std::size_t>(row * 128 + c)], c <= 7 ? 1 : 0) << c;
    EXPECT_EQ(hud.explored[1][static_cast<std::size_t>(row * 128 + c)], c >= 121 ? 1 : 0) << c;
  }
  EXPECT_EQ(hud.explored[0][static_cast<std::size_t>((row + 6) * 128)], 0);
  EXPECT_EQ(hud.explored[0][static_cast<std::size_t>((row - 5) * 128)], 1);

  // Competitor 2 near competitor 0 shows on the first map; competitor 1 not.
  m_world.actors[2].flags = kActorActive;
  m_world.actors[2].x = 150;
  m_world.actors[2].y = 2000;
  m_world.actors[2].mapColour = 200;
  m_world.actors[1].flags = kActorActive;
  m_world.actors[1].mapColour = 201;
  m_world.actors[0].flags = kActorActive;
  m_world.actors[0].mapColour = 202;
  hud.DrawMap(m_world.actors[0]);
  EXPECT_EQ(At(60 + 2 * (150 >> 5), 2 + 2 * row), 200);
  EXPECT_EQ(At(60 + 2 * (100 >> 5) - 4, 2 + 2 * row), 202);  // left of the later dot
  int shown = 0;
  for (std::uint8_t p : m_screen) shown += p == 201;
  EXPECT_EQ(shown, 0);
}

TEST_F(MazeHudTest, TheGateIsPlacedOnceAndOpensAndShutsThroughItsTextures) {
  // A one-node graph whose goal points all lie at cell (column 10, row 20).
  std::vector<std::uint8_t> image(mazefile::GraphFileSize(1));
  const auto put = [&](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      image[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  put(0, 1);
  // Each point is (325, 645), and 325 / 32 = 10, 645 / 32 = 20. With all four alike, the expected
  // cell doesn't depend on which one is picked.
  for (int p = 0; p < 4; ++p)
    put(4 + 8 * static_cast<std::size_t>(p), 10 * 32 + 5), put(8 + 8 * static_cast<std::size_t>(p), 20 * 32 + 5);
  for (int k = 0; k < 4; ++k) put(292 + 4 * static_cast<std::size_t>(k), -1);
  m_world.graph = std::make_unique<CMazeGraph>();
  CMazeGraph& graph = *m_world.graph;
  ASSERT_TRUE(graph.LoadImage(image));

  CMazeHud hud{m_world};
  // The gate covers three cells of the row, and this one lies under its left part. The 7 must turn
  // up in savedCells once the gate has replaced it.
  m_yWalls[20 * 128 + 9] = 7;
  hud.savedCells = {m_yWalls[1], m_yWalls[2], m_yWalls[3]};
  hud.MoveGoal();
  ASSERT_EQ(hud.goalCell, 20 * 128 + 10);
  EXPECT_EQ(m_yWalls[20 * 128 + 9], 1);
  EXPECT_EQ(m_yWalls[20 * 128 + 10], 2);
  EXPECT_EQ(m_yWalls[20 * 128 + 11], 3);
  EXPECT_EQ(hud.savedCells[0], 7);
  m_world.actors[0].x = 999;
  hud.MoveGoal();  // a second pick-up
  EXPECT_EQ(hud.goalCell, 20 * 128 + 10);

  // The step itself moves the state on when the gate is fully open; the limit of 50 only keeps a
  // failing test from looping for ever. The right cell climbs from 3 to 36 over the eleven steps.
  m_world.state = kMazeEnteringGate;
  int steps = 0;
  while (m_world.state == kMazeEnteringGate && steps < 50) hud.OpenGoalStep(), ++steps;
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(m_world.state, kMazeGateOpen);
  EXPECT_EQ(m_yWalls[20 * 128 + 11], 36);
  m_world.state = kMazeHidden;
  steps = 0;
  while (m_world.state == kMazeHidden && steps < 50) hud.CloseGoalStep(), ++steps;
  EXPECT_EQ(steps, 11);
  // Shutting brings back the gate's own closed texture, not the 7 that was there before the gate.
  EXPECT_EQ(m_yWalls[20 * 128 + 9], 1);
}

}  // namespace
