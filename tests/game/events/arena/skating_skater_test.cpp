// The skater's rules on a bare rink: heading from the keys, momentum and
// gliding, the top speed, tricks and their score and cost, hits, falls and
// getting up, attacks held and doubled, the action selection, body checks,
// the person's side step past a skater lying flat, the reach and collision
// boxes, RUVUVERU's hop and spin and VIDO's lead-in.
#include <gtest/gtest.h>

#include <array>

#include "base/random.h"
#include "support/skating_fixture.h"

namespace {

using testsupport::BareRink;

// BareRink gives a skater a rink and three others without a screen or a clock. Tests that call
// Update step one skater alone; those that call Frame run a full pass over the rink. Many set
// state, trick, step or momentum directly to reach a moment without playing up to it. Energy,
// statistics and pills are in gPlayers and the keys in gInputs, both global, so values set for one
// rink can reach the next. The constructor's second argument is how many seats, from 0 up, are
// people.
constexpr int kDedir = 0, kRuvu = 4, kVidoChar = 5;

TEST(Skater, HeadingFromTheDirectionKeys) {
  // A key alone is a diagonal of the rink: right 2, down 4, left 6. Two neighbouring keys give the
  // direction between them, so right and down make 3. Of opposite keys, right beats left and up
  // beats down, which is why all four held give 1, the same as right and up.
  struct Case {
    std::array<int, 4> held;  // right, down, left, up
    int heading;
  } cases[] = {
      {{1, 1, 0, 0}, 3}, {{0, 1, 0, 1}, 0}, {{1, 0, 1, 0}, 2}, {{1, 0, 0, 1}, 1}, {{0, 1, 1, 0}, 5},
      {{0, 0, 1, 1}, 7}, {{0, 0, 1, 0}, 6}, {{0, 1, 0, 0}, 4}, {{1, 1, 1, 1}, 1}, {{0, 0, 0, 0}, kSkatingNoDirection},
  };
  for (const Case& c : cases) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
    for (int b = 0; b < 4; ++b) BareRink::Hold(0, b, c.held[static_cast<std::size_t>(b)] != 0);
    rink[0].Update(rink.Objects());
    EXPECT_EQ(rink[0].m_lastHeading, c.heading);
    if (c.heading != kSkatingNoDirection) {
      EXPECT_EQ(rink[0].m_facing, c.heading);
      EXPECT_EQ(rink[0].m_state, kSkaterStriding);
    }
  }
}

TEST(Skater, MomentumGlidesInEveryDirectionAndFadesWhenReleased) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  rink.Place(0, 150, 150);
  s.m_momentum[2] = 5;
  s.m_momentum[3] = 2;
  s.Update(rink.Objects());
  // The greatest momentum gives the heading; both moves are made.
  EXPECT_EQ(s.m_facing, 2);
  // Momentum 5 along 2 gives 5 x 0.7071 + 0.5 = 4 on both axes, and momentum 2 along 3 adds 2 to x
  // alone.
  EXPECT_EQ(s.m_x, 156);
  EXPECT_EQ(s.m_y, 154);
  for (int i = 1; i < 5; ++i) s.Update(rink.Objects());
  // Fading takes 1 from both directions at the same time, whatever their size, so the weaker one
  // runs out first.
  EXPECT_EQ(s.m_momentum[2], 4);
  EXPECT_EQ(s.m_momentum[3], 1);
  for (int i = 5; i < 11; ++i) s.Update(rink.Objects());
  EXPECT_EQ(s.m_momentum[2], 3);
  EXPECT_EQ(s.m_momentum[3], 0);

  // Held, a direction gains 1 every fourth frame up to the top speed.
  BareRink again({kDedir, kDedir, kDedir, kDedir}, 1);
  BareRink::Hold(0, kInputRight, true);
  int gained = 0;
  for (int i = 1; i <= 40; ++i) {
    again[0].Update(again.Objects());
    if (i == 4 || i == 8) {
      EXPECT_EQ(again[0].m_momentum[2], ++gained) << i;
    }
  }
  // 40 frames would allow ten gains, so the top speed is what stops the growth.
  EXPECT_EQ(again[0].m_momentum[2], again[0].m_speed);
}

