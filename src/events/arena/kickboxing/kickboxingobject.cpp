/*
 * Projects world positions to the screen and gives the objects of the platform their common
 * drawing, hashing and table handling, with the pillars built on top. Drawing uses the stored
 * screen position, so an object has to be projected again after it moves; the pillar does this at
 * the end of its update. The screen's scheduler sets a pillar rising or sinking, and the pillar
 * itself settles into the raised or lowered state. A drawing order of the hundred tiles, computed
 * once, lets the screen put moving objects between the pillars.
 */
#include "events/arena/kickboxing/kickboxingobject.h"

#include <algorithm>
#include <array>

#include "base/random.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "screen/statehash.h"

// With axis 10 and diagonal 7.071, direction 3 gives (-7.071, 7.071), a move as long as direction
// 2's (0, 10). Any number outside 0..7 gives no move, so kNoDirection may be passed.
KickboxingStep KickboxingStepOf(int direction, float axis, float diagonal) {
  switch (direction) {
    case 0: return {axis, 0.0f};
    case 1: return {diagonal, diagonal};
    case 2: return {0.0f, axis};
    case 3: return {-diagonal, diagonal};
    case 4: return {-axis, 0.0f};
    case 5: return {-diagonal, -diagonal};
    case 6: return {0.0f, -axis};
    case 7: return {diagonal, -diagonal};
    default: return {0.0f, 0.0f};
  }
}

// The platform's middle (189.275, 189.275) has x + y = 378.55 and lands at screen x 797; x - y is
// 0 there, so screen y is 380 on the floor and 280 on a raised pillar.
int KickboxingScreenX(float x, float y) { return static_cast<int>((x + y) * 0.91785705f + 450.0f); }

int KickboxingScreenY(float x, float y, float z) { return static_cast<int>((x - y) * 0.42042568f - z + 380.0f); }

CKickboxingObject::CKickboxingObject(CKickboxingScreen* screen, int slot) : m_slot(slot), m_screen(screen) {}

CKickboxingObject::CKickboxingObject(CKickboxingScreen* screen, int slot, int kind, CSpriteSet* sprites, int hotX,
                                     int hotY)
    : m_slot(slot), m_hotX(hotX), m_hotY(hotY), m_sprites(sprites), m_screen(screen), m_kind(kind) {}

// The entry is emptied only while it still points to this object, so a successor already stored
// there survives. The screen must outlive its objects, because its table is read here.
CKickboxingObject::~CKickboxingObject() {
  if (m_screen && m_slot >= 0 && m_slot < CKickboxingScreen::kObjectCount &&
      m_screen->m_objects[static_cast<std::size_t>(m_slot)] == this)
    m_screen->m_objects[static_cast<std::size_t>(m_slot)] = nullptr;
}

void CKickboxingObject::ComputeScreenPosition() {
  m_screenX = KickboxingScreenX(m_x, m_y);
  m_screenY = KickboxingScreenY(m_x, m_y, m_z);
}

void CKickboxingObject::Update() { ComputeScreenPosition(); }

void CKickboxingObject::Draw(int originX, int originY) {
  if (m_sprites && gBackDib)
    m_sprites->Draw(m_frame, gBackDib, m_screenX - m_hotX - originX, m_screenY - m_hotY - originY);
}

// The order and width of the fields are part of the hash: machines that compare hashes must add
// the same fields in the same sequence.
void CKickboxingObject::HashState(CStateHash& hash) const {
  hash.AddInt(m_slot);
  hash.AddInt(m_kind);
  hash.AddFloat(m_x);
  hash.AddFloat(m_y);
  hash.AddFloat(m_z);
  hash.AddU8(m_facing);
  hash.AddU8(static_cast<std::uint8_t>(m_state));
  hash.AddU8(m_step);
  hash.AddU8(m_knockDir);
  hash.AddU8(m_knockSpeed);
  hash.AddFloat(m_hit.x);
  hash.AddFloat(m_hit.y);
  hash.AddFloat(m_hit.z);
  hash.AddU8(m_hit.facing);
  hash.AddU8(static_cast<std::uint8_t>(m_hit.state));
  hash.AddU8(m_hit.step);
  hash.AddU8(m_hit.knockDir);
  hash.AddU8(m_hit.knockSpeed);
  hash.AddInt(m_lastAttacker);
  hash.AddInt(m_screenX);
  hash.AddInt(m_screenY);
  hash.AddFloat(m_energy);
  hash.AddFloat(m_radius);
  hash.AddInt(m_frame);
  hash.AddInt(m_points);
  hash.AddU8(m_speedFactor);
  hash.AddU8(m_boostFrames);
}

