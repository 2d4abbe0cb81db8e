/*
 * Runs the arena objects that are not competitors: a weapon in flight, an item falling from above
 * and the explosion of a bomb. Each one advances itself in Update; weapons also look for a victim
 * in Interact, while an explosion does all its damage in its constructor and afterwards only
 * animates. Energy is changed through the competitors' records and TakeHit. Objects remove
 * themselves with EndSelf, after which no member may be touched, so every such path returns at
 * once or works from copies.
 */
#include "events/arena/javelin/javelinitems.h"

#include "display/colour.h"
#include "display/spriteset.h"
#include "events/arena/javelin/javelinplayer.h"
#include "events/arena/javelin/javelinscreen.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/statehash.h"

namespace {

// Rows are indexed by item kind. A kind's frames run from firstFrame for frames pictures, so a
// bomb cycles through 2..6 and money through 61..65.
struct ItemLook {
  int hotX, hotY, firstFrame, frames;
};
// clang-format off
constexpr ItemLook kItemLooks[5] = {
    {65, 105, 1, 1},  // javelin
    {9, 80, 2, 5},    // bomb
    {20, 34, 7, 5},   // energy juice
    {20, 31, 56, 5},  // weapon units
    {19, 33, 61, 5},  // money
};
// clang-format on

constexpr int kBlastFirstFrame = 12, kBlastFrames = 15;
// Smoke uses frames 27..40 and its last round 41..54, ending just before kShadowFrame.
constexpr int kSmokeFirstFrame = 27, kLastSmokeFirstFrame = 41, kSmokeFrames = 14;
constexpr int kLastPhase = 4;

void PlayScreenSound(CJavelinScreen* screen, int sound) {
  if (screen) screen->PlaySound(sound);
}

}  // namespace

// The rows are sorted by rising limit and the first one above d2 wins, so their order matters. A
// squared distance of 50 fails 25 and 49, passes 121 and costs 28; 5041 passes no row and costs
// nothing.
int BlastLoss(int d2) {
  struct Row {
    int below, loss;
  };
  static constexpr Row kRows[] = {{25, 30},   {49, 29},   {121, 28},  {225, 27},  {361, 26},  {529, 25},  {729, 24},
                                  {961, 23},  {1225, 22}, {1521, 21}, {1600, 20}, {1849, 18}, {2009, 16}, {2601, 14},
                                  {3025, 12}, {3481, 10}, {3969, 8},  {4489, 6},  {5041, 3}};
  for (const Row& r : kRows)
    if (d2 < r.below) return r.loss;
  return 0;
}

const RemapTable& JavelinShadeTable() {
  static const RemapTable table = [] {
    RemapTable t{};
    // Starts as the identity, so an index not listed in the pairs keeps its colour.
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const int pairs[][2] = {{32, 75}, {39, 16}, {41, 64}, {44, 75}, {49, 70},  {60, 16},
                            {64, 23}, {79, 16}, {80, 16}, {83, 16}, {100, 16}, {114, 16}};
    for (const auto& p : pairs) t[static_cast<std::size_t>(p[0])] = static_cast<std::uint8_t>(p[1]);
    return t;
  }();
  return table;
}

// --- Weapon ------------------------------------------------------------------

CJavelinWeapon::CJavelinWeapon(CJavelinScreen* screen, JavelinObjectTable& objects, int tableSlot, int ownerSlot, int x,
                               int y, int direction)
    : CJavelinObject(screen, tableSlot, ownerSlot, x, y) {
  m_category = kCategoryCompetitor;
  m_step = 15;
  m_direction = direction;
  m_sprites = screen && ownerSlot >= 0 && ownerSlot < 4
                  ? screen->World().weaponSprites[static_cast<std::size_t>(ownerSlot)].get()
                  : nullptr;
  m_animLength = 5;
  // Five frames per facing, counted from 1: direction 3 uses 16..20.
  m_firstFrame = direction * 5 + 1;
  m_frame = m_firstFrame;
  m_height = 40;
  m_state = kWeaponFlying;
  const CJavelinPlayer* owner = JavelinPlayer(objects, ownerSlot);
  if (owner && owner->IsVido()) {
    // The ship starts 100 units above flying height and sinks 5 per Update, so its 20th Update
    // brings it to 40 and also makes its first move.
    m_height = 140;
    m_state = kWeaponSinking;
  }
  for (int k = 0; k < 4; ++k) {
    if (CJavelinPlayer* p = JavelinPlayer(objects, k)) {
      p->m_bumped = 0;
      p->m_fleeing = 0;
    }
  }
  if (owner) owner->PlaySlot(owner->m_soundWeapon.Get());
}

