// The Rodudir Avovo objects on their own, without a screen: the step rule
// and its clamping, the projection and drawing order, hits and knock-outs,
// fire, combos, pills and the hand, walking into others, pickups, falling
// objects, weapons and explosions, the computer player's choices, and the
// final ranking.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "base/random.h"
#include "base/str.h"
#include "data/arena_layouts.h"
#include "data/generator.h"
#include "events/arena/javelin/javelinitems.h"
#include "events/arena/javelin/javelinobject.h"
#include "events/arena/javelin/javelinplayer.h"
#include "events/arena/javelin/javelinscreen.h"
#include "input/controls.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "support/temp_dir.h"

namespace {

// The generated character files are made once per process and shared by the tests, which place
// objects straight into the slots of a JavelinWorld and drive them by frames or by single calls.
// Slots 0 to 3 hold the competitors and match the seats in gPlayers and gInputs; falling objects,
// weapons and blasts take the slots from 4 on. A competitor's state is split between its object
// and its gPlayers record, so many tests set or check both. Objects remove or replace themselves
// in the slot array, so a slot must be read again after any call that may end its object.
const testsupport::TempDir& CharacterTree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    const std::string names[] = {"arena-character-data"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

// Sets up the global seats, inputs, data path and random state that the objects work on. All of it
// must be in place before a competitor is made, because its constructor already reads the
// character file and the Speed of its seat.
class JavelinObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedDataPath = gDataPath;
    gDataPath = ((CharacterTree().Path() / "data").string() + "/").c_str();
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = PlayerRecord{};
      gPlayers[k].character = k;  // DEDIR, VOVOR ADUZ, ZAVO, VIRIVIDI
      // Runs after the character is set and before the values below, so that nothing it fills in
      // can replace the numbers the tests count on.
      InitPlayerRecord(k);
      gPlayers[k].energy = 100;
      gPlayers[k].speed = 40;  // step 5
      gPlayers[k].endurance = 40;
      gPlayers[k].strength = 40;
      gPlayers[k].weaponPower = 30;
      gPlayers[k].human = 1;
      gInputs[k].Clear();
    }
    // A fixed seed makes every random draw in a test the same from run to run.
    SeedRandom(7);
  }
  // The seats, inputs and data path are globals that outlive the fixture, so they are put back for
  // whatever test runs next.
  void TearDown() override {
    for (int k = 0; k < kPlayerCount; ++k) {
      gPlayers[k] = PlayerRecord{};
      gInputs[k].Clear();
    }
    gDataPath = m_savedDataPath;
  }

  // Makes a competitor and puts it in its seat's slot. A previous object there is overwritten, not
  // deleted, so a test that reuses a slot must empty it first.
  CJavelinPlayer& Player(int slot, int x, int y, int direction = 1) {
    auto* p = new CJavelinPlayer(nullptr, slot);
    p->m_x = x;
    p->m_y = y;
    p->m_direction = direction;
    m_world.objects[static_cast<std::size_t>(slot)] = p;
    return *p;
  }
  // The height is set after construction, so a test can place the object at any point of its fall.
  // An occupied slot is overwritten, as with Player.
  CJavelinFallingItem& Item(int slot, int kind, int x, int y, int height) {
    auto* item = new CJavelinFallingItem(nullptr, slot, kind, x, y);
    item->m_height = height;
    m_world.objects[static_cast<std::size_t>(slot)] = item;
    return *item;
  }
  // One frame as the screen runs it.
  void Frame() {
    // Every Interact runs before the first Update. The loop variable refers to the slot itself, so
    // an object removed by an earlier one is skipped, and one created during this pass still gets
    // its Update in the same frame.
    for (CJavelinObject* const& o : m_world.objects)
      if (o) o->Interact(m_world.objects);
    for (std::size_t i = 0; i < m_world.objects.size(); ++i)
      if (CJavelinObject* o = m_world.objects[i]) o->Update(m_world.objects);
  }
  // Sets only the held bit, as for a button kept down. Tests that need a single press write 1 to
  // the input instead.
  static void Hold(int slot, int input, bool held) { gInputs[slot][input] = held ? kInputHeldBit : 0; }

 private:
  CStr m_savedDataPath;

 protected:
  JavelinWorld m_world;
};

// --- Stepping and projection ---------------------------------------------------

