/*
 * Steers, fights and draws the sea creatures in two halves that depend on each other. Update picks
 * a swimmer, attacks or moves, but only in a swimming state; a turn or an attack is played out by
 * Draw, whose Animate steps the frames and returns the creature to swimming, so without Draw it
 * would stay stuck. Both halves reach the course, the swimmers and the views through m_screen,
 * which must be set after construction. The kinds differ in the values given to SetKind, in their
 * hit boxes and in Attack, which rests on StrikeAt for all of them.
 */
#include "events/race/swim/swimcreature.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/random.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimmer.h"
#include "events/race/swim/swimscreen.h"
#include "events/race/swim/swimsprites.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/statehash.h"

// Frame 1 gives the size used for every frame. The shark values set here are replaced when a
// derived constructor calls SetKind again.
CSeaCreature::CSeaCreature(CSpriteSet* sprites, int x, int y) : m_x(x), m_y(y), m_sprites(sprites) {
  const SpriteSize size = FrameSize(sprites, 1);
  m_width = size.width;
  m_height = size.height;
  m_halfWidth = m_width / 2;
  m_halfHeight = m_height / 2;
  m_distance.fill(kCreatureFar);
  SetKind(Kind{kCreatureShark, {1, 61, 41, 101, 31, 91}, {30, 30, 20, 20, 10, 10}, -6, 35, 15, 0.2, 100});
  m_hitBox = {20, 40, 220, 105};
}

// Also puts the creature at the start of its swim to the left, so startSpeed has to be negative to
// agree with that state.
void CSeaCreature::SetKind(const Kind& k) {
  m_kind = k.kind;
  m_first = k.first;
  m_count = k.count;
  m_vx = k.startSpeed;
  m_vy = 0;
  m_attackDistance = k.attackDistance;
  m_verticalGap = k.verticalGap;
  m_lossFactor = k.lossFactor;
  m_attackCooldown = k.cooldown;
  m_state = kCreatureSwimLeft;
  m_frame = m_first[kAnimSwimLeft];
  m_bobStep = 2;
  m_bobCounter = 0;
  m_cooldown = 0;
  m_starFrame = 0;
}

CEel::CEel(CSpriteSet* sprites, int x, int y) : CSeaCreature(sprites, x, y) {
  SetKind(Kind{kCreatureEel, {1, 61, 41, 101, 21, 81}, {20, 20, 20, 20, 20, 20}, -4, 50, 10, 0.14, 100});
  // Left and right are equal on purpose of the mouth position: Update then measures from near the
  // middle of the body. WeaponBox sees the zero width and substitutes a wider box.
  m_hitBox = {m_halfWidth, 35, m_halfWidth, 65};
}

CJellyfish::CJellyfish(CSpriteSet* sprites, int x, int y) : CSeaCreature(sprites, x, y) {
  SetKind(Kind{kCreatureJellyfish, {61, 1, 101, 41, 81, 21}, {20, 20, 20, 20, 20, 20}, -2, 30, 30, 0.1, 50});
  m_hitBox = {m_halfWidth, 0, m_halfWidth, 40};
}

// A box without width would let no weapon hit, so it becomes the picture less 10 on either side;
// top and bottom are kept.
CreatureHitBox CSeaCreature::WeaponBox() const {
  CreatureHitBox b = m_hitBox;
  if (b.right <= b.left) {
    b.left = 10;
    b.right = m_width - 10;
  }
  return b;
}

bool CSeaCreature::Water(int row, int column) const { return m_screen->World().course.IsWater(row, column); }

// Maps the state, which can be negative, to an index into m_first and m_count.
int CSeaCreature::AnimOfState() const {
  switch (m_state) {
    case kCreatureSwimRight: return kAnimSwimRight;
    case kCreatureSwimLeft: return kAnimSwimLeft;
    case kCreatureTurnLeft: return kAnimTurnLeft;
    case kCreatureTurnRight: return kAnimTurnRight;
    case kCreatureAttackRight: return kAnimAttackRight;
    default: return kAnimAttackLeft;
  }
}

