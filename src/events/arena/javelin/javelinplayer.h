// CJavelinPlayer: one of the four competitors of Rodudir Avovo. It walks the
// arena in eight directions, catches falling javelins (a point each), picks
// up bombs, energy juice, weapon units and money, punches, throws its
// character's weapon, takes power pills and reacts to hits and explosions.
// A person's seat is steered by its input record; any other seat by the
// computer player (ComputerSteer), which writes its own fire button into the
// seat's input record. Energy, weapon units, pills and money live in the
// seat's player record and change there; points live here.
#pragma once

#include <array>

#include "events/arena/characterdata.h"
#include "events/arena/javelin/javelinobject.h"
#include "media/soundsystem.h"

struct PlayerRecord;

// Actions, each played by the animation the character data file gives it.
enum JavelinAction : int {
  kActionWalk = 0,
  kActionKnockedOut = 1,
  kActionGetUp = 2,
  kActionHitMuch = 3,
  kActionHitLittle = 4,
  kActionPunch = 5,
  kActionSecondPunch = 6,
  kActionThrow = 7,
  kActionPickUp = 8,
  kActionCatch = 9,
  kActionIdle = 10,  // also taking a pill
};

// What fire starts (m_handMode).
enum JavelinHand : int {
  kHandFist = kActionPunch,
  kHandSecondPunch = kActionSecondPunch,  // only the computer player chooses it
  kHandWeapon = kActionThrow,
  kHandPill = kActionIdle,
};

enum JavelinPlayerState : int {
  kPlayerStanding = 0,
  kPlayerWalking = 1,
  kPlayerAttacking = 2,
  kPlayerHit = 3,
  kPlayerPickingUp = 4,
};

enum JavelinHitPhase : int {
  kHitNone = -1,
  kHitLying = 1,
  kHitGettingUp = 2,
  kHitMuchEnergy = 3,
  kHitLittleEnergy = 4,
};

// Falling object kinds.
enum JavelinItemKind : int {
  kItemJavelin = 0,
  kItemBomb = 1,
  kItemJuice = 2,
  kItemWeapons = 3,
  kItemMoney = 4,
};

class CJavelinPlayer : public CJavelinObject {
 public:
  // Loads the character's sounds, voice lines and data file. screen may be
  // null (no sounds, frame counter 0).
  CJavelinPlayer(CJavelinScreen* screen, int slot);

  void Interact(JavelinObjectTable& objects) override;
  void Update(JavelinObjectTable& objects) override;
  void Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY) override;
  bool LiesKnockedOut() const override { return m_hitPhase == kHitLying; }
  void HashState(CStateHash& hash) const override;

  // attacker -1 for an explosion (power then unused).
  void TakeHit(int attacker, int power, JavelinObjectTable& objects);
  int FindPlayerInReach(const JavelinObjectTable& objects) const;
  int FindBlockingPlayer(int direction, const JavelinObjectTable& objects) const;
  // The kind + 1 of the landed object taken, or 0.
  int PickUp(JavelinObjectTable& objects);
  int ComputerSteer(JavelinObjectTable& objects);
  void LoadJcd(const char* path);

  // The seat's record and input bytes.
  PlayerRecord& Record() const;
  bool IsHuman() const;
  bool IsVido() const;
  // Plays one of the character's voice lines 0..4 unless any competitor's
  // voice line is still playing.
  void PlayVoice(bool bomb, int line, const JavelinObjectTable& objects);
  void PlaySlot(int slot) const;
  // A walking step in d with its blocking rules, from standing or walking
  // on; true when the step stands.
  bool WalkingStep(int d, bool fromStanding, JavelinObjectTable& objects);

  int m_combo = 0;
  int m_target = 0;
  int m_handMode = kHandFist;
  int m_effectFrame = 0;  // drawing only
  int m_waitForShip = 0;
  int m_hitPhase = kHitNone;
  int m_bombHit = 0;
  std::array<int, kArenaAnimations> m_firstFrames{};
  std::array<int, kArenaAnimations> m_frameCounts{};
  std::array<int, kArenaAnimations> m_actionAnim{};
  int m_maxEnergy = 0;
  int m_regenCounter = 0;
  int m_lastRequest = kNoDirection;
  CSpriteSet* m_hitStars = nullptr;   // the screen's
  CSpriteSet* m_dazeStars = nullptr;  // the screen's
  int m_idleStep = 1;
  int m_points = 0;
  int m_lastPoints = 0;  // the faces panel's
  int m_daze = 0;
  std::array<CSoundSlot, 5> m_bombVoices;
  std::array<CSoundSlot, 5> m_javelinVoices;
  CSoundSlot m_soundHit;
  CSoundSlot m_soundKnockout;
  CSoundSlot m_soundThrow;
  CSoundSlot m_soundPunch;
  CSoundSlot m_soundWeapon;

 private:
  int HumanRequest() const;
  void HandModeStep();
  // Action n's animation from its first frame of the current facing; with
  // early, one frame before it (the next update's advance lands on it).
  void StartAnimation(int action, bool early);
  void ShowWalkFirstFrame();
  void Idle();
  void Attack(JavelinObjectTable& objects);
  // The throw's turn by two direction steps (one random draw).
  int TurnTwo(int direction) const;
  void Stand(int r, JavelinObjectTable& objects);
  void Walk(int r, JavelinObjectTable& objects);
  void Hit();
  void PickingUp();
};

// The competitor in a table slot 0..3, or null.
CJavelinPlayer* JavelinPlayer(const JavelinObjectTable& objects, int slot);
// The direction from one point towards another: the axis of the larger
// difference when the other is less than half of it, else the diagonal of
// their signs (2 when both are 0).
int DirectionTowards(int dx, int dy);
// Index of the nearest object of the falling category in slots 8..149
// (squared distance below 360000; the lower slot on a tie), or -1.
int NearestFallingObject(const JavelinObjectTable& objects, int x, int y);
// energy - power * m * 5 * (100 - m * endurance) * 0.0004 - 0.5, truncated
// toward zero, in double precision, then held within the energy range.
int EnergyAfterHit(int energy, int power, int speedFactor, int endurance);
