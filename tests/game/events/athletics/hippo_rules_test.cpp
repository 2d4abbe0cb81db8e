// The small rules of Duriv Udo that need no screen: directions from keys
// and between points, standings, the projection onto the course picture,
// moves, damage and the animation tables.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "events/athletics/hippo/hippoai.h"
#include "events/athletics/hippo/hippocourse.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipporunner.h"

namespace {

// The rule functions are called with fixed arguments, and the results are compared with tables of
// literals, so these tests need no fixture and depend on no order between them. One numbering of
// directions ties them together: 1 is growing y, 3 growing x, 5 falling y, 7 falling x, the even
// numbers are the diagonals between them and 8 is no direction. Keys, octants, moves and frame
// tables must agree on it, which is why some tests feed one function's result into another.
TEST(HippoRules, DirectionFromKeysKnowsEightDirectionsAndNothingElse) {
  // Bits: left 1, right 2, up 4, down 8.
  const std::array<int, 16> expected = {8, 6, 2, 8, 0, 7, 1, 8, 4, 5, 3, 8, 8, 8, 8, 8};
  // The number doubles as a bit mask: 9 is left and down, which gives direction 5. One key alone
  // gives a diagonal of the course, and opposite keys give 8 even with a third one held.
  for (int keys = 0; keys < 16; ++keys)
    EXPECT_EQ(DirectionFromKeys(keys & 1, keys & 2, keys & 4, keys & 8), expected[static_cast<std::size_t>(keys)])
        << keys;
  // The computer's keys give their direction back.
  for (int d = 0; d < 8; ++d) {
    const RunnerKeys k = KeysOfDirection(d);
    EXPECT_EQ(DirectionFromKeys(k.left, k.right, k.up, k.down), d);
    EXPECT_EQ(k.action1, 0);
    EXPECT_EQ(k.action2, 0);
  }
  EXPECT_FALSE(KeysOfDirection(8).AnyDirection());
}

// The result points from the first point to the second, the reverse of the argument order in
// IsInDirection. The ratios 0.404 and 0.425 lie either side of the tangent of 22.5 degrees, about
// 0.414.
TEST(HippoRules, OctantOfPointsTheWayOfTheDirectionTable) {
  struct Case {
    double x1, y1, x2, y2;
    int octant;
  };
  const Case cases[] = {
      {0, 200, 155, 200, 3},
      {155, 200, 0, 200, 7},
      {10, 10, 10, 10, 3},  // level in y, and a point to itself
      {0, 0, 10, 10, 2},
      {0, 0, 0, 10, 1},
      {0, 0, -10, 10, 0},
      {0, 0, -10, -10, 6},
      {0, 0, 0, -10, 5},
      {0, 0, 10, -10, 4},
      {0, 0, -10, 0, 7},
      // 22 degrees is still along x, 23 already the diagonal.
      {0, 0, 1000, 404, 3},
      {0, 0, 1000, 425, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(OctantOf(c.x1, c.y1, c.x2, c.y2), c.octant) << c.x2 << "," << c.y2;
  // Every direction's move leads back to it.
  for (int d = 0; d < 8; ++d) {
    // A new runner stands at the origin, and the even step 20 halves to exactly 10, so a diagonal
    // move lands on a true diagonal.
    CHippoRunner o;
    o.Move(20, d);
    EXPECT_EQ(OctantOf(0, 0, o.x, o.y), d);
  }
}

// The first point is tested as seen from the second. Odd directions compare one coordinate, even
// ones need both, so equality in either one fails.
TEST(HippoRules, IsInDirectionUsesStrictHalfAndQuarterPlanes) {
  EXPECT_EQ(IsInDirection(1, 10, 300, 0, 200), 1);
  EXPECT_EQ(IsInDirection(1, 10, 200, 0, 200), 0);  // equal y
  EXPECT_EQ(IsInDirection(0, -1, 201, 0, 200), 1);
  EXPECT_EQ(IsInDirection(0, 0, 201, 0, 200), 0);
  EXPECT_EQ(IsInDirection(3, 1, 0, 0, 0), 1);
  EXPECT_EQ(IsInDirection(5, 0, -1, 0, 0), 1);
  EXPECT_EQ(IsInDirection(8, 5, 5, 0, 0), 0);
}

// The second argument 1 asks for the leader, 0 for the last, and the answer is a slot. Comparing
// fractions would make slot 2 last, as 650 is below 650.5; whole values tie and give slot 3.
TEST(HippoRules, RankHipposKeepsSlotOrderForEqualWholeY) {
  HippoObjectTable table;
  const double ys[4] = {700.9, 700.2, 650, 650.5};
  for (int s = 0; s < 4; ++s) {
    auto h = std::make_unique<CHippo>();
    PlaceHippo(*h, s, 0);
    h->y = ys[s];
    table[static_cast<std::size_t>(kFirstHippoEntry + s)] = std::move(h);
  }
  EXPECT_EQ(RankHippos(table, 1), 0);  // 700 and 700: the lower slot leads
  EXPECT_EQ(RankHippos(table, 0), 3);  // 650 and 650: the higher slot is last
  // Entry 5 is slot 1, because the hippos start at entry 4.
  table[5]->y = 900;
  EXPECT_EQ(RankHippos(table, 1), 1);
}

TEST(HippoRules, TheProjectionTruncatesTowardsZero) {
  CHippoRunner o;
  o.x = 0, o.y = 200;
  // The picture position is stored, so Project has to run again after x or y changes.
  o.Project();
  EXPECT_EQ(o.screenX, 908);
  EXPECT_EQ(o.screenY, 1580);
  o.x = 500, o.y = 2700;
  o.Project();
  EXPECT_EQ(o.screenX, 3659);
  EXPECT_EQ(o.screenY, 782);
  // Growing y goes up and right on the picture, growing x down and right.
  CHippoRunner a, b;
  // Each runner leaves the origin along one axis only, so a swapped sign or axis shows up.
  a.y = 100;
  b.x = 100;
  a.Project();
  b.Project();
  EXPECT_GT(a.screenX, 725);
  EXPECT_LT(a.screenY, 1660);
  EXPECT_GT(b.screenX, 725);
  EXPECT_GT(b.screenY, 1660);
}

// Half of 7 is 3.5 and becomes 3 on both axes, and -3, not -4, on the negative side.
TEST(HippoRules, MovesFollowTheDirectionTableWithHalfStepsTruncated) {
  const double expected[9][2] = {{-3, 3}, {0, 7}, {3, 3}, {7, 0}, {3, -3}, {0, -7}, {-3, -3}, {-7, 0}, {0, 0}};
  for (int d = 0; d < 9; ++d) {
    CHippoRunner o;
    o.Move(7, d);
    EXPECT_EQ(o.x, expected[d][0]) << d;
    EXPECT_EQ(o.y, expected[d][1]) << d;
  }
}

// The results fit power * (100 - endurance) / 500 cut to a whole number: 60 * 30 / 500 is 3.6,
// giving 3, and 180 * 70 / 500 is 25.2, giving 25. Power may exceed 100, as it does under a pill.
TEST(HippoRules, DamageIsPowerAgainstEndurance) {
  EXPECT_EQ(HitDamage(60, 70), 3);
  EXPECT_EQ(HitDamage(100, 70), 6);
  EXPECT_EQ(HitDamage(100, 0), 20);
  EXPECT_EQ(HitDamage(150, 0), 30);
  EXPECT_EQ(HitDamage(180, 30), 25);
}

TEST(HippoRules, SequencesHaveTheirLengthsAndEndInTerminators) {
  // [row][state], as the tables give them.
  const int lengths[6][10] = {
      {14, 10, 8, 6, 9, 14, 12, 10, 12, 12}, {19, 7, 10, 6, 12, 14, 12, 12, 16, 19},
      {10, 7, 7, 6, 6, 14, 14, 14, 14, 15},  {10, 8, 5, 8, 7, 11, 11, 14, 10, 15},
      {10, 7, 5, 8, 12, 12, 16, 14, 10, 15}, {10, 9, 5, 8, 13, 11, 16, 14, 10, 15},
  };
  for (int row = 0; row < 6; ++row) {
    for (int state = 0; state < 10; ++state) {
      EXPECT_EQ(RunnerSequenceLength(row, state), lengths[row][state]) << row << " " << state;
      EXPECT_EQ(RunnerOffset(row, state, 0), 0);
      // Every place after the end must read -1, since that value is what marks the end of a
      // sequence.
      for (int p = lengths[row][state]; p < kSequencePlaces; ++p) EXPECT_EQ(RunnerOffset(row, state, p), -1);
    }
  }
  EXPECT_EQ(RunnerOffset(0, 7, 6), 1);   // 0-2, 1, 3 each twice
  EXPECT_EQ(RunnerOffset(1, 9, 10), 8);  // 0-9, 8-0
  EXPECT_EQ(RunnerOffset(3, 5, 10), 5);  // 0-4 each twice, 5
  EXPECT_EQ(RunnerOffset(0, -1, 0), -1);
  EXPECT_EQ(RunnerOffset(0, 3, 25), -1);
}

// The arguments are row, state and direction. Blocks are not evenly spaced: row 3 in state 9 goes
// from 433 to 447 to 463, so a frame cannot be computed from its neighbour.
TEST(HippoRules, FirstFramesFollowTheirBlocksWithTheirExceptions) {
  EXPECT_EQ(RunnerFirstFrame(0, 3, 1), 7);
  EXPECT_EQ(RunnerFirstFrame(3, 3, 2), 17);
  EXPECT_EQ(RunnerFirstFrame(1, 0, 2), 479);
  EXPECT_EQ(RunnerFirstFrame(1, 4, 8), 360);
  EXPECT_EQ(RunnerFirstFrame(3, 4, 7), 305);
  EXPECT_EQ(RunnerFirstFrame(4, 5, 8), 112);
  EXPECT_EQ(RunnerFirstFrame(1, 6, 8), 248);
  EXPECT_EQ(RunnerFirstFrame(0, 8, 8), 214);
  EXPECT_EQ(RunnerFirstFrame(1, 8, 8), 144);
  EXPECT_EQ(RunnerFirstFrame(3, 9, 0), 433);
  EXPECT_EQ(RunnerFirstFrame(3, 9, 1), 447);
  EXPECT_EQ(RunnerFirstFrame(3, 9, 2), 463);
  EXPECT_EQ(RunnerFirstFrame(3, 9, 8), 553);
  EXPECT_EQ(RunnerFirstFrame(5, 9, 7), 554);
  // Weapons take five frames per direction: 1 + 7 * 5 is 36, and 41 follows for no direction.
  EXPECT_EQ(WeaponFirstFrame(0), 1);
  EXPECT_EQ(WeaponFirstFrame(7), 36);
  EXPECT_EQ(WeaponFirstFrame(8), 41);
  EXPECT_EQ(HippoFirstFrame(kRunnerIdle) + HippoOffset(kRunnerIdle, 9), 20);
  EXPECT_EQ(HippoOffset(kRunnerRun, 7), -1);
}

// Animation tables go by row, not by character: character 2 uses row 5. An unknown character falls
// back to row 0.
TEST(HippoRules, RowsAndHotSpotsByCharacter) {
  // DEDIR, VOVOR ADUZ, ZAVO, VIRIVIDI, RUVUVERU, VIDO.
  const int rows[6] = {4, 0, 5, 3, 2, 1};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(HippoRowOfCharacter(c), rows[c]);
  EXPECT_EQ(HippoRowOfCharacter(9), 0);
  EXPECT_EQ(RunnerHotSpot(0).x, 60);
  EXPECT_EQ(RunnerHotSpot(0).y, 105);
  EXPECT_EQ(RunnerHotSpot(5).y, 102);
  EXPECT_EQ(ThrowOffset(1, 1).x, -90);
  EXPECT_EQ(ThrowOffset(1, 1).y, 120);
  EXPECT_EQ(ThrowOffset(2, 8).x, 0);
}

}  // namespace
