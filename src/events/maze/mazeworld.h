// The 3D Maze's world: the actors (the four competitors and the cameras of
// the two views), items (the key carrier, projectiles, hit effects and
// monsters), sprite frame groups, the competitors' state records, the
// level and the event-wide variables, in one MazeWorld.
//
// Units: positions in world units, 32 to a cell, the maze 128 by 128 cells;
// angles 0..1799 (1800 to a turn, 0 along +x, growing towards +y); energies
// and some speeds 16.16 fixed point.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "events/maze/mazefiles.h"
#include "media/soundsystem.h"

class CMazeHud;
class CMazeGraph;
class CMazeZones;
class CMazeMover;

constexpr int kMazeAngles = 1800;
constexpr int kMazeHalfTurn = 900;
constexpr int kMazeCell = 32;
constexpr int kMazeCells = 128;

// An angle that left 0..1799 by less than a turn, brought back.
constexpr int WrapMazeAngle(int a) { return a >= kMazeAngles ? a - kMazeAngles : (a < 0 ? a + kMazeAngles : a); }

// Actor flag bits.
constexpr std::uint32_t kActorActive = 0x80000000u;
constexpr std::uint32_t kActorSkyPanorama = 0x4000u;
constexpr std::uint32_t kActorTexturedFloor = 0x2000u;
constexpr std::uint32_t kActorStartFlags = kActorActive | kActorSkyPanorama | kActorTexturedFloor;

struct MazeActor {
  std::uint32_t flags = 0;
  std::uint16_t id = 0;  // competitor number; a camera: the one it follows
  std::int16_t eyeHeight = 0;
  std::int32_t x = 0, y = 0;
  std::int16_t viewAngle = 0;
  std::uint16_t radius = 0;
  std::int16_t speed = 0;   // a camera: its distance behind the competitor
  std::uint16_t viewX = 0;  // left column of the view showing this camera
  std::uint8_t mapColour = 0;
  std::uint8_t moveByte = 0;  // the movement's wall margin
  std::int32_t human = 0;
  const std::int32_t* floorRows = nullptr;  // the floor-distance row of eyeHeight
  MazeFrameGroup frames;                    // eight frames, one per viewing direction
  std::int16_t moveAngle = 0;               // a camera: from the competitor towards it
  std::int16_t horizon = 0;                 // rows added to row 200
};

constexpr int kMazeActorCount = 6;
constexpr int kMazeCamera1 = 4;
constexpr int kMazeCamera2 = 5;

struct MazeItem {
  std::int32_t active = 0;
  std::int32_t row = 0;  // sprite row; a monster: its phase
  std::uint16_t frame = 0;
  std::int16_t angle = 0;
  MazeFrameGroup picture;
  std::int32_t x = 0, y = 0;
  std::int16_t step = 0;   // a monster: tick counter (as unsigned)
  std::uint16_t left = 0;  // distance still to fly or run; a monster: hits taken
  std::int32_t type = 0;   // weapon type 0..5, 100 a monster's rock
  std::int32_t owner = 0;  // competitor 0..3, or the monster's item index
};

constexpr int kMazeItemCount = 64;
constexpr int kKeyCarrierItem = 0;
constexpr int kFirstProjectile = 1;
constexpr int kLastLaunchRecord = 19;  // throws and rocks take 1..19
constexpr int kLastProjectile = 20;    // the update runs over 1..20
constexpr int kFirstHitEffect = 21;
constexpr int kLastHitEffect = 35;
constexpr int kFirstMonster = 36;
constexpr int kLastMonster = 63;
constexpr int kRockType = 100;

// Monster phases (the row field of a monster's record).
enum : int { kMonsterRising = 0, kMonsterShooting = 1, kMonsterSinking = 2 };

constexpr int kMazeRowGroups = 22;
struct MazeSpriteRow {
  std::int32_t counter = 0;
  const MazeSpriteFile* block = nullptr;  // set on the first row of each file
  std::array<MazeFrameGroup, kMazeRowGroups> groups{};
};
constexpr int kMazeSpriteRowCount = 11;
enum : int {
  kRowKeyCarrier = 0,
  kRowFirstWeapon = 1,  // 1..4: the weapon of competitor 0..3
  kRowMeleeHit1 = 5,
  kRowMeleeHit2 = 6,
  kRowProjectileOnPlayer = 7,
  kRowProjectileOnWall = 8,
  kRowMonster = 9,
  kRowRock = 10,
};

// Values of MazePlayerState::action.
enum MazeAction : std::uint16_t {
  kMazeActionStand = 0,
  kMazeActionRun = 1,
  kMazeActionAttack1 = 2,
  kMazeActionAttack2 = 3,
  kMazeActionThrow = 4,
  kMazeActionReact1 = 5,
  kMazeActionDown = 6,
  kMazeActionGetUp = 7,
  kMazeActionReact2 = 8,
  kMazeActionAttack3 = 9,
  kMazeActionBack = 10,
};

