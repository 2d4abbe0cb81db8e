// The climbers of Crazy Climbing on a real event screen, one frame at a
// time: hits by falling things and pots and by falling climbers, pickups,
// contact and fights, thrown weapons, power pills, the doorway, and the
// computer climbers' rules.
#include <gtest/gtest.h>

#include <memory>

#include "base/random.h"
#include "events/athletics/climb/climbobjects.h"
#include "input/controls.h"
#include "support/climb_fixture.h"

namespace {

using testsupport::ClimbEvent;
using testsupport::ClimbTest;

// The generator's next state after n raw draws.
std::uint32_t After(std::uint32_t state, int n) {
  // The 32-bit unsigned state wraps around on overflow, which is part of the sequence.
  for (int i = 0; i < n; ++i) state = state * 214013u + 2531011u;
  return state;
}

// Puts climbers, falling things and pots straight into the state a test needs, then runs single
// climbers instead of the whole screen. Heights grow upward, so a larger y is higher on the wall.
class ClimberTest : public ClimbTest {
 protected:
  void SetUp() override {
    ClimbTest::SetUp();
    // Seats 0..3: ZAVO, DEDIR, VIDO, VIRIVIDI; people who press nothing.
    SeatPlayers({2, 0, 5, 3}, 4);
    // The seats are filled before the event is built, and the intro is run out before the climbers
    // are moved, so that no mounting is left to disturb the places given below.
    event = std::make_unique<ClimbEvent>();
    ASSERT_TRUE(RunIntro(*event->screen));
    // Out of each other's way, idle on the wall.
    for (int s = 0; s < 4; ++s) Place(s, 100 + 140 * s, 300 + 500 * s);
  }
  void TearDown() override {
    // The event goes first, while what the base fixture set up is still there.
    event.reset();
    ClimbTest::TearDown();
  }

  CClimbScreen& Screen() const { return *event->screen; }
  CClimber& C(int slot) const { return event->Climber(slot); }
  ClimberSet& All() const { return Screen().m_climbers; }

  // Clears movement, fight, catch and counters along with the keys, so one climber can be reused
  // within a test. Energy, weapons, missiles, item mode and pill effects stay as they are, and a
  // test that depends on them sets them itself.
  void Place(int slot, int x, int y, int mode = kModeIdle) {
    CClimber& c = C(slot);
    c.x = x;
    c.y = y;
    c.mode = mode;
    c.mounting = 0;
    c.helicopterStage = 0;
    c.knocked = c.fallTarget = 0;
    c.fightState = kFightNone;
    c.opponent = c.catchIndex = -1;
    c.dx = c.dy = 0;
    c.regenCounter = c.idleRegenCounter = c.restCounter = 0;
    c.facing = kFacingUp;
    c.aim = kAimLevel;
    // Only falling gets its own animation here; a test that places a climber in some other mode
    // has to set the frames too, as the throwing test does.
    const int anim = mode == kModeFalling ? kAnimFall : kAnimIdle;
    c.firstFrame = c.frame = c.animStart[static_cast<std::size_t>(anim)];
    c.frameCount = c.animCount[static_cast<std::size_t>(anim)];
    gInputs[slot].Clear();
  }

  // The screen owns the thing, and whatever was in the slot is destroyed. The returned pointer is
  // good only until the slot is emptied or filled again.
  CFallingObject* Drop(int kind, int x, int y, int slot = 0) {
    auto& owned = Screen().m_fallingObjects[static_cast<std::size_t>(slot)];
    owned = std::make_unique<CFallingObject>(kind, Screen().m_objectSprites[static_cast<std::size_t>(kind)].get());
    CFallingObject* o = owned.get();
    o->screen = &Screen();
    o->x = x;
    o->y = y;
    return o;
  }

  void Remove(int slot) { Screen().m_fallingObjects[static_cast<std::size_t>(slot)].reset(); }

