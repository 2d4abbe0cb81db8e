// The Duriv Udo screen from loading to places, headless: whole races of
// computer runners, the finish and the places it gives, a person pushing
// with the keys, the title, the split views of two players at one machine,
// explosions over everything, and the same race from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/athletics/hippo/hippocourse.h"
#include "input/keyboard.h"
#include "platform/testing.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "screen/statehash.h"
#include "support/display_fixture.h"
#include "support/golden.h"
#include "support/hippo_fixture.h"

namespace {

using testsupport::HippoEvent;
using testsupport::HippoScreenTest;
using testsupport::SeatHippoPlayers;

constexpr int kEventTicks = 40000;

// With ZEMBRAK_SNAPSHOTS set, the back surface as a picture to look at.
void Snapshot(const std::string& name) {
  const char* on = std::getenv("ZEMBRAK_SNAPSHOTS");
  if (!on || !*on || !gBackDib) return;
  testsupport::GoldenPicture p;
  p.width = gBackDib->GetWidth();
  p.height = gBackDib->GetHeight();
  p.pixels = testsupport::Pixels(*gBackDib);
  p.palette = testsupport::Entries(gFrontDib ? gFrontDib->GetPalette() : nullptr);
  testsupport::WriteForViewing(std::filesystem::path(ZEMBRAK_BUILD_DIR) / "snapshots" / name, p);
}

CHippoRunner& Runner(int s) { return *gHippoObjects[static_cast<std::size_t>(s)]; }
CHippoRunner& Hippo(int s) { return *gHippoObjects[static_cast<std::size_t>(kFirstHippoEntry + s)]; }

std::uint64_t Hash(const CHippoRunScreen& screen) {
  CStateHash h;
  screen.HashState(h);
  return h.Value();
}

void Tick(CHippoRunScreen& s, int ticks = 1) {
  for (int i = 0; i < ticks; ++i) {
    ASSERT_EQ(s.Tick(), kGoOn);
    plat::AdvanceFakeClock(10);
  }
}

TEST_F(HippoScreenTest, FourComputersPushTheirHipposHome) {
  for (PlayerRecord& r : gPlayers) r.result = 77;
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  int ticks = 0;
  for (int i = 0; i < kEventTicks; ++i) {
    const int r = s.Tick();
    plat::AdvanceFakeClock(10);
    ticks = i + 1;
    if (i == 40 || i == 600 || i == 3000) Snapshot("hippo-race-" + std::to_string(i));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(Runner(k).mode == kModePush || Runner(k).mode == kModePunch);
    if (r != 0) {
      EXPECT_EQ(r, 1);
      break;
    }
  }
  ASSERT_LT(ticks, kEventTicks);
  const std::array<int, 4> finish = s.m_finishList;
  std::array<int, 4> energy{};
  for (int k = 0; k < 4; ++k) {
    energy[static_cast<std::size_t>(k)] = Runner(k).energy;
    EXPECT_EQ(Runner(k).pills, 10);
    EXPECT_EQ(Runner(k).weaponUnits, 20);
  }
  // Three hippos in, each past the line.
  EXPECT_EQ(finish[3], -1);
  for (int k = 0; k < 3; ++k) EXPECT_GT(Hippo(finish[static_cast<std::size_t>(k)]).y, 2550);
  event.End();
  std::array<int, 4> places{};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gPlayers[finish[static_cast<std::size_t>(k)]].place, k);
  for (int k = 0; k < 4; ++k) {
    places[static_cast<std::size_t>(k)] = gPlayers[k].place;
    EXPECT_EQ(gPlayers[k].energy, energy[static_cast<std::size_t>(k)]);
    EXPECT_EQ(gPlayers[k].result, 77);  // no result from this event
    EXPECT_EQ(gPlayers[k].pills, 10);
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::array<int, 4>{0, 1, 2, 3}));
}