constexpr int kAnimationEntries = 12;
using MazeAnimation = std::array<MazeFrameGroup, kAnimationEntries>;

struct MazePlayerState {
  std::int32_t ready = 0;
  std::int32_t struck = 0;
  std::int32_t weaponType = 0;
  std::uint16_t frame = 0;
  std::uint16_t action = kMazeActionStand;
  std::int32_t energy = 0;  // 16.16
  std::int32_t hasKey = 0;
  std::int32_t score = 0;
  std::array<MazeFrameGroup, 4> standFrames{};
  MazeAnimation runFrames{}, downFrames{}, getUpFrames{}, react1Frames{}, react2Frames{}, throwFrames{},
      attack1Frames{}, attack2Frames{}, attack3Frames{};
};

// Per competitor the sound slots of its character, in this order.
namespace mazesound {
enum : int {
  kAttack1 = 0,
  kAttack2,
  kDown,
  kReact1,
  kReact2,
  kWin,
  kKnockout,
  kKey,
  kRun,
  kThrow,
  kWeapon,
  kCount,
};
}  // namespace mazesound

// The maze screen's sound slots, in this order.
enum : int {
  kMazePill = 0,
  kMazeRockHit,
  kMazeShoot,
  kMazeDestroy,
  kMazeRegen,
  kMazeRoar,
  kMazeAnnouncer,
  kMazeSoundCount
};

// MazeWorld::state: the time of day while the level loads, then these.
enum : int {
  kMazeIntro = -1,
  kMazePlay = 0,
  kMazeEnteringGate = 1,
  kMazeGateOpen = 2,
  kMazeHidden = 7,
  kMazeOver = 21
};
enum : int { kTimeDay = 0, kTimeNight = 1, kTimeSunset = 2 };

constexpr std::uint16_t kMazeNoMapPlayer = 0xFFFF;

struct MazePoint {
  std::int32_t x = 0, y = 0;
  friend bool operator==(MazePoint, MazePoint) = default;
};

// Everything the maze changes while it plays. The level's wall maps and
// floor are here too, the ray caster's angle and scale tables (loaded with
// the level, then only read) and the floor distances the actors' rows
// point into.
struct MazeWorld {
  MazeWorld();
  ~MazeWorld();
  MazeWorld(const MazeWorld&) = delete;
  MazeWorld& operator=(const MazeWorld&) = delete;

  std::array<MazeActor, kMazeActorCount> actors{};
  std::array<MazeItem, kMazeItemCount> items{};
  std::array<MazeSpriteRow, kMazeSpriteRowCount> spriteRows{};
  std::array<MazePlayerState, 4> playerStates{};
  std::array<std::array<int, mazesound::kCount>, 4> playerSounds{};
  std::array<CSoundSlot, kMazeSoundCount> soundSlots{};

  int singleView = 0;
  int state = kMazeIntro;  // the time of day while the level loads
  int winner = 0;
  int keyAtRest = 1;
  int frame = 0;
  int heardMask = 0;
  RgbQuadTable palette{};
  std::uint16_t mapPlayer1 = 0;
  std::uint16_t mapPlayer2 = 1;
  std::int16_t viewDistance = 70;
  int viewPulledIn = 0;
  std::uint8_t* bits = nullptr;  // the locked back surface while a frame draws
  int pitch = 0;

  std::array<MazePoint*, 4> spawnPoints{};
  std::unique_ptr<CMazeHud> hud;
  std::unique_ptr<CMazeGraph> graph;
  std::unique_ptr<CMazeZones> zones;

  MazeLevel level;
  MazeEngineTables tables;
  std::vector<std::int32_t> floorDistances;  // see MazeFloorRow
  std::uint16_t* xWallMap = nullptr;
  std::uint16_t* yWallMap = nullptr;
  std::unique_ptr<CMazeMover> mover;
};

// Wall map entries; rows and columns outside the map read as no wall.
inline std::uint16_t MazeXWall(const MazeWorld& w, int row, int column) {
  return row >= 0 && row < 128 && column >= 0 && column < 128 && w.xWallMap ? w.xWallMap[row * 128 + column] : 0;
}
inline std::uint16_t MazeYWall(const MazeWorld& w, int row, int column) {
  return row >= 0 && row < 128 && column >= 0 && column < 128 && w.yWallMap ? w.yWallMap[row * 128 + column] : 0;
}

// Plays a slot from the start with its settings kept, no loop; nothing for -1.
void PlayMazeSound(int slot);
// The same unless a copy of it is playing.
void PlayMazeSoundOnce(int slot);
// Competitor n's own sound, only while its sounds are heard.
void PlayHeardSound(const MazeWorld& world, int n, int sound, bool once = false);

// The first free hit-effect record (21..35) shows group 0 of sprite row row
// at (x, y); its frame is left as it is (0 in every free record). Nothing
// when all 15 are busy.
void RaiseHitEffect(MazeWorld& world, int row, std::int32_t x, std::int32_t y);
