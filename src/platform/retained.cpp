#include "platform/retained.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/raster.h"
#include "platform/testing.h"

namespace plat {

// ---- Triangle fill ----
//
// Each pixel is decided by the same float arithmetic as a plain test of every
// pixel of the bounding box would use (the weights from the edge functions,
// each compared with 0; the depth, texture coordinates and texel from them),
// four pixels at a time where SSE2 is at hand; the same IEEE operations in the
// same order give the same bits in a vector lane as in a scalar register.
//
// Only the pixels tested are fewer: each row is cut to a span that holds every
// pixel the test can pass. In real numbers an edge function E is linear in
// the pixel centre, and the rounded weight has the sign of E (times the sign
// of the area) whenever |E| is beyond the rounding error of its products,
// under 4.01u (|T1| + |T2|) for E = T1 - T2, u = 2^-24. The third weight,
// 1 - w0 - w1, strays from E2 / area by the error of the rounded area and of
// the other two functions plus a few u of the area (w0 or w1 above 1 fails
// it outright). So a pixel whose E lies beyond four times those bounds, taken
// at their largest over the bounding box, fails its test; the span keeps every
// pixel short of that, found in double (its own rounding covered by an
// absolute term) and widened by one pixel each side.

namespace {

struct Edge {
  double a, b, c;    // E(px, py) = a px + b py + c
  double limit;      // a pixel with s E below -limit fails (s: the sign of the area)
  double ka, invKa;  // s a and its inverse
};

// Largest |q - c| for a pixel centre c of lo..hi.
double Reach(float q, int lo, int hi) {
  return std::max(std::fabs(static_cast<double>(q) - (lo + 0.5)), std::fabs(static_cast<double>(q) - (hi + 0.5)));
}

// The edge through a and b, as the weights' first products order them:
// E = (a.x - px)(b.y - py) - (b.x - px)(a.y - py).
Edge EdgeOf(const RasterVertex& a, const RasterVertex& b) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return {ay - by, bx - ax, ax * by - bx * ay, 0, 0, 0};
}

struct Span {
  int x0, x1;  // inclusive; empty when x0 > x1
};

Span RowSpan(const Edge (&e)[3], double s, double py, int x0, int x1) {
  int lo = x0, hi = x1;
  for (const Edge& g : e) {
    const double beta = s * (g.b * py + g.c);
    // s E = ka px + beta >= -limit.
    if (g.ka == 0.0) {
      if (beta < -g.limit) return {x0, x0 - 1};
      continue;
    }
    // The pixel index where that holds, truncated toward zero: within a
    // pixel of the bound, which the one pixel of widening covers.
    const int cross = static_cast<int>(std::clamp((-g.limit - beta) * g.invKa - 0.5, -1e8, 1e8));
    if (g.ka > 0)
      lo = std::max(lo, cross - 1);
    else
      hi = std::min(hi, cross + 1);
  }
  return {lo, hi};
}

// What a row needs, copied in so that stores to the target cannot be taken
// to change it.
struct Fill {
  RasterVertex p[3];
  std::uint8_t* bits;
  int pitch, bytes;
  float* depth;
  int stride;
  const std::uint8_t* texels;  // null: flat
  int width, height, bytesPerLine;
  const std::uint32_t* values;
  std::uint32_t flat;
  float inv, nearest;  // 1 / area, 1 / back

  void Put(std::uint8_t* row, int x, std::uint32_t value) const {
    if (bytes == 1) {
      row[x] = static_cast<std::uint8_t>(value);
    } else {
      row[2 * x] = static_cast<std::uint8_t>(value);
      row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  std::uint32_t Texel(int tx, int ty) const {
    tx = std::clamp(tx, 0, width - 1);
    ty = std::clamp(ty, 0, height - 1);
    return values[texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(bytesPerLine) +
                         static_cast<std::size_t>(tx)]];
  }

  // One pixel, as the plain test does it.
  void Pixel(int x, float py, float* rowDepth, std::uint8_t* row) const {
    const float px = static_cast<float>(x) + 0.5f;
    const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) * inv;
    const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) * inv;
    const float w2 = 1.0f - w0 - w1;
    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) return;
    const float iz = w0 * p[0].iz + w1 * p[1].iz + w2 * p[2].iz;
    if (iz < nearest || iz <= rowDepth[x]) return;
    std::uint32_t value = flat;
    if (texels) {
      const float u = (w0 * p[0].uz + w1 * p[1].uz + w2 * p[2].uz) / iz;
      const float v = (w0 * p[0].vz + w1 * p[1].vz + w2 * p[2].vz) / iz;
      const float fu = u - std::floor(u), fv = v - std::floor(v);
      value =
          Texel(static_cast<int>(fu * static_cast<float>(width)), static_cast<int>(fv * static_cast<float>(height)));
    }
    rowDepth[x] = iz;
    Put(row, x, value);
  }

