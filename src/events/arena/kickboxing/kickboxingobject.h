// The platform of Zuzezuda Duvedarove and the base of everything on it.
// World positions are floats: x and y on a platform of 10 by 10 tiles of
// 37.855 units, z the height (0 the floor, 100 a raised pillar's top, -165
// the floor beyond the edge, where an object is out). The view is an
// isometric projection: larger x and smaller y come nearer the viewer.
// Directions 0..7 run +x, +x+y, +y, -x+y, -x, -x-y, -y, +x-y; on the
// screen 1 is right, 3 up, 5 left, 7 down.
#pragma once

#include <array>
#include <cstdint>

#include "media/soundsystem.h"

class CKickboxingScreen;
class CSpriteSet;
class CStateHash;

constexpr float kKickboxingTile = 37.855f;
constexpr float kKickboxingPlatform = 378.55f;
constexpr float kKickboxingTileHalf = 18.927f;
// 1 / 37.855 in double precision: the tile of a position.
constexpr double kKickboxingPerTile = 0.026416589618280282;
constexpr float kKickboxingOut = -165.0f;
constexpr float kKickboxingPillarTop = 100.0f;
constexpr float kKickboxingDiagonal = 0.7071f;

// Object kinds.
enum : int {
  kKindPillar = 1,
  kKindFighter = 2,
  kKindWeapon = 4,
  kKindDustPuff = 8,
  kKindSkidDust = 16,
};

// The move of a direction: ±axis along x or y for 0, 2, 4, 6, ±diagonal on
// both for 1, 3, 5, 7; nothing for 8.
struct KickboxingStep {
  float dx, dy;
};
KickboxingStep KickboxingStepOf(int direction, float axis = 1.0f, float diagonal = kKickboxingDiagonal);

int KickboxingScreenX(float x, float y);
int KickboxingScreenY(float x, float y, float z);

// What another object's blow or throw does to this one, taken over at its
// next update.
struct KickboxingHit {
  float x = 0, y = 0, z = 0;
  std::uint8_t facing = 0;
  std::int8_t state = -1;  // -1: none
  std::uint8_t step = 0;
  std::uint8_t knockDir = 0;
  std::uint8_t knockSpeed = 0;
};

class CKickboxingObject {
 public:
  CKickboxingObject(CKickboxingScreen* screen, int slot);
  // An object of one kind drawn from a sprite set about a fixed hot spot.
  CKickboxingObject(CKickboxingScreen* screen, int slot, int kind, CSpriteSet* sprites, int hotX, int hotY);
  // Empties the owner's table entry.
  virtual ~CKickboxingObject();
  CKickboxingObject(const CKickboxingObject&) = delete;
  CKickboxingObject& operator=(const CKickboxingObject&) = delete;

  // The base: the screen position from the projection.
  virtual void Update();
  // (originX, originY): the view origin in screen coordinates.
  virtual void Draw(int originX, int originY);
  // The simulation state, field by field.
  virtual void HashState(CStateHash& hash) const;

  void ComputeScreenPosition();

  float m_x = 0, m_y = 0, m_z = 0;
  std::uint8_t m_facing = 0;
  std::int8_t m_state = 0;
  std::uint8_t m_step = 0;
  std::uint8_t m_knockDir = 0;
  std::uint8_t m_knockSpeed = 0;
  KickboxingHit m_hit;
  int m_slot = -1;
  int m_lastAttacker = -1;
  int m_screenX = 0, m_screenY = 0;
  int m_hotX = 0, m_hotY = 0;
  float m_energy = 0;
  float m_radius = 0;
  CSpriteSet* m_sprites = nullptr;  // not owned
  CKickboxingScreen* m_screen = nullptr;
  int m_frame = 0;
  int m_kind = 0;
  int m_points = 0;
  std::uint8_t m_speedFactor = 1;
  std::uint8_t m_boostFrames = 0;
  std::array<CSoundSlot, 5> m_knockoutVoices;
  CSoundSlot m_fallVoice;
};

// Pillar states.
enum : int {
  kPillarRaised = 0,
  kPillarRising = 1,
  kPillarSinking = 2,
  kPillarDown = 3,
};

// One tile of the platform, index row × 10 + column, rising out of the floor
// and sinking again when the scheduler says so.
class CPillar : public CKickboxingObject {
 public:
  // Draws its picture from the shared generator.
  CPillar(CKickboxingScreen* screen, int index);
  void Update() override;
  void Draw(int originX, int originY) override;

  int Row() const { return m_slot / 10; }
  int Column() const { return m_slot % 10; }
};

// The tile's rank in the back-to-front drawing order of the pillars, and the
// tile of each rank.
int KickboxingPillarRank(int tile);
int KickboxingPillarAt(int rank);