TEST(Skater, TopSpeedComesFromTheSpeedStatistic) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  // Pairs on both sides of the limits 35, 55 and 70; a speed on the limit already has the higher
  // top speed.
  for (const auto& [speed, top] : {std::pair{34, 4}, {35, 5}, {54, 5}, {55, 6}, {69, 6}, {70, 7}, {100, 7}}) {
    gPlayers[0].speed = speed;
    // The top speed is worked out in the constructor, so the statistic has to be set before it.
    CSkater s(nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(s.m_speed, top) << speed;
  }
}

TEST(Skater, ATrickScoresItsValueTimesTheGreatestMomentumAtTheEndPlusOne) {
  for (const auto& [trick, value] : {std::pair{8, 1}, {9, 2}, {10, 4}}) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});
    CSkater& s = rink[0];
    rink.Place(0, 200, 150);
    s.m_state = kSkaterTrick;
    s.m_trick = trick;
    s.m_frameCount = 3;
    // Already on the last step, so the next update ends the trick and scores it.
    s.m_step = 3;
    s.m_momentum[2] = 3;  // it was 6 when the trick started
    s.Update(rink.Objects());
    // The greatest momentum is 3 at the end, so the factor is 3 + 1 = 4 and trick 10 earns 4 x 4 =
    // 16.
    EXPECT_EQ(s.m_points, value * 4) << trick;
    EXPECT_EQ(s.m_state, kSkaterGliding);
    EXPECT_EQ(s.m_trick, 0);
    EXPECT_EQ(s.m_frame, s.m_firstFrames[0] + 5 * s.m_facing);
  }
}

TEST(Skater, TricksCostEnergyAndAFrameThatLeavesOneIsAFall) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  rink.Place(0, 200, 150);
  // 19 is refused and leaves the skater gliding; 20 is the least energy that starts a trick.
  gPlayers[0].energy = 19;
  s.StartTrick(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterGliding);
  gPlayers[0].energy = 20;
  s.StartTrick(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterTrick);
  // Which of the three tricks comes is drawn at random.
  EXPECT_GE(s.m_trick, 8);
  EXPECT_LE(s.m_trick, 10);
  s.Update(rink.Objects());
  EXPECT_EQ(gPlayers[0].energy, 19);
  EXPECT_EQ(s.m_state, kSkaterTrick);
  // The trick frame costs 1 and leaves 1, which means a fall. The fall costs 20 more, and the
  // energy stops at 0.
  gPlayers[0].energy = 2;
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterDown);
  EXPECT_EQ(s.m_knockState, kKnockFlat);
  EXPECT_EQ(gPlayers[0].energy, 0);
  EXPECT_EQ(s.m_points, 0);
  // Too close to a side (less than the top speed) falls at once.
  BareRink wall({kDedir, kDedir, kDedir, kDedir});
  wall.Place(0, 3, 150);
  gPlayers[0].energy = 50;
  wall[0].StartTrick(wall.Objects());
  wall[0].Update(wall.Objects());
  EXPECT_EQ(wall[0].m_state, kSkaterDown);
  // The fall at the side costs 20, with no charge for a trick frame on top.
  EXPECT_EQ(gPlayers[0].energy, 30);
}

