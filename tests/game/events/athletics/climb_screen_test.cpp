// The Crazy Climbing screen from loading to ranking, headless: whole events
// of four computer climbers, the same game whatever the views, the memory
// or the sound device, the end of the event and the ranking by height, the
// helicopter and its callers, the clock, the spawner, landings and debris,
// the faces and the split screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "base/random.h"
#include "events/athletics/climb/climbobjects.h"
#include "media/soundsystem.h"
#include "screen/facepanel.h"
#include "screen/settings.h"
#include "screen/statehash.h"
#include "support/climb_fixture.h"

namespace {

using testsupport::ClimbEvent;
using testsupport::ClimbTest;

// Upper bound on the ticks of a whole event: a screen that still returns 0 after this many fails
// its test instead of looping for ever.
constexpr int kEventTicks = 40000;

// The generator's state goes in ahead of the screen's own, so two runs that look alike but drew a
// different amount of random numbers still hash differently.
std::uint64_t Hash(const CClimbScreen& screen) {
  CStateHash h;
  h.AddU32(RandomState());
  screen.HashState(h);
  return h.Value();
}

// What two runs must share to count as the same game. Entries 0 to 3 of records are the places by
// seat, 4 to 7 the results by seat, and the defaulted comparison covers the hash and all eight.
struct Outcome {
  std::uint64_t hash = 0;
  std::array<int, 8> records{};
  bool operator==(const Outcome&) const = default;
};

class ClimbScreenTest : public ClimbTest {
 protected:
  // A whole event, its hash when it ended and the places and results.
  Outcome Play() {
    ClimbEvent e;
    EXPECT_EQ(RunScreen(*e.screen, kEventTicks), 1);
    Outcome o;
    // The order matters: the hash is taken as the last tick left the screen, while places and
    // results are read after End, which may still fill in or replace places.
    o.hash = Hash(*e.screen);
    e.End();
    for (int k = 0; k < 4; ++k) {
      o.records[static_cast<std::size_t>(k)] = gPlayers[k].place;
      o.records[static_cast<std::size_t>(4 + k)] = gPlayers[k].result;
    }
    return o;
  }

  // Puts a climber somewhere, idle (or on board the helicopter).
  static void Place(CClimber& c, int x, int y, int stage = 0) {
    c.x = x;
    c.y = y;
    c.mode = kModeIdle;
    c.mounting = 0;
    // Stage 2 is that of a climber the helicopter has carried up; with the default of 0 the
    // climber is simply on the wall or the roof.
    c.helicopterStage = stage;
    c.knocked = c.fallTarget = 0;
    c.fightState = kFightNone;
    // The frame, its start and its count all come from this climber's own idle animation, so the
    // three agree whatever picture was showing before.
    c.firstFrame = c.frame = c.animStart[kAnimIdle];
    c.frameCount = c.animCount[kAnimIdle];
  }

