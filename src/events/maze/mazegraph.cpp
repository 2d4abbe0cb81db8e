/*
 * Reads a route graph from a binary image, finds a node close to a point and turns a depth-first
 * search into a list of positions. LoadImage fills three lists that belong together: links by
 * node, x values in x order, and y values by node, each with the slot that leads to its x entry.
 * NearestNode and FindPath share m_order and m_visited, first for distance ratings and then for
 * path numbers, so each call overwrites what the last one left.
 */
#include "events/maze/mazegraph.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/str.h"
#include "base/trace.h"
#include "display/bitmap.h"
#include "platform/files.h"
#include "screen/settings.h"

namespace {

// Higher than any squared distance between two cells of the 128 by 128 map (at most 2 * 127 * 127
// = 32258), so an unrated node loses the search for the minimum.
constexpr int kUnordered = 0x8000;
// The node count lies at 0 and 36 points of 8 bytes follow from 4, which ends at 4 + 36 * 8 = 292.
// Then come 16 bytes of links, 8 of x list and 8 of y list per node.
constexpr std::size_t kPointsAt = 4, kNodesAt = 292;
// The goal, start and key points; the rest of the table is never used.
constexpr std::size_t kUsedPoints = 20;
// Where an empty graph puts every special point.
constexpr MazePoint kCentre{2064, 2064};

std::int32_t S32(std::span<const std::uint8_t> f, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(f.data() + at));
}

bool InsideMap(std::int32_t v) { return v >= 0 && v < kMazeCells * kMazeCell; }

}  // namespace

CMazeGraph::CMazeGraph() { m_special.fill(kCentre); }

CMazeGraph::~CMazeGraph() = default;

CStr CMazeGraph::FilePath(int layout) {
  char name[32];
  std::snprintf(name, sizeof name, "maze\\grid%d.bin", layout + 1);
  return gDataPath + name;
}

int CMazeGraph::Load(int layout) {
  const CStr path = FilePath(layout);
  const auto file = plat::ReadWholeFile(path.Text());
  if (file && LoadImage(*file)) return 1;
  DebugTrace("%s", path.Text());
  return 0;
}

// Resets to the empty graph and parses into locals, so a refusal at any check leaves no half-read
// graph; the members change together at the end.
bool CMazeGraph::LoadImage(std::span<const std::uint8_t> file) {
  m_count = 0;
  m_links.clear();
  m_xList.clear();
  m_yList.clear();
  m_special.fill(kCentre);
  if (file.size() < kNodesAt) return false;
  const std::int32_t n = S32(file, 0);
  if (n < 1 || n > kMaxRouteNodes || file.size() < kNodesAt + 32 * static_cast<std::size_t>(n)) return false;
  const auto count = static_cast<std::size_t>(n);
  std::vector<std::array<std::int32_t, 4>> links(count);
  std::vector<std::array<std::int32_t, 2>> xs(count), ys(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < 4; ++k) {
      links[i][k] = S32(file, kNodesAt + 16 * i + 4 * k);
      if (links[i][k] < -1 || links[i][k] >= n) return false;
    }
    xs[i] = {S32(file, kNodesAt + 16 * count + 8 * i), S32(file, kNodesAt + 16 * count + 8 * i + 4)};
    ys[i] = {S32(file, kNodesAt + 24 * count + 8 * i), S32(file, kNodesAt + 24 * count + 8 * i + 4)};
    if (xs[i][0] < 0 || xs[i][0] >= n || !InsideMap(xs[i][1]) || !InsideMap(ys[i][1])) return false;
  }
  // Replaces the slots read from the file with ones derived from the x list. If that list names a
  // node twice, another node is left out and the next loop refuses the image.
  for (std::size_t l = 0; l < count; ++l) ys[static_cast<std::size_t>(xs[l][0])][0] = static_cast<std::int32_t>(l);
  // The x list names every node once, so each node finds its own x entry.
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t slot = ys[i][0];
    if (slot < 0 || slot >= n || xs[static_cast<std::size_t>(slot)][0] != static_cast<std::int32_t>(i)) return false;
  }
  std::array<MazePoint, kSpecialPoints> special{};
  for (std::size_t p = 0; p < kSpecialPoints; ++p) {
    special[p] = {S32(file, kPointsAt + 8 * p), S32(file, kPointsAt + 8 * p + 4)};
    // The competitors and the key carrier start on these.
    if (p < kUsedPoints && (!InsideMap(special[p].x) || !InsideMap(special[p].y))) return false;
  }
  m_special = special;
  m_links = std::move(links);
  m_xList = std::move(xs);
  m_yList = std::move(ys);
  m_count = n;
  return true;
}

MazePoint CMazeGraph::NodePosition(int node) const {
  if (node < 0 || node >= m_count) return kCentre;
  const auto i = static_cast<std::size_t>(node);
  return {m_xList[static_cast<std::size_t>(m_yList[i][0])][1], m_yList[i][1]};
}