TEST_F(JavelinObjects, StepsRoundDiagonalsAndClampCompetitorsToTheArena) {
  // Direction 1 is +y, 3 is +x, 5 is -y and 7 is -x, with the even numbers as the diagonals
  // between them and 8 as none. A diagonal step is divided by the square root of 2 on each axis,
  // so 4 moves 2.8284.
  struct Case {
    int x, y, direction, step, factor, tableIndex;
    int wantX, wantY, wantBumped;
  };
  for (const Case c : {
           // x becomes 2 - 3.54 + 0.5 = -1.04 and is held at 0, so y goes back to 100 and the bump
           // is noted as 4.
           Case{2, 100, 6, 5, 1, 0, 0, 100, 4},      // the clamp of x undoes y
           Case{10, 100, 2, 4, 1, 0, 13, 103, 0},    // 10 + 2.8284 + 0.5, truncated
           Case{10, 100, 6, 4, 1, 0, 7, 97, 0},      // 10 - 2.8284 + 0.5, truncated
           Case{100, 347, 2, 5, 1, 0, 100, 349, 4},  // the clamp of y undoes x
           Case{529, 0, 4, 5, 1, 0, 529, 0, 4}, Case{100, 100, 3, 5, 2, 0, 110, 100, 0},  // a pill doubles the step
           Case{525, 100, 3, 15, 1, 5, 540, 100, 0},  // a weapon is not kept on the arena
           Case{2, 5, 6, 15, 1, 5, -8, -5, 0},        // truncated toward zero below 0
           Case{100, 100, 8, 5, 1, 0, 100, 100, 0},   // no direction, no step
       }) {
    CJavelinWeapon o(nullptr, m_world.objects, c.tableIndex, 0, c.x, c.y, 0);
    // Move goes by this index and the factor below: index 0 is clamped like a competitor and 5
    // moves freely like a weapon, so one class serves for both rules.
    o.m_tableIndex = c.tableIndex;
    o.m_speedFactor = static_cast<std::uint8_t>(c.factor);
    o.Move(c.direction, c.step);
    EXPECT_EQ(o.m_x, c.wantX) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(o.m_y, c.wantY) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(o.m_bumped, c.wantBumped) << c.x << "," << c.y << " dir " << c.direction;
  }
}

TEST_F(JavelinObjects, AStepAfterABumpEndsTheFlight) {
  CJavelinPlayer& p = Player(0, 100, 100);
  p.m_fleeing = 1;
  // Stands for a previous step that ended at the edge. The next step clears the flight first and
  // then, being unhindered, the bump; without the bump the flight below goes on.
  p.m_bumped = 4;
  p.Move(3, 5);
  EXPECT_EQ(p.m_fleeing, 0);
  EXPECT_EQ(p.m_bumped, 0);
  p.m_fleeing = 1;
  p.Move(3, 5);
  EXPECT_EQ(p.m_fleeing, 1);
}

TEST_F(JavelinObjects, TheProjection) {
  EXPECT_EQ(ProjectX(0, 0), 351);
  EXPECT_EQ(ProjectY(0, 0, 0), 433);
  // The full width in x adds 485 across and 210 down, the full depth in y adds 320 across and 139
  // up: 351 + 485 + 320 = 1156 and 433 + 210 - 139 = 504. Height is subtracted one for one.
  EXPECT_EQ(ProjectX(529, 349), 1156);
  EXPECT_EQ(ProjectY(529, 349, 0), 504);
  EXPECT_EQ(ProjectY(529, 349, 10), 494);
  EXPECT_EQ(ProjectX(529, 0), 836);
  EXPECT_EQ(ProjectY(0, 349, 0), 294);
}

TEST_F(JavelinObjects, DrawingOrder) {
  CJavelinPlayer& lying = Player(0, 10, 10);
  CJavelinPlayer& standing = Player(1, 100, 300);
  lying.m_hitPhase = kHitLying;
  // Knocked out first, whatever the positions.
  EXPECT_TRUE(CompareJavelinDepth(lying, standing));
  // True means that the first object is drawn earlier and so lies behind the second.
  EXPECT_FALSE(CompareJavelinDepth(standing, lying));
  CJavelinFallingItem& far = Item(8, kItemJuice, 50, 200, 400);
  CJavelinFallingItem& near = Item(9, kItemJuice, 50, 100, 400);
  EXPECT_TRUE(CompareJavelinDepth(far, near));  // the larger y is farther back
  CJavelinFallingItem& left = Item(10, kItemJuice, 40, 100, 400);
  EXPECT_TRUE(CompareJavelinDepth(left, near));  // equal y: the smaller x first
  // An object never comes before itself, which the standard sorting functions require of a
  // comparison.
  EXPECT_FALSE(CompareJavelinDepth(near, near));
  // A blast counts 40 nearer than it lies.
  CJavelinExplosion& blast = *new CJavelinExplosion(nullptr, m_world.objects, 11, kItemBomb, 60, 230);
  m_world.objects[11] = &blast;
  // The blast at y 230 counts as 190, which is nearer than the 200 of the other object. Once it is
  // smoke its own 230 counts and it is drawn first.
  EXPECT_TRUE(CompareJavelinDepth(far, blast));
  blast.m_category = kCategorySmoke;
  EXPECT_TRUE(CompareJavelinDepth(blast, far));
}

// --- Hits -------------------------------------------------------------------------

TEST_F(JavelinObjects, TheEnergyAHitTakes) {
  EXPECT_EQ(EnergyAfterHit(60, 40, 1, 40), 54);  // trunc(60 - 4.8 - 0.5)
  // A powered-up victim with Endurance above 50 gains from a hit.
  EXPECT_EQ(EnergyAfterHit(50, 40, 2, 60), 52);
  EXPECT_EQ(EnergyAfterHit(1, 0, 1, 0), 0);
  // Whatever the numbers, it stays in the energy range.
  EXPECT_EQ(EnergyAfterHit(0, 2000000000, 2, -2000000000), kEnergyRange.low);
  // The inputs are close to the limits of int, so arithmetic done in int would overflow before the
  // result could be clamped.
  EXPECT_EQ(EnergyAfterHit(2000000000, -2000000000, 1, 0), kEnergyRange.high);
}

