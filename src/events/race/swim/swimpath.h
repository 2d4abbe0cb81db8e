// The route of the computer swimmers, found once while the event is built:
// the water of the course is cut into route cells (runs of plain water in a
// row), a depth-first search over chains of cells that visit no cell twice,
// pruned by the cheapest chain found so far, picks the cheapest chain from
// the start to the finish, and the chain is written into the course map as
// route codes (253 along a visited run, 252 / 254 where the route leaves the
// row upwards / downwards).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSwimCourseMap;

struct RoutePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(RoutePoint, RoutePoint) = default;
};

// A trapezoid between two horizontal edges (the course's cells are all
// rectangles), its neighbours and the leg of a route through it.
class CPathCell {
 public:
  CPathCell(int topY, int topLeftX, int topRightX, int bottomY, int bottomLeftX, int bottomRightX);
  virtual ~CPathCell() = default;

  // The row and the column span [first, end) of a course cell.
  void GetGridEdge(int* row, int* firstColumn, int* endColumn) const;
  // The neighbour at the iterator, then the iterator moves on; null after
  // the last. restart sends the iterator back to the first.
  CPathCell* NextNeighbour(int restart);
  // Borders count as inside.
  bool Contains(RoutePoint p) const;
  void SetCostTo(RoutePoint p);
  void SetCrossing(RoutePoint p) { m_crossing = p; }
  // The point of the edge shared with the neighbour nearest to p in x.
  void SetCrossingToward(RoutePoint p, const CPathCell& neighbour);
  // Links both ways when the cells share part of an edge.
  void LinkIfAdjacent(CPathCell& other);

  int m_topY, m_topLeftX, m_topRightX;
  int m_bottomY, m_bottomLeftX, m_bottomRightX;
  std::vector<CPathCell*> m_neighbours;  // not owned
  std::size_t m_neighbourIterator = 0;
  RoutePoint m_crossing;
  int m_cost = 0;
};

// The length estimate between two points: the larger difference plus half
// the smaller, sharpened by one Newton step of the square root.
int RouteDistance(RoutePoint a, RoutePoint b);

class CPathFinder {
 public:
  // Links every pair of the cells that touch.
  explicit CPathFinder(const std::vector<CPathCell*>& cells);

  // 1 when a route joins the cells holding from and to (the path holds it,
  // every crossing lies on it), else 0.
  int FindPath(RoutePoint from, RoutePoint to);
  CPathCell* NextPathCell(int restart);
  const std::vector<CPathCell*>& Path() const { return m_path; }
  int BestCost() const { return m_bestCost; }

 private:
  bool OnStack(const CPathCell* cell) const;
  CPathCell* NextCandidate(CPathCell* cell, int restart);
  // From the candidate on, the first neighbour whose leg keeps the route
  // below the best cost (the current cell's crossing and cost set for it).
  CPathCell* FirstAffordable(CPathCell* candidate);

  const std::vector<CPathCell*>& m_cells;
  RoutePoint m_start, m_goal;
  CPathCell* m_startCell = nullptr;
  CPathCell* m_goalCell = nullptr;
  CPathCell* m_current = nullptr;
  RoutePoint m_entry;
  std::vector<CPathCell*> m_path;
  int m_bestCost = 0;
  std::size_t m_pathIterator = 0;
  std::vector<CPathCell*> m_stack;
  long long m_accumulated = 0;
};

// The route cells of one row's set-up: the run of plain water from column
// on, as a cell appended to cells; the column after the run's end (where
// the set-up pass goes on).
int AddRouteCell(const CSwimCourseMap& map, int row, int column, std::vector<std::unique_ptr<CPathCell>>& cells);

// Searches the route from (0, start row * 100 + 50) to the last x of the
// goal row and writes it into the map with the start and goal clean-ups;
// the cells are consumed. 1 when a route was written.
int WriteRoute(CSwimCourseMap& map, std::vector<std::unique_ptr<CPathCell>>& cells, int startRow, int goalRow);
