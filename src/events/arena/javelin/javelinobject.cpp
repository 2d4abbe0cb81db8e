/*
 * Holds what all arena objects share: stepping in eight directions, projection to the screen,
 * drawing, removal from the table and the depth order. Position and height are the source, and
 * Project derives the screen point from them, so it has to follow a change of position before the
 * next Draw. Competitors are kept inside the arena by Move, while other objects may leave it and
 * must end themselves.
 */
#include "events/arena/javelin/javelinobject.h"

#include <algorithm>
#include <cmath>

#include "display/spriteset.h"
#include "screen/statehash.h"

JavelinWorld::~JavelinWorld() {
  for (CJavelinObject*& o : objects) {
    delete o;
    o = nullptr;
  }
}

namespace {

constexpr double kViewAngle = 0.410152374218;
const double kCosView = std::cos(kViewAngle);
const double kSinView = std::sin(kViewAngle);
constexpr double kDiagonal = 0.7071;

}  // namespace

int ProjectX(int x, int y) { return static_cast<int>(kCosView * (static_cast<double>(x) + y)) + 351; }

// The product is truncated toward zero before the offsets are added: (100, 0) at height 0 gives 39
// + 433 = 472, and (0, 100) gives -39 + 433 = 394. More height moves the point up the screen.
int ProjectY(int x, int y, int height) {
  return static_cast<int>(kSinView * (static_cast<double>(x) - y)) - height + 433;
}

void CJavelinObject::Update(JavelinObjectTable&) { Project(); }

void CJavelinObject::Project() {
  m_screenX = ProjectX(m_x, m_y);
  m_screenY = ProjectY(m_x, m_y, m_height);
}

void CJavelinObject::Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY) {
  if (m_sprites)
    m_sprites->Draw(m_frame, surface, m_screenX - m_hotX - scrollX + originX, m_screenY - m_hotY - scrollY + originY);
}

// The slot is cleared only while it still points to this object, so another object stored there is
// left alone.
void CJavelinObject::EndSelf(JavelinObjectTable& objects) {
  if (m_tableIndex >= 0 && m_tableIndex < kJavelinObjectCount &&
      objects[static_cast<std::size_t>(m_tableIndex)] == this)
    objects[static_cast<std::size_t>(m_tableIndex)] = nullptr;
  delete this;
}

void CJavelinObject::Move(int direction, int step) {
  // Having met the edge on the previous step ends a computer player's flight.
  if (m_bumped) m_fleeing = 0;
  m_bumped = 0;
  // A step of 15 at factor 1 gives a diagonal part of 10.6065, so 100 becomes 111 or 89.
  const int s = step * m_speedFactor;
  const double c = s * kDiagonal;
  // A diagonal coordinate is rounded half up, then truncated toward zero.
  const auto plus = [c](int v) { return static_cast<int>(v + c + 0.5); };
  const auto minus = [c](int v) { return static_cast<int>(v - c + 0.5); };
  const int oldX = m_x, oldY = m_y;
  switch (direction) {
    case 0:
      m_x = minus(m_x);
      m_y = plus(m_y);
      break;
    case 1: m_y += s; break;
    case 2:
      m_x = plus(m_x);
      m_y = plus(m_y);
      break;
    case 3: m_x += s; break;
    case 4:
      m_x = plus(m_x);
      m_y = minus(m_y);
      break;
    case 5: m_y -= s; break;
    case 6:
      m_x = minus(m_x);
      m_y = minus(m_y);
      break;
    case 7: m_x -= s; break;
    default: return;
  }
  // CJavelinPlayer sets index 0 for all four competitors, whatever slot they stand in, so this
  // lets every one of them through to the clamping.
  if (m_tableIndex != 0) return;
  // A competitor stepping out stays at the edge and keeps its other
  // coordinate.
  if (m_x < 0 || m_x > kArenaMaxX) {
    // From (525, 345), a step of 15 in direction 2 ends at (529, 345). Restoring y also keeps the
    // second test from firing.
    m_x = std::clamp(m_x, 0, kArenaMaxX);
    m_y = oldY;
    m_bumped = 4;
  }
  if (m_y < 0 || m_y > kArenaMaxY) {
    m_y = std::clamp(m_y, 0, kArenaMaxY);
    m_x = oldX;
    m_bumped = 4;
  }
}

void CJavelinObject::HashState(CStateHash& hash) const {
  // The screen point is left out because it follows from the position and height.
  for (const int v : {m_tableIndex, m_category, m_pickedKind, m_x, m_y, m_height, m_direction, m_hotX, m_hotY, m_frame,
                      m_visible, m_step, m_animLength, m_state, m_animCounter, m_firstFrame, m_owner})
    hash.AddInt(v);
  for (const std::uint8_t v : {m_fleeing, m_bumped, m_pickedUp, m_pillSelected, m_speedFactor, m_pillTimer})
    hash.AddU8(v);
}

bool CompareJavelinDepth(const CJavelinObject& a, const CJavelinObject& b) {
  const bool lyingA = a.LiesKnockedOut(), lyingB = b.LiesKnockedOut();
  if (lyingA != lyingB) return lyingA;
  // A blast at y 100 sorts as 60, so it is drawn in front of objects with y above 60. Equal
  // positions give false both ways, as a sort needs.
  const int ya = a.m_y - (a.m_category == kCategoryBlast ? 40 : 0);
  const int yb = b.m_y - (b.m_category == kCategoryBlast ? 40 : 0);
  if (ya != yb) return ya > yb;
  return a.m_x < b.m_x;
}
