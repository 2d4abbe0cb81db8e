// zembrak-autoplay in network games: separate processes on this machine's
// loopback, one hosting and the others joining through the real menu pages
// and selection, play the same game and print the same event lines.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/generator.h"
#include "support/autoplay.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;

const std::filesystem::path& DataTree() {
  static testsupport::TempDir* dir = [] {
    auto* d = new testsupport::TempDir;
    datagen::Generate(datagen::Tree{d->Path()});
    return d;
  }();
  return dir->Path();
}


std::unique_ptr<Process> Start(const std::string& arguments) {
  std::vector<std::string> argv = {std::string(ZEMBRAK_BUILD_DIR) + "/zembrak-autoplay", "--data", DataTree().string()};
  std::string word;
  for (const char c : arguments + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      argv.push_back(word);
      word.clear();
    }
  }
  return std::make_unique<Process>(argv);
}

// One host and joiners, all started at once, each with its own seed and a
// settings file the test removes (a killed run cannot remove its own).
struct Game {
  Game(int machines, const std::string& common, int keepAliveMs = 0) : port(testsupport::FreeUdpPort()) {
    const std::string keepAlive = keepAliveMs ? " --keep-alive " + std::to_string(keepAliveMs) : "";
    for (int k = 0; k < machines; ++k) {
      const std::string settings = " --settings " + dir.File("settings" + std::to_string(k) + ".ini");
      const std::string role = k == 0 ? "--host " + std::to_string(port) + " --players " + std::to_string(machines)
                                      : "--join 127.0.0.1:" + std::to_string(port);
      all.push_back(Start("--mode 2 " + role + " --seed " + std::to_string(3 + 10 * k) + " " + common + keepAlive +
                          settings));
    }
  }
  testsupport::TempDir dir;
  int port;
  std::vector<std::unique_ptr<Process>> all;
};

std::vector<std::string> EventLines(const Process& p) {
  std::vector<std::string> out;
  for (const std::string& line : p.Lines())
    if (line.rfind("event ", 0) == 0) out.push_back(line);
  return out;
}

// Computer Throw: the computer plays every seat, the machines agree on its
// phases through the state bytes of their input frames.
TEST(AutoplayNetwork, TwoMachinesPlayTheSameEvent) {
  Game game(2, "--event 1");
  for (auto& p : game.all) EXPECT_EQ(p->Finish(180s), 0);
  const std::vector<std::string> host = EventLines(*game.all[0]);
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].rfind("event 1 places ", 0), 0u);
  // The joiner took the host's seed, not its own.
  EXPECT_EQ(EventLines(*game.all[1]), host);
  const std::vector<std::string> expected = {"phase intro1", "phase intro2", "phase menu", "phase select",
                                             "phase event1", host[0],        "phase results", "phase menu",
                                             "done"};
  EXPECT_EQ(game.all[0]->Lines(), expected);
  EXPECT_EQ(game.all[1]->Lines(), expected);
}

TEST(AutoplayNetwork, FourMachinesPlayAChampionshipAlike) {
  Game game(4, "--championship");
  for (auto& p : game.all) EXPECT_EQ(p->Finish(400s), 0);
  const std::vector<std::string> host = EventLines(*game.all[0]);
  EXPECT_EQ(host.size(), 10u);
  for (std::size_t k = 1; k < game.all.size(); ++k) EXPECT_EQ(EventLines(*game.all[k]), host) << k;
}

// Killed during the first event, the machine goes silent: the others ask
// for its frame again (three times, about two seconds apart), show that it
// does not answer, and once the session's keep-alive has taken it out, its
// seat is the computer's on both of them from the same frame on.
TEST(AutoplayNetwork, AMachineThatDiesMidEventIsGivenUpAndTheOthersGoOnAlike) {
  Game game(3, "--championship", 8000);
  Process& victim = *game.all[2];
  ASSERT_TRUE(victim.WaitForLine("phase event1", 120s));
  std::this_thread::sleep_for(1s);
  victim.Kill();
  for (int k = 0; k < 2; ++k) EXPECT_EQ(game.all[static_cast<std::size_t>(k)]->Finish(400s), 0) << k;
  const std::vector<std::string> host = EventLines(*game.all[0]);
  EXPECT_EQ(host.size(), 10u);
  EXPECT_EQ(EventLines(*game.all[1]), host);
}

TEST(AutoplayNetwork, NetworkOptionsAreChecked) {
  for (const char* bad : {"--mode 2 --event 2", "--mode 2 --host 1 --join 127.0.0.1:2 --event 2",
                                 "--host 5000 --event 2", "--mode 2 --join 127.0.0.1:5000 --players 2 --event 2",
                                 "--mode 2 --join 127.0.0.1 --event 2", "--mode 2 --host 0 --event 2",
                                 "--mode 2 --host 5000 --players 1 --event 2", "--mode 3 --event 2"}) {
    auto p = Start(bad);
    EXPECT_EQ(p->Finish(30s), 2) << bad;
  }
}

}  // namespace
