/*
 * Exercises the registry calls against a settings file and checks both the values they return and
 * the exact text left on disk. Tests fill the file through the calls or directly with Spit, and
 * read it back with Query or Slurp. Values are kept in memory between calls, so a test that means
 * to prove something reached the disk calls ForgetCache before it queries. The later tests turn to
 * damaged files, failed writes, batches and the choice of the path.
 */
#include "platform/registry.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plat::HKEY_CURRENT_USER;
using plat::HKEY_LOCAL_MACHINE;
using plat::RegResult;
using testsupport::ScopedSettingsFile;
using testsupport::TempDir;

constexpr const char* kConfig = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

// Binary, so carriage returns and NUL bytes compare as they are. A file that cannot be opened
// reads as empty.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// next call. An existing file is replaced.
void Spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Query(plat::HKEY root, std::string_view key, std::string_view name, RegResult want = RegResult::Ok) {
  // Starts as a marker, so a test can see that a failed query left the caller's text alone.
  std::string text = "<untouched>";
  EXPECT_EQ(plat::RegQueryValue(root, key, name, &text), want) << key << " " << name;
  return text;
}

// Makes the next call read the file from disk again.
void ForgetCache(const std::string& path) {
  plat::SetSettingsFile(path + ".elsewhere");
  // The lookup runs while the other path is set, which drops the values held for the real one.
  plat::RegKeyExists(HKEY_LOCAL_MACHINE, "x");
  plat::SetSettingsFile(path);
}

TEST(Registry, ValuesRoundTripIgnoringLetterCase) {
  ScopedSettingsFile settings;
  EXPECT_FALSE(fs::exists(settings.Path()));
  EXPECT_FALSE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, kConfig));
  Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", RegResult::NoKey);

  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", "/games/zembrak/"));
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/games/zembrak/");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "software\\BRENVALD\\zembrak\\1.0\\config", "exepath"), "/games/zembrak/");
  // Leading, doubled and trailing backslashes are ignored.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\\\Brenvald\\ZEMBRAK\\1.0\\CONFIG\\", "ExePath"), "/games/zembrak/");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "DATAPATH", RegResult::NoValue), "<untouched>");
  Query(HKEY_CURRENT_USER, kConfig, "EXEPATH", RegResult::NoKey);

  // Keys above a created key exist too, but hold no values.
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald"));
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, ""));
  // Keys match by whole names between backslashes, so the start of a name is no key.
  EXPECT_FALSE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bren"));
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "EXEPATH", RegResult::NoValue);

  // A later write under another spelling replaces the value.
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "software\\brenvald\\zembrak\\1.0\\config", "exePath", "/other/"));
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/other/");

  std::string file = Slurp(settings.Path());
  // The spelling of the first write stays in the file, and the second replaced the value in place
  // instead of adding a line.
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\nEXEPATH=/other/\n"),
            std::string::npos)
      << file;
}

TEST(Registry, AnEmptyKeyExistsOnceCreated) {
  ScopedSettingsFile settings;
  // With no values to carry it, the key has to be kept in the file on its own account.
  ASSERT_TRUE(plat::RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME"));
  ForgetCache(settings.Path());
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "software\\brenvald\\zembrak\\1.0\\halloffame"));
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", "Rec1", RegResult::NoValue);
}

TEST(Registry, AnyByteButNulRoundTrips) {
  ScopedSettingsFile settings;
  std::string every;
  // Starts at 1 to leave out NUL, which gives 255 bytes with line breaks and control bytes among
  // them.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  // Several of these would be misread if they went into the file as they are: a name holding =, a
  // bracket that looks like a header, a semicolon that looks like a comment, outer blanks, or a
  // line break.
  struct Case {
    std::string key, name, text;
  } cases[] = {
      {"A", "EVERY", every},
      {"A", "=odd name=", " leading and trailing "},
      {"A", "[section]", "%41 is not A"},
      {"A", ";comment", "line\r\nbreak"},
      {"A", "", "the default value"},
      {"A", "EMPTY", ""},
      {"B]\\[C", "KEY NAMES", "brackets in key names"},
      {"Caf\xE9", "NAME", "\xFF\xFE"},
  };
  for (const auto& c : cases) ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, c.key, c.name, c.text)) << c.name;
  ForgetCache(settings.Path());
  for (const auto& c : cases) EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, c.key, c.name), c.text) << c.name;

  // Text is stored up to its first NUL.
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "A", "NUL", std::string_view("ab\0cd", 5)));
  // The view's length of 5 carries the bytes after the NUL into the call, so the cut is made by
  // the registry and not by the literal.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "NUL"), "ab");
}

