// Contacts of Duriv Udo on a bare object table: punches between runners,
// bumps, pushes of a hippo, weapons reaching runners and hippos.
#include <gtest/gtest.h>

#include "events/athletics/hippo/hippocourse.h"
#include "support/hippo_fixture.h"

namespace {

using testsupport::HippoTable;
using testsupport::SeatHippoPlayers;

class HippoContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ZAVO (Strength 60), DEDIR (Endurance 70), VIDO, VIRIVIDI.
    SeatHippoPlayers({2, 0, 5, 3}, 0);
    t = std::make_unique<HippoTable>();
    // The other two runners and all hippos far off, out of every reach.
    for (int s = 0; s < 4; ++s) {
      t->Hippo(s).y = 2000 + 300 * s;
      if (s >= 2) t->Runner(s).y = 1000 + 400 * s;
    }
  }
  void TearDown() override {
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }
  void Pass(int pass) { CHippoRunScreen::HandleCollisions(t->table, kHippoObjectCount, pass); }
  CHippoRunner& A() { return t->Runner(0); }
  CHippoRunner& B() { return t->Runner(1); }
  void PlaceAB(double ax, double ay, double bx, double by) {
    A().x = ax, A().y = ay;
    B().x = bx, B().y = by;
  }
  CHippoRunner* Explosion() {
    for (auto& o : t->table)
      if (o && o->kind == kKindExplosion) return o.get();
    return nullptr;
  }

  std::unique_ptr<HippoTable> t;
};

TEST_F(HippoContactsTest, APunchAlongXHitsARunnerLevelInY) {
  PlaceAB(100.6, 500.2, 140, 500.9);
  A().state = kRunnerPunch1;
  A().direction = 3;
  const int energy = B().energy;
  Pass(0);
  EXPECT_EQ(B().state, kRunnerHit2);
  EXPECT_EQ(B().direction, 7);
  EXPECT_EQ(B().subState, 0);
  EXPECT_EQ(B().hitDelay, 3);
  EXPECT_EQ(B().energy, energy - HitDamage(60, 70));
  EXPECT_EQ(HitDamage(60, 70), 3);
  // The explosion stands at the lower entry's runner, whoever was hit.
  const CHippoRunner* e = Explosion();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 50);
  EXPECT_EQ(e->y, 550);
  EXPECT_EQ(e->frame, 1);
  EXPECT_EQ(e->idleCounter, -4);
  EXPECT_EQ(e->subState, 11);
  EXPECT_EQ(e->kind, kKindExplosion);
}

TEST_F(HippoContactsTest, PunchesBetweenRunnersByStateAndFacing) {
  struct Case {
    int aState, aDirection, bState, bDirection;
    int aAfter, bAfter;  // states after the pass
    int explosionFrame;  // 0: none
  };
  // A at (100, 500), B 30 along +x: A faces B in direction 3, B faces A in 7.
  const Case cases[] = {
      {kRunnerPunch1, 3, kRunnerRun, 1, kRunnerPunch1, kRunnerHit2, 1},
      {kRunnerPunch2, 3, kRunnerRun, 1, kRunnerPunch2, kRunnerHit1, 4},
      {kRunnerPunch1, 3, kRunnerHit2, 1, kRunnerPunch1, kRunnerHit2, 0},  // already reacting
      {kRunnerPunch2, 3, kRunnerHit1, 1, kRunnerPunch2, kRunnerHit1, 0},
      {kRunnerPunch1, 3, kRunnerKnockedOut, 1, kRunnerPunch1, kRunnerKnockedOut, 0},
      {kRunnerPunch1, 2, kRunnerRun, 1, kRunnerPunch1, kRunnerRun, 0},   // facing the wrong way
      {kRunnerRun, 1, kRunnerPunch1, 7, kRunnerHit2, kRunnerPunch1, 1},  // B punches A
      {kRunnerRun, 1, kRunnerPunch2, 7, kRunnerHit1, kRunnerPunch2, 4},
      {kRunnerPunch1, 3, kRunnerPunch1, 7, kRunnerPunch1, kRunnerHit2, 1},  // the lower entry first
  };
  for (const Case& c : cases) {
    SetUp();
    PlaceAB(100, 500, 130, 500);
    A().state = c.aState, A().direction = c.aDirection;
    B().state = c.bState, B().direction = c.bDirection;
    Pass(0);
    EXPECT_EQ(A().state, c.aAfter) << c.aState << " " << c.bState;
    EXPECT_EQ(B().state, c.bAfter) << c.aState << " " << c.bState;
    const CHippoRunner* e = Explosion();
    EXPECT_EQ(e ? e->frame : 0, c.explosionFrame) << c.aState << " " << c.bState;
    if (e) {
      EXPECT_EQ(e->x, 50);
    }
  }
}

