// The race course's flat model: rectangles, heights, wall crossings and the
// window of pieces shown around a viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/geometry.h"
#include "events/race/derby/derbytrack.h"

namespace {

class DerbyTrackTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTrackGeometry(track); }
  RollerDerbyTrack track;
};

// Local point of a row in world coordinates.
CTrackPoint World(int row, float lx, float lz) {
  PointF p{lx, lz};
  RotateQuarter(p, kTrackLayout[row].turns);
  return {p.x + kTrackLayout[row].x, p.y + kTrackLayout[row].z};
}

TEST_F(DerbyTrackTest, EveryPieceEndsWhereTheNextBeginsAtTheSameHeight) {
  for (int i = 0; i < kTrackPieces; ++i) {
    const TrackRow& row = kTrackLayout[i];
    const int shape = row.type < 4 ? 0 : row.type < 7 ? 1 : 2;
    const float ex = shape == 0 ? 0.0f : shape == 1 ? -128.0f : 128.0f;
    const CTrackPoint exit = World(i, ex, 128);
    const TrackRow& next = kTrackLayout[(i + 1) % kTrackPieces];
    EXPECT_NEAR(exit.x, next.x, 1e-3) << i;
    EXPECT_NEAR(exit.z, next.z, 1e-3) << i;
    // Just inside the exit the surface has the next entry's height.
    const CTrackPoint inside = World(i, shape == 0 ? 0.0f : ex * 0.999f, shape == 0 ? 127.9f : 127.99f);
    EXPECT_NEAR(TrackHeight(i, inside), next.y, 0.05) << i;
  }
}

