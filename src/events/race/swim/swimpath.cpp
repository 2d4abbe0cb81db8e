/*
 * Finds the computer swimmers' way through the course and leaves it in the map as tile codes.
 * AddRouteCell turns a run of plain water into a rectangle in world units, 100 to a tile;
 * CPathFinder links rectangles that share part of an edge and searches chains of them; WriteRoute
 * runs that search and stamps the winning chain into the map. The cells themselves carry the
 * search's working state (neighbour iterator, crossing, cost), so two searches must not share them
 * at the same time.
 */
#include "events/race/swim/swimpath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "events/race/swim/swimcourse.h"

CPathCell::CPathCell(int topY, int topLeftX, int topRightX, int bottomY, int bottomLeftX, int bottomRightX)
    : m_topY(topY),
      m_topLeftX(topLeftX),
      m_topRightX(topRightX),
      m_bottomY(bottomY),
      m_bottomLeftX(bottomLeftX),
      m_bottomRightX(bottomRightX) {}

void CPathCell::GetGridEdge(int* row, int* firstColumn, int* endColumn) const {
  *row = m_topY / 100;
  *firstColumn = m_topLeftX / 100;
  *endColumn = m_topRightX / 100;
}

CPathCell* CPathCell::NextNeighbour(int restart) {
  if (restart) m_neighbourIterator = 0;
  if (m_neighbourIterator >= m_neighbours.size()) return nullptr;
  return m_neighbours[m_neighbourIterator++];
}

bool CPathCell::Contains(RoutePoint p) const {
  const long long x = p.x, y = p.y, t = m_topY, b = m_bottomY;
  const long long a = m_topLeftX, bb = m_topRightX, c = m_bottomLeftX, d = m_bottomRightX;
  if (y < t || y > b || x < std::min(a, c) || x > std::max(bb, d)) return false;
  if (x >= std::max(a, c) && x <= std::min(bb, d)) return true;
  // For slanted sides: each expression is the side's line equation multiplied by the height b - t,
  // which avoids a division. With an upright left side (a == c) the first shrinks to (x - a) * (b
  // - t) >= 0.
  return (a - c) * y + c * t + x * (b - t) - a * b >= 0 && (bb - d) * y + t * d + x * (b - t) - bb * b <= 0;
}

int RouteDistance(RoutePoint a, RoutePoint b) {
  const long long dx = std::llabs(static_cast<long long>(a.x) - b.x);
  const long long dy = std::llabs(static_cast<long long>(a.y) - b.y);
  const long long d = std::max(dx, dy) + std::min(dx, dy) / 2;
  // Differences of 300 and 400 give d = 400 + 150 = 550, then (550 + 250000 / 550) / 2 = 502
  // against a true 500. Equal points leave here, as the next step divides by d.
  if (d == 0) return 0;
  const long long cost = (d + (dx * dx + dy * dy) / d) / 2;
  return static_cast<int>(std::min<long long>(cost, INT_MAX));
}

void CPathCell::SetCostTo(RoutePoint p) { m_cost = RouteDistance(m_crossing, p); }

// Clamps p.x into the stretch both edges share: for 300..500, 100 becomes 300, 400 stays and 900
// becomes 500. The cells must be linked, since what doesn't touch at the top is taken to touch at
// the bottom.
void CPathCell::SetCrossingToward(RoutePoint p, const CPathCell& n) {
  int low = 0, high = 0;
  if (m_topY == n.m_bottomY) {
    m_crossing.y = m_topY;
    low = std::max(m_topLeftX, n.m_bottomLeftX);
    high = std::min(n.m_bottomRightX, m_topRightX);
  } else {
    m_crossing.y = m_bottomY;
    low = std::max(m_bottomLeftX, n.m_topLeftX);
    high = std::min(m_bottomRightX, n.m_topRightX);
  }
  m_crossing.x = p.x < low ? low : std::min(high, p.x);
}

void CPathCell::LinkIfAdjacent(CPathCell& b) {
  // The strict comparisons leave out cells that meet at a corner, such as 200..500 above 500..800,
  // where the shared stretch would have no width.
  const bool above = m_topY == b.m_bottomY && m_topLeftX < b.m_bottomRightX && b.m_bottomLeftX < m_topRightX;
  const bool below = b.m_topY == m_bottomY && m_bottomLeftX < b.m_topRightX && b.m_topLeftX < m_bottomRightX;
  if (above || below) {
    m_neighbours.push_back(&b);
    b.m_neighbours.push_back(this);
  }
}

CPathFinder::CPathFinder(const std::vector<CPathCell*>& cells) : m_cells(cells) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = i + 1; j < cells.size(); ++j) cells[i]->LinkIfAdjacent(*cells[j]);
}

bool CPathFinder::OnStack(const CPathCell* cell) const {
  return std::find(m_stack.begin(), m_stack.end(), cell) != m_stack.end();
}

CPathCell* CPathFinder::NextCandidate(CPathCell* cell, int restart) {
  CPathCell* n = cell->NextNeighbour(restart);
  while (n && OnStack(n)) n = cell->NextNeighbour(0);
  return n;
}

// Leaves the current cell's crossing and cost set for the neighbour it returns; FindPath adds that
// cost right afterwards. An equal cost is turned down too.
CPathCell* CPathFinder::FirstAffordable(CPathCell* candidate) {
  while (candidate) {
    m_current->SetCrossingToward(m_entry, *candidate);
    m_current->SetCostTo(m_entry);
    if (m_accumulated + m_current->m_cost < m_bestCost) return candidate;
    candidate = NextCandidate(m_current, 0);
  }
  return nullptr;
}

