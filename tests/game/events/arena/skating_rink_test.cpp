// The rink's geometry: movement in eight directions with the side and
// corner clamps and the wall flag they leave, free flight, the projection
// onto the screen and the order visible objects are drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "events/arena/skating/skatingobject.h"

namespace {

class CPuck : public CSkatingObject {
 public:
  CPuck(int x, int y, int facing, int listIndex = 0) {
    m_x = x;
    m_y = y;
    m_facing = facing;
    m_listIndex = listIndex;
  }
  void Interact(SkatingObjectList&) override {}
};

TEST(SkatingRink, MovesAreClampedToTheSidesAndPulledOntoTheCornerArcs) {
  struct Case {
    int x, y, facing, direction, distance, multiplier;
    int outX, outY, wall;
  } cases[] = {
      // Truncation toward zero gives (-10, -10); the side clamp (0, 10); the
      // corner pulls it onto the arc.
      {10, 10, 6, 6, 30, 1, 20, 27, kWallCorner},
      // In the corner square, facing away from the corner: no flag unless a
      // side stopped the move (and then the arc still applies).
      {40, 60, 2, 5, 1, 1, 40, 59, kWallNone},
      {2, 60, 2, 7, 5, 1, 2, 61, kWallSide},
      {523, 200, 3, 3, 5, 1, 525, 200, kWallSide},
      // Diagonals: plus or minus d * 0.7071, plus 0.5, truncated.
      {100, 100, 2, 2, 7, 2, 110, 110, kWallNone},
      {10, 200, 6, 6, 4, 1, 7, 197, kWallNone},
      {200, 200, 2, 1, 4, 1, 200, 204, kWallNone},
      // The clamp of y puts x back too: a move into a side is cancelled along it.
      {300, 343, 0, 0, 10, 1, 300, 345, kWallSide},
      // Facing into the (445, 265) corner marks it even when the arc let it be.
      {450, 270, 2, 3, 1, 1, 451, 270, kWallCorner},
  };
  for (const Case& c : cases) {
    CPuck p(c.x, c.y, c.facing);
    p.m_speedMultiplier = static_cast<std::uint8_t>(c.multiplier);
    p.Move(c.direction, c.distance);
    EXPECT_EQ(p.m_x, c.outX) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(p.m_y, c.outY) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(p.m_wallFlag, c.wall) << c.x << "," << c.y << " dir " << c.direction;
  }
}

TEST(SkatingRink, TheSideClampLeavesNoPointOutsideAndTheCornerArcsHold) {
  // From the middle, every direction and distance ends on the rink and
  // within the arcs.
  for (int d = 0; d < 8; ++d) {
    for (int distance = 0; distance < 700; distance += 13) {
      CPuck p(262, 172, d);
      p.Move(d, distance);
      ASSERT_GE(p.m_x, 0);
      ASSERT_LE(p.m_x, kRinkMaxX);
      ASSERT_GE(p.m_y, 0);
      ASSERT_LE(p.m_y, kRinkMaxY);
      for (const auto& [cx, cy] : {std::pair{80, 80}, {445, 80}, {80, 265}, {445, 265}}) {
        const bool inSquare = (cx == 80 ? p.m_x < 80 : p.m_x > 445) && (cy == 80 ? p.m_y < 80 : p.m_y > 265);
        if (inSquare) {
          ASSERT_LE((p.m_x - cx) * (p.m_x - cx) + (p.m_y - cy) * (p.m_y - cy), 81 * 81) << d << " " << distance;
        }
      }
    }
  }
}

TEST(SkatingRink, AWeaponFliesFreeOfTheRink) {
  CPuck weapon(520, 200, 3, 7);
  weapon.Move(3, 15);
  EXPECT_EQ(weapon.m_x, 535);
  EXPECT_EQ(weapon.m_wallFlag, kWallNone);
  CPuck diagonal(100, 100, 2, 5);
  diagonal.Move(2, 15);
  EXPECT_EQ(diagonal.m_x, 111);
  EXPECT_EQ(diagonal.m_y, 111);
}

TEST(SkatingRink, ProjectionOntoTheScreen) {
  struct Case {
    int x, y, height, sx, sy;
  } cases[] = {
      {0, 0, 0, 345, 430},    {525, 345, 0, 1142, 501}, {0, 345, 0, 661, 293},  {525, 0, 0, 826, 639},
      {0, 345, 40, 661, 253}, {262, 172, 0, 743, 465},  {-20, 10, 0, 336, 419}, {100, 100, 140, 528, 290},
  };
  for (const Case& c : cases) {
    CPuck p(c.x, c.y, 0);
    p.m_height = c.height;
    p.Project();
    EXPECT_EQ(p.m_screenX, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(p.m_screenY, c.sy) << c.x << "," << c.y;
  }
}

TEST(SkatingRink, DepthOrderPutsTheFlatFirstThenTheGreaterYThenTheSmallerX) {
  SkatingWorld world;
  std::array<CPuck*, 5> pucks = {new CPuck(10, 50, 0), new CPuck(30, 90, 0), new CPuck(20, 90, 0), new CPuck(5, 10, 0),
                                 new CPuck(300, 300, 0, 6)};
  pucks[3]->m_knockState = 1;  // lying flat
  for (std::size_t i = 0; i < pucks.size(); ++i) world.objects[i] = pucks[i];
  std::array<int, 5> order = {0, 1, 2, 3, 4};
  std::sort(order.begin(), order.end(),
            [&world](int a, int b) { return CompareSkatingDepth(world.objects, a, b) < 0; });
  EXPECT_EQ(order, (std::array<int, 5>{3, 4, 2, 1, 0}));
  EXPECT_EQ(CompareSkatingDepth(world.objects, 1, 1), 0);
}

}  // namespace
