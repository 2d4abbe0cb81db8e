// The Rizeva Rorer race, headless: the racers' rules (pushing, laps, punches,
// walls), mines, weapons, the finish swing, the ranking, the views, the
// rendered picture, and a whole race.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>

#include "data/snapshot.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "events/race/derby/rm/rmframework.h"
#include "input/controls.h"
#include "platform/testing.h"
#include "screen/settings.h"
#include "support/derby_fixture.h"

namespace {

using testsupport::DerbyEvent;
using testsupport::DerbyTest;

// The tests drive the race at two levels. Some call Update, RunFinishSwing or RankPlayers
// directly, so that one rule runs from a known state; others call Tick, which runs a whole frame
// of the screen. Player records, inputs and play settings are globals shared by test, screen and
// racers, so settings that must hold from the start are written before the DerbyEvent is made.
// Tests of racing behaviour first get through the intro, then place racers with Isolate or by
// setting fields.
constexpr float kPi = std::numbers::pi_v<float>;

// Writes the input table directly. The byte stays until it is overwritten, so an action remains
// held over several Update calls; zero releases it.
void Hold(int player, int action, bool on) { gInputs[player][action] = on ? MakeInputByte(true, 0) : 0; }

// A racer alone on the straight of row 10 (x 1248..1376, walls at z 293 and
// 347), heading along it, others moved far away.
void Isolate(DerbyEvent& e, int player, float x, float z, float heading) {
  // Everyone is first parked on z 2000, 300 units apart, and the chosen racer is then taken back
  // out. A test that needs a second racer nearby must therefore place it after this call.
  for (int p = 0; p < 4; ++p) {
    CRollerDerbyRacer& r = e.Racer(p);
    r.m_x = 200.0f + 300.0f * static_cast<float>(p);
    r.m_z = 2000.0f;
  }
  CRollerDerbyRacer& r = e.Racer(player);
  // Heading 0 runs along +x and a quarter turn, kPi / 2, runs along +z.
  r.m_x = x, r.m_z = z, r.m_heading = heading;
  r.m_y = r.m_previousHeight = 0;
  r.m_piece = 10;
  r.m_currentPiece = 10;
  // The row before the current one, so the racer appears to have arrived by skating forward.
  r.m_previousPiece = 9;
  r.m_animation = kDerbyGlide;
  r.m_animationFrame = 0;
  r.m_speed = 0;
  // Energy, laps, m_canBoost and m_swerve are not reset here; a test that depends on them sets
  // them itself.
  gInputs[player].Clear();
}

TEST_F(DerbyTest, ComputerPlayersSkateOneAndAHalfTimesAsFast) {
  for (int k = 0; k < 4; ++k) gPlayers[k].speed = 20;
  gPlayers[0].human = 1;
  DerbyEvent e;
  EXPECT_FLOAT_EQ(e.Racer(0).m_speedFactor, 1.4f);
  EXPECT_FLOAT_EQ(e.Racer(1).m_speedFactor, 1.4f * 1.5f);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gPlayers[k].place, -1);
    EXPECT_FLOAT_EQ(e.Racer(k).m_x, 76.0f + 10.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(e.Racer(k).m_z, 320.0f);
  }
  // 29 mines, two cameras.
  int mines = 0;
  // The null check comes before Kind() because a slot in the table may be empty. Each slot holding
  // a mine adds one.
  for (int s = kDerbyFirstMineSlot; s <= kDerbyLastMineSlot; ++s)
    mines += e.screen->m_objects[static_cast<std::size_t>(s)] &&
             e.screen->m_objects[static_cast<std::size_t>(s)]->Kind() == DerbyKind::Mine;
  EXPECT_EQ(mines, kDerbyMineCount);
  EXPECT_EQ(e.screen->m_objects[0]->Kind(), DerbyKind::Camera);
}

