// Sound slots of the screens between the events: each takes a slot of its
// own for a voice or a tune and gives it back when it goes.
#pragma once

#include "base/str.h"
#include "media/soundsystem.h"

// A new slot holding the WAV at path (not streamed, one copy); an empty
// path leaves it empty. -1 without a sound system or a free slot.
CSoundSlot AllocSound(const CStr& path);
bool Playing(int slot);

// The menu tune in its shared slot: played looping, stopped, and brought
// one step of 100 back toward full volume.
void PlayMenuMusic();
void StopMenuMusic();
void RaiseMenuMusic();
