/*
 * Tests integer rectangles that include their left and top edges but not their right and bottom
 * ones. That rule ties the functions together: rectangles sharing an edge have no common point,
 * and PtInRect refuses points on the far edges.
 */
#include "base/rect.h"

#include <gtest/gtest.h>

namespace {

bool Same(const IntRect& a, const IntRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rect, IntersectionIsEmptyWhenTheRectanglesOnlyTouch) {
  struct Case {
    IntRect a, b, out;
    bool overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},  // shared edge
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}, false},
      {{-30, -50, 30, 0}, {-19, -19, 18, 18}, {-19, -19, 18, 0}, true},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, false},
      {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, false},  // an empty one
  };
  for (const Case& c : cases) {
    // The sevens show that out is overwritten with zeros even when there is no overlap.
    IntRect out{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(out, c.a, c.b), c.overlap);
    EXPECT_TRUE(Same(out, c.out)) << out.left << " " << out.top << " " << out.right << " " << out.bottom;
  }
  IntRect a{0, 0, 10, 10};
  // The output is also an input here, so results must not be stored before all of a has been read.
  EXPECT_TRUE(IntersectRect(a, a, IntRect{4, -2, 12, 6}));
  EXPECT_TRUE(Same(a, IntRect{4, 0, 10, 6}));
}

TEST(Rect, SetInflateAndPointInside) {
  IntRect r;
  SetRect(r, 10, 20, 30, 40);
  InflateRect(r, 2, -5);
  // A positive amount moves both sides outwards and a negative one inwards: x grows from 10..30 to
  // 8..32, y shrinks from 20..40 to 25..35.
  EXPECT_TRUE(Same(r, IntRect{8, 25, 32, 35}));
  EXPECT_TRUE(PtInRect(r, {8, 25}));
  EXPECT_FALSE(PtInRect(r, {32, 30}));
  EXPECT_FALSE(PtInRect(r, {20, 35}));
  EXPECT_TRUE(PtInRect(r, {31, 34}));
  EXPECT_FALSE(PtInRect(r, {7, 30}));
}

}  // namespace
