// CSwimmer: one competitor of Ruduride Vuzeva. A person steers it with the
// four stroke directions and action 1 (throw); a computer player writes the
// same input bytes itself every frame. Strokes build up a momentum that
// idleness wears down; air runs out while swimming and is refilled at the
// air pumps; sea creatures take energy and stun; banks stop or bump it;
// past the finish it glides on to a resting place that follows its place.
#pragma once

#include <array>
#include <memory>

#include "events/race/swim/swimmerdata.h"
#include "media/soundsystem.h"

class CSpriteSet;
class CStateHash;
class CSwimCourseMap;
class CSwimmingScreen;

enum SwimmerState : int {
  kSwimFloating = 0,
  kSwimSwimming = 1,
  kSwimShocked = 2,
  kSwimStung = 3,
  kSwimBreathing = 4,
  kSwimBumped = 5,
};

// Animation 999 as the old state of SetAnimation forces a new choice.
inline constexpr int kSwimForceAnimation = 999;
inline constexpr int kSwimFullAir = 50000;
inline constexpr int kSwimHistory = 4;

// Targeted-by counters, by creature kind.
enum CreatureKindIndex : int { kTargetShark = 0, kTargetEel = 1, kTargetJellyfish = 2 };

class CSwimmer {
 public:
  CSwimmer(int slot, CSwimmingScreen* screen);
  ~CSwimmer();
  CSwimmer(const CSwimmer&) = delete;
  CSwimmer& operator=(const CSwimmer&) = delete;

  void LoadSwd(const char* path);
  void Update();
  void Draw();
  void SetAnimation(int oldDx, int oldDy, int oldState);
  // 0 up-right, 1 right, 2 down-right, 3 down-left, 4 left, 5 up-left, 6
  // down, 7 up, or -1.
  int GetThrowDirection() const;
  void HitWall(int code);
  // The index of the first air pump in reach, or -1.
  int PumpContact() const;

  // The computer player's stroke bytes for this frame.
  void SteerComputer();
  // The wall turner: 0 right, 1 down, 2 left, 3 up, or -1.
  int ComputerSteer();
  // Which way the nearest cell where the route leaves the row (or the
  // finish) lies from (row, column) along its run: 1 right, -1 left, 0
  // none.
  int RunExit(int row, int column) const;
  // Presses action 1 when a creature lies in throw direction d.
  void AimAtCreature(int d);

  void HashState(CStateHash& hash) const;
  bool IsComputer() const;
  bool IsStunned() const { return m_stun != 0; }

  SwimmerData m_data;
  CSwimmingScreen* m_screen;
  int m_slot;
  std::array<CSoundSlot, 5> m_sharkVoices, m_airVoices;
  CSoundSlot m_reactionSound, m_breathSound, m_throwSound;
  int m_dx = 0, m_dy = 0;
  int m_turning = 0;
  int m_state = kSwimFloating;
  int m_x = 0, m_y = 0;
  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  int m_frame = 1, m_animCount = 0, m_animFirst = 1;
  int m_cooldown = 0;
  int m_stun = 0;
  int m_vx = 0, m_vy = 0;
  int m_idleX = 0, m_idleY = 0;
  std::array<int, kSwimHistory> m_historyX{}, m_historyY{};
  std::array<int, 3> m_targetedBy{};
  std::unique_ptr<CSpriteSet> m_sprites;
  int m_air = kSwimFullAir;
  int m_bump = 0;
  int m_regeneration = 0;

  int OldX() const { return m_historyX[kSwimHistory - 1]; }
  int OldY() const { return m_historyY[kSwimHistory - 1]; }
  void FillHistory();

 private:
  const CSwimCourseMap& Course() const;
  bool Water(int row, int column) const;
  bool Route(int row, int column) const;
  void PushHistory();
  void Press(int byte);
  void StartAnimation(int anim, int block);
  int Facing() const;
  bool LocalInEarshot(bool withY) const;
  void PlayIfIdle(const CSoundSlot& sound) const;
};

// Direction index of (dx, dy) for the six-block animations.
int SwimDirectionIndex(int dx, int dy);

// The faces panel's callback, on the current screen's swimmers.
int SwimmingFaceExpression(int player);