  // Takes the next free pot slot on each call and sets by hand the state, box and screen that a
  // falling pot needs.
  CFlowerPot* FallingPot(int x, int y) {
    auto& owned = Screen().m_pots[static_cast<std::size_t>(Screen().m_potCount++)];
    owned = std::make_unique<CFlowerPot>(0, 0, 0, Screen().m_potSprites.get());
    CFlowerPot* p = owned.get();
    p->x = x;
    p->y = y;
    p->state = 1;
    p->box = {19, 53, 33, 67};
    p->screen = &Screen();
    return p;
  }

  // Runs one climber's frame without the screen's Tick, so falling things move only where a test
  // moves them.
  void Update(int slot) { C(slot).Update(All()); }
  // Replaces all earlier keys of the slot; only the held bit is set, so a key left out of the list
  // counts as released.
  void Hold(int slot, std::initializer_list<int> bytes) {
    gInputs[slot].Clear();
    for (const int b : bytes) gInputs[slot][b] = kInputHeldBit;
  }
  // From here on the computer rules choose for this slot and write their choice into its gInputs.
  void Computer(int slot) { gPlayers[slot].human = 0; }

  std::unique_ptr<ClimbEvent> event;
};

TEST_F(ClimberTest, TheClimbersStartAtTheFootOfTheFacadeMountingIt) {
  // SetUp has already moved the climbers, so a new event is needed to see the places they start
  // from.
  event.reset();
  SeatPlayers({2, 0, 5, 3}, 4);
  event = std::make_unique<ClimbEvent>();
  const int columns[4] = {128, 221, 419, 512};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(C(s).x, columns[s]);
    EXPECT_EQ(C(s).y, 0);
    EXPECT_EQ(C(s).mode, kModeMounting);
    EXPECT_EQ(gPlayers[s].place, -1);
    EXPECT_EQ(gPlayers[s].result, 0);
  }
  ASSERT_TRUE(RunIntro(Screen()));
  // People who press nothing end the mount hanging on the wall at 10.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Screen().Tick(), kGoOn);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(C(s).mounting, 0) << s;
    EXPECT_EQ(C(s).y, 10) << s;
    EXPECT_EQ(C(s).mode, kModeIdle) << s;
  }
}

TEST_F(ClimberTest, ASatelliteTakesTwentyOneAndDropsTheClimberSevenHundred) {
  gPlayers[0].energy = 50;
  Place(0, 300, 1500);
  // A thing 58 rows above the climber's own height is close enough to strike on the next update.
  Drop(kKindSatellite, 300, 1500 + 58);
  Update(0);
  EXPECT_EQ(gPlayers[0].energy, 29);
  EXPECT_EQ(C(0).knocked, 1);
  EXPECT_EQ(C(0).mode, kModeFalling);
  // The fall is 700 rows: 1500 - 700 = 800.
  EXPECT_EQ(C(0).fallTarget, 800);
  EXPECT_GT(C(0).stars, 0);
  // The satellite would otherwise stay in its slot at the same spot; the rest is about the fall
  // alone.
  Remove(0);
  for (int i = 0; i < 400 && C(0).mode == kModeFalling; ++i) Update(0);
  EXPECT_EQ(C(0).mode, kModeRegrab);
  // The fall goes in steps of several rows and may end a little below its target, but by no more
  // than five.
  EXPECT_LE(C(0).y, 800);
  EXPECT_GT(C(0).y, 794);
  EXPECT_EQ(C(0).knocked, 0);
  // The re-grab ends hanging on the wall again.
  for (int i = 0; i < 100 && C(0).mode == kModeRegrab; ++i) Update(0);
  EXPECT_EQ(C(0).mode, kModeIdle);
}

