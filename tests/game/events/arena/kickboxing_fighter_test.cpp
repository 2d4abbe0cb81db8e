// The fighter of Zuzezuda Duvedarove, driven update by update on a quiet
// platform: controls, walking and the ground under it, the punch-kick-
// special series and what blows do, sliding and getting up, falling off,
// power pills and throwing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "input/controls.h"
#include "media/soundsystem.h"
#include "support/kickboxing_fixture.h"

namespace {

using KickboxingFighterTest = testsupport::KickboxingQuietTest;

// The arena is turned against the screen, so one key walks diagonally: right alone gives 1, which
// is +x and +y together, while right and up give 2, plain +y. Code 8 means no direction. When
// opposite keys are held, right wins over left and up over down, so all four keys act like right
// and up.
TEST(KickboxingControls, APersonsKeysGiveScreenDirections) {
  struct Case {
    bool right, down, left, up;
    int direction;
  } cases[] = {
      {true, false, false, true, 2},  {true, true, false, false, 0},  {false, true, true, false, 6},
      {false, false, true, true, 4},  {false, false, false, true, 3}, {true, false, false, false, 1},
      {false, true, false, false, 7}, {false, false, true, false, 5}, {false, false, false, false, 8},
      {true, true, true, true, 2},    {true, false, true, false, 1},  {false, true, false, true, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KickboxingDirectionOfInput(c.right, c.down, c.left, c.up), c.direction)
        << c.right << c.down << c.left << c.up;
}

// From (100, 60), the point (200, 100) is 100 and 40 away: 100 is more than twice 40, so the
// direction is 0. At (200, 110) it is 100 and 50, exactly twice, and the result is the diagonal 1.
// The fighter's own position gives 1 as well.
TEST_F(KickboxingFighterTest, DirectionToAPointTakesTheAxisWhenOneSideIsMoreThanTwiceTheOther) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  f.m_x = 100.0f;
  f.m_y = 60.0f;
  struct Case {
    float x, y;
    int direction;
  } cases[] = {{200, 100, 0}, {200, 110, 1}, {90, 160, 2}, {70, 10, 5},  {100, 60, 1}, {100, 20, 6},
               {40, 60, 4},   {130, 20, 7},  {70, 90, 3},  {101, 60, 0}, {100, 61, 2}, {99, 59, 5}};
  for (const Case& c : cases) EXPECT_EQ(f.DirectionTo(c.x, c.y), c.direction) << c.x << " " << c.y;
}

TEST_F(KickboxingFighterTest, WalkingFollowsTheFacingAtTheCharactersSpeed) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  // A character speed of 50 would give 50 × 0.02 + 3 = 4 units a frame. On a diagonal each axis
  // gets 0.7071 of that.
  const float v = static_cast<float>(gPlayers[0].speed) * 0.02f + 3.0f;
  gInputs[0][kInputRight] = kInputHeldBit;  // screen right: +x +y
  f.Update();
  EXPECT_EQ(f.m_state, kFighterWalking);
  EXPECT_EQ(f.m_facing, 1);
  EXPECT_FLOAT_EQ(f.m_x, 60.0f);  // the first frame turns it
  f.Update();
  EXPECT_FLOAT_EQ(f.m_x, 60.0f + v * 0.7071f);
  EXPECT_FLOAT_EQ(f.m_y, 60.0f + v * 0.7071f);
  gInputs[0][kInputRight] = 0;
  gInputs[0][kInputUp] = kInputHeldBit;
  gInputs[0][kInputRight] = kInputHeldBit;  // up and right: +y
  const float y = f.m_y;
  f.Update();
  EXPECT_EQ(f.m_facing, 2);
  // Turning during a walk costs no frame: the new direction already carries the full step.
  EXPECT_FLOAT_EQ(f.m_y, y + v);
  // Let go: the walk ends at the end of its cycle.
  gInputs[0].Clear();
  int frames = 0;
  // Letting go does not stop the fighter at once, so the loop counts the updates the walk still
  // takes. The limit of 20 keeps a walk that goes on from hanging the test.
  while (f.m_state == kFighterWalking && frames < 20) {
    f.Update();
    ++frames;
  }
  EXPECT_EQ(f.m_state, kFighterStanding);
  EXPECT_LE(frames, 8);
}