// A seat that a network game gives to the computer at its first frame,
// after the screen was made, races at the computer's pace; a person who
// finishes does not.
TEST_F(DerbyTest, ASeatGivenToTheComputerRacesAtTheComputersPace) {
  for (int k = 0; k < 4; ++k) gPlayers[k].speed = 20;
  gPlayers[0].human = gPlayers[1].human = 1;
  DerbyEvent e;
  // The screen was made while this seat was a person's, so its factor began at 1.4; the frame
  // after the intro has to raise it to 2.1.
  gPlayers[0].human = 0;
  ASSERT_TRUE(e.PastIntro());
  e.Tick();
  EXPECT_FLOAT_EQ(e.Racer(0).m_speedFactor, 1.4f * 1.5f);
  // Racer 2 was a computer from the start and must still be at 2.1, not multiplied a second time
  // to 3.15.
  EXPECT_FLOAT_EQ(e.Racer(2).m_speedFactor, 1.4f * 1.5f);
  // A place of 0 or more marks a finisher. It is set before the human flag is cleared, so the seat
  // counts as finished when the next frame looks at it.
  gPlayers[1].place = 0;
  gPlayers[1].human = 0;
  e.Tick();
  EXPECT_FLOAT_EQ(e.Racer(1).m_speedFactor, 1.4f);
}

TEST_F(DerbyTest, PushingCostsFourEnergyAndAtNothingTheRacerOnlyGlides) {
  gPlayers[0].human = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(0);
  Isolate(e, 0, 1260, 320, 0);
  // Enough for one whole push: 6 - 4 leaves 2. The second push then costs more than is left, so
  // energy stops at 0 and the boost is lost.
  gPlayers[0].energy = 6;
  Hold(0, kActionUp, true);
  r.Update(e.screen->m_objects);
  EXPECT_EQ(gPlayers[0].energy, 2);
  // The racer started from rest, so after one push its speed is exactly the speed factor.
  EXPECT_FLOAT_EQ(r.m_speed, r.m_speedFactor);
  EXPECT_EQ(r.m_animation, kDerbyPush);
  EXPECT_GT(r.m_x, 1260.0f);
  // The push plays out, then the next push empties the racer.
  while (r.m_animation != kDerbyGlide) r.Update(e.screen->m_objects);
  // Up is still held, so the first frame after the glide returns starts another push.
  r.Update(e.screen->m_objects);
  EXPECT_EQ(gPlayers[0].energy, 0);
  EXPECT_EQ(r.m_canBoost, 0);
  // Holding up without the boost costs nothing and gives nothing; let go, the
  // racer regains a unit a frame until it can push again above 9.
  for (int i = 0; i < 5; ++i) {
    const float speed = r.m_speed;
    r.Update(e.screen->m_objects);
    EXPECT_LE(r.m_speed, speed);
  }
  Hold(0, kActionUp, false);
  int frames = 0;
  while (!r.m_canBoost && frames < 100) {
    r.Update(e.screen->m_objects);
    ++frames;
  }
  EXPECT_TRUE(r.m_canBoost);
  EXPECT_GE(gPlayers[0].energy, 10);
  // At a unit a frame, ten frames bring the energy from 0 to 10. The limit of 100 in the loop only
  // stops a racer that never recovers.
  EXPECT_LT(frames, 12);
}

TEST_F(DerbyTest, CrossingTheStartAfterAWholeLapCountsItAndBackwardsLowersTheCount) {
  gPlayers[0].human = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(0);
  Isolate(e, 0, 96, 330, kPi / 2);  // on row 0
  // Replaces the row 10 set by Isolate. The position is already on row 0, so Update sees a step
  // from row 23 to row 0, and with 23 pieces behind it that step completes the lap.
  r.m_currentPiece = 23;
  r.m_pieces = 23;
  r.Update(e.screen->m_objects);
  EXPECT_EQ(r.m_lap, 1);
  EXPECT_EQ(r.m_pieces, 0);
  r.m_x = 96, r.m_z = 300;  // back on row 23
  r.Update(e.screen->m_objects);
  EXPECT_EQ(r.m_currentPiece, 23);
  // Stepping back from row 0 to row 23 takes the piece count from 0 to -1 but leaves the lap. The
  // racer has to make up that piece before it can complete another lap.
  EXPECT_EQ(r.m_pieces, -1);
  EXPECT_EQ(r.m_lap, 1);
}

