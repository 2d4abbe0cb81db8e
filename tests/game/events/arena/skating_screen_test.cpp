// The Figure Skating screen from loading to ranking, headless: a whole event
// of four computer skaters, the same game from the same seed, the clock and
// the ranking rules, places written however the event ends, the faces, the
// best human score, a person skating with the keys, and the split views.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "base/random.h"
#include "input/keyboard.h"
#include "screen/facepanel.h"
#include "screen/netlink.h"
#include "screen/statehash.h"
#include "support/skating_fixture.h"

namespace {

using testsupport::SkatingEvent;
using testsupport::SkatingTest;

// These tests drive the whole screen: making a SkatingEvent loads it and places the skaters,
// SkipIntro brings the frame counter to 1, and Tick plays one frame and returns 0 until the event
// is over. End then writes places and results into gPlayers, so points are copied from the skaters
// before it and compared after it. The rules for clock, ranking, faces and best score are plain
// functions and are tested without a screen. This constant is a cap well above the 3600 ticks of
// an event, so a clock that fails to stop gives a failed test and not an endless loop.
constexpr int kEventTicks = 6000;

// Folds the state of the screen into one number, so two runs can be compared without naming their
// fields.
std::uint64_t Hash(const CSkatingScreen& screen) {
  CStateHash h;
  screen.HashState(h);
  return h.Value();
}

// The set shows that the four places are 0 to 3 with no place shared. The pairs show that a better
// place has at least as many points; equal points pass, since energy and seat decide those.
void ExpectRankedByPoints() {
  std::set<int> places;
  for (int k = 0; k < 4; ++k) places.insert(gPlayers[k].place);
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (gPlayers[a].place < gPlayers[b].place) {
        EXPECT_GE(gPlayers[a].result, gPlayers[b].result) << a << " " << b;
      }
    }
}

TEST_F(SkatingTest, FourComputersSkate180SecondsAndAreRankedByPoints) {
  SkatingEvent event;
  ASSERT_TRUE(event.SkipIntro());
  EXPECT_EQ(event.screen->FrameCounter(), 1);
  int ticks = 0, r = 0;
  while (r == 0 && ticks < kEventTicks) {
    r = event.Tick();
    ++ticks;
  }
  EXPECT_EQ(r, 1);
  // 3600 ticks for 180 seconds make 20 ticks a second.
  EXPECT_EQ(ticks, 3600);  // the counter runs 2 .. 3601
  std::array<int, 4> points{};
  int scored = 0;
  for (int k = 0; k < 4; ++k) {
    points[static_cast<std::size_t>(k)] = SkaterOfSeat(event.screen->World().objects, k)->m_points;
    scored += points[static_cast<std::size_t>(k)] > 0;
  }
  // Guards the ranking check below, which would pass for any order if nobody scored.
  EXPECT_GE(scored, 2);
  event.End();
  ExpectRankedByPoints();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(gPlayers[k].result, points[static_cast<std::size_t>(k)]);
}

