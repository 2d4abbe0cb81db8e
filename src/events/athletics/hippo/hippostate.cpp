/*
 * Holds the table, pictures and sound slots that the event screen fills and its objects read, with
 * helpers that do nothing when there is no sound system or the slot is negative.
 */
#include "events/athletics/hippo/hippostate.h"

#include "events/athletics/hippo/hipporunner.h"
#include "media/soundsystem.h"

HippoObjectTable gHippoObjects;
std::array<CSoundSlot, kHippoSharedSounds> gHippoSounds;
std::array<CSpriteSet*, 4> gHippoWeaponSets{};
CSpriteSet* gHippoExplosionSet = nullptr;
CDDDib* gHippoShadow = nullptr;
CDDDib* gHippoTitleSurface = nullptr;

int AddHippoObject(HippoObjectTable& table, std::unique_ptr<CHippoRunner> object) {
  if (!object) return -1;
  for (int i = 0; i < kHippoObjectCount; ++i) {
    auto& entry = table[static_cast<std::size_t>(i)];
    if (entry) continue;
    // Set before the move, which leaves object null.
    object->index = i;
    entry = std::move(object);
    return i;
  }
  return -1;
}

void PlayHippoSlot(int slot, int loop) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, loop);
}

void StopHippoSlot(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Stop(slot);
}

bool HippoSlotPlaying(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot) != 0; }

int HippoRowOfCharacter(int character) {
  // Position is the character number, value the row: character 0 uses row 4, character 5 row 1.
  static constexpr int kRows[6] = {4, 0, 5, 3, 2, 1};
  return character >= 0 && character < 6 ? kRows[character] : 0;
}