int CPathFinder::FindPath(RoutePoint from, RoutePoint to) {
  m_bestCost = INT_MAX;
  m_start = from;
  m_goal = to;
  m_startCell = m_goalCell = nullptr;
  for (CPathCell* c : m_cells) {
    if (!m_startCell && c->Contains(from)) m_startCell = c;
    if (!m_goalCell && c->Contains(to)) m_goalCell = c;
  }
  m_path.clear();
  m_pathIterator = 0;
  m_stack.clear();
  m_accumulated = 0;
  if (m_startCell && m_goalCell && m_startCell == m_goalCell) {
    m_startCell->SetCrossing(m_goal);
    m_startCell->SetCostTo(m_start);
    m_path.push_back(m_startCell);
  } else if (m_startCell && m_goalCell) {
    m_stack.push_back(m_startCell);
    int restart = 1;
    // The stack holds the cells whose exit is chosen, and m_accumulated is the sum of their costs.
    // A popped cell takes its cost back out, gets its entry point from the cell now on top and
    // goes on with its next neighbour, which is why restart is 0 after the first round.
    while (!m_stack.empty()) {
      m_current = m_stack.back();
      m_stack.pop_back();
      if (m_stack.empty()) {
        m_entry = m_start;
        m_accumulated = 0;
      } else {
        m_entry = m_stack.back()->m_crossing;
        m_accumulated -= m_current->m_cost;
      }
      CPathCell* candidate = FirstAffordable(NextCandidate(m_current, restart));
      while (candidate) {
        m_accumulated += m_current->m_cost;
        m_stack.push_back(m_current);
        if (candidate == m_goalCell) {
          m_goalCell->SetCrossing(m_goal);
          m_goalCell->SetCostTo(m_entry);
          const long long total = m_accumulated + m_goalCell->m_cost;
          if (total < m_bestCost) {
            m_bestCost = static_cast<int>(total);
            m_path = m_stack;
            m_path.push_back(m_goalCell);
          }
          break;
        }
        m_entry = m_current->m_crossing;
        m_current = candidate;
        candidate = FirstAffordable(NextCandidate(m_current, 1));
      }
      restart = 0;
    }
  }
  if (m_path.empty()) return 0;
  // Later branches of the search may have overwritten crossings of cells in the best chain, so
  // they are worked out again from the start along the stored path.
  RoutePoint p = m_start;
  for (std::size_t i = 0; i + 1 < m_path.size(); ++i) {
    m_path[i]->SetCrossingToward(p, *m_path[i + 1]);
    p = m_path[i]->m_crossing;
  }
  m_path.back()->SetCrossing(m_goal);
  return 1;
}

CPathCell* CPathFinder::NextPathCell(int restart) {
  if (restart) m_pathIterator = 0;
  if (m_pathIterator >= m_path.size()) return nullptr;
  return m_path[m_pathIterator++];
}

int AddRouteCell(const CSwimCourseMap& map, int row, int column, std::vector<std::unique_ptr<CPathCell>>& cells) {
  // For a run in columns 3..6 end stops at 7, the cell spans x 300..700 and 8 is returned: column
  // 7 has just failed the test and is stepped over.
  int end = column;
  while (end < map.Width() && map.IsPlainWater(row, end)) ++end;
  cells.push_back(
      std::make_unique<CPathCell>(row * 100, column * 100, end * 100, row * 100 + 100, column * 100, end * 100));
  return end + 1;
}

int WriteRoute(CSwimCourseMap& map, std::vector<std::unique_ptr<CPathCell>>& cells, int startRow, int goalRow) {
  std::vector<CPathCell*> list;
  list.reserve(cells.size());
  for (const auto& c : cells) list.push_back(c.get());
  int found = 0;
  {
    CPathFinder finder(list);
    found = finder.FindPath(RoutePoint{0, startRow * 100 + 50}, RoutePoint{gCourseSize * 100 - 1, goalRow * 100 + 50});
    for (CPathCell* cell = finder.NextPathCell(1); found && cell; cell = finder.NextPathCell(0)) {
      int row = 0, first = 0, end = 0;
      cell->GetGridEdge(&row, &first, &end);
      for (int c = first; c < end; ++c) map.Set(row, c, kTileRoute);
      // A crossing at the right end of a run falls into the next column: for columns 3..6, x = 700
      // gives 7. Where that is no water, the column moves one tile aside, left first.
      int column = cell->m_crossing.x / 100;
      if (!map.IsWater(row, column)) {
        if (map.IsWater(row, column - 1))
          --column;
        else if (map.IsWater(row, column + 1))
          ++column;
      }
      // Crossings between cells lie on the row's top edge (up) or bottom edge (down). The goal
      // point at mid-height counts as up, which the last loop turns back in the final column.
      const std::uint8_t code = cell->m_crossing.y <= row * 100 + 50 ? kTileRouteUp : kTileRouteDown;
      const int beyond = code == kTileRouteUp ? row - 1 : row + 1;
      if (!map.IsWater(beyond, column)) {
        if (map.IsWater(row, column - 1))
          --column;
        else if (map.IsWater(row, column + 1))
          ++column;
      }
      map.Set(row, column, code);
    }
  }
  cells.clear();
  // Column 0 decides which of the two start rows goes back to plain water, from column 1 to the
  // first tile that is no water.
  const int r = map.At(startRow, 0) == kTileRoute ? startRow + 1 : startRow;
  for (int c = 1; c < map.Width() && map.IsWater(r, c); ++c) map.Set(r, c, kTilePlainWater);
  const int last = gCourseSize - 1;
  for (const int g : {goalRow, goalRow + 1}) {
    const std::uint8_t v = map.At(g, last);
    if (v == kTileRouteUp || v == kTileRouteDown) map.Set(g, last, kTileRoute);
  }
  return found;
}
