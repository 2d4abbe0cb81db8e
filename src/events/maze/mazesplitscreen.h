// CMazeSplitScreen: event 7, the 3D Maze, for two people at one machine: two
// views side by side, each following one competitor with its own camera
// keys and overhead map.
#pragma once

#include "events/maze/mazeevent.h"

class CMazeSplitScreen : public CMazeEventScreen {
 public:
  CMazeSplitScreen();
  ~CMazeSplitScreen() override;

  // 0 go on, 1 the event is over, -1 abandoned through the options overlay.
  int Tick() override;
  void OnDeactivate() override {}
  void OnActivate() override {}

 private:
  void DrawView(int k);
  void DrawViews();
  int DrawFrame();
  void IntroStep();
};
