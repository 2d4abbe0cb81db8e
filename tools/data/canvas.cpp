/*
 * Draws shapes, gradients, speckles and copies into a picture in memory whose pixels are either
 * palette indices or RGB colours, and converts between the two. Shapes are reduced to rows and
 * mostly end in Span, which clips them; thin lines, horizontal gradients, speckles and blits clip
 * first and then write the pixels themselves. Integer positions name whole pixels, while polygon
 * coordinates name pixel corners, which is why half-pixel shifts appear between them. A pixel
 * belongs to a filled shape when its centre does.
 */
#include "data/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/palette.h"

namespace datagen {
namespace {

// Shapes are handled in long long or double so that no argument overflows;
// only rows and columns inside the canvas are ever walked.
struct Clip {
  long long x0, y0, x1, y1;  // half-open
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The sums are widened before adding, so a rectangle near the int limits can't overflow. A
// negative size counts as 0, and a rectangle off the canvas comes out with x0 >= x1 or y0 >= y1: x
// = -5, w = 3 gives 0 and -2. Loops over such a clip simply don't run.
Clip Intersect(Rect r, int width, int height) {
  long long x0 = std::max<long long>(r.x, 0), y0 = std::max<long long>(r.y, 0);
  long long x1 = std::min<long long>(static_cast<long long>(r.x) + std::max(r.w, 0), width);
  long long y1 = std::min<long long>(static_cast<long long>(r.y) + std::max(r.h, 0), height);
  return {x0, y0, x1, y1};
}

// With no steps (n <= 0), as in a gradient one pixel long, the start value is the answer.
int Lerp(int a, int b, long long i, long long n) {
  // Rounded a + (b - a) * i / n for 0 <= i <= n.
  if (n <= 0) return a;
  // The doubled numerator allows rounding in integers, and negative changes are mirrored so that
  // halves move away from a in both directions: from 10 to 5 at 1 of 2, num is -10, q is -(12 / 4)
  // = -3 and the result is 7.
  long long num = static_cast<long long>(b - a) * i * 2;
  long long q = num >= 0 ? (num + n) / (2 * n) : -((-num + n) / (2 * n));
  return a + static_cast<int>(q);
}

Rgb Blend(Rgb a, Rgb b, long long i, long long n) {
  return {static_cast<std::uint8_t>(Lerp(a.r, b.r, i, n)), static_cast<std::uint8_t>(Lerp(a.g, b.g, i, n)),
          static_cast<std::uint8_t>(Lerp(a.b, b.b, i, n))};
}

// For byte pixels the index itself is interpolated, which looks like a gradient only where the
// palette entries between a and b form a ramp. Where they don't, VBlend and HBlend mix real
// colours and search the palette.
template <class P>
P Ramp(P a, P b, long long i, long long n) {
  if constexpr (std::is_same_v<P, Rgb>) {
    return Blend(a, b, i, n);
  } else {
    return static_cast<P>(Lerp(a, b, i, n));
  }
}

// Depends on nothing but its arguments, so the same seed repeats the same pattern. The
// multiplications rely on unsigned wrap-around, and the shifts carry high bits down because
// Speckle uses the lower and upper halves for separate choices.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Clamps a double to the range where converting to long long is defined.
long long ToLong(double v) {
  // Only NaN differs from itself; it would pass through the clamp unchanged, and converting it is
  // undefined.
  if (!(v == v)) return 0;
  return static_cast<long long>(std::clamp(v, -1e15, 1e15));
}

}  // namespace

// Searches entries first..first + count - 1, cut to 0..255, by squared distance in RGB. The strict
// comparison lets the lowest index win a tie. When no entry qualifies, the result is the start of
// the range, even if that is the excluded one, or 0 if the range starts at 256.
int NearestIndex(const Palette& palette, Rgb c, int first, int count, int exclude) {
  int begin = std::clamp(first, 0, 256);
  int end = static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + count, begin, 256));
  int best = -1;
  long best_d = std::numeric_limits<long>::max();
  for (int i = begin; i < end; ++i) {
    if (i == exclude) continue;
    long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    long d = dr * dr + dg * dg + db * db;
    if (d < best_d) best_d = d, best = i;
  }
  return best < 0 ? (begin < 256 ? begin : 0) : best;
}

