// The opening title of an event, shown while the announcer speaks: the
// machines leave it together through state bytes 0 and 1. Its phases are
// 1 shown, 2 fading out, 3 faded and waiting for the other machines, 4 over;
// the event plays the announcer, draws the title and moves its dissolve, and
// frees the title when it is over.
#pragma once

inline constexpr int kEventTitleOver = 4;

// This frame's agreement, after the event drew the title; true at the frame
// the title is over. Shown: a skip from any machine stops the announcer and
// starts the fade-out, the local menu key or the announcer's end offers the
// skip. Fading: once the dissolve is out, the others are told. Waiting: over
// once every machine has faded out.
bool StepEventTitle(int& phase, int dissolveLevel, int announcerSlot);
