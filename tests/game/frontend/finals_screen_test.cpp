// The finals ceremony on the fake clock: the ranking and the hall of fame,
// the figures climbing in turn, the voices, the anthem over the hall of fame
// and the ways it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/dddib.h"
#include "display/spriteset.h"
#include "frontend/finals.h"
#include "frontend/halloffame.h"
#include "ceremony_fixture.h"
#include "media/soundsystem.h"
#include "media/wavfile.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/registry.h"
#include "screen/settings.h"
#include "support/display_fixture.h"

namespace {

using ceremonytest::Seat;

// Finer than a step of the ceremony: the anthem check below takes a step as 50 ms, so several
// ticks can pass while m_step stays the same.
constexpr unsigned kTick = 10;

class FinalsScreenTest : public ceremonytest::CeremonyTest {
 protected:
  // Both globals are set after the base SetUp, so nothing it assigns can replace them, and before
  // a test builds its screen.
  void SetUp() override {
    CeremonyTest::SetUp();
    gPhase = kPhaseFinals;
    gEventNumber = 10;
  }

  // What happened at each step of the ceremony proper.
  struct StepLog {
    int step;
    int phase;
    // Indexed by place: 0 is gold, 1 silver, 2 bronze. -1 stands for a figure that does not exist,
    // so it cannot be taken for a real state.
    int states[3];
    int fireworks;
    bool voice;
    bool anthem;
    int blink;
  };
  // result stays 0 if the screen never ended within the limit, which the tests' check for 1 then
  // reports. steps is m_step after the last tick, and may belong to a step that ended the screen.
  struct Run {
    int result = 0;
    int steps = 0;
    std::vector<StepLog> log;
  };
  // Ticks on 10 ms of clock each until the screen ends; onStep may press keys.
  template <class F>
  Run RunToEnd(CFinalsScreen& screen, F onStep) {
    Run run;
    // Differs from every step the screen can start on, so the first tick is logged even when
    // m_step is still 0.
    int lastStep = -1;
    // The limit is 40000 ticks of 10 ms, 400 seconds on the fake clock. It keeps a ceremony that
    // never ends from hanging the test.
    for (int i = 0; i < 40000 && run.result == 0; ++i) {
      run.result = Act(screen, kTick);
      // Ticks that leave m_step unchanged are skipped, so the log holds one entry for each change
      // of step and onStep runs once for each.
      if (screen.m_step == lastStep) continue;
      lastStep = screen.m_step;
      StepLog s{screen.m_step, screen.m_phase, {-1, -1, -1}, 0, false, false, screen.m_blink};
      for (int p = 0; p < 3; ++p)
        if (screen.m_figures[p]) s.states[p] = screen.m_figures[p]->m_state;
      for (const auto& f : screen.m_fireworks) s.fireworks += f != nullptr;
      s.voice = gSoundSystem->IsPlaying(screen.m_voiceSlot.Get()) != 0;
      s.anthem = gSoundSystem->IsPlaying(screen.m_anthemSlot.Get()) != 0;
      run.log.push_back(s);
      // Runs after the entry is stored: a key pressed here can only affect later ticks, never the
      // entry of the step it was pressed on.
      onStep(screen);
    }
    // Read after the screen has ended, so the screen must not delete itself; each test deletes it
    // once its checks are done.
    run.steps = screen.m_step;
    return run;
  }
  Run RunToEnd(CFinalsScreen& screen) {
    return RunToEnd(screen, [](CFinalsScreen&) {});
  }
  // The first logged step where test holds, or -1.
  template <class F>
  static int First(const Run& run, F test) {
    // Entries are in the order they happened, so the first match is the earliest step. The -1 for
    // no match needs a check before any arithmetic on it.
    for (const StepLog& s : run.log)
      if (test(s)) return s.step;
    return -1;
  }
  // The tests tell which sound was loaded into a slot by comparing data sizes. A file that cannot
  // be read or parsed gives 0.
  static std::uint32_t DataSize(const std::string& relative) {
    const auto bytes = plat::ReadWholeFile((gDataPath + relative.c_str()).Text());
    WaveInfo info;
    return bytes && ParseWave(*bytes, &info) == WaveError::None ? info.dataSize : 0;
  }
};

TEST_F(FinalsScreenTest, RanksEntersTheHumanMedallistsAndClimbsInTurnToTheAnthem) {
  // Two seats tie on 50 points, ZAVO in seat 1 and BEN in seat 2, to show that equal points keep
  // the order of the seats.
  SetSeats({{.character = 1, .human = 1, .points = 30, .nationality = 12, .name = "ANNA"},
            {.character = 2, .human = 0, .points = 50, .nationality = 13, .name = "ZAVO"},
            {.character = 3, .human = 1, .points = 50, .nationality = 5, .name = "BEN"},
            {.character = 4, .human = 1, .points = 10, .nationality = 0, .name = "CAL"}});
  // The constructor alone ranks the players, fills the hall of fame and loads the sounds: all the
  // checks up to RunToEnd hold before a single tick.
  auto* screen = new CFinalsScreen(1);
  EXPECT_EQ(gCurrentScreen, screen);
  // Places count from 0 and are read by seat: ANNA with 30 points gets 2, ZAVO 0, BEN 1 and CAL 3.
  EXPECT_EQ((std::array<int, 4>{gPlayers[0].place, gPlayers[1].place, gPlayers[2].place, gPlayers[3].place}),
            (std::array<int, 4>{2, 0, 1, 3}));
  // The same ranking turned round, read by place: ZAVO's character 2 first, then BEN's 3, ANNA's 1
  // and CAL's 4.
  EXPECT_EQ((std::array<int, 4>{screen->m_podiumCharacters[0], screen->m_podiumCharacters[1],
                                screen->m_podiumCharacters[2], screen->m_podiumCharacters[3]}),
            (std::array<int, 4>{2, 3, 1, 4}));
  // The computer's gold and the fourth place are not entered.
  EXPECT_STREQ(gHallOfFameEntries[0].name, "BEN");
  EXPECT_EQ(gHallOfFameEntries[0].score, 50);
  EXPECT_STREQ(gHallOfFameEntries[1].name, "ANNA");
  EXPECT_EQ(gHallOfFameEntries[2].score, 0);
  std::string stored;
  // Stored rows count from 1, so PlayerName2 is gHallOfFameEntries[1].
  ASSERT_EQ(plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME", "PlayerName2",
                                &stored),
            plat::RegResult::Ok);
  EXPECT_EQ(stored, "ANNA");
  // The winner's anthem and voice.
  EXPECT_EQ(gSoundSystem->GetWaveInfo(screen->m_anthemSlot.Get())->dataSize, DataSize("extra\\anthems\\usa.wav"));
  EXPECT_EQ(gSoundSystem->GetWaveInfo(screen->m_voiceSlot.Get())->dataSize, DataSize("ending\\cccbuf.wav"));
  // Places on the podium; the bronze figure climbs first.
  EXPECT_EQ(screen->m_figures[0]->m_x, 165);
  EXPECT_EQ(screen->m_figures[0]->m_y, 145);
  EXPECT_EQ(screen->m_figures[1]->m_x, 115);
  EXPECT_EQ(screen->m_figures[2]->m_y, 250);
  EXPECT_EQ(screen->m_figures[2]->m_state, CPodiumFigure::kPlaying);
  EXPECT_EQ(screen->m_figures[0]->m_state, CPodiumFigure::kWaiting);

