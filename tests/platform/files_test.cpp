/*
 * Runs the platform layer's file functions against real files on disk: path resolution, opening
 * and reading, read-only and writable mappings, temporary files, and create-or-truncate. Each test
 * builds its own TempDir and usually fills it with Touch, then asks for the files under other
 * letter case or with backslashes, so a pass also shows that the call went through path
 * resolution. Tests of temporary files add a ScopedTmpDir declared after the TempDir. Destruction
 * runs in reverse, so TMPDIR is put back before the directory object goes.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Parent directories are made first because an ofstream creates none. Binary mode and a
// std::string argument keep zero bytes intact, and an existing file is cut to the new text.
void Touch(const fs::path& p, const std::string& text = "") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Puts TMPDIR somewhere of the test's own for its lifetime.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::string& dir) {
    // The value is copied before setenv runs, since that call may overwrite or move the storage
    // getenv points to.
    if (const char* old = std::getenv("TMPDIR")) m_old = old, m_had = true;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~ScopedTmpDir() {
    if (m_had)
      ::setenv("TMPDIR", m_old.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  std::string m_old;
  // Tells a TMPDIR that was unset from one set to an empty string. m_old is empty in both cases,
  // yet the first must be unset again and the second restored.
  bool m_had = false;
};

TEST(ResolvePath, MapsBackslashesAndLetterCaseOntoRealFiles) {
  TempDir dir;
  const std::string root = dir.Path().string();
  Touch(dir.Path() / "Menu" / "Dialog.MBM");
  Touch(dir.Path() / "sounds" / "menu" / "naviA.wav");
  // Both columns are relative to root, which is put in front unchanged. The doubled separators of
  // the fifth case collapse to one, and in the ninth a regular file stands where a directory would
  // be: its own name still takes the spelling on disk and the rest is kept as written.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\\Menu\\Dialog.MBM", "/Menu/Dialog.MBM"},
      {"\\Menu\\dialog.mbm", "/Menu/Dialog.MBM"},
      {"\\menu\\DIALOG.MBM", "/Menu/Dialog.MBM"},
      {"/MENU/dialog.mbm", "/Menu/Dialog.MBM"},
      {"\\\\menu\\\\dialog.mbm", "/Menu/Dialog.MBM"},
      {"\\SOUNDS\\Menu\\NAVIa.WAV", "/sounds/menu/naviA.wav"},
      // Missing parts are kept as written, below what exists.
      {"\\menu\\New.txt", "/Menu/New.txt"},
      {"\\Missing\\Sub\\x.TXT", "/Missing/Sub/x.TXT"},
      {"\\menu\\dialog.mbm\\inner", "/Menu/Dialog.MBM/inner"},
      {"\\menu\\", "/Menu/"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ResolvePath(root + c.in), root + c.out) << c.in;
}

TEST(ResolvePath, PrefersTheExactNameThenTheFirstInByteOrder) {
  TempDir dir;
  const std::string root = dir.Path().string();
  Touch(dir.Path() / "data" / "file.txt");
  // Needs a case-sensitive file system; elsewhere both calls would write one and the same file.
  Touch(dir.Path() / "data" / "File.txt");
  EXPECT_EQ(plat::ResolvePath(root + "\\data\\file.txt"), root + "/data/file.txt");
  EXPECT_EQ(plat::ResolvePath(root + "\\data\\File.txt"), root + "/data/File.txt");
  // Neither name matches exactly, so byte order decides: 'F' (0x46) sorts before 'f' (0x66).
  EXPECT_EQ(plat::ResolvePath(root + "\\DATA\\FILE.TXT"), root + "/data/File.txt");
}

TEST(ResolvePath, RelativePathsStayRelative) {
  TempDir dir;
  Touch(dir.Path() / "Program" / "Menu" / "char.mbm");
  // The working directory belongs to the whole process, so it is put back before TempDir goes. The
  // checks in between are EXPECTs, which let a failing run still reach that step.
  const fs::path old = fs::current_path();
  fs::current_path(dir.Path());
  EXPECT_EQ(plat::ResolvePath("program\\MENU\\CHAR.MBM"), "Program/Menu/char.mbm");
  EXPECT_EQ(plat::ResolvePath("nothing\\here"), "nothing/here");
  EXPECT_EQ(plat::ResolvePath(""), "");
  fs::current_path(old);
}

TEST(Files, OpenAndReadGoThroughTheResolver) {
  TempDir dir;
  // The length is given because a plain literal would end at the zero byte and store only "ab".
  Touch(dir.Path() / "Data" / "Text.bin", std::string("ab\0cd", 5));
  Touch(dir.Path() / "Data" / "empty");
  const std::string root = dir.Path().string();

  FILE* f = plat::OpenFile(root + "\\data\\TEXT.BIN", "rb");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  // Eight bytes are asked for and five come back, so neither the zero byte nor text mode shortens
  // the content.
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
  std::fclose(f);
  EXPECT_EQ(plat::OpenFile(root + "\\data\\none", "rb"), nullptr);

  auto bytes = plat::ReadWholeFile(root + "\\DATA\\text.bin");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("ab\0cd", 5));
  auto empty = plat::ReadWholeFile(root + "\\data\\EMPTY");
  // An empty file is a result holding no bytes, which callers can tell from the failures below.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(plat::ReadWholeFile(root + "\\data\\none"));
  EXPECT_FALSE(plat::ReadWholeFile(root + "\\data"));  // a directory
}

TEST(Files, CreatesFilesThroughTheResolver) {
  TempDir dir;
  fs::create_directories(dir.Path() / "Shots");
  // Only the directory exists. SHOTS takes its spelling from disk, while the new file name stays
  // as given.
  FILE* f = plat::OpenFile(dir.Path().string() + "\\SHOTS\\sshot0.bmp", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(dir.Path() / "Shots" / "sshot0.bmp"));
}

TEST(MappedFile, MapsWholeFilesReadOnly) {
  TempDir dir;
  Touch(dir.Path() / "Pic.bmp", "BM1234");
  Touch(dir.Path() / "empty.bmp");
  plat::MappedFile map(dir.Path().string() + "\\pic.BMP");
  ASSERT_TRUE(map.IsOpen());
  EXPECT_EQ(std::string(map.Bytes().begin(), map.Bytes().end()), "BM1234");

  // The move takes the mapping along: the source reports closed and the six bytes belong to the
  // new object.
  plat::MappedFile moved = std::move(map);
  EXPECT_FALSE(map.IsOpen());
  EXPECT_EQ(moved.Size(), 6u);

  plat::MappedFile empty(dir.File("empty.bmp"));
  // Size 0 is no sign of failure. An empty file is open, whereas a missing file or a directory is
  // not.
  EXPECT_TRUE(empty.IsOpen());
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_FALSE(plat::MappedFile(dir.File("missing")).IsOpen());
  EXPECT_FALSE(plat::MappedFile(dir.Path().string()).IsOpen());
}

TEST(TempFiles, AreFreshPrivateFilesInTheTemporaryDirectory) {
  TempDir dir;
  // TMPDIR ends in a slash here, and TempDirectory must return it without one.
  ScopedTmpDir tmp(dir.Path().string() + "/");
  EXPECT_EQ(plat::TempDirectory(), dir.Path().string());

  auto a = plat::CreateTempFile("DIBextra");
  auto b = plat::CreateTempFile("DIB");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Path(), b->Path());
  for (const auto* f : {&*a, &*b}) {
    fs::path p(f->Path());
    EXPECT_EQ(p.parent_path(), dir.Path());
    EXPECT_EQ(p.filename().string().substr(0, 3), "DIB");
    EXPECT_EQ(p.extension(), ".tmp");
    struct stat st;
    ASSERT_EQ(::stat(f->Path().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // The characters '.', '.' and '/' each turn into an underscore, so a prefix cannot lead out of
  // the temporary directory.
  auto odd = plat::CreateTempFile("../x");
  ASSERT_TRUE(odd);
  EXPECT_EQ(fs::path(odd->Path()).parent_path(), dir.Path());
  EXPECT_EQ(fs::path(odd->Path()).filename().string().substr(0, 3), "___");
}

TEST(TempFiles, ANamedTemporaryIsHandedOverNotReopened) {
  TempDir dir;
  ScopedTmpDir tmp(dir.Path().string());
  std::string name = plat::MakeTempFileName("DIB");
  ASSERT_FALSE(name.empty());
  struct stat made;
  // The name already stands for a file on disk when it is returned, so its inode can be noted
  // here.
  ASSERT_EQ(::stat(name.c_str(), &made), 0);

  // Someone swaps the name for another file: the handed-over descriptor is
  // still the file that was made, and Unlink leaves the stranger alone.
  std::string moved = name + ".moved";
  ASSERT_EQ(::rename(name.c_str(), moved.c_str()), 0);
  Touch(name, "stranger");
  auto file = plat::TakeTempFile(name);
  ASSERT_TRUE(file);
  struct stat got;
  ASSERT_EQ(::fstat(file->Fd(), &got), 0);
  // The made file still exists under its new name, so the stranger cannot have been given the same
  // inode number.
  EXPECT_EQ(got.st_ino, made.st_ino);
  EXPECT_FALSE(file->Unlink());
  EXPECT_TRUE(fs::exists(name));

  EXPECT_FALSE(plat::TakeTempFile(name));  // only once
  EXPECT_FALSE(plat::TakeTempFile(dir.File("never-made")));
}

TEST(WritableMapping, MapsATemporaryFileReadWrite) {
  TempDir dir;
  ScopedTmpDir tmp(dir.Path().string());
  {
    auto file = plat::CreateTempFile("DIB");
    ASSERT_TRUE(file);
    // Copied now because Map takes the handle by move.
    std::string path = file->Path();
    // With true as the last argument the name is gone once Map returns, yet the memory stays
    // usable, as an unlinked file lives on while it is mapped.
    auto map = plat::WritableMapping::Map(std::move(*file), 4096, true);
    ASSERT_TRUE(map);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(map->Size(), 4096u);
    for (std::size_t i = 0; i < map->Size(); ++i) EXPECT_EQ(map->Data()[i], 0);
    map->Data()[4095] = 7;
    EXPECT_EQ(map->Data()[4095], 7);
  }
  {
    auto file = plat::CreateTempFile("KEE");
    ASSERT_TRUE(file);
    std::string path = file->Path();
    auto map = plat::WritableMapping::Map(std::move(*file), 100, false);
    ASSERT_TRUE(map);
    map->Data()[0] = 'Z';
    // The mapping is ended before the file is examined. Only byte 0 was written, so the size of
    // 100 comes from Map itself, and false has kept the name.
    map.reset();
    EXPECT_EQ(fs::file_size(path), 100u);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(in.get(), 'Z');
  }
  EXPECT_FALSE(plat::WritableMapping::Map(plat::FileHandle(), 10, false));
}

TEST(CreateFileAlways, TruncatesRegularFilesAndRefusesLinks) {
  TempDir dir;
  Touch(dir.Path() / "Old.bin", "old text");
  auto file = plat::CreateFileAlways(dir.Path().string() + "\\old.bin");
  ASSERT_TRUE(file);
  EXPECT_EQ(fs::file_size(dir.Path() / "Old.bin"), 0u);

  fs::create_symlink(dir.Path() / "Old.bin", dir.Path() / "link.bin");
  // The link is refused even though its target is a regular file that was accepted just above.
  EXPECT_FALSE(plat::CreateFileAlways(dir.File("link.bin")));
  EXPECT_FALSE(plat::CreateFileAlways(dir.Path().string()));
}

}  // namespace
