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

 private:
  void DrawViews() override;
  void IntroStep() override;
  void ReadCameraKeys() override;
  void Draw() override;
};
