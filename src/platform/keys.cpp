/*
 * Translates between SDL keys, virtual-key codes, characters and key names using constant tables
 * and no mutable state. A key event is matched by its symbol first and by its physical position
 * when the symbol has no code. Names come from the name table, with the US character mapping as
 * the fallback. Typed text takes a separate path: UTF-8 is decoded to code points, which are then
 * looked up in Windows-1252.
 */
#include "platform/keys.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace plat {
namespace {

// clang-format off
constexpr std::pair<SDL_Keycode, int> kKeyTable[] = {
    {SDLK_BACKSPACE, VK_BACK},       {SDLK_TAB, VK_TAB},            {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},      {SDLK_RETURN2, VK_RETURN},     {SDLK_CLEAR, VK_CLEAR},
    {SDLK_LSHIFT, VK_SHIFT},         {SDLK_RSHIFT, VK_SHIFT},       {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},        {SDLK_LALT, VK_MENU},          {SDLK_RALT, VK_MENU},
    {SDLK_MODE, VK_MENU},            {SDLK_PAUSE, VK_PAUSE},        {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},        {SDLK_SPACE, VK_SPACE},        {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},        {SDLK_END, VK_END},            {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},            {SDLK_UP, VK_UP},              {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},            {SDLK_SELECT, VK_SELECT},      {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT},      {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},            {SDLK_LGUI, VK_LWIN},          {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},     {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},   {SDLK_KP_MINUS, VK_SUBTRACT},  {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},     {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},      {SDLK_EQUALS, VK_OEM_PLUS},    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},      {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},      {SDLK_LEFTBRACKET, VK_OEM_4},  {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},   {SDLK_QUOTE, VK_OEM_7},        {SDLK_LESS, VK_OEM_102},
};
// clang-format on

// Keys by their place on a US keyboard, for symbols of other layouts.
// clang-format off
constexpr std::pair<SDL_Scancode, int> kScancodeTable[] = {
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},        {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},      {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},        {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},        {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},            {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},      {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};
// clang-format on

// clang-format off
constexpr KeyNameEntry kKeyNames[] = {
    {0x01, "Left Mouse Button"}, {0x02, "Right Mouse Button"}, {0x03, "Control-Break"},
    {0x04, "Middle Mouse Button"}, {0x08, "Backspace"}, {0x09, "TAB"}, {0x0C, "Clear"},
    {0x0D, "Enter"}, {0x10, "Shift"}, {0x11, "Ctrl"}, {0x12, "Alt"}, {0x13, "Pause"},
    {0x14, "Caps Lock"}, {0x1B, "Escape"}, {0x20, "SPACEBAR"}, {0x21, "Page up"},
    {0x22, "Page down"}, {0x23, "End"}, {0x24, "Home"}, {0x25, "Left Arrow"}, {0x26, "Up arrow"},
    {0x27, "Right arrow"}, {0x28, "Down arrow"}, {0x29, "Select"}, {0x2B, "Execute"},
    {0x2C, "Print Screen"}, {0x2D, "Insert"}, {0x2E, "Delete"}, {0x2F, "Help"},
    {0x30, "0"}, {0x31, "1"}, {0x32, "2"}, {0x33, "3"}, {0x34, "4"},
    {0x35, "5"}, {0x36, "6"}, {0x37, "7"}, {0x38, "8"}, {0x39, "9"},
    {0x41, "A"}, {0x42, "B"}, {0x43, "C"}, {0x44, "D"}, {0x45, "E"}, {0x46, "F"}, {0x47, "G"},
    {0x48, "H"}, {0x49, "I"}, {0x4A, "J"}, {0x4B, "K"}, {0x4C, "L"}, {0x4D, "M"}, {0x4E, "N"},
    {0x4F, "O"}, {0x50, "P"}, {0x51, "Q"}, {0x52, "R"}, {0x53, "S"}, {0x54, "T"}, {0x55, "U"},
    {0x56, "V"}, {0x57, "W"}, {0x58, "X"}, {0x59, "Y"}, {0x5A, "Z"},
    {0x60, "NUMPAD 0"}, {0x61, "NUMPAD 1"}, {0x62, "NUMPAD 2"}, {0x63, "NUMPAD 3"},
    {0x64, "NUMPAD 4"}, {0x65, "NUMPAD 5"}, {0x66, "NUMPAD 6"}, {0x67, "NUMPAD 7"},
    {0x68, "NUMPAD 8"}, {0x69, "NUMPAD 9"}, {0x6A, "*"}, {0x6B, "+"}, {0x6C, ","},
    {0x6D, "-"}, {0x6E, "."}, {0x6F, "/"},
    {0x70, "F1"}, {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"}, {0x74, "F5"}, {0x75, "F6"},
    {0x76, "F7"}, {0x77, "F8"}, {0x78, "F9"}, {0x79, "F10"}, {0x7A, "F11"}, {0x7B, "F12"},
    {0x7C, "F13"}, {0x7D, "F14"}, {0x7E, "F15"}, {0x7F, "F16"}, {0x80, "F17"}, {0x81, "F18"},
    {0x82, "F19"}, {0x83, "F20"}, {0x84, "F21"}, {0x85, "F22"}, {0x86, "F23"}, {0x87, "F24"},
    {0x90, "NUM LOCK"}, {0x91, "SCROLL LOCK"},
};
// clang-format on

// Windows-1252's codes 0x80..0x9F; 0 marks the five unused ones.
// clang-format off
constexpr std::array<std::uint16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
// clang-format on

int Windows1252Of(char32_t c) {
  // ASCII and 0xA0..0xFF have the same numbers in both sets. Code points 0x80..0x9F are control
  // characters in Unicode, so they fall through to the table, match nothing there and give -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // The index is the offset from 0x80: 0x2122 sits at index 25 and gives 0x99.
  for (std::size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] != 0 && kHighTable[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

// Letters and digits are computed from their range, punctuation is looked up, and 0 means the
// position has no code here.
int VirtualKeyOfScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  // SDL numbers the 0 key after 9, so it can't join the range above.
  if (sc == SDL_SCANCODE_0) return '0';
  for (const auto& [code, vk] : kScancodeTable)
    if (code == sc) return vk;
  return 0;
}

}  // namespace

// The symbol decides where it can: on a French layout the key in the US Q position types "a" and
// gives 'A'. A Cyrillic letter matches none of the symbol tests, so its scancode picks the code of
// the US key in that place.
int VirtualKeyFromSdl(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return VK_F1 + (sym - SDLK_F1);
  // SDL's F13..F24 don't follow directly on F12, so they need a range of their own.
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return VK_F13 + (sym - SDLK_F13);
  // SDL's keypad runs from 1 to 9 with 0 after it, while the virtual keys start at 0. Keypad 7
  // gives 0x60 + 1 + 6 = 0x67.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (sym - SDLK_KP_1);
  if (sym == SDLK_KP_0) return VK_NUMPAD0;
  for (const auto& [sdl, vk] : kKeyTable)
    if (sdl == sym) return vk;
  return VirtualKeyOfScancode(key.scancode);
}

// Tests the same ranges and tables that VirtualKeyFromSdl draws its results from, so a key added
// there must be reachable here as well. The code isn't masked to a byte, unlike in KeyName.
bool IsKeyboardKey(int virtualKey) {
  const int vk = virtualKey;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return true;
  if ((vk >= VK_F1 && vk <= VK_F24) || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)) return true;
  for (const auto& [sdl, code] : kKeyTable)
    if (code == vk) return true;
  for (const auto& [scancode, code] : kScancodeTable)
    if (code == vk) return true;
  return false;
}