TEST_F(ClimberTest, WithNoEnergyLeftAHitDropsTheClimberToTheStreetToLieThere) {
  gPlayers[0].energy = 0;
  Place(0, 300, 1500);
  Drop(kKindBrick, 300, 1500 + 58);
  Update(0);
  // With energy gone the target is the street itself, not a fixed distance below the climber.
  EXPECT_EQ(C(0).fallTarget, 0);
  // The brick's stays where it was; the bomb would have burst.
  Remove(0);
  // One budget of frames serves both loops: lying begins first, and the climber may still have
  // some rows to go down to 0.
  int frames = 0;
  while (C(0).mode != kModeLying && frames++ < 400) Update(0);
  ASSERT_EQ(C(0).mode, kModeLying);
  while (C(0).y > 0 && frames++ < 400) Update(0);
  EXPECT_EQ(C(0).y, 0);
  // Counts the updates from the street until the mode changes. Running into the limit would leave
  // 201, so a climber that never gets up fails the check.
  int lying = 0;
  while (C(0).mode == kModeLying && lying++ < 200) Update(0);
  EXPECT_EQ(lying, 80);
  EXPECT_EQ(C(0).mode, kModeGettingUp);
  EXPECT_GT(gPlayers[0].energy, 0);
  for (int i = 0; i < 100 && C(0).mode == kModeGettingUp; ++i) Update(0);
  EXPECT_EQ(C(0).mode, kModeIdle);
}

TEST_F(ClimberTest, ABombBurstsOnTheClimberItHits) {
  Place(0, 300, 1000);
  CFallingObject* bomb = Drop(kKindBomb, 300, 1000 + 58);
  Update(0);
  EXPECT_TRUE(bomb->landed);
  // A bomb costs 300 rows, and unlike a caught pickup it stays in its slot, marked as landed.
  EXPECT_EQ(C(0).fallTarget, 1000 - 300);
}

TEST_F(ClimberTest, PickupsAreCaughtWhenTheyReachTheClimbersHands) {
  struct Case {
    int kind;
    // A pointer to member lets one loop check energy, money and weapons alike.
    int PlayerRecord::*field;
    int gain;
  };
  for (const Case c : {Case{kKindJuice, &PlayerRecord::energy, 10}, Case{kKindMoney, &PlayerRecord::money, 1000},
                       Case{kKindAmmunition, &PlayerRecord::weapons, 10}}) {
    Place(0, 300, 1000);
    gPlayers[0].energy = 40;
    // Read after the energy is set, so that juice is measured from 40 and must give 50.
    const int before = gPlayers[0].*c.field;
    CFallingObject* o = Drop(c.kind, 300, 1300);
    int frames = 0;
    // The catch empties the slot and destroys the thing, so the slot is looked at again before o
    // is used.
    while (Screen().m_fallingObjects[0] && frames++ < 60) {
      o->y -= 10;
      Update(0);
      if (Screen().m_fallingObjects[0]) {
        // The thing is claimed exactly while the climber's catchIndex names its slot, here 0.
        EXPECT_EQ(o->claimed, C(0).catchIndex == 0) << c.kind;
      }
    }
    EXPECT_EQ(Screen().m_fallingObjects[0], nullptr) << c.kind;
    EXPECT_EQ(gPlayers[0].*c.field, before + c.gain) << c.kind;
    EXPECT_EQ(C(0).mode, kModeCatching) << c.kind;
    EXPECT_EQ(C(0).y, 1000) << c.kind;
  }
}

TEST_F(ClimberTest, AFallingPotTakesFiveAndAFallOf140) {
  gPlayers[0].energy = 30;
  Place(0, 300, 1000);
  // The pot hangs 90 rows above the climber; the hit leaves 30 - 5 = 25 energy and a target of
  // 1000 - 140 = 860.
  FallingPot(300, 1090);
  Update(0);
  EXPECT_EQ(gPlayers[0].energy, 25);
  EXPECT_EQ(C(0).fallTarget, 860);
  EXPECT_EQ(C(0).knocked, 1);
  EXPECT_EQ(C(0).mode, kModeFalling);
}

