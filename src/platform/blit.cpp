#include "platform/blit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// Pixels of B bytes as one unsigned integer; 3-byte pixels take the generic path.
template <int B>
using PixelWord = std::conditional_t<B == 1, std::uint8_t, std::conditional_t<B == 2, std::uint16_t, std::uint32_t>>;

// The pixel is keyed when (p - low) wraps to at most range; rows are blended
// without a branch (keep the destination where the source is keyed).
template <int B>
void KeyedTail(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, int from, int n, PixelWord<B> low,
               PixelWord<B> range) {
  using T = PixelWord<B>;
  for (int i = from; i < n; ++i) {
    T p;
    std::memcpy(&p, in + static_cast<std::ptrdiff_t>(i) * B, B);
    if (static_cast<T>(p - low) > range) std::memcpy(out + static_cast<std::ptrdiff_t>(i) * B, &p, B);
  }
}

// One destination row of a stretch, through byte offsets into the source row.
template <int B>
void GatherRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, const std::ptrdiff_t* at, int n) {
  for (int i = 0; i < n; ++i) std::memcpy(out + static_cast<std::ptrdiff_t>(i) * B, in + at[i], B);
}

#if defined(__SSE2__)
// Sixteen bytes of pixels at a time: compare, then select.
template <int B>
class CKeyBlend {
 public:
  CKeyBlend(PixelWord<B> low, PixelWord<B> range) {
    if constexpr (B == 1) {
      m_low = _mm_set1_epi8(static_cast<char>(low));
      m_range = _mm_set1_epi8(static_cast<char>(range));
    } else if constexpr (B == 2) {
      m_low = _mm_set1_epi16(static_cast<short>(low));
      m_range = _mm_set1_epi16(static_cast<short>(range));
    } else {
      m_low = _mm_set1_epi32(static_cast<int>(low));
      m_range = _mm_set1_epi32(static_cast<int>(range ^ 0x80000000u));  // signed compare of unsigned values
    }
  }
  // p where it is not keyed, o where it is.
  __m128i operator()(__m128i p, __m128i o) const {
    __m128i take;  // all ones where the source pixel is written
    if constexpr (B == 1) {
      const __m128i over = _mm_subs_epu8(_mm_sub_epi8(p, m_low), m_range);
      take = _mm_xor_si128(_mm_cmpeq_epi8(over, _mm_setzero_si128()), _mm_set1_epi8(-1));
    } else if constexpr (B == 2) {
      const __m128i over = _mm_subs_epu16(_mm_sub_epi16(p, m_low), m_range);
      take = _mm_xor_si128(_mm_cmpeq_epi16(over, _mm_setzero_si128()), _mm_set1_epi8(-1));
    } else {
      const __m128i x = _mm_xor_si128(_mm_sub_epi32(p, m_low), _mm_set1_epi32(static_cast<int>(0x80000000u)));
      take = _mm_cmpgt_epi32(x, m_range);
    }
    return _mm_or_si128(_mm_and_si128(take, p), _mm_andnot_si128(take, o));
  }

 private:
  __m128i m_low, m_range;
};

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i LoadHalf(const std::uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void StoreHalf(std::uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

template <int B>
void KeyedRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, int n, PixelWord<B> low,
              PixelWord<B> range) {
  constexpr int kStep = 16 / B;
  const CKeyBlend<B> blend(low, range);
  // Blending a pixel twice gives what blending it once did, so the last
  // (partial) block is done by one block that overlaps the one before it.
  if (n >= kStep) {
    for (int i = 0; i + kStep <= n; i += kStep) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * B;
      Store(out + at, blend(Load(in + at), Load(out + at)));
    }
    if (n % kStep) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(n - kStep) * B;
      Store(out + at, blend(Load(in + at), Load(out + at)));
    }
    return;
  }
  constexpr int kHalf = kStep / 2;
  if (n >= kHalf) {
    for (const std::ptrdiff_t at : {std::ptrdiff_t{0}, static_cast<std::ptrdiff_t>(n - kHalf) * B})
      StoreHalf(out + at, blend(LoadHalf(in + at), LoadHalf(out + at)));
    return;
  }
  KeyedTail<B>(out, in, 0, n, low, range);
}

