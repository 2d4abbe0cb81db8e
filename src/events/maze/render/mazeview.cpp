/*
 * Builds one view of the maze in stages and supplies the angle, distance and table arithmetic they
 * use. SetCamera fixes the viewpoint, CastWalls fills the ray columns from it, CollectSprites uses
 * their distances to drop what lies beyond the farthest wall, and Draw or DrawWide then runs the
 * renderers over the shared scratch. The stages must run in this order for each picture, because
 * later ones read what earlier ones left in the object. Angles count 1800 units to the circle.
 */
#include "events/maze/render/mazeview.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr int kFloorDistanceEntries = 400;
constexpr std::int64_t kNoHit = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kOne = 65536;

// A C++ remainder keeps the sign of a; adding a full turn and reducing again brings -160 to 1640.
int Mod1800(int a) { return ((a % kMazeAngles) + kMazeAngles) % kMazeAngles; }

struct WallCrossing {
  std::uint16_t value = 0;  // 0: the ray left the map
  std::int64_t line = 0;    // world units
  std::int64_t along = 0;   // 16.16
};

// A ray's march from one wall line to the next of one family: line is the
// coordinate across the lines (whole units, a cell a step), along the other
// (16.16). wall(line, cell) reads the map at the line's index and the cell
// along it.
template <class Wall>
WallCrossing FirstWall(std::int64_t line, std::int64_t lineStep, std::int64_t along, std::int64_t alongStep,
                       Wall wall) {
  // The bounds keep every map read inside, with line indices 1..127 and cells 1..126. Since line
  // moves a whole cell each round, the march ends even where no wall is met.
  while (line >= 32 && line <= 4064 && along >= 32 * kOne && along < 4064 * kOne) {
    if (const std::uint16_t v = wall(static_cast<int>(line >> 5), static_cast<int>(along >> 21)); v != 0)
      return {v, line, along};
    line += lineStep;
    along += alongStep;
  }
  return {};
}

}  // namespace

// The pointer goes stale once the table is rebuilt or freed.
const std::int32_t* MazeFloorRow(const MazeWorld& world, int eyeHeight) {
  if (world.floorDistances.empty()) return nullptr;
  const int r = std::clamp(eyeHeight, 0, kFloorDistanceRows - 1);
  return world.floorDistances.data() + static_cast<std::size_t>(r) * kFloorDistanceEntries;
}

int BuildMazeReciprocalTable(MazeWorld& world) {
  std::vector<std::int32_t>& table = world.floorDistances;
  try {
    table.assign(static_cast<std::size_t>(kFloorDistanceRows) * kFloorDistanceEntries, 0);
  } catch (const std::bad_alloc&) {
    // Left empty, the table makes MazeFloorRow return null.
    table.clear();
    return 0;
  }
  // Row 64, entry 100 holds 64 * 256 / 100 = 163, rounded down.
  for (int r = 1; r < kFloorDistanceRows; ++r)
    for (int i = 4; i < kFloorDistanceEntries; ++i)
      table[static_cast<std::size_t>(r * kFloorDistanceEntries + i)] =
          static_cast<std::int32_t>(((static_cast<std::int64_t>(r) << 24) / i) >> 16);
  return 1;
}

void FreeMazeTables(MazeWorld& world) {
  std::vector<std::int32_t>().swap(world.floorDistances);
  std::vector<std::uint8_t>().swap(world.level.sky);
  world.level.skyRows = 0;
}

// Finds k, the angle within a quarter turn, from |dy| / |dx| in 16.16, then places it in the
// quadrant given by the signs. For base 450 and k = 225 the result is 450 + 450 - 225 = 675, which
// is 135 degrees. A zero vector gives 1350.
int MazeArcTan(const MazeEngineTables& tables, std::int64_t dx, std::int64_t dy) {
  if (dx == 0) return dy > 0 ? 450 : 1350;
  if (dy == 0) return dx > 0 ? 0 : 900;
  int base;
  if (dx > 0)
    base = dy > 0 ? 0 : 1350;
  else
    base = dy > 0 ? 450 : 900;
  const std::uint64_t ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx),
                      ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  const std::uint64_t wide = (ay * 65536) / ax;
  const std::int64_t r = static_cast<std::int64_t>(std::min<std::uint64_t>(wide, 0xFFFFFFFFu));
  int k;
  if (r > tables.tan[449]) {
    k = 450;
  } else {
    k = 0;
    if (r > tables.tan[400])
      k = 400;
    else
      while (k + 50 <= 449 && r >= tables.tan[static_cast<std::size_t>(k + 50)]) k += 50;
    while (k < 449 && r > tables.tan[static_cast<std::size_t>(k)]) ++k;
  }
  if (base == 0) return k;
  if (base == 900) return 900 + k;
  return base + 450 - k;
}

// Takes the root bit by bit, rounded down: each round brings down two bits of v and settles one
// bit of the root. For 10 the root reads 1 after the fifteenth round and 3 after the last.
std::uint32_t MazeISqrt(std::uint32_t v) {
  if (v < 2) return 0;
  std::uint32_t root = 0, rest = 0;
  for (int i = 0; i < 16; ++i) {
    rest = (rest << 2) | (v >> 30);
    v <<= 2;
    root <<= 1;
    const std::uint32_t trial = (root << 1) | 1;
    if (rest >= trial) {
      rest -= trial;
      root |= 1;
    }
  }
  return root;
}

