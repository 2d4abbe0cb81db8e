// What the screens need of the application shell above them: its window,
// whether the game is active or has been asked to close, the picture a
// repaint shows and storing the control settings. The shell installs its own
// at start-up; until then there is no window, the game is inactive, nothing
// is repainted and nothing is stored.
#pragma once

#include "platform/window.h"

class CDDDib;

class CShellServices {
 public:
  virtual ~CShellServices() = default;
  // 0 while no window is open.
  virtual plat::HWND MainWindow() { return 0; }
  virtual bool IsAppActive() { return false; }
  virtual bool IsCloseRequested() { return false; }
  // A 640 by 480 picture that a repaint copies to the screen, or null.
  virtual void SetRepaintSurface(CDDDib* surface) {}
  // The control sets, keys and joystick buttons, as the control pages store
  // them when the player leaves them.
  virtual void WriteControlSettings() {}
};

// Never null.
extern CShellServices* gShell;
