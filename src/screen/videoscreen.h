// CVideoScreen: one AVI video as a screen of its own. It switches the
// display to the video mode (16 bits with the high-colour setting, else 8),
// turns the sound effects off while the video's own sound plays, shows an
// optional background picture and plays the video at its own size at a
// position or, where the caller allows it and the setting asks, doubled to
// fill the screen. It ends when the video has run out or a menu control is
// held.
#pragma once

#include <memory>

#include "base/str.h"
#include "display/dddib.h"
#include "media/avidraw.h"
#include "screen/screen.h"

class CVideoScreen : public CScreen {
 public:
  // Full paths; backgroundPath may be null. Every caller passes
  // useDrawHandler 1; the game always draws the frames itself.
  CVideoScreen(const char* videoPath, int x, int y, int width, int height, int fullScreenAllowed,
               const char* backgroundPath, int useDrawHandler);
  ~CVideoScreen() override;
  // Waits 100 ms while the video plays on; 1 when it has ended or a menu
  // control is held.
  int Tick() override;
  void OnDeactivate() override;
  void OnActivate() override;

  CAviDraw m_drawPlayer;
  std::unique_ptr<CDDDib> m_background;
  int m_useDrawHandler = 1;
  // The arguments as given.
  CStr m_videoPath;
  CStr m_backgroundPath;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0, m_fullScreenAllowed = 0;

 private:
  void ShowBackground();
};
