// The world of Computer Throw: its sprite table, roles, sounds and the
// states every sprite knows.
#pragma once

#include <array>
#include <memory>

#include "media/soundsystem.h"

class CThrowSprite;

constexpr int kThrowSpriteCount = 100;
using ThrowSpriteTable = std::array<std::unique_ptr<CThrowSprite>, kThrowSpriteCount>;

// Roles in the sprite table.
enum ThrowRole : int {
  kRoleFirstThrower = 0,  // 0..3: the thrower of each seat
  kRoleComputer = 4,
  kRoleShadow = 5,
  kRolePacingGull = 6,
  kRoleCrossingGull1 = 7,
  kRolePipe = 8,
  kRoleDrum1 = 9,
  kRoleDrum2 = 10,
  kRoleBobbingGull = 11,
  kRoleCrossingGull2 = 12,
  kRoleFirstCloud = 13,  // 13..15
  kRoleJudge = 16,
  kRoleFirstSign = 17,   // 17..21
  kRoleFirstBoard = 22,  // 22..49
  kRoleFirstNear = 50,   // 50..55
  kRoleFirstNear2 = 56,  // 56..60
  kRoleFirstMid = 63,    // 63..66
  kRoleFirstFar = 67,    // 67..69
  kRoleFirstFixed = 70,  // 70..72
  kRoleBackdrop = 73,
  kRoleTitle = 74,
};

// Event sounds by index (the slot is ThrowWorld::sounds[index]).
enum ThrowSound : int {
  kSoundAttempt1 = 0,  // 0..2
  kSoundCrash = 3,
  kSoundIdle = 4,
  kSoundBird = 5,
  kSoundRun = 6,
  kSoundBurn = 7,
  kSoundFoul = 8,
  kSoundBoos = 9,
  kSoundCheer = 10,
  kSoundNumber0 = 11,  // 11..31: zero to twenty
  kSoundTens30 = 32,   // 32..38: thirty to ninety
  kSoundPoint = 39,
  kSoundMeter = 40,
  kSoundCrowd = 41,
  kSoundThrow = 42,
  kSoundAnnouncer = 43,
  kSoundComment1 = 44,  // 44..46, not in low memory
};
constexpr int kThrowSoundCount = 47;
constexpr int kThrowSoundCountLowMemory = 44;

// Sprite states shared by every class.
enum ThrowState : int {
  kStateDone = 12,
  kStateHidden = 16,
};

// What one event's screen and its sprites share: the sprite table (an
// entry's index is the sprite's role), the sprite the view follows, the seat
// whose turn it is and the event's sound slots. The screen owns it and hands
// it to the sprites at every update.
struct ThrowWorld {
  ThrowSpriteTable sprites;
  // The index of the sprite the view follows: the current seat's thrower, 4
  // once the computer flies.
  int focus = 0;
  int seat = 0;
  // -1 where no slot was given.
  std::array<CSoundSlot, kThrowSoundCount> sounds;

  // The focus sprite; null when its entry is empty.
  CThrowSprite* Focus() const;
  // An event sound from its start with its settings unchanged.
  void PlaySound(int sound, int loop = 0) const;
  void StopSound(int sound) const;
  bool SoundPlaying(int sound) const;

 private:
  int SlotOf(int sound) const;
};

// The row of a character in every per-character table of the event: DEDIR
// 3, VOVOR ADUZ 0, ZAVO 4, VIRIVIDI 5, RUVUVERU 1, VIDO 2; 0 for a character
// number outside 0..5.
int ThrowRowOfCharacter(int character);
