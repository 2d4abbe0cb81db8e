// The screen base: construction, message lines, the chat line, the base
// step, debug lines, frame pacing and the local lockstep steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/timerset.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/pausemenu.h"
#include "screen/screen.h"
#include "screen/sharedart.h"
#include "screen/statehash.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// Lets a test build a bare CScreen. Destroy() runs in this destructor, so a screen is torn down
// simply by leaving its scope, also when an ASSERT ends the test early.
class TestScreen : public CScreen {
 public:
  explicit TestScreen(int isEvent = 1) : CScreen(isEvent) {}
  ~TestScreen() override { Destroy(); }
};

class ScreenTest : public testsupport::GameTest {
 protected:
  // Queues the characters without reading them. A text longer than the ring has to be split up,
  // with a PollChat() after each part.
  void Type(const std::string& text) {
    for (const char c : text) RecordTypedChar(c);
  }
  // Opens the chat line through a real Return press, the way a player does. The ASSERT only leaves
  // this helper, so a caller goes on even when typing did not start.
  void StartTyping(CScreen& s) {
    RecordKeyDown(plat::VK_RETURN, false);
    s.PollChat();
    ASSERT_EQ(s.m_typing, 1);
  }
};

TEST_F(ScreenTest, OnlyTheFirstScreenBecomesCurrentByItself) {
  TestScreen first;
  EXPECT_EQ(gCurrentScreen, &first);
  {
    TestScreen second;
    EXPECT_EQ(gCurrentScreen, &first);
  }
  // The global still points at a local object here. Clearing it keeps a dead screen from staying
  // current after the test, which would also stop the next screen from registering itself.
  gCurrentScreen = nullptr;
}

// The clearing is done in the constructor and needs both an event screen and the event phase. Each
// of the first two blocks lacks one of these and must leave the held key alone; only the third has
// both.
TEST_F(ScreenTest, AnEventScreenStartsWithClearedInputButKeepsTheLastTwoInputBytes) {
  for (InputRecord& r : gInputs)
    for (int i = 0; i < kInputRecordSize; ++i) r[i] = 0x81;
  RecordKeyDown('X', false);
  RecordTypedChar('x');
  gPhase = kPhaseResults;
  { TestScreen notLaunched(1); }
  EXPECT_EQ(IsKeyDown('X'), 1);
  gPhase = kPhaseEvent;
  { TestScreen menu(0); }
  EXPECT_EQ(IsKeyDown('X'), 1);
  { TestScreen event(1); }
  EXPECT_EQ(IsKeyDown('X'), 0);
  EXPECT_EQ(GetKeyPressCount('X'), 0);
  EXPECT_EQ(HasTypedChar(), 0);
  // Only bytes 0 to 7 of each record are wiped. Bytes 8 and 9 keep their 0x81, so a change to the
  // clearing must not simply wipe the whole record.
  for (const InputRecord& r : gInputs) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(r[8], 0x81);
    EXPECT_EQ(r[9], 0x81);
  }
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, EveryScreenStartsTheGeneratorFromTheSharedSeed) {
  SetNetSeedOverride(4242);
  SeedRandom(4242);
  const int a = RandomRaw(), b = RandomRaw();
  // One more draw moves the generator further on, so the constructor can give the values a and b
  // again only by seeding afresh. The screen is built with 0, which shows that screens other than
  // events seed as well.
  RandomRaw();
  { TestScreen s(0); }
  EXPECT_EQ(RandomRaw(), a);
  EXPECT_EQ(RandomRaw(), b);
  gCurrentScreen = nullptr;
}

// There are three slots. With all of them taken, the fourth line goes into slot 0 and slot 1 keeps
// "two". The age is counted in DrawOverlay() calls: the text survives 80 of them and is emptied by
// the 81st.
TEST_F(ScreenTest, MessageLinesLastEightyFramesAndAFourthReplacesTheFirst) {
  TestScreen s;
  s.CreateMenuDialog(gDialogSprites->GetPalette(1));
  s.AddMessageLine("one");
  s.AddMessageLine("two");
  s.AddMessageLine("three");
  s.AddMessageLine("four");
  EXPECT_STREQ(s.m_messages[0].text.Text(), "four");
  EXPECT_STREQ(s.m_messages[1].text.Text(), "two");
  for (int i = 0; i < 80; ++i) s.DrawOverlay();
  EXPECT_STREQ(s.m_messages[0].text.Text(), "four");
  s.DrawOverlay();
  EXPECT_STREQ(s.m_messages[0].text.Text(), "");
  EXPECT_STREQ(s.m_messages[2].text.Text(), "");
  gCurrentScreen = nullptr;
}

