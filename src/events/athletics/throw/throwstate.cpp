/*
 * Looks up sprites and sounds with range checks: a bad focus gives null and a bad sound gives slot
 * -1, which the sound methods pass on to the slot functions.
 */
#include "events/athletics/throw/throwstate.h"

#include <algorithm>

#include "events/athletics/common/athletics.h"
#include "events/athletics/throw/throwsprite.h"

int ThrowWorld::SlotOf(int sound) const {
  if (sound < 0 || sound >= kThrowSoundCount) return -1;
  return sounds[static_cast<std::size_t>(sound)].Get();
}

CThrowSprite* ThrowWorld::Focus() const {
  if (focus < 0 || focus >= kThrowSpriteCount) return nullptr;
  return sprites[static_cast<std::size_t>(focus)].get();
}

void ThrowWorld::PlaySound(int sound, int loop) const { PlaySlot(SlotOf(sound), loop); }

void ThrowWorld::StopSound(int sound) const { StopSlot(SlotOf(sound)); }

bool ThrowWorld::SoundPlaying(int sound) const { return SlotPlaying(SlotOf(sound)); }

// A negative row becomes 0, so the result never indexes before a table's start.
int ThrowRowOfCharacter(int character) { return std::max(AthleticsRow(character), 0); }