TEST_F(DerbyTest, APunchCostsEnergyByStrengthEnduranceAndPills) {
  DerbyEvent e;
  CRollerDerbyRacer& victim = e.Racer(1);
  struct Case {
    // With endurance 40 the blow costs 8, with 100 it costs 1. In the last case the multiplier of
    // 2 turns the cost into a gain, and energy goes above 100 to 101.
    int endurance, multiplier, expect;
  } cases[] = {{40, 1, 92}, {100, 1, 99}, {60, 2, 101}};
  for (const Case& c : cases) {
    gPlayers[1].energy = 100;
    gPlayers[1].endurance = c.endurance;
    victim.m_pillMultiplier = static_cast<std::uint8_t>(c.multiplier);
    // The force is 1 * 60 * 5 = 300. The next test lands a punch with strength 60 on endurance 40
    // and also expects 92.
    victim.KnockOver(static_cast<int>(1 * 60 * 5.0));
    EXPECT_EQ(gPlayers[1].energy, c.expect) << c.endurance;
    EXPECT_EQ(victim.m_animation, kDerbyKnockedOver);
    EXPECT_GE(victim.m_stunStars, 1);
    EXPECT_LE(victim.m_stunStars, 9);
  }
}

TEST_F(DerbyTest, APersonPunchingIntoAnotherKnocksItOver) {
  gPlayers[0].human = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  Isolate(e, 0, 1260, 320, 0);
  CRollerDerbyRacer& a = e.Racer(0);
  CRollerDerbyRacer& b = e.Racer(1);
  // Two units ahead of the puncher, and placed after Isolate, which would otherwise have moved it
  // away.
  b.m_x = 1262, b.m_z = 320;
  b.m_animation = kDerbyGlide;
  a.m_speed = 2;
  a.m_animation = kDerbyPunch1;
  a.m_animationFrame = 1;
  gPlayers[0].strength = 60;
  gPlayers[1].endurance = 40;
  gPlayers[1].energy = 100;
  a.Update(e.screen->m_objects);
  EXPECT_EQ(b.m_animation, kDerbyKnockedOver);
  EXPECT_EQ(gPlayers[1].energy, 92);
  EXPECT_FLOAT_EQ(a.m_x, 1260.0f);  // held back
}

TEST_F(DerbyTest, WallsLetAPushingPersonSlideAndStopOrFellTheOthers) {
  gPlayers[0].human = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(0);
  // Diagonally into the wall at z 347: a slide along it, at most a unit.
  Isolate(e, 0, 1300, 345, 0.6f);
  // At heading 0.6 a full step of 6 would add about 3.4 to z and end near 348.4, beyond the wall
  // at 347.
  r.m_speed = 6;
  // Without the boost, holding up still counts as pushing for the wall rule, but adds no speed and
  // costs no energy, so the speed set above is what meets the wall.
  r.m_canBoost = 0;
  Hold(0, kActionUp, true);
  r.Update(e.screen->m_objects);
  EXPECT_LT(r.m_z, 347.0f);
  EXPECT_GT(r.m_x, 1300.0f);
  // The small excess over 1 allows for float rounding.
  EXPECT_LE(std::hypot(r.m_x - 1300.0f, r.m_z - 345.0f), 1.0001f);
  EXPECT_GT(r.m_speed, 0.0f);
  // Straight into it: no way on.
  Isolate(e, 0, 1300, 345, kPi / 2);
  r.m_speed = 6;
  r.m_canBoost = 0;
  Hold(0, kActionUp, true);
  r.Update(e.screen->m_objects);
  EXPECT_NEAR(r.m_z, 345.0f, 0.01f);
  EXPECT_NEAR(r.m_x, 1300.0f, 0.01f);
  // Not pushing, faster than 3: down it goes.
  Isolate(e, 0, 1300, 345, 0.6f);
  // Isolate cleared the inputs, so up is no longer held; that alone separates this fall from the
  // slide in the first case.
  r.m_speed = 6;
  r.m_canBoost = 0;
  r.Update(e.screen->m_objects);
  EXPECT_EQ(r.m_animation, kDerbyKnockedOver);
  EXPECT_FLOAT_EQ(r.m_speed, 0.0f);
}

