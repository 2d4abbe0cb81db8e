/*
 * Blacks out the fighters' entries 127 to 254 in the event palette, hands out canvases with it,
 * moves stray pixels onto scenery entries and turns picture rows into directions.
 */
#include "data/kickboxing_art.h"

#include <cmath>

#include "data/palette.h"

namespace datagen::kickboxingart {

Palette EventPalette() {
  Palette p = StandardPalette();
  for (int i = kSceneryCount; i < 255; ++i) p[static_cast<std::size_t>(i)] = Rgb{0, 0, 0};
  p[255] = Rgb{255, 255, 255};
  return p;
}

Canvas8 NewCanvas(int w, int h, std::uint8_t fill) {
  Canvas8 c(w, h, fill);
  c.palette = EventPalette();
  return c;
}

void Confine(Canvas8& c) {
  const Palette p = EventPalette();
  for (std::uint8_t& px : c.Pixels()) {
    if (px < kSceneryCount || px == 255 || px == kTransparent) continue;
    // Colours are looked up in the standard palette because the event's own entries here are
    // black.
    px = static_cast<std::uint8_t>(NearestIndex(StandardPalette(), StandardPalette()[px], 0, kSceneryCount));
  }
  c.palette = p;
}

Vec RowVector(int row) {
  // Row 2 is 90 degrees: (1, 0), to the right.
  const double a = (row % 8) * 45.0 * 3.14159265358979323846 / 180.0;
  return {std::sin(a), -std::cos(a)};
}

}  // namespace datagen::kickboxingart