// No CreateMenuDialog() call is made here, so Escape has no overlay to open and Tick() answers 0
// as for a normal game step. Filling the surface with one index makes any drawing, the waiting
// message included, lower the count of 7s.
TEST_F(ScreenTest, WithoutTheOverlayTheBaseStepDrawsNothingAndReturnsZero) {
  TestScreen s;
  s.AddMessageLine("hello");
  gBackDib->Fill(0, 0, 640, 480, 7);
  RecordKeyDown(plat::VK_ESCAPE, false);
  EXPECT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_pauseMenuOpen, 0);
  const auto pixels = testsupport::Pixels(*gBackDib);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), 640 * 480);
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, TheChatLineKeepsThirtyTwoCharactersAndSendsThemUpperCased) {
  TestScreen s;
  StartTyping(s);
  // The ring holds 15 characters at a time.
  for (const char* part : {"abcdefghijklmno", "pqrstuvwxyz0123", "456789"}) {
    Type(part);
    s.PollChat();
  }
  EXPECT_EQ(s.m_typingLine.View(), "abcdefghijklmnopqrstuvwxyz012345");
  // The backspace takes away the "5", the two characters outside plain printable text are ignored,
  // "!" fills the free place and the carriage return sends the line. The typed line itself stays
  // in lower case until then.
  Type("\b\x01\xe9!\r");
  s.PollChat();
  EXPECT_EQ(s.m_typing, 0);
  EXPECT_STREQ(s.GetTypedLine(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234!");
  s.ClearTypedLine();
  EXPECT_STREQ(s.GetTypedLine(), "");
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, EscapeDropsTheLineAndALaterEscapeOpensTheOverlay) {
  TestScreen s;
  // The overlay has to exist for the last step, since Escape opens nothing without it.
  s.CreateMenuDialog(gDialogSprites->GetPalette(1));
  StartTyping(s);
  Type("skip event");
  // Escape arrives twice, as a key and as a typed character. PollChat() has to use up both, or the
  // key would open the overlay on the next Tick().
  RecordKeyDown(plat::VK_ESCAPE, false);
  Type("\x1b");
  s.PollChat();
  EXPECT_EQ(s.m_typing, 0);
  EXPECT_STREQ(s.GetTypedLine(), "");
  // Typing swallowed the Escape key itself.
  EXPECT_EQ(s.Tick(), 0);
  EXPECT_EQ(s.m_pauseMenuOpen, 0);
  RecordKeyDown(plat::VK_ESCAPE, false);
  EXPECT_EQ(s.Tick(), 2);
  EXPECT_EQ(s.m_pauseMenuOpen, 1);
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, WhileALineIsTypedTheGameSeesNoKeys) {
  TestScreen s;
  StartTyping(s);
  // The key goes down after typing has begun. PollChat() must clear the held flag as well as the
  // press count, because either one could steer the game.
  RecordKeyDown(plat::VK_LEFT, false);
  s.PollChat();
  EXPECT_EQ(IsKeyDown(plat::VK_LEFT), 0);
  EXPECT_EQ(GetKeyPressCount(plat::VK_LEFT), 0);
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, ChatIsIdleWhileLoadingOrInTheOverlay) {
  TestScreen s;
  s.m_loadingShown = 1;
  RecordKeyDown(plat::VK_RETURN, false);
  s.PollChat();
  EXPECT_EQ(s.m_typing, 0);
  // The loading flag is taken back first, so the second check depends on the overlay flag alone.
  s.m_loadingShown = 0;
  s.m_pauseMenuOpen = 1;
  s.PollChat();
  EXPECT_EQ(s.m_typing, 0);
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, AReceivedLineShowsTheNameOfTheSlotItCameFrom) {
  TestScreen s;
  std::strcpy(gPlayers[1].name, "VIDO");
  std::strcpy(gPlayers[2].name, "ZAVO");
  // The line is signed with the name of slot 2, where it arrived, so a sender cannot speak under
  // another player's name. Slots 7 and -1 have no player record to take a name from, so their
  // lines are dropped.
  NetDeliverText(2, 1, "HELLO");  // the sender claims slot 1
  NetDeliverText(7, 0, "LOST");   // no such slot
  NetDeliverText(-1, 0, "LOST");
  s.PollChat();
  EXPECT_STREQ(s.m_messages[0].text.Text(), "ZAVO: HELLO");
  EXPECT_STREQ(s.m_messages[1].text.Text(), "");
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, DebugLinesShowTheFrameAndTheLastRandomValue) {
  TestScreen s;
  s.SetDebugLine(5, "five");
  s.SetDebugLine(20, "ignored");
  s.SetDebugLine(-1, "ignored");
  s.DrawDebugInfo();
  EXPECT_STREQ(s.m_debugLines[0].Text(), "");
  gDebugCode = kDebugOn;
  RandomInt(10);
  s.m_frameCounter = 12;
  s.DrawDebugInfo();
  EXPECT_STREQ(s.m_debugLines[0].Text(), "Frame Number: 12");
  EXPECT_EQ(s.m_debugLines[1].View(), "Last rand() value: " + std::to_string(GetLastRandom()));
  EXPECT_STREQ(s.m_debugLines[5].Text(), "five");
  gDebugCode = kDebugOff;
  gCurrentScreen = nullptr;
}

// The frame time of 40 ms counts only at normal speed; turtle and slow replace it with 1000 and
// 500 ms. Rocket is due on every call, and so are the codes 3 and 9, which have no pace of their
// own.
TEST_F(ScreenTest, WaitFramePacesBySpeedCode) {
  struct Case {
    int speed;
    unsigned wait;  // ms until due; 0 every call
  };
  for (const Case c : {Case{kSpeedNormal, 40}, Case{kSpeedTurtle, 1000}, Case{kSpeedSlow, 500}, Case{kSpeedRocket, 0},
                       Case{3, 0}, Case{9, 0}}) {
    gSpeedCode = c.speed;
    TestScreen s;
    const int timer = gTimers->Allocate();
    gTimers->Restart(timer);
    const std::uint32_t start = plat::GetTickMs();
    int frames = 0;
    while (!s.WaitFrame(timer, 40)) {
      // Time moves on by at least 1 ms a turn, so the longest wait of 1000 ms ends well below this
      // limit. The limit turns a frame that never comes due into a failure and not a hang.
      ASSERT_LT(++frames, 10000);
      plat::AdvanceFakeClock(1);
    }
    // Waiting sleeps 20 ms at a time on the fake clock while more remains.
    EXPECT_GE(plat::GetTickMs() - start, c.wait) << c.speed;
    EXPECT_LT(plat::GetTickMs() - start, c.wait + 2) << c.speed;
    // A due frame restarts the stopwatch, so asking again at once gives 0 unless the speed has no
    // wait at all.
    EXPECT_EQ(gTimers->Elapsed(timer), 0) << c.speed;
    if (c.wait) {
      EXPECT_EQ(s.WaitFrame(timer, 40), 0);
    } else {
      EXPECT_EQ(s.WaitFrame(timer, 40), 1);
    }
    gTimers->Free(timer);
    gCurrentScreen = nullptr;
  }
  gSpeedCode = kSpeedNormal;
}

TEST_F(ScreenTest, AStopwatchThatIsNotAllocatedStillLetsFramesComeDue) {
  TestScreen s;
  const int freed = gTimers->Allocate();
  gTimers->Free(freed);
  // A freed number, a negative one and 100 all lack a running stopwatch. WaitFrame() must still
  // count the 40 ms, or a screen without a timer would stand still for good. The checks after the
  // loop show that the count starts again after each due frame.
  for (const int timer : {freed, -1, 100}) {
    int calls = 0;
    while (!s.WaitFrame(timer, 40)) {
      ASSERT_LT(++calls, 1000) << timer;
      plat::AdvanceFakeClock(1);
    }
    EXPECT_EQ(s.WaitFrame(timer, 40), 0);
    plat::AdvanceFakeClock(40);
    EXPECT_EQ(s.WaitFrame(timer, 40), 1) << timer;
  }
  gCurrentScreen = nullptr;
}

// Game time passes only on frames that step the game: the frames the
// overlay holds add none, so a sound an event waits on ends after as many
// steps as without it. Over a network event the game goes on underneath,
// one game frame a frame however fast the frames come.
TEST_F(ScreenTest, TheGameClockMovesOnlyOnFramesThatStepTheGame) {
  gSpeedCode = kSpeedRocket;
  for (const int mode : {kPlayAlone, kPlayNetwork}) {
    gPlayMode = mode;
    TestScreen s;
    s.CreateMenuDialog(gDialogSprites->GetPalette(1));
    int steps = 0;
    const std::uint64_t start = gSoundSystem->GameClock();
    // One turn of a screen's loop: wait, then step. Escape is still down while Tick() runs,
    // whereas the other keys have already been released and must count as taps. A result of 2
    // means that the overlay held the game.
    auto frame = [&](unsigned vk) {
      if (vk) RecordKeyDown(vk, false);
      if (vk && vk != plat::VK_ESCAPE) RecordKeyUp(vk);
      // Rocket speed makes each call due, even without a stopwatch. The pace of 20 differs from
      // the game frame of 40, so the clock check below would notice if the wrong one were added.
      ASSERT_EQ(s.WaitFrame(-1, 20, 40), 1);
      if (s.Tick() != 2) ++steps;
      if (vk == plat::VK_ESCAPE) RecordKeyUp(vk);
    };
    frame(0);
    frame(plat::VK_ESCAPE);  // opens
    frame(0);
    frame(plat::VK_UP);  // to "Return To Game"
    frame(plat::VK_RETURN);
    for (int i = 0; i < 9; ++i) frame(0);  // the flash, then closed
    EXPECT_EQ(s.m_pauseMenuOpen, 0) << mode;
    frame(0);
    // There are 15 frames in all. Alone, the overlay holds 12: Escape, the idle one, Up, Return
    // and eight of the flash. The first frame, the closing one and the last remain, which makes 3
    // steps or 120 ms. Over the network all 15 step the game, which makes 600 ms.
    EXPECT_EQ(steps, mode == kPlayNetwork ? 15 : 3) << mode;
    EXPECT_EQ(gSoundSystem->GameClock() - start, 40u * static_cast<unsigned>(steps)) << mode;
    gCurrentScreen = nullptr;
  }
  gPlayMode = kPlayAlone;
  gSpeedCode = kSpeedNormal;
}

// In an input byte 0x80 stands for a key that is down and 0x01 for a new press. Up is pressed and
// released before the frame and still reads 0x81, so a short tap is not lost. Without a network
// the send and receive steps have no one to wait for and answer -1.
TEST_F(ScreenTest, InputsOfOnePlayerComeFromItsControlMap) {
  BindPlayerControls(NetPlayerControls(0), 0);
  TestScreen s;
  RecordKeyDown(plat::VK_UP, false);
  RecordKeyUp(plat::VK_UP);
  RecordKeyDown(plat::VK_SPACE, false);
  EXPECT_EQ(s.SendInputs(), -1);
  EXPECT_EQ(gInputs[0][kInputUp], 0x81);
  EXPECT_EQ(gInputs[0][kInputAction1], 0x81);
  // Read and reset: the next frame sees the held key held, with no new
  // press, and the tap over.
  ReleaseReadTaps();
  EXPECT_EQ(s.SendInputs(), -1);
  EXPECT_EQ(gInputs[0][kInputUp], 0);
  EXPECT_EQ(gInputs[0][kInputAction1], 0x80);
  EXPECT_EQ(s.ReceiveInputs(), -1);
  EXPECT_EQ(s.SendEventEnd(), 1);
  gCurrentScreen = nullptr;
}

TEST_F(ScreenTest, TwoPlayersAtOneKeyboardBothGetThePressesOfTheirFrame) {
  gPlayMode = kPlayTwoLocal;
  BindPlayerControls(NetPlayerControls(0), 0);
  BindPlayerControls(NetPlayerControls(1), 1);
  TestScreen s;
  RecordKeyDown(plat::VK_LEFT, false);
  RecordKeyUp(plat::VK_LEFT);
  RecordKeyDown('A', false);
  RecordKeyUp('A');
  // Reading a key also resets its press count, so both players' keys have to be gathered within
  // this one call. A second pass for the other player would find no presses.
  s.SendInputs();
  EXPECT_EQ(gInputs[0][kInputLeft], 0x81);
  EXPECT_EQ(gInputs[1][kInputLeft], 0x81);
  EXPECT_EQ(GetKeyPressCount(plat::VK_LEFT), 0);
  ReleaseReadTaps();
  s.SendInputs();
  EXPECT_EQ(gInputs[0][kInputLeft], 0);
  EXPECT_EQ(gInputs[1][kInputLeft], 0);
  gPlayMode = kPlayAlone;
  gCurrentScreen = nullptr;
}

// A sprite set that is missing, not a sprite file, or cut short refuses the
// event; the first such file is the one the player is told of, and the
// refused screen reads and sends no input frames.
TEST_F(ScreenTest, ASpriteSetThatCannotBeReadRefusesTheEventOnce) {
  TestScreen s;
  const CSpriteSet good(Program("menu\\cursor.mbm").c_str(), kSpriteLoadAll);
  EXPECT_TRUE(s.NeedSprites(&good));
  EXPECT_FALSE(s.LoadRefused());

  testsupport::TempDir dir;
  const std::string missing = dir.File("missing.mbm"), notMbm = dir.File("text.mbm"), cut = dir.File("cut.mbm");
  std::ofstream(notMbm) << "not a picture";
  {
    const std::vector<std::uint8_t> whole = plat::ReadWholeFile(Program("menu\\cursor.mbm")).value();
    // Only the first 40 bytes are kept, so the file starts like a real sprite file and then breaks
    // off.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), 40);
  }
  for (const std::string& bad : {missing, notMbm, cut}) {
    // A screen remembers its first refusal, so each bad file needs a fresh one.
    TestScreen t;
    const CSpriteSet set(bad.c_str(), kSpriteLoadAll);
    EXPECT_FALSE(t.NeedSprites(&set)) << bad;
    EXPECT_EQ(t.RefusedFile(), bad);
  }
  const CSpriteSet first(missing.c_str(), kSpriteLoadAll), second(notMbm.c_str(), kSpriteLoadAll);
  s.NeedSprites(&first);
  s.NeedSprites(&second);
  EXPECT_TRUE(s.LoadRefused());
  EXPECT_EQ(s.RefusedFile(), missing);

  BindPlayerControls(NetPlayerControls(0), 0);
  // The record is emptied first, so a zero below proves that the held and bound Up key was not
  // read. The return value of -1 proves nothing by itself, as a screen playing alone gives it too.
  gInputs[0].Clear();
  RecordKeyDown(plat::VK_UP, false);
  EXPECT_EQ(s.SendInputs(), -1);
  EXPECT_EQ(s.ReceiveInputs(), -1);
  EXPECT_EQ(gInputs[0][kInputUp], 0);
  gCurrentScreen = nullptr;
}

TEST(StateHash, IsFnv1aOverLittleEndianFields) {
  CStateHash empty;
  // These are the published 64-bit FNV-1a values for no input and for "a". They tie the hash to
  // the standard algorithm, so that hashes from different machines can be compared.
  EXPECT_EQ(empty.Value(), 0xcbf29ce484222325ull);
  CStateHash a;
  a.AddU8('a');
  EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cull);
  CStateHash word, bytes;
  word.AddU32(0x04030201u);
  const std::uint8_t b[] = {1, 2, 3, 4};
  bytes.AddBytes(b);
  EXPECT_EQ(word.Value(), bytes.Value());
  // The same letters split differently must hash differently, so AddText() has to mix in more than
  // the characters.
  CStateHash ab, a_b;
  ab.AddText("ab");
  a_b.AddText("a");
  a_b.AddText("b");
  EXPECT_NE(ab.Value(), a_b.Value());
}

}  // namespace