int ControlCharOfKey(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

// Decodes one sequence per pass: the lead byte sets how many continuation bytes follow, and each
// of those adds six bits. The euro sign, E2 82 AC, goes from 0x2 through 0x82 to 0x20AC and comes
// out as byte 0x80. The input must be non-null and end in a zero byte.
std::string Utf8ToWindows1252(const char* utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t c = *p;
    int extra = 0;
    if (c >= 0xF0) {
      c &= 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      c &= 0x1F;
      extra = 1;
    } else if (c >= 0x80) {
      ++p;
      continue;
    }  // a stray continuation byte
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminating zero also fails this test, so a sequence cut off at the end of the text
      // never reads past it.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
    }
    // p still points at the byte that broke the sequence, so that byte is decoded afresh as a
    // possible lead and isn't lost.
    if (!ok) continue;
    const int code = Windows1252Of(c);
    // Drops both -1, for characters without a code, and 0, which would put a zero byte inside the
    // string.
    if (code > 0) out.push_back(static_cast<char>(code));
  }
  return out;
}

int VirtualKeyToChar(int virtualKey) {
  // Just the low byte counts, so 0x141 is treated as 0x41, 'A'.
  const int vk = virtualKey & 0xFF;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return ';';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '`';
    case VK_OEM_4: return '[';
    case VK_OEM_5: return '\\';
    case VK_OEM_6: return ']';
    case VK_OEM_7: return '\'';
    case VK_OEM_102: return '\\';
    default: return 0;
  }
}

// The span views a constant table with static lifetime, so callers may keep it.
std::span<const KeyNameEntry> KeyNameTexts() { return kKeyNames; }

std::string KeyName(int virtualKey) {
  const int vk = virtualKey & 0xFF;
  // The cut applies to table names alone: "Right Mouse Button" becomes "Right Mouse B".
  for (const auto& entry : kKeyNames)
    if (entry.virtualKey == vk) return std::string(entry.text).substr(0, kKeyNameMaxLength);
  const int c = VirtualKeyToChar(vk);
  // A code with neither a name nor a character is shown as the character of that number: VK_LWIN,
  // 0x5B, appears as "[". Code 0 gives an empty string.
  const char shown = static_cast<char>(c != 0 ? c : vk);
  return shown == '\0' ? std::string() : std::string(1, shown);
}

}  // namespace plat
