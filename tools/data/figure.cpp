/*
 * Draws cartoon people, faces and a few simple marks on palette canvases. A pose, given as joint
 * angles in degrees, is turned into joint positions measured in standing heights with the hips at
 * the origin; these are then rotated, mirrored and scaled to pixels, and painted as outlined
 * strokes and discs. Before painting, a grounded figure's lowest point is measured so that it
 * rests on the requested row. Parts are painted from back to front, and that order alone decides
 * what covers what. The pose functions turn a phase into angles, and the ink functions map a
 * character's colours to palette indices; nothing is remembered between calls.
 */
#include "data/figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "data/pixfont.h"

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180; }

// A point or direction with u forwards (to the right in front and back views) and v upwards, the
// opposite of the screen's y. Body::At does the flip.
struct V2 {
  double u = 0, v = 0;
};
V2 operator+(V2 a, V2 b) { return {a.u + b.u, a.v + b.v}; }
V2 operator-(V2 a, V2 b) { return {a.u - b.u, a.v - b.v}; }
V2 operator*(V2 a, double s) { return {a.u * s, a.v * s}; }
// 0 degrees points forwards, 90 up and -90 down.
V2 Dir(double deg) { return {std::cos(Rad(deg)), std::sin(Rad(deg))}; }
// Positive angles turn from forwards towards up: {1, 0} turned by 90 becomes {0, 1}.
V2 Turn(V2 p, double deg) {
  const double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {p.u * c - p.v * s, p.u * s + p.v * c};
}

// Body proportions, in standing heights.
constexpr double kHeadR = 0.13, kNeck = 0.015, kTorso = 0.29;
constexpr double kUpperArm = 0.16, kForearm = 0.15, kHandR = 0.038, kArmW = 0.066;
constexpr double kThigh = 0.21, kShin = 0.21, kFoot = 0.075, kLegW = 0.088, kShoeW = 0.056;
constexpr double kTorsoW = 0.2;
// Where the sole of a straight-legged figure lies relative to the hips: -(0.21 + 0.21 + 0.028) =
// -0.448.
constexpr double kStandLow = -(kThigh + kShin + kShoeW / 2);
// The proportions add up to 0.29 + 0.015 + 0.26 + 0.448 = 1.013, not 1. DrawFigure divides by this
// sum, so a standing figure comes out at the requested height even after a proportion is changed.
constexpr double kStandHeight = kTorso + kNeck + 2 * kHeadR - kStandLow;

double Wave(double phase) { return std::sin(2 * kPi * phase); }
// floor rather than truncation makes negative phases wrap as well: -0.25 becomes 0.75.
double Frac(double phase) { return phase - std::floor(phase); }

// Drawing in screen pixel-centre coordinates, each part outlined.
struct Pen {
  Canvas8& c;
  std::uint8_t outline;
  double o;  // outline width

  // The wide outline stroke goes first and the ink over it, leaving o pixels of outline on both
  // sides. Since each part brings its own outline, a part drawn later is set off from those
  // beneath it. The minimum width keeps limbs of tiny figures visible.
  void Limb(double x0, double y0, double x1, double y1, double w, std::uint8_t ink) const {
    w = std::max(w, 1.5);
    c.Stroke(x0, y0, x1, y1, w + 2 * o, outline);
    c.Stroke(x0, y0, x1, y1, w, ink);
  }
  void Disc(double x, double y, double r, std::uint8_t ink) const {
    r = std::max(r, 0.75);
    c.FillDisc(x, y, r + o, outline);
    c.FillDisc(x, y, r, ink);
  }
  void Oval(double x, double y, double rx, double ry, std::uint8_t ink) const {
    c.FillOval(x, y, rx + o, ry + o, outline);
    c.FillOval(x, y, rx, ry, ink);
  }
  void Polygon(const std::vector<std::array<double, 2>>& pts, std::uint8_t ink) const {
    // Corner coordinates for the fill; the edges as strokes make the outline.
    std::vector<std::array<double, 2>> corners;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const auto& a = pts[i];
      // The modulo joins the last point to the first and so closes the outline.
      const auto& b = pts[(i + 1) % pts.size()];
      // The stroke is centred on the edge; the fill then covers its inner half, and about o pixels
      // remain outside.
      c.Stroke(a[0], a[1], b[0], b[1], 2 * o + 1, outline);
      // Strokes take pixel centres but the polygon fill takes pixel corners, half a pixel apart.
      // Without the shift the fill would sit off its outline.
      corners.push_back({a[0] + 0.5, a[1] + 0.5});
    }
    c.FillPolygon(std::span<const std::array<double, 2>>(corners), ink);
  }
  // Sets ink on the pixels of a box for which inside(px, py) holds.
  void Paint(double x0, double y0, double x1, double y1, const std::function<bool(double, double)>& inside,
             std::uint8_t ink) const {
    // The bounds are clamped while still doubles, because converting a value too large for int is
    // undefined. -1 and the canvas size mark "just outside", and the loops below then skip those
    // positions.
    int ix0 = static_cast<int>(std::clamp(std::floor(x0), -1.0, double(c.Width())));
    int ix1 = static_cast<int>(std::clamp(std::ceil(x1), -1.0, double(c.Width())));
    int iy0 = static_cast<int>(std::clamp(std::floor(y0), -1.0, double(c.Height())));
    int iy1 = static_cast<int>(std::clamp(std::ceil(y1), -1.0, double(c.Height())));
    for (int y = std::max(iy0, 0); y <= iy1 && y < c.Height(); ++y) {
      for (int x = std::max(ix0, 0); x <= ix1 && x < c.Width(); ++x) {
        if (inside(x, y)) c.SetPixel(x, y, ink);
      }
    }
  }
  // Part of an ellipse outline, angles in degrees on screen (0 right, 90 down).
  void Arc(double cx, double cy, double rx, double ry, double a0, double a1, double w, std::uint8_t ink) const {
    // The number of straight pieces grows with size and angle. Radii of 10 and a sweep of 140
    // degrees give 20 * 140 / 90, so 31 pieces; small arcs still get 6.
    const int n = std::max(6, static_cast<int>((rx + ry) * std::abs(a1 - a0) / 90));
    for (int i = 0; i < n; ++i) {
      const double t0 = Rad(a0 + (a1 - a0) * i / n), t1 = Rad(a0 + (a1 - a0) * (i + 1) / n);
      c.Stroke(cx + rx * std::cos(t0), cy + ry * std::sin(t0), cx + rx * std::cos(t1), cy + ry * std::sin(t1),
               std::max(w, 1.0), ink);
    }
  }
};

void Star(Canvas8& c, double cx, double cy, double r, std::uint8_t ink, int points) {
  points = std::clamp(points, 3, 32);
  std::vector<std::array<double, 2>> pts;
  for (int i = 0; i < 2 * points; ++i) {
    // Corners alternate between the full radius and 0.45 of it, starting straight up. A
    // five-pointed star has ten corners, 36 degrees apart.
    const double a = -kPi / 2 + kPi * i / points, rr = i % 2 ? r * 0.45 : r;
    pts.push_back({cx + 0.5 + rr * std::cos(a), cy + 0.5 + rr * std::sin(a)});
  }
  c.FillPolygon(std::span<const std::array<double, 2>>(pts), ink);
}

