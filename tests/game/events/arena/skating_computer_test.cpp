// Computer skaters: the heading to the target point, the trick at a target
// reached, aiming once per target, leaving weak opponents alone, the
// reactions to walls, and the weapon a skater throws.
#include <gtest/gtest.h>

#include "base/random.h"
#include "support/skating_fixture.h"

namespace {

using testsupport::BareRink;

// BareRink seats four skaters in list entries 0 to 3 without a screen, and the tests place them
// and set their fields directly. ComputerSteer returns only the decision, a heading or
// kSkatingNoDirection when the skater acts instead, while Update plays the whole frame with it.
// Computers act by writing gInputs, as a person's keys would. Weapons go into entries from 4 on;
// Interact makes them hit, Update moves them, and either one empties the entry when the weapon
// ends. Where a choice is random, the tests try seeds until it comes up.
constexpr int kDedir = 0, kVovor = 1, kVidoChar = 5;

TEST(ComputerSkater, HeadsForItsTargetByTheLongerAxis) {
  // A heading is straight when the shorter distance is under half the longer one, otherwise
  // diagonal. To (200, 100) from (100, 60) it is 100 against 40, so 3 along x; from (100, 50) it
  // is 100 against 50, so the diagonal 2.
  struct Case {
    int x, y, tx, ty, heading;
  } cases[] = {
      {100, 60, 200, 100, 3},  {100, 50, 200, 100, 2},  {100, 60, 90, 160, 1},   {100, 60, 70, 10, 6},
      {300, 200, 100, 190, 7}, {300, 200, 310, 100, 5}, {300, 200, 250, 260, 0}, {300, 200, 360, 150, 4},
  };
  for (const Case& c : cases) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});
    // With nothing to throw, the answer is a heading and not an aimed weapon.
    gPlayers[0].weapons = 0;
    rink.Place(0, c.x, c.y);
    rink[0].m_targetX = c.tx;
    rink[0].m_targetY = c.ty;
    EXPECT_EQ(rink[0].ComputerSteer(rink.Objects()), c.heading) << c.x << "," << c.y << " to " << c.tx << "," << c.ty;
  }
}

TEST(ComputerSkater, ATargetReachedGivesATrickAndANewTargetInTheSameFrame) {
  BareRink rink({kVovor, kDedir, kDedir, kDedir});  // Speed 65: top speed 6
  CSkater& s = rink[0];
  ASSERT_EQ(s.m_speed, 6);
  rink.Place(0, 200, 150);
  s.m_targetX = 206;
  s.m_targetY = 158;  // 10 away: 100 < 4 x 36
  // A trick needs at least 20 energy, or reaching the target would start none.
  gPlayers[0].energy = 60;
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterTrick);
  // Both coordinates are compared together, since a new target may share one of them by chance.
  EXPECT_FALSE(s.m_targetX == 206 && s.m_targetY == 158);
  EXPECT_GE(s.m_targetX, 50);
  EXPECT_LE(s.m_targetX, 474);
  EXPECT_GE(s.m_targetY, 50);
  EXPECT_LE(s.m_targetY, 294);
}

TEST(ComputerSkater, AimsAtAnOpponentInItsLineOnlyOncePerTarget) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  gPlayers[0].weapons = 5;
  rink.Place(0, 100, 170);
  rink.Place(1, 300, 170);  // ahead along facing 3, more than 70 away
  s.m_facing = 3;
  s.m_targetX = 400;
  s.m_targetY = 170;
  bool aimed = false;
  // Aiming hangs on a random draw, so seeds are tried until one aims. The loop stops right there,
  // which leaves the lock and the pressed key of that call to be checked.
  for (int seed = 1; seed < 50 && !aimed; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    aimed = s.ComputerSteer(rink.Objects()) == kSkatingNoDirection;
  }
  ASSERT_TRUE(aimed);
  EXPECT_EQ(s.m_aimLock, 2);
  EXPECT_EQ(s.m_selectedAction, kSelectWeapon);
  // The computer presses action 1 in its input record; the next steering call lets go of it again.
  EXPECT_EQ(gInputs[0][kInputAction1], 128);
  // Locked: no more probing, no more draws, until the target is reached.
  const std::uint32_t state = RandomState();
  EXPECT_EQ(s.ComputerSteer(rink.Objects()), 3);
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(gInputs[0][kInputAction1], 0);
  // Putting the target on the skater's own spot counts as reaching it, and that releases the lock.
  s.m_targetX = s.m_x;
  s.m_targetY = s.m_y;
  s.ComputerSteer(rink.Objects());
  EXPECT_EQ(s.m_aimLock, 0);
}

