// Runners, hippos and weapons of Duriv Udo tick by tick, on a bare object
// table: keys and modes, strides and pushes, pills, throws and weapons,
// hippos carried by a push, knocked out and getting up.
#include <gtest/gtest.h>

#include "events/athletics/hippo/hippocourse.h"
#include "support/hippo_fixture.h"

namespace {

using testsupport::HippoTable;
using testsupport::SeatHippoPlayers;

// Each test sets input bytes or object fields, calls Update on single objects and checks the
// fields after a counted number of ticks. No collision pass runs here, so a state that a contact
// would cause, such as a pushed hippo, is written by hand. The player records and input records
// are globals: they have to be filled before the table is built, because runners take their stats
// from them on placement, and they are reset after each test.
class HippoRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ZAVO, DEDIR, VIDO, VIRIVIDI; seat 0 a person.
    SeatHippoPlayers({2, 0, 5, 3}, 1);
    for (InputRecord& r : gInputs) r.Clear();
    t = std::make_unique<HippoTable>();
  }
  void TearDown() override {
    for (InputRecord& r : gInputs) r.Clear();
    for (PlayerRecord& r : gPlayers) r = PlayerRecord{};
  }
  // One update of runner 0 with these input bytes (then cleared).
  void Press(std::initializer_list<int> bytes, std::uint8_t value = 1) {
    // Clearing after the update limits the keys to one tick, so whatever the runner does later
    // comes from its own sequence.
    for (const int b : bytes) gInputs[0][b] = value;
    t->Runner(0).Update(t->table);
    gInputs[0].Clear();
  }
  // Only runner 0 advances; hippos, weapons and the other runners stand still meanwhile.
  void Idle(int ticks) {
    for (int i = 0; i < ticks; ++i) t->Runner(0).Update(t->table);
  }

  std::unique_ptr<HippoTable> t;
};

TEST_F(HippoRunnerTest, ARunnerStartsAsItsRecordSays) {
  const CHippoRunner& r = t->Runner(0);  // ZAVO: Strength 60, Speed 40
  EXPECT_EQ(r.row, 5);
  EXPECT_EQ(r.control, kControlPerson);
  EXPECT_EQ(t->Runner(1).control, kControlComputer);
  // The steps in these tests fit speed / 10 + 2: 40 gives 6, 60 gives 8, and a negative speed
  // counts as 0 and gives 2.
  EXPECT_EQ(r.step, 6);
  EXPECT_EQ(r.pushPower, 6);
  EXPECT_EQ(r.mode, kModePunch);
  EXPECT_EQ(r.state, kRunnerRun);
  EXPECT_EQ(r.direction, 1);
  EXPECT_EQ(r.frame, RunnerFirstFrame(5, kRunnerRun, 1));
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 200);
  EXPECT_EQ(t->Runner(3).x, 405);
  // The partner is the table entry of the runner's own hippo: slot 0 has entry 4, slot 2 entry 6.
  EXPECT_EQ(r.partner, 4);
  EXPECT_EQ(r.energy, 60);
  EXPECT_EQ(r.pills, 10);
  EXPECT_EQ(r.weaponUnits, 20);
  const CHippoRunner& h = t->Hippo(2);
  EXPECT_EQ(h.index, 6);
  EXPECT_EQ(h.owner, 2);
  EXPECT_EQ(h.x, 275);
  EXPECT_EQ(h.y, 300);
  EXPECT_EQ(h.energy, 60);
  EXPECT_EQ(h.state, kRunnerIdle);
}

// The limits keep later arithmetic in range: a pill triples strength, and three times two billion
// does not fit a 32-bit int, nor does the lowest energy less a hit.
TEST_F(HippoRunnerTest, RecordsFromOutsideStayWithinTheirRanges) {
  gPlayers[0].strength = 2000000000;
  gPlayers[0].speed = -5;
  gPlayers[0].energy = -2147483647;
  CHippoRunner r;
  PlaceRunner(r, 0);
  EXPECT_EQ(r.strength, 100);
  EXPECT_EQ(r.step, 2);
  EXPECT_EQ(r.energy, -100000);
}

