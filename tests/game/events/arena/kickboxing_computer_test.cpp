// The computer fighter of Zuzezuda Duvedarove: how it picks whom to chase or
// where to wander, with draws from the shared generator; when it throws;
// and what it does when its walk is blocked.
#include <gtest/gtest.h>

#include "base/random.h"
#include "support/kickboxing_fixture.h"

namespace {

using KickboxingComputerTest = testsupport::KickboxingQuietTest;

// Predicts the decision by making the same draws in the same order, then reseeds and lets the
// fighter decide. The order is wander x, wander y, target, substitute; swapping two draws in the
// fighter would break the match.
TEST_F(KickboxingComputerTest, TheFirstDecisionChasesADrawnOpponent) {
  Quiet();
  gPlayers[2].human = 0;
  CKickboxingFighter& f = Fighter(2);
  // A heading of -1 means that a decision is due. A target of 0 at that moment leaves the fighter
  // free to chase, while -1 stands for wandering.
  ASSERT_EQ(f.m_aiHeading, -1);
  ASSERT_EQ(f.m_aiTarget, 0);
  SeedRandom(77);
  const float wx = static_cast<float>(RandomFloat() * 340.0 + 10.0),
              wy = static_cast<float>(RandomFloat() * 340.0 + 10.0);
  int t = RandomRaw() % 4;
  const int s = RandomRaw() % 4;
  // Seat 2 cannot chase itself, so its own number is replaced by one counted on from it: s = 3
  // gives (2 + 3) % 4 = 1. With s = 0 it lands on itself again, and that case means wandering.
  if (t == 2) t = (2 + s) % 4;
  SeedRandom(77);
  const KickboxingControls c = f.ComputerDecision();
  EXPECT_EQ(f.m_wanderX, wx);
  EXPECT_EQ(f.m_wanderY, wy);
  if (t == 2) {
    EXPECT_EQ(f.m_aiTarget, -1);
  } else {
    EXPECT_EQ(f.m_aiTarget, t);
    EXPECT_EQ(f.m_chaseX, Fighter(t).m_x);
    EXPECT_EQ(f.m_chaseY, Fighter(t).m_y);
  }
  // Holds for both outcomes, since the chase point is either the opponent's position or the wander
  // point.
  EXPECT_EQ(c.direction, f.DirectionTo(f.m_chaseX, f.m_chaseY));
  EXPECT_EQ(f.m_aiHeading, c.direction);
  EXPECT_EQ(c.fire, 0);
  EXPECT_EQ(c.mode, 0);
}

TEST_F(KickboxingComputerTest, WithEveryOpponentDownOrOffItWanders) {
  Quiet();
  for (int seat = 0; seat < 4; ++seat) Fighter(seat).m_state = kFighterKnockedDown;
  Fighter(3).m_state = kFighterStanding;
  // Seat 3 is on its feet but below the floor, which must rule it out just as lying down rules out
  // the others.
  Fighter(3).m_z = -50.0f;  // falling off
  CKickboxingFighter& f = Fighter(2);
  f.m_state = kFighterStanding;
  // Many seeds are tried so that the target draw gets to pick different opponents. Heading and
  // target are reset each time, or the call would carry on with the earlier decision.
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    SeedRandom(seed);
    f.m_aiHeading = -1;
    f.m_aiTarget = 0;
    f.ComputerDecision();
    EXPECT_EQ(f.m_aiTarget, -1) << seed;
    EXPECT_EQ(f.m_chaseX, f.m_wanderX);
    EXPECT_EQ(f.m_chaseY, f.m_wanderY);
    // The coordinate is a draw from 0 up to but not including 1, times 340, plus 10.
    EXPECT_GE(f.m_wanderX, 10.0f);
    EXPECT_LT(f.m_wanderX, 350.0f);
  }
}

