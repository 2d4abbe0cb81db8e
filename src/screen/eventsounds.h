// The sound slots the events load for themselves: one WAV each, not
// streamed, freed with the slot's owner.
#pragma once

#include "media/soundsystem.h"

// A file of an event's sound table: below the data folder or the program
// folder.
struct EventSoundFile {
  bool data;  // else the program folder
  const char* name;
};

// A new slot holding the file's WAV (CSoundSlot::Load).
CSoundSlot LoadEventSound(const EventSoundFile& file);
