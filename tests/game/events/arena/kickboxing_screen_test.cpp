// The Zuzezuda Duvedarove screen from loading to ranking, headless: whole
// events and how they end, the same game from the same seed (also between
// a machine that loads the voices and one that does not), the clock, the
// views, the ranking, the faces and the fire-mode corrections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "display/display.h"
#include "input/controls.h"
#include "screen/facepanel.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "support/display_fixture.h"
#include "support/kickboxing_fixture.h"

namespace {

using testsupport::KickboxingTest;

// The clock ends an event after 3600 play frames at the latest, so 6000 ticks leave room for what
// comes before play, and an event that never ends fails the test instead of hanging it.
constexpr int kEventTicks = 6000;

// Everything two runs must agree on. The first four records are the places by seat, the last four
// the results, and the defaulted comparison covers the hash and the number of ticks too.
struct Outcome {
  std::uint64_t hash = 0;
  std::array<int, 8> records{};
  int ticks = 0;
  int result = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

class KickboxingScreenTest : public KickboxingTest {
 protected:
  // The order matters: the hash is taken while the screen still exists, and places and results are
  // read after End, when the ranking has been written to gPlayers.
  Outcome Play(const int (&characters)[4], int humans) {
    SeatPlayers(characters, humans);
    Start();
    Outcome o;
    o.result = Run(kEventTicks, &o.ticks);
    o.hash = Hash();
    End();
    for (int k = 0; k < 4; ++k) {
      o.records[static_cast<std::size_t>(k)] = gPlayers[k].place;
      o.records[static_cast<std::size_t>(4 + k)] = gPlayers[k].result;
    }
    return o;
  }
  // The places must be 0 to 3 with none shared, and a better place may not go with fewer points.
  // Equal points are accepted here, since energy and seat then decide.
  static void ExpectRanked() {
    std::set<int> places;
    for (int k = 0; k < 4; ++k) places.insert(gPlayers[k].place);
    EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j) {
        if (gPlayers[k].place < gPlayers[j].place) {
          EXPECT_GE(gPlayers[k].result, gPlayers[j].result);
        }
      }
  }
};

TEST_F(KickboxingScreenTest, OnePersonAmongThreeComputersPlaysToTheEndAndIsRanked) {
  const Outcome o = Play({2, 0, 5, 3}, 1);
  EXPECT_EQ(o.result, 1);
  EXPECT_LT(o.ticks, kEventTicks);
  ExpectRanked();
  // The idle person is knocked off in the end, first: -300.
  EXPECT_EQ(gPlayers[0].result, -300);
  // Places count from 0 for the winner, so 3 is last.
  EXPECT_EQ(gPlayers[0].place, 3);
}

TEST_F(KickboxingScreenTest, TheSameSeedPlaysTheSameEvent) {
  const Outcome first = Play({1, 4, 0, 2}, 1);
  const Outcome second = Play({1, 4, 0, 2}, 1);
  EXPECT_EQ(first, second);
  // Only the hash is compared for the other seed, because places and points could come out the
  // same by chance.
  SetNetSeedOverride(4242);
  const Outcome other = Play({1, 4, 0, 2}, 1);
  EXPECT_NE(other.hash, first.hash);
}

// The fall-off voice is drawn for every seat whether or not the machine has
// room for voices, so both compute the same game.
TEST_F(KickboxingScreenTest, MachinesWithAndWithoutVoicesPlayTheSameEvent) {
  gLowMemory = 0;
  const Outcome full = Play({3, 5, 1, 0}, 1);
  gLowMemory = 1;
  // The steps of Play are written out here because the voice handles have to be looked at between
  // Start and Run. A handle of -1 means no voice was loaded.
  SeatPlayers({3, 5, 1, 0}, 1);
  CKickboxingScreen& s = Start();
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(Fighter(seat).m_fallVoice.Get(), -1);
    EXPECT_EQ(Fighter(seat).m_knockoutVoices[0].Get(), -1);
  }
  Outcome low;
  low.result = Run(kEventTicks, &low.ticks);
  low.hash = Hash();
  (void)s;
  End();
  for (int k = 0; k < 4; ++k) {
    low.records[static_cast<std::size_t>(k)] = gPlayers[k].place;
    low.records[static_cast<std::size_t>(4 + k)] = gPlayers[k].result;
  }
  // The flag is global and would otherwise carry over into whatever runs next.
  gLowMemory = 0;
  EXPECT_EQ(full, low);
}

