// The results screen on the fake clock: its stages, the skips, the sounds'
// steps with and without a sound device, the shop and the computer players'
// purchases as it goes.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>

#include "base/random.h"
#include "base/timerset.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "frontend/results.h"
#include "frontend/shop.h"
#include "ceremony_fixture.h"
#include "media/soundsystem.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "media/wavfile.h"
#include "screen/netlink.h"
#include "screen/settings.h"
#include "support/display_fixture.h"

namespace {

using ceremonytest::Seat;

constexpr unsigned kStep = 65;
constexpr unsigned kSpace = plat::VK_SPACE;

class ResultsScreenTest : public ceremonytest::CeremonyTest {
 protected:
  // Acting steps until the screen ends (or gives up after a few minutes),
  // noting each stage with the stage timer's time it was first seen.
  struct Run {
    int result = 0;
    std::vector<int> stages;
    std::vector<int> times;
  };
  Run RunToEnd(CResultsScreen& screen) {
    Run run;
    run.stages.push_back(screen.m_stage);
    run.times.push_back(0);
    for (int i = 0; i < 5000 && run.result == 0; ++i) {
      run.result = Act(screen, kStep);
      if (screen.m_stage != run.stages.back()) {
        run.stages.push_back(screen.m_stage);
        run.times.push_back(gTimers ? gTimers->Elapsed(screen.m_stageTimer.Index()) : 0);
      }
    }
    return run;
  }

  static std::uint32_t DataSize(const std::string& relative) {
    const auto bytes = plat::ReadWholeFile((gDataPath + relative.c_str()).Text());
    WaveInfo info;
    return bytes && ParseWave(*bytes, &info) == WaveError::None ? info.dataSize : 0;
  }
  static std::uint32_t SlotSize(int slot) {
    const WaveInfo* w = gSoundSystem->GetWaveInfo(slot);
    return w ? w->dataSize : 0;
  }
};

TEST_F(ResultsScreenTest, PracticeShowsPodiumAndStandingsThenEndsWithoutTheShop) {
  gStartChoice = 3;
  gEventNumber = 3;
  SetSeats({{.character = 0, .human = 1, .place = 1, .name = "ANNA"},
            {.character = 5, .place = 0, .name = "VIDO"},
            {.character = 2, .place = 3, .name = "ZAVO"},
            {.character = 3, .place = 2, .name = "VIRIVIDI"}});
  // The voices come from the shared seed's first draws, one per medallist in seat order.
  SeedRandom(NetSharedSeed());
  const double silver = RandomFloat(), gold = RandomFloat(), bronze = RandomFloat();

  auto* screen = new CResultsScreen;
  EXPECT_EQ(gPlayers[0].points, 6);
  EXPECT_EQ(gPlayers[1].points, 10);
  EXPECT_EQ(gPlayers[2].points, 1);
  EXPECT_EQ(gPlayers[3].money, 2500);
  EXPECT_EQ(SlotSize(screen->m_voiceSlots[0].Get()), DataSize(MedalVoiceFile(0, 5, gold).Text()));
  EXPECT_EQ(SlotSize(screen->m_voiceSlots[1].Get()), DataSize(MedalVoiceFile(1, 0, silver).Text()));
  EXPECT_EQ(SlotSize(screen->m_voiceSlots[2].Get()), DataSize(MedalVoiceFile(2, 3, bronze).Text()));
  EXPECT_EQ(SlotSize(screen->m_voiceSlots[3].Get()), 0u);  // the fourth place has no voice
  EXPECT_GT(SlotSize(screen->m_commentSlot.Get()), 0u);
  EXPECT_EQ(screen->m_order, (std::array<int, 4>{1, 0, 3, 2}));

  const std::uint32_t voices = gSoundSystem->GetLengthMs(screen->m_voiceSlots[0].Get()) +
                               gSoundSystem->GetLengthMs(screen->m_voiceSlots[1].Get()) +
                               gSoundSystem->GetLengthMs(screen->m_voiceSlots[2].Get());
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.stages, (std::vector<int>{1, 2, 3, 4, 5}));
  // The podium waits 7.5 s, then the three voices one after another.
  EXPECT_GT(run.times[1], 7500 + static_cast<int>(voices) - 3 * static_cast<int>(kStep));
  // The standings hold at least 10 s after the podium's end.
  EXPECT_GT(run.times[4] - run.times[1], 10000);
  // The theme was lowered under the comment and came back up.
  EXPECT_EQ(screen->m_themeVolume, 0);
  EXPECT_EQ(gSoundSystem->GetVolume(screen->m_themeSlot.Get()), 0);
  EXPECT_EQ(screen->m_order, (std::array<int, 4>{1, 0, 3, 2}));  // the standings by points
  delete screen;
}

