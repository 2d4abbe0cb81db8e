// The selection screen: name entry, the carousel that never rests on a
// taken character, nationality stepping, two people at one machine, the
// music during the voice, and its picture.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "frontend/menunet.h"
#include "frontend/select.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/players.h"
#include "support/frontend_fixture.h"

namespace {

class SelectTest : public testsupport::FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    plat::SetFakeTimeOfDay(1234);
    gAutoTurnPending = 0;
    gLastHoverNation = -1;
    for (PlayerRecord& r : gPlayers) {
      r = PlayerRecord{};
      r.nationality = kSeatFree;
    }
  }
  void TearDown() override {
    plat::ClearFakeTimeOfDay();
    menunet::SetHost(0);
    FrontEndTest::TearDown();
  }
  static int Step(CSelectScreen& s) {
    plat::AdvanceFakeClock(65);
    ReleaseReadTaps();
    return s.Tick();
  }
  // The Enter key held over one step, as a person holds it.
  static int HoldEnter(CSelectScreen& s) {
    RecordKeyDown(plat::VK_RETURN, false);
    const int r = Step(s);
    RecordKeyUp(plat::VK_RETURN);
    return r;
  }
  static void EnterName(CSelectScreen& s, const std::string& name) {
    Type(name);
    Step(s);
    HoldEnter(s);
  }
  // Steps until the carousel stands with a free character at the front.
  static void Settle(CSelectScreen& s) {
    for (int i = 0; i < 200 && (s.m_turnSpeed != 0 || gAutoTurnPending); ++i) Step(s);
  }
  static int Confirm(CSelectScreen& s) {
    Press(plat::VK_RETURN);
    return Step(s);
  }
};

TEST_F(SelectTest, NameEntryLimits) {
  CSelectScreen s;
  ASSERT_EQ(s.m_state, kSelectPlayerName);
  Type("ABCDEFGHIJKL");
  Step(s);
  EXPECT_STREQ(s.m_playerName.Text(), "ABCDEFGHIJ");
  Type("\b\b");
  Step(s);
  EXPECT_STREQ(s.m_playerName.Text(), "ABCDEFGH");
  Type(std::string("\x01\xe9", 2));
  Step(s);
  EXPECT_STREQ(s.m_playerName.Text(), "ABCDEFGH");
  for (int i = 0; i < 9; ++i) Type("\b");
  Step(s);
  EXPECT_STREQ(s.m_playerName.Text(), "");
  // Empty, or beginning with a space: cleared, and the state stays.
  HoldEnter(s);
  EXPECT_EQ(s.m_state, kSelectPlayerName);
  Type(" BOB");
  Step(s);
  HoldEnter(s);
  EXPECT_EQ(s.m_state, kSelectPlayerName);
  EXPECT_STREQ(s.m_playerName.Text(), "");
  Type("BOB");
  Step(s);
  HoldEnter(s);
  EXPECT_EQ(s.m_state, kSelectCharacter);
  EXPECT_STREQ(gPlayers[0].name, "BOB");
  EXPECT_EQ(gPlayers[0].human, 1);
  EXPECT_EQ(gPlayers[0].nationality, kSeatNameEntered);
}

// Keys pressed and released within one 65 ms step, as a fast typist does.
TEST_F(SelectTest, ANameTypedAndConfirmedWithinOneStepKeepsEveryLetter) {
  {
    CSelectScreen s;
    Step(s);
    // The Enter key's own character follows its key-down; what comes after
    // it is not part of the name.
    Type("BOB\rX");
    Press(plat::VK_RETURN);
    Step(s);
    EXPECT_EQ(s.m_state, kSelectCharacter);
    EXPECT_STREQ(s.m_playerName.Text(), "BOB");
    EXPECT_STREQ(gPlayers[0].name, "BOB");
    EXPECT_EQ(HasTypedChar(), 0);
  }
  // A tap of Escape as short leaves the name entry.
  CSelectScreen s;
  Step(s);
  Press(plat::VK_ESCAPE);
  EXPECT_EQ(Step(s), -1);
}

TEST_F(SelectTest, TheGameNameTakesTwelveCharacters) {
  gPlayMode = kPlayNetwork;
  menunet::SetHost(1);
  CSelectScreen s;
  ASSERT_EQ(s.m_state, kSelectGameName);
  Type("THIRTEEN CHAR");
  Step(s);
  EXPECT_STREQ(s.m_gameName.Text(), "THIRTEEN CHA");
  RecordKeyDown(plat::VK_ESCAPE, false);
  EXPECT_EQ(Step(s), -1);
  RecordKeyUp(plat::VK_ESCAPE);
}

