/*
 * Keeps the playback arguments it is given but plays nothing, reporting itself done at the first
 * Tick; the last constructor argument is ignored.
 */
#include "app/placeholder_video.h"

CVideoScreen::CVideoScreen(const char* videoPath, int x, int y, int width, int height, int fullScreenAllowed,
                           const char* backgroundPath, int)
    : CScreen(0),
      m_videoPath(videoPath),
      m_backgroundPath(backgroundPath),
      m_x(x),
      m_y(y),
      m_width(width),
      m_height(height),
      m_fullScreenAllowed(fullScreenAllowed) {}

CVideoScreen::~CVideoScreen() { Destroy(); }

int CVideoScreen::Tick() { return 1; }
