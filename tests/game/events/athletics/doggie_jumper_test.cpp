// The jumper of Zodi Vivida Ruru: take-off and flight values, the hop, step
// and jump phases, the pits, falling in and crashing, running speed, the
// computer's run profiles, the score of the last landing and a person who
// never moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "events/athletics/doggie/doggietables.h"
#include "support/doggie_objects.h"

namespace {

using testsupport::DoggieObjectsTest;
using DoggieJumper = DoggieObjectsTest;

// A person who has aimed with action 1 held and lets go this tick.
void Release(DoggieWorld& world, CDoggieJumper& j, int meterBefore) {
  j.meterOn = 1;
  j.meter = meterBefore;
  DoggieObjectsTest::Hold(false, false);
  j.Update(world);
}

TEST_F(DoggieJumper, TakeOffValues) {
  struct Case {
    int row, jumpPhase, position, speed, meterBefore;
    int state, speedAfter, meterAfter;
    double angle, vy0, time, ticks, midFrame, riseFrames, descentStart;
  };
  const Case cases[] = {
      // VOVOR ADUZ's hop: 20 per cent more speed; rows 0 to 2 fly 14 frames.
      {0, 0, 1600, 80, 4, kJumperHopTakeOff, 96, 5, 0.6981317006666667, 61.70761052026921, 12.593389902095756, 14, 43,
       4, 10},
      // DEDIR's step let go with the meter at 1: 10 degrees at half speed.
      {3, 1, 2000, 60, 0, kJumperStepTakeOff, 30, 2, 0.17453292516666669, 5.209445329039856, 1.0631521079673174, 20, 31,
       6, 14},
      // VIRIVIDI's jump: half as fast again, 30 ticks of flight.
      {5, 2, 2900, 70, 6, kJumperJumpTakeOff, 105, 7, 1.047197551, 90.93266738704467, 18.55768722184585, 30, 33, 6, 23},
  };
  for (const Case& c : cases) {
    CDoggieJumper& j = Jumper(c.row, kJumperPerson);
    j.state = kJumperJog;
    j.jumpPhase = c.jumpPhase;
    j.position = c.position;
    j.speed = c.speed;
    Release(*world, j, c.meterBefore);
    SCOPED_TRACE(c.row);
    EXPECT_EQ(j.state, c.state);
    EXPECT_EQ(j.jumpPhase, c.jumpPhase + 1);
    EXPECT_EQ(j.speed, c.speedAfter);
    EXPECT_EQ(j.meter, c.meterAfter);
    EXPECT_EQ(j.meterOn, 0);
    EXPECT_DOUBLE_EQ(j.flight.angle, c.angle);
    EXPECT_DOUBLE_EQ(j.flight.vy0, c.vy0);
    EXPECT_DOUBLE_EQ(j.flight.time, c.time);
    EXPECT_EQ(j.flight.ticks, c.ticks);
    EXPECT_DOUBLE_EQ(j.flight.dt, c.time / c.ticks);
    EXPECT_EQ(j.flight.midFrame, c.midFrame);
    EXPECT_EQ(j.flight.riseFrames, c.riseFrames);
    EXPECT_EQ(j.flight.descentStart, c.descentStart);
    EXPECT_EQ(j.flight.y0, j.y);
    EXPECT_EQ(j.flight.t, 0);
    EXPECT_EQ(j.flight.c, 0);
  }
}

TEST_F(DoggieJumper, HopsOfEveryRowFlyTheirFrames) {
  const double ticks[kDoggieRows] = {14, 14, 14, 12, 14, 13};
  for (int row = 0; row < kDoggieRows; ++row) {
    CDoggieJumper& j = Jumper(row, kJumperPerson);
    j.state = kJumperJog;
    j.speed = 10;
    Release(*world, j, 3);
    EXPECT_EQ(j.flight.ticks, ticks[row]) << row;
  }
}

TEST_F(DoggieJumper, AComputersTakeOffKeepsItsMeterOnForTheLift) {
  // RUVUVERU's first profile: speed 70, the hop past 1700 at meter 6.
  CDoggieJumper& j = Jumper(1, kJumperComputer);
  j.runProfile = 0;
  j.state = kJumperRun;
  j.frame = j.Animation(kJumperRun).first;
  j.position = 1700;
  j.speed = 40;
  Update(j);
  EXPECT_EQ(j.meterOn, 0);
  EXPECT_EQ(j.speed, 42);
  j.position = 1701;
  for (int meter = 1; meter < 6; ++meter) {
    Update(j);
    ASSERT_EQ(j.state, kJumperRun) << meter;
    EXPECT_EQ(j.meter, meter);
    EXPECT_EQ(j.meterOn, 1);
    // The profile's speed and the tick's drive, less one where the run
    // animation starts over.
    EXPECT_GE(j.speed, 71);
    EXPECT_LE(j.speed, 72);
  }
  Update(j);
  EXPECT_EQ(j.state, kJumperHopTakeOff);
  EXPECT_EQ(j.nextComputerJump, 1);
  EXPECT_EQ(j.meter, 6);
  const double angle = 50 * 3.141592653 * 0.005555555555555556;
  EXPECT_DOUBLE_EQ(j.flight.angle, angle);
  EXPECT_DOUBLE_EQ(j.flight.time, (j.flight.vy0 + std::sqrt(j.flight.vy0 * j.flight.vy0 + 19.6)) * 0.1020408163265306);
}

TEST_F(DoggieJumper, EveryProfileJumpsWithTheMeterAtTwoOrMore) {
  for (const auto& row : kJumperProfiles)
    for (const JumperProfile& p : row)
      for (const JumperProfileJump& jump : p.jumps) {
        EXPECT_GE(jump.meter, 2);
        EXPECT_LE(jump.meter, 8);
      }
}

TEST_F(DoggieJumper, JumpsBeforeTheMarkAreAlwaysHops) {
  struct Case {
    int position, jumpPhase, state;
  };
  for (const Case c : {Case{1549, 2, kJumperHopTakeOff}, Case{1550, 2, kJumperJumpTakeOff},
                       Case{1550, 1, kJumperStepTakeOff}, Case{100, 1, kJumperHopTakeOff}}) {
    CDoggieJumper& j = Jumper(4, kJumperPerson);
    j.state = kJumperJog;
    j.speed = 10;
    j.position = c.position;
    j.jumpPhase = c.jumpPhase;
    Release(*world, j, 3);
    EXPECT_EQ(j.state, c.state) << c.position << " " << c.jumpPhase;
  }
}

TEST_F(DoggieJumper, ALateReleaseWrapsTheMeterToHalfSpeed) {
  // The meter advances once more as action 1 is let go: 8 wraps to 0.
  for (const auto [before, meter, speed] : {std::array{0, 2, 20}, {1, 2, 40}, {7, 8, 40}, {8, 2, 20}}) {
    CDoggieJumper& j = Jumper(4, kJumperPerson);
    j.state = kJumperJog;
    j.speed = 40;
    j.position = 1000;
    Release(*world, j, before);
    EXPECT_EQ(j.meter, meter) << before;
    EXPECT_EQ(j.speed, speed) << before;
  }
}

TEST_F(DoggieJumper, AFlightComesBackToTheGroundAfterItsTicks) {
  // ZAVO's hop at speed 60 and 40 degrees: no more drive in the air.
  CDoggieJumper& j = Jumper(4, kJumperPerson);
  j.state = kJumperRun;
  j.speed = 60;
  j.position = 1000;
  Release(*world, j, 4);
  ASSERT_EQ(j.state, kJumperHopTakeOff);
  const int ground = j.y;
  int guard = 0;
  while (j.state == kJumperHopTakeOff && guard++ < 20) Update(j);
  ASSERT_EQ(j.state, kJumperHopFlight);
  const double vy0 = j.flight.vy0;
  int ticks = 0, highest = ground, start = j.position;
  while (j.state == kJumperHopFlight && ticks < 100) {
    Update(j);
    ++ticks;
    highest = std::min(highest, j.y);
    EXPECT_LE(j.step, 20);
  }
  EXPECT_EQ(j.state, kJumperHopLanding);
  EXPECT_EQ(j.y, ground);
  // About D ticks whatever the angle: 14 frames for ZAVO's hop.
  EXPECT_GE(ticks, 14);
  EXPECT_LE(ticks, 16);
  // The top of the arc, vy0 squared over 2g above the take-off.
  EXPECT_NEAR(ground - highest, vy0 * vy0 / 19.6, 3.0);
  // Speed 60 steps 20 a tick.
  EXPECT_EQ(j.position - start, 20 * ticks);
}

TEST_F(DoggieJumper, SpeedComesFromTheDriveAndFadesWithout) {
  CDoggieJumper& j = Jumper(0, kJumperPerson);
  Hold(false, true);
  Update(j);
  EXPECT_EQ(j.state, kJumperJog);
  EXPECT_EQ(j.speed, 2);
  // VOVOR ADUZ jogs over 20 frames: no lap of the animation in the ticks below.
  Hold(false, false);
  j.speed = 15;
  j.frame = 1;
  Update(j, 10);
  EXPECT_EQ(j.speed, 15);
  Update(j);
  EXPECT_EQ(j.speed, 5);
  EXPECT_EQ(j.holdlessTicks, 0);
  // No upper limit, but the step stays 20.
  Hold(false, true);
  j.speed = 100000;
  j.state = kJumperRun;
  Update(j);
  EXPECT_EQ(j.speed, 100002);
  EXPECT_EQ(j.step, 20);
}

TEST_F(DoggieJumper, PitsCatchEveryStateButTheirOwnFlight) {
  struct Case {
    int position, state;
    bool caught;
  };
  const Case cases[] = {
      {1825, kJumperJog, false},        {1826, kJumperJog, true},          {2019, kJumperRun, true},
      {2020, kJumperRun, false},        {1900, kJumperHopFlight, false},   {1900, kJumperStepFlight, true},
      {2500, kJumperHopFlight, true},   {2500, kJumperStepFlight, false},  {2500, kJumperStepTakeOff, true},
      {3100, kJumperJumpFlight, false}, {3100, kJumperStepFlight, true},   {3524, kJumperJumpFlight, false},
      {3524, kJumperJumpLanding, true}, {3525, kJumperJumpLanding, false}, {3026, kJumperReactionFirst, true},
      {2500, kJumperCrashed, false},    {2500, kJumperPitBottom, false},   {1000, kJumperRun, false},
  };
  for (const Case& c : cases) {
    CDoggieJumper& j = Jumper(2, 0);
    j.state = c.state;
    j.position = c.position;
    j.speed = 25;
    j.runProfile = 0;
    Update(j);
    EXPECT_EQ(j.state == kJumperPitFall, c.caught) << c.position << " in state " << c.state;
    if (c.caught) {
      EXPECT_EQ(j.runProfile, c.state == kJumperJog || c.state == kJumperRun ? 1 : 0) << c.position;
    }
  }
}

TEST_F(DoggieJumper, FallingIntoAPitEndsOnlyThatPitsDogs) {
  for (int e = kEntryFirstDog; e <= kEntryLastDog; ++e) Put<CDoggieAnim>(e, 0, 0);
  CDoggieJumper& j = Jumper(3, 0);
  j.state = kJumperRun;
  j.speed = 25;
  j.position = 2500;
  Update(j);
  ASSERT_EQ(j.state, kJumperPitFall);
  for (int e = kEntryFirstDog; e <= kEntryLastDog; ++e)
    EXPECT_EQ(static_cast<CDoggieAnim*>(world->objects[static_cast<std::size_t>(e)].get())->oneShot,
              e == 62 || e == 63 ? 1 : 0)
        << e;
}

TEST_F(DoggieJumper, AFallSinksToTheBottomAndTheStarsEndTheTurn) {
  for (const int profile : {0, 5}) {
    CDoggieJumper& j = Jumper(3, 0);
    j.state = kJumperPitFall;
    j.runProfile = profile;
    j.x = 94;
    j.y = 200;
    j.position = 2500;
    int ticks = 0;
    while (j.state == kJumperPitFall && ticks < 50) {
      Update(j);
      ++ticks;
    }
    // 200 + 15 a tick reaches 320 after eight steps; the ninth finds it there.
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(j.state, kJumperPitBottom);
    EXPECT_EQ(j.y, 340);
    EXPECT_EQ(j.position, 2500);
    // A jumper that ran in drifts all the way; one that flew in four ticks only.
    const int drift = profile != 0 ? 8 : 4;
    EXPECT_EQ(j.x, 94 + 3 * drift) << profile;
    auto* stars = dynamic_cast<CDoggieCrashStars*>(world->objects[kEntryCrashStars].get());
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->x, j.x + kJumperXOffset[3] - 50);
    EXPECT_EQ(stars->y, 318);
    // Two turns of nine frames, and the jumper counts as crashed.
    for (int i = 1; i < 18; ++i) {
      stars->Update(*world);
      ASSERT_EQ(j.state, kJumperPitBottom) << i;
    }
    stars->Update(*world);
    EXPECT_EQ(j.state, kJumperCrashed);
    Reset();
  }
}

