// Virtual-key codes, the numbers the settings store for keys and the index
// of the game's key tables, translated from SDL's keys.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Keysym;

namespace plat {

enum : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
};

// The virtual-key code of an SDL key, 0 when it has none. Letters and digits
// are their upper-case ASCII codes, as on Windows.
int VirtualKeyFromSdl(const SDL_Keysym& key);

// The character a key types by itself when text input does not report it
// (Backspace, Tab, Enter, Escape), else 0.
int ControlCharOfKey(int virtualKey);

// UTF-8 text as Windows-1252 bytes; characters without a code there are dropped.
std::string Utf8ToWindows1252(const char* utf8);

}  // namespace plat
