#include "events/maze/render/mazewalls.h"

#include <algorithm>

#include "events/maze/render/mazeview.h"

int MazeHorizonRow(const MazeActor& camera) { return std::clamp(200 + camera.horizon, 1, kMazeViewRows - 1); }

int MazeEyeHeight(const MazeActor& camera) { return std::clamp<int>(camera.eyeHeight, 1, 127); }

void CMazeWalls::Draw(const MazeActor& camera) { DrawColumns(camera, kMazeViewColumns, false); }

void CMazeWalls::DrawWide(const MazeActor& camera) { DrawColumns(camera, kMazeRays, true); }

void CMazeWalls::DrawColumns(const MazeActor& camera, int columns, bool wide) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera), e = MazeEyeHeight(camera);
  const int top = 127 - e, bottom = 128 - e;
  const std::uint8_t* textures = m_world.level.wallTextures.data();
  for (int c = 0; c < columns; ++c) {
    const MazeColumn& entry = m_scratch.columns[static_cast<std::size_t>(c)];
    if (!entry.hit || entry.texture < 0 || entry.texture >= m_world.level.wallTextureCount) continue;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    const std::uint8_t* texels = textures + entry.texture * 4096 + (entry.textureColumn & 31) * 128;
    const std::int64_t step = MazeScaleAt(m_world.tables, entry.distance);
    const auto put = [&](int row, std::uint8_t px) {
      std::uint8_t* d = m_world.bits + static_cast<std::ptrdiff_t>(row) * m_world.pitch + x;
      d[0] = px;
      if (wide) d[1] = px;
    };

    std::int64_t pos = 0;
    for (int row = h - 1, n = 1;; --row, ++n) {
      put(row, texels[top - (pos >> 21)]);
      if (row == 0) break;
      pos += step;
      if ((pos >> 21) > top) {
        m_scratch.wallRowsAbove[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
    pos = 0;
    for (int row = h, n = 1;; ++row, ++n) {
      put(row, texels[bottom + (pos >> 21)]);
      if (row == kMazeViewRows - 1) break;
      pos += step;
      if (bottom + (pos >> 21) > 127) {
        m_scratch.wallRowsBelow[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(n);
        break;
      }
    }
  }
}
