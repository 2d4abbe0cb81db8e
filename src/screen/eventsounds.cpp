#include "screen/eventsounds.h"

#include "screen/settings.h"

CSoundSlot LoadEventSound(const CStr& path) {
  CSoundSlot slot = CSoundSlot::Allocate();
  if (gSoundSystem && slot.Get() >= 0) gSoundSystem->LoadWave(slot.Get(), path, 0, 1, 0);
  return slot;
}

CSoundSlot LoadEventSound(const EventSoundFile& file) {
  return LoadEventSound((file.data ? gDataPath : gExePath) + file.name);
}
