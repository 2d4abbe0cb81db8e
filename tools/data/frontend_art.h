// Pieces shared by the generators of the results, shop and finals files:
// frames from canvases, headings, and the synthesized stand-ins for spoken
// lines and anthems.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/canvas.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace datagen::frontend {

MbmFrame MakeFrame(const Canvas8& c, FrameKind kind);

// Text in the generator's font with a dark outline.
void Caption(Canvas8& c, int x, int y, std::string_view text, std::uint8_t ink, std::uint8_t edge, int scale,
             Align align = Align::Left);

// A babble of short vowel-like syllables whose pitches, lengths and timbre
// follow from the text, so every line sounds different and lasts about ms.
synth::Sound SpokenStandIn(std::string_view text, int ms);

// One of fourteen short fanfares, distinct by nation (0..13).
synth::Sound AnthemStandIn(int nation);

// The glyphs of characters 32..255 as frames, for the game's bitmap fonts.
std::vector<MbmFrame> FontFrames(int scale, std::uint8_t ink, std::uint8_t edge, FrameKind kind);

}  // namespace datagen::frontend