// Rates the nodes that share the first x at or above the given x, and those that share the first y
// at or above y, by squared distance in cells. The lowest rating wins, and a tie goes to the lower
// node. The binary search needs both lists in ascending order.
int CMazeGraph::NearestNode(int x, int y) {
  m_order.fill(kUnordered);
  m_visited.fill(0);
  if (m_count == 0) return 0;
  const auto firstAtLeast = [&](const std::vector<std::array<std::int32_t, 2>>& list, int value) {
    std::size_t lo = 0, hi = list.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (list[mid][1] < value)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo < list.size() ? lo : list.size() - 1;
  };
  const auto rate = [&](int node) {
    const MazePoint p = NodePosition(node);
    // Wide: the point asked about may lie far outside the map.
    const std::int64_t dx = std::int64_t{x >> 5} - (p.x >> 5), dy = std::int64_t{y >> 5} - (p.y >> 5);
    m_order[static_cast<std::size_t>(node)] = static_cast<int>(std::min<std::int64_t>(dx * dx + dy * dy, INT32_MAX));
  };
  const std::size_t xi = firstAtLeast(m_xList, x);
  for (std::size_t i = xi; i < m_xList.size() && m_xList[i][1] == m_xList[xi][1]; ++i) rate(m_xList[i][0]);
  const std::size_t yi = firstAtLeast(m_yList, y);
  for (std::size_t i = yi; i < m_yList.size() && m_yList[i][1] == m_yList[yi][1]; ++i) rate(static_cast<int>(i));
  int best = 0;
  for (int i = 1; i < m_count; ++i)
    if (m_order[static_cast<std::size_t>(i)] < m_order[static_cast<std::size_t>(best)]) best = i;
  return best;
}

void CMazeGraph::SnapToNode(int x, int y, MazePoint& out) {
  // Both coordinates go to the centre of their 32-unit cell first: 70 becomes 64 | 16 = 80.
  out = NodePosition(NearestNode((x & ~31) | 16, (y & ~31) | 16));
}

// Numbers are given while the recursion unwinds, so the target gets 0 and the nodes before it
// count up towards the start. The result is the first way found in link order, not the shortest.
// m_visited keeps cycles from recursing without end.
void CMazeGraph::Search(int node) {
  m_visited[static_cast<std::size_t>(node)] = 1;
  for (const std::int32_t link : m_links[static_cast<std::size_t>(node)]) {
    if (link < 0 || m_found) continue;
    if (link == m_target) {
      m_found = 1;
      m_visited[static_cast<std::size_t>(link)] = 1;
    }
    if (!m_visited[static_cast<std::size_t>(link)]) Search(link);
    if (m_found) m_order[static_cast<std::size_t>(link)] = m_pathCounter++;
  }
}

void CMazeGraph::FindPath(MazeRoute& out, MazePoint from, MazePoint to) {
  m_start = NearestNode(from.x, from.y);
  m_target = NearestNode(to.x, to.y);
  m_found = 0;
  m_pathCounter = 0;
  // NearestNode left its ratings in m_order; they would be taken for path numbers.
  m_order.fill(kUnordered);
  m_visited.fill(0);
  if (m_count == 0) {
    out[0] = kCentre;
    out[1] = {-1, -1};
    return;
  }
  Search(m_start);
  m_order[static_cast<std::size_t>(m_start)] = m_pathCounter;
  // The lowest number goes to the last slot, then back to slot 0: with C = 0, B = 1 and start A =
  // 2 the route is A, B, C, end. If the target was not reached, the route is the start alone.
  for (int slot = m_pathCounter; slot >= 0; --slot) {
    int best = 0;
    for (int i = 1; i < m_count; ++i)
      if (m_order[static_cast<std::size_t>(i)] < m_order[static_cast<std::size_t>(best)]) best = i;
    out[static_cast<std::size_t>(slot)] = NodePosition(best);
    m_order[static_cast<std::size_t>(best)] = kUnordered;
  }
  out[static_cast<std::size_t>(m_pathCounter + 1)] = {-1, -1};
}

MazePoint* CMazeGraph::GetGoalPoint(std::uint32_t i) { return &m_special[i % 4]; }

// Tries the eight points from i % 8 on, wrapping round, and marks the one it hands out. When all
// are taken, point i % 8 is given out again.
MazePoint* CMazeGraph::TakeSpawnPoint(std::uint32_t i) {
  for (std::uint32_t k = 0; k < 8; ++k) {
    const std::uint32_t s = (i + k) % 8;
    if (m_spawnUsed[s]) continue;
    m_spawnUsed[s] = 1;
    return &m_special[4 + s];
  }
  return &m_special[4 + i % 8];
}

MazePoint* CMazeGraph::GetKeyPoint(std::uint32_t i) { return &m_special[12 + i % 8]; }
