// CMazeScreen: event 7, the 3D Maze, in one 640-wide view (one person, or a
// network game). Four competitors hunt the key of a walking key carrier and
// race it to the goal gate past monsters that wake in trigger zones. The
// intro ends on every machine at the same frame through shared state byte
// 0; a network game runs at 16 frames a second with no frame-rate test.
#pragma once

#include "events/maze/mazeevent.h"

class CMazeScreen : public CMazeEventScreen {
 public:
  CMazeScreen();
  ~CMazeScreen() override;

  // 0 go on, 1 the event is over, -1 abandoned through the options overlay.
  int Tick() override;
  void OnDeactivate() override {}
  void OnActivate() override {}

 private:
  void DrawView();
  int DrawFrame();
  void IntroStep();
};
