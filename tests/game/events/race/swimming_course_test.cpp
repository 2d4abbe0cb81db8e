// The river course of Ruduride Vuzeva: the carving from the shared
// generator, the last column and the start area, the route cells and the
// path finder over them, the route written into the map, and the swimmer
// data files.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "events/race/swim/swimpath.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimmerdata.h"

namespace {

// The course as the screen builds it, without its objects.
struct BuiltCourse {
  SwimCourseEnds ends;
  int cells = 0;
  int found = 0;
};

BuiltCourse BuildCourse(CSwimCourseMap& course, std::uint32_t seed) {
  SeedRandom(seed);
  course.Allocate(gCourseSize, gCourseSize);
  GenerateSwimCourse(course);
  BuiltCourse b;
  std::vector<std::unique_ptr<CPathCell>> cells;
  for (int row = 0; row < gCourseSize; ++row) {
    CompleteLastColumn(course, row, b.ends);
    for (int column = 0; column < gCourseSize;)
      column = course.IsPlainWater(row, column) ? AddRouteCell(course, row, column, cells) : column + 1;
  }
  b.cells = static_cast<int>(cells.size());
  b.found = WriteRoute(course, cells, b.ends.startRow, b.ends.goalRow);
  WidenStartArea(course, b.ends.startRow);
  return b;
}

int FirstStartDraw(std::uint32_t seed) {
  SeedRandom(seed);
  return RandomInt(25);
}

TEST(SwimCourse, CarvingStartsStraightAndReachesTheLastColumn) {
  CSwimCourseMap course;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const int draw = FirstStartDraw(seed);
    SeedRandom(seed);
    course.Allocate(gCourseSize, gCourseSize);
    const int blocksCarved = GenerateSwimCourse(course);
    int expected = draw + 4;
    if (expected % 2) ++expected;
    int start = -1;
    for (int r = 0; r < gCourseSize && start < 0; ++r)
      if (course.IsWater(r, 0)) start = r;
    ASSERT_EQ(start, expected) << seed;
    EXPECT_EQ(start % 2, 0);
    EXPECT_GE(start, 4);
    EXPECT_LE(start, 28);
    // Five straight blocks along the start row, banked above and below
    // up to where the channel may turn (or a corner piece sits).
    for (int c = 0; c < 10; ++c) {
      EXPECT_NE(course.At(start, c), kTileLand) << seed << " " << c;
      EXPECT_NE(course.At(start + 1, c), kTileLand) << seed << " " << c;
      if (c < 8) {
        EXPECT_TRUE(course.IsPlainWater(start, c)) << seed << " " << c;
        EXPECT_TRUE(course.IsPlainWater(start + 1, c)) << seed << " " << c;
        EXPECT_FALSE(course.IsWater(start - 1, c)) << seed << " " << c;
      }
    }
    bool last = false;
    for (int r = 0; r < gCourseSize; ++r) last = last || (course.IsWater(r, 98) && course.IsWater(r, 99));
    EXPECT_TRUE(last) << seed;
    // The outer frame of the map is never water but at the two ends.
    for (int i = 0; i < gCourseSize; ++i) {
      EXPECT_FALSE(course.IsWater(0, i)) << seed;
      EXPECT_FALSE(course.IsWater(gCourseSize - 1, i)) << seed;
    }
    EXPECT_GE(blocksCarved, 49);
  }
}

TEST(SwimCourse, StartDrawsGiveEvenRows) {
  CSwimCourseMap course;
  // The start row from the first draw: 0 gives 4, 1 and 2 give 6, 24 gives 28.
  struct Case {
    int draw, row;
  };
  std::vector<Case> cases = {{0, 4}, {1, 6}, {2, 6}, {23, 28}, {24, 28}};
  int met = 0;
  for (std::uint32_t k = 0; k < 20000 && met < 5; ++k) {
    const std::uint32_t seed = k * 2654435761u;
    const int draw = FirstStartDraw(seed);
    for (Case& c : cases) {
      if (c.draw != draw || c.row < 0) continue;
      SeedRandom(seed);
      course.Allocate(gCourseSize, gCourseSize);
      GenerateSwimCourse(course);
      EXPECT_TRUE(course.IsWater(c.row, 0)) << draw;
      EXPECT_FALSE(course.IsWater(c.row - 1, 0)) << draw;
      c.row = -1;
      ++met;
    }
  }
  EXPECT_EQ(met, 5);
}