template <class P>
Canvas<P>::Canvas(int width, int height, P fill) {
  // A zero or negative size allocates no pixels.
  if (width > 0 && height > 0) {
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height, fill);
  }
}

template <class P>
typename Canvas<P>::PaletteType Canvas<P>::InitialPalette() {
  if constexpr (kIndexed) {
    return StandardPalette();
  } else {
    return {};
  }
}

// An indexed canvas answers from the palette it holds at this moment, so a palette has to be set
// before inks are asked for; pixels already stored keep their index when it changes.
template <class P>
P Canvas<P>::Ink(Rgb c) const {
  if constexpr (kIndexed) {
    return static_cast<P>(NearestIndex(palette, c));
  } else {
    return c;
  }
}

template <class P>
void Canvas<P>::Clear(P c) {
  std::fill(m_pixels.begin(), m_pixels.end(), c);
}

// Both ends are inclusive. Reversed ends draw nothing, which Ellipse relies on when one side of a
// ring has no pixels in a row; the columns may lie far off the canvas.
template <class P>
void Canvas<P>::Span(long long x0, long long x1, int y, P c) {
  if (y < 0 || y >= m_height) return;
  x0 = std::max<long long>(x0, 0);
  x1 = std::min<long long>(x1, m_width - 1);
  if (x0 > x1) return;
  auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(Offset(0, y));
  std::fill(row + x0, row + x1 + 1, c);
}

// Sorts the ends first, since Span ignores a reversed pair.
template <class P>
void Canvas<P>::HLine(int x0, int x1, int y, P c) {
  Span(std::min(x0, x1), std::max(x0, x1), y, c);
}

template <class P>
void Canvas<P>::Line(int x0, int y0, int x1, int y1, P c, int thickness) {
  if (thickness > 1) {
    Stroke(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, thickness, c);
    return;
  }
  if (thickness < 1 || Empty()) return;
  // Step along the longer axis, working out the other coordinate of each
  // step from the ends: only steps on the canvas are walked, and a clipped
  // line has exactly the pixels of the unclipped one.
  const bool steep = std::llabs(static_cast<long long>(y1) - y0) > std::llabs(static_cast<long long>(x1) - x0);
  // From here a is the coordinate stepped along and b the one computed. Sorting by a makes a line
  // drawn from either end cover the same pixels.
  long long a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
  if (a0 > a1) std::swap(a0, a1), std::swap(b0, b1);
  const long long da = a1 - a0, db = b1 - b0;
  const long long limit = steep ? m_height : m_width;
  const long long first = std::max(a0, 0LL), last = std::min(a1, limit - 1);
  for (long long a = first; a <= last; ++a) {
    long long b = b0;
    if (da > 0) {
      // Rounded b0 + (a - a0) * db / da; the product needs more than 64 bits.
      const __int128 n = static_cast<__int128>(a - a0) * db * 2 + da;
      // Division truncates towards zero, so the next line lowers negative quotients to get a
      // floor. With da = 4, db = -3 and one step, n is -2, q goes from 0 to -1, and b is b0 - 1,
      // the rounded value of -0.75.
      __int128 q = n / (2 * da);
      if (n % (2 * da) != 0 && n < 0) --q;
      b += static_cast<long long>(q);
    }
    const long long x = steep ? b : a, y = steep ? a : b;
    // Only a was limited to the canvas beforehand; b can still lie outside it.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[Offset(int(x), int(y))] = c;
  }
}

