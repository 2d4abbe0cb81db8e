// Scratch space for tests: a fresh directory removed with everything in it,
// and settings pointed at a file of the test's own. Header-only, so the test
// support stays an interface library and every registered generator still
// links into the test programs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "platform/registry.h"

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    std::string pattern = plat::TempDirectory() + "/zembrak-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }
  // The path of name inside the directory, as a string.
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// While it lives, the registry reads and writes Path() (not created until
// something is written); afterwards the environment chooses again.
class ScopedSettingsFile {
 public:
  ScopedSettingsFile() { plat::SetSettingsFile(Path()); }
  ~ScopedSettingsFile() { plat::SetSettingsFile(""); }
  ScopedSettingsFile(const ScopedSettingsFile&) = delete;
  ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;
  std::string Path() const { return m_dir.File("settings.ini"); }

 private:
  TempDir m_dir;
};

}  // namespace testsupport
