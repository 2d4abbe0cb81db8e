// Sound slots the arena events' players load for themselves: one WAV each,
// not streamed, given back when the player goes.
#pragma once

#include "base/str.h"
#include "media/soundsystem.h"

// A new slot holding the WAV at path; -1 without a sound system or a free slot.
inline int LoadArenaSound(const CStr& path) {
  if (!gSoundSystem) return -1;
  const int slot = gSoundSystem->AllocSlot();
  if (slot >= 0) gSoundSystem->LoadWave(slot, path, 0, 1, 0);
  return slot;
}

// Empties and frees the slot (without stopping it first); slot becomes -1.
inline void FreeArenaSound(int& slot) {
  if (gSoundSystem && slot >= 0) {
    gSoundSystem->Unload(slot);
    gSoundSystem->FreeSlot(slot);
  }
  slot = -1;
}
