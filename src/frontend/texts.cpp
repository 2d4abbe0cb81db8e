/*
 * Puts the front end's fixed texts and the key names into the platform's string table under
 * numeric ids. The fixed texts are a constant table handed over as it stands; the key names come
 * from the platform's own list and get their ids at run time. Code that looks one of these texts
 * up by id needs RegisterFrontEndStrings to have run first.
 */
#include "frontend/texts.h"

#include <vector>

#include "platform/keys.h"
#include "platform/strings.h"

namespace {

constexpr plat::StringEntry kTexts[] = {
    {10150, "CHAMPIONSHIP"},
    {10151, "PRACTICE"},
    {10152, "OPTIONS"},
    {10153, "QUIT"},
    {10154, "SOLO GAME"},
    {10155, "MULTIPLAYER GAME"},
    {10156, "PREVIOUS MENU"},
    {10158, "TWO PLAYERS LOCAL"},
    {10159, "CREATE"},
    {10160, "CONNECT"},
    {10161, "PLAYER 1 - "},
    {10163, "KEY1"},
    {10165, "JOY1"},
    {10167, "REDEFINE KEY1"},
    {10170, "UP"},
    {10171, "DOWN"},
    {10172, "LEFT"},
    {10173, "RIGHT"},
    {10174, "ACTION1"},
    {10175, "ACTION2"},
    {10176, "AVAILABLE SESSION :"},
    {10181, "REDEFINE KEY2"},
    {10182, "CREDITS"},
    {10183, "REDEFINE JOY1"},
    {10184, "REDEFINE JOY2"},
    {10185, "CONFIGURE CONTROL"},

    {10300, "COMPUTER THROW"},
    {10301, "CLICK RIGHT REPEATLY TO RUN"},
    {10302, "A1 TO THROW"},
    {10303, " "},
    {10304, "CRAZY CLIMBING"},
    {10305, "L, R, U, D - MOVE"},
    {10306, "A1 - PERFORM ACTION"},
    {10307, "A2 - SELECT ACTION"},
    {10308, "DURIV UDO"},
    {10309, "CLICK RIGHT REPEATLY TO PUSH"},
    {10310, " "},
    {10311, " "},
    {10312, "ZODI VIVIDA RURU"},
    {10313, "CLICK RIGHT REPEATLY TO RUN"},
    {10314, "A1 TO JUMP"},
    {10315, " "},
    {10316, "TROUBLED WATERS"},
    {10317, "L, R, U, D - MOVE"},
    {10318, "A1 TO THROW"},
    {10319, " "},
    {10320, "RIVI RAVORIV OVIVUR IDIREVO"},
    {10321, "L, R, U, D - MOVE"},
    {10322, "A1 - PERFORM ACTION"},
    {10323, "A2 - SELECT ACTION"},
    {10324, "3D MAZE"},
    {10325, "L, R, U, D - MOVE"},
    {10326, "A1 - PERFORM ACTION"},
    {10327, "A2 - SELECT ACTION"},
    {10328, "PLATFORM KICKBOXING"},
    {10329, "L, R, U, D - MOVE"},
    {10330, "A1 - PERFORM ACTION"},
    {10331, "A2 - SELECT ACTION"},
    {10332, "JAVELIN CATCH"},
    {10333, "L, R, U, D - MOVE"},
    {10334, "A1 - PERFORM ACTION"},
    {10335, "A2 - SELECT ACTION"},
    {10336, "ROLLER DERBY"},
    {10337, "L, R, U, D - MOVE"},
    {10338, "A1 - PERFORM ACTION"},
    {10339, "A2 - SELECT ACTION"},

    {10100, "PLEASE SELECT CHARACTER"},
    {10101, "PLEASE SELECT NATIONALITY"},
    {10102, "PRESS ENTER TO START THE GAME"},
    {10103, "PLEASE ENTER YOUR NAME"},
    {10104, "PLEASE ENTER GAME NAME"},
    {10105, "WAITING..."},
    {10106, "Strength"},
    {10107, "Speed"},
    {10108, "Endurance"},
};

}  // namespace

void RegisterFrontEndStrings() {
  plat::RegisterStrings(kTexts);
  std::vector<plat::StringEntry> keys;
  // A key's id is its virtual-key code added to the base, so virtual key 13 lands at
  // kKeyNameFirstId + 13.
  for (const plat::KeyNameEntry& k : plat::KeyNameTexts())
    keys.push_back({plat::kKeyNameFirstId + static_cast<std::uint32_t>(k.virtualKey), k.text});
  plat::RegisterStrings(keys);
}
