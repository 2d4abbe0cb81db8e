// The palettes of the main menu's and the selection's pictures, and what
// their pictures must leave alone. The menu completes its palette from
// several pictures (fonts at 140..159) and both screens put fixed colours at
// 8, 9, 246 and 247, so the pictures are drawn in the standard palette and
// kept off the entries that change meaning.
#pragma once

#include <cstdint>
#include <vector>

#include "data/canvas.h"
#include "data/pictures.h"

namespace datagen::menuart {

// The standard palette with the menu's own entries: 1 a dark panel colour
// (the line box shows it for one step when a line is chosen), 140..149 the
// highlighted font's ramp, 150..159 the other lines' ramp, and the fixed
// colours.
Palette MenuPalette();
// The standard palette with the selection's stat-bar colour at 250 and the
// fixed colours.
Palette SelectPalette();

inline constexpr int kMenuInkHighlight = 147, kMenuEdgeHighlight = 141;
inline constexpr int kMenuInkNormal = 157, kMenuEdgeNormal = 151;

// Pixels on an entry outside the picture's use take the nearest standard
// colour that is not.
void KeepOffMenuEntries(Canvas8& c);
void KeepOffSelectEntries(Canvas8& c);

// Font frames (characters 32..255): the generator's glyphs at scale with a
// one-pixel outline, on the transparent colour, in the palette.
std::vector<MbmFrame> OutlinedFontFrames(int scale, std::uint8_t ink, std::uint8_t edge, const Palette& palette);

// A frame of the canvas as it is.
MbmFrame FrameOf(const Canvas8& c, FrameKind kind);

}  // namespace datagen::menuart
