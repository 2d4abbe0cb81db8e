// The platform's table operations of the screen: the pillar scheduler, the
// collision test, the depth sorting of the moving objects between the
// pillars and the backdrop.
#include <cmath>
#include <cstdint>

#include "base/geometry.h"
#include "base/random.h"
#include "base/rect.h"
#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/arena/kickboxing/kickboxingfighter.h"
#include "events/arena/kickboxing/kickboxingobject.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "screen/players.h"

namespace {

// One in a hundred a frame: a free slot starts a pillar, a raised one sinks.
constexpr int kScheduleChance = 100;
// A pillar may rise under a fighter only when the fighter covers most of it.
constexpr int kLiftArea = 1200;
// Stands for a tile with no fighter on it. It must stay above kLiftArea, or pillars could not rise
// on empty tiles.
constexpr int kNoFighterArea = 4000;
// When no inner tile can take a pillar, the slot stays free for the frame
// after this many tries (every machine makes the same draws).
constexpr int kChoiceAttempts = 1000;
constexpr float kPillarBoxHalf = 18.928f;
// A fighter steps onto a pillar up to 12 units above its feet. Pillars rise by 2, so from the
// floor a height of 12 lets it pass and 14 blocks it.
constexpr float kRaisedStep = 12.0f;

struct Offset {
  int column, row;
};
// The eight tiles around a tile and the four lying two away in a straight line; all must be down
// before a pillar is chosen.
constexpr Offset kNeighbours[12] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1},  {1, -1},
                                    {1, 0},   {1, 1},  {-2, 0}, {2, 0},  {0, -2}, {0, 2}};

constexpr int kMapRows = 8, kMapColumns = 17;
// clang-format off
constexpr int gKickboxingTileMap[kMapRows][kMapColumns] = {
    {0, 0, 0, 0, 0, 0, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 3, 5, 1, 1, 1, 1, 1, 1, 1, 1},
    {6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10},
    {12, 12, 12, 12, 12, 12, 12, -1, -1, 12, 12, 12, 12, 12, 12, 12, 12},
    {13, 13, 13, 13, 13, 13, -1, -1, -1, -1, 13, 13, 13, 13, 13, 13, 13},
    {14, 14, 14, 14, 14, 14, -1, -1, -1, -1, 14, 14, 14, 14, 14, 14, 14},
    {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
};
// clang-format on

struct Scenery {
  int frame, x, y;
};
constexpr Scenery kScenery[6] = {{14, 220, 480}, {19, 1210, 320}, {16, 900, 670},
                                 {18, 420, 220}, {15, 1100, 300}, {17, 400, 300}};

// Takes a result of four zeros from IntersectRectF as no overlap.
bool Overlaps(const RectF& a, const RectF& b) {
  RectF r = a;
  IntersectRectF(r, b);
  return r.x0 != 0.0f || r.y0 != 0.0f || r.x1 != 0.0f || r.y1 != 0.0f;
}

RectF BoxAround(float x, float y, float half) { return RectF{x - half, y - half, x + half, y + half}; }

int Floor(float v) { return static_cast<int>(std::floor(v)); }

// The lists hold the entry number itself in the data pointer. It is not an address and must never
// be dereferenced.
void* EntryData(int entry) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(entry)); }

}  // namespace

