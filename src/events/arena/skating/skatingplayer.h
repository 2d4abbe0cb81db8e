// CSkater: one of the four competitors of Figure Skating. A person's skater
// follows its seat's input record, a computer's is steered by ComputerSteer,
// which writes the seat's action 1 byte like a person's key. Skaters glide
// on eight momentum counters, stride, bump, fall at walls and in body
// checks, attack, throw their weapon, swallow power pills and score points
// only with tricks. Energy lives in the seat's player record.
//
// Action indexes (each mapped to an animation by the character data file):
// 0 stride, 1 falling flat, 2 getting up, 3 staggering, 4 attack, 5 second
// attack, 6 weapon throw, 7 idle glide (RUVUVERU's start-off crouch, a pill),
// 8..10 the tricks.
#pragma once

#include <array>

#include "events/arena/skating/skatingobject.h"
#include "media/soundsystem.h"

// State field of a skater.
enum : int {
  kSkaterGliding = 0,
  kSkaterStriding = 1,
  kSkaterAction = 2,
  kSkaterDown = 3,
  kSkaterTrick = 4,
};

// Knock state.
enum : int {
  kKnockNone = -1,
  kKnockFlat = 1,
  kKnockGettingUp = 2,
  kKnockStaggering = 3,
};

// Selected action (also its action index).
enum : int {
  kSelectAttack = 4,
  kSelectSecondAttack = 5,
  kSelectWeapon = 6,
  kSelectPill = 7,
  kSelectTrick = 8,
};

inline constexpr int kSkaterActions = 11;
inline constexpr int kSpecialSounds = 5;

class CSkater : public CSkatingObject {
 public:
  // Draws the first target point and loads the seat's sounds and character
  // data file; the screen may be null (nothing is then played). The body
  // and weapon sets are the screen's (null: nothing is drawn).
  CSkater(CSkatingScreen* screen, int seat, CSpriteSet* sprites, CSpriteSet* weaponSprites);

  // Both arguments are ignored: one glide step, a move by each positive
  // momentum in direction order. A push through this operation thus makes
  // the skater glide once more.
  void Move(int direction, int distance) override;
  void Update(SkatingObjectList& list) override;
  void Interact(SkatingObjectList& list) override;
  void Draw(CDDDib* surface, int viewX, int viewY, int offsetX, int offsetY) override;
  void HashState(CStateHash& hash) const override;

  void LoadSkd(const char* path);
  // A random trick, unless energy is below 20 or a trick runs.
  void StartTrick(SkatingObjectList& list);
  // Hit by another skater's attack (strength) or weapon (weapon power).
  void KnockDown(int attackerSeat, int strength, SkatingObjectList& list);
  // The first other skater inside the attack box, or -1.
  int FindInReach(SkatingObjectList& list);
  // The first other skater whose body box touches this one's, or -1; the
  // direction is not used.
  int FindCollision(int direction, SkatingObjectList& list);
  // A computer skater's heading 0..7, or 8 (a new target point follows).
  int ComputerSteer(SkatingObjectList& list);

  // Starts action index k: its frame count, and its first frame for the
  // facing (one before it with minusOne, so the first advance lands there).
  void StartAction(int k, bool minusOne);
  int Anim(int k) const;
  int GreatestMomentum() const;
  bool IsHuman() const;
  bool IsFlat() const { return m_knockState == kKnockFlat; }

  std::array<int, kSkaterActions> m_firstFrames{};
  std::array<int, kSkaterActions> m_frameCounts{};
  std::array<int, kSkaterActions> m_actionAnim{};
  CSpriteSet* m_smallStars = nullptr;     // not owned
  CSpriteSet* m_stunStarSet = nullptr;    // not owned
  CSpriteSet* m_weaponSprites = nullptr;  // what it throws; not owned
  int m_swayDirection = 1;
  int m_savedFrame = 0;
  std::array<int, 8> m_momentum{};
  std::array<int, 8> m_idle{};
  int m_targetX = 0;
  int m_targetY = 0;
  int m_points = 0;
  // What the faces panel last showed; drawing state, not the game's.
  int m_pointsShown = 0;
  int m_stunStars = 0;
  std::array<CSoundSlot, kSpecialSounds> m_specialSounds;
  CSoundSlot m_soundReaction1;
  CSoundSlot m_soundReaction2;
  CSoundSlot m_soundThrow;
  CSoundSlot m_soundAttack;
  CSoundSlot m_soundWeapon;

 private:
  int Heading(SkatingObjectList& list);
  void UpdateMomentum(int heading);
  // True when the update ends at once (the crouch showed a frame).
  bool StartOffCrouch(int heading);
  void EnergyTick(int period);
  void Glide() { Move(0, 0); }
  // The state steps; each returns whether the update goes to its end.
  void StepGliding(int heading, SkatingObjectList& list);
  void StepStriding(SkatingObjectList& list);
  // False when the update stops at once (no free entry for a weapon).
  bool StepAction(SkatingObjectList& list);
  void StepDown();
  void StepTrick(SkatingObjectList& list);
  void Idle();
  // A person's way past a skater lying flat; true when a side step won.
  bool Sidestep(int oldX, int oldY, int direction, SkatingObjectList& list);
  bool MovesAway(int oldX, int oldY, const CSkater& partner) const;
  // Falls flat to the crowd's boos and loses 20 energy; a computer hitting
  // the wall at full speed starts its fall a step earlier.
  void BodyFall(int step = 1, bool minusOne = false);
  // The computer's reactions.
  void WallReaction(int greatestMomentum);
  void Escape(int oldX, int oldY, const CSkater& partner, SkatingObjectList& list);
  void ThrowWeapon(SkatingObjectList& list, int hotX, int hotY);
  void PlayOwn(int slot) const;
  int& Energy() const;
};

// The skater of a seat 0..3 (entries 0..3 hold nothing else), or null.
CSkater* SkaterOfSeat(const SkatingObjectList& list, int seat);
// The first empty entry from 4 on, or -1.
int FreeWeaponEntry(const SkatingObjectList& list);
