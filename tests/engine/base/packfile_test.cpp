/*
 * Tests a reader that gives one open, read, seek and close interface to two kinds of file:
 * containers of separately compressed chunks of 32768 bytes, and plain files read as they are. The
 * helpers build predictable content and containers, either through the data generator or by hand
 * where a field must be wrong. CompareWithContent then checks reads and seeks against the
 * uncompressed bytes. Failures are reported by a return value plus PackGetError, which reflects
 * the latest call and so is read straight after it.
 */
#include "base/packfile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/pack.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::TempDir;

// Content that compresses a little but not to nothing, so chunks differ.
Bytes Content(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  std::uint32_t s = seed;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so a given seed yields the same bytes on every run.
    s = s * 1103515245u + 12345u;
    // Every seventh byte comes from the generator's high bits; the others form a slow ramp that
    // changes every 97 bytes.
    out[i] = static_cast<std::uint8_t>((i % 7 == 0) ? (s >> 24) : (i / 97));
  }
  return out;
}

void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01, whatever the host's byte order.
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, since a value of 0x80 or more shifted by
  // 24 would not fit in an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

Bytes Compress(const Bytes& raw) {
  Bytes out(compressBound(static_cast<uLong>(raw.size())));
  // On entry size is the room available; compress2 replaces it with the length written, to which
  // out is then cut.
  uLongf size = static_cast<uLongf>(out.size());
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

// A container assembled by hand: header, table, then the given chunks.
Bytes Container(std::uint32_t total, const std::vector<Bytes>& chunks) {
  Bytes out(28 + 8 * chunks.size());
  std::memcpy(out.data(), "CKP\0", 4);
  // The header takes 28 bytes: chunk count at 8, uncompressed total at 16, table offset at 24. The
  // total is taken as given and not checked against the chunks, which lets tests make them
  // disagree.
  SetU32(out, 8, static_cast<std::uint32_t>(chunks.size()));
  SetU32(out, 16, total);
  SetU32(out, 24, 28);
  for (std::size_t k = 0; k < chunks.size(); ++k) {
    // out.size() is where the next chunk will land, so it must be read before the insert. With two
    // chunks the table ends at 28 + 16 = 44, the offset of the first.
    SetU32(out, 28 + 8 * k, static_cast<std::uint32_t>(out.size()));
    SetU32(out, 32 + 8 * k, static_cast<std::uint32_t>(chunks[k].size()));
    out.insert(out.end(), chunks[k].begin(), chunks[k].end());
  }
  return out;
}

class PackFileTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = m_dir.File(name);
    datagen::WriteFile(path, bytes);
    return path;
  }
  // Opens, expecting failure with code.
  void ExpectRefused(const Bytes& bytes, int code, const char* what) {
    std::string path = Write("bad.mbm", bytes);
    PackFile* f = PackOpen(path.c_str());
    EXPECT_EQ(f, nullptr) << what;
    EXPECT_EQ(PackGetError(), code) << what;
    // An unexpected success still closes the handle, so one failed case does not leak a file.
    if (f) PackClose(f);
  }
  TempDir m_dir;
};

// The reader against the plain bytes: reads, seeks from each origin, reads
// across chunk edges, and the end.
void CompareWithContent(PackFile* f, const Bytes& content, std::uint32_t seed) {
  const int total = static_cast<int>(content.size());
  std::mt19937 rng(seed);
  Bytes buf(content.size() + 10);
  // Origin 0 counts from the start, 1 from the current position and 2 from the end; a seek by 0
  // from origin 1 reports the position without moving.
  int pos = PackSeek(f, 0, 1);
  // total - 1 must be a valid position, so the content may not be empty.
  std::vector<int> targets = {0, total, total - 1, 1};
  // One byte before, at and after each chunk edge is tried, leaving out positions past the end.
  for (int edge = 32768; edge <= total; edge += 32768)
    for (int d : {-1, 0, 1})
      if (edge + d >= 0 && edge + d <= total) targets.push_back(edge + d);
  // The modulus is size + 1 so that the end itself can be drawn.
  for (int i = 0; i < 60; ++i) targets.push_back(static_cast<int>(rng() % (content.size() + 1)));
  for (int target : targets) {
    int origin = static_cast<int>(rng() % 3);
    // The same target is expressed for whichever origin was drawn: for target 32769 with pos
    // 50000, origin 1 needs -17231.
    int offset = origin == 0 ? target : origin == 1 ? target - pos : target - total;
    ASSERT_EQ(PackSeek(f, offset, origin), target) << "origin " << origin;
    ASSERT_EQ(PackGetError(), kPackNoError);
    std::uint32_t want = static_cast<std::uint32_t>(rng() % 70000);
    // A read near the end is cut short: 69999 bytes from 65535 in content of 100000 give 34465.
    std::uint32_t expect = std::min<std::uint32_t>(want, static_cast<std::uint32_t>(total - target));
    ASSERT_EQ(PackRead(f, buf.data(), want), expect) << target << " +" << want;
    ASSERT_EQ(PackGetError(), kPackNoError);
    ASSERT_EQ(std::memcmp(buf.data(), content.data() + target, expect), 0) << target << " +" << want;
    pos = target + static_cast<int>(expect);
    // Reading must advance the position by what was delivered, not by what was asked for.
    ASSERT_EQ(PackSeek(f, 0, 1), pos);
  }
}

