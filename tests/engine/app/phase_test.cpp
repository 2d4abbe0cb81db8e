// The phase machine: which screen follows which, the typed command lines,
// the video between events, and screens that could not be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/phase.h"
#include "app/shell.h"
#include "app/startup.h"
#include "base/timerset.h"
#include "events/athletics/hippo/hipposcreen.h"
#include "frontend/finals.h"
#include "frontend/mainmenu.h"
#include "frontend/results.h"
#include "frontend/select.h"
#include "input/keyboard.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "platform/testing.h"
#include "screen/facepanel.h"
#include "screen/gamestate.h"
#include "screen/videoscreen.h"
#include "support/game_fixture.h"

namespace {

// A screen whose Tick answers from a list (then 0), counting its ticks.
class FakeScreen : public CScreen {
 public:
  FakeScreen(int isEvent, std::vector<int> results) : CScreen(isEvent), m_results(std::move(results)) {}
  ~FakeScreen() override { Destroy(); }
  int Tick() override {
    ++ticks;
    if (m_next < m_results.size()) return m_results[m_next++];
    return 0;
  }
  int ticks = 0;

 private:
  std::vector<int> m_results;
  std::size_t m_next = 0;
};

// A screen whose frame is due on every second tick, reading one key then.
class KeyReadingScreen : public CScreen {
 public:
  KeyReadingScreen() : CScreen(0) {}
  ~KeyReadingScreen() override { Destroy(); }
  int Tick() override {
    if (++m_ticks % 2 == 0) seen.push_back(IsKeyDown('T'));
    return 0;
  }
  std::vector<int> seen;

