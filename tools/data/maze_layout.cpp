/*
 * Builds the three maze layouts from fixed seeds and turns each into a level file and a route
 * graph file. Make runs a fresh Builder per seed until one succeeds. Build thins a lattice of
 * points, joins it into a maze, opens the rooms and monster pockets, picks the four gates and the
 * special points, and lets Finish number the nodes and derive walls and floors from the open
 * cells. The steps share the kept points, the edges and the open-cell map, and each relies on what
 * the earlier ones left there, so their order matters. MazeLayout keeps the finished layouts, and
 * the encoders only read them.
 */
#include "data/maze_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>

#include "data/generator.h"
#include "data/pack.h"
#include "events/maze/mazezones.h"

namespace datagen::mazelayout {
namespace {

// The lattice must hold at least kNodeCounts - 4 points, as the surplus is what gets dropped.
// Layout 0 has 12 * 12 = 144 points for 139 - 4 = 135 nodes, so 9 go; layouts 1 and 2 lose 11 and
// 13.
constexpr int kLatticeColumns[3] = {12, 15, 13};
constexpr int kLatticeRows[3] = {12, 14, 12};
constexpr int kFirst = 1, kLast = 126;    // the cells inside the outer wall
constexpr int kGateDepth = 4;             // cells from a lattice node up to its goal node
constexpr double kMonsterClearance = 64;  // world units between a route and a monster

// A cell is 32 world units wide, so Centre(4) is 144 and CellOf(144) is 4 again.
int CellOf(int world) { return world >> 5; }
int Centre(int cell) { return cell * 32 + 16; }

class Builder {
 public:
  // Spreads the lattice evenly over cells 4 to 124, so its three-cell corridors reach from 3 to
  // 125. With 12 columns the step is 120 / 11, which rounds to columns 4, 15, 26 and so on.
  Builder(int layout, std::uint32_t seed) : m_layout(layout), m_rng(seed) {
    m_mx = kLatticeColumns[layout];
    m_my = kLatticeRows[layout];
    for (int i = 0; i < m_mx; ++i) m_col.push_back(4 + static_cast<int>(std::lround(i * 120.0 / (m_mx - 1))));
    for (int j = 0; j < m_my; ++j) m_row.push_back(4 + static_cast<int>(std::lround(j * 120.0 / (m_my - 1))));
  }

  // Call it once per Builder: the zone and monster lists are appended to and not cleared here. A
  // false return means this seed gave no usable lattice or gates.
  bool Build(Layout& out) {
    out = Layout{};
    out.layout = m_layout;
    m_open.fill(0);
    const int latticeNodes = kNodeCounts[m_layout] - 4;
    if (!ChooseLattice(m_mx * m_my - latticeNodes)) return false;
    MakeMaze();
    for (const auto& [a, b] : m_edges) CarveBetween(a, b);
    for (int i = 0; i < m_mx * m_my; ++i)
      if (m_kept[static_cast<std::size_t>(i)])
        CarveRect(m_col[static_cast<std::size_t>(i % m_mx)] - 1, m_row[static_cast<std::size_t>(i / m_mx)] - 1,
                  m_col[static_cast<std::size_t>(i % m_mx)] + 1, m_row[static_cast<std::size_t>(i / m_mx)] + 1);
    // Rooms and pockets come before the gates, because a gate needs rock that is still solid once
    // everything else has been carved.
    CarveZonesAndMonsters();
    if (!ChooseGates()) return false;
    ChoosePoints();
    Finish(out);
    return true;
  }

 private:
  int Index(int i, int j) const { return j * m_mx + i; }
  int NodeCellX(int n) const { return m_col[static_cast<std::size_t>(n % m_mx)]; }
  int NodeCellY(int n) const { return m_row[static_cast<std::size_t>(n / m_mx)]; }
  // Plain modulo on mt19937, whose sequence the standard fixes, gives the same draws with any
  // standard library; the standard's distributions carry no such promise. An empty range yields 0
  // without using up a draw.
  std::uint32_t Next(std::uint32_t n) { return n ? m_rng() % n : 0; }