TEST(Skater, KnockDownLosesStrengthTimesTheSpeedMultiplierLessTheEndurance) {
  // The rows fit a loss of (100 - endurance x multiplier) x strength x multiplier x 0.002. The
  // third gives (100 - 120) x 120 x 0.002 = -4.8, and 50 + 4.8 - 0.5 = 54.3 is cut to 54. The
  // second and the last both end at 0 yet differ in the knock state, so the energy left after the
  // hit does not decide it alone.
  struct Case {
    int strength, multiplier, endurance, energy, after, knock;
  } cases[] = {
      {60, 1, 50, 60, 53, kKnockStaggering},                                  // 60 - 6 - 0.5, truncated
      {60, 1, 50, 5, 0, kKnockStaggering},                                    // never below 0
      {60, 2, 60, 50, 54, kKnockStaggering},                                  // a negative loss: the hit gives energy
      {100, 1, 0, 100, 79, kKnockStaggering}, {50, 1, 70, 1, 0, kKnockFlat},  // no energy left to stagger with
  };
  for (const Case& c : cases) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});
    CSkater& s = rink[1];
    s.m_speedMultiplier = static_cast<std::uint8_t>(c.multiplier);
    gPlayers[1].endurance = c.endurance;
    gPlayers[1].energy = c.energy;
    s.KnockDown(0, c.strength, rink.Objects());
    EXPECT_EQ(gPlayers[1].energy, c.after) << c.strength << " " << c.multiplier << " " << c.endurance;
    EXPECT_EQ(s.m_knockState, c.knock);
    EXPECT_EQ(s.m_state, kSkaterDown);
    EXPECT_GE(s.m_stunStars, 1);
    EXPECT_LE(s.m_stunStars, 11);
  }
  // A skater lying flat only loses energy: no new stun stars are drawn.
  BareRink rink({kDedir, kDedir, kDedir, kDedir});
  CSkater& flat = rink[1];
  flat.m_knockState = kKnockFlat;
  flat.m_state = kSkaterDown;
  gPlayers[1].energy = 40;
  // Stun stars are drawn from the generator, so an unchanged state shows that none were drawn.
  const std::uint32_t before = RandomState();
  flat.KnockDown(0, 60, rink.Objects());
  EXPECT_EQ(RandomState(), before);
  EXPECT_LT(gPlayers[1].energy, 40);
}

TEST(Skater, ASkaterLyingFlatGetsUpOnlyWithTenEnergy) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  s.m_state = kSkaterDown;
  s.m_knockState = kKnockFlat;
  s.m_step = 10;
  gPlayers[0].energy = 8;
  int frames = 0;
  while (s.m_knockState == kKnockFlat && frames < 100) {
    s.Update(rink.Objects());
    ++frames;
  }
  // From 8 the energy reaches 9 at frame 11 and 10 at frame 22, and only then does the skater
  // start to get up.
  EXPECT_EQ(frames, 22);  // energy rises every 11th frame
  EXPECT_EQ(gPlayers[0].energy, 10);
  EXPECT_EQ(s.m_knockState, kKnockGettingUp);
  EXPECT_EQ(s.m_step, 1);
  for (int i = 0; i < 5; ++i) s.Update(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterGliding);
  EXPECT_EQ(s.m_knockState, kKnockNone);
}

