// Ruduride Vuzeva from loading to ranking, headless: the swimmer's strokes,
// limits, air and pumps, banks, throws and the finish glide; the creatures'
// attacks and the weapons that stop them; the set-up of pumps and scenery;
// the race clock, the end of the race and the final ranking; split views;
// and a whole race of four computer players the same from the same seed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "display/dddib.h"
#include "display/display.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimmer.h"
#include "events/race/swim/swimobjects.h"
#include "events/race/swim/swimsprites.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "screen/statehash.h"
#include "support/swim_fixture.h"
#include "../../../../bench/reference_swim.h"

namespace {

using testsupport::OpenSea;
using testsupport::SwimEvent;
using testsupport::SwimTest;

// Folds the screen's state and then the four player records into one number, so two races can be
// compared as a whole. The order of the calls is part of the result.
std::uint64_t Hash(const CSwimmingScreen& screen) {
  CStateHash h;
  screen.HashState(h);
  for (const PlayerRecord& r : gPlayers) HashPlayerRecord(h, r);
  return h.Value();
}

// Writes a seat's control record directly, with no keyboard involved. In these tests byte 0
// strokes right, byte 1 down, byte 3 up and byte 4 throws. A held byte stays held over later
// updates until it is cleared, so each test releases what it held.
void Hold(int slot, int byte, bool held) { gInputs[slot][byte] = held ? kInputHeldBit : 0; }

// Rules tested one object at a time: seat 0 takes its strokes from the control record, and most
// tests call Update, Attack or HitWall themselves instead of running whole frames.
class SwimRules : public SwimTest {
 protected:
  void SetUp() override {
    SwimTest::SetUp();
    SeatPlayers({2, 0, 5, 3}, 1);  // seat 0 a person
  }
};

// One stroke adds 1 to the speed up to the speed class. The classes run from 5 to 10, so fifteen
// frames are enough to reach the limit and to see that it holds.
TEST_F(SwimRules, StrokesBuildSpeedAndIdlenessWearsItDown) {
  SwimEvent e;
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[0];
  s.m_x = 3000;
  s.m_y = 5050;
  gPlayers[0].energy = 80;
  const int limit = s.m_data.speedClass;
  ASSERT_GE(limit, 5);
  for (int f = 0; f < 15; ++f) {
    Hold(0, 0, true);
    s.Update();
    EXPECT_EQ(s.m_vx, std::min(f + 1, limit)) << f;
  }
  Hold(0, 0, false);
  // Idle counts 1, 2, ... after the strokes: the speed drops at 9, 19, 29.
  std::vector<int> speeds;
  // Entry f holds the speed after idle count f + 1, so speeds[8] belongs to count 9, where the
  // first drop comes.
  for (int f = 0; f < 30; ++f) {
    s.Update();
    speeds.push_back(s.m_vx);
  }
  EXPECT_EQ(speeds[7], limit);
  EXPECT_EQ(speeds[8], limit - 1);  // idle count 9
  EXPECT_EQ(speeds[17], limit - 1);
  EXPECT_EQ(speeds[18], limit - 2);  // 19
  EXPECT_EQ(speeds[28], limit - 3);  // 29
}

// Compares the top speeds right and down under three conditions: little energy, no air, and plenty
// of both.
TEST_F(SwimRules, LimitsWithoutEnergyOrAir) {
  SwimEvent e;
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[0];
  s.m_x = 3000;
  s.m_y = 5050;
  // Energy and air are set again before every update, because swimming may change them and the
  // limit under test would shift. Twelve frames are more than the highest speed class of 10 needs.
  const auto maxSpeed = [&](int energy, int air) {
    s.m_vx = s.m_vy = 0;
    s.m_air = air;
    for (int f = 0; f < 12; ++f) {
      gPlayers[0].energy = energy;
      s.m_air = air;
      Hold(0, 0, true);
      Hold(0, 1, true);
      s.Update();
    }
    Hold(0, 0, false);
    Hold(0, 1, false);
    return std::pair{s.m_vx, s.m_vy};
  };
  EXPECT_EQ(maxSpeed(5, 40000), (std::pair{2, 1}));
  EXPECT_EQ(maxSpeed(80, 0), (std::pair{2, 2}));
  const auto full = maxSpeed(80, 40000);
  EXPECT_EQ(full.first, s.m_data.speedClass);
  // The downward limit has only two steps: classes up to 7 give 5, classes 8 to 10 give 6.
  EXPECT_EQ(full.second, s.m_data.speedClass > 7 ? 6 : 5);
}

// Sets the tick counter by hand to separate even from odd ticks, then follows one swimmer from
// swimming through floating to breathing at a pump.
TEST_F(SwimRules, AirGoesOnOddTicksAndComesBackAtAPump) {
  SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[0];
  s.m_x = 3000;
  s.m_y = 5050;
  s.m_state = kSwimSwimming;
  s.m_air = 40000;
  e.screen->m_tickCounter = 10;  // even: nothing used
  Hold(0, 0, true);
  s.Update();
  EXPECT_EQ(s.m_air, 40000);
  e.screen->m_tickCounter = 11;
  s.Update();
  EXPECT_EQ(s.m_air, 40000 - s.m_data.airUse);
  // Floating uses no air.
  Hold(0, 0, false);
  // Long idle counts go with the floating state set below. With small counts the swimmer would not
  // yet be at rest.
  s.m_idleX = s.m_idleY = 40;
  s.m_state = kSwimFloating;
  const int before = s.m_air;
  s.Update();
  EXPECT_EQ(s.m_air, before);
  // A pump where the swimmer floats: six idle frames, then breathing.
  e.screen->m_pumps.push_back(
      std::make_unique<CAirPump>(e.screen, e.screen->m_pumpSprites.get(), s.m_x + 6, s.m_y + 16));
  s.m_vx = s.m_vy = 0;
  // Counting starts from zero here. The 40 set above would otherwise bring on the breathing too
  // early.
  s.m_idleX = s.m_idleY = 0;
  int breathingAt = -1;
  for (int f = 0; f < 10 && breathingAt < 0; ++f) {
    s.Update();
    if (s.m_state == kSwimBreathing) breathingAt = f;
  }
  EXPECT_EQ(breathingAt, 6);  // after six idle frames
  // Read after the change to breathing, so the difference is exactly one update's refill, whatever
  // the change itself did.
  const int low = s.m_air;
  s.Update();
  EXPECT_EQ(s.m_air, low + s.m_data.airRefill);
}

// The direction depends on the signs of the two speeds, with negative y pointing up. Right and up
// gives 0, straight down 6, straight up 7, and no movement gives -1, which means no throw.
TEST_F(SwimRules, ThrowsByTheSpeedAndVidoCannotThrowStraight) {
  SwimEvent e;
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[0];
  struct Case {
    int vx, vy, d;
  };
  for (const Case c : {Case{1, -1, 0}, Case{1, 0, 1}, Case{1, 1, 2}, Case{-1, 1, 3}, Case{-1, 0, 4}, Case{-1, -1, 5},
                       Case{0, 1, 6}, Case{0, -1, 7}, Case{0, 0, -1}}) {
    s.m_vx = c.vx;
    s.m_vy = c.vy;
    EXPECT_EQ(s.GetThrowDirection(), c.d) << c.vx << "," << c.vy;
  }
  CSwimmer& vido = *e.screen->m_swimmers[2];
  ASSERT_EQ(gPlayers[2].character, 5);
  // Speed 0, 3 is straight down, direction 6 for the swimmer of seat 0, but character 5 gets none.
  vido.m_vx = 0;
  vido.m_vy = 3;
  EXPECT_EQ(vido.GetThrowDirection(), -1);

  s.m_x = 3000;
  s.m_y = 5050;
  // From rest there is no throw direction, so the weapon can only leave because the upward stroke
  // in the same update counts first.
  s.m_vx = s.m_vy = 0;
  gPlayers[0].weapons = 2;
  Hold(0, 3, true);  // up: direction 7
  Hold(0, 4, true);
  s.Update();
  EXPECT_EQ(gPlayers[0].weapons, 1);
  EXPECT_EQ(s.m_cooldown, 15);
  const CSwimmingWeapon* w = e.screen->m_weapons[0].get();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_vy, -21);
  EXPECT_EQ(w->m_frame, 1);  // direction 0's frames
  // The throw key is still held here. The cooldown of 15 keeps the second weapon in hand.
  s.Update();
  EXPECT_EQ(gPlayers[0].weapons, 1);  // cooling down
  Hold(0, 3, false);
  Hold(0, 4, false);
}