// --- Pillars ---------------------------------------------------------------

namespace {

constexpr int kPillarHotX = 37, kPillarHotY = 16;
constexpr int kPillarWidth = 75;
constexpr int kPillarFrames[3] = {1, 20, 21};

struct PillarOrder {
  std::array<int, 100> rank{};
  std::array<int, 100> tile{};
};

// Back to front: by column - row, then by column.
PillarOrder MakePillarOrder() {
  PillarOrder o;
  std::array<int, 100> tiles{};
  for (int i = 0; i < 100; ++i) tiles[static_cast<std::size_t>(i)] = i;
  // No two tiles share both keys, so the order is unique. Tile 90 (column - row = -9) comes first,
  // then 80 and 91 (both -8, lower column first), and tile 9 comes last.
  std::stable_sort(tiles.begin(), tiles.end(), [](int a, int b) {
    const int ka = a % 10 - a / 10, kb = b % 10 - b / 10;
    if (ka != kb) return ka < kb;
    return a % 10 < b % 10;
  });
  for (int r = 0; r < 100; ++r) {
    o.tile[static_cast<std::size_t>(r)] = tiles[static_cast<std::size_t>(r)];
    o.rank[static_cast<std::size_t>(tiles[static_cast<std::size_t>(r)])] = r;
  }
  return o;
}

const PillarOrder& Order() {
  static const PillarOrder order = MakePillarOrder();
  return order;
}

}  // namespace

int KickboxingPillarRank(int tile) { return Order().rank[static_cast<std::size_t>(std::clamp(tile, 0, 99))]; }

int KickboxingPillarAt(int rank) { return Order().tile[static_cast<std::size_t>(std::clamp(rank, 0, 99))]; }

CPillar::CPillar(CKickboxingScreen* screen, int index)
    : CKickboxingObject(screen, index, kKindPillar, screen ? screen->m_scenerySet.get() : nullptr, kPillarHotX,
                        kPillarHotY) {
  // Each pillar takes one draw, so the order in which pillars are built is part of the shared
  // random sequence.
  m_frame = kPillarFrames[RandomRaw() % 3];
  m_state = kPillarDown;
  m_z = 0.0f;
  m_radius = kKickboxingTileHalf;
  m_x = static_cast<float>(index % 10) * kKickboxingTile + kKickboxingTileHalf;
  m_y = static_cast<float>(index / 10) * kKickboxingTile + kKickboxingTileHalf;
}

// A full rise takes 50 updates of 2 units. The sound is started again whenever it has ended during
// the way, but not on the update that reaches the top or the floor.
void CPillar::Update() {
  if (m_state == kPillarRising) {
    m_z += 2.0f;
    if (m_z >= kKickboxingPillarTop) {
      m_z = kKickboxingPillarTop;
      m_state = kPillarRaised;
    } else if (m_screen) {
      m_screen->PlayUnlessPlaying(m_screen->m_pillarSound.Get());
    }
  } else if (m_state == kPillarSinking) {
    m_z -= 2.0f;
    if (m_z <= 0.0f) {
      m_z = 0.0f;
      m_state = kPillarDown;
    } else if (m_screen) {
      m_screen->PlayUnlessPlaying(m_screen->m_pillarSound.Get());
    }
  }
  ComputeScreenPosition();
}

void CPillar::Draw(int originX, int originY) {
  if (!m_sprites || !gBackDib) return;
  const int x0 = m_screenX - kPillarHotX - originX, y0 = m_screenY - kPillarHotY - originY;
  // The front edges show their whole side; inner pillars end at the floor.
  if (Row() == 0 || Column() == 9) {
    m_sprites->Draw(m_frame, gBackDib, x0, y0);
    return;
  }
  if (CDDDib* surface = m_sprites->GetSurface(m_frame))
    gBackDib->BltKeyed(x0, y0, kPillarWidth, static_cast<int>(m_z) + 32, surface, 0, 0);
}