// A head seen from the front or back, centre (cx, cy), radii (rx, ry), in screen coordinates.
void FrontHead(const Pen& pen, double cx, double cy, double rx, double ry, const Figure& f, Expression e, double t,
               bool back) {
  // t runs from 0 to 1 through an expression's movement. DrawFigure passes 1 for a still head, so
  // the formulas below are arranged to come to rest there: no shaking, no blink, the surprised
  // mouth fully open.
  const FigureInks& k = f.inks;
  auto inHead = [&](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
  };
  // Gives positions relative to the head, with dy -1 at the crown and +1 at the chin, so that the
  // hair and beard shapes are independent of size.
  auto rel = [&](double x, double y, double& dx, double& dy) {
    dx = (x - cx) / rx;
    dy = (y - cy) / ry;
  };
  const double bx0 = cx - rx, by0 = cy - ry, bx1 = cx + rx, by1 = cy + ry;
  // Below a radius of 7 pixels eyes with whites would turn to mush, so a simpler face is drawn
  // further down.
  const bool detailed = rx >= 7;

  // Hair that lies behind the head.
  if (f.hair == HairStyle::Bushy) pen.Oval(cx, cy - 0.32 * ry, 1.3 * rx, 1.1 * ry, k.hair);
  if (f.hair == HairStyle::Long) {
    pen.Oval(cx, cy - 0.08 * ry, 1.12 * rx, 1.06 * ry, k.hair);
    for (int s = -1; s <= 1; s += 2)
      pen.Limb(cx + s * 0.8 * rx, cy, cx + s * 0.92 * rx, cy + 1.15 * ry, 0.5 * rx, k.hair);
  }
  // Ears, then the head.
  if (!back) {
    pen.Disc(cx - rx, cy + 0.05 * ry, 0.2 * rx, k.skinDark);
    pen.Disc(cx + rx, cy + 0.05 * ry, 0.2 * rx, k.skinDark);
  }
  pen.Oval(cx, cy, rx, ry, k.skin);

  if (back) {
    if (f.hair != HairStyle::Antennae) {
      // From behind, the hair reaches from the crown down to 0.55 of the way to the chin, slightly
      // less at the sides, and leaves the neck's skin showing.
      pen.Paint(
          bx0, by0, bx1, by1,
          [&](double x, double y) {
            double dx, dy;
            rel(x, y, dx, dy);
            return inHead(x, y) && dy < 0.55 - 0.1 * dx * dx;
          },
          k.hair);
    }
  } else {
    // Hairline, lower at the sides.
    if (f.hair != HairStyle::Antennae) {
      // The limit is -0.42 in the middle and about -0.06 at dx 0.9, so the forehead is bare and
      // the temples are covered.
      pen.Paint(
          bx0, by0, bx1, by1,
          [&](double x, double y) {
            double dx, dy;
            rel(x, y, dx, dy);
            return inHead(x, y) && dy < -0.42 + 0.45 * dx * dx;
          },
          k.hair);
    }
    if (f.beard) {
      // The beard begins at 0.45, just above the mouth at 0.5. The mouth has to be painted later
      // or the beard would hide it.
      pen.Paint(
          bx0, by0, bx1, by1,
          [&](double x, double y) {
            double dx, dy;
            rel(x, y, dx, dy);
            return inHead(x, y) && dy > 0.45 - 0.35 * dx * dx;
          },
          k.hair);
    }
  }
  if (f.hair == HairStyle::Spiky) {
    for (int i = -2; i <= 2; ++i) {
      // Spikes stand 28 degrees apart while their bases are 0.56 radians, about 32 degrees, wide.
      // The bases overlap, so no skin shows between them, and they start inside the head at 0.8 of
      // its radius.
      const double a = Rad(-90 + 28 * i), a0 = a - 0.28, a1 = a + 0.28;
      pen.Polygon({{cx + 0.8 * rx * std::cos(a0), cy + 0.8 * ry * std::sin(a0)},
                   {cx + 1.45 * rx * std::cos(a), cy + 1.45 * ry * std::sin(a)},
                   {cx + 0.8 * rx * std::cos(a1), cy + 0.8 * ry * std::sin(a1)}},
                  k.hair);
    }
  }
  if (f.hair == HairStyle::Flat) {
    pen.Polygon({{cx - 0.92 * rx, cy - 0.45 * ry},
                 {cx - 0.88 * rx, cy - 1.3 * ry},
                 {cx + 0.88 * rx, cy - 1.3 * ry},
                 {cx + 0.92 * rx, cy - 0.45 * ry}},
                k.hair);
  }
  if (f.hair == HairStyle::Antennae) {
    for (int s = -1; s <= 1; s += 2) {
      pen.Limb(cx + s * 0.3 * rx, cy - 0.85 * ry, cx + s * 0.7 * rx, cy - 1.6 * ry, std::max(1.0, 0.12 * rx),
               k.hairDark);
      pen.Disc(cx + s * 0.7 * rx, cy - 1.6 * ry, 0.2 * rx, k.signature);
    }
  }
  // Seen from behind, the head is complete once the hair is on.
  if (back) return;

  // The face.
  const double ex = 0.38 * rx, ey = cy - 0.08 * ry, w = std::max(1.0, rx / 9);
  const std::uint8_t dark = k.outline;
  if (!detailed) {
    // Too small for eye whites: dots and a mouth line.
    const double r = std::max(0.6, rx * 0.12);
    for (int s = -1; s <= 1; s += 2) {
      if (e == Expression::Hurt) {
        pen.c.Stroke(cx + s * ex - r, ey - r, cx + s * ex + r, ey + r, 1, dark);
        pen.c.Stroke(cx + s * ex - r, ey + r, cx + s * ex + r, ey - r, 1, dark);
      } else {
        pen.c.FillDisc(cx + s * ex, ey, e == Expression::Surprised ? r * 1.4 : r, dark);
      }
    }
    const double my = cy + 0.5 * ry;
    if (e == Expression::Surprised || e == Expression::Hurt) {
      pen.c.FillOval(cx, my, 0.18 * rx, 0.16 * ry, k.mouth);
    } else if (e == Expression::Happy) {
      // Screen angles run clockwise from the right, so 20 to 160 is the lower part of the ellipse,
      // a smile, and 200 to 340 further down is the upper part, a frown. Both ellipses are shifted
      // to bring that part to mouth height.
      pen.Arc(cx, my - 0.2 * ry, 0.35 * rx, 0.25 * ry, 20, 160, 1, k.mouth);
    } else if (e == Expression::Sad) {
      pen.Arc(cx, my + 0.15 * ry, 0.3 * rx, 0.2 * ry, 200, 340, 1, k.mouth);
    } else {
      pen.c.Stroke(cx - 0.28 * rx, my, cx + 0.28 * rx, my, 1, e == Expression::Angry ? dark : k.mouth);
    }
    return;
  }

  // The sign flips 14 times over t, shaking eyes, brows and nose by a twenty-fifth of the head's
  // radius: 2 pixels to either side at a radius of 50.
  const double shake = e == Expression::Angry && t < 1 ? (static_cast<int>(t * 14) % 2 ? 1.0 : -1.0) * rx / 25 : 0;
  const double wr = 0.2 * rx, hr = (e == Expression::Surprised ? 0.3 : 0.24) * ry;
  const bool blink = e == Expression::Neutral && t > 0.42 && t < 0.56;
  for (int s = -1; s <= 1; s += 2) {
    const double x = cx + s * ex + shake;
    if (e == Expression::Hurt) {
      const double r = wr * 0.9;
      pen.c.Stroke(x - r, ey - r, x + r, ey + r, w, dark);
      pen.c.Stroke(x - r, ey + r, x + r, ey - r, w, dark);
      continue;
    }
    // A blink is the lower curve of an ellipse centred above the eye, a happy squint the upper
    // curve of one centred below it. Either replaces the whole eye.
    if (blink || (e == Expression::Happy)) {
      // Closed, or happily squinting.
      pen.Arc(x, ey + (blink ? -0.3 : 0.5) * hr, wr, hr * 0.8, blink ? 20 : 200, blink ? 160 : 340, w, dark);
      continue;
    }
    pen.Oval(x, ey, wr, hr, k.eyeWhite);
    const double pr = std::max(1.0, (e == Expression::Surprised ? 0.07 : 0.1) * rx);
    // s is -1 for the left eye and 1 for the right, so the small offset is mirrored: outwards
    // normally, inwards when angry.
    pen.c.FillDisc(x + s * (e == Expression::Angry ? -0.03 : 0.02) * rx, ey + 0.05 * ry, pr, dark);
    if (e == Expression::Angry) {
      // Heavy lids.
      pen.Paint(
          x - wr - 2, ey - hr - 2, x + wr + 2, ey,
          [&](double px, double py) {
            // The lid's ellipse is larger than the eye by the outline and half a pixel, so the lid
            // covers the eye's outline as well.
            const double dx = (px - x) / (wr + pen.o + 0.5), dy = (py - ey) / (hr + pen.o + 0.5);
            return dx * dx + dy * dy <= 1 && py < ey - 0.15 * hr + s * (px - x) * 0.35;
          },
          k.skinDark);
    }
  }
  if (f.glasses) {
    // The lenses are filled and laid over the finished eyes. The brows come afterwards and stay
    // visible above them.
    for (int s = -1; s <= 1; s += 2) pen.c.FillOval(cx + s * ex + shake, ey, wr * 1.25, hr * 0.9, k.accent);
    pen.c.Stroke(cx - ex + wr, ey - 0.1 * hr, cx + ex - wr, ey - 0.1 * hr, w, k.accent);
  }

  // Brows.
  const double byy = ey - (e == Expression::Surprised ? 0.55 : 0.4) * ry;
  for (int s = -1; s <= 1; s += 2) {
    const double x = cx + s * ex + shake, in = x - s * wr, out = x + s * wr;
    double yin = byy, yout = byy;
    // y grows downwards, so an angry brow is lowered at its inner end and raised at the outer one;
    // a sad brow is the reverse.
    if (e == Expression::Angry) yin += 0.14 * ry, yout -= 0.06 * ry;
    if (e == Expression::Sad) yin -= 0.1 * ry, yout += 0.06 * ry;
    if (e == Expression::Surprised) yin -= 0.04 * ry;
    pen.c.Stroke(in, yin, out, yout, std::max(1.5, rx / 7), dark);
  }
  // Nose.
  pen.c.Stroke(cx + shake, cy + 0.08 * ry, cx + shake + 0.06 * rx, cy + 0.22 * ry, w, k.skinDark);

  // Mouth.
  const double my = cy + 0.5 * ry, mw = 0.34 * rx;
  switch (e) {
    case Expression::Neutral: pen.c.Stroke(cx - mw * 0.8, my, cx + mw * 0.8, my, w * 1.3, k.mouth); break;
    case Expression::Happy: {
      // The mouth opens twice per run of t, while the sine is positive, and is shut in between.
      // The lower lip's depth then varies from 0.16 to 0.28 of the head's radius.
      const double open = std::max(0.0, std::sin(t * kPi * 4)) * (t < 1 ? 1 : 0);
      pen.c.Stroke(cx - mw * 1.1, my - 0.08 * ry, cx + mw * 1.1, my - 0.08 * ry, w, dark);
      pen.Paint(
          cx - mw * 1.2, my - 0.1 * ry, cx + mw * 1.2, my + 0.35 * ry,
          [&](double px, double py) {
            const double dx = (px - cx) / (mw * 1.1), dy = (py - (my - 0.08 * ry)) / ((0.16 + 0.12 * open) * ry);
            return py >= my - 0.08 * ry && dx * dx + dy * dy <= 1;
          },
          k.mouth);
      break;
    }
    case Expression::Angry:
      // Bared teeth: a dark box, a white one inset by the outline width, and a line through the
      // middle, my - 0.08 + 0.09 = my + 0.01 in head radii. The minimum sizes keep both boxes from
      // vanishing on a small head.
      pen.c.FillRect({static_cast<int>(std::lround(cx - mw)), static_cast<int>(std::lround(my - 0.08 * ry)),
                      static_cast<int>(std::lround(2 * mw)), std::max(2, static_cast<int>(std::lround(0.18 * ry)))},
                     dark);
      pen.c.FillRect(
          {static_cast<int>(std::lround(cx - mw + pen.o)), static_cast<int>(std::lround(my - 0.08 * ry + pen.o)),
           static_cast<int>(std::lround(2 * mw - 2 * pen.o)),
           std::max(1, static_cast<int>(std::lround(0.18 * ry - 2 * pen.o)))},
          k.eyeWhite);
      pen.c.Stroke(cx - mw, my + 0.01 * ry, cx + mw, my + 0.01 * ry, 1, dark);
      break;
    case Expression::Hurt: {
      const double wob = std::sin(t * kPi * 6) * 0.04 * ry;
      pen.Oval(cx, my + wob, mw * 0.7, 0.12 * ry, k.mouth);
      break;
    }
    case Expression::Sad: pen.Arc(cx, my + 0.16 * ry, mw, 0.16 * ry, 200, 340, w * 1.3, k.mouth); break;
    case Expression::Surprised: {
      // The mouth grows from 0.6 of its size to full size by t 0.5 and then stays open.
      const double g = 0.6 + 0.4 * std::min(1.0, t * 2);
      pen.Oval(cx, my + 0.04 * ry, mw * 0.5 * g, 0.16 * ry * g, k.mouth);
      break;
    }
  }
  // Extras of some expressions.
  if (e == Expression::Sad) {
    // The tear falls twice per run of t. At t 1 the fraction would be 0 and leave it at its
    // starting point, so the still face uses 0.5, halfway down.
    const double tx = cx - ex - 0.1 * rx, ty = ey + hr + 0.1 * ry + 0.45 * ry * Frac(t == 1 ? 0.5 : t * 2);
    pen.Disc(tx, ty, 0.06 * rx, k.water);
  }
  if (e == Expression::Hurt) {
    for (int i = 0; i < 3; ++i) {
      const double a = 2 * kPi * (t / 2 + i / 3.0);
      const double sx = cx + 0.9 * rx * std::cos(a), sy = cy - 1.02 * ry + 0.16 * ry * std::sin(a);
      // A larger star in the outline ink lies under the coloured one, since Star itself draws no
      // outline.
      Star(pen.c, sx, sy, 0.2 * rx + pen.o, k.outline, 5);
      Star(pen.c, sx, sy, 0.2 * rx, k.signature, 5);
    }
  }
  if (e == Expression::Angry) {
    // A throbbing vein on the forehead.
    const double vx = cx + 0.45 * rx, vy = cy - 0.62 * ry, vr = (0.1 + 0.03 * std::sin(t * kPi * 6)) * rx;
    pen.c.Stroke(vx - vr, vy - vr, vx + vr, vy + vr, w, k.mouth);
    pen.c.Stroke(vx - vr, vy + vr, vx + vr, vy - vr, w, k.mouth);
  }
}

