/*
 * Checks how SDL key events become Windows virtual-key codes and how those codes are named for
 * display. Vk builds the SDL key for the translation tests, which compare single keys with a table
 * and then sweep all scancodes to tie the translation to IsKeyboardKey. The name tests go from
 * code to text and need no SDL key.
 */
#include "platform/keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"

namespace {

// With the scancode left unknown, the symbol alone has to decide the result.
int Vk(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  return plat::VirtualKeyFromSdl(k);
}

TEST(Keys, SdlKeysBecomeWindowsVirtualKeys) {
  // Left and right modifiers share one code. Letters change case on the way: SDLK_w is 119, its
  // virtual key 87, the capital W.
  struct Case {
    SDL_Keycode sym;
    int vk;
  } cases[] = {
      {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11},     {SDLK_RCTRL, 0x11}, {SDLK_LALT, 0x12},
      {SDLK_RALT, 0x12},      {SDLK_UP, 38},       {SDLK_DOWN, 40},        {SDLK_LEFT, 37},    {SDLK_RIGHT, 39},
      {SDLK_SPACE, 32},       {SDLK_TAB, 9},       {SDLK_w, 87},           {SDLK_n, 78},       {SDLK_KP_ENTER, 13},
      {SDLK_KP_0, 0x60},      {SDLK_KP_9, 0x69},   {SDLK_F13, 0x7C},       {SDLK_F24, 0x87},   {SDLK_PRINTSCREEN, 0x2C},
      {SDLK_SEMICOLON, 0xBA}, {SDLK_QUOTE, 0xDE},  {SDLK_KP_DIVIDE, 0x6F}, {SDLK_PAUSE, 0x13},
  };
  for (const Case& c : cases) EXPECT_EQ(Vk(c.sym), c.vk) << SDL_GetKeyName(c.sym);
}

// Every code a key gives counts as a key of the keyboard, and no other.
TEST(Keys, TheKeysOfTheKeyboardAreTheCodesKeysGive) {
  std::string error;
  ASSERT_TRUE(plat::InitVideo(&error)) << error;  // the keys' symbols of a US keyboard
  // Slot 0 collects the scancodes that give no key, which is why the comparison below starts at 1.
  bool given[256] = {};
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const auto scancode = static_cast<SDL_Scancode>(sc);
    const int vk = Vk(SDL_GetKeyFromScancode(scancode), scancode);
    // The range is asserted first because vk then indexes the array.
    ASSERT_GE(vk, 0);
    ASSERT_LT(vk, 256);
    given[vk] = true;
  }
  for (int vk = 1; vk < 256; ++vk) EXPECT_EQ(plat::IsKeyboardKey(vk), given[vk]) << vk;
  EXPECT_FALSE(plat::IsKeyboardKey(plat::VK_LBUTTON));
  plat::ShutdownVideo();
}

TEST(Keys, SymbolsOfOtherLayoutsFallBackToTheUsPosition) {
  EXPECT_EQ(Vk(0xF6, SDL_SCANCODE_SEMICOLON), 0xBA);  // a German o-umlaut
  EXPECT_EQ(Vk(0xE9, SDL_SCANCODE_2), '2');           // a French e-acute
  // 0x3C0 is the Greek pi. It has no virtual key of its own, so the position decides, and without
  // a position the result is 0.
  EXPECT_EQ(Vk(0x3C0, SDL_SCANCODE_P), 'P');
  EXPECT_EQ(Vk(0x3C0, SDL_SCANCODE_UNKNOWN), 0);
}

TEST(Keys, NamesAsTheKeyRedefinitionShowsThem) {
  struct Case {
    int vk;
    const char* name;
  } cases[] = {
      {38, "Up arrow"},
      {40, "Down arrow"},
      {37, "Left Arrow"},
      {39, "Right arrow"},
      {32, "SPACEBAR"},
      {9, "TAB"},
      {'W', "W"},
      {'0', "0"},
      {0x60, "NUMPAD 0"},
      {0x6C, ","},
      {0x87, "F24"},
      {0x91, "SCROLL LOCK"},
      {1, "Left Mouse Bu"},
      {4, "Middle Mouse "},
      {0x2C, "Print Screen"},
      {0x10, "Shift"},
      // No name text: the US character of the key, else the character of its code.
      {0xBA, ";"},
      {0xC0, "`"},
      {0xDE, "'"},
      {0x5B, "["},
      {0x2A, "*"},
      {0x12 + 0x100, "Alt"},
  };
  // The two mouse names are cut to 13 characters, and 0x112 is named like 0x12, so the bit above
  // the low byte does not count.
  for (const Case& c : cases) EXPECT_EQ(plat::KeyName(c.vk), c.name) << c.vk;
  EXPECT_EQ(plat::KeyName(0), "");
}

TEST(Keys, NameTextsAreKeyedByTheirVirtualKeys) {
  int count = 0;
  for (const auto& e : plat::KeyNameTexts()) {
    EXPECT_GT(e.virtualKey, 0);
    EXPECT_LT(e.virtualKey, 256);
    ++count;
  }
  // Comes to 107 entries, so adding or dropping a name text means changing this sum.
  EXPECT_EQ(count, 4 + 25 + 10 + 26 + 16 + 24 + 2);
}

}  // namespace
