// The race course: one closed loop of 24 pieces on a 128-unit grid, each an
// instance of one of ten meshes. Besides its mesh every piece has a flat
// model used by all movement: a bounding rectangle that says which piece a
// point is on, two edge sets (the walls that stop racers and thrown weapons,
// and a wider outer set that keeps the chase camera in), and a height
// function for its slope. World x and z span the ground, y is up.
#pragma once

#include <array>

constexpr int kTrackPieces = 24;
constexpr int kNoPiece = 24;  // a point on no piece
constexpr int kPieceTypes = 10;
constexpr int kMaxEdgePoints = 10;

struct CTrackPoint {
  float x = 0, z = 0;
};

struct CTrackRect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

struct CTrackEdge {
  int count = 0;
  CTrackPoint points[kMaxEdgePoints];
};

struct TrackRow {
  float x, y, z;
  int type;
  int turns;
};

extern const TrackRow kTrackLayout[kTrackPieces];
// The mesh file of each piece type ("sl.x" ...).
extern const char* const kTrackMeshFiles[kPieceTypes];

using TrackEdges = std::array<CTrackEdge, kTrackPieces>;

struct RollerDerbyTrack {
  std::array<CTrackRect, kTrackPieces> rects{};
  TrackEdges walls{};
  TrackEdges outer{};
};

// Rectangles and both edge sets of every row, from the shape templates.
void BuildTrackGeometry(RollerDerbyTrack& track);
// The first row whose rectangle holds the point (lower bounds in, upper out), else kNoPiece.
int TrackPieceAt(const RollerDerbyTrack& track, float x, float z);
// The surface height of a piece at a point; 0 for a piece outside 0..23.
float TrackHeight(int piece, CTrackPoint point);
// Tests the move a to b against one edge set. 0: no crossing. Otherwise -1
// (a wall of a's piece) or 1 (of b's piece, or of the piece after or before
// a's when b is on none); a and b become the wall segment (along the
// direction of travel) and out its crossing with the move.
int TrackWallHit(const RollerDerbyTrack& track, const TrackEdges& edges, CTrackPoint& a, CTrackPoint& b,
                 CTrackPoint& out);
// Whether an object on piece p is shown to a viewer on piece v: p within
// three pieces of v, round the loop.
bool PieceInWindow(int p, int v);
// The direction of travel of a piece placed with q quarter turns.
void TravelDirection(int turns, float* dx, float* dz);
