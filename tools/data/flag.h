// Stand-in flags of the fourteen nationalities, in nationality order:
// 0 Australia, 1 Brazil, 2 Canada, 3 China, 4 Germany, 5 Israel, 6 Italy,
// 7 Japan, 8 Mars, 9 Mexico, 10 Russia, 11 Spain, 12 UK, 13 USA.
#pragma once

#include <string_view>

#include "data/canvas.h"

namespace datagen {

inline constexpr int kNationCount = 14;

// Clamped to 0..13: "AUSTRALIA" .. "USA", and short labels "AUS" .. "USA".
std::string_view NationName(int nation);
std::string_view NationCode(int nation);

struct FlagStyle {
  bool label = true;  // the short label along the bottom
  double wave = 0;    // waving: height of the ripple as a fraction of the flag's height
  double phase = 0;   // where the ripple is, in [0, 1); frames loop over it
};

// Fills r with the flag in the nearest colours of the canvas palette (never
// index 1). A waving flag keeps within r and leaves the pixels of r that it
// uncovers as they were.
void DrawFlag(Canvas8& c, Rect r, int nation, const FlagStyle& style = {});

}  // namespace datagen
