// The maze's route graph files (grid1..3.bin) on any bytes: loaded, then
// asked for nodes, special points and routes as the computer players ask,
// from a node to itself too.
#include "events/maze/mazegraph.h"
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CMazeGraph graph;
  if (!graph.LoadImage(std::span<const std::uint8_t>(data, size))) return 0;
  static MazeRoute route;
  MazePoint from{}, to{};
  graph.SnapToNode(100, 3900, from);
  graph.SnapToNode(3900, 100, to);
  graph.FindPath(route, from, to);
  graph.FindPath(route, from, from);
  for (std::uint32_t i = 0; i < 10; ++i) {
    (void)graph.GetGoalPoint(i);
    (void)graph.TakeSpawnPoint(i);
    (void)graph.GetKeyPoint(i);
  }
  for (int n = -1; n <= graph.NodeCount(); ++n) (void)graph.NodePosition(n);
  return 0;
}
