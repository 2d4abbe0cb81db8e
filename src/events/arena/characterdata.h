// The character data files of the arena events (.jcd for Rodudir Avovo, .skd
// for Rivi Ravoriv Ovivur Idirevo): a character's animation layout, the hot
// spot of its body frames and its maximum energy, as plain text of 37
// decimal integers, one per line:
//   lines  1..11  the animation (0..10) each action 0..10 plays
//   lines 12..22  the first frame of each animation in the body sprite set
//   lines 23..33  the frames per facing of each animation
//   lines 34, 35  hot spot x and y
//   line  36      maximum energy
//   line  37      speed (always replaced from the Speed statistic)
// Animation a facing d shows frames first[a] + d * count[a] onward.
//
// A line is read as C's decimal conversion reads it (blanks, a sign, digits,
// anything else ends it; no digits give 0), from its first 7 characters. A
// missing or short file leaves the values it lacks 0; lines past the 37th
// are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/linevalues.h"

inline constexpr int kArenaAnimations = 11;
inline constexpr int kCharacterDataValues = 37;
inline constexpr int kCharacterDataLineMax = kLineValueMax;

struct ArenaCharacterData {
  std::array<int, kArenaAnimations> actionAnim{};
  std::array<int, kArenaAnimations> firstFrames{};
  std::array<int, kArenaAnimations> frameCounts{};
  int hotX = 0;
  int hotY = 0;
  int maxEnergy = 0;
  int step = 0;
};

// A player's animation layout, hot spot and maximum energy from its
// character file; the file's step goes to step.
template <class Player>
void TakeCharacterData(Player& player, const ArenaCharacterData& data, int& step) {
  player.m_actionAnim = data.actionAnim;
  player.m_firstFrames = data.firstFrames;
  player.m_frameCounts = data.frameCounts;
  player.m_hotX = data.hotX;
  player.m_hotY = data.hotY;
  player.m_maxEnergy = data.maxEnergy;
  step = data.step;
}

// What a reading met besides well-formed values.
struct CharacterDataReport : LineValuesReport {
  // Action-table values outside 0..10: each such action plays the animation
  // of its own number instead, so no table is read out of bounds.
  int actionsReplaced = 0;
};

// The 37 values of a file's text, as read (before any replacement).
std::array<int, kCharacterDataValues> ParseCharacterValues(std::span<const std::uint8_t> text,
                                                           CharacterDataReport* report = nullptr);
// The values into their fields, the step from the Speed statistic.
ArenaCharacterData CharacterDataFromValues(const std::array<int, kCharacterDataValues>& values, int speed,
                                           CharacterDataReport* report = nullptr);
ArenaCharacterData ParseCharacterData(std::span<const std::uint8_t> text, int speed,
                                      CharacterDataReport* report = nullptr);
// The file at a full path (through the path resolver); a missing file reads
// as an empty one and is not created.
ArenaCharacterData ReadCharacterData(const char* path, int speed, CharacterDataReport* report = nullptr);

// The step length of a Speed statistic: below 35 gives 4, below 55 gives 5,
// below 70 gives 6, else 7.
int ArenaStepOfSpeed(int speed);

// "data\\Slob.jcd" and the like, relative to the data directory, by
// character number; null outside 0..5.
const char* JavelinDataFile(int character);
const char* SkatingDataFile(int character);
