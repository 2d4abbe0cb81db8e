// The maze's movement on made-up wall maps: sub-steps, the split screen's
// wall rule, pushing players apart, the key pick-up, thrown items, cameras
// and hearing distances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "events/maze/mazehud.h"
#include "events/maze/mazemover.h"
#include "support/maze_fixture.h"

namespace {

// Drives the mover directly, without a screen. The wall maps start empty, so each test sets just
// the wall cells it needs.
class MazeMoverTest : public ::testing::Test {
 protected:
  MazeWorld m_world;  // fresh for each test
  void SetUp() override {
    // The generated tables with exact sines and cosines.
    ASSERT_TRUE(testsupport::LoadMazeEngineTables(m_world.tables));
    // One table length is a full turn and 65536 stands for 1.0. Exact values let the tests expect
    // whole positions, such as 100 + 45 = 145.
    for (int a = 0; a < kMazeTableAngles; ++a) {
      const double r = a * 2.0 * std::numbers::pi / kMazeTableAngles;
      m_world.tables.sin[static_cast<std::size_t>(a)] = static_cast<std::int32_t>(std::lround(std::sin(r) * 65536));
      m_world.tables.cos[static_cast<std::size_t>(a)] = static_cast<std::int32_t>(std::lround(std::cos(r) * 65536));
    }
    m_world.xWallMap = m_xWalls.data();
    m_world.yWallMap = m_yWalls.data();
    for (MazePlayerState& s : m_world.playerStates) s.action = kMazeActionRun;
    m_world.state = kMazePlay;
  }

  // Puts competitor n into the world and returns a reference to that record, so later changes
  // reach the mover. A caller that stores the result as a plain MazeActor works on a copy. With a
  // radius of 10 each, two players touch when closer than 20 on both axes.
  MazeActor& Player(int n, int x, int y, int angle, int speed) {
    MazeActor& a = m_world.actors[static_cast<std::size_t>(n)];
    a.flags = kActorStartFlags;
    a.id = static_cast<std::uint16_t>(n);
    a.x = x;
    a.y = y;
    a.moveAngle = static_cast<std::int16_t>(angle);
    a.speed = static_cast<std::int16_t>(speed);
    a.radius = 10;
    return a;
  }

