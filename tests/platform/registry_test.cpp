#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using plat::HKEY_CURRENT_USER;
using plat::HKEY_LOCAL_MACHINE;
using plat::RegResult;
using testsupport::ScopedSettingsFile;
using testsupport::TempDir;

constexpr const char* kConfig = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Query(plat::HKEY root, std::string_view key, std::string_view name, RegResult want = RegResult::Ok) {
  std::string text = "<untouched>";
  EXPECT_EQ(plat::RegQueryValue(root, key, name, &text), want) << key << " " << name;
  return text;
}

// Makes the next call read the file from disk again.
void ForgetCache(const std::string& path) {
  plat::SetSettingsFile(path + ".elsewhere");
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
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\\\Brenvald\\ZEMBRAK\\1.0\\CONFIG\\", "ExePath"), "/games/zembrak/");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "DATAPATH", RegResult::NoValue), "<untouched>");
  Query(HKEY_CURRENT_USER, kConfig, "EXEPATH", RegResult::NoKey);

  // Keys above a created key exist too, but hold no values.
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald"));
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, ""));
  EXPECT_FALSE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bren"));
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "EXEPATH", RegResult::NoValue);

  // A later write under another spelling replaces the value.
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "software\\brenvald\\zembrak\\1.0\\config", "exePath", "/other/"));
  ForgetCache(settings.Path());
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/other/");

  std::string file = Slurp(settings.Path());
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\nEXEPATH=/other/\n"),
            std::string::npos)
      << file;
}

TEST(Registry, AnEmptyKeyExistsOnceCreated) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME"));
  ForgetCache(settings.Path());
  EXPECT_TRUE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "software\\brenvald\\zembrak\\1.0\\halloffame"));
  Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", "Rec1", RegResult::NoValue);
}

TEST(Registry, AnyByteButNulRoundTrips) {
  ScopedSettingsFile settings;
  std::string every;
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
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
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "A", "NUL"), "ab");
}

TEST(Registry, ReadsChangesMadeByOthers) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "HIGHDETAIL", "0"));
  Spit(settings.Path(),
       "; edited by hand\r\n[hkey_local_machine\\SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG]\r\n"
       "  HIGHDETAIL = 1  \r\n# a note\r\n\r\nMAZEFLOOR=-1\r\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "HIGHDETAIL"), "1");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "MAZEFLOOR"), "-1");
}

TEST(Registry, ACorruptFileReadsEmptyAndIsKeptAside) {
  const std::string bad[] = {
      "EXEPATH=/no/section/\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\n",
      "[HKEY_NOWHERE\\SOFTWARE]\nA=1\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nno equals sign\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=bad escape %G1\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=cut escape %4\n",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=nul %00\n",
      std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=raw\0nul\n", sizeof "[HKEY_LOCAL_MACHINE\\SOFTWARE]\nA=raw\0nul\n" - 1),
  };
  for (const auto& text : bad) {
    ScopedSettingsFile settings;
    Spit(settings.Path(), text);
    EXPECT_FALSE(plat::RegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) << text;
    Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "A", RegResult::NoKey);
    EXPECT_EQ(Slurp(settings.Path()), text);  // reading leaves it alone

    ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, "SOFTWARE", "B", "2"));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE", "B"), "2");
    EXPECT_EQ(Slurp(settings.Path() + ".bad"), text);
  }
}

TEST(Registry, AFailedWriteLeavesTheOldFileAndValues) {
  ScopedSettingsFile settings;
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", "/old/"));
  const std::string before = Slurp(settings.Path());

  // The new file cannot grow past a few bytes: the write fails midway.
  auto old = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool wrote = plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH", std::string(200, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);

  EXPECT_FALSE(wrote);
  EXPECT_EQ(Slurp(settings.Path()), before);
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kConfig, "EXEPATH"), "/old/");
  for (const auto& e : fs::directory_iterator(fs::path(settings.Path()).parent_path()))
    EXPECT_EQ(e.path().filename(), "settings.ini") << "left behind: " << e.path();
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
  std::string saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(env[i].name)) saved[i] = v, env[i].old = saved[i].c_str();
  plat::SetSettingsFile("");

  ::unsetenv("ZEMBRAK_SETTINGS");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", dir.File("home").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("home") + "/.config/zembrak/settings.ini");
  ::setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("xdg") + "/zembrak/settings.ini");
  ASSERT_TRUE(plat::RegSetValue(HKEY_LOCAL_MACHINE, kConfig, "WHERE", "xdg"));
  EXPECT_TRUE(fs::exists(dir.Path() / "xdg" / "zembrak" / "settings.ini"));

  ::setenv("ZEMBRAK_SETTINGS", dir.File("own.ini").c_str(), 1);
  EXPECT_EQ(plat::SettingsFile(), dir.File("own.ini"));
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