template <class P>
void Canvas<P>::Polyline(std::span<const Point> points, P c, int thickness, bool closed) {
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, c, thickness);
  }
  // With two points the closing line would only retrace the first one.
  if (closed && points.size() > 2) Line(points.back().x, points.back().y, points[0].x, points[0].y, c, thickness);
}

template <class P>
void Canvas<P>::FillRect(Rect r, P c) {
  Clip k = Intersect(r, m_width, m_height);
  if (k.Empty()) return;
  // The clip is half-open and Span inclusive, hence the - 1.
  for (long long y = k.y0; y < k.y1; ++y) Span(k.x0, k.x1 - 1, static_cast<int>(y), c);
}

template <class P>
void Canvas<P>::DrawRect(Rect r, P c, int thickness) {
  if (thickness < 1 || r.w <= 0 || r.h <= 0) return;
  // Caps the thickness at half the shorter side, rounded up, at which point the outline fills the
  // rectangle: a side of 5 allows at most 3.
  const long long t = std::min({static_cast<long long>(thickness), (r.w + 1LL) / 2, (r.h + 1LL) / 2});
  long long x1 = static_cast<long long>(r.x) + r.w, y1 = static_cast<long long>(r.y) + r.h;
  auto rect = [&](long long x, long long y, long long w, long long h) {
    // Pieces of an outline far off the canvas are clamped before they become ints.
    long long cx0 = std::clamp<long long>(x, -1, m_width + 1), cy0 = std::clamp<long long>(y, -1, m_height + 1);
    long long cx1 = std::clamp<long long>(x + w, -1, m_width + 1), cy1 = std::clamp<long long>(y + h, -1, m_height + 1);
    FillRect({int(cx0), int(cy0), int(cx1 - cx0), int(cy1 - cy0)}, c);
  };
  rect(r.x, r.y, r.w, t);
  rect(r.x, y1 - t, r.w, t);
  // The side strips leave out the rows the top and bottom strips have covered. Their height can
  // reach -1 at the cap, which FillRect treats as empty.
  rect(r.x, r.y + t, t, r.h - 2 * t);
  rect(x1 - t, r.y + t, t, r.h - 2 * t);
}

namespace {

// Half-width of an ellipse row: the pixel centres of row y inside the ellipse
// of centre (cx, cy) and radii (rx, ry) are columns first..last.
bool EllipseRow(double cx, double cy, double rx, double ry, int y, long long& first, long long& last) {
  // False means that the row holds no pixel of the ellipse, be it for lack of a radius, for lying
  // above or below, or for falling between two pixel centres.
  if (rx <= 0 || ry <= 0) return false;
  double dy = (y + 0.5 - cy) / ry;
  if (dy < -1 || dy > 1) return false;
  double half = rx * std::sqrt(1 - dy * dy);
  // Column x has its centre at x + 0.5. With cx = 5 and half = 2.25 the ellipse spans 2.75..7.25,
  // so first is 3 and last is 6, with centres 3.5 and 6.5.
  first = ToLong(std::ceil(cx - half - 0.5));
  last = ToLong(std::floor(cx + half - 0.5));
  return first <= last;
}

// Small ellipses look round rather than square when the radius is pulled in
// by a quarter pixel.
constexpr double kEllipseInset = 0.25;
// Infinite thickness makes the inner radii minus infinity, so EllipseRow rejects the hole and each
// row is drawn solid.
constexpr double kFilled = std::numeric_limits<double>::infinity();

}  // namespace

template <class P>
void Canvas<P>::FillEllipse(Rect box, P c) {
  if (box.w <= 0 || box.h <= 0) return;
  Ellipse(box.x + box.w / 2.0, box.y + box.h / 2.0, box.w / 2.0, box.h / 2.0, kFilled, c);
}

template <class P>
void Canvas<P>::DrawEllipse(Rect box, P c, int thickness) {
  if (box.w <= 0 || box.h <= 0) return;
  Ellipse(box.x + box.w / 2.0, box.y + box.h / 2.0, box.w / 2.0, box.h / 2.0, thickness, c);
}

