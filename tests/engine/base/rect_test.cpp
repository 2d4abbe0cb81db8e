#include "base/rect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, IntersectionIsNonEmptyOnlyWhenTheRectanglesShareAPixel) {
  struct Case {
    IntRect a, b, out;
    bool overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      // Right and bottom lie outside: touching edges do not overlap.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, false},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {}, false},
      {{0, 0, 10, 10}, {9, 9, 11, 11}, {9, 9, 10, 10}, true},
      {{-14, -14, 14, 14}, {13, -3, 30, 3}, {13, -3, 14, 3}, true},
      // An empty rectangle overlaps nothing.
      {{5, 5, 5, 9}, {0, 0, 10, 10}, {}, false},
      {{0, 0, 10, 10}, {30, 30, 40, 40}, {}, false},
  };
  for (const Case& c : cases) {
    IntRect out{1, 2, 3, 4};
    EXPECT_EQ(IntersectRect(out, c.a, c.b), c.overlap);
    EXPECT_EQ(out, c.out);
    IntRect same = c.a;
    EXPECT_EQ(IntersectRect(same, same, c.b), c.overlap);
    EXPECT_EQ(same, c.out);
  }
}

TEST(Rect, InflateMovesEverySideAndPointsOnTheFarEdgesLieOutside) {
  IntRect r;
  SetRect(r, 10, 20, 30, 40);
  InflateRect(r, 5, -2);
  EXPECT_EQ(r, (IntRect{5, 22, 35, 38}));
  EXPECT_TRUE(PtInRect(r, 5, 22));
  EXPECT_TRUE(PtInRect(r, 34, 37));
  EXPECT_FALSE(PtInRect(r, 35, 30));
  EXPECT_FALSE(PtInRect(r, 20, 38));
  EXPECT_FALSE(PtInRect(r, 4, 30));
  EXPECT_FALSE(IsRectEmpty(r));
  InflateRect(r, -15, 0);
  EXPECT_TRUE(IsRectEmpty(r));
}

}  // namespace