TEST(NationalityCursor, StepsWrapAndSkipTakenFlags) {
  struct Case {
    int cursor, step;
    std::set<int> taken;
    int expected;
  };
  const Case cases[] = {
      {2, -5, {}, 13},  {11, 5, {}, 0},     {13, 1, {}, 0},       {0, -1, {}, 13},
      {3, 1, {4}, 5},   {5, -1, {4, 3}, 2}, {7, 0, {7}, 8},       {7, 0, {}, 7},
      {13, 0, {13}, 0}, {1, 5, {6}, 11},    {12, -5, {7, 2}, 13}, {9, 1, {10, 11, 12}, 13},
  };
  for (const Case& c : cases) {
    bool taken[kNationalityCount] = {};
    for (int n : c.taken) taken[n] = true;
    EXPECT_EQ(StepNationalityCursor(c.cursor, c.step, taken), c.expected) << c.cursor << " " << c.step;
  }
}

TEST(NationalityCursor, AFiveStepWhoseFlagsAreAllTakenStillStops) {
  // +5 only ever visits 0, 5 and 10; -5 only 13, 8 and 3.
  const std::pair<int, std::set<int>> cycles[] = {{5, {0, 5, 10}}, {-5, {13, 8, 3}}};
  for (const auto& [step, held] : cycles) {
    bool taken[kNationalityCount] = {};
    for (int n : held) taken[n] = true;
    for (int cursor = 0; cursor < kNationalityCount; ++cursor) {
      const int n = StepNationalityCursor(cursor, step, taken);
      ASSERT_GE(n, 0);
      ASSERT_LT(n, kNationalityCount);
      EXPECT_FALSE(taken[n]) << cursor << " " << step;
    }
  }
}

TEST_F(SelectTest, TheCarouselTurnsOnPastTakenCharacters) {
  gPlayers[1].character = kDedir;
  gPlayers[1].nationality = 4;
  gPlayers[2].character = kVido;
  gPlayers[2].nationality = kSeatCharacterChosen;
  CSelectScreen s;
  EnterName(s, "ANN");
  ASSERT_EQ(s.m_state, kSelectCharacter);
  Settle(s);
  EXPECT_EQ(s.m_carouselChar, kVovorAduz);  // turned right off DEDIR
  EXPECT_DOUBLE_EQ(s.m_angle, kCarouselRest);
  // Left onto DEDIR, then on by itself past VIDO.
  Press(plat::VK_LEFT);
  Step(s);
  std::set<int> rested;
  for (int i = 0; i < 200 && (s.m_turnSpeed != 0 || gAutoTurnPending); ++i) {
    Step(s);
    if (s.m_turnSpeed == 0 && !gAutoTurnPending) rested.insert(s.m_carouselChar);
  }
  EXPECT_EQ(s.m_carouselChar, kRuvuveru);
  EXPECT_EQ(rested, std::set<int>{kRuvuveru});
  EXPECT_LT(s.m_lastTurnAngle, 0);
  Confirm(s);
  EXPECT_EQ(gPlayers[0].character, kRuvuveru);
  EXPECT_EQ(gPlayers[0].nationality, kSeatCharacterChosen);
  EXPECT_EQ(s.m_nationCursor, HomeNationality(kRuvuveru));
}

TEST_F(SelectTest, AConfirmWhileTurningOffATakenCharacterIsRefused) {
  gPlayers[1].character = kDedir;
  gPlayers[1].nationality = 4;
  gPlayers[2].character = kVovorAduz;
  gPlayers[2].nationality = 12;
  CSelectScreen s;
  EnterName(s, "ANN");
  ASSERT_TRUE(gAutoTurnPending);
  Step(s);  // the turn towards VOVOR ADUZ begins and the flag is cleared
  ASSERT_FALSE(gAutoTurnPending);
  ASSERT_EQ(s.m_carouselChar, kVovorAduz);
  Confirm(s);
  EXPECT_EQ(s.m_state, kSelectCharacter);
  EXPECT_EQ(gPlayers[0].nationality, kSeatNameEntered);
  Settle(s);
  EXPECT_EQ(s.m_carouselChar, kZavo);
  Confirm(s);
  EXPECT_EQ(gPlayers[0].character, kZavo);
}