TEST_F(KickboxingFighterTest, TheGroundLiftsAtOnceAndDropsTwelveAFrame) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  // The middle of tile (4, 4). Tiles are 37.855 wide, so the tile runs from 151.42 to 189.275 on
  // both axes.
  const float x = 4 * 37.855f + 18.9f, y = 4 * 37.855f + 18.9f;
  // On one tile: a rising pillar lifts it right away.
  Pillar(4, 4).m_z = 64.0f;
  f.FollowGround(x, y);
  EXPECT_EQ(f.m_z, 64.0f);
  // The highest corner counts: half on a raised neighbour.
  Pillar(4, 5).m_z = 100.0f;
  // At 15 to the right the fighter's centre is at 185.3, still on its tile, but its right corners,
  // about 10 further out, are past 189.275 and on the raised neighbour.
  f.FollowGround(x + 15.0f, y);
  EXPECT_EQ(f.m_z, 100.0f);
  Pillar(4, 5).m_z = 0.0f;
  Pillar(4, 4).m_z = 0.0f;
  std::vector<float> heights;
  for (int i = 0; i < 10; ++i) {
    f.FollowGround(x, y);
    heights.push_back(f.m_z);
  }
  // Each frame takes off 12 until the ground is nearer than that: from 4 the height goes to 0, not
  // to -8.
  EXPECT_EQ(heights, (std::vector<float>{88, 76, 64, 52, 40, 28, 16, 4, 0, 0}));
  // Beyond the edge the ground is -165; one corner on the floor holds it.
  f.FollowGround(-9.0f, 100.0f);
  EXPECT_EQ(f.m_z, 0.0f);
  f.FollowGround(-10.5f, 100.0f);
  EXPECT_EQ(f.m_z, -12.0f);
  // From -12 the remaining 153 take 13 frames. The other calls show that the height stops at -165.
  for (int i = 0; i < 20; ++i) f.FollowGround(-10.5f, 100.0f);
  EXPECT_EQ(f.m_z, -165.0f);
  f.FollowGround(200.0f, 388.0f);
  EXPECT_EQ(f.m_z, 0.0f) << "a rising ground lifts even from below the edge";
}

// Runs the same step off a pillar at two heights. Ten is less than the 12 a fighter can drop in
// one frame, so it stays on its feet and simply ends up on the ground; from 100 it has to fall.
TEST_F(KickboxingFighterTest, WalkingOffARaisedPillarFallsButAStepOfTenDoesNot) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  for (const float height : {100.0f, 10.0f}) {
    Pillar(4, 4).m_z = height;
    f.m_x = 4 * 37.855f + 18.9f;
    f.m_y = 5 * 37.855f + 9.5f;  // its front corners just on the tile
    f.m_z = height;
    f.m_state = kFighterWalking;
    // Starts in the middle of a walk and already facing the right way, so the first update moves
    // the fighter instead of just turning it.
    f.m_step = 1;
    f.m_facing = 2;
    gInputs[0][kInputUp] = kInputHeldBit;
    gInputs[0][kInputRight] = kInputHeldBit;
    f.Update();
    if (height == 100.0f) {
      EXPECT_EQ(f.m_state, kFighterFalling);
      EXPECT_EQ(f.m_z, 100.0f) << "the fall starts from the old height";
      int frames = 0;
      while (f.m_state == kFighterFalling && frames < 20) {
        f.Update();
        ++frames;
      }
      EXPECT_EQ(f.m_state, kFighterLanding);
      EXPECT_EQ(f.m_z, 0.0f);
      // From 100, nine drops of 12 reach the ground (88, 76 and so on to 4, then 0), and the tenth
      // update turns the fall into the landing.
      EXPECT_EQ(frames, 10);  // 12 a frame, then a frame on the ground
    } else {
      EXPECT_EQ(f.m_state, kFighterWalking);
      EXPECT_EQ(f.m_z, 0.0f);
    }
  }
}

