// Sound slots the arena events' players load for themselves: one WAV each,
// not streamed, given back when the player goes.
#pragma once

#include "base/str.h"
#include "media/soundsystem.h"

// A new slot holding the WAV at path; none without a sound system or a free
// slot.
inline CSoundSlot LoadArenaSound(const CStr& path) {
  CSoundSlot slot = CSoundSlot::Allocate();
  if (gSoundSystem && slot.Get() >= 0) gSoundSystem->LoadWave(slot.Get(), path, 0, 1, 0);
  return slot;
}