TEST(SwimCourse, SameSeedSameCourse) {
  CSwimCourseMap course;
  SeedRandom(77);
  course.Allocate(gCourseSize, gCourseSize);
  GenerateSwimCourse(course);
  const std::vector<std::uint8_t> first = course.Cells();
  SeedRandom(77);
  course.Allocate(gCourseSize, gCourseSize);
  GenerateSwimCourse(course);
  EXPECT_EQ(course.Cells(), first);
  SeedRandom(78);
  course.Allocate(gCourseSize, gCourseSize);
  GenerateSwimCourse(course);
  EXPECT_NE(course.Cells(), first);
}

TEST(SwimCourse, LastColumnAndStartArea) {
  CSwimCourseMap m;
  m.Allocate(gCourseSize, gCourseSize);
  for (int c = 0; c < gCourseSize; ++c) {
    m.Set(10, c, kTilePlainWater);
    m.Set(11, c, kTilePlainWater);
  }
  SwimCourseEnds ends;
  for (int r = 0; r < gCourseSize; ++r) CompleteLastColumn(m, r, ends);
  EXPECT_EQ(ends.startRow, 10);
  EXPECT_EQ(ends.goalRow, 11);  // the lower row of the pair
  EXPECT_EQ(m.At(9, 99), 4);
  EXPECT_EQ(m.At(12, 99), 2);
  EXPECT_EQ(m.At(0, 99), 3);
  EXPECT_EQ(m.At(50, 99), 3);
  EXPECT_EQ(WidenStartArea(m, 10), 900);
  for (int c = 0; c < 2; ++c) {
    EXPECT_TRUE(m.IsPlainWater(9, c));
    EXPECT_TRUE(m.IsPlainWater(12, c));
  }
  EXPECT_EQ(m.At(8, 0), 5);
  EXPECT_EQ(m.At(13, 0), 1);
  EXPECT_EQ(m.At(13, 1), 0);
  EXPECT_EQ(m.At(8, 2), 15);
  EXPECT_EQ(m.At(9, 2), 16);
  EXPECT_EQ(m.At(9, 3), 5);
  EXPECT_EQ(m.At(12, 2), 9);
  EXPECT_EQ(m.At(13, 2), 11);
  EXPECT_EQ(m.At(12, 3), 1);
  // A start at the top edge writes nothing outside the map.
  EXPECT_EQ(WidenStartArea(m, 0), -100);
}

