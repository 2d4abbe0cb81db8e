// The window procedure and the message loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/shell.h"
#include "display/cursor.h"
#include "display/dddib.h"
#include "display/display.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "media/soundsystem.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/settings.h"
#include "screen/shellservices.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

// The message goes straight to WndProc and not through the queue, so its effect on the globals is
// there when the call returns. The result is the procedure's own answer.
std::intptr_t Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
  return WndProc(1, message, wParam, lParam);
}

// Needs no more than a cursor and empty input state, since these tests reach the procedure without
// a screen.
class WndProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlushInput(0);
    gCursor = new CCursor;
  }
  void TearDown() override {
    FlushInput(0);
    delete gCursor;
    gCursor = nullptr;
    gAppActive = 0;
    gCloseRequested = 0;
    plat::Message m;
    // Destroying the window leaves a WM_QUIT in the queue. Drained here, it cannot end the loop of
    // a later test.
    while (plat::PeekMessage(m)) {}
  }
};

TEST_F(WndProcTest, AHeldKeyCountsOnePressAndAutoRepeatNone) {
  Send(plat::WM_KEYDOWN, 'A', 1);
  // The repeat bit marks a message as coming from a key already down, so only the first of the
  // three counts as a press.
  Send(plat::WM_KEYDOWN, 'A', 1 | plat::kKeyRepeatBit);
  Send(plat::WM_KEYDOWN, 'A', 1 | plat::kKeyRepeatBit);
  EXPECT_EQ(IsKeyDown('A'), 1);
  EXPECT_EQ(GetKeyPressCount('A'), 1);
  // Release clears the held state but leaves the press count, so a quick tap can still be seen
  // afterwards.
  Send(plat::WM_KEYUP, 'A', 1);
  EXPECT_EQ(IsKeyDown('A'), 0);
  EXPECT_EQ(GetKeyPressCount('A'), 1);
}

TEST_F(WndProcTest, The128thPressReadsOneButMouseButtonsDoNotWrap) {
  for (int i = 0; i < 128; ++i) {
    Send(plat::WM_KEYDOWN, 'B', 1);
    Send(plat::WM_KEYUP, 'B', 1);
    Send(plat::WM_LBUTTONDOWN);
    Send(plat::WM_LBUTTONUP);
  }
  EXPECT_EQ(GetKeyPressCount('B'), 1);
  // Codes 1 and 2 are the left and right mouse buttons, kept in the same tables as the keys. Their
  // count reaches the full 128 where the key reads 1.
  EXPECT_EQ(GetKeyPressCount(1), 128);
  Send(plat::WM_RBUTTONDOWN);
  EXPECT_EQ(IsKeyDown(2), 1);
  EXPECT_EQ(GetKeyPressCount(2), 1);
  Send(plat::WM_RBUTTONUP);
  EXPECT_EQ(IsKeyDown(2), 0);
}

