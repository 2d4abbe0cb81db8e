#include "input/keyboard.h"

#include "platform/window.h"

int gKeyDown[256];
int gKeyPresses[256];
char gTypedChars[kTypedCharRingSize];
int gTypedCharRead;
int gTypedCharWrite;

int IsKeyDown(unsigned vk) { return gKeyDown[vk & 255]; }
int GetKeyPressCount(unsigned vk) { return gKeyPresses[vk & 255]; }

void ClearKeysDown() {
  for (int& k : gKeyDown) k = 0;
}

void ClearKeyPressCounts() {
  for (int& k : gKeyPresses) k = 0;
}

int HasTypedChar() { return gTypedCharRead != gTypedCharWrite ? 1 : 0; }

char GetTypedChar() {
  if (!HasTypedChar()) return 0;
  const char c = gTypedChars[gTypedCharRead];
  gTypedCharRead = (gTypedCharRead + 1) % kTypedCharRingSize;
  return c;
}

void ClearTypedChars() {
  gTypedCharRead = 0;
  gTypedCharWrite = 0;
}

void FlushInput(int removeQueued) {
  if (removeQueued) plat::RemoveMessages(plat::MainWindow(), plat::WM_KEYDOWN, plat::WM_KEYLAST);
  ClearKeysDown();
  ClearKeyPressCounts();
  ClearTypedChars();
}

void RecordKeyDown(unsigned vk, bool autoRepeat) {
  const unsigned k = vk & 255;
  gKeyDown[k] = 1;
  if (autoRepeat) return;
  if (++gKeyPresses[k] > 127) gKeyPresses[k] = 1;
}

void RecordKeyUp(unsigned vk) { gKeyDown[vk & 255] = 0; }

void RecordMouseButtonDown(unsigned vk) {
  const unsigned k = vk & 255;
  gKeyDown[k] = 1;
  ++gKeyPresses[k];
}

void RecordMouseButtonUp(unsigned vk) { gKeyDown[vk & 255] = 0; }

void RecordTypedChar(char c) {
  const int next = (gTypedCharWrite + 1) % kTypedCharRingSize;
  if (next == gTypedCharRead) return;
  gTypedChars[gTypedCharWrite] = c;
  gTypedCharWrite = next;
}
