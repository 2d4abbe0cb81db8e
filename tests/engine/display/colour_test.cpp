/*
 * Checks the nearest-colour search, the remap tables that give a target index for each source
 * index, the conversion between the two entry orders, and copies of entry ranges between palettes.
 * The matching tests work on hand-made tables alone, while the palette copies run inside the
 * display fixture.
 */
#include "display/colour.h"

#include <gtest/gtest.h>

#include "support/display_fixture.h"

namespace {

PaletteEntryTable Grey() {
  PaletteEntryTable e{};
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    e[static_cast<std::size_t>(i)] = plat::PaletteEntry{v, v, v, 0};
  }
  return e;
}

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Nothing is masked, so each
// argument must be 0 to 255.
std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>((r << 16) | (g << 8) | b); }

TEST(ColourMatch, TiesGoToTheLowerIndexAndFarColoursStillMatch) {
  PaletteEntryTable e{};
  e[3] = plat::PaletteEntry{10, 0, 0, 0};
  e[7] = plat::PaletteEntry{30, 0, 0, 0};
  e[0] = plat::PaletteEntry{0, 0, 200, 0};
  for (int i = 8; i < 256; ++i) e[static_cast<std::size_t>(i)] = plat::PaletteEntry{0, 0, 200, 0};
  e[1] = e[2] = e[4] = e[5] = e[6] = plat::PaletteEntry{0, 0, 200, 0};
  const PaletteBytes p = AsPaletteBytes(e);
  EXPECT_EQ(NearestPaletteColour(p, Rgb(20, 0, 0)), 3);  // 10 away from both 3 and 7
  // The range starts at 4 and so leaves out entry 3, which would win the tie.
  EXPECT_EQ(NearestPaletteColourInRange(p, Rgb(20, 0, 0), 4, 10), 7);
  // White is further than 30000 from every entry; the nearest still wins.
  EXPECT_EQ(NearestPaletteColour(p, Rgb(255, 255, 255)), 0);
  // A start past the 256 entries gives the last valid index.
  EXPECT_EQ(NearestPaletteColourInRange(p, Rgb(1, 1, 1), 300, 5), 255);
  const std::array<int, 256> none{};
  EXPECT_EQ(NearestColourMasked(p, 0x0A, none, -1), 0);
  EXPECT_EQ(NearestColourInRange(p, 0, 0, 0, 3, 3, 4), 3);  // nothing allowed: first
}

TEST(ColourMatch, KeepHoldsItsIndexAndGivesItsColourASubstitute) {
  PaletteEntryTable dst = Grey();
  dst[1] = plat::PaletteEntry{255, 0, 255, 0};
  dst[2] = plat::PaletteEntry{250, 0, 250, 0};
  PaletteEntryTable src = Grey();
  src[40] = plat::PaletteEntry{255, 0, 255, 0};  // the transparent colour, as an opaque pixel
  // Index 1 is kept: it maps to itself and no other source may land on it. Source 40 matches
  // target 1 exactly but has to take 2, which is 5 away in red and in blue.
  const RemapTable t = BuildPaletteRemapKeep(AsPaletteBytes(src), AsPaletteBytes(dst), 0, 256, 1);
  EXPECT_EQ(t[1], 1);
  EXPECT_EQ(t[40], 2);
  for (int i = 0; i < 256; ++i)
    if (i != 1) {
      EXPECT_NE(t[static_cast<std::size_t>(i)], 1) << i;
    }

  const RemapTable r = BuildRemapInRange(AsPaletteBytes(src), AsPaletteBytes(dst), 0, 256, 1);
  EXPECT_EQ(r[1], 1);
  for (int i = 0; i < 256; ++i)
    if (i != 1) {
      EXPECT_NE(r[static_cast<std::size_t>(i)], 1) << i;
    }
  // With -1 no index is kept back, so 40 gets its exact match.
  const RemapTable any = BuildRemapInRange(AsPaletteBytes(src), AsPaletteBytes(dst), 0, 256, -1);
  EXPECT_EQ(any[40], 1);

  std::array<int, 256> usable{};
  usable[5] = usable[200] = 1;
  // Only 5 and 200 may be chosen, so black goes to the darker grey and white to the lighter.
  const RemapTable m = BuildRemapMasked(AsPaletteBytes(Grey()), AsPaletteBytes(Grey()), usable, -1);
  EXPECT_EQ(m[0], 5);
  EXPECT_EQ(m[255], 200);
}

TEST(ColourMatch, EntryOrderConversionsSwapRedAndBlue) {
  const PaletteEntryTable e = testsupport::RampEntries();
  const RgbQuadTable q = ToRgbQuads(e);
  EXPECT_EQ(q[10].blue, e[10].blue);
  EXPECT_EQ(q[10].red, 10);
  EXPECT_EQ(ToPaletteEntries(q), e);
}

class PaletteTest : public testsupport::DisplayTest {};

TEST_F(PaletteTest, CopyEntriesWritesOnlyTheRangeAndStopsAtTheEnd) {
  const PaletteEntryTable ramp = testsupport::RampEntries();
  PaletteEntryTable zero{};
  CDDPalette* src = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  CDDPalette* dst = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, zero.data());
  // The arguments are target start, count and source start: entries 223 to 254 take source entries
  // 2 to 33, and the neighbours on both sides stay zero.
  EXPECT_EQ(dst->CopyEntries(223, 32, 2, src), 0);
  PaletteEntryTable got = testsupport::Entries(dst);
  EXPECT_EQ(got[222], plat::PaletteEntry{});
  EXPECT_EQ(got[223], ramp[2]);
  EXPECT_EQ(got[254], ramp[33]);
  EXPECT_EQ(got[255], plat::PaletteEntry{});
  // Past the last entry nothing is written (and nothing else breaks).
  EXPECT_EQ(dst->CopyEntries(250, 32, 100, src), 0);
  got = testsupport::Entries(dst);
  EXPECT_EQ(got[255], ramp[105]);
  // Here the source runs out first: its entries 250 to 255 fill 10 to 15.
  EXPECT_EQ(dst->CopyEntries(10, 32, 250, src), 0);
  got = testsupport::Entries(dst);
  EXPECT_EQ(got[15], ramp[255]);
  EXPECT_EQ(got[16], plat::PaletteEntry{});
  // A negative start and a null source return 0 too, so the result does not tell a caller how much
  // was copied.
  EXPECT_EQ(dst->CopyEntries(-1, 4, 0, src), 0);
  EXPECT_EQ(dst->CopyEntries(0, 4, 0, nullptr), 0);
  src->Release();
  dst->Release();
}

}  // namespace
