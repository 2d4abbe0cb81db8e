// Zodi Vivida Ruru through the headless driver: the real program from the
// main menu to the event's end, with four computer jumpers and with one
// person playing from a script; the same seed gives the same lines every run.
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
  const std::regex line(R"(event 4 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, line)) << out;
  std::set<int> places;
  for (int i = 1; i <= 4; ++i) places.insert(std::stoi(m[i]));
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  for (int i = 5; i < 8; ++i) EXPECT_GE(std::stoi(m[i]), std::stoi(m[i + 1]));
  EXPECT_NE(out.find("phase event4"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

// Every 250 frames the person runs for 80 frames (TAB), swings the meter for
// 5 (SPACE) and lets go: each of the person's turns catches a run-up, a hop
// and a roll into the first pit, and the presses during the computers'
// turns skip them.
std::string PersonScript() {
  std::ostringstream script;
  script << "after event4\n";
  for (int i = 0; i < 24; ++i)
    script << (i == 0 ? "40" : "+170") << " TAB down\n+80 SPACE down\n+5 SPACE up\n+0 TAB up\n";
  return script.str();
}

class DoggieAutoplayTest : public testsupport::AutoplayTest {
 protected:
  testsupport::TempDir m_dir;
};

TEST_F(DoggieAutoplayTest, FourComputerJumpersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 4 --seed 11");
  ExpectEventLine(first);
}

TEST_F(DoggieAutoplayTest, OneScriptedPersonTwiceAlike) {
  const std::string path = WriteScript(m_dir, PersonScript(), "person.txt");
  int status = 0;
  const std::string args = "--event 4 --seed 3 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  // Another seed, another game.
  const std::string other = RunAutoplay("--event 4 --seed 4 --humans 1 --script " + path, &status);
  EXPECT_NE(first, other);
}

// Practice is always played alone, so two people at one keyboard meet the
// event in a championship: Computer Throw, Crazy Climbing and Duriv Udo are ended by the typed
// command, then player 1 (TAB, SPACE) and player 2 (N, M) each run, swing the
// meter and let go in their own turns. Their jumpers have no other driver, so the event
// ends only when both played all their turns.
TEST_F(DoggieAutoplayTest, TwoPeopleAtOneKeyboardTakeTheirTurnsTwiceAlike) {
  std::ostringstream script;
  script << "after event1\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
         << "after event2\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
         << "after event3\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\nafter event4\n";
  for (int i = 0; i < 30; ++i)
    script << (i == 0 ? "40" : "+170") << " TAB down\n+0 N down\n+120 SPACE down\n+0 M down\n"
           << "+4 SPACE up\n+0 M up\n+0 TAB up\n+0 N up\n";
  // Rizeva Rorer waits for both people to finish: the typed command ends it.
  script << "after event10\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n";
  const std::string path = WriteScript(m_dir, script.str(), "two.txt");
  const std::string args = "--championship --seed 7 --mode 1 --humans 2 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
