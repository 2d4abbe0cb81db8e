// The 3D Maze through the headless driver: the real program from the main
// menu to the event's end, with four computer players, with one person
// playing from a script, and on the split screen of two players at one
// keyboard; the same seed gives the same lines every run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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

// The maze's event line: four different places; only the winner (place 0)
// has a result, the maze score it reached. In a championship the others
// still hold an earlier event's result, which the maze leaves alone.
void ExpectMazeLine(const std::string& out, bool alone = true) {
  const std::regex line(R"(event 7 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  int withResult = 0;
  for (int i = 0; i < 4; ++i) {
    const int place = std::stoi(m[static_cast<std::size_t>(i + 1)]);
    const int result = std::stoi(m[static_cast<std::size_t>(i + 5)]);
    places.insert(place);
    if (!alone) {
      if (place == 0) {
        EXPECT_GT(result, 0) << out;
      }
      continue;
    }
    if (result > 0) {
      ++withResult;
      EXPECT_EQ(place, 0) << out;
    }
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  if (alone) {
    EXPECT_EQ(withResult, 1) << out;
  }
  EXPECT_NE(out.find("phase event7"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

class MazeAutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Driver())) GTEST_SKIP() << "no driver at " << Driver();
  }
};

TEST_F(MazeAutoplayTest, FourComputerPlayersTwiceAlike) {
  int status = 0;
  const std::string first = RunDriver("--event 7 --seed 11", &status);
  ASSERT_EQ(status, 0) << first;
  ExpectMazeLine(first);
  const std::string second = RunDriver("--event 7 --seed 11", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(first, second);
}

TEST_F(MazeAutoplayTest, OneScriptedPersonTwiceAlike) {
  // Run forward, turn, throw, turn back, punch, and stop.
  testsupport::TempDir dir;
  const std::string path = dir.File("person.txt");
  std::ofstream(path) << "after event7\n"
                         "40 UP down\n+200 LEFT down\n+30 LEFT up\n+100 SPACE tap\n+20 TAB tap\n"
                         "+100 RIGHT down\n+60 RIGHT up\n+200 UP up\n";
  int status = 0;
  const std::string args = "--event 7 --seed 5 --humans 1 --script " + path;
  const std::string first = RunDriver(args, &status);
  ASSERT_EQ(status, 0) << first;
  ExpectMazeLine(first);
  EXPECT_EQ(first, RunDriver(args, &status));
  // The person's keys change the game.
  EXPECT_NE(first, RunDriver("--event 7 --seed 5 --humans 1", &status));
}

TEST_F(MazeAutoplayTest, TheSplitScreenOfTwoAtOneKeyboardTwiceAlike) {
  // A single event is played alone; two players at one keyboard reach the
  // maze in a championship.
  int status = 0;
  const std::string first = RunDriver("--championship --mode 1 --seed 3", &status);
  ASSERT_EQ(status, 0) << first;
  ExpectMazeLine(first, false);
  EXPECT_EQ(first, RunDriver("--championship --mode 1 --seed 3", &status));
}

}  // namespace
