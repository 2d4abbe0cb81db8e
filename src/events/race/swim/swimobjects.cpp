/*
 * Holds the pumps, finish flag, scenery and thrown weapons of the swimming course, with the
 * helpers that measure and draw their pictures. Positions are picture centres in course pixels,
 * and EachView converts them for the views that show them. The sprite sets are borrowed through
 * plain pointers and must outlive the objects. A weapon's Update moves it, tests the creatures and
 * then the water, and its result says whether the flight goes on.
 */
#include "events/race/swim/swimobjects.h"

#include <algorithm>

#include "base/random.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimscreen.h"
#include "events/race/swim/swimsprites.h"
#include "screen/statehash.h"

SpriteSize FrameSize(CSpriteSet* sprites, int n) {
  const BitmapInfoHeader* h = sprites ? sprites->GetFrameInfo(n) : nullptr;
  if (!h) return {};
  // A bitmap header stores a negative height for rows that run from top to bottom, so the sign is
  // removed.
  return {h->biWidth, h->biHeight < 0 ? -h->biHeight : h->biHeight};
}

int FrameCount(const CSpriteSet* sprites) { return sprites ? sprites->GetFrameCount() : 0; }

int Sign(int v) { return (v > 0) - (v < 0); }

namespace {

// Every view the picture centred at (x, y) shows in, each clipped to itself.
template <class F>
void EachView(CSwimmingScreen* s, int x, int y, int halfWidth, int halfHeight, bool testY, F&& draw) {
  // A picture on the border of two views is drawn once in each. Without the final ClipToScreen,
  // later drawing would stay cut to the last view used.
  for (int k = 0; k < s->ViewCount(); ++k) {
    const bool shows = testY ? s->Overlaps(k, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight)
                             : s->OverlapsX(k, x - halfWidth, x + halfWidth);
    if (!shows) continue;
    const SwimView& v = s->View(k);
    s->ClipToView(k);
    draw(x - halfWidth - v.cameraX + v.screenX, y - halfHeight - v.cameraY);
  }
  s->ClipToScreen();
}

}  // namespace

CSwimLoopingPicture::CSwimLoopingPicture(CSpriteSet* sprites) : m_sprites(sprites) {
  const SpriteSize size = FrameSize(sprites, 1);
  m_width = size.width;
  m_height = size.height;
  m_halfWidth = m_width / 2;
  m_halfHeight = m_height / 2;
  // A random first frame keeps neighbouring pictures out of step. The lower bound of 1 covers a
  // missing or very short sprite set.
  m_frame = std::max(1, RandomInt(FrameCount(sprites) - 2) + 1);
}

CAirPump::CAirPump(CSwimmingScreen* screen, CSpriteSet* sprites, int x, int y)
    : CSwimLoopingPicture(sprites), m_screen(screen), m_x(x), m_y(y) {}

void CAirPump::Draw() {
  bool shown = false;
  EachView(m_screen, m_x, m_y, m_halfWidth, m_halfHeight, true, [&](int sx, int sy) {
    shown = true;
    if (m_sprites) m_sprites->Draw(m_frame, gBackDib, sx, sy);
  });
  // The frame advances once per call, not once per view, and only on odd ticks while the pump is
  // in sight.
  if (!shown || m_screen->TickCounter() % 2 == 0) return;
  if (++m_frame > FrameCount(m_sprites) - 1) m_frame = 1;
}

CFinishFlag::CFinishFlag(CSwimmingScreen* screen, CSpriteSet* sprites)
    : CSwimLoopingPicture(sprites), m_screen(screen) {}

void CFinishFlag::Draw() {
  EachView(m_screen, kX, m_y, m_halfWidth, m_halfHeight, true, [&](int sx, int sy) {
    if (m_sprites) m_sprites->Draw(m_frame, gBackDib, sx, sy);
  });
}

void CFinishFlag::Animate() {
  if (++m_frame > FrameCount(m_sprites) - 1) m_frame = 1;
  // The counter runs from -5 to 4, giving five steps of -2 and five of +2, so the flag swings over
  // 10 pixels and returns to its height every ten calls.
  if (++m_bobCounter > 4) m_bobCounter = -5;
  m_y += m_bobVelocity;
  m_bobVelocity = m_bobCounter < 0 ? -2 : 2;
}

void CFinishFlag::HashState(CStateHash& hash) const {
  for (const int v : {m_y, m_bobVelocity, m_bobCounter, m_frame}) hash.AddInt(v);
}

CSwimmingScenery::CSwimmingScenery(CSwimmingScreen* screen, CSpriteSet* sprites, int x, int y, int type)
    : m_screen(screen), m_type(type), m_x(x), m_y(y), m_sprites(sprites) {
  // Types from 14 up are strips of 12 frames: 14 has base frame 1, 15 has 13, 16 has 25. Lower
  // types use their own number as the single frame.
  if (type >= 14) {
    m_frame = (type * 3 - 42) * 4;
    m_length = 12;
    m_baseFrame = m_frame + 1;
  } else {
    m_frame = m_baseFrame = type;
    m_length = 1;
  }
  const SpriteSize size = FrameSize(sprites, m_baseFrame);
  m_width = size.width;
  m_height = size.height;
  m_halfWidth = m_width / 2;
  m_halfHeight = m_height / 2;
}