  // Takes its corners in any order and clips to cells 1 to 126, which keeps the outermost ring of
  // the map closed.
  void CarveRect(int c0, int r0, int c1, int r1) {
    for (int r = std::max(std::min(r0, r1), kFirst); r <= std::min(std::max(r0, r1), kLast); ++r)
      for (int c = std::max(std::min(c0, c1), kFirst); c <= std::min(std::max(c0, c1), kLast); ++c)
        m_open[static_cast<std::size_t>(r * kCells + c)] = 1;
  }
  // Point a has to be the left or upper one, as it is in m_edges; the other way round the margins
  // would shorten the corridor instead of widening it. Columns 4 and 15 on row 4 open columns 3 to
  // 16 of rows 3 to 5.
  void CarveBetween(int a, int b) { CarveRect(NodeCellX(a) - 1, NodeCellY(a) - 1, NodeCellX(b) + 1, NodeCellY(b) + 1); }
  // Three cells wide: along the row first, then along the column.
  void CarveL(int c0, int r0, int c1, int r1) {
    // With the target to the left, this box stops one cell short of the start, and the next may
    // likewise stop short of a target above. Both ends must therefore be open already, as they are
    // for a room or pocket and a kept lattice point.
    CarveRect(c0 - 1, r0 - 1, c1 + 1, r0 + 1);
    CarveRect(c1 - 1, r0 - 1, c1 + 1, r1 + 1);
  }
  // Cells outside the map count as closed, so callers need no bounds check.
  bool Open(int c, int r) const {
    return c >= 0 && c < kCells && r >= 0 && r < kCells && m_open[static_cast<std::size_t>(r * kCells + c)];
  }

  // Flood fill from the first kept point, comparing the points reached with the points kept. Steps
  // too close to a monster don't count, so success means that the corridors MakeMaze may use can
  // join everything. An empty lattice fails.
  bool Connected(const std::vector<std::uint8_t>& kept) const {
    std::vector<int> stack;
    std::vector<std::uint8_t> seen(kept.size(), 0);
    int total = 0, first = -1;
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (kept[i]) {
        ++total;
        if (first < 0) first = static_cast<int>(i);
      }
    if (first < 0) return false;
    stack.push_back(first);
    seen[static_cast<std::size_t>(first)] = 1;
    int reached = 0;
    while (!stack.empty()) {
      const int n = stack.back();
      stack.pop_back();
      ++reached;
      const int i = n % m_mx, j = n / m_mx;
      const int next[4][2] = {{i, j - 1}, {i + 1, j}, {i, j + 1}, {i - 1, j}};
      for (const auto& q : next) {
        if (q[0] < 0 || q[0] >= m_mx || q[1] < 0 || q[1] >= m_my) continue;
        const int m = Index(q[0], q[1]);
        if (kept[static_cast<std::size_t>(m)] && !seen[static_cast<std::size_t>(m)] && Allowed(n, m)) {
          // Marked when pushed, not when popped, so that no point is counted twice in reached.
          seen[static_cast<std::size_t>(m)] = 1;
          stack.push_back(m);
        }
      }
    }
    return reached == total;
  }

  // World position of a lattice point's node.
  double NodeX(int n) const { return Centre(NodeCellX(n)); }
  double NodeY(int n) const { return Centre(NodeCellY(n)); }

  // A monster within reach of the stretch from a to b (or of point a when
  // b is a): awake monsters block whoever walks there, so no route passes
  // them; they stand in pockets beside the corridors.
  bool MonsterNear(int a, int b) const {
    const MazeLayoutZones& zones = MazeZonesOfLayout(m_layout);
    const double ax = NodeX(a), ay = NodeY(a), bx = NodeX(b), by = NodeY(b);
    for (int z = 0; z < zones.count; ++z)
      for (int m = 0; m < zones.zones[z].count; ++m) {
        const double px = zones.zones[z].monsters[m].x, py = zones.zones[z].monsters[m].y;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // Projects the monster onto the stretch and clamps to its ends; a zero length means a
        // single point. From (144, 144) to (496, 144), a monster at (300, 200) has its nearest
        // point at (300, 144), 56 units off, and blocks the stretch; at exactly 64 it would not.
        const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        const double qx = ax + t * dx - px, qy = ay + t * dy - py;
        if (qx * qx + qy * qy < kMonsterClearance * kMonsterClearance) return true;
      }
    return false;
  }
  bool Allowed(int a, int b) const { return !MonsterNear(a, b); }

