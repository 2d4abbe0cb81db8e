// Colour matching between 256-colour palettes, and the re-colouring tables
// built from it (table[old index] = new index).
//
// A palette is 256 four-byte entries in either byte order (palette entries:
// red, green, blue, flags; colour-table entries: blue, green, red, reserved):
// the functions compare the three colour bytes of two entries position by
// position, so both sides must use the same order. The squared distance is
// the sum of the squared byte differences; among equal distances the lowest
// index wins.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/bitmap.h"

using PaletteBytes = std::span<const std::uint8_t, 1024>;
using RemapTable = std::array<std::uint8_t, 256>;
using UsableTable = std::span<const int, 256>;

inline PaletteBytes AsPaletteBytes(const PaletteEntryTable& t) {
  return PaletteBytes(reinterpret_cast<const std::uint8_t*>(t.data()), 1024);
}
inline PaletteBytes AsPaletteBytes(const RgbQuadTable& t) {
  return PaletteBytes(reinterpret_cast<const std::uint8_t*>(t.data()), 1024);
}

// Swap the first and third bytes of n entries; both return 0.
int PaletteToRgbQuad(const plat::PaletteEntry* source, RgbQuad* destination, int n);
int RgbQuadToPalette(const RgbQuad* source, plat::PaletteEntry* destination, int n);
RgbQuadTable ToRgbQuads(const PaletteEntryTable& entries);
PaletteEntryTable ToPaletteEntries(const RgbQuadTable& quads);

// An entry's three colour bytes as a colour argument: first byte in bits
// 16-23, second in 8-15, third in 0-7 (for NearestPaletteColour*), and the
// reverse for NearestColourMasked.
std::uint32_t PackColourHigh(PaletteBytes palette, int index);
std::uint32_t PackColourLow(PaletteBytes palette, int index);

// The nearest entry always wins, however far away.
int NearestPaletteColour(PaletteBytes palette, std::uint32_t colour);
// Among entries first .. first + count - 1 (cut to the palette); first when empty.
int NearestPaletteColourInRange(PaletteBytes palette, std::uint32_t colour, int first, int count);
// Among the usable entries other than exclude; 0 when there is none.
int NearestColourMasked(PaletteBytes palette, std::uint32_t colour, UsableTable usable, int exclude);
// Among entries first .. end - 1 other than exclude; first when there is none.
int NearestColourInRange(PaletteBytes palette, int c0, int c1, int c2, int exclude, int first, int end);

// Every source entry to its nearest destination entry of the range.
RemapTable BuildPaletteRemap(PaletteBytes source, PaletteBytes destination, int first, int count);
// The same with keep mapped to itself and nothing else to keep: what would
// become keep takes the destination entry nearest to keep's colour instead.
RemapTable BuildPaletteRemapKeep(PaletteBytes source, PaletteBytes destination, int first, int count, int keep);
// keep (-1: none) to itself, every other entry to the nearest of first..end-1 but keep.
RemapTable BuildRemapInRange(PaletteBytes source, PaletteBytes destination, int first, int end, int keep);
// keep (-1: none) to itself, every other entry to the nearest usable entry but keep.
RemapTable BuildRemapMasked(PaletteBytes source, PaletteBytes destination, UsableTable usable, int keep);
