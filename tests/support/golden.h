// Stored reference pictures: 8-bit pictures with their palette, kept under
// tests/<floor>/.../golden/ as "<name>.zraw" (zlib-compressed: "ZRAW",
// width and height as 16-bit little-endian, 256 RGB triples, the pixels row
// by row). A picture that differs is written as BMP and PNG into the build
// folder's golden-actual/ to look at. To store new references, run the
// tests with ZEMBRAK_UPDATE_GOLDEN=1 (and review the pictures before
// committing). Header-only.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/pictures.h"
#include "data/snapshot.h"
#include "display/bitmap.h"

namespace testsupport {

// Checks a test's picture byte for byte against a stored one, or stores it as the new reference.
// Tests call ExpectMatchesGolden, which goes through EncodeGolden when updating and through
// DecodeGolden when comparing. WriteForViewing serves both paths, for new references and for
// pictures that differ. Pixels must hold exactly width times height bytes, since decoding rejects
// a file whose length disagrees with its header.
struct GoldenPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  PaletteEntryTable palette{};
};

inline std::vector<std::uint8_t> EncodeGolden(const GoldenPicture& p) {
  // Each size is cut to 16 bits, low byte first: a width of 640 (0x0280) is stored as 0x80, 0x02.
  std::vector<std::uint8_t> raw = {'Z',
                                   'R',
                                   'A',
                                   'W',
                                   static_cast<std::uint8_t>(p.width),
                                   static_cast<std::uint8_t>(p.width >> 8),
                                   static_cast<std::uint8_t>(p.height),
                                   static_cast<std::uint8_t>(p.height >> 8)};
  // The palette entry's fourth value is not stored; DecodeGolden sets it to 0.
  for (const auto& e : p.palette) raw.insert(raw.end(), {e.red, e.green, e.blue});
  raw.insert(raw.end(), p.pixels.begin(), p.pixels.end());
  // size goes in as the room available, here zlib's worst case, and comes back as the bytes really
  // written, hence the resize below.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
  out.resize(size);
  return out;
}

inline bool DecodeGolden(const std::vector<std::uint8_t>& file, GoldenPicture* p) {
  // Room for header, palette and 1,228,800 pixels; uncompress fails on anything larger, so such a
  // file is refused.
  std::vector<std::uint8_t> raw(8 + 768 + 640 * 480 * 4);
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, file.data(), static_cast<uLong>(file.size())) != Z_OK || size < 8 + 768)
    return false;
  if (raw[0] != 'Z' || raw[1] != 'R' || raw[2] != 'A' || raw[3] != 'W') return false;
  p->width = raw[4] | raw[5] << 8;
  p->height = raw[6] | raw[7] << 8;
  // The length must fit exactly: 640 by 480 needs 776 + 307,200 = 307,976 bytes. On a mismatch p
  // already has the new width and height.
  if (size != 8 + 768 + static_cast<uLongf>(p->width) * static_cast<uLongf>(p->height)) return false;
  for (int i = 0; i < 256; ++i)
    p->palette[static_cast<std::size_t>(i)] = {raw[static_cast<std::size_t>(8 + 3 * i)],
                                               raw[static_cast<std::size_t>(9 + 3 * i)],
                                               raw[static_cast<std::size_t>(10 + 3 * i)], 0};
  p->pixels.assign(raw.begin() + 8 + 768, raw.begin() + static_cast<std::ptrdiff_t>(size));
  return true;
}

inline void WriteForViewing(const std::filesystem::path& base, const GoldenPicture& p) {
  datagen::Canvas8 c(p.width, p.height);
  // The copy has no bound of its own, so p must not hold more pixels than its width and height
  // give.
  std::copy(p.pixels.begin(), p.pixels.end(), c.Pixels().begin());
  for (int i = 0; i < 256; ++i) {
    const auto& e = p.palette[static_cast<std::size_t>(i)];
    c.palette[static_cast<std::size_t>(i)] = datagen::Rgb{e.red, e.green, e.blue};
  }
  // Comes before both writes because ofstream does not create missing folders.
  std::filesystem::create_directories(base.parent_path());
  datagen::SaveSnapshot(base.string() + ".png", c);
  const auto bmp = datagen::EncodeBmp8(datagen::ToIndexedImage(c));
  std::ofstream(base.string() + ".bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
}

// dir: the golden folder relative to the source tree.
inline void ExpectMatchesGolden(const std::string& dir, const std::string& name, const GoldenPicture& actual) {
  const std::filesystem::path file = std::filesystem::path(ZEMBRAK_SOURCE_DIR) / dir / (name + ".zraw");
  const char* update = std::getenv("ZEMBRAK_UPDATE_GOLDEN");
  // Unset, empty and "0" all mean compare; any other value stores the picture and skips the
  // comparison.
  if (update && *update && std::string(update) != "0") {
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = EncodeGolden(actual);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    WriteForViewing(std::filesystem::path(ZEMBRAK_BUILD_DIR) / "golden-new" / name, actual);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(in) << "no reference picture " << file << " (ZEMBRAK_UPDATE_GOLDEN=1 makes it)";
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GoldenPicture expected;
  ASSERT_TRUE(DecodeGolden(bytes, &expected)) << file << " is not a reference picture";
  const bool same = expected.width == actual.width && expected.height == actual.height &&
                    expected.pixels == actual.pixels && expected.palette == actual.palette;
  if (!same) {
    const auto base = std::filesystem::path(ZEMBRAK_BUILD_DIR) / "golden-actual" / name;
    WriteForViewing(base, actual);
    std::size_t differ = 0;
    // Counts by position up to the shorter picture, so pictures differing only in shape or palette
    // report 0 pixels.
    for (std::size_t i = 0; i < std::min(expected.pixels.size(), actual.pixels.size()); ++i)
      differ += expected.pixels[i] != actual.pixels[i];
    ADD_FAILURE() << name << " differs from " << file << " in " << differ << " pixels"
                  << (expected.palette == actual.palette ? "" : " and in its palette") << "; see " << base << ".png";
  }
}

}  // namespace testsupport