TEST_F(HippoRunnerTest, KeysThatCancelOutFreezeTheRunner) {
  CHippoRunner& r = t->Runner(0);
  r.energy = 40;
  r.pillTimer = 30;
  const int frame = r.frame;
  // Fifty ticks are more than two of the 21-tick energy periods, so an unchanged energy shows that
  // the whole update is skipped and not just the movement.
  for (int i = 0; i < 50; ++i) {
    gInputs[0][kInputLeft] = 0x80;
    gInputs[0][kInputRight] = 0x80;
    r.Update(t->table);
  }
  EXPECT_EQ(r.direction, kNoDirection);
  EXPECT_EQ(r.frame, frame);
  EXPECT_EQ(r.energy, 40);
  EXPECT_EQ(r.regenCounter, 0);
  EXPECT_EQ(r.pillTimer, 30);
  EXPECT_EQ(r.y, 200);
}

// The cycle is punch, throw, pill, push. With no weapon units the step from punch goes straight to
// pill.
TEST_F(HippoRunnerTest, ActionTwoTurnsTheModeAndSkipsThrowsWithoutWeapons) {
  CHippoRunner& r = t->Runner(0);
  const int expected[] = {kModeThrow, kModePill, kModePush, kModePunch};
  for (const int mode : expected) {
    Press({kInputAction2});
    EXPECT_EQ(r.mode, mode);
  }
  r.weaponUnits = 0;
  Press({kInputAction2});
  EXPECT_EQ(r.mode, kModePill);
  // Both actions in one tick: only the mode changes.
  Press({kInputAction1, kInputAction2});
  EXPECT_EQ(r.mode, kModePush);
  EXPECT_EQ(r.state, kRunnerRun);
  EXPECT_EQ(r.subState, 0);
}

TEST_F(HippoRunnerTest, AStrideMovesTheStepEachTickAndAPushAThirdOfIt) {
  struct Case {
    int speed, step, diagonal, push;
  };
  for (const Case c : {Case{40, 6, 3, 1}, Case{60, 8, 4, 2}}) {
    gPlayers[0].speed = c.speed;
    // Speed is read when a runner is placed, so the changed record needs a new table.
    HippoTable fresh;
    CHippoRunner& r = fresh.Runner(0);
    EXPECT_EQ(r.step, c.step);
    r.x = 200;
    gInputs[0][kInputRight] = 0x81;
    r.Update(fresh.table);  // right alone: direction 2, a diagonal on the course
    gInputs[0].Clear();
    EXPECT_EQ(r.direction, 2);
    EXPECT_EQ(r.x, 200 + c.diagonal);
    EXPECT_EQ(r.y, 200 + c.diagonal);
    // The stride runs on without keys until its sequence ends.
    const int length = RunnerSequenceLength(r.row, kRunnerRun);
    // With the key press above this makes length + 2 updates, but only length - 1 of them move:
    // the stride ends by itself and does not start again.
    for (int i = 1; i < length + 2; ++i) r.Update(fresh.table);
    EXPECT_EQ(r.subState, 0);
    EXPECT_EQ(r.x, 200 + c.diagonal * (length - 1));
    // A push moves (step - 1) / 3 a tick while its sequence plays.
    r.mode = kModePush;
    r.direction = 1;
    const double y = r.y, x = r.x;
    const int energy = r.energy;
    gInputs[0][kInputAction1] = 1;
    r.Update(fresh.table);
    gInputs[0].Clear();
    EXPECT_EQ(r.state, kRunnerPush);
    // The update with the key already moves, so five more make six. Step 6 gives (6 - 1) / 3 = 1 a
    // tick, step 8 gives 7 / 3 = 2.
    for (int i = 0; i < 5; ++i) r.Update(fresh.table);
    EXPECT_EQ(r.y, y + 6 * c.push);
    EXPECT_EQ(r.x, x);
    for (int i = 0; i < 30 && r.state == kRunnerPush; ++i) r.Update(fresh.table);
    EXPECT_EQ(r.state, kRunnerRun);
    EXPECT_EQ(r.energy, energy - 2);
    EXPECT_EQ(r.idleCounter, r.frame);
  }
}