TEST_F(KickboxingFighterTest, HoldingActionOneGivesPunchKickSpecialInARow) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  gInputs[0][kInputAction1] = kInputHeldBit;
  std::vector<int> attacks;
  int previous = f.m_state;
  for (int i = 0; i < 80; ++i) {
    f.Update();
    // Notes an attack in the frame where the state changes, so one that lasts several frames is
    // listed once. The states from punch to special are the consecutive numbers 3 to 5.
    if (f.m_state != previous && f.m_state >= kFighterPunch && f.m_state <= kFighterSpecial)
      attacks.push_back(f.m_state);
    previous = f.m_state;
  }
  ASSERT_GE(attacks.size(), 6u);
  EXPECT_EQ(std::vector<int>(attacks.begin(), attacks.begin() + 6), (std::vector<int>{3, 4, 5, 3, 4, 5}));
  // After a pause of more than 15 frames the series starts again.
  gInputs[0][kInputAction1] = 0;
  // Thirty updates cover the rest of the running attack as well as the pause that resets the
  // series.
  for (int i = 0; i < 30; ++i) f.Update();
  ASSERT_EQ(f.m_lastAttack == kFighterPunch, false);
  gInputs[0][kInputAction1] = kInputHeldBit;
  f.Update();
  EXPECT_EQ(f.m_state, kFighterPunch);
}

// A blow changes energy by an endurance part, less a strength part, less a base of 4. In the first
// case this is 1 - 1 - 4 = -4, so 50 becomes 46. The special doubles the difference of the two
// parts and has a base of 8. A blow that leaves no energy knocks the victim down and scores 20,
// whatever its kind.
TEST_F(KickboxingFighterTest, BlowsCostEnergyByStrengthAndEnduranceAndScoreByKind) {
  Quiet();
  struct Case {
    int attack;
    int strength, endurance, victimFactor;
    float energy;
    float after;
    int points, hitState, knockSpeed;
  } cases[] = {
      {kFighterPunch, 40, 50, 1, 50.0f, 46.0f, 5, kFighterHitByPunch, 0},  // 1 - 1 - 4
      {kFighterKick, 40, 50, 1, 50.0f, 46.0f, 10, kFighterHitByKick, 0},
      {kFighterSpecial, 40, 50, 1, 50.0f, 42.0f, 20, kFighterKnockedDown, 8},  // (1 - 1) × 2 - 8
      {kFighterPunch, 90, 50, 1, 50.0f, 44.0f, 5, kFighterHitByPunch, 0},      // 1 - 3 - 4
      {kFighterPunch, 0, 100, 2, 50.0f, 50.0f, 5, kFighterHitByPunch, 0},      // 4 - 0 - 4
      {kFighterPunch, 40, 50, 1, 3.0f, 0.0f, 20, kFighterKnockedDown, 8},      // knocked out
      // Records of any numbers: computed wide, the energy held to 0..100.
      {kFighterPunch, INT32_MAX, INT32_MIN, 2, 50.0f, 0.0f, 20, kFighterKnockedDown, 8},
      {kFighterPunch, 0, INT32_MAX, 2, 50.0f, 100.0f, 5, kFighterHitByPunch, 0},
  };
  for (const Case& c : cases) {
    FaceToFace(0, 1);
    CKickboxingFighter& a = Fighter(0);
    CKickboxingFighter& v = Fighter(1);
    a.m_points = 0;
    gPlayers[0].strength = c.strength;
    gPlayers[1].endurance = c.endurance;
    v.m_speedFactor = static_cast<std::uint8_t>(c.victimFactor);
    // Enough boost frames left that the victim's speed factor stays as set while the case runs.
    v.m_boostFrames = 100;
    v.m_energy = c.energy;
    // A state of -1 means that no hit is waiting.
    v.m_hit.state = -1;
    v.m_state = kFighterStanding;
    a.m_state = static_cast<std::int8_t>(c.attack);
    // The blow lands at step 4, and one update brings the attacker there.
    a.m_step = 3;
    const float energyBefore = v.m_energy;
    a.Update();  // step 4: the blow
    EXPECT_FLOAT_EQ(v.m_energy, c.after == 0.0f ? 0.0f : energyBefore + (c.after - c.energy)) << c.attack;
    EXPECT_EQ(a.m_points, c.points) << c.attack;
    // The attacker does not change the victim's state itself. It leaves the hit in m_hit, and the
    // victim acts on it in its own update and clears it to -1.
    EXPECT_EQ(v.m_hit.state, c.hitState);
    EXPECT_EQ(v.m_hit.facing, 4);
    EXPECT_EQ(v.m_hit.knockSpeed, c.knockSpeed);
    EXPECT_EQ(v.m_hit.knockDir, c.knockSpeed ? 0 : 0);
    // The attacker is kept as an object slot: 100 is seat 0. A later fall off the edge is credited
    // through it.
    EXPECT_EQ(v.m_lastAttacker, 100);
    EXPECT_EQ(Effects(kKindDustPuff), 2);
    // Effects go into the slots from 108 on, so this is the first of the two puffs.
    EXPECT_FLOAT_EQ(m_screen->m_objects[108]->m_z, v.m_z + 50.0f);
    // The victim takes the hit over at its own update.
    v.Update();
    EXPECT_EQ(v.m_state, c.hitState);
    EXPECT_EQ(v.m_facing, 4);
    EXPECT_EQ(v.m_hit.state, -1);
    // Removes the puffs so that the next case counts its own two from slot 108 again.
    for (int i = 108; i < 200; ++i) delete m_screen->m_objects[static_cast<std::size_t>(i)];
  }
}

