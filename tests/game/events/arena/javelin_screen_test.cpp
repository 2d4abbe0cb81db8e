// The Rodudir Avovo screen from loading to ranking, headless: the intro and
// its skip, the cannon's waves, the clock and its countdown beeps, a person
// walking with the keys, the faces panel's expressions, split views, a whole
// event of four computer players ranked into the records, and the same game
// from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "display/dddib.h"
#include "display/display.h"
#include "events/arena/javelin/javelinitems.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "screen/statehash.h"
#include "support/game_peer.h"
#include "support/javelin_fixture.h"

namespace {

using testsupport::JavelinEvent;
using testsupport::JavelinTest;

// Folds the screen's own state and then the records in gPlayers into one value. The records live
// outside the screen, so without them a difference that shows up there alone would go unnoticed.
std::uint64_t Hash(const CJavelinScreen& screen) {
  CStateHash h;
  screen.HashState(h);
  for (const PlayerRecord& r : gPlayers) HashPlayerRecord(h, r);
  return h.Value();
}

// The running frame's number, counted from 1.
int RunningFrame(const CJavelinScreen& s) { return s.m_frameCounter - 1; }

// Runs one frame, which must report that the event goes on, then moves the fake clock by 10. A
// failed assertion returns from this helper alone, not from the test that called it, and leaves
// the clock where it was.
void Tick(CJavelinScreen& s) {
  ASSERT_EQ(s.Tick(), 0);
  plat::AdvanceFakeClock(10);
}

TEST_F(JavelinTest, TheIntroEndsWithTheAnnouncerAndAKeySkipsIt) {
  // Plays a fresh event's intro and returns how many ticks it took. The key goes down before tick
  // pressAt and up before the next, so it is held for one frame. The lambda returns a value, so it
  // must use EXPECT: the ASSERT macros need a void function.
  const auto introTicks = [&](int pressAt) {
    JavelinEvent e;
    int ticks = 0;
    // Phase 4 is the end of the intro. The limit of 400 turns an intro that hangs into a failed
    // comparison instead of an endless loop.
    while (e.screen->IntroPhase() != 4 && ticks < 400) {
      if (ticks == pressAt) RecordKeyDown(gKeys1[4], false);
      if (ticks == pressAt + 1) RecordKeyUp(gKeys1[4]);
      EXPECT_EQ(e.screen->Tick(), 0);
      plat::AdvanceFakeClock(10);
      ++ticks;
    }
    EXPECT_EQ(e.screen->m_sounds[kJavelinSoundAnnouncer].Get(), -1);  // freed with the intro
    EXPECT_EQ(e.screen->m_faceSprites, nullptr);
    return ticks;
  };
  // Ticks count from 0, so with -10 neither the press nor the release comes up and the intro runs
  // its full length.
  const int whole = introTicks(-10);
  const int skipped = introTicks(2);
  // The announcer runs over a second; the skip leaves the dissolve out
  // (eight frames) and the wait for every machine.
  EXPECT_GT(whole, 25);
  EXPECT_LE(skipped, 14);
  EXPECT_LT(skipped, whole);
}

// A network game of two in which the other machine ends the event while
// this one shows the intro: the frame that brings the end ends it here, as
// it ends it there.
TEST_F(JavelinTest, AnEndFromAnotherMachineDuringTheIntroEndsItOnThatFrame) {
  testsupport::GameNetwork net;
  // The play mode, the local record and the peer's seat are all in place before the event is built
  // further down.
  gPlayMode = kPlayNetwork;
  gPlayers[0].human = 1;
  net.HostGame();
  testsupport::NetMachine& peer = net.AddPeer("PEER");
  net.SeatPeer(peer);
  peer.players[1] = testsupport::MakePlayerRecord("PEER", 3, kDedir, true);
  // Both sessions are told by hand that two machines are connected, so each side waits for the
  // other's frames.
  peer.session.m_connected = 2;
  gNetSession.m_connected = 2;
  // Plays the peer's half of a frame exchange: it polls until the session reports the end of the
  // wait with a negative value, then returns the received result. The clock moves by 1 between
  // polls, and after 5000 polls the wait counts as failed.
  const auto peerWaits = [&] {
    peer.session.BeginReceiveInputFrames();
    int result = 0;
    for (int t = 0; t < 5000; ++t) {
      if (peer.session.PollReceiveInputFrames(&result) < 0) return result;
      plat::AdvanceFakeClock(1);
    }
    ADD_FAILURE() << "the peer's wait did not end";
    return result;
  };

  peer.session.BeginWaitForAllPlayers(1);
  {
    // The inner block destroys the event before the session is closed at the end of the test.
    JavelinEvent e;
    for (int t = 0; t < 2000 && peer.session.PollWaitForAllPlayers() >= 0; ++t) plat::AdvanceFakeClock(1);
    // The peer's first frame goes out before this machine's first tick. From then on the peer
    // answers each received frame with its next one, so its input is already sent when the screen
    // ticks.
    peer.session.SendInputFrame(0);
    for (int f = 0; f < 3; ++f) {
      ASSERT_EQ(e.screen->Tick(), 0) << f;
      // The intro must still be running after these rounds, or the end sent later would not fall
      // inside it.
      ASSERT_LT(e.screen->IntroPhase(), 4);
      ASSERT_EQ(NetEndFlag(peerWaits()), 0);
      peer.session.SendInputFrame(0);
    }
    // The peer's next frame carries its end.
    ASSERT_EQ(e.screen->Tick(), 0);
    ASSERT_EQ(NetEndFlag(peerWaits()), 0);
    peer.session.SendInputFrame(1);
    // Noted before the tick that meets the peer's end. That tick has to return 1 at once, with the
    // intro unfinished and the frame counter not moved on.
    const int counted = e.screen->m_frameCounter;
    EXPECT_EQ(e.screen->Tick(), 1);
    EXPECT_LT(e.screen->IntroPhase(), 4);
    EXPECT_EQ(e.screen->m_frameCounter, counted);
  }
  gNetSession.Close();
}

// Finds each shot by the height of its object: a falling object still at its start height was
// fired in the frame that just ran. Later frames see it lower, so it is listed once.
TEST_F(JavelinTest, TheCannonFiresWavesOfThreeShotsNineFramesApart) {
  JavelinEvent e;
  ASSERT_TRUE(e.PastIntro());
  std::vector<int> shots;
  while (RunningFrame(*e.screen) < 170) {
    Tick(*e.screen);
    for (int i = kJavelinFirstFallingSlot; i < kJavelinObjectCount; ++i) {
      const CJavelinObject* o = e.screen->World().objects[static_cast<std::size_t>(i)];
      if (o && o->m_category == kCategoryFalling && o->m_height == kFallingStartHeight)
        shots.push_back(RunningFrame(*e.screen));
    }
    // Five frames after the wave's first shot at 60, with two shots still to come; the check at
    // 120 falls in the pause, 42 frames after the third shot.
    if (RunningFrame(*e.screen) == 65) {
      EXPECT_EQ(e.screen->CannonFrame(), 6);
    }
    if (RunningFrame(*e.screen) == 120) {
      EXPECT_EQ(e.screen->CannonFrame(), 20);
    }
  }
  // Within a wave the shots are 9 frames apart, and the next wave starts 80 frames after the last
  // shot: 78 + 80 = 158. The second wave's third shot would be due at 167 + 9 = 176, after the
  // loop has stopped at 170.
  EXPECT_EQ(shots, (std::vector<int>{60, 69, 78, 158, 167}));
}

// The clock runs at 20 frames a second: it shows 180 up to frame counter 19 and 179 from 20 on.
// The whole event is therefore 180 × 20 = 3600 frames.
TEST_F(JavelinTest, TheClockCountsDownAndBeepsTheLastSeconds) {
  JavelinEvent e;
  ASSERT_TRUE(e.PastIntro());
  while (e.screen->m_frameCounter < 19) Tick(*e.screen);
  EXPECT_EQ(e.screen->SecondsShown(), 180);
  Tick(*e.screen);
  EXPECT_EQ(e.screen->m_frameCounter, 20);
  EXPECT_EQ(e.screen->SecondsShown(), 179);

  // Jumps close to the end instead of playing some 3400 frames; the first beep is due 30 frames
  // later.
  e.screen->m_frameCounter = 3490;
  const int beep = e.screen->m_sounds[kJavelinSoundBeep].Get();
  ASSERT_GE(beep, 0);
  std::vector<int> starts;
  bool was = false;
  for (;;) {
    const int r = e.screen->Tick();
    plat::AdvanceFakeClock(10);
    if (r != 0) {
      EXPECT_EQ(r, 1);
      break;
    }
    // A beep is counted when the sound goes from silent to playing. This needs each beep to have
    // ended before the next one starts, 20 frames later.
    const bool now = gSoundSystem->IsPlaying(beep) != 0;
    if (now && !was) starts.push_back(e.screen->m_frameCounter);
    was = now;
  }
  EXPECT_EQ(starts, (std::vector<int>{3520, 3540, 3560, 3580, 3600}));
  EXPECT_EQ(e.screen->m_frameCounter, 3601);
}

TEST_F(JavelinTest, APersonWalksWithTheKeysAndStopsWhenLettingGo) {
  SeatPlayers({2, 0, 5, 3}, 1);
  // Ties the control settings of player 0 to input slot 0, so that the key codes in gKeys1 reach
  // this person.
  BindPlayerControls(NetPlayerControls(0), 0);
  JavelinEvent e;
  ASSERT_TRUE(e.PastIntro());
  CJavelinPlayer& me = *JavelinPlayer(e.screen->World().objects, 0);
  ASSERT_EQ(me.m_x, 0);
  ASSERT_EQ(me.m_y, 0);
  RecordKeyDown(gKeys1[3], false);  // right: direction 2, x and y grow
  for (int i = 0; i < 12; ++i) Tick(*e.screen);
  EXPECT_EQ(me.m_direction, 2);
  EXPECT_GT(me.m_x, 20);
  // The walk starts at (0, 0) and direction 2 adds the same to both coordinates, so they stay
  // equal.
  EXPECT_EQ(me.m_x, me.m_y);
  RecordKeyUp(gKeys1[3]);
  // The walk may take a few frames to finish after the key is let go. The position is therefore
  // sampled after three ticks, and a fourth must leave it unchanged.
  Tick(*e.screen);
  Tick(*e.screen);
  Tick(*e.screen);
  const int x = me.m_x;
  EXPECT_EQ(me.m_state, kPlayerStanding);
  Tick(*e.screen);
  EXPECT_EQ(me.m_x, x);
}

// The expression depends on what the previous call saw, so the order of the cases matters. The
// first two have the same input: the first gives 2 because the points have just risen, the second
// 5 because nothing has changed since.
TEST_F(JavelinTest, TheFacesFollowPointsPillsHitsAndEnergy) {
  JavelinEvent e;
  CJavelinPlayer& p = *JavelinPlayer(e.screen->World().objects, 0);  // ZAVO: 110 energy at most
  struct Case {
    int points, factor, state, energy, want;
  };
  // The third case gives 2 for the speed factor going from 1 to 2. While hit, the face follows
  // energy: 9, 20 and 60 give 0, 1 and 3. Otherwise half the maximum of 110 decides: 55 gives 5
  // and 54 gives 4. The last case loses a point, which does not bring back the 2.
  for (const Case c :
       {Case{1, 1, kPlayerStanding, 100, 2}, Case{1, 1, kPlayerStanding, 100, 5}, Case{1, 2, kPlayerStanding, 100, 2},
        Case{1, 1, kPlayerHit, 9, 0}, Case{1, 1, kPlayerHit, 20, 1}, Case{1, 1, kPlayerHit, 60, 3},
        Case{1, 1, kPlayerStanding, 55, 5}, Case{1, 1, kPlayerStanding, 54, 4}, Case{0, 1, kPlayerStanding, 54, 4}}) {
    p.m_points = c.points;
    p.m_speedFactor = static_cast<std::uint8_t>(c.factor);
    p.m_state = c.state;
    gPlayers[0].energy = c.energy;
    EXPECT_EQ(JavelinFaceExpression(0), c.want) << c.points << " " << c.factor << " " << c.state << " " << c.energy;
  }
  // Index 7 is beyond the four seats and gets expression 4.
  EXPECT_EQ(JavelinFaceExpression(7), 4);
}

TEST_F(JavelinTest, TwoPlayersAtOneMachineSeeTwoViewsOfSlotsZeroAndOne) {
  gPlayMode = kPlayTwoLocal;
  JavelinEvent e;
  ASSERT_TRUE(e.PastIntro());
  for (int i = 0; i < 5; ++i) Tick(*e.screen);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(gBackDib->Lock(&bits, &pitch), kDibOk);
  // Columns 319 to 321 must be black in all 400 rows; the right view begins at column 322.
  bool divider = true;
  for (int y = 0; y < 400; ++y)
    for (int x = 319; x < 322; ++x) divider = divider && bits[y * pitch + x] == 0;
  // Slots 0 and 1 start in the arena's corners (0, 0) and (529, 0): the two
  // halves show different parts of it.
  int same = 0;
  // Compares every fourth pixel of every fourth row with its counterpart 322 columns to the right.
  // That makes 79 × 100 = 7900 samples, of which fewer than half, 3950, may agree.
  for (int y = 0; y < 400; y += 4)
    for (int x = 0; x < 316; x += 4) same += bits[y * pitch + x] == bits[y * pitch + x + 322];
  gBackDib->Unlock();
  EXPECT_TRUE(divider);
  EXPECT_LT(same, 79 * 100 / 2);
  gPlayMode = kPlayAlone;
}

TEST_F(JavelinTest, FourComputerPlayersPlayTheWholeEventAndAreRankedByJavelins) {
  std::array<int, 4> moneyBefore{};
  for (int k = 0; k < 4; ++k) moneyBefore[static_cast<std::size_t>(k)] = gPlayers[k].money;
  JavelinEvent e;
  int ticks = 0;
  // A result of 1 is the regular end. The limit of 5000 ticks leaves room for the intro on top of
  // the event's 3600 frames.
  ASSERT_EQ(RunScreen(*e.screen, 5000, &ticks), 1);
  EXPECT_EQ(e.screen->m_frameCounter, 3601);
  // Points and energy are read before End(), so the ranking is checked against the state in which
  // play stopped.
  std::array<int, 4> points{}, share{};
  for (int k = 0; k < 4; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(e.screen->World().objects, k);
    points[static_cast<std::size_t>(k)] = p->m_points;
    // Whole percent, cut off: 54 of 110 is 49 and 55 of 110 is 50. Two players with slightly
    // different energy can therefore tie here.
    share[static_cast<std::size_t>(k)] = gPlayers[k].energy * 100 / p->m_maxEnergy;
  }
  e.End();
  // A place given twice would leave the set with fewer than four members, so the comparison below
  // also proves that the places are distinct.
  std::set<int> places;
  int total = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gPlayers[k].result, points[static_cast<std::size_t>(k)]);
    places.insert(gPlayers[k].place);
    total += points[static_cast<std::size_t>(k)];
    EXPECT_GE(gPlayers[k].money, moneyBefore[static_cast<std::size_t>(k)]);
    EXPECT_GE(gPlayers[k].energy, 0);
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
  // About a fifth of some 110 shots are javelins: the computers catch some.
  EXPECT_GT(total, 3);
  // Checks each pair in which a is placed ahead of b. More points win, then the larger energy
  // share, then the lower seat: with 5 points and 80 percent each, seat 1 must come before seat 3.
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      if (gPlayers[a].place >= gPlayers[b].place) continue;
      const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
      EXPECT_TRUE(points[i] > points[j] ||
                  (points[i] == points[j] && (share[i] > share[j] || (share[i] == share[j] && a < b))))
          << a << " before " << b;
    }
}