template <class P>
void Canvas<P>::FillCircle(int cx, int cy, int r, P c) {
  if (r < 0) return;
  // The centre is the middle of pixel (cx, cy) and the radius gains half a pixel, so the circle is
  // 2r + 1 pixels wide and r = 0 still draws one pixel.
  Ellipse(cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, kFilled, c);
}

template <class P>
void Canvas<P>::DrawCircle(int cx, int cy, int r, P c, int thickness) {
  if (r < 0) return;
  Ellipse(cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, thickness, c);
}

template <class P>
void Canvas<P>::Ellipse(double cx, double cy, double rx, double ry, double thickness, P c) {
  // Written as a negation so that a NaN thickness is refused as well.
  if (!(thickness >= 1) || Empty()) return;
  // The inset comes before the inner radii are derived, so the ring keeps its thickness.
  rx -= kEllipseInset;
  ry -= kEllipseInset;
  const double irx = rx - thickness, iry = ry - thickness;
  long long y0 = std::max<long long>(ToLong(std::floor(cy - ry)), 0);
  long long y1 = std::min<long long>(ToLong(std::ceil(cy + ry)), m_height);
  for (long long y = y0; y < y1; ++y) {
    long long o0, o1, i0, i1;
    if (!EllipseRow(cx, cy, rx, ry, int(y), o0, o1)) continue;
    // Rows that cross the hole are drawn as a left and a right piece; rows above or below it are
    // solid.
    if (EllipseRow(cx, cy, irx, iry, int(y), i0, i1)) {
      Span(o0, i0 - 1, int(y), c);
      Span(i1 + 1, o1, int(y), c);
    } else {
      Span(o0, o1, int(y), c);
    }
  }
}

template <class P>
void Canvas<P>::FillPolygon(std::span<const std::array<double, 2>> pts, P c) {
  if (pts.size() < 3 || Empty()) return;
  double ymin = pts[0][1], ymax = pts[0][1];
  for (const auto& p : pts) {
    // One NaN coordinate drops the whole polygon, as it would spoil the row limits and the sorting
    // of the crossings.
    if (!(p[0] == p[0]) || !(p[1] == p[1])) return;
    ymin = std::min(ymin, p[1]);
    ymax = std::max(ymax, p[1]);
  }
  long long y0 = std::max<long long>(ToLong(std::floor(ymin)), 0);
  long long y1 = std::min<long long>(ToLong(std::ceil(ymax)), m_height);
  std::vector<double> xs;
  for (long long y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      const auto& b = pts[(i + 1) % pts.size()];
      // Half-open in y, so a vertex shared by two edges counts once.
      if ((a[1] <= yc && yc < b[1]) || (b[1] <= yc && yc < a[1])) {
        // The division can't be by zero: a horizontal edge has a[1] == b[1] and fails both halves
        // of the test above.
        xs.push_back(a[0] + (yc - a[1]) * (b[0] - a[0]) / (b[1] - a[1]));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Crossings are taken in pairs from left to right, the even-odd rule, so an area the outline
    // encloses twice stays unfilled.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Columns whose centre x + 0.5 lies in [xs[i], xs[i+1]).
      long long first = ToLong(std::ceil(xs[i] - 0.5));
      // The right end is exclusive, so polygons sharing an edge don't both draw the pixels along
      // it. Crossings at 2.0 and 5.0 give columns 2..4.
      long long last = ToLong(std::ceil(xs[i + 1] - 0.5)) - 1;
      Span(first, last, int(y), c);
    }
  }
}