 private:
  int m_ticks = 0;
};

class PhaseTest : public testsupport::GameTest {
 protected:
  // GameTick until the phase (or, for events, the event) changes; false
  // when it does not within the ticks.
  bool TickToNextPhase(int maxTicks = 200) {
    const int phase = gPhase, event = gEventNumber;
    // The results and the finals take tens of seconds without keys.
    if (phase == kPhaseResults || phase == kPhaseFinals) maxTicks = std::max(maxTicks, 10000);
    for (int i = 0; i < maxTicks; ++i) {
      GameTick();
      plat::AdvanceFakeClock(10);
      if (gPhase != phase || gEventNumber != event) return true;
    }
    return false;
  }
  void Press(int vk) {
    RecordKeyDown(static_cast<unsigned>(vk), false);
    RecordKeyUp(static_cast<unsigned>(vk));
  }
  // Ticks for a while, unless the phase changes first.
  void Settle(int ticks) {
    const int phase = gPhase;
    for (int i = 0; i < ticks && gPhase == phase; ++i) {
      GameTick();
      plat::AdvanceFakeClock(10);
    }
  }
  // A key for the main menu: a move takes a step, a choice its flash and the next page.
  void MenuKey(int vk) {
    Press(vk);
    Settle(vk == plat::VK_RETURN ? 80 : 10);
  }
  // One person takes the first seat: a name (Enter held), the character and
  // the nationality in front; the next Enter starts.
  void TakeSeat() {
    RecordTypedChar('P');
    Settle(10);
    RecordKeyDown(plat::VK_RETURN, false);
    Settle(10);
    RecordKeyUp(plat::VK_RETURN);
    MenuKey(plat::VK_RETURN);
    MenuKey(plat::VK_RETURN);
  }
  void StartAtMainMenu() {
    gPhase = kPhaseMainMenu;
    gCurrentScreen = new CMainMenuScreen;
    Settle(10);  // the first page is built
  }
  static std::string VideoPath() {
    auto* video = dynamic_cast<CVideoScreen*>(gCurrentScreen);
    return video ? video->m_videoPath.Text() : "";
  }
  static bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
};

// With the files every event needs, so that the events load and play.
class PhaseEventsTest : public PhaseTest {
 protected:
  const std::filesystem::path& DataTree() const override { return testsupport::EventsDataTree(); }
};

TEST_F(PhaseEventsTest, AChampionshipRunsTenEventsWithVideosBetweenThenTheFinals) {
  StartAtMainMenu();
  MenuKey(plat::VK_RETURN);  // CHAMPIONSHIP
  Press(plat::VK_RETURN);    // SOLO GAME
  ASSERT_TRUE(TickToNextPhase());
  ASSERT_EQ(gPhase, kPhaseSelection);
  EXPECT_EQ(gStartChoice, 0);
  TakeSeat();
  Press(plat::VK_RETURN);
  ASSERT_TRUE(TickToNextPhase());
  ASSERT_EQ(gPhase, kPhaseBetweenEvents);
  EXPECT_TRUE(EndsWith(VideoPath(), "video\\chipint.avi")) << VideoPath();
  ASSERT_NE(gFacePanel, nullptr);
  // Every seat the computer's: no shop waits for a person between the events.
  for (PlayerRecord& r : gPlayers) r.human = 0;

  std::vector<std::pair<int, int>> seen;
  std::vector<std::string> videos;
  // Computer Throw waits for its people to throw: every seat plays itself.
  for (PlayerRecord& r : gPlayers) r.human = 0;
  // Computer runners of Duriv Udo can hold each other still for good; a race
  // nobody watches then ends after kUnwatchedRaceTicks frames of play, each
  // frame three ticks here (the frame wait sleeps the clock 20 ms at a time).
  constexpr int kLongestPhaseTicks = 4 * kUnwatchedRaceTicks;
  while (gPhase != kPhaseMainMenu) {
    ASSERT_TRUE(TickToNextPhase(kLongestPhaseTicks));
    seen.emplace_back(gPhase, gEventNumber);
    if (gPhase == kPhaseBetweenEvents) videos.push_back(VideoPath());
    ASSERT_LT(seen.size(), 100u);
  }
  std::vector<std::pair<int, int>> expected;
  for (int e = 1; e <= 10; ++e) {
    expected.emplace_back(kPhaseEvent, e);
    expected.emplace_back(kPhaseResults, e);
    if (e < 10) expected.emplace_back(kPhaseBetweenEvents, e);
  }
  expected.emplace_back(kPhaseFinals, 10);
  expected.emplace_back(kPhaseMainMenu, 10);
  EXPECT_EQ(seen, expected);

  // After events 1 to 4 the first video of that seat's character, after 5
  // to 8 the second; none after event 9.
  const char* kNames[] = {"dedir", "rezu", "buff", "amazon", "jacko", "alien"};
  ASSERT_EQ(videos.size(), 9u);
  for (int e = 1; e <= 8; ++e) {
    const int c = gPlayers[(e - 1) % 4].character;
    const std::string want = std::string("video\\") + kNames[c] + (e <= 4 ? "1" : "2") + ".avi";
    EXPECT_TRUE(EndsWith(videos[static_cast<std::size_t>(e - 1)], want))
        << e << ": " << videos[static_cast<std::size_t>(e - 1)];
  }
  EXPECT_EQ(videos[8], "");
}

TEST_F(PhaseEventsTest, PracticePlaysOneEventAndItsResultsThenTheMenu) {
  StartAtMainMenu();
  MenuKey(plat::VK_DOWN);
  MenuKey(plat::VK_RETURN);  // PRACTICE: the picker, at event 1
  MenuKey(plat::VK_RIGHT);
  MenuKey(plat::VK_RIGHT);
  Press(plat::VK_RETURN);
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gStartChoice, 3);
  TakeSeat();
  Press(plat::VK_RETURN);
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gPhase, kPhaseEvent);
  EXPECT_EQ(gEventNumber, 3);
  ASSERT_NE(dynamic_cast<CHippoRunScreen*>(gCurrentScreen), nullptr);
  // The person does not play: the typed command line ends Duriv Udo.
  gCurrentScreen->m_typedLine = "SKIP EVENT";
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gPhase, kPhaseResults);
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gPhase, kPhaseMainMenu);
  EXPECT_NE(dynamic_cast<CMainMenuScreen*>(gCurrentScreen), nullptr);
}