// Shark and eel lie on the same spot, so a weapon that reaches one reaches both, and the test can
// tell that just one of them is stopped.
TEST_F(SwimRules, AWeaponStopsTheFirstCreatureItHitsAndEndsOnLand) {
  SwimEvent e;
  OpenSea(*e.screen);
  auto* shark = new CSeaCreature(e.screen->m_sharkSprites.get(), 5000, 5000);
  shark->m_screen = e.screen;
  // The screen owns the creature from here on. The weapons below are never handed over, so the
  // test deletes them itself.
  e.screen->m_sharks[0].reset(shark);
  auto* eel = new CEel(e.screen->m_eelSprites.get(), 5000, 5000);
  eel->m_screen = e.screen;
  e.screen->m_eels[0].reset(eel);
  // Thrown right from left of the shark's box, at its height.
  auto* w = new CSwimmingWeapon(e.screen, shark->m_x - shark->m_halfWidth, shark->m_y, 1, 0);
  // Update returns false once the weapon is spent, here in the very frame of the hit.
  EXPECT_TRUE(w->Update() == false);  // x moved by 21 into the box (left 20)
  EXPECT_EQ(shark->m_cooldown, 100);
  EXPECT_EQ(shark->m_starCounter, 8);
  EXPECT_GE(shark->m_starFrame, 1);
  EXPECT_LE(shark->m_starFrame, 11);
  EXPECT_EQ(eel->m_cooldown, 0);  // only the first creature counts
  delete w;
  // Flying on through open water, dying where the water ends.
  e.screen->World().course.Set(50, 31, kTileLand);
  // The land set above is row 50, column 31, which covers x 3100 to 3199 at this weapon's height.
  // At 21 a frame from 3000 it passes 3021, 3042, 3063 and 3084, and ends at 3105.
  auto* far = new CSwimmingWeapon(e.screen, 3000, 5050, 1, 0);
  int frames = 0;
  // The count of 100 only keeps a weapon that never ends from hanging the test. Frames 6 to 10 are
  // the pictures for direction 1.
  while (far->Update() && frames < 100) {
    ++frames;
    EXPECT_GE(far->m_frame, 6);
    EXPECT_LT(far->m_frame, 11);
  }
  EXPECT_EQ(far->m_x / 100, 31);
  delete far;
}