TEST_F(DerbyTest, AMineCatchesAFastRacerAtTheMiddleOfItsMove) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  DerbyObjectTable& objects = e.screen->m_objects;
  CRollerDerbyObject* mine = objects[kDerbyFirstMineSlot].get();  // at (96, 400)
  ASSERT_EQ(mine->Kind(), DerbyKind::Mine);
  Isolate(e, 1, 96, 420, kPi / 2);
  CRollerDerbyRacer& r = e.Racer(1);
  // The racer is already 20 past the mine, but half of its move of 40 reaches back to z 400,
  // exactly where the mine lies.
  r.m_speed = 40;
  gPlayers[1].energy = 20;
  mine->Update(objects);
  // The mine empties its own slot during Update, so the mine pointer must not be used from here
  // on.
  EXPECT_EQ(objects[kDerbyFirstMineSlot], nullptr);
  EXPECT_EQ(r.m_animation, kDerbyBlownUp);
  EXPECT_EQ(gPlayers[1].energy, 0);
  // The blast takes 25, stopping at 0. The energy for getting up is what the racer had before, but
  // at least 25: here 20 gives 25, and in the next test 60 stays 60.
  EXPECT_EQ(r.m_getUpEnergy, 25);
  EXPECT_FLOAT_EQ(r.m_speed, 0.0f);
  ASSERT_NE(objects[kDerbyFirstExplosionSlot], nullptr);
  EXPECT_EQ(objects[kDerbyFirstExplosionSlot]->Kind(), DerbyKind::Explosion);
  // A slower racer at the same place is not caught by the half-move rule.
  CRollerDerbyObject* second = objects[kDerbyFirstMineSlot + 1].get();  // at (215, 560)
  Isolate(e, 1, 215, 580, kPi / 2);
  // Again 20 past the mine, but at 14 even the middle of the move, z 573, is 13 away from it.
  r.m_speed = 14;
  second->Update(objects);
  EXPECT_NE(objects[kDerbyFirstMineSlot + 1], nullptr);
}

TEST_F(DerbyTest, AMineGoesOffWithoutExplosionWhenNoSlotIsFree) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  DerbyObjectTable& objects = e.screen->m_objects;
  // Fills each free slot from the first explosion slot to the end with a plain object, so the mine
  // finds no room for its explosion.
  for (int s = kDerbyFirstExplosionSlot; s < kDerbyObjectCount; ++s)
    if (!objects[static_cast<std::size_t>(s)])
      objects[static_cast<std::size_t>(s)] = std::make_unique<CRollerDerbyObject>(e.screen, s, 0, 0, 0, 0, nullptr);
  // One unit from the mine and at rest, so it is caught by where it stands and not by the
  // half-move rule.
  Isolate(e, 2, 96, 401, kPi / 2);
  gPlayers[2].energy = 60;
  objects[kDerbyFirstMineSlot]->Update(objects);
  EXPECT_EQ(objects[kDerbyFirstMineSlot], nullptr);
  EXPECT_EQ(gPlayers[2].energy, 35);
  EXPECT_EQ(e.Racer(2).m_getUpEnergy, 60);
  for (int s = kDerbyFirstExplosionSlot; s < kDerbyObjectCount; ++s)
    EXPECT_EQ(objects[static_cast<std::size_t>(s)]->Kind(), DerbyKind::Object);
}

TEST_F(DerbyTest, TheNinthMineLiesOnNoPiece) {
  DerbyEvent e;
  // Offset 8 from the first mine slot is the ninth mine.
  CRollerDerbyObject* mine = e.screen->m_objects[kDerbyFirstMineSlot + 8].get();
  ASSERT_NE(mine, nullptr);
  EXPECT_FLOAT_EQ(mine->m_x, 589.0f);
  mine->Update(e.screen->m_objects);
  EXPECT_EQ(mine->m_piece, kNoPiece);
  EXPECT_FLOAT_EQ(mine->m_y, 0.0f);
  // kNoPiece gets no special treatment in the window test: it counts as near row 22 but not near
  // row 10, so the mine can still be in view from some rows.
  EXPECT_TRUE(PieceInWindow(mine->m_piece, 22));
  EXPECT_FALSE(PieceInWindow(mine->m_piece, 10));
}

