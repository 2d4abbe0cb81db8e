// How the stand-in swimmer sprite sets of Ruduride Vuzeva are laid out, as
// their data files ("data\\Slob.swd" and the rest) tell the game:
// animations 0 (swimming) and 3 (turning) hold six blocks of count frames,
// one per direction; 8 and 9 (straight up, straight down) one block; the
// others a block facing right and one facing left.
#pragma once

#include <array>

namespace datagen::swim {

inline constexpr int kAnimations = 10;
inline constexpr std::array<int, kAnimations> kFrameCounts = {6, 4, 6, 4, 4, 4, 6, 6, 6, 6};

constexpr int Blocks(int anim) { return anim == 0 || anim == 3 ? 6 : anim >= 8 ? 1 : 2; }

constexpr std::array<int, kAnimations> FirstFrames() {
  std::array<int, kAnimations> f{};
  int next = 1;
  for (int a = 0; a < kAnimations; ++a) {
    f[static_cast<std::size_t>(a)] = next;
    next += Blocks(a) * kFrameCounts[static_cast<std::size_t>(a)];
  }
  return f;
}
inline constexpr std::array<int, kAnimations> kFirstFrames = FirstFrames();
inline constexpr int kSwimmerFrames = kFirstFrames[9] + kFrameCounts[9] - 1;

inline constexpr int kSwimmerWidth = 72, kSwimmerHeight = 48;
inline constexpr int kMaxEnergy = 100;

// The thrown weapon sets: six directions of five frames, then the status
// bar's icon (frame 31).
inline constexpr int kWeaponFrames = 31;

}  // namespace datagen::swim
