// CMazeSplitScreen: event 7, the 3D Maze, for two people at one machine: two
// views side by side, each following one competitor with its own camera
// keys and overhead map.
#pragma once

#include "events/maze/mazeevent.h"

class CMazeSplitScreen : public CMazeEventScreen {
 public:
  CMazeSplitScreen();

 private:
  void DrawView(int k);
  void DrawViews() override;
  void IntroStep() override;
  void ReadCameraKeys() override;
  void Draw() override;
};