// Everything about one drawing of a figure.
struct Body {
  // Figure and pose are held by reference, so a Body must not outlive the arguments of the
  // DrawFigure call that builds it.
  const Figure& f;
  const Pose& pose;
  double unit;    // pixels per standing height
  double ox, oy;  // screen position of the hips
  int facing;     // +1 right, -1 left
  Pen pen;

  // The sign makes a positive rotation tip the figure forwards: at 90 the head, normally at {0,
  // 1}, lies at {1, 0}.
  V2 Rot(V2 p) const { return Turn(p, -pose.rotation); }
  // The single path from body to screen coordinates. With unit 100, hips at (50, 80) and no
  // rotation, {0.1, 0.2} lands at (60, 60), or at (40, 60) when facing left, so poses need no
  // left-hand versions.
  std::array<double, 2> At(V2 p) const {
    V2 r = Rot(p);
    return {ox + facing * r.u * unit, oy - r.v * unit};
  }
  void Limb(V2 a, V2 b, double w, std::uint8_t ink) const {
    auto pa = At(a), pb = At(b);
    pen.Limb(pa[0], pa[1], pb[0], pb[1], w * unit, ink);
  }
  void Disc(V2 p, double r, std::uint8_t ink) const {
    auto s = At(p);
    pen.Disc(s[0], s[1], r * unit, ink);
  }
};

