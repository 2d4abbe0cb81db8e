// Computer runners of Duriv Udo on a bare object table: when they decide,
// how they line up behind their hippo and push, whom they punch, and how
// they get away from what they bump into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    for (InputRecord& in : gInputs) in.Clear();
  }
  // Ticks of the whole table until done() holds (true) or ticks run out.
  template <typename Done>
  bool TickUntil(int ticks, Done done) {
    for (int i = 0; i < ticks; ++i) {
      testsupport::TickHippoTable(t->table);
      if (done()) return true;
    }
    return false;
  }
  // A person at the keys who presses none: a runner that stands for good.
  void StandsStill(int slot) { t->Runner(slot).control = kControlPerson; }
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
  // Between the halves of a punch and during a hit reaction's delay the
  // sub-state is 0, yet the action is under way.
  r.subState = 0;
  for (const int state : {kRunnerPunch2, kRunnerHit1, kRunnerHit2}) {
    r.state = state;
    EXPECT_FALSE(Pressed(Decide(0))) << state;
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

TEST_F(HippoAiTest, ARunnerMetInThePushRunDrawsOneWholePunchAndTheRunGoesOn) {
  // Runner 1 beside its hippo, runner 2 standing close by; runner 3 leads
  // from far away, so the punch goes towards the empty course. The punch
  // must get to its second half, and the run must go on with runner 2 there.
  t->Keep({1, 2}, {1, 3});
  CHippoRunner& r = t->Runner(1);
  CHippoRunner& h = t->Hippo(1);
  t->Hippo(3).y = 900;
  r.x = 100, r.y = 290;
  t->Runner(2).x = 80, t->Runner(2).y = 320;
  StandsStill(2);
  r.aiState = kAiPushRun;
  r.pushStep = 1;
  bool secondHalf = false;
  // Within the ticks before a runner would give up on its hippo.
  EXPECT_TRUE(TickUntil(kHippoPatience - 1,
                        [&] {
                          secondHalf = secondHalf || (r.state == kRunnerPunch2 && r.subState == 1);
                          return h.y > 300;
                        }))
      << "runner 1 at " << r.x << ", " << r.y;
  EXPECT_TRUE(secondHalf);
}

TEST_F(HippoAiTest, ARunnerWalkingUpToItsHippoGetsRoundARunnerInTheWay) {
  t->Keep({1, 2}, {1});
  CHippoRunner& r = t->Runner(1);
  CHippoRunner& h = t->Hippo(1);
  r.y = 120;
  t->Runner(2).x = 155, t->Runner(2).y = 190;  // between runner 1 and its hippo at (155, 300)
  StandsStill(2);
  r.aiState = kAiPushRun;
  r.pushStep = 3;
  EXPECT_TRUE(TickUntil(3000, [&] { return h.y > 300; })) << "runner 1 at " << r.x << ", " << r.y;
}

TEST_F(HippoAiTest, AfterAnEscapeTheRunnerStartsItsPushRunOverNotWalkingOnToTheEnd) {
  // Bumped in its push run, past its hippo, with the walk up the course
  // (push step 3) under way.
  t->Keep({1}, {1});
  CHippoRunner& r = t->Runner(1);
  CHippoRunner& h = t->Hippo(1);
  r.y = 450;
  r.aiState = kAiPushRun;
  r.pushStep = 3;
  r.direction = 7;
  r.bumped = 3;
  r.bumpOctant = 3;
  Decide(1);
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.pushStep, 0);
  r.bumped = 0;
  double farthest = r.y;
  EXPECT_TRUE(TickUntil(3000, [&] {
    farthest = std::max(farthest, r.y);
    return h.y > 300;
  }));
  EXPECT_LT(farthest, 600);
}

TEST_F(HippoAiTest, ARunnerThatBumpsIntoItsHippoFromBehindPushesOrStepsBackInsteadOfCirclingIt) {
  // Close behind its hippo at (155, 300): a stride sideways to line up runs
  // into the hippo's flank. Within the window it pushes from there; just
  // outside it steps back. Either way it never escapes round the hippo.
  for (const double x : {136.0, 177.0}) {
    SCOPED_TRACE(x);
    HippoTable one;
    one.Keep({1}, {1});
    CHippoRunner& r = one.Runner(1);
    CHippoRunner& h = one.Hippo(1);
    r.x = x, r.y = 262;
    r.direction = x < h.x ? 3 : 7;
    r.aiState = kAiPushRun;
    r.pushStep = 2;
    CHippoRunScreen::HandleCollisions(one.table, kHippoObjectCount, 0);
    ASSERT_EQ(r.bumped, 3);
    const RunnerKeys k = HippoComputerKeys(r, one.table);
    EXPECT_EQ(r.aiState, x < h.x ? kAiDecide : kAiPushRun);
    if (x < h.x) {
      EXPECT_EQ(k.action1, 1);
      EXPECT_EQ(r.mode, kModePush);
    } else {
      EXPECT_EQ(DirectionOf(k), OctantOf(h.x, h.y, r.x, r.y));
      EXPECT_EQ(r.pushStep, 0);
    }
    bool escaped = false;
    for (int tick = 0; tick < 1000 && !(h.y > 330); ++tick) {
      testsupport::TickHippoTable(one.table);
      escaped = escaped || r.aiState == kAiEscape;
    }
    EXPECT_GT(h.y, 330);
    EXPECT_FALSE(escaped);
  }
}

