/*
 * Scales each listed sprite onto the surface column by column, moving a texel position with a
 * 21-bit fraction on by the entry's step per pixel. The ray distances and the sorted list must be
 * ready in the shared scratch, and walls, sky and floor already painted, since sprites are drawn
 * over them.
 */
#include "events/maze/render/mazesprites.h"

#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

void CMazeSprites::Draw(const MazeActor& camera, int count) { DrawSprites(camera, count, false); }

void CMazeSprites::DrawWide(const MazeActor& camera, int count) { DrawSprites(camera, count, true); }

void CMazeSprites::DrawSprites(const MazeActor& camera, int count, bool wide) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera), e = MazeEyeHeight(camera);
  // With eye height 64, texels 63 down to 0 go up from the horizon and 64 to 127 go down; the
  // limits stop each walk at the frame's end.
  const std::int64_t upLimit = static_cast<std::int64_t>(128 - e) << 21, downLimit = static_cast<std::int64_t>(e) << 21;
  const int edge = wide ? 80 : 40, width = wide ? 640 : kMazeViewColumns;
  const int offset = wide ? 0 : camera.viewX;
  std::uint8_t* const bits = m_world.bits;
  const std::ptrdiff_t pitch = m_world.pitch;
  // The texels met going up from the horizon and going down from it.
  const std::uint8_t* const above = m_column.data() + (127 - e);
  const std::uint8_t* const under = m_column.data() + (128 - e);
  for (int i = 0; i < count && i < kMazeMaxSprites; ++i) {
    const MazeSpriteEntry& entry = m_scratch.sprites[static_cast<std::size_t>(i)];
    const std::int64_t s = entry.step;
    if (s <= 0 || entry.frame.empty()) continue;
    // Half the width in pixels, 64 texels divided by the step: a step of 1 << 20, half a texel,
    // gives 128.
    const std::int64_t w = (std::int64_t{1} << 27) / s;
    const std::int64_t l = (wide ? 2 * entry.position : entry.position) - w;
    std::int64_t x, t;
    if (l >= edge) {
      x = l - edge;
      t = 0;
    } else {
      // The left part is cut off, so its texels are skipped; at 128 or more nothing is left to
      // show.
      t = (edge - l) * s;
      if ((t >> 21) >= 128) continue;
      x = 0;
    }
    int decoded = -1;
    bool present = false;
    while (x < width) {
      const int ray = static_cast<int>(wide ? x / 2 : x);
      const int screenX = offset + static_cast<int>(x);
      if (m_scratch.columns[static_cast<std::size_t>(ray)].distance >= entry.distance && screenX < 640) {
        const int column = static_cast<int>(t >> 21);
        // An enlarged sprite shows one texel column on several pixels, so it is decoded only when
        // the column changes.
        if (column != decoded) {
          present = mazefile::DecodeSpriteColumn(entry.frame, column, m_column);
          decoded = column;
        }
        if (present) {
          std::uint8_t* const horizon = bits + static_cast<std::ptrdiff_t>(h) * pitch + screenX;
          std::uint8_t* d = horizon - pitch;
          std::int64_t pos = 0;
          for (int r = 0; r < h && pos < upLimit; ++r, pos += s, d -= pitch) {
            const std::uint8_t px = above[-(pos >> 21)];
            if (px) *d = px;
          }
          pos = 0;
          d = horizon;
          for (int r = 0; r < kMazeViewRows - h && pos < downLimit; ++r, pos += s, d += pitch) {
            const std::uint8_t px = under[pos >> 21];
            if (px) *d = px;
          }
        }
      }
      // Advances on hidden pixels too, so the picture does not shift behind a wall.
      t += s;
      if ((t >> 21) >= 128) break;
      ++x;
    }
  }
}