// Sixteen bytes of a stretched row built in two registers.
template <int B>
[[gnu::always_inline]] inline __m128i Gather16(const std::uint8_t* __restrict in, const std::ptrdiff_t* at) {
  using T = PixelWord<B>;
  constexpr int kHalf = 8 / B;
  std::uint64_t w0 = 0, w1 = 0;
#pragma GCC unroll 8  // constant shifts: a shift by cl is three micro-ops
  for (int k = 0; k < kHalf; ++k) {
    T a, b;
    std::memcpy(&a, in + at[k], B);
    std::memcpy(&b, in + at[kHalf + k], B);
    w0 |= static_cast<std::uint64_t>(a) << (8 * B * k);
    w1 |= static_cast<std::uint64_t>(b) << (8 * B * k);
  }
  return _mm_set_epi64x(static_cast<long long>(w1), static_cast<long long>(w0));
}

// One destination row of a stretch, sixteen bytes to a store.
template <int B>
void GatherRowWide(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, const std::ptrdiff_t* at, int n) {
  int i = 0;
  for (; i + 16 / B <= n; i += 16 / B) Store(out + static_cast<std::ptrdiff_t>(i) * B, Gather16<B>(in, at + i));
  GatherRow<B>(out + static_cast<std::ptrdiff_t>(i) * B, in, at + i, n - i);
}

// A stretched row gathered sixteen bytes at a time in registers and blended
// there; the gathered row is also left in line for the rows that repeat it.
template <int B>
void GatherKeyedRow(std::uint8_t* __restrict out, std::uint8_t* __restrict line, const std::uint8_t* __restrict in,
                    const std::ptrdiff_t* at, int n, PixelWord<B> low, PixelWord<B> range) {
  constexpr int kStep = 16 / B;
  const CKeyBlend<B> blend(low, range);
  int i = 0;
  for (; i + kStep <= n; i += kStep) {
    const __m128i p = Gather16<B>(in, at + i);
    const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(i) * B;
    Store(line + to, p);
    Store(out + to, blend(p, Load(out + to)));
  }
  GatherRow<B>(line + static_cast<std::ptrdiff_t>(i) * B, in, at + i, n - i);
  KeyedTail<B>(out, line, i, n, low, range);
}
#else
template <int B>
void GatherRowWide(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, const std::ptrdiff_t* at, int n) {
  GatherRow<B>(out, in, at, n);
}

template <int B>
void KeyedRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict in, int n, PixelWord<B> low,
              PixelWord<B> range) {
  KeyedTail<B>(out, in, 0, n, low, range);
}

template <int B>
void GatherKeyedRow(std::uint8_t* __restrict out, std::uint8_t* __restrict line, const std::uint8_t* __restrict in,
                    const std::ptrdiff_t* at, int n, PixelWord<B> low, PixelWord<B> range) {
  GatherRow<B>(line, in, at, n);
  KeyedTail<B>(out, line, 0, n, low, range);
}
#endif

// The nearest source index (2t + 1) * s / (2d) for t = first, first + 1, ...,
// stepped without a division.
class CNearest {
 public:
  CNearest(int first, int s, int d) : m_den(2LL * d), m_stepQ(2LL * s / m_den), m_stepR(2LL * s % m_den) {
    const long long num = (2LL * first + 1) * s;
    m_q = num / m_den;
    m_r = num % m_den;
  }
  int Index() const { return static_cast<int>(m_q); }
  void Next() {
    m_q += m_stepQ;
    m_r += m_stepR;
    if (m_r >= m_den) {
      m_r -= m_den;
      ++m_q;
    }
  }

 private:
  long long m_den, m_stepQ, m_stepR, m_q = 0, m_r = 0;
};

