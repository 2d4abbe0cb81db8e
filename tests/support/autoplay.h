// The headless driver run beside an event's test: one generated data tree
// for every run of the test program, the driver's whole output and exit
// status, scripts written into a scratch directory, and a fixture that skips
// when the driver was not built. Header-only, like the rest of the support.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/generator.h"
#include "support/temp_dir.h"

namespace testsupport {

// The whole generated tree. ZEMBRAK_TEST_DATA names one that the build's
// own zembrak-data has made already (./zembrak test does), which spares each
// test program a minute of generating under the sanitizers; it is only read.
inline const std::filesystem::path& AutoplayData() {
  static const std::filesystem::path path = [] {
    const char* given = std::getenv("ZEMBRAK_TEST_DATA");
    if (given && *given && std::filesystem::is_directory(std::filesystem::path(given) / "data"))
      return std::filesystem::path(given);
    static TempDir dir;
    datagen::Generate(datagen::Tree{dir.Path()});
    return dir.Path();
  }();
  return path;
}

inline std::filesystem::path AutoplayDriver() { return std::filesystem::path(ZEMBRAK_BUILD_DIR) / "zembrak-autoplay"; }

// The driver's standard output and error on the data tree data; exit status in *status.
inline std::string RunAutoplayOn(const std::filesystem::path& data, const std::string& arguments, int* status) {
  const std::string command = AutoplayDriver().string() + " --data " + data.string() + " " + arguments + " 2>&1";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
    *status = ::pclose(p);
  } else {
    *status = -1;
  }
  return out;
}

inline std::string RunAutoplay(const std::string& arguments, int* status) {
  return RunAutoplayOn(AutoplayData(), arguments, status);
}

// Two runs with the same arguments: both succeed and print the same. The
// first run's output.
inline std::string RunAutoplayTwiceAlike(const std::string& arguments) {
  int status = 0;
  const std::string first = RunAutoplay(arguments, &status);
  EXPECT_EQ(status, 0) << first;
  const std::string second = RunAutoplay(arguments, &status);
  EXPECT_EQ(status, 0) << second;
  EXPECT_EQ(first, second);
  return first;
}

// Writes text to name inside dir; its path.
inline std::string WriteScript(const TempDir& dir, const std::string& text, const std::string& name = "script.txt") {
  const std::string path = dir.File(name);
  std::ofstream(path) << text;
  return path;
}

// A UDP port nothing listens on just now, for a network game of drivers.
inline int FreeUdpPort() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(AutoplayDriver())) GTEST_SKIP() << "no driver at " << AutoplayDriver();
  }
};

}  // namespace testsupport
