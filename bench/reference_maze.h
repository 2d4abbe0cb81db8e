// The maze view's renderers in their simple column-at-a-time forms, as they
// were before the faster forms replaced them; the view tests compare both
// on the same inputs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "events/maze/mazefiles.h"
#include "events/maze/mazeworld.h"
#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

namespace ref {

// Paints the maze view into world.bits as walls, sky, floor and sprites, with wide mode doubling
// columns to two pixels. The wall pass must come first: where a wall stops short of the view's
// edge it stores its height in wallRowsAbove or wallRowsBelow, and the sky and floor passes fill
// from there and set the entries back to kNoExtent. Sprites go over the finished picture and are
// hidden by comparing their distance with the wall distance in scratch.columns.
inline void MazeSkyFill(MazeWorld& world, MazeViewScratch& scratch, const MazeActor& camera, int columns, bool wide,
                        bool flat) {
  constexpr std::uint8_t kFlatSkyColour = 65;
  if (!world.bits) return;
  const int h = MazeHorizonRow(camera);
  // Ties the picture to the horizon: with h 150, screen row 0 shows picture row 250 and row 149
  // shows row 399.
  const int firstPictureRow = 400 - h;
  // A missing or short picture falls back to the flat colour, so the lookup below does not read
  // past its data.
  if (world.level.skyRows < kSkyMinRows || world.level.sky.size() < static_cast<std::size_t>(kSkyColumns) * kSkyMinRows)
    flat = true;
  int angle = camera.viewAngle - 160;
  // The remainder of a negative number is negative in C++, so a turn is added and the remainder
  // taken again.
  angle = ((angle % kSkyColumns) + kSkyColumns) % kSkyColumns;
  for (int c = 0; c < columns; ++c, angle = angle + 1 == kSkyColumns ? 0 : angle + 1) {
    std::uint16_t& extent = scratch.wallRowsAbove[static_cast<std::size_t>(c)];
    if (extent == kNoExtent) continue;
    // extent is a reference into scratch, so the row count must be taken before the entry is
    // reset. The reset comes before the screen edge test, so columns off the screen are cleared as
    // well.
    const int rows = h - extent;
    extent = kNoExtent;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    std::uint8_t* d = world.bits + x;
    for (int y = 0; y < rows; ++y, d += world.pitch) {
      const std::uint8_t px =
          flat
              ? kFlatSkyColour
              : world.level
                    .sky[static_cast<std::size_t>(firstPictureRow + y) * kSkyColumns + static_cast<std::size_t>(angle)];
      d[0] = px;
      if (wide) d[1] = px;
    }
  }
}

inline void MazeFloorTextured(MazeWorld& world, MazeViewScratch& scratch, const MazeActor& camera, int columns,
                              bool wide) {
  struct WorldPoint {
    std::int64_t x = 0, y = 0;
  };
  if (!world.bits) return;
  if (!camera.floorRows) return;
  const int h = MazeHorizonRow(camera);
  int i0 = kNoExtent;
  // Finds the highest floor row that a column needs, so the row loop can start there.
  for (int c = 0; c < columns; ++c) i0 = std::min<int>(i0, scratch.wallRowsBelow[static_cast<std::size_t>(c)]);
  if (h + i0 >= kMazeViewRows) return;

  const int viewAngle = ((camera.viewAngle % kMazeAngles) + kMazeAngles) % kMazeAngles;
  const std::uint16_t* map = world.level.floor.data();
  const std::uint8_t* textures = world.level.floorTextures.data();
  const int textureCount = world.level.floorTextureCount;
  // Finds the world point seen in column c, i rows below the horizon. The row's distance is scaled
  // by the sec entry for the column's offset from centre column 160, then turned by the column's
  // angle. Negative results become 0, which keeps the map index from going negative.
  const auto point = [&](int c, int i) {
    int g = viewAngle - 160 + c;
    g = g < 0 ? g + kMazeAngles : (g >= kMazeAngles ? g - kMazeAngles : g);
    const int off = c < 160 ? 160 - c : c - 160;
    const std::int64_t d =
        (static_cast<std::int64_t>(camera.floorRows[i]) * world.tables.sec[static_cast<std::size_t>(off)]) >> 10;
    WorldPoint p{((world.tables.cos[static_cast<std::size_t>(g)] * d) >> 16) + camera.x,
                 ((world.tables.sin[static_cast<std::size_t>(g)] * d) >> 16) + camera.y};
    p.x = std::max<std::int64_t>(p.x, 0);
    p.y = std::max<std::int64_t>(p.y, 0);
    return p;
  };
  // Draws columns s to e inclusive, stepping in a straight line between the end points with 16
  // fraction bits: from 100 to 110 over 4 steps gives 100, 102, 105, 107, 110. A single column has
  // n 0 and skips the division.
  const auto span = [&](std::uint8_t* row, int s, int e, WorldPoint a, WorldPoint b) {
    const int n = e - s;
    const std::int64_t du = n ? ((b.x - a.x) * 65536) / n : 0, dv = n ? ((b.y - a.y) * 65536) / n : 0;
    std::int64_t au = 0, av = 0;
    for (int k = 0; k <= n; ++k, au += du, av += dv) {
      const std::int64_t u = a.x + (au >> 16), v = a.y + (av >> 16);
      // The map is 128 by 128 cells of 32 units. Point (70, 40) is in cell 1 * 128 + 2 = 130, at
      // texel 8 * 32 + 6 = 262. Cell values count textures from 1, and 0 leaves the pixel alone.
      if (u >= 4096 || v >= 4096) continue;
      const int cell = map[(v >> 5) * 128 + (u >> 5)];
      if (cell == 0 || cell > textureCount) continue;
      const std::uint8_t px = textures[(cell - 1) * 1024 + (v & 31) * 32 + (u & 31)];
      const int c = s + k;
      const int x = wide ? 2 * c : camera.viewX + c;
      if (x + (wide ? 1 : 0) >= 640) continue;
      row[x] = px;
      if (wide) row[x + 1] = px;
    }
  };

  for (int i = i0; h + i < kMazeViewRows; ++i) {
    std::uint8_t* row = world.bits + static_cast<std::ptrdiff_t>(h + i) * world.pitch;
    int start = -1;
    WorldPoint a;
    for (int c = 0; c < columns; ++c) {
      if (scratch.wallRowsBelow[static_cast<std::size_t>(c)] > i) continue;
      if (start < 0) {
        start = c;
        a = point(c, i);
      }
      // A run ends at the last column or before one whose wall still covers this row; testing for
      // the last column first keeps c + 1 in range.
      if (c == columns - 1 || scratch.wallRowsBelow[static_cast<std::size_t>(c + 1)] > i) {
        span(row, start, c, a, c == start ? a : point(c, i));
        start = -1;
      }
    }
  }
  for (int c = 0; c < columns; ++c) scratch.wallRowsBelow[static_cast<std::size_t>(c)] = kNoExtent;
}

inline void MazeWallColumns(MazeWorld& world, MazeViewScratch& scratch, const MazeActor& camera, int columns,
                            bool wide) {
  if (!world.bits) return;
  const int h = MazeHorizonRow(camera), e = MazeEyeHeight(camera);
  // Splits the 128 texels at eye height: with e 64 the upper part runs from texel 63 up to 0 and
  // the lower from 64 down to 127.
  const int top = 127 - e, bottom = 128 - e;
  const std::uint8_t* textures = world.level.wallTextures.data();
  for (int c = 0; c < columns; ++c) {
    const MazeColumn& entry = scratch.columns[static_cast<std::size_t>(c)];
    if (!entry.hit || entry.texture < 0 || entry.texture >= world.level.wallTextureCount) continue;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    // Textures are stored by column, 32 columns of 128 texels: texture 2, column 5 starts at 8192
    // + 640 = 8832.
    const std::uint8_t* texels = textures + entry.texture * 4096 + (entry.textureColumn & 31) * 128;
    const std::int64_t step = MazeScaleAt(world.tables, entry.distance);
    const auto put = [&](int row, std::uint8_t px) {
      std::uint8_t* d = world.bits + static_cast<std::ptrdiff_t>(row) * world.pitch + x;
      d[0] = px;
      if (wide) d[1] = px;
    };

    std::int64_t pos = 0;
    // pos has 21 fraction bits. With top 63 and a step of 2 texels, 32 rows are drawn and 32 is
    // stored, so the sky ends just above them. A wall reaching row 0 leaves the entry as it was.
    // The first texel is put before any edge test, so h must be at least 1.
    for (int row = h - 1, n = 1;; --row, ++n) {
      put(row, texels[top - (pos >> 21)]);
      if (row == 0) break;
      pos += step;
      if ((pos >> 21) > top) {
        scratch.wallRowsAbove[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
    pos = 0;
    for (int row = h, n = 1;; ++row, ++n) {
      put(row, texels[bottom + (pos >> 21)]);
      if (row == kMazeViewRows - 1) break;
      pos += step;
      if (bottom + (pos >> 21) > 127) {
        scratch.wallRowsBelow[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
  }
}

inline void MazeSprites(MazeWorld& world, MazeViewScratch& scratch, const MazeActor& camera, int count, bool wide) {
  std::array<std::uint8_t, 128> m_column{};
  if (!world.bits) return;
  const int h = MazeHorizonRow(camera), e = MazeEyeHeight(camera);
  // These limits keep the texel index in 0 to 127: upwards 128 - e texels remain, downwards e.
  const std::int64_t upLimit = static_cast<std::int64_t>(128 - e) << 21, downLimit = static_cast<std::int64_t>(e) << 21;
  const int edge = wide ? 80 : 40, width = wide ? 640 : kMazeViewColumns;
  const int offset = wide ? 0 : camera.viewX;
  for (int i = 0; i < count && i < kMazeMaxSprites; ++i) {
    const MazeSpriteEntry& entry = scratch.sprites[static_cast<std::size_t>(i)];
    const std::int64_t s = entry.step;
    if (s <= 0 || entry.frame.empty()) continue;
    // Half the sprite's width on screen: 128 texels at one texel per pixel (s = 1 << 21) give 64.
    const std::int64_t w = (std::int64_t{1} << 27) / s;
    const std::int64_t l = (wide ? 2 * entry.position : entry.position) - w;
    std::int64_t x, t;
    if (l >= edge) {
      x = l - edge;
      t = 0;
    } else {
      // Skips the part left of the view: l 30 against edge 40 at one texel per pixel starts at
      // texel column 10.
      t = (edge - l) * s;
      if ((t >> 21) >= 128) continue;
      x = 0;
    }
    int decoded = -1;
    bool present = false;
    while (x < width) {
      const int ray = static_cast<int>(wide ? x / 2 : x);
      const int screenX = offset + static_cast<int>(x);
      // A wall at the same distance does not hide the sprite. In wide mode two screen columns
      // share one ray.
      if (scratch.columns[static_cast<std::size_t>(ray)].distance >= entry.distance && screenX < 640) {
        const int column = static_cast<int>(t >> 21);
        // An enlarged sprite shows the same texel column several times running, so it is decoded
        // again when the column changes.
        if (column != decoded) {
          present = mazefile::DecodeSpriteColumn(entry.frame, column, m_column);
          decoded = column;
        }
        if (present) {
          std::uint8_t* base = world.bits + screenX;
          std::int64_t pos = 0;
          for (int r = 0; r < h && pos < upLimit; ++r, pos += s) {
            const std::uint8_t px = m_column[static_cast<std::size_t>(127 - e - (pos >> 21))];
            // Texel 0 is transparent.
            if (px) base[static_cast<std::ptrdiff_t>(h - 1 - r) * world.pitch] = px;
          }
          pos = 0;
          for (int r = 0; r < kMazeViewRows - h && pos < downLimit; ++r, pos += s) {
            const std::uint8_t px = m_column[static_cast<std::size_t>(128 - e + (pos >> 21))];
            if (px) base[static_cast<std::ptrdiff_t>(h + r) * world.pitch] = px;
          }
        }
      }
      t += s;
      if ((t >> 21) >= 128) break;
      ++x;
    }
  }
}

}  // namespace ref
