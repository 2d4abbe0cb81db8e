// Drawing pieces shared by the arena events' pictures: the palette of the
// arena status panel ("jc\statnew.bmp"), which becomes the whole event's
// palette, and the six characters' thrown weapons, drawn in the colours of
// the character's band (the game re-colours a weapon set onto its owner's
// band).
//
// Event palette layout:
//   0        black
//   1        transparent
//   2..119   the arena's colours (ramps of greys and hues); the ground tones
//            below and the darker ones their shadow turns them into
//   120..247 four character bands (the game puts the players' there)
//   248..254 the status panel's blues
//   255      white
#pragma once

#include <cstdint>

#include "data/canvas.h"

namespace datagen::arena {

// Ground tones and their shadows (the game's shade table: 32 and 44 to 75,
// 41 to 64, 64 to 23, 49 to 70, the rest to 16).
inline constexpr std::uint8_t kShadowGrey = 16;
inline constexpr std::uint8_t kShadowDeep = 23;
inline constexpr std::uint8_t kSand = 32;
inline constexpr std::uint8_t kLine = 39;
inline constexpr std::uint8_t kSandLight = 41;
inline constexpr std::uint8_t kSandMid = 44;
inline constexpr std::uint8_t kGrass = 49;
inline constexpr std::uint8_t kTrack = 60;
inline constexpr std::uint8_t kSandShadow = 64;
inline constexpr std::uint8_t kGrassShadow = 70;
inline constexpr std::uint8_t kSandDark = 75;
inline constexpr std::uint8_t kGrassLight = 79;
inline constexpr std::uint8_t kWood = 80;
inline constexpr std::uint8_t kMatBlue = 83;
inline constexpr std::uint8_t kMatRed = 100;
inline constexpr std::uint8_t kMatYellow = 114;
inline constexpr int kArenaColoursFirst = 2;
inline constexpr int kArenaColoursCount = 118;
inline constexpr int kBandsFirst = 120;
inline constexpr int kPanelFirst = 248;

const Palette& EventPalette();
// The nearest of the arena's colours (2..119).
std::uint8_t ArenaInk(Rgb colour);

// A weapon set's palette: the character's band from entry 2, the event's
// colours elsewhere.
Palette WeaponPalette(int character);
// The character's weapon (pizza, banana, dumb-bell, dagger, boomerang, space
// ship) centred at (cx, cy), about size pixels across, turned by angle
// degrees, in band colours at entry 2.
void DrawWeapon(Canvas8& c, int character, double cx, double cy, double size, double angle);

}  // namespace datagen::arena