void CJavelinWeapon::Update(JavelinObjectTable& objects) {
  CJavelinPlayer* owner = JavelinPlayer(objects, m_owner);
  const bool ship = owner && owner->IsVido();
  if (ship && m_state == kWeaponSinking) {
    m_height -= 5;
    if (m_height <= 40) {
      m_height = 40;
      m_state = kWeaponFlying;
    }
  }
  // Tested before moving, so a weapon that leaves the arena is still projected there once and ends
  // on its next Update. Move does not hold it at the edge, since its table index is not 0.
  if (m_x < 0 || m_x > kArenaMaxX || m_y < 0 || m_y > 339) {
    if (owner) owner->m_waitForShip = 0;
    EndSelf(objects);
    return;
  }
  // The ship hums all through its flight.
  if (ship && gSoundSystem && !gSoundSystem->IsPlaying(owner->m_soundWeapon.Get()))
    owner->PlaySlot(owner->m_soundWeapon.Get());
  if (m_state == kWeaponFlying) Move(m_direction, 15);
  if (++m_frame >= m_firstFrame + 5) m_frame = m_firstFrame;
  ++m_animCounter;
  m_visible = 1;
  Project();
}

void CJavelinWeapon::Interact(JavelinObjectTable& objects) {
  // A ship that is still sinking hits nobody.
  if (m_state != kWeaponFlying) return;
  CJavelinPlayer* owner = JavelinPlayer(objects, m_owner);
  for (int k = 0; k < 4; ++k) {
    CJavelinPlayer* p = JavelinPlayer(objects, k);
    if (!p || k == m_owner || p->LiesKnockedOut()) continue;
    // The hit area reaches 20 units each way, both ends included. The first competitor in slot
    // order takes the hit, and the weapon is then used up.
    if (p->m_x < m_x - 20 || p->m_x >= m_x + 21 || p->m_y < m_y - 20 || p->m_y >= m_y + 21) continue;
    p->TakeHit(m_owner, owner ? owner->Record().weaponPower : 0, objects);
    if (owner) owner->m_waitForShip = 0;
    EndSelf(objects);
    return;
  }
}

void CJavelinWeapon::HashState(CStateHash& hash) const {
  hash.AddU8(1);
  CJavelinObject::HashState(hash);
}

// --- Falling object ------------------------------------------------------------

CJavelinFallingItem::CJavelinFallingItem(CJavelinScreen* screen, int tableSlot, int kind, int x, int y)
    : CJavelinObject(screen, tableSlot, kind, x, y) {
  m_category = kCategoryFalling;
  m_sprites = screen ? screen->World().itemSprites.get() : nullptr;
  m_height = kFallingStartHeight;
  const ItemLook& look = kItemLooks[kind >= 0 && kind < 5 ? kind : 0];
  m_hotX = look.hotX;
  m_hotY = look.hotY;
  m_firstFrame = look.firstFrame;
  m_frame = look.firstFrame;
  m_animLength = look.frames;
  PlayScreenSound(screen, kJavelinSoundFall);
}

// From 400 at 7 per call, the 57th Update leaves the item at height 1. The 58th takes it to -6,
// which sets off a bomb or counts as landed for the other kinds.
void CJavelinFallingItem::Update(JavelinObjectTable& objects) {
  m_height -= kFallingSpeed;
  if (m_height > 0) {
    if (++m_frame >= m_firstFrame + m_animLength) m_frame = m_firstFrame;
    ++m_animCounter;
    m_visible = 1;
    Project();
    return;
  }
  if (m_owner == kItemBomb) {
    // Copied before EndSelf deletes this object; the explosion then takes over the same table
    // slot.
    const int slot = m_tableIndex, x = m_x, y = m_y;
    CJavelinScreen* screen = m_screen;
    EndSelf(objects);
    if (slot >= 0 && slot < kJavelinObjectCount)
      objects[static_cast<std::size_t>(slot)] = new CJavelinExplosion(screen, objects, slot, kItemBomb, x, y);
    return;
  }
  // Landed: it rests at height 1 as it last looked.
  m_height += kFallingSpeed;
}

