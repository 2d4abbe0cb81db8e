// The fixed tables of Zuzezuda Duvedarove: each character's pictures,
// sounds, voices, hot spot and throw, and its animation for every fighter
// state. The stand-in data generator draws the body sets from the same
// animation table, so every frame the game picks shows what it means.
#pragma once

#include <cstdint>

constexpr int kKickboxingCharacters = 6;
constexpr int kKickboxingStates = 13;
constexpr int kKickboxingDirections = 8;

struct KickboxingAnimation {
  const std::uint8_t* steps;  // picture of each step, counted from the first frame
  int length;                 // steps
  int firstFrame;
  int framesPerDirection;
};

// [character][state].
extern const KickboxingAnimation gKickboxingAnimations[kKickboxingCharacters][kKickboxingStates];

// Pictures are stored by row, clockwise on the screen from straight up;
// facing 3 is up.
int KickboxingDirectionRow(int facing);
// The body frame of a character in a state, facing and step (clamped to the
// table: a step past the animation shows its last picture).
int KickboxingBodyFrame(int character, int state, int facing, int step);
// The highest body frame the animations reach.
int KickboxingBodyFrameCount(int character);

struct KickboxingCharacter {
  const char* bodySet;    // under the data folder's "boxing"
  const char* weaponSet;  // 8 directions of 5 spin pictures
  int hotX, hotY;
  int throwStep;            // the throwing step at which the weapon leaves
  int releaseHeight;        // above the fighter
  const char* soundPrefix;  // "sounds\" + prefix + "_att1.wav" and the rest
  const char* voicePrefix;  // "extra\boxing\" + prefix + "plat" / "tko" + digit + ".wav"
};
// Clamped to 0..5.
const KickboxingCharacter& KickboxingCharacterOf(int character);