TEST_F(JavelinObjects, AHitReactsByTheEnergyBeforeItsLoss) {
  CJavelinPlayer& p = Player(0, 100, 100);
  gPlayers[0].energy = 60;
  // Slot 1 is still empty here, so a hit does not need its attacker on the field.
  p.TakeHit(1, 40, m_world.objects);
  EXPECT_EQ(gPlayers[0].energy, 54);
  EXPECT_EQ(p.m_hitPhase, kHitMuchEnergy);  // 60 is above half of DEDIR's 100
  EXPECT_EQ(p.m_state, kPlayerHit);
  // The daze is drawn at random, so only its range is checked.
  EXPECT_GE(p.m_daze, 1);
  EXPECT_LE(p.m_daze, 11);
  EXPECT_EQ(p.m_bombHit, 0);

  CJavelinPlayer& q = Player(1, 200, 100);
  gPlayers[1].energy = 40;  // not above half of VOVOR ADUZ's 90
  q.TakeHit(0, 40, m_world.objects);
  EXPECT_EQ(q.m_hitPhase, kHitLittleEnergy);
  // The frame before the reaction's first, so the next update lands on it.
  const auto& l = datagen::arena::JavelinLayout(1);
  // Each action has one run of frames per direction, one after another, so a run starts at the
  // first frame plus the direction times the frame count.
  EXPECT_EQ(q.m_frame, l.firstFrames[4] + q.m_direction * l.frameCounts[4] - 1);
}

TEST_F(JavelinObjects, AKnockedOutCompetitorStaysDownUntilRegenerationBringsTen) {
  CJavelinPlayer& p = Player(0, 100, 100);
  gPlayers[0].energy = 1;
  // Even a hit of strength 0 takes the last point, and energy 0 is what knocks a competitor out.
  p.TakeHit(1, 0, m_world.objects);
  ASSERT_EQ(p.m_hitPhase, kHitLying);
  EXPECT_EQ(gPlayers[0].energy, 0);
  // One point per 16 frames: ten after 160.
  for (int f = 1; f < 160; ++f) {
    p.Update(m_world.objects);
    ASSERT_EQ(p.m_hitPhase, kHitLying) << f;
  }
  // 159 updates hold nine full periods of 16, which end at 144; the tenth point would come with
  // update 160.
  EXPECT_EQ(gPlayers[0].energy, 9);
  // Hit again while down: energy goes, no new reaction, no random draw.
  const std::uint32_t before = RandomState();
  const int counter = p.m_animCounter;
  p.TakeHit(1, 40, m_world.objects);
  EXPECT_EQ(RandomState(), before);
  EXPECT_EQ(p.m_animCounter, counter);
  EXPECT_LT(gPlayers[0].energy, 9);
  // Energy and counter are set back together, so that exactly 16 more updates bring the tenth
  // point.
  gPlayers[0].energy = 9;
  p.m_regenCounter = 0;
  for (int f = 0; f < 16; ++f) p.Update(m_world.objects);
  EXPECT_EQ(gPlayers[0].energy, 10);
  EXPECT_EQ(p.m_hitPhase, kHitGettingUp);
  // Entry 2 is the animation of getting up. Playing it through once brings the competitor back to
  // standing.
  const int getUp = datagen::arena::JavelinLayout(0).frameCounts[2];
  for (int f = 0; f < getUp; ++f) p.Update(m_world.objects);
  EXPECT_EQ(p.m_state, kPlayerStanding);
  EXPECT_EQ(p.m_hitPhase, kHitNone);
}

// --- Fire, combos, pills and the hand ------------------------------------------------

TEST_F(JavelinObjects, FireWithTheWeaponHandAndNoUnitsDoesNothingAndTakesNothing) {
  CJavelinPlayer& p = Player(0, 100, 100);
  p.m_handMode = kHandWeapon;
  gPlayers[0].weapons = 0;
  // Near and low enough to be picked up at once, so only the held button can be what keeps it on
  // the field.
  Item(8, kItemJuice, 105, 105, 8);
  Hold(0, kInputAction1, true);
  p.Interact(m_world.objects);
  EXPECT_EQ(p.m_state, kPlayerStanding);
  EXPECT_NE(m_world.objects[8], nullptr);
  Hold(0, kInputAction1, false);
  p.Interact(m_world.objects);
  EXPECT_EQ(m_world.objects[8], nullptr);  // taken once fire is let go
  EXPECT_EQ(p.m_state, kPlayerPickingUp);
}

TEST_F(JavelinObjects, FireHeldForExactlyTwoFramesGivesTheSecondPunch) {
  // Entry 5 is the first punch and entry 6 the second.
  const int punch = datagen::arena::JavelinLayout(0).frameCounts[5];
  for (const int held : {1, 2, 3}) {
    CJavelinPlayer& p = Player(0, 100, 100);
    // One frame more than the first punch lasts, so the loop ends on the frame that shows either
    // the second punch or standing.
    for (int f = 0; f < punch + 1; ++f) {
      Hold(0, kInputAction1, f < held);
      Frame();
    }
    if (held == 2) {
      EXPECT_EQ(p.m_state, kPlayerAttacking) << held;
      EXPECT_EQ(p.m_combo, 3);
      const auto& l = datagen::arena::JavelinLayout(0);
      EXPECT_EQ(p.m_frame, l.firstFrames[6] + p.m_direction * l.frameCounts[6]);
    } else {
      EXPECT_EQ(p.m_state, kPlayerStanding) << held;
      EXPECT_EQ(p.m_combo, 0);
    }
    // Player overwrites the slot without deleting, so the old competitor has to go before the next
    // round.
    delete m_world.objects[0];
    m_world.objects[0] = nullptr;
  }
}