TEST_F(SkatingTest, TheSameSeedPlaysTheSameEvent) {
  const auto run = [] {
    // Seats the players anew for each run, because the first event leaves its places and results
    // in gPlayers.
    testsupport::SeatSkatingPlayers({0, 4, 2, 5}, 0);
    SkatingEvent event;
    int r = 0;
    for (int i = 0; i < kEventTicks && r == 0; ++i) r = event.Tick();
    // Taken before End, so the hash covers the last frame played and not what ending the event
    // changes.
    const std::uint64_t h = Hash(*event.screen);
    event.End();
    return std::make_pair(h, testsupport::PlacesAnd(&PlayerRecord::result));
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
}

TEST_F(SkatingTest, MakingTheScreenDrawsOnlyTheSkatersTargetPoints) {
  SeedRandom(NetSharedSeed());
  // Two draws, x and y, for each of four skaters. The range given here does not matter, as a draw
  // moves the generator on by one step whatever its range.
  for (int i = 0; i < 8; ++i) RandomInt(100);
  const std::uint32_t expected = RandomState();
  SkatingEvent event;
  EXPECT_EQ(RandomState(), expected);
  for (int k = 0; k < 4; ++k) {
    const CSkater* s = SkaterOfSeat(event.screen->World().objects, k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_momentum, (std::array<int, 8>{}));
    EXPECT_EQ(s->m_energyTick, 0);
    EXPECT_EQ(s->m_state, kSkaterGliding);
    EXPECT_GT(s->m_maxEnergy, 0);  // the .skd file was read
    EXPECT_GT(s->m_frameCounts[0], 0);
  }
}

TEST_F(SkatingTest, AnAbandonedEventStillWritesPlacesAndResults) {
  SkatingEvent event;
  ASSERT_TRUE(event.SkipIntro());
  // 600 ticks are 30 seconds, long before the clock would end the event.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(event.Tick(), 0);
  std::array<int, 4> points{};
  for (int k = 0; k < 4; ++k)
    points[static_cast<std::size_t>(k)] = SkaterOfSeat(event.screen->World().objects, k)->m_points;
  event.End();
  ExpectRankedByPoints();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(gPlayers[k].result, points[static_cast<std::size_t>(k)]);
}

TEST(SkatingRules, TheClockCountsDownFromThreeMinutes) {
  // The time left is 180 - frame / 20 with the division truncated: frame 1181 gives 180 - 59 =
  // 121, shown as 2 : 01, and 3421 gives 180 - 171 = 9.
  const std::pair<int, const char*> cases[] = {{1, "3 : 00"},    {2, "3 : 00"},    {20, "2 : 59"},   {1181, "2 : 01"},
                                               {1200, "2 : 00"}, {3419, "0 : 10"}, {3421, "0 : 09"}, {3600, "0 : 00"}};
  for (const auto& [frame, text] : cases) EXPECT_EQ(SkatingTimeText(frame), text) << frame;
}

TEST(SkatingRules, RankingByPointsThenEnergyPercentThenTheLowerSeat) {
  // A standing is points, energy and maximum energy. In the third row all have 4 points, and the
  // shares 30, 31, 30 and 45 % put seat 3 first, then 1, then 0 before 2 by the lower seat.
  struct Case {
    std::array<SkatingStanding, 4> standings;
    std::array<int, 4> places;
  } cases[] = {
      {{{{5, 50, 100}, {9, 10, 100}, {7, 90, 100}, {1, 100, 100}}}, {2, 0, 1, 3}},
      // Equal points: 50 of 100 and 40 of 80 are both 50 %, so the lower seat.
      {{{{3, 10, 100}, {6, 50, 100}, {6, 40, 80}, {2, 0, 100}}}, {2, 0, 1, 3}},
      {{{{4, 30, 100}, {4, 31, 100}, {4, 30, 100}, {4, 90, 200}}}, {2, 1, 3, 0}},
      // A character without a maximum energy counts 0 %.
      {{{{0, 50, 0}, {0, 1, 100}, {0, 0, 100}, {0, 0, 0}}}, {1, 0, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(RankSkaters(c.standings), c.places);
}

TEST(SkatingRules, FacesShowPointsPillsFallsAndEnergy) {
  testsupport::BareRink rink({0, 0, 0, 0});
  CSkater& s = rink[0];
  s.m_maxEnergy = 100;
  gPlayers[0].energy = 80;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 5);
  gPlayers[0].energy = 49;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 4);
  s.m_points = 3;
  // The call itself remembers the points it has shown, so asking twice in a frame would swallow
  // the happy face.
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 2);  // once for new points
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 4);
  s.m_speedMultiplier = 2;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 2);
  s.m_speedMultiplier = 1;
  s.m_state = kSkaterDown;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 3);
  // The skater is still down, but energy under a quarter takes precedence over the fall.
  gPlayers[0].energy = 24;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 1);
  gPlayers[0].energy = 9;
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), 0);
  // No skaters (the event is over): the panel's own start.
  rink.world.Clear();
  EXPECT_EQ(SkatingFaceExpression(rink.Objects(), 0), kFaceStartExpression);
}

