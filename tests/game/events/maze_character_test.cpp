// The maze competitors' construction from their player records, their
// motion constants and the stock written back at the end.
#include <gtest/gtest.h>

#include <memory>

#include "events/maze/characters/mazeplayer.h"
#include "events/maze/mazehud.h"
#include "support/maze_fixture.h"

namespace {

// Characters are built from the records in gPlayers and checked through the globals they fill:
// gMazeActors, gMazePlayerStates, gMazeItems and the HUD that gMazeHud points to. A test sets the
// record fields first, because construction reads them, and changes the live state only
// afterwards. Destroying a character carries its stock back into its record, so the HUD has to
// outlive every character.
class MazeCharacterTest : public testsupport::MazeTest {
 protected:
  void SetUp() override {
    MazeTest::SetUp();
    gMazeHud = &m_hud;
  }
  void TearDown() override {
    // A test's local characters are destroyed before TearDown runs, so their write-back still
    // finds the HUD.
    gMazeHud = nullptr;
    MazeTest::TearDown();
  }
  static std::unique_ptr<CMazePlayer> Make(int seat) {
    return CreateMazeCharacter(gPlayers[seat].character, false, static_cast<std::uint16_t>(seat));
  }

  CMazeHud m_hud;
};

TEST_F(MazeCharacterTest, MeleeDamageFollowsStrengthAgainstEndurance) {
  gPlayers[0].strength = 100;
  const int endurance[4] = {0, 100, 50, 25};
  // All four endurances are set before the first Make, since the damage against each seat is
  // already in the table once the character is built.
  for (int j = 0; j < 4; ++j) gPlayers[j].endurance = endurance[j];
  gPlayers[1].strength = 50;
  gPlayers[2].strength = 0;
  auto strong = Make(0);
  auto middling = Make(1);
  auto weak = Make(2);
  auto* s = dynamic_cast<CMazeCharacter*>(strong.get());
  auto* m = dynamic_cast<CMazeCharacter*>(middling.get());
  auto* w = dynamic_cast<CMazeCharacter*>(weak.get());
  ASSERT_TRUE(s && m && w);
  EXPECT_EQ(s->damage[0], 1310720);  // 20.0 points
  EXPECT_EQ(s->damage[1], 0);
  // Damage is 16.16 fixed point and fits strength * (100 - endurance) / 500: 100 * 75 / 500 = 15.0
  // points here, and 50 * 50 / 500 = 5.0 for the middling one.
  EXPECT_EQ(s->damage[3], 655360 * 75 / 50);
  EXPECT_EQ(m->damage[2], 327680);  // 5.0 points
  for (int j = 0; j < 4; ++j) EXPECT_EQ(w->damage[static_cast<std::size_t>(j)], 0);
}

TEST_F(MazeCharacterTest, ComputersGetABrainAndPeopleNone) {
  gPlayers[1].human = 1;
  auto computer = Make(0);
  auto person = Make(1);
  auto* c = dynamic_cast<CMazeCharacter*>(computer.get());
  auto* p = dynamic_cast<CMazeCharacter*>(person.get());
  ASSERT_TRUE(c && p);
  EXPECT_NE(c->bot, nullptr);
  EXPECT_EQ(gMazeActors[0].human, 0);
  EXPECT_EQ(p->bot, nullptr);
  EXPECT_EQ(gMazeActors[1].human, 1);
  EXPECT_EQ(gMazeActors[1].viewX, 322);
  EXPECT_EQ(gMazeActors[0].viewX, 0);
  EXPECT_EQ(gMazeActors[0].flags, kActorStartFlags);
  EXPECT_EQ(gMazePlayerStates[0].score, 200);
  EXPECT_EQ(gMazePlayerStates[0].action, kMazeActionStand);
}

TEST_F(MazeCharacterTest, MotionConstantsFollowTheFrameRate) {
  gPlayers[0].speed = 50;
  auto player = Make(0);
  auto* c = dynamic_cast<CMazeCharacter*>(player.get());
  ASSERT_TRUE(c);
  c->SetFrameRate(16);
  EXPECT_EQ(c->topSpeed, 18u << 16);
  // At 16 frames a second this reaches top speed in 16 frames, one second; the turn rate builds up
  // the same way.
  EXPECT_EQ(c->acceleration, (18u << 16) / 16);
  EXPECT_EQ(c->turnStep, 25);
  EXPECT_EQ(c->maxTurnRate, 100 << 16);
  EXPECT_EQ(c->turnAcceleration, (100 << 16) / 16);
  c->SetFrameRate(10);
  // Top speed stays a whole number of units a frame: 18 * 16 = 288 and 29 * 10 = 290 a second,
  // while the turn step gives exactly 400 at both rates.
  EXPECT_EQ(c->topSpeed, 29u << 16);
  EXPECT_EQ(c->turnStep, 40);
}

TEST_F(MazeCharacterTest, TheStockIsTakenAndWrittenBack) {
  gPlayers[2].weapons = 7;
  gPlayers[2].pills = 3;
  gPlayers[2].energy = 80;
  gPlayers[2].spare = 41;
  {
    auto player = Make(2);
    EXPECT_EQ(m_hud.weaponCounts[2], 7);
    EXPECT_EQ(m_hud.pillCounts[2], 3);
    EXPECT_EQ(gMazePlayerStates[2].energy, 80 << 16);
    EXPECT_EQ(m_hud.energyBars[2], CMazeHud::BarOf(80 << 16));
    m_hud.weaponCounts[2] = 2;
    m_hud.pillCounts[2] = 0;
    // 40000 / 65536 is about 0.61, so rounding to the nearest point would write back 101 instead
    // of 100.
    gMazePlayerStates[2].energy = (100 << 16) + 40000;  // recovered past 100
  }
  EXPECT_EQ(gPlayers[2].weapons, 2);
  EXPECT_EQ(gPlayers[2].pills, 0);
  EXPECT_EQ(gPlayers[2].energy, 100);
  EXPECT_EQ(gPlayers[2].spare, 41);
}

TEST_F(MazeCharacterTest, AMonsterStruckThreeTimesSinksAndPays) {
  auto player = Make(0);
  auto* c = dynamic_cast<CMazeCharacter*>(player.get());
  ASSERT_TRUE(c);
  // Hit effects are items too, so clearing the slots keeps leftovers out of the count at the end.
  for (int i = 1; i < kMazeItemCount; ++i) gMazeItems[static_cast<std::size_t>(i)].active = 0;
  MazeItem& m = gMazeItems[44];
  m = MazeItem{};
  m.active = 1;
  m.row = kMonsterShooting;
  // Read after Make, because construction itself sets the score and the weapon count.
  const int score = gMazePlayerStates[0].score, weapons = m_hud.weaponCounts[0];
  for (int hit = 0; hit < 3; ++hit) c->HitWithAttack1(44);
  EXPECT_EQ(m.row, kMonsterSinking);
  EXPECT_EQ(m.frame, 9);
  EXPECT_EQ(gMazePlayerStates[0].score, score + 40);
  EXPECT_EQ(m_hud.weaponCounts[0], weapons + 2);
  c->HitWithAttack2(44);  // sinking: only the effect
  EXPECT_EQ(gMazePlayerStates[0].score, score + 40);
  EXPECT_EQ(m.left, 3);
  int effects = 0;
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) effects += gMazeItems[static_cast<std::size_t>(i)].active;
  // Three first attacks and one second attack each leave an active effect, the last one even
  // though the monster was already sinking.
  EXPECT_EQ(effects, 4);
}

