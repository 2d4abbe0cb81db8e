// The three 3D Maze layouts the stand-in level files and route graphs are
// made from. Each is a lattice of corridors three cells wide (the route
// graph's nodes sit in their middle cells) joined like a maze with a few
// loops, with open rooms where the layout's trigger zones and monsters lie,
// and four dead ends closed by the wall the goal gate may take. Made the
// same every run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen::mazelayout {

inline constexpr int kCells = 128;
inline constexpr int kNodeCounts[3] = {139, 203, 147};

struct Point {
  int x = 0, y = 0;
};

struct Node {
  Point position;  // world units, a cell's centre
  std::array<int, 4> links{-1, -1, -1, -1};
};

// Floor textures (numbers from 1).
enum : std::uint16_t {
  kFloorGrass = 1,
  kFloorStone,
  kFloorPath,
  kFloorSand,
  kFloorZone,
  kFloorGoal,
  kFloorStart,
  kFloorKey,
  kFloorCount = 8
};
// Wall textures: 1..36 the gate's twelve pictures in three parts, then these.
inline constexpr int kGateTextures = 36;
inline constexpr int kRegionWalls = 8;  // 37..44, one look per region of the maze
inline constexpr std::uint16_t kOuterWall = 45;
inline constexpr int kWallCount = 45;

struct Layout {
  int layout = 0;
  std::array<std::uint8_t, kCells * kCells> open{};  // by cell row * 128 + column
  std::array<std::uint16_t, kCells * kCells> xWalls{}, yWalls{}, floor{};
  std::vector<Node> nodes;          // numbered by y, then x
  std::array<Point, 36> special{};  // goal points, start points, key points
};

// Layouts 0..2.
const Layout& MazeLayout(int layout);

// The level file (walls, floor, their textures) and the route graph file.
std::vector<std::uint8_t> EncodeLevel(const Layout& l);
std::vector<std::uint8_t> EncodeGraph(const Layout& l);

// The texture pictures: count x 4096 bytes of 32 columns of 128 texels
// (column-major), and count x 1024 bytes of 32 by 32 texels.
std::vector<std::uint8_t> WallTextures();
std::vector<std::uint8_t> FloorTextures();

}  // namespace datagen::mazelayout
