// The computer's steering of a fighter whose seat no person takes: it picks
// an opponent to chase or a point to wander to, throws now and then at a
// walking opponent straight ahead, and punches when its walk runs into an
// opponent within reach. Every choice comes from the shared generator, so
// all machines of a network game steer alike.
#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "events/arena/kickboxing/kickboxingfighter.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "input/controls.h"
#include "screen/players.h"

namespace {

constexpr float kWanderSpan = 340.0f;
constexpr float kWanderMargin = 10.0f;
constexpr double kThrowChance = 0.02;
constexpr float kArrivedSquared = 400.0f;
constexpr float kBlowHeight = 30.0f;

}  // namespace

KickboxingControls CKickboxingFighter::ComputerDecision() {
  KickboxingControls c;
  if (!m_screen) return c;
  const PlayerRecord& record = gPlayers[m_player];

  // Heading -1 asks for a new goal. The wander point is drawn before the branch because the chase
  // path falls back on it; each coordinate lies between 10 and 350.
  if (m_aiHeading == -1) {
    m_wanderX = static_cast<float>(RandomFloat() * kWanderSpan + kWanderMargin);
    m_wanderY = static_cast<float>(RandomFloat() * kWanderSpan + kWanderMargin);
    // This class writes the record's energy back only on destruction, so it still holds the
    // starting value: a fighter that began with 80 wanders below 20. A negative target forces a
    // wander too.
    if (m_energy < static_cast<float>(record.energy / 4) || m_aiTarget < 0) {
      m_chaseX = m_wanderX;
      m_chaseY = m_wanderY;
      m_aiTarget = -1;
    } else {
      int t = RandomRaw() % 4;
      const int s = RandomRaw() % 4;
      // A shift can land on an unfit seat again, even the fighter's own when s is 0; the test
      // after the lookup turns an own or knocked-down pick into a wander.
      if (t == m_player) t = (m_player + s) % 4;
      if (const CKickboxingFighter* f = m_screen->Fighter(t); f && f->m_energy <= 0.0f) t = (t + s) % 4;
      if (const CKickboxingFighter* f = m_screen->Fighter(t); f && f->m_z < 0.0f) t = (t + 1) % 4;
      m_aiTarget = t;
      const CKickboxingFighter* target = m_screen->Fighter(t);
      if (target) {
        m_chaseX = target->m_x;
        m_chaseY = target->m_y;
      }
      if (!target || target->KnockedDown() || t == m_player) {
        m_chaseX = m_wanderX;
        m_chaseY = m_wanderY;
        m_aiTarget = -1;
      }
    }
    m_aiHeading = DirectionTo(m_chaseX, m_chaseY);
    c.direction = m_aiHeading;
    return c;
  }

  if (m_aiTarget >= 0) {
    if (const CKickboxingFighter* target = m_screen->Fighter(m_aiTarget)) {
      m_chaseX = target->m_x;
      m_chaseY = target->m_y;
    }
  }
  c.direction = DirectionTo(m_chaseX, m_chaseY);

  for (int seat = 0; seat < kPlayerCount; ++seat) {
    const CKickboxingFighter* other = m_screen->Fighter(seat);
    if (seat == m_player || !other || other->m_state != kFighterWalking) continue;
    // The direction test comes first, so a number is drawn only for an opponent straight ahead.
    // Swapping the two would change the number of draws and so the choices after it.
    if (DirectionTo(other->m_x, other->m_y) == c.direction && RandomFloat() < kThrowChance) {
      m_fireMode = kFireWeapon;
      c.fire = kInputHeldBit;
      break;
    }
    m_fireMode = kFireAttack;
    c.fire = 0;
  }

  if (m_aiTarget < 0) {
    const int noted = m_facingNoted;
    m_facingNoted = m_facing;
    const int apart = std::abs(c.direction - static_cast<int>(m_facing));
    // Damps flicker between neighbouring headings: facing 1, noted 0 and wanted 0 stays at 1 for
    // one more decision. A gap of 7 is the neighbour pair 0 and 7.
    if (c.direction != m_facing && c.direction == noted && (apart == 1 || apart == 7)) c.direction = m_facing;
    const float dx = m_chaseX - m_x, dy = m_chaseY - m_y;
    if (dx * dx + dy * dy < kArrivedSquared) {
      // Within 20 units counts as arrived. Heading -1 makes the next call choose again, and target
      // 0 instead of -1 lets that choice be an opponent.
      m_aiHeading = -1;
      c.direction = kNoDirection;
      m_aiTarget = 0;
      m_wanderX = -1.0f;
      m_wanderY = -1.0f;
    }
    if (m_aiTarget < 0) return c;
  }

  if (const CKickboxingFighter* target = m_screen->Fighter(m_aiTarget); target && target->KnockedDown()) {
    m_aiHeading = -1;
    m_aiTarget = 0;
    c.direction = kNoDirection;
  }
  return c;
}

void CKickboxingFighter::ComputerBlocked(int h) {
  if (m_screen && h >= CKickboxingScreen::kFirstFighter) {
    const int seat = h - CKickboxingScreen::kFirstFighter;
    const CKickboxingFighter* other = m_screen->Fighter(seat);
    // The limit of 30 is tighter than the 50 FindInReach allows. Fire only starts the attack; Blow
    // searches again when it lands.
    if (other && FindInReach() == seat && std::fabs(other->m_z - m_z) < kBlowHeight) {
      Fire();
      if (other->KnockedDown()) {
        m_aiHeading = -1;
        m_aiTarget = -1;
      }
      return;
    }
  }
  m_aiHeading = -1;
  m_aiTarget = 0;
}
