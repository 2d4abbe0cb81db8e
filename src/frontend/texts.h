// The front end's texts in the program's string table: menu words, event
// names and their control lines, key names, and the selection's prompts.
#pragma once

#include <cstdint>

// Menu words (loaded into the menu's first table).
enum : std::uint32_t {
  kTextMenuFirst = 10150,
  kTextChampionship = 10150,
  kTextPractice = 10151,
  kTextOptions = 10152,
  kTextQuit = 10153,
  kTextSoloGame = 10154,
  kTextMultiplayerGame = 10155,
  kTextPreviousMenu = 10156,
  kTextTwoPlayersLocal = 10158,
  kTextCreate = 10159,
  kTextConnect = 10160,
  kTextPlayer1 = 10161,
  kTextKey1 = 10163,
  kTextJoy1 = 10165,
  kTextRedefineKey1 = 10167,
  kTextUp = 10170,  // to 10175: DOWN, LEFT, RIGHT, ACTION1, ACTION2
  kTextAvailableSession = 10176,
  kTextRedefineKey2 = 10181,
  kTextCredits = 10182,
  kTextRedefineJoy1 = 10183,
  kTextRedefineJoy2 = 10184,
  kTextConfigureControl = 10185,
};
constexpr int kTextMenuCount = 36;

// Event e (1..10): name, then three control lines (" " is an empty line).
enum : std::uint32_t {
  kTextEventFirst = 10300,
};
constexpr int kTextEventCount = 40;
constexpr std::uint32_t EventTextId(int event, int line) {
  return kTextEventFirst + 4 * static_cast<std::uint32_t>(event - 1) + static_cast<std::uint32_t>(line);
}

// Selection prompts and bar labels.
enum : std::uint32_t {
  kTextSelectFirst = 10100,
  kTextSelectCharacter = 10100,
  kTextSelectNationality = 10101,
  kTextPressEnter = 10102,
  kTextEnterName = 10103,
  kTextEnterGameName = 10104,
  kTextWaiting = 10105,
  kTextStrength = 10106,
  kTextSpeed = 10107,
  kTextEndurance = 10108,
};
constexpr int kTextSelectCount = 9;

// Adds every front-end text to the string table, key names under
// kKeyNameFirstId + virtual key included; calling it again changes nothing.
void RegisterFrontEndStrings();
