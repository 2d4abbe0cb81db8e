// The per-pixel form of the 3D layer's triangle fill, as it was before the
// row spans and four-pixel steps replaced it: every pixel of the bounding box
// tested and drawn on its own. The benchmark runs both in one run; the
// golden-pixel test compares both on the same triangles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/raster.h"

namespace ref {

// Fills one triangle, textured or flat, by testing the centre of the pixels in its clipped
// bounding box. Three weights per pixel decide whether it is inside and blend the corner values.
// The depth buffer holds inverse distance, so larger is nearer; a pixel that passes updates both
// depth and colour, and the caller clears the depth beforehand.
inline void RasterTriangle(const plat::RasterVertex (&p)[3], const plat::RasterTarget& t,
                           const plat::RasterTexture* tex, std::uint32_t flat) {
  // Twice the signed area. Dividing by it cancels the sign, so both windings are drawn.
  const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  // Written as a negated test so that a NaN area is rejected too.
  if (!(std::fabs(area) > 1e-6f)) return;
  const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  // Converting a float outside int's range is undefined, so far corners are limited before the
  // cast.
  const int x0 = std::max(t.x0, static_cast<int>(std::floor(std::max(minX, -1e6f))));
  const int x1 = std::min(t.x1 - 1, static_cast<int>(std::ceil(std::min(maxX, 1e6f))));
  const int y0 = std::max(t.y0, static_cast<int>(std::floor(std::max(minY, -1e6f))));
  const int y1 = std::min(t.y1 - 1, static_cast<int>(std::ceil(std::min(maxY, 1e6f))));
  const float inv = 1.0f / area;
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // For corners (0,0), (4,0), (0,4) the area is 16, and pixel (0,0) with centre (0.5,0.5) gets
      // weights 0.75, 0.125, 0.125.
      float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) * inv;
      float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) * inv;
      float w2 = 1.0f - w0 - w1;
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      const float iz = w0 * p[0].iz + w1 * p[1].iz + w2 * p[2].iz;
      if (iz < 1.0f / t.back) continue;
      float& d =
          t.depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.stride) + static_cast<std::size_t>(x)];
      // At equal depth the pixel drawn first stays.
      if (iz <= d) continue;
      std::uint32_t value = flat;
      if (tex) {
        // The corners carry u and v already multiplied by iz, which blends linearly on screen;
        // dividing by iz gives the perspective-correct value.
        const float u = (w0 * p[0].uz + w1 * p[1].uz + w2 * p[2].uz) / iz;
        const float v = (w0 * p[0].vz + w1 * p[1].vz + w2 * p[2].vz) / iz;
        // Repeats the texture: u -0.25 becomes 0.75, column 48 of 64. The clamp catches a fraction
        // that rounds up to 1.
        const float fu = u - std::floor(u), fv = v - std::floor(v);
        const int tx = std::clamp(static_cast<int>(fu * static_cast<float>(tex->width)), 0, tex->width - 1);
        const int ty = std::clamp(static_cast<int>(fv * static_cast<float>(tex->height)), 0, tex->height - 1);
        value = tex->values[tex->pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex->bytesPerLine) +
                                        static_cast<std::size_t>(tx)]];
      }
      d = iz;
      std::uint8_t* q = t.bits + static_cast<std::ptrdiff_t>(y) * t.pitch + static_cast<std::ptrdiff_t>(x) * t.bytes;
      if (t.bytes == 1) {
        *q = static_cast<std::uint8_t>(value);
      } else {
        q[0] = static_cast<std::uint8_t>(value);
        q[1] = static_cast<std::uint8_t>(value >> 8);
      }
    }
  }
}

}  // namespace ref