  // No spawns for a while.
  static void Calm(CClimbScreen& s) {
    // The counter rises by one a tick, so starting from 0 a delay of 99 outlasts the few ticks
    // that the tests run after this call.
    s.m_spawnDelay = 99;
    s.m_spawnCounter = 0;
  }
};

TEST_F(ClimbScreenTest, FourComputersArePlacedInTheOrderTheHelicopterCarriesThemUp) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  std::vector<int> order;
  // -1 marks a seat not yet seen with a place; filling it in makes sure that each seat enters the
  // order once, in the tick its place appears.
  std::array<int, 4> secondsAtPlace{-1, -1, -1, -1};
  int r = 0;
  for (int i = 0; i < kEventTicks && r == 0; ++i) {
    r = s.Tick();
    for (int k = 0; k < 4; ++k) {
      if (gPlayers[k].place >= 0 && secondsAtPlace[static_cast<std::size_t>(k)] < 0) {
        order.push_back(k);
        secondsAtPlace[static_cast<std::size_t>(k)] = s.m_seconds;
      }
    }
  }
  ASSERT_EQ(r, 1);
  ASSERT_EQ(order.size(), 4u);
  // The three carried up, then the fourth at once wherever it is.
  for (int p = 0; p < 3; ++p) {
    const int k = order[static_cast<std::size_t>(p)];
    // A climber carried up has stage 2, has reached the placing height and has a time as its
    // result. The fourth is checked below for the opposite: a place although it is still under
    // that height.
    EXPECT_EQ(gPlayers[k].place, p);
    EXPECT_EQ(e.Climber(k).helicopterStage, 2);
    EXPECT_GE(e.Climber(k).y, kClimbPlacedHeight);
    EXPECT_GT(gPlayers[k].result, 0);
  }
  const int fourth = order[3];
  EXPECT_EQ(gPlayers[fourth].place, 3);
  EXPECT_LT(e.Climber(fourth).y, kClimbPlacedHeight);
  // Results are whole seconds on the clock, so a later place can have an equal time but not a
  // smaller one.
  EXPECT_LE(gPlayers[order[0]].result, gPlayers[order[1]].result);
  EXPECT_LE(gPlayers[order[1]].result, gPlayers[order[2]].result);
  e.End();
  // Nothing was missing: the places stand.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(gPlayers[order[static_cast<std::size_t>(p)]].place, p);
}

TEST_F(ClimbScreenTest, TheSameSeedPlaysTheSameEvent) {
  const Outcome first = Play();
  // The players' records outlive an event, so the same four are seated afresh before the second
  // run; otherwise it would not start from the same state as the first.
  SeatPlayers({2, 0, 5, 3}, 0);
  EXPECT_EQ(Play(), first);
  SetNetSeedOverride(12345u);
  SeatPlayers({2, 0, 5, 3}, 0);
  // Another seed has to give another game, or the equality above would prove little. Only the hash
  // is compared, since places and results could agree by chance.
  EXPECT_NE(Play().hash, first.hash);
}

TEST_F(ClimbScreenTest, TheViewsTheMemoryAndTheSoundDeviceDoNotChangeTheGame) {
  const Outcome reference = Play();
  struct Variant {
    const char* name;
    int playMode, lowMemory;
    bool soundOff;
  };
  // Each variant changes one setting against the reference, so a failure names the setting that
  // leaked into the game.
  for (const Variant v : {Variant{"two views", kPlayTwoLocal, 0, false}, Variant{"low memory", kPlayAlone, 1, false},
                          Variant{"no sound device", kPlayAlone, 0, true}}) {
    gPlayMode = v.playMode;
    gLowMemory = v.lowMemory;
    // The sound system may be null, and then this variant runs with the same settings as the
    // reference. Where it exists, it is switched on again after the run.
    if (v.soundOff && gSoundSystem) gSoundSystem->Enable(0);
    SeatPlayers({2, 0, 5, 3}, 0);
    EXPECT_EQ(Play(), reference) << v.name;
    if (v.soundOff && gSoundSystem) gSoundSystem->Enable(1);
    // Both settings are globals: they go back to their defaults here so that the next variant, and
    // any later test, starts from them.
    gPlayMode = kPlayAlone;
    gLowMemory = 0;
  }
}

TEST_F(ClimbScreenTest, TheEventEndsWhenThePeopleAreUpAndThenAllAreRankedByHeight) {
  // The second argument makes seat 0 a person and leaves the other three to the computer, so one
  // climber carried up is enough to end the event.
  SeatPlayers({2, 0, 5, 3}, 1);
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  Calm(s);
  // Exactly the placing height, not above it, and on board: the limit itself counts as up, and the
  // very next tick ends the event.
  Place(e.Climber(0), 128, kClimbPlacedHeight, 2);
  Place(e.Climber(1), 221, 500);
  Place(e.Climber(2), 419, 900);
  Place(e.Climber(3), 512, 300);
  EXPECT_EQ(s.Tick(), 1);
  EXPECT_EQ(gPlayers[0].place, 0);
  // The tick places only the climber that was carried up. End then ranks the rest by height: 900
  // is second, 500 third and 300 fourth.
  EXPECT_EQ(gPlayers[1].place, -1);
  e.End();
  EXPECT_EQ(gPlayers[0].place, 0);
  EXPECT_EQ(gPlayers[2].place, 1);
  EXPECT_EQ(gPlayers[1].place, 2);
  EXPECT_EQ(gPlayers[3].place, 3);
}

