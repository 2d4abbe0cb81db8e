// CSkatingObject: everything that moves on the ice of Figure Skating, the
// skaters and the weapons they throw. The rink is 0..525 by 0..345 units
// with quarter-circle corners of radius 80; directions 0..7 run clockwise
// on the screen from straight up (8 none). Objects live in one table of 150
// entries: the skaters of seats 0..3 in entries 0..3, weapons from entry 4
// on, each weapon emptying its own entry when it ends.
#pragma once

#include <array>
#include <cstdint>

class CDDDib;
class CSkatingObject;
class CSkatingScreen;
class CSpriteSet;
class CStateHash;

inline constexpr int kSkatingObjectCount = 150;
inline constexpr int kFirstWeaponEntry = 4;
inline constexpr int kSkaterCount = 4;
inline constexpr int kRinkMaxX = 525;
inline constexpr int kRinkMaxY = 345;
inline constexpr int kCornerRadius = 80;
inline constexpr int kSkatingNoDirection = 8;

// What the last Move left behind.
inline constexpr std::uint8_t kWallNone = 0;
inline constexpr std::uint8_t kWallSide = 4;
inline constexpr std::uint8_t kWallCorner = 8;

using SkatingObjectList = std::array<CSkatingObject*, kSkatingObjectCount>;

// The event's world: the object table, which owns what it holds.
struct SkatingWorld {
  SkatingWorld() = default;
  ~SkatingWorld() { Clear(); }
  SkatingWorld(const SkatingWorld&) = delete;
  SkatingWorld& operator=(const SkatingWorld&) = delete;
  // Frees every object.
  void Clear();

  SkatingObjectList objects{};
};

class CSkatingObject {
 public:
  CSkatingObject() = default;
  virtual ~CSkatingObject() = default;
  CSkatingObject(const CSkatingObject&) = delete;
  CSkatingObject& operator=(const CSkatingObject&) = delete;

  // distance x speed multiplier in the direction; unless the object flies
  // free (list index not 0) it is then kept on the rink and the wall flag
  // says whether a side (4) or a corner (8) stopped it.
  virtual void Move(int direction, int distance);
  // The base only projects.
  virtual void Update(SkatingObjectList& list);
  virtual void Interact(SkatingObjectList& list) = 0;
  virtual void Draw(CDDDib* surface, int viewX, int viewY, int offsetX, int offsetY);
  // The object's simulation state, field by field.
  virtual void HashState(CStateHash& hash) const;

  // Screen x and y from x, y and height.
  void Project();

  CSkatingScreen* m_screen = nullptr;  // not owned
  int m_listIndex = 0;                 // 0 for a skater; a weapon's own entry
  int m_x = 0;
  int m_y = 0;
  int m_height = 0;
  int m_facing = 0;
  int m_screenX = 0;
  int m_screenY = 0;
  int m_hotX = 0;
  int m_hotY = 0;
  int m_frame = 0;
  int m_visible = 0;
  CSpriteSet* m_sprites = nullptr;  // not owned
  int m_speed = 0;
  int m_trick = 0;
  int m_attackPresses = 0;
  int m_aimLock = 0;
  int m_selectedAction = 0;
  int m_frameCount = 0;
  int m_state = 0;
  int m_step = 0;
  // Counts the pictures of the stun stars and the low-energy hint; only
  // drawing reads and changes it, so it differs between machines.
  int m_starCounter = 0;
  int m_spaceshipDescending = 0;
  int m_knockState = 0;
  int m_holdCounter = 0;
  int m_leadInCounter = 0;
  int m_startOffPhase = 0;
  int m_hopOriginX = 0;
  int m_hopOriginY = 0;
  int m_pushCounter = 0;
  int m_collisionMemory = 0;
  int m_seat = 0;
  int m_maxEnergy = 0;
  int m_energyTick = 0;
  std::uint8_t m_wallFlag = kWallNone;
  int m_lastHeading = 0;
  std::uint8_t m_pillSelected = 0;
  std::uint8_t m_speedMultiplier = 1;
  std::uint8_t m_pillTimer = 0;
};

// The draw order of two list entries for a sort of the visible objects:
// negative when a comes first. Skaters lying flat come first, then the
// greater y, then at equal y the smaller x.
int CompareSkatingDepth(const SkatingObjectList& list, int a, int b);
