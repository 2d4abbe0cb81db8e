// Computer runners of Duriv Udo on a bare object table: when they decide,
// how they line up behind their hippo and push, whom they punch, and how
// they get away from what they bump into.
#include <gtest/gtest.h>

#include "events/athletics/hippo/hippoai.h"
#include "events/athletics/hippo/hippocourse.h"
#include "support/hippo_fixture.h"

namespace {

using testsupport::HippoTable;
using testsupport::SeatHippoPlayers;

class HippoAiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SeatHippoPlayers({2, 0, 5, 3}, 0);
    t = std::make_unique<HippoTable>();
  }
  void TearDown() override {
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }
  RunnerKeys Decide(int slot) { return HippoComputerKeys(t->Runner(slot), t->table); }
  // Moves every runner but slot and every hippo but slot's far away.
  void Alone(int slot) {
    for (int s = 0; s < 4; ++s) {
      if (s == slot) continue;
      t->Runner(s).y = 2600;
      t->Runner(s).x = 500 * (s % 2);
    }
  }

  std::unique_ptr<HippoTable> t;
};

bool Pressed(const RunnerKeys& k) { return k.AnyDirection() || k.action1 || k.action2; }

int DirectionOf(const RunnerKeys& k) { return DirectionFromKeys(k.left, k.right, k.up, k.down); }

TEST_F(HippoAiTest, NothingIsPressedInTheMiddleOfAStrideOrAnAction) {
  CHippoRunner& r = t->Runner(0);
  r.aiState = kAiPushRun;
  r.pushStep = 3;
  for (const int sub : {1, 2, 3}) {
    r.subState = sub;
    EXPECT_FALSE(Pressed(Decide(0)));
    EXPECT_EQ(r.pushStep, 3);
  }
}

TEST_F(HippoAiTest, APushRunLinesUpBehindTheHippoAndPushesFromCloseUp) {
  Alone(0);
  CHippoRunner& r = t->Runner(0);  // at (0, 200); its hippo at (0, 300)
  CHippoRunner& h = t->Hippo(0);
  h.x = 60;
  // Decide: enough energy, so a push run.
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.aiState, kAiPushRun);
  EXPECT_EQ(r.aiSubState, 1);
  // The hippo ahead and the runner behind it: straight to lining up.
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.pushStep, 2);
  RunnerKeys k = Decide(0);
  EXPECT_EQ(DirectionOf(k), 3);  // towards the hippo's x
  r.x = 45;
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.pushStep, 3);
  r.y = 150;
  EXPECT_EQ(DirectionOf(Decide(0)), 1);  // up the course while more than 100 away
  r.y = 210;
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.pushStep, 4);
  k = Decide(0);
  EXPECT_EQ(k.action1, 1);
  EXPECT_FALSE(k.AnyDirection());
  EXPECT_EQ(r.mode, kModePush);
  EXPECT_EQ(r.direction, 1);
  EXPECT_EQ(r.pushStep, 0);
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.aiSubState, 1);  // after the push it looks for runners first
}

TEST_F(HippoAiTest, AFastRunnerWhoseSideStrideOvershootsStillLinesUpAndPushes) {
  // A stride sideways is longer than the window beside the hippo: each
  // stride must still bring the runner nearer, never sway it from side to side.
  for (const int row : {0, 2, 5}) {
    SeatHippoPlayers({row, 0, 5, 3}, 0);
    gPlayers[0].speed = 100;
    HippoTable fast;
    fast.Keep({0}, {0});
    CHippoRunner& r = fast.Runner(0);
    CHippoRunner& h = fast.Hippo(0);
    h.x = 275;
    const double start = h.y;
    for (int tick = 0; tick < 3000 && h.y < start + 300; ++tick) {
      CHippoRunScreen::HandleCollisions(fast.table, kHippoObjectCount, 0);
      CHippoRunScreen::HandleCollisions(fast.table, kHippoObjectCount, 1);
      for (auto& o : fast.table)
        if (o) o->Update(fast.table);
    }
    EXPECT_GE(h.y, start + 300) << "row " << row << ": runner at " << r.x << ", " << r.y;
  }
}

TEST_F(HippoAiTest, CloseToTheHippoButBesideItTheRunnerBacksAwayUnlessItIsFarAhead) {
  Alone(0);
  CHippoRunner& r = t->Runner(0);
  CHippoRunner& h = t->Hippo(0);
  r.aiState = kAiPushRun;
  r.pushStep = 1;
  r.x = 100, r.y = 280;  // beside the hippo at (0, 300)
  EXPECT_EQ(DirectionOf(Decide(0)), 5);
  EXPECT_EQ(r.pushStep, 1);
  // The hippo ahead and more than 250 away, the runner less than 200 behind.
  h.x = 300, h.y = 400;
  r.x = 90, r.y = 250;
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.pushStep, 2);
  // At least 200 behind: lines up.
  r.pushStep = 1;
  h.x = 0, h.y = 600;
  r.x = 100, r.y = 380;
  EXPECT_FALSE(Pressed(Decide(0)));
  EXPECT_EQ(r.pushStep, 2);
}

