// What the Duriv Udo screen and its objects share while the event runs: the
// object table, the pictures that objects made during play draw from (the
// weapon sets, explosions, the runners' shadow, the title surface) and the
// shared sound slots. One event screen exists at a time; it fills these at
// construction and empties them at the end.
#pragma once

#include <array>
#include <memory>

#include "media/soundsystem.h"

class CDDDib;
class CHippoRunner;
class CSpriteSet;

constexpr int kHippoObjectCount = 100;
using HippoObjectTable = std::array<std::unique_ptr<CHippoRunner>, kHippoObjectCount>;

// Entries 0..3 the runners of slots 0..3, 4..7 their hippos.
extern HippoObjectTable gHippoObjects;
constexpr int kFirstHippoEntry = 4;

// Shared sounds by index (the slot is gHippoSounds[index]).
enum HippoSound : int {
  kSoundCar = 0,
  kSoundHit = 1,
  kSoundPush = 2,
  kSoundAmbience = 3,
  kSoundAnnouncer = 4,
};
constexpr int kHippoSharedSounds = 5;
// -1 where no slot was given.
extern std::array<CSoundSlot, kHippoSharedSounds> gHippoSounds;

// Not owned; null where a picture is missing.
extern std::array<CSpriteSet*, 4> gHippoWeaponSets;
extern CSpriteSet* gHippoExplosionSet;
extern CDDDib* gHippoShadow;
extern CDDDib* gHippoTitleSurface;

// The object into the lowest free entry; its index is set. -1 (and the
// object dropped) when every entry is taken.
int AddHippoObject(HippoObjectTable& table, std::unique_ptr<CHippoRunner> object);

// A sound slot from its start with its settings unchanged; -1 does nothing.
void PlayHippoSlot(int slot, int loop = 0);
void StopHippoSlot(int slot);
bool HippoSlotPlaying(int slot);
// The same for the shared sounds.
inline int HippoSoundSlot(int sound) {
  return sound >= 0 && sound < kHippoSharedSounds ? gHippoSounds[static_cast<std::size_t>(sound)].Get() : -1;
}

// The character row of every per-character table of the event: VOVOR ADUZ 0,
// VIDO 1, RUVUVERU 2, VIRIVIDI 3, DEDIR 4, ZAVO 5; 0 for a character number
// outside 0..5.
int HippoRowOfCharacter(int character);
constexpr int kHippoRows = 6;