TEST_F(MazeCharacterTest, KnockingDownTheKeyHolderSendsTheKeyAwayAndCostsIt) {
  gPlayers[0].strength = 100;
  gPlayers[1].endurance = 0;
  auto attacker = Make(0);
  auto victim = Make(1);
  auto* a = dynamic_cast<CMazeCharacter*>(attacker.get());
  ASSERT_TRUE(a);
  MazePlayerState& v = gMazePlayerStates[1];
  // Set after Make, which loads the energy from the record.
  v.energy = 10 << 16;  // less than one hit of 20 points
  v.hasKey = 1;
  v.score = 6000;
  gMazeActors[1].viewAngle = 1500;
  gMazeActors[0].moveAngle = 100;
  const int before = gMazePlayerStates[0].score;
  // Find an attack that gets a reaction out of this victim.
  a->HitWithAttack1(1);
  if (v.action != kMazeActionDown) a->HitWithAttack2(1);
  ASSERT_EQ(v.action, kMazeActionDown);
  EXPECT_EQ(v.energy, 0);
  EXPECT_EQ(v.hasKey, 0);
  // Each hit that lands moves 50 points from victim to attacker, and losing the key costs 5000
  // more. The victim is left with 950 after one scoring hit, or 900 if the second attack was
  // needed and the attacker gained 100.
  EXPECT_EQ(v.score, 6000 - 50 - 5000 - (gMazePlayerStates[0].score - before == 100 ? 50 : 0));
  const MazeItem& key = gMazeItems[kKeyCarrierItem];
  EXPECT_EQ(key.active, 1);
  // The key's angle comes from the victim's view before the blow turns it; from the new angle of
  // 1000 it would be 1550.
  EXPECT_EQ(key.angle, 250);  // 1500 + 550 - 1800
  EXPECT_EQ(key.left, 50);
  // Half a turn (900) from the attacker's moveAngle of 100, so the victim ends up facing the blow.
  EXPECT_EQ(gMazeActors[1].viewAngle, 1000);

  // A downed competitor is not hit again: nothing changes, scores included.
  const int victimScore = v.score, attackerScore = gMazePlayerStates[0].score;
  a->HitWithAttack1(1);
  a->HitWithAttack2(1);
  EXPECT_EQ(v.score, victimScore);
  EXPECT_EQ(gMazePlayerStates[0].score, attackerScore);
}

}  // namespace
