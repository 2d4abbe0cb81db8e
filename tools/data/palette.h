// The standard palette of the stand-in pictures (every new Canvas8 starts
// with it) and the looks of the six characters.
//
// Standard palette layout:
//   0        black
//   1        transparent (vivid magenta, used nowhere else)
//   2..17    16 greys, dark to white
//   18..161  12 hues x 12 shades, dark to light; shade 6 is the pure hue
//   162..185 4 skin tones x 6 shades; shade 3 is the plain tone
//   186..233 the 6 characters' own colours x 8 shades; shade 4 is the plain colour
//   234..254 free for a picture's own colours (black until set)
//   255      white
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/canvas.h"

namespace datagen {

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kTransparent = 1;
inline constexpr std::uint8_t kWhite = 255;
inline constexpr Rgb kTransparentRgb{255, 0, 255};

enum class Hue { Red, Orange, Yellow, Lime, Green, Teal, Sky, Blue, Violet, Pink, Brown, Sand };
inline constexpr int kHueCount = 12;
inline constexpr int kShadeCount = 12;
inline constexpr int kPureShade = 6;
inline constexpr int kGreyCount = 16;
inline constexpr int kSkinToneCount = 4;  // pale, light, tan, dark
inline constexpr int kSkinShadeCount = 6;
inline constexpr int kCharacterShadeCount = 8;
inline constexpr int kFirstFreeIndex = 234;
inline constexpr int kFreeCount = 21;

// Indices into the standard palette; arguments out of range are clamped.
std::uint8_t Grey(int level);  // 0 darkest .. 15 white
std::uint8_t Shade(Hue hue, int shade = kPureShade);
std::uint8_t Skin(int tone, int shade = 3);
std::uint8_t CharacterShade(int character, int shade = 4);

const Palette& StandardPalette();

// Palette building blocks: count entries from first, clipped to the palette.
// A straight blend from a to b:
void PutRamp(Palette& p, int first, int count, Rgb a, Rgb b);
// Shades of one colour, from dark through base (at index pure) to light.
void PutShades(Palette& p, int first, int count, Rgb base, int pure);
Rgb Shaded(Rgb c, double factor);  // darker below 1, towards white above 1 (2 is white)
Rgb Mix(Rgb a, Rgb b, double t);   // t = 0 gives a

// The characters in their usual order: 0 DEDIR, 1 VOVOR ADUZ, 2 ZAVO,
// 3 VIRIVIDI, 4 RUVUVERU, 5 VIDO.
inline constexpr int kCharacterCount = 6;
enum class HairStyle { Short, Long, Spiky, Flat, Bushy, Antennae };

struct CharacterLook {
  std::string_view name;
  Rgb signature;  // the colour a person knows the character by
  Rgb skin, hair, shirt, trousers, shoes;
  HairStyle hairStyle;
  bool beard, glasses;
  double girth;  // body width, 1 normal
};
// Clamped to 0..5.
const CharacterLook& Look(int character);

// 32 colours for one character, the band its sprites and faces carry in
// their palette (BandInks in figure.h draws with it). Offsets in the band:
enum class BandSlot {
  Outline,
  SkinDark,
  Skin,
  SkinLight,
  HairDark,
  Hair,
  ShirtDark,
  Shirt,
  ShirtLight,
  TrousersDark,
  Trousers,
  Shoes,
  EyeWhite,
  Mouth,
  Accent,
  Water,
  Signature,  // 16..23: 8 shades of the signature colour, dark to light
  Grey = 24,  // 24..31: 8 greys, dark to light
};
inline constexpr int kBandSize = 32;
std::array<Rgb, kBandSize> CharacterBand(int character);
// Writes the band into p from first (clipped to the palette).
void PutBand(Palette& p, int first, int character);

}  // namespace datagen
