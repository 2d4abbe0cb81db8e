// The maze's route graph on a small made-up file: loading and refusing,
// the special points, the nearest node and the depth-first route.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/fuzz_seeds.h"
#include "events/maze/mazegraph.h"

namespace {

struct Node {
  int x, y;
  std::array<int, 4> links;
};

// Nodes in node order (ascending y); the x list sorted by x, ties by node.
std::vector<std::uint8_t> GraphImage(const std::vector<Node>& nodes) {
  const std::size_t n = nodes.size();
  std::vector<std::uint8_t> b(mazefile::GraphFileSize(static_cast<int>(n)));
  const auto put = [&](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  put(0, static_cast<std::int32_t>(n));
  for (int p = 0; p < kSpecialPoints; ++p) {
    put(4 + 8 * static_cast<std::size_t>(p), 32 * p + 16);
    put(8 + 8 * static_cast<std::size_t>(p), 1000 + p);
  }
  std::vector<int> byX(n);
  for (std::size_t i = 0; i < n; ++i) byX[i] = static_cast<int>(i);
  std::stable_sort(byX.begin(), byX.end(), [&](int a, int c) {
    return nodes[static_cast<std::size_t>(a)].x < nodes[static_cast<std::size_t>(c)].x;
  });
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < 4; ++k) put(292 + 16 * i + 4 * k, nodes[i].links[k]);
    put(292 + 16 * n + 8 * i, byX[i]);
    put(296 + 16 * n + 8 * i, nodes[static_cast<std::size_t>(byX[i])].x);
    put(292 + 24 * n + 8 * i, 0);
    put(296 + 24 * n + 8 * i, nodes[i].y);
  }
  return b;
}

// 0 - 1 - 2 - 3 in a chain, 4 alone.
// clang-format off
const std::vector<Node> kNodes = {
    {48, 48, {1, -1, -1, -1}},  {48, 112, {0, 2, -1, -1}}, {112, 112, {1, 3, -1, -1}},
    {112, 176, {2, -1, -1, -1}}, {240, 240, {-1, -1, -1, -1}},
};
// clang-format on

std::vector<MazePoint> Route(CMazeGraph& g, MazePoint from, MazePoint to) {
  MazeRoute route{};
  g.FindPath(route, from, to);
  std::vector<MazePoint> out;
  for (const MazePoint& p : route) {
    out.push_back(p);
    if (p.x == -1 && p.y == -1) break;
  }
  return out;
}

TEST(MazeGraphTest, LoadsNodesAndSpecialPoints) {
  CMazeGraph g;
  ASSERT_TRUE(g.LoadImage(GraphImage(kNodes)));
  ASSERT_EQ(g.NodeCount(), 5);
  EXPECT_EQ(g.NodePosition(2).x, 112);
  EXPECT_EQ(g.NodePosition(2).y, 112);
  EXPECT_EQ(g.GetGoalPoint(13), &g.SpecialPoints()[1]);
  EXPECT_EQ(g.GetKeyPoint(13), &g.SpecialPoints()[17]);
  for (const int expected : {9, 10, 11, 4})
    EXPECT_EQ(g.TakeSpawnPoint(5), &g.SpecialPoints()[static_cast<std::size_t>(expected)]);
  EXPECT_EQ(g.SpecialPoints()[4].x, 4 * 32 + 16);
  EXPECT_EQ(mazefile::GraphFileSize(139), 4744u);
}

TEST(MazeGraphTest, TheNearestNodeLooksInTheFirstColumnAndRowAndTiesGoLow) {
  CMazeGraph g;
  ASSERT_TRUE(g.LoadImage(GraphImage(kNodes)));
  EXPECT_EQ(g.NearestNode(48, 80), 0);  // nodes 0 and 1 one cell away each
  EXPECT_EQ(g.NearestNode(100, 170), 3);
  EXPECT_EQ(g.NearestNode(4000, 4000), 4);  // beyond everything: the last entries
  MazePoint snapped{};
  g.SnapToNode(120, 180, snapped);
  EXPECT_EQ(snapped.x, 112);
  EXPECT_EQ(snapped.y, 176);
}