TEST_F(DerbyTest, AWeaponFliesLevelPastItsOwnerAndStopsAtItsFirstVictim) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  DerbyObjectTable& objects = e.screen->m_objects;
  // Down the slope of row 5 (from x 608 at -16 to 736 at -32, along +x).
  Isolate(e, 0, 620, 832, 0);
  CRollerDerbyRacer& owner = e.Racer(0);
  // Isolate sets the height to 0, but the slope drops 16 over 128 units, which puts the track at
  // about -17.5 at x 620. The weapon takes its height from its owner, so this must be set before
  // it is made.
  owner.m_y = TrackHeight(5, {620, 832});
  const int slot = 40;
  objects[slot] = std::make_unique<CRollerDerbyWeapon>(e.screen, slot, owner);
  CRollerDerbyObject* w = objects[slot].get();
  const float y = w->m_y;
  owner.m_x = 630;  // where the weapon arrives: never its owner's
  w->Update(objects);
  // Compares the slot with the saved pointer before w is used, because a weapon that has ended is
  // no longer in the table.
  ASSERT_EQ(objects[slot].get(), w);
  EXPECT_FLOAT_EQ(w->m_x, 630.0f);
  w->Update(objects);
  w->Update(objects);
  ASSERT_EQ(objects[slot].get(), w);
  // Three steps of 10 have taken it to x 650, where the track is nearly 4 lower than at the throw,
  // yet its height has not followed.
  EXPECT_FLOAT_EQ(w->m_y, y);
  CRollerDerbyRacer& victim = e.Racer(3);
  // The weapon moves 10 in the next step and so ends 1 short of the victim.
  victim.m_x = w->m_x + 11, victim.m_z = 832;
  gPlayers[3].energy = 100;
  w->Update(objects);
  EXPECT_EQ(objects[slot], nullptr);
  EXPECT_EQ(victim.m_animation, kDerbyKnockedOver);
  EXPECT_LT(gPlayers[3].energy, 100);
}

TEST_F(DerbyTest, AWeaponEndsWhereTheTrackRisesAboveIt) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  DerbyObjectTable& objects = e.screen->m_objects;
  // Thrown low on the level row 10: the ground is above it at once.
  Isolate(e, 0, 1260, 320, 0);
  CRollerDerbyRacer& owner = e.Racer(0);
  owner.m_y = -11;
  objects[41] = std::make_unique<CRollerDerbyWeapon>(e.screen, 41, owner);
  objects[41]->Update(objects);
  EXPECT_EQ(objects[41], nullptr);
  // Thrown at a wall: it ends there.
  Isolate(e, 0, 1260, 345, kPi / 2);
  // One step of 10 from z 345 would reach 355, past the wall at 347.
  objects[42] = std::make_unique<CRollerDerbyWeapon>(e.screen, 42, e.Racer(0));
  objects[42]->Update(objects);
  EXPECT_EQ(objects[42], nullptr);
}

TEST_F(DerbyTest, AfterTheLocalRacerFinishesTheViewSwingsAndHoldsThenTheRaceEnds) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(0);
  gPlayers[0].place = 1;
  int frames = 0;
  while (!e.screen->m_cameraDone[0] && frames < 200) {
    // Called without Tick, so the count of frames covers the swing and the hold alone. m_finished
    // stays set for the first 67 calls and is cleared by the 68th, the one that marks the camera
    // done.
    e.screen->RunFinishSwing(r);
    ++frames;
    if (frames < 68) {
      EXPECT_TRUE(r.m_finished);
    }
  }
  EXPECT_EQ(frames, 68);
  EXPECT_EQ(r.m_swing, 48);
  EXPECT_FALSE(r.m_finished);
  // The other racers are still on the course; the finished camera of the one view is enough to end
  // the race.
  EXPECT_EQ(e.Tick(), 1);
}

TEST_F(DerbyTest, TheRankingGoesByLapThenPieceThenZ) {
  DerbyEvent e;
  // Player 2 leads by lap. Players 1 and 3 tie on lap 1 and piece 7, so the larger z, 60 against
  // 50, puts player 3 ahead; player 0 is last with piece 5.
  const struct {
    int lap, piece;
    float z;
  } at[4] = {{1, 5, 100}, {1, 7, 50}, {2, 0, 10}, {1, 7, 60}};
  for (int p = 0; p < 4; ++p) {
    e.Racer(p).m_lap = at[p].lap;
    e.Racer(p).m_currentPiece = static_cast<std::uint8_t>(at[p].piece);
    e.Racer(p).m_z = at[p].z;
  }
  CRollerDerbyScreen::RankPlayers(e.screen->m_objects);
  EXPECT_EQ(gPlayers[2].place, 0);
  EXPECT_EQ(gPlayers[3].place, 1);
  EXPECT_EQ(gPlayers[1].place, 2);
  EXPECT_EQ(gPlayers[0].place, 3);
}

