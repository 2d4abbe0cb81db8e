#include "events/maze/render/mazesky.h"

#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

namespace {
constexpr std::uint8_t kFlatSkyColour = 65;
}

void CMazeSky::Draw(const MazeActor& camera) { Fill(camera, kMazeViewColumns, false, false); }

void CMazeSky::DrawFlat(const MazeActor& camera) { Fill(camera, kMazeViewColumns, false, true); }

void CMazeSky::DrawWide(const MazeActor& camera) { Fill(camera, kMazeRays, true, false); }

void CMazeSky::Fill(const MazeActor& camera, int columns, bool wide, bool flat) {
  if (!m_world.bits) return;
  const int h = MazeHorizonRow(camera);
  const int firstPictureRow = 400 - h;  // 200 - the horizon offset
  // Without a whole panorama the sky is flat.
  if (m_world.level.skyRows < kSkyMinRows ||
      m_world.level.sky.size() < static_cast<std::size_t>(kSkyColumns) * kSkyMinRows)
    flat = true;
  int angle = camera.viewAngle - 160;
  angle = ((angle % kSkyColumns) + kSkyColumns) % kSkyColumns;
  for (int c = 0; c < columns; ++c, angle = angle + 1 == kSkyColumns ? 0 : angle + 1) {
    std::uint16_t& extent = m_scratch.wallRowsAbove[static_cast<std::size_t>(c)];
    if (extent == kNoExtent) continue;
    const int rows = h - extent;
    extent = kNoExtent;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    std::uint8_t* d = m_world.bits + x;
    for (int y = 0; y < rows; ++y, d += m_world.pitch) {
      const std::uint8_t px =
          flat
              ? kFlatSkyColour
              : m_world.level
                    .sky[static_cast<std::size_t>(firstPictureRow + y) * kSkyColumns + static_cast<std::size_t>(angle)];
      d[0] = px;
      if (wide) d[1] = px;
    }
  }
}
