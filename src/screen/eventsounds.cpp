/*
 * Turns a sound table entry into a loaded slot, its folder chosen by the data flag.
 */
#include "screen/eventsounds.h"

#include "screen/settings.h"

CSoundSlot LoadEventSound(const EventSoundFile& file) {
  return CSoundSlot::Load((file.data ? gDataPath : gExePath) + file.name);
}
