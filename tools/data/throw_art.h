// Drawing pieces shared by the Computer Throw pictures: the event's palette
// (the standard palette with a sky of its own for each thrower row, in the
// free entries, so the thrower's set sets the time of day) and the thrown
// computer.
#pragma once

#include "data/canvas.h"

namespace datagen::throwart {

// Sky gradient, top to horizon, and the haze the distant skyline takes.
inline constexpr int kSkyFirst = 234;
inline constexpr int kSkyCount = 16;
inline constexpr int kHazeFirst = 250;
inline constexpr int kHazeCount = 5;

// The event's palette for a thrower row 0..5; row -1 the event's own.
Palette EventPalette(int row);

// The character who throws in a row.
int CharacterOfRow(int row);

// A computer (monitor on its base) centred at (cx, cy), about size pixels
// wide, turned by angle degrees; damage 0..1 dents it and cracks its screen.
void DrawComputer(Canvas8& c, double cx, double cy, double size, double angle, double damage = 0);

// A small puff of smoke or dust.
void DrawPuff(Canvas8& c, double cx, double cy, double r, std::uint8_t ink, std::uint8_t edge);

}  // namespace datagen::throwart