TEST_F(KickboxingComputerTest, BelowAQuarterOfItsStartingEnergyItOnlyWanders) {
  Quiet();
  CKickboxingFighter& f = Fighter(1);
  gPlayers[1].energy = 60;
  // A quarter of the starting 60 is 15, so 14.9 is just under the limit.
  f.m_energy = 14.9f;  // 60 / 4 = 15
  const std::uint32_t before = RandomState();
  f.ComputerDecision();
  EXPECT_EQ(f.m_aiTarget, -1);
  SeedRandom(before);
  // Two bare steps from the saved state stand for the x and y of the wander point; drawing a
  // target would move the generator further.
  RandomRaw();
  RandomRaw();
  EXPECT_EQ(RandomState(), [&] {
    SeedRandom(before);
    f.m_aiHeading = -1;
    f.ComputerDecision();
    return RandomState();
  }()) << "two draws: the wander point only";
}

TEST_F(KickboxingComputerTest, ReachingTheWanderPointStartsANewDecision) {
  Quiet();
  CKickboxingFighter& f = Fighter(1);
  f.m_aiHeading = 3;
  f.m_aiTarget = -1;
  // A distance of 19 along x already counts as having arrived.
  f.m_chaseX = f.m_x + 19.0f;
  f.m_chaseY = f.m_y;
  const KickboxingControls c = f.ComputerDecision();
  // The arrival frame gives no direction. It clears the heading, allows chasing again and marks
  // the wander point as unset with -1, so the new draws come with the next call.
  EXPECT_EQ(c.direction, kNoDirection);
  EXPECT_EQ(f.m_aiHeading, -1);
  EXPECT_EQ(f.m_aiTarget, 0);
  EXPECT_EQ(f.m_wanderX, -1.0f);
}

// A wanderer whose wanted direction equals the one noted in the last frame keeps its facing and
// notes that instead. Here 2 is wanted and 2 is noted, so it stays at 1 and notes 1; on the second
// call 2 differs from the note and it turns.
TEST_F(KickboxingComputerTest, WanderingKeepsItsFacingAgainstOneStepDithering) {
  Quiet();
  CKickboxingFighter& f = Fighter(1);
  f.m_aiHeading = 1;
  f.m_aiTarget = -1;
  f.m_facing = 1;
  f.m_facingNoted = 2;
  f.m_chaseX = f.m_x + 100.0f;  // straight +y: direction 2
  f.m_chaseY = f.m_y + 250.0f;
  EXPECT_EQ(f.ComputerDecision().direction, 1) << "back to the last frame's direction: keep the facing";
  EXPECT_EQ(f.m_facingNoted, 1);
  EXPECT_EQ(f.ComputerDecision().direction, 2) << "not what it noted: turn";
}

TEST_F(KickboxingComputerTest, ItThrowsWithATwoPercentChanceAtAWalkerInItsLine) {
  Quiet();
  CKickboxingFighter& f = Fighter(1);
  f.m_aiHeading = 0;
  f.m_aiTarget = 0;
  CKickboxingFighter& target = Fighter(0);
  // The target stands 100 along +x at the same y, straight ahead for heading 0.
  target.m_x = f.m_x + 100.0f;
  target.m_y = f.m_y;
  // Standing: no draw at all.
  const std::uint32_t before = RandomState();
  f.ComputerDecision();
  EXPECT_EQ(RandomState(), before);
  target.m_state = kFighterWalking;
  int throws = 0, frames = 0;
  for (; frames < 2000; ++frames) {
    // The state is saved, one draw is made to predict the outcome, and the state is put back so
    // that the fighter makes that same draw.
    const std::uint32_t s = RandomState();
    SeedRandom(s);
    const bool expected = RandomFloat() < 0.02;
    SeedRandom(s);
    const KickboxingControls c = f.ComputerDecision();
    ASSERT_EQ(c.fire != 0, expected);
    if (c.fire) {
      ++throws;
      EXPECT_EQ(c.fire, 0x80);
      EXPECT_EQ(f.m_fireMode, kFireWeapon);
    } else {
      EXPECT_EQ(f.m_fireMode, kFireAttack);
    }
  }
  // At two percent, 2000 frames give about 40 throws; the bounds leave wide room around that.
  EXPECT_GT(throws, 10);
  EXPECT_LT(throws, 90);
}

