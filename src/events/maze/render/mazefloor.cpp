/*
 * Paints the floor from the first row below each wall down to the bottom of the view. Both
 * painters take their start rows from the wall pass through the shared scratch and set the entries
 * they paint from back to kNoExtent, so the walls must be drawn before the floor in every picture.
 * The textured painter works out world positions only at the ends of each run of floor columns and
 * steps in a straight line between them; without a row of floor distances it hands over to the
 * flat one.
 */
#include "events/maze/render/mazefloor.h"

#include <algorithm>
#include <array>

#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

namespace {

struct WorldPoint {
  std::int64_t x = 0, y = 0;
};

}  // namespace

void CMazeFloor::Draw(const MazeActor& camera) { TexturedSpans<false>(camera, kMazeViewColumns); }

void CMazeFloor::DrawFlat(const MazeActor& camera) { Flat(camera, kMazeViewColumns, false); }

void CMazeFloor::DrawWide(const MazeActor& camera) { TexturedSpans<true>(camera, kMazeRays); }

void CMazeFloor::DrawFlatWide(const MazeActor& camera) { Flat(camera, kMazeRays, true); }

template <bool kWide>
void CMazeFloor::TexturedSpans(const MazeActor& camera, int columns) {
  if (!m_world.bits) return;
  if (!camera.floorRows) {
    Flat(camera, columns, kWide);
    return;
  }
  const int h = MazeHorizonRow(camera);
  const std::uint16_t* below = m_scratch.wallRowsBelow.data();
  int i0 = kNoExtent;
  // An unset entry is 65535, so when no column has floor the minimum keeps that value and the test
  // below ends the pass.
  for (int c = 0; c < columns; ++c) i0 = std::min<int>(i0, below[c]);
  if (h + i0 >= kMazeViewRows) return;

  const int viewAngle = ((camera.viewAngle % kMazeAngles) + kMazeAngles) % kMazeAngles;
  const std::uint16_t* map = m_world.level.floor.data();
  const std::uint8_t* textures = m_world.level.floorTextures.data();
  const int textureCount = m_world.level.floorTextureCount;
  const MazeEngineTables& tables = m_world.tables;
  const std::int64_t camX = camera.x, camY = camera.y;
  // Column c looks along view angle - 160 + c. The row's distance is measured straight ahead, so
  // the secant of the column's offset from 160 lengthens it to the distance along that ray.
  // Negative coordinates become 0, which keeps the map index in span from going negative.
  const auto point = [&](int c, int i) {
    int g = viewAngle - 160 + c;
    g = g < 0 ? g + kMazeAngles : (g >= kMazeAngles ? g - kMazeAngles : g);
    const int off = c < 160 ? 160 - c : c - 160;
    const std::int64_t d =
        (static_cast<std::int64_t>(camera.floorRows[i]) * tables.sec[static_cast<std::size_t>(off)]) >> 10;
    WorldPoint p{((tables.cos[static_cast<std::size_t>(g)] * d) >> 16) + camX,
                 ((tables.sin[static_cast<std::size_t>(g)] * d) >> 16) + camY};
    p.x = std::max<std::int64_t>(p.x, 0);
    p.y = std::max<std::int64_t>(p.y, 0);
    return p;
  };
  // Columns past the right edge of the screen are left out.
  const int x0 = kWide ? 0 : camera.viewX;
  const int lastColumn = kWide ? 319 : 639 - x0;
  const auto span = [&](std::uint8_t* row, int s, int e, WorldPoint a, WorldPoint b) {
    // A run of one column has n = 0 and needs no step, so the division is skipped.
    const int n = e - s;
    const std::int64_t du = n ? ((b.x - a.x) * 65536) / n : 0, dv = n ? ((b.y - a.y) * 65536) / n : 0;
    const int last = std::min(n, lastColumn - s);
    std::uint8_t* out = row + (kWide ? 2 * s : x0 + s);
    std::int64_t au = 0, av = 0;
    for (int k = 0; k <= last; ++k, au += du, av += dv) {
      const std::int64_t u = a.x + (au >> 16), v = a.y + (av >> 16);
      if (u >= 4096 || v >= 4096) continue;
      // The map is 128 by 128 cells of 32 units: u = 100, v = 70 reads entry 2 * 128 + 3 = 259 and
      // texel 6 * 32 + 4 = 196 of its texture. Cell values count textures from 1.
      const int cell = map[(v >> 5) * 128 + (u >> 5)];
      if (cell == 0 || cell > textureCount) continue;
      const std::uint8_t px = textures[(cell - 1) * 1024 + (v & 31) * 32 + (u & 31)];
      if constexpr (kWide) {
        out[2 * k] = px;
        out[2 * k + 1] = px;
      } else {
        out[k] = px;
      }
    }
  };

  // The spans of a row change only on the rows where columns join them.
  std::array<bool, kMazeViewRows> joins{};
  for (int c = 0; c < columns; ++c)
    if (below[c] < kMazeViewRows) joins[below[c]] = true;
  std::array<std::int16_t, kMazeRays> spanFirst{}, spanLast{};
  int spans = 0;
  for (int i = i0; h + i < kMazeViewRows; ++i) {
    if (i == i0 || joins[static_cast<std::size_t>(i)]) {
      spans = 0;
      for (int c = 0; c < columns; ++c) {
        // Once true, below[c] <= i holds for every lower row, so columns join runs and never leave
        // them.
        if (below[c] > i) continue;
        spanFirst[static_cast<std::size_t>(spans)] = static_cast<std::int16_t>(c);
        while (c + 1 < columns && below[c + 1] <= i) ++c;
        spanLast[static_cast<std::size_t>(spans++)] = static_cast<std::int16_t>(c);
      }
    }
    std::uint8_t* row = m_world.bits + static_cast<std::ptrdiff_t>(h + i) * m_world.pitch;
    for (int k = 0; k < spans; ++k) {
      const int s = spanFirst[static_cast<std::size_t>(k)], e = spanLast[static_cast<std::size_t>(k)];
      const WorldPoint a = point(s, i);
      span(row, s, e, a, e == s ? a : point(e, i));
    }
  }
  for (int c = 0; c < columns; ++c) m_scratch.wallRowsBelow[static_cast<std::size_t>(c)] = kNoExtent;
}

void CMazeFloor::Flat(const MazeActor& camera, int columns, bool wide) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera);
  for (int c = 0; c < columns; ++c) {
    std::uint16_t& extent = m_scratch.wallRowsBelow[static_cast<std::size_t>(c)];
    if (extent == kNoExtent) continue;
    const int first = h + extent;
    // Restored before the edge test, so a column off the screen is reset too.
    extent = kNoExtent;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    for (int y = first; y < kMazeViewRows; ++y) {
      std::uint8_t* d = m_world.bits + static_cast<std::ptrdiff_t>(y) * m_world.pitch + x;
      d[0] = m_world.level.flatFloorColour;
      if (wide) d[1] = m_world.level.flatFloorColour;
    }
  }
}
