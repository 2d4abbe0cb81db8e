// The Zodi Vivida Ruru screen from loading to ranking, headless: whole
// events of computer jumpers, the energy they cost, places and results by
// place, the skip of a computer's turn, a person jumping with the keys, the
// title, a fresh course every turn, low memory, and the same game from the
// same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/athletics/common/distance.h"
#include "events/athletics/doggie/doggiecourse.h"
#include "events/athletics/doggie/doggiejumper.h"
#include "events/athletics/doggie/doggiestate.h"
#include "events/athletics/doggie/doggietables.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "screen/statehash.h"
#include "support/doggie_fixture.h"

namespace {

using testsupport::DoggieTest;
using Screen = CDoggieJumpScreen;

// Upper bound on the ticks of a whole event; a run that needs more fails the checks for a result
// of 1.
constexpr int kEventTicks = 20000;

// Folds the screen's state into one number, so two runs compare with a single equality; it can
// only tell apart what HashState feeds in.
std::uint64_t Hash(const Screen& screen) {
  CStateHash h;
  screen.HashState(h);
  return h.Value();
}

// Centimetres of an attempt text; a foul counts 0.
int Centimetres(const std::string& text) {
  // An attempt not yet taken reads "-" and is caught by the length check; without it std::stoi
  // would get an empty string and throw.
  if (text == "FOUL" || text.size() < 4) return 0;
  std::string digits;
  // Only digits are kept, so a text with two decimals, such as 1.23, becomes 123 whatever
  // separator or unit it carries.
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return std::stoi(digits);
}

TEST_F(DoggieTest, FourComputersJumpThreeTimesEachAndAreRankedByTheirBest) {
  // RUVUVERU, VOVOR ADUZ, VIDO, DEDIR.
  SeatPlayers({4, 1, 5, 0}, 0);
  std::array<int, 4> energyBefore{};
  for (int k = 0; k < 4; ++k) energyBefore[static_cast<std::size_t>(k)] = gPlayers[k].energy;
  Event event;
  ASSERT_EQ(RunScreen(*event.screen, kEventTicks), 1);
  // Attempts and seats count from 0: the event must stop in the third attempt with the fourth
  // seat.
  EXPECT_EQ(event.screen->m_attempt, 2);
  EXPECT_EQ(event.screen->m_world->seat, 3);
  // Copied by value, so the checks after End compare with the distances as they stood when the
  // last turn was over.
  const std::array<int, 4> best = event.screen->m_world->best;
  for (int k = 0; k < 4; ++k) {
    int longest = 0;
    for (const std::string& t : event.screen->m_attemptText[static_cast<std::size_t>(k)]) {
      EXPECT_NE(t, "-");
      longest = std::max(longest, Centimetres(t));
    }
    // What the judge measured is what the jumper scored.
    EXPECT_EQ(best[static_cast<std::size_t>(k)], longest) << k;
  }
  event.End();

  std::array<int, 4> sorted = best;
  // Sorting through reverse iterators puts the longest distance first, which makes the index into
  // sorted a place.
  std::sort(sorted.rbegin(), sorted.rend());
  std::array<int, 4> places{};
  for (int k = 0; k < 4; ++k) {
    // Ten for each of the three turns.
    EXPECT_EQ(gPlayers[k].energy, energyBefore[static_cast<std::size_t>(k)] - 30) << k;
    // The k-th record holds the k-th best distance in tenths of a metre.
    EXPECT_EQ(gPlayers[k].result, sorted[static_cast<std::size_t>(k)] / 10);
    // Place belongs to the seat k, while result above belongs to the place k; the two fields of
    // one record may therefore speak of different jumpers.
    const int place = gPlayers[k].place;
    ASSERT_GE(place, 0);
    ASSERT_LT(place, 4);
    // Distances are compared instead of seats, so equal bests pass in either order; the sorted
    // list of places then proves that no place is given twice.
    EXPECT_EQ(sorted[static_cast<std::size_t>(place)], best[static_cast<std::size_t>(k)]);
    places[static_cast<std::size_t>(k)] = place;
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::array<int, 4>{0, 1, 2, 3}));
}