struct Skeleton {
  V2 hip, shoulder, head;
  V2 shoulderNear, shoulderFar;
  V2 elbow[2], hand[2];  // [0] near, [1] far
  V2 hipJoint[2], knee[2], ankle[2], toe[2];
};

// Works out joints before rotation, facing and scale, which Body applies later. girth matters just
// for the front and back views, where it spreads shoulders and hips.
Skeleton Bones(const Pose& p, double girth) {
  Skeleton s;
  // A positive lean tilts the torso forwards about the hips.
  const V2 up = Dir(90 - p.lean);
  s.hip = {0, 0};
  s.shoulder = up * kTorso;
  s.head = s.shoulder + up * (kNeck + kHeadR);
  const double lean = p.lean;
  if (p.view == View::Side) {
    s.shoulderNear = s.shoulderFar = s.shoulder - up * 0.035;
    const double arm[2] = {p.armNear, p.armFar}, elbow[2] = {p.elbowNear, p.elbowFar};
    const double leg[2] = {p.legNear, p.legFar}, knee[2] = {p.kneeNear, p.kneeFar};
    for (int i = 0; i < 2; ++i) {
      // Arm angles are measured from the torso, so 0 hangs along it even when the figure leans,
      // and positive values swing forwards. The elbow bends the forearm further forwards.
      const double th = -90 - lean + arm[i];
      s.elbow[i] = s.shoulderNear + Dir(th) * kUpperArm;
      s.hand[i] = s.elbow[i] + Dir(th + elbow[i]) * kForearm;
      // Leg angles are measured from the vertical and ignore the lean, so bending over does not
      // move the feet. Knees bend backwards: leg 90 with knee 90 gives a level thigh and a shin
      // straight down.
      const double tl = -90 + leg[i], ts = tl - knee[i];
      s.hipJoint[i] = s.hip;
      s.knee[i] = s.hip + Dir(tl) * kThigh;
      s.ankle[i] = s.knee[i] + Dir(ts) * kShin;
      // The foot is kept at a right angle to the shin, so its direction follows from leg and knee.
      s.toe[i] = s.ankle[i] + Dir(ts + 90) * kFoot;
    }
    return s;
  }
  const V2 right = Dir(-lean);
  const double tw = kTorsoW * 1.3 * girth;
  s.shoulderNear = s.shoulder - up * 0.04 + right * (tw * 0.48);
  s.shoulderFar = s.shoulder - up * 0.04 - right * (tw * 0.48);
  const double arm[2] = {p.armNear, p.armFar}, elbow[2] = {p.elbowNear, p.elbowFar};
  const double leg[2] = {p.legNear, p.legFar}, knee[2] = {p.kneeNear, p.kneeFar};
  for (int i = 0; i < 2; ++i) {
    const double side = i == 0 ? 1 : -1;
    const V2 sh = i == 0 ? s.shoulderNear : s.shoulderFar;
    // side mirrors the second arm, so a positive angle raises either arm outwards, away from the
    // body.
    const double th = -90 - lean + side * arm[i];
    s.elbow[i] = sh + Dir(th) * kUpperArm;
    s.hand[i] = s.elbow[i] + Dir(th + side * elbow[i]) * kForearm;
    // Legs swing towards the viewer: seen foreshortened.
    const double splay = -90 + side * 4;
    s.hipJoint[i] = s.hip + Dir(0) * (side * 0.055 * girth);
    // The cosine shortens the leg instead of swinging it sideways: at 60 degrees the thigh is
    // drawn at half its length. The shin uses the angle left after the knee's bend.
    s.knee[i] = s.hipJoint[i] + Dir(splay) * (kThigh * std::cos(Rad(leg[i])));
    s.ankle[i] = s.knee[i] + Dir(splay) * (kShin * std::cos(Rad(leg[i] - knee[i])));
    s.toe[i] = s.ankle[i] + Dir(0) * (side * kFoot * 0.5);
  }
  return s;
}

// The lowest point of the figure, in standing heights below the hips.
double Lowest(const Skeleton& s, const Pose& p, const Figure& f) {
  // The result is a v coordinate, negative below the hips, and -0.448 or so for a straight stand.
  // Hands, head and hair are tested too, since a lying or tumbling figure can rest on them.
  const double girth = f.girth;
  double low = 1e9;
  auto at = [&](V2 q, double r) { low = std::min(low, Turn(q, -p.rotation).v - r); };
  // These half widths repeat those in Leg and Torso. If one place changes and the other does not,
  // figures sink into the ground or float.
  const double leg = kLegW * std::sqrt(girth) / 2, torso = kTorsoW * girth * (p.view == View::Side ? 1 : 1.3) / 2;
  for (int i = 0; i < 2; ++i) {
    at(s.ankle[i], std::max(leg, kShoeW / 2));
    at(s.toe[i], kShoeW / 2);
    at(s.ankle[i] - (s.toe[i] - s.ankle[i]) * 0.25, kShoeW / 2);
    at(s.knee[i], leg);
    at(s.hipJoint[i], leg);
    at(s.hand[i], kHandR);
    at(s.elbow[i], kArmW * 0.55);
  }
  at(s.head, kHeadR);
  if (p.view == View::Side) {
    // The same head-local offsets as in SideHead, so that hair hanging lower than the body is
    // counted where it is really drawn.
    auto hp = [&](double fu, double fv) { return s.head + Turn(V2{fu * kHeadR, fv * kHeadR}, -(p.lean - p.headTilt)); };
    if (f.hair == HairStyle::Bushy) at(hp(-0.3, 0.25), kHeadR * 1.3);
    if (f.hair == HairStyle::Long) at(hp(-0.8, -1.5), kHeadR * 0.45);
  } else if (f.hair == HairStyle::Bushy) {
    at(s.head + V2{0, 0.32 * kHeadR}, kHeadR * 1.3);
  } else if (f.hair == HairStyle::Long) {
    at(s.head - V2{0, 1.15 * kHeadR}, kHeadR * 0.25);
  }
  at(s.hip, torso);
  at(s.shoulder, torso);
  return low;
}

