// Computer Throw through the headless driver: the real program from the main
// menu to the event's end, with four computer throwers and with one person
// playing from a script; the same seed gives the same lines every run.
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
using testsupport::WriteScript;

// Checks the event line: four different places, results by place.
void ExpectEventLine(const std::string& out) {
  const std::regex line(R"(event 1 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  for (int i = 1; i <= 4; ++i) places.insert(std::stoi(m[i]));
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int i = 5; i < 8; ++i) EXPECT_GE(std::stoi(m[i]), std::stoi(m[i + 1]));
  EXPECT_NE(out.find("phase event1"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

class ThrowAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(ThrowAutoplayTest, FourComputerThrowersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 1 --seed 11");
  ExpectEventLine(first);
}

TEST_F(ThrowAutoplayTest, OneScriptedPersonTwiceAlike) {
  // Every 250 frames: run for 70 frames, aim for 5, let go. The person's
  // turns catch a whole throw; presses during the computers' turns skip them.
  std::ostringstream script;
  script << "after event1\n";
  for (int i = 0; i < 40; ++i) {
    script << (i == 0 ? "40" : "+170") << " TAB down\n";
    script << "+70 SPACE down\n+5 SPACE up\n+0 TAB up\n";
  }
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str(), "person.txt");
  int status = 0;
  const std::string args = "--event 1 --seed 3 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  // Another seed, another game.
  const std::string other = RunAutoplay("--event 1 --seed 4 --humans 1 --script " + path, &status);
  EXPECT_NE(first, other);
}

}  // namespace
