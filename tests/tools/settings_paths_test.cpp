/*
 * WriteDefaultSettings fills in the game's paths only where none is usable: the test leaves
 * EXEPATH alone and points DATAPATH at a missing folder, so both get the tree's, while VIDEOPATH
 * names an existing folder and stays.
 */
#include <gtest/gtest.h>

#include "data/generator.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kConfig = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

// A failed query is reported under the value's name but does not end the test.
std::string Value(const char* name) {
  std::string text;
  EXPECT_EQ(plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfig, name, &text), plat::RegResult::Ok) << name;
  return text;
}

TEST(SettingsPaths, PointTheGameAtTheTreeWhereNoUsablePathIsSet) {
  testsupport::ScopedSettingsFile settings;
  testsupport::TempDir dir;
  const std::string myVideos = (dir.Path() / "videos").string() + "/";
  std::filesystem::create_directories(myVideos);
  ASSERT_TRUE(plat::RegSetValue(plat::HKEY_LOCAL_MACHINE, kConfig, "VIDEOPATH", myVideos));
  ASSERT_TRUE(plat::RegSetValue(plat::HKEY_LOCAL_MACHINE, kConfig, "DATAPATH", "/no/such/checkout/data/"));
  const datagen::Tree tree{dir.Path() / "tree"};
  // The last check needs this folder: the second WriteDefaultSettings keeps EXEPATH because the
  // first tree's program folder exists.
  std::filesystem::create_directories(tree.ProgramDir());
  datagen::WriteDefaultSettings(tree);
  const std::string root = (dir.Path() / "tree").string();
  EXPECT_EQ(Value("EXEPATH"), root + "/program/");
  EXPECT_EQ(Value("DATAPATH"), root + "/data/");
  EXPECT_EQ(Value("VIDEOPATH"), myVideos);

  // A path that names an existing folder stays, whatever tree is generated later.
  datagen::WriteDefaultSettings(datagen::Tree{dir.Path() / "other"});
  EXPECT_EQ(Value("EXEPATH"), root + "/program/");
}

}  // namespace