TEST_F(DoggieTest, TheSameSeedPlaysTheSameEvent) {
  const auto run = [&] {
    SeatPlayers({2, 0, 5, 3}, 0);
    Event event;
    EXPECT_EQ(RunScreen(*event.screen, kEventTicks), 1);
    // Taken before End, so it covers the screen as play left it; the places and results that End
    // writes are compared separately.
    const std::uint64_t h = Hash(*event.screen);
    event.End();
    return std::make_pair(h, testsupport::PlacesAnd(&PlayerRecord::result));
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

// Nothing is played here: the bests are written straight into the world, and End alone has to turn
// them into places and results.
TEST_F(DoggieTest, PlacesAndResultsByPlace) {
  struct Case {
    std::array<int, 4> best, places, results;
  };
  // In the first case seat 2 has 180 and takes place 0, seat 0 has nothing and takes place 3.
  // Results follow the places, so record 0 still holds 18, from 180 / 10.
  const Case cases[] = {
      {{0, 150, 180, 120}, {3, 1, 0, 2}, {18, 15, 12, 0}},
      // Equal distances: the lower seat takes the better place.
      {{90, 120, 120, 90}, {2, 0, 1, 3}, {12, 12, 9, 9}},
      {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Event event;
    event.screen->m_world->best = c.best;
    event.End();
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(gPlayers[k].place, c.places[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(gPlayers[k].result, c.results[static_cast<std::size_t>(k)]) << k;
    }
  }
}

// Three turns take 3 * 10 from a start of 5, which gives -25: the energy is not held at zero, and
// a jumper without any still takes every turn.
TEST_F(DoggieTest, EnergyFallsByTenAtEveryTurnBelowZeroToo) {
  for (PlayerRecord& r : gPlayers) r.energy = 5;
  Event event;
  ASSERT_EQ(RunScreen(*event.screen, kEventTicks), 1);
  event.End();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(gPlayers[k].energy, -25) << k;
}

TEST_F(DoggieTest, ActionOneSkipsAComputersRunningTurnWithARandomDistance) {
  Event event;
  Screen& s = *event.screen;
  // The skip is tried in a turn that is already running, so the ticks up to kJumping have to come
  // first.
  ASSERT_TRUE(TickUntilState(s, Screen::kJumping));
  ASSERT_EQ(s.m_world->seat, 0);
  gInputs[0][kInputAction1] = 0x81;
  // The turn ends at once: the next one is set up in the same tick.
  ASSERT_EQ(Step(s), 0);
  EXPECT_EQ(s.m_world->seat, 1);
  EXPECT_EQ(s.m_tickState, Screen::kAttemptCall);
  const std::string text = s.m_attemptText[0][0];
  ASSERT_NE(text, "-");
  EXPECT_NE(text, "FOUL");
  EXPECT_LT(s.m_world->best[0], 150);
  // This is the seat's first attempt, so its best is the skipped distance itself, and the text
  // shown must be made from the same number.
  EXPECT_EQ(text, DistanceText(s.m_world->best[0]));
  // No judge and no announcement came.
  EXPECT_TRUE(s.m_judgeText.empty());
}

TEST_F(DoggieTest, ALandedJumpIsNotSkippedAndTheEventEndsWithActionOneHeld) {
  Event event;
  Screen& s = *event.screen;
  // By the time the judge comes the jump has been scored, so the best read here must outlast the
  // held key.
  ASSERT_TRUE(TickUntilState(s, Screen::kJudgeComing));
  const int seat = s.m_world->seat;
  const int scored = s.m_world->best[static_cast<std::size_t>(seat)];
  // The key is set again before every step, and the loop stops as soon as the judge's state is
  // left, since a later state is not what this part checks.
  for (int i = 0; i < 20 && s.m_tickState == Screen::kJudgeComing; ++i) {
    gInputs[0][kInputAction1] = 0x81;
    ASSERT_EQ(Step(s), 0);
    EXPECT_EQ(s.m_world->seat, seat);
  }
  ASSERT_TRUE(TickUntilState(s, Screen::kTurnWait));
  EXPECT_EQ(s.m_world->best[static_cast<std::size_t>(seat)], scored);
  EXPECT_EQ(s.m_judgeText, s.m_attemptText[static_cast<std::size_t>(seat)][0]);
  // Skip the rest, then keep action 1 held: the event still ends.
  for (int i = 0; i < kEventTicks && s.m_tickState != Screen::kEventOver; ++i) {
    gInputs[0][kInputAction1] = 0x81;
    ASSERT_EQ(Step(s), 0);
  }
  ASSERT_EQ(s.m_tickState, Screen::kEventOver);
  // Here a held key must not keep the screen open: the step out of kEventOver returns 1, where the
  // steps before it returned 0.
  gInputs[0][kInputAction1] = 0x81;
  EXPECT_EQ(Step(s), 1);
  for (const int b : s.m_world->best) EXPECT_LT(b, 400);
}

TEST_F(DoggieTest, APersonRunsAimsAndJumpsWithTheKeys) {
  // One person is seated, in seat 0, and the next line binds the first set of keys to that seat;
  // the other three seats are the computer's.
  SeatPlayers({2, 0, 5, 3}, 1);
  BindPlayerControls(NetPlayerControls(0), 0);
  Event event;
  Screen& s = *event.screen;
  ASSERT_TRUE(TickUntilState(s, Screen::kJumping));
  CDoggieJumper& jumper = *s.m_world->CurrentJumper();
  EXPECT_EQ(jumper.mode, kJumperPerson);
  // A failed ASSERT inside the lambda leaves only the lambda, so the test itself runs on after it.
  const auto tick = [&] { ASSERT_EQ(Step(s), 0); };
  // Nothing pressed: the person stands.
  for (int i = 0; i < 50; ++i) tick();
  EXPECT_EQ(jumper.state, kJumperStand);
  EXPECT_EQ(jumper.position, 0);
  RecordKeyDown(gKeys1[5], false);  // action 2: run
  for (int i = 0; i < 40; ++i) tick();
  EXPECT_EQ(jumper.state, kJumperRun);
  EXPECT_GT(jumper.position, 300);
  RecordKeyDown(gKeys1[4], false);  // action 1: swing the meter
  tick();
  tick();
  EXPECT_EQ(jumper.meterOn, 1);
  // The meter gets three more ticks to swing before the key is let go; the release is what stops
  // it and starts the hop, and the value reached must be at least 2.
  for (int i = 0; i < 3; ++i) tick();
  RecordKeyUp(gKeys1[4]);
  tick();
  tick();
  EXPECT_EQ(jumper.state, kJumperHopTakeOff);
  EXPECT_EQ(jumper.meterOn, 0);
  EXPECT_GE(jumper.meter, 2);
  RecordKeyUp(gKeys1[5]);
  // A hop long before the first pit; with no more drive the person rolls on
  // into it, and the judge calls a foul.
  ASSERT_TRUE(TickUntilState(s, Screen::kJudgeComing, 600));
  EXPECT_EQ(jumper.state, kJumperCrashed);
  EXPECT_GT(jumper.position, 1825);
  EXPECT_LT(jumper.position, 2020);
  ASSERT_TRUE(TickUntilState(s, Screen::kFoulCall, 200));
  EXPECT_EQ(s.m_attemptText[0][0], "FOUL");
  EXPECT_EQ(s.m_judgeText, "FOUL");
  EXPECT_EQ(s.m_world->best[0], 0);
}

TEST_F(DoggieTest, TheTitleStandsTheCourseStillWhileItsAnimationsPlay) {
  Event event;
  Screen& s = *event.screen;
  // Positions and frames are noted before the first step. An entry of the table may be empty, and
  // its slot then stays 0 and is not compared.
  std::array<int, kDoggieObjectCount> xs{}, frames{};
  for (int i = 0; i < kDoggieObjectCount; ++i) {
    if (const CDoggieJumper* o = s.m_world->objects[static_cast<std::size_t>(i)].get()) {
      xs[static_cast<std::size_t>(i)] = o->x;
      frames[static_cast<std::size_t>(i)] = o->frame;
    }
  }
  // The count matters: the frame 8 expected below goes with nine steps, and the screen must still
  // be in kTitleIn after them.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(Step(s), 0);
  ASSERT_EQ(s.m_tickState, Screen::kTitleIn);
  // A computer's jumper waits for the turn: no step, no scrolling.
  const CDoggieJumper& jumper = *s.m_world->CurrentJumper();
  EXPECT_EQ(jumper.mode, kJumperComputer);
  EXPECT_EQ(jumper.position, 0);
  for (int i = 0; i < kDoggieObjectCount; ++i) {
    if (const CDoggieJumper* o = s.m_world->objects[static_cast<std::size_t>(i)].get()) {
      EXPECT_EQ(o->x, xs[static_cast<std::size_t>(i)]) << i;
    }
  }
  // These entries must show another frame than at the start although no x has changed, which tells
  // a course that stands still from one that is frozen.
  for (const int e : {3, 44, 61, 80})
    EXPECT_NE(s.m_world->objects[static_cast<std::size_t>(e)]->frame, frames[static_cast<std::size_t>(e)]) << e;
  for (const int e : {4, 6}) EXPECT_EQ(s.m_world->objects[static_cast<std::size_t>(e)]->frame, 8) << e;
}

TEST_F(DoggieTest, AMenuKeyEndsTheTitleOnTheNextFrame) {
  Event event;
  Screen& s = *event.screen;
  ASSERT_EQ(Step(s), 0);
  ASSERT_EQ(s.m_tickState, Screen::kTitleIn);
  RecordKeyDown(gKeys1[4], false);
  ASSERT_EQ(Step(s), 0);
  // The skip is agreed through the state bytes: every machine sees it at the
  // next exchange.
  EXPECT_EQ(s.m_tickState, Screen::kTitleIn);
  // The key is up again before the second step, yet the title ends in it: a press of a single tick
  // is enough and is not lost between exchanges.
  RecordKeyUp(gKeys1[4]);
  ASSERT_EQ(Step(s), 0);
  EXPECT_EQ(s.m_tickState, Screen::kTitleOut);
  EXPECT_FALSE(SlotPlaying(s.m_world->announcer.Get()));
  ASSERT_TRUE(TickUntilState(s, Screen::kAttemptCall, 40));
  EXPECT_EQ(s.m_world->objects[kEntryTitle]->state, kObjectIdle);
}

TEST_F(DoggieTest, EveryTurnStartsOnAFreshCourseWithTheJumpersColours) {
  SeatPlayers({4, 1, 5, 0}, 0);
  Event event;
  Screen& s = *event.screen;
  // Reads colour 240 of the front picture's palette. Without a picture or palette it gives a
  // zeroed entry, so missing skies come out equal and fail the comparison at the end.
  const auto sky = [] {
    plat::PaletteEntry e{};
    if (gFrontDib && gFrontDib->GetPalette()) gFrontDib->GetPalette()->GetEntries(240, 1, &e);
    return e;
  };
  std::array<plat::PaletteEntry, 4> skies{};
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(TickUntilState(s, Screen::kAttemptCall));
    ASSERT_EQ(s.m_world->seat, turn);
    const CDoggieJumper& jumper = *s.m_world->CurrentJumper();
    EXPECT_EQ(jumper.state, kJumperStand) << turn;
    EXPECT_EQ(jumper.position, 0);
    // The jumper starts at 200 less the offset of its own row, so the expected x differs with the
    // character where the offsets do.
    EXPECT_EQ(jumper.x, 200 - kJumperXOffset[static_cast<std::size_t>(jumper.row)]);
    EXPECT_EQ(s.m_world->objects[57]->x, 3200);
    EXPECT_EQ(s.m_world->objects[kEntryJudge]->x, 640);
    for (int k = 0; k < 4; ++k) {
      // The jumper whose turn it is stands on the course; the other three must be parked, or they
      // would be in the way of it.
      if (k == turn) continue;
      EXPECT_EQ(s.m_world->objects[static_cast<std::size_t>(kEntryFirstJumper + k)]->state, kJumperParked) << k;
    }
    skies[static_cast<std::size_t>(turn)] = sky();
    // Runs the turn out, so that the next wait for kAttemptCall cannot be met by the call of this
    // same turn.
    ASSERT_TRUE(TickUntilState(s, Screen::kTurnEnd));
  }
  // Four characters, four night skies.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      const plat::PaletteEntry& x = skies[static_cast<std::size_t>(a)];
      const plat::PaletteEntry& y = skies[static_cast<std::size_t>(b)];
      // Two skies count as the same only if red, green and blue all agree; one differing channel
      // is enough.
      EXPECT_FALSE(x.red == y.red && x.green == y.green && x.blue == y.blue) << a << " " << b;
    }
}

TEST_F(DoggieTest, AnyPersonDrivesTheirJumper) {
  // A record from elsewhere may carry any person flag.
  SeatPlayers({2, 0, 5, 3}, 0);
  // The flag is 7 and not 1 to show that the mode does not hang on one exact value; it is set
  // before the event is made, as the mode is read right after.
  gPlayers[0].human = 7;
  Event event;
  EXPECT_EQ(event.screen->m_world->CurrentJumper()->mode, kJumperPerson);
}

// A seat that a network game gives to the computer at its first frame,
// after the screen was made, jumps as a computer's seat from the start.
TEST_F(DoggieTest, ASeatGivenToTheComputerAfterLoadingJumpsAsTheComputersSeat) {
  const auto run = [](int humans) {
    SeatPlayers({2, 0, 5, 3}, humans);
    Event event;
    // Cleared after the screen is made but before its first step, so whatever loading took from
    // the flag has to be put right by then.
    gPlayers[0].human = 0;
    EXPECT_EQ(RunScreen(*event.screen, kEventTicks), 1);
    return std::make_pair(Hash(*event.screen), event.screen->m_world->best);
  };
  const auto given = run(1);
  EXPECT_EQ(given, run(0));
  // Equal runs alone would also pass if seat 0 had stood still in both; a best above 0 shows that
  // it did jump.
  EXPECT_GT(given.second[0], 0);
}

TEST_F(DoggieTest, InLowMemoryTheLandingsAreSilentTheCommentsUnsaidAndTheTitleStill) {
  // Set before the event is made, because the checks on the sounds come before any step and so
  // depend on loading alone.
  gLowMemory = 1;
  {
    Event event;
    Screen& s = *event.screen;
    // The sounds from the first landing to the end of the table stay unloaded at -1; the first
    // comment and the announcer are loaded all the same.
    for (int i = kDoggieSoundLanding1; i < kDoggieSoundCount; ++i)
      EXPECT_EQ(s.m_world->sounds[static_cast<std::size_t>(i)].Get(), -1) << i;
    EXPECT_GE(s.m_world->sounds[kDoggieSoundComment1].Get(), 0);
    EXPECT_GE(s.m_world->announcer.Get(), 0);
    EXPECT_EQ(static_cast<CDoggieTitle*>(s.m_world->objects[kEntryTitle].get())->lastFrame, 1);
    EXPECT_EQ(RunScreen(s, kEventTicks), 1);
  }
  // The block above has already destroyed the event, so it lived wholly under low memory. Its
  // checks are all EXPECT, which do not return, so a failed one still lets the flag be reset.
  gLowMemory = 0;
}

TEST_F(DoggieTest, EverySoundAndPictureOfEveryRowIsThere) {
  // Rows 0 to 5 all occur only in the two line-ups together: the first lacks 2 and 3, the second 0
  // and 5.
  for (const auto& lineup : {std::array{4, 1, 5, 0}, std::array{2, 3, 4, 1}}) {
    SeatPlayers({lineup[0], lineup[1], lineup[2], lineup[3]}, 0);
    Event event;
    Screen& s = *event.screen;
    EXPECT_GT(gSoundSystem->GetCopies(s.m_world->announcer.Get()), 0);
    for (int turn = 0; turn < 4; ++turn) {
      ASSERT_TRUE(TickUntilState(s, Screen::kAttemptCall));
      ASSERT_EQ(s.m_world->seat, turn);
      for (int i = 0; i < kDoggieSoundCount; ++i)
        EXPECT_GT(gSoundSystem->GetCopies(s.m_world->sounds[static_cast<std::size_t>(i)].Get()), 0)
            << i << " in turn " << turn;
      for (const int set : {kSetTrees, kSetBack, kSetDogs, kSetStars, kSetPits, kSetJudge, kSetJumper, kSetMeter}) {
        // ASSERT and not EXPECT, since the next two lines go through the pointer.
        ASSERT_NE(s.m_world->Set(set), nullptr) << set;
        EXPECT_GT(s.m_world->Set(set)->GetFrameCount(), 0) << set;
        EXPECT_EQ(s.m_world->Set(set)->GetError(), 0) << set;
      }
      // On to the next turn.
      ASSERT_TRUE(TickUntilState(s, Screen::kJumping));
      // Skipping the computer's turn saves playing the jump out; it is done from kJumping, the
      // state in which the skip is known to work.
      gInputs[0][kInputAction1] = 0x81;
      ASSERT_EQ(Step(s), 0);
    }
  }
}

TEST_F(DoggieTest, TwoPeopleAtOneKeyboardTakeTheirTurnsInTheOneView) {
  gPlayMode = kPlayTwoLocal;
  BindPlayerControls(NetPlayerControls(0), 0);
  BindPlayerControls(NetPlayerControls(1), 1);
  const auto run = [&] {
    SeatPlayers({2, 0, 5, 3}, 2);
    Event event;
    Screen& s = *event.screen;
    // Each person runs to 1300 on their own keys, lets go and aims.
    int aimTicks = 0;
    int result = 0;
    for (int i = 0; i < kEventTicks && result == 0; ++i) {
      const CDoggieJumper* j = s.m_world->CurrentJumper();
      // Keys are pressed only for the first two seats and only while a jump is running; in all
      // other ticks the last branch lets go of both sets.
      const bool person = s.m_world->seat < 2 && s.m_tickState == Screen::kJumping && j;
      const std::uint8_t* keys = s.m_world->seat == 1 ? gKeys2 : gKeys1;
      // Below 1300 the run key is held and the aim count goes back to 0, so the second person and
      // later attempts aim afresh.
      if (person && j->jumpPhase == 0 && j->position < 1300) {
        RecordKeyDown(keys[5], false);
        aimTicks = 0;
      } else if (person && j->jumpPhase == 0) {
        RecordKeyUp(keys[5]);
        // The count goes up after the comparison: ticks 0, 1 and 2 hold the aim key, and the
        // fourth lets it go, which makes the jumper take off.
        if (aimTicks++ < 3)
          RecordKeyDown(keys[4], false);
        else
          RecordKeyUp(keys[4]);
      } else {
        for (const std::uint8_t* k : {gKeys1, gKeys2}) {
          RecordKeyUp(k[4]);
          RecordKeyUp(k[5]);
        }
      }
      if (person) {
        // The other person's jumper waits off the course.
        const CDoggieJumper* other =
            s.m_world->objects[static_cast<std::size_t>(kEntryFirstJumper + 1 - s.m_world->seat)].get();
        EXPECT_EQ(other->state, kJumperParked);
      }
      result = Step(s);
    }
    EXPECT_EQ(result, 1);
    for (const auto& seat : s.m_attemptText)
      for (const std::string& t : seat) EXPECT_NE(t, "-");
    const std::uint64_t h = Hash(s);
    event.End();
    return h;
  };
  const std::uint64_t first = run();
  // The keys pressed depend only on the game's state and a count that starts at 0 in each run, so
  // a differing hash means that the game itself diverged.
  EXPECT_EQ(run(), first);
}

TEST_F(DoggieTest, TheAmbienceIsTheScreensStatus) {
  Event event;
  EXPECT_EQ(event.screen->GetStatus(), 1);
  // The status must follow activation both ways: 1 from the start, 0 once deactivated and 1 again
  // after the return, without a single step in between.
  event.screen->OnDeactivate();
  EXPECT_EQ(event.screen->GetStatus(), 0);
  event.screen->OnActivate();
  EXPECT_EQ(event.screen->GetStatus(), 1);
}

}  // namespace