TEST_F(JavelinTest, TheSameSeedPlaysTheSameEvent) {
  const auto run = [&] {
    // Seated anew for each run, because an event changes the records and the second run would
    // otherwise start from what the first one left.
    SeatPlayers({4, 1, 5, 0}, 0);
    JavelinEvent e;
    for (int i = 0; i < 900; ++i) {
      EXPECT_EQ(e.screen->Tick(), 0);
      plat::AdvanceFakeClock(10);
    }
    return Hash(*e.screen);
  };
  const std::uint64_t first = run();
  const std::uint64_t second = run();
  EXPECT_EQ(first, second);
  // With another seed the hash must change. This shows that the equality above is not merely a
  // hash blind to the random draws.
  SetNetSeedOverride(12345);
  EXPECT_NE(run(), first);
}

TEST_F(JavelinTest, QuittingThroughTheOptionsOverlayAbandonsTheEventAndStillPlacesEveryone) {
  JavelinEvent e;
  ASSERT_TRUE(e.PastIntro());
  for (int i = 0; i < 30; ++i) Tick(*e.screen);
  // Queues a press and its release together, so both reach the screen in the same tick.
  const auto press = [](int vk) {
    RecordKeyDown(static_cast<unsigned>(vk), false);
    RecordKeyUp(static_cast<unsigned>(vk));
  };
  // Escape opens the overlay; its fifth entry quits to the main menu.
  RecordKeyDown(plat::VK_ESCAPE, false);
  Tick(*e.screen);
  RecordKeyUp(plat::VK_ESCAPE);
  Tick(*e.screen);
  ASSERT_EQ(e.screen->m_pauseMenuOpen, 1);
  // Four steps down lead from the first entry to the fifth. Each step gets its own tick, so the
  // presses are handled one at a time.
  for (int i = 0; i < 4; ++i) {
    press(plat::VK_DOWN);
    Tick(*e.screen);
  }
  press(plat::VK_RETURN);
  int r = 0;
  for (int i = 0; i < 20 && r == 0; ++i) {
    r = e.screen->Tick();
    plat::AdvanceFakeClock(10);
  }
  // An abandoned event returns -1, where a finished one returns 1. End() still has to hand out
  // four different places.
  EXPECT_EQ(r, -1);
  e.End();
  std::set<int> places;
  for (int k = 0; k < 4; ++k) places.insert(gPlayers[k].place);
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(JavelinTest, TheCrowdComesBackOnActivationAndTheStatusIsTheScreens) {
  JavelinEvent e;
  EXPECT_EQ(e.screen->GetStatus(), 0);
  const int crowd = e.screen->m_sounds[kJavelinSoundCrowd].Get();
  // Silenced by hand and checked, so that the sound heard after OnActivate() must have been
  // started by it.
  gSoundSystem->Stop(crowd);
  EXPECT_EQ(gSoundSystem->IsPlaying(crowd), 0);
  e.screen->OnActivate();
  EXPECT_NE(gSoundSystem->IsPlaying(crowd), 0);
}

}  // namespace