TEST_F(JavelinObjects, AHitPunchShovesAndHurts) {
  CJavelinPlayer& a = Player(0, 100, 100, 3);
  CJavelinPlayer& b = Player(1, 125, 100);
  gPlayers[1].energy = 60;
  gPlayers[0].strength = 40;
  gPlayers[1].endurance = 40;
  Hold(0, kInputAction1, true);
  Frame();
  // Let go after one frame, because two held frames would lead on to the second punch.
  Hold(0, kInputAction1, false);
  // The limit of 10 keeps the test from hanging if the punch never ends.
  for (int f = 0; f < 10 && a.m_state == kPlayerAttacking; ++f) Frame();
  // Shoved 20 to the side (facing 3 turned two steps is 5: y - 20), then hit.
  EXPECT_EQ(b.m_y, 80);
  EXPECT_EQ(b.m_x, 125);
  // The same numbers as in the energy test: strength 40 against Endurance 40 takes 60 down to 54.
  EXPECT_EQ(gPlayers[1].energy, 54);
  EXPECT_EQ(b.m_state, kPlayerHit);
}

TEST_F(JavelinObjects, ASecondPillWaitsTillTheFirstIsOverButItsAnimationPlays) {
  CJavelinPlayer& p = Player(0, 100, 100);
  gPlayers[0].weapons = 0;
  gPlayers[0].pills = 2;
  gInputs[0][kInputAction2] = 1;  // one press: fist to pill without weapon units
  // Only Interact runs here, which is enough to move the hand on; the press is cleared before the
  // first full frame.
  p.Interact(m_world.objects);
  gInputs[0][kInputAction2] = 0;
  ASSERT_EQ(p.m_handMode, kHandPill);
  ASSERT_EQ(p.m_pillSelected, 1);
  Hold(0, kInputAction1, true);
  Frame();
  EXPECT_EQ(gPlayers[0].pills, 1);
  EXPECT_EQ(p.m_speedFactor, 2);
  EXPECT_EQ(p.m_pillTimer, 200);
  Hold(0, kInputAction1, false);
  while (p.m_state == kPlayerAttacking) Frame();
  // The first pill is still working, so this press plays the animation but leaves the count at 1.
  Hold(0, kInputAction1, true);
  Frame();
  EXPECT_EQ(p.m_state, kPlayerAttacking);
  EXPECT_EQ(gPlayers[0].pills, 1);
  Hold(0, kInputAction1, false);
  // The pill works 200 frames in all.
  for (int f = 0; f < 210 && p.m_speedFactor == 2; ++f) Frame();
  EXPECT_EQ(p.m_speedFactor, 1);
  EXPECT_EQ(p.m_pillTimer, 0);
}

TEST_F(JavelinObjects, EachPressOfActionTwoMovesTheHandOnOneStepStandingOrWalking) {
  CJavelinPlayer& p = Player(0, 100, 100);
  gPlayers[0].weapons = 5;
  // The press lasts one frame and is cleared afterwards, so each call is a separate press.
  const auto press = [&] {
    gInputs[0][kInputAction2] = 1;
    Frame();
    gInputs[0][kInputAction2] = 0;
  };
  // The hand starts as the fist and goes round weapon, pill and fist, then back to the weapon.
  for (const int want : {kHandWeapon, kHandPill, kHandFist, kHandWeapon}) {
    press();
    EXPECT_EQ(p.m_handMode, want);
    EXPECT_EQ(p.m_pillSelected, want == kHandPill ? 1 : 0);
    EXPECT_EQ(p.m_state, kPlayerStanding);
  }
  gPlayers[0].weapons = 0;
  press();  // weapon to pill
  press();  // pill to fist
  press();  // no units: fist to pill
  EXPECT_EQ(p.m_handMode, kHandPill);
}

// --- Walking into others ---------------------------------------------------------------

TEST_F(JavelinObjects, ABlockedPersonStopsAndAnyoneMayStepAway) {
  CJavelinPlayer& a = Player(0, 100, 100, 3);
  Player(1, 125, 100);
  // Set to walking by hand, so that the change to standing shows that the blocked step ended the
  // walk.
  a.m_state = kPlayerWalking;
  EXPECT_FALSE(a.WalkingStep(3, false, m_world.objects));
  EXPECT_EQ(a.m_x, 100);
  EXPECT_EQ(a.m_state, kPlayerStanding);
  // Away from it the step stands though the boxes still meet.
  a.m_x = 130;
  // At 130 the competitor is already past the other at 125, so the step to 135 widens the gap from
  // 5 to 10.
  EXPECT_TRUE(a.WalkingStep(3, false, m_world.objects));
  EXPECT_EQ(a.m_x, 135);
}

TEST_F(JavelinObjects, ABlockedComputerStartingToWalkTurnsAndStepsAnyway) {
  gPlayers[0].human = 0;
  CJavelinPlayer& a = Player(0, 100, 100, 3);
  Player(1, 125, 100);
  a.m_state = kPlayerWalking;
  const std::uint32_t before = RandomState();
  // The flag is true for the first step of a walk; only then does a blocked computer player turn.
  EXPECT_TRUE(a.WalkingStep(3, true, m_world.objects));
  EXPECT_NE(RandomState(), before);  // one draw for the turn
  EXPECT_EQ(a.m_direction, 5);       // two steps clockwise
  // Only the facing turns to 5. The step itself still follows the old direction 3, so x grows by
  // 5.
  EXPECT_EQ(a.m_x, 105);
}

