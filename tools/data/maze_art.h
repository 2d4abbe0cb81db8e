// Drawing pieces shared by the 3D Maze's stand-in files: the maze's palette
// (one per time of day; entries 127..254 are the four competitors' colour
// bands, filled in by the game), the writer of the maze's own column-coded
// sprite files, and the eight viewing directions of a sprite.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "data/canvas.h"

namespace datagen::mazeart {

// Palette layout (entries 0..126 and 255; the game puts the characters'
// bands into 127..254).
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBarGreen = 1, kBarRed = 2, kBarYellow = 3;
inline constexpr std::uint8_t kGreyFirst = 4;     // 16 greys, dark to light
inline constexpr std::uint8_t kEarthFirst = 20;   // 16 browns
inline constexpr std::uint8_t kGrassFirst = 36;   // 12 greens (39, 42 and 44 are the flat floors)
inline constexpr std::uint8_t kBrickFirst = 48;   // 16 reds
inline constexpr std::uint8_t kSkyFirst = 64;     // 16 blues, deep to pale (65 the flat sky)
inline constexpr std::uint8_t kGoldFirst = 80;    // 16 golds
inline constexpr std::uint8_t kVioletFirst = 96;  // 16 violets
inline constexpr std::uint8_t kFireFirst = 112;   // 15 fire colours, red to yellow-white
inline constexpr std::uint8_t kBandFirst = 127;
inline constexpr std::uint8_t kWhite = 255;

inline std::uint8_t Grey(int i) { return static_cast<std::uint8_t>(kGreyFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t Earth(int i) { return static_cast<std::uint8_t>(kEarthFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t GrassInk(int i) { return static_cast<std::uint8_t>(kGrassFirst + std::clamp(i, 0, 11)); }
inline std::uint8_t Brick(int i) { return static_cast<std::uint8_t>(kBrickFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t SkyInk(int i) { return static_cast<std::uint8_t>(kSkyFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t Gold(int i) { return static_cast<std::uint8_t>(kGoldFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t Violet(int i) { return static_cast<std::uint8_t>(kVioletFirst + std::clamp(i, 0, 15)); }
inline std::uint8_t Fire(int i) { return static_cast<std::uint8_t>(kFireFirst + std::clamp(i, 0, 14)); }

enum class TimeOfDay { Day, Morning, Sunset, Night };
// The maze palette in a time of day's light; the HUD colours (0..19, 255)
// never change.
Palette MazePalette(TimeOfDay time);
// A colour in a time of day's light.
Rgb TintColour(Rgb c, TimeOfDay time);

// One sprite frame: 128 by 128 pixels, 0 transparent.
using SpriteFrame = Canvas8;
inline SpriteFrame NewSpriteFrame() { return SpriteFrame(128, 128, 0); }

// The column code of one frame (without its length).
std::vector<std::uint8_t> EncodeSpriteFrame(const SpriteFrame& frame);
// A whole "SECR" file: header, the 256 colours, the frames.
std::vector<std::uint8_t> EncodeSpriteFile(std::span<const SpriteFrame> frames, const Palette& palette);
// Large files go packed.
void WriteSpriteFile(const std::filesystem::path& path, std::span<const SpriteFrame> frames, const Palette& palette);

// The eight viewing directions of a sprite group: frame 0 the object facing
// the viewer, then round in steps of 45 degrees (2 its left side towards the
// viewer ... 4 its back, 6 its right side).
enum class Facing { Front, Left, Back, Right };
Facing FacingOfFrame(int k);

// A thrown weapon (type 0..5: boomerang, pizza, banana, dumbbell, dagger,
// spaceship) about 2 size pixels across, centred at (cx, cy).
void DrawMazeWeapon(Canvas8& c, int type, double cx, double cy, double size);

}  // namespace datagen::mazeart