TEST_F(ClimbScreenTest, AnEventEndedEarlyIsRankedByHeightReplacingPlacesGiven) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  Place(e.Climber(0), 128, 700);
  Place(e.Climber(1), 221, 700);  // as high as slot 0: the lower slot first
  Place(e.Climber(2), 419, 1200);
  Place(e.Climber(3), 512, 100);
  // The lowest climber holds first place before the end. Since the other places are missing, End
  // ranks all four again by height, 1200, 700, 700 and 100, and this one drops to fourth.
  gPlayers[3].place = 0;
  e.End();
  EXPECT_EQ(gPlayers[2].place, 0);
  EXPECT_EQ(gPlayers[0].place, 1);
  EXPECT_EQ(gPlayers[1].place, 2);
  EXPECT_EQ(gPlayers[3].place, 3);
}

TEST_F(ClimbScreenTest, TheThirdCarriedUpEndsTheEventAndTheLastIsFourthWhereverItIs) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  Calm(s);
  // The first two stand 100 above the placing height, as if carried up earlier; the third is
  // exactly on it and is placed by the next tick.
  for (int k = 0; k < 3; ++k) Place(e.Climber(k), 128 + 100 * k, kClimbPlacedHeight + (k < 2 ? 100 : 0), 2);
  Place(e.Climber(3), 512, 400);
  // The two places and the count of places given must agree, because the next climber up gets the
  // count as its place, here 2.
  gPlayers[0].place = 0;
  gPlayers[1].place = 1;
  s.m_placesGiven = 2;
  EXPECT_EQ(s.Tick(), 1);
  EXPECT_EQ(gPlayers[2].place, 2);
  EXPECT_EQ(gPlayers[2].result, s.m_seconds);
  EXPECT_EQ(gPlayers[3].place, 3);
  // The fourth started at 400 and is still below 500, so its place came from the end of the event
  // and not from being lifted.
  EXPECT_LT(e.Climber(3).y, 500);
}

TEST_F(ClimbScreenTest, EveryCallerOnTheRoofIsFetchedInTurn) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  const int columns[3] = {128, 300, 500};
  for (int k = 0; k < 3; ++k) Place(e.Climber(k), columns[k], kClimbRoof);
  Place(e.Climber(3), 512, 200);
  std::vector<int> helicopters;
  std::vector<int> placed;
  // gap counts the ticks without a helicopter since the last one left: 0 while one is there, 1
  // after the first tick without. It is tested only from the second helicopter on.
  int gap = -1, r = 0;
  for (int i = 0; i < 3000 && r == 0; ++i) {
    const bool before = s.m_helicopter != nullptr;
    r = s.Tick();
    // A new helicopter is one that was not there before the tick. The second condition also
    // catches one already flying when the loop starts.
    if (s.m_helicopter && (!before || helicopters.empty())) {
      helicopters.push_back(s.m_helicopter->x);
      // The next one comes in the frame after the last has flown off.
      if (helicopters.size() > 1) {
        EXPECT_EQ(gap, 1);
      }
    }
    gap = s.m_helicopter ? 0 : gap + 1;
    for (int k = 0; k < 3; ++k)
      if (gPlayers[k].place >= 0 && std::find(placed.begin(), placed.end(), k) == placed.end()) {
        placed.push_back(k);
        EXPECT_EQ(gPlayers[k].result, s.m_seconds);
      }
  }
  EXPECT_EQ(r, 1);
  // The helicopter's x is 48 left of its caller: 128 gives 80, 300 gives 252 and 500 gives 452.
  // The order shows that the callers are served from slot 0 upwards.
  EXPECT_EQ(helicopters, (std::vector<int>{80, 252, 452}));
  EXPECT_EQ(placed, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gPlayers[3].place, 3);
}

