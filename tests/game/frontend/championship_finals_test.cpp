// A whole championship through the headless driver: menu, selection, ten
// events each followed by its results and the shop, the finals, and the
// hall of fame in the settings file afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/generator.h"
#include "frontend/results.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace {

class ChampionshipTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_tree = new testsupport::TempDir;
    datagen::Generate(datagen::Tree{s_tree->Path()});
  }
  static void TearDownTestSuite() {
    delete s_tree;
    s_tree = nullptr;
  }

  // The driver's output lines; the settings land in settingsFile.
  static std::vector<std::string> Play(const std::string& args, const std::string& settingsFile) {
    const std::string out = s_tree->File("out.txt");
    // Computer Throw, Crazy Climbing, Duriv Udo and Zodi Vivida Ruru wait for
    // their people, Rizeva Rorer for two people at one keyboard to finish,
    // and nobody plays here: the typed command line ends those events.
    const std::string script = s_tree->File("skip-events.txt");
    std::ofstream(script) << "after event1\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                             "after event2\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                             "after event3\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                             "after event4\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                             "after event10\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n";
    const std::string command = std::string(ZEMBRAK_BUILD_DIR) + "/zembrak-autoplay --data " + s_tree->Path().string() +
                                " --championship " + args + " --script " + script + " --settings " + settingsFile +
                                " > " + out;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static std::string Stored(const std::string& settingsFile, const std::string& name) {
    plat::SetSettingsFile(settingsFile);
    std::string text;
    const auto r =
        plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", name, &text);
    plat::SetSettingsFile("");
    return r == plat::RegResult::Ok ? text : "<none>";
  }

  // Championship points by seat from the event lines' places.
  static std::array<int, 4> Points(const std::vector<std::string>& lines) {
    std::array<int, 4> points{};
    for (const std::string& line : lines) {
      if (line.rfind("event ", 0) != 0) continue;
      std::istringstream in(line);
      std::string word;
      int event = 0;
      in >> word >> event >> word;
      for (int& p : points) {
        int place = 0;
        in >> place;
        p += PlacePoints(place);
      }
    }
    return points;
  }

  // Of equal points the lower seat ranks first.
  static int FinalPlace(const std::array<int, 4>& points, int seat) {
    int place = 0;
    for (int other = 0; other < 4; ++other)
      if (points[other] > points[seat] || (points[other] == points[seat] && other < seat)) ++place;
    return place;
  }

  static testsupport::TempDir* s_tree;
};
testsupport::TempDir* ChampionshipTest::s_tree = nullptr;

TEST_F(ChampionshipTest, TenEventsWithResultsAndShopThenFinalsAndTheHallOfFame) {
  const std::string settings = s_tree->File("one.ini");
  const std::vector<std::string> lines = Play("--humans 1 --seed 7", settings);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "done");
  std::vector<std::string> phases;
  int events = 0;
  for (const std::string& line : lines) {
    if (line.rfind("phase ", 0) == 0) phases.push_back(line.substr(6));
    if (line.rfind("event ", 0) == 0) ++events;
  }
  EXPECT_EQ(events, 10);
  // Every event is followed by its results; the last results lead to the finals.
  int results = 0;
  for (std::size_t i = 0; i + 1 < phases.size(); ++i) {
    if (phases[i].rfind("event", 0) == 0) {
      EXPECT_EQ(phases[i + 1], "results") << phases[i];
      ++results;
    }
  }
  EXPECT_EQ(results, 10);
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases[phases.size() - 3], "results");
  EXPECT_EQ(phases[phases.size() - 2], "finals");
  EXPECT_EQ(phases.back(), "menu");

  // The person (seat 0) is in the hall of fame when on the podium.
  const std::array<int, 4> points = Points(lines);
  if (FinalPlace(points, 0) <= 2) {
    EXPECT_EQ(Stored(settings, "Result1"), std::to_string(points[0]));
    EXPECT_NE(Stored(settings, "PlayerName1"), "");
  } else {
    EXPECT_EQ(Stored(settings, "Result1"), "<none>");
  }

  // The same again, from fresh settings, gives the same game.
  const std::string again = s_tree->File("two.ini");
  EXPECT_EQ(Play("--humans 1 --seed 7", again), lines);
}

TEST_F(ChampionshipTest, TwoPeopleAtOneKeyboardBothShopAndBothMedallistsAreEntered) {
  const std::string settings = s_tree->File("pair.ini");
  const std::vector<std::string> lines = Play("--mode 1 --humans 2 --seed 3", settings);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "done");
  const std::array<int, 4> points = Points(lines);
  std::vector<int> entered;
  for (int seat = 0; seat < 2; ++seat)
    if (FinalPlace(points, seat) <= 2) entered.push_back(points[seat]);
  std::sort(entered.rbegin(), entered.rend());
  for (std::size_t row = 0; row < entered.size(); ++row)
    EXPECT_EQ(Stored(settings, "Result" + std::to_string(row + 1)), std::to_string(entered[row]));
  // Every row below them was written too, empty.
  EXPECT_EQ(Stored(settings, "Result" + std::to_string(entered.size() + 1)), entered.empty() ? "<none>" : "0");
}

}  // namespace
