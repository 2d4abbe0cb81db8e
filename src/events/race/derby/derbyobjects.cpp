/*
 * Holds the common base of the race objects and the camera, weapon, explosion and mine built on
 * it. A sprite object owns a chain of surface, image, texture and decal; Draw places the decal
 * through PlaceDecal, copies the current frame into the image and marks the texture changed.
 * Update works on the shared slot table, where an object may destroy itself through Remove or fill
 * a free slot with a new one. Weapons and mines act on racers directly, by changing their
 * animation and speed and the energy in gPlayers.
 */
#include "events/race/derby/derbyobjects.h"

#include <cmath>
#include <numbers>

#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/race/derby/derbyscreen.h"
#include "events/race/derby/rm/rmframework.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/statehash.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::uint32_t kDecalTransparent = 0xFF00;

}  // namespace

// A surface size of 0 returns before any image, texture or decal is made. The chase camera depends
// on this, and so does the mine, which puts a mesh in m_decal itself; code that paints must
// therefore check the pointers.
CRollerDerbyObject::CRollerDerbyObject(CRollerDerbyScreen* owner, int slot, float width, float height, int surfaceWidth,
                                       int surfaceHeight, CDDPalette* palette)
    : m_owner(owner), m_slot(slot), m_width(width), m_viewHeight(height), m_heading(kPi / 2) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return;
  m_surface = new CDDDib(surfaceWidth, surfaceHeight, 4, 0, 0);
  if (palette) m_surface->SetPalette(palette);
  m_image = RMCreateImageFromSurface(m_surface, 0);
  m_texture = RMCreateTexture(m_image);
  m_decal = RMCreateDecalFrame(m_texture, {width, height}, nullptr, 1, kDecalTransparent);
}

// Takes the decal out of its parent before releasing it, then undoes the rest in the reverse order
// of the constructor. The surface goes last because the image was made from it.
CRollerDerbyObject::~CRollerDerbyObject() {
  if (m_decal) {
    if (plat::RmFrame* parent = m_decal->GetParent()) parent->DeleteChild(m_decal);
    m_decal->Release();
  }
  if (m_texture) m_texture->Release();
  RMFreeImage(m_image);
  delete m_surface;
}

void CRollerDerbyObject::HashState(CStateHash& hash) const {
  hash.AddInt(static_cast<int>(Kind()));
  hash.AddInt(m_piece);
  hash.AddFloat(m_x);
  hash.AddFloat(m_y);
  hash.AddFloat(m_z);
  hash.AddFloat(m_heading);
  hash.AddInt(m_animation);
  hash.AddInt(m_animationFrame);
}

int CRollerDerbyObject::TrackWallHit(CTrackPoint& a, CTrackPoint& b, CTrackPoint& out) const {
  return ::TrackWallHit(m_owner->m_track, m_owner->m_track.walls, a, b, out);
}

int CRollerDerbyObject::PieceAt(float px, float pz) const { return TrackPieceAt(m_owner->m_track, px, pz); }

// The viewer is a slot in the object table, not a player number. A true result also means that
// this slot holds an object, which the racer's Draw relies on.
bool CRollerDerbyObject::PlaceDecal(const DerbyObjectTable& objects, int viewer) {
  if (!m_decal || !m_owner->m_scene) return false;
  const CRollerDerbyObject* v =
      viewer >= 0 && viewer < kDerbyObjectCount ? objects[static_cast<std::size_t>(viewer)].get() : nullptr;
  if (!v || !PieceInWindow(m_piece, v->m_piece)) {
    if (m_decal->GetParent()) m_decal->GetParent()->DeleteChild(m_decal);
    return false;
  }
  if (!m_decal->GetParent()) m_owner->m_scene->AddChild(m_decal);
  m_decal->SetPosition(m_owner->m_scene, m_x, m_y, m_z);
  return true;
}

// Destroys this object while one of its own methods is still running, so the caller must return at
// once and touch no member afterwards.
void CRollerDerbyObject::Remove(DerbyObjectTable& objects) { objects[static_cast<std::size_t>(m_slot)].reset(); }