TEST_F(HippoAiTest, ARunnerWhoseHippoGoesUnpushedTooLongRetreatsBehindItAndStartsOver) {
  t->Keep({1}, {1});
  CHippoRunner& r = t->Runner(1);
  CHippoRunner& h = t->Hippo(1);
  h.y = 1000;
  r.x = 300, r.y = 1200;
  // Only rested ticks on its feet, with its hippo standing, count.
  r.energy = 10;
  Decide(1);
  EXPECT_EQ(r.unpushedTicks, 0);
  r.energy = 60;
  h.state = kRunnerKnockedOut;
  Decide(1);
  EXPECT_EQ(r.unpushedTicks, 0);
  h.state = kRunnerIdle;
  r.aiState = kAiPushRun;
  r.pushStep = 3;
  r.unpushedTicks = kHippoPatience - 1;
  Decide(1);
  EXPECT_EQ(r.aiState, kAiRetreat);
  EXPECT_EQ(r.unpushedTicks, 0);
  EXPECT_EQ(r.pushStep, 0);
  ASSERT_TRUE(TickUntil(2000, [&] { return r.aiState != kAiRetreat; }));
  EXPECT_GE(h.y - r.y, 200);
  EXPECT_LE(std::fabs(h.x - r.x), 60);
  EXPECT_TRUE(TickUntil(2000, [&] { return h.y > 1000; }));
  EXPECT_EQ(r.unpushedTicks, 0);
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
  // A bump during the escape ends it at once; the one it began from, still
  // felt as the first stride starts, does not, or no escape from anything
  // standing still would get past one stride.
  r.aiState = kAiDecide;
  r.aiSubState = 2;
  r.bumped = 3;
  Decide(1);
  EXPECT_EQ(DirectionOf(Decide(1)), (7 + 4) % 8);
  EXPECT_EQ(r.aiState, kAiEscape);
  EXPECT_EQ(DirectionOf(Decide(1)), 5);
  EXPECT_EQ(r.aiState, kAiDecide);
  EXPECT_EQ(r.aiSubState, 0);
}

TEST_F(HippoAiTest, NoneChasesOrPunchesARunnerWhoseHippoIsIn) {
  // A placed runner stands at the end of the course for good: taken for an
  // enemy it held the others there.
  CHippoRunner& r = t->Runner(1);  // at (155, 200), runner 0 at (0, 200)
  CHippoRunner& other = t->Runner(0);
  t->Runner(2).y = t->Runner(3).y = 2600;
  other.finished = 1;
  r.energy = 10;
  r.aiSubState = 2;
  EXPECT_FALSE(Pressed(Decide(1)));
  EXPECT_EQ(r.aiSubState, 0);
  other.x = r.x - 30;
  r.energy = 60;
  r.aiSubState = 1;
  Decide(1);
  EXPECT_EQ(r.aiState, kAiDecide);
  r.aiState = kAiPushRun;
  r.pushStep = 1;
  EXPECT_FALSE(Decide(1).action1);
  other.finished = 0;
  EXPECT_EQ(Decide(1).action1, 1);
}

TEST_F(HippoAiTest, AnEscapeStrideIntoTheEdgeOfTheCourseTurnsAlongIt) {
  CHippoRunner& r = t->Runner(1);
  r.y = 2700;
  r.x = 100;
  t->Hippo(1).x = 155, t->Hippo(1).y = 2500;
  r.aiState = kAiEscape;
  r.escapeIndex = 1;
  r.escapeList = {5, 1, 1, 1, 3, 3, 3, 5, 5, 7};
  EXPECT_EQ(DirectionOf(Decide(1)), 2);  // along the edge, the way of its hippo
  r.x = 500;
  EXPECT_EQ(DirectionOf(Decide(1)), 0);
  r.escapeList[3] = 2;  // into the corner: about
  EXPECT_EQ(DirectionOf(Decide(1)), 6);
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
