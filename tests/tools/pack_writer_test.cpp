/*
 * Takes apart by hand what PackContainer builds: a 28-byte header, a table of offset and size
 * pairs, then zlib blocks of up to 32768 content bytes each. Files written through WriteStoredFile
 * are read back and compared with the plain content or with PackContainer's own result. That
 * second test therefore relies on the first for the layout.
 */
#include "data/pack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian. The top byte is cast before its shift, as a value of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(PackWriter, WritesTheContainerLayout) {
  for (std::size_t total : {1u, 32768u, 32769u, 100000u}) {
    Bytes content(total);
    // Without i / 300 the pattern would repeat every 256 bytes and all full blocks would be alike,
    // so blocks in the wrong order would go unnoticed.
    for (std::size_t i = 0; i < total; ++i) content[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
    Bytes packed = datagen::PackContainer(content);
    const std::uint32_t n = static_cast<std::uint32_t>((total + 32767) / 32768);
    ASSERT_EQ(Bytes(packed.begin(), packed.begin() + 4), (Bytes{'C', 'K', 'P', 0}));
    EXPECT_EQ(U32(packed, 8), n);
    EXPECT_EQ(U32(packed, 16), total);
    EXPECT_EQ(U32(packed, 24), 28u);
    // 100000 bytes make four blocks, so the table ends at 28 + 32 = 60, where the first block has
    // to start; each later one follows without a gap.
    std::size_t next = 28 + 8 * n;
    for (std::uint32_t k = 0; k < n; ++k) {
      std::uint32_t offset = U32(packed, 28 + 8 * k), size = U32(packed, 32 + 8 * k);
      EXPECT_EQ(offset, next);
      EXPECT_LE(size, 32768u);
      next = offset + size;
      Bytes out(32768);
      uLongf length = 32768;
      ASSERT_EQ(uncompress(out.data(), &length, packed.data() + offset, size), Z_OK);
      std::size_t begin = k * 32768u, expect = std::min<std::size_t>(32768, total - begin);
      ASSERT_EQ(length, expect);
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expect),
                             content.begin() + static_cast<std::ptrdiff_t>(begin)));
    }
    EXPECT_EQ(next, packed.size());
    EXPECT_EQ(datagen::PackContainer(content), packed);
  }
  EXPECT_THROW(datagen::PackContainer({}), std::invalid_argument);
}

TEST(PackWriter, StoresFilesPlainOrPacked) {
  testsupport::TempDir dir;
  const Bytes content = {'B', 'M', 1, 2, 3};
  datagen::WriteStoredFile(dir.Path() / "sub" / "plain.bbm", content, datagen::Storage::Plain);
  datagen::WriteStoredFile(dir.Path() / "packed.bbm", content, datagen::Storage::Packed);
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(dir.Path() / "sub" / "plain.bbm"), content);
  EXPECT_EQ(read(dir.Path() / "packed.bbm"), datagen::PackContainer(content));
  // Plain content that starts with the container's own first four bytes is refused.
  EXPECT_THROW(datagen::WriteStoredFile(dir.Path() / "x", Bytes{'C', 'K', 'P', 0, 9}, datagen::Storage::Plain),
               std::invalid_argument);
}

}  // namespace