#if defined(__SSE2__)
  // floor for every float: through the integers below 2^23, where larger
  // values are whole already (a NaN gives a NaN fraction either way).
  static __m128 Floor(__m128 q) {
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(q));
    const __m128 f = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, q), _mm_set1_ps(1.0f)));
    const __m128 whole = _mm_cmpge_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), q), _mm_set1_ps(8388608.0f));
    return _mm_or_ps(_mm_and_ps(whole, q), _mm_andnot_ps(whole, f));
  }

  // Pixels x..x+3 whose lanes are not in skip; d holds their four depths.
  void Four(int x, __m128 py, float* d, std::uint8_t* row, __m128 skip) const {
    const __m128 px =
        _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_set_epi32(3, 2, 1, 0))), _mm_set1_ps(0.5f));
    const __m128 dy0 = _mm_sub_ps(_mm_set1_ps(p[0].y), py), dy1 = _mm_sub_ps(_mm_set1_ps(p[1].y), py),
                 dy2 = _mm_sub_ps(_mm_set1_ps(p[2].y), py);
    const __m128 dx0 = _mm_sub_ps(_mm_set1_ps(p[0].x), px), dx1 = _mm_sub_ps(_mm_set1_ps(p[1].x), px),
                 dx2 = _mm_sub_ps(_mm_set1_ps(p[2].x), px);
    const __m128 k = _mm_set1_ps(inv);
    const __m128 w0 = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(dx1, dy2), _mm_mul_ps(dx2, dy1)), k);
    const __m128 w1 = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(dx2, dy0), _mm_mul_ps(dx0, dy2)), k);
    const __m128 w2 = _mm_sub_ps(_mm_sub_ps(_mm_set1_ps(1.0f), w0), w1);
    const __m128 zero = _mm_setzero_ps();
    __m128 fail =
        _mm_or_ps(skip, _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(w0, zero), _mm_cmplt_ps(w1, zero)), _mm_cmplt_ps(w2, zero)));
    if (_mm_movemask_ps(fail) == 15) return;
    const auto Blend = [&](float a, float b, float c) {
      return _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, _mm_set1_ps(a)), _mm_mul_ps(w1, _mm_set1_ps(b))),
                        _mm_mul_ps(w2, _mm_set1_ps(c)));
    };
    const __m128 iz = Blend(p[0].iz, p[1].iz, p[2].iz);
    const __m128 old = _mm_loadu_ps(d);
    fail = _mm_or_ps(fail, _mm_or_ps(_mm_cmplt_ps(iz, _mm_set1_ps(nearest)), _mm_cmple_ps(iz, old)));
    const int drop = _mm_movemask_ps(fail);
    if (drop == 15) return;
    _mm_storeu_ps(d, _mm_or_ps(_mm_and_ps(fail, old), _mm_andnot_ps(fail, iz)));
    if (!texels) {
      for (int i = 0; i < 4; ++i)
        if (!(drop & (1 << i))) Put(row, x + i, flat);
      return;
    }
    const __m128 u = _mm_div_ps(Blend(p[0].uz, p[1].uz, p[2].uz), iz);
    const __m128 v = _mm_div_ps(Blend(p[0].vz, p[1].vz, p[2].vz), iz);
    alignas(16) std::int32_t tx[4], ty[4];
    const __m128 w = _mm_set1_ps(static_cast<float>(width)), h = _mm_set1_ps(static_cast<float>(height));
    _mm_store_si128(reinterpret_cast<__m128i*>(tx), _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(u, Floor(u)), w)));
    _mm_store_si128(reinterpret_cast<__m128i*>(ty), _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(v, Floor(v)), h)));
    for (int i = 0; i < 4; ++i)
      if (!(drop & (1 << i))) Put(row, x + i, Texel(tx[i], ty[i]));
  }
#endif

  void Row(int y, Span s) const {
    const float py = static_cast<float>(y) + 0.5f;
    float* rowDepth = depth + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
#if defined(__SSE2__)
    const __m128 pyv = _mm_set1_ps(py);
    int x = s.x0;
    for (; x + 3 <= s.x1; x += 4) Four(x, pyv, rowDepth + x, row, _mm_setzero_ps());
    if (x <= s.x1) {
      // The last one to three pixels, through a copy of their depths.
      const int n = s.x1 - x + 1;
      alignas(16) float d[4] = {};
      std::copy(rowDepth + x, rowDepth + x + n, d);
      const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
      Four(x, pyv, d, row, _mm_castsi128_ps(_mm_cmpgt_epi32(lane, _mm_set1_epi32(n - 1))));
      std::copy(d, d + n, rowDepth + x);
    }
#else
    for (int x = s.x0; x <= s.x1; ++x) Pixel(x, py, rowDepth, row);
#endif
  }
};

}  // namespace