TEST_F(ClimbScreenTest, TheClockShowsTheFirstSecondAtTheNineteenthPlayFrame) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  // The first second comes early: 18 ticks leave the clock at 0 and the 19th makes it 1. The next
  // takes a full 20 ticks, so the clock shows 2 at the 39th.
  for (int i = 0; i < 18; ++i) ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_seconds, 0);
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_seconds, 1);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_seconds, 2);
}

TEST_F(ClimbScreenTest, ASpawnDelayDrawnAsZeroCostsAFrameAndAnotherDraw) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  ASSERT_EQ(s.m_spawnDelay, 0);
  // The search repeats the generator's own step, unsigned wrap included, until a seed is found
  // whose next number is 0 modulo 100. Seeded with it, the tick draws a delay of 0; this relies on
  // the delay being the first number drawn in that tick.
  std::uint32_t seed = 0;
  while ((((seed * 214013u + 2531011u) >> 16) & 0x7fff) % 100 != 0) ++seed;
  SeedRandom(seed);
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_spawnDelay, 0);
  EXPECT_EQ(s.m_spawnCounter, 1);
  // A delay of 0 still means none has been drawn, so the second tick draws again while the counter
  // keeps rising.
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_spawnCounter, 2);
  EXPECT_GT(s.m_spawnDelay, 0);
}

TEST_F(ClimbScreenTest, ThingsLeaveDebrisByKindWhereTheyLand) {
  struct Case {
    int kind, y;
    bool landed;
    int debris;  // -1 none
  };
  // For a snowman the way it ends decides: landed on something it leaves debris 2, down at the
  // street debris 3. The other kinds here leave 0, 1 or nothing.
  for (const Case c :
       {Case{kKindSnowman, 500, true, 2}, Case{kKindSnowman, 45, false, 3}, Case{9, 38, false, 0},
        Case{kKindBrick, 38, false, 1}, Case{kKindMoney, 700, true, 1}, Case{kKindJuice, 38, false, -1}}) {
    // A new event for each case keeps the debris table empty, so whatever is left behind must
    // appear in slot 0.
    ClimbEvent e;
    CClimbScreen& s = *e.screen;
    ASSERT_TRUE(RunIntro(s));
    Calm(s);
    s.m_fallingObjects[9] =
        std::make_unique<CFallingObject>(c.kind, s.m_objectSprites[static_cast<std::size_t>(c.kind)].get());
    CFallingObject* o = s.m_fallingObjects[9].get();
    // The constructor is not given the screen, so the link is set by hand before the object is
    // updated.
    o->screen = &s;
    o->x = 300;
    o->y = c.y;
    o->landed = c.landed;
    ASSERT_EQ(s.Tick(), 0);
    EXPECT_EQ(s.m_fallingObjects[9], nullptr) << c.kind;
    const CClimbDebris* d = s.m_debris[0].get();
    if (c.debris < 0) {
      EXPECT_EQ(d, nullptr) << c.kind;
      continue;
    }
    ASSERT_NE(d, nullptr) << c.kind;
    EXPECT_EQ(d->type, c.debris) << c.kind << " at " << c.y;
    EXPECT_EQ(d->x, 300);
  }
}

