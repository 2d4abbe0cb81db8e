/*
 * Paints the maze walls column by column, outward from the horizon row: each hit in the scratch
 * columns picks a texture strip of 128 texels and a step from its distance. Rows written are
 * counted back into the scratch only when a wall ends inside the view.
 */
#include "events/maze/render/mazewalls.h"

#include <algorithm>

#include "events/maze/render/mazeview.h"

// At least 1, because the upward loop paints row h - 1 before it tests anything.
int MazeHorizonRow(const MazeActor& camera) { return std::clamp(200 + camera.horizon, 1, kMazeViewRows - 1); }

int MazeEyeHeight(const MazeActor& camera) { return std::clamp<int>(camera.eyeHeight, 1, 127); }

void CMazeWalls::Draw(const MazeActor& camera) { Columns<false>(camera, kMazeViewColumns); }

void CMazeWalls::DrawWide(const MazeActor& camera) { Columns<true>(camera, kMazeRays); }

template <bool kWide>
void CMazeWalls::Columns(const MazeActor& camera, int columns) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera), e = MazeEyeHeight(camera);
  // Texels 0 to top lie above the eye and bottom to 127 below it: eye height 64 gives 63 and 64.
  const int top = 127 - e, bottom = 128 - e;
  const std::uint8_t* textures = m_world.level.wallTextures.data();
  std::uint8_t* const bits = m_world.bits;
  const std::ptrdiff_t pitch = m_world.pitch;
  const auto put = [](std::uint8_t* d, std::uint8_t px) {
    d[0] = px;
    if constexpr (kWide) d[1] = px;
  };
  for (int c = 0; c < columns; ++c) {
    const MazeColumn& entry = m_scratch.columns[static_cast<std::size_t>(c)];
    if (!entry.hit || entry.texture < 0 || entry.texture >= m_world.level.wallTextureCount) continue;
    const int x = kWide ? 2 * c : camera.viewX + c;
    if (x + (kWide ? 1 : 0) >= 640) continue;
    const std::uint8_t* texels = textures + entry.texture * 4096 + (entry.textureColumn & 31) * 128;
    const std::int64_t step = MazeScaleAt(m_world.tables, entry.distance);
    std::uint8_t* const horizon = bits + static_cast<std::ptrdiff_t>(h) * pitch + x;

    // Texel position with 21 fraction bits: a step of 1 << 20 shows each texel on two rows.
    std::int64_t pos = 0;
    std::uint8_t* d = horizon - pitch;
    for (int row = h - 1, n = 1;; --row, ++n, d -= pitch) {
      put(d, texels[top - (pos >> 21)]);
      if (row == 0) break;
      pos += step;
      // Tested before the next read, so the texel index stays at 0 or more.
      if ((pos >> 21) > top) {
        m_scratch.wallRowsAbove[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
    pos = 0;
    d = horizon;
    for (int row = h, n = 1;; ++row, ++n, d += pitch) {
      put(d, texels[bottom + (pos >> 21)]);
      if (row == kMazeViewRows - 1) break;
      pos += step;
      if (bottom + (pos >> 21) > 127) {
        m_scratch.wallRowsBelow[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
  }
}
