// zembrak-autoplay: runs the real program headless (SDL's dummy video and
// audio drivers, the fake clock, no sound device) on a generated data tree,
// pressing scripted keys or leaving every seat to the computer, and prints
// what happened, the same every run:
//   phase NAME                  at each change of the game's phase
//   event N places P0 P1 P2 P3 results R0 R1 R2 R3 hash H
//                               at the end of each event
//   done                        when the program quit
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/phase.h"
#include "app/shell.h"
#include "app/startup.h"
#include "autoplay/frontend_driver.h"
#include "autoplay/network_driver.h"
#include "autoplay/script.h"
#include "base/random.h"
#include "base/registry.h"
#include "data/generator.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"

namespace {

// --help prints this to stdout and exits 0, while argument errors append it to their message on
// stderr. Nothing ties the ranges and defaults written here to Parse and Options, so a change in
// one has to be carried over to the other by hand.
constexpr const char* kUsage =
    "usage: zembrak-autoplay --data DIR [--seed N] [--mode 0|1] (--event N | --championship)\n"
    "                        [--humans K] [--script FILE] [--max-frames N] [--settings FILE]\n"
    "       zembrak-autoplay --data DIR --script-only --script FILE [--max-frames N] [--settings FILE]\n"
    "       zembrak-autoplay --data DIR --mode 2 (--host PORT [--players N] | --join HOST:PORT)\n"
    "                        [--keep-alive MS] (--event N | --championship) [the options above]\n"
    "\n"
    "Runs the game headless on the data tree DIR (made by zembrak-data) at \"SPEED ROCKET\" and prints\n"
    "  phase NAME      at each phase change (intro1 intro2 credits menu select video eventN results finals)\n"
    "  event N places P0 P1 P2 P3 results R0 R1 R2 R3 hash H\n"
    "                  at the end of each event (H: the event's simulation state and the player records)\n"
    "  done            when the game has quit (through the main menu, or closed by SIGINT, SIGTERM or\n"
    "                  SIGHUP, which end it the same way from any screen).\n"
    "The same arguments give the same output. Exit 0 after done, 2 for bad arguments, 3 when\n"
    "--max-frames (default 2000000) ran out, 1 for any other failure.\n"
    "\n"
    "  --seed N      the network seed and the time of day (seconds) the selection seeds from; default 1\n"
    "  --mode 0|1|2  alone, two players at one keyboard, or a network game; default 0\n"
    "  --humans K    seats 0..K-1 are people (input from the script, else none), the rest computer; default 0\n"
    "  --settings FILE  the settings file to read and write (made when missing, kept afterwards: the\n"
    "                hall of fame lands there); default a temporary one, removed at the end\n"
    "  --script-only the driver presses nothing: the script alone plays, from the intro on\n"
    "\n"
    "A network game (--mode 2) runs over TCP/IP (UDP) between processes: one hosts a session on PORT\n"
    "of this machine, the others join it at HOST:PORT, each in its own process with the same --data,\n"
    "--humans and --event or --championship; every process prints the same event lines. The driver\n"
    "goes through the multiplayer menu pages and the selection as a person would, waiting for the\n"
    "other machines where a person would (a session listed, a seat given, a character free).\n"
    "Each process plays its own --script: its keys reach that machine's seat (the host's is 0, the\n"
    "joiners' 1 to 3 in the order they joined), a person's when --humans covers it.\n"
    "  --host PORT     create the game's session, listening on PORT\n"
    "  --players N     the host starts once N people (itself included, 2 to 4) have chosen; default 2\n"
    "  --join ADDRESS  join the session of the host at HOST:PORT\n"
    "  --keep-alive MS a machine silent for MS (real time) is taken out of the session; default 15000\n"
    "  --seed N        only the host's seed counts: the others take it from the host\n"
    "  --event N       the network menu always starts a championship; the driver plays event N alone\n"
    "                  instead, on every machine, and quits after its results\n"
    "The network waits sleep for real besides moving the game clock, so that the other processes\n"
    "are heard.\n"
    "\n"
    "A frame is one turn of the driver's loop: the script's input for it, every waiting message, one\n"
    "GameTick, then 10 ms of game clock. Script lines ('#' starts a comment):\n"
    "  FRAME KEY down|up|tap  press or release a key (tap: down, and up a frame later)\n"
    "  FRAME type TEXT        type TEXT (the rest of the line) as characters\n"
    "  FRAME mouse X Y        move the mouse to X, Y\n"
    "  FRAME say TEXT         print TEXT (the rest of the line) as a line of its own\n"
    "  FRAME focus lost|gained  the window loses or regains the focus, as the window system says it:\n"
    "                         the sound device goes off or on and the screen is told; no GameTick\n"
    "                         runs while the focus is away (in a network game each such frame also\n"
    "                         waits 10 ms for real, as the others wait for this machine)\n"
    "  FRAME buy ITEM         at the results, the person buys ITEM in the shop (strength, speed,\n"
    "                         endurance, weapons, pill or juice) before the driver leaves it; one line\n"
    "                         a purchase, all before frame 60 of the results (the first local person's)\n"
    "  FRAME overlay open|close  the options overlay by its keys: a tap of Escape opens it; a tap of\n"
    "                         Up and one of Enter four frames later choose \"Return To Game\" on the\n"
    "                         page it opens on\n"
    "  after PHASE            wait for the next entry into PHASE (a name as printed); frame 0 is then\n"
    "                         the first frame of that phase\n"
    "  during PHASE           as after, but the lines up to the next after or during belong to that\n"
    "                         phase: once it ends, those not yet played are dropped and the keys they\n"
    "                         hold down are let go\n"
    "FRAME is a number counted from the start (or from the last 'after' or 'during'), or +N: N frames\n"
    "after the previous line (for tap and overlay, after its last key). KEY: A-Z, 0-9, F1-F12, SPACE,\n"
    "RETURN, ESCAPE, TAB, BACK, LEFT, RIGHT, UP, DOWN, SHIFT, CONTROL, ALT, HOME, END, INSERT, DELETE,\n"
    "PAGEUP, PAGEDOWN, LBUTTON, RBUTTON or VKn.\n"
    "Example: chat a command in the first event:\n"
    "  after event1\n"
    "  5 RETURN tap\n"
    "  +1 type SPEED NORMAL\n"
    "  +1 RETURN tap\n";

// Game time that passes for each turn of the main loop, whether or not the game ticks in it. Frame
// numbers in scripts and key delays count these steps, so another value shifts all of them against
// the game's own timing.
constexpr std::uint32_t kFrameStepMs = 10;

// Parse fills this in and main only reads it. championship starts out false so that Parse can tell
// whether exactly one of --championship and --event was given; network is not an option of its own
// but follows from mode 2.
struct Options {
  std::filesystem::path data;
  std::uint32_t seed = 1;
  int mode = 0;
  bool championship = false;
  int event = 0;
  int humans = 0;
  std::string script;
  std::uint64_t maxFrames = 2000000;
  std::string settings;
  bool network = false;
  bool scriptOnly = false;
  autoplay::NetworkRequest net;
  std::string address;  // NETADDRESS of a network game
};

// The run's own settings file, removed however the run ends.
std::string gSettingsPath;

// An empty path means there is nothing to remove, which is also the case when the user named the
// settings file. Clearing the path makes a second call harmless, and the error_code form keeps a
// failed removal from throwing on the way out.
void RemoveSettings() {
  if (gSettingsPath.empty()) return;
  std::error_code ec;
  std::filesystem::remove(gSettingsPath, ec);
  gSettingsPath.clear();
}

// std::exit does not unwind main, so the temporary settings file has to be removed here by hand.
// Flushing stdout first puts the lines already printed ahead of the error message when both go to
// the same place.
[[noreturn]] void Fail(int code, const std::string& why) {
  RemoveSettings();
  std::fflush(stdout);
  std::fprintf(stderr, "zembrak-autoplay: %s\n", why.c_str());
  std::exit(code);
}

// Reads a whole decimal number from 0 to max or ends the run with code 2. For example, "12x" fails
// because parsing stops at the x, and "70000" fails for a port because max is 65535.
std::uint64_t Number(const std::string& option, const char* text, std::uint64_t max) {
  char* end = nullptr;
  // strtoull sets errno on overflow but does not reset it on success, so an old value would make a
  // good number look bad.
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // The minus sign needs its own test: strtoull accepts it and wraps the result to a large
  // unsigned value instead of reporting an error.
  if (!*text || *end || errno || v > max || text[0] == '-')
    Fail(2, option + " needs a number up to " + std::to_string(max));
  return v;
}

// Reads the options from left to right, so a repeated option keeps its last value. Rules about
// combinations are checked after the loop, when the order in which the options were given no
// longer matters.
Options Parse(int argc, char** argv) {
  Options o;
  bool haveData = false, haveEvent = false, haveHost = false, haveJoin = false, havePlayers = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (a == "--championship") {
      o.championship = true;
      continue;
    }
    if (a == "--script-only") {
      o.scriptOnly = true;
      continue;
    }
    // The options without a value have been handled above, so whatever is left must be followed by
    // one. An unknown word at the end of the line also lands here, which is why the message names
    // both causes.
    if (i + 1 >= argc) Fail(2, "unknown option or missing value: " + a + "\n" + kUsage);
    const char* v = argv[++i];
    if (a == "--data") {
      o.data = v;
      haveData = true;
    } else if (a == "--seed") {
      o.seed = static_cast<std::uint32_t>(Number(a, v, 0xFFFFFFFFu));
    } else if (a == "--mode") {
      o.mode = static_cast<int>(Number(a, v, 2));
    } else if (a == "--host") {
      const auto port = Number(a, v, 65535);
      if (port == 0) Fail(2, "--host needs a port from 1 to 65535");
      // Put in the same HOST:PORT form as a joiner's address, so that main can store either one
      // under NETADDRESS without asking which side this is.
      o.address = "127.0.0.1:" + std::to_string(port);
      o.net.host = true;
      haveHost = true;
    } else if (a == "--join") {
      o.address = v;
      // The last colon divides host from port, and neither side may be empty. In "localhost:2300"
      // the colon is at index 9 and the port is read from index 10.
      const auto colon = o.address.rfind(':');
      if (colon == std::string::npos || colon == 0 || colon + 1 == o.address.size()) Fail(2, "--join needs HOST:PORT");
      const auto port = Number(a, o.address.c_str() + colon + 1, 65535);
      if (port == 0) Fail(2, "--join needs a port from 1 to 65535");
      o.net.host = false;
      haveJoin = true;
    } else if (a == "--players") {
      o.net.players = static_cast<int>(Number(a, v, kPlayerCount));
      if (o.net.players < 2) Fail(2, "--players needs 2 to 4");
      havePlayers = true;
    } else if (a == "--keep-alive") {
      o.net.keepAliveMs = static_cast<std::uint32_t>(Number(a, v, 3600000));
    } else if (a == "--event") {
      o.event = static_cast<int>(Number(a, v, 10));
      if (o.event < 1) Fail(2, "--event needs an event number from 1 to 10");
      haveEvent = true;
    } else if (a == "--humans") {
      o.humans = static_cast<int>(Number(a, v, kPlayerCount));
    } else if (a == "--script") {
      o.script = v;
    } else if (a == "--settings") {
      o.settings = v;
    } else if (a == "--max-frames") {
      // The limit is half the 64-bit range, which leaves room to add a delay to a frame number
      // without wrapping around.
      o.maxFrames = Number(a, v, ~std::uint64_t{0} >> 1);
    } else {
      Fail(2, "unknown option " + a + "\n" + kUsage);
    }
  }
  if (!haveData) Fail(2, std::string("--data DIR is needed\n") + kUsage);
  o.network = o.mode == 2;
  if (o.scriptOnly) {
    // Returning here skips the demand for --event or --championship below, so both stay at their
    // defaults in a script-only run.
    if (haveEvent || o.championship || o.network || o.script.empty())
      Fail(2, "--script-only needs --script and no --event, --championship or --mode 2");
    return o;
  }
  // The two flags are equal both when neither option was given and when both were, so this one
  // test refuses either mistake. The host and join test below works the same way.
  if (haveEvent == o.championship) Fail(2, std::string("give one of --event N and --championship\n") + kUsage);
  if (o.network && haveHost == haveJoin)
    Fail(2, std::string("--mode 2 needs one of --host PORT and --join HOST:PORT\n") + kUsage);
  if (!o.network && (haveHost || haveJoin)) Fail(2, "--host and --join need --mode 2");
  if (havePlayers && !haveHost) Fail(2, "--players is the host's");
  return o;
}

