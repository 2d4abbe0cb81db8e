// The 3D Maze's rules on a constructed screen: the monsters' rise, shooting
// and sinking, projectiles and their hits, hit effects, the trigger zones
// and the placing of the scores at the end.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "events/maze/mazeevent.h"
#include "events/maze/mazehud.h"
#include "events/maze/mazescreen.h"
#include "events/maze/mazezones.h"
#include "support/maze_fixture.h"

namespace {

// The places are listed by seat and count from 0 for the best. In the last case seat 2 drops from
// 80 to 79 and seat 3 from 70 to 69, so the order is seat 1, 2, 0, 3 and the places read 2, 0, 1,
// 3.
TEST(MazePlacesTest, TiesGoToTheLowerSeatWithTheLoweredScoreCarriedOn) {
  struct Case {
    std::array<int, 4> scores, places;
  };
  const Case cases[] = {
      {{300, 300, 200, 200}, {0, 1, 2, 3}}, {{100, 99, 100, 0}, {0, 1, 2, 3}},  // seat 2 lowered to 99, then to 98
      {{0, 0, 0, 0}, {0, 1, 2, 3}},         {{5, 10, 15, 20}, {3, 2, 1, 0}},   {{70, 80, 80, 70}, {2, 0, 1, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(MazePlaces(c.scores), c.places) << c.scores[0] << " " << c.scores[1];
}

// A turn is 1800 steps, so adding 900 means facing the other way. The inputs reach past both ends
// of the range: 2699 - 1800 = 899 and -225 + 1800 = 1575.
TEST(MazeAngleTest, WrapsByOneTurn) {
  EXPECT_EQ(WrapMazeAngle(900 + 900), 0);
  EXPECT_EQ(WrapMazeAngle(1799 + 900), 899);
  EXPECT_EQ(WrapMazeAngle(899 + 900), 1799);
  EXPECT_EQ(WrapMazeAngle(-225), 1575);
}

// Runs the rules on a real CMazeScreen, set straight to play with its items asleep, so each test
// wakes only the records it looks at. Tests step the items with UpdateItems or call the hit rules
// directly.
class MazeRulesTest : public testsupport::MazeTest {
 protected:
  void SetUp() override {
    MazeTest::SetUp();
    m_screen = new CMazeScreen;
    gCurrentScreen = m_screen;
    ASSERT_FALSE(m_screen->LoadRefused()) << m_screen->RefusedFile();
    // Starts at 1, so item 0 keeps the state the screen gave it.
    for (int i = 1; i < kMazeItemCount; ++i) W().items[static_cast<std::size_t>(i)].active = 0;
    W().state = kMazePlay;
  }
  // The screen goes before the base fixture it was built on. GoogleTest also calls this after a
  // failed assertion in SetUp, so a refused load is cleaned up as well.
  void TearDown() override {
    delete m_screen;
    gCurrentScreen = nullptr;
    MazeTest::TearDown();
  }

  // Both ends count.
  int ActiveIn(int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) n += W().items[static_cast<std::size_t>(i)].active != 0;
    return n;
  }
  // Leaves the position to the caller. The picture row follows the low two bits of the owner, so a
  // monster's index such as 45 also lands on one of the four weapon rows (45 & 3 = 1).
  static MazeItem Projectile(int type, int owner, int angle) {
    MazeItem p;
    p.active = 1;
    p.type = type;
    p.owner = owner;
    p.angle = static_cast<std::int16_t>(angle);
    p.left = 800;
    p.step = 40;
    p.row = kRowFirstWeapon + (owner & 3);
    return p;
  }

  MazeWorld& W() { return m_screen->World(); }

  CMazeScreen* m_screen = nullptr;
};

TEST_F(MazeRulesTest, AMonsterRisesOverFourFramesThenShootsARockEvery36) {
  MazeItem& m = W().items[40];
  m.active = 1;
  m.row = kMonsterRising;
  m.frame = 12;
  m.step = 0;
  m.x = 2000;
  m.y = 2000;
  m.angle = 450;
  const auto& groups = W().spriteRows[kRowMonster].groups;
  // The rise plays the groups backwards, one a frame, and the row changes only on the fifth
  // update, after group 9 has been shown.
  for (const int g : {12, 11, 10, 9}) {
    m_screen->UpdateItems();
    EXPECT_EQ(m.picture, groups[static_cast<std::size_t>(g)]);
    EXPECT_EQ(m.row, kMonsterRising);
  }
  m_screen->UpdateItems();
  EXPECT_EQ(m.row, kMonsterShooting);
  EXPECT_EQ(m.frame, 0);

  std::array<int, 4> launchedAt{};
  int launches = 0;
  // The fourth rock is due at 32 + 3 * 36 = 140, so 150 frames are enough.
  for (int f = 1; f <= 150 && launches < 4; ++f) {
    m_screen->UpdateItems();
    for (int i = kFirstProjectile; i <= kLastProjectile; ++i) {
      // A rock may hit a wall on its first frame: the record tells.
      MazeItem& rock = W().items[static_cast<std::size_t>(i)];
      // Looks at the type and not at active, since a rock that has already ended still leaves its
      // type in the record.
      if (rock.type != kRockType) continue;
      EXPECT_EQ(rock.type, kRockType);
      EXPECT_EQ(rock.owner, 40);
      EXPECT_EQ(rock.angle, 450);
      EXPECT_EQ(rock.row, kRowRock);
      launchedAt[static_cast<std::size_t>(launches++)] = f;
      // Wipes the record, or the same rock would be counted again on the next frame.
      rock = MazeItem{};
    }
  }
  ASSERT_EQ(launches, 4);
  EXPECT_EQ(launchedAt[0], 32);  // frame 8 after eight steps of four ticks
  // The cycle has nine frames, 0 to 8, of four ticks each, which gives 36 from one rock to the
  // next.
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(launchedAt[static_cast<std::size_t>(k)] - launchedAt[static_cast<std::size_t>(k - 1)], 36);
}

TEST_F(MazeRulesTest, WithEveryLaunchRecordBusyNoRockFliesAndTheCycleGoesOn) {
  MazeItem& m = W().items[36];
  m.active = 1;
  m.row = kMonsterShooting;
  // Frame 7 with step 3 is one tick short of frame 8, the frame that throws, so a single update
  // reaches the launch.
  m.frame = 7;
  m.step = 3;
  for (int i = kFirstProjectile; i <= kLastLaunchRecord; ++i) {
    MazeItem& p = W().items[static_cast<std::size_t>(i)];
    p = Projectile(0, 1, 0);
    p.left = 1;  // used up this frame, after the monsters
  }
  m_screen->UpdateItems();
  EXPECT_EQ(m.frame, 8);
  // Zero shows two things: the busy records ran out in this same update, and no rock was put into
  // one of them or into the projectile records beyond the launch range. If projectiles were
  // updated before monsters, a freed record could take the rock.
  EXPECT_EQ(ActiveIn(kFirstProjectile, kLastProjectile), 0);
}

TEST_F(MazeRulesTest, ADestroyedMonsterSinksAndFallsAsleep) {
  MazeItem& m = W().items[50];
  m.active = 1;
  m.row = kMonsterSinking;
  m.frame = 9;
  // Any value but 0 will do, so that the reset checked at the end can be seen.
  m.left = 3;
  const auto& groups = W().spriteRows[kRowMonster].groups;
  for (const int g : {9, 10, 11, 12}) {
    m_screen->UpdateItems();
    EXPECT_EQ(m.picture, groups[static_cast<std::size_t>(g)]);
  }
  m_screen->UpdateItems();
  EXPECT_EQ(m.active, 0);
  // Falling asleep also sets the record up for the next rise, which starts at group 12.
  EXPECT_EQ(m.row, kMonsterRising);
  EXPECT_EQ(m.frame, 12);
  EXPECT_EQ(m.left, 0);
}

TEST_F(MazeRulesTest, HitEffectsShowSixPicturesAndASixteenthIsNotShown) {
  RaiseHitEffect(W(), kRowProjectileOnWall, 100, 200);
  // The first effect raised takes the first record, and the reference follows it through its whole
  // life.
  const MazeItem& e = W().items[kFirstHitEffect];
  ASSERT_EQ(e.active, 1);
  EXPECT_EQ(e.row, kRowProjectileOnWall);
  for (int f = 0; f < 6; ++f) {
    m_screen->UpdateItems();
    EXPECT_EQ(e.active, 1) << f;
    EXPECT_EQ(e.picture, W().spriteRows[kRowProjectileOnWall].groups[static_cast<std::size_t>(f)]);
  }
  // The sixth picture gets its full frame; only the seventh update frees the record and sets its
  // frame back to 0.
  m_screen->UpdateItems();
  EXPECT_EQ(e.active, 0);
  EXPECT_EQ(e.frame, 0);

  for (int i = 0; i < 15; ++i) RaiseHitEffect(W(), kRowMeleeHit1, i, i);
  EXPECT_EQ(ActiveIn(kFirstHitEffect, kLastHitEffect), 15);
  // All fifteen records are in use, so this one is dropped. The position 999 would show up if it
  // had replaced an older effect, and the monster check below would show one written past the
  // range.
  RaiseHitEffect(W(), kRowMeleeHit2, 999, 999);
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) EXPECT_NE(W().items[static_cast<std::size_t>(i)].x, 999);
  EXPECT_EQ(ActiveIn(kFirstMonster, kLastMonster), 0);
}

TEST_F(MazeRulesTest, ReactionsFollowTheVictimsWeapon) {
  // HitByWeaponA / HitByWeaponB, victim's weapon type 0..6: 0 none, else the reaction.
  const int reactionA[7] = {2, 1, 1, 1, 1, 1, 0};
  const int reactionB[7] = {2, 2, 2, 2, 2, 1, 0};
  ASSERT_FALSE(m_screen->LowMemorySet());
  for (int weapon = 0; weapon < 7; ++weapon) {
    for (int rule = 0; rule < 2; ++rule) {
      // Every pass sets the victim and the thrower's score afresh, because the hit before it
      // changed action, energy and score.
      MazePlayerState& s = W().playerStates[2];
      s.weaponType = weapon;
      s.action = kMazeActionRun;
      s.ready = 1;
      s.energy = 10 * 65536;
      s.score = 100;
      W().playerStates[1].score = 0;
      MazeItem p = Projectile(rule == 0 ? 0 : 1, 1, 300);
      if (rule == 0)
        m_screen->HitByWeaponA(p, 2);
      else
        m_screen->HitByWeaponB(p, 2);
      const int reaction = (rule == 0 ? reactionA : reactionB)[weapon];
      EXPECT_EQ(p.active, 0);
      // Twenty points pass from victim to thrower even when the victim doesn't react, so this is
      // checked before the case of weapon 6 leaves the loop.
      EXPECT_EQ(s.score, 80);
      EXPECT_EQ(W().playerStates[1].score, 20);
      if (reaction == 0) {
        EXPECT_EQ(s.energy, 10 * 65536) << weapon;
        EXPECT_EQ(s.action, kMazeActionRun) << weapon;
        continue;
      }
      // Energy is kept in 65536ths; a hit that causes a reaction costs 2 of the 10.
      EXPECT_EQ(s.energy, 8 * 65536);
      EXPECT_EQ(s.action, reaction == 1 ? kMazeActionReact1 : kMazeActionReact2) << weapon << " rule " << rule;
      EXPECT_EQ(s.ready, 0);
      EXPECT_EQ(s.struck, 1);
      // The victim is turned to face where the projectile came from: 300 + 900 = 1200.
      EXPECT_EQ(W().actors[2].viewAngle, 1200);
      EXPECT_EQ(W().actors[2].moveAngle, 1200);
      EXPECT_EQ(W().hud->energyBars[2], CMazeHud::BarOf(8 * 65536));
    }
  }
  EXPECT_EQ(CMazeHud::BarOf(8 * 65536), 4);
}

TEST_F(MazeRulesTest, AKnockedDownHolderDropsTheKeyAndStopsLaterProjectiles) {
  MazePlayerState& s = W().playerStates[3];
  MazeActor& a = W().actors[3];
  s.weaponType = 3;
  s.action = kMazeActionRun;
  s.energy = 7 * 65536 / 2;  // 3.5, leaving 1.5: below the knock-out line
  s.hasKey = 1;
  s.score = 4000;
  a.viewAngle = 1500;
  // The key can't lie in the maze while someone holds it, so its item starts asleep and the drop
  // has to wake it.
  W().items[kKeyCarrierItem].active = 0;
  MazeItem rock = Projectile(kRockType, 45, 100);
  m_screen->HitByWeaponB(rock, 3);
  EXPECT_EQ(s.energy, 0);
  EXPECT_EQ(s.action, kMazeActionDown);
  EXPECT_EQ(s.hasKey, 0);
  EXPECT_EQ(s.score, 0);  // 4000 - 10 - 5000, not below 0
  EXPECT_EQ(W().hud->energyBars[3], 0);
  const MazeItem& key = W().items[kKeyCarrierItem];
  EXPECT_EQ(key.active, 1);
  EXPECT_EQ(key.x, a.x);
  EXPECT_EQ(key.y, a.y);
  // The drop uses the facing from before the hit: 1500 + 900 - 1800 = 600. The holder is turned to
  // 1000 by the same hit, and taking that value would give 100 instead.
  EXPECT_EQ(key.angle, 600);  // the holder's facing 1500 turned by a half turn
  EXPECT_EQ(key.left, 50);
  EXPECT_EQ(key.step, 10);
  EXPECT_EQ(a.viewAngle, 1000);
  EXPECT_EQ(a.frames, s.downFrames[0]);
  bool effect = false;
  // Searches all the effect records, so the test doesn't depend on which one was taken.
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    const MazeItem& e = W().items[static_cast<std::size_t>(i)];
    if (e.active && e.row == kRowProjectileOnPlayer && e.x == a.x && e.y == a.y) effect = true;
  }
  EXPECT_TRUE(effect);

  // Hitting a competitor who is already down changes nothing: the projectile stays active and its
  // thrower gets no points.
  MazeItem next = Projectile(1, 0, 0);
  const std::int32_t before = W().playerStates[0].score;
  m_screen->HitByWeaponB(next, 3);
  EXPECT_EQ(next.active, 1);
  EXPECT_EQ(W().playerStates[0].score, before);
}

TEST_F(MazeRulesTest, ProjectilesHitCompetitorsAndWallsAndRunOut) {
  // A pizza of competitor 0 five units short of competitor 2.
  MazeActor& victim = W().actors[2];
  MazeItem& p = W().items[5];
  p = Projectile(1, 0, 0);
  p.x = victim.x - 5;
  p.y = victim.y;
  p.step = 5;
  W().playerStates[2].action = kMazeActionRun;
  W().playerStates[2].energy = 10 * 65536;
  // Type 1 against a victim with weapon 1 is the HitByWeaponB case with reaction 2, reached here
  // through the flight and not by a direct call.
  W().playerStates[2].weaponType = 1;
  m_screen->UpdateItems();
  EXPECT_EQ(p.active, 0);
  EXPECT_EQ(W().playerStates[2].action, kMazeActionReact2);
  EXPECT_EQ(W().playerStates[2].energy, 8 * 65536);

  // Flying into a wall on the line x = 32c from the middle of the cell on
  // its right, away from everyone.
  for (int n = 0; n < 4; ++n) W().actors[static_cast<std::size_t>(n)].flags &= ~kActorActive;
  int wallRow = 0, wallColumn = 0;
  // Row 0 stands for "none found yet". That works because the search skips the first three rows
  // and columns, so a real find is never 0.
  for (int cell = 0; cell < kMazeMapSize && wallRow == 0; ++cell)
    if (cell / 128 > 2 && cell % 128 > 2 && W().xWallMap[cell]) wallRow = cell / 128, wallColumn = cell % 128;
  ASSERT_NE(wallRow, 0);
  MazeItem& w = W().items[6];
  // Angle 900 flies towards smaller x, and the wall line is 16 units away, less than one 22-unit
  // sub-step.
  w = Projectile(4, 1, 900);
  w.x = 32 * wallColumn + 16;
  w.y = 32 * wallRow + 16;
  m_screen->UpdateItems();
  EXPECT_EQ(w.active, 0);
  bool effect = false;
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) {
    const MazeItem& e = W().items[static_cast<std::size_t>(i)];
    effect = effect || (e.active && e.row == kRowProjectileOnWall);
  }
  EXPECT_TRUE(effect);