void RasterTriangle(const RasterVertex (&p)[3], const RasterTarget& t, const RasterTexture* tex, std::uint32_t flat) {
  const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (!(std::fabs(area) > 1e-6f)) return;
  const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  const int x0 = std::max(t.x0, static_cast<int>(std::floor(std::max(minX, -1e6f))));
  const int x1 = std::min(t.x1 - 1, static_cast<int>(std::ceil(std::min(maxX, 1e6f))));
  const int y0 = std::max(t.y0, static_cast<int>(std::floor(std::max(minY, -1e6f))));
  const int y1 = std::min(t.y1 - 1, static_cast<int>(std::ceil(std::min(maxY, 1e6f))));
  if (x0 > x1 || y0 > y1) return;
  Fill fill{};
  std::copy(std::begin(p), std::end(p), fill.p);
  fill.bits = t.bits, fill.pitch = t.pitch, fill.bytes = t.bytes;
  fill.depth = t.depth, fill.stride = t.stride;
  if (tex) {
    fill.texels = tex->pixels, fill.width = tex->width, fill.height = tex->height;
    fill.bytesPerLine = tex->bytesPerLine, fill.values = tex->values;
  }
  fill.flat = flat;
  fill.inv = 1.0f / area;
  fill.nearest = 1.0f / t.back;
  // Spans need bounded, finite corners (no overflow in the bounds); others
  // test their whole bounding box.
  constexpr double kBound = 1048576.0;
  double reach = std::max({std::fabs(static_cast<double>(x0)), std::fabs(x1 + 1.0), std::fabs(static_cast<double>(y0)),
                           std::fabs(y1 + 1.0)});
  bool bounded = true;
  for (const RasterVertex& v : p) {
    bounded = bounded && std::fabs(v.x) <= kBound && std::fabs(v.y) <= kBound;
    reach = std::max({reach, std::fabs(static_cast<double>(v.x)), std::fabs(static_cast<double>(v.y))});
  }
  if (!bounded) {
    for (int y = y0; y <= y1; ++y) fill.Row(y, {x0, x1});
    return;
  }
  Edge e[3] = {EdgeOf(p[1], p[2]), EdgeOf(p[2], p[0]), EdgeOf(p[0], p[1])};
  double rx[3], ry[3];
  for (int i = 0; i < 3; ++i) rx[i] = Reach(p[i].x, x0, x1), ry[i] = Reach(p[i].y, y0, y1);
  const double s0 = rx[1] * ry[2] + rx[2] * ry[1], s1 = rx[2] * ry[0] + rx[0] * ry[2];
  const double sa = std::fabs(static_cast<double>(p[1].x) - p[0].x) * std::fabs(static_cast<double>(p[2].y) - p[0].y) +
                    std::fabs(static_cast<double>(p[2].x) - p[0].x) * std::fabs(static_cast<double>(p[1].y) - p[0].y);
  // Four times the float error bounds, and far more than the double error.
  constexpr double k16u = 16.0 / 16777216.0;
  const double slack = (reach + 1) * (reach + 1) / 1073741824.0 + 1e-18;
  e[0].limit = k16u * s0 + slack;
  e[1].limit = k16u * s1 + slack;
  e[2].limit = k16u * (sa + s0 + s1 + std::fabs(area)) + slack;
  const double sign = area > 0 ? 1.0 : -1.0;
  for (Edge& g : e) {
    g.ka = sign * g.a;
    g.invKa = g.ka != 0.0 ? 1.0 / g.ka : 0.0;
  }
  for (int y = y0; y <= y1; ++y) {
    const Span s = RowSpan(e, sign, y + 0.5, x0, x1);
    if (s.x0 <= s.x1) fill.Row(y, s);
  }
}