// Runs the same attack with each kind of creature, then checks the energy formula at a lower
// endurance and the length of an eel's shock.
TEST_F(SwimRules, CreatureAttacksTakeEnergyByEnduranceAndStun) {
  SwimEvent e;
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[1];
  s.m_x = 5000;
  s.m_y = 5000;
  s.FillHistory();
  struct Case {
    int kind;
    int stun;
    int state;
  };
  for (const Case c : {Case{kCreatureShark, 3, kSwimSwimming}, Case{kCreatureEel, -1, kSwimShocked},
                       Case{kCreatureJellyfish, -2, kSwimStung}}) {
    CSeaCreature* creature = c.kind == kCreatureShark ? new CSeaCreature(e.screen->m_sharkSprites.get(), 5000, 5000)
                             : c.kind == kCreatureEel
                                 ? static_cast<CSeaCreature*>(new CEel(e.screen->m_eelSprites.get(), 5000, 5000))
                                 : new CJellyfish(e.screen->m_jellySprites.get(), 5000, 5000);
    creature->m_screen = e.screen;
    EXPECT_EQ(creature->m_state, kCreatureSwimLeft);
    EXPECT_LT(creature->m_vx, 0);
    // Cleared for each creature, since the stun left by the one before would make the next attack
    // return -1.
    s.m_stun = 0;
    s.m_state = kSwimSwimming;
    // The loss is 0.2 for each point of endurance below 100, plus a half. At 100 only the half is
    // left, and 50 - 0.5 = 49.5 comes out as 49.
    gPlayers[1].endurance = 100;
    gPlayers[1].energy = 50;
    // Attack is called without Update, so the distance to seat 1 is filled in by hand.
    creature->m_distance[1] = 0;
    ASSERT_EQ(creature->Attack(1), 1) << c.kind;
    EXPECT_EQ(gPlayers[1].energy, 49) << c.kind;  // only the half point
    EXPECT_EQ(s.m_stun, c.stun);
    EXPECT_EQ(s.m_state, c.state);
    EXPECT_EQ(s.m_idleX, 25);
    EXPECT_EQ(creature->m_state, kCreatureAttackLeft);
    // A stunned swimmer is not attacked again.
    creature->m_state = kCreatureSwimLeft;
    // The creature was put back to plain swimming first, so the refusal comes from the swimmer's
    // stun and not from the creature's own attacking state.
    EXPECT_EQ(creature->Attack(1), -1);
    delete creature;
  }
  // Endurance 50, factor 0.2: 10.5 off.
  auto* shark = new CSeaCreature(e.screen->m_sharkSprites.get(), 5000, 5000);
  shark->m_screen = e.screen;
  s.m_stun = 0;
  gPlayers[1].endurance = 50;
  gPlayers[1].energy = 50;
  shark->m_distance[1] = 10;
  ASSERT_EQ(shark->Attack(1), 1);
  // (100 - 50) * 0.2 + 0.5 = 10.5, and 50 - 10.5 = 39.5 comes out as 39.
  EXPECT_EQ(gPlayers[1].energy, 39);
  delete shark;
  // An eel's shock stops the swimmer 20 frames.
  s.m_stun = -1;
  int stopped = 0;
  for (int f = 0; f < 40; ++f) {
    const int x = s.m_x;
    // The speed is forced up every turn, so a turn without movement can only come from the stun.
    // The other 19 of the 40 turns must move the swimmer.
    s.m_vx = 3;
    s.Update();
    if (s.m_x == x) ++stopped;
  }
  EXPECT_EQ(stopped, 21);  // the turn that starts the stun, then 20
}

