/*
 * Lays out the standard 256-colour palette and turns shade requests into its indices. The block
 * offsets are shared by StandardPalette, which fills the entries, and by Grey, Shade, Skin and
 * CharacterShade, which compute positions in them, so drawing code and palette agree. Shaded and
 * Mix do the colour arithmetic for the ramps. CharacterBand builds a separate run of colours from
 * a character's look, and PutBand copies it into a palette at a chosen index.
 */
#include "data/palette.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

// Each block starts where the previous one ends, so changing a count moves all later blocks. The
// assertions stop the build if the blocks no longer end at kFirstFreeIndex or the free range no
// longer stops just below 255.
constexpr int kFirstGrey = 2;
constexpr int kFirstHue = kFirstGrey + kGreyCount;
constexpr int kFirstSkin = kFirstHue + kHueCount * kShadeCount;
constexpr int kFirstCharacter = kFirstSkin + kSkinToneCount * kSkinShadeCount;
static_assert(kFirstCharacter + kCharacterCount * kCharacterShadeCount == kFirstFreeIndex);
static_assert(kFirstFreeIndex + kFreeCount == 255);

// The order must match the numeric values of Hue: Shade computes its offset from the enum, the
// palette from the position here.
constexpr std::array<Rgb, kHueCount> kHues{{
    {220, 30, 30},    // red
    {240, 130, 20},   // orange
    {250, 220, 30},   // yellow
    {150, 220, 40},   // lime
    {30, 160, 50},    // green
    {20, 170, 160},   // teal
    {70, 170, 240},   // sky
    {30, 70, 210},    // blue
    {130, 60, 200},   // violet
    {240, 100, 170},  // pink
    {140, 85, 40},    // brown
    {215, 185, 130},  // sand
}};

constexpr std::array<Rgb, kSkinToneCount> kSkins{{{250, 218, 192}, {235, 185, 145}, {196, 138, 92}, {128, 82, 52}}};
// Shade 3 is the tone itself; lower ones darken it and higher ones move it towards white.
constexpr double kSkinFactors[kSkinShadeCount] = {0.55, 0.7, 0.85, 1.0, 1.2, 1.4};

// Indexed by character number, so reordering the entries gives every character another look and
// another signature ramp.
const std::array<CharacterLook, kCharacterCount> kLooks{{
    {"DEDIR",
     {215, 35, 35},
     kSkins[1],
     {110, 60, 25},
     {215, 35, 35},
     {40, 70, 150},
     {70, 40, 20},
     HairStyle::Short,
     true,
     false,
     1.25},
    {"VOVOR ADUZ",
     {130, 50, 190},
     {240, 222, 212},
     {25, 20, 30},
     {130, 50, 190},
     {45, 35, 55},
     {20, 20, 20},
     HairStyle::Spiky,
     false,
     false,
     0.85},
    {"ZAVO",
     {30, 90, 220},
     {230, 180, 140},
     {240, 200, 80},
     {30, 90, 220},
     {70, 70, 80},
     {90, 50, 20},
     HairStyle::Flat,
     false,
     true,
     1.1},
    {"VIRIVIDI",
     {245, 205, 30},
     kSkins[2],
     {50, 30, 15},
     {245, 205, 30},
     {30, 140, 60},
     {230, 230, 230},
     HairStyle::Long,
     false,
     false,
     0.95},
    {"RUVUVERU",
     {240, 120, 20},
     kSkins[3],
     {220, 190, 120},
     {240, 120, 20},
     {120, 80, 40},
     {60, 40, 20},
     HairStyle::Bushy,
     false,
     false,
     1.0},
    {"VIDO",
     {20, 180, 190},
     {130, 210, 90},
     {60, 120, 40},
     {20, 180, 190},
     {235, 235, 235},
     {40, 40, 60},
     HairStyle::Antennae,
     false,
     false,
     0.9},
}};

// Rounds first and then limits, so an overshoot stops at 0 or 255 instead of wrapping in the cast.
std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// Up to 1 the factor scales towards black; above 1 the excess is the share of the way to white,
// complete at 2. For example {200, 100, 0} at 1.2 becomes {211, 131, 51}.
Rgb Shaded(Rgb c, double f) {
  if (f <= 1) return {Channel(c.r * f), Channel(c.g * f), Channel(c.b * f)};
  double t = std::min(f - 1, 1.0);
  return {Channel(c.r + (255 - c.r) * t), Channel(c.g + (255 - c.g) * t), Channel(c.b + (255 - c.b) * t)};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t)};
}

void PutRamp(Palette& p, int first, int count, Rgb a, Rgb b) {
  for (int i = 0; i < count; ++i) {
    // The wider type keeps the sum from overflowing for an extreme first. Entries outside 0..255
    // are skipped but still count as steps, so the visible part of a clipped ramp keeps its
    // colours.
    long long k = static_cast<long long>(first) + i;
    if (k < 0 || k > 255) continue;
    // Dividing by count - 1 makes the last entry exactly b; a single entry takes a and avoids
    // dividing by zero.
    p[k] = Mix(a, b, count > 1 ? double(i) / (count - 1) : 0.0);
  }
}