namespace {

RmRenderStats gStats;

using Mat = std::array<float, 12>;  // x axis, y axis, z axis, origin

RmVector Cross(RmVector a, RmVector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(RmVector a, RmVector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
RmVector Normalised(RmVector v) {
  const float l = std::sqrt(Dot(v, v));
  if (!(l > 0.0f)) return {0, 0, 1};
  return {v.x / l, v.y / l, v.z / l};
}
RmVector Axis(const Mat& m, int i) { return {m[3 * i], m[3 * i + 1], m[3 * i + 2]}; }
// A point (w = 1) or a direction (w = 0) of m's space in its parent's.
RmVector Apply(const Mat& m, RmVector p, float w) {
  return {m[9] * w + p.x * m[0] + p.y * m[3] + p.z * m[6], m[10] * w + p.x * m[1] + p.y * m[4] + p.z * m[7],
          m[11] * w + p.x * m[2] + p.y * m[5] + p.z * m[8]};
}
// The inverse for rotations and translations.
RmVector ApplyInverse(const Mat& m, RmVector p, float w) {
  const RmVector d{p.x - m[9] * w, p.y - m[10] * w, p.z - m[11] * w};
  return {Dot(d, Axis(m, 0)), Dot(d, Axis(m, 1)), Dot(d, Axis(m, 2))};
}
// local's axes and origin taken through map (Apply or ApplyInverse) with outer.
Mat Chain(const Mat& outer, const Mat& local, RmVector (*map)(const Mat&, RmVector, float)) {
  Mat r{};
  for (int i = 0; i < 3; ++i) {
    const RmVector a = map(outer, Axis(local, i), 0);
    r[3 * i] = a.x, r[3 * i + 1] = a.y, r[3 * i + 2] = a.z;
  }
  const RmVector o = map(outer, {local[9], local[10], local[11]}, 1);
  r[9] = o.x, r[10] = o.y, r[11] = o.z;
  return r;
}
Mat Compose(const Mat& parent, const Mat& local) { return Chain(parent, local, Apply); }
Mat Identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; }

Mat WorldOf(const RmFrame* f) {
  Mat m;
  if (!f) return Identity();
  f->WorldTransform(m.data());
  return m;
}

std::uint32_t Rgb(const PaletteEntry& e) {
  return (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
}

// How a 0x00RRGGBB colour is written into the target.
class PixelWriter {
 public:
  PixelWriter(const Surface& s, std::uint8_t* bits, int pitch) : m_bits(bits), m_pitch(pitch) {
    const PixelFormat& f = s.Format();
    m_bytes = static_cast<int>(f.bitCount + 7) / 8;
    if (m_bytes == 1 && s.GetPalette()) {
      for (const PaletteEntry& e : s.GetPalette()->Entries()) m_palette.push_back(Rgb(e));
    }
    m_masks = {f.redMask, f.greenMask, f.blueMask};
    std::uint64_t h = 1469598103934665603ULL;
    for (const std::uint32_t c : m_palette) h = (h ^ c) * 1099511628211ULL;
    m_paletteKey = h ^ static_cast<std::uint64_t>(m_bytes);
    // The values found for earlier frames hold while the target's format and palette do.
    ColourCache& cache = Cache();
    if (cache.bytes != m_bytes || cache.masks != m_masks || cache.palette != m_palette) {
      cache.bytes = m_bytes;
      cache.masks = m_masks;
      cache.palette = m_palette;
      cache.values.clear();
    }
    m_nearest = &cache.values;
  }
  bool Usable() const { return m_bytes == 1 || m_bytes == 2; }
  RasterTarget Target() const {
    RasterTarget t;
    t.bits = m_bits, t.pitch = m_pitch, t.bytes = m_bytes;
    return t;
  }
  std::uint64_t PaletteKey() const { return m_paletteKey; }

  // The raw value for a colour: a palette index, or packed bits.
  std::uint32_t Value(std::uint32_t rgb) {
    const auto it = m_nearest->find(rgb);
    if (it != m_nearest->end()) return it->second;
    const std::uint32_t v = Find(rgb);
    m_nearest->emplace(rgb, v);
    return v;
  }
  void Put(int x, int y, std::uint32_t value) {
    std::uint8_t* p = m_bits + static_cast<std::ptrdiff_t>(y) * m_pitch + static_cast<std::ptrdiff_t>(x) * m_bytes;
    if (m_bytes == 1) {
      *p = static_cast<std::uint8_t>(value);
    } else {
      p[0] = static_cast<std::uint8_t>(value);
      p[1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  // Pixels x0..x1-1 of row y set to the raw value 0.
  void ClearRow(int y, int x0, int x1) {
    if (x1 <= x0) return;
    std::memset(m_bits + static_cast<std::ptrdiff_t>(y) * m_pitch + static_cast<std::ptrdiff_t>(x0) * m_bytes, 0,
                static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(m_bytes));
  }

 private:
  struct ColourCache {
    int bytes = 0;
    std::array<std::uint32_t, 3> masks{};
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint32_t> values;
  };
  static ColourCache& Cache() {
    static ColourCache cache;
    return cache;
  }

  std::uint32_t Find(std::uint32_t rgb) const {
    if (m_bytes == 1) {
      std::uint32_t best = 0;
      long long bestD = -1;
      for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const long long dr = static_cast<long long>((m_palette[i] >> 16) & 255) - ((rgb >> 16) & 255);
        const long long dg = static_cast<long long>((m_palette[i] >> 8) & 255) - ((rgb >> 8) & 255);
        const long long db = static_cast<long long>(m_palette[i] & 255) - (rgb & 255);
        const long long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) bestD = d, best = static_cast<std::uint32_t>(i);
      }
      return best;
    }
    std::uint32_t v = 0;
    const std::uint32_t parts[3] = {(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255};
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t mask = m_masks[static_cast<std::size_t>(c)];
      if (!mask) continue;
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      int width = 0;
      while ((mask >> (shift + width)) & 1) ++width;
      v |= ((parts[c] >> (8 - std::min(width, 8))) << shift) & mask;
    }
    return v;
  }

  std::uint8_t* m_bits;
  int m_pitch;
  int m_bytes = 1;
  std::vector<std::uint32_t> m_palette;
  std::array<std::uint32_t, 3> m_masks{};
  std::unordered_map<std::uint32_t, std::uint32_t>* m_nearest = nullptr;
  std::uint64_t m_paletteKey = 0;
};

// A texture's texels as target values, kept while neither changes.
struct TexelTable {
  std::uint64_t serial = ~0ULL, paletteKey = 0;
  std::vector<std::uint32_t> values;  // per palette index
  std::vector<std::uint8_t> clear;    // per palette index: the transparent colour
};
std::unordered_map<const RmTexture*, TexelTable> gTexelTables;

const TexelTable* TexelsOf(RmTexture* t, PixelWriter& w) {
  TexelTable& table = gTexelTables[t];
  const RmImage* img = t->GetImage();
  if (table.serial == t->Serial() && table.paletteKey == w.PaletteKey()) return &table;
  table.serial = t->Serial();
  table.paletteKey = w.PaletteKey();
  table.values.assign(256, 0);
  table.clear.assign(256, 0);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t rgb =
        img && i < img->palette.size() ? Rgb(img->palette[i]) : static_cast<std::uint32_t>(i * 0x010101);
    table.values[i] = w.Value(rgb);
    table.clear[i] = rgb == (t->m_transparentColour & 0xFFFFFF) ? 1 : 0;
  }
  return &table;
}

bool UsableImage(const RmImage* img) {
  return img && img->depth == 8 && img->width > 0 && img->height > 0 && img->bytesPerLine >= img->width &&
         img->pixels.size() >= static_cast<std::size_t>(img->bytesPerLine) * static_cast<std::size_t>(img->height);
}

struct ClipVertex {
  float x, y, z, u, v;
};

class Renderer {
 public:
  // Projects into the rectangle (x, y, width, height); draws only inside clip.
  Renderer(PixelWriter& w, std::vector<float>& depth, int pitchPixels, int x, int y, int width, int height,
           const int (&clip)[4], float front, float back, float field)
      : m_w(w),
        m_depth(depth),
        m_stride(pitchPixels),
        m_x0(clip[0]),
        m_y0(clip[1]),
        m_x1(clip[2]),
        m_y1(clip[3]),
        m_front(front),
        m_back(back) {
    m_cx = static_cast<float>(x) + static_cast<float>(width) * 0.5f;
    m_cy = static_cast<float>(y) + static_cast<float>(height) * 0.5f;
    m_scale = static_cast<float>(width) * 0.5f * front / (field > 0 ? field : 0.5f);
    m_target = w.Target();
    m_target.depth = depth.data();
    m_target.stride = pitchPixels;
    m_target.x0 = m_x0, m_target.y0 = m_y0, m_target.x1 = m_x1, m_target.y1 = m_y1;
    m_target.back = back;
  }

  void Mesh(const RmMesh& mesh, const Mat& toCamera) {
    std::vector<ClipVertex>& cam = m_cam;
    cam.resize(mesh.vertices.size());
    const bool uv = mesh.uvs.size() == 2 * mesh.vertices.size();
    bool anyNear = false, anyInDepth = false;
    for (std::size_t i = 0; i < cam.size(); ++i) {
      const RmVector p = Apply(toCamera, mesh.vertices[i], 1);
      cam[i] = {p.x, p.y, p.z, uv ? mesh.uvs[2 * i] : 0.0f, uv ? mesh.uvs[2 * i + 1] : 0.0f};
      anyNear = anyNear || p.z <= m_back;
      anyInDepth = anyInDepth || p.z >= m_front;
    }
    // Wholly beyond the back plane every face is skipped, wholly before the
    // front plane every face clips away: the mesh draws nothing.
    if (!anyNear || !anyInDepth) return;
    for (const RmFace& f : mesh.faces) {
      std::vector<ClipVertex>& poly = m_poly;
      poly.clear();
      bool allFar = true;
      for (const std::uint32_t i : f.indices) {
        if (i >= cam.size()) return;
        poly.push_back(cam[i]);
        if (cam[i].z <= m_back) allFar = false;
      }
      if (allFar) continue;
      ClipNear(poly, m_clipped);
      const std::vector<ClipVertex>& clipped = m_clipped;
      if (clipped.size() < 3) continue;
      RmTexture* tex = f.texture && uv && UsableImage(f.texture->GetImage()) ? f.texture : nullptr;
      const TexelTable* table = tex ? TexelsOf(tex, m_w) : nullptr;
      const std::uint32_t flat = m_w.Value(f.colour);
      ++gStats.faces;
      for (std::size_t k = 1; k + 1 < clipped.size(); ++k)
        Triangle(clipped[0], clipped[k], clipped[k + 1], tex, table, flat);
    }
  }

  void Decal(RmTexture& t, RmVector p) {
    const RmImage* img = t.GetImage();
    if (!UsableImage(img) || p.z <= m_front || p.z > m_back) return;
    const float k = m_scale / p.z;
    const float sw = t.m_decalWidth * k, sh = t.m_decalHeight * k;
    if (!(sw > 0.0f) || !(sh > 0.0f)) return;
    const float kx = sw / static_cast<float>(img->width), ky = sh / static_cast<float>(img->height);
    const float left = m_cx + p.x * k - static_cast<float>(t.m_originX) * kx;
    const float top = m_cy - p.y * k - static_cast<float>(t.m_originY) * ky;
    const int x0 = std::max(m_x0, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 = std::min(m_x1, static_cast<int>(std::ceil(left + sw - 0.5f)));
    const int y0 = std::max(m_y0, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(m_y1, static_cast<int>(std::ceil(top + sh - 0.5f)));
    const TexelTable* table = TexelsOf(&t, m_w);
    const float inv = 1.0f / p.z;
    ++gStats.decals;
    if (x0 >= x1 || y0 >= y1) return;
    // Every row takes the same image columns.
    std::vector<int>& columns = m_columns;
    columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
      columns[static_cast<std::size_t>(x - x0)] =
          std::clamp(static_cast<int>((static_cast<float>(x) + 0.5f - left) / kx), 0, img->width - 1);
    const bool transparent = t.m_transparent != 0;
    const std::uint8_t* clear = table->clear.data();
    const std::uint32_t* values = table->values.data();
    for (int y = y0; y < y1; ++y) {
      const int ty = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - top) / ky), 0, img->height - 1);
      const std::uint8_t* texels =
          img->pixels.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(img->bytesPerLine);
      float* depth = m_depth.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_stride);
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t texel = texels[columns[static_cast<std::size_t>(x - x0)]];
        if (transparent && clear[texel]) continue;
        if (inv <= depth[x]) continue;
        depth[x] = inv;
        m_w.Put(x, y, values[texel]);
      }
    }
  }

