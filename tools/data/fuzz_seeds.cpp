/*
 * Builds small maze graphs in memory, encodes them through Graph and writes each seed into a
 * folder named after its target.
 */
#include "data/fuzz_seeds.h"

#include <cstdint>
#include <memory>

#include "data/generator.h"
#include "data/maze_layout.h"

namespace datagen::fuzzseeds {
namespace {

using mazelayout::Layout;
using mazelayout::Node;

// A graph file of the given nodes (numbered by y) with every special point
// at the first node.
std::vector<std::uint8_t> Graph(const std::vector<Node>& nodes) {
  auto l = std::make_unique<Layout>();
  l->nodes = nodes;
  // Reads the first node, so the list must not be empty.
  l->special.fill(nodes.front().position);
  return mazelayout::EncodeGraph(*l);
}

}  // namespace

std::vector<std::uint8_t> RingRouteGraph() {
  constexpr int kNodes = 256;
  std::vector<Node> nodes(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    Node& n = nodes[static_cast<std::size_t>(i)];
    // Lays the nodes on a 16 by 16 grid, 32 apart: node 17 is at (48, 48). The modulo below links
    // node 255 back to node 0.
    n.position = {32 * (i % 16) + 16, 32 * (i / 16) + 16};
    n.links[0] = (i + 1) % kNodes;
  }
  return Graph(nodes);
}

std::vector<std::uint8_t> FarNodeGraph() {
  std::vector<Node> nodes(2);
  nodes[0].position = {16, 16};
  nodes[0].links[0] = 1;
  // Squaring the distance from node 0 to here needs far more than 32 bits.
  nodes[1].position = {INT32_MAX, INT32_MAX};
  nodes[1].links[0] = 0;
  return Graph(nodes);
}

std::vector<Seed> All() {
  return {
      {"maze_graph", "ring-route.bin", RingRouteGraph()},
      {"maze_graph", "far-node.bin", FarNodeGraph()},
  };
}

void Write(const std::filesystem::path& dir) {
  for (const Seed& s : All()) WriteFile(dir / s.target / s.name, s.bytes);
}

}  // namespace datagen::fuzzseeds
