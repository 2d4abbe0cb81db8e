// The maze's computer players on their own: what a brain presses while its
// competitor is busy, steering onto a waypoint and the snap at its end, the
// stuck sequence with its new plan, waiting for the key carrier, and the
// strikes at a person who holds the key. The route graph is empty, so every
// node is the maze's centre.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "events/maze/mazebot.h"
#include "events/maze/mazegraph.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"
#include "support/maze_fixture.h"

namespace {

constexpr MazePoint kCentre{2064, 2064};

class MazeBotTest : public ::testing::Test {
 protected:
  MazeWorld m_world;  // fresh for each test
  void SetUp() override {
    ASSERT_TRUE(testsupport::LoadMazeEngineTables(m_world.tables));
    ASSERT_EQ(m_graph.NodeCount(), 0);
    for (InputRecord& in : gInputs) in.Clear();
    for (std::size_t i = 0; i < 4; ++i) {
      m_anchors[i] = {1000, 1000};
      m_world.spawnPoints[i] = &m_anchors[i];
    }
    Me().x = 1000;
    Me().y = 1000;
  }
  void TearDown() override {
    for (InputRecord& in : gInputs) in.Clear();
  }

  MazeActor& Me() { return m_world.actors[1]; }
  // The controls seat 1 presses, in control order: R B L F 1 2.
  static std::string Pressed() {
    static const char kNames[] = "RBLF12";
    std::string s;
    for (int i = kInputRight; i <= kInputAction2; ++i)
      if (gInputs[1][i]) s += kNames[i];
    return s;
  }

