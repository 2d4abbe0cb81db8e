// What the Zodi Vivida Ruru screen and its course objects share while the
// event runs: the object table (an entry's index is the object's role), the
// sprite-set table, the event's sound slots, the surface the title is drawn
// into, each seat's best distance and the seat whose turn it is. One event
// screen exists at a time; it fills these at construction and empties them
// at its end.
#pragma once

#include <array>
#include <memory>

#include "media/soundsystem.h"

class CDDDib;
class CDoggieJumper;
class CSpriteSet;

constexpr int kDoggieObjectCount = 100;
using DoggieObjectTable = std::array<std::unique_ptr<CDoggieJumper>, kDoggieObjectCount>;

// Entries of the object table.
enum DoggieEntry : int {
  kEntrySky = 0,
  kEntryFirstBlinker = 3,  // 3..7
  kEntryGround = 10,
  kEntryFirstPit = 51,     // 51, 54, 57: the pit pictures; the sheared sides beside each
  kEntryFirstDog = 61,     // 61..68: one dog in the first pit, two in the second, five in the third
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

// Event sounds by index (the slot is gDoggieSounds[index]).
enum DoggieSound : int {
  kDoggieSoundBarkPit1 = 0,
  kDoggieSoundBarkPit2 = 1,
  kDoggieSoundBarkPit3 = 2,
  kDoggieSoundCat = 3,
  kDoggieSoundPlainLanding = 4,  // loaded, never played
  kDoggieSoundCrash = 5,
  kDoggieSoundFall = 6,
  kDoggieSoundCrowd = 7,
  kDoggieSoundAttempt1 = 8,   // 8..10
  kDoggieSoundNumber0 = 11,   // 11..31: zero to twenty
  kDoggieSoundTens30 = 32,    // 32..38: thirty to ninety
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

extern DoggieObjectTable gDoggieObjects;
extern std::array<std::unique_ptr<CSpriteSet>, kDoggieSetCount> gDoggieSets;
// -1 where no slot was given.
extern std::array<CSoundSlot, kDoggieSoundCount> gDoggieSounds;
extern CSoundSlot gDoggieAnnouncerSlot;
// The screen's, lent while it runs.
extern CDDDib* gDoggieTitleSurface;
// Course centimetres past the take-off line; 0 at the start of the event.
extern std::array<int, 4> gDoggieBest;
// -1 before the first turn, then 0..3.
extern int gDoggieSeat;

CSpriteSet* DoggieSet(int entry);
// The current seat's jumper; null when there is none.
CDoggieJumper* DoggieCurrentJumper();
// The current jumper's step this tick: every scrolling object moves by it.
int DoggieStep();

// From its start with its settings unchanged; nothing without a slot.
void PlayDoggieSound(int sound, int loop = 0);
void StopDoggieSound(int sound);
bool DoggieSoundPlaying(int sound);

// The best distances and seats 0..3 ranked as the screen's end ranks them;
// the seat found at the place whose number equals the current seat.
int DoggiePlayerAtRank();