TEST_F(KickboxingFighterTest, ABlowReachesOnlyAFighterAheadAndUpToFiftyHigher) {
  Quiet();
  FaceToFace(0, 1);
  CKickboxingFighter& a = Fighter(0);
  CKickboxingFighter& v = Fighter(1);
  // The attacker faces +x. Ahead, 40 still connects and 40.5 does not; sideways the limit is 20.
  // In height the victim may be level or up to just under 50 above: 49 is hit, 50 and -1 are not.
  struct Case {
    float dx, dy, dz;
    int seat;
  } cases[] = {{20, 0, 0, 1},  {40, 0, 0, 1},  {40.5f, 0, 0, -1}, {0, 20, 0, 1},  // corners touch
               {0, 21, 0, -1}, {20, 0, 49, 1}, {20, 0, 50, -1},   {20, 0, -1, -1}, {20, 19, 0, 1}};
  for (const Case& c : cases) {
    v.m_x = a.m_x + c.dx;
    v.m_y = a.m_y + c.dy;
    v.m_z = a.m_z + c.dz;
    EXPECT_EQ(a.FindInReach(), c.seat) << c.dx << " " << c.dy << " " << c.dz;
  }
  v.m_x = a.m_x + 20.0f;
  v.m_y = a.m_y;
  v.m_z = a.m_z;
  v.m_state = kFighterKnockedDown;
  EXPECT_EQ(a.FindInReach(), -1) << "a fighter lying down is not hit";
}