TEST(ComputerSkater, NeverAttacksAWeakOpponentAndSkatesRoundIt) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  gPlayers[0].weapons = 0;
  rink.Place(0, 200, 170);
  rink.Place(1, 220, 170);
  s.m_facing = 3;
  s.m_targetX = 400;
  s.m_targetY = 170;
  // 25 of 100 still counts as weak and 26 no longer does, so the limit itself belongs to the weak
  // side.
  gPlayers[1].energy = 25;  // a quarter of the maximum 100
  const std::uint32_t state = RandomState();
  // The straight way to the target would be 3; the skater turns to 5 to pass the opponent. Leaving
  // it alone is decided before any draw, so the generator stays where it was.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.ComputerSteer(rink.Objects()), 5);
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(gInputs[0][kInputAction1], 0);
  gPlayers[1].energy = 26;
  bool attacked = false;
  for (int seed = 1; seed < 50 && !attacked; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    attacked = s.ComputerSteer(rink.Objects()) == kSkatingNoDirection;
  }
  EXPECT_TRUE(attacked);
  EXPECT_EQ(gInputs[0][kInputAction1], 128);
  // Either attack may be drawn, and the seed that succeeds decides which.
  EXPECT_TRUE(s.m_selectedAction == kSelectAttack || s.m_selectedAction == kSelectSecondAttack);
}

TEST(ComputerSkater, AWallStopsItDeadOrAtFullSpeedKnocksItDown) {
  // The loss is 5 for a stop and 20 for a fall. A person loses nothing by the wall itself, so that
  // row's state of -1 is not compared.
  struct Case {
    bool human, full;
    int loss, state;
  } cases[] = {
      // Stopped dead, it pushes off again in the same frame.
      {false, false, 5, kSkaterStriding},
      {false, true, 20, kSkaterDown},
      {true, true, 0, -1},
  };
  for (const Case& c : cases) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir}, c.human ? 1 : 0);
    CSkater& s = rink[0];
    gPlayers[0].weapons = 0;
    rink.Place(0, 524, 170);
    s.m_facing = 3;
    s.m_momentum[3] = c.full ? s.m_speed : 2;
    s.Move(3, 0);  // last frame's glide, into the side
    ASSERT_EQ(s.m_x, kRinkMaxX);
    // The computer reacts to the flag left by the move before, so it must be set when Update
    // begins.
    ASSERT_EQ(s.m_wallFlag, kWallSide);
    const int energy = gPlayers[0].energy;
    s.Update(rink.Objects());
    EXPECT_EQ(gPlayers[0].energy, energy - c.loss);
    if (c.human) continue;
    EXPECT_EQ(s.m_state, c.state);
    EXPECT_EQ(s.m_wallFlag, kWallNone);
    EXPECT_EQ(s.m_knockState, c.full ? kKnockFlat : kKnockNone);
    if (!c.full) {
      // All eight momenta are dropped, not just the one into the wall; otherwise the others would
      // go on carrying the skater.
      EXPECT_EQ(s.m_momentum, (std::array<int, 8>{}));
      // The new target is near the middle of the rink, which leads away from any wall.
      EXPECT_EQ(s.m_targetX, 262);
      EXPECT_EQ(s.m_targetY, 170);
    }
  }
}

TEST(SkatingWeapon, FliesStraightOnUntilItLeavesTheRink) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  auto* w = new CSkatingWeapon(nullptr, rink.Objects(), 4, 0, 500, 200, 3);
  rink.Objects()[4] = w;
  EXPECT_EQ(w->m_height, 40);
  // Five pictures a facing, counted from 1: 3 x 5 + 1 = 16.
  EXPECT_EQ(w->m_frame, 16);
  w->Update(rink.Objects());
  EXPECT_EQ(w->m_x, 515);
  w->Update(rink.Objects());
  // 530 is already past the side at 525, yet the weapon is still in the list; its next update
  // removes it.
  EXPECT_EQ(w->m_x, 530);
  w->Update(rink.Objects());
  EXPECT_EQ(rink.Objects()[4], nullptr);

  auto* d = new CSkatingWeapon(nullptr, rink.Objects(), 5, 0, 100, 100, 2);
  rink.Objects()[5] = d;
  for (int i = 1; i <= 7; ++i) {
    d->Update(rink.Objects());
    // 15 x 0.7071 = 10.6, plus 0.5 and truncated, gives 11 on each axis.
    EXPECT_EQ(d->m_x, 100 + 11 * i);
    EXPECT_EQ(d->m_y, 100 + 11 * i);
    EXPECT_EQ(d->m_frame, 11 + i % 5);  // a loop of five frames
  }
}

