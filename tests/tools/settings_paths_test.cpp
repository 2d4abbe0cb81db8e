#include <gtest/gtest.h>

#include "data/generator.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kConfig = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

std::string Value(const char* name) {
  std::string text;
  EXPECT_EQ(plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfig, name, &text), plat::RegResult::Ok) << name;
  return text;
}

TEST(SettingsPaths, PointTheGameAtTheTreeWhereNoPathIsSet) {
  testsupport::ScopedSettingsFile settings;
  testsupport::TempDir dir;
  ASSERT_TRUE(plat::RegSetValue(plat::HKEY_LOCAL_MACHINE, kConfig, "VIDEOPATH", "/my/videos/"));
  datagen::WriteDefaultSettings(datagen::Tree{dir.Path() / "tree"});
  const std::string root = (dir.Path() / "tree").string();
  EXPECT_EQ(Value("EXEPATH"), root + "/program/");
  EXPECT_EQ(Value("DATAPATH"), root + "/data/");
  EXPECT_EQ(Value("VIDEOPATH"), "/my/videos/");

  datagen::WriteDefaultSettings(datagen::Tree{dir.Path() / "other"});
  EXPECT_EQ(Value("EXEPATH"), root + "/program/");
}

}  // namespace
