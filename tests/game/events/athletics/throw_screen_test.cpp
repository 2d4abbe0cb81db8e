// The Computer Throw screen from loading to ranking, headless: the turns of
// a whole event, the energy it costs, places and results, the skip of a
// computer's turn, a person throwing with the keys, low memory, and the
// same game from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "events/athletics/common/distance.h"
#include "events/athletics/throw/throwrules.h"
#include "events/athletics/throw/throwscenery.h"
#include "events/athletics/throw/throwsprite.h"
#include "events/athletics/throw/throwstate.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "net/netsession.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "screen/statehash.h"
#include "support/throw_fixture.h"

namespace {

using testsupport::ThrowTest;

constexpr int kEventTicks = 20000;

// The screen as the frame tick holds it.
struct Event {
  Event() : screen(new CThrowScreen) { gCurrentScreen = screen; }
  ~Event() { End(); }
  void End() {
    delete screen;
    screen = nullptr;
    gCurrentScreen = nullptr;
  }
  CThrowScreen* screen;
};

std::uint64_t Hash(const CThrowScreen& screen) {
  CStateHash h;
  screen.HashState(h);
  return h.Value();
}

// Ticks until the turn state is state (true) or the event ends.
bool TickUntilState(CThrowScreen& screen, int state, int maxTicks = kEventTicks) {
  for (int i = 0; i < maxTicks; ++i) {
    if (screen.m_tickState == state) return true;
    if (screen.Tick() != 0) return false;
    plat::AdvanceFakeClock(10);
  }
  return false;
}

TEST_F(ThrowTest, FourComputersThrowThreeTimesEachAndAreRankedByTheirBest) {
  std::array<int, 4> energyBefore{};
  for (int k = 0; k < 4; ++k) energyBefore[static_cast<std::size_t>(k)] = gPlayers[k].energy;
  Event event;
  int ticks = 0;
  ASSERT_EQ(RunScreen(*event.screen, kEventTicks, &ticks), 1);
  const std::array<int, 4> best = event.screen->m_best;
  std::array<int, 4> measured{};
  for (int k = 0; k < 4; ++k) {
    for (const std::string& t : event.screen->m_attemptText[static_cast<std::size_t>(k)]) {
      EXPECT_NE(t, "-");
      if (t != "FOUL") ++measured[static_cast<std::size_t>(k)];
    }
  }
  event.End();

  std::array<int, 4> sorted = best;
  std::sort(sorted.rbegin(), sorted.rend());
  for (int k = 0; k < 4; ++k) {
    // Ten for each turn and two for each of the judge's calls, fouls too.
    EXPECT_EQ(gPlayers[k].energy, energyBefore[static_cast<std::size_t>(k)] - 36) << k;
    // The k-th record holds the k-th best distance, whoever threw it.
    EXPECT_EQ(gPlayers[k].result, sorted[static_cast<std::size_t>(k)]);
    const int place = gPlayers[k].place;
    ASSERT_GE(place, 0);
    ASSERT_LT(place, 4);
    EXPECT_EQ(sorted[static_cast<std::size_t>(place)], best[static_cast<std::size_t>(k)]);
  }
  // Four different places.
  std::array<int, 4> places{};
  for (int k = 0; k < 4; ++k) places[static_cast<std::size_t>(k)] = gPlayers[k].place;
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::array<int, 4>{0, 1, 2, 3}));
}

