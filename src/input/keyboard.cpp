#include "input/keyboard.h"

#include <array>

#include "platform/window.h"

int gKeyDown[256];
int gKeyPresses[256];
char gTypedChars[kTypedCharRingSize];
int gTypedCharRead;
int gTypedCharWrite;

namespace {

// Per key: went down and no frame has read it since; its key-up came while
// unread, so it is kept down until the frame that reads it is over.
std::array<bool, 256> gUnread{};
std::array<bool, 256> gReleaseDue{};
// The mouse buttons' own state, which the clearing of the held flags leaves alone.
std::array<bool, 3> gButtonHeld{};

}  // namespace

int IsKeyDown(unsigned vk) {
  gUnread[vk & 255] = false;
  return gKeyDown[vk & 255];
}

int GetKeyPressCount(unsigned vk) { return gKeyPresses[vk & 255]; }

void ClearKeysDown() {
  for (int& k : gKeyDown) k = 0;
  gUnread.fill(false);
  gReleaseDue.fill(false);
}

void ReleaseReadTaps() {
  for (std::size_t k = 0; k < gReleaseDue.size(); ++k) {
    if (!gReleaseDue[k] || gUnread[k]) continue;
    gReleaseDue[k] = false;
    gKeyDown[k] = 0;
  }
}

int IsMouseButtonHeld(unsigned vk) {
  const unsigned b = vk & 255;
  return b < gButtonHeld.size() && gButtonHeld[b] ? 1 : 0;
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

namespace {

void Down(unsigned k) {
  gKeyDown[k] = 1;
  gUnread[k] = true;
  gReleaseDue[k] = false;
}

void Up(unsigned k) {
  if (gKeyDown[k] && gUnread[k])
    gReleaseDue[k] = true;
  else
    gKeyDown[k] = 0;
}

}  // namespace

void RecordKeyDown(unsigned vk, bool autoRepeat) {
  const unsigned k = vk & 255;
  if (autoRepeat) {
    // Sets the flag again after a clearing, but is no new press to keep.
    gKeyDown[k] = 1;
    gReleaseDue[k] = false;
    return;
  }
  Down(k);
  if (++gKeyPresses[k] > 127) gKeyPresses[k] = 1;
}

void RecordKeyUp(unsigned vk) { Up(vk & 255); }

void RecordMouseButtonDown(unsigned vk) {
  const unsigned k = vk & 255;
  Down(k);
  ++gKeyPresses[k];
  if (k < gButtonHeld.size()) gButtonHeld[k] = true;
}

void RecordMouseButtonUp(unsigned vk) {
  const unsigned k = vk & 255;
  Up(k);
  if (k < gButtonHeld.size()) gButtonHeld[k] = false;
}

void RecordTypedChar(char c) {
  const int next = (gTypedCharWrite + 1) % kTypedCharRingSize;
  if (next == gTypedCharRead) return;
  gTypedChars[gTypedCharWrite] = c;
  gTypedCharWrite = next;
}