void SideHead(const Body& b, const Skeleton& s) {
  const FigureInks& k = b.f.inks;
  const double r = kHeadR;
  // The head follows the torso's lean unless headTilt takes it back; a positive tilt lifts the
  // face.
  const double headAngle = b.pose.lean - b.pose.headTilt;
  // Head-local offsets: forward, up.
  auto hp = [&](double fu, double fv) { return s.head + Turn(V2{fu * r, fv * r}, -headAngle); };
  const auto c = b.At(s.head);
  const double pr = r * b.unit;
  const double total = b.pose.rotation + headAngle;
  // Screen position to head-local units.
  auto local = [&](double x, double y, double& fu, double& fv) {
    // The inverse of hp followed by At: undo scale, mirroring and the downward y, then turn back
    // by the body's and head's angles together. Hair and beard can thus be described on an upright
    // head facing right.
    V2 d{(x - c[0]) / (b.facing * pr), -(y - c[1]) / pr};
    V2 l = Turn(d, total);
    fu = l.u;
    fv = l.v;
  };
  const Expression e = b.pose.expression;

  if (b.f.hair == HairStyle::Bushy) b.Disc(hp(-0.3, 0.25), r * 1.3, k.hair);
  if (b.f.hair == HairStyle::Long) b.Limb(hp(-0.55, 0.35), hp(-0.8, -1.5), r * 0.9, k.hair);
  // The nose joins the head without an outline between them.
  const auto nose = b.At(hp(0.92, -0.08));
  b.Disc(hp(0.92, -0.08), r * 0.22, k.skin);
  b.Disc(s.head, r, k.skin);
  // The nose is drawn before the head to get its outline, then filled again without one to erase
  // the head's outline where the two meet.
  b.pen.c.FillDisc(nose[0], nose[1], r * 0.22 * b.unit, k.skin);

  auto paint = [&](auto&& inside, std::uint8_t ink) {
    b.pen.Paint(
        c[0] - pr, c[1] - pr, c[0] + pr, c[1] + pr,
        [&](double x, double y) {
          double fu, fv;
          local(x, y, fu, fv);
          return fu * fu + fv * fv <= 1 && inside(fu, fv);
        },
        ink);
  };
  if (b.f.hair != HairStyle::Antennae) {
    // Two regions joined: the crown above a line that slopes down towards the face, and the back
    // of the head down to -0.35.
    paint([](double fu, double fv) { return fv > 0.35 - 0.2 * fu || (fu < -0.3 && fv > -0.35); }, k.hair);
  }
  if (b.f.beard) paint([](double fu, double fv) { return fv < -0.3 && fu > -0.5 && fu < 0.8; }, k.hair);
  // Ear.
  if (pr >= 5) b.Disc(hp(-0.15, -0.05), r * 0.18, k.skinDark);

  if (b.f.hair == HairStyle::Spiky) {
    for (int i = 0; i < 4; ++i) {
      // Angles of 80, 110, 140 and 170 degrees carry the spikes from just before the crown round
      // to the back, leaving the face free.
      const double a = 80 + 30 * i;
      V2 base0 = hp(0.85 * std::cos(Rad(a - 14)), 0.85 * std::sin(Rad(a - 14)));
      V2 tip = hp(1.5 * std::cos(Rad(a)), 1.5 * std::sin(Rad(a)));
      V2 base1 = hp(0.85 * std::cos(Rad(a + 14)), 0.85 * std::sin(Rad(a + 14)));
      b.pen.Polygon({b.At(base0), b.At(tip), b.At(base1)}, k.hair);
    }
  }
  if (b.f.hair == HairStyle::Flat) {
    b.pen.Polygon({b.At(hp(-0.95, 0.35)), b.At(hp(-0.9, 1.3)), b.At(hp(0.75, 1.3)), b.At(hp(0.8, 0.45))}, k.hair);
  }
  if (b.f.hair == HairStyle::Antennae) {
    for (double lean : {-0.35, 0.35}) {
      b.Limb(hp(lean * 0.6, 0.85), hp(lean, 1.75), std::max(0.012, r * 0.1), k.hairDark);
      b.Disc(hp(lean, 1.75), r * 0.2, k.signature);
    }
  }

  // Eye, brow, mouth.
  const auto eye = b.At(hp(0.5, 0.15));
  const double w = std::max(1.0, pr / 8);
  if (e == Expression::Hurt) {
    const double d = std::max(1.0, pr * 0.16);
    b.pen.c.Stroke(eye[0] - d, eye[1] - d, eye[0] + d, eye[1] + d, w, k.outline);
    b.pen.c.Stroke(eye[0] - d, eye[1] + d, eye[0] + d, eye[1] - d, w, k.outline);
  } else {
    if (pr >= 6) b.pen.c.FillOval(eye[0], eye[1], pr * 0.2, pr * (e == Expression::Surprised ? 0.3 : 0.24), k.eyeWhite);
    // The pupil sits at 0.6, ahead of the eye's centre at 0.5, so the figure looks where it is
    // going.
    const auto pupil = b.At(hp(0.6, 0.15));
    b.pen.c.FillDisc(pupil[0], pupil[1], std::max(0.6, pr * 0.1), k.outline);
  }
  if (b.f.glasses) b.Limb(hp(0.3, 0.17), hp(0.95, 0.17), r * 0.26, k.accent);
  if (pr >= 5 && e != Expression::Neutral) {
    // inner is the brow's height at the front of the face, outer further back. Angry slopes down
    // to the front, 0.5 to 0.28; sad rises there, 0.38 to 0.5.
    const double inner = e == Expression::Angry ? 0.28 : e == Expression::Sad ? 0.5 : 0.45;
    const double outer = e == Expression::Angry ? 0.5 : e == Expression::Sad ? 0.38 : 0.5;
    auto a = b.At(hp(0.72, inner)), z = b.At(hp(0.3, outer));
    b.pen.c.Stroke(a[0], a[1], z[0], z[1], w, k.hairDark);
  }
  const auto m0 = b.At(hp(0.45, -0.5)), m1 = b.At(hp(0.85, -0.45));
  switch (e) {
    case Expression::Surprised:
    case Expression::Hurt: {
      const auto m = b.At(hp(0.72, -0.5));
      b.pen.c.FillDisc(m[0], m[1], std::max(0.8, pr * 0.17), k.mouth);
      break;
    }
    case Expression::Happy: {
      // A third mouth point above the front corner turns the line into a smile; the sad case puts
      // it below.
      const auto m2 = b.At(hp(0.9, -0.3));
      b.pen.c.Stroke(m0[0], m0[1], m1[0], m1[1], w, k.mouth);
      b.pen.c.Stroke(m1[0], m1[1], m2[0], m2[1], w, k.mouth);
      break;
    }
    case Expression::Sad: {
      const auto m2 = b.At(hp(0.88, -0.62));
      b.pen.c.Stroke(m0[0], m0[1], m1[0], m1[1], w, k.mouth);
      b.pen.c.Stroke(m1[0], m1[1], m2[0], m2[1], w, k.mouth);
      break;
    }
    default: b.pen.c.Stroke(m0[0], m0[1], m1[0], m1[1], w, k.mouth);
  }
}