TEST_F(ThrowTest, TheSameSeedPlaysTheSameEvent) {
  const auto run = [&] {
    SeatPlayers({2, 0, 5, 3}, 0);
    Event event;
    EXPECT_EQ(RunScreen(*event.screen, kEventTicks), 1);
    const std::uint64_t h = Hash(*event.screen);
    event.End();
    return std::make_pair(h, testsupport::PlacesAnd(&PlayerRecord::result));
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

TEST_F(ThrowTest, ActionOneSkipsAComputersTurnWithARandomDistance) {
  Event event;
  CThrowScreen& s = *event.screen;
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
  ASSERT_EQ(s.m_world->seat, 0);
  const int energy = gPlayers[0].energy;
  gInputs[0][kInputAction1] = 0x81;
  // The turn ends at once: the next one starts in the same tick.
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_tickState, CThrowScreen::kTurnStart);
  EXPECT_EQ(s.m_world->seat, 1);
  EXPECT_EQ(s.m_world->sprites[kRoleJudge]->state, kStateDone);
  const std::string text = s.m_attemptText[0][0];
  EXPECT_NE(text, "-");
  EXPECT_NE(text, "FOUL");
  EXPECT_EQ(text.back(), 'M');
  EXPECT_LT(s.m_best[0], 1000);
  EXPECT_EQ(text, DistanceText(s.m_best[0]));
  // No measurement, so no energy for the judge's call.
  EXPECT_EQ(gPlayers[0].energy, energy);
}

// The line lies at course position 1950: a computer that comes down there
// is a foul, booed and worth nothing; one at 1951 is measured as a
// centimetre, announced and kept as the seat's best.
TEST_F(ThrowTest, AComputerAt1950IsAFoulAndAt1951MeasuresOneCentimetre) {
  for (const int course : {1950, 1951}) {
    Event event;
    CThrowScreen& s = *event.screen;
    ASSERT_TRUE(TickUntilState(s, CThrowScreen::kWaitJudge)) << course;
    ASSERT_EQ(s.m_world->seat, 0);
    CThrowSprite* focus = s.m_world->Focus();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->kind, kKindFlyingComputer);
    focus->work[kWorkCourse] = course;
    focus->flight[kFlightResult] = 500.0;
    const int energy = gPlayers[0].energy;
    const bool foul = course == 1950;
    ASSERT_TRUE(TickUntilState(s, foul ? CThrowScreen::kFoulCall : CThrowScreen::kAnnounce)) << course;
    EXPECT_EQ(gPlayers[0].energy, energy - 2);
    const std::string& text = s.m_attemptText[0][0];
    if (foul) {
      EXPECT_EQ(text, "FOUL");
      EXPECT_EQ(s.m_judgeText, "FOUL");
      EXPECT_TRUE(s.m_world->SoundPlaying(kSoundFoul));
      EXPECT_EQ(s.m_world->sprites[0]->flight[kFlightResult], 0.0);
    } else {
      EXPECT_EQ(text, DistanceText(1));
      EXPECT_EQ(s.m_judgeText, text);
      EXPECT_EQ(s.m_voice, ComposeAnnouncement(1));
      EXPECT_EQ(s.m_world->sprites[0]->flight[kFlightResult], 1.0);
    }
    ASSERT_TRUE(TickUntilState(s, CThrowScreen::kTurnStart));
    EXPECT_EQ(s.m_world->seat, 1);
    EXPECT_EQ(s.m_best[0], foul ? 0 : 1);
  }
}

// A machine that a network game left alone keeps the seat it had: its
// person's record skips, not what seat 0's last frame left behind.
TEST_F(ThrowTest, AMachineAloneInAnotherSeatSkipsWithItsOwnRecord) {
  Event event;
  CThrowScreen& s = *event.screen;
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
  ASSERT_EQ(s.m_world->seat, 0);
  gNetSession.m_ownSlot = 2;
  gInputs[0][kInputAction1] = 0x81;
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_world->seat, 0);
  gInputs[2][kInputAction1] = 0x81;
  ASSERT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_world->seat, 1);
  gNetSession.m_ownSlot = 0;
}

