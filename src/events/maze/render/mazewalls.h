// CMazeWalls draws one textured wall column per ray, growing up and down
// from the horizon row (200 + the camera's horizon offset); walls are 128
// units high with the eye at the camera's eye height, and have no
// transparent colour. It notes in the view's scratch how far each wall
// reaches, for the sky and floor passes.
#pragma once

#include "events/maze/mazeworld.h"

struct MazeViewScratch;

// The camera's horizon row, kept inside the view.
int MazeHorizonRow(const MazeActor& camera);
// The camera's eye height, kept inside a wall.
int MazeEyeHeight(const MazeActor& camera);

class CMazeWalls {
 public:
  CMazeWalls(MazeWorld& world, MazeViewScratch& scratch) : m_world(world), m_scratch(scratch) {}
  // 318 columns at the camera's view offset.
  void Draw(const MazeActor& camera);
  // 320 columns, each pixel doubled, from x = 0.
  void DrawWide(const MazeActor& camera);

 private:
  template <bool kWide>
  void Columns(const MazeActor& camera, int columns);

  MazeWorld& m_world;
  MazeViewScratch& m_scratch;
};
