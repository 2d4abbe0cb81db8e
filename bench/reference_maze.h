// The maze view's renderers in their simple column-at-a-time forms, as they
// were before the faster forms replaced them; the view tests compare both
// on the same inputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/maze/mazefiles.h"
#include "events/maze/mazeworld.h"
#include "events/maze/render/mazeview.h"
#include "events/maze/render/mazewalls.h"

namespace ref {

inline void MazeSkyFill(MazeWorld& world, MazeViewScratch& scratch, const MazeActor& camera, int columns, bool wide,
                        bool flat) {
  constexpr std::uint8_t kFlatSkyColour = 65;
  if (!world.bits) return;
  const int h = MazeHorizonRow(camera);
  const int firstPictureRow = 400 - h;
  if (world.level.skyRows < kSkyMinRows ||
      world.level.sky.size() < static_cast<std::size_t>(kSkyColumns) * kSkyMinRows)
    flat = true;
  int angle = camera.viewAngle - 160;
  angle = ((angle % kSkyColumns) + kSkyColumns) % kSkyColumns;
  for (int c = 0; c < columns; ++c, angle = angle + 1 == kSkyColumns ? 0 : angle + 1) {
    std::uint16_t& extent = scratch.wallRowsAbove[static_cast<std::size_t>(c)];
    if (extent == kNoExtent) continue;
    const int rows = h - extent;
    extent = kNoExtent;
    const int x = wide ? 2 * c : camera.viewX + c;
    if (x + (wide ? 1 : 0) >= 640) continue;
    std::uint8_t* d = world.bits + x;
    for (int y = 0; y < rows; ++y, d += world.pitch) {
      const std::uint8_t px =
          flat ? kFlatSkyColour
               : world.level.sky[static_cast<std::size_t>(firstPictureRow + y) * kSkyColumns +
                                 static_cast<std::size_t>(angle)];
      d[0] = px;
      if (wide) d[1] = px;
    }
  }
}

}  // namespace ref
