// Virtual-key codes, the numbers the settings store for keys and the index
// of the game's key tables, translated from SDL's keys; the names the key
// redefinition shows; typed text as Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct SDL_Keysym;

namespace plat {

enum : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_CANCEL = 0x03,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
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
  VK_SELECT = 0x29,
  VK_PRINT = 0x2A,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_F13 = 0x7C,
  VK_F24 = 0x87,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  // The punctuation keys as a US layout places them.
  VK_OEM_1 = 0xBA,     // ;
  VK_OEM_PLUS = 0xBB,  // =
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,    // /
  VK_OEM_3 = 0xC0,    // `
  VK_OEM_4 = 0xDB,    // [
  VK_OEM_5 = 0xDC,    // backslash
  VK_OEM_6 = 0xDD,    // ]
  VK_OEM_7 = 0xDE,    // '
  VK_OEM_102 = 0xE2,  // the extra key beside left Shift on 102-key boards
};

// The virtual-key code of an SDL key, 0 when it has none. Letters and digits
// are their upper-case ASCII codes, as on Windows; both Shift keys are
// VK_SHIFT, both Ctrl keys VK_CONTROL, both Alt keys VK_MENU. A key whose
// symbol has no code (a letter of a non-US layout) is taken by its position
// on a US keyboard.
int VirtualKeyFromSdl(const SDL_Keysym& key);
// Whether some key of the keyboard gives this code (VirtualKeyFromSdl); the
// mouse buttons are no keys.
bool IsKeyboardKey(int virtualKey);

// The character a key types by itself when text input does not report it
// (Backspace, Tab, Enter, Escape), else 0.
int ControlCharOfKey(int virtualKey);

// UTF-8 text as Windows-1252 bytes; characters without a code there are dropped.
std::string Utf8ToWindows1252(const char* utf8);

// The character a key gives on a US keyboard without Shift (upper-case for
// letters), 0 for keys that type none; the key-to-character mapping that key
// names fall back on.
int VirtualKeyToChar(int virtualKey);

// A key's name text, as the program's string table holds it under id
// kKeyNameFirstId + virtual key. Keys without an entry have none.
constexpr std::uint32_t kKeyNameFirstId = 100;
struct KeyNameEntry {
  int virtualKey;
  const char* text;
};
std::span<const KeyNameEntry> KeyNameTexts();

// The name the key redefinition shows for a key: its name text, else the
// character it maps to, else the character whose code is the key's; cut to
// kKeyNameMaxLength characters as the menu's buffer holds them.
constexpr int kKeyNameMaxLength = 13;
std::string KeyName(int virtualKey);

}  // namespace plat
