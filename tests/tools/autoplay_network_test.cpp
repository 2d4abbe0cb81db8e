// zembrak-autoplay in network games: separate processes on this machine's
// loopback, one hosting and the others joining through the real menu pages
// and selection, play the same game and print the same event lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/autoplay.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Process;

const std::filesystem::path& DataTree() { return testsupport::AutoplayData(); }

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
// settings file the test removes (a killed run cannot remove its own). A
// machine with a script plays it, one person at its keys.
struct Game {
  Game(int machines, const std::string& common, int keepAliveMs = 0, const std::vector<std::string>& scripts = {})
      : port(testsupport::FreeUdpPort()) {
    const std::string keepAlive = keepAliveMs ? " --keep-alive " + std::to_string(keepAliveMs) : "";
    for (int k = 0; k < machines; ++k) {
      const std::string name = std::to_string(k);
      std::string own = " --settings " + dir.File("settings" + name + ".ini");
      if (static_cast<std::size_t>(k) < scripts.size() && !scripts[static_cast<std::size_t>(k)].empty()) {
        std::ofstream(dir.File("person" + name + ".txt")) << scripts[static_cast<std::size_t>(k)];
        own += " --script " + dir.File("person" + name + ".txt");
      }
      const std::string role = k == 0 ? "--host " + std::to_string(port) + " --players " + std::to_string(machines)
                                      : "--join 127.0.0.1:" + std::to_string(port);
      all.push_back(
          Start("--mode 2 " + role + " --seed " + std::to_string(3 + 10 * k) + " " + common + keepAlive + own));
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
  const std::vector<std::string> expected = {"phase intro1",  "phase intro2", "phase menu",
                                             "phase select",  "phase event1", host[0],
                                             "phase results", "phase menu",   "done"};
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
  for (const char* bad :
       {"--mode 2 --event 2", "--mode 2 --host 1 --join 127.0.0.1:2 --event 2", "--host 5000 --event 2",
        "--mode 2 --join 127.0.0.1:5000 --players 2 --event 2", "--mode 2 --join 127.0.0.1 --event 2",
        "--mode 2 --host 0 --event 2", "--mode 2 --host 5000 --players 1 --event 2", "--mode 3 --event 2"}) {
    auto p = Start(bad);
    EXPECT_EQ(p->Finish(30s), 2) << bad;
  }
}

// --- People at the machines ----------------------------------------------------
//
// A person's script plays rounds of keys from an event's first frame on,
// and stops when the event ends; frames are the driver's, one lockstep frame
// each while the window has the focus. Besides the event's own keys a person
// may open the options overlay for a while (over a network event the game
// goes on underneath) or leave the window for a moment.

struct Key {
  int at;  // frames into the round
  std::string action;
};
using Round = std::vector<Key>;

class Person {
 public:
  // During event: count rounds of period frames from frame start on, with
  // the keys of keys and extra at their frames into the round.
  Person& Plays(int event, int start, int period, int count, Round keys, const Round& extra = {}) {
    keys.insert(keys.end(), extra.begin(), extra.end());
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.at < b.at; });
    During(event);
    for (int r = 0; r < count; ++r)
      for (const Key& k : keys) m_text << start + r * period + k.at << " " << k.action << "\n";
    return *this;
  }
  // During event, at frame at: a line typed into the chat.
  Person& Types(int event, int at, const std::string& line) {
    During(event);
    m_text << at << " RETURN tap\n+2 type " << line << "\n+2 RETURN tap\n";
    return *this;
  }
  // At the results after the event played before: item bought in the shop.
  Person& Buys(const std::string& item) {
    m_text << "during results\n0 buy " << item << "\n";
    m_event = 0;
    return *this;
  }
  std::string Text() const { return m_text.str(); }

 private:
  // Frames count from the event's first frame for all the lines of one
  // event, which come in frame order.
  void During(int event) {
    if (event != m_event) m_text << "during event" << event << "\n";
    m_event = event;
  }
  std::ostringstream m_text;
  int m_event = 0;
};