TEST_F(ResultsScreenTest, WithoutSoundBuffersTheStandingsStillMoveOn) {
  gStartChoice = 1;
  gEventNumber = 1;
  SetSeats({{.character = 0, .place = 0},
            {.character = 1, .place = 1},
            {.character = 2, .place = 2},
            {.character = 3, .place = 3}});
  gSoundSystem->Enable(0);
  auto* screen = new CResultsScreen;
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.stages, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_LT(run.times.back() - run.times[1], 12000);
  delete screen;
  gSoundSystem->Enable(1);
}

TEST_F(ResultsScreenTest, KeysSkipTheStagesButNotTheStandingsFadeIn) {
  gStartChoice = 2;
  gEventNumber = 2;
  SetSeats({{.character = 4, .human = 1, .place = 0},
            {.character = 1, .place = 1},
            {.character = 2, .place = 2},
            {.character = 3, .place = 3}});
  auto* screen = new CResultsScreen;
  // Into the voices, then a key: the fade-out comes at once.
  for (int t = 0; t < 7600; t += static_cast<int>(kStep)) ASSERT_EQ(Act(*screen, kStep), 0);
  ASSERT_EQ(screen->m_stage, kStagePodium);
  ASSERT_TRUE(gSoundSystem->IsPlaying(screen->m_voiceSlots[0].Get()));
  Tap(kSpace);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_stage, kStageStandingsIn);
  // A key at the step of the fade-in does not pass over it.
  Tap(kSpace);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_stage, kStageStandings);
  EXPECT_EQ(testsupport::Entries(gFrontDib->GetPalette()), testsupport::Entries(screen->m_palette.get()));
  // The gold voice still sounding is stopped when the standings show.
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_FALSE(gSoundSystem->IsPlaying(screen->m_voiceSlots[0].Get()));
  // The standings' background with the first row's small portrait.
  CSpriteSet medals((gExePath + "Menu\\med8new.mbm").Text(), 0x20);
  CDDDib portrait(87, 68, 4, 0, 0);
  portrait.Fill(0, 0, 87, 68, 1);
  medals.Draw(19 + 4, &portrait, 0, 0);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 35 + 43, 86 + 34), testsupport::PixelAt(portrait, 43, 34));
  // Past the standings a practice game ends, without the shop.
  Tap(kSpace);
  EXPECT_EQ(Act(*screen, kStep), 1);
  EXPECT_EQ(screen->m_stage, kStageShopSetUp);
  delete screen;
}

class ShopTest : public ResultsScreenTest {
 protected:
  // A championship after event 2, skipped through to the open shop.
  CResultsScreen* OpenShop() {
    gEventNumber = 2;
    auto* screen = new CResultsScreen;
    for (int k = 0; k < 3 && screen->m_stage != kStageShop; ++k) {
      Tap(kSpace);
      for (int i = 0; i < 4 && screen->m_stage != kStageShop; ++i) EXPECT_EQ(Act(*screen, kStep), 0);
    }
    EXPECT_EQ(screen->m_stage, kStageShop);
    return screen;
  }
  // Steps until the wait after a choice is over.
  static void WaitOut(CResultsScreen& screen) {
    for (int i = 0; i < 10 && screen.m_busy; ++i) ASSERT_EQ(Act(screen, kStep), 0);
    ASSERT_EQ(screen.m_busy, 0);
  }
  static std::uint8_t Pixel(int x, int y) { return testsupport::PixelAt(*gBackDib, x, y); }
};