TEST(Skater, AnAttackHeldRepeatsAndOnlyExactlyTwoFramesGiveTheSecondAttack) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  BareRink::Hold(0, kInputAction1, true);
  rink.Frame();
  EXPECT_EQ(s.m_state, kSkaterAction);
  EXPECT_EQ(s.m_attackPresses, 1);
  // Starts at 1 because the frame that began the attack has been played already.
  int frames = 1;
  while (s.m_state == kSkaterAction && frames < 20) {
    rink.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(s.m_attackPresses, 0);
  rink.Frame();
  EXPECT_EQ(s.m_state, kSkaterAction);  // at once again
  BareRink::Hold(0, kInputAction1, false);

  BareRink twice({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& t = twice[0];
  BareRink::Hold(0, kInputAction1, true);
  twice.Frame();
  // The second and last frame with the key down. Letting go now asks for the second attack, which
  // follows once the first has run its six frames.
  twice.Frame();
  BareRink::Hold(0, kInputAction1, false);
  for (int i = 0; i < 4; ++i) twice.Frame();
  EXPECT_EQ(t.m_attackPresses, 3);
  EXPECT_EQ(t.m_state, kSkaterAction);
  // The pictures of action 5, five a facing, show that it is the second attack and not the first
  // one again.
  EXPECT_EQ(t.m_frame, t.m_firstFrames[5] + 5 * t.m_facing);
  for (int i = 0; i < 6; ++i) twice.Frame();
  EXPECT_EQ(t.m_state, kSkaterGliding);
  EXPECT_EQ(t.m_attackPresses, 0);
}

TEST(Skater, ActionOneDuringATrickStartsTheActionAndTheTrickScoresNothing) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  gPlayers[0].energy = 60;
  s.StartTrick(rink.Objects());
  rink.Frame();
  ASSERT_EQ(s.m_state, kSkaterTrick);
  BareRink::Hold(0, kInputAction1, true);
  rink.Frame();
  EXPECT_EQ(s.m_state, kSkaterAction);
  BareRink::Hold(0, kInputAction1, false);
  // Long enough for the action to end, and for the trick too if it had gone on and scored.
  for (int i = 0; i < 20; ++i) rink.Frame();
  EXPECT_EQ(s.m_points, 0);
}

TEST(Skater, ActionTwoCyclesAttackTrickWeaponPillAndTheSecondAttackGoesToTheWeapon) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  // Starts from the attack, which a new skater has selected, and wraps round to it after the pill.
  const int expected[] = {kSelectTrick, kSelectWeapon, kSelectPill, kSelectAttack, kSelectTrick};
  for (const int want : expected) {
    BareRink::Press(0, kInputAction2);
    s.Interact(rink.Objects());
    // A press counts once; left in place, it would move the selection on again at the next
    // Interact.
    BareRink::ClearPresses();
    EXPECT_EQ(s.m_selectedAction, want);
    EXPECT_EQ(s.m_pillSelected, want == kSelectPill ? 1 : 0);
  }
  // The second attack is not part of the cycle. It goes on to the weapon and skips the trick that
  // follows the plain attack.
  s.m_selectedAction = kSelectSecondAttack;
  BareRink::Press(0, kInputAction2);
  s.Interact(rink.Objects());
  EXPECT_EQ(s.m_selectedAction, kSelectWeapon);
}

TEST(Skater, APowerPillDoublesEveryMoveFor201Frames) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  gPlayers[0].pills = 2;
  s.m_selectedAction = kSelectPill;
  s.m_pillSelected = 1;
  BareRink::Hold(0, kInputAction1, true);
  rink.Frame();
  BareRink::Hold(0, kInputAction1, false);
  EXPECT_EQ(gPlayers[0].pills, 1);
  EXPECT_EQ(s.m_speedMultiplier, 2);
  // The frame that swallowed the pill is doubled as well and counts as the first of the 201.
  int doubled = 1;
  while (s.m_speedMultiplier == 2 && doubled < 500) {
    rink.Frame();
    doubled += s.m_speedMultiplier == 2;
  }
  EXPECT_EQ(doubled, 201);
  // A second pill was there, but with the key released it is not taken when the first runs out.
  EXPECT_EQ(gPlayers[0].pills, 1);
}

TEST(Skater, ABodyCheckAtFullSpeedKnocksThePartnerFlat) {
  for (const bool full : {true, false}) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});
    CSkater& s = rink[0];
    rink.Place(0, 200, 150);
    // 22 apart is one unit outside the collision box of 21, so it takes this frame's move to make
    // contact.
    rink.Place(1, 222, 150);
    s.m_state = kSkaterStriding;
    s.m_facing = 3;
    // One less than the top speed is enough to turn the knock-down into a harmless bump.
    s.m_momentum[3] = full ? s.m_speed : s.m_speed - 1;
    const int energy = gPlayers[1].energy;
    s.Update(rink.Objects());
    EXPECT_EQ(rink[1].m_knockState, full ? kKnockFlat : kKnockNone);
    EXPECT_EQ(rink[1].m_state, full ? kSkaterDown : kSkaterGliding);
    EXPECT_EQ(gPlayers[1].energy, full ? energy - 20 : energy);
    EXPECT_EQ(s.m_momentum[3] <= 1, true);
  }
}

