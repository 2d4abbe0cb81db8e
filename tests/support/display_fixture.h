// A display for tests: opened headless at 640 by 480 in 8 bits with a back
// buffer, offscreen rows made wider than their width (so code that takes the
// width for the pitch shows), and readers of a surface's exact pixels and
// palette. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "platform/draw.h"
#include "platform/testing.h"

namespace testsupport {

inline constexpr int kTestPitchPadding = 12;

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetPitchPadding(kTestPitchPadding);
    ASSERT_EQ(InitDirectDraw(0, 0), 1);
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 2, 0), 1);
  }
  void TearDown() override {
    ShutdownDirectDraw();
    plat::SetPitchPadding(0);
    plat::SetVideoMemoryBudget(std::size_t{64} << 20);
    plat::SimulateBusy(0);
  }
};

// The pixels of an 8-bit surface, rows packed without padding.
inline std::vector<std::uint8_t> Pixels(const CDDDib& dib) {
  return dib.GetSurface() ? plat::ReadPixels(*dib.GetSurface()) : std::vector<std::uint8_t>{};
}

inline std::uint8_t PixelAt(const CDDDib& dib, int x, int y) {
  return Pixels(
      dib)[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.GetWidth()) + static_cast<std::size_t>(x)];
}

inline PaletteEntryTable Entries(const CDDPalette* palette) {
  PaletteEntryTable e{};
  if (palette) palette->GetEntries(0, 256, e.data());
  return e;
}

// Writes packed rows into an 8-bit surface.
inline void PutPixels(CDDDib& dib, const std::vector<std::uint8_t>& pixels) {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(dib.Lock(&bits, &pitch), 0);
  for (int y = 0; y < dib.GetHeight(); ++y)
    for (int x = 0; x < dib.GetWidth(); ++x)
      bits[y * pitch + x] =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.GetWidth()) + static_cast<std::size_t>(x)];
  dib.Unlock();
}

// A palette whose entry i is (i, 255 - i, i / 2).
inline PaletteEntryTable RampEntries() {
  PaletteEntryTable e{};
  for (int i = 0; i < 256; ++i)
    e[static_cast<std::size_t>(i)] = plat::PaletteEntry{
        static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 0};
  return e;
}

}  // namespace testsupport