TEST_F(DerbyTest, ViewportsForOneAndTwoViewsShrinkWithoutTheBigViewport) {
  DerbyEvent e;
  e.screen->SetupViewports(1, 0);
  const RMViewportRecord* v = e.screen->m_viewports[0];
  ASSERT_NE(v, nullptr);
  // The view is four fifths of 640 by 400 and centred: (640 - 512) / 2 = 64 and (400 - 320) / 2 =
  // 40.
  EXPECT_EQ(v->x, 64);
  EXPECT_EQ(v->y, 40);
  EXPECT_EQ(v->width, 512);
  EXPECT_EQ(v->height, 320);
  EXPECT_EQ(e.screen->m_marginCount, 4);
  gPlayMode = kPlayTwoLocal;
  e.screen->SetupViewports(1, 0);
  const RMViewportRecord* l = e.screen->m_viewports[0];
  const RMViewportRecord* r = e.screen->m_viewports[1];
  ASSERT_TRUE(l && r);
  // Each half of 320 holds a view of 256 with 32 free on either side, so the right one starts at
  // 320 + 32 = 352. The gap between the views is the fifth margin.
  EXPECT_EQ(l->x, 32);
  EXPECT_EQ(l->y, 40);
  EXPECT_EQ(l->width, 256);
  EXPECT_EQ(l->height, 320);
  EXPECT_EQ(r->x, 352);
  EXPECT_EQ(r->width, 256);
  EXPECT_EQ(e.screen->m_marginCount, 5);
  // Low detail draws into a separate, smaller surface, where two full-size views are 160 wide
  // each.
  e.screen->SetupViewports(0, 1);
  EXPECT_EQ(e.screen->m_device->target, e.screen->m_lowDetail.get());
  EXPECT_EQ(e.screen->m_viewports[1]->width, 160);
  gPlayMode = kPlayAlone;
  // A changed setting rebuilds the views at the next frame.
  gHighDetail = 1;
  gBigViewport = 1;
  e.Tick();
  EXPECT_EQ(e.screen->m_viewports[0]->width, 640);
  EXPECT_EQ(e.screen->m_viewports[1], nullptr);
}

TEST_F(DerbyTest, TheViewShowsTheCourseAndTheSkaters) {
  gHighDetail = 1;
  gBigViewport = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  for (int i = 0; i < 5; ++i) ASSERT_EQ(e.Tick(), 0);
  e.screen->Render();
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(gBackDib->Lock(&bits, &pitch), kDibOk);
  int lit = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) lit += bits[y * pitch + x] != 0;
  const bool skyDark = bits[5 * pitch + 320] == 0;
  // bits is only read while the surface is locked, so the sky pixel is fetched before this call
  // and the snapshot below locks again.
  gBackDib->Unlock();
  // Only with DERBY_SNAPSHOT set is the picture also saved, to the path it holds, with palette
  // indices turned into colours.
  if (const char* out = std::getenv("DERBY_SNAPSHOT")) {
    datagen::CanvasRgb c(640, 480);
    plat::PaletteEntry pal[256];
    gBackDib->GetPalette()->GetEntries(0, 256, pal);
    ASSERT_EQ(gBackDib->Lock(&bits, &pitch), kDibOk);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const plat::PaletteEntry& q = pal[bits[y * pitch + x]];
        c.SetPixel(x, y, datagen::Rgb{q.red, q.green, q.blue});
      }
    gBackDib->Unlock();
    datagen::SaveSnapshot(out, c);
  }
  // At least a quarter of the 640 by 400 view must be drawn in something other than index 0.
  EXPECT_GT(lit, 640 * 100);
  EXPECT_TRUE(skyDark);
  EXPECT_GE(plat::RmLastRenderStats().decals, 3);  // the other skaters ahead and beside
  EXPECT_GT(plat::RmLastRenderStats().faces, 20);
}