int CSeaCreature::FindOpenWater() {
  // Division truncates towards zero, so an edge at -50 still falls into cell 0, not -1.
  const int c = m_x / 100, r = m_y / 100;
  const int cL = (m_x - m_halfWidth) / 100, cR = (m_x + m_halfWidth) / 100;
  const int rT = (m_y - m_halfHeight) / 100, rB = (m_y + m_halfHeight) / 100;
  const auto scanRows = [&](int side) { return m_screen->World().course.OpeningAlongColumn(c, side, rT, rB); };
  const auto scanRow = [&] {
    for (int col = cL; col >= 0; --col)
      if (Water(r, col)) return 2;
    for (int col = cR; col < gCourseSize; ++col)
      if (Water(r, col)) return 0;
    return -1;
  };
  // Each test needs a blocked edge in the direction of travel and then a lucky draw; if either
  // fails, or the scan finds nothing, the next test gets its turn. Sideways movement is looked at
  // before vertical.
  if (m_vx > 0 && !Water(r, cR)) {
    if (RandomFloat() < 0.5) {
      const int d = scanRows(c - 1);
      if (d >= 0) return d;
    }
  }
  if (m_vx < 0 && !Water(r, cL)) {
    if (RandomFloat() < 0.5) {
      const int d = scanRows(c + 1);
      if (d >= 0) return d;
    }
  }
  if (m_vy > 0 && !Water(rB + 1, c)) {
    if (RandomFloat() < 0.3) {
      const int d = scanRow();
      if (d >= 0) return d;
    }
  }
  if (m_vy < 0 && !Water(rT - 1, c)) {
    if (RandomFloat() < 0.3) {
      const int d = scanRow();
      if (d >= 0) return d;
    }
  }
  return -1;
}

