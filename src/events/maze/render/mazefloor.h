// CMazeFloor fills each column below its wall: perspective-textured from the
// level's floor map, row by row in spans, or in the level's flat floor
// colour. A floor cell of texture 0 keeps what the surface held.
#pragma once

#include "events/maze/mazeworld.h"

struct MazeViewScratch;

class CMazeFloor {
 public:
  CMazeFloor(MazeWorld& world, MazeViewScratch& scratch) : m_world(world), m_scratch(scratch) {}
  void Draw(const MazeActor& camera);
  void DrawFlat(const MazeActor& camera);
  void DrawWide(const MazeActor& camera);
  void DrawFlatWide(const MazeActor& camera);

 private:
  template <bool kWide>
  void TexturedSpans(const MazeActor& camera, int columns);
  void Flat(const MazeActor& camera, int columns, bool wide);
  MazeWorld& m_world;
  MazeViewScratch& m_scratch;
};
