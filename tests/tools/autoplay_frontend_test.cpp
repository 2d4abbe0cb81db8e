// zembrak-autoplay through the real front end: its key scripts get through
// the main menu and the selection to the events, for a championship alone
// or for two at one keyboard and for practice, and the same arguments print
// the same lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/autoplay.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path& DataTree() { return testsupport::AutoplayData(); }

struct AutoplayRun {
  int status = -1;
  std::vector<std::string> lines;
};

AutoplayRun Autoplay(const std::string& arguments) {
  const std::string command = std::string(ZEMBRAK_BUILD_DIR) + "/zembrak-autoplay --data '" + DataTree().string() +
                              "' " + arguments + " 2>/dev/null";
  AutoplayRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  run.status = ::pclose(pipe);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

// The phase lines only, in order.
std::vector<std::string> Phases(const AutoplayRun& run) {
  std::vector<std::string> phases;
  for (const std::string& line : run.lines)
    if (line.rfind("phase ", 0) == 0) phases.push_back(line.substr(6));
  return phases;
}

std::vector<std::string> ChampionshipPhases() {
  std::vector<std::string> p = {"intro1", "intro2", "menu", "select", "video"};
  for (int e = 1; e <= 10; ++e) {
    p.push_back("event" + std::to_string(e));
    p.push_back("results");
    if (e < 10) p.push_back("video");
  }
  p.push_back("finals");
  p.push_back("menu");
  return p;
}

TEST(Autoplay, AChampionshipAloneGoesThroughTheMenuAndTheSelection) {
  const AutoplayRun run = Autoplay("--championship --seed 5");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(Phases(run), ChampionshipPhases());
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "done");
  const AutoplayRun again = Autoplay("--championship --seed 5");
  EXPECT_EQ(again.lines, run.lines);
}

TEST(Autoplay, AChampionshipForTwoAtOneKeyboard) {
  // Computer Throw, Crazy Climbing, Duriv Udo and Zodi Vivida Ruru wait for
  // their people, Rizeva Rorer for both people to finish, and nobody plays
  // here: the typed command line ends those events.
  testsupport::TempDir dir;
  const std::string script = dir.File("skip-events.txt");
  std::ofstream(script) << "after event1\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                           "after event2\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                           "after event3\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                           "after event4\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n"
                           "after event10\n60 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n";
  const AutoplayRun run = Autoplay("--championship --mode 1 --humans 2 --script '" + script + "'");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(Phases(run), ChampionshipPhases());
}

TEST(Autoplay, PracticeOfTheChosenEvent) {
  for (const int event : {1, 6, 10}) {
    const AutoplayRun run = Autoplay("--event " + std::to_string(event));
    ASSERT_EQ(run.status, 0) << event;
    const std::vector<std::string> expected = {"intro1",  "intro2", "menu", "select", "event" + std::to_string(event),
                                               "results", "menu"};
    EXPECT_EQ(Phases(run), expected) << event;
  }
}

}  // namespace
