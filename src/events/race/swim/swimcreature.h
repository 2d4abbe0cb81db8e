// The sea creatures of Ruduride Vuzeva: sharks (the base class), eels and
// jellyfish. A creature roams along the water, chases the nearest swimmer
// within 300 world units and attacks when its mouth reaches it; a thrown
// weapon stops it and keeps it off the swimmers for 100 frames.
#pragma once

#include <array>

class CSpriteSet;
class CStateHash;
class CSwimmingScreen;
class CSwimmer;

enum CreatureKind : int { kCreatureShark = 1, kCreatureEel = 2, kCreatureJellyfish = 3 };

enum CreatureState : int {
  kCreatureSwimRight = 1,
  kCreatureSwimLeft = -1,
  kCreatureTurnLeft = 0,
  kCreatureTurnRight = -2,
  kCreatureAttackRight = 2,
  kCreatureAttackLeft = -3,
};

// Animations in table order.
enum CreatureAnim : int {
  kAnimSwimRight = 0,
  kAnimSwimLeft,
  kAnimTurnLeft,
  kAnimTurnRight,
  kAnimAttackRight,
  kAnimAttackLeft
};

inline constexpr int kCreatureFar = 10100;

struct CreatureHitBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class CSeaCreature {
 public:
  CSeaCreature(CSpriteSet* sprites, int x, int y);
  virtual ~CSeaCreature() = default;
  CSeaCreature(const CSeaCreature&) = delete;
  CSeaCreature& operator=(const CSeaCreature&) = delete;

  void Update();
  void Draw();
  // The slot when it attacked, else -1.
  virtual int Attack(int slot);
  // 0 right, 1 down, 2 left, 3 up, or -1.
  int FindOpenWater();
  // The box a weapon hits, in picture coordinates.
  CreatureHitBox WeaponBox() const;
  void HashState(CStateHash& hash) const;

  CSwimmingScreen* m_screen = nullptr;
  std::array<int, 4> m_distance{};
  int m_target = -1;
  int m_targetDistance = kCreatureFar;
  int m_kind = kCreatureShark;
  int m_x = 0, m_y = 0;
  int m_state = kCreatureSwimLeft;
  int m_cooldown = 0;
  int m_bobStep = 2, m_bobCounter = 0;
  int m_vx = 0, m_vy = 0;
  int m_starFrame = 0, m_starCounter = 0;
  int m_width = 0, m_height = 0, m_halfWidth = 0, m_halfHeight = 0;
  int m_frame = 1;
  std::array<int, 6> m_first{}, m_count{};
  CSpriteSet* m_sprites = nullptr;
  CreatureHitBox m_hitBox;

 protected:
  struct Kind {
    int kind;
    std::array<int, 6> first, count;
    int startSpeed;
    int attackDistance, verticalGap;
    double lossFactor;
    int cooldown;
  };
  void SetKind(const Kind& k);
  // The shared part of an attack: the checks, the energy loss, the state;
  // false when it does not attack.
  bool StrikeAt(int slot, int sound);
  // A strike that leaves the swimmer in a stunned state of its own; the slot, or -1 on a miss.
  int StunAt(int slot, int sound, int stun, int state);
  int m_attackDistance = 35, m_verticalGap = 15, m_attackCooldown = 100;
  double m_lossFactor = 0.2;

 private:
  int Facing() const {
    return m_state == kCreatureSwimRight || m_state == kCreatureAttackRight || m_state == kCreatureTurnRight ? 1 : -1;
  }
  int AnimOfState() const;
  void Animate();
  bool Water(int row, int column) const;
};

class CEel : public CSeaCreature {
 public:
  CEel(CSpriteSet* sprites, int x, int y);
  int Attack(int slot) override;
};

class CJellyfish : public CSeaCreature {
 public:
  CJellyfish(CSpriteSet* sprites, int x, int y);
  int Attack(int slot) override;
};