// The name printed for a phase is also the one handed to the script player, so the output and the
// script's "after" lines agree. Only the event phase carries a number, as in "event1".
std::string PhaseLabel() {
  std::string name = PhaseName(gPhase);
  if (gPhase == kPhaseEvent) name += std::to_string(gEventNumber);
  return name;
}

// Builds an event's output line in two steps. ScreenDone starts the hash from the random state and
// the screen while the screen can still be read; ScreenDeleted adds the player records and prints.
// The second relies on the first having run for the same event, since m_hash carries the partial
// hash between them.
class Observer : public CPhaseObserver {
 public:
  explicit Observer(int humans) : m_humans(humans) {}

  void ScreenDone(int phase, CScreen* screen, int) override {
    if (phase != kPhaseEvent) return;
    // Starting afresh keeps what was hashed for an earlier event out of this one's value.
    m_hash = CStateHash{};
    m_hash.AddU32(RandomState());
    if (screen) screen->HashState(m_hash);
  }

  void ScreenDeleted(int phase, int result) override {
    // Leaving the selection with any result but -1 overwrites who is a person: with --humans 2,
    // seats 0 and 1 are people and the others belong to the computer. This holds for --script-only
    // too, so without --humans every seat goes to the computer.
    if (phase == kPhaseSelection && result != -1) {
      for (int seat = 0; seat < kPlayerCount; ++seat) gPlayers[seat].human = seat < m_humans ? 1 : 0;
    }
    if (phase != kPhaseEvent) return;
    for (const PlayerRecord& r : gPlayers) HashPlayerRecord(m_hash, r);
    std::printf("event %d places", gEventNumber);
    for (const PlayerRecord& r : gPlayers) std::printf(" %d", r.place);
    std::printf(" results");
    for (const PlayerRecord& r : gPlayers) std::printf(" %d", r.result);
    std::printf(" hash %016llx\n", static_cast<unsigned long long>(m_hash.Value()));
  }