  // Removes exactly drops points. Those near a monster must go, and random ones make up the rest;
  // a draw that splits the lattice is thrown away and begun again, up to 200 times.
  bool ChooseLattice(int drops) {
    std::vector<int> blocked;
    for (int n = 0; n < m_mx * m_my; ++n)
      if (MonsterNear(n, n)) blocked.push_back(n);
    if (static_cast<int>(blocked.size()) > drops) return false;
    for (int attempt = 0; attempt < 200; ++attempt) {
      m_kept.assign(static_cast<std::size_t>(m_mx * m_my), 1);
      for (const int n : blocked) m_kept[static_cast<std::size_t>(n)] = 0;
      for (int d = static_cast<int>(blocked.size()); d < drops;) {
        // Random drops stay off the border: with 12 columns, i runs from 1 to 10. The outer points
        // remain for the start places.
        const int i = 1 + static_cast<int>(Next(static_cast<std::uint32_t>(m_mx - 2)));
        const int j = 1 + static_cast<int>(Next(static_cast<std::uint32_t>(m_my - 2)));
        // A point already gone is drawn again without counting, since the node total has to come
        // out exact.
        if (!m_kept[static_cast<std::size_t>(Index(i, j))]) continue;
        m_kept[static_cast<std::size_t>(Index(i, j))] = 0;
        ++d;
      }
      if (Connected(m_kept)) return true;
    }
    return false;
  }

  // A random spanning tree of the kept lattice, and a few loops.
  void MakeMaze() {
    std::vector<std::pair<int, int>> all;
    for (int j = 0; j < m_my; ++j)
      for (int i = 0; i < m_mx; ++i) {
        // Looking only right and down lists each neighbouring pair once, with the left or upper
        // point first, as CarveBetween needs.
        const int n = Index(i, j);
        if (!m_kept[static_cast<std::size_t>(n)]) continue;
        if (i + 1 < m_mx && m_kept[static_cast<std::size_t>(Index(i + 1, j))] && Allowed(n, Index(i + 1, j)))
          all.emplace_back(n, Index(i + 1, j));
        if (j + 1 < m_my && m_kept[static_cast<std::size_t>(Index(i, j + 1))] && Allowed(n, Index(i, j + 1)))
          all.emplace_back(n, Index(i, j + 1));
      }
    // Fisher-Yates shuffle; the order in which the pairs are tried is what shapes the tree.
    for (std::size_t k = all.size(); k > 1; --k) std::swap(all[k - 1], all[Next(static_cast<std::uint32_t>(k))]);
    std::vector<int> parent(static_cast<std::size_t>(m_mx * m_my));
    std::iota(parent.begin(), parent.end(), 0);
    // Union-find root lookup that shortens the path as it climbs.
    const auto find = [&](int x) {
      while (parent[static_cast<std::size_t>(x)] != x)
        x = parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
      return x;
    };
    m_edges.clear();
    for (const auto& e : all) {
      const int a = find(e.first), b = find(e.second);
      // Different roots mean the corridor joins two separate parts, so it is taken. Otherwise it
      // would close a loop, and about 12 in 100 of those are let in. As ChooseLattice checked the
      // same neighbours for connection, the tree reaches every kept point.
      if (a != b) {
        parent[static_cast<std::size_t>(a)] = b;
        m_edges.push_back(e);
      } else if (Next(100) < 12) {
        m_edges.push_back(e);
      }
    }
  }

  bool Linked(int a, int b) const {
    for (const auto& e : m_edges)
      if ((e.first == a && e.second == b) || (e.first == b && e.second == a)) return true;
    return false;
  }

  // Distance is counted in cells along both axes, and a tie goes to the lower index. The callers
  // use the result unchecked, which holds because a successful ChooseLattice leaves at least one
  // point.
  int NearestKept(int c, int r) const {
    int best = -1, bestD = 1 << 30;
    for (int n = 0; n < m_mx * m_my; ++n) {
      if (!m_kept[static_cast<std::size_t>(n)]) continue;
      const int d = std::abs(NodeCellX(n) - c) + std::abs(NodeCellY(n) - r);
      if (d < bestD) {
        bestD = d;
        best = n;
      }
    }
    return best;
  }

