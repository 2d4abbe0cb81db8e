/*
 * Turns points and rectangles in place and finds where segments and lines meet. The crossing tests
 * compare signs from Side, while LineIntersection solves the two line equations itself.
 */
#include "base/geometry.h"

namespace {

float Min(float a, float b) { return b < a ? b : a; }
float Max(float a, float b) { return b > a ? b : a; }

// Which side of the line from (x0, y0) to (x1, y1) the point lies on.
float Side(float x0, float y0, float x1, float y1, float px, float py) {
  // Cross product of the line's direction and the point's offset from its start, 0 on the line.
  // For (0, 0) to (2, 0), point (1, 1) gives 2 and (1, -1) gives -2.
  float ax = x1 - x0;
  float ay = py - y0;
  float bx = y1 - y0;
  float by = px - x0;
  float first = ax * ay;
  float second = bx * by;
  return first - second;
}

bool SameStrictSide(float s, float t) { return (s > 0.0f && t > 0.0f) || (s < 0.0f && t < 0.0f); }

}  // namespace

PointF& RotateQuarter(PointF& p, int n) {
  float x = p.x, y = p.y;
  // The remainder of a negative n is negative or 0, so 4 is added before the second modulo: n = -1
  // becomes 3.
  switch (((n % 4) + 4) % 4) {
    case 1: p = {-y, x}; break;
    case 2: p = {-x, -y}; break;
    case 3: p = {y, -x}; break;
    default: break;
  }
  return p;
}

RectF& RotateRectQuarter(RectF& r, int n) {
  PointF a{r.x0, r.y0}, b{r.x1, r.y1};
  RotateQuarter(a, n);
  RotateQuarter(b, n);
  r = {Min(a.x, b.x), Min(a.y, b.y), Max(a.x, b.x), Max(a.y, b.y)};
  return r;
}

RectF& IntersectRectF(RectF& r, const RectF& other) {
  r.x0 = Max(r.x0, other.x0);
  r.y0 = Max(r.y0, other.y0);
  r.x1 = Min(r.x1, other.x1);
  r.y1 = Min(r.y1, other.y1);
  if (r.x1 < r.x0 || r.y0 > r.y1) r = {0.0f, 0.0f, 0.0f, 0.0f};
  return r;
}

int SegmentsCross(const RectF& a, const RectF& b) {
  float s0 = Side(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0);
  float s1 = Side(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1);
  if (SameStrictSide(s0, s1)) return 0;
  float t0 = Side(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0);
  float t1 = Side(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1);
  if (SameStrictSide(t0, t1)) return 0;
  return 1;
}

int SegmentsIntersect(const PointF& a0, const PointF& a1, const PointF& b0, const PointF& b1) {
  return SegmentsCross(RectF{a0.x, a0.y, a1.x, a1.y}, RectF{b0.x, b0.y, b1.x, b1.y});
}

void LineIntersection(const PointF& a0, const PointF& a1, const PointF& b0, const PointF& b1, PointF& out) {
  float c = b1.x * b0.y - b0.x * b1.y;
  float d = a1.x * a0.y - a0.x * a1.y;
  float dxa = a0.x - a1.x;
  float dya = a1.y - a0.y;
  float dxb = b0.x - b1.x;
  float dyb = b1.y - b0.y;
  // Each line is held as dy * x + dx * y + constant = 0; this is the determinant of the pair, 0
  // when they are parallel.
  float denominator = dxb * dya - dxa * dyb;
  if (denominator == 0.0f) {
    out = a0;
    return;
  }
  float x = (c * dxa - dxb * d) / denominator;
  // A vertical line b has dxb 0 and cannot give y, so line a does; dxa is then nonzero, or the
  // denominator would have been 0.
  float y = dxb != 0.0f ? -(dyb * x + c) / dxb : -(d + dya * x) / dxa;
  out = {x, y};
}