TEST_F(KickboxingFighterTest, AKnockedDownFighterSlidesSlowingAndGetsUpAboveTenEnergy) {
  CKickboxingScreen& s = Quiet();
  CKickboxingFighter& v = Fighter(1);
  v.m_x = 150.0f;
  v.m_y = 150.0f;
  v.m_energy = 0.0f;
  // The hit is placed directly, without an attacker: facing 4, then at the end knock direction 0,
  // which is +x, and knock speed 8.
  v.m_hit = KickboxingHit{150.0f, 150.0f, 0.0f, 4, kFighterKnockedDown, 0, 0, 8};
  std::vector<float> xs;
  int frames = 0;
  while (v.m_state != kFighterGettingUp && frames < 400) {
    v.Update();
    xs.push_back(v.m_x);
    ++frames;
  }
  // Energy starts at 0: after 142 frames it is 9.94, and after 143 it is 10.01, the first value
  // above 10.
  EXPECT_EQ(frames, 143);  // 0.07 a frame until above 10
  // The slide: (15 - step) × 8 / 15 a frame for steps 1 to 15.
  float expected = 150.0f;
  // The first frame slides 14 × 8 / 15, about 7.47, and each later one less, down to nothing at
  // step 15. The whole slide is 105 × 8 / 15 = 56, from 150 to 206.
  for (int step = 1; step <= 15; ++step) {
    expected += static_cast<float>(15 - step) * 8.0f * 0.06666667f;
    EXPECT_FLOAT_EQ(xs[static_cast<std::size_t>(step - 1)], expected) << step;
  }
  // The last recorded position equals the end of the slide, so the fighter lies still for the rest
  // of its recovery.
  EXPECT_FLOAT_EQ(xs.back(), expected);
  EXPECT_GT(Effects(kKindSkidDust), 0);
  (void)s;
}

TEST_F(KickboxingFighterTest, AFighterPushedOffTheEdgeWhileDownScoresItsAttackerEveryFrameOfTheDrop) {
  Quiet();
  CKickboxingFighter& v = Fighter(1);
  // Near enough to the edge that the slide towards -x carries it past the floor: the first four
  // steps cover more than 26 units.
  v.m_x = 14.0f;
  v.m_y = 200.0f;
  v.m_energy = 0.0f;
  v.m_lastAttacker = 100;
  Fighter(0).m_points = 0;
  v.m_hit = KickboxingHit{14.0f, 200.0f, 0.0f, 0, kFighterKnockedDown, 0, 4, 8};  // sliding to -x
  for (int i = 0; i < 40; ++i) v.Update();
  EXPECT_EQ(v.m_z, -165.0f);
  // 165 in drops of 12: 14 frames.
  EXPECT_EQ(Fighter(0).m_points, 14 * 5);
}

// Reaching the bottom replaces the points instead of adding to them, so the 55 is lost. The first
// to fall gets -300, then come -200 and -100, and the last gets 0.
TEST_F(KickboxingFighterTest, FightersFallingOffScoreByTheOrderOfTheirFall) {
  Quiet();
  const int order[4] = {2, 0, 3, 1};
  for (int k = 0; k < 4; ++k) {
    CKickboxingFighter& f = Fighter(order[k]);
    f.m_points = 55;
    f.m_x = -20.0f;
    for (int i = 0; i < 20; ++i) f.Update();
    EXPECT_EQ(f.m_z, -165.0f);
    EXPECT_EQ(f.m_points, 100 * k - 300) << k;
    EXPECT_TRUE(f.Out());
    EXPECT_TRUE(f.m_state == kFighterIdle || f.m_state == kFighterStanding);
  }
  // Out for good: no more controls.
  gInputs[1][kInputRight] = kInputHeldBit;
  // A fighter that is out ignores its controls, so a held key must leave its position alone.
  const float x = Fighter(1).m_x;
  Fighter(1).Update();
  EXPECT_EQ(Fighter(1).m_x, x);
}

