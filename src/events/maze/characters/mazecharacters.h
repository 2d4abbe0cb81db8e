// What differs between the six maze characters, in the full and the
// reduced asset set: their files, animation lengths, the steps at which
// sounds, hits and the release of the weapon happen, their weapon, colours
// and a few variants of the movement and attack rules, and the reaction each
// melee attack causes in each other character.
#pragma once

#include <array>
#include <cstdint>

// The animation tables in the order their groups follow each other in a
// sprite file, after the one standing group.
enum MazeTable : int {
  kTableRun,
  kTableDown,
  kTableGetUp,
  kTableReact1,
  kTableReact2,
  kTableThrow,
  kTableAttack1,
  kTableAttack2,
  kTableAttack3,
  kTableCount
};

enum class MazeAttack3 { None, Lunge, Probe };
enum class MazeStepTurn { AfterMove, RunAndBack, Always };

struct MazeCharacterData {
  int character;   // CharacterIndex
  int weaponType;  // 0 boomerang .. 5 spaceship
  const char* face;
  const char* weaponIcon;
  const char* weaponSprites;
  int mapColourEntry;
  int eyeHeight, horizon, radiusSplit, radiusSingle;
  const char* sprites;
  const char* nightPalette;
  const char* sunsetPalette;
  std::array<int, kTableCount> lengths;  // 0: the table is absent
  int framesShifted;
  int attack1Hit, attack2Hit;
  MazeAttack3 attack3;
  int throwRelease;
  int downSoundStep;  // 0: no Down sound in the down animation
  int knockoutStep;
  bool threeAttacks;  // the three-attack melee scheme
  bool attacksFromRun;
  bool turnsEveryCommand;  // the accelerating turn before moving, in every command step
  MazeStepTurn stepTurn;
  bool backEndsStanding;   // the back cycle ends on the standing picture
  bool clearsMarginOnRun;  // a run's start clears the movement margin
  int projectileStep;
  bool fullSet;
};

// The data of a character (clamped to 0..5) in one asset set.
const MazeCharacterData& MazeCharacter(int character, bool lowMemory);

// The eleven sound files of a character, in the order of MazeWorld::playerSounds;
// program says whether the name is under the program folder (else data).
struct MazeSoundFile {
  const char* name;
  bool program;
};
const std::array<MazeSoundFile, 11>& MazeCharacterSounds(int character);

// The reaction (0 none, 1 React1, 2 React2) of a victim character to an
// attacker's attack 1..3, in the given asset set.
int MazeReaction(int attacker, int attack, int victim, bool lowMemory);

// The character a weapon type belongs to.
int MazeCharacterOfWeapon(int weaponType);
