// The headless driver, run as a program on a generated data tree.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/generator.h"
#include "support/temp_dir.h"

namespace {

// The code stays -1 unless the program ran and exited by itself, so a failed start or a death by
// signal matches no exit code expected below. The text is kept both whole, for comparing runs, and
// split, for looking at single lines.
struct RunResult {
  int code = -1;
  std::string out;
  std::vector<std::string> lines;
};

// The tree is made on the first call and shared by the later ones, so a test that leaves files in
// it changes what other tests see. The directory has to be declared before the flag, whose
// initialiser writes into it.
const std::filesystem::path& DataTree() {
  static testsupport::TempDir dir;
  static const bool made = [] {
    datagen::Generate(datagen::Tree{dir.Path()});
    return true;
  }();
  (void)made;
  return dir.Path();
}

// The arguments go to the shell as they are, so a path inside them needs its own quotes. Standard
// error is merged into the output, which lets tests look for error messages in the same text.
RunResult Autoplay(const std::string& args) {
  const std::string command =
      std::string(ZEMBRAK_BUILD_DIR) + "/zembrak-autoplay --data '" + DataTree().string() + "' " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  // pclose waits for the program and returns a wait status, not an exit code, hence the macros on
  // the next line. The pipe is read to its end first, so the program cannot block on a full pipe
  // while this waits.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(r.out);
  // A blank line in the middle is kept as an empty string, but the newline that ends the output
  // adds no extra entry.
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  return r;
}

// Searching backwards from position 0 can match only at the start of the line, so "event " does
// not count "phase event1". Each comparison adds 0 or 1.
int Count(const RunResult& r, const std::string& prefix) {
  int n = 0;
  for (const auto& line : r.lines) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(Autoplay, AChampionshipRunsToDoneTheSameEveryTime) {
  const RunResult first = Autoplay("--championship");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines.front(), "phase intro1");
  EXPECT_EQ(first.lines.back(), "done");
  EXPECT_EQ(Count(first, "event "), 10);
  EXPECT_EQ(Count(first, "phase event"), 10);
  EXPECT_EQ(Count(first, "phase finals"), 1);
  // The word after the number matters: "event 1 places " does not match the line of event 10,
  // which "event 1" alone would.
  for (int e = 1; e <= 10; ++e) EXPECT_EQ(Count(first, "event " + std::to_string(e) + " places "), 1) << e;
  const RunResult second = Autoplay("--championship");
  EXPECT_EQ(second.out, first.out);
}

TEST(Autoplay, OptionsChangeTheRunAndAreStillRepeatable) {
  // Zodi Vivida Ruru waits for its person, and nobody plays here: the typed
  // command line ends the event. (Practice is always played alone, so a
  // second person's keys would only spill into the event.)
  testsupport::TempDir dir;
  const std::string script = dir.File("skip.txt");
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the driver opens it. A number with a plus counts from the line before it.
  std::ofstream(script) << "after event4\n200 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n";
  const std::string skip = " --script '" + script + "'";
  const RunResult practice = Autoplay("--event 4 --seed 99 --humans 1" + skip);
  ASSERT_EQ(practice.code, 0) << practice.out;
  const std::vector<std::string> expected = {"phase intro1",  "phase intro2", "phase menu",
                                             "phase select",  "phase event4", "",
                                             "phase results", "phase menu",   "done"};
  // The size is asserted before index 5 is read, since a shorter output would make that access
  // invalid.
  ASSERT_EQ(practice.lines.size(), expected.size()) << practice.out;
  EXPECT_EQ(practice.lines[5].rfind("event 4 places ", 0), 0u);
  EXPECT_EQ(Autoplay("--event 4 --seed 99 --humans 1" + skip).out, practice.out);
  // The seed reaches the state hash.
  const RunResult other = Autoplay("--event 4 --seed 100 --humans 1" + skip);
  ASSERT_EQ(other.code, 0);
  EXPECT_NE(other.lines[5], practice.lines[5]);
}

TEST(Autoplay, BadArgumentsAndAnExhaustedFrameBudgetFailWithAReason) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  // Refused arguments end with code 2, and a frame budget that runs out ends with code 3. The
  // message may stand anywhere in the output.
  for (const Case c :
       {Case{"", 2, "give one of --event N and --championship"},
        Case{"--event 11", 2, "--event needs a number up to 10"}, Case{"--event 2 --championship", 2, "give one of"},
        Case{"--championship --mode 3", 2, "--mode needs a number up to 2"},
        Case{"--championship --bogus 1", 2, "unknown option --bogus"},
        Case{"--championship --max-frames 5", 3, "--max-frames ran out after 5 frames"}}) {
    const RunResult r = Autoplay(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  // Autoplay() always passes the generated tree, so a wrong data path needs a command line of its
  // own.
  const std::string missing =
      std::string(ZEMBRAK_BUILD_DIR) + "/zembrak-autoplay --data /nonexistent --championship 2>&1";
  FILE* p = popen(missing.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512] = {};
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  const int status = pclose(p);
  EXPECT_TRUE(got);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(std::string(line).find("not a generated data tree"), std::string::npos) << line;
}

// A screenshot in the results of the first event, both keys at once. The
// lines of a 'during' that the event's end leaves unplayed are dropped, so
// the results' lines still come after them. Lines the driver cannot play are
// refused with their number.
TEST(Autoplay, AScriptPressesKeysCountedFromAPhase) {
  testsupport::TempDir dir;
  // The picture lands in the shared data tree, not in this test's own directory, so it has to be
  // removed by hand.
  const std::filesystem::path shot = DataTree() / "data" / "sshot1.bmp";
  const std::string results = "after results\n0 F11 down\n+0 F12 down   # both at once\n+1 F12 up\n+0 F11 up\n";
  for (const char* before : {"", "during event1\n5 overlay open\n+20 overlay close\n1000000 SPACE tap\n"}) {
    // Without this the picture of the first round would satisfy the check in the second.
    std::filesystem::remove(shot);
    const std::string script = dir.File("keys.txt");
    std::ofstream(script) << before << results;
    const RunResult r = Autoplay("--event 1 --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << before;
  }
  std::filesystem::remove(shot);

  struct Case {
    const char* lines;
    const char* says;
  };
  for (const Case c :
       {Case{"10 SPACE tap\nsoon RETURN down\n", "script line 2: 'soon' is not a frame number"},
        Case{"10 NOKEY tap\n", "script line 1: unknown key 'NOKEY'"},
        Case{"10 focus lost\n20 focus away\n", "script line 2: 'focus' needs lost or gained"},
        Case{"10 overlay\n", "script line 1: 'overlay' needs open or close"},
        Case{"0 buy sword\n", "script line 1: 'buy' needs strength, speed, endurance, weapons, pill or juice"},
        Case{"during\n", "script line 1: 'during' needs a phase name"}}) {
    std::ofstream(dir.File("bad.txt")) << c.lines;
    const RunResult bad = Autoplay("--event 1 --script '" + dir.File("bad.txt") + "'");
    EXPECT_EQ(bad.code, 2) << c.lines;
    EXPECT_NE(bad.out.find(c.says), std::string::npos) << c.lines << "\n" << bad.out;
  }
}

// A person who wins the first event buys in the shop after it: the second
// event starts from a record with less money and more speed. A purchase
// asked for once the shop takes keys is not made.
TEST(Autoplay, APersonBuysInTheShop) {
  testsupport::TempDir dir;
  std::string win = "during event1\n";
  // Each round holds TAB for 95 frames and presses SPACE for the last 5 of them. Round 1 has TAB
  // down at 290, SPACE down at 380 and both up at 385.
  for (int r = 0; r < 40; ++r) {
    const int at = 40 + 250 * r;
    win += std::to_string(at) + " TAB down\n" + std::to_string(at + 90) + " SPACE down\n" + std::to_string(at + 95) +
           " SPACE up\n+0 TAB up\n";
  }
  std::vector<std::vector<std::string>> events;
  // The three runs differ only in the shop lines: no purchase, one at frame 0 of the results, and
  // one at frame 60.
  for (const char* shop : {"", "during results\n0 buy speed\n", "during results\n60 buy speed\n"}) {
    std::ofstream(dir.File("keys.txt")) << win << shop
                                        << "during event2\n500 RETURN tap\n+2 type SKIP EVENT\n+2 RETURN tap\n";
    const RunResult r = Autoplay("--championship --humans 1 --max-frames 6000 --script '" + dir.File("keys.txt") + "'");
    std::vector<std::string> lines;
    for (const std::string& line : r.lines)
      if (line.rfind("event ", 0) == 0 && lines.size() < 2) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The comparison below rests on the person having won, so the run stops here if the first
    // place printed is not 0.
    ASSERT_EQ(lines[0].rfind("event 1 places 0 ", 0), 0u) << lines[0];
    events.push_back(lines);
  }
  // The purchase comes after event 1, so that line must match the run without one; a difference
  // may show only from event 2 on.
  EXPECT_EQ(events[1][0], events[0][0]);
  EXPECT_NE(events[1][1], events[0][1]);
  EXPECT_EQ(events[2], events[0]);
}

}  // namespace
