// Plane geometry in single precision for axis-aligned rectangles, quarter
// turns and segments. Every machine of a network game runs it on the same
// values, so each result is computed in one fixed order of float operations.
#pragma once

struct PointF {
  float x;
  float y;
};

// x0 <= x1 and y0 <= y1 after any operation below that makes one; the empty
// rectangle is four zeros. Read as a segment, its two end points.
struct RectF {
  float x0;
  float y0;
  float x1;
  float y1;
};

// n quarter turns, n taken modulo 4 into 0..3: 1 maps (x, y) to (-y, x).
PointF& RotateQuarter(PointF& p, int n);
// Both corners turned, then minimum and maximum taken again.
RectF& RotateRectQuarter(RectF& r, int n);
// r becomes the intersection; empty when they do not overlap (touching keeps
// a zero-width or zero-height result).
RectF& IntersectRectF(RectF& r, const RectF& other);
// 0 when either segment's end points lie strictly on one side of the other's
// line; else 1 (touching and collinear count as crossing).
int SegmentsCross(const RectF& a, const RectF& b);
int SegmentsIntersect(const PointF& a0, const PointF& a1, const PointF& b0, const PointF& b1);
// The crossing of the infinite lines a0-a1 and b0-b1. Parallel or identical
// lines have no single crossing: out is then a0.
void LineIntersection(const PointF& a0, const PointF& a1, const PointF& b0, const PointF& b1, PointF& out);