TEST_F(DerbyTrackTest, HeightsOfTheSlopes) {
  EXPECT_FLOAT_EQ(TrackHeight(5, {608, 832}), -16.0f);
  EXPECT_NEAR(TrackHeight(5, World(5, 0, 128)), -32.0f, 1e-4);
  EXPECT_NEAR(TrackHeight(5, World(5, 0, 64)), -24.0f, 1e-4);
  EXPECT_NEAR(TrackHeight(16, World(16, -128, 128)), 16.0f, 1e-4);
  EXPECT_FLOAT_EQ(TrackHeight(kNoPiece, {0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(TrackHeight(-1, {0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(TrackHeight(0, {96, 400}), 0.0f);
}

TEST_F(DerbyTrackTest, APointBelongsToTheLowerBoundsAndTheLowerRow) {
  // Rows 0 and 1 meet at z = 448: the border is row 1's lower bound.
  EXPECT_EQ(TrackPieceAt(track, 96, 447.99f), 0);
  EXPECT_EQ(TrackPieceAt(track, 96, 448), 1);
  // The start straight's rectangle.
  EXPECT_EQ(TrackPieceAt(track, 64, 320), 0);
  EXPECT_EQ(TrackPieceAt(track, 63.99f, 330), kNoPiece);
  // Where two rectangles overlap (the wider turn rectangles) the lower row wins.
  int overlaps = 0;
  for (int i = 0; i < kTrackPieces; ++i)
    for (int j = i + 1; j < kTrackPieces; ++j) {
      const CTrackRect& r = track.rects[static_cast<std::size_t>(i)];
      const CTrackRect& q = track.rects[static_cast<std::size_t>(j)];
      const float x = std::max(r.x0, q.x0), z = std::max(r.z0, q.z0);
      if (x < std::min(r.x1, q.x1) && z < std::min(r.z1, q.z1)) {
        ++overlaps;
        EXPECT_LE(TrackPieceAt(track, x, z), i);
      }
    }
  EXPECT_EQ(overlaps, 0);  // the course as laid out has none
  RollerDerbyTrack copy = track;
  copy.rects[9] = copy.rects[4];
  EXPECT_EQ(TrackPieceAt(copy, copy.rects[4].x0 + 1, copy.rects[4].z0 + 1), 4);
  // The ninth mine lies on no piece.
  EXPECT_EQ(TrackPieceAt(track, 589, 976), kNoPiece);
}

TEST_F(DerbyTrackTest, EdgeSetsFromTheTemplates) {
  EXPECT_EQ(track.walls[0].count, 4);
  EXPECT_EQ(track.walls[1].count, 10);
  EXPECT_FLOAT_EQ(track.walls[0].points[0].x, 69);
  EXPECT_FLOAT_EQ(track.walls[0].points[1].z, 448);
  EXPECT_FLOAT_EQ(track.outer[0].points[2].x, 128);
  // A right turn mirrors the left turn's points.
  EXPECT_FLOAT_EQ(track.walls[1].points[1].x, 96 + 34.6515f);
  EXPECT_FLOAT_EQ(track.walls[1].points[1].z, 448 + 39.9093f);
}

TEST_F(DerbyTrackTest, AMoveAcrossTwoWallsReportsTheOneNearestItsStart) {
  CTrackPoint a{96, 400}, b{200, 400}, out;
  EXPECT_EQ(TrackWallHit(track, track.walls, a, b, out), -1);
  EXPECT_FLOAT_EQ(out.x, 123);
  EXPECT_FLOAT_EQ(out.z, 400);
  // The wall's direction runs along the travel.
  EXPECT_FLOAT_EQ(a.x, 123);
  EXPECT_FLOAT_EQ(a.z, 320);
  EXPECT_FLOAT_EQ(b.z, 448);
  CTrackPoint c{96, 400}, d{-10, 400};
  EXPECT_EQ(TrackWallHit(track, track.walls, c, d, out), -1);
  EXPECT_FLOAT_EQ(out.x, 69);
  // A move along the piece crosses nothing.
  CTrackPoint e{96, 330}, f{96, 440};
  EXPECT_EQ(TrackWallHit(track, track.walls, e, f, out), 0);
  // The outer edges lie further out.
  CTrackPoint g{96, 400}, h{125, 400};
  EXPECT_EQ(TrackWallHit(track, track.outer, g, h, out), 0);
  // A start on no piece tests nothing.
  CTrackPoint i{589, 976}, j{600, 900};
  EXPECT_EQ(TrackWallHit(track, track.walls, i, j, out), 0);
}

TEST_F(DerbyTrackTest, AMoveEndingOnNoPieceIsTestedAgainstTheNextPieceFirst) {
  // From the end of row 23 out past the side of row 0: row 23's wall ends
  // before the crossing, the end is on no piece, and the next piece's wall
  // stops it.
  CTrackPoint a{100, 319}, b{60, 330}, out;
  ASSERT_EQ(TrackPieceAt(track, a.x, a.z), 23);
  ASSERT_EQ(TrackPieceAt(track, b.x, b.z), kNoPiece);
  EXPECT_EQ(TrackWallHit(track, track.walls, a, b, out), 1);
  EXPECT_FLOAT_EQ(out.x, 69);
  EXPECT_NEAR(out.z, 327.525f, 1e-3);
  EXPECT_FLOAT_EQ(a.z, 320);  // row 0's wall
  // Backwards from the start of row 0 out past row 23's side: row 1 has no
  // crossing, so the previous piece's wall stops it.
  CTrackPoint c{100, 321}, d{60, 310};
  ASSERT_EQ(TrackPieceAt(track, d.x, d.z), kNoPiece);
  EXPECT_EQ(TrackWallHit(track, track.walls, c, d, out), 1);
  EXPECT_FLOAT_EQ(out.x, 69);
  EXPECT_LT(out.z, 320.0f);
  EXPECT_FLOAT_EQ(c.z, 192);  // row 23's wall
}

TEST_F(DerbyTrackTest, TheWindowOfSevenPiecesRoundTheLoop) {
  std::set<int> shown;
  for (int p = 0; p < kTrackPieces; ++p)
    if (PieceInWindow(p, 0)) shown.insert(p);
  EXPECT_EQ(shown, (std::set<int>{21, 22, 23, 0, 1, 2, 3}));
  std::set<int> viewers;
  for (int v = 0; v < kTrackPieces; ++v)
    if (PieceInWindow(kNoPiece, v)) viewers.insert(v);
  EXPECT_EQ(viewers, (std::set<int>{21, 22, 23, 0, 1, 2, 3}));
  EXPECT_TRUE(PieceInWindow(10, 13));
  EXPECT_FALSE(PieceInWindow(10, 14));
}

}  // namespace
