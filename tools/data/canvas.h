// Pictures the data generator draws: an 8-bit indexed canvas with its palette
// and a 24-bit canvas, with drawing primitives that clip to the canvas. No
// argument, however large or negative, makes a primitive write outside it.
//
// Coordinates are pixel indices, x to the right, y down. Shapes given by a
// Rect cover exactly that box; polygons use corner coordinates, so the polygon
// (0,0) (4,0) (4,4) (0,4) covers the same 4x4 pixels as Rect{0, 0, 4, 4}.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace datagen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
using Palette = std::array<Rgb, 256>;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(Rect, Rect) = default;
};
struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

// Index of the palette entry nearest to c (squared RGB distance; the lowest
// index wins a tie) among entries first .. first+count-1 other than exclude.
// Index 1 is every sprite's transparent colour, so it is skipped by default.
int NearestIndex(const Palette& palette, Rgb c, int first = 0, int count = 256, int exclude = 1);

namespace detail {
struct NoPalette {
  friend bool operator==(NoPalette, NoPalette) = default;
};
}  // namespace detail

template <class P>
class Canvas {
 public:
  static constexpr bool kIndexed = std::is_same_v<P, std::uint8_t>;

  Canvas() = default;
  // A negative size gives an empty canvas.
  Canvas(int width, int height, P fill = P{});

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Empty() const { return m_pixels.empty(); }
  // Row-major, pitch == width.
  std::span<P> Pixels() { return m_pixels; }
  std::span<const P> Pixels() const { return m_pixels; }
  // Empty for a row outside the canvas.
  std::span<P> Row(int y) {
    if (y < 0 || y >= m_height) return {};
    return std::span(m_pixels).subspan(Offset(0, y), static_cast<std::size_t>(m_width));
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  P Get(int x, int y, P outside = P{}) const { return Contains(x, y) ? m_pixels[Offset(x, y)] : outside; }

  // The 256 colours of an 8-bit canvas, the standard palette (palette.h) at
  // first; an empty placeholder on a 24-bit canvas.
  using PaletteType = std::conditional_t<kIndexed, Palette, detail::NoPalette>;
  [[no_unique_address]] PaletteType palette = InitialPalette();

  // The pixel value for an RGB colour: on an 8-bit canvas the nearest entry
  // of its palette (never index 1), on a 24-bit canvas the colour itself.
  P Ink(Rgb c) const;

  void Clear(P c);
  void SetPixel(int x, int y, P c) {
    if (Contains(x, y)) m_pixels[Offset(x, y)] = c;
  }
  // Pixels x0..x1 (inclusive, either order) of row y.
  void HLine(int x0, int x1, int y, P c);
  // Through both end pixels; a thickness above 1 gives a stroke of that
  // width with round ends, so joined strokes look like limbs.
  void Line(int x0, int y0, int x1, int y1, P c, int thickness = 1);
  void Polyline(std::span<const Point> points, P c, int thickness = 1, bool closed = false);

  void FillRect(Rect r, P c);
  // An outline lying inside r.
  void DrawRect(Rect r, P c, int thickness = 1);
  // The ellipse inscribed in box.
  void FillEllipse(Rect box, P c);
  void DrawEllipse(Rect box, P c, int thickness = 1);
  // Centre pixel and radius: a box of 2r+1 pixels.
  void FillCircle(int cx, int cy, int r, P c);
  void DrawCircle(int cx, int cy, int r, P c, int thickness = 1);
  // Even-odd rule over pixel centres; corner coordinates (see top).
  void FillPolygon(std::span<const Point> points, P c);
  // The same in sub-pixel corner coordinates, for shapes computed in floating point.
  void FillPolygon(std::span<const std::array<double, 2>> points, P c);
  // Sub-pixel shapes for drawing computed in floating point, in pixel-centre
  // coordinates (pixel (x, y) has its centre at (x, y)): a stroke of the given
  // width with round ends, a disc and an axis-aligned ellipse.
  void Stroke(double x0, double y0, double x1, double y1, double thickness, P c);
  void FillDisc(double cx, double cy, double radius, P c) { FillOval(cx, cy, radius, radius, c); }
  void FillOval(double cx, double cy, double rx, double ry, P c);

  // Colour ramps over r, first row (column) a, last b. VGradient and
  // HGradient step through the values between a and b: on an 8-bit canvas
  // the indices between (a ramp laid out in the palette). VBlend and HBlend
  // blend RGB colours and take Ink of each row's (column's) colour.
  void VGradient(Rect r, P a, P b);
  void HGradient(Rect r, P a, P b);
  void VBlend(Rect r, Rgb a, Rgb b);
  void HBlend(Rect r, Rgb a, Rgb b);

  // Scatters inks over about percent of r's pixels; the choice per pixel
  // depends only on its place in r and seed, so it is the same in every run.
  void Speckle(Rect r, std::span<const P> inks, int percent, std::uint32_t seed);
  void Replace(P from, P to);
  // Puts ink on every pixel equal to transparent that touches (8 ways) a
  // pixel that is not: an outline around a sprite's shape.
  void Outline(P transparent, P ink);

  // Copies src (or its part from) with its top left at (x, y); pixels equal
  // to transparent are skipped.
  void Blit(const Canvas& src, int x, int y, std::optional<P> transparent = std::nullopt);
  void Blit(const Canvas& src, Rect from, int x, int y, std::optional<P> transparent = std::nullopt);
  // src stretched (nearest neighbour) into dest.
  void BlitScaled(const Canvas& src, Rect dest, std::optional<P> transparent = std::nullopt);

  // New canvases (the palette goes with them). A negative size gives an empty one.
  Canvas Scaled(int width, int height) const;
  Canvas FlippedH() const;
  Canvas FlippedV() const;
  // The pixels of r; parts of r outside this canvas become outside.
  Canvas Cropped(Rect r, P outside = P{}) const;

  friend bool operator==(const Canvas&, const Canvas&) = default;

 private:
  static PaletteType InitialPalette();
  // Centre and radii in corner coordinates.
  void Ellipse(double cx, double cy, double rx, double ry, double thickness, P c);
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }
  // Columns x0..x1 of row y, clipped; nothing when x0 > x1.
  void Span(long long x0, long long x1, int y, P c);

  int m_width = 0;
  int m_height = 0;
  std::vector<P> m_pixels;
};

extern template class Canvas<std::uint8_t>;
extern template class Canvas<Rgb>;
using Canvas8 = Canvas<std::uint8_t>;
using CanvasRgb = Canvas<Rgb>;

CanvasRgb ToRgb(const Canvas8& c);
// Each colour becomes its nearest among entries first .. first+count-1 (never 1).
Canvas8 ToIndexed(const CanvasRgb& c, const Palette& palette, int first = 0, int count = 256);

}  // namespace datagen