 private:
  void ClipNear(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out) const {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      const ClipVertex& a = in[i];
      const ClipVertex& b = in[(i + 1) % in.size()];
      const bool ain = a.z >= m_front, bin = b.z >= m_front;
      if (ain) out.push_back(a);
      if (ain != bin) {
        const float t = (m_front - a.z) / (b.z - a.z);
        out.push_back(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, m_front, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
      }
    }
  }

  RasterVertex Project(const ClipVertex& v) const {
    const float iz = 1.0f / v.z;
    return {m_cx + v.x * iz * m_scale, m_cy - v.y * iz * m_scale, iz, v.u * iz, v.v * iz};
  }

  void Triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, RmTexture* tex, const TexelTable* table,
                std::uint32_t flat) {
    const RasterVertex p[3] = {Project(a), Project(b), Project(c)};
    RasterTexture texture;
    if (tex) {
      const RmImage* img = tex->GetImage();
      texture = {img->pixels.data(), img->width, img->height, img->bytesPerLine, table->values.data()};
    }
    RasterTriangle(p, m_target, tex ? &texture : nullptr, flat);
  }

  PixelWriter& m_w;
  std::vector<float>& m_depth;
  int m_stride;
  int m_x0, m_y0, m_x1, m_y1;
  float m_front, m_back;
  float m_cx = 0, m_cy = 0, m_scale = 1;
  RasterTarget m_target;
  // Reused from mesh to mesh and face to face.
  std::vector<ClipVertex> m_cam, m_poly, m_clipped;
  std::vector<int> m_columns;
};

