// The keyboard and mouse-button tables the window procedure fills and every
// screen reads, indexed by virtual-key code (the left mouse button is key 1,
// the right one key 2), and the ring of typed characters.
//
// A key that goes down and up again before any frame has read it stays down
// until the frame that first reads it is over, so a tap shorter than a frame
// still reads held once; a key that a frame has read since it went down goes
// up with its key-up, as it always did.
#pragma once

extern int gKeyDown[256];
extern int gKeyPresses[256];

constexpr int kTypedCharRingSize = 16;
extern char gTypedChars[kTypedCharRingSize];
extern int gTypedCharRead;
extern int gTypedCharWrite;

// Reading a key here is what counts as a frame reading it.
int IsKeyDown(unsigned vk);
int GetKeyPressCount(unsigned vk);
// Also forgets the taps still kept down.
void ClearKeysDown();
void ClearKeyPressCounts();

// The end of one frame's reading: the taps that it read go up. The frame
// tick calls it before each tick; a test that runs a screen's ticks itself
// calls it between them.
void ReleaseReadTaps();

// Whether a mouse button (1 or 2) is down between its button-down and its
// button-up, whatever clearing of the held flags came since; the overlay's
// volume slider drags with it across the overlay's per-frame clearing.
int IsMouseButtonHeld(unsigned vk);

int HasTypedChar();
// The oldest typed character, taken from the ring; 0 when none waits.
char GetTypedChar();
void ClearTypedChars();

// With removeQueued, first drops the keyboard messages still queued for the
// main window, so a key released meanwhile leaves no stale key-up behind;
// then clears the held flags, the press counts and the ring.
void FlushInput(int removeQueued);

// Filling, by the window procedure. A key-down that is not an auto-repeat
// counts a press; after 127 presses the count goes on at 1.
void RecordKeyDown(unsigned vk, bool autoRepeat);
void RecordKeyUp(unsigned vk);
// Mouse buttons count without that wrap.
void RecordMouseButtonDown(unsigned vk);
void RecordMouseButtonUp(unsigned vk);
// A full ring (15 waiting) drops the character.
void RecordTypedChar(char c);
