// Drawing pieces shared by the arena events' pictures (Rodudir Avovo and
// Figure Skating): the palette of the status panel "jc\statnew.bmp", which
// is the whole palette of an arena event, and the characters' thrown weapons.
//
// Panel palette layout (what the events do with each range):
//   0 black, 1 transparent
//   2..33    basic colours; the icons are remapped onto these
//   34..118  the arena's and rink's own colours (ice, boards, crowd, floor)
//   119      green; the events set it to (0, 250, 0) for the HUD text
//   120..247 four 32-entry bands, replaced by the four seats' body sets
//   248..255 greys to white for the panel
// The arena backgrounds are remapped onto 2..119, so every colour the
// backgrounds and the panel use lies there (or in 248..255 for the panel).
#pragma once

#include <array>
#include <cstdint>

#include "data/canvas.h"
#include "data/palette.h"

namespace datagen::arena {

inline constexpr int kBasicFirst = 2;
inline constexpr int kSceneFirst = 34;
inline constexpr int kSceneCount = 85;
inline constexpr int kHudGreen = 119;
inline constexpr int kBandFirst = 120;
inline constexpr int kPanelGreyFirst = 248;

// Named entries of the basic range.
enum Basic : std::uint8_t {
  kInk = 2,        // near black
  kGrey1 = 3,      // 3..9 greys, dark to light
  kWhite = 10,
  kRed = 11,
  kDarkRed = 12,
  kOrange = 13,
  kYellow = 14,
  kPaleYellow = 15,
  kGreen = 16,
  kDarkGreen = 17,
  kCyan = 18,
  kSky = 19,
  kBlue = 20,
  kNavy = 21,
  kPurple = 22,
  kPink = 23,
  kBrown = 24,
  kTan = 25,
  kSkinTone = 26,
  kGold = 27,
  kSilver = 28,
};

// Ranges of the scene entries.
inline constexpr int kIceFirst = 34, kIceCount = 16;        // blue-white to white
inline constexpr int kMarkFirst = 50, kMarkCount = 4;       // blue ice lines
inline constexpr int kLineRedFirst = 54, kLineRedCount = 4; // red ice lines
inline constexpr int kBoardFirst = 58, kBoardCount = 8;     // board blues to white
inline constexpr int kWoodFirst = 66, kWoodCount = 8;
inline constexpr int kCrowdFirst = 74, kCrowdCount = 24;    // mixed colours of the stands
inline constexpr int kFloorFirst = 98, kFloorCount = 12;    // dark floor, blue-grey
inline constexpr int kPanelBlueFirst = 110, kPanelBlueCount = 9;

const Palette& PanelPalette();

// The palette of a character's body and weapon sets: its band (CharacterBand)
// at entries 2..33 with the band's Water slot holding the weapon's own
// colour, so that remapping the weapon onto the body set's band keeps it.
Palette BodyPalette(int character);
Rgb WeaponColour(int character);

// The character's weapon centred at (cx, cy), about size pixels across,
// turned by angle degrees, drawn with the inks of BodyPalette (band at 2).
// VIDO's spaceship is wider than it is high and tilts rather than turns.
void DrawWeapon(Canvas8& c, int character, double cx, double cy, double size, double angle);

}  // namespace datagen::arena