TEST_F(ClimbScreenTest, FullDebrisTablesLeaveNoDebrisAndABrokenPotNeedsOneOfTheFirstFive) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_TRUE(RunIntro(s));
  Calm(s);
  // Fills the first slots with debris of type 0 and empties the rest. Both a brick and a broken
  // pot leave type 1, so new debris is easy to tell from the filling.
  const auto fill = [&](int slots) {
    for (int i = 0; i < kClimbDebrisSlots; ++i) {
      s.m_debris[static_cast<std::size_t>(i)] =
          i < slots ? std::make_unique<CClimbDebris>(0, 100, 100, s.m_debrisSprites[0].get()) : nullptr;
    }
  };
  // Appends a pot in the falling state close to the street, so that the next tick breaks it, and
  // returns its index. The count goes up with it.
  const auto brokenPot = [&] {
    auto& p = s.m_pots[static_cast<std::size_t>(s.m_potCount++)];
    p = std::make_unique<CFlowerPot>(300, 40, 0, s.m_potSprites.get());
    p->y = 35;
    p->state = 1;
    return s.m_potCount - 1;
  };
  fill(10);
  s.m_fallingObjects[9] = std::make_unique<CFallingObject>(kKindBrick, s.m_objectSprites[kKindBrick].get());
  s.m_fallingObjects[9]->landed = true;
  ASSERT_EQ(s.Tick(), 0);
  // The brick is removed even when its debris finds no slot; the ten old pieces stay as they are.
  EXPECT_EQ(s.m_fallingObjects[9], nullptr);
  for (const auto& d : s.m_debris) EXPECT_EQ(d->type, 0);

  // Slots from 5 on are free, yet the pot leaves nothing: it looks only at slots 0 to 4. With four
  // filled, further down, slot 4 takes the debris.
  fill(5);
  int pot = brokenPot();
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_pots[static_cast<std::size_t>(pot)], nullptr);
  EXPECT_EQ(s.m_debris[5], nullptr);

  fill(4);
  pot = brokenPot();
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_pots[static_cast<std::size_t>(pot)], nullptr);
  ASSERT_NE(s.m_debris[4], nullptr);
  EXPECT_EQ(s.m_debris[4]->type, 1);
}

TEST_F(ClimbScreenTest, APotDrawsOneNumberEveryFrameOnItsSillOrFalling) {
  ClimbEvent e;
  CFlowerPot pot(300, 1000, 0, e.screen->m_potSprites.get());
  for (const int state : {0, 1}) {
    pot.state = state;
    for (int i = 0; i < 5; ++i) {
      const std::uint32_t before = RandomState();
      pot.Update();
      // The expected state is exactly one step of the generator on, so both a missing draw and a
      // second one would fail. The pot is updated by itself, so nothing else draws in between.
      EXPECT_EQ(RandomState(), before * 214013u + 2531011u);
    }
  }
}

TEST_F(ClimbScreenTest, TheHelicopterComesDownHoversThirtyFramesAndClimbsAway) {
  ClimbEvent e;
  CHelicopter h(300, e.screen->m_copterSprites.get(), e.screen);
  EXPECT_EQ(h.x, 252);
  const int top = h.Ceiling();
  EXPECT_EQ(h.y, top);
  EXPECT_EQ(h.state, CHelicopter::kDescending);
  std::array<int, 4> frames{};
  for (int i = 0; i < 1000 && h.state != CHelicopter::kGone; ++i) {
    // The frame is counted under the state it starts in, so the update that changes the state
    // still belongs to the old one.
    ++frames[static_cast<std::size_t>(h.state)];
    h.Update();
  }
  EXPECT_EQ(h.state, CHelicopter::kGone);
  // It sinks 4 a frame until it is below 2551. From a top of 2951, 100 frames reach 2551, which is
  // not yet below, and the 101st ends the descent: 400 / 4 + 1.
  const int descent = (top - 2551) / 4 + 1;
  EXPECT_EQ(frames[CHelicopter::kDescending], descent);
  EXPECT_EQ(frames[CHelicopter::kHovering], 30);
  // The tops cancel out, leaving (4 x descent + 3) / 4, which is the descent again: the way up
  // takes as many frames as the way down.
  EXPECT_EQ(frames[CHelicopter::kClimbing], (top - (top - 4 * descent) + 3) / 4);
  // Tall enough that a passenger from the roof reaches 2700 on the way up.
  EXPECT_GE(2403 + 4 * frames[CHelicopter::kClimbing], kClimbPlacedHeight);
}

