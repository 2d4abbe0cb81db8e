#include "events/athletics/throw/throwstate.h"

#include "media/soundsystem.h"

ThrowSpriteTable gThrowSprites{};
int gThrowFocus = 0;
int gThrowSeat = 0;
std::array<int, kThrowSoundCount> gThrowSounds = [] {
  std::array<int, kThrowSoundCount> a{};
  a.fill(-1);
  return a;
}();
CDDDib* gThrowTitleSurface = nullptr;

namespace {

int SlotOf(int sound) {
  if (sound < 0 || sound >= kThrowSoundCount) return -1;
  return gThrowSounds[static_cast<std::size_t>(sound)];
}

}  // namespace

CThrowSprite* ThrowFocus() {
  if (gThrowFocus < 0 || gThrowFocus >= kThrowSpriteCount) return nullptr;
  return gThrowSprites[static_cast<std::size_t>(gThrowFocus)];
}

void PlayThrowSound(int sound, int loop) {
  const int slot = SlotOf(sound);
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, loop);
}

void StopThrowSound(int sound) {
  const int slot = SlotOf(sound);
  if (gSoundSystem && slot >= 0) gSoundSystem->Stop(slot);
}

bool ThrowSoundPlaying(int sound) {
  const int slot = SlotOf(sound);
  return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0;
}

int ThrowRowOfCharacter(int character) {
  static constexpr int kRows[6] = {3, 0, 4, 5, 1, 2};
  return character >= 0 && character < 6 ? kRows[character] : 0;
}