// A shark takes no target while the swimmer breathes, while it is cooling down itself, or when two
// sharks are already after that swimmer. With all three removed it does.
TEST_F(SwimRules, CreaturesLeaveBreathingSwimmersAndCrowdsAlone) {
  SwimEvent e;
  OpenSea(*e.screen);
  for (const auto& s : e.screen->m_swimmers) {
    // Everyone is sent far away first, so seat 0 is the only swimmer the shark could choose.
    s->m_x = 200;
    s->m_y = 200;
    s->FillHistory();
  }
  CSwimmer& s = *e.screen->m_swimmers[0];
  s.m_x = 5100;
  s.m_y = 5000;
  s.FillHistory();
  auto* shark = new CSeaCreature(e.screen->m_sharkSprites.get(), 5200, 5000);
  shark->m_screen = e.screen;
  e.screen->m_sharks[0].reset(shark);
  s.m_state = kSwimBreathing;
  shark->Update();
  EXPECT_EQ(shark->m_target, -1);
  s.m_state = kSwimSwimming;
  // The swimmer is a valid target again, so now only the shark's cooldown can hold it back.
  shark->m_cooldown = 5;
  shark->Update();
  EXPECT_EQ(shark->m_target, -1);
  shark->m_cooldown = 0;
  // Two sharks already on it: a third drops it.
  s.m_targetedBy = {2, 0, 0};
  shark->Update();
  EXPECT_EQ(shark->m_target, -1);
  s.m_targetedBy = {0, 0, 0};
  shark->m_state = kCreatureSwimLeft;
  shark->Update();
  EXPECT_EQ(shark->m_target, 0);
  // Taking a target also raises the swimmer's count for sharks, the same count that turned the
  // shark away at 2.
  EXPECT_EQ(s.m_targetedBy[0], 1);
}

// The resting point is 10128 - 64 * place, overshot by at most 10: place 0 rests past 10128, place
// 2 past 10000, and -1, not yet placed, past 10192. Different places therefore rest 64 apart.
TEST_F(SwimRules, FinishersGlideToRestByTheirPlace) {
  SwimEvent e;
  OpenSea(*e.screen);
  CSwimmer& s = *e.screen->m_swimmers[1];
  for (const int place : {0, 2, -1}) {
    gPlayers[1].place = place;
    s.m_x = 9990;
    s.m_vx = 5;
    for (int f = 0; f < 40; ++f) s.Update();
    EXPECT_EQ(s.m_vx, 0);
    EXPECT_EQ(s.m_state, kSwimFloating);
    EXPECT_GT(s.m_x, 10128 - 64 * place) << place;
    EXPECT_LE(s.m_x, 10128 - 64 * place + 10) << place;
  }
}

// Seat 1 leads by distance. The other three are level at 5000, where seat 0 has the least air, and
// seats 2 and 3 fall to the seat order. Compared by raw air, seat 3 would pass seat 2 by its extra
// 100.
TEST_F(SwimRules, RankingGoesByDistanceThenAirThenSeat) {
  SwimEvent e;
  auto& sw = e.screen->m_swimmers;
  sw[0]->m_x = 5000;
  sw[0]->m_air = 10000;
  sw[1]->m_x = 7000;
  sw[2]->m_x = 5000;
  sw[2]->m_air = 30000;
  sw[3]->m_x = 5000;
  sw[3]->m_air = 30100;  // the same share as seat 2
  e.screen->RankPlayers();
  EXPECT_EQ(gPlayers[1].place, 0);
  EXPECT_EQ(gPlayers[2].place, 1);
  EXPECT_EQ(gPlayers[3].place, 2);
  EXPECT_EQ(gPlayers[0].place, 3);
}