TEST(Registry, ReadsChangesMadeByOthers) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "HIGHDETAIL", "0"));
  // There is no ForgetCache here: the next query has to notice by itself that the file changed.
  // The edit mixes a lower-case root, blanks round the name and value, both comment signs and an
  // empty line.
  Spit(settings.Path(),
       "; edited by hand\r\n[hkey_local_machine\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\r\n"
       "  HIGHDETAIL = 1  \r\n# a note\r\n\r\nMAZEFLOOR=-1\r\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "HIGHDETAIL"), "1");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "MAZEFLOOR"), "-1");
}

// As some editors save text, and as two such files put one after the other
// are: a mark before a header neither hides that section nor goes.
TEST(Registry, AByteOrderMarkBeforeAHeaderIsKept) {
  ScopedSettingsFile settings;
  const std::string mark = "\xEF\xBB\xBF";
  const std::string edited = mark + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\nKEY1U=81\n" +
                             mark + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OTHER]\nB=2\n";
  Spit(settings.Path(), edited);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "KEY1U"), "81");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\OTHER", "B"), "2");
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "KEY1U", "87"));
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "KEY1D", "83"));
  std::string expected = edited;
  // The new value goes after the last one of its section and before the mark, which stays attached
  // to the second header.
  expected.replace(expected.find("81"), 2, "87\nKEY1D=83");
  EXPECT_EQ(Slurp(settings.Path()), expected);
}

TEST(Registry, EveryLineItDoesNotChangeStaysInItsPlace) {
  ScopedSettingsFile settings;
  const std::string edited =
      "; my notes\r\n"
      "EXEPATH=/before/any/section/\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\r\n"
      "  NETADDRESS = 192.168.1.20:28770  \r\n"
      "this line has no equals sign\r\n"
      "HIGHDETAIL=1\r\n"
      "DATAPATH=/home/me/100%games/\r\n"
      "# the next sections are nobody's\r\n"
      "[HKEY_NOWHERE\\X]\r\n"
      "A=1\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other] trailing words\r\n"
      "B=2\r\n"
      "\r\n";
  Spit(settings.Path(), edited);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "NETADDRESS"), "192.168.1.20:28770");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "DATAPATH"), "/home/me/100%games/");
  // A value above the first header belongs to no key.
  Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", RegResult::NoValue);
  // Words after the closing bracket make the line no header, so that key does not exist.
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", "B", RegResult::NoKey);

  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "HIGHDETAIL", "0"));
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "MAZEFLOOR", "-1"));
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", "Result1", "120"));
  // The expected text is built from the edited one, so a change to any other byte fails. The known
  // value is replaced in place, the new one goes after the last value of its section but ahead of
  // the comment that follows, and the new section goes to the end, with the file's CRLF endings.
  std::string expected = edited;
  expected.replace(expected.find("HIGHDETAIL=1"), 12, "HIGHDETAIL=0");
  expected.insert(expected.find("# the next"), "MAZEFLOOR=-1\r\n");
  expected += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME]\r\nResult1=120\r\n";
  EXPECT_EQ(Slurp(settings.Path()), expected);
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "MAZEFLOOR"), "-1");
  for (const auto& e : fs::directory_iterator(fs::path(settings.Path()).parent_path()))
    EXPECT_EQ(e.path().filename(), "settings.ini") << "left behind: " << e.path();
}