  // The passages opened here are floor only: they add nothing to m_edges, so the route graph
  // doesn't lead through them.
  void CarveZonesAndMonsters() {
    const MazeLayoutZones& zones = MazeZonesOfLayout(m_layout);
    for (int z = 0; z < zones.count; ++z) {
      const MazeZoneDefinition& d = zones.zones[z];
      // The upper bounds are exclusive. A zone from 320 to 384 covers cells 10 and 11; without the
      // - 1 it would take in cell 12 as well.
      const int c0 = CellOf(d.xMin), c1 = CellOf(d.xMax - 1), r0 = CellOf(d.yMin), r1 = CellOf(d.yMax - 1);
      CarveRect(c0, r0, c1, r1);
      m_zoneCells.push_back({c0, r0, c1, r1});
      const int cc = (c0 + c1) / 2, cr = (r0 + r1) / 2;
      const int n = NearestKept(cc, cr);
      CarveL(cc, cr, NodeCellX(n), NodeCellY(n));
      for (int m = 0; m < d.count; ++m) {
        const MazeMonsterPlace& p = d.monsters[m];
        const int mc = CellOf(p.x), mr = CellOf(p.y);
        CarveRect(mc - 1, mr - 1, mc + 1, mr + 1);
        const int k = NearestKept(mc, mr);
        CarveL(mc, mr, NodeCellX(k), NodeCellY(k));
        m_monsterCells.push_back({mc, mr});
      }
    }
  }

  // Every cell of the box is solid (and inside the map).
  bool Solid(int c0, int r0, int c1, int r1) const {
    if (c0 < kFirst || r0 < kFirst || c1 > kLast || r1 > kLast) return false;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (Open(c, r)) return false;
    return true;
  }

  // Picks one lattice point in each quarter of the maze and opens a dead end above it. Fails if a
  // quarter has no candidate, and Make then tries the next seed.
  bool ChooseGates() {
    std::vector<int> candidates[4];
    for (int n = 0; n < m_mx * m_my; ++n) {
      if (!m_kept[static_cast<std::size_t>(n)]) continue;
      const int i = n % m_mx, j = n / m_mx;
      // The top row has no room above it, and a point already joined upwards has its up link
      // taken, which the goal node will need.
      if (j == 0 || (m_kept[static_cast<std::size_t>(Index(i, j - 1))] && Linked(n, Index(i, j - 1)))) continue;
      const int c = NodeCellX(n), yl = NodeCellY(n), gr = yl - kGateDepth;
      // The box is wider than the dead end, leaving one solid cell on each side and two above. For
      // a point on row 15, rows 9 to 13 must be solid and rows 11 to 13 are opened, meeting the
      // point's own square at row 14.
      if (!Solid(c - 2, gr - 2, c + 2, yl - 2)) continue;
      // Quarters are numbered upper left, upper right, lower left, lower right, and this order
      // becomes the goal numbers.
      candidates[(i * 2 >= m_mx ? 1 : 0) + (j * 2 >= m_my ? 2 : 0)].push_back(n);
    }
    m_gates.clear();
    for (auto& q : candidates) {
      if (q.empty()) return false;
      m_gates.push_back(q[Next(static_cast<std::uint32_t>(q.size()))]);
    }
    for (const int n : m_gates)
      CarveRect(NodeCellX(n) - 1, NodeCellY(n) - kGateDepth, NodeCellX(n) + 1, NodeCellY(n) - 2);
    return true;
  }

  // Keeps start and key places off gate points, two cells clear of zones and more than three cells
  // from monsters. It reads lists that CarveZonesAndMonsters and ChooseGates must have filled.
  bool NearHazard(int n) const {
    const int c = NodeCellX(n), r = NodeCellY(n);
    for (const auto& z : m_zoneCells)
      if (c >= z[0] - 2 && c <= z[2] + 2 && r >= z[1] - 2 && r <= z[3] + 2) return true;
    for (const auto& m : m_monsterCells)
      if (std::abs(m[0] - c) <= 3 && std::abs(m[1] - r) <= 3) return true;
    for (const int g : m_gates)
      if (g == n) return true;
    return false;
  }