TEST_F(DoggieJumper, TheLastLandingScoresAndReactsByTheRankingRule) {
  struct Case {
    int seat, row, position;
    std::array<int, 4> bestBefore, bestAfter;
    int state;
  };
  const Case cases[] = {
      {0, 0, 3600, {0, 50, 0, 0}, {75, 50, 0, 0}, kJumperReactionFirst},
      // A shorter jump, or a landing short of the third pit, leaves the best
      // as it was.
      {3, 5, 3000, {30, 20, 10, 5}, {30, 20, 10, 5}, kJumperReactionOther},
      // The reaction follows the seat found at the place numbered as the
      // current seat, not the current seat's own place.
      {1, 4, 3550, {0, 90, 0, 0}, {0, 90, 0, 0}, kJumperReactionFirst},
      {2, 2, 3605, {10, 5, 0, 0}, {10, 5, 80, 0}, kJumperReactionSecond},
  };
  for (const Case& c : cases) {
    world->seat = c.seat;
    world->best = c.bestBefore;
    CDoggieJumper& j = Jumper(c.row, 0, c.seat);
    j.state = kJumperJumpLanding;
    j.animPhase = 1;
    j.frame = j.Animation(kJumperJumpLanding).last;
    j.position = c.position;
    Update(j);
    EXPECT_EQ(world->best, c.bestAfter) << c.seat;
    EXPECT_EQ(j.state, c.state) << c.seat;
    Reset();
  }
}

