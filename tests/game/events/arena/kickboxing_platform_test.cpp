// The platform of Zuzezuda Duvedarove: the projection, the pillars' drawing
// order and pictures, the scheduler that raises and sinks them, the hit test
// against pillars and fighters, and the depth sorting of moving objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/random.h"
#include "screen/netlink.h"
#include "support/kickboxing_fixture.h"

namespace {

using testsupport::KickboxingTest;

// The picture is chosen by using a random number's remainder of 3 as an index here, so the order
// of the entries matters as much as their values.
constexpr int kPillarFrames[3] = {1, 20, 21};

TEST(KickboxingProjection, ScreenPositionsTruncateTowardZero) {
  struct Case {
    float x, y, z;
    int sx, sy;
  } cases[] = {
      {0, 0, 0, 450, 380},         {378.55f, 0, 0, 797, 539},
      {0, 378.55f, 0, 797, 220},   {378.55f, 378.55f, 0, 1144, 380},
      {0, 378.55f, 100, 797, 120}, {0, 100, 300, 541, 37},
      {0, 0, 400.5f, 450, -20},    {18.927f, 18.927f, -165, 484, 545},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KickboxingScreenX(c.x, c.y), c.sx) << c.x << " " << c.y;
    EXPECT_EQ(KickboxingScreenY(c.x, c.y, c.z), c.sy) << c.x << " " << c.y << " " << c.z;
  }
}

// A tile number is row * 10 + column. Tiles are ordered by column minus row, and among equals the
// smaller column goes first. Rank 0 is tile 90 with key -9, then come 80 and 91, which share key
// -8.
TEST(KickboxingProjection, PillarsAreDrawnBackToFront) {
  EXPECT_EQ(KickboxingPillarAt(0), 90);  // row 9, column 0
  EXPECT_EQ(KickboxingPillarAt(99), 9);  // row 0, column 9
  // With 100 ranks, 100 different tiles in the set mean that none is drawn twice or left out.
  // KickboxingPillarRank has to be the exact inverse, because the sorting tests below find an
  // object's draw list through it.
  std::set<int> seen;
  for (int r = 0; r < 100; ++r) {
    const int t = KickboxingPillarAt(r);
    seen.insert(t);
    EXPECT_EQ(KickboxingPillarRank(t), r);
    if (r == 0) continue;
    const int p = KickboxingPillarAt(r - 1);
    const int key = t % 10 - t / 10, previous = p % 10 - p / 10;
    EXPECT_TRUE(previous < key || (previous == key && p % 10 < t % 10)) << r;
  }
  EXPECT_EQ(seen.size(), 100u);
}