TEST_F(JavelinObjects, APersonWalksRoundACompetitorLyingInTheWay) {
  CJavelinPlayer& a = Player(0, 100, 100, 2);
  CJavelinPlayer& b = Player(1, 120, 120);
  // Lying is what allows the way round; a standing competitor would stop the walk.
  b.m_hitPhase = kHitLying;
  a.m_state = kPlayerWalking;
  // Direction 2 tries 1 (blocked too), then 3.
  EXPECT_TRUE(a.WalkingStep(2, false, m_world.objects));
  EXPECT_EQ(a.m_direction, 3);
  EXPECT_EQ(a.m_x, 105);
  EXPECT_EQ(a.m_y, 100);
}

TEST_F(JavelinObjects, ReachAndBlockingBoxes) {
  CJavelinPlayer& a = Player(0, 100, 100, 3);
  CJavelinPlayer& b = Player(1, 130, 100);
  EXPECT_EQ(a.FindPlayerInReach(m_world.objects), 1);
  // The results are slot numbers, with -1 for nobody. 30 away is in reach and 45 is not, unless
  // the other is lying down.
  b.m_x = 145;
  EXPECT_EQ(a.FindPlayerInReach(m_world.objects), -1);
  b.m_hitPhase = kHitLying;  // a lying body is larger
  EXPECT_EQ(a.FindPlayerInReach(m_world.objects), 1);
  b.m_hitPhase = kHitNone;
  b.m_x = 125;
  EXPECT_EQ(a.FindBlockingPlayer(3, m_world.objects), 1);
  // Direction 7 leads away from the other, so nobody blocks it even at this distance.
  EXPECT_EQ(a.FindBlockingPlayer(7, m_world.objects), -1);
}

// --- Pickups and falling objects -------------------------------------------------------

TEST_F(JavelinObjects, PickingUpWhatHasComeLowEnough) {
  CJavelinPlayer& p = Player(0, 100, 100);
  gPlayers[0].energy = 50;
  gPlayers[0].weapons = 1;
  gPlayers[0].money = 0;
  struct Case {
    int kind, dx, dy, height;
    bool taken;
  };
  // A javelin 20 away on both axes and 22 high is still taken, while 21 away or 25 high is too
  // much.
  for (const Case c :
       {Case{kItemJavelin, 20, -20, 22, true}, Case{kItemJavelin, 21, 0, 1, false}, Case{kItemJavelin, 0, 0, 25, false},
        Case{kItemJuice, 0, 5, 1, true}, Case{kItemWeapons, -5, 0, 8, true}, Case{kItemMoney, 3, 3, 15, true}}) {
    // A successful pickup leaves the competitor in the picking-up state, so each case starts again
    // from standing.
    p.m_state = kPlayerStanding;
    Item(8, c.kind, 100 + c.dx, 100 + c.dy, c.height);
    // The result is the kind plus one, which leaves 0 free to mean that nothing was taken.
    EXPECT_EQ(p.PickUp(m_world.objects), c.taken ? c.kind + 1 : 0) << c.kind << " " << c.dx << " " << c.height;
    EXPECT_EQ(m_world.objects[8] == nullptr, c.taken);
    if (c.taken) {
      EXPECT_EQ(p.m_state, kPlayerPickingUp);
    }
    // Removes an object that was not taken; after a pickup the slot is already null and the delete
    // does nothing.
    delete m_world.objects[8];
    m_world.objects[8] = nullptr;
  }
  // Each total comes from one pickup: a javelin gives 1 point, juice 10 energy, a weapon pack 10
  // units and money 1000.
  EXPECT_EQ(p.m_points, 1);
  EXPECT_EQ(gPlayers[0].energy, 60);
  EXPECT_EQ(gPlayers[0].weapons, 11);
  EXPECT_EQ(gPlayers[0].money, 1000);
  // Nothing is taken while a hit lasts.
  p.m_hitPhase = kHitMuchEnergy;
  Item(8, kItemJavelin, 100, 100, 1);
  EXPECT_EQ(p.PickUp(m_world.objects), 0);
}

TEST_F(JavelinObjects, ABombTakenGoesOffInItsSlot) {
  CJavelinPlayer& p = Player(0, 100, 100);
  Item(12, kItemBomb, 110, 110, 8);
  EXPECT_EQ(p.PickUp(m_world.objects), kItemBomb + 1);
  // The bomb's slot now holds a different object, so the cast is what shows that the blast has
  // replaced it.
  auto* blast = dynamic_cast<CJavelinExplosion*>(m_world.objects[12]);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->m_x, 110);
  EXPECT_EQ(gPlayers[0].energy, 100 - 27);  // squared distance 200
  EXPECT_EQ(p.m_state, kPlayerHit);
}