TEST(Skater, APersonSidestepsASkaterLyingFlat) {
  BareRink rink({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& s = rink[0];
  rink.Place(0, 225, 200);
  rink.Place(1, 200, 200);
  rink[1].m_knockState = kKnockFlat;
  rink[1].m_state = kSkaterDown;
  rink[1].m_facing = 1;
  BareRink::Hold(0, kInputRight, true);
  BareRink::Hold(0, kInputDown, true);  // heading 3 is odd: no side step, a push by the top speed
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_facing, 3);
  // 225 + 4, the top speed of DEDIR.
  EXPECT_EQ(s.m_x, 229);
  EXPECT_EQ(s.m_state, kSkaterStriding);
  BareRink fresh({kDedir, kDedir, kDedir, kDedir}, 1);
  CSkater& t = fresh[0];
  fresh.Place(0, 225, 200);
  fresh.Place(1, 200, 200);
  fresh[1].m_knockState = kKnockFlat;
  fresh[1].m_state = kSkaterDown;
  fresh[1].m_facing = 1;
  // The down key is still held from the first half and would turn heading 2 into 3.
  for (InputRecord& r : gInputs) r.Clear();
  BareRink::Hold(0, kInputRight, true);  // heading 2: side steps 1, then 3
  t.Update(fresh.Objects());
  EXPECT_EQ(t.m_facing, 3);
  EXPECT_EQ(t.m_x, 229);
  EXPECT_EQ(t.m_y, 200);
  EXPECT_EQ(t.m_state, kSkaterGliding);
  // The side step found a free way, so no collision is remembered for the next frame.
  EXPECT_EQ(t.m_collisionMemory, 0);
}

TEST(Skater, ReachAndBodyBoxes) {
  // The rows come in pairs, the last distance that is reached and the first that is not. Ahead it
  // is 40, or 45 for a partner lying flat, and behind 16; along a diagonal it is 36 on each axis.
  struct Case {
    int facing, dx, dy;
    bool flat, inReach;
  } reach[] = {
      {3, 40, 0, false, true}, {3, 41, 0, false, false},  {7, -40, 0, false, true}, {7, -41, 0, false, false},
      {3, 45, 0, true, true},  {3, 46, 0, true, false},   {2, 36, 36, false, true}, {2, 37, 36, false, false},
      {1, 0, 40, false, true}, {5, 0, -41, false, false}, {3, -16, 0, false, true}, {3, -17, 0, false, false},
  };
  for (const Case& c : reach) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});  // DEDIR: top speed 4
    rink.Place(0, 250, 170);
    rink.Place(1, 250 + c.dx, 170 + c.dy);
    rink[0].m_facing = c.facing;
    rink[1].m_knockState = c.flat ? kKnockFlat : kKnockNone;
    EXPECT_EQ(rink[0].FindInReach(rink.Objects()), c.inReach ? 1 : -1) << c.facing << " " << c.dx << "," << c.dy;
  }
  // Standing partners touch up to 21 on the positive side and 20 on the negative one. One lying
  // flat is long in the direction it faces: 41 along x when facing 3, 26 when facing 1, and 36 for
  // the diagonal 2.
  struct Bump {
    int dx, dy, partnerFacing;
    bool flat, touches;
  } bumps[] = {
      {21, 0, 0, false, true}, {22, 0, 0, false, false}, {-20, 0, 0, false, true}, {-21, 0, 0, false, false},
      {0, 21, 0, false, true}, {41, 0, 3, true, true},   {42, 0, 3, true, false},  {26, 0, 1, true, true},
      {27, 0, 1, true, false}, {0, 41, 1, true, true},   {36, 0, 2, true, true},   {37, 0, 2, true, false},
  };
  for (const Bump& b : bumps) {
    BareRink rink({kDedir, kDedir, kDedir, kDedir});
    rink.Place(0, 250, 170);
    rink.Place(1, 250 + b.dx, 170 + b.dy);
    rink[1].m_facing = b.partnerFacing;
    rink[1].m_knockState = b.flat ? kKnockFlat : kKnockNone;
    EXPECT_EQ(rink[0].FindCollision(0, rink.Objects()), b.touches ? 1 : -1) << b.dx << "," << b.dy;
  }
}

