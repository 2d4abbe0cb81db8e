// Ruduride Vuzeva's computer swimmers and sea creatures on small hand-made
// courses: the wall turner, the route through a run that lies over open
// water, the way along a run, pumps, the slot that never takes the vertical
// shortcut; how a creature swims on, stops at a bank and turns at the edge.
#include <gtest/gtest.h>

#include <vector>

#include "base/random.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimmer.h"
#include "events/race/swim/swimobjects.h"
#include "input/controls.h"
#include "support/swim_fixture.h"

namespace {

using testsupport::OpenSea;
using testsupport::SwimEvent;
using testsupport::SwimTest;

enum Stroke { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };

// Seeds the generator so that its next RandomFloat is below limit, or not.
void NextDraw(bool below, double limit) {
  for (std::uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    if ((RandomFloat() < limit) == below) {
      SeedRandom(seed);
      return;
    }
  }
}

struct Rect {
  int row0, row1, column0, column1;  // inclusive
};

void Fill(CSwimCourseMap& course, const Rect& r, std::uint8_t code) {
  for (int row = r.row0; row <= r.row1; ++row)
    for (int column = r.column0; column <= r.column1; ++column) course.Set(row, column, code);
}

CSwimCourseMap& Course(SwimEvent& e) { return e.screen->World().course; }

void AllLand(CSwimCourseMap& course) { Fill(course, {0, gCourseSize - 1, 0, gCourseSize - 1}, kTileLand); }

bool Held(int slot, int stroke) { return gInputs[slot].Held(stroke); }

// A computer swimmer of slot 1 at (x, y) with velocity (vx, vy), the others
// far off.
CSwimmer& Place(SwimEvent& e, int slot, int x, int y, int vx, int vy) {
  for (const auto& s : e.screen->m_swimmers) {
    s->m_x = 200;
    s->m_y = 200;
    s->FillHistory();
  }
  CSwimmer& s = *e.screen->m_swimmers[static_cast<std::size_t>(slot)];
  s.m_x = x;
  s.m_y = y;
  s.FillHistory();
  s.m_vx = vx;
  s.m_vy = vy;
  s.m_state = kSwimSwimming;
  s.m_stun = 0;
  s.m_air = kSwimFullAir;
  gInputs[slot].Clear();
  return s;
}

TEST_F(SwimTest, TheWallTurnerLooksAlongTheWallThatStoppedTheSwimmer) {
  SwimEvent e;
  OpenSea(*e.screen);
  ASSERT_EQ(e.screen->m_swimmers[1]->m_halfWidth, 36);
  ASSERT_EQ(e.screen->m_swimmers[1]->m_halfHeight, 24);
  struct Case {
    const char* what;
    std::vector<Rect> water;
    int x, y, vx, vy;
    int expected;
  };
  const Case cases[] = {
      // A channel along rows 20 and 21 meets the bank at column 30, where
      // the lane of column 29 goes on up to row 18 and the wall opens there.
      {"right, opening above", {{20, 21, 10, 29}, {18, 21, 28, 29}, {18, 18, 30, 35}}, 2970, 2050, 3, 0, 3},
      // ... or goes on down to rows 22 and 23, where the wall opens: the
      // swimmer's own column holds water above it, but that is no way on.
      {"right, opening below", {{20, 21, 10, 29}, {20, 23, 28, 29}, {22, 23, 30, 35}}, 2970, 2050, 3, 0, 1},
      {"left, opening below", {{20, 21, 10, 29}, {20, 23, 10, 11}, {22, 23, 4, 9}}, 1030, 2050, -3, 0, 1},
      // A channel down columns 20 and 21 meets the floor at row 15; the lane
      // of row 14 goes on to the right, where the floor opens at column 24.
      {"down, opening right", {{10, 14, 20, 21}, {13, 14, 22, 25}, {15, 16, 24, 25}}, 2050, 1480, 0, 3, 0},
      {"up, opening right", {{10, 14, 20, 21}, {10, 11, 22, 25}, {8, 9, 24, 25}}, 2050, 1020, 0, -3, 0},
      {"right, dead end", {{20, 21, 10, 29}}, 2970, 2050, 3, 0, -1},
  };
  for (const Case& c : cases) {
    AllLand(Course(e));
    for (const Rect& r : c.water) Fill(Course(e), r, kTilePlainWater);
    CSwimmer& s = Place(e, 1, c.x, c.y, c.vx, c.vy);
    NextDraw(true, c.vx != 0 ? 0.5 : 0.3);
    EXPECT_EQ(s.ComputerSteer(), c.expected) << c.what;
    // The blocked velocity is gone either way.
    EXPECT_EQ(c.vx != 0 ? s.m_vx : s.m_vy, 0) << c.what;
  }
}

// The route comes down column 20 into row 11, whose run it leaves again at
// column 35; under the run lies a pool the route never enters.
void RunOverAPool(CSwimCourseMap& course) {
  AllLand(course);
  Fill(course, {10, 10, 10, 40}, kTileRoute);
  course.Set(10, 20, kTileRouteDown);
  Fill(course, {11, 11, 10, 40}, kTileRoute);
  course.Set(11, 35, kTileRouteDown);
  Fill(course, {12, 20, 10, 25}, kTilePlainWater);
  Fill(course, {12, 20, 35, 36}, kTileRoute);
  for (int row = 12; row <= 20; ++row) course.Set(row, 35, kTileRouteDown);
}

TEST_F(SwimTest, AComputerSwimmerStopsInTheRunBelowAnExitAndFollowsItToTheNext) {
  SwimEvent e;
  OpenSea(*e.screen);
  for (const int slot : {1, 3}) {
    RunOverAPool(Course(e));
    CSwimmer& s = Place(e, slot, 2050, 1040, 0, 4);
    bool down = false;
    for (int f = 0; f < 600 && !down; ++f) {
      s.Update();
      ASSERT_FALSE(s.m_y / 100 >= 12 && s.m_x / 100 <= 25) << "into the pool at frame " << f;
      down = s.m_y / 100 >= 14 && s.m_x / 100 >= 35 && s.m_x / 100 <= 36;
    }
    EXPECT_TRUE(down) << slot << " at " << s.m_x << "," << s.m_y;
  }
}

TEST_F(SwimTest, AComputerSwimmerStandingOnARunTurnsTowardItsExit) {
  SwimEvent e;
  OpenSea(*e.screen);
  struct Case {
    int exitColumn;  // -1 none
    int x;
    int way;  // RunExit
    int stroke;
  };
  for (const Case c : {Case{30, 2550, 1, kRight}, Case{30, 3550, -1, kLeft}, Case{-1, 9550, 1, kRight}}) {
    AllLand(Course(e));
    Fill(Course(e), {40, 40, 20, 99}, kTileRoute);
    if (c.exitColumn >= 0) Course(e).Set(40, c.exitColumn, kTileRouteUp);
    CSwimmer& s = Place(e, 1, c.x, 4050, 0, 0);
    EXPECT_EQ(s.RunExit(40, c.x / 100), c.way) << c.x;
    s.SteerComputer();
    EXPECT_TRUE(Held(1, c.stroke)) << c.x;
    EXPECT_FALSE(Held(1, c.stroke == kRight ? kLeft : kRight)) << c.x;
  }
  // Two exits: the nearer counts, and on equal distances the one ahead.
  AllLand(Course(e));
  Fill(Course(e), {40, 40, 20, 60}, kTileRoute);
  Course(e).Set(40, 30, kTileRouteUp);
  Course(e).Set(40, 40, kTileRouteDown);
  const CSwimmer& s = *e.screen->m_swimmers[1];
  EXPECT_EQ(s.RunExit(40, 33), -1);
  EXPECT_EQ(s.RunExit(40, 35), 1);
  EXPECT_EQ(s.RunExit(40, 37), 1);
  // An exit behind land is no exit of this run.
  Course(e).Set(40, 38, kTileLand);
  EXPECT_EQ(s.RunExit(40, 37), -1);
  EXPECT_EQ(s.RunExit(40, 50), -1);
  Course(e).Set(40, 30, kTileLand);
  EXPECT_EQ(s.RunExit(40, 35), 0);
}

TEST_F(SwimTest, AComputerSwimmerStartsRightAndFollowsTheRunToTheFinish) {
  SeatPlayers({2, 0, 5, 3}, 1);
  SwimEvent e;
  EXPECT_EQ(e.screen->m_swimmers[0]->m_vx, 0);  // the person
  for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(e.screen->m_swimmers[static_cast<std::size_t>(slot)]->m_vx, 1);
  OpenSea(*e.screen);
  AllLand(Course(e));
  Fill(Course(e), {50, 51, 80, 99}, kTileRoute);
  CSwimmer& s = Place(e, 2, 8050, 5050, 1, 0);
  s.SteerComputer();
  EXPECT_TRUE(Held(2, kRight));
  int frames = 0;
  while (s.m_x <= kSwimCourseLength - 1 && frames < 600) {
    s.Update();
    ++frames;
  }
  EXPECT_GT(s.m_x, kSwimCourseLength - 1);
  EXPECT_LT(frames, 400);
}

TEST_F(SwimTest, SlotThreeNeverTakesTheVerticalShortcut) {
  SwimEvent e;
  OpenSea(*e.screen);
  int shortcuts[4] = {};
  for (std::uint32_t seed = 1; seed <= 40; ++seed)
    for (const int slot : {1, 3}) {
      CSwimmer& s = Place(e, slot, 5050, 5050, 0, 2);
      SeedRandom(seed * 2654435761u);
      s.SteerComputer();
      shortcuts[slot] += Held(slot, kDown);
    }
  EXPECT_EQ(shortcuts[3], 0);
  EXPECT_GT(shortcuts[1], 5);  // about three in ten
  EXPECT_LT(shortcuts[1], 25);
}

TEST_F(SwimTest, OutOfAirAComputerSwimmerMakesForAPumpInReachElseFollowsTheRoute) {
  SwimEvent e;
  OpenSea(*e.screen);
  AllLand(Course(e));
  Fill(Course(e), {30, 31, 10, 60}, kTileRoute);
  CSwimmingScreen& screen = *e.screen;
  const auto pumpAt = [&](int x, int y) {
    screen.m_pumps.clear();
    screen.m_pumps.push_back(std::make_unique<CAirPump>(&screen, screen.m_pumpSprites.get(), x, y));
  };
  // In reach, ahead and below: strokes toward it, once its air is below 50
  // of the 50000 a full breath holds, and not before.
  pumpAt(2550, 3160);
  for (const int air : {50, 49}) {
    CSwimmer& a = Place(e, 1, 2050, 3050, 1, 0);
    a.m_air = air;
    a.SteerComputer();
    EXPECT_TRUE(Held(1, kRight)) << air;
    EXPECT_EQ(Held(1, kDown), air < 50) << air;
  }
  CSwimmer& s = Place(e, 1, 2050, 3050, 1, 0);
  s.m_air = 0;
  s.SteerComputer();
  EXPECT_TRUE(Held(1, kRight));
  EXPECT_TRUE(Held(1, kDown));
  // In contact: it stops and breathes, and stays until its air is full.
  s.m_x = 2550 - 6;
  s.m_y = 3160 - 16;
  s.m_vx = 2;
  s.SteerComputer();
  EXPECT_EQ(s.m_state, kSwimBreathing);
  EXPECT_EQ(s.m_vx, 0);
  int frames = 0;
  while (s.m_state == kSwimBreathing && frames < 5000) {
    s.Update();
    ++frames;
  }
  EXPECT_GE(s.m_air, kSwimFullAir);
  EXPECT_EQ(frames, (kSwimFullAir + s.m_data.airRefill - 1) / s.m_data.airRefill);
  // 700 away, or behind a bank in its row: the route it is.
  for (const int bank : {0, 1}) {
    pumpAt(bank ? 2450 : 2750, 3160);
    Course(e).Set(30, 23, bank ? kTileLand : kTileRoute);
    CSwimmer& t = Place(e, 1, 2050, 3050, 1, 0);
    t.m_air = 0;
    t.SteerComputer();
    EXPECT_TRUE(Held(1, kRight)) << bank;
    EXPECT_FALSE(Held(1, kDown)) << bank;
  }
}

// Creatures of each kind in open water, away from every swimmer.
struct Creatures {
  explicit Creatures(SwimEvent& e) {
    OpenSea(*e.screen);
    CSwimmingScreen& s = *e.screen;
    shark = new CSeaCreature(s.m_sharkSprites.get(), 5000, 5050);
    eel = new CEel(s.m_eelSprites.get(), 5000, 6050);
    jelly = new CJellyfish(s.m_jellySprites.get(), 5000, 7050);
    for (CSeaCreature* c : {shark, eel, jelly}) c->m_screen = &s;
    s.m_sharks[0].reset(shark);
    s.m_eels[0].reset(eel);
    s.m_jellyfish[0].reset(jelly);
    for (const auto& w : s.m_swimmers) {
      w->m_x = 200;
      w->m_y = 200;
      w->FillHistory();
    }
  }
  CSeaCreature *shark, *eel, *jelly;
};

TEST_F(SwimTest, CreaturesRoamOnAtTheirTopSpeedAndBob) {
  SwimEvent e;
  Creatures c(e);
  for (CSeaCreature* k : {c.shark, c.eel, c.jelly}) {
    const int x = k->m_x, y = k->m_y;
    std::vector<int> ys;
    for (int f = 0; f < 10; ++f) {
      k->Update();
      ys.push_back(k->m_y);
    }
    EXPECT_EQ(k->m_target, -1);
    EXPECT_EQ(k->m_vx, -6) << k->m_kind;
    EXPECT_LE(x - k->m_x, 60) << k->m_kind;
    EXPECT_GE(x - k->m_x, 50) << k->m_kind;  // the eel and the jellyfish start slower
    EXPECT_EQ(ys[4], y + 10) << k->m_kind;   // five frames 2 down, five 2 up
    EXPECT_EQ(ys[9], y) << k->m_kind;
  }
  // While its cooldown is above 20 a creature only creeps.
  c.shark->m_cooldown = 50;
  c.shark->Update();
  EXPECT_EQ(c.shark->m_vx, -1);
}

TEST_F(SwimTest, ACreatureStopsAtABankAndDriftsUpOrDown) {
  SwimEvent e;
  Creatures c(e);
  CSeaCreature& k = *c.shark;
  Fill(Course(e), {0, gCourseSize - 1, 0, 44}, kTileLand);
  // Its left edge over the bank: with the turner's draw at 0.5 or more the
  // wish to go left ends, it stops and takes a vertical sign.
  k.m_x = 4490 + k.m_halfWidth;
  k.m_vx = -6;
  NextDraw(false, 0.5);
  k.Update();
  EXPECT_EQ(k.m_vx, 0);
  EXPECT_EQ(std::abs(k.m_vy), 1);
  EXPECT_EQ(k.m_state, kCreatureSwimLeft);
  // With the draw below 0.5 the turner answers up, from its own cell.
  k.m_vx = -6;
  k.m_vy = 0;
  NextDraw(true, 0.5);
  k.Update();
  EXPECT_EQ(k.m_vx, 0);
  EXPECT_EQ(k.m_vy, -2);
}

TEST_F(SwimTest, ACreatureTurnsAboutAtTheLeftEdgeOfTheCourse) {
  SwimEvent e;
  Creatures c(e);
  CSeaCreature& k = *c.eel;
  k.m_x = k.m_halfWidth;  // its left edge at 0
  k.m_vx = -6;
  k.Update();
  EXPECT_EQ(k.m_state, kCreatureTurnRight);
  EXPECT_EQ(k.m_vx, 0);
  int frames = 0;
  while (k.m_state == kCreatureTurnRight && frames < 100) {
    k.Update();
    k.Draw();
    ++frames;
  }
  EXPECT_EQ(k.m_state, kCreatureSwimRight);
  EXPECT_EQ(frames, 20);  // the turn's 20 frames
  k.Update();
  EXPECT_GT(k.m_vx, 0);
}

}  // namespace
