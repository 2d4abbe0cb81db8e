#include "events/athletics/throw/throwstate.h"

#include <algorithm>

#include "events/athletics/common/athletics.h"
#include "events/athletics/throw/throwsprite.h"

ThrowSpriteTable gThrowSprites{};
int gThrowFocus = 0;
int gThrowSeat = 0;
std::array<CSoundSlot, kThrowSoundCount> gThrowSounds;

namespace {

int SlotOf(int sound) {
  if (sound < 0 || sound >= kThrowSoundCount) return -1;
  return gThrowSounds[static_cast<std::size_t>(sound)].Get();
}

}  // namespace

CThrowSprite* ThrowFocus() {
  if (gThrowFocus < 0 || gThrowFocus >= kThrowSpriteCount) return nullptr;
  return gThrowSprites[static_cast<std::size_t>(gThrowFocus)].get();
}

void PlayThrowSound(int sound, int loop) { PlaySlot(SlotOf(sound), loop); }

void StopThrowSound(int sound) { StopSlot(SlotOf(sound)); }

bool ThrowSoundPlaying(int sound) { return SlotPlaying(SlotOf(sound)); }

int ThrowRowOfCharacter(int character) { return std::max(AthleticsRow(character), 0); }
