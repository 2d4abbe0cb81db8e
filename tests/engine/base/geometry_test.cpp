/*
 * Checks the float geometry helpers on small cases with exactly representable results, so floats
 * are compared with == and no tolerance. Quarter turns work on the caller's object and hand it
 * back, while the intersection and crossing tests run tables of input and expected output.
 * Segments are passed both as a RectF holding two end points and as four points, and both forms
 * must agree.
 */
#include "base/geometry.h"

#include <gtest/gtest.h>

namespace {

bool Same(const RectF& a, const RectF& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

TEST(Geometry, QuarterTurnsTakeNModuloFour) {
  struct Case {
    int n;
    PointF out;
  } cases[] = {{0, {2, 1}},  {1, {-1, 2}},  {2, {-2, -1}}, {3, {1, -2}},
               {5, {-1, 2}}, {-1, {1, -2}}, {-4, {2, 1}},  {-6, {-2, -1}}};
  // One turn maps (x, y) to (-y, x), so (2, 1) becomes (-1, 2). Negative counts wrap upwards: -1
  // acts as 3 and -6 as 2.
  for (const auto& c : cases) {
    PointF p{2, 1};
    PointF& r = RotateQuarter(p, c.n);
    EXPECT_EQ(&r, &p);
    EXPECT_EQ(p.x, c.out.x) << c.n;
    EXPECT_EQ(p.y, c.out.y) << c.n;
  }
  RectF r{0, 0, 2, 1};
  // The corners turn to (0, 0) and (-1, 2), then are put back in order so that x0 <= x1 and y0 <=
  // y1.
  EXPECT_TRUE(Same(RotateRectQuarter(r, 1), RectF{-1, 0, 0, 2}));
  RectF s{0, 0, 2, 1};
  EXPECT_TRUE(Same(RotateRectQuarter(s, 2), RectF{-2, -1, 0, 0}));
}

TEST(Geometry, IntersectionsOfRectangles) {
  struct Case {
    RectF a, b, out;
  } cases[] = {
      {{0, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 1}},  // touching edges keep a zero width
      {{0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0}},  // apart
      {{0, 0, 4, 4}, {1, 2, 3, 5}, {1, 2, 3, 4}},
      {{0, 0, 4, 4}, {1, 4.5f, 3, 5}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    RectF r = c.a;
    EXPECT_TRUE(Same(IntersectRectF(r, c.b), c.out)) << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
  }
}

TEST(Geometry, SegmentsCrossUnlessOneSeparatesTheOther) {
  struct Case {
    RectF a, b;
    int crosses;
  } cases[] = {
      {{0, 0, 2, 2}, {0, 2, 2, 0}, 1}, {{0, 0, 2, 0}, {0, 1, 2, 1}, 0},  // parallel
      {{0, 0, 1, 0}, {2, 0, 3, 0}, 1},                                   // collinear, apart: still counts
      {{0, 0, 2, 0}, {1, 0, 1, 5}, 1},                                   // an end point on the other segment
      {{0, 0, 2, 0}, {5, 0, 5, 5}, 0},                                   // on a's line, but b's line separates a
      {{0, 0, 2, 2}, {3, 0, 5, 2}, 0},
  };
  for (const auto& c : cases) {
    // A pair counts as separated when both ends of one segment lie strictly on the same side of
    // the other's line; zero cross products do not separate, which is why collinear segments count
    // as crossing.
    EXPECT_EQ(SegmentsCross(c.a, c.b), c.crosses);
    EXPECT_EQ(SegmentsIntersect({c.a.x0, c.a.y0}, {c.a.x1, c.a.y1}, {c.b.x0, c.b.y0}, {c.b.x1, c.b.y1}), c.crosses);
  }
}

TEST(Geometry, LineIntersection) {
  PointF out{};
  LineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, out);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.y, 1.0f);
  // Line b vertical: y comes from line a.
  LineIntersection({0, 1}, {4, 3}, {2, -5}, {2, 5}, out);
  EXPECT_EQ(out.x, 2.0f);
  EXPECT_EQ(out.y, 2.0f);
  // The lines are unbounded: y = 2x + 1 meets y = 0 at x = -0.5, outside both segments.
  LineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 3}, out);
  EXPECT_EQ(out.x, -0.5f);
  EXPECT_EQ(out.y, 0.0f);
  // Parallel lines have no crossing: the first point stands for it.
  LineIntersection({1, 1}, {2, 2}, {0, 1}, {1, 2}, out);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.y, 1.0f);
}

}  // namespace