TEST_F(PhaseTest, CreditsPlayTheCreditsVideoAndReturnToTheMenu) {
  StartAtMainMenu();
  for (int i = 0; i < 3; ++i) MenuKey(plat::VK_DOWN);
  Press(plat::VK_RETURN);  // CREDITS
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gPhase, kPhaseCredits);
  EXPECT_TRUE(EndsWith(VideoPath(), "video\\credits.avi"));
  ASSERT_TRUE(TickToNextPhase());
  EXPECT_EQ(gPhase, kPhaseMainMenu);
  EXPECT_NE(dynamic_cast<CMainMenuScreen*>(gCurrentScreen), nullptr);
}

TEST_F(PhaseTest, IntroVideosLeadToTheMenu) {
  gPhase = kPhaseFirstIntro;
  gCurrentScreen = new FakeScreen(0, {0, 1});
  GameTick();
  EXPECT_EQ(gPhase, kPhaseFirstIntro);
  GameTick();
  EXPECT_EQ(gPhase, kPhaseSecondIntro);
  EXPECT_TRUE(EndsWith(VideoPath(), "video\\intro.avi"));
  GameTick();
  EXPECT_EQ(gPhase, kPhaseMainMenu);
}

TEST_F(PhaseTest, QuitFromTheMenuShutsTheGameDown) {
  StartAtMainMenu();
  for (int i = 0; i < 4; ++i) MenuKey(plat::VK_DOWN);
  Press(plat::VK_RETURN);  // QUIT
  for (int i = 0; i < 100 && gTimers; ++i) {
    GameTick();
    plat::AdvanceFakeClock(10);
  }
  EXPECT_EQ(gTimers, nullptr);
  EXPECT_EQ(gCurrentScreen, nullptr);
  GameInit();  // for the fixture's own shutdown
}

TEST_F(PhaseTest, ATapReadsHeldInTheOneFrameThatFirstReadsIt) {
  gPhase = kPhaseMainMenu;
  for (const bool tap : {true, false}) {
    auto* screen = new KeyReadingScreen;
    gCurrentScreen = screen;
    RecordKeyDown('T', false);
    if (tap) RecordKeyUp('T');
    for (int i = 0; i < 6; ++i) GameTick();
    EXPECT_EQ(screen->seen, (std::vector<int>{1, tap ? 0 : 1, tap ? 0 : 1})) << tap;
    RecordKeyUp('T');
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
  }
}

TEST_F(PhaseTest, TheCloseButtonEndsTheGameFromAnyScreenAsQuitDoes) {
  for (const bool active : {true, false}) {
    gPhase = kPhaseEvent;
    gEventNumber = 3;
    gCurrentScreen = new FakeScreen(1, {});
    gKeys1[0] = 'Q';
    gAppActive = active ? 1 : 0;
    WndProc(1, plat::WM_CLOSE, 0, 0);
    // Not at once: a network wait may have dispatched it inside the event's step.
    EXPECT_NE(gTimers, nullptr);
    EXPECT_NE(gCurrentScreen, nullptr);
    // Once the waiting messages are handled: a tick, active or not.
    for (int i = 0; i < 100 && gTimers; ++i) MessageLoopStep();
    EXPECT_EQ(gTimers, nullptr) << active;
    EXPECT_EQ(gCurrentScreen, nullptr);
    std::string key;
    plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kConfigKey, "KEY1U", &key);
    EXPECT_EQ(key, "81");
    EXPECT_EQ(gCloseRequested, 0);
    gAppActive = 0;
    testsupport::ResetControlSettings();
    GameInit();  // for the next round and the fixture's own shutdown
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
  }
}

TEST_F(PhaseTest, AnAbandonedEventOrResultsReturnToTheMenu) {
  for (const int phase : {kPhaseEvent, kPhaseResults}) {
    gPhase = phase;
    gEventNumber = 4;
    gCurrentScreen = new FakeScreen(phase == kPhaseEvent, {-1});
    GameTick();
    EXPECT_EQ(gPhase, kPhaseMainMenu) << phase;
    EXPECT_NE(dynamic_cast<CMainMenuScreen*>(gCurrentScreen), nullptr) << phase;
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
  }
}

