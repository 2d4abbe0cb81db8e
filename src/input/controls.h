// Control maps: numbered actions bound to keys or joystick inputs; the input
// records that drive every competitor; the menu's view of both players'
// controls; and the control settings they are bound from.
#pragma once

#include <array>
#include <cstdint>

class CJoystick;

// One byte per control: bit 7 held, bits 0..6 the presses since the last
// read (at most 127). This is also the record's form on the network.
enum InputByte : int {
  kInputRight = 0,
  kInputDown = 1,
  kInputLeft = 2,
  kInputUp = 3,
  kInputAction1 = 4,
  kInputAction2 = 5,
  kInputButton3 = 6,
  kInputButton4 = 7,
  kInputButton5 = 8,
  kInputButton6 = 9,
};
constexpr int kInputRecordSize = 10;
constexpr std::uint8_t kInputHeldBit = 0x80;
constexpr int kInputMaxPresses = 127;

struct InputRecord {
  std::array<std::uint8_t, kInputRecordSize> bytes{};

  std::uint8_t& operator[](int i) { return bytes[static_cast<std::size_t>(i)]; }
  std::uint8_t operator[](int i) const { return bytes[static_cast<std::size_t>(i)]; }
  bool Held(int i) const { return ((*this)[i] & kInputHeldBit) != 0; }
  int Presses(int i) const { return (*this)[i] & kInputMaxPresses; }
  void Clear() { bytes.fill(0); }
};

// A control byte; presses beyond 127 stay 127, so they never reach the held bit.
std::uint8_t MakeInputByte(bool held, int presses);

// One per competitor seat.
extern InputRecord gInputs[4];

constexpr int kControlActions = 30;

// Player map actions.
enum PlayerAction : int {
  kActionUp = 0,
  kActionDown = 1,
  kActionLeft = 2,
  kActionRight = 3,
  kActionFire1 = 4,
  kActionFire2 = 5,
  kActionButton3 = 6,  // to 9: joystick buttons 3 to 6
};

// Menu map actions: even numbers player 1, odd numbers player 2.
enum MenuAction : int {
  kMenuLeft = 0,
  kMenuRight = 2,
  kMenuUp = 4,
  kMenuDown = 6,
  kMenuAction1 = 8,
  kMenuAction2 = 10,
  kMenuStart = 12,
  kMenuEscape = 14,
  kMenuEnter = 15,
};

class CControls {
 public:
  struct Action {
    int held = 0;
    int presses = 0;
    int code = 0;  // virtual key, or joystick input number
    int bound = 0;
    CJoystick* joystick = nullptr;  // null: a key
  };

  CControls() = default;
  virtual ~CControls() = default;

  void Clear();
  // Actions outside 0..29 are ignored.
  void Bind(int action, int code, CJoystick* joystick);
  void Poll();
  // 0 when unbound; with held, 1 while held, else the press count.
  int Get(int action, int held) const;
  // Clears every key's press count (not only this map's), the presses of the
  // first bound joystick, and every action's polled state.
  void Reset();

  const Action& GetAction(int action) const { return m_actions[static_cast<std::size_t>(action)]; }

 private:
  std::array<Action, kControlActions> m_actions{};
};

// Writes a player record's ten bytes from a polled player map: right, down,
// left, up, action 1, action 2, buttons 3 to 6.
void FillInputRecord(const CControls& map, InputRecord& record);

// Control settings. Control sets: 0 KEY1, 1 KEY2, 10 JOY1, 11 JOY2.
enum ControlSet : std::uint8_t { kControlKey1 = 0, kControlKey2 = 1, kControlJoy1 = 10, kControlJoy2 = 11 };
extern std::uint8_t gPlayerControl[2];
// Keys in the order up, down, left, right, action 1, action 2.
extern std::uint8_t gKeys1[6];
extern std::uint8_t gKeys2[6];
// Device number, then the inputs of up, down, left, right (fixed 0..3) and of
// buttons 1 to 6 and START.
constexpr int kJoySetSize = 12;
extern std::uint8_t gJoy1[kJoySetSize];
extern std::uint8_t gJoy2[kJoySetSize];

// The set a settings text names ("KEY1", "KEY2", "JOY1", "JOY2", any letter
// case), else current.
std::uint8_t ControlSetFromText(const char* text, std::uint8_t current);
// The text stored for a player's set; a code outside the four gives the
// player's own keyboard set ("KEY1" for player 0, "KEY2" for player 1).
const char* ControlSetText(std::uint8_t code, int player);

extern CControls* gMenuControls;

void BindPlayerControls(CControls* map, int player);
void BindMenuControls();

int MenuLeft(int held);
int MenuRight(int held);
int MenuUp(int held);
int MenuDown(int held);
int MenuAction1(int held);
int MenuAction2(int held);
int MenuStart(int held);
int MenuEscape(int held);
int MenuEnter(int held);
void PollMenuControls();
void ResetMenuControls();
// Mode 1 held, mode 2 pressed, any other mode either.
int AnyMenuInput(int mode);
// FlushInput, then Reset of both joysticks.
void FlushAllInput(int all);
