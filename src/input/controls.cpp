/*
 * Turns keys and joystick inputs into numbered actions for the players and the menu. The settings
 * gPlayerControl, gKeys1, gKeys2, gJoy1 and gJoy2 say what is bound; the binding functions copy
 * their codes into a CControls map, so a changed setting counts only after the next binding. Poll
 * then samples the devices into the map, and Get, the menu functions and FillInputRecord read that
 * sample without touching the devices. A frame therefore polls first and reads afterwards.
 */
#include "input/controls.h"

#include <strings.h>

#include "input/joystick.h"
#include "input/keyboard.h"

InputRecord gInputs[4];
CControls* gMenuControls = nullptr;

std::uint8_t gPlayerControl[2] = {kControlKey1, kControlKey2};
std::uint8_t gKeys1[6] = {38, 40, 37, 39, 32, 9};
std::uint8_t gKeys2[6] = {87, 83, 65, 68, 77, 78};
// Input 13 for START is button 10, since buttons begin at input 4.
std::uint8_t gJoy1[kJoySetSize] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13};
std::uint8_t gJoy2[kJoySetSize] = {1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13};

namespace {

// Index of a joystick input in gJoy1/gJoy2 (after the device number).
enum : int { kJoyUp = 0, kJoyDown = 1, kJoyLeft = 2, kJoyRight = 3, kJoyButton1 = 4, kJoyButton2 = 5, kJoyStart = 10 };
// Index of a key in gKeys1/gKeys2.
enum : int { kKeyUp = 0, kKeyDown = 1, kKeyLeft = 2, kKeyRight = 3, kKeyAction1 = 4, kKeyAction2 = 5 };

constexpr int kEscapeKey = 27;
constexpr int kEnterKey = 13;

struct SetSource {
  const std::uint8_t* keys = nullptr;  // a keyboard set
  const std::uint8_t* joy = nullptr;   // a joystick set, with its joystick
  CJoystick* joystick = nullptr;
};

// A joystick set comes back even when its CJoystick is null, so callers test both joy and
// joystick; an unknown code gives three nulls.
SetSource SourceOf(std::uint8_t code) {
  switch (code) {
    case kControlKey1: return {gKeys1, nullptr, nullptr};
    case kControlKey2: return {gKeys2, nullptr, nullptr};
    case kControlJoy1: return {nullptr, gJoy1, gJoystick1};
    case kControlJoy2: return {nullptr, gJoy2, gJoystick2};
    default: return {};
  }
}

int JoyInput(const std::uint8_t* joy, int index) { return joy[1 + index]; }

// Joins the two players' slots, action for player 1 and action + 1 for player 2, and reduces press
// counts to 0 or 1. MenuSingle passes the count through unchanged.
int MenuPair(int action, int held) {
  if (!gMenuControls) return 0;
  return gMenuControls->Get(action, held) || gMenuControls->Get(action + 1, held) ? 1 : 0;
}

int MenuSingle(int action, int held) { return gMenuControls ? gMenuControls->Get(action, held) : 0; }

}  // namespace

// The clamp keeps the count inside the low seven bits: held with 200 presses gives 0x80 | 127 =
// 255, and a negative count gives 0.
std::uint8_t MakeInputByte(bool held, int presses) {
  const int p = presses < 0 ? 0 : presses > kInputMaxPresses ? kInputMaxPresses : presses;
  return static_cast<std::uint8_t>((held ? kInputHeldBit : 0) | p);
}

void CControls::Clear() {
  for (Action& a : m_actions) a = Action{};
}

void CControls::Bind(int action, int code, CJoystick* joystick) {
  if (action < 0 || action >= kControlActions) return;
  Action& a = m_actions[static_cast<std::size_t>(action)];
  a.bound = 1;
  a.code = code;
  a.joystick = joystick;
  a.held = 0;
  a.presses = 0;
}

// Press counts are copied, not used up: they stay at the source until something clears them, so
// two maps can poll the same key. IsKeyDown also marks the key as read, which lets a short tap end
// after this frame; unbound actions are skipped and mark nothing.
void CControls::Poll() {
  for (Action& a : m_actions) {
    if (!a.bound) continue;
    if (a.joystick) {
      a.held = a.joystick->IsDown(a.code);
      a.presses = a.joystick->GetPressCount(a.code);
    } else {
      a.held = IsKeyDown(static_cast<unsigned>(a.code));
      a.presses = GetKeyPressCount(static_cast<unsigned>(a.code));
    }
  }
}

int CControls::Get(int action, int held) const {
  if (action < 0 || action >= kControlActions) return 0;
  const Action& a = m_actions[static_cast<std::size_t>(action)];
  if (!a.bound) return 0;
  if (held) return a.held > 0 ? 1 : 0;
  return a.presses;
}

// The keyboard's own counts go as well as the map's copies, because the next Poll would otherwise
// bring the old presses back.
void CControls::Reset() {
  ClearKeyPressCounts();
  for (const Action& a : m_actions) {
    if (a.bound && a.joystick) {
      // With 0 the raw readings stay, so a button still held does not count as a new press.
      a.joystick->ClearPresses(0);
      break;
    }
  }
  for (Action& a : m_actions) {
    a.held = 0;
    a.presses = 0;
  }
}

