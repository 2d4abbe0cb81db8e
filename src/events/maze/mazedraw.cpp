/*
 * Locks and unlocks the back surface, leaving the world's bits null on refusal so that a later
 * unlock does nothing.
 */
#include "events/maze/mazedraw.h"

#include "display/dddib.h"
#include "display/display.h"
#include "events/maze/mazeworld.h"

bool LockMazeSurface(MazeWorld& world) {
  world.bits = nullptr;
  world.pitch = 0;
  if (!gBackDib || gBackDib->GetWidth() < 640 || gBackDib->GetHeight() < 480 || gBackDib->GetFormatCode() != 4)
    return false;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (gBackDib->Lock(&bits, &pitch) != 0 || !bits || pitch < 640) {
    // A lock with too short a pitch is undone here, while its bits are still known.
    if (bits) gBackDib->Unlock();
    return false;
  }
  world.bits = bits;
  world.pitch = pitch;
  return true;
}

void UnlockMazeSurface(MazeWorld& world) {
  if (world.bits && gBackDib) gBackDib->Unlock();
  world.bits = nullptr;
}
