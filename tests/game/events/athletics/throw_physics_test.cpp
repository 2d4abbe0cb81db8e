// The thrower and the flying computer: run-up power, the meter and the
// release, the flight to the landing, the foul line, and a golden throw for
// every character row. The sprites run as the screen runs them, without a
// display or sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/random.h"
#include "events/athletics/throw/throwrules.h"
#include "events/athletics/throw/throwscenery.h"
#include "events/athletics/throw/throwsprite.h"
#include "events/athletics/throw/throwstate.h"
#include "input/controls.h"
#include "screen/players.h"

namespace {

class ThrowPhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = ThrowWorld{};
    for (InputRecord& r : gInputs) r.Clear();
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }
  void TearDown() override {
    world.sprites = {};
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }

  // Seat 0 throws for the row: a person, or the computer.
  CThrowSprite& Start(int row, int strength, bool person) {
    gPlayers[0].human = person ? 1 : 0;
    gPlayers[0].strength = strength;
    world.sprites[0] = std::make_unique<CThrowSprite>(nullptr, 0, person ? kKindPerson : kKindComputerPlayer, row);
    world.sprites[kRoleComputer] =
        std::make_unique<CThrowSprite>(nullptr, kRoleComputer, kKindFlyingComputer, 0, kStateHidden);
    PlaceThrower(Thrower());
    return Thrower();
  }
  CThrowSprite& Thrower() { return *world.sprites[0]; }
  CThrowSprite& Computer() { return *world.sprites[kRoleComputer]; }

  // The held flags of the current seat, in the form the screen hands over.
  static void Hold(bool action1, bool action2) {
    gInputs[0][kInputAction1] = action1 ? 1 : 0;
    gInputs[0][kInputAction2] = action2 ? 1 : 0;
  }

  // One tick of the update pass over the throwers and the computer.
  void Tick() {
    for (int i = 0; i <= kRoleComputer; ++i)
      if (CThrowSprite* s = world.sprites[static_cast<std::size_t>(i)].get(); s && !s->Hidden()) s->Update(world);
  }

  // Ticks until the focus sprite is done; false when it never is.
  bool TickUntilDone(int maxTicks = 2000) {
    for (int i = 0; i < maxTicks; ++i) {
      const CThrowSprite* focus = world.Focus();
      if (focus && focus->state == kStateDone) return true;
      Tick();
    }
    return false;
  }

  // A person's throw: run with action 2 for run ticks, aim with action 1 for
  // aim ticks, let go.
  void PersonThrow(int run, int aim) {
    for (int i = 0; i < run; ++i) {
      Hold(false, true);
      Tick();
    }
    for (int i = 0; i < aim; ++i) {
      Hold(true, false);
      Tick();
    }
    Hold(false, false);
    Tick();
  }

  ThrowWorld world;
};

TEST_F(ThrowPhysicsTest, RunPowerRisesByOneATickWithDrive) {
  CThrowSprite& t = Start(3, 50, true);
  Hold(false, true);
  Tick();
  EXPECT_EQ(t.power, 1);
  EXPECT_EQ(t.state, kThrowerStarting);
  for (int i = 0; i < 9; ++i) Tick();
  EXPECT_EQ(t.power, 10);
  Tick();
  EXPECT_EQ(t.power, 11);
  Tick();
  EXPECT_EQ(t.state, kThrowerRunning);
}

TEST_F(ThrowPhysicsTest, WithoutDriveRunPowerFallsByTenOnEveryEleventhTick) {
  // Row 1 runs 13 frames a cycle, so no cycle restarts within these ticks.
  CThrowSprite& t = Start(1, 50, true);
  t.state = kThrowerRunning;
  t.power = 15;
  t.frame = t.Limit(1) + 1;
  Hold(false, false);
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(t.power, 15);
  Tick();
  EXPECT_EQ(t.power, 5);
  Tick();
  EXPECT_EQ(t.state, kThrowerStarting);
  for (int i = 0; i < 11; ++i) Tick();
  EXPECT_EQ(t.power, 0);  // never below 0
  Tick();
  EXPECT_EQ(t.state, kThrowerIdle);
  EXPECT_EQ(t.frame, t.Limit(0));
}

