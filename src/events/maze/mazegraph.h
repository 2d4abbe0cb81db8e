// CMazeGraph: the route graph of the maze layout in play (points in the
// corridors with up to four links each) and its special points: four goal
// gate positions, eight start points, eight key carrier points. The
// computer players find their way through it; the set-up takes the start
// and key points from it, the HUD the goal point. The route file
// maze\grid<layout+1>.bin is read as a plain file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/str.h"
#include "events/maze/mazeworld.h"

constexpr int kMaxRouteNodes = 256;
constexpr int kSpecialPoints = 36;
// A route: every node once and, when the start is the target, the start
// again; then the (-1, -1) end.
constexpr int kRouteEntries = kMaxRouteNodes + 2;
using MazeRoute = std::array<MazePoint, kRouteEntries>;

class CMazeGraph {
 public:
  CMazeGraph();
  virtual ~CMazeGraph();

  // 1, or 0 when the file is missing or not a route graph, or puts a node
  // or a goal, start or key point outside the map (the graph then stays
  // empty: its special points all lie at the maze's centre).
  int Load(int layout);
  // The route file of a layout, as Load reads it.
  static CStr FilePath(int layout);
  // The same from a whole file image.
  bool LoadImage(std::span<const std::uint8_t> file);

  int NearestNode(int x, int y);
  void SnapToNode(int x, int y, MazePoint& out);
  void FindPath(MazeRoute& out, MazePoint from, MazePoint to);
  MazePoint* GetGoalPoint(std::uint32_t i);
  MazePoint* TakeSpawnPoint(std::uint32_t i);
  MazePoint* GetKeyPoint(std::uint32_t i);

  int NodeCount() const { return m_count; }
  MazePoint NodePosition(int node) const;
  const std::array<std::int32_t, 4>& Links(int node) const { return m_links[static_cast<std::size_t>(node)]; }
  std::array<MazePoint, kSpecialPoints>& SpecialPoints() { return m_special; }
  // The path order left by the last search or query.
  int OrderValue(int node) const { return m_order[static_cast<std::size_t>(node)]; }

 private:
  void Search(int node);

  int m_count = 0;
  std::array<MazePoint, kSpecialPoints> m_special{};
  std::vector<std::array<std::int32_t, 4>> m_links;
  // The x list (node, x) in x order and the y list (slot, y) in node order.
  std::vector<std::array<std::int32_t, 2>> m_xList;
  std::vector<std::array<std::int32_t, 2>> m_yList;
  std::array<std::uint8_t, kMaxRouteNodes> m_visited{};
  std::array<std::uint8_t, 8> m_spawnUsed{};
  std::array<int, kMaxRouteNodes> m_order{};
  int m_start = 0, m_target = 0, m_found = 0, m_pathCounter = 0;
};

namespace mazefile {
// The file sizes of the three layouts.
constexpr std::size_t kGraphSizes[3] = {4744, 6792, 5000};
constexpr std::size_t GraphFileSize(int nodes) { return 292 + 32 * static_cast<std::size_t>(nodes) + 4; }
}  // namespace mazefile
