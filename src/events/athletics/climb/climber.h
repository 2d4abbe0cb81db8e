// CClimber: one competitor of Crazy Climbing. It climbs and steps sideways on
// the facade by its seat's input record (a person's, or the bytes the
// computer rules write into it), falls when hit or when it leaves the wall,
// lies on the street and gets up, fights climbers it touches, throws its
// character's weapon, takes power pills, catches the pickups that fall past
// it, waits on the roof and boards the helicopter. It changes its player
// record: energy, pills, weapon units and money.
#pragma once

#include <array>
#include <memory>

#include "events/athletics/climb/climbobjects.h"
#include "events/athletics/climb/climbtables.h"
#include "media/soundsystem.h"

class CClimbScreen;
class CClimber;

// The four climbers of the screen by slot.
using ClimberSet = std::array<std::unique_ptr<CClimber>, kClimbPlayers>;
class CStateHash;
struct InputRecord;
struct PlayerRecord;

enum ClimberMode : int {
  kModeSideways = 0,
  kModeClimbing = 1,
  kModeFalling = 2,
  kModeLying = 3,
  kModeMounting = 4,
  kModeReaction = 5,
  kModeStrikeUp = 6,
  kModeStrikeDown = 7,
  kModeCatching = 8,
  kModeThrowing = 9,
  kModeIdle = 10,
  kModeRegrab = 11,
  kModeGettingUp = 12,
};

enum ClimberFacing : int { kFacingUp = 0, kFacingRight = 1, kFacingLeft = 2 };
enum ClimberAim : int { kAimLevel = 0, kAimUp = 1, kAimDown = 2 };
enum ClimberItem : int { kItemFists = 0, kItemWeapon = 1, kItemPill = 2 };
enum ClimberFight : int {
  kFightNone = 0,
  kFightAttacking = 1,
  kFightAttacked = 2,
  kFightBlocked = 3,
  kFightMissileHit = 4,
};

class CClimber {
 public:
  // The character's pictures and sounds for seat slot, at the foot of the
  // facade, starting to mount it.
  explicit CClimber(int slot);
  virtual ~CClimber() = default;
  CClimber(const CClimber&) = delete;
  CClimber& operator=(const CClimber&) = delete;

  // One frame; climbers are the four of the screen by slot.
  virtual void Update(ClimberSet& climbers);
  virtual void Draw();

  // Advances the animation when facing, aim and mode equal the current
  // ones, else starts the current mode's animation.
  void SelectAnimation(int withFacing, int withAim, int withMode);
  // Contact and the start of a fight, before the updates.
  void CheckContact(ClimberSet& climbers);
  // -1 no hit; 0 a hit handled here (pot, falling climber) or a pickup
  // claimed; n >= 1 the strength of a falling object's hit.
  int CheckHits(int modeAtStart);
  int FindTouchingClimber() const;
  bool IsClimberInLine(int direction) const;

  ClimbRect Box() const;
  // Off the band of the wall.
  bool OffWall() const;
  // Below the top of the doorway with the box over it, between heights lo and hi.
  bool OverDoorway(int lo, int hi) const;
  bool Human() const;
  PlayerRecord& Record() const;
  InputRecord& Input() const;
  int Character() const;
  int LastFrame() const { return firstFrame + frameCount - 1; }

  // The simulation's fields, in order.
  void HashState(CStateHash& hash) const;

  std::array<int, kClimbAnimations> animStart{};
  std::array<int, kClimbAnimations> animCount{};
  CClimbScreen* screen = nullptr;
  int mode = kModeMounting;
  int facing = kFacingUp;
  int aim = kAimLevel;
  int x = 0, y = 0;
  int throwX = 0, throwY = 0;
  int fallTarget = 0;
  int throwDirection = 0;
  ClimbSize size;
  int frame = 1, frameCount = 1, firstFrame = 1;
  int knocked = 0;
  int starStep = 0, impactStep = 0;
  int mounting = 1;
  int itemMode = kItemFists;
  int fightState = kFightNone;
  int helicopterStage = 0;  // 0 not called, 1 called, 2 on board
  int stars = 0, impactStars = 0;
  int impactX = -1, impactY = -1;
  CSoundSlot attackSound, reactSound, fallSound, throwSound, landSound;
  std::array<CSoundSlot, 5> voices{};
  int dx = 0, dy = 0;
  std::unique_ptr<CSpriteSet> climbSprites;
  std::unique_ptr<CSpriteSet> weaponSprites;
  std::array<std::unique_ptr<CClimbMissile>, kClimbMissileSlots> missiles;
  int slot = 0;
  ClimbBox box;
  int referenceEnergy = 0;
  int restCounter = 0, regenCounter = 0, idleRegenCounter = 0;
  int catchIndex = -1;
  int opponent = -1;
  int multiplier = 1;
  int pillFrames = 0;
  int climbCounter = 1;
  float climbFactor = 2.0f;

 private:
  // The computer's rules: they write bytes 0..3 of the record, or start a
  // throw (true: the frame ends).
  // On the roof, mounting the helicopter or aboard: true when the frame
  // ends there.
  bool RoofAndHelicopter(int oldMode);
  // Re-grabbing the wall or getting up, where a blow sends it falling again:
  // true when the frame ends there.
  bool Recovering(int oldMode);
  bool RunComputerRules(ClimberSet& climbers);
  void InputSteps(ClimberSet& climbers, int oldX, int oldY, int oldMode, int speed);
  // The throw set by a direction 0..6, as a computer aims it.
  void StartThrow(int direction, int startX, int startY);
  void FightBlocked(ClimberSet& climbers, int oldMode);
  void BeingAttacked(ClimberSet& climbers, int oldX, int oldY, int oldMode);
  // Waits for the claimed pickup and takes it when it arrives.
  void Catching();
  void Falling(int oldMode);
  void Lying();
  void ReleaseMissile();
  void UpdateMissiles();
  void StepOnRoof();
  void LoadSounds();
  void PlayInEarshot(int sound, int height) const;
  // A pair of stars rising from world (atX, atHeight), step frames old.
  void DrawStars(int first, int step, int atX, int atHeight) const;
};

// 2.0 + 0.1 x ((Speed - 20) / 10), in single precision, the division in
// integers.
float ClimbFactorOfSpeed(int speed);
// The climbing speed of a frame from the fractional-speed counter: 2, or
// trunc(factor) + 1 when the counter's product leaves a fraction; the
// counter moves on.
int ClimbSpeedStep(int& climbCounter, float climbFactor);