  CMazeGraph& m_graph = *(m_world.graph = std::make_unique<CMazeGraph>());
  std::array<MazePoint, 4> m_anchors{};
  CMazeBot m_bot{m_world, 1};
};

TEST_F(MazeBotTest, ABrainPressesNothingWhileItsCompetitorIsBusy) {
  m_bot.waypoint = {2000, 1000};
  for (const std::uint16_t action :
       {kMazeActionAttack1, kMazeActionAttack2, kMazeActionThrow, kMazeActionReact1, kMazeActionDown, kMazeActionGetUp,
        kMazeActionReact2, kMazeActionAttack3, kMazeActionBack}) {
    m_world.playerStates[1].action = action;
    for (int i = kInputRight; i <= kInputAction2; ++i) gInputs[1][i] = 1;
    m_bot.toggle = 1;
    m_bot.Update();
    EXPECT_EQ(Pressed(), "") << action;
    EXPECT_EQ(m_bot.toggle, 0);
  }
  for (const std::uint16_t action : {kMazeActionStand, kMazeActionRun}) {
    m_world.playerStates[1].action = action;
    m_bot.Update();
    EXPECT_EQ(Pressed(), "F") << action;
  }
}

TEST_F(MazeBotTest, ItTurnsTowardsItsWaypointThenWalksAndSnapsOntoItWithinFourUnits) {
  struct Case {
    int viewAngle, dx, dy;
    const char* pressed;
  };
  const Case cases[] = {
      {0, 0, 200, "R"},     // the waypoint at 450: turn right, towards larger angles
      {600, 0, 200, "L"},   // 150 past it: turn left
      {1700, 200, 0, "R"},  // 1700 - 0 is more than half a turn: right, round through 0
      {100, 200, 0, "F"},   // within 125: face it and walk
      {0, 5, 0, "F"},       // five units away: walk
      {225, 3, 3, "F"},     // 18 squared: walk
  };
  for (const Case& c : cases) {
    Me().viewAngle = Me().moveAngle = static_cast<std::int16_t>(c.viewAngle);
    m_bot.waypoint = {1000 + c.dx, 1000 + c.dy};
    m_bot.stuck = 3;
    m_bot.last = {0, 0};
    m_bot.Update();
    EXPECT_EQ(Pressed(), c.pressed) << c.viewAngle << " " << c.dx << "," << c.dy;
    EXPECT_EQ(Me().x, 1000);
    if (std::string(c.pressed) == "F") {
      EXPECT_EQ(Me().viewAngle, MazeArcTan(m_world.tables, c.dx, c.dy));
      EXPECT_EQ(Me().moveAngle, Me().viewAngle);
    } else {
      EXPECT_EQ(m_bot.stuck, 0);  // turning is not being stuck
    }
  }
  // Four units away: put on the waypoint, which is done with.
  Me().viewAngle = 0;
  m_bot.waypoint = {1004, 1000};
  m_bot.Update();
  EXPECT_EQ(Pressed(), "");
  EXPECT_EQ(Me().x, 1004);
  EXPECT_EQ(Me().y, 1000);
  EXPECT_EQ(m_bot.waypoint.x, CMazeBot::kNoWaypoint);
}

TEST_F(MazeBotTest, AStuckBrainStrikesTurnsAwayAndOnItsThirdFailurePlansAnew) {
  // Pushed against a wall: it presses forward but does not move.
  m_bot.waypoint = {2000, 1000};
  m_world.items[kKeyCarrierItem].active = 1;
  m_world.items[kKeyCarrierItem].x = 1500;
  m_world.items[kKeyCarrierItem].y = 1500;
  std::vector<std::string> round;
  for (int f = 0; f < 5; ++f) round.push_back("F");
  for (int f = 0; f < 4; ++f) round.push_back("12");
  for (int f = 0; f < 6; ++f) round.push_back("RF");
  std::vector<std::string> expected;
  for (int r = 0; r < 3; ++r) expected.insert(expected.end(), round.begin(), round.end());
  expected.push_back("");  // the waypoint dropped: a new plan, nothing pressed
  std::vector<std::string> seen;
  std::vector<int> retargets;
  for (std::size_t f = 0; f < expected.size(); ++f) {
    m_bot.Update();
    seen.push_back(Pressed());
    retargets.push_back(m_bot.retarget);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(retargets[14], 0);
  EXPECT_EQ(retargets[15], 1);
  EXPECT_EQ(retargets[30], 2);
  // The new plan leads to the carrier's node, the centre, from the anchor.
  EXPECT_EQ(m_bot.waypoint, kCentre);
  EXPECT_EQ(m_bot.targetNode, kCentre);
  EXPECT_EQ(m_bot.routeIndex, 1);
  EXPECT_EQ(m_bot.stuck, 0);
  EXPECT_EQ(m_bot.retarget, 0);
  m_bot.Update();
  EXPECT_EQ(Pressed(), "R");  // the centre lies at 225
}

TEST_F(MazeBotTest, WhileTheKeyFliesBrainsWaitAndAtItsNodeTheyGoStraightForIt) {
  MazeItem& carrier = m_world.items[kKeyCarrierItem];
  carrier.active = 1;
  carrier.x = 2000;
  carrier.y = 2100;
  m_world.keyAtRest = 0;
  for (int f = 0; f < 3; ++f) {
    m_bot.Update();
    EXPECT_EQ(Pressed(), "");
    EXPECT_EQ(m_bot.waypoint.x, CMazeBot::kNoWaypoint);
  }
  // At rest, and the anchor is the carrier's node: its exact position.
  m_world.keyAtRest = 1;
  m_anchors[1] = kCentre;
  m_bot.Update();
  EXPECT_EQ(m_bot.targetNode, kCentre);
  EXPECT_EQ(m_bot.waypoint, (MazePoint{2000, 2100}));
  EXPECT_EQ(m_anchors[1], kCentre);
}

TEST_F(MazeBotTest, BesideAPersonHoldingTheKeyItTurnsUntilItFacesThemThenStrikes) {
  m_anchors[1] = kCentre;
  Me().x = kCentre.x;
  Me().y = kCentre.y;
  Me().viewAngle = 900;
  MazeActor& holder = m_world.actors[0];
  holder.human = 1;
  holder.x = kCentre.x + 40;
  holder.y = kCentre.y;
  m_world.playerStates[0].hasKey = 1;
  for (int f = 0; f < 2; ++f) {
    m_bot.Update();
    EXPECT_EQ(Pressed(), "R");
  }
  Me().viewAngle = 120;  // within 125 of the holder at angle 0
  std::vector<std::string> seen;
  for (int f = 0; f < 4; ++f) {
    m_bot.Update();
    seen.push_back(Pressed());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"12", "1", "12", "1"}));
  EXPECT_EQ(Me().viewAngle, 0);
  EXPECT_EQ(Me().moveAngle, 0);
  // A holder the computer plays is followed to its anchor instead.
  holder.human = 0;
  m_anchors[0] = {3000, 3000};
  m_bot.Update();
  EXPECT_EQ(Pressed(), "");
  EXPECT_EQ(m_bot.waypoint, kCentre);
}

}  // namespace
