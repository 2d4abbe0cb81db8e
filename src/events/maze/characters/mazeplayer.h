// The maze's competitors. Each is one object of a character class derived
// from CMazePlayer; it binds the competitor's state record and actor, takes
// its stock and statistics from its player record, moves and acts once a
// frame, and writes its stock back when the event ends.
//
// The six characters in two asset sets behave by one set of rules; what
// differs is data (mazecharacters.h), so CMazeCharacter does the work and
// the twelve named classes only choose their data.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "events/maze/characters/mazecharacters.h"
#include "events/maze/mazefiles.h"
#include "events/maze/mazeworld.h"

class CMazeBot;
class CStateHash;

class CMazePlayer {
 public:
  virtual ~CMazePlayer() = default;
  virtual void Update() {}
  virtual void SetFrameRate(std::uint16_t) {}
  virtual void HashState(CStateHash&) const {}
  // A seat given to the computer during the event is played by it from the
  // next frame, on every machine alike.
  virtual void FollowSeat() {}
  // The picture file the competitor could not read, or empty.
  virtual const std::string& MissingFile() const;
};

// What action 1 uses.
enum : std::uint16_t { kItemMelee = 0, kItemWeapon = 1, kItemPill = 2 };

class CMazeCharacter : public CMazePlayer {
 public:
  CMazeCharacter(MazeWorld& world, std::uint16_t n, const MazeCharacterData& data);
  ~CMazeCharacter() override;
  CMazeCharacter(const CMazeCharacter&) = delete;
  CMazeCharacter& operator=(const CMazeCharacter&) = delete;

  void Update() override;
  void SetFrameRate(std::uint16_t fps) override;
  void HashState(CStateHash& hash) const override;
  void FollowSeat() override;

  // 1, or 0 when the character's sprite file cannot be read.
  int LoadGraphics();
  int LoadPalette();

  // A melee hit of this competitor's attack on a competitor (0..3) or a
  // monster's item record.
  void HitWithAttack1(int target) { MeleeHit(target, 1); }
  void HitWithAttack2(int target) { MeleeHit(target, 2); }
  void HitWithAttack3(int target) { MeleeHit(target, 3); }

  const MazeCharacterData& Data() const { return m_data; }
  const std::string& MissingFile() const override { return m_missingFile; }

  MazePlayerState* state;
  MazeActor* actor;
  std::uint16_t player;
  std::uint16_t itemSelection = kItemWeapon;
  std::uint32_t acceleration = 0;
  std::uint32_t runSpeed = 0;
  std::uint32_t topSpeed = 0;
  std::int32_t maxTurnRate = 0;
  std::int32_t turnAcceleration = 0;
  std::int32_t turnRate = 0;
  std::int16_t turnStep = 0;
  std::int16_t pillBonus = 0;
  std::uint32_t fireHoldStart = 0;
  std::array<std::int32_t, 4> damage{};
  std::uint32_t pillStart = 0;
  int itemButtonHeld = 0;
  std::unique_ptr<CMazeBot> bot;

 private:
  bool Held(int control) const;
  MazeAnimation& Table(int action) const;
  void StartAction(std::uint16_t action);
  void EndAction(bool keepTurnRate = false);
  void StepTurn();
  void SpeedStep();
  void AcceleratingTurn();
  void MoveActor();
  void MoveBackwards();
  std::uint32_t Probe(int speed, bool keepPosition);
  // The item button's release: on to the next item the competitor has
  // (weapon, then pill), from the last back to melee.
  void SelectNextItem();
  void SetIcon(std::uint8_t icon);
  void SetBar(const MazePlayerState& s, int who) const;
  // The melee schemes; true when the frame ends.
  bool MeleeScheme();
  void CommandStep();
  void ActionStep();
  void RunStep();
  void BackStep();
  // What running either way shares: the speed, the turn the table puts before or after the frame's move, and
  // the end once the key is let go.
  template <class Frame>
  void RunningStep(int key, bool keepTurnRate, Frame frame);
  // The last frame of a run: ready for the next command, without turning further.
  void EndRunFrame(const MazeFrameGroup& frames, bool backwards);
  void AttackStep();
  void ThrowStep();
  void LaunchProjectile();
  void MeleeHit(int target, int attack);

  const MazeCharacterData& m_data;
  MazeWorld& m_world;
  std::unique_ptr<MazeSpriteFile> m_sprites;
  std::unique_ptr<MazeSpriteFile> m_weaponSprites;
  std::string m_missingFile;
};

// Makes the class of a character (0..5) in the asset set for competitor n.
std::unique_ptr<CMazePlayer> CreateMazeCharacter(MazeWorld& world, int character, bool lowMemory, std::uint16_t n);

#define MAZE_CHARACTER_CLASS(name, character, low)                                                       \
  class name : public CMazeCharacter {                                                                   \
   public:                                                                                               \
    name(MazeWorld& world, std::uint16_t n) : CMazeCharacter(world, n, MazeCharacter(character, low)) {} \
  };
MAZE_CHARACTER_CLASS(CMazeSlob, 0, false)
MAZE_CHARACTER_CLASS(CMazeApe, 1, false)
MAZE_CHARACTER_CLASS(CMazeStud, 2, false)
MAZE_CHARACTER_CLASS(CMazeAmazon, 3, false)
MAZE_CHARACTER_CLASS(CMazeKangaroo, 4, false)
MAZE_CHARACTER_CLASS(CMazeAlien, 5, false)
MAZE_CHARACTER_CLASS(CMazeSlobLowMem, 0, true)
MAZE_CHARACTER_CLASS(CMazeApeLowMem, 1, true)
MAZE_CHARACTER_CLASS(CMazeStudLowMem, 2, true)
MAZE_CHARACTER_CLASS(CMazeAmazonLowMem, 3, true)
MAZE_CHARACTER_CLASS(CMazeKangarooLowMem, 4, true)
MAZE_CHARACTER_CLASS(CMazeAlienLowMem, 5, true)
#undef MAZE_CHARACTER_CLASS