void FillInputRecord(const CControls& map, InputRecord& record) {
  const auto byteOf = [&](int action) { return MakeInputByte(map.Get(action, 1) != 0, map.Get(action, 0)); };
  record[kInputLeft] = byteOf(kActionLeft);
  record[kInputRight] = byteOf(kActionRight);
  record[kInputUp] = byteOf(kActionUp);
  record[kInputDown] = byteOf(kActionDown);
  // From action 1 on, record index and action number agree, so i serves as both; the directions
  // above have different orders. With a keyboard set, actions 6 to 9 are unbound and give 0.
  for (int i = kInputAction1; i < kInputRecordSize; ++i) record[i] = byteOf(i);
}

std::uint8_t ControlSetFromText(const char* text, std::uint8_t current) {
  if (!text) return current;
  if (strcasecmp(text, "KEY1") == 0) return kControlKey1;
  if (strcasecmp(text, "KEY2") == 0) return kControlKey2;
  if (strcasecmp(text, "JOY1") == 0) return kControlJoy1;
  if (strcasecmp(text, "JOY2") == 0) return kControlJoy2;
  return current;
}

const char* ControlSetText(std::uint8_t code, int player) {
  switch (code) {
    case kControlKey1: return "KEY1";
    case kControlKey2: return "KEY2";
    case kControlJoy1: return "JOY1";
    case kControlJoy2: return "JOY2";
    default: return player == 0 ? "KEY1" : "KEY2";
  }
}

// Clearing first means that a set whose joystick is missing leaves the map empty, and Get then
// returns 0 for each action.
void BindPlayerControls(CControls* map, int player) {
  if (!map || player < 0 || player > 1) return;
  map->Clear();
  const SetSource s = SourceOf(gPlayerControl[player]);
  if (s.keys) {
    for (int i = 0; i < 6; ++i) map->Bind(i, s.keys[i], nullptr);
  } else if (s.joy && s.joystick) {
    // The set's order after the device number is that of PlayerAction; the loop stops before START
    // at index 10.
    for (int i = 0; i < 10; ++i) map->Bind(i, JoyInput(s.joy, i), s.joystick);
  }
}

void BindMenuControls() {
  if (!gMenuControls) return;
  CControls& m = *gMenuControls;
  m.Clear();
  m.Bind(kMenuEscape, kEscapeKey, nullptr);
  m.Bind(kMenuEnter, kEnterKey, nullptr);
  for (int player = 0; player < 2; ++player) {
    const SetSource s = SourceOf(gPlayerControl[player]);
    if (s.keys) {
      m.Bind(kMenuLeft + player, s.keys[kKeyLeft], nullptr);
      m.Bind(kMenuRight + player, s.keys[kKeyRight], nullptr);
      m.Bind(kMenuUp + player, s.keys[kKeyUp], nullptr);
      m.Bind(kMenuDown + player, s.keys[kKeyDown], nullptr);
      m.Bind(kMenuAction1 + player, s.keys[kKeyAction1], nullptr);
      m.Bind(kMenuAction2 + player, s.keys[kKeyAction2], nullptr);
    } else if (s.joy && s.joystick) {
      m.Bind(kMenuLeft + player, JoyInput(s.joy, kJoyLeft), s.joystick);
      m.Bind(kMenuRight + player, JoyInput(s.joy, kJoyRight), s.joystick);
      m.Bind(kMenuUp + player, JoyInput(s.joy, kJoyUp), s.joystick);
      m.Bind(kMenuDown + player, JoyInput(s.joy, kJoyDown), s.joystick);
      m.Bind(kMenuAction1 + player, JoyInput(s.joy, kJoyButton1), s.joystick);
      m.Bind(kMenuAction2 + player, JoyInput(s.joy, kJoyButton2), s.joystick);
      // Keyboard sets have no START, so their slot stays unbound and reads 0 in MenuStart.
      m.Bind(kMenuStart + player, JoyInput(s.joy, kJoyStart), s.joystick);
    }
  }
}

int MenuLeft(int held) { return MenuPair(kMenuLeft, held); }
int MenuRight(int held) { return MenuPair(kMenuRight, held); }
int MenuUp(int held) { return MenuPair(kMenuUp, held); }
int MenuDown(int held) { return MenuPair(kMenuDown, held); }
int MenuAction1(int held) { return MenuPair(kMenuAction1, held); }
int MenuAction2(int held) { return MenuPair(kMenuAction2, held); }
int MenuStart(int held) { return MenuPair(kMenuStart, held); }
int MenuEscape(int held) { return MenuSingle(kMenuEscape, held); }
int MenuEnter(int held) { return MenuSingle(kMenuEnter, held); }

void PollMenuControls() {
  if (gMenuControls) gMenuControls->Poll();
}

void ResetMenuControls() {
  if (gMenuControls) gMenuControls->Reset();
}

int AnyMenuInput(int mode) {
  if (!gMenuControls) return 0;
  for (int a = 0; a <= kMenuEnter; ++a) {
    const bool held = gMenuControls->Get(a, 1) != 0;
    const bool pressed = gMenuControls->Get(a, 0) != 0;
    if (mode == 1 ? held : mode == 2 ? pressed : held || pressed) return 1;
  }
  return 0;
}

void FlushAllInput(int all) {
  FlushInput(all);
  if (gJoystick1) gJoystick1->Reset(all);
  if (gJoystick2) gJoystick2->Reset(all);
}