TEST_F(HippoScreenTest, TheSameSeedRunsTheSameRace) {
  const auto run = [] {
    SeatHippoPlayers({4, 1, 3, 5}, 0);
    HippoEvent event;
    EXPECT_EQ(RunScreen(*event.screen, kEventTicks), 1);
    const std::uint64_t h = Hash(*event.screen);
    event.End();
    return std::make_pair(h, testsupport::PlacesAnd(&PlayerRecord::energy));
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

TEST_F(HippoScreenTest, HipposPastTheLineArePlacedInOrderAndByLowerSlotInOneTick) {
  SeatHippoPlayers({2, 0, 5, 3}, 1);  // seat 0 a person
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  Hippo(2).y = 2551;
  Hippo(1).y = 2600;
  Hippo(3).y = 2550;  // on the line is not past it
  EXPECT_EQ(s.CheckFinish(), 0);
  EXPECT_EQ(s.m_finishList, (std::array<int, 4>{1, 2, -1, -1}));
  EXPECT_EQ(Runner(1).finished, 1);
  EXPECT_EQ(Runner(3).finished, 0);
  EXPECT_EQ(s.CheckFinish(), 0);  // nobody twice
  EXPECT_EQ(s.m_finishList, (std::array<int, 4>{1, 2, -1, -1}));
  Hippo(3).y = 2550.5;
  EXPECT_EQ(s.CheckFinish(), 1);  // three in, the person's still out
  EXPECT_EQ(s.m_finishList, (std::array<int, 4>{1, 2, 3, -1}));
  event.End();
  EXPECT_EQ(gPlayers[0].place, 3);
  EXPECT_EQ(gPlayers[1].place, 0);
  EXPECT_EQ(gPlayers[2].place, 1);
  EXPECT_EQ(gPlayers[3].place, 2);
}

TEST_F(HippoScreenTest, TheRaceEndsWhenEveryPersonsHippoIsIn) {
  struct Case {
    int humans;
    std::vector<int> arrivals;  // slots whose hippos come in, one per check
    std::vector<int> results;   // CheckFinish after each
    std::array<int, 4> places;  // by slot, after the screen
  };
  const Case cases[] = {
      // One person: in first, the computers follow by slot, however far they got.
      {1, {0}, {1}, {0, 1, 2, 3}},
      // Two persons at one machine: the race goes on until both are in.
      {2, {3, 1, 0}, {0, 0, 1}, {2, 1, 3, 0}},
      {2, {1, 0}, {0, 1}, {1, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    SeatHippoPlayers({2, 0, 5, 3}, c.humans);
    HippoEvent event;
    CHippoRunScreen& s = *event.screen;
    Hippo(2).y = 2000;  // far along, but a computer
    for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
      Hippo(c.arrivals[i]).y = 2560;
      EXPECT_EQ(s.CheckFinish(), c.results[i]) << c.humans << " " << i;
    }
    event.End();
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(gPlayers[k].place, c.places[static_cast<std::size_t>(k)]) << c.humans << " " << k;
  }
}

TEST_F(HippoScreenTest, ARaceWithoutAPersonRunsUntilThreeAreInOrItHasGoneOnTooLong) {
  SeatHippoPlayers({2, 0, 5, 3}, 0);
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  Hippo(2).y = 2560;
  EXPECT_EQ(s.CheckFinish(), 0);
  s.m_playTicks = kUnwatchedRaceTicks - 1;
  EXPECT_EQ(s.CheckFinish(), 0);
  s.m_playTicks = kUnwatchedRaceTicks;
  EXPECT_EQ(s.CheckFinish(), 1);
  EXPECT_EQ(s.m_finishList, (std::array<int, 4>{2, 0, 1, 3}));
}

TEST_F(HippoScreenTest, ARaceEndedBeforeAnyHippoIsInPlacesBySlot) {
  SeatHippoPlayers({2, 0, 5, 3}, 1);
  {
    HippoEvent event;
    Tick(*event.screen, 20);
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(gPlayers[k].place, k);
}

TEST_F(HippoScreenTest, TheDistanceBarCountsDownToTheLine) {
  EXPECT_EQ(HippoDistanceBar(300), 100);
  EXPECT_EQ(HippoDistanceBar(2550.5), 3);
  EXPECT_EQ(HippoDistanceBar(2600), 0);
  EXPECT_EQ(HippoDistanceBar(1450), 50);
}

TEST_F(HippoScreenTest, TheTitleComesAndGoesBeforeTheRunnersMove) {
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  ASSERT_NE(s.m_titleIndex, -1);
  EXPECT_EQ(gHippoObjects[static_cast<std::size_t>(s.m_titleIndex)]->kind, kKindTitle);
  std::vector<int> levels;
  const double y0 = Runner(0).y;
  while (s.m_introState != CHippoRunScreen::kIntroPlay && levels.size() < 400) {
    Tick(s);
    levels.push_back(s.m_dissolveLevel);
    if (s.m_introState != CHippoRunScreen::kIntroPlay) {
      EXPECT_EQ(Runner(0).y, y0);
    }
  }
  ASSERT_EQ(s.m_introState, CHippoRunScreen::kIntroPlay);
  // Up in eights to 64, held while the announcer speaks, down to 0.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(levels[static_cast<std::size_t>(k)], 8 * (k + 1));
  EXPECT_GT(std::count(levels.begin(), levels.end(), 64), 1);
  EXPECT_EQ(levels.back(), 0);
  // The title object is gone; hippos and flags have their places.
  EXPECT_EQ(gHippoObjects[static_cast<std::size_t>(s.m_titleIndex)], nullptr);
  EXPECT_EQ(Hippo(0).visible, 1);
  EXPECT_EQ(Hippo(0).x, 50);
}

TEST_F(HippoScreenTest, AKeyCutsTheAnnouncerShort) {
  const auto ticksToPlay = [](bool key) {
    HippoEvent event;
    CHippoRunScreen& s = *event.screen;
    if (key) RecordTypedChar('x');
    int n = 0;
    while (s.m_introState != CHippoRunScreen::kIntroPlay && n < 400) {
      if (s.Tick() != kGoOn) break;
      plat::AdvanceFakeClock(10);
      ++n;
    }
    ClearTypedChars();
    return n;
  };
  const int spoken = ticksToPlay(false), cut = ticksToPlay(true);
  EXPECT_LT(cut, spoken);
  EXPECT_EQ(cut, 8 + 8 + 1 + 1);  // up, down, the title done, every machine done
}

TEST_F(HippoScreenTest, PeoplesRunnersSeeNoKeysInTheFirstUpdate) {
  SeatHippoPlayers({2, 0, 5, 3}, 2);
  HippoEvent event;
  // This machine's own record may already hold a key when the others'
  // copies of it do not.
  gInputs[0][kInputRight] = 0x80;
  gInputs[0][kInputAction1] = 1;
  event.screen->FirstUpdate();
  EXPECT_EQ(Runner(0).direction, 1);
  EXPECT_EQ(Runner(0).subState, 0);
  EXPECT_EQ(Runner(0).state, kRunnerRun);
  EXPECT_EQ(gInputs[0][kInputRight], 0x80);  // kept for the first frame
  gInputs[0].Clear();
}

TEST_F(HippoScreenTest, APersonPushesTheHippoWithTheKeys) {
  SeatHippoPlayers({2, 0, 5, 3}, 1);  // ZAVO: push power 6
  BindPlayerControls(NetPlayerControls(0), 0);
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  ASSERT_TRUE(TickToPlay(s));
  const auto tap = [&](int action) {
    RecordKeyDown(gKeys1[action], false);
    Tick(s);
    RecordKeyUp(gKeys1[action]);
    Tick(s);
  };
  for (int i = 0; i < 3; ++i) tap(5);  // action 2: punch, throw, pill, push
  EXPECT_EQ(Runner(0).mode, kModePush);
  RecordKeyDown(gKeys1[3], false);  // right: two strides up to the hippo's flank
  Tick(s, 12);
  RecordKeyUp(gKeys1[3]);
  Tick(s, 12);
  ASSERT_EQ(Runner(0).subState, 0);
  EXPECT_GE(Runner(0).y, Hippo(0).y - 64);
  const double y = Hippo(0).y;
  tap(4);  // action 1: push
  Tick(s, 12);
  EXPECT_EQ(Hippo(0).y, y + 36);
  EXPECT_EQ(Runner(0).energy, 58);
  Snapshot("hippo-person-push");
}

TEST_F(HippoScreenTest, TwoPlayersAtOneMachineSeeTheirOwnRunners) {
  gPlayMode = kPlayTwoLocal;
  SeatHippoPlayers({2, 0, 5, 3}, 2);
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  ASSERT_TRUE(TickToPlay(s));
  Runner(1).x = 400, Runner(1).y = 1600;
  Tick(s);
  Snapshot("hippo-split");
  // The course picture as the screen has it, drawn for either runner.
  CBlockPicture back((gDataPath + "hippo\\back.bbm").Text());
  PaletteEntryTable entries = testsupport::Entries(gFrontDib->GetPalette());
  back.RemapColours(ToRgbQuads(entries), 0, 255);
  CDDDib view(640, 400, 0, 0, 0);
  const std::vector<std::uint8_t> shown = testsupport::Pixels(*gBackDib);
  const auto share = [&](int slot, int half) {
    int ox = 0, oy = 0;
    CHippoRunScreen::ViewOrigin(slot, 320, &ox, &oy);
    back.Draw(&view, 0, 0, 320, 400, ox, oy);
    const std::vector<std::uint8_t> expected = testsupport::Pixels(view);
    int same = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 320; ++x)
        same += shown[static_cast<std::size_t>(y * 640 + 320 * half + x)] ==
                expected[static_cast<std::size_t>(y * 640 + x)];
    return same / (320.0 * 400.0);
  };
  EXPECT_GT(share(0, 0), 0.75);
  EXPECT_GT(share(1, 1), 0.75);
  EXPECT_LT(share(1, 0), 0.4);
  EXPECT_LT(share(0, 1), 0.4);
  gPlayMode = kPlayAlone;
}

TEST_F(HippoScreenTest, ExplosionsAreDrawnOverEverythingElse) {
  SeatHippoPlayers({2, 0, 5, 3}, 1);  // a person who stands still
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  ASSERT_TRUE(TickToPlay(s));
  // An explosion farther along the course than runner 0, its star over the
  // runner's chest on the picture.
  auto e = std::make_unique<CHippoExplosion>();
  e->kind = kKindExplosion;
  e->state = kRunnerIdle;
  e->subState = 100;
  e->frame = 1;
  e->x = Runner(0).x - 97;
  e->y = Runner(0).y + 71;
  const int entry = AddHippoObject(gHippoObjects, std::move(e));
  ASSERT_GE(entry, 0);
  CHippoRunner& ex = *gHippoObjects[static_cast<std::size_t>(entry)];
  // A pixel at the star's heart that the runner covers.
  const auto star = [&] {
    int ox = 0, oy = 0;
    CHippoRunScreen::ViewOrigin(0, 640, &ox, &oy);
    return std::make_pair(ex.screenX - ox + 24, ex.screenY - oy + 22);
  };
  Tick(s);
  EXPECT_LT(CompareHippoDepth(entry, 0), 0);  // in depth order it comes first
  const auto [cx, cy] = star();
  std::vector<std::uint8_t> shown = testsupport::Pixels(*gBackDib);
  std::size_t at = 0;
  for (int y = cy - 4; y <= cy + 4 && !at; ++y)
    for (int x = cx - 4; x <= cx + 4 && !at; ++x)
      if (shown[static_cast<std::size_t>(y * 640 + x)] >= 134) at = static_cast<std::size_t>(y * 640 + x);
  ASSERT_NE(at, 0u) << "the runner is not under the star";
  ex.pictureSet = gHippoExplosionSet;
  Tick(s);
  shown = testsupport::Pixels(*gBackDib);
  EXPECT_LT(shown[at], 134);
  Snapshot("hippo-explosion");
}

TEST_F(HippoScreenTest, TheDrawOrderPutsFartherAlongFirstThenLessAcross) {
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  Tick(s);
  for (int n = 1; n < s.m_drawCount; ++n) {
    const int a = s.m_drawList[static_cast<std::size_t>(n - 1)], b = s.m_drawList[static_cast<std::size_t>(n)];
    const CHippoRunner& oa = *gHippoObjects[static_cast<std::size_t>(a)];
    const CHippoRunner& ob = *gHippoObjects[static_cast<std::size_t>(b)];
    EXPECT_GE(oa.y - oa.hotY, ob.y - ob.hotY);
    if (oa.y - oa.hotY == ob.y - ob.hotY) {
      EXPECT_LE(oa.x - oa.hotX, ob.x - ob.hotX);
    }
  }
  // The title never shows in the list; 51 flags, the car, runners, hippos do.
  EXPECT_EQ(s.m_drawCount, 51 + 1 + 8);
  EXPECT_EQ(CompareHippoDepth(0, 0), -1);
}

// The title's pictures come from "hippo\icon2.mbm" on a low-memory machine
// and from "hippo\icon1.mbm" on any other; either way the title runs to
// the play.
TEST_F(HippoScreenTest, InLowMemoryTheTitleComesFromItsSmallSet) {
  CSpriteSet small((gDataPath + "hippo\\icon2.mbm").Text(), kSpriteLoadAll);
  CSpriteSet full((gDataPath + "hippo\\icon1.mbm").Text(), kSpriteLoadAll);
  ASSERT_TRUE(small.GetSurface(5) && full.GetSurface(5));
  const auto smallPixels = testsupport::Pixels(*small.GetSurface(5));
  const auto fullPixels = testsupport::Pixels(*full.GetSurface(5));
  ASSERT_NE(smallPixels, fullPixels);
  for (const int low : {1, 0}) {
    gLowMemory = low;
    {
      HippoEvent event;
      CHippoRunScreen& s = *event.screen;
      CSpriteSet* title = gHippoObjects[static_cast<std::size_t>(s.m_titleIndex)]->pictureSet;
      ASSERT_NE(title, nullptr);
      ASSERT_NE(title->GetSurface(5), nullptr);
      EXPECT_EQ(testsupport::Pixels(*title->GetSurface(5)), low ? smallPixels : fullPixels) << low;
      EXPECT_TRUE(TickToPlay(s));
    }
    gLowMemory = 0;
  }
}

// The car drives along the left edge, 20 a tick, and shows the next of its
// four pictures after every lap; its sound starts only while it is drawn
// inside the view's sounding area, and does start there.
TEST_F(HippoScreenTest, TheCarLapsWithItsNextPictureAndSoundsWhereItIsSeen) {
  HippoEvent event;
  CHippoRunScreen& s = *event.screen;
  CHippoRunner* car = nullptr;
  for (auto& o : gHippoObjects)
    if (o && o->kind == kKindCar) car = o.get();
  ASSERT_NE(car, nullptr);
  const int sound = HippoSoundSlot(kSoundCar);
  ASSERT_GE(sound, 0);
  int starts = 0, laps = 0;
  for (int i = 0; i < 200; ++i) {
    const bool was = HippoSlotPlaying(sound);
    const double y = car->y;
    const int frame = car->frame;
    Tick(s);
    if (y + 20 > 3100) {
      ++laps;
      EXPECT_EQ(car->y, -500);
      EXPECT_EQ(car->frame, frame % 4 + 1);
    } else {
      EXPECT_EQ(car->y, y + 20);
      EXPECT_EQ(car->frame, frame);
    }
    int ox = 0, oy = 0;
    CHippoRunScreen::ViewOrigin(0, 640, &ox, &oy);
    const int px = car->screenX - car->hotX - ox, py = car->screenY - car->hotY - oy;
    const bool seen = px > -100 && px < 540 && py > -100 && py < 280;
    if (!was) {
      EXPECT_EQ(HippoSlotPlaying(sound), seen) << i << " at " << px << "," << py;
      starts += seen;
    }
  }
  EXPECT_EQ(laps, 1);
  EXPECT_GE(starts, 1);
  // The fourth picture is followed by the first.
  car->y = 3090;
  car->frame = 4;
  Tick(s);
  EXPECT_EQ(car->frame, 1);
  EXPECT_EQ(car->y, -500);
}

TEST_F(HippoScreenTest, TheAmbienceIsTheScreensStatus) {
  HippoEvent event;
  EXPECT_EQ(event.screen->GetStatus(), 1);
  event.screen->OnDeactivate();
  EXPECT_EQ(event.screen->GetStatus(), 0);
  event.screen->OnActivate();
  EXPECT_EQ(event.screen->GetStatus(), 1);
}

}  // namespace

namespace {

// A seat that a network game gives to the computer at its first frame,
// after the screen was made, runs by the computer: the race does not wait
// for it as for a person.
TEST_F(HippoScreenTest, ASeatGivenToTheComputerAfterLoadingRunsByTheComputer) {
  SeatHippoPlayers({4, 1, 3, 5}, 1);
  HippoEvent event;
  gPlayers[0].human = 0;
  EXPECT_EQ(RunScreen(*event.screen, kEventTicks), 1);
  EXPECT_EQ(Runner(0).control, kControlComputer);
  EXPECT_GT(Runner(0).y, 300);
}

}  // namespace
