/*
 * Takes a thrown weapon from the throw to its end. The constructor borrows pictures and sound from
 * the thrower, Update sinks or moves the weapon and runs its picture loop, and Interact looks for
 * a skater to knock down. Both can end in Remove, which deletes the object, so nothing may touch a
 * member after that call. The thrower is looked up by seat each time and may be missing.
 */
#include "events/arena/skating/skatingweapon.h"

#include "base/rect.h"
#include "events/arena/skating/skatingplayer.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/statehash.h"

namespace {

constexpr int kFlightSpeed = 15;
constexpr int kFlightHeight = 40;
constexpr int kSpaceshipHeight = 140;
constexpr int kSinkStep = 5;
constexpr int kLoopFrames = 5;
constexpr int kHitReach = 20;

bool OwnerIsVido(int seat) { return seat >= 0 && seat < kPlayerCount && gPlayers[seat].character == kVido; }

// With unlessPlaying set, the sound starts again only after it has run out, so calling this every
// frame gives a steady hum.
void PlayWeaponSound(const CSkater* owner, bool unlessPlaying) {
  if (!gSoundSystem || !owner || owner->m_soundWeapon.Get() < 0) return;
  if (unlessPlaying && gSoundSystem->IsPlaying(owner->m_soundWeapon.Get())) return;
  gSoundSystem->Play(owner->m_soundWeapon.Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

}  // namespace

CSkatingWeapon::CSkatingWeapon(CSkatingScreen* screen, SkatingObjectList& list, int listIndex, int ownerSeat, int x,
                               int y, int facing) {
  m_screen = screen;
  m_seat = ownerSeat;
  m_listIndex = listIndex;
  m_x = x;
  m_y = y;
  m_facing = facing;
  m_speedMultiplier = 1;
  for (int s = 0; s < kSkaterCount; ++s)
    if (CSkater* k = SkaterOfSeat(list, s)) k->m_wallFlag = kWallNone;
  m_speed = kFlightSpeed;
  m_state = kWeaponFlying;
  m_frameCount = kLoopFrames;
  // Each facing owns five pictures in a row, counted from 1: facing 2 loops through 11 to 15, and
  // Update goes back to 11 on reaching 16.
  m_firstFrame = m_frame = facing * kLoopFrames + 1;
  const CSkater* thrower = SkaterOfSeat(list, ownerSeat);
  if (thrower) m_sprites = thrower->m_weaponSprites;
  PlayWeaponSound(thrower, false);
  if (OwnerIsVido(ownerSeat)) {
    m_state = kWeaponSinking;
    m_height = kSpaceshipHeight;
  } else {
    m_height = kFlightHeight;
  }
}

void CSkatingWeapon::Remove(SkatingObjectList& list) {
  if (CSkater* owner = SkaterOfSeat(list, m_seat)) owner->m_spaceshipDescending = 0;
  // The entry is cleared only while it still holds this weapon, so another object stored there is
  // not lost.
  if (m_listIndex >= 0 && m_listIndex < kSkatingObjectCount && list[static_cast<std::size_t>(m_listIndex)] == this)
    list[static_cast<std::size_t>(m_listIndex)] = nullptr;
  delete this;
}

void CSkatingWeapon::Update(SkatingObjectList& list) {
  const bool vido = OwnerIsVido(m_seat);
  if (vido && m_state == kWeaponSinking) {
    // From 140 down to 40 in steps of 5 takes 20 frames; on the last of them the state becomes
    // flying and the ship already moves.
    m_height -= kSinkStep;
    if (m_height <= kFlightHeight) {
      m_height = kFlightHeight;
      m_state = kWeaponFlying;
    }
  }
  // Tested before the move, so a weapon that crosses the edge lives until the next Update.
  if (m_x < 0 || m_x > kRinkMaxX || m_y < 0 || m_y > kRinkMaxY) {
    Remove(list);
    return;
  }
  // The spaceship hums while it is out.
  if (vido) PlayWeaponSound(SkaterOfSeat(list, m_seat), true);
  if (m_state == kWeaponFlying) Move(m_facing, kFlightSpeed);
  ++m_step;
  if (++m_frame == m_firstFrame + kLoopFrames) m_frame = m_firstFrame;
  m_visible = 1;
  Project();
}

void CSkatingWeapon::Interact(SkatingObjectList& list) {
  if (m_state == kWeaponSinking) return;
  IntRect hit;
  // The + 1 makes the right and bottom edges count, as PtInRect leaves them out: at x 100 the
  // reach is 80 to 120.
  SetRect(hit, m_x - kHitReach, m_y - kHitReach, m_x + kHitReach + 1, m_y + kHitReach + 1);
  for (int s = 0; s < kSkaterCount; ++s) {
    CSkater* k = s == m_seat ? nullptr : SkaterOfSeat(list, s);
    if (!k || k->IsFlat() || !PtInRect(hit, IntPoint{k->m_x, k->m_y})) continue;
    k->KnockDown(m_seat, m_seat >= 0 && m_seat < kPlayerCount ? gPlayers[m_seat].weaponPower : 0, list);
    Remove(list);
    return;
  }
}

void CSkatingWeapon::HashState(CStateHash& hash) const {
  CSkatingObject::HashState(hash);
  hash.AddInt(m_firstFrame);
}