 private:
  int m_humans;
  CStateHash m_hash;
};

// The front end's keys, scheduled when its screens come up.
class FrontEndDriver {
 public:
  // network: the way to the game is the network driver's; this one takes
  // the results and the quit.
  FrontEndDriver(autoplay::StartRequest request, bool network) : m_request(request), m_network(network) {}

  // Turns the delays of the phase's keys into absolute frames by adding the frame of entry. Keys
  // still waiting from an earlier phase are not dropped.
  void PhaseEntered(int phase, std::uint64_t frame) {
    std::vector<autoplay::TimedAction> keys;
    if (phase == kPhaseMainMenu) {
      // The first visit to the main menu starts the game and later ones quit it. In a network game
      // the first visit yields no keys but still sets m_started, so the second one quits there as
      // well.
      if (!m_network || m_started)
        keys = m_started ? autoplay::MainMenuQuitKeys() : autoplay::MainMenuStartKeys(m_request);
      m_started = true;
    } else if (phase == kPhaseSelection) {
      if (!m_network) keys = autoplay::SelectionKeys(m_request);
    } else if (phase == kPhaseResults) {
      // Buy rebuilds the schedule from this frame. The purchases are cleared so that those of the
      // last event are not made again.
      m_resultsFrame = frame;
      m_purchases.clear();
      keys = ShopKeys();
    }
    for (const auto& k : keys) m_pending.push_back({frame + k.delay, k.action});
  }

