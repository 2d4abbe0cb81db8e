// Pieces of the status the event screens draw alike.
#pragma once

#include <string>

class CBitmapFont;
class CPauseMenu;

// "m : ss", seconds as the events' clocks show them.
std::string ClockText(int seconds);

// The world record and the time so far at the bottom right of the screen on
// the options menu's ground, labels to the left and values to the right;
// leaves the font aligned left. Nothing without a font (the ground still).
void DrawRecordAndTime(CPauseMenu* ground, CBitmapFont* font, const std::string& record, int seconds);
