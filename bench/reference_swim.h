// The swimming race's water row in its simple per-pixel form, as it was
// before the piecewise copy replaced it; the screen test compares both.
#pragma once

#include <cstdint>

namespace ref {

inline void SwimWaterRow(std::uint8_t* to, const std::uint8_t* from, int n, int shift, int width) {
  for (int x = 0; x < n; ++x) to[x] = from[(x + shift) % width];
}

}  // namespace ref
