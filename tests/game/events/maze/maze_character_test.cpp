// The maze competitors' construction from their player records, their
// motion constants and the stock written back at the end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "events/maze/characters/mazeplayer.h"
#include "events/maze/mazehud.h"
#include "input/controls.h"
#include "support/maze_fixture.h"

namespace {

// Checks what a CMazeCharacter takes from its gPlayers record, how it turns controls into actions
// and how its hits land, all through the shared m_world and its HUD. Construction reads the record
// and destruction writes the stock back, so a test fills gPlayers before it calls Make and reads
// the record again once the character is gone. The first tests call single methods such as
// SetFrameRate and HitWithAttack1. The later fixture puts held controls into gInputs, calls Update
// and counts m_world.frame on by hand, because holds and pills are timed from the frame in which
// they began.
class MazeCharacterTest : public testsupport::MazeTest {
 protected:
  // The seat picks the record here, and the tests then look for the character's actor, player
  // state and HUD slot under the same number. The caller owns the result, so letting it go out of
  // scope runs the write-back.
  std::unique_ptr<CMazePlayer> Make(int seat) {
    return CreateMazeCharacter(m_world, gPlayers[seat].character, false, static_cast<std::uint16_t>(seat));
  }

  // The world owns the HUD and this is a second name for it. The initializer runs before a test
  // body can call Make, which already fills in the HUD's counts and energy bar.
  CMazeHud& m_hud = *(m_world.hud = std::make_unique<CMazeHud>(m_world));
};

TEST_F(MazeCharacterTest, MeleeDamageFollowsStrengthAgainstEndurance) {
  gPlayers[0].strength = 100;
  const int endurance[4] = {0, 100, 50, 25};
  // Set for all four seats before the first Make: damage holds one entry per opposing seat and is
  // read below straight after construction.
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
  // The values are 16.16 fixed point and fit strength * (100 - endurance) / 500 points: 100 * 100
  // / 500 is 20.0, and an endurance of 100 brings it to 0.
  EXPECT_EQ(s->damage[0], 1310720);  // 20.0 points
  EXPECT_EQ(s->damage[1], 0);
  // 655360 is 10.0 points, so this is 983040 or 15.0, which matches 100 * 75 / 500.
  EXPECT_EQ(s->damage[3], 655360 * 75 / 50);
  EXPECT_EQ(m->damage[2], 327680);  // 5.0 points
  for (int j = 0; j < 4; ++j) EXPECT_EQ(w->damage[static_cast<std::size_t>(j)], 0);
}

TEST_F(MazeCharacterTest, ComputersGetABrainAndPeopleNone) {
  // Set before Make, because the constructor decides from the record whether a brain is created.
  gPlayers[1].human = 1;
  auto computer = Make(0);
  auto person = Make(1);
  auto* c = dynamic_cast<CMazeCharacter*>(computer.get());
  auto* p = dynamic_cast<CMazeCharacter*>(person.get());
  ASSERT_TRUE(c && p);
  EXPECT_NE(c->bot, nullptr);
  EXPECT_EQ(m_world.actors[0].human, 0);
  EXPECT_EQ(p->bot, nullptr);
  EXPECT_EQ(m_world.actors[1].human, 1);
  EXPECT_EQ(m_world.actors[1].viewX, 322);
  EXPECT_EQ(m_world.actors[0].viewX, 0);
  EXPECT_EQ(m_world.actors[0].flags, kActorStartFlags);
  EXPECT_EQ(m_world.playerStates[0].score, 200);
  EXPECT_EQ(m_world.playerStates[0].action, kMazeActionStand);
}

TEST_F(MazeCharacterTest, MotionConstantsFollowTheFrameRate) {
  gPlayers[0].speed = 50;
  auto player = Make(0);
  auto* c = dynamic_cast<CMazeCharacter*>(player.get());
  ASSERT_TRUE(c);
  // Speeds are whole units per frame in 16.16 form, so they have to be worked out anew when the
  // rate changes. 18 units at rate 16 make 288 and 29 at rate 10 make 290, nearly the same pace.
  c->SetFrameRate(16);
  EXPECT_EQ(c->topSpeed, 18u << 16);
  // Sixteen frames of this acceleration add up to the top speed exactly.
  EXPECT_EQ(c->acceleration, (18u << 16) / 16);
  EXPECT_EQ(c->turnStep, 25);
  EXPECT_EQ(c->maxTurnRate, 100 << 16);
  EXPECT_EQ(c->turnAcceleration, (100 << 16) / 16);
  c->SetFrameRate(10);
  EXPECT_EQ(c->topSpeed, 29u << 16);
  // 25 * 16 and 40 * 10 are both 400, so the turn per unit of time is the same at both rates.
  EXPECT_EQ(c->turnStep, 40);
}

TEST_F(MazeCharacterTest, TheStockIsTakenAndWrittenBack) {
  gPlayers[2].weapons = 7;
  gPlayers[2].pills = 3;
  gPlayers[2].energy = 80;
  // A marker in a field the maze does not use: it must come through the write-back unchanged.
  gPlayers[2].spare = 41;
  {
    // The inner block ends the character's life at its closing brace. The destructor then copies
    // the stock from the HUD and the world into the record, which is checked after the block.
    auto player = Make(2);
    EXPECT_EQ(m_hud.weaponCounts[2], 7);
    EXPECT_EQ(m_hud.pillCounts[2], 3);
    EXPECT_EQ(m_world.playerStates[2].energy, 80 << 16);
    EXPECT_EQ(m_hud.energyBars[2], CMazeHud::BarOf(80 << 16));
    m_hud.weaponCounts[2] = 2;
    m_hud.pillCounts[2] = 0;
    // 40000 is about 0.61 of a point, so rounding would give 101. The record must get 100.
    m_world.playerStates[2].energy = (100 << 16) + 40000;  // recovered past 100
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
  // Clears the other items so that the effects counted at the end come from this test's blows
  // alone.
  for (int i = 1; i < kMazeItemCount; ++i) m_world.items[static_cast<std::size_t>(i)].active = 0;
  MazeItem& m = m_world.items[44];
  m = MazeItem{};
  m.active = 1;
  m.row = kMonsterShooting;
  const int score = m_world.playerStates[0].score, weapons = m_hud.weaponCounts[0];
  // A target number of 44 means the item in that slot, while a small number such as 1 in the next
  // test means a competitor.
  for (int hit = 0; hit < 3; ++hit) c->HitWithAttack1(44);
  EXPECT_EQ(m.row, kMonsterSinking);
  EXPECT_EQ(m.frame, 9);
  EXPECT_EQ(m_world.playerStates[0].score, score + 40);
  EXPECT_EQ(m_hud.weaponCounts[0], weapons + 2);
  c->HitWithAttack2(44);  // sinking: only the effect
  EXPECT_EQ(m_world.playerStates[0].score, score + 40);
  EXPECT_EQ(m.left, 3);
  int effects = 0;
  // Four blows leave four effects: three while the monster shoots and one more after it has begun
  // to sink.
  for (int i = kFirstHitEffect; i <= kLastHitEffect; ++i) effects += m_world.items[static_cast<std::size_t>(i)].active;
  EXPECT_EQ(effects, 4);
}

TEST_F(MazeCharacterTest, KnockingDownTheKeyHolderSendsTheKeyAwayAndCostsIt) {
  gPlayers[0].strength = 100;
  gPlayers[1].endurance = 0;
  auto attacker = Make(0);
  auto victim = Make(1);
  auto* a = dynamic_cast<CMazeCharacter*>(attacker.get());
  ASSERT_TRUE(a);
  // RUVUVERU's first attack makes DEDIR react, and drops the key short.
  ASSERT_EQ(a->Data().character, 4);
  ASSERT_EQ(gPlayers[1].character, 0);
  // The knockdown below rests on the character data, so the attack and victim pairing is checked
  // first. A change to that table then fails here and not in the later expectations.
  ASSERT_EQ(MazeReaction(4, 1, 0, false), 1);
  MazePlayerState& v = m_world.playerStates[1];
  v.energy = 10 << 16;  // less than one hit of 20 points
  v.hasKey = 1;
  v.score = 6000;
  // The two angles differ so that the checks below can tell which one each result was worked out
  // from.
  m_world.actors[1].viewAngle = 1500;
  m_world.actors[0].moveAngle = 100;
  m_world.keyAtRest = 1;
  const int before = m_world.playerStates[0].score;
  a->HitWithAttack1(1);
  ASSERT_EQ(v.action, kMazeActionDown);
  EXPECT_EQ(v.ready, 0);
  EXPECT_EQ(v.struck, 1);
  EXPECT_EQ(v.energy, 0);
  EXPECT_EQ(m_hud.energyBars[1], 0);
  EXPECT_EQ(v.hasKey, 0);
  // Being downed costs 50, which the attacker gains, and losing the key costs another 5000: 6000
  // becomes 950.
  EXPECT_EQ(v.score, 6000 - 50 - 5000);
  EXPECT_EQ(m_world.playerStates[0].score, before + 50);
  EXPECT_EQ(m_world.keyAtRest, 0);
  const MazeItem& key = m_world.items[kKeyCarrierItem];
  EXPECT_EQ(key.active, 1);
  EXPECT_EQ(key.x, m_world.actors[1].x);
  // The key leaves by the angle the victim had before the blow turned it. Taken after the turn to
  // 1000, the sum would be 1550.
  EXPECT_EQ(key.angle, 250);  // 1500 + 550 - 1800
  EXPECT_EQ(key.left, 50);
  EXPECT_EQ(key.step, 10);
  // The attacker's 100 plus half a turn of 900: the victim now faces its attacker.
  EXPECT_EQ(m_world.actors[1].viewAngle, 1000);
  EXPECT_EQ(m_world.actors[1].frames, v.downFrames[0]);

  // A downed competitor is not hit again: nothing changes, scores included.
  const int victimScore = v.score, attackerScore = m_world.playerStates[0].score;
  a->HitWithAttack1(1);
  a->HitWithAttack2(1);
  EXPECT_EQ(v.score, victimScore);
  EXPECT_EQ(m_world.playerStates[0].score, attackerScore);
}

// Competitor 1 (DEDIR) or 2 (VIDO) played by a person, frame by frame.
class MazeFrameTest : public MazeCharacterTest {
 protected:
  void SetUp() override {
    MazeCharacterTest::SetUp();
    // With people in every seat no brain is made, so the controls that Step writes are the only
    // ones that count.
    for (int seat = 0; seat < 4; ++seat) gPlayers[seat].human = 1;
    gPlayers[1].endurance = 50;
    gPlayers[1].weapons = 0;
    gPlayers[1].pills = 1;
    m_player = Make(1);
    m_c = dynamic_cast<CMazeCharacter*>(m_player.get());
    ASSERT_TRUE(m_c);
    m_c->SetFrameRate(16);
    // Not 0, because pillStart and fireHoldStart read 0 when nothing is being timed.
    m_world.frame = 100;
    m_world.state = kMazePlay;
  }
  void TearDown() override {
    for (InputRecord& in : gInputs) in.Clear();
    // The destructor still reads the HUD and the world and writes to gPlayers, so the character
    // goes before the base fixture is taken down.
    m_player.reset();
    MazeCharacterTest::TearDown();
  }
  // One frame of competitor c with these controls held.
  void Step(CMazeCharacter& c, std::initializer_list<int> held = {}) {
    // Whatever is not listed is released, so a Step without controls is also how a test lets go of
    // a button.
    for (int i = kInputRight; i <= kInputAction2; ++i) gInputs[c.player][i] = 0;
    for (const int i : held) gInputs[c.player][i] = 1;
    c.Update();
    // Counted on after Update, so the first Step of a test runs as frame 100.
    ++m_world.frame;
  }
  void Step(std::initializer_list<int> held = {}) { Step(*m_c, held); }
  // Ends an action at once without playing its frames, so that the next blow or button press
  // starts from a competitor who is ready.
  static void BackToStanding(MazePlayerState& s) {
    s.action = kMazeActionStand;
    s.ready = 1;
    s.frame = 0;
  }

  std::unique_ptr<CMazePlayer> m_player;
  CMazeCharacter* m_c = nullptr;
  MazePlayerState& m_s = m_world.playerStates[1];
};

TEST_F(MazeFrameTest, TheItemButtonGoesRoundWhatTheCompetitorHasOnItsRelease) {
  // No weapon unit: the weapon is selected and shown, but action 1 does nothing.
  ASSERT_EQ(m_c->itemSelection, kItemWeapon);
  EXPECT_EQ(m_hud.iconSelections[1], 1);
  for (int f = 0; f < 3; ++f) Step({kInputAction1});
  EXPECT_EQ(m_s.action, kMazeActionStand);
  EXPECT_EQ(m_s.ready, 1);
  struct Turn {
    int pills, weapons;
    std::uint16_t selection;
    std::uint8_t icon;
  };
  const Turn turns[] = {
      {1, 0, kItemPill, kIconPill},   // weapon -> pill
      {1, 0, kItemMelee, kIconNone},  // pill -> nothing
      {1, 0, kItemPill, kIconPill},   // nothing -> no weapon, so the pill
      {0, 0, kItemMelee, kIconNone},  // pill -> nothing
      {0, 0, kItemMelee, kIconNone},  // nothing -> no weapon, no pill: nothing
      {0, 1, kItemWeapon, 1},         // nothing -> the competitor's own weapon
  };
  for (const Turn& t : turns) {
    m_hud.pillCounts[1] = static_cast<std::uint16_t>(t.pills);
    m_hud.weaponCounts[1] = t.weapons;
    const std::uint16_t before = m_c->itemSelection;
    Step({kInputAction2});
    // Two frames held show that the selection waits for the release and does not move on once per
    // frame.
    Step({kInputAction2});
    EXPECT_EQ(m_c->itemSelection, before);  // not while held
    Step();
    EXPECT_EQ(m_c->itemSelection, t.selection) << before;
    EXPECT_EQ(m_hud.iconSelections[1], t.icon) << before;
  }
  // With a weapon unit the same button throws.
  Step({kInputAction1});
  EXPECT_EQ(m_s.action, kMazeActionThrow);
}

TEST_F(MazeFrameTest, HoldingActionOneChoosesTheAttackByHowLongItIsHeld) {
  struct Case {
    int seat, framesHeld;
    bool released;  // then one frame without it
    std::uint16_t attack;
  };
  const Case cases[] = {
      {1, 5, false, kMazeActionAttack2},                                    // two attacks: the fifth frame held
      {1, 2, true, kMazeActionAttack1},  {1, 4, true, kMazeActionAttack1},  // a release always gives the first
      {2, 6, false, kMazeActionAttack3},                                    // three attacks: the sixth frame held
      {2, 5, true, kMazeActionAttack2},  {2, 4, true, kMazeActionAttack2}, {2, 3, true, kMazeActionAttack1},
  };
  auto vido = Make(2);
  auto* v = dynamic_cast<CMazeCharacter*>(vido.get());
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->Data().threeAttacks);
  ASSERT_FALSE(m_c->Data().threeAttacks);
  for (const Case& k : cases) {
    CMazeCharacter& c = k.seat == 1 ? *m_c : *v;
    MazePlayerState& s = m_world.playerStates[static_cast<std::size_t>(k.seat)];
    BackToStanding(s);
    // With the weapon selected, action 1 would throw instead of timing the hold.
    c.itemSelection = kItemMelee;
    // Counts the frames that must pass without an attack. Five held without release leave four,
    // and the fifth attacks; five held and then released leave all five, and the release frame
    // attacks.
    const int standing = k.released ? k.framesHeld : k.framesHeld - 1;
    for (int f = 1; f <= standing; ++f) {
      Step(c, {kInputAction1});
      ASSERT_EQ(s.action, kMazeActionStand) << k.seat << " frame " << f;
    }
    if (k.released)
      Step(c, {});
    else
      Step(c, {kInputAction1});
    EXPECT_EQ(s.action, k.attack) << k.seat << " " << k.framesHeld;
    EXPECT_EQ(s.ready, 0);
    // A leftover start frame would make the next hold count as longer than it is.
    EXPECT_EQ(c.fireHoldStart, 0u);
  }
}

TEST_F(MazeFrameTest, APillRunsAHundredAndSixtyFramesAndDoublesTheMeleeDamage) {
  auto victim = Make(0);
  MazePlayerState& v = m_world.playerStates[0];
  ASSERT_EQ(MazeReaction(0, 1, 4, false), 1);
  m_hud.pillCounts[1] = 2;
  m_c->itemSelection = kItemPill;
  Step({kInputAction1});
  EXPECT_EQ(m_c->pillStart, 100u);
  // The bonus is the whole part of the top speed, so it equals the unaided speed.
  EXPECT_EQ(m_c->pillBonus, static_cast<std::int16_t>(m_c->topSpeed >> 16));
  EXPECT_EQ(m_hud.pillCounts[1], 1);
  v.energy = 90 << 16;
  m_c->HitWithAttack1(0);
  EXPECT_EQ(v.energy, (90 << 16) - 2 * m_c->damage[0]);
  // A second pill waits for the first to end.
  for (int f = 0; f < 10; ++f) Step({kInputAction1});
  EXPECT_EQ(m_hud.pillCounts[1], 1);
  while (m_world.frame < 260) Step();
  EXPECT_EQ(m_c->pillStart, 100u);  // frame 259 was its last
  // Runs as frame 260, which is 160 after the start at 100, and ends the pill.
  Step();
  EXPECT_EQ(m_c->pillStart, 0u);
  EXPECT_EQ(m_c->pillBonus, 0);
  v.energy = 90 << 16;
  // The first blow left the victim reacting, so it is stood up again before the undoubled blow is
  // measured.
  BackToStanding(v);
  m_c->HitWithAttack1(0);
  EXPECT_EQ(v.energy, (90 << 16) - m_c->damage[0]);
}

TEST_F(MazeFrameTest, StandingRecoversEnergyUntilItIsPastOneHundred) {
  m_s.energy = (100 << 16) - 10;
  Step();
  // Endurance 50 times 16 adds 800 fixed-point units, which ends 790 above 100.0. The limit is
  // tested before adding, so the excess stays and the next frame adds nothing.
  EXPECT_EQ(m_s.energy, (100 << 16) - 10 + 50 * 16);
  Step();
  EXPECT_EQ(m_s.energy, (100 << 16) - 10 + 50 * 16);
  EXPECT_EQ(m_hud.energyBars[1], CMazeHud::BarOf(m_s.energy));
}

TEST_F(MazeFrameTest, AStruckOrInactiveCompetitorMakesNoStep) {
  m_s.struck = 1;
  Step({kInputUp});
  EXPECT_EQ(m_s.action, kMazeActionStand);
  // Cleared before the active flag is taken away, so that each condition is shown to stop the step
  // by itself.
  m_s.struck = 0;
  m_world.actors[1].flags &= ~kActorActive;
  Step({kInputUp});
  EXPECT_EQ(m_s.action, kMazeActionStand);
  m_world.actors[1].flags |= kActorActive;
  Step({kInputUp});
  EXPECT_EQ(m_s.action, kMazeActionRun);
  EXPECT_EQ(m_s.ready, 0);
}

TEST_F(MazeFrameTest, ADownedCompetitorGetsUpOnceItHasTenPointsAgain) {
  const int downLength = m_c->Data().lengths[kTableDown], getUpLength = m_c->Data().lengths[kTableGetUp];
  m_s.action = kMazeActionDown;
  m_s.ready = 0;
  // On its last frame the fall is over, and only the missing energy keeps the competitor down.
  m_s.frame = static_cast<std::uint16_t>(downLength - 1);
  m_s.energy = 0;
  m_world.actors[1].moveByte = 3;
  // 50 Endurance: 0.5 points a frame, twenty frames to 10.0.
  for (int f = 1; f < 20; ++f) {
    Step({kInputUp, kInputAction1});
    ASSERT_EQ(m_s.action, kMazeActionDown) << f;
  }
  EXPECT_EQ(m_s.energy, 19 * 32768);
  EXPECT_EQ(m_world.actors[1].moveByte, 0);
  // The twentieth frame brings exactly 10.0 points, 20 * 32768 = 655360, and reaching the limit is
  // enough.
  Step();
  EXPECT_EQ(m_s.action, kMazeActionGetUp);
  EXPECT_EQ(m_s.frame, 0);
  EXPECT_EQ(m_s.energy, 655360);
  EXPECT_EQ(m_world.actors[1].frames, m_s.getUpFrames[0]);
  // Getting up began at frame 0, so one step fewer than its length ends on the last frame, and the
  // next step stands.
  for (int f = 1; f < getUpLength; ++f) Step();
  EXPECT_EQ(m_s.action, kMazeActionGetUp);
  EXPECT_EQ(m_s.frame, getUpLength - 1);
  Step();
  EXPECT_EQ(m_s.action, kMazeActionStand);
  EXPECT_EQ(m_s.ready, 1);
}

}  // namespace
