// Ruduride Vuzeva through the headless driver: the real program from the
// main menu to the event's end, with four computer players, with one person
// playing from a script, and with two people at one keyboard on the split
// screen; the same seed gives the same lines every run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;
using testsupport::WriteScript;

struct EventLine {
  int place[4];
  int result[4];  // race seconds of a finisher, else 0
};

bool ParseEventLine(const std::string& out, EventLine* e) {
  const std::regex line(R"(event 5 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  if (!std::regex_search(out, m, line)) return false;
  for (int i = 0; i < 4; ++i) {
    e->place[i] = std::stoi(m[static_cast<std::size_t>(i + 1)]);
    e->result[i] = std::stoi(m[static_cast<std::size_t>(i + 5)]);
  }
  return true;
}

// The event line: four different places; a finisher (a result, race
// seconds) never ranks behind a swimmer that did not finish.
void ExpectEventLine(const std::string& out) {
  EventLine e;
  ASSERT_TRUE(ParseEventLine(out, &e)) << out;
  std::set<int> places;
  const int* place = e.place;
  const int* result = e.result;
  for (int i = 0; i < 4; ++i) {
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

class SwimmingAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(SwimmingAutoplayTest, FourComputerPlayersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 5 --seed 21");
  ExpectEventLine(first);
}

// Computer swimmers find their way: on each of ten courses three of the four
// finish, which is how the race ends.
TEST_F(SwimmingAutoplayTest, ThreeOfFourComputerSwimmersFinishOnTenCourses) {
  // The races run side by side, five at a time.
  struct Run {
    int status = 0;
    std::string out;
  };
  std::vector<std::future<Run>> runs;
  for (int seed = 1; seed <= 10; ++seed) {
    if (runs.size() >= 5) runs[runs.size() - 5].wait();
    runs.push_back(std::async(std::launch::async, [seed] {
      Run r;
      r.out = RunAutoplay("--event 5 --seed " + std::to_string(seed), &r.status);
      return r;
    }));
  }
  for (int seed = 1; seed <= 10; ++seed) {
    const auto [status, out] = runs[static_cast<std::size_t>(seed - 1)].get();
    ASSERT_EQ(status, 0) << out;
    EventLine e;
    ASSERT_TRUE(ParseEventLine(out, &e)) << out;
    int finishers = 0;
    for (const int r : e.result) finishers += r > 0;
    EXPECT_GE(finishers, 3) << "seed " << seed << ": " << out;
  }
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
  const std::string args = "--event 5 --seed 5 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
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
  const std::string args = "--event 5 --seed 8 --mode 1 --humans 2 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