TEST_F(ThrowTest, TheSkipHeldAfterTheLastTurnEndsTheEventSafely) {
  Event event;
  CThrowScreen& s = *event.screen;
  // Skip every turn, the last one too, then keep action 1 held.
  for (int turn = 0; turn < 12; ++turn) {
    ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
    gInputs[0][kInputAction1] = 0x81;
    ASSERT_EQ(s.Tick(), 0);
  }
  EXPECT_EQ(s.m_tickState, CThrowScreen::kEventOver);
  EXPECT_EQ(s.m_world->seat, 4);
  gInputs[0][kInputAction1] = 0x81;
  EXPECT_EQ(s.Tick(), 1);
  for (int k = 0; k < 4; ++k) EXPECT_LT(s.m_best[static_cast<std::size_t>(k)], 1000);
}

TEST_F(ThrowTest, APersonRunsAimsAndThrowsWithTheKeys) {
  SeatPlayers({2, 0, 5, 3}, 1);
  BindPlayerControls(NetPlayerControls(0), 0);
  Event event;
  CThrowScreen& s = *event.screen;
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
  const auto tick = [&] {
    ASSERT_EQ(s.Tick(), 0);
    plat::AdvanceFakeClock(10);
  };
  RecordKeyDown(gKeys1[5], false);  // action 2: run
  for (int i = 0; i < 60; ++i) tick();
  const CThrowSprite& thrower = *s.m_world->sprites[0];
  EXPECT_EQ(thrower.state, kThrowerRunning);
  EXPECT_GT(thrower.Course(), 500);
  RecordKeyUp(gKeys1[5]);
  RecordKeyDown(gKeys1[4], false);  // action 1: aim
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(thrower.state, kThrowerAiming);
  RecordKeyUp(gKeys1[4]);
  tick();
  tick();
  EXPECT_EQ(thrower.state, kThrowerThrowing);
  EXPECT_EQ(thrower.work[kWorkClass], 1);
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kNextTurn));
  EXPECT_NE(s.m_attemptText[0][0], "-");
  EXPECT_EQ(s.m_world->seat, 0);
}

TEST_F(ThrowTest, InLowMemoryThereAreNoCommentsAndTheTitleStandsStill) {
  gLowMemory = 1;
  {
    Event event;
    CThrowScreen& s = *event.screen;
    EXPECT_EQ(s.m_world->sounds[kSoundComment1].Get(), -1);
    EXPECT_GE(s.m_world->sounds[kSoundAnnouncer].Get(), 0);
    EXPECT_EQ(s.m_world->sprites[kRoleTitle]->work[kWorkLastFrame], 1);
    EXPECT_EQ(RunScreen(s, kEventTicks), 1);
  }
  gLowMemory = 0;
}

TEST_F(ThrowTest, EachTurnBringsTheThrowersColoursAndShowsOnlyTheCurrentThrower) {
  Event event;
  CThrowScreen& s = *event.screen;
  const auto sky = [] {
    plat::PaletteEntry e{};
    if (gFrontDib && gFrontDib->GetPalette()) gFrontDib->GetPalette()->GetEntries(240, 1, &e);
    return e;
  };
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
  const plat::PaletteEntry first = sky();
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(s.m_world->sprites[static_cast<std::size_t>(k)]->Hidden());
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kNextTurn));
  ASSERT_TRUE(TickUntilState(s, CThrowScreen::kThrowing));
  ASSERT_EQ(s.m_world->seat, 1);
  EXPECT_TRUE(s.m_world->sprites[0]->Hidden());
  EXPECT_FALSE(s.m_world->sprites[1]->Hidden());
  // ZAVO's morning sky, then DEDIR's grey one.
  const plat::PaletteEntry second = sky();
  EXPECT_FALSE(first.red == second.red && first.green == second.green && first.blue == second.blue);
}

TEST_F(ThrowTest, TheAmbienceIsTheScreensStatus) {
  Event event;
  EXPECT_EQ(event.screen->GetStatus(), 1);
  event.screen->OnDeactivate();
  EXPECT_EQ(event.screen->GetStatus(), 0);
  event.screen->OnActivate();
  EXPECT_EQ(event.screen->GetStatus(), 1);
}

}  // namespace