TEST(MazeGraphTest, RoutesRunFromStartToTargetAndEndInMinusOnes) {
  CMazeGraph g;
  ASSERT_TRUE(g.LoadImage(GraphImage(kNodes)));
  const auto whole = Route(g, {48, 48}, {112, 176});
  ASSERT_EQ(whole.size(), 5u);
  EXPECT_EQ(whole[0].y, 48);
  EXPECT_EQ(whole[1].y, 112);
  EXPECT_EQ(whole[2].x, 112);
  EXPECT_EQ(whole[3].y, 176);
  EXPECT_EQ(whole[4].x, -1);

  const auto firstLink = Route(g, {48, 112}, {48, 48});
  ASSERT_EQ(firstLink.size(), 3u);
  EXPECT_EQ(firstLink[0].y, 112);
  EXPECT_EQ(firstLink[1].y, 48);

  const auto unreachable = Route(g, {48, 48}, {240, 240});
  ASSERT_EQ(unreachable.size(), 2u);
  EXPECT_EQ(unreachable[0].y, 48);
  EXPECT_EQ(unreachable[1].y, -1);
}

// Start and target the same node of a ring of 256: the route runs round the
// whole ring, 257 nodes, and its end still lies inside the route.
TEST(MazeGraphTest, TheLongestRouteFitsItsRoute) {
  CMazeGraph g;
  ASSERT_TRUE(g.LoadImage(datagen::fuzzseeds::RingRouteGraph()));
  ASSERT_EQ(g.NodeCount(), kMaxRouteNodes);
  struct {
    MazeRoute route{};
    MazePoint guard{7, 7};
  } out;
  const MazePoint start = g.NodePosition(0);
  g.FindPath(out.route, start, start);
  std::size_t end = 0;
  while (end < out.route.size() && out.route[end].x != -1) ++end;
  EXPECT_EQ(end, static_cast<std::size_t>(kMaxRouteNodes + 1));
  EXPECT_EQ(out.guard.x, 7);
  EXPECT_EQ(out.guard.y, 7);
  EXPECT_EQ(out.route[0], start);
  EXPECT_EQ(out.route[static_cast<std::size_t>(kMaxRouteNodes)], g.NodePosition(kMaxRouteNodes - 1));
}

TEST(MazeGraphTest, ABrokenFileIsRefusedAndLeavesTheGraphEmpty) {
  const auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  const std::size_t n = kNodes.size();
  std::vector<std::vector<std::uint8_t>> bad;
  auto twice = GraphImage(kNodes);
  put(twice, 292 + 16 * n + 8, 0);  // the x list names node 0 twice, node 1 never
  bad.push_back(twice);
  auto link = GraphImage(kNodes);
  put(link, 292 + 4, 5);
  bad.push_back(link);
  auto none = GraphImage(kNodes);
  put(none, 0, 0);
  bad.push_back(none);
  auto many = GraphImage(kNodes);
  put(many, 0, 257);
  bad.push_back(many);
  auto shortFile = GraphImage(kNodes);
  shortFile.resize(292 + 32 * n - 1);
  bad.push_back(shortFile);
  // Coordinates outside the 4096 units of the map, of a node or of a goal,
  // start or key point.
  auto east = GraphImage(kNodes);
  put(east, 296 + 16 * n + 8 * 4, 4096);  // the last x entry, node 4's
  bad.push_back(east);
  auto north = GraphImage(kNodes);
  put(north, 296 + 24 * n, -1);
  bad.push_back(north);
  auto key = GraphImage(kNodes);
  put(key, 4 + 8 * 19, 4096);
  bad.push_back(key);
  bad.push_back(datagen::fuzzseeds::FarNodeGraph());
  for (std::size_t i = 0; i < bad.size(); ++i) {
    CMazeGraph g;
    ASSERT_TRUE(g.LoadImage(GraphImage(kNodes)));
    EXPECT_FALSE(g.LoadImage(bad[i])) << i;
    EXPECT_EQ(g.NodeCount(), 0) << i;
    // An empty graph routes everyone to the maze's centre, where all its
    // special points lie.
    const auto route = Route(g, {48, 48}, {112, 176});
    ASSERT_EQ(route.size(), 2u) << i;
    EXPECT_EQ(route[0], (MazePoint{2064, 2064})) << i;
    EXPECT_EQ(route[1], (MazePoint{-1, -1})) << i;
    EXPECT_EQ(g.SpecialPoints()[0], route[0]) << i;
    MazePoint snapped{};
    g.SnapToNode(100, 100, snapped);
    EXPECT_EQ(snapped, route[0]) << i;
  }
  // The map's last unit, and the special points nothing uses, are fine.
  auto edge = GraphImage(kNodes);
  put(edge, 296 + 16 * n + 8 * 4, 4095);
  put(edge, 4 + 8 * 20, 99999);
  CMazeGraph g;
  EXPECT_TRUE(g.LoadImage(edge));
}

}  // namespace
