// Rizeva Rorer through the headless driver: the real program from the main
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
using testsupport::RunAutoplayTwiceAlike;
using testsupport::WriteScript;

// The event line: four different places; a racer with a time (a finisher)
// is never placed behind one without.
void ExpectEventLine(const std::string& out, bool someoneFinished = true) {
  const std::regex line(R"(event 10 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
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
  bool any = false;
  for (int a = 0; a < 4; ++a) {
    any = any || result[a] > 0;
    for (int b = 0; b < 4; ++b)
      if (result[a] > 0 && result[b] == 0) {
        EXPECT_LT(place[a], place[b]) << out;
      }
  }
  if (someoneFinished) {
    EXPECT_TRUE(any) << out;
  }
  EXPECT_NE(out.find("phase event10"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
}

class DerbyAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(DerbyAutoplayTest, FourComputerPlayersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 10 --seed 21");
  ExpectEventLine(first);
}

TEST_F(DerbyAutoplayTest, OneScriptedPersonTwiceAlike) {
  // Pushing all the way, steering now and then, punching, and switching to
  // the weapon and the pill and using them; the keys are let go before the
  // computer players finish.
  std::ostringstream script;
  script << "after event10\n60 UP down\n";
  for (int i = 0; i < 18; ++i) {
    script << "+25 " << (i % 3 ? "LEFT" : "RIGHT") << " down\n+4 " << (i % 3 ? "LEFT" : "RIGHT") << " up\n";
    script << "+20 SPACE tap\n";
    if (i % 4 == 0) script << "+2 TAB tap\n+3 SPACE tap\n";
  }
  script << "+2 UP up\n";
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  int status = 0;
  const std::string args = "--event 10 --seed 5 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  const std::string other = RunAutoplay("--event 10 --seed 6 --humans 1 --script " + path, &status);
  EXPECT_NE(first, other);
}

TEST_F(DerbyAutoplayTest, SplitScreenTwiceAlike) {
  // Play mode 1 draws two views: the person of seat 0 on the left, the
  // computer player of seat 1 on the right; the race ends when three
  // computer players are through.
  std::ostringstream script;
  script << "after event10\n60 UP down\n";
  for (int i = 0; i < 8; ++i)
    script << "+20 " << (i % 2 ? "LEFT" : "RIGHT") << " down\n+4 " << (i % 2 ? "LEFT" : "RIGHT")
           << " up\n+10 SPACE tap\n";
  script << "+1 UP up\n";
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, script.str());
  const std::string args = "--event 10 --seed 8 --mode 1 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
