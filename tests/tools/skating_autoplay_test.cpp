// Figure Skating through the headless driver: the real program from the
// main menu to the event's end, with four computer skaters, with one person
// playing from a script, and with two people at one keyboard in split
// views; the same seed gives the same lines every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;
using testsupport::WriteScript;

// Four different places, and a better place never with fewer points; the
// results (points) per seat.
std::array<int, 4> ExpectEventLine(const std::string& out) {
  const std::regex line(R"(event 6 places (\d) (\d) (\d) (\d) results (\d+) (\d+) (\d+) (\d+) hash [0-9a-f]{16})");
  std::smatch m;
  std::array<int, 4> results{};
  EXPECT_TRUE(std::regex_search(out, m, line)) << out;
  if (m.empty()) return results;
  std::array<int, 4> places{};
  std::set<int> distinct;
  for (int i = 0; i < 4; ++i) {
    places[static_cast<std::size_t>(i)] = std::stoi(m[static_cast<std::size_t>(i + 1)]);
    results[static_cast<std::size_t>(i)] = std::stoi(m[static_cast<std::size_t>(i + 5)]);
    distinct.insert(places[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(distinct, (std::set<int>{0, 1, 2, 3}));
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (places[static_cast<std::size_t>(a)] < places[static_cast<std::size_t>(b)]) {
        EXPECT_GE(results[static_cast<std::size_t>(a)], results[static_cast<std::size_t>(b)]);
      }
    }
  EXPECT_NE(out.find("phase event6"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
  return results;
}

// A person skating about: push off in a direction, pick the trick and do
// it, change direction, throw the weapon now and then.
std::string SkaterScript(const char* right, const char* down, const char* left, const char* up, const char* fire,
                         const char* select, int from) {
  std::ostringstream s;
  const char* directions[4] = {right, down, left, up};
  s << from << " " << select << " tap\n";  // attack -> trick
  for (int i = 0; i < 24; ++i) {
    const char* d = directions[i % 4];
    s << "+40 " << d << " down\n+60 " << d << " up\n";
    s << "+2 " << fire << " down\n+4 " << fire << " up\n";
    if (i % 6 == 5) s << "+2 " << select << " tap\n";
  }
  return s.str();
}

class SkatingAutoplayTest : public testsupport::AutoplayTest {};

TEST_F(SkatingAutoplayTest, FourComputerSkatersTwiceAlike) {
  const std::string first = RunAutoplayTwiceAlike("--event 6 --seed 11");
  const std::array<int, 4> points = ExpectEventLine(first);
  int scored = 0;
  for (const int p : points) scored += p > 0;
  EXPECT_GE(scored, 2) << first;
}

TEST_F(SkatingAutoplayTest, OneScriptedPersonTwiceAlike) {
  testsupport::TempDir dir;
  const std::string path = WriteScript(
      dir, "after event6\n" + SkaterScript("RIGHT", "DOWN", "LEFT", "UP", "SPACE", "TAB", 60), "person.txt");
  int status = 0;
  const std::string args = "--event 6 --seed 3 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
  const std::string other = RunAutoplay("--event 6 --seed 4 --humans 1 --script " + path, &status);
  EXPECT_NE(first, other);
}

TEST_F(SkatingAutoplayTest, TwoPeopleAtOneKeyboardInSplitViewsTwiceAlike) {
  // Both players' keys (the two key sets), at absolute frames in order.
  std::vector<std::pair<int, std::string>> keys = {{60, "TAB tap"}, {80, "N tap"}};
  const char* a[4] = {"RIGHT", "DOWN", "LEFT", "UP"};
  const char* b[4] = {"D", "S", "A", "W"};
  for (int i = 0; i < 20; ++i) {
    for (const auto& [at, dir, fire] :
         {std::tuple{60 + 107 * (i + 1), a[i % 4], "SPACE"}, std::tuple{80 + 107 * (i + 1), b[i % 4], "M"}}) {
      keys.push_back({at, std::string(dir) + " down"});
      keys.push_back({at + 60, std::string(dir) + " up"});
      keys.push_back({at + 62, std::string(fire) + " down"});
      keys.push_back({at + 66, std::string(fire) + " up"});
    }
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  testsupport::TempDir dir;
  const std::string both = dir.File("both.txt");
  {
    std::ofstream out(both);
    out << "after event6\n";
    for (const auto& [at, what] : keys) out << at << " " << what << "\n";
  }
  const std::string args = "--event 6 --mode 1 --seed 8 --humans 2 --script " + both;
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

}  // namespace