TEST_F(JavelinObjects, FallingObjectsComeDownIn57FramesAndABombGoesOffOnThe58th) {
  CJavelinFallingItem& javelin = Item(8, kItemJavelin, 50, 50, kFallingStartHeight);
  Item(9, kItemBomb, 300, 200, kFallingStartHeight);
  for (int f = 1; f <= 57; ++f) {
    Frame();
    if (f == 54) {
      // From 22 here to 1 three frames later is 7 a frame. 22 is also a height at which a javelin
      // can be picked up.
      EXPECT_EQ(javelin.m_height, 22);
    }
  }
  EXPECT_EQ(javelin.m_height, 1);
  ASSERT_NE(dynamic_cast<CJavelinFallingItem*>(m_world.objects[9]), nullptr);
  // Remembered to show that a landed javelin stops turning as well as falling, while a landed bomb
  // becomes a blast where it lies.
  const int frame = javelin.m_frame;
  Frame();
  EXPECT_EQ(javelin.m_height, 1);
  EXPECT_EQ(javelin.m_frame, frame);
  auto* blast = dynamic_cast<CJavelinExplosion*>(m_world.objects[9]);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->m_x, 300);
  EXPECT_EQ(blast->m_y, 200);
}

TEST_F(JavelinObjects, ABlastCostsEnergyByDistance) {
  struct Row {
    int d2, loss;
  };
  // The argument is the squared distance. The steps lie at squares such as 25 and 1600, and from
  // 5041, which is 71 squared, a blast costs nothing.
  for (const Row r : {Row{0, 30}, Row{24, 30}, Row{25, 29}, Row{100, 28}, Row{1599, 20}, Row{1600, 18}, Row{2008, 16},
                      Row{5040, 3}, Row{5041, 0}, Row{1000000, 0}})
    EXPECT_EQ(BlastLoss(r.d2), r.loss) << r.d2;

  // The four stand 0, 40, 71 and 10 from the blast, so they lose 30, 18, 0 and 28; the last has
  // only 5 and stops at 0.
  CJavelinPlayer& on = Player(0, 200, 200);
  CJavelinPlayer& forty = Player(1, 240, 200);
  CJavelinPlayer& far = Player(2, 271, 200);
  CJavelinPlayer& weak = Player(3, 210, 200);
  gPlayers[3].energy = 5;
  for (CJavelinPlayer* p : {&on, &forty, &far, &weak}) p->m_fleeing = 1;
  // The constructor itself deals the damage, as no frame is run before the checks, so the
  // competitors must already be in their slots.
  m_world.objects[20] = new CJavelinExplosion(nullptr, m_world.objects, 20, kItemBomb, 200, 200);
  EXPECT_EQ(gPlayers[0].energy, 70);
  EXPECT_EQ(gPlayers[1].energy, 82);
  EXPECT_EQ(gPlayers[2].energy, 100);
  EXPECT_EQ(gPlayers[3].energy, 0);
  EXPECT_EQ(far.m_state, kPlayerStanding);
  EXPECT_EQ(weak.m_state, kPlayerHit);
  EXPECT_EQ(weak.m_hitPhase, kHitLying);
  EXPECT_EQ(weak.m_bombHit, 1);
  // The blast ends every competitor's flight, even that of the one too far away to lose energy.
  for (CJavelinPlayer* p : {&on, &forty, &far, &weak}) EXPECT_EQ(p->m_fleeing, 0);
}

TEST_F(JavelinObjects, AnExplosionShowsSeventyOneFrames) {
  m_world.objects[20] = new CJavelinExplosion(nullptr, m_world.objects, 20, kItemBomb, 200, 200);
  // The list starts with the frame set by the constructor, so 70 updates add the other 70 frames.
  std::vector<int> frames{m_world.objects[20]->m_frame};
  while (m_world.objects[20]) {
    // Copied before the update, which may remove the object. Frame 27 comes up three times, but
    // only the first arrival changes the blast to smoke.
    const int category = m_world.objects[20]->m_category;
    m_world.objects[20]->Update(m_world.objects);
    if (m_world.objects[20]) {
      frames.push_back(m_world.objects[20]->m_frame);
      if (m_world.objects[20]->m_frame == 27 && category == kCategoryBlast) {
        EXPECT_EQ(m_world.objects[20]->m_category, kCategorySmoke);
      }
    }
  }
  ASSERT_EQ(frames.size(), 71u);
  std::vector<int> want;
  // 15 frames of blast, three rounds of 14 frames of smoke and a last run of 14 make 71.
  for (int f = 12; f <= 26; ++f) want.push_back(f);
  for (int k = 0; k < 3; ++k)
    for (int f = 27; f <= 40; ++f) want.push_back(f);
  for (int f = 41; f <= 54; ++f) want.push_back(f);
  EXPECT_EQ(frames, want);
}

// --- Weapons ----------------------------------------------------------------------------

TEST_F(JavelinObjects, AWeaponHitsTheFirstCompetitorWithinTwentyButPassesOverOneLyingDown) {
  CJavelinPlayer& thrower = Player(0, 100, 100, 3);
  CJavelinPlayer& lying = Player(1, 130, 105);
  CJavelinPlayer& target = Player(2, 175, 90);
  lying.m_hitPhase = kHitLying;
  gPlayers[2].energy = 60;
  gPlayers[0].weaponPower = 40;
  m_world.objects[4] = new CJavelinWeapon(nullptr, m_world.objects, 4, 0, thrower.m_x, thrower.m_y, 3);
  // The weapon moves 15 a frame and reaches 160, where the target at 175 is within 20. A hit
  // removes it during Interact, so the slot is checked again before Update.
  for (int f = 0; f < 10 && m_world.objects[4]; ++f) {
    m_world.objects[4]->Interact(m_world.objects);
    if (m_world.objects[4]) m_world.objects[4]->Update(m_world.objects);
  }
  EXPECT_EQ(m_world.objects[4], nullptr);
  EXPECT_EQ(gPlayers[1].energy, 100);
  EXPECT_EQ(gPlayers[2].energy, 54);
  EXPECT_EQ(target.m_state, kPlayerHit);
}