CRollerDerbyRacer* DerbyRacer(const DerbyObjectTable& objects, int player) {
  if (player < 0 || player > 3) return nullptr;
  CRollerDerbyObject* o = objects[static_cast<std::size_t>(player + kDerbyFirstRacerSlot)].get();
  return o && o->Kind() == DerbyKind::Racer ? static_cast<CRollerDerbyRacer*>(o) : nullptr;
}

// Chase camera.

CChaseCamera::CChaseCamera(CRollerDerbyScreen* owner, int slot) : CRollerDerbyObject(owner, slot, 0, 0, 0, 0, nullptr) {
  m_viewHeight = 10.0f;
}

// Follows the racer from 28 units behind along the view heading. A swing of 48 is a half turn, so
// 24 looks at the racer from the side. If the slot holds no racer, the camera stays where it was.
void CChaseCamera::Draw(DerbyObjectTable& objects, int followed) {
  const CRollerDerbyObject* o =
      followed >= 0 && followed < kDerbyObjectCount ? objects[static_cast<std::size_t>(followed)].get() : nullptr;
  if (!o || o->Kind() != DerbyKind::Racer) return;
  const auto& r = static_cast<const CRollerDerbyRacer&>(*o);
  m_heading = r.m_heading + static_cast<float>(r.m_swing) * kPi / 48.0f;
  m_x = r.m_x - 28.0f * std::cos(m_heading);
  m_z = r.m_z - 28.0f * std::sin(m_heading);
  m_y = r.m_y + r.m_viewHeight;
  // Tests the line from racer to camera against the outer edges. On a hit the distance shrinks to
  // that of the hit point less 0.1, which keeps the camera just inside the edge.
  CTrackPoint a{r.m_x, r.m_z}, b{m_x, m_z}, h;
  if (::TrackWallHit(m_owner->m_track, m_owner->m_track.outer, a, b, h)) {
    const float dx = r.m_x - h.x, dz = r.m_z - h.z;
    const float d = std::sqrt(dx * dx + dz * dz) - 0.1f;
    m_x = r.m_x - d * std::cos(m_heading);
    m_z = r.m_z - d * std::sin(m_heading);
  }
  m_piece = PieceAt(m_x, m_z);
}

// Thrown weapon.

namespace {

struct WeaponLook {
  int frames;
  int surface;
};
// Frame count and square surface size by character: the last entry has 8 frames on a 64 by 64
// surface.
constexpr WeaponLook kWeaponLooks[6] = {{5, 32}, {5, 32}, {5, 32}, {8, 32}, {5, 32}, {8, 64}};

CDDPalette* FirstPalette(CSpriteSet* s) { return s ? s->GetPalette(1) : nullptr; }

}  // namespace

// The sprites belong to the throwing player, while frame count and size follow the character. The
// weapon starts 10 units above the thrower and keeps that height, since Update changes only m_x
// and m_z.
CRollerDerbyWeapon::CRollerDerbyWeapon(CRollerDerbyScreen* owner, int slot, const CRollerDerbyRacer& thrower)
    : CRollerDerbyObject(owner, slot, 2.0f, 2.0f, kWeaponLooks[thrower.m_character % 6].surface,
                         kWeaponLooks[thrower.m_character % 6].surface,
                         FirstPalette(owner->m_weaponSprites[static_cast<std::size_t>(thrower.Player())].get())) {
  m_sprites = owner->m_weaponSprites[static_cast<std::size_t>(thrower.Player())].get();
  m_frameCount = kWeaponLooks[thrower.m_character % 6].frames;
  m_ownerSlot = static_cast<std::uint8_t>(thrower.m_slot);
  m_x = thrower.m_x;
  m_z = thrower.m_z;
  m_y = thrower.m_y + 10.0f;
  m_viewHeight = 0;
  m_heading = thrower.m_heading;
  m_piece = thrower.m_piece;
}

void CRollerDerbyWeapon::HashState(CStateHash& hash) const {
  CRollerDerbyObject::HashState(hash);
  hash.AddU8(m_ownerSlot);
}