TEST_F(SwimRules, PumpsAndDecorationsKeepTheirPlaces) {
  for (const std::uint32_t seed : {5u, 6u, 7u}) {
    // Set before the event is built, because the pumps and scenery are already in place when its
    // construction ends.
    SetNetSeedOverride(seed);
    SwimEvent e;
    ASSERT_FALSE(e.screen->m_pumps.empty());
    const CAirPump* last = nullptr;
    for (const auto& held : e.screen->m_pumps) {
      const CAirPump* p = held.get();
      EXPECT_GE(p->m_x / 100, 6);
      EXPECT_EQ(p->m_x % 100, 50);
      // A pump stands at 60 within its cell: y 1260 is in row 12, and 1260 + 40 = 1300.
      EXPECT_EQ((p->m_y + 40) % 100, 0);
      if (last) {
        // Pumps that follow each other in the list are at least five rows further down or more
        // than seven columns apart.
        EXPECT_TRUE(p->m_y / 100 >= last->m_y / 100 + 6 - 1 || std::abs(p->m_x / 100 - last->m_x / 100) > 7);
      }
      last = p;
    }
    for (const CSwimmingScenery* s = e.screen->m_scenery.get(); s; s = s->m_next.get()) {
      EXPECT_GE(s->m_x / 100, 6) << s->m_type;
      EXPECT_GE(s->m_type, 1);
      EXPECT_LE(s->m_type, 16);
    }
    // Neighbouring weeds run the same twelve frames four apart.
    for (const CSwimmingScenery* s = e.screen->m_scenery.get(); s; s = s->m_next.get()) {
      if (s->m_type != 16 || !s->m_next || s->m_next->m_type != 15) continue;
      const CSwimmingScenery* n = s->m_next.get();
      CSwimmingScenery a(s->m_screen, s->m_sprites, s->m_x, s->m_y, s->m_type),
          b(n->m_screen, n->m_sprites, n->m_x, n->m_y, n->m_type);
      // The phase is set on copies made from the weeds' fields, so the screen's own scenery is
      // left as it was.
      a.SetPhase(3);
      b.SetPhase(3);
      // Adding 12 keeps the remainder from going negative: frames 10 and 6 give -4 + 12 = 8, which
      // is four frames behind in a cycle of twelve.
      EXPECT_EQ((b.m_frame - a.m_frame + 12) % 12, 8);  // weed 15 was added after 16: its head is 15
    }
  }
  // The override is global and would fix the seed of every later test.
  SetNetSeedOverride(std::nullopt);
}

// No seat is a person, so the race needs no input and must end by itself within its frame limit.
TEST_F(SwimTest, TheClockCountsWholeSecondsAndTheRaceEnds) {
  SeatPlayers({2, 0, 5, 3}, 0);
  SetNetSeedOverride(41u);
  SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  std::vector<std::pair<unsigned, unsigned>> shown;
  for (int f = 0; f < 41; ++f) {
    ASSERT_EQ(e.screen->Tick(), 0);
    plat::AdvanceFakeClock(10);
    shown.emplace_back(e.screen->TickCounter(), e.screen->World().time);
  }
  for (const auto& [tick, secs] : shown)
    if (tick >= 2) {
      // Rounds up to whole seconds of 20 ticks: tick 20 gives 39 / 20 = 1, tick 21 gives 40 / 20 =
      // 2.
      EXPECT_EQ(secs, (tick + 19) / 20) << tick;
    }
  int ticks = 0;
  EXPECT_EQ(e.Run(int(kSwimRaceFrames) + 10, &ticks), 1);
  std::set<int> places;
  for (const PlayerRecord& r : gPlayers) places.insert(r.place);
  // Taken before End, whose final ranking may still change the places. The second race is hashed
  // at the same point.
  const std::uint64_t first = Hash(*e.screen);
  e.End();
  std::set<int> ranked;
  for (const PlayerRecord& r : gPlayers) ranked.insert(r.place);
  EXPECT_EQ(ranked, (std::set<int>{0, 1, 2, 3}));

  // The same seed, the same race.
  SeatPlayers({2, 0, 5, 3}, 0);
  // The seed override is still in force, and the players were seated afresh because the first race
  // wrote into their records.
  SwimEvent again;
  ASSERT_TRUE(again.PastIntro());
  for (int f = 0; f < 41; ++f) {
    again.screen->Tick();
    plat::AdvanceFakeClock(10);
  }
  EXPECT_EQ(again.Run(int(kSwimRaceFrames) + 10), 1);
  EXPECT_EQ(Hash(*again.screen), first);
  SetNetSeedOverride(std::nullopt);
}