  std::array<std::uint16_t, kMazeMapSize> m_xWalls{}, m_yWalls{};
};

TEST_F(MazeMoverTest, FreeMovesGoTheWholeSpeedEitherWay) {
  MazeActor& a = Player(0, 100, 100, 0, 45);
  EXPECT_EQ(m_world.mover->MoveActor(a), kFreeMove);
  EXPECT_EQ(a.x, 145);
  a.speed = -45;
  EXPECT_EQ(m_world.mover->MoveActor(a), kFreeMove);
  EXPECT_EQ(a.x, 100);
  // In the single view every step with a falling x counts as blocked: the
  // move ends after its first sub-step of 22.
  EXPECT_EQ(m_world.mover->MoveActorSingleView(a) >> 16, 0xFF00u);
  EXPECT_EQ(a.x, 78);
  EXPECT_EQ(a.y, 100);
  // Rising x isn't cut short: 78 + 45 = 123.
  a.speed = 45;
  EXPECT_EQ(m_world.mover->MoveActorSingleView(a), kFreeMove);
  EXPECT_EQ(a.x, 123);
}

TEST_F(MazeMoverTest, TheSplitScreenStopsAWholeCellBeforeAWallAhead) {
  m_yWalls[5 * 128 + 3] = 1;  // the line y = 160 over x 96..127
  // Angle 450 is a quarter turn, towards larger y. Unhindered the move would end at y 150, still
  // short of the wall line at 160, yet it stops at 128, a full 32 before the line.
  MazeActor& a = Player(0, 100, 100, 450, 50);
  const std::uint32_t r = m_world.mover->MoveActor(a);
  // The result packs two answers: the high half tells that the way was blocked, the low half names
  // who was touched, or kNoContact.
  EXPECT_EQ(r >> 16, 0xFF00u);
  EXPECT_EQ(r & 0xFFFF, kNoContact);
  EXPECT_EQ(a.y, 128);
  EXPECT_EQ(a.x, 100);
}

TEST_F(MazeMoverTest, PlayersArePushedApartAlongTheAxisTheyDidNotOverlapOn) {
  Player(1, 200, 215, 0, 0);
  // Before the move the two are 30 apart in x and 15 in y. The overlap in x is the new one, so x
  // is set back to 200 - 20 = 180.
  MazeActor& a = Player(0, 170, 200, 0, 15);  // to (185, 200): 15 apart on both axes
  const std::uint32_t r = m_world.mover->MoveActor(a);
  EXPECT_EQ(r & 0xFFFF, 1u);
  // Already within 20 in y before the move: pushed out in x.
  EXPECT_EQ(a.x, 180);
  EXPECT_EQ(a.y, 200);
}

TEST_F(MazeMoverTest, TouchingTheKeyCarrierGivesTheKeyOnce) {
  m_world.hud = std::make_unique<CMazeHud>(m_world);
  MazeItem& key = m_world.items[kKeyCarrierItem];
  key.active = 1;
  key.x = 150;
  key.y = 100;
  MazeActor& a = Player(2, 100, 100, 0, 45);
  // Starts ten units beyond the key and walks towards it, so only the cleared active flag keeps
  // this player from getting it too.
  Player(3, 160, 100, 900, 20);
  m_world.mover->MoveActor(a);
  EXPECT_EQ(key.active, 0);
  EXPECT_EQ(m_world.playerStates[2].hasKey, 1);
  EXPECT_EQ(m_world.playerStates[2].score, 5000);
  m_world.mover->MoveActor(m_world.actors[3]);
  EXPECT_EQ(m_world.playerStates[3].hasKey, 0);
  // The holder moves on from beside the key's old place, and the 5000 points must not be paid
  // again.
  m_world.mover->MoveActor(a);
  EXPECT_EQ(m_world.playerStates[2].score, 5000);
}

TEST_F(MazeMoverTest, FromTheOpenGateOnPlayersPassThroughWalls) {
  m_yWalls[5 * 128 + 3] = 1;
  m_world.state = kMazeGateOpen;
  // The step from 150 to 170 crosses the wall line at y 160. Both move methods are tried, each
  // with a wall in the player's own column: x 100 is column 3, x 300 is column 9.
  MazeActor& a = Player(0, 100, 150, 450, 20);
  m_world.mover->MoveActorSingleView(a);
  EXPECT_EQ(a.y, 170);
  MazeActor& b = Player(1, 300, 150, 450, 20);
  m_yWalls[5 * 128 + 9] = 1;
  m_world.mover->MoveActor(b);
  EXPECT_EQ(b.y, 170);
}

TEST_F(MazeMoverTest, ItemsHitPlayersButNotTheirOwner) {
  Player(2, 140, 100, 0, 0);
  MazeItem item;
  item.x = 100;
  item.y = 100;
  item.angle = 0;
  item.step = 40;
  item.owner = 2;
  EXPECT_EQ(m_world.mover->MoveItem(item), kFreeMove);
  EXPECT_EQ(item.x, 140);
  item.x = 100;
  // The same flight with another owner now hits. After 22 units the item is 18 short of the player
  // at 140, which is near enough.
  item.owner = 1;
  const std::uint32_t r = m_world.mover->MoveItem(item);
  EXPECT_EQ(r & 0xFFFF, 2u);
  EXPECT_EQ(item.x, 122);  // the first sub-step of 22 ends the flight

  // A monster's rock leaves its own monster; another awake monster stops it.
  m_world.actors[2].flags = 0;
  m_world.items[40].active = 1;
  m_world.items[40].x = 300;
  m_world.items[40].y = 100;
  m_world.items[41].active = 1;
  m_world.items[41].x = 390;
  m_world.items[41].y = 100;
  MazeItem rock;
  rock.x = 300;
  rock.y = 100;
  rock.step = 40;
  rock.type = kRockType;
  rock.owner = 40;
  // The rock starts exactly on its own monster and still flies freely to 340. The second move
  // would end at 380, ten units from monster 41, and reports that monster's item index in the low
  // half.
  EXPECT_EQ(m_world.mover->MoveItem(rock), kFreeMove);
  EXPECT_EQ(m_world.mover->MoveItem(rock) & 0xFFFF, 41u);
}

TEST_F(MazeMoverTest, CamerasPullInBeforeAWallAndStayPutAtDistanceZero) {
  m_xWalls[3 * 128 + 2] = 1;  // the line x = 64 over y 96..127
  // speed holds the camera's distance here. Going 70 back from x 100 would put it at 30, behind
  // the wall at 64.
  MazeActor cam = Player(4, 100, 110, 900, 70);
  m_world.mover->PlaceCamera(cam);
  EXPECT_EQ(m_world.viewPulledIn, 1);
  EXPECT_GE(cam.x, 64 + 20);
  MazeActor still = Player(5, 100, 110, 900, 0);
  m_world.mover->PlaceCamera(still);
  // The flag is written anew on each placement, so the earlier pull-in doesn't linger.
  EXPECT_EQ(m_world.viewPulledIn, 0);
  EXPECT_EQ(still.x, 100);
  m_world.xWallMap[3 * 128 + 2] = 0;
  MazeActor open = Player(4, 500, 110, 900, 70);
  // This camera moves towards smaller x and covers the whole 70, although MoveActorSingleView
  // counts such steps as blocked for a player.
  m_world.mover->PlaceCameraSingleView(open);
  EXPECT_EQ(m_world.viewPulledIn, 0);
  EXPECT_EQ(open.x, 430);
}

TEST_F(MazeMoverTest, HearingEndsAt800Units) {
  Player(0, 100, 100, 0, 0);
  Player(1, 899, 100, 0, 0);
  Player(2, 900, 100, 0, 0);
  Player(3, 100, 900, 0, 0);
  // Bit n stands for competitor n, and the listener's own bit is set too. Competitor 1 is 799 away
  // and heard; competitors 2 and 3 are exactly 800 away and not.
  EXPECT_EQ(GetMazeNeighbourMask(m_world, 0), 0b0011);
  EXPECT_EQ(GetMazeNeighbourMask(m_world, 3), 0b1000);
  m_world.items[30].x = 100;
  m_world.items[30].y = 899;
  EXPECT_EQ(IsMazeItemNear(m_world, 0, 30), 1);
  m_world.items[30].y = 900;
  EXPECT_EQ(IsMazeItemNear(m_world, 0, 30), 0);
}

}  // namespace