TEST_F(JavelinObjects, AWeaponLeavingTheArenaIsRemovedWithoutAHit) {
  Player(0, 100, 345, 1);
  Player(1, 100, 340);
  m_world.objects[4] = new CJavelinWeapon(nullptr, m_world.objects, 4, 0, 100, 345, 1);
  // The step takes y from 345 to 360, past the edge at 349. The other competitor, only 5 away, is
  // not hit, as the weapon is gone before it can interact.
  m_world.objects[4]->Update(m_world.objects);
  EXPECT_EQ(m_world.objects[4], nullptr);
  EXPECT_EQ(gPlayers[1].energy, 100);
}

TEST_F(JavelinObjects, VidosShipSinksTwentyFramesBeforeItFliesAndHits) {
  // Set before the competitor and the weapon are made, since the character decides both the data
  // file and the kind of weapon.
  gPlayers[0].character = kVido;
  Player(0, 100, 100, 3);
  Player(1, 110, 100);
  m_world.objects[4] = new CJavelinWeapon(nullptr, m_world.objects, 4, 0, 100, 100, 3);
  CJavelinObject* ship = m_world.objects[4];
  EXPECT_EQ(ship->m_height, 140);
  // The ship sinks 5 a frame: 140 - 19 * 5 = 45. It neither moves nor hits in this time, though a
  // competitor stands 10 away.
  for (int f = 1; f <= 19; ++f) {
    ship->Interact(m_world.objects);
    ship->Update(m_world.objects);
    ASSERT_EQ(ship->m_state, kWeaponSinking) << f;
    EXPECT_EQ(ship->m_x, 100);
  }
  EXPECT_EQ(ship->m_height, 45);
  EXPECT_EQ(gPlayers[1].energy, 100);
  ship->Interact(m_world.objects);
  ship->Update(m_world.objects);
  EXPECT_EQ(ship->m_state, kWeaponFlying);
  EXPECT_EQ(ship->m_height, 40);
  // The update that ends the sinking already makes the first step of 15, and the next Interact
  // finds the competitor at 110 only 5 away.
  EXPECT_EQ(ship->m_x, 115);
  ship->Interact(m_world.objects);
  EXPECT_EQ(m_world.objects[4], nullptr);
  EXPECT_LT(gPlayers[1].energy, 100);
}

TEST_F(JavelinObjects, AThrowUsesAWeaponUnitAndTheLastOneTurnsTheHandToTheFist) {
  CJavelinPlayer& p = Player(0, 100, 100, 3);
  gPlayers[0].weapons = 1;
  p.m_handMode = kHandWeapon;
  Hold(0, kInputAction1, true);
  Frame();
  Hold(0, kInputAction1, false);
  // The unit is spent and the weapon appears during the throwing animation, not on the press, so
  // the frames run until the animation ends.
  for (int f = 0; f < 10 && p.m_state == kPlayerAttacking; ++f) Frame();
  EXPECT_EQ(gPlayers[0].weapons, 0);
  EXPECT_EQ(p.m_handMode, kHandFist);
  bool flying = false;
  // The throw picks the slot for its weapon, so all slots after the competitors are searched.
  for (int i = 4; i < kJavelinObjectCount; ++i)
    flying = flying || dynamic_cast<CJavelinWeapon*>(m_world.objects[static_cast<std::size_t>(i)]);
  EXPECT_TRUE(flying);
}

// --- The computer player ------------------------------------------------------------------

