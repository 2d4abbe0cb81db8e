/*
 * Starting values: the first intro, normal speed, playing alone, no screen yet.
 */
#include "screen/gamestate.h"

int gPhase = kPhaseFirstIntro;
CScreen* gCurrentScreen = nullptr;
int gEventNumber = 0;
int gStartChoice = 0;
int gSpeedCode = kSpeedNormal;
int gDebugCode = kDebugOff;
int gPlayMode = kPlayAlone;