TEST_F(HippoRunnerTest, APillTriplesForFiveHundredTicks) {
  CHippoRunner& r = t->Runner(0);
  r.mode = kModePill;
  Press({kInputAction1});
  EXPECT_EQ(r.state, kRunnerRun);
  EXPECT_EQ(r.subState, 1);  // one stride follows
  EXPECT_EQ(r.pills, 9);
  EXPECT_EQ(r.pillActive, 1);
  EXPECT_EQ(r.strength, 180);
  EXPECT_EQ(r.pushPower, 18);
  // The step itself is tripled, not worked out again from the new speed, which would give 120 / 10
  // + 2 = 14.
  EXPECT_EQ(r.step, 18);
  EXPECT_EQ(r.speed, 120);
  // A second pill while one works only runs the stride.
  Idle(20);
  Press({kInputAction1});
  EXPECT_EQ(r.pills, 9);
  EXPECT_EQ(r.strength, 180);
  // Since the pill was taken, 20 + 1 + 478 = 499 updates have passed; the 500th, below, ends it
  // and restores all four values.
  Idle(478);
  EXPECT_EQ(r.pillActive, 1);
  Idle(1);
  EXPECT_EQ(r.pillActive, 0);
  EXPECT_EQ(r.strength, 60);
  EXPECT_EQ(r.pushPower, 6);
  EXPECT_EQ(r.step, 6);
  EXPECT_EQ(r.speed, 40);
}

TEST_F(HippoRunnerTest, AThrowMakesAWeaponThatFliesFortyTicks) {
  CHippoRunner& r = t->Runner(0);
  r.mode = kModeThrow;
  // The fraction shows that the weapon starts from the whole part of the thrower's position, 100.
  r.x = 100.7;
  Press({kInputAction1});
  EXPECT_EQ(r.state, kRunnerThrow);
  for (int i = 0; i < 40 && t->Count(kKindWeapon) == 0; ++i) r.Update(t->table);
  ASSERT_EQ(t->Count(kKindWeapon), 1);
  // Four runners and four hippos fill entries 0 to 7, so the first new object lands in entry 8.
  CHippoRunner& w = *t->table[8];
  EXPECT_EQ(w.owner, 0);
  // The weapon's control field carries the thrower's row, here 5 for ZAVO.
  EXPECT_EQ(w.control, 5);
  EXPECT_EQ(w.x, 100 + ThrowOffset(5, 1).x);
  EXPECT_EQ(w.y, 200 + ThrowOffset(5, 1).y);
  EXPECT_EQ(w.frame, WeaponFirstFrame(1));
  EXPECT_EQ(w.visible, 0);
  // The unit is taken on the update after the weapon appears, not together with it.
  EXPECT_EQ(r.weaponUnits, 20);
  r.Update(t->table);
  EXPECT_EQ(r.weaponUnits, 19);
  EXPECT_EQ(r.state, kRunnerRun);  // the state before the throw
  const double y = w.y;
  // The weapon covers 20 a tick, 800 in all, and loops through the five frames of direction 1.
  for (int i = 0; i < 40; ++i) {
    w.Update(t->table);
    EXPECT_GE(w.frame, 6);
    EXPECT_LE(w.frame, 10);
  }
  EXPECT_EQ(w.y, y + 800);
  EXPECT_EQ(w.state, kRunnerIdle);
  // The flight ends in two steps: the last move leaves the weapon idle, and the next update marks
  // it gone. The object stays in the table, so the reference still holds.
  w.Update(t->table);
  EXPECT_EQ(w.state, kStateGone);
  EXPECT_EQ(w.visible, 1);
}

