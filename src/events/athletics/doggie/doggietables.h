// The per-character tables of Zodi Vivida Ruru's jumper and the course
// constants, by row (0 VOVOR ADUZ, 1 RUVUVERU, 2 VIDO, 3 DEDIR, 4 ZAVO,
// 5 VIRIVIDI).
#pragma once

#include <array>

constexpr int kDoggieRows = 6;
constexpr int kJumperAnimations = 16;  // states 0..15
constexpr int kJumperProfileCount = 18;

struct JumperFrameRange {
  int first, last;
};
struct JumperProfileJump {
  int position;  // the computer aims once past this course position
  int meter;     // and jumps when the meter shows this
};
struct JumperProfile {
  int speed;  // the speed it runs at while it aims
  std::array<JumperProfileJump, 3> jumps;
};

// Where the jumper stands in its frames: x := 200 - this.
extern const std::array<int, kDoggieRows> kJumperXOffset;
extern const std::array<std::array<JumperFrameRange, kJumperAnimations>, kDoggieRows> kJumperAnimation;
// Frames played backwards from the end of the reactions 11, 12, 13.
extern const std::array<std::array<int, 3>, kDoggieRows> kReactionLoopBack;
extern const std::array<std::array<JumperProfile, kJumperProfileCount>, kDoggieRows> kJumperProfiles;

// Course positions in centimetres: the take-off line, the three pits (bounds
// excluded) and the position before which every jump is a hop.
constexpr int kTakeOffLine = 3525;
struct DoggiePit {
  int after, before;
};
constexpr std::array<DoggiePit, 3> kDoggiePits{{{1825, 2020}, {2380, 2635}, {3025, 3525}}};
constexpr int kAlwaysHopBefore = 1550;

// The highest frame number a row's jumper set needs.
int JumperFrameCount(int row);