// Slots whose pillar has come down are freed first, so they can be filled again in the same call.
// The number of random draws depends on pillar states and slots, which therefore have to agree on
// every machine.
void CKickboxingScreen::SchedulePillars() {
  const auto pillar = [&](int index) { return m_objects[static_cast<std::size_t>(index)]; };
  for (int& slot : m_pillarSlots)
    if (slot >= 0 && pillar(slot) && pillar(slot)->m_state == kPillarDown) slot = -1;

  for (int& slot : m_pillarSlots) {
    if (slot >= 0) {
      CKickboxingObject* p = pillar(slot);
      if (p && p->m_state == kPillarRaised && RandomInt(kScheduleChance) == 0) p->m_state = kPillarSinking;
      continue;
    }
    if (RandomInt(kScheduleChance) != 0) continue;

    int chosen = -1;
    for (int attempt = 0; attempt < kChoiceAttempts && chosen < 0; ++attempt) {
      // Only rows and columns 1 to 8 are drawn, so the platform's border never rises.
      const int column = RandomInt(8) + 1;
      const int row = RandomInt(8) + 1;
      const CKickboxingObject* p = pillar(row * 10 + column);
      if (!p || (p->m_state != kPillarDown && p->m_state != kPillarRaised)) continue;
      bool clear = true;
      for (const Offset& n : kNeighbours) {
        const int c = column + n.column, r = row + n.row;
        // From column 1 the neighbour two to the left would be column -1; such places count as
        // free.
        if (c < 0 || c > 9 || r < 0 || r > 9) continue;
        const CKickboxingObject* q = pillar(r * 10 + c);
        if (q && q->m_state != kPillarDown) {
          clear = false;
          break;
        }
      }
      if (clear) chosen = row * 10 + column;
    }
    if (chosen < 0) continue;

    // The slot is taken even if the pillar is then refused for lack of cover; a tile that stays
    // down gives it back on the next call.
    slot = chosen;
    CKickboxingObject* p = pillar(chosen);
    const IntRect box{Floor(p->m_x - kPillarBoxHalf), Floor(p->m_y - kPillarBoxHalf), Floor(p->m_x + kPillarBoxHalf),
                      Floor(p->m_y + kPillarBoxHalf)};
    int area = kNoFighterArea;
    for (int seat = 0; seat < kPlayerCount; ++seat) {
      const CKickboxingFighter* f = Fighter(seat);
      if (!f) continue;
      // The footprint is 60 by 50 units and can cover a whole tile. For tile 11 the box runs from
      // 37 to 75 on both axes, 1444 units in all, of which more than 1200 must be covered.
      const IntRect feet{Floor(f->m_x - 30.0f), Floor(f->m_y - 50.0f), Floor(f->m_x + 30.0f), Floor(f->m_y)};
      IntRect common;
      if (IntersectRect(common, box, feet)) area = (common.right - common.left) * (common.bottom - common.top);
    }
    if (area > kLiftArea) p->m_state = kPillarRising;
  }
}

// Returns the table entry that the object in slot touches, or -1. Bit 1 of flags tests pillars and
// bit 2 fighters, pillars first, so a pillar wins when both are touched. Objects beyond the
// platform's edge hit nothing, and with bit 1 set neither do those below the floor.
int CKickboxingScreen::HitTest(int slot, int flags) const {
  const CKickboxingObject* o = ObjectAt(slot);
  if (!o) return -1;
  if (o->m_x < 0.0f || o->m_y < 0.0f || o->m_x >= kKickboxingPlatform || o->m_y >= kKickboxingPlatform) return -1;
  const RectF box = BoxAround(o->m_x, o->m_y, o->m_radius);
  if (flags & 1) {
    if (o->m_z < 0.0f) return -1;
    // Looking through the slots is enough, since a slot is freed only once its pillar is back at
    // floor height.
    for (const int index : m_pillarSlots) {
      const CKickboxingObject* p = ObjectAt(index);
      if (!p || !Overlaps(box, BoxAround(p->m_x, p->m_y, kKickboxingTileHalf))) continue;
      if (o->m_kind == kKindFighter && p->m_z - o->m_z > kRaisedStep) return index;
      if (o->m_kind == kKindWeapon && p->m_z > o->m_z) return index;
    }
  }
  if (flags & 2) {
    for (int entry = kFirstFighter; entry < kFirstFighter + kPlayerCount; ++entry) {
      const CKickboxingObject* f = ObjectAt(entry);
      if (entry == slot || !f) continue;
      if (Overlaps(BoxAround(f->m_x, f->m_y, f->m_radius), box)) return entry;
    }
  }
  return -1;
}

