// Drawing pieces shared by the Zuzezuda Duvedarove pictures: the event's
// palette, of which the scenery, icons, weapons and title use only entries
// 0 to 126 and 255 (the game puts the four fighters' colours into 127 to
// 254), a last pass that keeps a picture inside those entries, and the
// weapon sets.
#pragma once

#include <vector>

#include "data/canvas.h"
#include "data/palette.h"
#include "data/pictures.h"

namespace datagen::kickboxingart {

inline constexpr int kSceneryCount = 127;

// The standard palette's greys and first nine hues; 127..254 black.
Palette EventPalette();
// A canvas of the event palette filled with fill.
Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kTransparent);
// Every pixel on an entry the game overwrites becomes the nearest scenery
// entry; transparent and white stay.
void Confine(Canvas8& c);

// Screen direction of a picture row (clockwise from straight up), as a unit
// vector on the picture (y down).
struct Vec {
  double x, y;
};
Vec RowVector(int row);

// A character's weapon set: 40 frames, row × 5 + spin + 1.
std::vector<MbmFrame> WeaponFrames(int character);

}  // namespace datagen::kickboxingart