void CJavelinFallingItem::Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY) {
  if (m_height >= 7 && m_sprites) {
    // ProjectY subtracted the height, so adding it back places the shadow on the ground below the
    // item. It is drawn first so that the item covers it.
    m_sprites->DrawMapped(kShadowFrame, surface, m_screenX - scrollX + originX - 10,
                          m_screenY + m_height - scrollY + originY - 8, JavelinShadeTable(), 2);
  }
  CJavelinObject::Draw(surface, scrollX, scrollY, originX, originY);
}

void CJavelinFallingItem::HashState(CStateHash& hash) const {
  hash.AddU8(2);
  CJavelinObject::HashState(hash);
}

// --- Explosion -----------------------------------------------------------------

CJavelinExplosion::CJavelinExplosion(CJavelinScreen* screen, JavelinObjectTable& objects, int tableSlot, int kind,
                                     int x, int y)
    : CJavelinObject(screen, tableSlot, kind, x, y) {
  m_sprites = screen ? screen->World().itemSprites.get() : nullptr;
  m_height = 0;
  m_category = kCategoryBlast;
  m_hotX = 56;
  m_hotY = 35;
  m_firstFrame = kBlastFirstFrame;
  m_frame = kBlastFirstFrame;
  m_animLength = kBlastFrames;
  m_phase = 0;
  PlayScreenSound(screen, kJavelinSoundBomb);
  const int voice = screen ? screen->FrameCounter() % 5 : 0;
  for (int k = 0; k < 4; ++k) {
    CJavelinPlayer* p = JavelinPlayer(objects, k);
    if (!p) continue;
    p->m_fleeing = 0;
    const long long dx = p->m_x - x, dy = p->m_y - y;
    const long long wide = dx * dx + dy * dy;
    // Capped before narrowing to int; anything from 5041 on costs nothing, so the cap does not
    // change the loss.
    const int d2 = wide > 1000000 ? 1000000 : static_cast<int>(wide);
    if (d2 < 50) p->PlayVoice(true, voice, objects);
    int& energy = p->Record().energy;
    const int before = energy;
    // The loss is taken before TakeHit, which chooses the hit animation from the energy that is
    // left and takes none itself for attacker -1. A competitor out of range or already at 0 loses
    // nothing and is not hit.
    AddToRecord(energy, kEnergyRange, -BlastLoss(d2));
    if (energy < 0) energy = 0;
    if (energy < before) p->TakeHit(-1, 0, objects);
  }
}

// Phase 0 plays the blast, phases 1 to 3 repeat the smoke and phase 4 plays its last round. With
// 15 and then 14 frames a phase, the 71st Update ends the object.
void CJavelinExplosion::Update(JavelinObjectTable& objects) {
  if (++m_frame >= m_firstFrame + m_animLength) {
    if (m_phase == kLastPhase) {
      EndSelf(objects);
      return;
    }
    // Only the blast category is shifted in CompareJavelinDepth, so smoke sorts by its true y.
    m_category = kCategorySmoke;
    m_hotX = 53;
    m_hotY = 50;
    m_animLength = kSmokeFrames;
    ++m_phase;
    m_firstFrame = m_phase == kLastPhase ? kLastSmokeFirstFrame : kSmokeFirstFrame;
    m_frame = m_firstFrame;
  }
  m_visible = 1;
  Project();
}

void CJavelinExplosion::HashState(CStateHash& hash) const {
  // A different leading number per class keeps objects of different classes with equal fields
  // apart in the hash.
  hash.AddU8(3);
  CJavelinObject::HashState(hash);
  hash.AddInt(m_phase);
}