TEST_F(KickboxingComputerTest, WithoutWeaponUnitsAThrowDecisionEndsAsAPillOnContact) {
  CKickboxingScreen& s = Quiet();
  // The seats must be computer players for the end of the frame to choose their fire mode.
  for (int seat = 1; seat < 4; ++seat) gPlayers[seat].human = 0;
  gPlayers[1].weapons = 0;
  gPlayers[1].pills = 2;
  CKickboxingFighter& f = Fighter(1);
  f.m_fireMode = kFireWeapon;
  // The end of the frame puts it in pill mode.
  ASSERT_EQ(Tick(), 0);
  EXPECT_EQ(f.m_fireMode, kFirePill);
  // A blocked walk into an opponent in reach fires in that mode.
  f.m_x = 150.0f;
  f.m_y = 150.0f;
  f.m_z = 0.0f;
  f.m_facing = 0;
  Fighter(0).m_x = 170.0f;
  Fighter(0).m_y = 150.0f;
  Fighter(0).m_z = 0.0f;
  // The argument is an object slot; the fighters' slots start at 100, so this is seat 0. The call
  // takes one of the two pills and doubles the speed.
  f.ComputerBlocked(100);
  EXPECT_EQ(gPlayers[1].pills, 1);
  EXPECT_EQ(f.m_speedFactor, 2);
  // With neither weapon units nor pills left, the mode falls back to the plain attack.
  gPlayers[1].pills = 0;
  ASSERT_EQ(Tick(), 0);
  EXPECT_EQ(f.m_fireMode, kFireAttack);
  (void)s;
}

TEST_F(KickboxingComputerTest, ABlockedWalkPunchesAnOpponentInReachAndOtherwiseChasesAnew) {
  Quiet();
  gPlayers[1].human = 0;
  CKickboxingFighter& f = Fighter(1);
  f.m_x = 150.0f;
  f.m_y = 150.0f;
  f.m_facing = 0;
  f.m_aiHeading = 0;
  f.m_aiTarget = 0;
  // A long time since the last blow, so the attack series begins with the punch.
  f.m_sinceAttack = 100;
  CKickboxingFighter& v = Fighter(0);
  v.m_x = 170.0f;
  v.m_y = 150.0f;
  f.ComputerBlocked(100);
  EXPECT_EQ(f.m_state, kFighterPunch);
  EXPECT_EQ(f.m_aiHeading, 0) << "keeps chasing";
  // Too high to reach: a new decision, chasing.
  f.m_state = kFighterWalking;
  v.m_z = 30.0f;
  f.ComputerBlocked(100);
  EXPECT_EQ(f.m_state, kFighterWalking);
  EXPECT_EQ(f.m_aiHeading, -1);
  EXPECT_EQ(f.m_aiTarget, 0);
  // A pillar: the same.
  f.m_aiHeading = 2;
  // Slot 44 is below the fighters' slots, so there is nobody to hit and the chase is simply
  // decided anew.
  f.ComputerBlocked(44);
  EXPECT_EQ(f.m_aiHeading, -1);
  EXPECT_EQ(f.m_aiTarget, 0);
  // Lying down, an opponent is out of reach: chasing anew.
  v.m_z = 0.0f;
  f.m_aiHeading = 0;
  v.m_state = kFighterKnockedDown;
  f.ComputerBlocked(100);
  EXPECT_EQ(f.m_aiHeading, -1);
  EXPECT_EQ(f.m_aiTarget, 0);
}

// Losing the target costs one frame: no direction is given, and heading -1 with target 0 makes the
// next call choose again.
TEST_F(KickboxingComputerTest, AChasedFighterKnockedDownEndsTheChase) {
  Quiet();
  CKickboxingFighter& f = Fighter(1);
  f.m_aiHeading = 4;
  f.m_aiTarget = 3;
  Fighter(3).m_state = kFighterKnockedDown;
  const KickboxingControls c = f.ComputerDecision();
  EXPECT_EQ(c.direction, kNoDirection);
  EXPECT_EQ(f.m_aiHeading, -1);
  EXPECT_EQ(f.m_aiTarget, 0);
}

}  // namespace