TEST_F(DerbyTest, AComputerRacerRestsBelow21EnergyUntilItHasMoreThan39) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(1);
  Isolate(e, 1, 1260, 320, 0);
  gPlayers[1].energy = 30;
  r.Update(e.screen->m_objects);
  EXPECT_TRUE(gInputs[1].Held(kActionUp));
  // 30 is below the 39 that ends a rest but not below 21, so a racer that is not resting yet still
  // pushes, for 4.
  EXPECT_EQ(gPlayers[1].energy, 26);  // a push
  gPlayers[1].energy = 20;
  int resting = 0;
  // The body has to run once before the test, since m_resting is only set by Update.
  do {
    r.Update(e.screen->m_objects);
    ++resting;
    if (r.m_resting) {
      EXPECT_FALSE(gInputs[1].Held(kActionUp));
    }
  } while (r.m_resting && resting < 100);
  EXPECT_GT(gPlayers[1].energy, 39);
  // From 20 to 40 is 20 units; at five units every four frames that takes about 16 frames.
  EXPECT_LT(resting, 25);  // a unit a frame, and the regeneration's every fourth
  r.Update(e.screen->m_objects);
  EXPECT_TRUE(gInputs[1].Held(kActionUp));
}

TEST_F(DerbyTest, AComputerRacerSteersOffAWallAheadAndAlongOneItRunsBeside) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(1);
  // Heading for the wall at z 347 at a slant: it turns away (right, toward
  // smaller headings), pushing, and loses a tenth of its speed.
  Isolate(e, 1, 1260, 320, 0.4f);
  r.m_speed = 5;
  r.Update(e.screen->m_objects);
  EXPECT_EQ(r.m_animation, kDerbyPush);
  EXPECT_TRUE(gInputs[1].Held(kActionRight));
  EXPECT_FALSE(gInputs[1].Held(kActionLeft));
  // The order matters: if the turn took its tenth before the push was added, the speed would come
  // out higher by a tenth of the speed factor.
  float speed = 5;
  speed *= 0.995f;           // on the level
  speed += r.m_speedFactor;  // the push
  speed *= 0.9f;             // the turn
  EXPECT_FLOAT_EQ(r.m_speed, speed);
  // It turns with the next frames until its look ahead clears the wall.
  int frames = 0;
  while (gInputs[1].Held(kActionRight) && frames < 40) {
    r.Update(e.screen->m_objects);
    ++frames;
  }
  EXPECT_LT(frames, 40);
  EXPECT_FALSE(gInputs[1].Held(kActionLeft));
  // A turn step is kPi / (speed * 5 + 24), so it shrinks as speed grows. The racer must have
  // turned by more than two steps at its present speed.
  EXPECT_LT(r.m_heading, 0.4f - 2 * kPi / (r.m_speed * 5 + 24));
  EXPECT_LT(r.m_z, 347.0f);
  // Almost along the wall already: it stays where it was this frame, takes
  // the wall's heading and glides on.
  Isolate(e, 1, 1260, 340, 0.1f);
  r.m_speed = 1;
  r.Update(e.screen->m_objects);
  EXPECT_FLOAT_EQ(r.m_x, 1260.0f);
  EXPECT_FLOAT_EQ(r.m_z, 340.0f);
  EXPECT_NEAR(r.m_heading, 0.0f, 1e-5f);
  EXPECT_EQ(r.m_animation, kDerbyGlide);
  EXPECT_FALSE(gInputs[1].Held(kActionLeft) || gInputs[1].Held(kActionRight));
}

