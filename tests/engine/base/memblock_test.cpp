/*
 * Tests memory blocks that hold zeroed heap memory, a file's content or a mapped view, along with
 * the allocation and temporary file helpers they are used with. The fixture points TMPDIR at a
 * directory of its own, so a test can tell whether a temporary file is still there. A request that
 * fails must leave a block that ExpectEmpty accepts: empty kind, size 0, null data. Inner scopes
 * end a block's life before its file or mapping name is checked again.
 */
#include "base/memblock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

class MemBlockTest : public testing::Test {
 protected:
  void SetUp() override {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. m_had
    // tells an unset variable from one set to an empty string.
    if (const char* old = std::getenv("TMPDIR")) m_old = old, m_had = true;
    ::setenv("TMPDIR", m_tmp.Path().c_str(), 1);
  }
  void TearDown() override {
    if (m_had)
      ::setenv("TMPDIR", m_old.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  bool TmpIsEmpty() const { return fs::is_empty(m_tmp.Path()); }

  TempDir m_tmp;
  // Ordinary test files live apart from m_tmp, so they do not disturb TmpIsEmpty.
  TempDir m_files;

 private:
  std::string m_old;
  bool m_had = false;
};

void ExpectEmpty(const CMemBlock& b) {
  EXPECT_EQ(b.m_kind, CMemBlock::kEmpty);
  EXPECT_EQ(b.m_size, 0);
  EXPECT_EQ(b.m_data, nullptr);
}

TEST_F(MemBlockTest, MemoryBlocksAreZeroed) {
  CMemBlock b(1000);
  EXPECT_EQ(b.m_kind, CMemBlock::kMemory);
  ASSERT_EQ(b.m_size, 1000);
  for (auto byte : b.Bytes()) EXPECT_EQ(byte, 0);
  // Size 0 still yields a memory block with a non-null pointer; a negative size yields an empty
  // block.
  CMemBlock none(0);
  EXPECT_EQ(none.m_kind, CMemBlock::kMemory);
  EXPECT_NE(none.m_data, nullptr);
  ExpectEmpty(CMemBlock(-1));
}

TEST_F(MemBlockTest, WholeFilesAreReadOrMapped) {
  std::ofstream(m_files.Path() / "Pic.BMP", std::ios::binary) << "BM picture";
  std::ofstream(m_files.Path() / "empty.bmp", std::ios::binary);
  // The name differs from the file on disk in its separator and in letter case, and must still
  // resolve.
  const std::string windowsName = m_files.Path().string() + "\\pic.bmp";
  for (int mapped : {0, 1}) {
    CMemBlock b(windowsName.c_str(), mapped);
    EXPECT_EQ(b.m_kind, mapped ? CMemBlock::kFileView : CMemBlock::kMemory);
    ASSERT_EQ(b.m_size, 10);
    EXPECT_EQ(std::memcmp(b.m_data, "BM picture", 10), 0);
    ExpectEmpty(CMemBlock(m_files.File("empty.bmp").c_str(), mapped));
    ExpectEmpty(CMemBlock(m_files.File("missing.bmp").c_str(), mapped));
    // A directory can exist and still not be readable as a file, so it must give an empty block
    // too.
    ExpectEmpty(CMemBlock(m_files.Path().c_str(), mapped));
    ExpectEmpty(CMemBlock(static_cast<const char*>(nullptr), mapped));
  }
}

TEST_F(MemBlockTest, RestoreCopiesMapATemporaryFileThatIsGoneAtOnce) {
  const char* name = GetTempFile("DIB");
  ASSERT_NE(*name, '\0');
  EXPECT_EQ(fs::path(name).parent_path(), m_tmp.Path());
  EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "DIB");
  EXPECT_TRUE(fs::exists(name));
  {
    // With 1 as the third argument the file's name disappears while the mapping stays usable; with
    // 0 the file is kept.
    CMemBlock copy(480 * 640, name, 1, nullptr);
    EXPECT_EQ(copy.m_kind, CMemBlock::kFileView);
    ASSERT_EQ(copy.m_size, 480 * 640);
    EXPECT_TRUE(TmpIsEmpty());
    auto bytes = copy.Bytes();
    // Writing the first and the last of the 307200 bytes shows that the view is writable over its
    // full length.
    bytes[0] = 1;
    bytes[bytes.size() - 1] = 2;
    EXPECT_EQ(bytes[0] + bytes[bytes.size() - 1], 3);
  }
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(MemBlockTest, AKeptTemporaryFileStaysWithItsSize) {
  std::string name = GetTempFile(nullptr);
  EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "TMP");
  {
    CMemBlock copy(4096, name.c_str(), 0, nullptr);
    ASSERT_EQ(copy.m_kind, CMemBlock::kFileView);
    static_cast<char*>(copy.m_data)[10] = 'Q';
  }
  // The block has been destroyed by now, so the file must have the requested 4096 bytes and hold
  // the byte written through the view.
  ASSERT_EQ(fs::file_size(name), 4096u);
  std::ifstream in(name, std::ios::binary);
  in.seekg(10);
  EXPECT_EQ(in.get(), 'Q');

  // Any other path is created (or emptied) as a new file.
  const std::string other = m_files.File("copy.bin");
  {
    CMemBlock copy(100, other.c_str(), 1, nullptr);
    EXPECT_EQ(copy.m_kind, CMemBlock::kFileView);
    EXPECT_FALSE(fs::exists(other));
  }
}

TEST_F(MemBlockTest, NamedMappingsAreSharedWithinTheProcess) {
  std::string name = GetTempFile("MAP");
  {
    CMemBlock first(256, name.c_str(), 1, "zembrak-shared");
    ASSERT_EQ(first.m_kind, CMemBlock::kFileView);
    // While first lives its name is taken, and a second sized request for it is refused instead of
    // sharing the memory.
    ExpectEmpty(CMemBlock(256, GetTempFile("MAP"), 1, "zembrak-shared"));

    // Size 0 with no file opens an existing mapping by name. The block's size stays 0 although its
    // data pointer is valid, so the caller has to know the length.
    CMemBlock view(0, nullptr, 0, "zembrak-shared");
    EXPECT_EQ(view.m_kind, CMemBlock::kFileView);
    EXPECT_EQ(view.m_size, 0);
    static_cast<char*>(first.m_data)[3] = 'x';
    EXPECT_EQ(static_cast<char*>(view.m_data)[3], 'x');
  }
  // Both holders are gone, which frees the name: opening it fails, and creating it with another
  // size works.
  ExpectEmpty(CMemBlock(0, nullptr, 0, "zembrak-shared"));
  CMemBlock again(16, GetTempFile("MAP"), 1, "zembrak-shared");
  EXPECT_EQ(again.m_kind, CMemBlock::kFileView);
}

TEST_F(MemBlockTest, RefusedMappingsLeaveEmptyBlocks) {
  // A sized request needs a file path, and a request without one needs the name of a live mapping.
  ExpectEmpty(CMemBlock(100, nullptr, 1, nullptr));
  ExpectEmpty(CMemBlock(0, nullptr, 0, nullptr));
  ExpectEmpty(CMemBlock(0, nullptr, 0, "never-made"));
  ExpectEmpty(CMemBlock(-5, GetTempFile("NEG"), 1, nullptr));
  ExpectEmpty(CMemBlock(100, m_files.File("no/such/dir/file").c_str(), 1, nullptr));
}

TEST(MemAlloc, GivesZeroedMemoryAndFreesNull) {
  auto* p = static_cast<unsigned char*>(MemAlloc(300));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(p[i], 0);
  MemFree(p);
  MemFree(nullptr);
  // Zero bytes give null here, unlike CMemBlock(0), whose data is non-null.
  EXPECT_EQ(MemAlloc(0), nullptr);
}

TEST_F(MemBlockTest, GetTempFileReusesItsBuffer) {
  const char* first = GetTempFile("ABC");
  // The text must be copied before the next call, which overwrites the same buffer. Both files
  // exist afterwards, because each call creates the file it names.
  std::string firstName = first;
  const char* second = GetTempFile("ABC");
  EXPECT_EQ(first, second);
  EXPECT_NE(firstName, second);
  EXPECT_TRUE(fs::exists(firstName));
  EXPECT_TRUE(fs::exists(second));
}

}  // namespace