TEST_F(WndProcTest, TheSixteenthWaitingCharacterIsLost) {
  // The characters run from 'a' to 'p'. Fifteen fit, and with the store full the newest, 'p', is
  // dropped while the oldest stay.
  for (int i = 0; i < 16; ++i) Send(plat::WM_CHAR, static_cast<std::uintptr_t>('a' + i));
  std::string got;
  while (HasTypedChar()) got += GetTypedChar();
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST_F(WndProcTest, MouseMovesTakeBothHalvesUnsigned) {
  // The low half, 0x0140, is x = 320 and the high half, 0xFFFE, is y = 65534. Taken as signed, y
  // would be -2.
  Send(plat::WM_MOUSEMOVE, 0, static_cast<std::intptr_t>(0xFFFE0140u));
  EXPECT_EQ(gMouseX, 0x140);
  EXPECT_EQ(gMouseY, 0xFFFE);
}

TEST_F(WndProcTest, CloseAsksForTheEndAndDestroyEndsTheLoop) {
  EXPECT_EQ(Send(plat::WM_CLOSE), 0);
  EXPECT_EQ(gCloseRequested, 1);  // the next tick ends the game
  plat::Message m;
  // A close only raises the flag and queues nothing. It is WM_DESTROY that posts the WM_QUIT.
  EXPECT_FALSE(plat::PeekMessage(m));
  Send(plat::WM_DESTROY);
  ASSERT_TRUE(plat::PeekMessage(m));
  EXPECT_EQ(m.message, plat::WM_QUIT);
}

// The menus and the network link reach the window, the activation, a close
// and the repaint picture only through gShell.
TEST_F(WndProcTest, TheShellsServicesShowWhatTheWindowProcedureKeeps) {
  InstallShellServices();
  gMainWindow = 5;
  gAppActive = 1;
  EXPECT_EQ(gShell->MainWindow(), 5u);
  EXPECT_TRUE(gShell->IsAppActive());
  EXPECT_FALSE(gShell->IsCloseRequested());
  Send(plat::WM_CLOSE);
  EXPECT_TRUE(gShell->IsCloseRequested());
  CDDDib picture(640, 480, 4, 0, 0);
  gShell->SetRepaintSurface(&picture);
  EXPECT_EQ(gRepaintSurface, &picture);
  // The picture lives on this test's stack, so the global pointer must be cleared before the test
  // returns.
  gShell->SetRepaintSurface(nullptr);
  EXPECT_EQ(gRepaintSurface, nullptr);
  gMainWindow = 0;
}

TEST_F(WndProcTest, TheCursorComesBackOnlyIfItWasShownWhenActivationWasLost) {
  gCursor->Show();
  Send(plat::WM_ACTIVATEAPP, 0);
  EXPECT_FALSE(gCursor->IsShown());
  Send(plat::WM_ACTIVATEAPP, 1);
  EXPECT_TRUE(gCursor->IsShown());
  EXPECT_EQ(gAppActive, 1);
  // The second round starts hidden, so the same loss and return must leave the cursor hidden.
  gCursor->Hide();
  Send(plat::WM_ACTIVATEAPP, 0);
  Send(plat::WM_ACTIVATEAPP, 1);
  EXPECT_FALSE(gCursor->IsShown());
}

TEST_F(WndProcTest, TheScreenSaverIsSwallowedOnlyWhileActive) {
  gAppActive = 1;
  EXPECT_EQ(Send(plat::WM_SYSCOMMAND, plat::SC_SCREENSAVE), 0);
  // By Windows convention, nonzero here means the background needs no more erasing, and for
  // WM_SETCURSOR that the cursor is already dealt with.
  EXPECT_EQ(Send(plat::WM_ERASEBKGND), 1);
  EXPECT_EQ(Send(plat::WM_SETCURSOR), 1);
}

// Activation with a screen: its slots and the joysticks in the order that
// lets a screen stop its music before the devices go.
class ActivationTest : public testsupport::GameTest {};

// Each slot appends to one string, together with whether the first joystick was polling at that
// moment, so one comparison checks both the order of calls and the device state.
class RecordingScreen : public CScreen {
 public:
  RecordingScreen() : CScreen(0) {}
  ~RecordingScreen() override { Destroy(); }
  int Tick() override {
    log += "tick;";
    return 0;
  }
  void OnActivate() override {
    log += std::string("activate(") + (gJoystick1->IsPolling() ? "polling" : "stopped") + ");";
  }
  void OnDeactivate() override {
    log += std::string("deactivate(") + (gJoystick1->IsPolling() ? "polling" : "stopped") + ");";
  }
  std::string log;
};

TEST_F(ActivationTest, DeactivationTellsTheScreenFirstAndActivationLast) {
  auto* screen = new RecordingScreen;
  gCurrentScreen = screen;
  gPhase = kPhaseResults;
  Send(plat::WM_ACTIVATEAPP, 0);
  EXPECT_FALSE(gJoystick1->IsPolling());
  EXPECT_FALSE(gJoystick2->IsPolling());
  EXPECT_EQ(gSoundSystem->IsEnabled(), 0);
  Send(plat::WM_ACTIVATEAPP, 1);
  EXPECT_TRUE(gJoystick2->IsPolling());
  // "polling" in both entries proves the order: the screen hears of the loss before the joysticks
  // stop, and of the return after they have started again.
  EXPECT_EQ(screen->log, "deactivate(polling);activate(polling);");
}

TEST_F(ActivationTest, TheLoopTicksOnlyWhenActiveAndNoMessageWaits) {
  auto* screen = new RecordingScreen;
  gCurrentScreen = screen;
  gPhase = kPhaseResults;
  gAppActive = 1;
  // WM_NULL asks for nothing but still occupies the queue, so the first step must spend itself on
  // it and not tick.
  plat::PostMessage(1, plat::WM_NULL, 0, 0);
  EXPECT_TRUE(MessageLoopStep());
  EXPECT_EQ(screen->log, "");
  // The joysticks' hand-over messages come first too.
  for (int i = 0; i < 100 && screen->log.empty(); ++i) EXPECT_TRUE(MessageLoopStep());
  EXPECT_EQ(screen->log, "tick;");
  plat::PostQuitMessage(0);
  bool ended = false;
  // Other messages may wait ahead of the quit, so several steps are allowed. The limit of 100
  // keeps a loop that fails to end from hanging the test.
  for (int i = 0; i < 100 && !ended; ++i) ended = !MessageLoopStep();
  EXPECT_TRUE(ended);
  gAppActive = 0;
}

TEST_F(ActivationTest, APaintCopiesTheRepaintSurfaceToTheScreen) {
  CDDDib picture(640, 480, 4, 0, 0);
  picture.Fill(0, 0, 640, 480, 77);
  gFrontDib->Fill(0, 0, 640, 480, 3);
  gMainWindow = 1;
  Send(plat::WM_PAINT);
  // With no repaint surface set, a paint leaves the 3 that was filled in, and only the second
  // paint brings the 77.
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 320, 240), 3);
  SetRepaintSurface(&picture);
  Send(plat::WM_PAINT);
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 320, 240), 77);
  EXPECT_EQ(gFrontDib->GetClipper(), nullptr);
  SetRepaintSurface(nullptr);
  gMainWindow = 0;
}