  // A person's purchase in the shop of these results: the way out of the
  // shop comes after it. Once the shop takes keys it comes too late.
  void Buy(int item, std::uint64_t frame) {
    // If the results came up at frame 1000, purchases are taken up to frame 1059 and ignored from
    // 1060 on, as well as in any other phase.
    if (gPhase != kPhaseResults || frame >= m_resultsFrame + autoplay::kShopKeysFrom) return;
    m_purchases.push_back(item);
    // A purchase changes the timing of what follows, so the rest of the schedule is replaced: keys
    // from this frame on are dropped, then the new schedule is added from the same frame on.
    // Earlier keys have already been handed out by Due and must not be pressed twice. Both tests
    // include the current frame because main calls Buy before it calls Due.
    std::erase_if(m_pending, [&](const autoplay::TimedAction& k) { return k.delay >= frame; });
    for (const auto& k : ShopKeys())
      if (m_resultsFrame + k.delay >= frame) m_pending.push_back({m_resultsFrame + k.delay, k.action});
  }

  // Hands out and removes the actions whose frame has come, in the order they were added rather
  // than sorted by frame. Comparing with <= means an action whose exact frame was missed still
  // goes out at the next call.
  std::vector<autoplay::Action> Due(std::uint64_t frame) {
    std::vector<autoplay::Action> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
      if (it->delay <= frame) {
        due.push_back(it->action);
        it = m_pending.erase(it);
      } else {
        ++it;
      }
    }
    return due;
  }

 private:
  // The delays returned count from the start of the results. In a network game humans becomes 1 or
  // 0 for this machine alone: with --humans 2, slot 1 gives 1 and slot 2 gives 0.
  std::vector<autoplay::TimedAction> ShopKeys() const {
    autoplay::StartRequest request = m_request;
    // Each machine shops for its own seat, when a person holds it.
    if (m_network) request.humans = NetOwnSlot(0) < m_request.humans ? 1 : 0;
    return autoplay::ResultsKeys(request, gEventNumber, m_purchases);
  }

  autoplay::StartRequest m_request;
  bool m_network = false;
  bool m_started = false;
  std::uint64_t m_resultsFrame = 0;
  std::vector<int> m_purchases;
  std::vector<autoplay::TimedAction> m_pending;  // delay holds the absolute frame
};

