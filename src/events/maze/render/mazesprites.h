// CMazeSprites draws the view's sorted sprite list over walls, sky and
// floor, farthest first: each entry a column-coded 128 by 128 frame scaled
// by its distance about the horizon, standing on the floor and as high as a
// wall, clipped at the view's edges and hidden column by column wherever the
// wall of that ray is nearer. Pixel value 0 is transparent.
#pragma once

#include <array>
#include <cstdint>

#include "events/maze/mazeworld.h"

struct MazeViewScratch;

class CMazeSprites {
 public:
  CMazeSprites(MazeWorld& world, MazeViewScratch& scratch) : m_world(world), m_scratch(scratch) {}
  // The 318-column view at the camera's view offset; count entries.
  void Draw(const MazeActor& camera, int count);
  // The 640-wide view from x = 0.
  void DrawWide(const MazeActor& camera, int count);

 private:
  void DrawSprites(const MazeActor& camera, int count, bool wide);
  std::array<std::uint8_t, 128> m_column{};
  MazeWorld& m_world;
  MazeViewScratch& m_scratch;
};
