// The rules of Crazy Climbing that need no screen: the fractional climbing
// speed, blows, the rectangle rules of every hit test and the tables of
// throwing pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbobjects.h"
#include "events/athletics/climb/climbtables.h"
#include "screen/players.h"

namespace {

std::vector<int> Speeds(float factor, int frames) {
  std::vector<int> out;
  int counter = 1;
  for (int i = 0; i < frames; ++i) out.push_back(ClimbSpeedStep(counter, factor));
  return out;
}

TEST(ClimbRules, TheSpeedFactorComesFromSpeedInWholeTens) {
  struct Case {
    int speed;
    float factor;
  };
  for (const Case c : {Case{20, 2.0f}, Case{25, 2.0f}, Case{15, 2.0f}, Case{40, 2.2f}, Case{50, 2.3f}, Case{65, 2.4f},
                       Case{100, 2.8f}, Case{0, 1.8f}})
    EXPECT_EQ(ClimbFactorOfSpeed(c.speed), c.factor) << c.speed;
}

TEST(ClimbRules, AFractionalFactorClimbsAStepFasterNowAndThen) {
  // 2.2: eleven in five frames, over and over.
  EXPECT_EQ(Speeds(2.2f, 10), (std::vector<int>{2, 2, 2, 2, 3, 2, 2, 2, 2, 3}));
  EXPECT_EQ(Speeds(2.0f, 6), (std::vector<int>(6, 2)));
  // 2.4 (Speed 65): a 3 every third frame.
  EXPECT_EQ(Speeds(2.4f, 6), (std::vector<int>{2, 2, 3, 2, 2, 3}));
}

TEST(ClimbRules, ABlowTakesEnergyByStrengthAndEnduranceAndUnderAPillMayGiveSome) {
  struct Case {
    int energy;
    double power;
    int multiplier, endurance;
    int after;
  };
  for (const Case c : {
           Case{60, 40, 1, 70, 57},    // 0.002 x 40 x 30 = 2.4, minus the half: 57.1
           Case{60, 100, 1, 30, 45},   // a weapon of power 100 on Endurance 30: 14 off, 45.5
           Case{3, 150, 1, 0, 0},      // never below nothing
           Case{60, 80, 2, 70, 65},    // a pill with Endurance 70 turns the loss negative: 60 + 6.4 - 0.5
           Case{100, 60, 2, 50, 99},   // a pill at Endurance 50: only the rounding
           Case{98, 80, 2, 70, 100},   // a gain stops at 100
           Case{150, 80, 2, 70, 150},  // and raises nothing above it
           Case{150, 100, 1, 0, 129},  // while a loss from above 100 is the formula's
           // Records of any numbers, computed wide.
           Case{50, 1e12, 2, INT32_MAX, 100},
           Case{50, 1e12, 2, INT32_MIN, 0},
       })
    EXPECT_EQ(ClimbEnergyAfterBlow(c.energy, c.power, c.multiplier, c.endurance), c.after)
        << c.energy << " " << c.power << " " << c.multiplier << " " << c.endurance;
}

TEST(ClimbRules, RectanglesFollowTheWindowsRules) {
  const ClimbRect a{10, 100, 20, 120};
  EXPECT_TRUE(ClimbRectsMeet(a, ClimbRect{19, 119, 30, 130}));
  // Sharing only an edge is no contact: the right column and the higher
  // height are outside.
  EXPECT_FALSE(ClimbRectsMeet(a, ClimbRect{20, 100, 30, 120}));
  EXPECT_FALSE(ClimbRectsMeet(a, ClimbRect{10, 120, 20, 140}));
  EXPECT_TRUE(ClimbRectHolds(a, 10, 100));
  EXPECT_FALSE(ClimbRectHolds(a, 20, 110));
  EXPECT_FALSE(ClimbRectHolds(a, 15, 120));
  const ClimbRect shared = ClimbIntersection(a, ClimbRect{15, 90, 40, 110});
  EXPECT_EQ(shared.left, 15);
  EXPECT_EQ(shared.top, 100);
  EXPECT_EQ(shared.right, 20);
  EXPECT_EQ(shared.bottom, 110);
  // A box of picture rows becomes heights counted down from the top edge.
  const ClimbRect box = ClimbBoxAt(ClimbBox{40, 95, 33, 107}, 61, 70);
  EXPECT_EQ(box.left, 101);
  EXPECT_EQ(box.right, 156);
  EXPECT_EQ(box.top, -37);
  EXPECT_EQ(box.bottom, 37);
}

TEST(ClimbRules, ThrowingPicturesByFacingAndAim) {
  struct Case {
    int facing, aim, hugger, others;
  };
  for (const Case c : {Case{0, 1, 4, 0}, Case{1, 1, 1, 4}, Case{1, 0, 2, 2}, Case{1, 2, 3, 6}, Case{2, 1, 5, 3},
                       Case{2, 0, 6, 1}, Case{2, 2, 7, 5}}) {
    EXPECT_EQ(ClimbThrowPicture(kDedir, c.facing, c.aim), c.hugger);
    EXPECT_EQ(ClimbThrowPicture(kVovorAduz, c.facing, c.aim), c.others);
  }
  // Facing up the only aim is upward.
  EXPECT_EQ(ClimbThrowPicture(kZavo, 0, 0), -1);
  EXPECT_EQ(ClimbCatchPicture(kViriVidi, 1), 0);
  EXPECT_EQ(ClimbCatchPicture(kViriVidi, 2), 4);
  EXPECT_EQ(ClimbCatchPicture(kVido, 1), 4);
  EXPECT_EQ(ClimbCatchPicture(kVido, 2), 3);
}

}  // namespace
