// The 3D Maze's stand-in data as the game reads it: the tables, the three
// levels with their route graphs, the sprite files and pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/maze_layout.h"

namespace {

using datagen::mazelayout::Layout;
using datagen::mazelayout::MazeLayout;

bool Open(const Layout& l, int c, int r) {
  return c >= 0 && r >= 0 && c < 128 && r < 128 && l.open[static_cast<std::size_t>(r * 128 + c)];
}

void Print(const Layout& l, int c0, int r0, int c1, int r1) {
  for (int r = r0; r <= r1; ++r) {
    std::string line;
    for (int c = c0; c <= c1; ++c) line += Open(l, c, r) ? '.' : '#';
    std::printf("%3d %s\n", r, line.c_str());
  }
}

TEST(MazeLayoutTest, EveryGateClosesADeadEndUnderSolidCells) {
  for (int layout = 0; layout < 3; ++layout) {
    const Layout& l = MazeLayout(layout);
    for (int g = 0; g < 4; ++g) {
      const int c = l.special[static_cast<std::size_t>(g)].x >> 5, gr = l.special[static_cast<std::size_t>(g)].y >> 5;
      for (int k = -1; k <= 1; ++k) {
        EXPECT_NE(l.yWalls[static_cast<std::size_t>(gr * 128 + c + k)], 0) << layout << " gate " << g;
        EXPECT_FALSE(Open(l, c + k, gr - 1)) << layout << " gate " << g;
        EXPECT_TRUE(Open(l, c + k, gr)) << layout << " gate " << g;
      }
      if (Open(l, c, gr - 1)) Print(l, c - 8, gr - 6, c + 8, gr + 6);
    }
  }
}

}  // namespace