// Flies 10 units a frame along a fixed heading. It ends at a wall, at ground higher than itself,
// or at the first racer in slot order less than 3 units away, the thrower excepted.
void CRollerDerbyWeapon::Update(DerbyObjectTable& objects) {
  m_piece = PieceAt(m_x, m_z);
  const float nx = m_x + std::cos(m_heading) * m_speed, nz = m_z + std::sin(m_heading) * m_speed;
  CTrackPoint a{m_x, m_z}, b{nx, nz}, h;
  if (TrackWallHit(a, b, h)) return Remove(objects);
  if (TrackHeight(PieceAt(nx, nz), {nx, nz}) > m_y) return Remove(objects);
  m_x = nx;
  m_z = nz;
  for (int s = kDerbyFirstRacerSlot; s < kDerbyFirstRacerSlot + 4; ++s) {
    if (s == m_ownerSlot) continue;
    CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
    if (!o || o->Kind() != DerbyKind::Racer) continue;
    auto* victim = static_cast<CRollerDerbyRacer*>(o);
    const float dx = victim->m_x - nx, dz = victim->m_z - nz;
    if (dx * dx + dz * dz < 9.0f) {
      victim->PlaySlot(victim->m_reactionSound.Get());
      const PlayerRecord& thrower = gPlayers[m_ownerSlot - kDerbyFirstRacerSlot];
      // Weapon power is scaled by 5 as a punch's strength is, so KnockOver can treat both alike.
      victim->KnockOver(static_cast<int>(thrower.weaponPower * 5.0));
      return Remove(objects);
    }
  }
  // Sprite frames count from 1: with 5 frames the sequence is 1 to 5, then 1 again.
  if (++m_animationFrame > m_frameCount) m_animationFrame = 1;
}

void CRollerDerbyWeapon::Draw(DerbyObjectTable& objects, int viewer) {
  if (!m_decal || !m_sprites) return;
  PlaceDecal(objects, viewer);
  if (m_image) {
    m_sprites->CopyFrameTo(m_animationFrame, m_image->pixels, m_image->bytesPerLine, 1);
    m_texture->Changed();
  }
}

// Explosion.

namespace {

// A negative biHeight marks a bitmap stored top row first, so the size is its absolute value. A
// missing set or frame gives 0, and the base constructor then makes no surface.
int FirstHeight(CSpriteSet* s) {
  const BitmapInfoHeader* h = s ? s->GetFrameInfo(1) : nullptr;
  return h ? (h->biHeight < 0 ? -h->biHeight : h->biHeight) : 0;
}
int FirstWidth(CSpriteSet* s) {
  const BitmapInfoHeader* h = s ? s->GetFrameInfo(1) : nullptr;
  return h ? h->biWidth : 0;
}

}  // namespace

CRollerDerbyExplosion::CRollerDerbyExplosion(CRollerDerbyScreen* owner, int slot, float x, float y, float z)
    : CRollerDerbyObject(owner, slot, 10.0f, 10.0f, FirstWidth(owner->m_explosionSprites.get()),
                         FirstHeight(owner->m_explosionSprites.get()), FirstPalette(owner->m_explosionSprites.get())) {
  m_sprites = owner->m_explosionSprites.get();
  m_frameCount = m_sprites ? m_sprites->GetFrameCount() : 1;
  m_x = x, m_y = y, m_z = z;
  m_piece = PieceAt(x, z);
}

void CRollerDerbyExplosion::Update(DerbyObjectTable& objects) {
  m_piece = PieceAt(m_x, m_z);
  // Each frame shows for one update; with 8 frames the ninth update frees the object.
  if (++m_animationFrame > m_frameCount) Remove(objects);
}

void CRollerDerbyExplosion::Draw(DerbyObjectTable& objects, int viewer) {
  if (!m_decal || !m_sprites) return;
  PlaceDecal(objects, viewer);
  if (m_image) {
    m_sprites->CopyFrameTo(m_animationFrame, m_image->pixels, m_image->bytesPerLine, 1);
    m_texture->Changed();
  }
}

// Mine.

