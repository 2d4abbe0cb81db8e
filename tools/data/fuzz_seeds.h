// Inputs made by hand that once broke a reader: seeds of the fuzz targets
// (zembrak-data --fuzz-seeds writes them, ./zembrak test copies each into
// its target's corpus) and fixtures of the readers' own tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen::fuzzseeds {

struct Seed {
  std::string target;  // the fuzz target fuzz_<target> it feeds
  std::string name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Seed> All();
// Each seed as dir/<target>/<name>.
void Write(const std::filesystem::path& dir);

// Route graphs of the maze. 256 nodes linked one way into a ring: the route
// from a node to itself walks every node and comes back.
std::vector<std::uint8_t> RingRouteGraph();
// A node far outside the map, where its squared distance overflowed.
std::vector<std::uint8_t> FarNodeGraph();

}  // namespace datagen::fuzzseeds