// The points are taken as pixel corners without a shift: a square from (0, 0) to (4, 4) fills
// columns and rows 0..3.
template <class P>
void Canvas<P>::FillPolygon(std::span<const Point> points, P c) {
  std::vector<std::array<double, 2>> pts;
  pts.reserve(points.size());
  for (Point p : points) pts.push_back({double(p.x), double(p.y)});
  FillPolygon(std::span<const std::array<double, 2>>(pts), c);
}

// Unlike Ellipse this takes pixel-centre coordinates and applies no inset: radius 1 around column
// 3 covers columns 2..4 in its middle row.
template <class P>
void Canvas<P>::FillOval(double cx, double cy, double rx, double ry, P c) {
  if (!(rx > 0) || !(ry > 0) || Empty()) return;
  // Pixel-centre coordinates are corner coordinates shifted by half a pixel.
  const double ox = cx + 0.5, oy = cy + 0.5;
  long long y0 = std::max<long long>(ToLong(std::floor(oy - ry)), 0);
  long long y1 = std::min<long long>(ToLong(std::ceil(oy + ry)), m_height);
  for (long long y = y0; y < y1; ++y) {
    long long a, b;
    if (EllipseRow(ox, oy, rx, ry, int(y), a, b)) Span(a, b, int(y), c);
  }
}

template <class P>
void Canvas<P>::Stroke(double x0, double y0, double x1, double y1, double thickness, P c) {
  if (!(thickness > 0)) return;
  const double r = thickness / 2;
  // The discs give the stroke round ends, and they are all that is drawn when both ends coincide,
  // since the direction below would then need a division by zero.
  FillDisc(x0, y0, r, c);
  FillDisc(x1, y1, r, c);
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  if (!(len > 0)) return;
  // The line's normal, scaled to half the thickness, leads from the axis to the long sides of the
  // quad.
  const double nx = -dy / len * r, ny = dx / len * r;
  // Pixel-centre coordinates to corner coordinates: shift by half a pixel.
  const std::array<double, 2> quad[4] = {{x0 + nx + 0.5, y0 + ny + 0.5},
                                         {x1 + nx + 0.5, y1 + ny + 0.5},
                                         {x1 - nx + 0.5, y1 - ny + 0.5},
                                         {x0 - nx + 0.5, y0 - ny + 0.5}};
  FillPolygon(std::span<const std::array<double, 2>>(quad), c);
}

template <class P>
void Canvas<P>::VGradient(Rect r, P a, P b) {
  Clip k = Intersect(r, m_width, m_height);
  if (k.Empty()) return;
  // The step is counted from r and not from the clip, so a gradient partly off the canvas keeps
  // its colours in place. Dividing by r.h - 1 makes the last row exactly b.
  for (long long y = k.y0; y < k.y1; ++y) Span(k.x0, k.x1 - 1, int(y), Ramp(a, b, y - r.y, r.h - 1LL));
}

template <class P>
void Canvas<P>::HGradient(Rect r, P a, P b) {
  Clip k = Intersect(r, m_width, m_height);
  if (k.Empty()) return;
  for (long long x = k.x0; x < k.x1; ++x) {
    P v = Ramp(a, b, x - r.x, r.w - 1LL);
    for (long long y = k.y0; y < k.y1; ++y) m_pixels[Offset(int(x), int(y))] = v;
  }
}

template <class P>
void Canvas<P>::VBlend(Rect r, Rgb a, Rgb b) {
  Clip k = Intersect(r, m_width, m_height);
  if (k.Empty()) return;
  // The palette search behind Ink runs once per row rather than per pixel; HBlend does the same
  // per column.
  for (long long y = k.y0; y < k.y1; ++y) Span(k.x0, k.x1 - 1, int(y), Ink(Blend(a, b, y - r.y, r.h - 1LL)));
}

template <class P>
void Canvas<P>::HBlend(Rect r, Rgb a, Rgb b) {
  Clip k = Intersect(r, m_width, m_height);
  if (k.Empty()) return;
  for (long long x = k.x0; x < k.x1; ++x) {
    P v = Ink(Blend(a, b, x - r.x, r.w - 1LL));
    for (long long y = k.y0; y < k.y1; ++y) m_pixels[Offset(int(x), int(y))] = v;
  }
}