  // A projectile with less range left than one step is dropped unmoved.
  MazeItem& spent = W().items[7];
  spent = Projectile(2, 1, 0);
  spent.x = 2000;
  spent.y = 2000;
  // A range of exactly one step already counts as used up, so the record is freed with x still at
  // 2000.
  spent.left = static_cast<std::uint16_t>(m_screen->ItemStep());
  m_screen->UpdateItems();
  EXPECT_EQ(spent.active, 0);
  EXPECT_EQ(spent.x, 2000);
}

TEST_F(MazeRulesTest, ZonesWakeTheirMonstersFromTheEdgeInAndOnlyTheFirstZoneCounts) {
  CMazeZones zones{W()};
  zones.Init(1);
  const MazeZone& z0 = zones.zones[0];
  ASSERT_EQ(z0.xMax, 832);
  // Moves everyone out of the zone first, so that competitor 1 alone decides what wakes.
  for (int n = 0; n < 4; ++n) {
    W().actors[static_cast<std::size_t>(n)].x = 10;
    W().actors[static_cast<std::size_t>(n)].y = 10;
  }
  // A corner of the zone, which counts as inside: both bounds belong to it.
  W().actors[1].x = z0.xMax;
  W().actors[1].y = z0.yMin;
  zones.ActivateMonsters();
  EXPECT_EQ(W().items[36].active, 1);
  EXPECT_EQ(ActiveIn(kFirstMonster, kLastMonster), 1);
  EXPECT_EQ(W().items[36].x, 640);
  EXPECT_EQ(W().items[36].angle, 1125);

  // Overlapping zones: a made-up second zone over the first wakes nothing.
  W().items[36].active = 0;
  // Covers the same area but names monster 37, with -1 in the places left over. Competitor 1 now
  // stands in both zones, and the search ends at the first match, so only 36 wakes.
  zones.zones[1] = MazeZone{1, z0.xMin, z0.yMin, z0.xMax, z0.yMax, {37, -1, -1, -1}};
  zones.ActivateMonsters();
  EXPECT_EQ(W().items[36].active, 1);
  EXPECT_EQ(W().items[37].active, 0);
  // One unit past the edge, at 833, is outside both zones.
  W().actors[1].x = z0.xMax + 1;
  W().items[36].active = 0;
  zones.ActivateMonsters();
  EXPECT_EQ(ActiveIn(kFirstMonster, kLastMonster), 0);
}

}  // namespace
