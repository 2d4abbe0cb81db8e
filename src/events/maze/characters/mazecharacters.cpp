/*
 * Holds the fixed data that tells the six maze characters apart and answers lookups on it. Two
 * tables of six records, one for each asset set, are indexed by character number, and a third
 * gives the reaction by attacker, attack and victim. Sounds pairs eleven file names with a folder
 * flag for each character. The lookups clamp their indices instead of rejecting them, and the
 * tables are constant, so returned references stay valid. MazeReaction goes back through
 * MazeCharacter, because a reaction can depend on which animations the victim's reduced set
 * contains.
 */
#include "events/maze/characters/mazecharacters.h"

#include <algorithm>

namespace {

using enum MazeAttack3;
using enum MazeStepTurn;

// By CharacterIndex: the full set, then the reduced set.
// clang-format off
constexpr MazeCharacterData kFull[6] = {
    {0, 1, "maze\\gc.fac", "maze\\piza.bmp", "maze\\piza.mbm", 22, 102, 0, 12, 9, "maze\\gc.mbm", "maze\\gc_night.bmp",
     "maze\\gc_sun.bmp", {8, 10, 10, 5, 5, 10, 8, 10, 0}, 536, 3, 3, None, 5, 1, 9, false, false, false, AfterMove, false,
     false, 30, true},
    {1, 2, "maze\\ape.fac", "maze\\bana.bmp", "maze\\bana.mbm", 26, 70, -10, 10, 7, "maze\\ape.mbm", "maze\\ap_night.bmp",
     "maze\\ap_sun.bmp", {11, 7, 8, 4, 7, 9, 8, 10, 9}, 592, 5, 6, Lunge, 6, 2, 6, true, true, false, AfterMove, false,
     false, 30, true},
    {2, 3, "maze\\stud.fac", "maze\\dbell.bmp", "maze\\dumb.mbm", 31, 102, 0, 12, 9, "maze\\studman.mbm",
     "maze\\st_night.bmp", "maze\\st_sun.bmp", {8, 10, 10, 5, 5, 10, 8, 10, 0}, 536, 3, 3, None, 6, 1, 9, false, false,
     false, AfterMove, false, false, 30, true},
    {3, 4, "maze\\amazon.fac", "maze\\dagger.bmp", "maze\\dagger.mbm", 31, 95, -10, 12, 9, "maze\\amazon.mbm",
     "maze\\am_night.bmp", "maze\\am_sun.bmp", {8, 10, 10, 5, 5, 10, 8, 10, 0}, 536, 4, 4, None, 6, 1, 9, false, false,
     false, RunAndBack, false, false, 30, true},
    {4, 0, "maze\\kanga.fac", "maze\\boom.bmp", "maze\\boomer.mbm", 28, 65, -10, 10, 7, "maze\\kangar.mbm",
     "maze\\ka_night.bmp", "maze\\ka_sun.bmp", {5, 7, 6, 6, 7, 8, 8, 6, 0}, 432, 5, 2, None, 5, 1, 6, false, false, true,
     AfterMove, true, true, 40, true},
    {5, 5, "maze\\alien.fac", "maze\\sship.bmp", "maze\\sship.mbm", 31, 70, -10, 8, 5, "maze\\alien.mbm",
     "maze\\al_night.bmp", "maze\\al_sun.bmp", {6, 6, 6, 8, 9, 10, 7, 7, 7}, 536, 5, 4, Probe, 4, 1, 5, true, false,
     false, Always, false, false, 30, true},
};
// clang-format on

// clang-format off
constexpr MazeCharacterData kReduced[6] = {
    {0, 1, "maze\\gc.fac", "maze\\piza.bmp", "maze\\piza.mbm", 22, 102, 0, 12, 9, "maze\\gc8m.mbm", "maze\\gc_night.bmp",
     "maze\\gc_sun.bmp", {6, 8, 8, 3, 3, 6, 8, 8, 0}, 407, 3, 3, None, 4, 0, 1, false, false, false, AfterMove, false,
     false, 30, false},
    {1, 2, "maze\\ape.fac", "maze\\bana.bmp", "maze\\bana.mbm", 26, 70, -10, 10, 7, "maze\\ape8m.mbm", "maze\\ap_night.bmp",
     "maze\\ap_sun.bmp", {6, 7, 6, 4, 0, 8, 7, 9, 0}, 383, 5, 6, None, 6, 0, 2, false, true, false, AfterMove, false,
     false, 30, false},
    {2, 3, "maze\\stud.fac", "maze\\dbell.bmp", "maze\\dumb.mbm", 31, 102, 0, 12, 9, "maze\\studman8.mbm",
     "maze\\st_night.bmp", "maze\\st_sun.bmp", {6, 8, 8, 3, 3, 6, 8, 8, 0}, 407, 3, 3, None, 4, 0, 1, false, false, false,
     AfterMove, false, false, 30, false},
    {3, 4, "maze\\amazon.fac", "maze\\dagger.bmp", "maze\\dagger.mbm", 31, 95, -10, 12, 9, "maze\\amaz8m.mbm",
     "maze\\am_night.bmp", "maze\\am_sun.bmp", {6, 8, 8, 3, 3, 6, 8, 8, 0}, 407, 4, 4, None, 4, 0, 1, false, false, false,
     RunAndBack, false, false, 30, false},
    {4, 0, "maze\\kanga.fac", "maze\\boom.bmp", "maze\\boomer.mbm", 28, 65, -10, 10, 7, "maze\\kangar8.mbm",
     "maze\\ka_night.bmp", "maze\\ka_sun.bmp", {5, 7, 6, 6, 0, 8, 8, 6, 0}, 375, 5, 2, None, 5, 0, 1, false, false, true,
     AfterMove, true, true, 40, false},
    {5, 5, "maze\\alien.fac", "maze\\sship.bmp", "maze\\sship.mbm", 31, 70, -10, 8, 5, "maze\\alien8m.mbm",
     "maze\\al_night.bmp", "maze\\al_sun.bmp", {6, 6, 6, 8, 0, 10, 7, 7, 0}, 407, 5, 4, None, 4, 0, 1, false, false, false,
     Always, false, false, 30, false},
};
// clang-format on

constexpr std::array<MazeSoundFile, 11> Sounds(const char* const (&n)[11]) {
  // The folder flag goes by position, not by name: entries 6 and 7 come from the data folder and
  // the other nine from the program folder. Moving a name to another column of kSoundNames can
  // therefore change the folder it is loaded from as well as the event it is played for.
  return {{{n[0], true},
           {n[1], true},
           {n[2], true},
           {n[3], true},
           {n[4], true},
           {n[5], true},
           {n[6], false},
           {n[7], false},
           {n[8], true},
           {n[9], true},
           {n[10], true}}};
}

// clang-format off
constexpr const char* kSoundNames[6][11] = {
    {"sounds\\go_att1.wav", "sounds\\go_att2.wav", "sounds\\go_Down.wav", "sounds\\go_rea1.wav", "sounds\\go_rea2.wav",
     "sounds\\go_Win.wav", "extra\\maze\\go_tko.wav", "extra\\maze\\go_key.wav", "sounds\\Go_run.wav",
     "sounds\\Go_thrw.wav", "sounds\\Go_weap.wav"},
    {"sounds\\mo_att1.wav", "sounds\\mo_att2.wav", "sounds\\mo_Down.wav", "sounds\\mo_rea1.wav", "sounds\\mo_rea2.wav",
     "sounds\\mo_Win.wav", "extra\\maze\\mo_tko.wav", "extra\\maze\\mo_key.wav", "sounds\\Mo_run.wav",
     "sounds\\Mo_thrw.wav", "sounds\\Mo_weap.wav"},
    {"sounds\\st_att1.wav", "sounds\\st_att2.wav", "sounds\\St_Down.wav", "sounds\\st_rea1.wav", "sounds\\st_rea2.wav",
     "sounds\\st_Win.wav", "extra\\maze\\st_tko.wav", "extra\\maze\\St_key.wav", "sounds\\St_run.wav",
     "sounds\\St_thrw.wav", "sounds\\St_weap.wav"},
    {"sounds\\am_att1.wav", "sounds\\am_att2.wav", "sounds\\am_Down.wav", "sounds\\am_rea1.wav", "sounds\\am_rea2.wav",
     "sounds\\am_Win.wav", "extra\\maze\\am_tko.wav", "extra\\maze\\am_key.wav", "sounds\\Am_run.wav",
     "sounds\\Am_thrw.wav", "sounds\\Am_weap.wav"},
    {"sounds\\Ka_att1.wav", "sounds\\Ka_att2.wav", "sounds\\Ka_Down.wav", "sounds\\Ka_rea1.wav", "sounds\\Ka_rea2.wav",
     "sounds\\Ka_Win.wav", "extra\\maze\\Ka_tko.wav", "extra\\maze\\Ka_key.wav", "sounds\\Ka_run.wav",
     "sounds\\Ka_thrw.wav", "sounds\\Ka_weap.wav"},
    {"sounds\\al_att1.wav", "sounds\\al_att2.wav", "sounds\\al_Down.wav", "sounds\\al_rea1.wav", "sounds\\al_rea2.wav",
     "sounds\\al_Win.wav", "extra\\maze\\al_tko.wav", "extra\\maze\\al_key.wav", "sounds\\al_run.wav",
     "sounds\\al_thrw.wav", "sounds\\al_weap.wav"},
};
// clang-format on

const std::array<std::array<MazeSoundFile, 11>, 6> kSounds = {Sounds(kSoundNames[0]), Sounds(kSoundNames[1]),
                                                              Sounds(kSoundNames[2]), Sounds(kSoundNames[3]),
                                                              Sounds(kSoundNames[4]), Sounds(kSoundNames[5])};

// [attacker][attack 1..3][victim]: 0 none, 1 React1, 2 React2. Attackers
// without a third attack use their second.
// clang-format off
constexpr std::uint8_t kReactions[6][3][6] = {
    {{0, 1, 1, 1, 1, 1}, {0, 2, 2, 2, 2, 2}, {0, 2, 2, 2, 2, 2}},
    {{1, 0, 1, 1, 1, 1}, {1, 0, 1, 2, 2, 2}, {1, 0, 1, 1, 2, 2}},
    {{2, 1, 0, 2, 2, 1}, {2, 2, 0, 2, 1, 2}, {2, 2, 0, 2, 1, 2}},
    {{2, 2, 2, 0, 2, 2}, {1, 1, 1, 0, 2, 1}, {1, 1, 1, 0, 2, 1}},
    {{1, 1, 1, 1, 0, 2}, {1, 2, 2, 2, 0, 1}, {1, 2, 2, 2, 0, 1}},
    {{1, 2, 1, 2, 1, 0}, {1, 1, 1, 1, 2, 0}, {1, 1, 1, 1, 2, 0}},
};
// clang-format on

}  // namespace