TEST_F(DerbyTest, AComputerRacerSwervesFromAMineAheadAndAimsAtARacerInLine) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CRollerDerbyRacer& r = e.Racer(1);
  Isolate(e, 1, 1260, 320, 0);
  r.m_speed = 2;
  CRollerDerbyObject* mine = e.screen->m_objects[kDerbyFirstMineSlot].get();
  mine->m_x = 1260 + 22, mine->m_z = 320;  // at the probe point, speed + 20 ahead
  // At speed 2 the step is kPi / 34, about 0.092.
  const float turn = kPi / (2 * 5 + 24);
  r.Update(e.screen->m_objects);
  ASSERT_NE(r.m_swerve, 0);
  // Either side is accepted: m_swerve 1 turns toward larger headings, the other value toward
  // smaller ones.
  const float sign = r.m_swerve == 1 ? 1.0f : -1.0f;
  float heading = r.m_heading;
  // Headings are brought into one turn, so a small swerve below 0 reads as almost 2 * kPi and is
  // shifted back before it is compared.
  EXPECT_NEAR(heading < kPi ? heading : heading - 2 * kPi, sign * turn, 1e-4f);
  // The swerve goes on, a turn step a frame, with the mine left behind.
  mine->m_x = 96, mine->m_z = 400;
  // Worked out before Update, because the turn uses the speed the racer has at the start of the
  // frame.
  const float step = kPi / (r.m_speed * 5 + 24);
  r.Update(e.screen->m_objects);
  float next = r.m_heading;
  float d = next - heading;
  if (d > kPi) d -= 2 * kPi;
  if (d < -kPi) d += 2 * kPi;
  EXPECT_NEAR(d, sign * step, 1e-4f);
  // Another racer straight ahead on the level: the weapon is chosen, and
  // thrown with the next frames.
  Isolate(e, 1, 1260, 320, 0);
  r.m_speed = 0;
  // Isolate leaves an old swerve running, which would turn the racer away from its target.
  r.m_swerve = 0;
  e.Racer(2).m_x = 1340, e.Racer(2).m_z = 320;
  e.Racer(2).m_y = 0;
  gPlayers[1].weapons = 3;
  r.Update(e.screen->m_objects);
  EXPECT_EQ(r.m_selected, kDerbyItemWeapon);
  for (int f = 0; f < 4; ++f) r.Update(e.screen->m_objects);
  // Choosing the weapon does not use it up; the throw within the next four frames takes the count
  // from 3 to 2.
  EXPECT_EQ(gPlayers[1].weapons, 2);
}

TEST_F(DerbyTest, APersonTakesPlaceThreeAfterThreeComputersFinish) {
  gPlayers[0].human = 1;
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  // Sets the lap counts directly, so the next Tick finds three finishers at once and places them
  // in player order.
  for (int p = 1; p < 4; ++p) e.Racer(p).m_lap = kDerbyLaps;
  ASSERT_EQ(e.Tick(), 0);
  for (int p = 1; p < 4; ++p) EXPECT_EQ(gPlayers[p].place, p - 1);
  EXPECT_EQ(gPlayers[0].place, -1);
  int frames = 0, result = 0;
  while ((result = e.Tick()) == 0 && frames < 2000) ++frames;
  EXPECT_EQ(result, 1);
  EXPECT_GT(frames, 5);  // the cheer played out first
  EXPECT_EQ(gPlayers[0].place, 3);
  // The person is given the last place without finishing and so has no race time as a result.
  EXPECT_EQ(gPlayers[0].result, 0);
}

TEST_F(DerbyTest, TheRaceClockRunsWithoutAnythingDrawn) {
  DerbyEvent e;
  ASSERT_TRUE(e.PastIntro());
  CDDDib* back = gBackDib;
  // With no back surface there is nothing to draw to, so the seconds can only come from counting
  // frames, ten to a second: at counter 31, (31 - 1) / 10 gives 3.
  gBackDib = nullptr;
  for (int f = 0; f < 35; ++f) {
    ASSERT_EQ(e.Tick(), 0);
    EXPECT_EQ(e.screen->m_seconds, (e.screen->m_frameCounter - 1) / 10) << e.screen->m_frameCounter;
  }
  gBackDib = back;
  EXPECT_GE(e.screen->m_seconds, 3);
}

TEST_F(DerbyTest, AWholeRaceOfComputerPlayersPlacesAllFour) {
  DerbyEvent e;
  int r = 0, ticks = 0;
  while (r == 0 && ticks < 4000) {
    r = e.Tick();
    ++ticks;
  }
  EXPECT_EQ(r, 1);
  // The records are read only after the event has been ended.
  e.End();
  std::set<int> places;
  for (const PlayerRecord& p : gPlayers) places.insert(p.place);
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  int finishers = 0;
  for (const PlayerRecord& p : gPlayers) finishers += p.result > 60;
  // One real finisher is enough, because a racer can be placed last with a result of 0.
  EXPECT_GE(finishers, 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(gPlayers[k].human, 0);
}

}  // namespace
