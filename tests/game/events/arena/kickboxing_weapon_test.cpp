// Thrown weapons, dust puffs and skid dust of Zuzezuda Duvedarove: what a
// weapon hits and what it does, how far it flies, VIDO's ship coming down,
// the puffs' draws from the shared generator, and a full table.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/random.h"
#include "support/kickboxing_fixture.h"

namespace {

using KickboxingWeaponTest = testsupport::KickboxingQuietTest;

// The tests put weapons, puffs and skid dust straight into the screen's m_objects and step them by
// hand with Update, so nothing but the object under test moves unless a test says so. An object
// that ends clears its own table entry, which is how a hit or an expiry is seen; a reference to it
// is dead from then on. Effects take the first empty entry from 108 to 199, so a lone weapon sits
// at 108. Throwers and victims are tied together through gPlayers, which holds the weapon power
// and the endurance, and the fighters' own energy, points and m_hit.
class Weapons : public KickboxingWeaponTest {
 protected:
  // A weapon of seat's fighter at (x, y, z), flying along facing.
  CKickboxingWeapon& Throw(int seat, float x, float y, float z, int facing) {
    // The weapon must be told the same entry it is stored under, because it empties that entry
    // itself when it ends.
    const int entry = m_screen->FirstEmptyEffectEntry();
    auto* w = new CKickboxingWeapon(m_screen, entry, seat, gPlayers[seat].character);
    w->m_x = x;
    w->m_y = y;
    w->m_z = z;
    w->m_facing = static_cast<std::uint8_t>(facing);
    m_screen->m_objects[static_cast<std::size_t>(entry)] = w;
    return *w;
  }
  // Asks the table and not the object, so it can still be called after the weapon has deleted
  // itself.
  bool Alive(int entry) const { return m_screen->m_objects[static_cast<std::size_t>(entry)] != nullptr; }
};

TEST_F(Weapons, AWeaponFliesFifteenAFrameAndEndsAfterItsFortiethUpdate) {
  Quiet();
  // From beyond the edge nothing is hit: 40 updates, 600 units.
  CKickboxingWeapon& w = Throw(0, -700.0f, 200.0f, 30.0f, 0);
  for (int i = 0; i < 40; ++i) {
    w.Update();
    ASSERT_TRUE(Alive(108)) << i;
  }
  EXPECT_FLOAT_EQ(w.m_x, -100.0f);
  // Five pictures a direction, counted from 1: after n updates the picture is n % 5 + 1, so 1
  // after 40 updates and 2 after the first.
  EXPECT_EQ(w.m_frame, KickboxingDirectionRow(0) * 5 + 40 % 5 + 1);
  w.Update();
  EXPECT_FALSE(Alive(108));
  // Diagonals go 10.6065 on each axis.
  CKickboxingWeapon& d = Throw(0, -700.0f, 200.0f, 30.0f, 5);
  d.Update();
  // 15 x 0.7071 = 10.6065, and direction 5 lowers both x and y.
  EXPECT_FLOAT_EQ(d.m_x, -700.0f - 10.6065f);
  EXPECT_FLOAT_EQ(d.m_y, 200.0f - 10.6065f);
  EXPECT_EQ(d.m_frame, KickboxingDirectionRow(5) * 5 + 2);
}

TEST_F(Weapons, VidosShipComesDownBeforeItFlies) {
  SeatPlayers({5, 0, 2, 3}, 1);
  Quiet();
  CKickboxingWeapon& w = Throw(0, 30.0f, 200.0f, 298.0f, 0);
  // The ship sinks from 298 to 58, 240 units in six updates, with x held still; the seventh update
  // is the first to fly.
  for (int i = 0; i < 6; ++i) w.Update();
  EXPECT_EQ(w.m_z, 58.0f);
  EXPECT_EQ(w.m_x, 30.0f);
  w.Update();
  EXPECT_EQ(w.m_x, 45.0f);
  EXPECT_EQ(w.m_z, 58.0f);
}

TEST_F(Weapons, AWeaponPassesThroughItsThrowerEvenOverAnotherFighter) {
  Quiet();
  CKickboxingFighter& thrower = Fighter(0);
  thrower.m_x = 150.0f;
  thrower.m_y = 150.0f;
  Fighter(1).m_x = 160.0f;
  Fighter(1).m_y = 150.0f;
  CKickboxingWeapon& w = Throw(0, 150.0f, 150.0f, 40.0f, 0);
  const float energy = Fighter(1).m_energy;
  w.Update();
  ASSERT_TRUE(Alive(108));
  EXPECT_EQ(Fighter(1).m_energy, energy);
  // At 165 the weapon is 5 from fighter 1 but 15 from the thrower, so it is not the nearest
  // fighter who is looked at first. Finding the thrower ends the search without a hit.
  EXPECT_FLOAT_EQ(w.m_x, 165.0f);
  w.Update();
  ASSERT_TRUE(Alive(108)) << "the thrower still comes first";
  // Clear of the thrower, the next fighter is hit.
  w.Update();
  EXPECT_FALSE(Alive(108));
  EXPECT_LT(Fighter(1).m_energy, energy);
}

TEST_F(Weapons, TheDamageFollowsTheThrowersWeaponPowerAndTheVictimsEndurance) {
  // The loss is (100 - endurance x victimFactor) x power x 0.002. The first row gives 50 x 100 x
  // 0.002 = 10, the fourth (100 - 100) x 100 x 0.002 = 0, which still counts as a kick and earns 3
  // points.
  struct Case {
    int power, endurance, victimFactor;
    float loss;
    int points, state;
  } cases[] = {
      {100, 50, 1, 10.0f, 3, kFighterHitByKick},
      {50, 50, 1, 5.0f, 3, kFighterHitByKick},
      {150, 50, 1, 15.0f, 3, kFighterHitByKick},
      {100, 50, 2, 0.0f, 3, kFighterHitByKick},
      // Under a pill, doubled Endurance past 100 turns the hit into a gain:
      // (100 - 140) x 500 x 0.0004 = -8.
      {100, 70, 2, -8.0f, 3, kFighterHitByKick},
      {150, 0, 1, 30.0f, 15, kFighterKnockedDown},
  };
  for (const Case& c : cases) {
    Quiet();
    CKickboxingFighter& v = Fighter(1);
    v.m_x = 200.0f;
    v.m_y = 200.0f;
    // With 30 energy the last row's loss of 100 x 150 x 0.002 = 30 lands exactly on 0, which turns
    // the hit into a knock-down worth 15 points.
    v.m_energy = 30.0f;
    v.m_speedFactor = static_cast<std::uint8_t>(c.victimFactor);
    v.m_boostFrames = 50;
    gPlayers[0].weaponPower = c.power;
    gPlayers[1].endurance = c.endurance;
    Fighter(0).m_points = 0;
    Throw(0, 195.0f, 200.0f, 40.0f, 0).Update();
    EXPECT_FALSE(Alive(108));
    EXPECT_FLOAT_EQ(v.m_energy, 30.0f - c.loss) << c.power << " " << c.endurance << " " << c.victimFactor;
    EXPECT_EQ(Fighter(0).m_points, c.points);
    EXPECT_EQ(v.m_hit.state, c.state);
    EXPECT_EQ(v.m_lastAttacker, 100);
    // The weapon flies along 0 and the hit is recorded as 4, the opposite of the eight directions.
    EXPECT_EQ(v.m_hit.facing, 4);
    EXPECT_EQ(v.m_hit.knockSpeed, c.state == kFighterKnockedDown ? 8 : 0);
    int puffs = 0;
    for (int i = 108; i < 200; ++i)
      puffs += Alive(i) && m_screen->m_objects[static_cast<std::size_t>(i)]->m_kind == kKindDustPuff;
    EXPECT_EQ(puffs, 2);
    End();
  }
}

// A gain stops at the maximum energy; records of any numbers give no
// overflow on the way.
TEST_F(Weapons, AHitThatHealsStopsAtTheMaximumEnergy) {
  // The factor is 2 in every row, so the second gives (100 - 200) x 150 x 0.002 = -30. In the last
  // two rows doubling the endurance already leaves the 32-bit range, so the sum needs a wider type
  // before it is clamped to 0 and 100.
  struct Case {
    int power, endurance;
    float energy, after;
  } cases[] = {
      {100, 70, 95.0f, 100.0f},               // 95 + 8
      {150, 100, 99.0f, 100.0f},              // 99 + 30
      {INT32_MAX, INT32_MAX, 50.0f, 100.0f},  // a vast gain
      {INT32_MAX, INT32_MIN, 50.0f, 0.0f},    // a vast loss: knocked out
  };
  for (const Case& c : cases) {
    Quiet();
    CKickboxingFighter& v = Fighter(1);
    v.m_x = 200.0f;
    v.m_y = 200.0f;
    v.m_energy = c.energy;
    v.m_speedFactor = 2;
    v.m_boostFrames = 50;
    gPlayers[0].weaponPower = c.power;
    gPlayers[1].endurance = c.endurance;
    Throw(0, 195.0f, 200.0f, 40.0f, 0).Update();
    EXPECT_FLOAT_EQ(v.m_energy, c.after) << c.power << " " << c.endurance;
    End();
  }
}

TEST_F(Weapons, AKnockedDownFighterOnlyRaisesDustAndAPillarStopsAWeaponSilently) {
  Quiet();
  CKickboxingFighter& v = Fighter(1);
  v.m_x = 200.0f;
  v.m_y = 200.0f;
  v.m_energy = 30.0f;
  v.m_state = kFighterKnockedDown;
  Throw(0, 195.0f, 200.0f, 40.0f, 0).Update();
  EXPECT_FALSE(Alive(108));
  EXPECT_EQ(v.m_energy, 30.0f);
  // -1 means no hit was recorded, so the fighter on the floor has nothing to react to.
  EXPECT_EQ(v.m_hit.state, -1);
  EXPECT_EQ(Fighter(0).m_points, 0);
  // The puffs land in 109 and 110 because the weapon still holds 108 while it makes them.
  EXPECT_TRUE(Alive(109) && Alive(110));
  delete m_screen->m_objects[109];
  delete m_screen->m_objects[110];

  m_screen->m_pillarSlots[0] = 44;
  Pillar(4, 4).m_z = 80.0f;
  Throw(0, Pillar(4, 4).m_x - 25.0f, Pillar(4, 4).m_y, 40.0f, 0).Update();
  EXPECT_FALSE(Alive(108));
  EXPECT_EQ(m_screen->FirstEmptyEffectEntry(), 108) << "no dust";
}

TEST_F(KickboxingWeaponTest, DustPuffsDrawFrameAndVelocitiesInOrder) {
  CKickboxingScreen& s = Quiet();
  // The expected values are drawn by hand first; the same seed is then set again, so the puffs
  // must make the same draws in the same order.
  SeedRandom(1234);
  const int frame1 = RandomInt(4) + 10;
  // Computed in double and narrowed once at the end, as the exact comparisons below need the very
  // same float.
  const float vx1 = static_cast<float>(RandomFloat() * -3.0 - 2.0), vz1 = static_cast<float>(RandomFloat() * 6.0 - 1.0);
  const int frame2 = RandomInt(4) + 10;
  const float vx2 = static_cast<float>(RandomFloat() * 3.0 + 2.0), vz2 = static_cast<float>(RandomFloat() * 6.0 - 1.0);
  SeedRandom(1234);
  s.SpawnDustPuff(100.0f, 120.0f, 40.0f);
  auto& a = static_cast<CDustPuff&>(*s.m_objects[108]);
  auto& b = static_cast<CDustPuff&>(*s.m_objects[109]);
  EXPECT_EQ(a.m_frame, frame1);
  EXPECT_EQ(a.m_vx, vx1);
  // The y velocity copies the x velocity. A draw of its own would shift vz1 and everything of the
  // second puff.
  EXPECT_EQ(a.m_vy, vx1);
  EXPECT_EQ(a.m_vz, vz1);
  EXPECT_EQ(b.m_frame, frame2);
  EXPECT_EQ(b.m_vx, vx2);
  EXPECT_EQ(b.m_vz, vz2);
  EXPECT_LT(a.m_vx, -2.0f);
  EXPECT_GE(b.m_vx, 2.0f);
  // Five updates of flight, gone at the sixth.
  for (int i = 0; i < 5; ++i) a.Update();
  EXPECT_FLOAT_EQ(a.m_x, 100.0f + 5 * vx1);
  ASSERT_NE(s.m_objects[108], nullptr);
  // Goes through the table because this update deletes the puff that a refers to.
  s.m_objects[108]->Update();
  EXPECT_EQ(s.m_objects[108], nullptr);
}

TEST_F(KickboxingWeaponTest, AFullTableMakesNoThrowPuffOrDust) {
  CKickboxingScreen& s = Quiet();
  // Fills the whole effect range, 92 entries, with dust that nobody updates, so no entry comes
  // free during the test.
  for (int i = 108; i < 200; ++i) {
    auto* d = new CSkidDust(&s, i);
    d->m_step = 0;
    s.m_objects[static_cast<std::size_t>(i)] = d;
  }
  const std::uint32_t state = RandomState();
  s.SpawnDustPuff(10.0f, 10.0f, 0.0f);
  EXPECT_EQ(RandomState(), state) << "no puff, no draws";
  CKickboxingFighter& f = Fighter(0);
  f.m_fireMode = kFireWeapon;
  const int units = gPlayers[0].weapons;
  f.Fire();
  // Ten updates carry the throw past the frame on which the weapon would be made.
  for (int i = 0; i < 10; ++i) f.Update();
  EXPECT_EQ(gPlayers[0].weapons, units - 1) << "the unit is spent all the same";
  // Every entry still holds its skid dust, so the failed throw and puff overwrote nothing.
  for (int i = 108; i < 200; ++i) EXPECT_EQ(s.m_objects[static_cast<std::size_t>(i)]->m_kind, kKindSkidDust);
}

TEST_F(KickboxingWeaponTest, SkidDustStaysFiveUpdates) {
  CKickboxingScreen& s = Quiet();
  auto* d = new CSkidDust(&s, 150);
  d->m_x = 100.0f;
  d->m_y = 100.0f;
  s.m_objects[150] = d;
  for (int i = 0; i < 5; ++i) {
    s.m_objects[150]->Update();
    ASSERT_NE(s.m_objects[150], nullptr);
    EXPECT_EQ(s.m_objects[150]->m_x, 100.0f);
  }
  s.m_objects[150]->Update();
  EXPECT_EQ(s.m_objects[150], nullptr);
}

}  // namespace
