// An event without a file it cannot do without: the driver plays it on a
// copy of the generated tree that lacks the file. The event ends before its
// first frame as a quit does: nobody is placed, no results screen awards
// anything, the player is told which file is missing, and the game goes on
// at the main menu. In a network game the machine without the file leaves,
// and the others play the event without it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/autoplay.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::AutoplayData;
using testsupport::AutoplayDriver;
using testsupport::RunAutoplayOn;

struct MissingFile {
  int event;
  const char* file;  // below the tree
  int mode;
};

// Seat 0 takes DEDIR, at the front of the selection's carousel; seed 1 (the
// driver's) gives the maze layout 2.
// clang-format off
const MissingFile kCases[] = {
    {1, "data/comp/comp.mbm", 0},     {2, "data/climb/obj8n7.mbm", 0}, {3, "data/hippo/hippo3.mbm", 0},
    {4, "data/dog/pit2.mbm", 0},      {5, "data/swim/Tiles8.mbm", 0},  {6, "data/skate/gcskt8.mbm", 0},
    {7, "data/maze/final2.rce", 0},   {7, "data/maze/monster.mbm", 1}, {8, "data/boxing/tiles.mbm", 0},
    {9, "data/jc/objects.mbm", 0},    {10, "data/rd/sl.x", 0},
};
// clang-format on

// The generated tree, hard-linked (copied where links cannot be made), without missing.
fs::path TreeWithout(const testsupport::TempDir& dir, const fs::path& missing) {
  const fs::path tree = dir.Path() / "tree";
  std::error_code ec;
  fs::copy(AutoplayData(), tree, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
  if (ec) {
    fs::remove_all(tree);
    fs::copy(AutoplayData(), tree, fs::copy_options::recursive);
  }
  EXPECT_TRUE(fs::remove(tree / missing)) << missing;
  return tree;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Without the loaders' traces of the files they could not read.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Message:", 0) != 0) out.push_back(line);
  return out;
}

std::string Refusal(const fs::path& tree, const MissingFile& c) {
  return "Zembrak: The event cannot be played: " + (tree / c.file).string() + " is missing or damaged.";
}

void PrintTo(const MissingFile& c, std::ostream* out) { *out << "event " << c.event << " without " << c.file; }

class MissingFileTest : public testsupport::AutoplayTest, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(MissingFileTest, TheEventIsRefusedNothingIsAwardedAndTheGameGoesOn) {
  const MissingFile& c = GetParam();
  testsupport::TempDir dir;
  const fs::path tree = TreeWithout(dir, c.file);
  int status = 0;
  const std::string out =
      RunAutoplayOn(tree, "--event " + std::to_string(c.event) + " --mode " + std::to_string(c.mode), &status);
  EXPECT_EQ(status, 0) << out;
  std::vector<std::string> lines = Lines(out);
  ASSERT_GE(lines.size(), 5u) << out;
  const std::string event = std::to_string(c.event);
  const std::string placed = "event " + event + " places -1 -1 -1 -1 results 0 0 0 0 hash ";
  lines.end()[-4].resize(std::min(lines.end()[-4].size(), placed.size()));
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  const std::vector<std::string> expected = {"phase event" + event, placed, Refusal(tree, c), "phase menu", "done"};
  EXPECT_EQ(tail, expected) << out;
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, MissingFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MissingFile>& p) {
                           return "Event" + std::to_string(p.param.event) + (p.param.mode == 1 ? "SplitScreen" : "");
                         });

std::vector<std::string> EventLines(const testsupport::Process& p) {
  std::vector<std::string> out;
  for (const std::string& line : p.Lines())
    if (line.rfind("event ", 0) == 0) out.push_back(line);
  return out;
}

// The joining machine lacks the building of Crazy Climbing: it leaves the
// game at once, and the host, not kept waiting, plays the event with the
// computer in the seat that was the joiner's.
class MissingFileNetworkTest : public testsupport::AutoplayTest {};

TEST_F(MissingFileNetworkTest, AMachineWithoutTheFileLeavesAndTheOtherPlaysTheEvent) {
  using namespace std::chrono_literals;
  testsupport::TempDir dir;
  const fs::path tree = TreeWithout(dir, "data/climb/obj8n7.mbm");
  const int port = testsupport::FreeUdpPort();
  std::vector<std::unique_ptr<testsupport::Process>> machines;
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> argv = {AutoplayDriver().string(),
                                     "--data",
                                     (k == 0 ? AutoplayData() : tree).string(),
                                     "--mode",
                                     "2",
                                     "--event",
                                     "2",
                                     "--settings",
                                     dir.File("settings" + std::to_string(k) + ".ini")};
    if (k == 0) {
      argv.insert(argv.end(), {"--host", std::to_string(port), "--players", "2"});
    } else {
      argv.insert(argv.end(), {"--join", "127.0.0.1:" + std::to_string(port)});
    }
    machines.push_back(std::make_unique<testsupport::Process>(argv));
  }
  for (auto& m : machines) EXPECT_EQ(m->Finish(60s), 0);
  const std::vector<std::string> host = EventLines(*machines[0]), joiner = EventLines(*machines[1]);
  ASSERT_EQ(host.size(), 1u);
  std::istringstream placed(host[0]);
  std::string word;
  placed >> word >> word >> word;  // event 2 places
  for (int seat = 0; seat < 4; ++seat) {
    int place = -1;
    placed >> place;
    EXPECT_TRUE(place >= 0 && place <= 3) << host[0];
  }
  ASSERT_EQ(joiner.size(), 1u);
  EXPECT_EQ(joiner[0].rfind("event 2 places -1 -1 -1 -1 results 0 0 0 0 ", 0), 0u) << joiner[0];
  const auto& hostLines = machines[0]->Lines();
  const auto& joinerLines = machines[1]->Lines();
  EXPECT_EQ(std::vector<std::string>(hostLines.end() - 3, hostLines.end()),
            (std::vector<std::string>{"phase results", "phase menu", "done"}));
  EXPECT_EQ(std::vector<std::string>(joinerLines.end() - 2, joinerLines.end()),
            (std::vector<std::string>{"phase menu", "done"}));
}

}  // namespace
