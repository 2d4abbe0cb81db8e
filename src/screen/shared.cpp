/*
 * Holds the single definitions of the settings, shared fonts and pictures, sound slots and mouse
 * position, with the values they have before start-up sets them.
 */
#include "screen/settings.h"
#include "screen/sharedart.h"

CStr gExePath;
CStr gDataPath;
CStr gVideoPath;

int gDDEmulation = 0;
int gHighColorVideo = 0;
int gFullScreenVideo = 0;
int gInterlacedVideo = 0;
int gHighDetail = 0;
int gBigViewport = 0;
int gMazeFloor = 0;
int gFullScreenWindow = 0;

int gLowMemory = 0;
int gSpriteLoadFlags = 0x28;

CBitmapFont* gCharFont = nullptr;
CBitmapFont* gSmallFont = nullptr;
CSpriteSet* gDialogSprites = nullptr;
CDDPalette* gBlackPalette = nullptr;

int gMenuMusicSlot = -1;
int gNaviSlot = -1;
int gSelectSlot = -1;

int gMouseX = 0;
int gMouseY = 0;