TEST_F(PackFileTest, ContainersReadAndSeekLikeTheirContent) {
  // The sizes lie on and around chunk edges: 98304 is exactly three chunks, and 100000 adds a
  // fourth of 1696 bytes.
  for (std::size_t total : {1u, 100u, 32767u, 32768u, 32769u, 65536u, 98304u, 100000u}) {
    Bytes content = Content(total, static_cast<std::uint32_t>(total));
    std::string path = Write("Pic.MBM", datagen::PackContainer(content));
    // The file is opened with a backslash and in lower case although it was written as Pic.MBM.
    PackFile* f = PackOpen((m_dir.Path().string() + "\\pic.mbm").c_str());
    ASSERT_NE(f, nullptr) << total;
    Bytes whole(total + 5);
    EXPECT_EQ(PackRead(f, whole.data(), static_cast<std::uint32_t>(whole.size())), total);
    EXPECT_EQ(std::memcmp(whole.data(), content.data(), total), 0);
    EXPECT_EQ(PackSeek(f, 0, 1), static_cast<int>(total));
    // Reading at the end returns 0 with no error, so PackGetError is what tells the end from a
    // failure.
    EXPECT_EQ(PackRead(f, whole.data(), 10), 0u);
    EXPECT_EQ(PackGetError(), kPackNoError);
    CompareWithContent(f, content, static_cast<std::uint32_t>(total));
    EXPECT_EQ(PackClose(f), 0);
  }
}

TEST_F(PackFileTest, PlainFilesReadAndSeekAsStreams) {
  for (std::size_t total : {0u, 3u, 5000u, 70000u}) {
    Bytes content = Content(total, 3);
    // A first byte other than 'C' keeps the content from passing for a container. Below four bytes
    // there is no room for the magic.
    if (total >= 4) content[0] = 'B';
    std::string path = Write("plain.bbm", content);
    PackFile* f = PackOpen(path.c_str());
    ASSERT_NE(f, nullptr);
    if (total > 0) CompareWithContent(f, content, 9);
    EXPECT_EQ(PackSeek(f, 0, 2), static_cast<int>(total));
    EXPECT_EQ(PackSeek(f, 0, 7), -1);
    // Plain files report a bad origin or a negative target as kPackSeekFailed, where containers
    // report kPackBadArgument.
    EXPECT_EQ(PackGetError(), kPackSeekFailed);
    EXPECT_EQ(PackSeek(f, -1, 0), -1);
    EXPECT_EQ(PackGetError(), kPackSeekFailed);
    EXPECT_EQ(PackClose(f), 0);
  }
}

TEST_F(PackFileTest, SeeksOutsideTheContentFail) {
  Bytes content = Content(40000, 1);
  PackFile* f = PackOpen(Write("a.mbm", datagen::PackContainer(content)).c_str());
  ASSERT_NE(f, nullptr);
  // The end is a valid position and one byte beyond it is not.
  EXPECT_EQ(PackSeek(f, 40000, 0), 40000);
  EXPECT_EQ(PackSeek(f, 40001, 0), -1);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  EXPECT_EQ(PackSeek(f, -1, 0), -1);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  EXPECT_EQ(PackSeek(f, 1, 2), -1);
  EXPECT_EQ(PackSeek(f, 0, 3), -1);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  // The sprite-set pattern: the trailer 16 bytes before the end.
  EXPECT_EQ(PackSeek(f, -16, 2), 40000 - 16);
  std::uint8_t trailer[16];
  // The refused seeks have done no harm to the handle: the trailer at 39984, in the second chunk,
  // is still read correctly.
  EXPECT_EQ(PackRead(f, trailer, 16), 16u);
  EXPECT_EQ(std::memcmp(trailer, content.data() + 40000 - 16, 16), 0);
  PackClose(f);
}

