// The world of Zodi Vivida Ruru: its object table, sprite sets, sounds,
// best distances and the states every course object knows.
#pragma once

#include <array>
#include <memory>

#include "media/soundsystem.h"

class CDoggieJumper;
class CSpriteSet;

constexpr int kDoggieObjectCount = 100;
using DoggieObjectTable = std::array<std::unique_ptr<CDoggieJumper>, kDoggieObjectCount>;

// Entries of the object table.
enum DoggieEntry : int {
  kEntrySky = 0,
  kEntryFirstBlinker = 3,  // 3..7
  kEntryGround = 10,
  kEntryFirstPit = 51,  // 51, 54, 57: the pit pictures; the sheared sides beside each
  kEntryFirstDog = 61,  // 61..68: one dog in the first pit, two in the second, five in the third
  kEntryLastDog = 68,
  kEntryFirstJumper = 70,  // 70..73: the jumper of each seat
  kEntryCrashStars = 75,
  kEntryJudge = 76,
  kEntryTitle = 80,
};

// Entries of the sprite-set table.
enum DoggieSet : int {
  kSetTrees = 0,
  kSetBack = 1,
  kSetDogs = 2,
  kSetStars = 3,
  kSetPits = 4,
  kSetJudge = 5,
  kSetJumper = 6,  // the current jumper's, replaced at every turn
  kSetMeter = 7,
  kDoggieSetCount = 100,
};

// Event sounds by index (the slot is DoggieWorld::sounds[index]).
enum DoggieSound : int {
  kDoggieSoundBarkPit1 = 0,
  kDoggieSoundBarkPit2 = 1,
  kDoggieSoundBarkPit3 = 2,
  kDoggieSoundCat = 3,
  kDoggieSoundPlainLanding = 4,  // loaded, never played
  kDoggieSoundCrash = 5,
  kDoggieSoundFall = 6,
  kDoggieSoundCrowd = 7,
  kDoggieSoundAttempt1 = 8,  // 8..10
  kDoggieSoundNumber0 = 11,  // 11..31: zero to twenty
  kDoggieSoundTens30 = 32,   // 32..38: thirty to ninety
  kDoggieSoundPoint = 39,
  kDoggieSoundMeter = 40,
  kDoggieSoundFoul = 41,
  kDoggieSoundRun = 42,
  kDoggieSoundCheer = 43,
  kDoggieSoundBoos = 44,
  kDoggieSoundIdle = 45,
  kDoggieSoundComment1 = 46,  // 46..48, by attempt
  kDoggieSoundTakeOff1 = 49,  // 49..51: hop, step, jump
  kDoggieSoundLanding1 = 52,  // 52..54: hop, step, jump; no slot in low memory
};
constexpr int kDoggieSoundCount = 55;
constexpr int kDoggieSoundCountLowMemory = 52;

// States every course object knows (the jumper has more of its own).
enum DoggieObjectState : int {
  kObjectActive = 14,
  kObjectIdle = 16,
  kObjectParked = 17,  // neither updated nor drawn
  kObjectGone = 18,    // deleted by the screen at its next update pass
};

// What the screen and its course objects share while the event runs: the
// object table (an entry's index is the object's role), the sprite-set
// table, the event's sound slots, each seat's best distance and the seat
// whose turn it is. The screen owns it and hands it to the objects at every
// update.
struct DoggieWorld {
  DoggieWorld();
  ~DoggieWorld();
  DoggieWorld(const DoggieWorld&) = delete;
  DoggieWorld& operator=(const DoggieWorld&) = delete;

  DoggieObjectTable objects{};
  std::array<std::unique_ptr<CSpriteSet>, kDoggieSetCount> sets;
  // -1 where no slot was given.
  std::array<CSoundSlot, kDoggieSoundCount> sounds;
  CSoundSlot announcer;
  // Course centimetres past the take-off line; 0 at the start of the event.
  std::array<int, 4> best{};
  // -1 before the first turn, then 0..3.
  int seat = -1;

  CSpriteSet* Set(int entry) const;
  // The current seat's jumper; null when there is none.
  CDoggieJumper* CurrentJumper() const;
  // The current jumper's step this tick: every scrolling object moves by it.
  int Step() const;

  // From its start with its settings unchanged; nothing without a slot.
  void PlaySound(int sound, int loop = 0) const;
  void StopSound(int sound) const;
  bool SoundPlaying(int sound) const;

  // The best distances and seats 0..3 ranked as the screen's end ranks them;
  // the seat found at the place whose number equals the current seat.
  int PlayerAtRank() const;

 private:
  int SlotOf(int sound) const;
};