void Visit(const RmFrame* f, const Mat& camera, Renderer& r, int depth) {
  if (depth > 64) return;
  const Mat world = WorldOf(f);
  // Camera space = inverse(camera) * world.
  const Mat toCamera = Chain(camera, world, ApplyInverse);
  const RmVector o{toCamera[9], toCamera[10], toCamera[11]};
  for (RmObject* v : f->GetVisuals()) {
    if (auto* mesh = dynamic_cast<RmMesh*>(v))
      r.Mesh(*mesh, toCamera);
    else if (auto* tex = dynamic_cast<RmTexture*>(v))
      r.Decal(*tex, o);
  }
  for (const RmFrame* c : f->Children()) Visit(c, camera, r, depth + 1);
}

}  // namespace

int RmObject::Release() {
  if (--m_refs > 0) return m_refs;
  auto callbacks = std::move(m_onDestroy);
  for (auto& cb : callbacks) cb(this);
  delete this;
  return 0;
}

RmTexture::RmTexture(RmImage* image, bool owned) : m_image(image), m_owned(owned) {}
RmTexture::~RmTexture() {
  gTexelTables.erase(this);
  if (m_owned) delete m_image;
}

RmMesh::~RmMesh() {
  for (RmFace& f : faces)
    if (f.texture) f.texture->Release();
}

RmMeshBuilder::~RmMeshBuilder() { Clear(); }

void RmMeshBuilder::Clear() {
  for (RmTexture* t : m_textures)
    if (t) t->Release();
  m_textures.clear();
  m_mesh = XMesh{};
}

bool RmMeshBuilder::Load(const std::string& path, const RmTextureLoader& loader, std::string* error) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    Clear();
    if (error) *error = "cannot read " + path;
    return false;
  }
  return LoadBytes(*bytes, loader, error);
}