// The test makes the expected draws itself from the shared seed: 100 for the pictures, then one
// for each seat. Start must begin from that seed again and draw in the same order and number,
// which the equal generator state proves. One draw more or less would shift every random choice
// after it.
TEST_F(KickboxingTest, EachPillarTakesOneOfThreePicturesFromTheSharedGenerator) {
  SeedRandom(NetSharedSeed());
  std::vector<int> expected;
  for (int i = 0; i < 100; ++i) expected.push_back(kPillarFrames[RandomRaw() % 3]);
  for (int seat = 0; seat < 4; ++seat) RandomRaw();  // the fall-off voices
  const std::uint32_t after = RandomState();
  CKickboxingScreen& s = Start();
  EXPECT_EQ(RandomState(), after);
  std::set<int> frames;
  // Objects 0 to 99 are the pillars, indexed by tile number. Their position is the centre of the
  // tile: tiles are 37.855 wide, and 18.927 is about half of that.
  for (int i = 0; i < 100; ++i) {
    const CKickboxingObject& p = *s.m_objects[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.m_frame, expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(p.m_kind, kKindPillar);
    EXPECT_EQ(p.m_state, kPillarDown);
    EXPECT_EQ(p.m_z, 0.0f);
    EXPECT_FLOAT_EQ(p.m_x, static_cast<float>(i % 10) * 37.855f + 18.927f);
    EXPECT_FLOAT_EQ(p.m_y, static_cast<float>(i / 10) * 37.855f + 18.927f);
    frames.insert(p.m_frame);
  }
  EXPECT_EQ(frames.size(), 3u);
  // Entries 100 to 103 are the fighters, so seat k is object 100 + k. The entries after them must
  // be null at the start.
  for (int i = 100; i < 200; ++i) {
    if (i < 104)
      EXPECT_NE(s.m_objects[static_cast<std::size_t>(i)], nullptr);
    else
      EXPECT_EQ(s.m_objects[static_cast<std::size_t>(i)], nullptr) << i;
  }
}

TEST_F(KickboxingTest, PillarsRiseAndSinkTwoUnitsAFrame) {
  CKickboxingScreen& s = StartPlaying();
  CKickboxingObject& p = Pillar(4, 4);
  p.m_state = kPillarRising;
  // The state changes in the same update that reaches the limit: 49 updates give 98 and still
  // rising, the 50th gives 100 and raised.
  for (int i = 0; i < 49; ++i) p.Update();
  EXPECT_EQ(p.m_z, 98.0f);
  EXPECT_EQ(p.m_state, kPillarRising);
  p.Update();
  EXPECT_EQ(p.m_z, 100.0f);
  EXPECT_EQ(p.m_state, kPillarRaised);
  // Update has to refresh the screen row along with the height, since nothing else recomputes it
  // in this loop.
  EXPECT_EQ(p.m_screenY, KickboxingScreenY(p.m_x, p.m_y, 100.0f));
  p.m_state = kPillarSinking;
  for (int i = 0; i < 50; ++i) p.Update();
  EXPECT_EQ(p.m_z, 0.0f);
  EXPECT_EQ(p.m_state, kPillarDown);
  EXPECT_TRUE(CKickboxingScreen::Playing(s.m_pillarSound.Get()));
}

// Inner tiles only, and never two raised or moving pillars side by side in
// the twelve-tile pattern.
TEST_F(KickboxingTest, TheSchedulerKeepsPillarsOffTheEdgeAndApart) {
  CKickboxingScreen& s = StartPlaying();
  int raisedSeen = 0, maxActive = 0;
  // The scheduler and the pillars are stepped directly instead of through Tick, so the fighters do
  // not act while the layout rules are checked.
  for (int frame = 0; frame < 6000; ++frame) {
    s.SchedulePillars();
    for (int i = 0; i < 100; ++i) s.m_objects[static_cast<std::size_t>(i)]->Update();
    std::vector<int> active;
    for (int i = 0; i < 100; ++i)
      if (s.m_objects[static_cast<std::size_t>(i)]->m_state != kPillarDown) active.push_back(i);
    maxActive = std::max(maxActive, static_cast<int>(active.size()));
    // Active means any state but down, so a pillar that is still sinking blocks its neighbours as
    // much as a raised one.
    for (const int a : active) {
      const int row = a / 10, column = a % 10;
      ASSERT_TRUE(row >= 1 && row <= 8 && column >= 1 && column <= 8) << a;
      if (s.m_objects[static_cast<std::size_t>(a)]->m_state == kPillarRaised) ++raisedSeen;
      // A moving or raised pillar must stay in a slot, because it is through its slot that the
      // scheduler later sinks it.
      EXPECT_NE(std::find(s.m_pillarSlots.begin(), s.m_pillarSlots.end(), a), s.m_pillarSlots.end());
      for (const int b : active) {
        if (b <= a) continue;
        const int dr = std::abs(b / 10 - row), dc = std::abs(b % 10 - column);
        // The pattern is the eight adjacent tiles plus the four that lie two steps away in a
        // straight line. Tiles 44 and 56, one row and two columns apart, may therefore be up
        // together.
        const bool near = (dr <= 1 && dc <= 1) || (dr == 0 && dc == 2) || (dc == 0 && dr == 2);
        ASSERT_FALSE(near) << a << " " << b << " frame " << frame;
      }
    }
  }
  // This counts a raised pillar once for every frame it stays up, so it only proves that some
  // pillar got to the top. The upper bound of 8 on the active pillars follows from the eight
  // slots.
  EXPECT_GT(raisedSeen, 0);
  EXPECT_GE(maxActive, 3);
  EXPECT_LE(maxActive, 8);
}

// Everything inner rising but tile (4, 4) and its twelve neighbours: only
// (4, 4) can be chosen. Slots 1..7 hold rising pillars, so they draw nothing.
class KickboxingSchedulerTest : public KickboxingTest {
 protected:
  // Sets the whole board by hand, so a test can call it again for each case without leftovers from
  // the last one. The states stay as set during scheduling because the tests do not update the
  // other pillars; one that finished rising would give its slot something to do.
  void Prepare(CKickboxingScreen& s, int targetState) {
    for (int i = 0; i < 100; ++i) {
      CKickboxingObject& p = *s.m_objects[static_cast<std::size_t>(i)];
      const int row = i / 10, column = i % 10;
      const int dr = std::abs(row - 4), dc = std::abs(column - 4);
      const bool keepDown = (dr <= 1 && dc <= 1) || (dr == 0 && dc == 2) || (dc == 0 && dr == 2);
      const bool inner = row >= 1 && row <= 8 && column >= 1 && column <= 8;
      p.m_state = static_cast<std::int8_t>(inner && !keepDown ? kPillarRising : kPillarDown);
    }
    Pillar(4, 4).m_state = static_cast<std::int8_t>(targetState);
    Pillar(4, 4).m_z = targetState == kPillarRaised ? 100.0f : 0.0f;
    // These seven tiles are inner ones outside the pattern around (4, 4), so the loop above has
    // made all of them rising. Slot 0 alone is empty and free to choose.
    const int busy[7] = {11, 18, 81, 88, 15, 51, 85};
    s.m_pillarSlots[0] = -1;
    for (int k = 0; k < 7; ++k) s.m_pillarSlots[static_cast<std::size_t>(k + 1)] = busy[k];
    // All fighters are parked on tile 0. It is an edge tile that is never chosen, and far enough
    // from (4, 4) not to affect the choice until a test moves someone.
    for (int seat = 0; seat < 4; ++seat) {
      Fighter(seat).m_x = 18.927f;
      Fighter(seat).m_y = 18.927f;
    }
  }
  // Schedules until slot 0 takes a pillar; its state then.
  int ChooseForSlot0(CKickboxingScreen& s) {
    // The choice is random, so many calls may pass before slot 0 gets a pillar. The state is read
    // right after the call that filled the slot, before any Update can change it. ADD_FAILURE does
    // not stop the test, hence the bound and the -1.
    for (int i = 0; i < 100000; ++i) {
      s.SchedulePillars();
      if (s.m_pillarSlots[0] >= 0) return Pillar(4, 4).m_state;
    }
    ADD_FAILURE() << "no choice";
    return -1;
  }
};

// What counts is the area of the tile that a fighter's box covers. At offset 25 the box starts 5
// left of the tile's centre and covers 5 + 18.9, about 24 of its 38 units, or some 900 square
// units against 1430 for the whole tile. The limit lies between the two. When two fighters touch
// the tile, the higher seat's result replaces the lower one's, which is why the last two cases
// differ.
TEST_F(KickboxingSchedulerTest, APillarRisesUnderAFighterOnlyWhenTheFighterCoversMostOfIt) {
  CKickboxingScreen& s = StartPlaying();
  const float cx = Pillar(4, 4).m_x, cy = Pillar(4, 4).m_y;
  struct Case {
    float dx1, dx2;  // offsets of fighters 1 and 2 from the tile; 1000 keeps one away
    int state;
  } cases[] = {
      {1000, 1000, kPillarRising},  // nobody near: 4000
      {0, 1000, kPillarRising},     // one covering it whole: 38 × 38
      {25, 1000, kPillarDown},      // one standing partly on it: 24 × 38
      {0, 25, kPillarDown},         // the last one touching decides
      {25, 0, kPillarRising},
  };
  for (const Case& c : cases) {
    Prepare(s, kPillarDown);
    // A fighter's box reaches 30 to either side and 50 behind its feet.
    Fighter(1).m_x = cx + c.dx1;
    // The feet are 25 beyond the centre and the box reaches back 50, so it spans the tile's full
    // depth and only the x offset varies the area.
    Fighter(1).m_y = cy + 25.0f;
    Fighter(2).m_x = cx + c.dx2;
    Fighter(2).m_y = cy + 25.0f;
    EXPECT_EQ(ChooseForSlot0(s), c.state) << c.dx1 << " " << c.dx2;
    EXPECT_EQ(s.m_pillarSlots[0], 44);
    // The slot takes the tile even when the pillar is refused, so one more call is needed to let
    // go of it.
    if (c.state == kPillarDown) {
      s.SchedulePillars();
      EXPECT_NE(s.m_pillarSlots[0], 44) << "the slot of a pillar that stayed down is freed";
    }
  }
}

TEST_F(KickboxingSchedulerTest, ARaisedPillarCanBeHeldByTwoSlotsAndFreesBothWhenDown) {
  CKickboxingScreen& s = StartPlaying();
  bool held = false;
  // Slot 1 holds a raised pillar and may sink it at random before slot 0 picks the same tile. Each
  // attempt therefore starts from a fresh board, and one success is enough.
  for (int attempt = 0; attempt < 50 && !held; ++attempt) {
    Prepare(s, kPillarRaised);
    // This must come after Prepare, which fills slot 1 with tile 11.
    s.m_pillarSlots[1] = 44;
    for (int i = 0; i < 100000; ++i) {
      s.SchedulePillars();
      if (Pillar(4, 4).m_state == kPillarSinking) break;  // slot 1 sank it first: try again
      if (s.m_pillarSlots[0] == 44) {
        held = true;
        break;
      }
    }
  }
  ASSERT_TRUE(held);
  // Chosen again with nobody near, it "rises" from the top and stays there.
  EXPECT_EQ(Pillar(4, 4).m_state, kPillarRising);
  // The height is already at the limit, so the update must hold it at 100 instead of going on to
  // 102.
  Pillar(4, 4).Update();
  EXPECT_EQ(Pillar(4, 4).m_z, 100.0f);
  EXPECT_EQ(Pillar(4, 4).m_state, kPillarRaised);
  // Fifty updates bring the pillar from 100 to 0 and down. A single scheduler call must then
  // release both slots, not just the first that holds it.
  Pillar(4, 4).m_state = kPillarSinking;
  for (int i = 0; i < 50; ++i) Pillar(4, 4).Update();
  s.SchedulePillars();
  EXPECT_NE(s.m_pillarSlots[0], 44);
  EXPECT_NE(s.m_pillarSlots[1], 44);
}

// HitTest takes an object's index and returns the index of what it hits, or -1. With 3 it looks at
// pillars and fighters, with 2 at fighters only.
TEST_F(KickboxingTest, TheHitTestComparesHeightsWithPillarsButNotWithFighters) {
  CKickboxingScreen& s = StartPlaying();
  // Tile 44 becomes the only pillar in any slot, whatever the scheduler chose before, and the
  // other fighters are moved away so that they cannot be the answer.
  s.m_pillarSlots.fill(-1);
  s.m_pillarSlots[3] = 44;
  CKickboxingObject& p = Pillar(4, 4);
  CKickboxingFighter& f = Fighter(0);
  for (int seat = 1; seat < 4; ++seat) Fighter(seat).m_x = Fighter(seat).m_y = 350.0f;
  // A fighter's footprint reaches 10 to each side and the tile's 18.9, so they meet up to 28.9
  // apart: 25 overlaps by 3.9, 28 by 0.9, and 30 misses.
  f.m_x = p.m_x + 25.0f;  // footprints overlap by 4
  f.m_y = p.m_y;
  p.m_z = 50.0f;
  // A fighter may step up 12 units: against a pillar at 50, a height of 38 passes and 37 is
  // blocked.
  f.m_z = 38.0f;
  EXPECT_EQ(s.HitTest(100, 3), -1) << "12 higher is stepped onto";
  f.m_z = 37.0f;
  EXPECT_EQ(s.HitTest(100, 3), 44);
  EXPECT_EQ(s.HitTest(100, 2), -1);
  f.m_x = p.m_x + 28.0f;  // overlapping by less than one
  EXPECT_EQ(s.HitTest(100, 3), 44);
  f.m_x = p.m_x + 30.0f;
  EXPECT_EQ(s.HitTest(100, 3), -1);

  // A weapon passes over a lower pillar and hits a higher one.
  auto* weapon = new CKickboxingWeapon(&s, 108, 1, gPlayers[1].character);
  s.m_objects[108] = weapon;
  // A weapon gets no step allowance. At height 60 it passes a pillar of 60 and hits one of 61.
  weapon->m_x = p.m_x;
  weapon->m_y = p.m_y;
  weapon->m_z = 60.0f;
  EXPECT_EQ(s.HitTest(108, 3), -1);
  p.m_z = 61.0f;
  EXPECT_EQ(s.HitTest(108, 3), 44);
  p.m_z = 60.0f;
  EXPECT_EQ(s.HitTest(108, 3), -1);

  // Fighters: footprints overlap (touching counts), whatever the heights.
  f.m_x = 200.0f;
  f.m_y = 300.0f;
  f.m_z = 0.0f;
  // Two footprints of 10 to each side touch at a distance of exactly 20, which still counts; 20.5
  // does not. The 90 units of height between the fighters make no difference.
  Fighter(2).m_x = 220.0f;
  Fighter(2).m_y = 300.0f;
  Fighter(2).m_z = 90.0f;
  EXPECT_EQ(s.HitTest(100, 3), 102);
  EXPECT_EQ(s.HitTest(102, 3), 100);
  Fighter(2).m_x = 220.5f;
  EXPECT_EQ(s.HitTest(100, 3), -1);
  // The fighters overlap again, so the miss that follows can only come from the height.
  Fighter(2).m_x = 215.0f;
  // Off the platform, or below its top, nothing is hit.
  f.m_z = -1.0f;
  EXPECT_EQ(s.HitTest(100, 3), -1);
  EXPECT_EQ(s.HitTest(100, 2), 102) << "only the pillar test stops below the top";
  f.m_z = 0.0f;
  // Fighter 2 is just 5.5 away, well within reach, so the miss comes from fighter 0 having left
  // the platform.
  f.m_x = -0.5f;
  Fighter(2).m_x = 5.0f;
  EXPECT_EQ(s.HitTest(100, 3), -1);
  f.m_x = 378.55f;
  EXPECT_EQ(s.HitTest(100, 3), -1);
}

TEST_F(KickboxingTest, MovingObjectsAreFiledByTheTileUnderTheirFrontCorner) {
  CKickboxingScreen& s = StartPlaying();
  for (int i = 0; i < 100; ++i) s.m_objects[static_cast<std::size_t>(i)]->m_z = 100.0f;  // no adjustment
  // The lists store object indices cast to pointers, not addresses, so an entry is compared as a
  // number. The result is the first list that holds it, or -1.
  const auto listOf = [&](int entry) {
    for (int k = 0; k < CKickboxingScreen::kDrawListCount; ++k)
      for (CListNode* n = s.m_drawLists[static_cast<std::size_t>(k)].m_head; n; n = n->next)
        if (reinterpret_cast<std::intptr_t>(n->data) == entry) return k;
    return -1;
  };
  // The front corner is the position with 10 added to x and 10 taken from y. In the second case 30
  // + 10 passes the tile's width of 37.855 and 5 - 10 falls below its edge, giving column 6 and
  // row 2. List 0 lies behind all tiles, list 101 in front, and a tile's list is its rank plus 1.
  struct Case {
    float x, y;
    int list;
  } cases[] = {
      {5.0f * 37.855f + 20.0f, 3.0f * 37.855f + 20.0f, KickboxingPillarRank(35) + 1},  // centre of (3, 5), corner too
      {5.0f * 37.855f + 30.0f, 3.0f * 37.855f + 5.0f, KickboxingPillarRank(26) + 1},   // corner in (2, 6)
      {-15.0f, 200.0f, 0},                                                             // behind the left edge
      {200.0f, 392.0f, 0},                                                             // behind the far edge
      {375.0f, 200.0f, 101},                                                           // in front of the right edge
      {200.0f, 5.0f, 101},                                                             // in front of the near edge
  };
  for (const Case& c : cases) {
    Fighter(0).m_x = c.x;
    Fighter(0).m_y = c.y;
    s.SortDrawLists();
    EXPECT_EQ(listOf(100), c.list) << c.x << " " << c.y;
  }
}

// The object is moved as far forward as its neighbours allow. From tile 54 it goes to 45 if
// nothing is raised. A raised 55 must still cover it, so it stops at 44, which ranks just before
// 55. With 44 raised as well, it has to stay with its own tile. Any height above 0 counts as
// raised, as the 1.0 shows.
TEST_F(KickboxingTest, BetweenLowPillarsAnObjectIsFiledWithTheRowInFront) {
  CKickboxingScreen& s = StartPlaying();
  for (int i = 0; i < 100; ++i) s.m_objects[static_cast<std::size_t>(i)]->m_z = 0.0f;
  const float x = 4.0f * 37.855f + 20.0f, y = 5.0f * 37.855f + 20.0f;  // tile (5, 4)
  Fighter(0).m_x = x;
  Fighter(0).m_y = y;
  // Sorting is repeated in each call, so the result reflects the pillar heights set just before.
  const auto list = [&] {
    s.SortDrawLists();
    for (int k = 0; k < CKickboxingScreen::kDrawListCount; ++k)
      if (s.m_drawLists[static_cast<std::size_t>(k)].Find(reinterpret_cast<void*>(std::intptr_t{100}))) return k;
    return -1;
  };
  EXPECT_EQ(list(), KickboxingPillarRank(45) + 1) << "none raised: the tile in front and to the right";
  Pillar(5, 5).m_z = 20.0f;  // E raised, S and SE not
  EXPECT_EQ(list(), KickboxingPillarRank(44) + 1);
  Pillar(4, 4).m_z = 1.0f;  // S raised too
  EXPECT_EQ(list(), KickboxingPillarRank(54) + 1);
}

// The ground row is the screen row with the height added back, so fighter 1 at height 10 ties with
// 0 and 2. Ties put the later entry nearer the head, giving 102, 101, 100. Fighter 3 lies one row
// further down and comes last.
TEST_F(KickboxingTest, InOneListObjectsAreOrderedByGroundRowAndLaterEntriesGoFirst) {
  CKickboxingScreen& s = StartPlaying();
  for (int i = 0; i < 100; ++i) s.m_objects[static_cast<std::size_t>(i)]->m_z = 100.0f;
  for (int seat = 0; seat < 4; ++seat) {
    CKickboxingFighter& f = Fighter(seat);
    f.m_x = 200.0f;
    f.m_y = 200.0f;
    f.m_z = 0.0f;
    f.ComputeScreenPosition();
  }
  Fighter(1).m_z = 10.0f;  // higher: the same ground row
  Fighter(1).ComputeScreenPosition();
  // The row is changed after ComputeScreenPosition, which would overwrite it, and SortDrawLists
  // uses it as it stands.
  Fighter(3).m_screenY += 1;
  s.SortDrawLists();
  const int list = KickboxingPillarRank(5 * 10 + 5) + 1;
  std::vector<int> order;
  for (CListNode* n = s.m_drawLists[static_cast<std::size_t>(list)].m_head; n; n = n->next)
    order.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(n->data)));
  EXPECT_EQ(order, (std::vector<int>{102, 101, 100, 103}));
}

}  // namespace