TEST(SkatingWeapon, VidosSpaceshipSinksNineteenFramesAndHitsNobodyMeanwhile) {
  BareRink rink({kVidoChar, kDedir, kDedir, kDedir});
  rink.Place(1, 200, 170);
  const int energy = gPlayers[1].energy;
  auto* ship = new CSkatingWeapon(nullptr, rink.Objects(), 4, 0, 200, 170, 3);
  rink.Objects()[4] = ship;
  EXPECT_EQ(ship->m_height, 140);
  for (int i = 1; i <= 19; ++i) {
    // Interact runs before Update, with the opponent right under the ship, and still nothing is
    // hit while it sinks.
    ship->Interact(rink.Objects());
    ship->Update(rink.Objects());
    EXPECT_EQ(ship->m_x, 200) << i;
  }
  EXPECT_EQ(gPlayers[1].energy, energy);
  ship->Update(rink.Objects());
  EXPECT_EQ(ship->m_height, 40);
  EXPECT_EQ(ship->m_x, 215);
  // Now at 215, the ship is 15 from the opponent at 200 and inside its hit box of 20.
  ship->Interact(rink.Objects());
  EXPECT_EQ(rink.Objects()[4], nullptr);
  EXPECT_EQ(rink[1].m_state, kSkaterDown);
}

TEST(SkatingWeapon, PassesOverASkaterLyingFlatAndHitsAStaggeringOne) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  rink.Place(1, 220, 170);
  rink[1].m_knockState = kKnockFlat;
  rink[1].m_state = kSkaterDown;
  auto* w = new CSkatingWeapon(nullptr, rink.Objects(), 4, 0, 200, 170, 3);
  rink.Objects()[4] = w;
  w->Interact(rink.Objects());
  ASSERT_EQ(rink.Objects()[4], w);
  rink[1].m_knockState = kKnockStaggering;
  w->Interact(rink.Objects());
  EXPECT_EQ(rink.Objects()[4], nullptr);
  // The hit box reaches 20 on both axes, both ends inside.
  for (const auto& [dx, dy, hit] : {std::tuple{20, -20, true}, {21, 0, false}, {0, -21, false}, {-20, 20, true}}) {
    // A hit deletes the weapon and knocks the skater down, so each offset gets a fresh rink.
    BareRink again({kDedir, kDedir, kDedir, kDedir});
    again.Place(1, 200 + dx, 170 + dy);
    auto* x = new CSkatingWeapon(nullptr, again.Objects(), 4, 0, 200, 170, 3);
    again.Objects()[4] = x;
    x->Interact(again.Objects());
    EXPECT_EQ(again.Objects()[4] == nullptr, hit) << dx << "," << dy;
  }
}

TEST(SkatingWeapon, AHitCostsTheThrowersWeaponPowerNotItsStrength) {
  // The same victim loses 10 to VIDO's weapon and 4 to VOVOR's.
  for (const auto& [thrower, after] : {std::pair{kVidoChar, 50}, {kVovor, 56}}) {
    BareRink rink({thrower, kDedir, kDedir, kDedir});
    rink.Place(1, 210, 170);
    gPlayers[1].energy = 60;  // DEDIR: Endurance 70
    auto* w = new CSkatingWeapon(nullptr, rink.Objects(), 4, 0, 200, 170, 3);
    // Skips the ship's descent, during which it hits nobody, so both throwers' weapons can hit at
    // once.
    w->m_state = kWeaponFlying;
    rink.Objects()[4] = w;
    w->Interact(rink.Objects());
    EXPECT_EQ(gPlayers[1].energy, after) << thrower;
  }
}

TEST(SkatingWeapon, AThrowAtTheEndOfItsAnimationOrVidosSpaceshipAtOnce) {
  for (const int character : {kDedir, kVidoChar}) {
    BareRink rink({character, kDedir, kDedir, kDedir}, 1);
    CSkater& s = rink[0];
    gPlayers[0].weapons = 3;
    s.m_selectedAction = kSelectWeapon;
    s.m_facing = 3;
    // Set by hand, so that the check at the end shows the throw clearing it.
    s.m_wallFlag = kWallSide;
    BareRink::Hold(0, kInputAction1, true);
    rink.Frame();
    BareRink::Hold(0, kInputAction1, false);
    if (character == kVidoChar) {
      ASSERT_NE(rink.Objects()[4], nullptr);
      EXPECT_EQ(rink.Objects()[4]->m_hotX, 60);
      EXPECT_EQ(rink.Objects()[4]->m_hotY, 50);
    } else {
      EXPECT_EQ(rink.Objects()[4], nullptr);
      // One frame has passed already; the weapon leaves at the end of the six-frame animation.
      for (int i = 0; i < 5; ++i) rink.Frame();
      ASSERT_NE(rink.Objects()[4], nullptr);
      EXPECT_EQ(rink.Objects()[4]->m_hotX, 20);
      EXPECT_EQ(rink.Objects()[4]->m_x, s.m_x + 15);  // updated in the same pass
    }
    EXPECT_EQ(gPlayers[0].weapons, 2);
    EXPECT_EQ(s.m_wallFlag, kWallNone);
  }
}

}  // namespace