// A settings file of the run's own; or the one asked for, kept.
void UseOwnSettings(const std::string& keep) {
  // gSettingsPath stays empty on this path, and that is what keeps RemoveSettings away from the
  // user's file.
  if (!keep.empty()) {
    plat::SetSettingsFile(keep);
    return;
  }
  auto file = plat::CreateTempFile("zap");
  if (!file) Fail(1, "cannot make a settings file in " + plat::TempDirectory());
  // From here on each exit through Fail, as well as the normal end of main, removes the file.
  gSettingsPath = file->Path();
  plat::SetSettingsFile(gSettingsPath);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  // Line by line, so that whoever watches the run sees each line as it comes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // Starts as an empty list rather than an empty optional, so a run without a script dereferences
  // it below just like one with a script. Only a failed parse leaves it without a value, and that
  // ends the run.
  std::optional<std::vector<autoplay::ScriptLine>> lines = std::vector<autoplay::ScriptLine>{};
  if (!options.script.empty()) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) Fail(2, "cannot read the script " + options.script);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    lines = autoplay::ParseScript(text.str(), &error);
    if (!lines) Fail(2, error);
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.data / "program", ec))
    Fail(2, options.data.string() + " is not a generated data tree (no program folder)");

  // SDL picks its drivers from these variables when it is initialised, so they must be set before
  // InitVideo. The last argument replaces any value inherited from the caller's environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // With the fake clock, game time moves by the steps given to it and not by the speed of the
  // machine. Together with the fixed time of day and network seed, both taken from --seed, this is
  // what lets a run be repeated.
  plat::SetFakeClock(true);
  plat::SetFakeTimeOfDay(options.seed);
  SetNetSeedOverride(options.seed);
  plat::SetAudioOutput(plat::AudioOutput::Clock);

  // The settings file has to be chosen before the first setting is written, or the defaults would
  // not go to the run's own file.
  UseOwnSettings(options.settings);
  try {
    datagen::WriteDefaultSettings(datagen::Tree{std::filesystem::absolute(options.data)});
  } catch (const std::exception& e) {
    Fail(1, e.what());
  }

  std::string error;
  if (!plat::InitVideo(&error)) Fail(1, "no video: " + error);
  plat::CloseOnEndSignals();
  if (!OpenGameWindow()) Fail(1, "the game window cannot be made");

  Observer observer(options.humans);
  SetPhaseObserver(&observer);
  autoplay::ScriptPlayer script(std::move(*lines));
  FrontEndDriver driver({options.championship, options.event, options.mode, options.humans}, options.network);
  autoplay::CNetworkDriver netDriver(options.net);
  if (options.network) {
    // The length passed counts the string's terminating zero.
    RegWriteString(HKEY_LOCAL_MACHINE, kConfigKey, "NETADDRESS", options.address.c_str(),
                   static_cast<int>(options.address.size() + 1));
    // The other machines answer in real time, while the game's clock is the
    // driver's: a network wait sleeps for real as well.
    SetNetIdle([](std::uint32_t ms) {
      plat::SleepMs(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
  }

  GameInit();
  gSpeedCode = kSpeedRocket;
  // The loop reports only changes, so the phase the game starts in is printed and passed to the
  // script and the driver by hand, as entered at frame 0.
  int lastPhase = gPhase, lastEvent = gEventNumber;
  std::printf("phase %s\n", PhaseLabel().c_str());
  script.PhaseEntered(PhaseLabel(), 0);
  driver.PhaseEntered(gPhase, 0);

  bool quit = false;
  std::uint64_t frame = 0;
  for (; frame < options.maxFrames && !quit; ++frame) {
    // The script goes first so that a purchase made in this frame has already changed the driver's
    // schedule when its keys are fetched below.
    for (const auto& a : script.Due(frame)) {
      if (a.kind == autoplay::Action::Kind::Say) std::printf("%s\n", a.text.c_str());
      if (a.kind == autoplay::Action::Kind::Buy && !options.scriptOnly) driver.Buy(a.item, frame);
      autoplay::PostAction(a);
    }
    // In a script-only run the driver is still told of each phase and plans its keys, but they are
    // never fetched and so never pressed.
    if (!options.scriptOnly)
      for (const auto& a : driver.Due(frame)) autoplay::PostAction(a);
    if (options.network) {
      // This call also looks at the current screen and plans the next keys. What it plans is not
      // in the list it returns but comes out of a later call.
      for (const auto& a : netDriver.Due(frame)) autoplay::PostAction(a);
      // Waiting for the others at the menu and the selection.
      if (!netDriver.Done()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    plat::Message m;
    // The queue is emptied before the tick, so the game sees all of this frame's input at once.
    // The break leaves only this inner loop; the test after it keeps a finished game from ticking
    // again.
    while (plat::PeekMessage(m)) {
      if (m.message == plat::WM_QUIT) {
        quit = true;
        break;
      }
      plat::TranslateMessage(m);
      plat::DispatchMessage(m);
    }
    if (quit) break;
    // Without the focus the game stands still, but frames and the game clock go on, so a later
    // "focus gained" line in the script is still reached. A requested close ticks even then,
    // because otherwise the game could not act on it.
    if (gAppActive || gCloseRequested) {
      GameTick();
    } else if (options.network) {
      // The game waits for the focus to come back, for real: the other
      // machines meanwhile wait for this one.
      std::this_thread::sleep_for(std::chrono::milliseconds(kFrameStepMs));
    }
    // The event number counts only during the event phase, where one event may follow another
    // without a change of phase. A phase that begins and ends within a single tick is not seen
    // here.
    if (gPhase != lastPhase || (gPhase == kPhaseEvent && gEventNumber != lastEvent)) {
      lastPhase = gPhase;
      lastEvent = gEventNumber;
      std::printf("phase %s\n", PhaseLabel().c_str());
      // This frame's actions have already been fetched, so the new phase counts from the next one.
      // If the change is seen in frame 499, a script line for frame 5 of the phase is played in
      // frame 505.
      script.PhaseEntered(PhaseLabel(), frame + 1);
      driver.PhaseEntered(gPhase, frame + 1);
      // The menu of a network game starts a championship; the event asked
      // for is played instead, alone, as practice is.
      if (options.network && gPhase == kPhaseSelection && !options.championship) gStartChoice = options.event;
    }
    plat::AdvanceFakeClock(kFrameStepMs);
  }
  // The observer is a local of main and must not be called once main is over. Detaching it before
  // the teardown also keeps an event cut short by --max-frames from printing a result line.
  SetPhaseObserver(nullptr);
  // Taken before the teardown, so that the message at the end names the phase in which the frames
  // ran out.
  const std::string where = PhaseLabel();
  if (!quit) {
    // The game's threads (joysticks, sound) end before the process does.
    delete gCurrentScreen;
    // Cleared before GameShutdown so that nothing there can reach the deleted screen through it.
    gCurrentScreen = nullptr;
    GameShutdown();
  } else {
    std::printf("done\n");
  }
  std::fflush(stdout);
  CloseGameWindow();
  plat::ShutdownVideo();
  // Fail does not return and removes the temporary settings itself, so the window and video are
  // closed before it. The RemoveSettings below serves the normal end.
  if (!quit) Fail(3, "--max-frames ran out after " + std::to_string(frame) + " frames in phase " + where);
  RemoveSettings();
  return 0;
}
