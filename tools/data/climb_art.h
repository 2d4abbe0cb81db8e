// Drawing pieces shared by the Crazy Climbing pictures: the event's palette
// and canvases drawn in it.
//
// The event's palette: 0 black, 1 transparent, 2..17 the sixteen greys,
// 18..19 the status panel's blues, 20..119 ten hues of ten shades each,
// 120..247 left black (the game fills them with the four climbers' colours
// while the event runs, so no picture but a climber's may use them),
// 248..254 skin tones, 255 white.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/canvas.h"
#include "data/palette.h"
#include "data/pictures.h"

namespace datagen::climbart {

enum class Hue { Red, Orange, Yellow, Green, Teal, Sky, Blue, Violet, Brown, Sand };
inline constexpr int kShades = 10;
inline constexpr int kFirstHue = 20;
inline constexpr int kFirstClimberEntry = 120;
inline constexpr int kClimberEntries = 128;
inline constexpr int kFirstSkin = 248;

const Palette& EventPalette();
// Shade 0 darkest .. 9 lightest; 5 the plain hue.
std::uint8_t Ink(Hue hue, int shade = 5);
std::uint8_t SkinInk(int shade = 3);  // 0..6
std::uint8_t PanelBlue(int shade);    // 0 dark, 1 light

// A canvas in the event's palette.
Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kTransparent);
MbmFrame Frame(const Canvas8& c, FrameKind kind = FrameKind::Trle);
// A file the game names ("Climb\\obj8n8.mbm") below folder, every folder
// of the name in lower case, the file keeping its spelling.
std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view gameName);
// The frames of a set with one shared palette.
void WriteSet(const std::filesystem::path& file, const std::vector<MbmFrame>& frames);

}  // namespace datagen::climbart
