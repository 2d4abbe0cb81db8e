// A stand-in for the video screen until video playback is built: it ends at
// its first Tick, so the phase machine runs on. The video task replaces
// this file.
#pragma once

#include "base/str.h"
#include "screen/screen.h"

class CVideoScreen : public CScreen {
 public:
  CVideoScreen(const char* videoPath, int x, int y, int width, int height, int fullScreenAllowed,
               const char* backgroundPath, int useDrawHandler);
  ~CVideoScreen() override;
  int Tick() override;

  CStr m_videoPath;
  CStr m_backgroundPath;
  int m_x, m_y, m_width, m_height, m_fullScreenAllowed;
};