bool RmMeshBuilder::LoadBytes(std::span<const std::uint8_t> bytes, const RmTextureLoader& loader, std::string* error) {
  Clear();
  if (!ParseXFile(bytes, &m_mesh, error)) return false;
  // One texture per distinct name.
  std::unordered_map<std::string, RmTexture*> byName;
  for (const XMaterial& m : m_mesh.materials) {
    RmTexture* t = nullptr;
    if (!m.textureName.empty()) {
      const auto it = byName.find(m.textureName);
      if (it != byName.end()) {
        t = it->second;
        if (t) t->AddRef();
      } else {
        t = loader ? loader(m.textureName) : nullptr;
        if (!t) {
          // The error first: clearing frees the name.
          if (error) *error = "cannot load the texture " + m.textureName;
          Clear();
          return false;
        }
        byName[m.textureName] = t;
      }
    }
    m_textures.push_back(t);
  }
  return true;
}

RmMesh* RmMeshBuilder::CreateMesh() const {
  if (m_mesh.faces.empty()) return nullptr;
  auto* mesh = new RmMesh;
  mesh->quality = m_quality;
  mesh->perspective = m_perspective;
  mesh->hasMaterial = m_hasMaterial;
  mesh->materialPower = m_materialPower;
  for (std::size_t i = 0; i + 2 < m_mesh.positions.size(); i += 3)
    mesh->vertices.push_back({m_mesh.positions[i], m_mesh.positions[i + 1], m_mesh.positions[i + 2]});
  mesh->uvs = m_mesh.uvs;
  for (const XFace& xf : m_mesh.faces) {
    RmFace f;
    f.indices = xf.indices;
    if (xf.material < m_mesh.materials.size()) {
      const XMaterial& m = m_mesh.materials[xf.material];
      const auto c = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      f.colour = (c(m.red) << 16) | (c(m.green) << 8) | c(m.blue);
      f.texture = xf.material < m_textures.size() ? m_textures[xf.material] : nullptr;
      if (f.texture) f.texture->AddRef();
    }
    mesh->faces.push_back(std::move(f));
  }
  return mesh;
}

RmFrame::~RmFrame() {
  for (RmFrame* c : m_children) {
    c->m_parent = nullptr;
    c->Release();
  }
  for (RmObject* v : m_visuals) v->Release();
}

void RmFrame::AddChild(RmFrame* child) {
  if (!child || child == this || child->m_parent == this) return;
  for (const RmFrame* p = m_parent; p; p = p->m_parent)
    if (p == child) return;  // no cycles
  child->AddRef();
  if (child->m_parent) child->m_parent->DeleteChild(child);
  child->m_parent = this;
  m_children.push_back(child);
}

void RmFrame::DeleteChild(RmFrame* child) {
  const auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return;
  m_children.erase(it);
  child->m_parent = nullptr;
  child->Release();
}

void RmFrame::WorldTransform(float out[12]) const {
  Mat m;
  std::copy(std::begin(m_m), std::end(m_m), m.begin());
  int guard = 0;
  for (const RmFrame* p = m_parent; p && guard < 256; p = p->m_parent, ++guard) {
    Mat pm;
    std::copy(std::begin(p->m_m), std::end(p->m_m), pm.begin());
    m = Compose(pm, m);
  }
  std::copy(m.begin(), m.end(), out);
}

RmVector RmFrame::WorldPosition() const {
  float m[12];
  WorldTransform(m);
  return {m[9], m[10], m[11]};
}

void RmFrame::SetPosition(const RmFrame* reference, float x, float y, float z) {
  RmVector p{x, y, z};
  if (reference && reference != m_parent) {
    p = Apply(WorldOf(reference), p, 1);
    p = ApplyInverse(WorldOf(m_parent), p, 1);
  }
  m_m[9] = p.x, m_m[10] = p.y, m_m[11] = p.z;
}

void RmFrame::SetOrientation(const RmFrame* reference, RmVector direction, RmVector up) {
  RmVector z = Normalised(direction);
  const float d = Dot(up, z);
  RmVector y = Normalised({up.x - d * z.x, up.y - d * z.y, up.z - d * z.z});
  if (reference && reference != m_parent) {
    const Mat ref = WorldOf(reference), parent = WorldOf(m_parent);
    z = ApplyInverse(parent, Apply(ref, z, 0), 0);
    y = ApplyInverse(parent, Apply(ref, y, 0), 0);
  }
  const RmVector x = Cross(y, z);
  m_m[0] = x.x, m_m[1] = x.y, m_m[2] = x.z;
  m_m[3] = y.x, m_m[4] = y.y, m_m[5] = y.z;
  m_m[6] = z.x, m_m[7] = z.y, m_m[8] = z.z;
}

void RmFrame::AddVisual(RmObject* visual) {
  if (!visual) return;
  visual->AddRef();
  m_visuals.push_back(visual);
}

RmFrame* RmFrame::Clone() const {
  auto* f = new RmFrame;
  std::copy(std::begin(m_m), std::end(m_m), std::begin(f->m_m));
  return f;
}