TEST_F(HippoContactsTest, APunchToExactlyZeroLeavesTheRunnerUpAWeaponKnocksItOut) {
  PlaceAB(100, 500, 130, 500);
  A().state = kRunnerPunch1;
  A().direction = 3;
  B().energy = 3;  // the punch takes 3
  Pass(0);
  EXPECT_EQ(B().energy, 0);
  EXPECT_EQ(B().state, kRunnerHit2);
  // Below 0: knocked out.
  SetUp();
  PlaceAB(100, 500, 130, 500);
  A().state = kRunnerPunch1;
  A().direction = 3;
  B().energy = 2;
  Pass(0);
  EXPECT_EQ(B().state, kRunnerKnockedOut);
  // A weapon to exactly 0 knocks out.
  SetUp();
  auto w = std::make_unique<CHippoWeapon>();
  w->kind = kKindWeapon;
  w->owner = 0;
  w->x = B().x, w->y = B().y;
  B().energy = 6;  // weapon power 100 against Endurance 70
  AddHippoObject(t->table, std::move(w));
  Pass(1);
  EXPECT_EQ(B().energy, 0);
  EXPECT_EQ(B().state, kRunnerKnockedOut);
  EXPECT_EQ(B().subState, 0);
}

TEST_F(HippoContactsTest, TouchingRunnersBumpEachOtherUnlessKnockedOut) {
  PlaceAB(100, 500, 120, 520);
  B().state = kRunnerKnockedOut;
  B().hitDelay = 5;
  A().hitDelay = 5;
  Pass(0);
  EXPECT_EQ(A().bumped, 3);
  EXPECT_EQ(A().bumpOctant, OctantOf(100, 500, 120, 520));
  EXPECT_EQ(A().hitDelay, 0);
  EXPECT_EQ(B().bumped, 0);
  EXPECT_EQ(B().hitDelay, 5);
  // In punching reach but not touching: nothing.
  SetUp();
  PlaceAB(100, 500, 140, 500);
  Pass(0);
  EXPECT_EQ(A().bumped, 0);
  EXPECT_EQ(B().bumped, 0);
}

TEST_F(HippoContactsTest, APushNeedsThePushActionFromBehindAndEnergyAboveFive) {
  struct Case {
    int state, energy;
    double y;  // the runner's; the hippo stands at 600
    int hippoState;
    bool pushed, runnerBumped;
  };
  const Case cases[] = {
      {kRunnerPush, 6, 560, kRunnerIdle, true, false},
      {kRunnerPush, 5, 560, kRunnerIdle, false, true},
      {kRunnerRun, 60, 560, kRunnerIdle, false, true},
      {kRunnerPush, 60, 600, kRunnerIdle, false, true},  // level, not behind
      {kRunnerPush, 60, 560, kRunnerRun, false, true},   // still moving from a push
      {kRunnerPush, 60, 560, kRunnerKnockedOut, false, true},
      {kRunnerHit2, 60, 560, kRunnerIdle, false, false},  // reacting to a punch: neither
      {kRunnerPush, 60, 535, kRunnerIdle, false, false},  // out of reach behind
  };
  for (const Case& c : cases) {
    SetUp();
    CHippoRunner& h = t->Hippo(0);
    h.x = 100, h.y = 600;
    h.state = c.hippoState;
    h.step = 6;
    A().x = 100, A().y = c.y;
    A().state = c.state;
    A().energy = c.energy;
    A().pushPower = 9;
    Pass(0);
    EXPECT_EQ(h.state == kRunnerRun && h.step == 9, c.pushed) << c.state << " " << c.energy << " " << c.y;
    EXPECT_EQ(A().bumped == 3, c.runnerBumped) << c.state << " " << c.energy << " " << c.y;
    EXPECT_EQ(h.bumped == 3, c.runnerBumped) << c.state << " " << c.energy << " " << c.y;
    EXPECT_EQ(h.bumpOctant, 0);
  }
}

