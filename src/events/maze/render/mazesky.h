// CMazeSky fills each column above its wall: from the level's 1800-column
// panorama (one column per angle unit) or in palette colour 65. There is no
// ceiling: the sky shows above every wall.
#pragma once

#include "events/maze/mazeworld.h"

struct MazeViewScratch;

class CMazeSky {
 public:
  CMazeSky(MazeWorld& world, MazeViewScratch& scratch) : m_world(world), m_scratch(scratch) {}
  void Draw(const MazeActor& camera);
  void DrawFlat(const MazeActor& camera);
  // 320 columns doubled, always the panorama.
  void DrawWide(const MazeActor& camera);

 private:
  void Fill(const MazeActor& camera, int columns, bool wide, bool flat);
  MazeWorld& m_world;
  MazeViewScratch& m_scratch;
};
