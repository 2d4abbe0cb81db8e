/*
 * Builds one shared palette of colour ramps and turns shade numbers into its indices. The ramp
 * inks add a clamped shade to the start of their ramp, SwimInk searches the palette for a colour
 * instead, and NewCanvas equips a drawing with the same palette so that these indices show the
 * intended colours.
 */
#include "data/swim_art.h"

#include <algorithm>

#include "data/palette.h"

namespace datagen::swim {

const Palette& EventPalette() {
  static const Palette palette = [] {
    Palette p = StandardPalette();
    PutRamp(p, kWaterFirst, kWaterCount, {6, 24, 70}, {150, 220, 245});
    PutRamp(p, kEarthFirst, kEarthCount, {60, 36, 16}, {240, 222, 160});
    PutRamp(p, kGreenFirst, kGreenCount, {10, 50, 12}, {170, 235, 110});
    PutRamp(p, kGreyFirst, kGreyCount, {30, 32, 38}, {230, 232, 236});
    // Eight reds, six oranges and eight yellows fill the 22 warm entries, so WarmInkOr(8) is the
    // first orange and WarmInkOr(14) the first yellow.
    PutRamp(p, kWarmFirst, 8, {110, 10, 10}, {250, 90, 70});
    PutRamp(p, kWarmFirst + 8, 6, {190, 90, 10}, {255, 170, 60});
    PutRamp(p, kWarmFirst + 14, 8, {190, 160, 20}, {255, 250, 150});
    // The bands start at 120, 152, 184 and 216.
    for (int slot = 0; slot < 4; ++slot) PutBand(p, kBandsFirst + 32 * slot, slot);
    PutRamp(p, kPanelFirst, 7, {10, 20, 60}, {90, 130, 220});
    p[kTransparent] = kTransparentRgb;
    p[0] = {0, 0, 0};
    p[255] = {255, 255, 255};
    return p;
  }();
  return palette;
}

namespace {
std::uint8_t Ramp(int first, int count, int shade) {
  return static_cast<std::uint8_t>(first + std::clamp(shade, 0, count - 1));
}
}  // namespace

std::uint8_t WaterInk(int shade) { return Ramp(kWaterFirst, kWaterCount, shade); }
std::uint8_t EarthInk(int shade) { return Ramp(kEarthFirst, kEarthCount, shade); }
std::uint8_t GreenInk(int shade) { return Ramp(kGreenFirst, kGreenCount, shade); }
std::uint8_t GreyInk(int shade) { return Ramp(kGreyFirst, kGreyCount, shade); }
std::uint8_t WarmInk(int shade) { return Ramp(kWarmFirst, 8, shade); }
std::uint8_t WarmInkOr(int shade) { return Ramp(kWarmFirst, kWarmCount, shade); }

std::uint8_t SwimInk(Rgb colour) { return static_cast<std::uint8_t>(NearestIndex(EventPalette(), colour, 2, 118)); }

Canvas8 NewCanvas(int width, int height) {
  Canvas8 c(width, height, kTransparent);
  c.palette = EventPalette();
  return c;
}

}  // namespace datagen::swim