std::uint32_t MazeSquaredDistance(std::int64_t dx, std::int64_t dy) {
  const auto ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx), ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  if (ax > 0xFFFF || ay > 0xFFFF) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(ax * ax + ay * ay, 0xFFFFFFFFu));
}

// Starting 115 units early, about half of a 225-unit sector, centres each frame on its direction.
// An object turned straight at the viewer gives 115 / 225 = 0, one facing the same way as the
// viewer 1015 / 225 = 4.
int MazeFacingFrame(int facingAngle, int objectAngle) {
  const int b = Mod1800(facingAngle - 115);
  const int e = Mod1800(objectAngle + kMazeHalfTurn);
  return Mod1800(e - b) / 225;
}

// The renderers keep references to this object's m_scratch, which is why a view cannot be copied.
// They get the world from the parameter because m_world is declared last and is not yet bound when
// they are built.
CMazeView::CMazeView(MazeWorld& world)
    : m_walls(world, m_scratch),
      m_floor(world, m_scratch),
      m_sky(world, m_scratch),
      m_sprites(world, m_scratch),
      m_world(world) {}

// Keeps a copy, so later changes to the actor show only after the next call. m_cellX and m_cellY
// are the cell's lower lines: x = 100 gives 96.
void CMazeView::SetCamera(const MazeActor& camera) {
  m_camera = camera;
  m_cameraFlags = camera.flags;
  m_cameraId = camera.id;
  m_viewAngle = static_cast<std::uint16_t>(Mod1800(camera.viewAngle));
  m_facingAngle = static_cast<std::uint16_t>(Mod1800(camera.moveAngle));
  m_x = camera.x;
  m_y = camera.y;
  m_cellX = camera.x & ~31;
  m_cellY = camera.y & ~31;
}

