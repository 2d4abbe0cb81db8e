// The sound slots the events load for themselves: one WAV each, not
// streamed, freed with the slot's owner.
#pragma once

#include "base/str.h"
#include "media/soundsystem.h"

// A file of an event's sound table: below the data folder or the program
// folder.
struct EventSoundFile {
  bool data;  // else the program folder
  const char* name;
};

// A new slot holding the WAV at path; none without a sound system or a free
// slot.
CSoundSlot LoadEventSound(const CStr& path);
CSoundSlot LoadEventSound(const EventSoundFile& file);