TEST(Skater, RuvuverusHopFollowsItsTableAndLandsOnFixedFrames) {
  BareRink rink({kRuvu, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  rink.Place(0, 200, 150);
  gPlayers[0].energy = 60;
  s.m_facing = 0;
  s.m_state = kSkaterTrick;
  // The trick is set by hand and started with StartAction, because StartTrick would draw one at
  // random.
  s.m_trick = 10;
  s.StartAction(10, true);
  // The places after steps 1 to 10. From step 11 on the skater is back on the spot where the hop
  // began.
  const int path[][2] = {{200, 150}, {216, 140}, {218, 142}, {230, 151}, {217, 163},
                         {194, 162}, {190, 158}, {193, 155}, {196, 153}, {198, 153}};
  for (int step = 1; step <= 20; ++step) {
    s.Update(rink.Objects());
    if (step <= 10) {
      EXPECT_EQ(s.m_x, path[step - 1][0]) << step;
      EXPECT_EQ(s.m_y, path[step - 1][1]) << step;
    } else {
      EXPECT_EQ(s.m_x, 200) << step;
      EXPECT_EQ(s.m_y, 150) << step;
    }
    if (step >= 19) {
      // Pictures 567 and 568 for the last two steps, counted from a fixed number and not from the
      // facing.
      EXPECT_EQ(s.m_frame, 547 + step + 1);
    }
  }
  EXPECT_EQ(s.m_state, kSkaterTrick);
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_state, kSkaterGliding);
  // The trick's value of 4 times a momentum of 0 plus 1.
  EXPECT_EQ(s.m_points, 4);
}

TEST(Skater, RuvuverusSpinRunsThroughHisEightFacingPictures) {
  BareRink rink({kRuvu, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  rink.Place(0, 200, 150);
  gPlayers[0].energy = 60;
  s.m_facing = 2;
  s.m_state = kSkaterTrick;
  s.m_trick = 9;
  s.StartAction(9, true);
  // One entry more than there are steps, so a step number is its own index and entry 0 stays
  // unused.
  std::array<int, 13> frames{};
  for (int step = 1; step <= 12; ++step) {
    s.Update(rink.Objects());
    frames[static_cast<std::size_t>(step)] = s.m_frame;
  }
  EXPECT_EQ(s.m_frameCount, 12);
  // From its own facing round to the one before, then the landing.
  const int spin[] = {595, 596, 597, 598, 599, 600, 593, 594};
  for (int step = 3; step <= 10; ++step) EXPECT_EQ(frames[static_cast<std::size_t>(step)], spin[step - 3]) << step;
  EXPECT_EQ(frames[11], s.m_firstFrames[9] + 4 * 2 + 2);
  EXPECT_EQ(s.m_x, 200);  // a spin in place
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_points, 2);
}

TEST(Skater, VidosTrickWaitsForItsLeadInAndHoldsOneStep) {
  BareRink rink({kVidoChar, kDedir, kDedir, kDedir});
  CSkater& s = rink[0];
  rink.Place(0, 200, 150);
  gPlayers[0].energy = 60;
  s.m_facing = 1;
  s.m_state = kSkaterTrick;
  s.m_trick = 8;
  s.StartAction(8, true);
  const int first = s.m_firstFrames[8];
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_step, 0);
  // For facing 1 this is first - 18, then first - 17: the lead-in pictures lie before the trick's
  // own, and the step stays at 0 while they are shown.
  EXPECT_EQ(s.m_frame, first + (5 - 7) * 1 + 1 - 17);
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_step, 0);
  EXPECT_EQ(s.m_frame, first + (5 - 7) * 1 + 2 - 17);
  s.Update(rink.Objects());
  EXPECT_EQ(s.m_step, 1);
  // Step 1 shows the first of the five pictures for facing 1, at 1 x 5.
  EXPECT_EQ(s.m_frame, first + 5);
  int updates = 3;
  while (s.m_state == kSkaterTrick && updates < 30) {
    s.Update(rink.Objects());
    ++updates;
  }
  // Two lead-in frames, five steps and one of them held make eight; the ninth update ends the
  // trick and scores it.
  EXPECT_EQ(updates, 9);  // two lead-in frames and one held step more than the five
  EXPECT_EQ(s.m_points, 1);
}

}  // namespace