void CMazeView::CastColumn(MazeColumn& entry, int column, int a) const {
  const auto ua = static_cast<std::size_t>(a);
  std::int64_t d1 = kNoHit, d2 = kNoHit;
  int value1 = 0, value2 = 0, t1 = 0, t2 = 0;

  // The x lines: x steps by a cell, y (16.16) by the tangent.
  {
    const bool xGrows = a >= 1350 || a < 450;
    const std::int64_t X = xGrows ? m_cellX + 32 : m_cellX;
    // The march starts at the y where the ray meets the first line: from (100, 100) at 45 degrees,
    // X is 128 and y is 28 + 100 = 128.
    const WallCrossing hit =
        FirstWall(X, xGrows ? 32 : -32, (X - m_x) * m_world.tables.tan[ua] + m_y * kOne,
                  xGrows ? m_world.tables.tanStep[ua] : -static_cast<std::int64_t>(m_world.tables.tanStep[ua]),
                  [&](int line, int cell) { return MazeXWall(m_world, cell, line); });
    if (hit.value != 0) {
      value1 = hit.value;
      t1 = static_cast<int>((hit.along >> 16) & 31);
      // Mirrored on one side of the wall, so that the texture reads the same way round from both.
      if (m_x > hit.line) t1 = 31 - t1;
      d1 = (m_world.tables.sec[ua] * (hit.line - m_x)) >> 10;
    }
  }
  // The y lines: y steps by a cell, x (16.16) by the cotangent.
  {
    const bool yGrows = a < 900;
    const std::int64_t Y = yGrows ? m_cellY + 32 : m_cellY;
    const WallCrossing hit =
        FirstWall(Y, yGrows ? 32 : -32, (Y - m_y) * m_world.tables.cot[ua] + m_x * kOne,
                  yGrows ? m_world.tables.cotStep[ua] : -static_cast<std::int64_t>(m_world.tables.cotStep[ua]),
                  [&](int line, int cell) { return MazeYWall(m_world, line, cell); });
    if (hit.value != 0) {
      value2 = hit.value;
      t2 = static_cast<int>((hit.along >> 16) & 31);
      if (m_y < hit.line) t2 = 31 - t2;
      d2 = (m_world.tables.csc[ua] * (hit.line - m_y)) >> 8;
    }
  }
  if (value1 == 0 && value2 == 0) {
    entry.hit = 0;
    return;
  }
  const bool yWins = value2 != 0 && (value1 == 0 || d2 < d1);
  const std::int64_t d = yWins ? d2 : d1;
  entry.hit = 1;
  entry.texture = (yWins ? value2 : value1) - 1;
  entry.textureColumn = yWins ? t2 : t1;
  const int off = column < 160 ? 160 - column : column - 160;
  // d runs along the ray; the cosine of the column's offset turns it into the distance along the
  // view direction, without which flat walls would look curved.
  entry.distance =
      static_cast<int>(std::clamp<std::int64_t>((m_world.tables.cos[static_cast<std::size_t>(off)] * d) >> 16,
                                                std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CMazeView::CastWalls() {
  // Column 0 looks 160 units before the view angle. m_viewAngle is already 0..1799, so one
  // addition is enough to wrap.
  int a = m_viewAngle - 160;
  if (a < 0) a += kMazeAngles;
  for (int c = 0; c < kMazeRays; ++c) {
    CastColumn(m_scratch.columns[static_cast<std::size_t>(c)], c, a);
    if (++a == kMazeAngles) a = 0;
  }
}

bool CMazeView::AddSprite(std::int64_t dx, std::int64_t dy, int farLimit, const MazeFrameGroup& group, int angle) {
  // 200 units each way, 40 more than the rays cover, let in sprites whose centre is just off the
  // screen. With view angle 100, lo is 1700 and hi is 300, so g = 50 gives position 150.
  const int lo = Mod1800(m_viewAngle - 200), hi = Mod1800(m_viewAngle + 200);
  const int g = MazeArcTan(m_world.tables, dx, dy);
  int position;
  if (hi >= lo) {
    if (g < lo || g > hi) return false;
    position = g - lo;
  } else {
    if (g < lo && g > hi) return false;
    position = Mod1800(g - lo);
  }
  const int off = position < 200 ? 200 - position : position - 200;
  const std::int64_t distance = (static_cast<std::int64_t>(MazeISqrt(MazeSquaredDistance(dx, dy))) *
                                 m_world.tables.cos[static_cast<std::size_t>(off)]) >>
                                16;
  if (distance > farLimit) return false;
  const auto frame = group.Frame(MazeFacingFrame(m_facingAngle, angle));
  if (frame.empty() || m_spriteCount >= kMazeMaxSprites) return false;
  MazeSpriteEntry& e = m_scratch.sprites[static_cast<std::size_t>(m_spriteCount++)];
  e.distance = static_cast<int>(distance);
  e.step = MazeScaleAt(m_world.tables, distance);
  e.position = static_cast<std::uint16_t>(position);
  e.frame = frame;
  return true;
}

void CMazeView::CollectSprites() {
  m_spriteCount = 0;
  int farLimit = std::numeric_limits<int>::min();
  for (int c = 0; c < kMazeViewColumns; ++c)
    farLimit = std::max(farLimit, m_scratch.columns[static_cast<std::size_t>(c)].distance);

  for (const MazeItem& item : m_world.items)
    if (item.active != 0)
      AddSprite(static_cast<std::int64_t>(item.x) - m_x, static_cast<std::int64_t>(item.y) - m_y, farLimit,
                item.picture, item.angle);

  for (int i = 0; i < 4; ++i) {
    const MazeActor& actor = m_world.actors[static_cast<std::size_t>(i)];
    const std::int64_t dx = static_cast<std::int64_t>(actor.x) - m_x, dy = static_cast<std::int64_t>(actor.y) - m_y;
    // Before the gate state the camera's own actor is placed at position 200, screen column 160,
    // with no angle or far-limit test.
    if (actor.id == m_cameraId && m_world.state < kMazeGateOpen) {
      const auto frame = actor.frames.Frame(MazeFacingFrame(m_facingAngle, actor.moveAngle));
      if (frame.empty() || m_spriteCount >= kMazeMaxSprites) continue;
      const int distance =
          m_world.viewPulledIn ? static_cast<int>(MazeISqrt(MazeSquaredDistance(dx, dy))) : m_world.viewDistance;
      MazeSpriteEntry& e = m_scratch.sprites[static_cast<std::size_t>(m_spriteCount++)];
      e.distance = distance;
      e.step = MazeScaleAt(m_world.tables, distance);
      e.position = 200;
      e.frame = frame;
    } else if (actor.flags & kActorActive) {
      AddSprite(dx, dy, farLimit, actor.frames, actor.moveAngle);
    }
  }

  auto& list = m_scratch.sprites;
  // Sorts farthest first, so that nearer sprites paint over farther ones; 68 entries need at most
  // 2278 comparisons.
  for (int i = 0; i < m_spriteCount; ++i)
    for (int j = i + 1; j < m_spriteCount; ++j)
      if (list[static_cast<std::size_t>(j)].distance > list[static_cast<std::size_t>(i)].distance)
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
}

// The walls come first because they leave the extents that sky and floor fill from and reset; the
// sprites come last because they cover all three.
void CMazeView::Draw() {
  m_walls.Draw(m_camera);
  if (m_cameraFlags & kActorSkyPanorama)
    m_sky.Draw(m_camera);
  else
    m_sky.DrawFlat(m_camera);
  if (m_cameraFlags & kActorTexturedFloor)
    m_floor.Draw(m_camera);
  else
    m_floor.DrawFlat(m_camera);
  m_sprites.Draw(m_camera, m_spriteCount);
}

// The camera's sky flag is not consulted here, only its floor flag.
void CMazeView::DrawWide() {
  m_walls.DrawWide(m_camera);
  m_sky.DrawWide(m_camera);
  if (m_cameraFlags & kActorTexturedFloor)
    m_floor.DrawWide(m_camera);
  else
    m_floor.DrawFlatWide(m_camera);
  m_sprites.DrawWide(m_camera, m_spriteCount);
}
