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

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;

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

class MazeAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(MazeAutoplayTest, FourComputerPlayersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 7 --seed 11");
  ExpectMazeLine(first);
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
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectMazeLine(first);
  // The person's keys change the game.
  EXPECT_NE(first, RunAutoplay("--event 7 --seed 5 --humans 1", &status));
}

TEST_F(MazeAutoplayTest, TheSplitScreenOfTwoAtOneKeyboardTwiceAlike) {
  // A single event is played alone; two players at one keyboard reach the
  // maze in a championship.
  const std::string first = RunAutoplayTwiceAlike("--championship --mode 1 --seed 3");
  ExpectMazeLine(first, false);
}

}  // namespace