  // Keys before the anthem do nothing.
  const Run run = RunToEnd(*screen, [](CFinalsScreen& s) {
    // Pressed on every fortieth step of the podium phase. If a key could end this phase, the
    // anthem step looked up below would be missing.
    if (s.m_phase == CFinalsScreen::kPodium && s.m_step % 40 == 0) Tap(plat::VK_SPACE);
  });
  EXPECT_EQ(run.result, 1);
  const int bronzeDone = First(run, [](const StepLog& s) { return s.states[2] == CPodiumFigure::kDone; });
  const int silverPlays = First(run, [](const StepLog& s) { return s.states[1] == CPodiumFigure::kPlaying; });
  const int silverDone = First(run, [](const StepLog& s) { return s.states[1] == CPodiumFigure::kDone; });
  const int goldPlays = First(run, [](const StepLog& s) { return s.states[0] == CPodiumFigure::kPlaying; });
  const int voice = First(run, [](const StepLog& s) { return s.voice; });
  const int anthem = First(run, [](const StepLog& s) { return s.phase == CFinalsScreen::kAnthem; });
  // First gives -1 for a figure that was never done. Stopping here keeps the sums below from
  // passing on that value, as -1 + 1 would give step 0.
  ASSERT_GT(bronzeDone, 0);
  // A figure starts one step after the one before it is done, so if bronze is done at step 80,
  // silver plays at 81.
  EXPECT_EQ(silverPlays, bronzeDone + 1);
  EXPECT_GT(silverDone, silverPlays);
  EXPECT_EQ(goldPlays, silverDone + 1);
  EXPECT_EQ(voice, bronzeDone);  // the winner's voice as the bronze figure is done
  EXPECT_GT(anthem, goldPlays);
  // The anthem plays to its end, over the hall of fame.
  const int anthemSteps = static_cast<int>(gSoundSystem->GetLengthMs(screen->m_anthemSlot.Get()) / 50);
  EXPECT_NEAR(run.steps - anthem, anthemSteps, 3);
  for (const StepLog& s : run.log) EXPECT_LE(s.fireworks, 5);
  EXPECT_GT(std::max_element(run.log.begin(), run.log.end(), [](auto& a, auto& b) { return a.fireworks < b.fireworks; })
                ->fireworks,
            0);
  // The blink turns on steps that are multiples of five.
  for (std::size_t i = 1; i < run.log.size(); ++i) {
    if (run.log[i].blink != run.log[i - 1].blink) {
      EXPECT_EQ(run.log[i].step % 5, 0) << run.log[i].step;
    }
  }
  delete screen;
}