TEST_F(PackFileTest, AReadOfTwoChunksInflatesTheThird) {
  Bytes content = Content(98304, 5);
  Bytes good = datagen::PackContainer(content);
  // Damage chunk 2: reading chunks 0 and 1 still inflates it, and fails.
  Bytes bad = good;
  // Table entries are 8 bytes, so the offset of chunk 2 is at 28 + 2 * 8.
  std::uint32_t chunk2 = GetU32(bad, 28 + 16);
  // The zlib stream starts with a two-byte header; the damage begins just after it, in the
  // compressed data.
  bad[chunk2 + 2] ^= 0xFF;
  bad[chunk2 + 3] ^= 0xFF;
  Bytes buf(65536);
  {
    PackFile* f = PackOpen(Write("good.mbm", good).c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(PackRead(f, buf.data(), 65536), 65536u);
    EXPECT_EQ(PackSeek(f, 0, 1), 65536);
    PackClose(f);
  }
  {
    PackFile* f = PackOpen(Write("bad.mbm", bad).c_str());
    ASSERT_NE(f, nullptr);
    // One byte less ends inside chunk 1, so chunk 2 is not needed and the read succeeds.
    EXPECT_EQ(PackRead(f, buf.data(), 65535), 65535u);
    EXPECT_EQ(PackSeek(f, 0, 0), 0);
    // Now the position would land on 65536, the start of chunk 2. Loading it fails, and the whole
    // read returns 0 although both requested chunks were good.
    EXPECT_EQ(PackRead(f, buf.data(), 65536), 0u);
    EXPECT_EQ(PackGetError(), kPackCorrupt);
    EXPECT_EQ(std::memcmp(buf.data(), content.data(), 65536), 0);  // what came before stays
    // The handle stays safe to use: the damaged chunk fails again, the others read.
    EXPECT_EQ(PackRead(f, buf.data(), 10), 0u);
    EXPECT_EQ(PackGetError(), kPackCorrupt);
    // 70000 lies in chunk 2, and a seek has to inflate the chunk it lands in.
    EXPECT_EQ(PackSeek(f, 70000, 0), -1);
    EXPECT_EQ(PackGetError(), kPackCorrupt);
    EXPECT_EQ(PackSeek(f, 100, 0), 100);
    EXPECT_EQ(PackRead(f, buf.data(), 10), 10u);
    EXPECT_EQ(std::memcmp(buf.data(), content.data() + 100, 10), 0);
    // Seeking to the very end works even though the last chunk is damaged.
    EXPECT_EQ(PackSeek(f, 98304, 0), 98304);
    EXPECT_EQ(PackClose(f), 0);
  }
}

TEST_F(PackFileTest, ChunksThatInflateWrongAreRefused) {
  Bytes full = Content(32768, 1), more = Content(40000, 2), less = Content(1000, 3);
  // Chunk 0 is inflated at open, so its faults show there.
  ExpectRefused(Container(65536, {Compress(more), Compress(full)}), kPackTooLong, "first chunk too long");
  // A chunk must inflate to 32768 bytes, or to what remains of the total if it is the last. Here
  // 1000 bytes stand where 32768 are due, while 40000 in the case before were too many.
  ExpectRefused(Container(65536, {Compress(less), Compress(full)}), kPackCorrupt, "first chunk too short");
  ExpectRefused(Container(100, {Compress(less)}), kPackTooLong, "last chunk longer than the rest");
  ExpectRefused(Container(2000, {Compress(less)}), kPackCorrupt, "last chunk shorter than the rest");
  Bytes garbage = Compress(full);
  garbage[garbage.size() / 2] ^= 0x55;
  garbage[garbage.size() / 2 + 1] ^= 0x55;
  ExpectRefused(Container(32768, {garbage}), kPackCorrupt, "damaged chunk");
  Bytes truncated = Compress(full);
  // Three of the four checksum bytes that close a zlib stream are cut off. The table records the
  // shortened size, so the fault shows in inflating and not in the bounds.
  truncated.resize(truncated.size() - 3);
  ExpectRefused(Container(32768, {truncated}), kPackCorrupt, "truncated chunk");

  // Later chunks fail when they are reached.
  PackFile* f = PackOpen(Write("late.mbm", Container(65536, {Compress(full), Compress(more)})).c_str());
  ASSERT_NE(f, nullptr);
  Bytes buf(65536);
  // The first 32768 bytes were readable, yet the count is 0: a read that fails part way reports
  // nothing delivered.
  EXPECT_EQ(PackRead(f, buf.data(), 40000), 0u);
  EXPECT_EQ(PackGetError(), kPackTooLong);
  EXPECT_EQ(PackSeek(f, 32768, 0), -1);
  EXPECT_EQ(PackGetError(), kPackTooLong);
  PackClose(f);
}

TEST_F(PackFileTest, InconsistentHeadersAndTablesAreRefused) {
  const Bytes chunk = Compress(Content(32768, 1));
  const Bytes good = Container(32768, {chunk});
  // The untouched container must open, so that each refusal below is due to the one field changed.
  PackFile* ok = PackOpen(Write("ok.mbm", good).c_str());
  ASSERT_NE(ok, nullptr);
  PackClose(ok);

  // Each case overwrites one 32-bit field: 8, 16 and 24 are in the header, 28 and 32 are the first
  // chunk's offset and size. The wrapping cases matter because 0xFFFFFFF8 plus an 8-byte entry is
  // 0 in 32 bits and would pass a careless bounds check.
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"no chunk", 8, 0},
      {"chunks beyond the total", 8, 2},
      {"absurd chunk count", 8, 0xFFFFFFFF},
      {"no content", 16, 0},
      {"total beyond one chunk", 16, 32769},
      {"total beyond 2^31", 16, 0x80000000},
      {"table past the end", 24, static_cast<std::uint32_t>(good.size() - 4)},
      {"table offset wraps", 24, 0xFFFFFFF8},
      {"chunk past the end", 28, static_cast<std::uint32_t>(good.size() - 10)},
      {"chunk offset wraps", 28, 0xFFFFFFF0},
      {"empty chunk", 32, 0},
      {"compressed size above a chunk", 32, 32769},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    SetU32(bad, c.at, c.value);
    ExpectRefused(bad, kPackCorrupt, c.what);
  }
  // 20 bytes cut into the header; 28 keep it whole but leave nothing for the table.
  ExpectRefused(Bytes(good.begin(), good.begin() + 20), kPackCorrupt, "short header");
  ExpectRefused(Bytes(good.begin(), good.begin() + 28), kPackCorrupt, "no table");

  // Fewer than four bytes, or any other magic: a plain file.
  for (const Bytes& plain : {Bytes{'C', 'K', 'P'}, Bytes{'C', 'K', 'P', '1', 0, 0}}) {
    PackFile* f = PackOpen(Write("short.mbm", plain).c_str());
    ASSERT_NE(f, nullptr);
    std::uint8_t buf[8];
    // All bytes come back, including those that resemble the magic.
    EXPECT_EQ(PackRead(f, buf, 8), plain.size());
    PackClose(f);
  }
}

TEST_F(PackFileTest, BadHandlesAndMissingFiles) {
  EXPECT_EQ(PackOpen(m_dir.File("missing.mbm").c_str()), nullptr);
  EXPECT_EQ(PackGetError(), kPackCannotOpen);
  EXPECT_EQ(PackOpen(nullptr), nullptr);
  EXPECT_EQ(PackGetError(), kPackCannotOpen);
  EXPECT_EQ(PackClose(nullptr), -1);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  EXPECT_EQ(PackSeek(nullptr, 0, 0), -1);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  std::uint8_t buf[4];
  EXPECT_EQ(PackRead(nullptr, buf, 4), 0u);
  EXPECT_EQ(PackGetError(), kPackBadArgument);

  PackFile* f = PackOpen(Write("c.mbm", datagen::PackContainer(Content(10, 1))).c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PackRead(f, nullptr, 4), 0u);
  EXPECT_EQ(PackGetError(), kPackBadArgument);
  EXPECT_EQ(PackRead(f, buf, 0), 0u);
  // A read of zero bytes succeeds and clears the error left by the call before.
  EXPECT_EQ(PackGetError(), kPackNoError);
  PackClose(f);
}

}  // namespace
