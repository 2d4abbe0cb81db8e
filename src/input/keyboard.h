// The keyboard and mouse-button tables the window procedure fills and every
// screen reads, indexed by virtual-key code (the left mouse button is key 1,
// the right one key 2), and the ring of typed characters.
#pragma once

extern int gKeyDown[256];
extern int gKeyPresses[256];

constexpr int kTypedCharRingSize = 16;
extern char gTypedChars[kTypedCharRingSize];
extern int gTypedCharRead;
extern int gTypedCharWrite;

int IsKeyDown(unsigned vk);
int GetKeyPressCount(unsigned vk);
void ClearKeysDown();
void ClearKeyPressCounts();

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