template <class P>
void Canvas<P>::Speckle(Rect r, std::span<const P> inks, int percent, std::uint32_t seed) {
  if (inks.empty() || percent <= 0) return;
  Clip k = Intersect(r, m_width, m_height);
  // The share is measured against the 65536 values of the lower hash half: 25 percent gives a
  // limit of 16375.
  const std::uint32_t limit = static_cast<std::uint32_t>(std::min(percent, 100)) * 655u;
  for (long long y = k.y0; y < k.y1; ++y) {
    for (long long x = k.x0; x < k.x1; ++x) {
      // Hashing the position within r makes the pattern move along with the rectangle and stay the
      // same under clipping. The lower half decides whether a pixel is set, the upper half which
      // ink it gets.
      std::uint32_t h = Hash(std::uint32_t(x - r.x), std::uint32_t(y - r.y), seed);
      if ((h & 0xFFFF) < limit) m_pixels[Offset(int(x), int(y))] = inks[(h >> 16) % inks.size()];
    }
  }
}

template <class P>
void Canvas<P>::Replace(P from, P to) {
  std::replace(m_pixels.begin(), m_pixels.end(), from, to);
}

template <class P>
void Canvas<P>::Outline(P transparent, P ink) {
  // Neighbours are looked up in this copy; in the live pixels, fresh ink would count as opaque and
  // the outline would spread.
  const std::vector<P> src = m_pixels;
  auto opaque = [&](int x, int y) {
    // Positions off the canvas count as transparent, so the border itself causes no outline.
    return x >= 0 && y >= 0 && x < m_width && y < m_height && !(src[Offset(x, y)] == transparent);
  };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      if (!(src[Offset(x, y)] == transparent)) continue;
      bool touch = false;
      for (int dy = -1; dy <= 1 && !touch; ++dy) {
        for (int dx = -1; dx <= 1 && !touch; ++dx) touch = (dx || dy) && opaque(x + dx, y + dy);
      }
      if (touch) m_pixels[Offset(x, y)] = ink;
    }
  }
}

template <class P>
void Canvas<P>::Blit(const Canvas& src, int x, int y, std::optional<P> transparent) {
  Blit(src, {0, 0, src.m_width, src.m_height}, x, y, transparent);
}

// Copies pixel values only. Between indexed canvases the palettes stay as they are, so colours
// carry over only if both palettes agree on the indices used.
template <class P>
void Canvas<P>::Blit(const Canvas& src, Rect from, int x, int y, std::optional<P> transparent) {
  // Copying within one canvas could read pixels it has already overwritten, so it reads from a
  // duplicate.
  if (&src == this) {
    const Canvas copy = src;
    Blit(copy, from, x, y, transparent);
    return;
  }
  Clip s = Intersect(from, src.m_width, src.m_height);
  if (s.Empty()) return;
  // Destination of source pixel (sx, sy): (x + sx - from.x, y + sy - from.y).
  const long long ox = static_cast<long long>(x) - from.x, oy = static_cast<long long>(y) - from.y;
  // Limits the source columns to those landing on this canvas: with from.x = 0 and x = -3, ox is
  // -3 and copying starts at source column 3.
  long long sx0 = std::max(s.x0, -ox), sx1 = std::min(s.x1, m_width - ox);
  long long sy0 = std::max(s.y0, -oy), sy1 = std::min(s.y1, m_height - oy);
  for (long long sy = sy0; sy < sy1; ++sy) {
    const P* in = &src.m_pixels[src.Offset(int(sx0), int(sy))];
    P* out = &m_pixels[Offset(int(sx0 + ox), int(sy + oy))];
    for (long long n = sx1 - sx0; n > 0; --n, ++in, ++out) {
      if (!transparent || !(*in == *transparent)) *out = *in;
    }
  }
}