void CSeaCreature::Update() {
  // Runs before the state check, so the cooldown also falls during turns and attacks.
  if (m_cooldown > 0) --m_cooldown;
  if (m_state != kCreatureSwimRight && m_state != kCreatureSwimLeft) return;
  const int facing = Facing();
  int wish = facing;
  // The drift at the start of the frame is remembered, because m_vy may be changed or cleared
  // before it is used again.
  int vsign = Sign(m_vy);

  m_target = -1;
  m_targetDistance = kCreatureFar;
  for (int k = 0; k < 4; ++k) {
    m_distance[static_cast<std::size_t>(k)] = kCreatureFar;
    const CSwimmer* s = m_screen->m_swimmers[static_cast<std::size_t>(k)].get();
    // During the cooldown all distances stay at kCreatureFar, so no swimmer is chased; one who is
    // breathing is ignored as well.
    if (!s || m_cooldown > 0 || s->m_state == kSwimBreathing) continue;
    // The hit box is in picture coordinates; subtracting half the width makes it relative to m_x.
    // A shark facing left has its mouth at m_x - m_halfWidth + 30.
    const int mouth = facing < 0 ? m_x + (m_hitBox.left - m_halfWidth + 10) : m_x + (m_hitBox.right - m_halfWidth - 10);
    const double dx = mouth - s->OldX(), dy = m_y - s->OldY();
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (d < 300) {
      m_distance[static_cast<std::size_t>(k)] = d;
      if (d < m_targetDistance) {
        m_target = k;
        m_targetDistance = d;
      }
    }
  }
  int candidates = 0;
  for (const int d : m_distance) candidates += d < 10000;
  const int kindIndex = m_kind - 1;
  // Moves on to the next nearest swimmer when this one is refused, for instance because two
  // creatures of the same kind already chase it. A refused swimmer's distance is set to far, which
  // also keeps StrikeAt from hitting it.
  for (int i = 0; i < candidates && m_target >= 0; ++i) {
    const CSwimmer* t = m_screen->m_swimmers[static_cast<std::size_t>(m_target)].get();
    const int all = t->m_targetedBy[0] + t->m_targetedBy[1] + t->m_targetedBy[2];
    if (RandomFloat() > all / 5 && t->m_targetedBy[static_cast<std::size_t>(kindIndex)] < 2) break;
    m_distance[static_cast<std::size_t>(m_target)] = kCreatureFar;
    m_target = -1;
    m_targetDistance = kCreatureFar;
    for (int k = 0; k < 4; ++k) {
      const int d = m_distance[static_cast<std::size_t>(k)];
      if (d < 10000 && std::abs(d) < m_targetDistance) {
        m_target = k;
        m_targetDistance = std::abs(d);
      }
    }
  }

  if (m_target >= 0) {
    CSwimmer* t = m_screen->m_swimmers[static_cast<std::size_t>(m_target)].get();
    ++t->m_targetedBy[static_cast<std::size_t>(kindIndex)];
    m_vy += m_y < t->OldY() ? 1 : -1;
    const int aim = facing < 0 ? m_x + (m_hitBox.left - m_halfWidth + 30) : m_x + (m_hitBox.right - m_halfWidth - 30);
    const int d = t->OldX() - aim;
    // Within one step of the aim point it stops instead of overshooting.
    if (std::abs(d) <= std::abs(m_vx)) m_vx = 0;
    // A swimmer between 100 and 300 units behind makes it turn round; one closer behind does not,
    // which avoids constant turning.
    if (d > -300 && d < -100 && facing > 0) {
      m_vx = -1;
      wish = -1;
    } else if (d > 100 && d < 300 && facing < 0) {
      m_vx = 1;
      wish = 1;
    }
    // After a strike the state is no longer swimming, so the steering below must not run.
    if (Attack(m_target) >= 0) return;
  }

  const int row = m_y / 100, column = m_x / 100;
  const int r = FindOpenWater();
  if (r < 0) {
    // While it drifts up or down it does not push sideways as well.
    if (vsign != 0) wish = 0;
    if (wish > 0) {
      if (m_x + m_halfWidth > kSwimCourseLength) {
        wish = -1;
      } else if (!Water(row, (m_x + m_halfWidth) / 100)) {
        // Land ahead: it picks up or down at random and follows the bank instead of turning back.
        vsign = RandomFloat() >= 0.5 ? 1 : -1;
        wish = 0;
      }
    } else if (wish < 0) {
      if (m_x - m_halfWidth < 1) {
        wish = 1;
      } else if (!Water(row, (m_x - m_halfWidth) / 100)) {
        vsign = RandomFloat() <= 0.5 ? 1 : -1;
        wish = 0;
      }
    }
    if (m_vx < 0 && !Water(row, (m_x - m_halfWidth) / 100)) m_vx = 0;
    if ((m_vy > 0 && !Water((m_y + m_halfHeight) / 100, column)) ||
        (m_vy < 0 && !Water((m_y - m_halfHeight) / 100, column)))
      m_vy = 0;
  } else if (m_target < 0) {
    // Reached only without a target, so a chase is not diverted by an opening. The codes are 0
    // right, 1 down, 2 left and 3 up.
    switch (r) {
      case 0: wish = 1; break;
      case 1:
        m_vx = 0;
        wish = 0;
        m_vy = 2;
        break;
      case 2: wish = -1; break;
      default:
        m_vx = 0;
        wish = 0;
        m_vy = -2;
        break;
    }
  }

  if (wish == 0 || wish == facing) {
    m_vx += 2 * wish;
  } else {
    // The state numbers are arranged for this step: swimming right, 1, becomes turning left, 0,
    // and swimming left, -1, becomes turning right, -2.
    m_state -= 1;
    m_vy = m_vx = 0;
    vsign = 0;
    if (!m_screen->IsPlaying(kSwimSoundTurn)) m_screen->PlaySound(kSwimSoundTurn);
    m_frame = m_first[static_cast<std::size_t>(AnimOfState())];
  }
  // Without a target a drift feeds itself, growing by one a frame up to the limit of 5 until a
  // bank stops it.
  if (m_target < 0) m_vy += vsign;

  // The speeds have changed since the earlier tests, so the water is checked again before moving.
  if ((m_vx > 0 && m_x + m_halfWidth < kSwimCourseLength && !Water(row, (m_x + m_halfWidth) / 100)) ||
      (m_vx < 0 && !Water(row, (m_x - m_halfWidth) / 100)))
    m_vx = 0;
  if ((m_vy > 0 && !Water((m_y + m_halfHeight) / 100, column)) ||
      (m_vy < 0 && !Water((m_y - m_halfHeight) / 100, column)))
    m_vy = 0;

  m_vy = std::clamp(m_vy, -5, 5);
  if (std::abs(m_vx) > 6) m_vx = 6 * Facing();
  // After an attack it crawls at one unit a frame on each axis until the cooldown has fallen to
  // 20.
  if (m_cooldown > 20) {
    m_vx = Sign(m_vx);
    m_vy = Sign(m_vy);
  }
  m_x += m_vx;
  m_y += m_vy + m_bobStep;
  // The counter runs from -5 to 4, giving five frames of -2 and five of +2, so the bobbing adds up
  // to zero over ten frames.
  if (++m_bobCounter > 4) m_bobCounter = -5;
  m_bobStep = m_bobCounter < 0 ? -2 : 2;
}

