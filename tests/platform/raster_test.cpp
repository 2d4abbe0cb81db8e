// The triangle fill against its per-pixel form (bench/reference_raster.h):
// the same triangles drawn through both must leave the same pixels and the
// same depth bits, edges, ties and clipping included.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../../bench/reference_raster.h"

namespace {

using plat::RasterVertex;

constexpr int kWidth = 83, kHeight = 61;  // odd, so rows end off any four-pixel step

struct Buffers {
  explicit Buffers(int bytes, std::uint32_t seed) : pixels(static_cast<std::size_t>(kWidth) * kHeight * bytes) {
    depth.resize(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(0.0f, 0.6f);
    // Some of the buffer already nearer, some farther, some cleared.
    for (float& v : depth) v = rng() % 3 == 0 ? 0.0f : d(rng);
    target.bits = pixels.data();
    target.pitch = kWidth * bytes;
    target.bytes = bytes;
    target.depth = depth.data();
    target.stride = kWidth;
  }
  std::vector<std::uint8_t> pixels;
  std::vector<float> depth;
  plat::RasterTarget target;
};

struct Texture {
  explicit Texture(std::uint32_t seed) : pixels(7 * 5) {
    std::mt19937 rng(seed);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(rng());
    for (auto& v : values) v = rng() & 0xFFFF;
    tex = {pixels.data(), 5, 7, 5, values};
  }
  std::vector<std::uint8_t> pixels;
  std::uint32_t values[256] = {};
  plat::RasterTexture tex;
};

using Triangle = std::array<RasterVertex, 3>;

// Corners from a generator: on the pixel grid, on its centres, on fine
// fractions (ties on edges), anywhere, or far outside the target.
Triangle RandomTriangle(std::mt19937& rng) {
  std::uniform_real_distribution<float> any(-20.0f, 100.0f), iz(0.0f, 1.2f), uv(-3.0f, 3.0f);
  const int kind = static_cast<int>(rng() % 8);
  Triangle t{};
  if (kind >= 6) {
    // Two corners a few rounding steps off a line through pixel centres, the
    // third anywhere or far: rounding decides the pixels along that edge.
    std::uniform_real_distribution<float> nudge(-2e-5f, 2e-5f), far(-1e4f, 1e4f);
    const float dx = static_cast<float>(rng() % 9) - 4.0f, dy = static_cast<float>(rng() % 9) - 4.0f;
    const float x = static_cast<float>(rng() % 40) + 0.5f, y = static_cast<float>(rng() % 30) + 0.5f;
    t[0] = {x + nudge(rng), y + nudge(rng), iz(rng), 0, 0};
    t[1] = {x + 10 * dx + nudge(rng), y + 10 * dy + nudge(rng), iz(rng), 0, 0};
    t[2] =
        kind == 6 ? RasterVertex{any(rng), any(rng), iz(rng), 0, 0} : RasterVertex{far(rng), far(rng), iz(rng), 0, 0};
    for (RasterVertex& v : t) v.uz = uv(rng) * v.iz, v.vz = uv(rng) * v.iz;
    return t;
  }
  for (RasterVertex& v : t) {
    switch (kind) {
      case 0: v.x = static_cast<float>(rng() % 90) - 4.0f, v.y = static_cast<float>(rng() % 70) - 4.0f; break;
      case 1: v.x = static_cast<float>(rng() % 90) - 3.5f, v.y = static_cast<float>(rng() % 70) - 3.5f; break;
      case 2: v.x = static_cast<float>(rng() % 1400) / 16.0f, v.y = static_cast<float>(rng() % 1000) / 16.0f; break;
      case 3: v.x = any(rng), v.y = any(rng); break;
      case 4: v.x = any(rng) * 300.0f, v.y = any(rng) * 300.0f; break;
      default: v.x = 40.0f + any(rng) / 40.0f, v.y = 30.0f + any(rng) / 40.0f; break;  // within a few pixels
    }
    v.iz = iz(rng);
    v.uz = uv(rng) * v.iz, v.vz = uv(rng) * v.iz;
  }
  return t;
}

// Hand-made cases: slivers, zero and tiny areas, both windings, edges through
// pixel centres, shared edges, corners beyond the clip and beyond any span
// bound, and depths on either side of the far limit.
std::vector<Triangle> EdgeCases() {
  const auto T = [](float ax, float ay, float bx, float by, float cx, float cy, float z = 0.5f) {
    return Triangle{RasterVertex{ax, ay, z, 0.1f, 0.2f}, RasterVertex{bx, by, z * 1.1f, 2.3f * z, -0.4f},
                    RasterVertex{cx, cy, z * 0.9f, -1.7f, 5.5f * z}};
  };
  std::vector<Triangle> v = {
      T(10, 10, 70, 12, 40, 50),                          // plain
      T(10, 10, 40, 50, 70, 12),                          // the other winding
      T(0.5f, 0.5f, 60.5f, 0.5f, 0.5f, 40.5f),            // edges along pixel centres
      T(60.5f, 0.5f, 60.5f, 40.5f, 0.5f, 40.5f),          // the other half of that square: the shared diagonal
      T(5, 5, 80, 5.3f, 5, 5.6f),                         // a sliver, under a pixel high
      T(5, 5, 5.2f, 58, 5.4f, 5),                         // a sliver, under a pixel wide
      T(3, 3, 40, 40, 77, 77),                            // collinear: nothing
      T(20.2f, 20.2f, 20.7f, 20.3f, 20.4f, 20.9f),        // inside one pixel
      T(20.5f, 20.5f, 20.5001f, 20.5f, 20.5f, 20.5001f),  // a corner on a centre, a tiny area
      T(-30, -20, 120, 10, 20, 90),                       // beyond every clip edge
      T(-5e6f, 30, 5e6f, 31, 40, 35),                     // beyond the span bound
      T(-2e7f, -2e7f, 2e7f, -2e7f, 0, 2e7f),              // beyond the bounding box limit
      T(1e7f, 1e7f, 1e7f + 1, 1e7f, 1e7f, 1e7f + 1),      // far off the target
      T(10, 50, 70, 50, 40, 10, 0.0101f),                 // just nearer than the far limit
      T(10, 50, 70, 50, 40, 10, 0.0099f),                 // just beyond it
  };
  // Big u and v: fractions of values past the whole-number range.
  Triangle big = T(2, 2, 80, 20, 30, 58);
  big[0].uz = 3e7f, big[1].vz = -9e8f, big[2].uz = 4e9f;
  v.push_back(big);
  // A fan of triangles round one centre: every pixel near a shared edge.
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 0.5236f, b = static_cast<float>(i + 1) * 0.5236f;
    v.push_back(T(41.5f, 30.5f, 41.5f + 35 * std::cos(a), 30.5f + 28 * std::sin(a), 41.5f + 35 * std::cos(b),
                  30.5f + 28 * std::sin(b), 0.3f + 0.01f * static_cast<float>(i)));
  }
  return v;
}

struct Clip {
  int x0, y0, x1, y1;
};

TEST(RasterTest, SpansAndFourPixelStepsDrawExactlyThePixelsAndDepthsOfThePerPixelForm) {
  std::vector<Triangle> tris = EdgeCases();
  std::mt19937 rng(1234);
  for (int i = 0; i < 4000; ++i) tris.push_back(RandomTriangle(rng));
  const Clip clips[] = {{0, 0, kWidth, kHeight}, {7, 5, 70, 50}, {13, 9, 14, 40}, {30, 30, 30, 40}};
  Texture texture(99);
  int drawn = 0;
  for (const int bytes : {1, 2})
    for (const Clip& c : clips)
      for (const bool textured : {false, true}) {
        Buffers fast(bytes, 7), slow(bytes, 7);
        for (Buffers* b : {&fast, &slow}) {
          b->target.x0 = c.x0, b->target.y0 = c.y0, b->target.x1 = c.x1, b->target.y1 = c.y1;
          b->target.back = 100.0f;
        }
        const plat::RasterTexture* tex = textured ? &texture.tex : nullptr;
        for (std::size_t i = 0; i < tris.size(); ++i) {
          const RasterVertex p[3] = {tris[i][0], tris[i][1], tris[i][2]};
          const std::uint32_t flat = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFF;
          plat::RasterTriangle(p, fast.target, tex, flat);
          ref::RasterTriangle(p, slow.target, tex, flat);
          // Compared after each triangle, so a later one cannot hide a difference.
          ASSERT_EQ(fast.pixels, slow.pixels)
              << "triangle " << i << " bytes " << bytes << " clip " << c.x0 << "," << c.y0 << " textured " << textured;
          ASSERT_EQ(std::memcmp(fast.depth.data(), slow.depth.data(), fast.depth.size() * sizeof(float)), 0)
              << "depth, triangle " << i;
        }
        const Buffers fresh(bytes, 7);
        for (std::size_t k = 0; k < fresh.depth.size(); ++k) drawn += fresh.depth[k] != fast.depth[k];
      }
  // The cases drew a good share of the target, not nothing.
  EXPECT_GT(drawn, 4 * kWidth * kHeight);
}

}  // namespace
