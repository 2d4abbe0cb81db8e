// The computer's skating: wandering between random target points with a
// trick at each, throwing at an opponent in the line of travel, attacking
// opponents in reach that still have energy, and the reactions to walls and
// to other skaters in the way. It acts through its seat's action 1 byte.
#include <algorithm>

#include "base/random.h"
#include "events/arena/skating/skatingplayer.h"
#include "events/arena/skating/skatingscreen.h"
#include "input/controls.h"
#include "screen/players.h"

namespace {

constexpr int kRinkMiddleX = 262, kRinkMiddleY = 172;
constexpr int kProbeStep = 20, kProbeFarthest = 480;
constexpr int kProbeReach = 40, kTooClose = 70;
constexpr std::uint8_t kHeld = 128;

int Distance(int a, int b) { return a < b ? b - a : a - b; }
int Squared(int dx, int dy) { return dx * dx + dy * dy; }

}  // namespace

int CSkater::ComputerSteer(SkatingObjectList& list) {
  if (Squared(m_x - m_targetX, m_y - m_targetY) < 4 * m_speed * m_speed) {
    m_aimLock = 0;
    StartTrick(list);
    return kSkatingNoDirection;
  }
  std::uint8_t& fire = gInputs[m_seat][kInputAction1];
  fire = 0;

  if (m_aimLock == 0 && gPlayers[m_seat].weapons > 0) {
    for (int d = kProbeStep; d <= kProbeFarthest; d += kProbeStep) {
      const int x = m_x, y = m_y;
      const std::uint8_t wall = m_wallFlag;
      CSkatingObject::Move(m_facing, d);
      const int px = m_x, py = m_y;
      const bool reachedWall = m_wallFlag != kWallNone;
      m_x = x, m_y = y, m_wallFlag = wall;
      if (reachedWall) break;
      for (int j = 0; j < kSkaterCount; ++j) {
        const CSkater* o = j == m_seat ? nullptr : SkaterOfSeat(list, j);
        if (!o) continue;
        const bool onLine = Distance(px, o->m_x) <= kProbeReach && Distance(py, o->m_y) <= kProbeReach;
        const bool close = Distance(m_x, o->m_x) <= kTooClose && Distance(m_y, o->m_y) <= kTooClose;
        if (onLine && !close && RandomFloat() < 0.3) {
          m_aimLock = j + 1;
          fire = kHeld;
          m_selectedAction = kSelectWeapon;
          return kSkatingNoDirection;
        }
      }
    }
  }

  const int victim = FindInReach(list);
  if (victim >= 0) {
    if (gPlayers[victim].energy > m_maxEnergy / 4 && RandomFloat() < 0.5) {
      fire = kHeld;
      m_selectedAction = RandomFloat() > 0.5 ? kSelectSecondAttack : kSelectAttack;
      return kSkatingNoDirection;
    }
  }

  const int dx = m_targetX - m_x, dy = m_targetY - m_y;
  const int ax = Distance(dx, 0), ay = Distance(dy, 0);
  int heading;
  if (2 * ay < ax)
    heading = dx > 0 ? 3 : 7;
  else if (2 * ax < ay)
    heading = dy > 0 ? 1 : 5;
  else
    heading = dx > 0 ? (dy > 0 ? 2 : 4) : (dy > 0 ? 0 : 6);
  // An opponent in reach that is left alone is skated round.
  if (victim >= 0) heading = (heading + 2) % 8;
  return heading;
}

void CSkater::WallReaction(int greatestMomentum) {
  if (m_wallFlag == kWallCorner) {
    m_targetX = kRinkMiddleX;
    m_targetY = kRinkMiddleY;
  } else if (m_wallFlag == kWallSide) {
    if (m_x == 0 || m_x == kRinkMaxX) {
      m_targetX = kRinkMiddleX;
      m_targetY = m_y;
    } else if (m_y == 0 || m_y == kRinkMaxY) {
      m_targetX = m_x;
      m_targetY = kRinkMiddleY;
    }
  }
  m_wallFlag = kWallNone;
  if (greatestMomentum == m_speed) {
    BodyFall(0, true);
  } else {
    m_momentum.fill(0);
    AddToRecord(gPlayers[m_seat].energy, kEnergyRange, -5);
    m_state = kSkaterGliding;
    m_step = 0;
    StartAction(7, false);
  }
}

void CSkater::Escape(int oldX, int oldY, const CSkater& partner, SkatingObjectList& list) {
  const int before = Squared(oldX - partner.m_x, oldY - partner.m_y);
  int noted = -1;
  for (int j = 0; j < 8; ++j) {
    m_x = oldX;
    m_y = oldY;
    CSkatingObject::Move(j, m_speed);
    int& momentum = m_momentum[static_cast<std::size_t>(j)];
    if (Squared(m_x - partner.m_x, m_y - partner.m_y) > before && FindCollision(j, list) < 0) {
      ++momentum;
      noted = j;
    } else {
      momentum = 0;
    }
  }
  m_x = oldX;
  m_y = oldY;
  // Its own place becomes the target, so the next steer does a trick and
  // picks a new one.
  m_targetX = oldX;
  m_targetY = oldY;
  if (noted >= 0) CSkatingObject::Move(noted, m_speed);
}
