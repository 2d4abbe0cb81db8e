// Filling one projected triangle into an 8- or 16-bit target with a depth
// buffer of 1/z: the inner loop of the retained 3D layer, on its own so that
// benchmarks and golden-pixel tests reach it.
#pragma once

#include <cstdint>

namespace plat {

struct RasterVertex {
  float x, y;        // target pixels; a pixel's centre is at +0.5
  float iz, uz, vz;  // 1/z, u/z and v/z
};

struct RasterTarget {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  int bytes = 1;  // per pixel: 1 or 2 (little-endian)
  float* depth = nullptr;
  int stride = 0;                      // depth values per row
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // drawn only inside [x0, x1) x [y0, y1)
  float back = 1;                      // farther than this is not drawn
};

// An 8-bit image and the target value of each of its palette indices.
struct RasterTexture {
  const std::uint8_t* pixels = nullptr;
  int width = 0, height = 0, bytesPerLine = 0;
  const std::uint32_t* values = nullptr;
};

// Draws every pixel whose centre is inside the triangle or on an edge and
// nearer than the depth the buffer holds, in the texture (perspective
// correct, repeated) or, without one, in the value flat.
void RasterTriangle(const RasterVertex (&p)[3], const RasterTarget& t, const RasterTexture* tex, std::uint32_t flat);

}  // namespace plat