TEST_F(DoggieJumper, RuvuveruSlidesOnLandingButNotPastItsScore) {
  CDoggieJumper& j = Jumper(1, 0);
  j.state = kJumperJumpLanding;
  j.position = 3600;
  int ticks = 0;
  while (j.state == kJumperJumpLanding && ticks++ < 50) Update(j);
  const JumperFrameRange landing = j.Animation(kJumperJumpLanding);
  // Two centimetres a tick until the last frame has been shown.
  const int slide = 2 * (landing.last - landing.first + 1);
  EXPECT_EQ(world->best[0], 75 + slide);
  EXPECT_EQ(j.position - 3525, world->best[0]);
  Update(j, 10);
  EXPECT_EQ(j.position - 3525, world->best[0]);
}

TEST_F(DoggieJumper, APersonWhoNeverMovesStandsForEver) {
  CDoggieJumper& j = Jumper(5, kJumperPerson);
  for (int i = 0; i < 5000; ++i) Update(j);
  EXPECT_EQ(j.state, kJumperStand);
  EXPECT_EQ(j.position, 0);
  EXPECT_EQ(j.speed, 0);
  // The idle animation keeps playing.
  const JumperFrameRange idle = j.Animation(kJumperStand);
  EXPECT_GE(j.frame, idle.first);
  EXPECT_LE(j.frame, idle.last);
}

}  // namespace