void Arm(const Body& b, const Skeleton& s, int i, bool dark) {
  const FigureInks& k = b.f.inks;
  const V2 sh = i == 0 ? s.shoulderNear : s.shoulderFar;
  b.Limb(sh, s.elbow[i], kArmW * 1.1, dark ? k.shirtDark : k.shirt);
  b.Limb(s.elbow[i], s.hand[i], kArmW, dark ? k.skinDark : k.skin);
  b.Disc(s.hand[i], kHandR, dark ? k.skinDark : k.skin);
  // Sleeve over the elbow joint, so the arm reads as one piece of clothing and skin.
  const auto e = b.At(s.elbow[i]), m = b.At(sh + (s.elbow[i] - sh) * 0.5);
  // This stroke has no outline, so it wipes out the line that the forearm left across the sleeve.
  b.pen.c.Stroke(m[0], m[1], e[0], e[1], kArmW * 1.1 * b.unit, dark ? k.shirtDark : k.shirt);
}

void Leg(const Body& b, const Skeleton& s, int i, bool dark) {
  const FigureInks& k = b.f.inks;
  const std::uint8_t cloth = dark ? k.trousersDark : k.trousers;
  // The square root softens the effect of girth: a figure 1.44 times as wide gets legs 1.2 times
  // as thick.
  const double w = kLegW * std::sqrt(b.f.girth);
  b.Limb(s.hipJoint[i], s.knee[i], w, cloth);
  b.Limb(s.knee[i], s.ankle[i], w * 0.92, cloth);
  const auto kn = b.At(s.knee[i]), h = b.At(s.hipJoint[i] + (s.knee[i] - s.hipJoint[i]) * 0.5);
  // Removes the shin's outline across the knee, the same way as Arm does at the elbow.
  b.pen.c.Stroke(h[0], h[1], kn[0], kn[1], w * b.unit, cloth);
  // The heel sticks out behind the ankle by a quarter of the foot. Lowest uses the same point.
  V2 heel = s.ankle[i] - (s.toe[i] - s.ankle[i]) * 0.25;
  b.Limb(heel, s.toe[i], kShoeW, k.shoes);
}

void Torso(const Body& b, const Skeleton& s) {
  const FigureInks& k = b.f.inks;
  const bool side = b.pose.view == View::Side;
  const double w = kTorsoW * b.f.girth * (side ? 1.0 : 1.3);
  const V2 up = s.shoulder - s.hip;
  // Seat of the trousers over the tops of the legs, the shirt over its top.
  b.Limb(s.hip, s.hip + up * 0.1, w * 0.95, k.trousers);
  b.Limb(s.hip + up * 0.45, s.shoulder - up * 0.18, w, k.shirt);
  const auto p0 = b.At(s.hip + up * 0.3), p1 = b.At(s.hip + up * 0.6);
  // Covers the outline between shirt and trousers without adding a new one, so the torso reads as
  // one body.
  b.pen.c.Stroke(p0[0], p0[1], p1[0], p1[1], w * b.unit, k.shirt);
  if (!side) {
    // A stripe of the character's colour down the front (or back) of the shirt.
    const auto a = b.At(s.hip + up * 0.35), z = b.At(s.shoulder - up * 0.25);
    b.pen.c.Stroke(a[0], a[1], z[0], z[1], std::max(1.0, w * 0.25 * b.unit), k.shirtLight);
  }
}

}  // namespace

// Assumes the character's colours already lie in the palette from first on, in BandSlot order.
// Slots that would pass 255 are held there instead of wrapping to low indices. The values are
// listed in the field order of FigureInks, so a new field needs its place here and in NearestInks.
FigureInks BandInks(int first) {
  auto at = [&](BandSlot s) { return static_cast<std::uint8_t>(std::clamp(first + static_cast<int>(s), 0, 255)); };
  return {at(BandSlot::Outline),
          at(BandSlot::Skin),
          at(BandSlot::SkinDark),
          at(BandSlot::SkinLight),
          at(BandSlot::Hair),
          at(BandSlot::HairDark),
          at(BandSlot::Shirt),
          at(BandSlot::ShirtDark),
          at(BandSlot::ShirtLight),
          at(BandSlot::Trousers),
          at(BandSlot::TrousersDark),
          at(BandSlot::Shoes),
          at(BandSlot::EyeWhite),
          at(BandSlot::Mouth),
          at(BandSlot::Accent),
          at(BandSlot::Water),
          static_cast<std::uint8_t>(std::clamp(first + static_cast<int>(BandSlot::Signature) + 4, 0, 255))};
}

// For a palette without a reserved band: looks up the closest existing colour for each slot, so
// two slots may end up with the same index.
FigureInks NearestInks(const Palette& palette, const std::array<Rgb, kBandSize>& band) {
  auto at = [&](int slot) { return static_cast<std::uint8_t>(NearestIndex(palette, band[slot])); };
  auto s = [](BandSlot b) { return static_cast<int>(b); };
  return {at(s(BandSlot::Outline)),   at(s(BandSlot::Skin)),         at(s(BandSlot::SkinDark)),
          at(s(BandSlot::SkinLight)), at(s(BandSlot::Hair)),         at(s(BandSlot::HairDark)),
          at(s(BandSlot::Shirt)),     at(s(BandSlot::ShirtDark)),    at(s(BandSlot::ShirtLight)),
          at(s(BandSlot::Trousers)),  at(s(BandSlot::TrousersDark)), at(s(BandSlot::Shoes)),
          at(s(BandSlot::EyeWhite)),  at(s(BandSlot::Mouth)),        at(s(BandSlot::Accent)),
          at(s(BandSlot::Water)),     at(s(BandSlot::Signature) + 4)};
}

namespace {
Figure WithLook(int character, FigureInks inks) {
  const CharacterLook& l = Look(character);
  return {inks, l.hairStyle, l.beard, l.glasses, l.girth};
}
}  // namespace

// The indices fit the standard palette. A canvas with different colours needs the overload that
// takes its palette.
Figure CharacterFigure(int character) { return CharacterFigure(character, StandardPalette()); }
Figure CharacterFigure(int character, const Palette& palette) {
  return WithLook(character, NearestInks(palette, CharacterBand(character)));
}
Figure CharacterFigureInBand(int character, int first) { return WithLook(character, BandInks(first)); }

// Near and far limbs are set a few degrees apart so that the far ones are not hidden entirely.
Pose StandPose() {
  Pose p;
  p.armNear = 8, p.armFar = -6, p.elbowNear = 12, p.elbowFar = 12;
  p.legNear = 4, p.legFar = -4;
  return p;
}

