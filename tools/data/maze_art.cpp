/*
 * Builds a palette tinted for the time of day and encodes 128 by 128 sprite frames into a file.
 * The palette is filled in full first and then tinted over one range of slots. A sprite file is a
 * 52-byte header, the colour table and one length-prefixed block per frame, each block holding 128
 * column lists. Encoding happens in memory, and the finished size decides how the file is stored.
 */
#include "data/maze_art.h"

#include <algorithm>

#include "data/generator.h"
#include "data/pack.h"
#include "data/palette.h"

namespace datagen::mazeart {
namespace {

Rgb TintOf(Rgb c, TimeOfDay time) {
  const auto mix = [](Rgb a, double fa, Rgb b, double fb) {
    // The weights need not add up to 1: at Night they make 0.77, which also darkens. White there
    // becomes 255 * 0.42 + 20 * 0.35 = 114 in red, the fraction being cut off.
    const auto ch = [&](int x, int y) { return static_cast<std::uint8_t>(std::clamp(x * fa + y * fb, 0.0, 255.0)); };
    return Rgb{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
  };
  switch (time) {
    case TimeOfDay::Day: return c;
    case TimeOfDay::Morning: return mix(c, 0.9, Rgb{255, 200, 200}, 0.1);
    case TimeOfDay::Sunset: return mix(c, 0.7, Rgb{255, 110, 40}, 0.18);
    case TimeOfDay::Night: return mix(c, 0.42, Rgb{20, 30, 90}, 0.35);
  }
  return c;
}

}  // namespace

Rgb TintColour(Rgb c, TimeOfDay time) { return TintOf(c, time); }

Palette MazePalette(TimeOfDay time) {
  Palette p{};
  p[kBlack] = {0, 0, 0};
  p[kBarGreen] = {20, 200, 40};
  p[kBarRed] = {220, 20, 20};
  p[kBarYellow] = {235, 215, 20};
  PutRamp(p, kGreyFirst, 16, {22, 22, 26}, {236, 236, 240});
  PutRamp(p, kEarthFirst, 16, {45, 28, 12}, {236, 210, 160});
  PutRamp(p, kGrassFirst, 12, {18, 60, 14}, {150, 220, 110});
  PutRamp(p, kBrickFirst, 16, {60, 12, 10}, {240, 150, 120});
  PutRamp(p, kSkyFirst, 16, {20, 50, 140}, {200, 230, 255});
  PutRamp(p, kGoldFirst, 16, {90, 60, 0}, {255, 245, 150});
  PutRamp(p, kVioletFirst, 16, {40, 10, 60}, {230, 170, 255});
  PutRamp(p, kFireFirst, 15, {150, 20, 0}, {255, 250, 200});
  // The competitors' bands, until the game writes its own.
  PutRamp(p, kBandFirst, 128, {40, 40, 40}, {220, 220, 220});
  p[kWhite] = {255, 255, 255};
  // Has to follow the ramps it changes. Slots below kEarthFirst and from kBandFirst on keep their
  // colours at any time of day.
  for (int i = kEarthFirst; i < kBandFirst; ++i)
    p[static_cast<std::size_t>(i)] = TintOf(p[static_cast<std::size_t>(i)], time);
  return p;
}

std::vector<std::uint8_t> EncodeSpriteFrame(const SpriteFrame& frame) {
  std::vector<std::uint8_t> out;
  for (int x = 0; x < 128; ++x) {
    std::vector<std::uint8_t> list;
    int y = 0;
    while (y < 128) {
      int n = 0;
      while (y + n < 128 && frame.Get(x, y + n) == 0) ++n;
      if (y + n >= 128) break;  // transparent to the bottom: nothing more to say
      if (n) PutU16(list, 0x2000u | static_cast<std::uint32_t>(n));
      y += n;
      n = 0;
      while (y + n < 128 && frame.Get(x, y + n) != 0) ++n;
      // At least one opaque pixel is left here, so n is never 0. A column of 3 clear, 2 opaque and
      // then only clear pixels gives 0x2003, 0x4002 and two bytes, a list of 6; an empty column
      // gives length 0.
      PutU16(list, 0x4000u | static_cast<std::uint32_t>(n));
      for (int i = 0; i < n; ++i) list.push_back(frame.Get(x, y + i));
      y += n;
    }
    PutU16(out, static_cast<std::uint32_t>(list.size()));
    PutBytes(out, list);
  }
  return out;
}

std::vector<std::uint8_t> EncodeSpriteFile(std::span<const SpriteFrame> frames, const Palette& palette) {
  std::vector<std::uint8_t> out = {'S', 'E', 'C', 'R'};
  PutU32(out, static_cast<std::uint32_t>(frames.size()));
  PutU32(out, 0);  // the total, below
  out.resize(52, 0);
  for (const Rgb& c : palette) {
    PutU8(out, c.b);
    PutU8(out, c.g);
    PutU8(out, c.r);
    PutU8(out, 0);
  }
  for (const SpriteFrame& f : frames) {
    const std::vector<std::uint8_t> code = EncodeSpriteFrame(f);
    PutU32(out, static_cast<std::uint32_t>(code.size()));
    PutBytes(out, code);
  }
  const auto total = static_cast<std::uint32_t>(out.size());
  // Fills in bytes 8 to 11, low byte first, now that the size is known.
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(total >> (8 * i));
  return out;
}

void WriteSpriteFile(const std::filesystem::path& path, std::span<const SpriteFrame> frames, const Palette& palette) {
  const std::vector<std::uint8_t> bytes = EncodeSpriteFile(frames, palette);
  WriteStoredFile(path, bytes, bytes.size() > 200000 ? Storage::Packed : Storage::Plain);
}

Facing FacingOfFrame(int k) {
  // In C++ the remainder of a negative number is negative, so 8 is added: -1 becomes 7, which is
  // Front.
  switch (((k % 8) + 8) % 8) {
    case 2: return Facing::Left;
    case 3:
    case 4:
    case 5: return Facing::Back;
    case 6: return Facing::Right;
    default: return Facing::Front;
  }
}

}  // namespace datagen::mazeart