// Relies on the distances Update measured in the same frame. All checks come before the first
// change, so a refused strike leaves creature and swimmer as they were.
bool CSeaCreature::StrikeAt(int slot, int sound) {
  if (slot < 0 || slot > 3) return false;
  CSwimmer* s = m_screen->m_swimmers[static_cast<std::size_t>(slot)].get();
  if (!s || std::abs(s->m_y - m_y) >= m_verticalGap) return false;
  if (m_state != kCreatureSwimRight && m_state != kCreatureSwimLeft) return false;
  if (s->IsStunned() || m_distance[static_cast<std::size_t>(slot)] >= m_attackDistance) return false;
  const CSwimmer* local = m_screen->LocalSwimmer();
  // Only the sound depends on the local swimmer being near; the strike itself must take effect
  // either way.
  if (local && std::abs(s->m_x - local->m_x) <= m_screen->m_halfViewWidth) {
    const bool starts = !m_screen->IsPlaying(sound);
    if (starts) m_screen->PlaySound(sound);
    if (m_kind == kCreatureShark && starts && !m_screen->AnyVoicePlaying() && gSoundSystem) {
      const int voice = s->m_sharkVoices[m_screen->TickCounter() % 5].Get();
      gSoundSystem->Play(voice, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
    }
  }
  m_cooldown = m_attackCooldown;
  PlayerRecord& p = gPlayers[slot];
  // Endurance softens the loss: with endurance 60 and a factor of 0.2 it is 40 * 0.2 + 0.5 = 8.5,
  // so energy 50 drops to 41.5 before clamping.
  const double energy = p.energy - (100.0 - p.endurance) * m_lossFactor - 0.5;
  p.energy = std::max(0, kEnergyRange.ClampTruncated(energy));
  s->m_idleX = s->m_idleY = 25;
  m_state = m_state == kCreatureSwimRight ? kCreatureAttackRight : kCreatureAttackLeft;
  m_frame = m_first[static_cast<std::size_t>(AnimOfState())];
  m_vx = m_vy = 0;
  return true;
}

int CSeaCreature::Attack(int slot) {
  if (!StrikeAt(slot, kSwimSoundBite)) return -1;
  m_screen->m_swimmers[static_cast<std::size_t>(slot)]->m_stun = 3;
  return slot;
}

// The swimmer's stun and state are written only once StrikeAt has accepted the hit.
int CSeaCreature::StunAt(int slot, int sound, int stun, int state) {
  if (!StrikeAt(slot, sound)) return -1;
  CSwimmer* s = m_screen->m_swimmers[static_cast<std::size_t>(slot)].get();
  s->m_stun = stun;
  s->m_state = state;
  return slot;
}

int CEel::Attack(int slot) { return StunAt(slot, kSwimSoundShock, -1, kSwimShocked); }

int CJellyfish::Attack(int slot) { return StunAt(slot, kSwimSoundSting, -2, kSwimStung); }

void CSeaCreature::Draw() {
  if (m_screen->ViewCount() == 1) {
    if (m_screen->Overlaps(0, m_x - m_halfWidth, m_y - m_halfHeight, m_x + m_halfWidth, m_y + m_halfHeight)) {
      const SwimView& v = m_screen->View(0);
      const int left = m_x - m_halfWidth - v.cameraX + v.screenX, top = m_y - m_halfHeight - v.cameraY;
      if (m_sprites) m_sprites->Draw(m_frame, gBackDib, left, top);
      if (m_starFrame > 0) {
        // The two stars part as the counter falls: at k = 9 both are at the picture's corner, at k
        // = 3 they are 24 to the right and 24 to the left of it, both 18 higher.
        const int k = m_starCounter--;
        if (m_starCounter >= 0 && m_screen->m_starSprites) {
          m_screen->m_starSprites->Draw(m_starFrame, gBackDib, left + 36 - 4 * k, top + 3 * k - 27);
          m_screen->m_starSprites->Draw(12 - m_starFrame, gBackDib, left + 4 * (k - 1) - 32, top + 3 * (k - 1) - 24);
        }
        if (m_starCounter <= 0) m_starFrame = 0;
      }
    }
  } else {
    for (int k = 0; k < m_screen->ViewCount(); ++k) {
      if (!m_screen->Overlaps(k, m_x - m_halfWidth, m_y - m_halfHeight, m_x + m_halfWidth, m_y + m_halfHeight))
        continue;
      const SwimView& v = m_screen->View(k);
      m_screen->ClipToView(k);
      if (m_sprites)
        m_sprites->Draw(m_frame, gBackDib, m_x - m_halfWidth - v.cameraX + v.screenX, m_y - m_halfHeight - v.cameraY);
    }
    // Without this, later drawing would stay clipped to the last view.
    m_screen->ClipToScreen();
  }
  // Outside the visibility tests, so turns and attacks also finish off screen. It must run once
  // per Draw, not once per view.
  Animate();
}

void CSeaCreature::Animate() {
  ++m_frame;
  const int anim = AnimOfState();
  // A shark's bite to the right starts at frame 31 and has 10 frames; reaching 41 ends it and
  // swimming resumes at frame 1.
  if (m_frame < m_first[static_cast<std::size_t>(anim)] + m_count[static_cast<std::size_t>(anim)]) return;
  switch (m_state) {
    case kCreatureTurnLeft: m_state = kCreatureSwimLeft; break;
    case kCreatureTurnRight: m_state = kCreatureSwimRight; break;
    case kCreatureAttackRight: m_state = kCreatureSwimRight; break;
    case kCreatureAttackLeft: m_state = kCreatureSwimLeft; break;
    default: break;
  }
  // Comes after the switch so that the frame belongs to the new state; a swimming state simply
  // loops.
  m_frame = m_first[static_cast<std::size_t>(AnimOfState())];
}

// The star fields are not included: Draw runs them down only while the creature is in view, so
// they depend on the camera.
void CSeaCreature::HashState(CStateHash& hash) const {
  for (const int v : {m_kind, m_x, m_y, m_state, m_cooldown, m_bobStep, m_bobCounter, m_vx, m_vy, m_frame, m_target})
    hash.AddInt(v);
}