template <class P>
void Canvas<P>::BlitScaled(const Canvas& src, Rect dest, std::optional<P> transparent) {
  if (src.Empty() || dest.w <= 0 || dest.h <= 0) return;
  if (&src == this) {
    const Canvas copy = src;
    BlitScaled(copy, dest, transparent);
    return;
  }
  Clip k = Intersect(dest, m_width, m_height);
  for (long long y = k.y0; y < k.y1; ++y) {
    // Picks the nearest source row by rounding down: from 4 rows to 8, row 5 reads 5 * 4 / 8 = 2.
    // As y - dest.y stays below dest.h, the result stays inside the source, and using the
    // unclipped dest keeps the scale when part of it is off the canvas.
    long long sy = (y - dest.y) * src.m_height / dest.h;
    for (long long x = k.x0; x < k.x1; ++x) {
      long long sx = (x - dest.x) * src.m_width / dest.w;
      P v = src.m_pixels[src.Offset(int(sx), int(sy))];
      if (!transparent || !(v == *transparent)) m_pixels[Offset(int(x), int(y))] = v;
    }
  }
}

template <class P>
Canvas<P> Canvas<P>::Scaled(int width, int height) const {
  Canvas out(width, height);
  // Pixels are copied as indices, so the palette has to come along for them to keep their colours.
  out.palette = palette;
  out.BlitScaled(*this, {0, 0, width, height});
  return out;
}

template <class P>
Canvas<P> Canvas<P>::FlippedH() const {
  Canvas out = *this;
  for (int y = 0; y < m_height; ++y) std::reverse(out.Row(y).begin(), out.Row(y).end());
  return out;
}

template <class P>
Canvas<P> Canvas<P>::FlippedV() const {
  Canvas out = *this;
  for (int y = 0; y < m_height; ++y) {
    // Rows are read from this canvas and written to the copy, so no row is overwritten before it
    // is read.
    auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(Offset(0, y));
    std::copy(row, row + m_width, out.Row(m_height - 1 - y).begin());
  }
  return out;
}

template <class P>
Canvas<P> Canvas<P>::Cropped(Rect r, P outside) const {
  Canvas out(r.w, r.h, outside);
  out.palette = palette;
  // Parts of r beyond the picture keep the outside value, and the rest stays in position: with r.x
  // = -2, source column 0 lands in column 2.
  out.Blit(*this, r, 0, 0);
  return out;
}

// The member bodies live here and not in the header, so a further pixel type needs its own line to
// link.
template class Canvas<std::uint8_t>;
template class Canvas<Rgb>;

CanvasRgb ToRgb(const Canvas8& c) {
  CanvasRgb out(c.Width(), c.Height());
  auto in = c.Pixels();
  auto px = out.Pixels();
  // The index is lost here: a transparent pixel becomes the ordinary colour of its palette entry.
  for (std::size_t i = 0; i < in.size(); ++i) px[i] = c.palette[in[i]];
  return out;
}

// Only the entries from first on, count of them, are used for pixels, though the result carries
// the whole palette.
Canvas8 ToIndexed(const CanvasRgb& c, const Palette& palette, int first, int count) {
  Canvas8 out(c.Width(), c.Height());
  out.palette = palette;
  auto in = c.Pixels();
  auto px = out.Pixels();
  // Pictures have few distinct colours; remember the last answers.
  Rgb last{};
  // Has to be worked out for the starting black before the loop, because leading black pixels
  // equal last and skip the search.
  std::uint8_t last_index = static_cast<std::uint8_t>(NearestIndex(palette, last, first, count));
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!(in[i] == last)) {
      last = in[i];
      last_index = static_cast<std::uint8_t>(NearestIndex(palette, last, first, count));
    }
    px[i] = last_index;
  }
  return out;
}

}  // namespace datagen
