// Sound slots of the screens between the events: each takes a slot of its
// own for a voice or a tune and gives it back when it goes.
#pragma once

#include "media/soundsystem.h"

bool Playing(int slot);

// The menu tune in its shared slot: played looping, stopped, and brought
// one step of 100 back toward full volume.
void PlayMenuMusic();
void StopMenuMusic();
void RaiseMenuMusic();
