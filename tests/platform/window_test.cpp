/*
 * Checks that window opening, SDL key events, posted messages and end signals come out of one
 * queue as Windows-style messages in the right order. The fixture opens a main window whose
 * procedure, Record, appends what it is given to gSeen; tests cause events, run the loop and read
 * gSeen. Tests that count later messages drain and clear it first, or the opening messages would
 * be counted too. The key translation tests at the end need no window.
 */
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <vector>

#include "platform/keys.h"

namespace {

std::vector<plat::Message> gSeen;

std::intptr_t Record(plat::HWND w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
  gSeen.push_back(plat::Message{w, m, wp, lp});
  return 0;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plat::InitVideo(&error)) << error;
    gSeen.clear();
    ASSERT_NE(plat::CreateMainWindow({"Zembrak", 640, 480, false}, Record), 0u);
  }
  void TearDown() override { plat::ShutdownVideo(); }

  // Runs the message loop the way the game does until the queue is empty.
  void Drain() {
    plat::Message m;
    while (plat::PeekMessage(m)) {
      plat::TranslateMessage(m);
      plat::DispatchMessage(m);
    }
  }

  static void Key(SDL_Keycode sym, bool down, bool repeat = false) {
    // Zeroed first, so the scancode and modifiers are empty and only the key symbol tells which
    // key it is.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowTest, OpeningSendsCreateThenActivation) {
  Drain();
  ASSERT_GE(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].message, plat::WM_CREATE);
  EXPECT_EQ(gSeen[1].message, plat::WM_ACTIVATEAPP);
  EXPECT_EQ(gSeen[1].wParam, 1u);
}

TEST_F(WindowTest, KeysArriveAsVirtualKeysWithRepeatBitAndControlCharacters) {
  Drain();
  gSeen.clear();
  Key(SDLK_LEFT, true);
  Key(SDLK_LEFT, true, true);
  Key(SDLK_LEFT, false);
  Key(SDLK_RETURN, true);
  Drain();
  // Four key events give five messages: the arrow types no character, while Enter adds a WM_CHAR.
  ASSERT_EQ(gSeen.size(), 5u);
  EXPECT_EQ(gSeen[0].message, plat::WM_KEYDOWN);
  EXPECT_EQ(gSeen[0].wParam, static_cast<std::uintptr_t>(plat::VK_LEFT));
  EXPECT_EQ(gSeen[0].lParam & plat::kKeyRepeatBit, 0);
  EXPECT_NE(gSeen[1].lParam & plat::kKeyRepeatBit, 0);
  EXPECT_EQ(gSeen[2].message, plat::WM_KEYUP);
  EXPECT_EQ(gSeen[3].wParam, static_cast<std::uintptr_t>(plat::VK_RETURN));
  EXPECT_EQ(gSeen[4].message, plat::WM_CHAR);  // Enter types a character right after its key
  EXPECT_EQ(gSeen[4].wParam, 13u);
}

TEST_F(WindowTest, PostedMessagesReachTheirWindowAndQuitEndsTheLoop) {
  // Static, so that the lambda below can reach it without a capture.
  static int seen = 0;
  const plat::HWND hidden =
      plat::CreateMessageWindow([](plat::HWND, std::uint32_t m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (m == plat::WM_USER) seen = static_cast<int>(wp);
        return 0;
      });
  // Posted before the quit, so it must be dispatched before the quit ends the loop.
  plat::PostMessage(hidden, plat::WM_USER, 7, 0);
  plat::PostQuitMessage(0);
  plat::Message m;
  bool quit = false;
  while (!quit && plat::PeekMessage(m)) {
    if (m.message == plat::WM_QUIT)
      quit = true;
    else
      plat::DispatchMessage(m);
  }
  EXPECT_TRUE(quit);
  EXPECT_EQ(seen, 7);
}

TEST_F(WindowTest, EndSignalsArriveAsCloseOfTheMainWindowOncePerSignal) {
  plat::CloseOnEndSignals();
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // The first round takes the opening messages off here, so that the close is the one message
    // left to count.
    Drain();
    gSeen.clear();
    ASSERT_EQ(::raise(sig), 0);
    plat::WaitMessage();  // returns at once: a close is waiting
    Drain();
    // Record does not destroy the window on WM_CLOSE, so the same window serves all three signals.
    ASSERT_EQ(gSeen.size(), 1u) << sig;
    EXPECT_EQ(gSeen[0].window, 1u);
    EXPECT_EQ(gSeen[0].message, plat::WM_CLOSE);
    // Handled once: the next one of the same kind would end the process.
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

TEST(Keys, TextBecomesWindows1252) {
  // The two-byte character becomes E9 and the euro sign 80; the last has no Windows-1252 code and
  // is dropped.
  EXPECT_EQ(plat::Utf8ToWindows1252("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD"), std::string("a\xE9\x80"));
}

TEST(Keys, LettersDigitsAndFunctionKeys) {
  SDL_Keysym k{};
  k.sym = SDLK_q;
  // A letter's virtual key is the capital, though SDL names the key by the small letter.
  EXPECT_EQ(plat::VirtualKeyFromSdl(k), 'Q');
  k.sym = SDLK_7;
  EXPECT_EQ(plat::VirtualKeyFromSdl(k), '7');
  k.sym = SDLK_F11;
  EXPECT_EQ(plat::VirtualKeyFromSdl(k), plat::VK_F11);
}

}  // namespace
