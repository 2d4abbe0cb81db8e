// Rodudir Avovo through the headless driver: the real program from the main
// menu to the event's end, with four computer players, with one person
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

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;
using testsupport::WriteScript;

// The event line: four different places, and a better place never has a
// smaller result (javelins caught).
void ExpectEventLine(const std::string& out) {
  const std::regex line(R"(event 9 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  int place[4], result[4];
  for (int i = 0; i < 4; ++i) {
    place[i] = std::stoi(m[static_cast<std::size_t>(i + 1)]);
    result[i] = std::stoi(m[static_cast<std::size_t>(i + 5)]);
    places.insert(place[i]);
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      if (place[a] < place[b]) {
        EXPECT_GE(result[a], result[b]) << out;
      }
  EXPECT_NE(out.find("phase event9"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

class JavelinAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(JavelinAutoplayTest, FourComputerPlayersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 9 --seed 21");
  ExpectEventLine(first);
}

TEST_F(JavelinAutoplayTest, OneScriptedPersonTwiceAlike) {
  // Round and round the arena, punching, switching hands and throwing.
  std::ostringstream script;
  script << "after event9\n";
  const char* ways[] = {"RIGHT", "DOWN", "LEFT", "UP"};
  for (int i = 0; i < 60; ++i) {
    const char* way = ways[i % 4];
    script << (i == 0 ? "60" : "+10") << " " << way << " down\n";
    script << "+30 SPACE tap\n+15 " << way << " up\n";
    if (i % 3 == 0) script << "+2 TAB tap\n";
  }
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  int status = 0;
  const std::string args = "--event 9 --seed 5 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  const std::string other = RunAutoplay("--event 9 --seed 6 --humans 1 --script " + path, &status);
  EXPECT_NE(first, other);
}

TEST_F(JavelinAutoplayTest, TwoPeopleOnTheSplitScreenTwiceAlike) {
  // Player 1 on the arrows and space, player 2 on W A S D and M.
  std::ostringstream script;
  script << "after event9\n";
  for (int i = 0; i < 50; ++i) {
    script << (i == 0 ? "60" : "+10") << " " << (i % 2 ? "LEFT" : "DOWN") << " down\n";
    script << "+0 " << (i % 2 ? "D" : "S") << " down\n";
    script << "+25 SPACE tap\n+0 M tap\n";
    script << "+20 " << (i % 2 ? "LEFT" : "DOWN") << " up\n+0 " << (i % 2 ? "D" : "S") << " up\n";
  }
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  const std::string args = "--event 9 --seed 8 --mode 1 --humans 2 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
