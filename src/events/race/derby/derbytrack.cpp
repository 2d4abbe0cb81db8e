/*
 * Turns the course table into flat world geometry and answers the movement code's questions about
 * it. BuildTrackGeometry has to fill the track first, since the piece lookup and the wall test
 * read its rectangles and edge sets; the height, window and direction functions need only the
 * table or their arguments. Each piece is a shape template turned by quarter turns and then
 * shifted to the row's origin. The wall test finds the piece under the start of a move, tries that
 * piece's edges, and looks at another piece only when nothing was crossed there.
 */
#include "events/race/derby/derbytrack.h"

#include <cmath>
#include <numbers>

#include "base/geometry.h"

namespace {

enum Shape { kStraight, kLeft, kRight };

// Types 0..9: straight level, down, start, up; left level, down, up; right level, down, up.
constexpr Shape kShapeOfType[kPieceTypes] = {kStraight, kStraight, kStraight, kStraight, kLeft,
                                             kLeft,     kLeft,     kRight,    kRight,    kRight};

constexpr CTrackRect kShapeRects[3] = {{-32, 0, 32, 128}, {-128, 0, 32, 160}, {-32, 0, 128, 160}};

constexpr CTrackPoint kStraightWalls[4] = {{-27, 0}, {-27, 128}, {27, 0}, {27, 128}};
// One side's points come first, then the other's, both in the direction of travel. The arcs turn
// about local (-128, 0), with radii of about 101 and 155 here and about 96 and 160 in the outer
// set.
constexpr CTrackPoint kLeftWalls[10] = {
    {-27, 0}, {-34.6515f, 39.9093f}, {-56.5822f, 72.7672f}, {-89.3119f, 93.2938f},  {-128, 101},
    {27, 0},  {15.1646f, 59.407f},   {-18.3984f, 110.951f}, {-68.7212f, 142.4099f}, {-128, 155}};
constexpr CTrackPoint kStraightOuter[4] = {{-32, 0}, {-32, 128}, {32, 0}, {32, 128}};
constexpr CTrackPoint kLeftOuter[10] = {
    {-32, 0}, {-39.3076f, 38.087f}, {-60.1177f, 69.2317f},  {-91.2624f, 88.6924f},  {-128, 96},
    {32, 0},  {19.8207f, 61.2293f}, {-14.8629f, 114.4865f}, {-66.7707f, 146.4713f}, {-128, 160}};

// The template points of a shape; a right turn is the left turn mirrored.
int TemplatePoints(Shape shape, bool walls, CTrackPoint* out) {
  if (shape == kStraight) {
    for (int i = 0; i < 4; ++i) out[i] = walls ? kStraightWalls[i] : kStraightOuter[i];
    return 4;
  }
  for (int i = 0; i < 10; ++i) {
    out[i] = walls ? kLeftWalls[i] : kLeftOuter[i];
    // Mirroring x keeps the order along the road, so on a right turn the first five points are
    // again the inner side.
    if (shape == kRight) out[i].x = -out[i].x;
  }
  return 10;
}

CTrackPoint Place(CTrackPoint p, const TrackRow& row) {
  // The rotation has to come before the shift, because the templates turn about their entry point
  // at local (0, 0).
  PointF q{p.x, p.z};
  RotateQuarter(q, row.turns);
  return {q.x + row.x, q.y + row.z};
}

struct Crossing {
  CTrackPoint at;
  int index;
};

// Every crossing of the move with the piece's walls, first side before
// second for each segment number.
int Crossings(const CTrackEdge& e, CTrackPoint a, CTrackPoint b, Crossing* out) {
  // With 10 points h is 5, so segments start at 0..3 and 5..8. The pair 4 to 5 would join the two
  // sides across the road and is skipped. That gives at most 8 crossings.
  const int h = e.count / 2;
  int n = 0;
  const PointF pa{a.x, a.z}, pb{b.x, b.z};
  for (int k = 0; k + 1 < h; ++k) {
    for (const int first : {k, h + k}) {
      const PointF w0{e.points[first].x, e.points[first].z};
      const PointF w1{e.points[first + 1].x, e.points[first + 1].z};
      if (SegmentsIntersect(pa, pb, w0, w1)) {
        PointF x{};
        LineIntersection(pa, pb, w0, w1, x);
        out[n++] = {{x.x, x.y}, first};
      }
    }
  }
  return n;
}

float Distance2(CTrackPoint p, CTrackPoint q) {
  const float dx = p.x - q.x, dz = p.z - q.z;
  return dx * dx + dz * dz;
}

int Nearest(const Crossing* c, int n, CTrackPoint to) {
  // Needs n of at least 1. On equal distances the earlier crossing stays, and squared distances
  // are enough for comparing.
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (Distance2(c[i].at, to) < Distance2(c[best].at, to)) best = i;
  return best;
}

}  // namespace

// clang-format off
const TrackRow kTrackLayout[kTrackPieces] = {
    {96, 0, 320, 2, 0},      {96, 0, 448, 8, 0},       {224, -16, 576, 0, 3},   {352, -16, 576, 4, 3},
    {480, -16, 704, 7, 0},   {608, -16, 832, 1, 3},    {736, -32, 832, 7, 3},   {864, -32, 704, 4, 2},
    {992, -32, 576, 9, 3},   {1120, -16, 448, 6, 2},   {1248, 0, 320, 0, 3},    {1376, 0, 320, 7, 3},
    {1504, 0, 192, 8, 2},    {1376, -16, 64, 0, 1},    {1248, -16, 64, 0, 1},   {1120, -16, 64, 9, 1},
    {992, 0, 192, 6, 0},     {864, 16, 320, 0, 1},     {736, 16, 320, 1, 1},    {608, 0, 320, 1, 1},
    {480, -16, 320, 4, 1},   {352, -16, 192, 7, 2},    {224, -16, 64, 9, 1},    {96, 0, 192, 0, 0},
};
// clang-format on

