// Settings that point the game at a generated tree: the program, data and
// video directories, each written where the settings have none or name a
// folder that no longer exists (a checkout that was moved or removed).
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/registry.h"
#include "data/generator.h"
#include "platform/registry.h"

namespace datagen {
namespace {

constexpr const char* kConfigKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\CONFIG";

void WritePathIfMissing(const char* name, const std::filesystem::path& dir) {
  std::string current;
  if (plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfigKey, name, &current) == plat::RegResult::Ok &&
      !current.empty() && std::filesystem::is_directory(current))
    return;
  std::string text = std::filesystem::absolute(dir).lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  if (!RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, name, text.c_str(), static_cast<int>(text.size() + 1)))
    throw std::runtime_error("cannot write the settings file " + plat::SettingsFile());
}

void WritePaths(const Tree& tree) {
  WritePathIfMissing("EXEPATH", tree.ProgramDir());
  WritePathIfMissing("DATAPATH", tree.DataDir());
  WritePathIfMissing("VIDEOPATH", tree.VideoDir());
}

SettingsRegistrar reg("paths", WritePaths);

}  // namespace
}  // namespace datagen