// The base colour sits unchanged at index pure, with darker steps below and lighter ones above.
// With 8 entries and pure 4 the factors are 0.35, 0.5125, 0.675, 0.8375, 1, 1.25, 1.5 and 1.75. A
// pure of 0 has no darker steps, so its division is not reached.
void PutShades(Palette& p, int first, int count, Rgb base, int pure) {
  for (int i = 0; i < count; ++i) {
    long long k = static_cast<long long>(first) + i;
    if (k < 0 || k > 255) continue;
    double f = 1;
    if (i < pure) f = 0.35 + 0.65 * i / pure;
    if (i > pure) f = 1 + 0.75 * (i - pure) / std::max(count - 1 - pure, 1);
    p[k] = Shaded(base, f);
  }
}

std::uint8_t Grey(int level) { return static_cast<std::uint8_t>(kFirstGrey + std::clamp(level, 0, kGreyCount - 1)); }

// Both parts are limited separately, so a shade that is too high gives the hue's last shade and
// not the next hue's first.
std::uint8_t Shade(Hue hue, int shade) {
  int h = std::clamp(static_cast<int>(hue), 0, kHueCount - 1);
  return static_cast<std::uint8_t>(kFirstHue + h * kShadeCount + std::clamp(shade, 0, kShadeCount - 1));
}

std::uint8_t Skin(int tone, int shade) {
  return static_cast<std::uint8_t>(kFirstSkin + std::clamp(tone, 0, kSkinToneCount - 1) * kSkinShadeCount +
                                   std::clamp(shade, 0, kSkinShadeCount - 1));
}

std::uint8_t CharacterShade(int character, int shade) {
  return static_cast<std::uint8_t>(kFirstCharacter +
                                   std::clamp(character, 0, kCharacterCount - 1) * kCharacterShadeCount +
                                   std::clamp(shade, 0, kCharacterShadeCount - 1));
}

const Palette& StandardPalette() {
  // Built on the first call and shared from then on; callers that want changes, like the screen
  // palettes, alter a copy.
  static const Palette palette = [] {
    Palette p{};
    p[kTransparent] = kTransparentRgb;
    for (int i = 0; i < kGreyCount; ++i) {
      // Counting from i + 1 makes the last level exactly 255 and leaves the first above the bottom
      // of the scale.
      std::uint8_t v = static_cast<std::uint8_t>((i + 1) * 255 / kGreyCount);
      p[kFirstGrey + i] = {v, v, v};
    }
    for (int h = 0; h < kHueCount; ++h) PutShades(p, kFirstHue + h * kShadeCount, kShadeCount, kHues[h], kPureShade);
    for (int t = 0; t < kSkinToneCount; ++t) {
      for (int s = 0; s < kSkinShadeCount; ++s) p[Skin(t, s)] = Shaded(kSkins[t], kSkinFactors[s]);
    }
    for (int c = 0; c < kCharacterCount; ++c) {
      PutShades(p, kFirstCharacter + c * kCharacterShadeCount, kCharacterShadeCount, kLooks[c].signature, 4);
    }
    p[kWhite] = {255, 255, 255};
    return p;
  }();
  return palette;
}

const CharacterLook& Look(int character) { return kLooks[std::clamp(character, 0, kCharacterCount - 1)]; }

std::array<Rgb, kBandSize> CharacterBand(int character) {
  const CharacterLook& l = Look(character);
  std::array<Rgb, kBandSize> b{};
  auto at = [&](BandSlot s) -> Rgb& { return b[static_cast<int>(s)]; };
  at(BandSlot::Outline) = {20, 16, 24};
  at(BandSlot::SkinDark) = Shaded(l.skin, 0.72);
  at(BandSlot::Skin) = l.skin;
  at(BandSlot::SkinLight) = Shaded(l.skin, 1.25);
  at(BandSlot::HairDark) = Shaded(l.hair, 0.65);
  at(BandSlot::Hair) = l.hair;
  at(BandSlot::ShirtDark) = Shaded(l.shirt, 0.68);
  at(BandSlot::Shirt) = l.shirt;
  at(BandSlot::ShirtLight) = Shaded(l.shirt, 1.3);
  at(BandSlot::TrousersDark) = Shaded(l.trousers, 0.7);
  at(BandSlot::Trousers) = l.trousers;
  at(BandSlot::Shoes) = l.shoes;
  at(BandSlot::EyeWhite) = {250, 250, 250};
  at(BandSlot::Mouth) = {150, 30, 40};
  at(BandSlot::Accent) = {30, 30, 40};
  at(BandSlot::Water) = {120, 190, 255};
  // PutShades writes only into a Palette, so the signature ramp is made in a scratch one and its
  // eight entries copied over.
  Palette tmp{};
  PutShades(tmp, 0, 8, l.signature, 4);
  for (int i = 0; i < 8; ++i) b[static_cast<int>(BandSlot::Signature) + i] = tmp[i];
  for (int i = 0; i < 8; ++i) {
    // Integer steps from 32 to 255: 32, 63, 95, 127, 159, 191, 223, 255.
    std::uint8_t v = static_cast<std::uint8_t>(32 + i * 223 / 7);
    b[static_cast<int>(BandSlot::Grey) + i] = {v, v, v};
  }
  return b;
}

void PutBand(Palette& p, int first, int character) {
  const auto band = CharacterBand(character);
  for (int i = 0; i < kBandSize; ++i) {
    const long long k = static_cast<long long>(first) + i;
    // A band that runs past either end is cut, not wrapped: with first = 250 only its first six
    // colours land, at 250..255.
    if (k >= 0 && k < 256) p[k] = band[i];
  }
}

}  // namespace datagen