// Seats 0, 2 and 3 past the line in one frame; seat 1 far behind.
void ThreeCross(SwimEvent& e) {
  // The course is 100 columns of 100 units, so 10010 lies just beyond the finish at 10000.
  OpenSea(*e.screen);
  auto& sw = e.screen->m_swimmers;
  for (int slot = 0; slot < 4; ++slot) {
    CSwimmer& s = *sw[static_cast<std::size_t>(slot)];
    s.m_x = slot == 1 ? 5000 : 10010;
    s.m_y = 5050;
    s.FillHistory();
  }
}

// Runs twice, with the fourth swimmer left behind and with it crossing during the cheer. It takes
// place 3 both times, but by different ways.
TEST_F(SwimTest, ThreeFinishersAndTheCheerEndTheRaceAndTheFourthTakesPlaceThree) {
  for (const bool fourthCrosses : {false, true}) {
    SwimEvent e;
    ASSERT_TRUE(e.PastIntro());
    // Sixty frames bring the clock above zero, so a finisher's result can be told from the 0 of
    // someone who never arrived.
    for (int f = 0; f < 60; ++f) ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
    ThreeCross(e);
    // Read before the frame that places the three, since that is the time their results are
    // compared with.
    const unsigned shown = e.screen->World().time;
    ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
    EXPECT_EQ(gPlayers[0].place, 0);
    EXPECT_EQ(gPlayers[2].place, 1);
    EXPECT_EQ(gPlayers[3].place, 2);
    EXPECT_EQ(gPlayers[1].place, -1);
    for (const int slot : {0, 2, 3}) EXPECT_EQ(gPlayers[slot].result, static_cast<int>(shown));
    ASSERT_TRUE(e.screen->IsPlaying(kSwimSoundCheer));
    if (fourthCrosses) {
      e.screen->m_swimmers[1]->m_x = 10010;
      ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
      EXPECT_EQ(gPlayers[1].place, 3);  // by the finish rule, while the cheer plays
      EXPECT_GT(gPlayers[1].result, 0);
    }
    // The race goes on while the cheer plays and ends when it stops.
    int cheering = 0, result = 0;
    // A frame returns 0 as long as the race goes on. The limit of 2000 stops the loop if the cheer
    // never ends.
    while ((result = testsupport::TickFrame(*e.screen)) == 0 && cheering < 2000) {
      EXPECT_TRUE(e.screen->IsPlaying(kSwimSoundCheer));
      ++cheering;
    }
    EXPECT_EQ(result, 1);
    EXPECT_GT(cheering, 5);
    EXPECT_FALSE(e.screen->IsPlaying(kSwimSoundCheer));
    EXPECT_EQ(gPlayers[1].place, 3) << fourthCrosses;
    // The place is 3 either way, so only the result shows whether the fourth swimmer crossed the
    // line.
    EXPECT_EQ(gPlayers[1].result > 0, fourthCrosses);
    std::set<int> places;
    for (const PlayerRecord& r : gPlayers) places.insert(r.place);
    EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  }
}

TEST_F(SwimTest, APersonWhoDidNotFinishTakesPlaceThree) {
  // The play mode is global. It is put back after the inner block, when the event is already gone.
  gPlayMode = kPlayTwoLocal;
  SeatPlayers({2, 0, 5, 3}, 2);
  {
    SwimEvent e;
    ASSERT_TRUE(e.PastIntro());
    ThreeCross(e);  // the person of seat 0 among them
    EXPECT_EQ(e.Run(2000), 1);
    EXPECT_EQ(gPlayers[0].place, 0);
    EXPECT_EQ(gPlayers[1].place, 3);
    EXPECT_EQ(gPlayers[1].result, 0);
    e.End();
    // The final ranking leaves the place as it was, and the swimmer keeps the result 0 because it
    // never finished.
    EXPECT_EQ(gPlayers[1].place, 3);
  }
  gPlayMode = kPlayAlone;
}

