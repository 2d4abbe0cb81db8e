// CJavelinObject: everything that moves on the Rodudir Avovo arena (the four
// competitors, thrown weapons, the objects the cannon shoots in and bomb
// explosions) is one of these, held in the fixed table of 150 slots that the
// screen runs every frame: Interact of every slot in order, then Update of
// every slot, then the visible ones are drawn farthest first.
//
// The arena is 530 by 350 integer units (x 0..529, y 0..349) seen from an
// isometric angle; heights are in the same units. The eight directions are
// numbered clockwise on the screen from straight up; 8 means none.
//
// Slots 0..3 hold the competitors of player slots 0..3; thrown weapons take
// the first free slot from 4, falling objects from 8; an explosion takes over
// the slot of its bomb. An object that ends empties its own slot and deletes
// itself, during the update or interaction pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "display/spriteset.h"

class CDDDib;
class CJavelinScreen;
class CStateHash;

constexpr int kJavelinObjectCount = 150;
constexpr int kJavelinFirstWeaponSlot = 4;
constexpr int kJavelinFirstFallingSlot = 8;
constexpr int kArenaMaxX = 529;
constexpr int kArenaMaxY = 349;
constexpr int kNoDirection = 8;

enum JavelinCategory : int {
  kCategoryCompetitor = 0,  // competitors and weapons
  kCategoryFalling = 1,
  kCategoryBlast = 2,
  kCategorySmoke = 3,
};

class CJavelinObject;
using JavelinObjectTable = std::array<CJavelinObject*, kJavelinObjectCount>;

// The arena as the event runs it: the object table and what its objects
// are drawn with (by player slot, and the set of the falling objects, their
// shadow and the explosions). The screen owns it; a fresh one is empty.
struct JavelinWorld {
  JavelinWorld() = default;
  // Deletes the objects still in the table, before their pictures go.
  ~JavelinWorld();
  JavelinWorld(const JavelinWorld&) = delete;
  JavelinWorld& operator=(const JavelinWorld&) = delete;

  JavelinObjectTable objects{};
  std::array<std::unique_ptr<CSpriteSet>, 4> bodySprites;
  std::array<std::unique_ptr<CSpriteSet>, 4> weaponSprites;
  std::unique_ptr<CSpriteSet> itemSprites;
};

class CJavelinObject {
 public:
  virtual ~CJavelinObject() = default;
  CJavelinObject(const CJavelinObject&) = delete;
  CJavelinObject& operator=(const CJavelinObject&) = delete;

  // One frame of movement and animation; the base only projects.
  virtual void Update(JavelinObjectTable& objects);
  virtual void Interact(JavelinObjectTable& objects) = 0;
  // (scrollX, scrollY): the view's top left in projected coordinates;
  // (originX, originY): the view's place on the surface.
  virtual void Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY);
  // A competitor lying knocked out; drawn behind everything else.
  virtual bool LiesKnockedOut() const { return false; }
  // The simulation state, field by field.
  virtual void HashState(CStateHash& hash) const;

  // One step in a direction 0..7 (8 does nothing), the step times the speed
  // factor long; an object in table slot 0 (a competitor) is kept on the
  // arena, and a clamped step sets m_bumped to 4.
  void Move(int direction, int step);
  // m_screenX and m_screenY from the position and height.
  void Project();
  // Empties the object's table slot and deletes it: nothing of the object
  // may be used afterwards.
  void EndSelf(JavelinObjectTable& objects);

  CJavelinScreen* m_screen = nullptr;
  int m_tableIndex = 0;
  int m_category = kCategoryCompetitor;
  int m_pickedKind = 0;
  int m_x = 0, m_y = 0, m_height = 0;
  int m_direction = 0;
  int m_screenX = 0, m_screenY = 0;
  int m_hotX = 0, m_hotY = 0;
  int m_frame = 0;
  int m_visible = 0;
  CSpriteSet* m_sprites = nullptr;  // not owned
  int m_step = 0;
  int m_animLength = 0;
  int m_state = 0;
  int m_animCounter = 0;
  int m_firstFrame = 0;
  int m_owner = 0;  // player slot (competitors, weapons) or kind (falling objects, explosions)
  std::uint8_t m_fleeing = 0;
  std::uint8_t m_bumped = 0;
  std::uint8_t m_pickedUp = 0;
  std::uint8_t m_pillSelected = 0;
  std::uint8_t m_speedFactor = 1;
  std::uint8_t m_pillTimer = 0;

 protected:
  CJavelinObject() = default;
  CJavelinObject(CJavelinScreen* screen, int tableSlot, int owner, int x, int y)
      : m_screen(screen), m_tableIndex(tableSlot), m_x(x), m_y(y), m_owner(owner) {}
};

// The projection: x trunc(cos a * (x + y)) + 351, y trunc(sin a * (x - y))
// - height + 433, with a = 0.410152374218.
int ProjectX(int x, int y);
int ProjectY(int x, int y, int height);

// The depth order of drawing: true when a is drawn before (behind) b.
// Competitors lying knocked out first; then the larger y (less 40 for a
// blast), then the smaller x.
bool CompareJavelinDepth(const CJavelinObject& a, const CJavelinObject& b);

// A direction turned clockwise by count steps (0..7).
inline int TurnDirection(int direction, int count) { return ((direction + count) % 8 + 8) % 8; }