TEST_F(HippoContactsTest, ATouchedHippoStopsForTheTick) {
  CHippoRunner& h = t->Hippo(0);
  h.x = 100, h.y = 600;
  h.state = kRunnerRun;
  h.step = 6;
  A().x = 100, A().y = 560;
  Pass(0);
  h.Update(t->table);
  EXPECT_EQ(h.y, 600);
  Pass(0);
  A().y = 400;
  h.Update(t->table);
  EXPECT_EQ(h.y, 600);  // bumped in that pass too
  Pass(0);
  h.Update(t->table);
  EXPECT_EQ(h.y, 606);
}

TEST_F(HippoContactsTest, WeaponsReachByTheirSize) {
  struct Case {
    int row;     // the thrower's row: 1 VIDO's ship
    double off;  // along both axes from the victim
    bool hits;
  };
  const Case cases[] = {{1, 44, true}, {1, 45, false}, {5, 28, true}, {5, 29, false}, {5, -28, true}};
  for (const Case& c : cases) {
    SetUp();
    auto w = std::make_unique<CHippoWeapon>();
    w->kind = kKindWeapon;
    w->owner = 0;
    w->control = c.row;
    w->x = B().x + c.off, w->y = B().y + c.off;
    const int entry = AddHippoObject(t->table, std::move(w));
    Pass(1);
    EXPECT_EQ(B().state == kRunnerHit1, c.hits) << c.row << " " << c.off;
    EXPECT_EQ(t->table[static_cast<std::size_t>(entry)]->state == kStateGone, c.hits);
  }
}

TEST_F(HippoContactsTest, AWeaponHitsEveryRunnerInReachButStopsAtAHippo) {
  // Runners 1 and 2 together; thrown by runner 0, which it never hits.
  t->Runner(2).x = B().x + 10, t->Runner(2).y = B().y;
  A().x = B().x - 5, A().y = B().y;
  auto w = std::make_unique<CHippoWeapon>();
  w->kind = kKindWeapon;
  w->owner = 0;
  w->x = B().x, w->y = B().y;
  AddHippoObject(t->table, std::move(w));
  const int e1 = B().energy, e2 = t->Runner(2).energy, e0 = A().energy;
  B().subState = 2;
  B().counter = 4;
  Pass(1);
  EXPECT_EQ(B().energy, e1 - 6);  // power 100 against DEDIR's Endurance 70
  EXPECT_EQ(t->Runner(2).energy, e2 - HitDamage(100, gPlayers[2].endurance));
  EXPECT_EQ(A().energy, e0);
  EXPECT_EQ(B().state, kRunnerHit1);
  EXPECT_EQ(B().subState, 2);  // a reaction under way goes on
  EXPECT_EQ(B().counter, 4);
  EXPECT_EQ(t->Count(kKindExplosion), 2);
  // On a hippo: 20 from 100, the thrower's own too, and no further.
  SetUp();
  CHippoRunner& h = t->Hippo(0);
  h.x = 300, h.y = 900;
  t->Hippo(1).x = 300, t->Hippo(1).y = 910;
  auto w2 = std::make_unique<CHippoWeapon>();
  w2->kind = kKindWeapon;
  w2->owner = 0;
  w2->x = 300, w2->y = 905;
  AddHippoObject(t->table, std::move(w2));
  Pass(1);
  EXPECT_EQ(h.energy, 40);
  EXPECT_EQ(h.state, kRunnerHit1);
  EXPECT_EQ(t->Hippo(1).energy, 60);
  const CHippoRunner* e = Explosion();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->frame, 3);
}

TEST_F(HippoContactsTest, NoExplosionWhenTheTableIsFull) {
  for (std::size_t i = 8; i < t->table.size(); ++i) {
    t->table[i] = std::make_unique<CHippoFlag>();
    t->table[i]->kind = kKindFlag;
  }
  PlaceAB(100, 500, 130, 500);
  A().state = kRunnerPunch1;
  A().direction = 3;
  Pass(0);
  EXPECT_EQ(B().state, kRunnerHit2);
  EXPECT_EQ(Explosion(), nullptr);
}

}  // namespace