TEST_F(FinalsScreenTest, AKeyDuringTheAnthemEndsTheCeremonyAndTheBoardShows) {
  SetSeats({{.character = 5, .human = 1, .points = 90, .nationality = 8, .name = "ANNA"},
            {.character = 2, .points = 50},
            {.character = 3, .points = 40},
            {.character = 4, .points = 10}});
  auto* screen = new CFinalsScreen(1);
  CSpriteSet scenery((gDataPath + "ending\\bk.mbm").Text(), 0x20);
  // A picture built apart from the screen: sprite 3 of the scenery drawn at the origin. Its pixel
  // at (85, 75) is what the front buffer should show during the anthem. The fill gives any pixel
  // the sprite leaves undrawn a known value.
  CDDDib board(640, 480, 4, 0, 0);
  board.Fill(0, 0, 640, 480, 1);
  scenery.Draw(3, &board, 0, 0);
  int anthemStep = -1;
  std::uint8_t seen = 0, expected = 0;
  const Run run = RunToEnd(*screen, [&](CFinalsScreen& s) {
    // anthemStep doubles as a flag: once it is set the lambda does nothing more, so the key goes
    // down once and the pixels are read once.
    if (s.m_phase != CFinalsScreen::kAnthem || anthemStep >= 0) return;
    if (s.m_step < s.m_anthemStep + 3) return;
    anthemStep = s.m_step;
    seen = testsupport::PixelAt(*gFrontDib, 85, 75);
    expected = testsupport::PixelAt(board, 85, 75);
    // Held: a press alone is cleared by the step before it looks.
    RecordKeyDown(plat::VK_SPACE, false);
  });
  // The key was held until the screen ended, so it is released here to keep it from staying down
  // beyond this run.
  RecordKeyUp(plat::VK_SPACE);
  EXPECT_EQ(run.result, 1);
  // The step after the key went down is the last: pressed on step 200, the ceremony ends on 201.
  EXPECT_EQ(run.steps, anthemStep + 1);
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(gHallOfFameEntries[0].isNew);
  delete screen;
}

TEST_F(FinalsScreenTest, ADedirWinnerFliesAtOnceAfterTheVictoryVideo) {
  SetSeats({{.character = 4, .human = 1, .points = 20, .nationality = 0},
            {.character = 0, .human = 0, .points = 70, .nationality = 2},
            {.character = 3, .points = 40},
            {.character = 1, .points = 10}});
  auto* screen = new CFinalsScreen(1);
  EXPECT_TRUE(screen->WinnerIsDedir());
  // This winner stands apart from the usual gold place, which the first test finds at (165, 145).
  EXPECT_EQ(screen->m_figures[0]->m_x, 200);
  EXPECT_EQ(screen->m_figures[0]->m_y, 125);
  EXPECT_EQ(screen->m_figures[0]->m_state, CPodiumFigure::kPlaying);
  ASSERT_NE(screen->m_finalVideo, nullptr);
  bool victory = false;
  // The loop also proves that one video follows the other within a single tick. A tick with
  // neither would end it early and leave victory false. The limit is 1000 ticks, 10 seconds of
  // clock.
  for (int i = 0; i < 1000 && (screen->m_finalVideo || screen->m_victoryVideo); ++i) {
    ASSERT_EQ(Act(*screen, kTick), 0);
    victory = victory || screen->m_victoryVideo;
  }
  EXPECT_TRUE(victory);
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  // Gold and bronze climb together from the first step.
  ASSERT_FALSE(run.log.empty());
  // Logging starts only after the videos, so entry 0 is the first step seen on the podium. In the
  // first test gold waits for silver instead.
  EXPECT_EQ(run.log[0].states[0], CPodiumFigure::kPlaying);
  EXPECT_EQ(run.log[0].states[2], CPodiumFigure::kPlaying);
  // The person on bronze is entered, the computer's gold is not.
  EXPECT_EQ(gHallOfFameEntries[0].score, 20);
  EXPECT_EQ(gHallOfFameEntries[1].score, 0);
  delete screen;
}

TEST_F(FinalsScreenTest, WithoutAnAnthemTheCeremonyEndsAfterThePodium) {
  // Nationality 99 has no anthem, so the slot stays empty and GetWaveInfo returns null.
  SetSeats({{.character = 1, .points = 60, .nationality = 99},
            {.character = 2, .points = 50},
            {.character = 3, .points = 40},
            {.character = 4, .points = 10}});
  auto* screen = new CFinalsScreen(1);
  EXPECT_EQ(gSoundSystem->GetWaveInfo(screen->m_anthemSlot.Get()), nullptr);
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  // The anthem phase is still entered, but with nothing playing it ends on the next step.
  EXPECT_EQ(run.steps, screen->m_anthemStep + 1);
  delete screen;
}

}  // namespace
