// Drawing pieces of Ruduride Vuzeva's stand-in pictures: the event palette
// (the palette of the status panel "Swim\\statnew2.bmp"), which the course
// tiles, creatures and scenery are drawn in directly.
//
// Event palette layout:
//   0        black
//   1        transparent
//   2..33    water, deep to light
//   34..57   earth and sand, dark to light
//   58..81   greens, dark to light
//   82..97   greys, dark to light
//   98..119  reds, oranges and yellows
//   120..247 four character bands (the game puts the players' there)
//   248..254 the status panel's blues
//   255      white
#pragma once

#include <cstdint>

#include "data/canvas.h"

namespace datagen::swim {

inline constexpr int kWaterFirst = 2, kWaterCount = 32;
inline constexpr int kEarthFirst = 34, kEarthCount = 24;
inline constexpr int kGreenFirst = 58, kGreenCount = 24;
inline constexpr int kGreyFirst = 82, kGreyCount = 16;
inline constexpr int kWarmFirst = 98, kWarmCount = 22;
inline constexpr int kBandsFirst = 120;
inline constexpr int kPanelFirst = 248;

const Palette& EventPalette();
// Shade 0 (darkest) to count - 1 of a ramp, clamped.
std::uint8_t WaterInk(int shade);
std::uint8_t EarthInk(int shade);
std::uint8_t GreenInk(int shade);
std::uint8_t GreyInk(int shade);
// Reds 0..7 (WarmInk); WarmInkOr: the whole warm run 0..21 (reds,
// oranges, yellows).
std::uint8_t WarmInk(int shade);
std::uint8_t WarmInkOr(int shade);
// The nearest of the event's own colours (2..119).
std::uint8_t SwimInk(Rgb colour);

// A canvas of the event palette, filled transparent.
Canvas8 NewCanvas(int width, int height);

}  // namespace datagen::swim