// One phase is two steps. At phase 0 the near leg passes under the body on its way forwards with
// its knee bent most, at 40; at 0.25 it is 25 degrees ahead and nearly straight. Arms swing
// against the legs on their side.
Pose WalkPose(double phase) {
  const double s = Wave(phase), c = std::cos(2 * kPi * phase);
  Pose p;
  p.lean = 3;
  p.legNear = 25 * s, p.legFar = -25 * s;
  p.kneeNear = 5 + 35 * std::max(0.0, c), p.kneeFar = 5 + 35 * std::max(0.0, -c);
  p.armNear = -25 * s, p.armFar = 25 * s, p.elbowNear = 15, p.elbowFar = 15;
  return p;
}

Pose RunPose(double phase) {
  const double s = Wave(phase), c = std::cos(2 * kPi * phase);
  Pose p;
  p.lean = 16;
  // The swing is centred 10 degrees ahead, so the near leg goes from 32 behind to 52 in front.
  p.legNear = 10 + 42 * s, p.legFar = 10 - 42 * s;
  p.kneeNear = 25 + 75 * std::max(0.0, c), p.kneeFar = 25 + 75 * std::max(0.0, -c);
  p.armNear = -50 * s, p.armFar = 50 * s, p.elbowNear = 85, p.elbowFar = 85;
  return p;
}

// Crouches until phase 0.2, flies until 0.8, then lands and straightens. Phases outside 0 to 1
// hold the first or last pose.
Pose JumpPose(double phase) {
  phase = std::clamp(phase, 0.0, 1.0);
  Pose p;
  auto crouch = [&](double a) {
    p.legNear = 70 * a, p.legFar = 60 * a, p.kneeNear = 120 * a, p.kneeFar = 110 * a;
    p.lean = 30 * a;
  };
  if (phase < 0.2) {
    crouch(phase / 0.2);
    p.armNear = p.armFar = -50 * phase / 0.2;
    p.elbowNear = p.elbowFar = 10;
  } else if (phase < 0.8) {
    const double u = (phase - 0.2) / 0.6, tuck = std::sin(kPi * u);
    // A parabola that is 0 at both ends of the flight and peaks at 0.6 of the figure's height when
    // u is 0.5.
    p.lift = 0.6 * 4 * u * (1 - u);
    p.lean = 8;
    p.legNear = 15 + 60 * tuck, p.legFar = 5 + 50 * tuck, p.kneeNear = 10 + 100 * tuck, p.kneeFar = 10 + 90 * tuck;
    p.armNear = 160 - 40 * u, p.armFar = 150 - 40 * u, p.elbowNear = p.elbowFar = 15;
    p.expression = Expression::Happy;
  } else {
    // The sine's extra quarter turn makes it a cosine, so the landing begins at 0.8 of a full
    // crouch and ends upright. At phase 0.9 the factor is about 0.57 and the lean 17 degrees.
    crouch(std::sin(kPi * (phase - 0.8) / 0.2 * 0.5 + kPi * 0.5) * 0.8);
    p.armNear = p.armFar = 60, p.elbowNear = p.elbowFar = 20;
  }
  return p;
}

// Winds up until 0.4, releases until 0.6, then follows through. Upper arm angles and lean meet at
// the joins, for instance armNear at 220 and then 100; changing one stage means adjusting its
// neighbour or the arm will jump.
Pose ThrowPose(double phase) {
  phase = std::clamp(phase, 0.0, 1.0);
  Pose p;
  p.legNear = 28, p.legFar = -22, p.kneeNear = 10, p.kneeFar = 15;
  p.expression = Expression::Angry;
  if (phase < 0.4) {
    const double u = phase / 0.4;
    p.armNear = 90 + 130 * u, p.elbowNear = 30 + 40 * u;
    p.armFar = 70 + 20 * u, p.elbowFar = 10;
    p.lean = -15 * u;
  } else if (phase < 0.6) {
    const double u = (phase - 0.4) / 0.2;
    p.armNear = 220 - 120 * u, p.elbowNear = 70 * (1 - u);
    p.armFar = 90 - 100 * u, p.elbowFar = 10;
    p.lean = -15 + 40 * u;
  } else {
    const double u = (phase - 0.6) / 0.4;
    p.armNear = 100 - 80 * u, p.elbowNear = 10;
    p.armFar = -10 - 20 * u, p.elbowFar = 20;
    p.lean = 25 - 10 * u;
    p.legFar = -22 - 30 * std::sin(kPi * u), p.kneeFar = 15 + 40 * std::sin(kPi * u);
    p.expression = Expression::Happy;
  }
  return p;
}

Pose ClimbPose(double phase) {
  const double s = Wave(phase);
  Pose p;
  p.view = View::Back;
  // Hips stay at a fixed height above y. Grounding would make the climber bob as his legs shorten.
  p.grounded = false;
  p.armNear = 138 + 25 * s, p.armFar = 138 - 25 * s;
  p.elbowNear = 30 - 25 * s, p.elbowFar = 30 + 25 * s;
  p.legNear = 40 - 40 * s, p.legFar = 40 + 40 * s;
  // With the knee at twice the leg angle, thigh and shin are foreshortened by the same cosine in
  // Bones, so the foot is drawn up straight towards the hip.
  p.kneeNear = 2 * p.legNear, p.kneeFar = 2 * p.legFar;
  return p;
}

Pose SwimPose(double phase) {
  const double f = Frac(phase);
  Pose p;
  p.rotation = 90;
  p.grounded = false;
  p.headTilt = 55;
  // Reaching ahead just under the head, pulling through, recovering over the back.
  p.armNear = 160 - 360 * f, p.armFar = 160 - 360 * Frac(f + 0.5);
  p.elbowNear = p.elbowFar = 15;
  p.legNear = 12 * Wave(2 * f), p.legFar = -12 * Wave(2 * f), p.kneeNear = p.kneeFar = 10;
  return p;
}

Pose FallPose(double phase) {
  // The limbs flail three times during the one somersault that a phase makes.
  const double s = Wave(phase * 3);
  Pose p;
  p.rotation = 360 * Frac(phase);
  p.grounded = false;
  p.armNear = 150 + 25 * s, p.armFar = 120 - 25 * s, p.elbowNear = p.elbowFar = 20;
  p.legNear = 30 + 15 * s, p.legFar = -20 - 15 * s, p.kneeNear = 40, p.kneeFar = 30;
  p.expression = Expression::Surprised;
  return p;
}

Pose CheerPose(double phase) {
  const double s = Wave(phase);
  Pose p;
  p.view = View::Front;
  p.armNear = 155 + 18 * s, p.armFar = 155 - 18 * s, p.elbowNear = p.elbowFar = 20;
  // The positive half of the wave is a small hop; during the other half the feet stay on the
  // ground.
  p.lift = 0.05 * std::max(0.0, s);
  p.expression = Expression::Happy;
  return p;
}

Pose PunchPose(double phase) {
  // Rises from 0 to 1 at phase 0.5 and returns, so the fist goes out and comes back. The elbow
  // straightens from 110 to 0 as it does.
  const double e = std::sin(kPi * std::clamp(phase, 0.0, 1.0));
  Pose p;
  p.legNear = 22, p.legFar = -22, p.kneeNear = 12, p.kneeFar = 12;
  p.armNear = 70 + 20 * e, p.elbowNear = 110 * (1 - e);
  p.armFar = 55, p.elbowFar = 115;
  p.lean = 10 + 12 * e;
  p.expression = Expression::Angry;
  return p;
}

