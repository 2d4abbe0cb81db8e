// Ruduride Vuzeva through the headless driver: the real program from the
// main menu to the event's end, with four computer players, with one person
// playing from a script, and with two people at one keyboard on the split
// screen; the same seed gives the same lines every run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "data/generator.h"
#include "support/temp_dir.h"

namespace {

const testsupport::TempDir& DataTree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    datagen::Generate(datagen::Tree{dir.Path()});
    return true;
  }();
  (void)made;
  return dir;
}

std::filesystem::path Driver() { return std::filesystem::path(ZEMBRAK_BUILD_DIR) / "zembrak-autoplay"; }

std::string RunDriver(const std::string& arguments, int* status) {
  const std::string command = Driver().string() + " --data " + DataTree().Path().string() + " " + arguments + " 2>&1";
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

// The event line: four different places; a finisher (a result, race
// seconds) never ranks behind a swimmer that did not finish.
void ExpectEventLine(const std::string& out) {
  const std::regex line(R"(event 5 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  int place[4], result[4];
  for (int i = 0; i < 4; ++i) {
    place[i] = std::stoi(m[static_cast<std::size_t>(i + 1)]);
    result[i] = std::stoi(m[static_cast<std::size_t>(i + 5)]);
    places.insert(place[i]);
    EXPECT_LE(result[i], 600);
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      if (result[a] > 0 && result[b] == 0) {
        EXPECT_LT(place[a], place[b]) << out;
      }
  EXPECT_NE(out.find("phase event5"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

std::string WriteScript(const testsupport::TempDir& dir, const std::string& text) {
  const std::string path = dir.File("script.txt");
  std::ofstream(path) << text;
  return path;
}

class SwimmingAutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Driver())) GTEST_SKIP() << "no driver at " << Driver();
  }
};

TEST_F(SwimmingAutoplayTest, FourComputerPlayersTwiceAlike) {
  int status = 0;
  const std::string first = RunDriver("--event 5 --seed 21", &status);
  ASSERT_EQ(status, 0) << first;
  ExpectEventLine(first);
  const std::string second = RunDriver("--event 5 --seed 21", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(first, second);
}

TEST_F(SwimmingAutoplayTest, OneScriptedPersonTwiceAlike) {
  // Mostly right, weaving up and down, throwing now and then.
  std::ostringstream script;
  script << "after event5\n";
  const char* ways[] = {"DOWN", "UP"};
  for (int i = 0; i < 80; ++i) {
    script << (i == 0 ? "60" : "+5") << " RIGHT down\n";
    script << "+20 " << ways[i % 2] << " down\n+15 " << ways[i % 2] << " up\n";
    if (i % 4 == 0) script << "+1 SPACE tap\n";
    script << "+40 RIGHT up\n";
  }
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  int status = 0;
  const std::string args = "--event 5 --seed 5 --humans 1 --script " + path;
  const std::string first = RunDriver(args, &status);
  ASSERT_EQ(status, 0) << first;
  ExpectEventLine(first);
  const std::string second = RunDriver(args, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(first, second);
}

TEST_F(SwimmingAutoplayTest, TwoPeopleOnTheSplitScreenTwiceAlike) {
  std::ostringstream script;
  script << "after event5\n";
  for (int i = 0; i < 60; ++i) {
    script << (i == 0 ? "60" : "+10") << " RIGHT down\n+0 D down\n";
    script << "+25 " << (i % 2 ? "UP" : "DOWN") << " tap\n+0 " << (i % 2 ? "W" : "S") << " tap\n";
    script << "+30 RIGHT up\n+0 D up\n";
  }
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  int status = 0;
  const std::string args = "--event 5 --seed 8 --mode 1 --humans 2 --script " + path;
  const std::string first = RunDriver(args, &status);
  ASSERT_EQ(status, 0) << first;
  ExpectEventLine(first);
  const std::string second = RunDriver(args, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(first, second);
}

}  // namespace