// The mode is set directly, because action two would pass over throwing with no units. The count
// stops at 0 and does not turn negative.
TEST_F(HippoRunnerTest, AThrowWithoutWeaponUnitsPlaysAndMakesNothing) {
  CHippoRunner& r = t->Runner(0);
  r.mode = kModeThrow;
  r.weaponUnits = 0;
  Press({kInputAction1});
  for (int i = 0; i < 40 && r.state == kRunnerThrow; ++i) r.Update(t->table);
  EXPECT_EQ(r.state, kRunnerRun);
  EXPECT_EQ(t->Count(kKindWeapon), 0);
  EXPECT_EQ(r.weaponUnits, 0);
}

TEST_F(HippoRunnerTest, AThrowWithoutADirectionLeavesAStillWeaponWhereTheThrowerStands) {
  CHippoRunner& r = t->Runner(0);
  r.mode = kModeThrow;
  // Without a direction there is neither an offset nor a flight, so the weapon stays at the
  // runner's start, 0 and 200.
  r.direction = kNoDirection;
  Press({kInputAction1});
  for (int i = 0; i < 40 && t->Count(kKindWeapon) == 0; ++i) r.Update(t->table);
  ASSERT_EQ(t->Count(kKindWeapon), 1);
  CHippoRunner& w = *t->table[8];
  w.Update(t->table);
  EXPECT_EQ(w.frame, kWeaponIconFrame);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 200);
}

TEST_F(HippoRunnerTest, NoWeaponWhenTheTableIsFull) {
  // Flags fill every entry after the runners and hippos, so the throw finds no room for its
  // weapon.
  for (std::size_t i = 8; i < t->table.size(); ++i) {
    t->table[i] = std::make_unique<CHippoFlag>();
    t->table[i]->kind = kKindFlag;
  }
  CHippoRunner& r = t->Runner(0);
  r.mode = kModeThrow;
  Press({kInputAction1});
  for (int i = 0; i < 40 && r.state == kRunnerThrow; ++i) r.Update(t->table);
  EXPECT_EQ(t->Count(kKindWeapon), 0);
  EXPECT_EQ(r.weaponUnits, 19);  // used all the same
}

TEST_F(HippoRunnerTest, KnockedOutAndGettingUpIgnoreEveryKey) {
  CHippoRunner& r = t->Runner(0);
  r.state = kRunnerKnockedOut;
  r.subState = 0;
  r.energy = 5;
  // At one point every 21 ticks, an energy of 5 cannot pass 10 within 30 updates, so the runner
  // has to stay down.
  for (int i = 0; i < 30; ++i) Press({kInputAction1, kInputAction2, kInputRight}, 0x81);
  EXPECT_EQ(r.state, kRunnerKnockedOut);
  EXPECT_EQ(r.mode, kModePunch);
  EXPECT_EQ(r.y, 200);
  // Getting up needs more than 10, and 11 is the first value that qualifies.
  r.energy = 11;
  Press({kInputRight}, 0x81);
  EXPECT_EQ(r.state, kRunnerGettingUp);
  for (int i = 0; i < 30 && r.state == kRunnerGettingUp; ++i) Press({kInputAction2, kInputUp}, 0x81);
  EXPECT_EQ(r.state, kRunnerRun);
  EXPECT_EQ(r.mode, kModePunch);
  EXPECT_EQ(r.y, 200);
}

