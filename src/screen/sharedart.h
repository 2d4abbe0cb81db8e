// What start-up loads for every screen: the shared fonts and pictures and
// the menu sound slots.
#pragma once

#include "display/fwd.h"

extern CBitmapFont* gCharFont;
extern CBitmapFont* gSmallFont;
extern CSpriteSet* gDialogSprites;
extern CDDPalette* gBlackPalette;

// Sound slots: the main menu's music (loaded by the menu), the navigation
// blip and the selection chime.
extern int gMenuMusicSlot;
extern int gNaviSlot;
extern int gSelectSlot;