TEST(SkatingRules, TheBestScoreIsTheLocalPlayersOrABetterPersons) {
  testsupport::BareRink rink({0, 0, 0, 0}, 1);
  rink[0].m_points = 3;
  rink[1].m_points = 9;  // a computer's
  EXPECT_EQ(SkatingBestScore(rink.Objects(), 0), 3);
  gPlayers[2].human = 1;
  rink[2].m_points = 5;
  EXPECT_EQ(SkatingBestScore(rink.Objects(), 0), 5);
  // Back to 3: the score is worked out from the points on the rink, and the 5 returned before is
  // not kept.
  rink[2].m_points = 3;
  EXPECT_EQ(SkatingBestScore(rink.Objects(), 0), 3);
}

TEST_F(SkatingTest, APersonSkatesWithTheKeys) {
  // The others are people too, who stand still in their corners.
  testsupport::SeatSkatingPlayers({0, 4, 2, 5}, 4);
  BindPlayerControls(NetPlayerControls(0), 0);
  SkatingEvent event;
  ASSERT_TRUE(event.SkipIntro());
  const CSkater& s = *SkaterOfSeat(event.screen->World().objects, 0);
  const int x = s.m_x, y = s.m_y;
  RecordKeyDown(gKeys1[3], false);  // right
  // Momentum grows by 1 every fourth frame, so 40 ticks are more than enough for a top speed of at
  // most 7.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(event.Tick(), 0);
  RecordKeyUp(gKeys1[3]);
  // The right key is heading 2, a diagonal of the rink, so x and y both grow.
  EXPECT_GT(s.m_x, x + 20);
  EXPECT_GT(s.m_y, y + 20);
  EXPECT_EQ(s.m_momentum[2], s.m_speed);
  // Action 2 picks the trick, action 1 does it.
  const int pressed = gKeys1[5], fire = gKeys1[4];
  RecordKeyDown(pressed, false);
  ASSERT_EQ(event.Tick(), 0);
  RecordKeyUp(pressed);
  ASSERT_EQ(event.Tick(), 0);
  EXPECT_EQ(s.m_selectedAction, kSelectTrick);
  RecordKeyDown(fire, false);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(event.Tick(), 0);
  RecordKeyUp(fire);
  // A trick begun too close to a side ends in a fall at once, so both states are accepted.
  EXPECT_TRUE(s.m_state == kSkaterTrick || s.m_state == kSkaterDown);
}

TEST_F(SkatingTest, InSplitViewsRuvuverusHopHoldsOnlyHisOwnView) {
  testsupport::SeatSkatingPlayers({0, 4, 2, 5}, 2);
  gPlayMode = kPlayTwoLocal;
  SkatingEvent event;
  ASSERT_TRUE(event.SkipIntro());
  CSkater& left = *SkaterOfSeat(event.screen->World().objects, 0);
  CSkater& roo = *SkaterOfSeat(event.screen->World().objects, 1);
  left.m_x = 150, left.m_y = 170;
  roo.m_x = 300, roo.m_y = 170;
  // Seat 0 keeps gliding, so his view has something to follow while the other one is held.
  left.m_momentum[3] = 2;
  gPlayers[1].energy = 90;
  roo.m_facing = 0;
  roo.m_state = kSkaterTrick;
  roo.m_trick = 10;
  roo.StartAction(10, true);
  ASSERT_EQ(event.Tick(), 0);  // step 1: the view still follows
  EXPECT_EQ(event.screen->LastViewX(1), roo.m_screenX - 160);
  // The place of the view at step 1 is kept; it must not change over the next eight steps, though
  // the hop moves the skater.
  const int heldX = event.screen->LastViewX(1), heldY = event.screen->LastViewY(1);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(event.Tick(), 0);
    EXPECT_EQ(event.screen->LastViewX(1), heldX);
    EXPECT_EQ(event.screen->LastViewY(1), heldY);
    EXPECT_EQ(event.screen->LastViewX(0), left.m_screenX - 160);
    EXPECT_EQ(event.screen->LastViewY(0), left.m_screenY - 200);
  }
  EXPECT_NE(roo.m_x, 300);  // he is hopping
  // The play mode is global and would carry over into the tests that follow.
  gPlayMode = kPlayAlone;
}

}  // namespace