// The files of the settings file's folder set aside from it, by name.
std::vector<std::string> SetAside(const ScopedSettingsFile& settings) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(settings.Path()).parent_path()))
    if (e.path().filename().string().starts_with("settings.ini.bad-")) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Registry, AFileThatCannotBeReadWholeIsSetAsideAndTheRestKept) {
  const std::string good = "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=1\n";
  const std::string later = "; below\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\LATER]\nC=3\n";
  // The damage sits between good and later in each case, so reading has to pick up again after it.
  // The length of 6 given for the first text keeps its NUL byte.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"bytes that are not text", good + std::string("B=\x01\x02\0\xFF", 6) + "\n" + later},
      {"a header never closed", good + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\CUT\nB=2\n" + later},
      {"a header with bytes that are not text", good + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\X\x01]\nB=2\n" + later},
      {"a line of a megabyte", good + "B=" + std::string(1 << 20, 'x') + "\n" + later},
  };
  for (const auto& c : cases) {
    ScopedSettingsFile settings;
    Spit(settings.Path(), c.text);
    // The first query loads the file and reports the damage on stderr, where exactly one line must
    // name the file set aside.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A"), "1") << c.what;
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\LATER", "C"), "3") << c.what;
    // In the cases with a broken header, B must not fall to the section above it.
    Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "B", RegResult::NoValue);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto aside = SetAside(settings);
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(Slurp(aside[0]), c.text) << c.what;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(aside[0]), std::string::npos) << said;
    // What could be read replaced the file, so the damage is set aside once.
    EXPECT_EQ(Slurp(settings.Path()), good + later) << c.what;

    // A new damage (within the same second, as likely as not) goes beside the first.
    Spit(settings.Path(), c.text);
    ForgetCache(settings.Path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A"), "1");
    testing::internal::GetCapturedStderr();
    // The second copy needs a name of its own, or it would overwrite the first.
    const auto both = SetAside(settings);
    ASSERT_EQ(both.size(), 2u) << c.what;
    EXPECT_EQ(Slurp(both[0]), c.text);
    EXPECT_EQ(Slurp(both[1]), c.text);
  }
}

TEST(Registry, AFolderOrAnUnreadableFileMakesWayForANewFile) {
  {
    ScopedSettingsFile settings;
    fs::create_directories(settings.Path() + "/inside");
    Spit(settings.Path() + "/inside/kept", "mine");
    testing::internal::CaptureStderr();
    Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", RegResult::NoKey);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", "1"));
    ForgetCache(settings.Path());
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A"), "1");
    const auto aside = SetAside(settings);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Slurp(aside[0] + "/inside/kept"), "mine");
  }
  // Far too big to be settings, or (unless this runs as root) unreadable.
  for (const bool unreadable : {false, true}) {
    // Root reads files whatever their permissions, so the case would not arise.
    if (unreadable && ::geteuid() == 0) continue;
    ScopedSettingsFile settings;
    // Both texts start with a valid A=1. The large one adds a comment of 17 << 20 = 17825792
    // characters, and still A must not be found: such a file is not read in part.
    const std::string text = unreadable ? "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=1\n"
                                        : "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=1\n;" + std::string(17 << 20, 'x') + "\n";
    Spit(settings.Path(), text);
    if (unreadable) fs::permissions(settings.Path(), fs::perms::none);
    testing::internal::CaptureStderr();
    Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", RegResult::NoKey);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "B", "2"));
    const auto aside = SetAside(settings);
    ASSERT_EQ(aside.size(), 1u);
    // Gives back the right to read, which the unreadable file lacks, before comparing.
    fs::permissions(aside[0], fs::perms::owner_read);
    EXPECT_EQ(Slurp(aside[0]), text);
    EXPECT_EQ(Slurp(settings.Path()).find("A=1"), std::string::npos);
  }
  // Something that is no file at all is neither read nor replaced.
  plat::SetSettingsFile("/dev/null");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", "1"));
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", RegResult::NoKey);
  testing::internal::GetCapturedStderr();
  // A rename over the path would have left a regular file here.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  plat::SetSettingsFile("");
}

// Runs write with the files this process writes limited to a few bytes, so
// that a write of the settings fails midway.
template <class F>
bool WithTinyFiles(F write) {
  // Going over the size limit raises SIGXFSZ, which ends the process by default; with it ignored,
  // the write returns an error instead.
  auto old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so the saved one can be set again without privileges. 16 bytes
  // is less than a section header takes, so a write of the settings cannot fit.
  small.rlim_cur = 16;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool wrote = write();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  return wrote;
}

// Settings kept elsewhere and linked into place stay linked: the write
// goes where the link points.
TEST(Registry, ALinkedFileIsWrittenWhereTheLinkPoints) {
  ScopedSettingsFile settings;
  TempDir elsewhere;
  const std::string target = elsewhere.File("zembrak.ini");
  Spit(target, "; mine\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=1\n");
  fs::create_symlink(target, settings.Path());
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "B", "2"));
  // Renaming a new file onto this path would have replaced the link itself.
  EXPECT_TRUE(fs::is_symlink(settings.Path()));
  EXPECT_EQ(Slurp(target), "; mine\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=1\nB=2\n");
}