TEST_F(ShopTest, KeysAndTheMouseBuyAndTheChosenCellBlinks) {
  SetSeats({{.character = 2, .human = 1, .place = 0, .money = 2000},
            {.character = 1, .place = 1},
            {.character = 0, .place = 2},
            {.character = 3, .place = 3}});
  CResultsScreen* screen = OpenShop();
  ASSERT_NE(screen->m_trainer1, nullptr);
  EXPECT_EQ(screen->m_trainer, screen->m_trainer1.get());
  EXPECT_EQ(screen->m_palette.get(), screen->m_trainer1->GetPalette(1));
  EXPECT_EQ(screen->m_item, kItemStrength);
  PlayerRecord& me = gPlayers[0];
  ASSERT_EQ(me.money, 7000);

  // Enter does not buy.
  Tap(plat::VK_RETURN);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(me.money, 7000);
  EXPECT_EQ(screen->m_busy, 0);

  // Action 1 buys Strength; the cell blinks and keys wait seven steps.
  CSpriteSet shop((gExePath + "Menu\\shop1.mbm").Text(), 0x20);
  const std::uint8_t lit = testsupport::PixelAt(*shop.GetSurface(2), 1, 1);
  const std::uint8_t plain = testsupport::PixelAt(*shop.GetSurface(1), 1, 1);
  ASSERT_NE(lit, plain);
  EXPECT_EQ(Pixel(9, 6), lit);
  Tap(kSpace);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(me.money, 5000);
  EXPECT_EQ(me.strength, 60);
  EXPECT_EQ(screen->m_busy, 1);
  std::vector<std::uint8_t> blink;
  for (int i = 0; i < 7; ++i) {
    Tap(plat::VK_RIGHT);
    ASSERT_EQ(Act(*screen, kStep), 0);
    blink.push_back(Pixel(9, 6));
  }
  EXPECT_EQ(blink, (std::vector<std::uint8_t>{plain, lit, plain, lit, plain, lit, lit}));
  EXPECT_EQ(screen->m_busy, 0);
  EXPECT_EQ(screen->m_item, kItemStrength);
  EXPECT_EQ(me.money, 5000);

  // The energy bar is as long as the energy.
  ASSERT_EQ(screen->m_infoAge, 40);
  EXPECT_EQ(Pixel(308 + me.energy - 1, 393), 25);
  EXPECT_NE(Pixel(308 + me.energy + 1, 393), 25);

  // The mouse over the pill's cell, then the left button: a pill.
  gMouseX = 300;
  gMouseY = 250;
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_item, kItemPill);
  EXPECT_EQ(screen->m_cursor, 2);
  EXPECT_EQ(screen->m_infoAge, 1);  // the panel names the item
  RecordMouseButtonDown(1);
  ASSERT_EQ(Act(*screen, kStep), 0);
  RecordMouseButtonUp(1);
  EXPECT_EQ(me.pills, 11);
  EXPECT_EQ(me.money, 4500);
  EXPECT_EQ(screen->m_cursor, 3);
  WaitOut(*screen);

  // Right from the pill is the juice, down from there EXIT, which leaves.
  Tap(plat::VK_RIGHT);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_cursor, 1);
  Tap(plat::VK_DOWN);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_item, kItemExit);
  Tap(kSpace);
  ASSERT_EQ(Act(*screen, kStep), 0);
  int result = 0;
  for (int i = 0; i < 10 && result == 0; ++i) result = Act(*screen, kStep);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(me.pills, 11);
  delete screen;
}

