/*
 * Turns a character, state, facing and step into a picture number in that character's body set,
 * and hands out the fixed data of each character. Both lookups clamp the character the same way,
 * so a bad index gets pictures and data of the same fighter. Everything is constant, so calls may
 * come in any order.
 */
#include "events/arena/kickboxing/kickboxingtables.h"

#include <algorithm>

namespace {

// Shared by the animations that play straight through; its 16 entries are the upper limit for
// their length.
constexpr std::uint8_t kIdentity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// VIDO holds still for three steps while the ship is summoned.
constexpr std::uint8_t kVidoThrow[12] = {0, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9};

// The stride may exceed the length when states share a direction's block: DEDIR's states 10 and 11
// start at 374 and 375, both with stride 11.
constexpr KickboxingAnimation A(int length, int first, int perDirection) {
  return {kIdentity, length, first, perDirection};
}

// clang-format off
constexpr KickboxingCharacter kCharacters[kKickboxingCharacters] = {
    {"dedir.mbm", "pizza.mbm", 50, 100, 3, 60, "Go", "goo"},
    {"ape.mbm", "banana.mbm", 60, 90, 6, 42, "Mo", "lar"},
    {"stud.mbm", "dumbbell.mbm", 50, 102, 4, 64, "St", "buf"},
    {"ama.mbm", "dagger.mbm", 50, 100, 4, 47, "Am", "ama"},
    {"jac.mbm", "boomer.mbm", 50, 80, 6, 28, "Ka", "jac"},
    {"vido.mbm", "sship.mbm", 50, 80, 0, 298, "Al", "fre"},
};
// clang-format on

}  // namespace

// clang-format off
const KickboxingAnimation gKickboxingAnimations[kKickboxingCharacters][kKickboxingStates] = {
    // DEDIR
    {A(1, 457, 15), A(15, 457, 15), A(8, 1, 8), A(5, 577, 5), A(5, 233, 5), A(7, 273, 7), A(3, 209, 3), A(4, 177, 4),
     A(6, 65, 6), A(8, 113, 8), A(1, 374, 11), A(5, 375, 11), A(5, 329, 5)},
    // VOVOR ADUZ
    {A(1, 433, 12), A(12, 433, 12), A(6, 1, 6), A(7, 313, 7), A(7, 313, 7), A(9, 241, 9), A(5, 153, 5), A(6, 193, 6),
     A(7, 49, 7), A(6, 105, 6), A(1, 534, 7), A(1, 535, 7), A(8, 369, 8)},
    // ZAVO
    {A(1, 457, 15), A(15, 457, 15), A(8, 1, 8), A(5, 577, 5), A(5, 233, 5), A(7, 273, 7), A(3, 209, 3), A(4, 177, 4),
     A(6, 65, 6), A(8, 113, 8), A(1, 374, 11), A(5, 375, 11), A(5, 329, 5)},
    // VIRIVIDI
    {A(1, 441, 15), A(15, 441, 15), A(8, 1, 8), A(5, 561, 5), A(5, 273, 5), A(7, 217, 7), A(3, 193, 3), A(4, 161, 4),
     A(6, 65, 6), A(8, 113, 8), A(1, 357, 11), A(6, 358, 11), A(5, 313, 5)},
    // RUVUVERU
    {A(1, 1, 6), A(15, 393, 15), A(6, 1, 6), A(5, 241, 5), A(5, 241, 5), A(7, 281, 7), A(4, 201, 4), A(4, 161, 4),
     A(7, 49, 7), A(7, 105, 7), A(3, 515, 10), A(5, 518, 10), A(7, 337, 7)},
    // VIDO
    {A(1, 508, 10), A(10, 508, 10), A(6, 1, 6), A(6, 249, 6), A(6, 249, 6), A(8, 297, 8), A(6, 97, 6), A(6, 49, 6),
     A(7, 145, 7), A(6, 201, 6), A(5, 447, 0), A(6, 452, 0), {kVidoThrow, 12, 361, 10}},
};
// clang-format on

int KickboxingDirectionRow(int facing) {
  // Facings turn the opposite way to the stored rows, so the row falls as the facing rises,
  // wrapping from 0 to 7.
  static constexpr int kRow[kKickboxingDirections] = {3, 2, 1, 0, 7, 6, 5, 4};
  // The unsigned cast keeps a negative facing inside the table: -1 becomes 7, which is row 4.
  return kRow[static_cast<unsigned>(facing) % kKickboxingDirections];
}

int KickboxingBodyFrame(int character, int state, int facing, int step) {
  character = std::clamp(character, 0, kKickboxingCharacters - 1);
  state = std::clamp(state, 0, kKickboxingStates - 1);
  const KickboxingAnimation& a = gKickboxingAnimations[character][state];
  const int s = std::clamp(step, 0, a.length - 1);
  // DEDIR in state 2, facing 0, step 3 gives 1 + 8 * 3 + 3 = 28. A stride of 0 shows the same
  // pictures for every facing.
  return a.firstFrame + a.framesPerDirection * KickboxingDirectionRow(facing) + a.steps[s];
}

// Passes a step beyond the longest animation, so the clamp picks each last picture, the highest of
// its run. DEDIR yields 577 + 5 * 7 + 4 = 616.
int KickboxingBodyFrameCount(int character) {
  int most = 0;
  for (int state = 0; state < kKickboxingStates; ++state)
    for (int facing = 0; facing < kKickboxingDirections; ++facing)
      most = std::max(most, KickboxingBodyFrame(character, state, facing, kKickboxingStates + 16));
  return most;
}

const KickboxingCharacter& KickboxingCharacterOf(int character) {
  return kCharacters[std::clamp(character, 0, kKickboxingCharacters - 1)];
}