TEST_F(ThrowPhysicsTest, RunLevelsGiveTheScrollSteps) {
  CThrowSprite s(nullptr, 0, kKindPerson, 0);
  struct Case {
    int power, stepA, stepB, extraFrames;
  };
  for (const Case c : {Case{0, 5, 1, 0}, Case{10, 5, 1, 0}, Case{11, 10, 2, 0}, Case{15, 10, 2, 0}, Case{16, 15, 4, 1},
                       Case{20, 15, 4, 1}, Case{21, 20, 8, 1}, Case{400, 20, 8, 1}}) {
    s.frame = 10;
    s.SetRunLevel(world, c.power);
    EXPECT_EQ(s.StepA(), c.stepA) << c.power;
    EXPECT_EQ(s.StepB(), c.stepB) << c.power;
    EXPECT_EQ(s.frame, 10 + c.extraFrames) << c.power;
  }
}

// The release: power times Strength, the class and its least power, the
// angle of the meter shown and the flight values, against the formulas.
TEST_F(ThrowPhysicsTest, ReleaseSetsClassPowerAndFlight) {
  struct Case {
    int aimTicks;  // the meter shown at the release
    int throwClass, least;
    double degrees;
  };
  for (const Case c : {Case{10, 0, 90, 0}, Case{3, 0, 90, 0}, Case{4, 1, 40, 30}, Case{5, 1, 40, 40},
                       Case{6, 2, 40, 50}, Case{7, 2, 40, 60}, Case{8, 3, 55, 70}, Case{9, 3, 55, 90}}) {
    TearDown();
    SetUp();
    CThrowSprite& t = Start(4, 60, true);
    PersonThrow(12, c.aimTicks);
    ASSERT_EQ(t.state, kThrowerThrowing) << c.aimTicks;
    EXPECT_EQ(t.work[kWorkClass], c.throwClass) << c.aimTicks;
    EXPECT_EQ(t.frame, t.Limit(3) + 1);
    const ThrowPoint at = kReleasePoints[4][static_cast<std::size_t>(c.throwClass)];
    EXPECT_EQ(Computer().x, at.x);
    EXPECT_EQ(Computer().y, at.y);
    EXPECT_GE(t.power, c.least);
    const double angle = t.flight[kFlightAngle];
    EXPECT_NEAR(angle * 180 / 3.141592653589793, c.degrees, 1e-6) << c.aimTicks;
    const double up = t.power * std::sin(angle), forward = t.power * std::cos(angle);
    const double time = (up + std::sqrt(up * up + 19.6 * 280)) / 9.8;
    EXPECT_NEAR(t.flight[kFlightUp], up, 1e-9);
    EXPECT_NEAR(t.flight[kFlightTime], time, 1e-9);
    EXPECT_NEAR(t.flight[kFlightResult], forward / 3 * time, 1e-6);
    EXPECT_NEAR(t.flight[kFlightStep], time / ((forward / 3 * time + 10) / 10 + 5), 1e-9);
    EXPECT_EQ(t.flight[kFlightY0], at.y);
  }
}

TEST_F(ThrowPhysicsTest, ReleasePowerIsStrengthTimesRunPower) {
  CThrowSprite& t = Start(5, 50, true);
  PersonThrow(40, 5);
  ASSERT_EQ(t.state, kThrowerThrowing);
  // Run power p gives 50 x p x 2 x 0.02 = 2p.
  EXPECT_EQ(t.power % 2, 0);
  EXPECT_GE(t.power, 60);
}

TEST_F(ThrowPhysicsTest, AComputerReleasesAtMeterFiveWithPowerForty) {
  SeedRandom(5);
  CThrowSprite& t = Start(3, 50, false);
  const RunProfile profile = kRunProfiles[static_cast<std::size_t>(t.work[kWorkProfile])];
  for (int i = 0; i < 3000 && t.state != kThrowerThrowing; ++i) Tick();
  ASSERT_EQ(t.state, kThrowerThrowing);
  EXPECT_EQ(t.work[kWorkClass], 1);
  EXPECT_NEAR(t.flight[kFlightAngle] * 180 / 3.141592653589793, 40, 1e-6);
  // 40 (39 when its frame cycle restarted that tick) times 50 x 2 x 0.02.
  EXPECT_TRUE(t.power == 80 || t.power == 78) << t.power;
  EXPECT_GT(t.Course(), profile.aimAt);
}