TEST_F(ClimberTest, AFallingClimberKnocksAnotherThatStartsNoFight) {
  Computer(0);
  Place(0, 300, 1000);
  Place(1, 300, 1040, kModeFalling);
  const int energy = gPlayers[0].energy;
  // The contact pass must leave a falling climber alone; the knock comes from the Update after it,
  // costing 3 energy and 100 rows.
  for (const auto& c : All()) c->CheckContact(All());
  EXPECT_EQ(C(0).fightState, kFightNone);
  Update(0);
  EXPECT_EQ(gPlayers[0].energy, energy - 3);
  EXPECT_EQ(C(0).fallTarget, 900);
  EXPECT_EQ(C(0).knocked, 1);
  EXPECT_EQ(C(0).mode, kModeFalling);
}

TEST_F(ClimberTest, AClimberStandingOnTheRoofIsOnlyTouchedNeverEngaged) {
  Computer(0);
  // Height 2403 is the roof, and the computer is 23 rows below it, near enough to touch.
  Place(1, 300, 2403);
  Place(0, 300, 2380);
  // An unchanged generator shows that the computer did not even draw whether to attack.
  const std::uint32_t state = RandomState();
  for (const auto& c : All()) c->CheckContact(All());
  EXPECT_EQ(C(0).fightState, kFightBlocked);
  EXPECT_EQ(C(1).fightState, kFightNone);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(ClimberTest, AComputerThatAttacksHitsByStrengthAndEnduranceAndTheOneHitKnowsByWhom) {
  Computer(0);
  Place(0, 300, 1000);
  Place(1, 330, 1000);
  bool attacked = false;
  for (int i = 0; i < 64 && !attacked; ++i) {
    // Whether the computer attacks depends on chance, so contact is tried again, each time with
    // both sides cleared of the last try's result.
    C(0).fightState = C(1).fightState = kFightNone;
    C(0).opponent = C(1).opponent = -1;
    C(0).CheckContact(All());
    attacked = C(0).fightState == kFightAttacking;
  }
  ASSERT_TRUE(attacked);
  EXPECT_EQ(C(0).opponent, 1);
  EXPECT_EQ(C(1).fightState, kFightAttacked);
  EXPECT_EQ(C(1).opponent, 0);
  const int energy = gPlayers[1].energy;
  // The attacker is updated first to begin its blow, then the one hit, whose reaction shows the
  // push of ten to the right and ten down.
  Update(0);
  EXPECT_EQ(C(0).mode, kModeStrikeDown);  // the other is not higher
  EXPECT_EQ(C(0).facing, kFacingRight);
  Update(1);
  EXPECT_EQ(C(1).mode, kModeReaction);
  EXPECT_EQ(C(1).x, 340);  // pushed away from the attacker
  EXPECT_EQ(C(1).y, 990);  // a blow from above pushes down too
  EXPECT_EQ(gPlayers[1].energy, ClimbEnergyAfterBlow(energy, gPlayers[0].strength, 1, gPlayers[1].endurance));
}

TEST_F(ClimberTest, APersonStrikesWithFistsAndTheKeys) {
  Place(0, 300, 1000);
  Place(1, 330, 1000);
  // The up key picks the upward strike although both are at the same height, and right turns the
  // climber toward the other, 30 columns away.
  Hold(0, {kInputAction1, kInputRight, kInputUp});
  Update(0);
  EXPECT_EQ(C(0).mode, kModeStrikeUp);
  EXPECT_EQ(C(0).facing, kFacingRight);
  EXPECT_EQ(C(0).fightState, kFightAttacking);
  // The person's own Update already names the opponent; the other learns of the attack in the
  // contact pass below.
  EXPECT_EQ(C(0).opponent, 1);
  // A person touched is only blocked; the person striking engages.
  for (const auto& c : All()) c->CheckContact(All());
  EXPECT_EQ(C(1).fightState, kFightAttacked);
}

TEST_F(ClimberTest, AMissileFliesPastItsThrowerAndHitsTheFirstOtherClimber) {
  Place(0, 300, 1000);
  Place(1, 400, 1000);
  // Direction 2 flies right at 15 columns a step: 315, 330, 345, 360, and 375 on the fifth update.
  // Update returns false once the missile is spent.
  CClimbMissile thrown(300, 1000, 2, gPlayers[0].character, C(0).weaponSprites.get(), 100);
  thrown.screen = &Screen();
  EXPECT_TRUE(thrown.Update());  // still inside ZAVO's box
  const int energy = gPlayers[1].energy;
  EXPECT_TRUE(thrown.Update());
  EXPECT_TRUE(thrown.Update());
  EXPECT_TRUE(thrown.Update());
  EXPECT_FALSE(thrown.Update());  // at 375 it overlaps DEDIR by more than seven
  EXPECT_EQ(C(1).fightState, kFightMissileHit);
  EXPECT_EQ(C(1).facing, kFacingRight);
  EXPECT_EQ(gPlayers[1].energy, ClimbEnergyAfterBlow(energy, 100, 1, gPlayers[1].endurance));
  EXPECT_EQ(C(1).impactX, 375);
  // The number of stars varies, so only its range is checked.
  EXPECT_GE(C(1).impactStars, 1);
  EXPECT_LE(C(1).impactStars, 10);
  EXPECT_EQ(C(0).fightState, kFightNone);
}

TEST_F(ClimberTest, AMissileBarelyTouchingAClimberHitsTheThingFallingThere) {
  Place(1, 400, 1000);
  Place(2, 372, 1000);  // a later slot fully in the way is not tried
  const int energy1 = gPlayers[1].energy, energy2 = gPlayers[2].energy;
  struct Case {
    int kind, hits;
  };
  for (const Case c : {Case{kKindTelevision, 2}, Case{kKindPiano, 3}}) {
    // The thing keeps its count of hits between missiles, so it is dropped once per case while
    // every hit uses a new missile.
    CFallingObject* o = Drop(c.kind, 369, 1050);
    for (int h = 1; h <= c.hits; ++h) {
      // After its step to 369 its box reaches seven columns into DEDIR's.
      CClimbMissile m(354, 1000, 2, gPlayers[0].character, C(0).weaponSprites.get(), 50);
      m.screen = &Screen();
      EXPECT_FALSE(m.Update());
      // A television lands on the second hit and a piano on the third; the earlier missiles are
      // spent without bringing it down.
      EXPECT_EQ(o->landed, h == c.hits) << c.kind << " hit " << h;
    }
  }
  EXPECT_EQ(gPlayers[1].energy, energy1);
  EXPECT_EQ(gPlayers[2].energy, energy2);
  EXPECT_EQ(C(1).fightState, kFightNone);
}

TEST_F(ClimberTest, AThrowLetsGoAtItsTenthFrameUnlessEveryMissileIsInFlight) {
  for (const bool full : {false, true}) {
    CClimber& c = C(0);
    Place(0, 300, 1000);
    for (auto& m : c.missiles) m.reset();
    // Fills every missile slot, leaving the throw nowhere to put a new one; the weapon must then
    // not be used up.
    if (full)
      for (auto& m : c.missiles) m = std::make_unique<CClimbMissile>(300, 2000, 0, c.Character(), nullptr, 100);
    gPlayers[0].weapons = 5;
    c.mode = kModeThrowing;
    c.fightState = kFightAttacking;
    c.firstFrame = c.animStart[kAnimThrow];
    c.frameCount = c.animCount[kAnimThrow];
    // Nine past the first frame is the tenth, so a single Update reaches the release.
    c.frame = c.firstFrame + 9;
    c.throwX = 340;
    c.throwY = 1000;
    c.throwDirection = 2;
    Update(0);
    int flying = 0;
    for (const auto& m : c.missiles) flying += m != nullptr;
    if (full) {
      EXPECT_EQ(gPlayers[0].weapons, 5);
    } else {
      EXPECT_EQ(gPlayers[0].weapons, 4);
      ASSERT_EQ(flying, 1);
      // The missile starts at throwX and is moved in the same Update: 340 + 15 = 355.
      EXPECT_EQ(c.missiles[0]->x, 355);  // released and flown one step this frame
    }
  }
}

TEST_F(ClimberTest, APillDoublesTheStepsAndKeepsTheLastMovementWhileActionIsHeld) {
  CClimber& c = C(1);  // DEDIR, Speed 20: two a frame up the wall
  Place(1, 300, 1000);
  Hold(1, {kInputRight});
  Update(1);
  EXPECT_EQ(c.x, 303);
  // With the pill chosen, the action key swallows one instead of striking.
  c.itemMode = kItemPill;
  const int pills = gPlayers[1].pills;
  Hold(1, {kInputAction1, kInputRight});
  Update(1);
  // The frame that takes the pill still moves the usual three columns, though the multiplier is
  // already 2.
  EXPECT_EQ(c.x, 306);
  EXPECT_EQ(c.multiplier, 2);
  EXPECT_EQ(c.pillFrames, 200);
  EXPECT_EQ(gPlayers[1].pills, pills - 1);
  // Action alone repeats the last movement, and holding it for a second frame takes no second
  // pill.
  Hold(1, {kInputAction1});
  Update(1);
  EXPECT_EQ(c.x, 309);  // still the step from before the pill
  Hold(1, {kInputRight});
  Update(1);
  // A fresh direction gets the doubled step, six columns sideways and then four rows up instead of
  // two.
  EXPECT_EQ(c.x, 315);
  Hold(1, {kInputUp});
  Update(1);
  EXPECT_EQ(c.y, 1004);
  EXPECT_EQ(gPlayers[1].pills, pills - 1);
}

TEST_F(ClimberTest, TheFirstFrameOfAStrikeStillMovesOnce) {
  CClimber& c = C(1);
  Place(1, 300, 1000);
  Hold(1, {kInputUp});
  Update(1);
  EXPECT_EQ(c.y, 1002);
  Hold(1, {kInputUp, kInputAction1});
  Update(1);
  // The strike's first frame still climbs from 1002 to 1004; with the same keys held, the next one
  // stays put.
  EXPECT_EQ(c.y, 1004);
  Update(1);
  EXPECT_EQ(c.y, 1004);
}

TEST_F(ClimberTest, OnTheStreetAPersonWalksPastTheDoorwayButNobodyClimbsIt) {
  CClimber& c = C(1);
  Place(1, 230, 0);
  Hold(1, {kInputRight});
  // Twenty steps of three columns lead from 230 to 290, in the doorway, where the climb up must
  // fail.
  for (int i = 0; i < 20; ++i) Update(1);
  EXPECT_EQ(c.x, 290);
  Hold(1, {kInputUp});
  for (int i = 0; i < 5; ++i) Update(1);
  EXPECT_EQ(c.y, 0);
  // Off the street beside the doorway a step into it is refused.
  Place(1, 226, 10);
  Hold(1, {kInputRight});
  Update(1);
  EXPECT_EQ(c.x, 226);
  EXPECT_EQ(c.y, 10);
}

TEST_F(ClimberTest, AComputerWithoutWeaponsNeverThrowsYetDrawsItsDirectionEveryFrame) {
  Computer(0);
  Place(0, 300, 1000);
  Place(1, 300, 1200);  // straight above: in line for a throw upward
  gPlayers[0].weapons = 0;
  for (int i = 0; i < 30; ++i) {
    const std::uint32_t before = RandomState();
    Update(0);
    // Exactly one draw a frame, even with nothing to throw. Skipping it would shift every random
    // number that comes after.
    EXPECT_EQ(RandomState(), After(before, 1)) << i;
    EXPECT_NE(C(0).mode, kModeThrowing);
  }
}

TEST_F(ClimberTest, AComputerThrowsUpAtAClimberInLine) {
  Computer(0);
  Place(0, 300, 1000);
  Place(1, 300, 1300);
  gPlayers[0].weapons = 20;
  int frames = 0;
  while (C(0).mode != kModeThrowing && frames++ < 400) {
    Update(0);
    // The computer may climb while it waits, which would change the 300 rows between the two.
    C(0).y = 1000;  // keep the distance
  }
  ASSERT_EQ(C(0).mode, kModeThrowing);
  EXPECT_EQ(C(0).facing, kFacingUp);
  EXPECT_EQ(C(0).aim, kAimUp);
  EXPECT_EQ(C(0).itemMode, kItemWeapon);
  EXPECT_EQ(C(0).throwX, 300);
  // The missile leaves from the climber's own column, 42 rows above its height.
  EXPECT_EQ(C(0).throwY, 1042);
  // Twelve frames are enough to pass the tenth, where the weapon leaves the hand and the stock
  // goes from 20 to 19.
  for (int i = 0; i < 12; ++i) Update(0);
  EXPECT_EQ(gPlayers[0].weapons, 19);
}

TEST_F(ClimberTest, OnTheRoofTheComputerRulesDoNotRun) {
  Computer(0);
  Place(0, 300, 2400);
  const std::uint32_t before = RandomState();
  Update(0);
  // On the wall a computer draws each frame; here the generator stands still and the climber only
  // settles from 2400 to 2403.
  EXPECT_EQ(RandomState(), before);
  EXPECT_EQ(C(0).y, 2403);
}

TEST_F(ClimberTest, AComputerGoesUnderAPickupAndAwayFromHarm) {
  struct Case {
    int kind;
    int dx;  // the thing's column from the climber's
    bool right, left, up;
  };
  // A pickup straight above is met by climbing, one to the side by moving toward its column; a
  // brick ten to the right sends the climber left, and the other way round.
  for (const Case c : {Case{kKindJuice, 0, false, false, true}, Case{kKindMoney, 20, true, false, false},
                       Case{kKindAmmunition, -20, false, true, false}, Case{kKindBrick, 10, false, true, false},
                       Case{kKindBrick, -10, true, false, false}}) {
    Computer(0);
    Place(0, 300, 1000);
    // Without weapons the computer cannot answer with a throw, so the keys show only where it
    // wants to go.
    gPlayers[0].weapons = 0;
    Drop(c.kind, 300 + c.dx, 1250);
    Update(0);
    EXPECT_EQ(gInputs[0].Held(kInputRight), c.right) << c.kind << " " << c.dx;
    EXPECT_EQ(gInputs[0].Held(kInputLeft), c.left) << c.kind << " " << c.dx;
    EXPECT_EQ(gInputs[0].Held(kInputUp), c.up) << c.kind << " " << c.dx;
    Remove(0);
  }
}

TEST_F(ClimberTest, AComputerDodgesTheNearerOfAFallingClimberAndAFallingThing) {
  struct Case {
    int climberAbove, thingAbove;
    bool right;  // the climber falls on the left, the thing on the right
  };
  // In the first case the thing is nearer, 150 against 300, and falls on the right, so the climber
  // goes left. In the second the falling climber is nearer, 100 against 320, and the climber goes
  // right.
  for (const Case c : {Case{300, 150, false}, Case{100, 320, true}}) {
    Computer(0);
    Place(0, 300, 1000);
    Place(2, 280, 1000 + c.climberAbove, kModeFalling);
    gPlayers[0].weapons = 0;
    Drop(kKindBrick, 320, 1000 + c.thingAbove);
    Update(0);
    EXPECT_EQ(gInputs[0].Held(kInputRight), c.right) << c.climberAbove;
    EXPECT_EQ(gInputs[0].Held(kInputLeft), !c.right) << c.climberAbove;
    EXPECT_FALSE(gInputs[0].Held(kInputUp));
    Remove(0);
    // Back to its starting place and idle, so that it no longer counts as falling.
    Place(2, 380, 1300);
  }
}

}  // namespace