TEST_F(JavelinObjects, DirectionsTowardsAPoint) {
  struct Case {
    int dx, dy, want;
  };
  // The smaller part is dropped when it is less than half of the larger: 10 and 4 go straight
  // along x as 3, while 10 and 5 give the diagonal 2. No distance at all gives 2.
  for (const Case c : {Case{10, 0, 3}, Case{-10, 0, 7}, Case{0, 10, 1}, Case{0, -10, 5}, Case{0, 0, 2}, Case{10, 10, 2},
                       Case{-10, 10, 0}, Case{10, -10, 4}, Case{-10, -10, 6}, Case{10, 4, 3}, Case{10, 5, 2},
                       Case{4, 10, 1}, Case{-10, -4, 7}, Case{-5, 10, 0}})
    EXPECT_EQ(DirectionTowards(c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

TEST_F(JavelinObjects, TheComputerGoesForTheNearestObjectFleesBombsAndWaitsUnderWhatFalls) {
  gPlayers[0].human = 0;
  CJavelinPlayer& p = Player(0, 100, 100);
  EXPECT_EQ(p.ComputerSteer(m_world.objects), kNoDirection);  // nothing on the field
  gInputs[0][kInputAction1] = kInputHeldBit;
  Item(8, kItemJuice, 200, 100, 400);
  EXPECT_EQ(p.ComputerSteer(m_world.objects), 3);
  EXPECT_EQ(gInputs[0][kInputAction1], 0);  // fire let go
  Item(9, kItemBomb, 110, 100, 400);
  // The bomb is 10 away and the juice 100, so the nearer object decides and the direction is the
  // opposite of the one towards it.
  EXPECT_EQ(p.ComputerSteer(m_world.objects), 7);  // away from the bomb
  EXPECT_EQ(p.m_fleeing, 1);
  delete m_world.objects[9];
  m_world.objects[9] = nullptr;
  // The flight outlasts the bomb: the old direction holds until the flag is cleared.
  EXPECT_EQ(p.ComputerSteer(m_world.objects), 7);  // still fleeing
  p.m_fleeing = 0;
  m_world.objects[8]->m_x = 115;
  // The juice is now 15 away, near enough to stand still and let it come down.
  EXPECT_EQ(p.ComputerSteer(m_world.objects), kNoDirection);  // waiting under it
}

TEST_F(JavelinObjects, TheComputerThrowsAtAnOpponentUnderAFallingObjectOnHalfTheDraws) {
  gPlayers[0].human = 0;
  CJavelinPlayer& p = Player(0, 100, 100);
  Player(1, 300, 300);
  Item(8, kItemJavelin, 310, 320, 400);
  // Looks for a seed whose first draw is below 0.5 and then sets it again, so that the computer
  // player gets that very draw whatever the generator produces.
  int seed = 0;
  for (;; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    if (RandomFloat() < 0.5) break;
  }
  SeedRandom(static_cast<std::uint32_t>(seed));
  EXPECT_EQ(p.ComputerSteer(m_world.objects), kNoDirection);
  // The opponent is in slot 1 and the target reads 2, one more than the slot.
  EXPECT_EQ(p.m_target, 2);
  EXPECT_EQ(p.m_handMode, kHandWeapon);
  // The computer player fires by setting the held bit in its own input, the same input a person's
  // buttons set.
  EXPECT_EQ(gInputs[0][kInputAction1], kInputHeldBit);
  // Once it has chosen, it does not choose again while objects fall.
  const std::uint32_t before = RandomState();
  // The second call steers instead of choosing, so it gives a direction and draws no random
  // number.
  EXPECT_NE(p.ComputerSteer(m_world.objects), kNoDirection);
  EXPECT_EQ(RandomState(), before);
}

// --- Ranking --------------------------------------------------------------------------------

TEST_F(JavelinObjects, RankingByPointsThenEnergyShareThenSeat) {
  for (int k = 0; k < 4; ++k) Player(k, 10 * k, 0);
  // Ranking uses the points and maximum energy of the objects but the energy of the seats, so each
  // round sets all three. The places come back by seat, with 0 as the best.
  const auto rank = [this](std::array<int, 4> points, std::array<int, 4> energy, std::array<int, 4> max) {
    for (int k = 0; k < 4; ++k) {
      auto* p = JavelinPlayer(m_world.objects, k);
      p->m_points = points[static_cast<std::size_t>(k)];
      p->m_maxEnergy = max[static_cast<std::size_t>(k)];
      gPlayers[k].energy = energy[static_cast<std::size_t>(k)];
    }
    CJavelinScreen::RankPlayers(m_world.objects);
    std::array<int, 4> places{};
    for (int k = 0; k < 4; ++k) places[static_cast<std::size_t>(k)] = gPlayers[k].place;
    return places;
  };
  // 30 of 60 (50 percent) beats 45 of 100 (45 percent).
  EXPECT_EQ(rank({3, 5, 5, 1}, {50, 30, 45, 50}, {100, 60, 100, 100}), (std::array<int, 4>{2, 0, 1, 3}));
  // Ranking also writes each competitor's points to the seat as its result.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(gPlayers[k].result, (std::array<int, 4>{3, 5, 5, 1})[static_cast<std::size_t>(k)]);
  EXPECT_EQ(rank({2, 2, 2, 2}, {50, 50, 50, 50}, {100, 100, 100, 100}), (std::array<int, 4>{0, 1, 2, 3}));
  // Without a maximum energy the share counts as 0.
  EXPECT_EQ(rank({1, 1, 0, 0}, {100, 1, 0, 0}, {0, 100, 100, 100}), (std::array<int, 4>{1, 0, 2, 3}));
  // Points of zero are still above a placed competitor's.
  EXPECT_EQ(rank({0, 0, 0, 9}, {0, 0, 0, 0}, {100, 100, 100, 100}), (std::array<int, 4>{1, 2, 3, 0}));
}

TEST_F(JavelinObjects, WithoutItsCharacterDataACompetitorIsZerosAndStillPlays) {
  const CStr saved = gDataPath;
  testsupport::TempDir empty;
  // The empty directory is in force only while the competitor is made, as that is when the file is
  // read.
  gDataPath = (empty.Path().string() + "/").c_str();
  gPlayers[0].human = 0;
  CJavelinPlayer& p = Player(0, 100, 100);
  gDataPath = saved;
  EXPECT_EQ(p.m_maxEnergy, 0);
  EXPECT_EQ(p.m_hotX, 0);
  // The step comes from the seat's Speed of 40, so it holds without the file.
  EXPECT_EQ(p.m_step, 5);
  Item(8, kItemJuice, 300, 200, 400);
  // The animations have no frames here, so this also runs the animation steps with counts of 0
  // while the computer player walks towards the juice.
  for (int f = 0; f < 200; ++f) Frame();
  EXPECT_GT(p.m_x, 100);
  EXPECT_FALSE(std::filesystem::exists(empty.Path() / "data"));
}

}  // namespace
