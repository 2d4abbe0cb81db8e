// Reference pictures: an 8-bit surface with its palette compared with a
// stored gzipped BMP under tests/<floor>/.../golden/. With ZEMBRAK_UPDATE_GOLDEN
// set in the environment the picture is written there instead. On a
// mismatch the picture that was drawn is left in the build folder next to
// the name. Header-only.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/pictures.h"
#include "display/dddib.h"
#include "display/ddpalette.h"

namespace testsupport {

inline std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  std::vector<std::uint8_t> out;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return out;
  std::uint8_t buffer[65536];
  for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) out.insert(out.end(), buffer, buffer + n);
  gzclose(f);
  return out;
}

inline bool WriteGzip(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  gzFile f = gzopen(path.c_str(), "wb9");
  if (!f) return false;
  const int written = gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(f);
  return written == static_cast<int>(bytes.size());
}

// The surface's pixels with the palette's colours as a BMP file image.
inline std::vector<std::uint8_t> SurfaceBmp(const CDDDib& dib, const CDDPalette* palette) {
  datagen::IndexedImage image(dib.GetWidth(), dib.GetHeight());
  if (dib.GetSurface()) image.pixels = dib.GetSurface()->ReadPixels();
  PaletteEntryTable entries{};
  if (palette) palette->GetEntries(0, 256, entries.data());
  for (int i = 0; i < 256; ++i) {
    const plat::PaletteEntry& e = entries[static_cast<std::size_t>(i)];
    image.palette[static_cast<std::size_t>(i)] = RgbQuad{e.blue, e.green, e.red, 0};
  }
  return datagen::EncodeBmp8(image);
}

// relative: below the source folder, e.g. "tests/game/frontend/golden/menu.bmp.gz".
inline void ExpectGolden(const std::string& relative, const CDDDib& dib, const CDDPalette* palette) {
  const std::vector<std::uint8_t> actual = SurfaceBmp(dib, palette);
  const std::string stored = std::string(ZEMBRAK_SOURCE_DIR) + "/" + relative;
  if (std::getenv("ZEMBRAK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WriteGzip(stored, actual)) << stored;
    return;
  }
  const std::vector<std::uint8_t> expected = ReadGzip(stored);
  if (expected == actual) return;
  const std::string drawn = std::string(ZEMBRAK_BUILD_DIR) + "/golden-actual/" + std::filesystem::path(relative).filename().string();
  WriteGzip(drawn, actual);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) differing += i >= expected.size() || expected[i] != actual[i];
  ADD_FAILURE() << relative << ": " << (expected.empty() ? std::string("missing") : std::to_string(differing) + " bytes differ")
                << "; drawn picture in " << drawn << " (ZEMBRAK_UPDATE_GOLDEN=1 rewrites the reference)";
}

}  // namespace testsupport
