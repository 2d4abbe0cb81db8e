// What start-up sets for every screen: the three folders, the settings the
// screens and the options overlay read and change, and the mouse position
// the window procedure keeps.
#pragma once

#include "base/str.h"

// The key the settings live under.
inline constexpr const char* kConfigKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

// Each ends in a backslash unless empty, so a file name is prefix + name.
extern CStr gExePath;
extern CStr gDataPath;
extern CStr gVideoPath;

extern int gDDEmulation;
extern int gHighColorVideo;
extern int gFullScreenVideo;
extern int gInterlacedVideo;
extern int gHighDetail;
extern int gBigViewport;
// Also the 3D Maze's floor request: -1 while none is pending.
extern int gMazeFloor;
// Not in the original settings: the window fills the screen.
extern int gFullScreenWindow;

// 1 on a machine with less than 15 MB of memory.
extern int gLowMemory;
// The sprite-set load flags of event and results pictures.
extern int gSpriteLoadFlags;

// Client coordinates of the last mouse move.
extern int gMouseX;
extern int gMouseY;
