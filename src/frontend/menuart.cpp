/*
 * Both helpers change palettised art in place, one through four palette entries and the other
 * through a surface's locked pixels, and both do nothing when given null.
 */
#include "frontend/menuart.h"

#include "display/dddib.h"
#include "display/ddpalette.h"

void ApplySystemColours(CDDPalette* palette) {
  if (!palette) return;
  struct Fixed {
    int index;
    plat::PaletteEntry colour;
  };
  static constexpr Fixed kFixed[] = {
      {8, {192, 220, 192, 0}},
      {9, {166, 202, 240, 0}},
      {246, {255, 251, 240, 0}},
      {247, {160, 160, 164, 0}},
  };
  for (const Fixed& f : kFixed) {
    plat::PaletteEntry e{};
    // The entry is read first so that its fourth byte survives; one that cannot be read is left
    // alone.
    if (palette->GetEntries(f.index, 1, &e) != 0) continue;
    e.red = f.colour.red;
    e.green = f.colour.green;
    e.blue = f.colour.blue;
    palette->SetEntries(f.index, 1, &e);
  }
}

int CheckerDimBitmap(CDDDib* surface, int keep, int colour) {
  if (!surface || surface->GetFormatCode() != 4) return 0;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (surface->Lock(&bits, &pitch) != kDibOk) return 0;
  const int w = surface->GetWidth(), h = surface->GetHeight();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
    // Row 0 starts at column 1 and row 1 at column 0, which gives the checker pattern.
    for (int x = (y + 1) & 1; x < w; x += 2)
      if (row[x] != keep) row[x] = static_cast<std::uint8_t>(colour);
  }
  surface->Unlock();
  return 1;
}