TEST_F(SwimRules, ASwimmerSlidesAlongABankAndBumpsIntoOneHeadOn) {
  SwimEvent e;
  OpenSea(*e.screen);
  // Row 20, y 2000 to 2099, becomes the bank with land below it, while the rows above stay water.
  for (int r = 20; r < gCourseSize; ++r)
    for (int c = 0; c < gCourseSize; ++c) e.screen->World().course.Set(r, c, r == 20 ? kTileLowerBank : kTileLand);
  CSwimmer& s = *e.screen->m_swimmers[0];
  gPlayers[0].energy = 80;
  // Down and right into the lower bank: the way down ends, the way right
  // goes on.
  s.m_x = 3050;
  s.m_y = 1960;
  s.FillHistory();
  s.m_vx = s.m_vy = 0;
  int lowest = 0;
  for (int f = 0; f < 40; ++f) {
    Hold(0, 0, true);
    Hold(0, 1, true);
    s.Update();
    EXPECT_EQ(s.m_bump, 0) << f;
    // y grows downwards, so the largest value is the lowest point reached.
    lowest = std::max(lowest, s.m_y);
  }
  Hold(0, 0, false);
  Hold(0, 1, false);
  EXPECT_LT(lowest, 2100);  // never through the bank
  EXPECT_GT(s.m_x, 3050 + 100);
  EXPECT_EQ(s.m_vy, 0);
  EXPECT_GT(s.m_vx, 0);
  // Straight down into it: a bump that stops it.
  s.m_x = 3050;
  s.m_y = 2010;
  s.m_vx = s.m_dx = 0;
  s.m_vy = 3;
  s.m_dy = 1;
  s.m_bump = 0;
  // Called directly with the tile code. The direction signs are set along with the speeds because
  // no Update runs to work them out.
  s.HitWall(kTileLowerBank);
  EXPECT_EQ(s.m_bump, 1);
  EXPECT_EQ(s.m_state, kSwimBumped);
  EXPECT_EQ(s.m_vy, 0);
  EXPECT_EQ(s.m_idleX + s.m_idleY, 0);
  // The outer cells of a corner piece let go a swimmer that moves straight
  // away from them.
  struct Away {
    int code, vx, vy;
  };
  // Codes 11 and 14 let go a swimmer moving up, 10 and 17 left, 12 and 19 right, 15 and 18 down.
  for (const Away a : {Away{11, 0, -2}, Away{14, 0, -2}, Away{10, -2, 0}, Away{17, -2, 0}, Away{12, 2, 0},
                       Away{19, 2, 0}, Away{15, 0, 2}, Away{18, 0, 2}}) {
    s.m_bump = 0;
    s.m_vx = a.vx;
    s.m_vy = a.vy;
    s.m_dx = Sign(a.vx);
    s.m_dy = Sign(a.vy);
    s.HitWall(a.code);
    EXPECT_EQ(s.m_bump, 0) << a.code;
    // One of the two speeds is 0 in each row, so comparing the sums is enough to show that the
    // speed was kept.
    EXPECT_EQ(s.m_vx + s.m_vy, a.vx + a.vy) << a.code;
  }
  // Moving any other way against them is a bump, with no sliding.
  s.m_vx = 2;
  s.m_vy = -2;
  s.HitWall(11);
  EXPECT_EQ(s.m_bump, 1);
  EXPECT_EQ(s.m_vx, 0);
}

TEST_F(SwimTest, TheClockRunsWithoutAnythingDrawnAndTheDebugLinesShowTheStateByte) {
  SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_STREQ(e.screen->m_debugLines[5].Text(), "Player Data 0: 1");  // the title was skipped
  EXPECT_STREQ(e.screen->m_debugLines[6].Text(), "Player Data 1: 1");
  // With no back buffer the frames have nothing to draw on, yet the seconds must still follow the
  // tick counter. The pointer is put back afterwards for the code that draws.
  CDDDib* back = gBackDib;
  gBackDib = nullptr;
  for (int f = 0; f < 45; ++f) {
    ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
    EXPECT_EQ(e.screen->World().time, (e.screen->TickCounter() + 19) / 20) << e.screen->TickCounter();
  }
  gBackDib = back;
  EXPECT_GE(e.screen->World().time, 3u);
}

// The only person crosses while the computer players are still under way. The race ends at once,
// and the place is given by End and not by the crossing.
TEST_F(SwimRules, APersonFinishingAloneEndsTheRace) {
  SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  CSwimmer& s = *e.screen->m_swimmers[0];
  gPlayers[0].place = -1;
  // Five units short of the line at speed 8, so the crossing falls well within the five frames
  // allowed.
  s.m_x = 9995;
  s.m_y = e.screen->m_goalRow * 100 + 50;
  s.FillHistory();
  s.m_vx = 8;
  int result = 0;
  for (int f = 0; f < 5 && result == 0; ++f) {
    Hold(0, 0, true);
    result = e.screen->Tick();
    plat::AdvanceFakeClock(10);
  }
  Hold(0, 0, false);
  EXPECT_EQ(result, 1);
  EXPECT_LT(gPlayers[0].place, 0);  // left to the final ranking
  e.End();
  EXPECT_EQ(gPlayers[0].place, 0);
}