TEST(Registry, AFailedWriteLeavesTheOldFileAndValues) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", "/old/"));
  const std::string before = Slurp(settings.Path());

  EXPECT_FALSE(
      WithTinyFiles([] { return plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", std::string(200, 'x')); }));
  EXPECT_EQ(Slurp(settings.Path()), before);
  // There is no ForgetCache before this, so it asks about the values in memory: they must go back
  // as well.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/old/");
  for (const auto& e : fs::directory_iterator(fs::path(settings.Path()).parent_path()))
    EXPECT_EQ(e.path().filename(), "settings.ini") << "left behind: " << e.path();
}

TEST(Registry, ABatchIsOneWriteOfEveryChangeOrOfNone) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "A", "old"));
  const std::uint64_t writes = plat::SettingsWriteCount();
  {
    // Changes inside a batch are held in memory: queries see them at once, but the file does not
    // until the outermost batch ends.
    plat::CRegBatch batch;
    EXPECT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "A", "new"));
    EXPECT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "B", "2"));
    {
      plat::CRegBatch inner;
      EXPECT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\OTHER", "C", "3"));
    }
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "A"), "new");
    EXPECT_EQ(plat::SettingsWriteCount(), writes);
    EXPECT_NE(Slurp(settings.Path()).find("A=old"), std::string::npos);
  }
  EXPECT_EQ(plat::SettingsWriteCount(), writes + 1);
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "A"), "new");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "B"), "2");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\OTHER", "C"), "3");

  const std::string before = Slurp(settings.Path());
  EXPECT_FALSE(WithTinyFiles([] {
    plat::CRegBatch batch;
    plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "A", std::string(200, 'x'));
    plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "D", "4");
    // End tells whether the write worked, which a batch closed by its destructor could not report.
    return batch.End();
  }));
  EXPECT_EQ(Slurp(settings.Path()), before);
  // Both changes are dropped together, the one to an existing value and the new one.
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "A"), "new");
  Query(HKEY_LOCAL_MACHINE, kConfig, "D", RegResult::NoValue);
}

TEST(Registry, ALeftoverTemporaryFileChangesNothing) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", "/old/"));
  // What a crash between writing and renaming leaves behind.
  Spit(settings.Path() + ".Ab12Cd", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMB");
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/old/");
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "DATAPATH", "/data/"));
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/old/");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "DATAPATH"), "/data/");
}

TEST(Registry, TheFileComesFromTheEnvironment) {
  TempDir dir;
  struct Env {
    const char* name;
    const char* old;
  } env[] = {{"ZEMBRAK_SETTINGS", nullptr}, {"XDG_CONFIG_HOME", nullptr}, {"HOME", nullptr}};
  // Copies, as a later setenv may invalidate what getenv returned. The old pointers lead into
  // them, and a null one marks a variable that was not set and is unset again at the end.
  std::string saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(env[i].name)) saved[i] = v, env[i].old = saved[i].c_str();
  // An empty path hands the choice to the environment. The order checked is an explicit path,
  // ZEMBRAK_SETTINGS, XDG_CONFIG_HOME, then .config under HOME.
  plat::SetSettingsFile("");

  ::unsetenv("ZEMBRAK_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", dir.File("home").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("home") + "/.config/zembrak/settings.ini");
  ::setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("xdg") + "/zembrak/settings.ini");
  // The folders do not exist yet, so the write has to create them.
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "WHERE", "xdg"));
  EXPECT_TRUE(fs::exists(dir.Path() / "xdg" / "zembrak" / "settings.ini"));

  ::setenv("ZEMBRAK_SETTINGS", dir.File("own.ini").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("own.ini"));
  // The change of variable alone switches files, so the value written under xdg is out of sight.
  Query(HKEY_LOCAL_MACHINE, kConfig, "WHERE", RegResult::NoKey);
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "WHERE", "own"));

  plat::SetSettingsFile(dir.File("explicit.ini"));
  EXPECT_EQ(plat::SettingsFile(), dir.File("explicit.ini"));
  plat::SetSettingsFile("");
  ::unsetenv("ZEMBRAK_SETTINGS");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "WHERE"), "xdg");

  for (const auto& e : env)
    if (e.old)
      ::setenv(e.name, e.old, 1);
    else
      ::unsetenv(e.name);
}

}  // namespace
