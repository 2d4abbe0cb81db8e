// How the arena events read a person's direction keys.
#pragma once

#include "input/controls.h"

inline constexpr int kArenaNoDirection = 8;

// The facing the held keys ask for: 0 up, then clockwise in eighths (1 up
// and right, 2 right, ... 7 left and up); kArenaNoDirection with none held.
// A diagonal pair wins over a single key.
inline int HeldArenaDirection(const InputRecord& in) {
  const bool right = in.Held(kInputRight), down = in.Held(kInputDown), left = in.Held(kInputLeft),
             up = in.Held(kInputUp);
  if (up && right) return 1;
  if (right && down) return 3;
  if (down && left) return 5;
  if (left && up) return 7;
  if (up) return 0;
  if (right) return 2;
  if (down) return 4;
  if (left) return 6;
  return kArenaNoDirection;
}