TEST_F(PhaseTest, ResultsOfTheTenthEventLeadToTheFinalsOtherwiseToTheNextVideo) {
  gPhase = kPhaseResults;
  gEventNumber = 10;
  gCurrentScreen = new FakeScreen(0, {1});
  gCurrentScreen->m_loadingShown = 1;
  GameTick();
  EXPECT_EQ(gPhase, kPhaseFinals);
  ASSERT_NE(dynamic_cast<CFinalsScreen*>(gCurrentScreen), nullptr);
  EXPECT_EQ(gCurrentScreen->m_loadingShown, 0);
  delete gCurrentScreen;

  gPhase = kPhaseResults;
  gEventNumber = 9;
  gCurrentScreen = new FakeScreen(0, {1});
  GameTick();
  EXPECT_EQ(gPhase, kPhaseBetweenEvents);
  EXPECT_EQ(gCurrentScreen, nullptr);  // no video after event 9
  GameTick();
  EXPECT_EQ(gPhase, kPhaseEvent);
  EXPECT_EQ(gEventNumber, 10);
}

TEST_F(PhaseTest, EverySelectionMakesOneNewFacesPanel) {
  for (int game = 0; game < 2; ++game) {
    gPhase = kPhaseSelection;
    gStartChoice = 2;
    gCurrentScreen = new FakeScreen(0, {1});
    GameTick();
    EXPECT_NE(gFacePanel, nullptr);
    EXPECT_EQ(gPhase, kPhaseEvent);
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
  }
}

TEST_F(PhaseTest, AMissingScreenEndsItsPhaseInsteadOfBeingTicked) {
  struct Case {
    int phase;
    int expected;
  };
  for (const Case c : {Case{kPhaseSelection, kPhaseMainMenu}, Case{kPhaseEvent, kPhaseMainMenu},
                       Case{kPhaseResults, kPhaseMainMenu}, Case{kPhaseFinals, kPhaseMainMenu},
                       Case{kPhaseCredits, kPhaseMainMenu}, Case{kPhaseFirstIntro, kPhaseSecondIntro}}) {
    gPhase = c.phase;
    gCurrentScreen = nullptr;
    GameTick();
    EXPECT_EQ(gPhase, c.expected) << c.phase;
    delete gCurrentScreen;
    gCurrentScreen = nullptr;
  }
}

TEST_F(PhaseTest, ACharacterOutOfRangeGetsNoVideo) {
  for (const int character : {-1, 6, 1000}) {
    gEventNumber = 2;
    gPlayers[1].character = character;
    gCurrentScreen = nullptr;
    PlayEventIntroVideo();
    EXPECT_EQ(gCurrentScreen, nullptr) << character;
  }
  gPlayers[1].character = 5;
  PlayEventIntroVideo();
  EXPECT_TRUE(EndsWith(VideoPath(), "video\\alien1.avi"));
  auto* video = dynamic_cast<CVideoScreen*>(gCurrentScreen);
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(EndsWith(video->m_backgroundPath.Text(), "menu\\bkgrd.bmp"));
  EXPECT_EQ(video->m_x, 148);
}

