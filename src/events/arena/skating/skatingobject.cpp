/*
 * Keeps an object's place on the ice in whole rink units and turns it into a screen position. Move
 * changes x and y and, for list index 0, holds the result inside the sides and corner arcs.
 * Project must run after a move, because Draw uses the stored screen position; the base Update
 * does just that. HashState and CompareSkatingDepth read the same fields, for comparing the state
 * and for sorting objects before they are drawn.
 */
#include "events/arena/skating/skatingobject.h"

#include <cmath>

#include "display/spriteset.h"
#include "screen/statehash.h"

namespace {

// Cosine of 45 degrees to four digits, so a diagonal move covers about the same length as a
// straight one.
constexpr double kDiagonal = 0.7071;
// cos and sin of the projection angle 0.410152374218, written out so that
// every machine projects with the same bits whatever its maths library.
constexpr double kCosTheta = 0x1.d588e5e7e7b85p-1;
constexpr double kSinTheta = 0x1.9851ad095df4ap-2;
// Where rink position 0, 0 at height 0 lands on the screen.
constexpr int kScreenX0 = 345, kScreenY0 = 430;

struct Corner {
  int cx, cy;
  int away[3];  // the facings that lead away from the corner
};
// clang-format off
constexpr Corner kCorners[4] = {
    {kCornerRadius, kCornerRadius, {1, 2, 3}},
    {kRinkMaxX - kCornerRadius, kCornerRadius, {7, 0, 1}},
    {kCornerRadius, kRinkMaxY - kCornerRadius, {3, 4, 5}},
    {kRinkMaxX - kCornerRadius, kRinkMaxY - kCornerRadius, {5, 6, 7}},
};
// clang-format on

bool InCornerSquare(const Corner& c, int x, int y) {
  // The centre itself tells which side the corner is on: 80 means the low side, 445 or 265 the
  // high one. A point level with the centre is outside the square.
  const bool sideX = c.cx == kCornerRadius ? x < c.cx : x > c.cx;
  const bool sideY = c.cy == kCornerRadius ? y < c.cy : y > c.cy;
  return sideX && sideY;
}

// An offset scaled towards the centre: its magnitude times f, rounded.
int Scaled(int offset, double f) {
  // Rounding the magnitude treats both signs alike: -60 times 0.9428 gives 57, then -57.
  const int magnitude = static_cast<int>((offset < 0 ? -offset : offset) * f + 0.5);
  return offset < 0 ? -magnitude : magnitude;
}

}  // namespace

void SkatingWorld::Clear() {
  for (CSkatingObject*& o : objects) {
    delete o;
    o = nullptr;
  }
}