Pose KickPose(double phase) {
  const double e = std::sin(kPi * std::clamp(phase, 0.0, 1.0));
  Pose p;
  // At full reach the leg is level and the knee almost straight, while the lean goes to -20 to
  // balance it.
  p.legNear = 15 + 75 * e, p.kneeNear = 70 * (1 - e) + 5;
  p.legFar = -10, p.kneeFar = 8;
  p.armNear = 60, p.elbowNear = 110, p.armFar = 45 - 30 * e, p.elbowFar = 100;
  p.lean = 5 - 25 * e;
  p.expression = Expression::Angry;
  return p;
}

Pose LyingPose() {
  Pose p;
  // The opposite of the swimmer's rotation: the figure lies on its back with the head behind the
  // hips.
  p.rotation = -90;
  p.armNear = 100, p.armFar = 70, p.elbowNear = 20, p.elbowFar = 30;
  p.legNear = 12, p.legFar = -4, p.kneeNear = 20, p.kneeFar = 5;
  p.expression = Expression::Hurt;
  return p;
}

// x is the column of the hips and y the row on which the lowest part rests, outline included.
// Heights under 4 draw nothing.
void DrawFigure(Canvas8& c, int x, int y, int height, const Figure& f, const Pose& pose) {
  if (height < 4 || c.Empty()) return;
  height = std::min(height, 1 << 16);
  const double unit = height / kStandHeight;
  // The outline is one pixel up to a height of 134 and becomes two at 135, where 135 / 90 = 1.5
  // rounds up.
  const double o = std::max(1.0, std::round(height / 90.0));
  const Skeleton s = Bones(pose, f.girth);
  // A grounded figure is measured in its actual pose; others use the standing value, so that
  // moving limbs do not shift the hips.
  const double low = pose.grounded ? Lowest(s, pose, f) : kStandLow;
  // The hips are placed so that the lowest point meets y. At height 130 and y 200, a straight
  // stand gives 200.5 - 1 - 57.5 = 142. A lift moves them up by that share of the height.
  Body b{f,
         pose,
         unit,
         double(x),
         y + 0.5 - o + low * unit - pose.lift * height,
         pose.faceLeft ? -1 : 1,
         Pen{c, f.inks.outline, o}};
  if (pose.view == View::Side) {
    // From the side, the far limbs come first and in darker inks, the near arm last so that it
    // crosses the torso.
    Arm(b, s, 1, true);
    Leg(b, s, 1, true);
    Leg(b, s, 0, false);
    Torso(b, s);
    SideHead(b, s);
    Arm(b, s, 0, false);
    return;
  }
  Leg(b, s, 1, false);
  Leg(b, s, 0, false);
  Torso(b, s);
  const auto h = b.At(s.head);
  const double r = kHeadR * unit;
  // Rotation and lean move the head's centre, but the head itself is drawn upright.
  FrontHead(b.pen, h[0], h[1], r, r * 1.04, f, pose.expression, 1, pose.view == View::Back);
  Arm(b, s, 1, false);
  Arm(b, s, 0, false);
}

void DrawFace(Canvas8& c, Rect box, const Figure& f, Expression e, double t) {
  if (box.w < 4 || box.h < 4) return;
  box.w = std::min(box.w, 2048);
  box.h = std::min(box.h, 2048);
  // Drawn on a scratch canvas the size of the box, so nothing lands outside it.
  Canvas8 face(box.w, box.h, kTransparent);
  const double w = box.w, h = box.h;
  const double o = std::max(1.0, std::round(std::min(w, h) / 40));
  Pen pen{face, f.inks.outline, o};
  t = std::clamp(t, 0.0, 1.0);
  // Shoulders, neck, head.
  pen.Oval(w / 2 - 0.5, h * 1.02, w * 0.46, h * 0.24, f.inks.shirt);
  pen.c.FillOval(w / 2 - 0.5, h * 1.02, w * 0.12, h * 0.1, f.inks.shirtLight);
  // The neck runs up behind the head, which is drawn next and hides its upper end.
  pen.Limb(w / 2 - 0.5, h * 0.62, w / 2 - 0.5, h * 0.84, w * 0.2, f.inks.skinDark);
  FrontHead(pen, w / 2 - 0.5, h * 0.47, w * 0.3, h * 0.32, f, e, t, false);
  // Pixels still holding kTransparent are skipped, so the background inside the box shows around
  // the head.
  c.Blit(face, box.x, box.y, kTransparent);
}

void DrawStar(Canvas8& c, int cx, int cy, int radius, std::uint8_t ink, int points) {
  if (radius <= 0) return;
  Star(c, cx, cy, std::min(radius, 1 << 20), ink, points);
}

// Points from (x0, y0) to (x1, y1). If both are the same point there is no direction, and nothing
// is drawn.
void DrawArrow(Canvas8& c, int x0, int y0, int x1, int y1, std::uint8_t ink, int thickness) {
  thickness = std::clamp(thickness, 1, 1 << 12);
  // Converting before subtracting avoids int overflow for coordinates far apart.
  const double dx = double(x1) - x0, dy = double(y1) - y0, len = std::hypot(dx, dy);
  if (!(len > 0)) return;
  // The head is 3 * thickness + 4 long, 10 pixels for thickness 2, but no longer than the arrow
  // itself.
  const double ux = dx / len, uy = dy / len, head = std::min(len, 3.0 * thickness + 4);
  const double bx = x1 - ux * head, by = y1 - uy * head, hw = head * 0.6;
  // The shaft stops at the base of the head, so a thick one does not stick out beside the tip.
  c.Stroke(x0, y0, bx, by, thickness, ink);
  const std::array<double, 2> tri[3] = {{x1 + ux + 0.5, y1 + uy + 0.5},
                                        {bx - uy * hw + 0.5, by + ux * hw + 0.5},
                                        {bx + uy * hw + 0.5, by - ux * hw + 0.5}};
  c.FillPolygon(std::span<const std::array<double, 2>>(tri), ink);
}

void DrawLabelledBox(Canvas8& c, Rect r, std::uint8_t fill, std::uint8_t border, std::uint8_t text,
                     std::string_view label, int scale) {
  if (r.w <= 0 || r.h <= 0) return;
  // The border is a twenty-fourth of the shorter side and at least one pixel. A box of 130 by 50
  // gets 2.
  const int t = std::max(1, std::min(r.w, r.h) / 24);
  c.FillRect(r, fill);
  c.DrawRect(r, border, t);
  auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  // The text stays two border widths from the edge, one for the border and one for air: 130 by 50
  // leaves 122 by 42. Offsets are added as long long and clamped, so a box near the int limits
  // cannot overflow.
  const Rect inner{clamp(r.x + 2LL * t), clamp(r.y + 2LL * t), r.w - 4 * t, r.h - 4 * t};
  DrawTextBox(c, inner, label, TextStyle<std::uint8_t>{.colour = text, .scale = scale, .align = Align::Centre});
}

}  // namespace datagen