TEST_F(PhaseTest, TypedCommandLines) {
  struct Case {
    const char* line;
    int speed;
    int debug;
    const char* answer;  // empty: none
    bool cleared;
  };
  const Case cases[] = {
      {"SPEED TURTLE", 4, kDebugOff, "COMPUTER: Speed changed", true},
      {"speed slow", 7, kDebugOff, "COMPUTER: Speed changed", true},
      {"Speed Rocket", 5, kDebugOff, "COMPUTER: Speed changed", true},
      {"SPEED NORMAL", 6, kDebugOff, "COMPUTER: Speed changed", true},
      {"DEBUG INFO ON", 6, kDebugOn, "COMPUTER: Debug is on now", true},
      {"debug info off", 6, kDebugOff, "COMPUTER: Debug is off now", true},
      {"FULL WEAPON", 6, kDebugOff, "", false},
      {"FULL PILLS", 6, kDebugOff, "", false},
      {"SPEED ROCKETS", 6, kDebugOff, "", false},
      {"HELLO", 6, kDebugOff, "", false},
  };
  for (const Case& c : cases) {
    gSpeedCode = kSpeedNormal;
    gDebugCode = kDebugOff;
    gPhase = kPhaseEvent;
    auto* event = new FakeScreen(1, {});
    gCurrentScreen = event;
    event->m_typedLine = c.line;
    GameTick();
    EXPECT_EQ(gSpeedCode, c.speed) << c.line;
    EXPECT_EQ(gDebugCode, c.debug) << c.line;
    EXPECT_STREQ(event->m_messages[0].text.Text(), c.answer) << c.line;
    EXPECT_STREQ(event->GetTypedLine(), c.cleared ? "" : c.line) << c.line;
    EXPECT_EQ(gPhase, kPhaseEvent) << c.line;
    delete event;
    gCurrentScreen = nullptr;
  }
  gSpeedCode = kSpeedNormal;
  gDebugCode = kDebugOff;
}

TEST_F(PhaseTest, SkipEventEndsTheEventWithItsResults) {
  gPhase = kPhaseEvent;
  gEventNumber = 5;
  auto* event = new FakeScreen(1, {});
  gCurrentScreen = event;
  event->m_typedLine = "skip event";
  GameTick();
  EXPECT_EQ(gPhase, kPhaseResults);
  EXPECT_NE(dynamic_cast<CResultsScreen*>(gCurrentScreen), nullptr);
}

TEST_F(PhaseTest, ATickReportingTheEndGoesToTheResults) {
  gPhase = kPhaseEvent;
  gEventNumber = 5;
  auto* event = new FakeScreen(1, {0, 0, 1});
  gCurrentScreen = event;
  GameTick();
  GameTick();
  EXPECT_EQ(gCurrentScreen, event);
  EXPECT_EQ(event->ticks, 2);
  GameTick();
  EXPECT_EQ(gPhase, kPhaseResults);
}

TEST_F(PhaseTest, TheObserverSeesTheScreenBeforeAndAfterItIsDeleted) {
  struct Recorder : CPhaseObserver {
    void ScreenDone(int phase, CScreen* screen, int result) override {
      log += "done " + std::to_string(phase) + " " + std::to_string(result) +
             (screen == gCurrentScreen ? " current" : "") + ";";
    }
    void ScreenDeleted(int phase, int result) override {
      log += "deleted " + std::to_string(phase) + " " + std::to_string(result) + (gCurrentScreen ? " still" : "") + ";";
    }
    std::string log;
  } recorder;
  SetPhaseObserver(&recorder);
  gPhase = kPhaseEvent;
  gCurrentScreen = new FakeScreen(1, {-1});
  GameTick();
  EXPECT_EQ(recorder.log, "done 2 -1 current;deleted 2 -1;");
}

TEST_F(PhaseTest, ScreenshotKeysWriteNumberedPicturesIntoTheDataFolder) {
  const std::filesystem::path data = testsupport::GameDataTree() / "data";
  std::filesystem::remove(data / "sshot1.bmp");
  std::filesystem::remove(data / "sshot2.bmp");
  gPhase = kPhaseResults;
  gCurrentScreen = new FakeScreen(0, {});
  for (int shot = 1; shot <= 2; ++shot) {
    RecordKeyDown(plat::VK_F11, false);
    RecordKeyDown(plat::VK_F12, false);
    GameTick();
    EXPECT_EQ(gScreenshotCount, shot);
    EXPECT_EQ(IsKeyDown(plat::VK_F11), 0);
  }
  GameTick();
  EXPECT_EQ(gScreenshotCount, 2);
  EXPECT_TRUE(std::filesystem::exists(data / "sshot1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(data / "sshot2.bmp"));
  std::filesystem::remove(data / "sshot1.bmp");
  std::filesystem::remove(data / "sshot2.bmp");
}

}  // namespace