// Wraps within 12 frames. Base 4 at phase 2 gives (1 + 2 + 2) % 12 + 1 = 6, and at phase 9 it
// comes round to 1.
void CSwimmingScenery::SetPhase(int phase) { m_frame = ((m_baseFrame - 1) / 3 + phase + m_baseFrame - 2) % 12 + 1; }

void CSwimmingScenery::Draw() {
  EachView(m_screen, m_x, m_y, m_halfWidth, m_halfHeight, true, [&](int sx, int sy) {
    if (m_sprites) m_sprites->Draw(m_frame, gBackDib, sx, sy);
  });
}

namespace {
struct Velocity {
  int vx, vy;
};
// Rows follow the order of GetThrowDirection. A diagonal of 15 and 15 covers about 21 pixels,
// matching the straight throws.
constexpr Velocity kWeaponVelocity[8] = {{15, -15}, {21, 0},    {15, 15}, {-15, 15},
                                         {-21, 0},  {-15, -15}, {0, 21},  {0, -21}};
}  // namespace

CSwimmingWeapon::CSwimmingWeapon(CSwimmingScreen* screen, int x, int y, int direction, int ownerSlot)
    : m_screen(screen), m_owner(ownerSlot), m_x(x), m_y(y), m_direction(std::clamp(direction, 0, 7)) {
  m_sprites = screen->m_weaponSprites[static_cast<std::size_t>(std::clamp(ownerSlot, 0, 3))].get();
  // Throws straight down or up borrow the frames of direction 0. Each direction has five:
  // direction 2 uses 11 to 15, with 16 as the excluded end.
  const int d = m_direction >= 6 ? 0 : m_direction;
  m_frame = 5 * d + 1;
  m_endFrame = 5 * d + 6;
  m_vx = kWeaponVelocity[m_direction].vx;
  m_vy = kWeaponVelocity[m_direction].vy;
  const SpriteSize size = FrameSize(m_sprites, 1);
  m_width = size.width;
  m_height = size.height;
  m_halfWidth = m_width / 2;
  m_halfHeight = m_height / 2;
}

void CSwimmingWeapon::Draw() {
  EachView(m_screen, m_x, m_y, m_halfWidth, m_halfHeight, false, [&](int sx, int sy) {
    if (m_sprites) m_sprites->Draw(m_frame, gBackDib, sx, sy);
  });
}

// False means the flight is over, either by a hit or by leaving the water. The first creature hit
// ends the search, so one weapon stops one creature.
bool CSwimmingWeapon::Update() {
  m_x += m_vx;
  m_y += m_vy;
  const auto hits = [&](CSeaCreature* c, int sound) {
    if (!c) return false;
    const CreatureHitBox b = c->WeaponBox();
    const int left = c->m_x - c->m_halfWidth, top = c->m_y - c->m_halfHeight;
    // The box is measured from the creature's top left corner, and its right and bottom edges are
    // excluded. For a centre at 500, half width 60 and a box from 10 to 100, x hits from 450 to
    // 539.
    if (m_x < left + b.left || m_x >= left + b.right || m_y < top + b.top || m_y >= top + b.bottom) return false;
    // A creature already stopped can be hit again, which starts its 100 anew.
    c->m_cooldown = 100;
    c->m_vx = c->m_vy = 0;
    c->m_starFrame = std::min(11, static_cast<int>(RandomFloat() * 10) + 1);
    c->m_starCounter = 8;
    m_screen->PlaySound(sound);
    return true;
  };
  for (const auto& c : m_screen->m_sharks)
    if (hits(c.get(), kSwimSoundHitShark)) return false;
  for (const auto& c : m_screen->m_eels)
    if (hits(c.get(), kSwimSoundHitEel)) return false;
  for (const auto& c : m_screen->m_jellyfish)
    if (hits(c.get(), kSwimSoundHitJellyfish)) return false;
  if (++m_frame >= m_endFrame) m_frame -= m_frameStep;
  // The range must be checked before dividing: -50 / 100 rounds to 0 and would pass for the first
  // cell.
  const bool inside = m_x >= 0 && m_y >= 0 && m_x < gCourseSize * 100 && m_y < gCourseSize * 100;
  return inside && m_screen->World().course.IsWater(m_y / 100, m_x / 100);
}

void CSwimmingWeapon::HashState(CStateHash& hash) const {
  for (const int v : {m_owner, m_slotIndex, m_x, m_y, m_direction, m_vx, m_vy, m_frame}) hash.AddInt(v);
}
