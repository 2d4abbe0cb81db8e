// The swimmer data files of Ruduride Vuzeva ("data\\Slob.swd" and the
// like): plain text, 29 decimal integers, one per line:
//   lines  1..10  first frame of animations 0..9 in the swimmer's sprite set
//   lines 11..20  frame count of animations 0..9
//   lines 21..24  kept, unused
//   line  25      air use       (replaced from Endurance)
//   line  26      speed class   (replaced from Speed)
//   line  27      air refill    (replaced from Endurance and Speed)
//   line  28      maximum energy
//   line  29      face limit (kept negated)
// A line is read as C's decimal conversion reads it (blanks, a sign,
// digits; anything else ends it; no digits give 0), from its first 7
// characters, so no value has more than seven digits. A missing or short file leaves the values it lacks 0; lines
// past the 29th are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/linevalues.h"

inline constexpr int kSwimAnimations = 10;
inline constexpr int kSwimmerDataValues = 29;
inline constexpr int kSwimmerDataLineMax = kLineValueMax;

struct SwimmerData {
  std::array<int, kSwimAnimations> firstFrames{};
  std::array<int, kSwimAnimations> frameCounts{};
  std::array<int, 4> unused{};
  int airUse = 0;
  int speedClass = 0;
  int airRefill = 0;
  int maxEnergy = 0;
  int faceLimit = 0;  // already negated
};

struct SwimmerDataReport : LineValuesReport {};

std::array<int, kSwimmerDataValues> ParseSwimmerValues(std::span<const std::uint8_t> text,
                                                       SwimmerDataReport* report = nullptr);
// The values into their fields, the three derived ones from the player's
// Endurance and Speed.
SwimmerData SwimmerDataFromValues(const std::array<int, kSwimmerDataValues>& values, int endurance, int speed,
                                  SwimmerDataReport* report = nullptr);
SwimmerData ParseSwimmerData(std::span<const std::uint8_t> text, int endurance, int speed,
                             SwimmerDataReport* report = nullptr);
// The file at a full path (through the path resolver); a missing file reads
// as an empty one.
SwimmerData ReadSwimmerData(const char* path, int endurance, int speed, SwimmerDataReport* report = nullptr);

// 50000 / (7 * Endurance), an Endurance below 1 counting as 1.
int SwimAirUse(int endurance);
// Endurance / Speed * 70, a Speed below 1 counting as 1.
int SwimAirRefill(int endurance, int speed);
// Below 25 gives 5, below 35 6, below 45 7, below 55 8, below 70 9, else 10.
int SwimSpeedClass(int speed);

// "data\\Slob.swd" and the like, relative to the data directory; null
// outside 0..5.
const char* SwimmerDataFile(int character);