TEST_F(ThrowPhysicsTest, HoldingActionOneFromIdleThrowsShortOfTheLine) {
  CThrowSprite& t = Start(3, 100, true);
  PersonThrow(0, 2);
  EXPECT_EQ(t.power, 90);  // power 0 raised to the least of class 0
  EXPECT_EQ(t.Course(), 0);
  ASSERT_TRUE(TickUntilDone());
  EXPECT_EQ(world.focus, kRoleComputer);
  EXPECT_LE(MeasureThrow(Computer().Course(), Computer().flight[kFlightResult]), 0);
}

// The line is looked at whenever the run cycle starts again (and while
// aiming, throwing and following through).
void RunToCycleEnd(CThrowSprite& t, int course) {
  t.work[kWorkCourse] = course;
  t.state = kThrowerRunning;
  t.power = 12;
  t.frame = t.Limit(2);
}

TEST_F(ThrowPhysicsTest, ReachingTheFoulLineDropsTheComputerThere) {
  CThrowSprite& t = Start(3, 50, true);
  RunToCycleEnd(t, 2000);
  Hold(false, true);
  Tick();
  EXPECT_TRUE(t.Hidden());
  EXPECT_EQ(t.power, 0);
  EXPECT_EQ(world.focus, kRoleComputer);
  CThrowSprite& c = Computer();
  EXPECT_EQ(c.state, kComputerCrashed);
  EXPECT_EQ(c.x, 194);
  EXPECT_EQ(c.y, 62);
  EXPECT_EQ(c.frame, 92);  // 91, and the first crash step in the same pass
  EXPECT_EQ(c.work[kWorkLanding], 1);
  EXPECT_EQ(c.flight[kFlightResult], 0);
  ASSERT_TRUE(TickUntilDone());
  EXPECT_EQ(c.frame, 112);
  EXPECT_EQ(MeasureThrow(c.Course(), c.flight[kFlightResult]), 0);
}

TEST_F(ThrowPhysicsTest, OneShortOfTheFoulLineRunsOn) {
  CThrowSprite& t = Start(3, 50, true);
  RunToCycleEnd(t, 1999);
  Hold(false, true);
  Tick();
  EXPECT_FALSE(t.Hidden());
  EXPECT_EQ(t.frame, t.Limit(1) + 1);
  EXPECT_EQ(t.Course(), 2009);
  EXPECT_EQ(Computer().state, kStateHidden);
}

struct Golden {
  int row, strength, run, aim;
  int focus, course, distance, ticks;
};

// Throws as the event makes them, for each row: a person with the given
// Strength runs for run ticks, aims for aim ticks and lets go; where the
// followed sprite ends up and what the judge measures.
class GoldenThrowTest : public ThrowPhysicsTest, public ::testing::WithParamInterface<Golden> {};

TEST_P(GoldenThrowTest, LandsWhereItAlwaysHas) {
  const Golden g = GetParam();
  Start(g.row, g.strength, true);
  PersonThrow(g.run, g.aim);
  int ticks = 0;
  for (; ticks < 2000; ++ticks) {
    const CThrowSprite* focus = world.Focus();
    if (focus && focus->state == kStateDone) break;
    Tick();
  }
  const CThrowSprite& focus = *world.Focus();
  EXPECT_EQ(world.focus, g.focus);
  EXPECT_EQ(focus.Course(), g.course);
  EXPECT_EQ(MeasureThrow(focus.Course(), focus.flight[kFlightResult]), g.distance);
  EXPECT_EQ(ticks, g.ticks);
}

INSTANTIATE_TEST_SUITE_P(Rows, GoldenThrowTest,
                         ::testing::Values(Golden{0, 35, 60, 5, 4, 2290, 340, 84},
                                           Golden{1, 40, 60, 5, 4, 1995, 45, 84}, Golden{2, 30, 60, 5, 4, 2000, 50, 74},
                                           Golden{3, 40, 60, 5, 4, 2015, 65, 98},
                                           Golden{4, 60, 60, 5, 4, 2655, 705, 132},
                                           // Short of the line: a foul.
                                           Golden{5, 35, 60, 5, 4, 1815, 0, 89},
                                           Golden{0, 100, 70, 6, 4, 5970, 4020, 263},
                                           // Class 3: rows 0 to 2 keep the computer, row 3 throws it straight up.
                                           Golden{0, 35, 60, 8, 0, 1280, 0, 56}, Golden{3, 80, 60, 9, 4, 1305, 0, 65}));

}  // namespace