// Picks a row from one of two tables with the same layout. The record is in static storage, so the
// caller neither frees it nor has to copy it.
const MazeCharacterData& MazeCharacter(int character, bool lowMemory) {
  // Clamping keeps the index inside the six rows: -1 gives row 0 and 9 gives row 5.
  const int c = std::clamp(character, 0, 5);
  return lowMemory ? kReduced[c] : kFull[c];
}

// There is no asset set parameter, because the full and the reduced version of a character share
// the same eleven sounds.
const std::array<MazeSoundFile, 11>& MazeCharacterSounds(int character) {
  return kSounds[static_cast<std::size_t>(std::clamp(character, 0, 5))];
}

// Reads the base reaction, then lowers it when the victim's reduced set cannot show it. The
// entries where attacker and victim are the same character are 0. Example: attacker 0, attack 2,
// victim 1 reads kReactions[0][1][1], which is 2; in the reduced set that victim has length 0 for
// React2, so the result is 1.
int MazeReaction(int attacker, int attack, int victim, bool lowMemory) {
  // Attacks count from 1, so the clamp starts there and the lookup subtracts 1. An attack of 0 is
  // treated as attack 1.
  const int a = std::clamp(attacker, 0, 5), v = std::clamp(victim, 0, 5), k = std::clamp(attack, 1, 3);
  const int r = kReactions[a][k - 1][v];
  // The reduced VOVOR ADUZ, RUVUVERU and VIDO have no second reaction.
  if (lowMemory && r == 2 && !MazeCharacter(v, true).lengths[kTableReact2]) return 1;
  return r;
}

// Inverts the weaponType column of the character tables. MeleeHit uses it to get a victim's
// character from the weapon type in that player's state.
int MazeCharacterOfWeapon(int weaponType) {
  // Must agree with weaponType in kFull and kReduced: character 0 has type 1, so entry 1 is 0, and
  // character 4 has type 0, so entry 0 is 4. A changed weapon type in a record needs the same
  // change here.
  constexpr int kCharacter[6] = {4, 0, 1, 2, 3, 5};
  return kCharacter[std::clamp(weaponType, 0, 5)];
}