// For 1920 by 1080 the width allows a factor of 3 but the height only 2, giving 1280 by 960 at
// ((1920 - 1280) / 2, (1080 - 960) / 2) = (320, 60). The area's own origin is added, so the panel
// case has y = 27 + (741 - 480) / 2 = 157. Below 640 by 480 the size goes by units of 4 by 3: 639
// / 4 = 159 units make 636 by 477.
TEST(FirstWindow, TheLargestWholeMultipleOf640By480ThatFitsTheUsableAreaCentred) {
  struct Case {
    plat::DisplayArea usable, window;
  } cases[] = {
      {{0, 0, 800, 600}, {80, 60, 640, 480}},  // 1024 by 768 would not fit
      {{0, 0, 1920, 1080}, {320, 60, 1280, 960}},
      {{0, 0, 2560, 1440}, {320, 0, 1920, 1440}},
      {{0, 27, 1366, 741}, {363, 157, 640, 480}},  // below a panel
      {{-1920, 0, 3840, 2160}, {-1280, 120, 2560, 1920}},
      {{100, 0, 640, 480}, {100, 0, 640, 480}},
      {{0, 0, 639, 480}, {1, 1, 636, 477}},  // smaller: still 4:3, inside
      {{0, 0, 600, 300}, {100, 0, 400, 300}},
      {{0, 0, 0, 0}, {0, 0, 640, 480}},  // nothing known
  };
  for (const Case& c : cases) {
    const plat::DisplayArea w = FirstWindowArea(c.usable);
    EXPECT_EQ(std::tuple(w.x, w.y, w.width, w.height),
              std::tuple(c.window.x, c.window.y, c.window.width, c.window.height))
        << c.usable.width << "x" << c.usable.height;
  }
}

TEST(FirstWindow, TheGameWindowOpensAtThatSizeAndPlace) {
  testsupport::ScopedSettingsFile settings;
  std::string error;
  ASSERT_TRUE(plat::InitVideo(&error)) << error;
  plat::DisplayArea usable;
  ASSERT_TRUE(plat::GetUsableDisplayArea(&usable));
  ASSERT_TRUE(OpenGameWindow());
  // The expected place comes from the display the test runs on, so no fixed screen size is
  // assumed.
  const plat::DisplayArea expected = FirstWindowArea(usable);
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(plat::MainSdlWindow(), &x, &y);
  SDL_GetWindowSize(plat::MainSdlWindow(), &width, &height);
  EXPECT_EQ(std::tuple(x, y, width, height), std::tuple(expected.x, expected.y, expected.width, expected.height));
  EXPECT_LE(width, usable.width);
  EXPECT_LE(height, usable.height);
  CloseGameWindow();
  plat::Message m;
  while (plat::PeekMessage(m)) {}
  plat::ShutdownVideo();
}

}  // namespace
