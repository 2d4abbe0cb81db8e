/*
 * Turns the number lines of a swimmer file into a SwimmerData, from memory or from disk. Both ways
 * end in SwimmerDataFromValues, which computes air use, speed class and air refill from the
 * player's abilities and takes the rest from the file.
 */
#include "events/race/swim/swimmerdata.h"

std::array<int, kSwimmerDataValues> ParseSwimmerValues(std::span<const std::uint8_t> text, SwimmerDataReport* report) {
  SwimmerDataReport own;
  std::array<int, kSwimmerDataValues> values{};
  ParseLineValues(text, values, report ? *report : own);
  return values;
}

// Integer division drops the fraction: an endurance of 50 gives 50000 / 350 = 142.
int SwimAirUse(int endurance) { return 50000 / (7 * (endurance < 1 ? 1 : endurance)); }

int SwimAirRefill(int endurance, int speed) {
  // Dividing as double keeps ratios below 1: 30 / 40 * 70 gives 52, where integer division would
  // give 0.
  return static_cast<int>(static_cast<double>(endurance) / (speed < 1 ? 1 : speed) * 70.0);
}

int SwimSpeedClass(int speed) {
  if (speed < 25) return 5;
  if (speed < 35) return 6;
  if (speed < 45) return 7;
  if (speed < 55) return 8;
  if (speed < 70) return 9;
  return 10;
}

SwimmerData SwimmerDataFromValues(const std::array<int, kSwimmerDataValues>& v, int endurance, int speed,
                                  SwimmerDataReport*) {
  SwimmerData d;
  for (int a = 0; a < kSwimAnimations; ++a) {
    const auto i = static_cast<std::size_t>(a);
    d.firstFrames[i] = v[i];
    d.frameCounts[i] = v[i + 10];
  }
  for (std::size_t i = 0; i < 4; ++i) d.unused[i] = v[20 + i];
  // Values 24 to 26 of the file are passed over here, so editing them has no effect.
  d.airUse = SwimAirUse(endurance);
  d.speedClass = SwimSpeedClass(speed);
  d.airRefill = SwimAirRefill(endurance, speed);
  d.maxEnergy = v[27];
  d.faceLimit = -v[28];
  return d;
}

SwimmerData ParseSwimmerData(std::span<const std::uint8_t> text, int endurance, int speed, SwimmerDataReport* report) {
  SwimmerDataReport own;
  SwimmerDataReport& r = report ? *report : own;
  // Clears results left in a reused report. Text in memory needs no file, so it counts as opened.
  r = SwimmerDataReport{};
  r.opened = true;
  return SwimmerDataFromValues(ParseSwimmerValues(text, &r), endurance, speed, &r);
}

SwimmerData ReadSwimmerData(const char* path, int endurance, int speed, SwimmerDataReport* report) {
  SwimmerDataReport own;
  SwimmerDataReport& r = report ? *report : own;
  r = SwimmerDataReport{};
  std::array<int, kSwimmerDataValues> values{};
  ReadLineValues(path, values, r);
  return SwimmerDataFromValues(values, endurance, speed, &r);
}

namespace {
constexpr const char* kFiles[6] = {"data\\Slob.swd",   "data\\monkey.swd",   "data\\Stud.swd",
                                   "data\\Jungle.swd", "data\\Kangaroo.swd", "data\\alien.swd"};
}  // namespace

const char* SwimmerDataFile(int character) { return character >= 0 && character < 6 ? kFiles[character] : nullptr; }