// clang-format off
const float kDerbyMinePositions[kDerbyMineCount][2] = {
    {96, 400},   {215, 560},  {435, 625},  {453, 643},  {743, 809},  {753, 830},  {760, 836},  {703, 824},
    {589, 976},  {1208, 340}, {1471, 259}, {989, 588},  {1261, 324}, {1273, 307}, {1481, 181}, {1343, 65},
    {1105, 76},  {969, 233},  {889, 660},  {381, 230},  {366, 240},  {348, 169},  {74, 252},   {86, 252},
    {104, 254},  {1095, 474}, {983, 259},  {697, 325},  {530, 321},
};
// clang-format on

CRollerDerbyMine::CRollerDerbyMine(CRollerDerbyScreen* owner, int slot, float x, float z)
    : CRollerDerbyObject(owner, slot, 0, 0, 0, 0, nullptr) {
  m_x = x;
  m_z = z;
  m_decal = DuplicateFrame(owner->m_mineMeshes[0]);
}

CRollerDerbyMine::~CRollerDerbyMine() = default;

// Swaps the dark and lit copies by replacing the whole frame. The old copy leaves its parent
// before release, and PlaceDecal puts the new one in the scene when it has no parent.
void CRollerDerbyMine::ShowMesh(bool on) {
  if (on == m_on && m_decal) return;
  m_on = on;
  if (m_decal) {
    if (plat::RmFrame* parent = m_decal->GetParent()) parent->DeleteChild(m_decal);
    m_decal->Release();
  }
  m_decal = DuplicateFrame(m_owner->m_mineMeshes[on ? 1 : 0]);
}

void CRollerDerbyMine::Update(DerbyObjectTable& objects) {
  m_piece = PieceAt(m_x, m_z);
  m_y = TrackHeight(m_piece, {m_x, m_z});
  ++m_animationFrame;
  // Bit 1 of the counter changes every second update, so the mine blinks with two updates on and
  // two off.
  ShowMesh((m_animationFrame & 2) != 0);
  for (int s = kDerbyFirstRacerSlot; s < kDerbyFirstRacerSlot + 4; ++s) {
    CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
    if (!o || o->Kind() != DerbyKind::Racer) continue;
    auto* r = static_cast<CRollerDerbyRacer*>(o);
    float dx = r->m_x - m_x, dz = r->m_z - m_z;
    bool hit = dx * dx + dz * dz < 9.0f;
    // A fast racer could step across the 6 unit wide trigger circle between two updates, so the
    // point half a step back is tested too: at speed 20 that is 10 units behind.
    if (!hit && r->m_speed > 15.0f) {
      dx = r->m_x - 0.5f * r->m_speed * std::cos(r->m_heading) - m_x;
      dz = r->m_z - 0.5f * r->m_speed * std::sin(r->m_heading) - m_z;
      hit = dx * dx + dz * dz < 9.0f;
    }
    if (!hit) continue;
    // Takes the first free explosion slot. With none free there is neither blast nor sound, but
    // the racer is blown up all the same.
    for (int e = kDerbyFirstExplosionSlot; e < kDerbyObjectCount; ++e) {
      if (objects[static_cast<std::size_t>(e)]) continue;
      objects[static_cast<std::size_t>(e)] = std::make_unique<CRollerDerbyExplosion>(m_owner, e, m_x, m_y, m_z);
      m_owner->PlaySound(kDerbySoundBomb);
      break;
    }
    std::int32_t& energy = gPlayers[r->Player()].energy;
    r->m_animation = kDerbyBlownUp;
    r->m_animationFrame = 0;
    // Set before the loss is taken off, so the racer lies until the old energy is back, or 25 if
    // it had less: 60 drops to 35 and gets up at 60, while 10 drops to 0 and gets up at 25.
    r->m_getUpEnergy = energy >= 26 ? energy : 25;
    energy = energy - 25 < 0 ? 0 : energy - 25;
    r->m_speed = 0;
    r->m_swerve = 0;
    gInputs[r->Player()][kActionUp] = 0;
    // One mine hits one racer, the first in slot order; the return must follow because the mine no
    // longer exists.
    Remove(objects);
    return;
  }
}

void CRollerDerbyMine::Draw(DerbyObjectTable& objects, int viewer) { PlaceDecal(objects, viewer); }