  // Eight nodes spread round the centre, from those the filter keeps.
  std::vector<int> Spread(bool (Builder::*keep)(int) const) const {
    std::vector<std::pair<double, int>> byAngle;
    for (int n = 0; n < m_mx * m_my; ++n)
      if (m_kept[static_cast<std::size_t>(n)] && (this->*keep)(n) && !NearHazard(n))
        byAngle.emplace_back(std::atan2(NodeCellY(n) - 64.0, NodeCellX(n) - 64.0), n);
    std::sort(byAngle.begin(), byAngle.end());
    std::vector<int> out;
    // Below eight, the picks would repeat a point, so the result stays empty and ChoosePoints
    // reports it.
    if (byAngle.size() < 8) return out;
    // Picks at equal steps of rank, not of angle: from 20 points it takes numbers 0, 2, 5, 7, 10,
    // 12, 15 and 17.
    for (int k = 0; k < 8; ++k) out.push_back(byAngle[static_cast<std::size_t>(k) * byAngle.size() / 8].second);
    return out;
  }
  bool OnBorder(int n) const {
    const int i = n % m_mx, j = n / m_mx;
    return i == 0 || j == 0 || i == m_mx - 1 || j == m_my - 1;
  }
  // Leaves out the three outer rings, so a key place can't coincide with a start place on the
  // border. With 12 columns, i runs from 3 to 8.
  bool Inner(int n) const {
    const int i = n % m_mx, j = n / m_mx;
    return i >= 3 && j >= 3 && i <= m_mx - 4 && j <= m_my - 4;
  }

  void ChoosePoints() {
    m_starts = Spread(&Builder::OnBorder);
    m_keys = Spread(&Builder::Inner);
    // Unlike a failed gate choice, this exception leaves Make at once and no further seed is
    // tried.
    if (m_starts.size() < 8 || m_keys.size() < 8)
      throw std::runtime_error("maze layout without room for its special points");
  }

  // Turns the carved maze into the finished layout: graph nodes first, then special points, then
  // walls and floor.
  void Finish(Layout& out) {
    struct Raw {
      Point cell;
      std::vector<int> linked;  // raw ids
    };
    // Raw ids: lattice index, or lattice size + gate number for goal nodes.
    std::map<int, Raw> raw;
    const int goalBase = m_mx * m_my;
    for (int n = 0; n < m_mx * m_my; ++n)
      if (m_kept[static_cast<std::size_t>(n)]) raw[n] = Raw{{NodeCellX(n), NodeCellY(n)}, {}};
    for (std::size_t g = 0; g < m_gates.size(); ++g)
      raw[goalBase + static_cast<int>(g)] = Raw{{NodeCellX(m_gates[g]), NodeCellY(m_gates[g]) - kGateDepth}, {}};
    const auto link = [&](int a, int b) {
      raw[a].linked.push_back(b);
      raw[b].linked.push_back(a);
    };
    for (const auto& e : m_edges) link(e.first, e.second);
    for (std::size_t g = 0; g < m_gates.size(); ++g) link(m_gates[g], goalBase + static_cast<int>(g));

    std::vector<int> order;
    for (const auto& [id, r] : raw) order.push_back(id);
    // Goal nodes are sorted in among the lattice points, so final numbers differ from raw ids and
    // links have to be translated through number.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      const Point pa = raw[a].cell, pb = raw[b].cell;
      return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    if (static_cast<int>(order.size()) != kNodeCounts[m_layout])
      throw std::runtime_error("maze layout with the wrong node count");
    std::map<int, int> number;
    for (std::size_t k = 0; k < order.size(); ++k) number[order[k]] = static_cast<int>(k);
    for (const int id : order) {
      const Raw& r = raw[id];
      Node node;
      node.position = {Centre(r.cell.x), Centre(r.cell.y)};
      // Links in the order up, right, down, left.
      for (const int other : r.linked) {
        const Point q = raw[other].cell;
        // Linked nodes share a row or a column, so one comparison settles the direction. A goal
        // takes slot 0 of its gate point, which ChooseGates made sure was free; unused slots keep
        // -1.
        const int slot = q.y < r.cell.y ? 0 : q.x > r.cell.x ? 1 : q.y > r.cell.y ? 2 : 3;
        node.links[static_cast<std::size_t>(slot)] = number[other];
      }
      out.nodes.push_back(node);
    }

    for (std::size_t g = 0; g < 4; ++g) {
      const int c = NodeCellX(m_gates[g]), gr = NodeCellY(m_gates[g]) - kGateDepth;
      // Eight units below the top edge of the dead end's last row, close to its closing wall, not
      // at the cell's centre: row 11 gives 360, while the goal node lies at 368.
      out.special[g] = {Centre(c), gr * 32 + 8};
    }
    // Goals fill entries 0 to 3, starts 4 to 11 and keys 12 to 19; the remaining 16 stay at (0,
    // 0).
    for (std::size_t k = 0; k < 8; ++k) {
      out.special[4 + k] = {Centre(NodeCellX(m_starts[k])), Centre(NodeCellY(m_starts[k]))};
      out.special[12 + k] = {Centre(NodeCellX(m_keys[k])), Centre(NodeCellY(m_keys[k]))};
    }

    out.open = m_open;
    // Blocks of 32 by 32 cells, numbered across and then down, modulo 8. Cell (70, 40) gives 2 + 4
    // = 6, hence wall texture 37 + 6 = 43.
    const auto region = [](int c, int r) { return ((c / 32) + (r / 32) * 4) % kRegionWalls; };
    for (int r = 0; r < kCells; ++r)
      for (int c = 0; c < kCells; ++c) {
        const std::size_t i = static_cast<std::size_t>(r * kCells + c);
        // A wall stands on every line between an open and a closed cell;
        // it looks like the region of its open side.
        if (c > 0 && Open(c - 1, r) != Open(c, r)) {
          const int oc = Open(c, r) ? c : c - 1;
          out.xWalls[i] =
              static_cast<std::uint16_t>(oc == kFirst || oc == kLast ? kOuterWall : kGateTextures + 1 + region(oc, r));
        }
        if (r > 0 && Open(c, r - 1) != Open(c, r)) {
          const int orow = Open(c, r) ? r : r - 1;
          out.yWalls[i] = static_cast<std::uint16_t>(
              orow == kFirst || orow == kLast ? kOuterWall : kGateTextures + 1 + region(c, orow));
        }
        out.floor[i] = static_cast<std::uint16_t>(kFloorGrass + region(c, r) % 4);
      }
    // Later paint covers earlier: zones and goals go over the region floor, and the start and key
    // pads come last. Zone cells index the floor without clipping, so a zone has to lie inside the
    // map.
    for (const auto& z : m_zoneCells)
      for (int r = z[1]; r <= z[3]; ++r)
        for (int c = z[0]; c <= z[2]; ++c) out.floor[static_cast<std::size_t>(r * kCells + c)] = kFloorZone;
    for (const int g : m_gates)
      for (int r = NodeCellY(g) - kGateDepth; r <= NodeCellY(g) - 2; ++r)
        for (int c = NodeCellX(g) - 1; c <= NodeCellX(g) + 1; ++c)
          out.floor[static_cast<std::size_t>(r * kCells + c)] = kFloorGoal;
    const auto pad = [&](const std::vector<int>& nodes, std::uint16_t texture) {
      for (const int n : nodes) out.floor[static_cast<std::size_t>(NodeCellY(n) * kCells + NodeCellX(n))] = texture;
    };
    pad(m_starts, kFloorStart);
    pad(m_keys, kFloorKey);
  }

