// Crazy Climbing through the headless driver: the real program from the main
// menu to the event's end, with four computer climbers, with one person
// climbing and throwing from a script, and on the split screen; the same
// arguments give the same lines every run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;

// The event line: four different places; the results are times in seconds.
std::smatch ExpectEventLine(const std::string& out) {
  static const std::regex line(
      R"(event 2 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(out, m, line)) << out;
  if (m.empty()) return m;
  std::set<int> places;
  for (int i = 1; i <= 4; ++i) places.insert(std::stoi(m[i]));
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  EXPECT_NE(out.find("phase event2"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
  return m;
}

std::string Script(const std::string& text) {
  static testsupport::TempDir dir;
  static int n = 0;
  const std::string path = dir.File("script" + std::to_string(++n) + ".txt");
  std::ofstream(path) << text;
  return path;
}

class ClimbAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(ClimbAutoplayTest, FourComputerClimbersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 2 --seed 11");
  const std::smatch m = ExpectEventLine(first);
  // Three were carried up at their times; the fourth was placed at once.
  int timed = 0;
  for (int i = 5; i <= 8 && !m.empty(); ++i) timed += std::stoi(m[i]) > 0;
  EXPECT_GE(timed, 3);
}

TEST_F(ClimbAutoplayTest, OneScriptedPersonClimbsAndThrowsTwiceAlike) {
  // Up all the way; now and then the weapon, thrown to the right. The script
  // ends well before the event, so no key of it reaches the menus after.
  std::ostringstream script;
  script << "after event2\n60 UP down\n";
  for (int i = 0; i < 5; ++i)
    script << "+150 TAB tap\n+2 RIGHT down\n+0 SPACE down\n+20 SPACE up\n+0 RIGHT up\n+0 TAB tap\n+2 TAB tap\n";
  const std::string path = Script(script.str());
  int status = 0;
  const std::string args = "--event 2 --seed 3 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  EXPECT_NE(RunAutoplay("--event 2 --seed 4 --humans 1 --script " + path, &status), first);
}

TEST_F(ClimbAutoplayTest, SplitScreenInAChampionshipTwiceAlike) {
  // A single event is played alone; two players at one keyboard reach the
  // climb in a championship, every seat the computer's.
  const std::string args = "--championship --mode 1 --seed 5";
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
