/*
 * Finds the closest entry of a 256-entry palette for a colour, and fills index-to-index tables by
 * repeating that search over the source entries. The searches share Nearest and differ in the
 * entries they allow and the index they fall back on. The two packed colour forms are mirror
 * images, so each search must be given the form it unpacks. No state is kept; the tables are
 * returned by value.
 */
#include "display/colour.h"

#include <algorithm>

namespace {

// Above the largest squared distance (3 x 255 x 255).
constexpr int kFarther = 0x30000;

int Distance(PaletteBytes p, int i, int c0, int c1, int c2) {
  const int d0 = p[4 * i] - c0, d1 = p[4 * i + 1] - c1, d2 = p[4 * i + 2] - c2;
  return d0 * d0 + d1 * d1 + d2 * d2;
}

// The nearest of [first, end) but exclude, or fallback when none is allowed.
template <class Allowed>
int Nearest(PaletteBytes p, int c0, int c1, int c2, int first, int end, Allowed allowed, int fallback) {
  // The bounds are cut to the palette and end is never below first, so a reversed range is simply
  // empty.
  first = std::clamp(first, 0, 256);
  end = std::clamp(end, first, 256);
  // With components of 0 to 255 the first allowed entry beats kFarther, so fallback is returned
  // only when nothing is allowed.
  int best = fallback, bestDistance = kFarther;
  for (int i = first; i < end; ++i) {
    if (!allowed(i)) continue;
    const int d = Distance(p, i, c0, c1, c2);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int HighByte0(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int HighByte1(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int HighByte2(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

}  // namespace

int PaletteToRgbQuad(const plat::PaletteEntry* source, RgbQuad* destination, int n) {
  for (int i = 0; i < n; ++i) destination[i] = RgbQuad{source[i].blue, source[i].green, source[i].red, source[i].flags};
  return 0;
}

int RgbQuadToPalette(const RgbQuad* source, plat::PaletteEntry* destination, int n) {
  for (int i = 0; i < n; ++i)
    destination[i] = plat::PaletteEntry{source[i].red, source[i].green, source[i].blue, source[i].reserved};
  return 0;
}

RgbQuadTable ToRgbQuads(const PaletteEntryTable& entries) {
  RgbQuadTable q;
  PaletteToRgbQuad(entries.data(), q.data(), 256);
  return q;
}

PaletteEntryTable ToPaletteEntries(const RgbQuadTable& quads) {
  PaletteEntryTable e;
  RgbQuadToPalette(quads.data(), e.data(), 256);
  return e;
}

// Entry bytes 10, 20, 30 give 0x0A141E here and 0x1E140A from PackColourLow. The index must be 0
// to 255.
std::uint32_t PackColourHigh(PaletteBytes p, int i) {
  return (static_cast<std::uint32_t>(p[4 * i]) << 16) | (static_cast<std::uint32_t>(p[4 * i + 1]) << 8) | p[4 * i + 2];
}

std::uint32_t PackColourLow(PaletteBytes p, int i) {
  return p[4 * i] | (static_cast<std::uint32_t>(p[4 * i + 1]) << 8) | (static_cast<std::uint32_t>(p[4 * i + 2]) << 16);
}

int NearestPaletteColour(PaletteBytes palette, std::uint32_t colour) {
  return NearestPaletteColourInRange(palette, colour, 0, 256);
}

int NearestPaletteColourInRange(PaletteBytes palette, std::uint32_t colour, int first, int count) {
  const int start = std::clamp(first, 0, 255);
  // Added in 64 bits so that a large count cannot overflow; a negative count gives an empty range.
  // first 250 with count 20 ends at 270, cut to 256.
  const long long end = static_cast<long long>(first) + std::max(count, 0);
  return Nearest(
      palette, HighByte0(colour), HighByte1(colour), HighByte2(colour), first,
      static_cast<int>(std::clamp<long long>(end, 0, 256)), [](int) { return true; }, start);
}

// Takes the PackColourLow form. An exclude of -1 matches no index, so nothing is left out.
int NearestColourMasked(PaletteBytes palette, std::uint32_t colour, UsableTable usable, int exclude) {
  return Nearest(
      palette, static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
      static_cast<int>((colour >> 16) & 0xFF), 0, 256,
      [&](int i) { return usable[static_cast<std::size_t>(i)] != 0 && i != exclude; }, 0);
}

int NearestColourInRange(PaletteBytes palette, int c0, int c1, int c2, int exclude, int first, int end) {
  return Nearest(
      palette, c0, c1, c2, first, end, [&](int i) { return i != exclude; }, std::clamp(first, 0, 255));
}

RemapTable BuildPaletteRemap(PaletteBytes source, PaletteBytes destination, int first, int count) {
  RemapTable t{};
  for (int i = 0; i < 256; ++i)
    t[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(NearestPaletteColourInRange(destination, PackColourHigh(source, i), first, count));
  return t;
}

// Searches without regard to keep and corrects the hits afterwards, whereas BuildRemapInRange
// leaves keep out of the search itself.
RemapTable BuildPaletteRemapKeep(PaletteBytes source, PaletteBytes destination, int first, int count, int keep) {
  const int from = std::clamp(first, 0, 256);
  const int to = static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + std::max(count, 0), from, 256));
  const bool keepValid = keep >= 0 && keep < 256;
  // Stays keep itself when the range offers no other entry.
  int substitute = keepValid ? keep : 0;
  if (keepValid) {
    // Above the largest possible sum, 3 x 255 = 765.
    int best = 9999;
    for (int i = from; i < to; ++i) {
      if (i == keep) continue;
      // Ranks by the sum of differences, not of squares, so the choice can differ from Nearest:
      // for a keep of 0, 0, 0 the entry 10, 0, 0 (sum 10) beats 6, 6, 0 (sum 12), though their
      // squares add up to 100 and 72.
      const int d = std::abs(destination[4 * i] - destination[4 * keep]) +
                    std::abs(destination[4 * i + 1] - destination[4 * keep + 1]) +
                    std::abs(destination[4 * i + 2] - destination[4 * keep + 2]);
      if (d < best) {
        best = d;
        substitute = i;
      }
    }
  }
  RemapTable t{};
  for (int i = 0; i < 256; ++i) {
    if (keepValid && i == keep) {
      t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(keep);
      continue;
    }
    int n = NearestPaletteColourInRange(destination, PackColourHigh(source, i), first, count);
    if (keepValid && n == keep) n = substitute;
    t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n);
  }
  return t;
}

RemapTable BuildRemapInRange(PaletteBytes source, PaletteBytes destination, int first, int end, int keep) {
  RemapTable t{};
  for (int i = 0; i < 256; ++i) {
    // keep holds its own index even when it lies outside the range.
    if (i == keep) {
      t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(keep);
      continue;
    }
    t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
        NearestColourInRange(destination, source[4 * i], source[4 * i + 1], source[4 * i + 2], keep, first, end));
  }
  return t;
}

RemapTable BuildRemapMasked(PaletteBytes source, PaletteBytes destination, UsableTable usable, int keep) {
  RemapTable t{};
  for (int i = 0; i < 256; ++i) {
    if (i == keep) {
      t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(keep);
      continue;
    }
    // NearestColourMasked reads the first byte from the low bits; PackColourHigh here would
    // compare first bytes with third ones.
    t[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(NearestColourMasked(destination, PackColourLow(source, i), usable, keep));
  }
  return t;
}