TEST(RouteCells, ContainsCountsBordersAndSlopingSides) {
  // Top edge 100..200 at y 0, bottom edge 50..300 at y 100.
  const CPathCell t(0, 100, 200, 100, 50, 300);
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case c : {Case{100, 0, true}, Case{200, 0, true}, Case{99, 0, false}, Case{50, 100, true},
                       Case{300, 100, true}, Case{75, 50, true}, Case{74, 50, false}, Case{250, 50, true},
                       Case{251, 50, false}, Case{150, -1, false}, Case{150, 101, false}, Case{150, 50, true}})
    EXPECT_EQ(t.Contains(RoutePoint{c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST(RouteCells, DistanceEstimate) {
  EXPECT_EQ(RouteDistance({0, 0}, {3, 4}), 5);
  EXPECT_EQ(RouteDistance({0, 0}, {0, 0}), 0);
  EXPECT_EQ(RouteDistance({10, 10}, {10, 110}), 100);
  // d = 150, cost = (150 + 20000 / 150) / 2 = 141.
  EXPECT_EQ(RouteDistance({0, 0}, {100, 100}), 141);
}

TEST(RouteCells, NeighboursShareMoreThanAPoint) {
  CPathCell a(0, 0, 200, 100, 0, 200);
  CPathCell touching(100, 200, 400, 200, 200, 400);  // meets a at x 200 only
  CPathCell below(100, 100, 300, 200, 100, 300);
  a.LinkIfAdjacent(touching);
  EXPECT_TRUE(a.m_neighbours.empty());
  a.LinkIfAdjacent(below);
  ASSERT_EQ(a.m_neighbours.size(), 1u);
  EXPECT_EQ(a.m_neighbours[0], &below);
  ASSERT_EQ(below.m_neighbours.size(), 1u);
  EXPECT_EQ(below.NextNeighbour(1), &a);
  EXPECT_EQ(below.NextNeighbour(0), nullptr);
  // The crossing towards the cell below lies on the shared edge, nearest in x.
  a.SetCrossingToward({20, 50}, below);
  EXPECT_EQ(a.m_crossing, (RoutePoint{100, 100}));
  a.SetCrossingToward({150, 50}, below);
  EXPECT_EQ(a.m_crossing, (RoutePoint{150, 100}));
  below.SetCrossingToward({900, 150}, a);
  EXPECT_EQ(below.m_crossing, (RoutePoint{200, 100}));
}

TEST(PathFinder, OneCellAndNoCell) {
  CPathCell only(0, 0, 1000, 100, 0, 1000);
  std::vector<CPathCell*> cells{&only};
  CPathFinder f(cells);
  ASSERT_EQ(f.FindPath({0, 50}, {300, 90}), 1);
  ASSERT_EQ(f.Path().size(), 1u);
  EXPECT_EQ(only.m_crossing, (RoutePoint{300, 90}));
  EXPECT_EQ(only.m_cost, RouteDistance({300, 90}, {0, 50}));
  EXPECT_EQ(f.NextPathCell(1), &only);
  EXPECT_EQ(f.NextPathCell(0), nullptr);
  EXPECT_EQ(f.FindPath({0, 500}, {300, 90}), 0);
  EXPECT_TRUE(f.Path().empty());
}

TEST(PathFinder, TakesTheCheaperWayAndTheFirstOfEqualOnes) {
  // A ring: start cell on top, two ways down (left and right), the goal at
  // the bottom. The right way is shorter for a goal at the right.
  CPathCell top(0, 0, 1000, 100, 0, 1000);
  CPathCell left(100, 0, 200, 200, 0, 200);
  CPathCell right(100, 800, 1000, 200, 800, 1000);
  CPathCell bottom(200, 0, 1000, 300, 0, 1000);
  std::vector<CPathCell*> cells{&top, &left, &right, &bottom};
  CPathFinder f(cells);
  ASSERT_EQ(f.FindPath({500, 50}, {950, 250}), 1);
  ASSERT_EQ(f.Path().size(), 3u);
  EXPECT_EQ(f.Path()[1], &right);
  ASSERT_EQ(f.FindPath({500, 50}, {50, 250}), 1);
  EXPECT_EQ(f.Path()[1], &left);
  // Mirror-equal ways: the one first in the neighbour lists (left) wins.
  CPathCell top2(0, 0, 1000, 100, 0, 1000);
  CPathCell left2(100, 0, 200, 200, 0, 200);
  CPathCell right2(100, 800, 1000, 200, 800, 1000);
  CPathCell bottom2(200, 0, 1000, 300, 0, 1000);
  std::vector<CPathCell*> cells2{&top2, &left2, &right2, &bottom2};
  CPathFinder g(cells2);
  ASSERT_EQ(g.FindPath({500, 50}, {500, 250}), 1);
  EXPECT_EQ(g.Path()[1], &left2);
  // Every crossing lies on its cell's exit edge.
  EXPECT_EQ(top2.m_crossing.y, 100);
  EXPECT_EQ(left2.m_crossing.y, 200);
  EXPECT_EQ(bottom2.m_crossing, (RoutePoint{500, 250}));
}

TEST(PathFinder, TheCourseGetsAConnectedRouteToTheFinish) {
  CSwimCourseMap course;
  for (std::uint32_t seed : {3u, 11u, 12345u, 99u}) {
    const BuiltCourse b = BuildCourse(course, seed);
    ASSERT_GE(b.ends.startRow, 4);
    ASSERT_GE(b.ends.goalRow, 0);
    EXPECT_GT(b.cells, 50);
    ASSERT_EQ(b.found, 1) << seed;
    // The goal row ends in plain route code at the last column.
    EXPECT_EQ(course.At(b.ends.goalRow, 99), kTileRoute) << seed;
    // The start row is left plain, and a route code reaches column 99.
    int routeCells = 0, leaves = 0;
    for (int r = 0; r < gCourseSize; ++r)
      for (int c = 0; c < gCourseSize; ++c) {
        const std::uint8_t v = course.At(r, c);
        routeCells += v == kTileRoute;
        leaves += v == kTileRouteUp || v == kTileRouteDown;
        // Route codes only ever lie on water.
        if (v >= kTileRouteUp) {
          EXPECT_TRUE(course.IsWater(r, c));
        }
      }
    EXPECT_GT(routeCells, 40) << seed;
    EXPECT_GT(leaves, 0) << seed;
  }
}

TEST(SwimmerData, ReadsTheLinesAndDerivesFromTheStatistics) {
  std::string text;
  for (int i = 1; i <= 29; ++i) text += std::to_string(i * 3) + "\n";
  text += "  -12xyz\n";  // a thirtieth line is ignored
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  SwimmerDataReport report;
  const SwimmerData d = ParseSwimmerData(bytes, 50, 40, &report);
  EXPECT_EQ(report.lines, 29);
  EXPECT_TRUE(report.extraLines);
  EXPECT_EQ(d.firstFrames[0], 3);
  EXPECT_EQ(d.frameCounts[9], 60);
  EXPECT_EQ(d.unused[3], 72);
  EXPECT_EQ(d.maxEnergy, 84);
  EXPECT_EQ(d.faceLimit, -87);
  EXPECT_EQ(d.airUse, 50000 / 350);
  EXPECT_EQ(d.speedClass, 7);
  EXPECT_EQ(d.airRefill, 87);  // 50 / 40 * 70 = 87.5
}

TEST(SwimmerData, SpeedClassesAndOddStatistics) {
  struct Case {
    int speed, cls;
  };
  for (const Case c : {Case{0, 5}, Case{24, 5}, Case{25, 6}, Case{34, 6}, Case{35, 7}, Case{44, 7}, Case{45, 8},
                       Case{54, 8}, Case{55, 9}, Case{69, 9}, Case{70, 10}, Case{100, 10}})
    EXPECT_EQ(SwimSpeedClass(c.speed), c.cls) << c.speed;
  // Statistics of 0 cannot divide by zero.
  EXPECT_EQ(SwimAirUse(0), 50000 / 7);
  EXPECT_EQ(SwimAirRefill(50, 0), 3500);
  EXPECT_EQ(SwimAirUse(100), 71);
}

TEST(SwimmerData, ShortLongAndMissingFiles) {
  const std::string text = "12345678901\n-5\n+7\nabc\n 9";
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  SwimmerDataReport report;
  const SwimmerData d = ParseSwimmerData(bytes, 50, 50, &report);
  EXPECT_EQ(report.lines, 5);
  EXPECT_TRUE(report.longLines);
  EXPECT_EQ(d.firstFrames[0], 1234567);  // the first seven characters count
  EXPECT_EQ(d.firstFrames[1], -5);
  EXPECT_EQ(d.firstFrames[2], 7);
  EXPECT_EQ(d.firstFrames[3], 0);
  EXPECT_EQ(d.firstFrames[4], 9);
  EXPECT_EQ(d.frameCounts[0], 0);
  SwimmerDataReport missing;
  const SwimmerData none = ReadSwimmerData("/nonexistent/dir/x.swd", 50, 50, &missing);
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(none.maxEnergy, 0);
  EXPECT_EQ(none.speedClass, 8);
  EXPECT_EQ(SwimmerDataFile(0), std::string("data\\Slob.swd"));
  EXPECT_EQ(SwimmerDataFile(6), nullptr);
}

}  // namespace