std::uint32_t ReadPixel(const std::uint8_t* p, int bpp) {
  std::uint32_t v = 0;
  for (int i = 0; i < bpp; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

void WritePixel(std::uint8_t* p, int bpp, std::uint32_t v) {
  for (int i = 0; i < bpp; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 3-byte pixels (no display mode has them) and foreign byte orders.
void KeyedRowAnySize(std::uint8_t* out, const std::uint8_t* in, int n, int bpp, std::uint32_t low, std::uint32_t high) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = ReadPixel(in + static_cast<std::ptrdiff_t>(i) * bpp, bpp);
    if (p < low || p > high) WritePixel(out + static_cast<std::ptrdiff_t>(i) * bpp, bpp, p);
  }
}

struct Key {
  bool any = false;  // false: no pixel value lies in the range
  std::uint32_t low = 0, range = 0;
};

Key KeyFor(int bpp, bool stretch, std::uint32_t low, std::uint32_t high) {
  // The same-size 8-bit copy has always taken a single key as its low byte.
  if (bpp == 1 && !stretch && low == high) low = high = low & 0xFF;
  const std::uint32_t top = bpp >= 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1;
  if (low > high || low > top) return {};
  return Key{true, low, std::min(high, top) - low};
}

template <int B>
void CopyRows(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, const Rect& d, const Rect& v,
              const Rect& sr, const Key& key, std::uint32_t keyLow, std::uint32_t keyHigh) {
  using T = PixelWord<B>;
  constexpr bool kWords = B != 3 && std::endian::native == std::endian::little;
  const int dw = d.Width(), dh = d.Height(), sw = sr.Width(), sh = sr.Height();
  const int n = v.Width();
  const std::size_t rowBytes = static_cast<std::size_t>(n) * B;
  std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(v.top) * dstPitch + static_cast<std::ptrdiff_t>(v.left) * B;
  if (dw == sw && dh == sh) {
    const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(sr.top + (v.top - d.top)) * srcPitch +
                             static_cast<std::ptrdiff_t>(sr.left + (v.left - d.left)) * B;
    if (!key.any && rowBytes == static_cast<std::size_t>(dstPitch) && rowBytes == static_cast<std::size_t>(srcPitch)) {
      std::memcpy(out, in, rowBytes * static_cast<std::size_t>(v.Height()));
      return;
    }
    for (int y = v.top; y < v.bottom; ++y, out += dstPitch, in += srcPitch) {
      if (!key.any)
        std::memcpy(out, in, rowBytes);
      else if constexpr (kWords)
        KeyedRow<B>(out, in, n, static_cast<T>(key.low), static_cast<T>(key.range));
      else
        KeyedRowAnySize(out, in, n, B, keyLow, keyHigh);
    }
    return;
  }
  // Kept between calls: most copies are small, and an allocation would cost more than the copy.
  thread_local std::vector<std::ptrdiff_t> at;
  thread_local std::vector<std::uint8_t> line;
  if (at.size() < static_cast<std::size_t>(n)) at.resize(static_cast<std::size_t>(n));
  CNearest sx(v.left - d.left, sw, dw);
  for (int i = 0; i < n; ++i, sx.Next())
    at[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(sr.left + sx.Index()) * B;
  // Keyed: the stretched source row is made once and blended into every row it maps to.
  if (key.any && line.size() < rowBytes) line.resize(rowBytes);
  int lastSy = -1;
  const std::uint8_t* lastOut = nullptr;
  CNearest row(v.top - d.top, sh, dh);
  for (int y = v.top; y < v.bottom; ++y, out += dstPitch, row.Next()) {
    const int sy = sr.top + row.Index();
    const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(sy) * srcPitch;
    if (!key.any) {
      if (sy == lastSy)
        std::memcpy(out, lastOut, rowBytes);
      else if constexpr (kWords)
        GatherRowWide<B>(out, in, at.data(), n);
      else
        GatherRow<B>(out, in, at.data(), n);
      lastOut = out;
    } else {
      if constexpr (kWords) {
        if (sy != lastSy)
          GatherKeyedRow<B>(out, line.data(), in, at.data(), n, static_cast<T>(key.low), static_cast<T>(key.range));
        else
          KeyedRow<B>(out, line.data(), n, static_cast<T>(key.low), static_cast<T>(key.range));
      } else {
        if (sy != lastSy) GatherRow<B>(line.data(), in, at.data(), n);
        KeyedRowAnySize(out, line.data(), n, B, keyLow, keyHigh);
      }
    }
    lastSy = sy;
  }
}

}  // namespace

void CopyPixels(std::uint8_t* dst, int dstPitch, const std::uint8_t* src, int srcPitch, int bpp, const Rect& d,
                const Rect& v, const Rect& sr, bool keyed, std::uint32_t keyLow, std::uint32_t keyHigh) {
  if (v.right <= v.left || v.bottom <= v.top) return;
  const bool stretch = d.Width() != sr.Width() || d.Height() != sr.Height();
  const Key key = keyed ? KeyFor(bpp, stretch, keyLow, keyHigh) : Key{};
  switch (bpp) {
    case 1: CopyRows<1>(dst, dstPitch, src, srcPitch, d, v, sr, key, keyLow, keyHigh); break;
    case 2: CopyRows<2>(dst, dstPitch, src, srcPitch, d, v, sr, key, keyLow, keyHigh); break;
    case 3: CopyRows<3>(dst, dstPitch, src, srcPitch, d, v, sr, key, keyLow, keyHigh); break;
    default: CopyRows<4>(dst, dstPitch, src, srcPitch, d, v, sr, key, keyLow, keyHigh); break;
  }
}

}  // namespace plat