// Computer Throw: a run of 70 frames, aiming for 5, letting go. Each of the
// person's own turns catches a whole throw, and presses during the others'
// turns hurry those along. Between the throws the event waits on sounds:
// the crash, each word of the distance, the comment, a foul's call.
const Round kThrow = {{0, "TAB down"}, {70, "SPACE down"}, {75, "SPACE up"}, {75, "TAB up"}};
// A longer run: throws that win prize money.
const Round kThrowFar = {{0, "TAB down"}, {90, "SPACE down"}, {95, "SPACE up"}, {95, "TAB up"}};
constexpr int kThrowPeriod = 250;
// The Hippo race: pushing up the course beside the hippo, punching now and
// then (the turn to pushing comes first, by action 2 three times).
const Round kPushStart = {{0, "TAB tap"}, {4, "TAB tap"}, {8, "TAB tap"}, {12, "RIGHT down"}, {24, "RIGHT up"}};
const Round kPush = {{0, "UP down"}, {0, "RIGHT down"}, {8, "UP up"}, {8, "RIGHT up"}, {10, "SPACE tap"}};
// Zodi Vivida Ruru: a run-up, a swing of the meter and a hop, as a throw.
const Round kJump = {{0, "TAB down"}, {80, "SPACE down"}, {85, "SPACE up"}, {85, "TAB up"}};
// Swimming, mostly right, weaving and throwing now and then; the sea's
// creatures, the gargle and the cheers sound meanwhile.
const Round kSwim = {{0, "RIGHT down"},   {20, "DOWN down"}, {35, "DOWN up"}, {36, "SPACE tap"}, {75, "RIGHT up"},
                     {100, "RIGHT down"}, {120, "UP down"},  {135, "UP up"},  {175, "RIGHT up"}};
constexpr int kSwimPeriod = 200;

// The overlay opened a while in each round, closed again before the round ends.
Round OverlayBetween(int open, int close) { return {{open, "overlay open"}, {close, "overlay close"}}; }
// The window left for a moment (real time: 10 ms a frame) and come back to.
Round FocusAway(int at, int frames) { return {{at, "focus lost"}, {at + frames, "focus gained"}}; }
Round Both(Round a, const Round& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a machine printed, for a failure's message.
std::string Printed(const Process& p) {
  std::string out;
  for (const std::string& line : p.Lines()) out += line + "\n";
  return out;
}

// The machines end by themselves. (They take well under a minute; the
// time allowed only tells a stall, also in a sanitizer's slow build.)
void ExpectFinished(Game& game, const std::vector<std::size_t>& machines) {
  const auto end = std::chrono::steady_clock::now() + 240s;
  for (std::size_t k : machines) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    EXPECT_EQ(game.all[k]->Finish(std::max(left, std::chrono::milliseconds(1))), 0) << "machine " << k << " printed\n"
                                                                                    << Printed(*game.all[k]);
  }
}

// Every machine that is left prints the same event lines, hashes included.
void ExpectAlike(const Game& game, const std::vector<std::size_t>& machines, std::size_t events) {
  const std::vector<std::string> first = EventLines(*game.all[machines.front()]);
  EXPECT_EQ(first.size(), events) << Printed(*game.all[machines.front()]);
  for (std::size_t k : machines)
    EXPECT_EQ(EventLines(*game.all[k]), first) << "machine " << k << " printed\n" << Printed(*game.all[k]);
}

// Killed while it plays the event: a while after the event began, before
// it printed the event's end.
void KillMidEvent(Process& machine, int event) {
  ASSERT_TRUE(machine.WaitForLine("phase event" + std::to_string(event), 120s)) << Printed(machine);
  std::this_thread::sleep_for(800ms);
  machine.Kill();
  ASSERT_TRUE(EventLines(machine).empty()) << Printed(machine);
}

// The overlay keeps the game going underneath on the machine that opened
// it, its keys go to the overlay and not to the game, and the game time
// that decides the sound waits passes there as on the other machine.
TEST(AutoplayNetwork, TwoPeopleAgreeWithTheOverlayOpenDuringSoundWaits) {
  const std::string thrower = Person().Plays(1, 40, kThrowPeriod, 40, kThrow).Text();
  const std::string opener = Person().Plays(1, 40, kThrowPeriod, 40, kThrow, OverlayBetween(100, 200)).Text();
  Game game(2, "--event 1 --humans 2", 0, {thrower, opener});
  ExpectFinished(game, {0, 1});
  ExpectAlike(game, {0, 1}, 1);
}