const char* const kTrackMeshFiles[kPieceTypes] = {"sl.x",  "sd.x",  "start.x", "su.x",  "tll.x",
                                                  "tld.x", "tlu.x", "trl.x",   "trd.x", "tru.x"};

void BuildTrackGeometry(RollerDerbyTrack& track) {
  for (int i = 0; i < kTrackPieces; ++i) {
    const TrackRow& row = kTrackLayout[i];
    const Shape shape = kShapeOfType[row.type];
    const CTrackRect& t = kShapeRects[shape];
    RectF r{t.x0, t.z0, t.x1, t.z1};
    RotateRectQuarter(r, row.turns);
    // Row 0, a straight at x 96, z 320 with no turns, gets x 64..128 and z 320..448.
    track.rects[static_cast<std::size_t>(i)] = {r.x0 + row.x, r.y0 + row.z, r.x1 + row.x, r.y1 + row.z};
    for (const bool walls : {true, false}) {
      CTrackEdge& e = (walls ? track.walls : track.outer)[static_cast<std::size_t>(i)];
      CTrackPoint points[kMaxEdgePoints];
      e.count = TemplatePoints(shape, walls, points);
      for (int k = 0; k < e.count; ++k) e.points[k] = Place(points[k], row);
    }
  }
}

int TrackPieceAt(const RollerDerbyTrack& track, float x, float z) {
  for (int i = 0; i < kTrackPieces; ++i) {
    const CTrackRect& r = track.rects[static_cast<std::size_t>(i)];
    // Half-open bounds give a shared edge to one piece: z 448 at x 96 is outside row 0 and inside
    // row 1.
    if (r.x0 <= x && x < r.x1 && r.z0 <= z && z < r.z1) return i;
  }
  return kNoPiece;
}

float TrackHeight(int piece, CTrackPoint point) {
  if (piece < 0 || piece >= kTrackPieces) return 0.0f;
  const TrackRow& row = kTrackLayout[piece];
  PointF l{point.x - row.x, point.z - row.z};
  // Undoes the row's rotation, so that lz grows along the road from the entry: 3 turns are undone
  // by 1 more.
  RotateQuarter(l, (4 - row.turns % 4) % 4);
  const float lx = l.x, lz = l.y, y = row.y;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (row.type) {
    case 1: return y - 0.125f * lz;
    case 3: return y + 0.125f * lz;
    // Turns slope by the angle about their centre, a quarter circle making 32 * 0.5 = 16 units,
    // the same as 0.125 * 128 on a straight. Row 1 thus leaves at -16, which is row 2's y.
    case 5: return y - 32.0f * std::atan2(lz, lx + 128.0f) / kPi;
    case 6: return y + 32.0f * std::atan2(lz, lx + 128.0f) / kPi;
    case 8: return y - 32.0f * std::atan2(lz, 128.0f - lx) / kPi;
    case 9: return y + 32.0f * std::atan2(lz, 128.0f - lx) / kPi;
    default: return y;
  }
}

int TrackWallHit(const RollerDerbyTrack& track, const TrackEdges& edges, CTrackPoint& a, CTrackPoint& b,
                 CTrackPoint& out) {
  const int p = TrackPieceAt(track, a.x, a.z);
  if (p == kNoPiece) return 0;
  Crossing c[2 * kMaxEdgePoints];
  int result = -1;
  const CTrackEdge* hitEdges = &edges[static_cast<std::size_t>(p)];
  int n = Crossings(*hitEdges, a, b, c);
  int chosen = 0;
  if (n > 0) {
    // A wall of the starting piece stops the move at the first crossing on its way, hence the one
    // nearest to a.
    chosen = Nearest(c, n, a);
  } else {
    result = 1;
    const int q = TrackPieceAt(track, b.x, b.z);
    if (q != kNoPiece) {
      hitEdges = &edges[static_cast<std::size_t>(q)];
      n = Crossings(*hitEdges, a, b, c);
      if (n == 0) return 0;
    } else {
      // The end lies on no piece, so the next piece is tried before the previous one; the modulo
      // makes 23 and 0 neighbours.
      for (const int other : {(p + 1) % kTrackPieces, (p + kTrackPieces - 1) % kTrackPieces}) {
        hitEdges = &edges[static_cast<std::size_t>(other)];
        n = Crossings(*hitEdges, a, b, c);
        if (n > 0) break;
      }
      if (n == 0) return 0;
    }
    chosen = Nearest(c, n, b);
  }
  const int first = c[chosen].index;
  // The points a and b are overwritten only now, after the crossing tests and Nearest have used
  // them as the move. When 0 is returned they are unchanged.
  a = hitEdges->points[first];
  b = hitEdges->points[first + 1];
  out = c[chosen].at;
  return result;
}

bool PieceInWindow(int p, int v) {
  for (int k = 0; k <= 6; ++k) {
    // Wraps round the loop: for p 22 the window is 19..23, 0 and 1.
    int w = p + k - 3;
    if (w < 0) w += kTrackPieces;
    if (w >= kTrackPieces) w -= kTrackPieces;
    if (w == v) return true;
  }
  return false;
}

void TravelDirection(int turns, float* dx, float* dz) {
  static constexpr float kDir[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  // The extra + 4 brings negative turns into 0..3, so -1 becomes 3. For a curved piece this is the
  // direction at its entry.
  const int q = ((turns % 4) + 4) % 4;
  *dx = kDir[q][0];
  *dz = kDir[q][1];
}