// Nobody watches four computer fighters, so only the fight ends the event:
// three fighters out (once the boos have ended) or the clock run down. Until
// then they chase and hit each other, and the places follow the points.
TEST_F(KickboxingScreenTest, WithoutPeopleTheFightGoesOnUntilThreeAreOutOrTheTimeIsUp) {
  struct Case {
    int characters[4];
    std::uint32_t seed;
  } cases[] = {{{2, 0, 5, 3}, 1}, {{4, 1, 0, 2}, 2}, {{5, 3, 1, 4}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    SetNetSeedOverride(c.seed);
    SeatPlayers(c.characters, 0);
    CKickboxingScreen& s = StartPlaying();
    // The first tick must return 0: having no person in the event is not a reason to end it.
    ASSERT_EQ(Tick(), 0);
    ASSERT_EQ(Run(kEventTicks), 1);
    // The fighters are counted before End, while they still exist.
    int out = 0;
    for (int seat = 0; seat < 4; ++seat) out += Fighter(seat).Out() ? 1 : 0;
    EXPECT_TRUE(s.m_countdown <= 0 || (out >= 3 && !CKickboxingScreen::Playing(s.m_crowdBooSound.Get())))
        << "frame " << s.m_frameCounter << ", " << out << " out";
    End();
    ExpectRanked();
    // Ranking alone would also pass with four zeros, so at least one fighter must have won or lost
    // points.
    bool scored = false;
    for (int k = 0; k < 4; ++k) scored = scored || gPlayers[k].result != 0;
    EXPECT_TRUE(scored);
  }
}

// Four people who never move: nobody attacks, nobody falls, and the clock
// runs down: 180 counts, one every 20 frames.
TEST_F(KickboxingScreenTest, TheClockRunsDownInThe3600thPlayFrameAndTheNextFrameEnds) {
  SeatPlayers({2, 0, 5, 3}, 4);
  CKickboxingScreen& s = StartPlaying();
  EXPECT_EQ(s.m_countdown, 180);
  EXPECT_EQ(s.m_frameCounter, 1);
  int frames = 0;
  bool beeps[4] = {};
  // The countdown is tested before each tick, so the tick that brings it to 0 is still counted and
  // its beep recorded. Play starts at frame 1, so 3599 ticks reach frame 3600, which is 180 * 20.
  while (s.m_countdown > 0 && frames < 4000) {
    ASSERT_EQ(Tick(), 0);
    ++frames;
    // The last four counts beep, 3 down to 0, in frames 3540, 3560, 3580 and 3600. The countdown
    // serves as the index, so the test for less than 4 also keeps it inside the array.
    if (s.m_countdown < 4 && s.m_frameCounter % 20 == 0)
      beeps[s.m_countdown] = CKickboxingScreen::Playing(s.m_beepSound.Get());
  }
  EXPECT_EQ(frames, 3599);
  EXPECT_EQ(s.m_frameCounter, 3600);
  EXPECT_EQ(CKickboxingScreen::TimeText(s.m_countdown), "0 : 00");
  for (const bool b : beeps) EXPECT_TRUE(b);
  EXPECT_EQ(Tick(), 1);
}

// The countdown is in seconds: 65 splits into 1 minute and 5, and the 5 is padded to 05.
TEST(KickboxingClock, TheTimeReadsMinutesAndTwoDigitSeconds) {
  struct Case {
    int countdown;
    const char* text;
  } cases[] = {{180, "3 : 00"}, {179, "2 : 59"}, {65, "1 : 05"}, {60, "1 : 00"}, {9, "0 : 09"}, {0, "0 : 00"}};
  for (const Case& c : cases) EXPECT_EQ(CKickboxingScreen::TimeText(c.countdown), c.text);
}

// The front picture must survive the first tick unchanged and differ after the second, so both
// halves are needed to show a delay of exactly one frame.
TEST_F(KickboxingScreenTest, TheFirstPlayFrameShowsNoNewPicture) {
  SeatPlayers({2, 0, 5, 3}, 4);
  StartPlaying();
  const auto front = [] { return testsupport::Pixels(*gFrontDib); };
  const auto before = front();
  ASSERT_EQ(Tick(), 0);
  EXPECT_EQ(front(), before);
  ASSERT_EQ(Tick(), 0);
  EXPECT_NE(front(), before);
}

TEST_F(KickboxingScreenTest, TheEventEndsInTheFrameThePersonIsOut) {
  SeatPlayers({2, 0, 5, 3}, 1);
  CKickboxingScreen& s = StartPlaying();
  CKickboxingFighter& person = Fighter(0);
  // This is past the left edge, so the fighter drops 12 each frame from height 0. Thirteen drops
  // give -156; the fourteenth would give -168 but is held at -165, where he is out. That tick
  // returns 1 and is not counted, leaving 13.
  person.m_x = -20.0f;
  int frames = 0, result = 0;
  while ((result = Tick()) == 0 && frames < 100) ++frames;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(person.m_z, -165.0f);
  EXPECT_EQ(frames, 13) << "fourteen drops of twelve";
  (void)s;
}

TEST_F(KickboxingScreenTest, ThreeComputersOutEndTheEventOnceTheBooHasEnded) {
  SeatPlayers({2, 0, 5, 3}, 1);
  CKickboxingScreen& s = StartPlaying();
  // Beyond the right edge and at -165 a fighter is already out, so seats 1 and 2 need no time to
  // fall.
  for (int seat = 1; seat < 4; ++seat) {
    Fighter(seat).m_x = 400.0f;
    Fighter(seat).m_z = -165.0f;
  }
  gPlayers[1].human = gPlayers[2].human = gPlayers[3].human = 0;
  // The last one falls now: the boo starts and must end first.
  Fighter(3).m_z = -100.0f;
  // At 12 a frame the third fighter needs six drops from -100. outFrame is set only in a tick that
  // returned 0, so it stays -1 if the event ends in the very frame he is out, and the check below
  // fails.
  int frames = 0, result = 0, outFrame = -1;
  while ((result = Tick()) == 0 && frames < 400) {
    ++frames;
    if (outFrame < 0 && Fighter(3).Out()) outFrame = frames;
  }
  EXPECT_EQ(result, 1);
  ASSERT_GT(outFrame, 0);
  EXPECT_GT(frames, outFrame) << "still booing when the third was out";
  EXPECT_FALSE(CKickboxingScreen::Playing(s.m_crowdBooSound.Get()));
}

// End is called without the event having finished. In the second case all points are equal, seats
// 1 and 2 share the highest energy, and the lower seat goes first. In the last case 90 energy does
// not help against -300 points.
TEST_F(KickboxingScreenTest, AnAbandonedEventStillRanksByPointsThenEnergyThenSeat) {
  struct Case {
    std::array<int, 4> points;
    std::array<float, 4> energy;
    std::array<int, 4> places;
  } cases[] = {
      {{10, 30, 20, 0}, {50, 50, 50, 50}, {2, 0, 1, 3}},
      {{20, 20, 20, 20}, {40, 60, 60, 10}, {2, 0, 1, 3}},
      {{5, 5, 5, 5}, {50, 50, 50, 50}, {0, 1, 2, 3}},
      {{-300, -200, 0, -100}, {90, 50, 50, 50}, {3, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    StartPlaying();
    for (int k = 0; k < 4; ++k) {
      Fighter(k).m_points = c.points[static_cast<std::size_t>(k)];
      Fighter(k).m_energy = c.energy[static_cast<std::size_t>(k)];
    }
    End();
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(gPlayers[k].place, c.places[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(gPlayers[k].result, c.points[static_cast<std::size_t>(k)]);
      // Energy is a float in the fight and an int in gPlayers, so the fraction is cut off.
      EXPECT_EQ(gPlayers[k].energy, static_cast<int>(c.energy[static_cast<std::size_t>(k)])) << "energy written back";
    }
  }
}

// The centre is the column of the picture at which the fighter appears: 320 for a full view, 160
// and 480 for the halves of a split one. Horizontally the view follows without limit; vertically
// it starts 200 above the fighter, clamped to 0 to 400.
TEST_F(KickboxingScreenTest, AViewFollowsItsFighterAndKeepsItsTopWithin0To400) {
  StartPlaying();
  CKickboxingFighter& f = Fighter(0);
  struct Case {
    float x, y, z;
    int centre;
  } cases[] = {{18.927f, 18.927f, 0, 320}, {18.927f, 18.927f, -165, 320}, {0, 378, 100, 160}, {300, 300, 0, 480}};
  for (const Case& c : cases) {
    f.m_x = c.x;
    f.m_y = c.y;
    f.m_z = c.z;
    f.ComputeScreenPosition();
    int x = 0, y = 0;
    CKickboxingScreen::ViewOrigin(f, c.centre, &x, &y);
    EXPECT_EQ(x, f.m_screenX - c.centre);
    EXPECT_EQ(y, std::clamp(f.m_screenY - 200, 0, 400));
  }
  // The row is about 380 + 155 + 165 = 700, so the view would start at 500 and is held at 400. In
  // the next position it is about -79, and the start is held at 0.
  f.m_x = 370.0f;
  f.m_y = 0.0f;
  f.m_z = -165.0f;
  f.ComputeScreenPosition();
  int x = 0, y = 0;
  CKickboxingScreen::ViewOrigin(f, 320, &x, &y);
  EXPECT_EQ(y, 400) << "falling at the front";
  f.m_x = 0.0f;
  f.m_y = 378.0f;
  f.m_z = 300.0f;
  f.ComputeScreenPosition();
  CKickboxingScreen::ViewOrigin(f, 320, &x, &y);
  EXPECT_EQ(y, 0);
}

// The cases fix which condition wins when several hold: knocked down, then hit, then speed factor
// 2 or the special move, then being below the platform's top, and last the energy. Exactly 10
// still gives the normal 5, and 9.9 gives 1.
TEST_F(KickboxingScreenTest, TheFacesFollowTheFightersState) {
  StartPlaying();
  CKickboxingFighter& f = Fighter(2);
  struct Case {
    int state, factor;
    float z, energy;
    int face;
  } cases[] = {
      {kFighterKnockedDown, 2, -10, 50, 0}, {kFighterHitByPunch, 2, 0, 50, 3}, {kFighterHitByKick, 1, 0, 5, 3},
      {kFighterWalking, 2, -10, 50, 2},     {kFighterStanding, 1, -10, 50, 4}, {kFighterSpecial, 1, 0, 5, 2},
      {kFighterStanding, 1, 0, 10, 5},      {kFighterStanding, 1, 0, 9.9f, 1},
  };
  for (const Case& c : cases) {
    f.m_state = static_cast<std::int8_t>(c.state);
    f.m_speedFactor = static_cast<std::uint8_t>(c.factor);
    f.m_z = c.z;
    f.m_energy = c.energy;
    EXPECT_EQ(KickboxingFaceExpression(2), c.face) << c.state;
  }
  End();
  EXPECT_EQ(KickboxingFaceExpression(2), kFaceStartExpression) << "no event screen";
}

// The fallback runs one way only, from weapon to pill to attack. Running out of pills leads to
// attack even with 5 weapons left, while running out of weapons stops at pills if there are some.
TEST_F(KickboxingScreenTest, TheEndOfAFrameTurnsFireModesWithoutStockBackToAttack) {
  SeatPlayers({2, 0, 5, 3}, 4);
  StartPlaying();
  struct Case {
    int mode, weapons, pills, after;
  } cases[] = {{kFireWeapon, 0, 3, kFirePill},   {kFireWeapon, 0, 0, kFireAttack}, {kFirePill, 5, 0, kFireAttack},
               {kFireWeapon, 1, 0, kFireWeapon}, {kFirePill, 0, 1, kFirePill},     {kFireAttack, 0, 0, kFireAttack}};
  for (const Case& c : cases) {
    Fighter(1).m_fireMode = c.mode;
    gPlayers[1].weapons = c.weapons;
    gPlayers[1].pills = c.pills;
    ASSERT_EQ(Tick(), 0);
    EXPECT_EQ(Fighter(1).m_fireMode, c.after) << c.mode << " " << c.weapons << " " << c.pills;
  }
}

// Split views must not disturb the game itself, so two runs with two people have to agree in hash,
// ticks and ranking just as with one.
TEST_F(KickboxingScreenTest, TwoPeopleAtOneKeyboardPlaySplitViewsTheSameTwice) {
  gPlayMode = kPlayTwoLocal;
  const Outcome first = Play({4, 1, 5, 3}, 2);
  EXPECT_EQ(first.result, 1);
  ExpectRanked();
  const Outcome second = Play({4, 1, 5, 3}, 2);
  EXPECT_EQ(first, second);
  // The divider between the views.
  SeatPlayers({4, 1, 5, 3}, 2);
  // The finished runs have been ended, so a new event is started and one frame drawn. Columns 319
  // to 321 are then sampled every 50 rows over the height of 400.
  StartPlaying();
  ASSERT_EQ(Tick(), 0);
  for (int y = 0; y < 400; y += 50)
    for (int x = 319; x < 322; ++x) EXPECT_EQ(testsupport::PixelAt(*gBackDib, x, y), 0);
}

}  // namespace