std::vector<RmDriverDesc> RmEnumDrivers() {
  constexpr std::uint32_t kDepths = 0x800 | 0x400 | 0x200 | 0x100;
  return {RmDriverDesc{1, "Software ramp", 0, 0, kRmColourMono, kDepths},
          RmDriverDesc{2, "Software RGB", 0, 0, kRmColourRgb, kDepths}};
}

RmDevice::RmDevice(std::shared_ptr<Surface> target) : m_target(std::move(target)) {}

bool RmDevice::Update() { return m_target != nullptr; }

RmViewport::RmViewport(RmDevice* device, RmFrame* camera, int x, int y, int w, int h)
    : m_device(device), m_camera(camera), m_x(x), m_y(y), m_w(w), m_h(h) {
  if (m_device) m_device->AddRef();
  if (m_camera) m_camera->AddRef();
}

RmViewport::~RmViewport() {
  if (m_camera) m_camera->Release();
  if (m_device) m_device->Release();
}

bool RmViewport::ForceUpdate(int x0, int y0, int x1, int y1) { return x0 <= x1 && y0 <= y1; }

namespace {

struct Locked {
  explicit Locked(Surface* s) : surface(s) {
    if (s && s->Lock(&bits, &pitch) != DrawResult::Ok) bits = nullptr;
  }
  ~Locked() {
    if (bits) surface->Unlock();
  }
  Surface* surface;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
};

// The viewport's rectangle inside the target, and the depth buffer sized for it.
bool Area(RmDevice* device, int& x0, int& y0, int& x1, int& y1, int vx, int vy, int vw, int vh) {
  Surface* s = device ? device->Target() : nullptr;
  if (!s) return false;
  x0 = std::max(0, vx), y0 = std::max(0, vy);
  x1 = std::min(s->Width(), vx + vw), y1 = std::min(s->Height(), vy + vh);
  const std::size_t n = static_cast<std::size_t>(s->Width()) * static_cast<std::size_t>(s->Height());
  if (device->m_depth.size() != n) device->m_depth.assign(n, 0.0f);
  return true;
}

}  // namespace

bool RmViewport::Clear() {
  int x0, y0, x1, y1;
  if (!Area(m_device, x0, y0, x1, y1, m_x, m_y, m_w, m_h)) return false;
  Surface* s = m_device->Target();
  Locked lock(s);
  if (!lock.bits) return false;
  PixelWriter w(*s, lock.bits, lock.pitch);
  if (!w.Usable()) return false;
  for (int y = y0; y < y1; ++y) {
    w.ClearRow(y, x0, x1);
    if (x1 > x0) {
      float* depth = m_device->m_depth.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->Width());
      std::fill(depth + x0, depth + x1, 0.0f);
    }
  }
  return true;
}

bool RmViewport::Render(const RmFrame* scene) {
  gStats = {};
  int x0, y0, x1, y1;
  if (!scene || !m_camera || !Area(m_device, x0, y0, x1, y1, m_x, m_y, m_w, m_h)) return false;
  Surface* s = m_device->Target();
  Locked lock(s);
  if (!lock.bits) return false;
  PixelWriter w(*s, lock.bits, lock.pitch);
  if (!w.Usable()) return false;
  // The projection follows the viewport's own rectangle; pixels outside the
  // target are not drawn.
  const int clip[4] = {x0, y0, x1, y1};
  Renderer r(w, m_device->m_depth, s->Width(), m_x, m_y, m_w, m_h, clip, m_front, m_back, m_field);
  Visit(scene, WorldOf(m_camera), r, 0);
  return true;
}

RmRenderStats RmLastRenderStats() { return gStats; }

RmFrame* RmSystem::CreateFrame(RmFrame* parent) {
  auto* f = new RmFrame;
  if (parent) parent->AddChild(f);
  return f;
}

RmTexture* RmSystem::CreateTexture(RmImage* image) {
  if (!image) return nullptr;
  auto* t = new RmTexture(image, false);
  t->SetShades(m_textureShades);
  return t;
}

RmDevice* RmSystem::CreateDeviceFromSurface(int driverId, std::shared_ptr<Surface> surface) {
  if (!surface || driverId <= 0) return nullptr;
  const PixelFormat& f = surface->Format();
  const bool indexed = (f.flags & kPixelIndexed8) != 0 && f.bitCount == 8;
  if (!indexed && f.bitCount != 16) return nullptr;
  return new RmDevice(std::move(surface));
}

RmViewport* RmSystem::CreateViewport(RmDevice* device, RmFrame* camera, int x, int y, int w, int h) {
  if (!device || !camera || w <= 0 || h <= 0) return nullptr;
  return new RmViewport(device, camera, x, y, w, h);
}

bool RmSystem::SetDefaultTextureColors(int n) {
  if (n < 1) return false;
  m_textureColours = n;
  return true;
}

bool RmSystem::SetDefaultTextureShades(int n) {
  if (n < 1) return false;
  m_textureShades = n;
  return true;
}

}  // namespace plat
