// The view's renderers share the wall extent tables: per ray column how far
// its wall reaches above and below the horizon row, 0xFFFF where nothing is
// to be filled (the wall reaches the view's edge, or the ray met no wall).
// They must read 0xFFFF everywhere before a view's wall pass; the sky and
// floor passes restore the entries they use.
//
// CMazeWalls draws one textured wall column per ray, growing up and down
// from the horizon row (200 + the camera's horizon offset); walls are 128
// units high with the eye at the camera's eye height, and have no
// transparent colour.
#pragma once

#include <array>
#include <cstdint>

#include "events/maze/mazeworld.h"

constexpr std::uint16_t kNoExtent = 0xFFFF;
extern std::array<std::uint16_t, 320> gMazeWallRowsAbove;
extern std::array<std::uint16_t, 320> gMazeWallRowsBelow;

// The camera's horizon row, kept inside the view.
int MazeHorizonRow(const MazeActor& camera);
// The camera's eye height, kept inside a wall.
int MazeEyeHeight(const MazeActor& camera);

class CMazeWalls {
 public:
  explicit CMazeWalls(MazeWorld& world);
  // 318 columns at the camera's view offset.
  void Draw(const MazeActor& camera);
  // 320 columns, each pixel doubled, from x = 0.
  void DrawWide(const MazeActor& camera);

 private:
  void DrawColumns(const MazeActor& camera, int columns, bool wide);

  MazeWorld& m_world;
};