// Puts each fighter and effect into one list: list 0 is drawn before the pillars, list r + 1 right
// after the pillar of rank r, and the last list after them all. The stored screen positions must
// be up to date.
void CKickboxingScreen::SortDrawLists() {
  for (CList& list : m_drawLists) list.RemoveAll();
  const auto raised = [&](int row, int column) {
    const CKickboxingObject* p = ObjectAt(row * 10 + column);
    return p && p->m_z != 0.0f;
  };
  for (int j = kFirstFighter; j < kObjectCount; ++j) {
    const CKickboxingObject* o = m_objects[static_cast<std::size_t>(j)];
    if (!o) continue;
    const float r = o->m_radius;
    // The corner nearest the viewer, at larger x and smaller y, decides the tile.
    const int c = static_cast<int>(std::floor(static_cast<double>(o->m_x + r) * kKickboxingPerTile));
    const int w = static_cast<int>(std::floor(static_cast<double>(o->m_y - r) * kKickboxingPerTile));
    int list;
    if (c < 0 || w > 9) {
      list = 0;
    } else if (c > 9 || w < 0) {
      list = kDrawListCount - 1;
    } else {
      int tile = w * 10 + c;
      // Between a raised pillar to the right and the low ones in front, the
      // object is drawn with the row in front.
      if (w >= 1 && c <= 8) {
        // For an object on tile 44 with low tiles around it, tile 35 is used. If only 45 is
        // raised, tile 34 is used, which is drawn just before 45, so that pillar covers the
        // object. If 34 or 35 is raised, it stays with 44.
        const bool e = raised(w, c + 1), s = raised(w - 1, c), se = raised(w - 1, c + 1);
        if (e && !s && !se)
          tile = (w - 1) * 10 + c;
        else if (!e && !s && !se)
          tile = (w - 1) * 10 + c + 1;
      }
      list = KickboxingPillarRank(tile) + 1;
    }
    CList& target = m_drawLists[static_cast<std::size_t>(list)];
    // Adding z undoes the height in the projection, so objects sort by their place on the ground:
    // at the middle, 280 + 100 on a pillar equals 380 + 0 on the floor.
    const float key = static_cast<float>(o->m_screenY) + o->m_z;
    CListNode* before = target.m_head;
    for (; before; before = before->next) {
      const CKickboxingObject* other = ObjectAt(static_cast<int>(reinterpret_cast<std::intptr_t>(before->data)));
      if (other && static_cast<float>(other->m_screenY) + other->m_z >= key) break;
    }
    target.InsertBefore(before, EntryData(j));
  }
}

// Five rows of eight tiles cover the 640 by 400 view even when the origin cuts 99 pixels off the
// first tile: 800 - 99 = 701 and 500 - 99 = 401.
void CKickboxingScreen::DrawBackground(int originX, int originY) {
  if (!gBackDib) return;
  if (m_tileSet) {
    const int firstColumn = originX / 100, firstRow = originY / 100;
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 8; ++j) {
        const int row = firstRow + i, column = firstColumn + j;
        if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) continue;
        const int n = gKickboxingTileMap[row][column];
        if (n < 0) continue;
        if (CDDDib* tile = m_tileSet->GetSurface(n + 1))
          gBackDib->Blt(-(originX % 100) + 100 * j, -(originY % 100) + 100 * i, 100, 100, tile, 0, 0);
      }
    }
  }
  if (!m_scenerySet) return;
  for (const Scenery& s : kScenery) {
    const BitmapInfoHeader* info = m_scenerySet->GetFrameInfo(s.frame);
    CDDDib* picture = m_scenerySet->GetSurface(s.frame);
    if (!info || !picture) continue;
    // A negative height marks a bitmap stored top row first.
    const int height = info->biHeight < 0 ? -info->biHeight : info->biHeight;
    // The scenery scrolls by one pixel in a hundred less than the platform: at origin x 500, a
    // picture at 900 appears at 405, not 400.
    gBackDib->BltKeyed(s.x + originX / 100 - originX, s.y + originY / 100 - originY, info->biWidth, height, picture, 0,
                       0);
  }
}