void CSkatingObject::Move(int direction, int distance) {
  const int oldX = m_x, oldY = m_y;
  m_wallFlag = kWallNone;
  const int d = distance * m_speedMultiplier;
  const double dd = d * kDiagonal;
  // Adds one half and truncates: from 100 a step of 7.071 gives 107, and one of -7.071 gives 93.
  const auto diagonal = [](int from, double by) { return static_cast<int>(from + by + 0.5); };
  switch (direction) {
    case 0: m_x = diagonal(oldX, -dd), m_y = diagonal(oldY, dd); break;
    case 1: m_y = oldY + d; break;
    case 2: m_x = diagonal(oldX, dd), m_y = diagonal(oldY, dd); break;
    case 3: m_x = oldX + d; break;
    case 4: m_x = diagonal(oldX, dd), m_y = diagonal(oldY, -dd); break;
    case 5: m_y = oldY - d; break;
    case 6: m_x = diagonal(oldX, -dd), m_y = diagonal(oldY, -dd); break;
    case 7: m_x = oldX - d; break;
    default: break;
  }
  // Objects with another index may leave the rink and keep kWallNone.
  if (m_listIndex != 0) return;

  // A move into a side is cancelled along the side too.
  if (m_x < 0) m_x = 0, m_y = oldY, m_wallFlag = kWallSide;
  if (m_x > kRinkMaxX) m_x = kRinkMaxX, m_y = oldY, m_wallFlag = kWallSide;
  if (m_y < 0) m_y = 0, m_x = oldX, m_wallFlag = kWallSide;
  if (m_y > kRinkMaxY) m_y = kRinkMaxY, m_x = oldX, m_wallFlag = kWallSide;

  // The corners come after the sides, since they work on the position already brought back to
  // 0..525 by 0..345.
  for (const Corner& c : kCorners) {
    if (!InCornerSquare(c, m_x, m_y)) continue;
    const int dx = m_x - c.cx, dy = m_y - c.cy;
    const int squared = dx * dx + dy * dy;
    if (squared != 0) {
      // f is the radius over the distance from the centre, below 1 just outside the arc. At 20, 20
      // the offsets are -60, f is 0.9428 and the point moves to 23, 23.
      const double f = std::sqrt(double(kCornerRadius * kCornerRadius) / squared);
      if (f < 1) {
        m_x = c.cx + Scaled(dx, f);
        m_y = c.cy + Scaled(dy, f);
      }
    }
    // Judged by the facing, not by the direction moved, and it replaces a side flag.
    if (m_facing != c.away[0] && m_facing != c.away[1] && m_facing != c.away[2]) m_wallFlag = kWallCorner;
  }
}

void CSkatingObject::Project() {
  // Greater x + y goes right, greater y goes up: 80, 80 at height 0 projects to 491, 430.
  m_screenX = static_cast<int>(kCosTheta * (m_x + m_y)) + kScreenX0;
  m_screenY = static_cast<int>(kSinTheta * (m_x - m_y)) - m_height + kScreenY0;
}

void CSkatingObject::Update(SkatingObjectList&) { Project(); }

void CSkatingObject::Draw(CDDDib* surface, int viewX, int viewY, int offsetX, int offsetY) {
  if (m_sprites)
    m_sprites->Draw(m_frame, surface, m_screenX - m_hotX - viewX + offsetX, m_screenY - m_hotY - viewY + offsetY);
}

// m_starCounter is left out because drawing advances it.
void CSkatingObject::HashState(CStateHash& hash) const {
  for (const int v : {m_listIndex,
                      m_x,
                      m_y,
                      m_height,
                      m_facing,
                      m_screenX,
                      m_screenY,
                      m_hotX,
                      m_hotY,
                      m_frame,
                      m_visible,
                      m_speed,
                      m_trick,
                      m_attackPresses,
                      m_aimLock,
                      m_selectedAction,
                      m_frameCount,
                      m_state,
                      m_step,
                      m_spaceshipDescending,
                      m_knockState,
                      m_holdCounter,
                      m_leadInCounter,
                      m_startOffPhase,
                      m_hopOriginX,
                      m_hopOriginY,
                      m_pushCounter,
                      m_collisionMemory,
                      m_seat,
                      m_maxEnergy,
                      m_energyTick,
                      m_lastHeading})
    hash.AddInt(v);
  for (const std::uint8_t v : {m_wallFlag, m_pillSelected, m_speedMultiplier, m_pillTimer}) hash.AddU8(v);
}

int CompareSkatingDepth(const SkatingObjectList& list, int a, int b) {
  const CSkatingObject* p = list[static_cast<std::size_t>(a)];
  const CSkatingObject* q = list[static_cast<std::size_t>(b)];
  // Empty entries sort behind every object, and two empty ones count as equal.
  if (!p || !q) return (p ? 0 : 1) - (q ? 0 : 1);
  const bool flatP = p->m_knockState == 1, flatQ = q->m_knockState == 1;
  if (flatP != flatQ) return flatP ? -1 : 1;
  if (p->m_y != q->m_y) return p->m_y > q->m_y ? -1 : 1;
  if (p->m_x != q->m_x) return p->m_x < q->m_x ? -1 : 1;
  return 0;
}
