// Stand-ins for the championship front end until it is built: a results
// screen, a finals screen and the hall of fame, each with the constructor
// the phase machine calls and just enough behaviour for a championship or a
// practice game to run through. Also the start and end of the 3D framework
// of the race events. The front-end and race tasks replace this file.
#pragma once

#include "screen/screen.h"

class CResultsScreen : public CScreen {
 public:
  CResultsScreen();
  ~CResultsScreen() override;
  int Tick() override;
};

class CFinalsScreen : public CScreen {
 public:
  explicit CFinalsScreen(int unused);
  ~CFinalsScreen() override;
  int Tick() override;
};

class CHallOfFame {
 public:
  CHallOfFame() = default;
};
extern CHallOfFame* gHallOfFame;

int InitD3DRM();
int ShutdownD3DRM();
