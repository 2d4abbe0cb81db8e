// Zuzezuda Duvedarove through the headless driver: the real program from the
// main menu to the event's end, with four computer fighters, with one person
// playing from a script, and with two people at one keyboard in split views;
// the same seed gives the same lines every run; and two machines of a
// network game fight the same fight.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AutoplayData;
using testsupport::AutoplayDriver;
using testsupport::RunAutoplay;
using testsupport::RunAutoplayTwiceAlike;
using testsupport::WriteScript;

// Four different places; the results (points) fall with the places.
std::array<int, 4> ExpectEventLine(const std::string& out, std::array<int, 4>* placesOut = nullptr) {
  const std::regex line(
      R"(event 8 places (\d) (\d) (\d) (\d) results (-?\d+) (-?\d+) (-?\d+) (-?\d+) hash [0-9a-f]{16})");
  std::smatch m;
  std::array<int, 4> results{};
  EXPECT_TRUE(std::regex_search(out, m, line)) << out;
  if (m.empty()) return results;
  std::set<int> places;
  std::array<int, 4> place{};
  for (int i = 0; i < 4; ++i) {
    place[static_cast<std::size_t>(i)] = std::stoi(m[i + 1]);
    results[static_cast<std::size_t>(i)] = std::stoi(m[i + 5]);
    places.insert(place[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  if (placesOut) *placesOut = place;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (place[static_cast<std::size_t>(i)] < place[static_cast<std::size_t>(j)]) {
        EXPECT_GE(results[static_cast<std::size_t>(i)], results[static_cast<std::size_t>(j)]) << out;
      }
  EXPECT_NE(out.find("phase event8"), std::string::npos);
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
  return results;
}

class KickboxingAutoplayTest : public testsupport::AutoplayTest {};

// Nobody watches, so the fight goes on until three fighters are out or the
// time has run down: points are scored, and the places follow the fight,
// not the seats.
TEST_F(KickboxingAutoplayTest, FourComputerFightersFightItOutTwiceAlike) {
  int status = 0;
  bool seatOrderOnly = true;
  for (const int seed : {1, 2, 3}) {
    const std::string out = RunAutoplay("--event 8 --seed " + std::to_string(seed), &status);
    ASSERT_EQ(status, 0) << out;
    std::array<int, 4> places{};
    EXPECT_NE(ExpectEventLine(out, &places), (std::array<int, 4>{0, 0, 0, 0})) << out;
    seatOrderOnly = seatOrderOnly && places == std::array<int, 4>{0, 1, 2, 3};
    if (seed == 1) {
      EXPECT_EQ(RunAutoplay("--event 8 --seed 1", &status), out);
      EXPECT_EQ(status, 0);
    }
  }
  EXPECT_FALSE(seatOrderOnly);
}

// The person walks towards the middle, punches, throws, swallows a pill and
// steps about; the script ends well before the event can, so that no key
// reaches the screens after it.
std::string PersonScript() {
  return "after event8\n30 SPACE tap\n"
         "+40 RIGHT down\n+25 RIGHT up\n"
         "+1 SPACE down\n+40 SPACE up\n"
         "+1 TAB tap\n+2 SPACE tap\n+15 TAB tap\n+2 SPACE tap\n+2 TAB tap\n"
         "+1 UP down\n+0 LEFT down\n+15 LEFT up\n+0 UP up\n+1 SPACE down\n+20 SPACE up\n";
}

TEST_F(KickboxingAutoplayTest, OneScriptedPersonTwiceAlike) {
  testsupport::TempDir dir;
  const std::string path = WriteScript(dir, PersonScript(), "person.txt");
  int status = 0;
  const std::string args = "--event 8 --seed 3 --humans 1 --script " + path;
  const std::string first = RunAutoplayTwiceAlike(args);
  const std::array<int, 4> results = ExpectEventLine(first);
  EXPECT_NE(results, (std::array<int, 4>{0, 0, 0, 0})) << first;
  const std::string other = RunAutoplay("--event 8 --seed 4 --humans 1 --script " + path, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(first, other);
}

TEST_F(KickboxingAutoplayTest, TwoPeopleInSplitViewsTwiceAlike) {
  const std::string args = "--event 8 --mode 1 --seed 21 --humans 2";
  const std::string first = RunAutoplayTwiceAlike(args);
  ExpectEventLine(first);
}

std::string Output(const testsupport::Process& p) {
  std::string out;
  for (const std::string& line : p.Lines()) out += line + "\n";
  return out;
}

// Each machine ends the fight by its own end tests, and the first to end
// must not cut the other's last frame short: both print the same line,
// hash included.
TEST_F(KickboxingAutoplayTest, TwoMachinesFightTheSameFight) {
  using namespace std::chrono_literals;
  testsupport::TempDir dir;
  const int port = testsupport::FreeUdpPort();
  std::vector<std::unique_ptr<testsupport::Process>> machines;
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> argv = {AutoplayDriver().string(),
                                     "--data",
                                     AutoplayData().string(),
                                     "--mode",
                                     "2",
                                     "--event",
                                     "8",
                                     "--humans",
                                     "1",
                                     "--seed",
                                     std::to_string(9 + k),
                                     "--settings",
                                     dir.File("settings" + std::to_string(k) + ".ini")};
    if (k == 0) {
      argv.insert(argv.end(), {"--host", std::to_string(port), "--players", "2"});
    } else {
      argv.insert(argv.end(), {"--join", "127.0.0.1:" + std::to_string(port)});
    }
    machines.push_back(std::make_unique<testsupport::Process>(argv));
  }
  for (auto& m : machines) EXPECT_EQ(m->Finish(300s), 0);
  const std::string host = Output(*machines[0]);
  ExpectEventLine(host);
  EXPECT_EQ(Output(*machines[1]), host);
}

}  // namespace