// A window that loses the focus switches its sound device off and runs no
// game step until it comes back; the other machine waits for it, and what
// the game had heard stays heard.
TEST(AutoplayNetwork, TwoPeopleAgreeWhenOneWindowLosesTheFocusNowAndThen) {
  const std::string swimmer = Person().Plays(5, 60, kSwimPeriod, 30, kSwim).Text();
  const std::string away =
      Person().Plays(5, 60, kSwimPeriod, 30, kSwim, Both(FocusAway(40, 10), FocusAway(140, 10))).Text();
  Game game(2, "--event 5 --humans 2", 0, {swimmer, away});
  ExpectFinished(game, {0, 1});
  ExpectAlike(game, {0, 1}, 1);
}

// Killed mid-event, a person's machine goes silent; once the keep-alive has
// taken it out, its thrower is the computer's from the same frame on both
// others.
TEST(AutoplayNetwork, APersonsMachineKilledMidEventLeavesTheOthersAgreeing) {
  const std::string thrower = Person().Plays(1, 40, kThrowPeriod, 40, kThrow).Text();
  Game game(3, "--event 1 --humans 3", 3000, {thrower, thrower, thrower});
  KillMidEvent(*game.all[2], 1);
  ExpectFinished(game, {0, 1});
  ExpectAlike(game, {0, 1}, 1);
}

// In a game of two the host dies during the first event: the client, in
// seat 1, plays on alone past every phase the machines used to agree on,
// through the championship to its end. Its person throws, pushes a hippo
// for a while and then skips the race, and jumps; the other events end
// without their keys.
TEST(AutoplayNetwork, TheClientLeftAloneWhenTheHostDiesFinishesTheChampionship) {
  const std::string person = Person()
                                 .Plays(1, 40, kThrowPeriod, 40, kThrow)
                                 .Plays(3, 60, 30, 1, kPushStart)
                                 .Plays(3, 90, 30, 20, kPush)
                                 .Types(3, 700, "SKIP EVENT")
                                 .Plays(4, 40, kThrowPeriod, 40, kJump)
                                 .Text();
  Game game(2, "--championship --humans 2", 3000, {person, person});
  KillMidEvent(*game.all[0], 1);
  ExpectFinished(game, {1});
  const Process& client = *game.all[1];
  EXPECT_EQ(EventLines(client).size(), 10u) << Printed(client);
  const std::vector<std::string>& lines = client.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "phase finals"), lines.end()) << Printed(client);
}

// The person at the client wins prize money in the first event and buys
// speed with it; Crazy Climbing, next, sets each climber's pace from the
// records as it is built, so the purchase must be on the host by then. The
// host's person ends the climb with a chat command.
TEST(AutoplayNetwork, APurchaseInTheShopIsOnEveryMachineBeforeTheNextEventIsBuilt) {
  const std::string thrower = Person().Plays(1, 40, kThrowPeriod, 40, kThrowFar).Types(2, 500, "SKIP EVENT").Text();
  const std::string buyer = Person().Plays(1, 40, kThrowPeriod, 40, kThrowFar).Buys("speed").Text();
  Game game(2, "--championship --humans 2", 0, {thrower, buyer});
  std::vector<std::vector<std::string>> lines;
  for (auto& p : game.all) {
    ASSERT_TRUE(p->WaitForLine("event 2 ", 240s)) << Printed(*p);
    lines.push_back(EventLines(*p));
    lines.back().resize(2);
  }
  // Training costs $2000: the last place's prize would not reach.
  std::istringstream first(lines[0][0]);
  std::string word;
  int places[2] = {};
  first >> word >> word >> word >> places[0] >> places[1];
  EXPECT_LT(places[1], 3) << lines[0][0];
  EXPECT_EQ(lines[1], lines[0]);
}

// Four machines, a person at each: one opens the overlay now and then, one
// leaves its window now and then; all four play the same throws.
TEST(AutoplayNetwork, FourPeopleAgreeWithTheOverlayAndAFocusLossAmongThem) {
  const std::string thrower = Person().Plays(1, 40, kThrowPeriod, 40, kThrow).Text();
  const std::string opener = Person().Plays(1, 40, kThrowPeriod, 40, kThrow, OverlayBetween(100, 200)).Text();
  const std::string away = Person().Plays(1, 40, kThrowPeriod, 40, kThrow, FocusAway(120, 20)).Text();
  Game game(4, "--event 1 --humans 4", 0, {thrower, opener, away, thrower});
  ExpectFinished(game, {0, 1, 2, 3});
  ExpectAlike(game, {0, 1, 2, 3}, 1);
}

}  // namespace