TEST_F(ShopTest, TwoPlayersAtOneMachineShopInTurn) {
  gPlayMode = kPlayTwoLocal;
  SetSeats({{.character = 2, .human = 1, .place = 0},
            {.character = 5, .human = 1, .place = 1},
            {.character = 0, .place = 2},
            {.character = 3, .place = 3}});
  CResultsScreen* screen = OpenShop();
  EXPECT_EQ(screen->m_shopper, 0);
  ASSERT_NE(screen->m_trainer2, nullptr);
  Tap(plat::VK_UP);
  ASSERT_EQ(Act(*screen, kStep), 0);
  Tap(kSpace);
  for (int i = 0; i < 12 && screen->m_shopper == 0; ++i) ASSERT_EQ(Act(*screen, kStep), 0);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(screen->m_shopper, 1);
  EXPECT_EQ(screen->m_stage, kStageShop);
  EXPECT_EQ(screen->m_trainer, screen->m_trainer2.get());
  EXPECT_EQ(screen->m_palette.get(), screen->m_trainer2->GetPalette(1));
  // The second player buys for the second seat.
  Tap(plat::VK_RIGHT);
  ASSERT_EQ(Act(*screen, kStep), 0);
  Tap(kSpace);
  ASSERT_EQ(Act(*screen, kStep), 0);
  EXPECT_EQ(gPlayers[1].speed, 60);
  EXPECT_EQ(gPlayers[1].money, 1500);
  EXPECT_EQ(gPlayers[0].money, 5000);
  WaitOut(*screen);
  Tap(plat::VK_UP);
  ASSERT_EQ(Act(*screen, kStep), 0);
  Tap(kSpace);
  int result = 0;
  for (int i = 0; i < 12 && result == 0; ++i) result = Act(*screen, kStep);
  EXPECT_EQ(result, 1);
  delete screen;
}

TEST_F(ShopTest, AfterTheLastEventThereIsNoShop) {
  gEventNumber = 10;
  SetSeats({{.character = 2, .human = 1, .place = 0},
            {.character = 1, .place = 1},
            {.character = 0, .place = 2},
            {.character = 3, .place = 3}});
  auto* screen = new CResultsScreen;
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.stages.back(), kStageShopSetUp);
  delete screen;
}

TEST_F(ShopTest, ComputerPlayersBuyAsTheScreenGoesWithTheDrawsAfterTheVoices) {
  gEventNumber = 3;
  SetSeats({{.character = 2, .human = 1, .place = 3, .money = 100},
            {.character = 1, .place = 0, .money = 0},
            {.character = 0, .place = 1, .money = 0},
            {.character = 3, .place = 2, .money = 0}});
  gPlayers[1].energy = 10;  // low: juice first
  gPlayers[2].speed = 95;
  // What every machine computes: the voices' three draws after the reseed,
  // then the purchases for event 4 in seat order.
  PlayerRecord expected[4];
  for (int i = 0; i < 4; ++i) expected[i] = gPlayers[i];
  AwardPlaces(expected);
  SeedRandom(NetSharedSeed());
  for (int i = 0; i < 3; ++i) RandomFloat();
  for (int seat = 1; seat < 4; ++seat) ComputerPurchases(expected[seat], 4, static_cast<std::int32_t>(NetSharedSeed()));

  auto* screen = new CResultsScreen;
  for (int k = 0; k < 3 && screen->m_stage != kStageShop; ++k) {
    Tap(kSpace);
    for (int i = 0; i < 4 && screen->m_stage != kStageShop; ++i) ASSERT_EQ(Act(*screen, kStep), 0);
  }
  ASSERT_EQ(screen->m_stage, kStageShop);
  Tap(plat::VK_UP);
  ASSERT_EQ(Act(*screen, kStep), 0);
  Tap(kSpace);
  int result = 0;
  for (int i = 0; i < 12 && result == 0; ++i) result = Act(*screen, kStep);
  ASSERT_EQ(result, 1);
  delete screen;
  for (int seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(gPlayers[seat].money, expected[seat].money) << seat;
    EXPECT_EQ(gPlayers[seat].energy, expected[seat].energy) << seat;
    EXPECT_EQ(gPlayers[seat].weapons, expected[seat].weapons) << seat;
  }
  EXPECT_EQ(gPlayers[1].energy, 30);  // juice for the low energy, then the rule's juice
}

TEST_F(ShopTest, AComputerSeatOfThisMachineIsNotOfferedTheShop) {
  gEventNumber = 5;
  SetSeats({{.character = 2, .place = 0},
            {.character = 1, .place = 1},
            {.character = 0, .place = 2},
            {.character = 3, .place = 3}});
  auto* screen = new CResultsScreen;
  const Run run = RunToEnd(*screen);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(std::count(run.stages.begin(), run.stages.end(), kStageShop), 0);
  delete screen;
}

}  // namespace
