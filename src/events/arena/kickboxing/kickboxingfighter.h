// CKickboxingFighter: one of the four competitors of Zuzezuda Duvedarove, in
// entry 100 + seat of the screen's object table. A person steers it through
// the seat's input record, the computer through the same three controls (a
// direction, a fire byte and a mode byte). It walks in eight directions,
// follows the pillars under it, punches, kicks, throws its character's
// weapon, swallows power pills, is knocked about by blows and falls when it
// leaves the platform.
#pragma once

#include <cstdint>

#include "events/arena/kickboxing/kickboxingobject.h"

// Fighter states; each has the animation of the same number.
enum : int {
  kFighterStanding = 0,
  kFighterIdle = 1,
  kFighterWalking = 2,
  kFighterPunch = 3,
  kFighterKick = 4,
  kFighterSpecial = 5,
  kFighterHitByPunch = 6,
  kFighterHitByKick = 7,
  kFighterKnockedDown = 8,
  kFighterGettingUp = 9,
  kFighterFalling = 10,
  kFighterLanding = 11,
  kFighterThrowing = 12,
};

// Fire modes.
enum : int {
  kFireAttack = 1,
  kFireWeapon = 2,
  kFirePill = 3,
};

constexpr int kNoDirection = 8;

// A fighter's energy never rises above it.
constexpr float kKickboxingEnergyMax = 100.0f;

// What steers a fighter for one frame.
struct KickboxingControls {
  int direction = kNoDirection;
  std::uint8_t fire = 0;
  std::uint8_t mode = 0;
};

// The direction of a person's input record (screen directions: up and right
// together is 2, up alone 3, and so on).
int KickboxingDirectionOfInput(bool right, bool down, bool left, bool up);

class CKickboxingFighter : public CKickboxingObject {
 public:
  // Loads the character's four sounds; the screen loads the voices.
  CKickboxingFighter(CKickboxingScreen* screen, int slot, int seat);
  // Writes the energy back into the player record.
  ~CKickboxingFighter() override;

  void Update() override;
  void HashState(CStateHash& hash) const override;

  // The frame of the state's animation and the screen position.
  void ComputeFrame();
  void FollowGround(float x, float y);
  // A hit from the object in slot attacker, which faces attackerFacing: it
  // starts where this fighter stands, turned towards the attacker.
  void StartHitFrom(int attacker, int attackerFacing);
  void Fire();
  // The seat a blow would hit now, or -1.
  int FindInReach() const;
  // 0..7; a point at the fighter's own position gives 1.
  int DirectionTo(float x, float y) const;

  // The computer's controls of the frame (the mode byte stays 0).
  KickboxingControls ComputerDecision();
  // The computer's answer to a walk that HitTest stopped at entry h.
  void ComputerBlocked(int h);

  int Character() const;
  bool Human() const;
  bool Out() const { return m_z <= kKickboxingOut; }
  bool KnockedDown() const { return m_state == kFighterKnockedDown; }

  int m_player = 0;
  int m_fireMode = kFireAttack;
  float m_wanderX = -1, m_wanderY = -1;
  int m_aiHeading = -1;
  int m_aiTarget = 0;
  float m_chaseX = 0, m_chaseY = 0;
  int m_facingNoted = -1;
  int m_lastAttack = 0;
  int m_sinceAttack = 30;
  CSoundSlot m_attackSound;
  CSoundSlot m_reactSound;
  CSoundSlot m_bigReactSound;
  CSoundSlot m_throwSound;

 private:
  KickboxingControls HumanControls() const;
  void StepState(const KickboxingControls& controls);
  void Walk(const KickboxingControls& controls);
  void Slide();
  void Throw();
  void Blow();
  // Moves by along the direction (by × 0.7071 on each axis for diagonals).
  void Move(int direction, float by);
  // This fighter's blow knocks the victim down (a knock-out or a special):
  // the voice, the heavy reaction and the slide along this fighter's facing.
  void KnockDown(CKickboxingFighter& victim);
  int AnimationLength() const;
  // One step on; back to standing once the animation has played through.
  void StepOrStand();
};