TEST_F(ClimbScreenTest, TheFacesFollowTheClimbers) {
  ClimbEvent e;
  CClimber& c = e.Climber(1);  // DEDIR: reference energy 60
  // Every case starts from the same idle climber with energy 40, no pill and no place; set then
  // changes only what the case is about.
  const auto face = [&](auto&& set) {
    Place(c, 300, 1000);
    c.multiplier = 1;
    gPlayers[1].place = -1;
    gPlayers[1].energy = 40;
    set();
    return ClimbingFaceExpression(1);
  };
  EXPECT_EQ(face([] {}), 5);
  // Against the reference of 60, energy 40 is two thirds and gives 5, 25 gives 4, 10 gives 1 and 1
  // gives 0.
  EXPECT_EQ(face([&] { gPlayers[1].energy = 25; }), 4);
  EXPECT_EQ(face([&] { gPlayers[1].energy = 10; }), 1);
  EXPECT_EQ(face([&] { gPlayers[1].energy = 1; }), 0);
  EXPECT_EQ(face([&] { c.knocked = 1; }), 3);
  EXPECT_EQ(face([&] { c.mode = kModeReaction; }), 3);
  EXPECT_EQ(face([&] { gPlayers[1].place = 0; }), 2);
  EXPECT_EQ(face([&] { c.mode = kModeCatching; }), 2);
  EXPECT_EQ(face([&] { c.multiplier = 2; }), 2);
  EXPECT_EQ(face([&] { c.mode = kModeLying; }), 1);
  // The same lying climber shows 1 at height 1000 but 0 on the street, so the height matters as
  // well as the mode.
  EXPECT_EQ(face([&] {
              c.mode = kModeLying;
              c.y = 0;
            }),
            0);
  e.End();
  // Once the event has ended, the face returns to the start expression whatever state the climber
  // was left in.
  EXPECT_EQ(ClimbingFaceExpression(1), kFaceStartExpression);
}

TEST_F(ClimbScreenTest, TwoPlayersAtOneMachineSeeTwoViewsWithADividerBetween) {
  gPlayMode = kPlayTwoLocal;
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_EQ(s.ViewCount(), 2);
  ASSERT_TRUE(RunIntro(s));
  Place(e.Climber(0), 128, 1000);
  Place(e.Climber(1), 520, 2000);
  ASSERT_EQ(s.Tick(), 0);
  const ClimbView& left = s.View(0);
  const ClimbView& right = s.View(1);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.width, 320);
  EXPECT_EQ(left.xoff, 0);  // 128 - 160 held at 0
  EXPECT_EQ(right.left, 320);
  EXPECT_EQ(right.xoff, 320);  // 520 - 160 held at 320
  EXPECT_EQ(right.camera, e.Climber(1).y + kClimbCameraAbove);
  const std::vector<std::uint8_t> pixels = testsupport::Pixels(*gBackDib);
  // Samples every 37th row down to 370. The three columns around the seam at 320 must be colour 0
  // in each, whatever the two views draw beside them.
  for (int y = 0; y < 400; y += 37)
    for (int x = 319; x <= 321; ++x) EXPECT_EQ(pixels[static_cast<std::size_t>(y * 640 + x)], 0) << x << "," << y;
  gPlayMode = kPlayAlone;
}

TEST_F(ClimbScreenTest, OneViewFollowsTheLocalClimberAndStopsAtTheRoof) {
  ClimbEvent e;
  CClimbScreen& s = *e.screen;
  ASSERT_EQ(s.ViewCount(), 1);
  ASSERT_TRUE(RunIntro(s));
  Place(e.Climber(0), 300, 1500);
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.View(0).width, 640);
  // A view of 640 already spans the full width, so there is nothing to scroll sideways, although
  // the climber is not in the middle.
  EXPECT_EQ(s.View(0).xoff, 0);
  EXPECT_EQ(s.View(0).camera, e.Climber(0).y + kClimbCameraAbove);
  // Carried 100 above the roof, the climber leaves the camera behind: it stays where it would be
  // for a climber standing on the roof.
  Place(e.Climber(0), 300, kClimbRoof + 100, 2);
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.View(0).camera, kClimbRoof + kClimbCameraAbove);
}

}  // namespace