TEST_F(HippoAiTest, AHippoAtTheEndOfTheCourseIsNotPushedOn) {
  Alone(0);
  CHippoRunner& r = t->Runner(0);
  t->Hippo(0).y = 2700;
  r.y = 2600;
  r.aiState = kAiPushRun;
  for (const int step : {0, 1, 2, 3, 4}) {
    r.pushStep = step;
    EXPECT_FALSE(Pressed(Decide(0)));
    EXPECT_EQ(r.pushStep, step);
    EXPECT_EQ(r.aiState, kAiPushRun);
  }
}

TEST_F(HippoAiTest, ARunnerFoundNearWhileDecidingDrawsAPunchAtSlotZero) {
  // Runner 2 decides with runner 3 close by; it punches towards runner 0.
  CHippoRunner& r = t->Runner(2);
  t->Runner(3).x = r.x + 30, t->Runner(3).y = r.y;
  t->Runner(0).x = r.x - 100, t->Runner(0).y = r.y - 100;
  r.aiState = kAiDecide;
  r.aiSubState = 1;
  EXPECT_FALSE(Pressed(Decide(2)));
  EXPECT_EQ(r.aiState, kAiPunch);
  EXPECT_EQ(r.aiSubState, 0);
  const RunnerKeys k = Decide(2);
  EXPECT_EQ(k.action1, 1);
  EXPECT_EQ(r.mode, kModePunch);
  EXPECT_EQ(r.direction, 6);
  EXPECT_EQ(r.aiState, kAiPushRun);
  // A knocked-out runner is nobody.
  r.aiState = kAiDecide;
  r.aiSubState = 1;
  t->Runner(3).state = kRunnerKnockedOut;
  Decide(2);
  EXPECT_EQ(r.aiState, kAiDecide);
}

TEST_F(HippoAiTest, ARunnerMetDuringThePushRunDrawsAPunchAtTheLeadersRunner) {
  CHippoRunner& r = t->Runner(1);
  r.aiState = kAiPushRun;
  r.pushStep = 1;
  t->Runner(2).x = r.x + 20, t->Runner(2).y = r.y + 20;
  t->Hippo(3).y = 900;  // slot 3 leads
  const RunnerKeys k = Decide(1);
  EXPECT_EQ(k.action1, 1);
  EXPECT_EQ(r.mode, kModePunch);
  EXPECT_EQ(r.direction, OctantOf(r.x, r.y, t->Runner(3).x, t->Runner(3).y));
  EXPECT_EQ(r.pushStep, 1);
}

TEST_F(HippoAiTest, TiredRunnersChaseOthersAndEscapeFromBumps) {
  CHippoRunner& r = t->Runner(1);  // at (155, 200)
  r.energy = 10;
  EXPECT_FALSE(Pressed(Decide(1)));
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.aiSubState, 2);
  // Runner 0 at (0, 200) is within 200: towards it.
  EXPECT_EQ(DirectionOf(Decide(1)), 7);
  EXPECT_EQ(r.aiSubState, 2);
  // Bumped: an escape away from what it touched, then at right angles.
  r.bumped = 3;
  r.bumpOctant = 7;
  EXPECT_FALSE(Pressed(Decide(1)));
  EXPECT_EQ(r.aiState, kAiEscape);
  const std::array<int, 10> escape = {3, 5, 5, 5, 7, 7, 7, 1, 1, 3};
  EXPECT_EQ(r.escapeList, escape);
  r.bumped = 0;
  for (std::size_t i = 0; i < escape.size(); ++i) EXPECT_EQ(DirectionOf(Decide(1)), escape[i]) << i;
  EXPECT_FALSE(Pressed(Decide(1)));
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.aiSubState, 0);
  EXPECT_EQ(r.escapeIndex, 0);
  // A bump during the escape ends it at once.
  r.aiState = kAiDecide;
  r.aiSubState = 2;
  r.bumped = 3;
  Decide(1);
  EXPECT_EQ(DirectionOf(Decide(1)), (7 + 4) % 8);
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.aiSubState, 0);
}

TEST_F(HippoAiTest, TheComputerNeverTurnsItsModeThrowsOrTakesPills) {
  // A long stretch of a race, with fights.
  for (int tick = 0; tick < 4000; ++tick) {
    CHippoRunScreen::HandleCollisions(t->table, kHippoObjectCount, 0);
    CHippoRunScreen::HandleCollisions(t->table, kHippoObjectCount, 1);
    for (auto& o : t->table) {
      if (o && o->state == kStateGone) o.reset();
      if (o) o->Update(t->table);
    }
    for (int s = 0; s < 4; ++s) {
      const int mode = t->Runner(s).mode;
      ASSERT_TRUE(mode == kModePunch || mode == kModePush) << s << " at " << tick;
    }
  }
  EXPECT_EQ(t->Count(kKindWeapon), 0);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(t->Runner(s).pills, 10);
    EXPECT_EQ(t->Runner(s).weaponUnits, 20);
    EXPECT_GT(t->Hippo(s).y, 300);
  }
}

}  // namespace