  int m_layout;
  std::mt19937 m_rng;
  int m_mx = 0, m_my = 0;
  // Map cell of each lattice column and row.
  std::vector<int> m_col, m_row;
  // One flag per lattice point, indexed by row * m_mx + column; 0 marks a dropped point.
  std::vector<std::uint8_t> m_kept;
  std::vector<std::pair<int, int>> m_edges;
  // First column, first row, last column and last row, all inclusive.
  std::vector<std::array<int, 4>> m_zoneCells;
  std::vector<std::array<int, 2>> m_monsterCells;
  std::vector<int> m_gates, m_starts, m_keys;
  std::array<std::uint8_t, kCells * kCells> m_open{};
};

// The seed depends only on the attempt and the layout, so every run finds the same maze. Steps of
// 97 keep the seeds of the three layouts apart.
Layout Make(int layout) {
  for (std::uint32_t attempt = 0; attempt < 200; ++attempt) {
    Layout l;
    Builder b(layout, 0x3d0a2e00u + 97u * attempt + static_cast<std::uint32_t>(layout));
    if (b.Build(l)) return l;
  }
  throw std::runtime_error("no maze layout " + std::to_string(layout));
}

}  // namespace

// The first call builds all three layouts and later calls share them, so the reference stays valid
// until the program ends. Numbers outside 0 to 2 are clamped. If Make throws, nothing is kept and
// the next call starts over.
const Layout& MazeLayout(int layout) {
  static const std::array<Layout, 3> layouts = {Make(0), Make(1), Make(2)};
  return layouts[static_cast<std::size_t>(std::clamp(layout, 0, 2))];
}

// Order in the file: header, x walls, y walls, wall textures, floor map, floor textures.
std::vector<std::uint8_t> EncodeLevel(const Layout& l) {
  const std::vector<std::uint8_t> walls = WallTextures(), floors = FloorTextures();
  const std::uint32_t wallCount = static_cast<std::uint32_t>(walls.size() / 4096);
  const std::uint32_t floorCount = static_cast<std::uint32_t>(floors.size() / 1024);
  constexpr std::uint32_t kWallsAt = 1108;
  // Worked out ahead because the header needs it. Each wall map takes 128 * 128 * 2 = 32768 bytes;
  // with 45 wall textures of 4096 bytes the floor map starts at 1108 + 65536 + 184320 = 250964.
  const std::uint32_t floorAt = kWallsAt + 2 * 32768 + static_cast<std::uint32_t>(walls.size());
  std::vector<std::uint8_t> out;
  PutText(out, "EDIT");
  PutU32(out, floorAt);
  PutU32(out, 0);
  PutU32(out, floorAt);  // with the floor offset: the wall maps at 1108
  PutU32(out, 0);
  PutU32(out, 128);
  PutU32(out, 128);
  PutU16(out, 32);
  PutU16(out, 32);
  PutU32(out, floorCount);
  PutU32(out, 0);
  PutU32(out, wallCount);
  PutText(out, "Zembrak maze layout " + std::to_string(l.layout + 1));
  // Fills up with zeros to where the wall maps begin. Header and title together must stay below
  // 1108 bytes, or this would cut them off.
  out.resize(kWallsAt, 0);
  for (const std::uint16_t v : l.xWalls) PutU16(out, v);
  for (const std::uint16_t v : l.yWalls) PutU16(out, v);
  PutBytes(out, walls);
  for (const std::uint16_t v : l.floor) PutU16(out, v);
  PutBytes(out, floors);
  return out;
}

// Writes the count, the 36 special points, four links per node, the x list and the y list. An
// absent link, -1, goes out as 0xFFFFFFFF. For 139 nodes that makes 4 + 288 + 139 * 32 + 4 = 4744
// bytes.
std::vector<std::uint8_t> EncodeGraph(const Layout& l) {
  std::vector<std::uint8_t> out;
  const int n = static_cast<int>(l.nodes.size());
  PutU32(out, static_cast<std::uint32_t>(n));
  for (const Point& p : l.special) {
    PutU32(out, static_cast<std::uint32_t>(p.x));
    PutU32(out, static_cast<std::uint32_t>(p.y));
  }
  for (const Node& node : l.nodes)
    for (const int link : node.links) PutU32(out, static_cast<std::uint32_t>(link));
  std::vector<int> byX(static_cast<std::size_t>(n));
  std::iota(byX.begin(), byX.end(), 0);
  // Stable, so nodes in the same column keep their number order, which runs from top to bottom.
  std::stable_sort(byX.begin(), byX.end(), [&](int a, int b) {
    return l.nodes[static_cast<std::size_t>(a)].position.x < l.nodes[static_cast<std::size_t>(b)].position.x;
  });
  for (const int i : byX) {
    PutU32(out, static_cast<std::uint32_t>(i));
    PutU32(out, static_cast<std::uint32_t>(l.nodes[static_cast<std::size_t>(i)].position.x));
  }
  for (const Node& node : l.nodes) {
    PutU32(out, 0);  // the game writes each node's place in the x list here
    PutU32(out, static_cast<std::uint32_t>(node.position.y));
  }
  PutU32(out, 0);
  return out;
}

namespace {

// File names count from 1, so layout 0 becomes final1.rce and grid1.bin. Both come from the same
// Layout, which keeps the graph's nodes in the corridors of its level.
void Levels(const Tree& tree) {
  for (int layout = 0; layout < 3; ++layout) {
    const Layout& l = MazeLayout(layout);
    const std::string n = std::to_string(layout + 1);
    // One level is stored packed, as the game may find any of them.
    WriteStoredFile(tree.DataDir() / "maze" / ("final" + n + ".rce"), EncodeLevel(l),
                    layout == 1 ? Storage::Packed : Storage::Plain);
    WriteFile(tree.DataDir() / "maze" / ("grid" + n + ".bin"), EncodeGraph(l));
  }
}

const Registrar levels("event-maze-levels", Levels);

}  // namespace

}  // namespace datagen::mazelayout
