/*
 * Turns the 37 numbers of a character file into an ArenaCharacterData and picks a character's file
 * and step length. Text in memory and a file on disk both end in CharacterDataFromValues, which
 * splits the flat array by position: 0..10, 11..21 and 22..32 for the tables, then 33, 34 and 35
 * for the single values. Index 36 is not used, because the step comes from the caller's speed. The
 * report is optional throughout; the two combined readers use a local one when none is given.
 */
#include "events/arena/characterdata.h"

std::array<int, kCharacterDataValues> ParseCharacterValues(std::span<const std::uint8_t> text,
                                                           CharacterDataReport* report) {
  CharacterDataReport own;
  std::array<int, kCharacterDataValues> values{};
  ParseLineValues(text, values, report ? *report : own);
  return values;
}

ArenaCharacterData CharacterDataFromValues(const std::array<int, kCharacterDataValues>& values, int speed,
                                           CharacterDataReport* report) {
  ArenaCharacterData d;
  for (int k = 0; k < kArenaAnimations; ++k) {
    const auto i = static_cast<std::size_t>(k);
    int anim = values[i];
    // A 12 read for action 4 becomes 4 and adds one to the count.
    if (anim < 0 || anim >= kArenaAnimations) {
      anim = k;
      if (report) ++report->actionsReplaced;
    }
    d.actionAnim[i] = anim;
    d.firstFrames[i] = values[i + 11];
    d.frameCounts[i] = values[i + 22];
  }
  d.hotX = values[33];
  d.hotY = values[34];
  d.maxEnergy = values[35];
  d.step = ArenaStepOfSpeed(speed);
  return d;
}

ArenaCharacterData ParseCharacterData(std::span<const std::uint8_t> text, int speed, CharacterDataReport* report) {
  CharacterDataReport own;
  CharacterDataReport& r = report ? *report : own;
  // Text already in memory counts as opened, even when it is empty.
  r.opened = true;
  return CharacterDataFromValues(ParseCharacterValues(text, &r), speed, &r);
}

ArenaCharacterData ReadCharacterData(const char* path, int speed, CharacterDataReport* report) {
  CharacterDataReport own;
  CharacterDataReport& r = report ? *report : own;
  // A report used for an earlier file must not carry its actionsReplaced into this one.
  r = CharacterDataReport{};
  std::array<int, kCharacterDataValues> values{};
  ReadLineValues(path, values, r);
  return CharacterDataFromValues(values, speed, &r);
}

// The limits are exclusive: 34 gives 4, 35 gives 5 and 70 gives 7.
int ArenaStepOfSpeed(int speed) {
  if (speed < 35) return 4;
  if (speed < 55) return 5;
  if (speed < 70) return 6;
  return 7;
}

namespace {
constexpr const char* kJavelinFiles[6] = {"data\\Slob.jcd",   "data\\monkey.jcd",   "data\\Stud.jcd",
                                          "data\\Jungle.jcd", "data\\Kangaroo.jcd", "data\\alien.jcd"};
constexpr const char* kSkatingFiles[6] = {"data\\Slob.skd",   "data\\monkey.skd",   "data\\Stud.skd",
                                          "data\\Jungle.skd", "data\\Kangaroo.skd", "data\\alien.skd"};
}  // namespace

const char* JavelinDataFile(int character) {
  return character >= 0 && character < 6 ? kJavelinFiles[character] : nullptr;
}

const char* SkatingDataFile(int character) {
  return character >= 0 && character < 6 ? kSkatingFiles[character] : nullptr;
}
