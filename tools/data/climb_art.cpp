/*
 * Builds the event's palette and hands out indices into it, so drawing code picks a colour by hue
 * and shade. Canvases start with a copy of that palette, and finished ones become frames written
 * as one set. The indices mean these colours only on a canvas carrying this palette.
 */
#include "data/climb_art.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "data/palette.h"

namespace datagen::climbart {

namespace {

// clang-format off
constexpr std::array<Rgb, 10> kHues = {{
    {200, 40, 40},
    {235, 130, 30},
    {240, 215, 50},
    {60, 170, 60},
    {30, 160, 150},
    {90, 170, 235},
    {40, 70, 190},
    {140, 70, 190},
    {130, 80, 45},
    {210, 185, 130},
}};
// clang-format on

}  // namespace

const Palette& EventPalette() {
  static const Palette palette = [] {
    Palette p{};
    p[kTransparent] = kTransparentRgb;
    for (int i = 0; i < 16; ++i) {
      // Steps of 17: entry 2 gets 0, entry 3 gets 17, entry 17 gets 255.
      const auto v = static_cast<std::uint8_t>(i * 255 / 15);
      p[static_cast<std::size_t>(2 + i)] = {v, v, v};
    }
    p[18] = {16, 24, 70};
    p[19] = {60, 80, 160};
    // Hue 9 fills 110..119, ending just below the climbers' range. kHues must keep the order of
    // enum Hue, because Ink computes the same offsets.
    for (int h = 0; h < 10; ++h) PutShades(p, kFirstHue + h * kShades, kShades, kHues[static_cast<std::size_t>(h)], 5);
    const Rgb skin{225, 170, 125};
    for (int s = 0; s < 7; ++s) p[static_cast<std::size_t>(kFirstSkin + s)] = Shaded(skin, 0.6 + 0.15 * s);
    p[kWhite] = {255, 255, 255};
    return p;
  }();
  return palette;
}

// Clamping keeps a shade inside its own hue: Teal (4) at shade 12 gives 20 + 40 + 9 = 69, not
// Sky's 72.
std::uint8_t Ink(Hue hue, int shade) {
  return static_cast<std::uint8_t>(kFirstHue + static_cast<int>(hue) * kShades + std::clamp(shade, 0, kShades - 1));
}

std::uint8_t SkinInk(int shade) { return static_cast<std::uint8_t>(kFirstSkin + std::clamp(shade, 0, 6)); }

std::uint8_t PanelBlue(int shade) { return shade <= 0 ? 18 : 19; }

Canvas8 NewCanvas(int w, int h, std::uint8_t fill) {
  Canvas8 c(w, h, fill);
  c.palette = EventPalette();
  return c;
}

MbmFrame Frame(const Canvas8& c, FrameKind kind) {
  MbmFrame f;
  f.image = ToIndexedImage(c);
  f.kind = kind;
  return f;
}

std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view gameName) {
  std::filesystem::path out = folder;
  std::string part;
  for (const char ch : gameName) {
    if (ch != '\\' && ch != '/') {
      part += ch;
      continue;
    }
    // Only a part ended by a separator gets here, so the file name keeps its case.
    std::transform(part.begin(), part.end(), part.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    out /= part;
    part.clear();
  }
  return out / part;
}

void WriteSet(const std::filesystem::path& file, const std::vector<MbmFrame>& frames) { WriteMbm(file, frames, true); }

}  // namespace datagen::climbart