// Down and up between two frames: the record of the frame that reads the
// key has it held, which is what the swimmer steers by.
TEST_F(SwimTest, AKeyTappedBetweenTwoFramesSteersThePersonsSwimmer) {
  SeatPlayers({2, 0, 5, 3}, 1);
  // Without the binding the recorded arrow key would not reach seat 0's control record.
  BindPlayerControls(NetPlayerControls(0), 0);
  SwimEvent e;
  ASSERT_TRUE(e.PastIntro());
  const CSwimmer& s = *e.screen->m_swimmers[0];
  for (int f = 0; f < 12; ++f) ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  const int idle = s.m_idleX;
  // The idle count must be high before the tap, or its restart could not be seen two frames later.
  ASSERT_GE(idle, 10);
  RecordKeyDown(plat::VK_RIGHT, false);
  RecordKeyUp(plat::VK_RIGHT);
  ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_EQ(gInputs[0][kInputRight], 0x81);
  // The tap counts for one frame only, and the next record is empty again.
  ASSERT_EQ(testsupport::TickFrame(*e.screen), 0);
  EXPECT_EQ(gInputs[0][kInputRight], 0);
  EXPECT_LT(s.m_idleX, idle);
}

TEST_F(SwimTest, TwoPeopleSplitTheScreen) {
  gPlayMode = kPlayTwoLocal;
  SeatPlayers({2, 0, 5, 3}, 2);
  {
    SwimEvent e;
    EXPECT_EQ(e.screen->m_viewWidth, 320);
    EXPECT_EQ(e.screen->ViewCount(), 2);
    ASSERT_TRUE(e.PastIntro());
    for (int f = 0; f < 30; ++f) ASSERT_EQ(e.screen->Tick(), 0);
    EXPECT_EQ(e.screen->View(1).screenX, 320);
    const CSwimmer& second = *e.screen->m_swimmers[static_cast<std::size_t>(e.screen->LocalSlot(1))];
    // The camera keeps the swimmer in the middle of its own view: 160 is half the view width of
    // 320.
    EXPECT_EQ(e.screen->View(1).cameraX, second.m_x - 160);
  }
  gPlayMode = kPlayAlone;
}

// The checks come in order of rank: stun, then breathing, then air, then energy. Each step clears
// the condition before it so that the next can show.
TEST_F(SwimTest, FacesFollowTheSwimmers) {
  SwimEvent e;
  CSwimmer& s = *e.screen->m_swimmers[0];
  s.m_stun = 5;
  EXPECT_EQ(SwimmingFaceExpression(0), 3);
  s.m_stun = 0;
  s.m_state = kSwimBreathing;
  EXPECT_EQ(SwimmingFaceExpression(0), 2);
  s.m_state = kSwimSwimming;
  s.m_air = 0;
  EXPECT_EQ(SwimmingFaceExpression(0), 0);
  s.m_air = 40;
  EXPECT_EQ(SwimmingFaceExpression(0), 1);
  s.m_air = 30000;
  gPlayers[0].energy = s.m_data.maxEnergy;
  EXPECT_EQ(SwimmingFaceExpression(0), 5);
  gPlayers[0].energy = 0;
  EXPECT_EQ(SwimmingFaceExpression(0), 4);
}

TEST(SwimWaterRowTest, MatchesTheSimpleFormForEveryShiftAndWidth) {
  std::vector<std::uint8_t> from(300);
  // The step of 7 is odd, so the bytes repeat only after 256 entries, and a byte copied from the
  // wrong place shows up.
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 7 + 1);
  for (const int width : {1, 7, 37, 99, 100, 150, 300})
    for (const int shift : {0, 1, 2, 4, 36, 99, 100, 101, 250, 1000})
      for (const int n : {0, 1, 15, 100}) {
        // At most 100 bytes are written, so the last one must keep its 0xEE, and with n = 0 all of
        // them must. Widths below n make the row wrap, and shifts reach beyond the width.
        std::vector<std::uint8_t> got(101, 0xEE), want(101, 0xEE);
        SwimWaterRow(got.data(), from.data(), n, shift, width);
        ref::SwimWaterRow(want.data(), from.data(), n, shift, width);
        EXPECT_EQ(got, want) << width << " " << shift << " " << n;
      }
}

}  // namespace