TEST_F(HippoRunnerTest, EnergyComesBackEveryTwentyOneTicksBelowSixty) {
  CHippoRunner& r = t->Runner(0);
  r.energy = 50;
  Idle(20);
  EXPECT_EQ(r.energy, 50);
  Idle(1);
  EXPECT_EQ(r.energy, 51);
  Idle(21);
  EXPECT_EQ(r.energy, 52);
  // Standing more than 100 ticks starts the idle animation, a point more
  // up to the energy of the start.
  r.energy = 70;
  // An energy of 70 is past the ordinary recovery limit of 60, so the one point gained below can
  // only come from the idle animation. The start energy is raised because ZAVO's own 60 would rule
  // that point out.
  r.startEnergy = 80;
  // The 42 ticks above already counted as standing, so the wait starts over.
  r.idleCounter = 0;
  Idle(100);
  EXPECT_EQ(r.state, kRunnerRun);
  Idle(1);
  EXPECT_EQ(r.state, kRunnerIdle);
  EXPECT_EQ(r.energy, 71);
}

TEST_F(HippoRunnerTest, APushCarriesTheHippoSixMovesOfThePushPower) {
  // These fields stand in for a push by a runner, whose push power becomes the hippo's step. The
  // seventh update finds the sequence over and returns to idle without a move.
  CHippoRunner& h = t->Hippo(0);
  h.state = kRunnerRun;
  h.subState = 0;
  h.counter = 0;
  h.step = 6;
  for (int i = 0; i < 6; ++i) {
    h.Update(t->table);
    EXPECT_EQ(h.y, 300 + 6 * (i + 1));
  }
  h.Update(t->table);
  EXPECT_EQ(h.y, 336);
  EXPECT_EQ(h.state, kRunnerIdle);
  EXPECT_EQ(h.x, 50);  // held within 50..450
}

TEST_F(HippoRunnerTest, AKnockedOutHippoGetsUpAboveTenEnergy) {
  CHippoRunner& h = t->Hippo(1);
  h.energy = 0;
  h.state = kRunnerKnockedOut;
  h.subState = 0;
  int ticks = 0;
  while (h.state == kRunnerKnockedOut && ticks < 1000) {
    h.Update(t->table);
    ++ticks;
  }
  EXPECT_EQ(h.energy, 11);
  // Eleven points at 21 ticks each take 231 updates, and the next one sees an energy above 10 and
  // starts getting up.
  EXPECT_EQ(ticks, 11 * 21 + 1);
  for (int i = 0; i < 20 && h.state == kRunnerGettingUp; ++i) h.Update(t->table);
  EXPECT_EQ(h.state, kRunnerIdle);
}

TEST_F(HippoRunnerTest, AnIdleHippoYawnsAfterFiftyTicks) {
  CHippoRunner& h = t->Hippo(2);
  for (int i = 0; i < 50; ++i) h.Update(t->table);
  EXPECT_EQ(h.subState, 0);
  EXPECT_EQ(h.frame, 16);
  // The 51st update starts the yawn; ten more play it out and reset the counter, so the wait
  // begins again.
  h.Update(t->table);
  EXPECT_EQ(h.subState, 1);
  for (int i = 0; i < 10; ++i) h.Update(t->table);
  EXPECT_EQ(h.subState, 0);
  EXPECT_EQ(h.idleCounter, 0);
}

TEST_F(HippoRunnerTest, ABumpedRunnerMovesOnlyAwayFromWhatItTouched) {
  CHippoRunner& r = t->Runner(0);
  r.x = 200;
  for (int d = 0; d < 8; ++d) {
    r.bumped = 3;
    r.bumpOctant = 1;
    r.direction = d;
    // Octant 1 means the touched object lies towards growing y. Only the directions with falling y
    // are open; going sideways, 3 or 7, is refused too.
    EXPECT_EQ(r.MayMove(), d == 4 || d == 5 || d == 6) << d;
  }
  r.bumped = 0;
  // The direction is still 7, refused a moment ago, so the old octant counts for nothing once
  // bumped is 0.
  EXPECT_TRUE(r.MayMove());
}

}  // namespace
