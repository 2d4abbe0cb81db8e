// Duriv Udo through the headless driver: the real program from the main
// menu to the event's end, with four computer players, with one person
// playing from a script, and on the split screen; the same seed gives the
// same lines every run.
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
using testsupport::WriteScript;

// The event line: four different places; Duriv Udo writes no result.
void ExpectEventLine(const std::string& out) {
  const std::regex line(R"(event 3 places (\d) (\d) (\d) (\d) results 0 0 0 0 hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  for (int i = 0; i < 4; ++i) places.insert(std::stoi(m[static_cast<std::size_t>(i + 1)]));
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  EXPECT_NE(out.find("phase event3"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

// The person turns to pushing (action 2 three times), steps beside the
// hippo and then walks up the course pushing, for a while; the computers'
// hippos end the race.
std::string WritePersonScript(const testsupport::TempDir& dir) {
  std::ostringstream script;
  script << "after event3\n60 TAB tap\n+4 TAB tap\n+4 TAB tap\n+4 RIGHT down\n+12 RIGHT up\n";
  for (int i = 0; i < 60; ++i)
    script << "+2 UP down\n+0 RIGHT down\n+8 UP up\n+0 RIGHT up\n+2 SPACE tap\n+14 SPACE tap\n";
  return WriteScript(dir, script.str());
}

class HippoAutoplayTest : public testsupport::AutoplayTest {
 protected:
  // Two runs alike; the first run's output.
  static std::string TwiceAlike(const std::string& args) {
    const std::string first = testsupport::RunAutoplayTwiceAlike(args);
    ExpectEventLine(first);
    return first;
  }
};

TEST_F(HippoAutoplayTest, FourComputerPlayersTwiceAlike) { TwiceAlike("--event 3 --seed 21 --max-frames 200000"); }

TEST_F(HippoAutoplayTest, OneScriptedPersonTwiceAlike) {
  testsupport::TempDir dir;
  const std::string path = WritePersonScript(dir);
  const std::string first = TwiceAlike("--event 3 --seed 5 --humans 1 --max-frames 200000 --script " + path);
  int status = 0;
  EXPECT_NE(first, RunAutoplay("--event 3 --seed 7 --humans 1 --max-frames 200000 --script " + path, &status));
}

TEST_F(HippoAutoplayTest, TheSplitScreenTwiceAlike) {
  // Left the person's runner, right the computer's of seat 1.
  testsupport::TempDir dir;
  TwiceAlike("--event 3 --seed 7 --mode 1 --humans 1 --max-frames 200000 --script " + WritePersonScript(dir));
}

}  // namespace