TEST_F(SelectTest, TwoPeopleChooseInTurnThenTheComputerTakesTheRest) {
  gPlayMode = kPlayTwoLocal;
  CSelectScreen s;
  EnterName(s, "ONE");
  Confirm(s);  // DEDIR at the front
  ASSERT_EQ(gPlayers[0].character, kDedir);
  while (s.m_state == kSelectVoice) Step(s);
  ASSERT_EQ(s.m_state, kSelectNationality);
  EXPECT_EQ(s.m_nationCursor, 2);
  for (int i = 0; i < 2; ++i) {
    Press(plat::VK_DOWN);
    Step(s);
  }
  EXPECT_EQ(s.m_nationCursor, 12);
  Confirm(s);
  // The first person's ready state hands over at once to the second.
  EXPECT_EQ(gPlayers[0].nationality, 12);
  EXPECT_EQ(s.m_state, kSelectPlayerName);
  EXPECT_EQ(s.m_slot, 1);
  EXPECT_EQ(gPlayers[2].nationality, kSeatFree);
  EXPECT_EQ(gPlayers[3].nationality, kSeatFree);

  EnterName(s, "TWO");
  ASSERT_EQ(s.m_state, kSelectCharacter);
  Settle(s);
  EXPECT_EQ(s.m_carouselChar, kVovorAduz);
  Confirm(s);
  while (s.m_state == kSelectVoice) Step(s);
  ASSERT_EQ(s.m_state, kSelectNationality);
  // VOVOR ADUZ's home flag is the first person's: refused, and the cursor steps on.
  Confirm(s);
  EXPECT_EQ(s.m_state, kSelectNationality);
  EXPECT_EQ(s.m_nationCursor, 13);
  Confirm(s);
  EXPECT_EQ(gPlayers[1].nationality, 13);
  EXPECT_EQ(s.m_state, kSelectReady);

  std::set<int> characters;
  for (const PlayerRecord& r : gPlayers) {
    characters.insert(r.character);
    EXPECT_GE(r.nationality, 0);
  }
  EXPECT_EQ(characters.size(), 4u);
  EXPECT_EQ(gPlayers[2].human, 0);
  EXPECT_EQ(gPlayers[3].human, 0);
  EXPECT_EQ(gPlayers[1].energy, 50);  // starting values are set
  EXPECT_EQ(Confirm(s), 1);
}

TEST_F(SelectTest, BackFromAnyState) {
  {
    CSelectScreen s;
    RecordKeyDown(plat::VK_ESCAPE, false);
    EXPECT_EQ(Step(s), -1);
    RecordKeyUp(plat::VK_ESCAPE);
  }
  CSelectScreen s;
  EnterName(s, "ANN");
  Press(plat::VK_TAB);  // KEY1's action 2
  EXPECT_EQ(Step(s), -1);
}

TEST_F(SelectTest, TheMusicFadesDownForTheVoiceAndBackOnTheFlags) {
  StartSound();
  gSoundSystem->LoadWave(gMenuMusicSlot, gExePath + "sounds\\menu\\MAIN1.wav", 0, 1, 0);
  gSoundSystem->Play(gMenuMusicSlot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 1);
  CSelectScreen s;
  EnterName(s, "ANN");
  Confirm(s);
  ASSERT_EQ(s.m_state, kSelectVoice);
  int lowest = 0;
  int voiceSteps = 0;
  while (s.m_state == kSelectVoice && voiceSteps < 100) {
    Step(s);
    ++voiceSteps;
    lowest = std::min(lowest, gSoundSystem->GetVolume(gMenuMusicSlot));
  }
  EXPECT_GT(voiceSteps, 3);  // the voice is heard out
  EXPECT_LE(lowest, -400);
  EXPECT_GE(lowest, -1000);
  for (int i = 0; i < 12; ++i) Step(s);
  EXPECT_EQ(gSoundSystem->GetVolume(gMenuMusicSlot), 0);
}

TEST_F(SelectTest, CarouselPicture) {
  gPlayers[2].character = kZavo;
  gPlayers[2].nationality = 13;
  SetPlayerName(gPlayers[2], "ZAVO");
  CSelectScreen s;
  EnterName(s, "ANN");
  Press(plat::VK_RIGHT);
  for (int i = 0; i < 8; ++i) Step(s);  // halfway round
  testsupport::ExpectMatchesGolden(testsupport::kFrontEndGoldenDir, "select_carousel",
                                   testsupport::PictureOf(*s.m_work, s.m_palette.get()));
}

TEST_F(SelectTest, FlagGridPicture) {
  gPlayers[1].character = kVido;
  gPlayers[1].nationality = 8;
  SetPlayerName(gPlayers[1], "VIDO");
  CSelectScreen s;
  EnterName(s, "ANN");
  Confirm(s);
  while (s.m_state == kSelectVoice) Step(s);
  Step(s);
  testsupport::ExpectMatchesGolden(testsupport::kFrontEndGoldenDir, "select_flags",
                                   testsupport::PictureOf(*s.m_work, s.m_palette.get()));
}

}  // namespace