TEST_F(KickboxingFighterTest, APillDoublesTheSpeedFor200Updates) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  f.m_fireMode = kFirePill;
  gPlayers[0].pills = 1;
  const int soundsBefore = gSoundSystem ? gSoundSystem->IsPlaying(m_screen->m_powerPillSound.Get()) : 0;
  EXPECT_EQ(soundsBefore, 0);
  f.Fire();
  EXPECT_EQ(gPlayers[0].pills, 0);
  EXPECT_EQ(f.m_speedFactor, 2);
  EXPECT_TRUE(CKickboxingScreen::Playing(m_screen->m_powerPillSound.Get()));
  // The second call must neither take the pill count below zero nor raise the factor beyond 2.
  f.Fire();  // no pills left, and one works already
  EXPECT_EQ(f.m_speedFactor, 2);
  // The boost covers 200 full updates; the 201st puts the factor back to 1.
  for (int i = 0; i < 200; ++i) f.Update();
  EXPECT_EQ(f.m_speedFactor, 2);
  f.Update();
  EXPECT_EQ(f.m_speedFactor, 1);
  f.Fire();
  EXPECT_EQ(f.m_speedFactor, 1);
  EXPECT_EQ(f.m_state, kFighterStanding);
}

TEST_F(KickboxingFighterTest, ActionTwoCyclesTheFireMode) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    // The value 1 is a fresh press and the held bit alone is a key that stays down. Only the press
    // moves the mode on, so holding the key does not run through the modes. The start is mode 1,
    // and after 3 it returns to 1.
    gInputs[0][kInputAction2] = 1;  // one press, not held
    f.Update();
    modes.push_back(f.m_fireMode);
    gInputs[0][kInputAction2] = kInputHeldBit;  // held, no new press
    f.Update();
    EXPECT_EQ(f.m_fireMode, modes.back());
  }
  EXPECT_EQ(modes, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(KickboxingFighterTest, ThrowingReleasesTheWeaponAtTheCharactersStepAndHeight) {
  for (const int character : {0, 1, 2, 3, 4, 5}) {
    // Seated before the event is built, because the fighter takes its character from the record.
    // End() closes each event before the next character is seated.
    SeatPlayers({character, 0, 5, 3}, 1);
    Quiet();
    CKickboxingFighter& f = Fighter(0);
    f.m_z = 0.0f;
    f.m_facing = 0;
    f.m_fireMode = kFireWeapon;
    const int units = gPlayers[0].weapons;
    f.Fire();
    EXPECT_EQ(f.m_state, kFighterThrowing);
    // The unit is paid when the throw begins, not when the weapon leaves the hand.
    EXPECT_EQ(gPlayers[0].weapons, units - 1);
    const KickboxingCharacter& c = KickboxingCharacterOf(character);
    int releasedAt = -1;
    for (int i = 0; i < 20 && f.m_state == kFighterThrowing; ++i) {
      // Read before the update, so it is the step in which the update released the weapon,
      // comparable with throwStep.
      const int step = f.m_step;
      f.Update();
      if (releasedAt < 0 && Effects(kKindWeapon) == 1) {
        releasedAt = step;
        const CKickboxingObject& w = *m_screen->m_objects[108];
        EXPECT_EQ(static_cast<const CKickboxingWeapon&>(w).m_throwerSlot, 100);
        EXPECT_EQ(w.m_facing, 0);
        EXPECT_EQ(w.m_y, f.m_y);
        // Made before the fighter's update ended, updated later in the same frame.
        EXPECT_EQ(w.m_step, 0);
        EXPECT_EQ(w.m_z, static_cast<float>(c.releaseHeight));
      }
    }
    EXPECT_EQ(releasedAt, c.throwStep) << character;
    EXPECT_EQ(f.m_state, kFighterStanding);
    End();
  }
}

TEST_F(KickboxingFighterTest, WithoutWeaponUnitsTheThrowDoesNothing) {
  Quiet();
  CKickboxingFighter& f = Fighter(0);
  f.m_fireMode = kFireWeapon;
  gPlayers[0].weapons = 0;
  // With no units the call changes nothing: no throwing state, and the count does not go below
  // zero.
  f.Fire();
  EXPECT_EQ(f.m_state, kFighterStanding);
  EXPECT_EQ(gPlayers[0].weapons, 0);
}

}  // namespace
