/*
 * Carves a winding channel of 2 by 2 water blocks from column 0 to the last column, banking each
 * block as it is laid, then goes over the inner cells to fit corner pieces and banks to the
 * finished shape. The map is the one state all of it works on, and its bounds checks let the
 * writers reach past the edges. GenerateSwimCourse needs an allocated map of land.
 * CompleteLastColumn then finds the start row, and WidenStartArea comes after it, because the
 * water row it opens above would otherwise be taken for the start.
 */
#include "events/race/swim/swimcourse.h"

#include "base/random.h"

void CSwimCourseMap::Allocate(int height, int width) {
  m_height = height > 0 ? height : 0;
  m_width = width > 0 ? width : 0;
  m_cells.assign(static_cast<std::size_t>(m_height) * static_cast<std::size_t>(m_width), kTileLand);
}

void CSwimCourseMap::Free() {
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_height = m_width = 0;
}

namespace {

// These values index kChoice. They differ from the answers of OpeningAlong, where 0 is right and 3
// is up.
enum Direction { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// The thresholds of a direction choice, by the current direction.
// clang-format off
constexpr double kChoice[4][4] = {
    {0.3, 0.7, 0.7, 1.1},
    {0.3, 0.7, 1.1, 1.1},
    {0.0, 0.4, 0.7, 1.1},
    {0.35, 0.35, 0.7, 1.1},
};
// clang-format on

// Banks go only onto cells that are not plain water.
void Bank(CSwimCourseMap& m, int row, int column, std::uint8_t code) {
  // Sparing plain water keeps a new block's banks from closing a channel carved earlier; older
  // banks may be overwritten.
  if (m.Inside(row, column) && !m.IsPlainWater(row, column)) m.Set(row, column, code);
}

// (r, c) is the top left cell of the block, so its banks lie in columns c - 1 and c + 2 and in
// rows r - 1 and r + 2. The side the channel came from gets no straight bank.
void WriteBanks(CSwimCourseMap& m, int r, int c, int direction) {
  const auto sides = [&] {
    Bank(m, r, c - 1, 3);
    Bank(m, r + 1, c - 1, 3);
    Bank(m, r, c + 2, 7);
    Bank(m, r + 1, c + 2, 7);
  };
  const auto topBottom = [&] {
    Bank(m, r - 1, c, 5);
    Bank(m, r - 1, c + 1, 5);
    Bank(m, r + 2, c, 1);
    Bank(m, r + 2, c + 1, 1);
  };
  switch (direction) {
    case kUp:
      sides();
      Bank(m, r - 1, c, 5);
      Bank(m, r - 1, c + 1, 5);
      // Water diagonally behind the block shows a turn. Going up at r = 10, c = 20, water at (12,
      // 19) means the bank at (11, 19) has water both to its right and below, so it takes code 4.
      if (m.IsPlainWater(r + 2, c - 1)) Bank(m, r + 1, c - 1, 4);
      if (m.IsPlainWater(r + 2, c + 2)) Bank(m, r + 1, c + 2, 6);
      break;
    case kRight:
      topBottom();
      Bank(m, r, c + 2, 7);
      Bank(m, r + 1, c + 2, 7);
      if (m.IsPlainWater(r + 2, c - 1)) Bank(m, r + 2, c, 8);
      if (m.IsPlainWater(r - 1, c - 1)) Bank(m, r - 1, c, 6);
      break;
    case kDown:
      sides();
      Bank(m, r + 2, c, 1);
      Bank(m, r + 2, c + 1, 1);
      if (m.IsPlainWater(r - 1, c - 1)) Bank(m, r, c - 1, 2);
      if (m.IsPlainWater(r - 1, c + 2)) Bank(m, r, c + 2, 8);
      break;
    default:
      topBottom();
      Bank(m, r, c - 1, 3);
      Bank(m, r + 1, c - 1, 3);
      if (m.IsPlainWater(r - 1, c + 2)) Bank(m, r - 1, c + 1, 4);
      if (m.IsPlainWater(r + 2, c + 2)) Bank(m, r + 2, c + 1, 2);
      break;
  }
}

// Land and banks pass, corner pieces from 9 up do not, so the corner tests below do not build on a
// piece already fitted.
bool Low(std::uint8_t v) { return v <= 8; }

// Works in place from the top left, so later cells see what earlier ones wrote. The range 2 to 97
// keeps offsets of two cells inside the grid.
void CornerPass(CSwimCourseMap& m) {
  for (int r = 2; r <= gCourseSize - 3; ++r) {
    for (int c = 2; c <= gCourseSize - 3; ++c) {
      const auto at = [&](int dr, int dc) { return m.At(r + dr, c + dc); };
      const auto plain = [&](int dr, int dc) { return m.IsPlainWater(r + dr, c + dc); };
      // A water cell with land or bank on two adjoining sides and on the diagonal between them
      // becomes a corner piece together with those two sides. Its new code is below 252, so it no
      // longer counts as water.
      if (plain(0, 0)) {
        if (!plain(0, 1) && !plain(1, 0) && !plain(1, 1) && Low(at(0, 1)) && Low(at(1, 0)) && Low(at(1, 1))) {
          m.Set(r, c, 9);
          m.Set(r, c + 1, 10);
          m.Set(r + 1, c, 11);
        } else if (!plain(0, -1) && !plain(1, 0) && !plain(1, -1) && Low(at(0, -1)) && Low(at(1, 0)) &&
                   Low(at(1, -1))) {
          m.Set(r, c, 13);
          m.Set(r, c - 1, 12);
          m.Set(r + 1, c, 14);
        } else if (plain(-1, 0)) {
        } else if (!plain(0, 1) && !plain(-1, 1) && Low(at(-1, 0)) && Low(at(0, 1)) && Low(at(-1, 1))) {
          m.Set(r, c, 16);
          m.Set(r - 1, c, 15);
          m.Set(r, c + 1, 17);
        } else if (!plain(0, -1) && !plain(-1, -1) && Low(at(-1, 0)) && Low(at(0, -1)) && Low(at(-1, -1))) {
          m.Set(r, c, 20);
          m.Set(r - 1, c, 18);
          m.Set(r, c - 1, 19);
        }
        continue;
      }
      // Land with plain water at these six places around a 2 by 2 square is a small island; it is
      // flooded instead of being given banks.
      if (plain(-1, 0) && plain(0, -1) && plain(2, 0) && plain(0, 2) && plain(2, 1) && plain(1, 2)) {
        m.Set(r, c, kTilePlainWater);
        m.Set(r, c + 1, kTilePlainWater);
        m.Set(r + 1, c, kTilePlainWater);
        m.Set(r + 1, c + 1, kTilePlainWater);
        continue;
      }
      // Three neighbour offsets that must all be plain water for the cell to take the code.
      struct Group {
        int a[2], b[2], d[2];
        std::uint8_t code;
      };
      static constexpr Group kGroups[8] = {
          {{-1, 0}, {0, 1}, {-1, 1}, 2},   {{1, 0}, {0, 1}, {1, 1}, 4},     {{1, 0}, {0, -1}, {1, -1}, 6},
          {{-1, 0}, {0, -1}, {-1, -1}, 8}, {{-1, -1}, {-1, 0}, {-1, 1}, 1}, {{1, -1}, {1, 0}, {1, 1}, 5},
          {{-1, -1}, {0, -1}, {1, -1}, 7}, {{-1, 1}, {0, 1}, {1, 1}, 3},
      };
      // The first match wins, so the two-sided groups must stay ahead of the straight ones: with
      // water above left, above, above right and right, both code 2 and code 1 fit, and 2 is
      // taken.
      for (const Group& g : kGroups) {
        if (plain(g.a[0], g.a[1]) && plain(g.b[0], g.b[1]) && plain(g.d[0], g.d[1])) {
          m.Set(r, c, g.code);
          break;
        }
      }
    }
  }
}

}  // namespace

int CSwimCourseMap::OpeningAlong(bool columns, int wall, int lane, int first, int last) const {
  // Cell k of the line: a row of a column, or a column of a row.
  const auto water = [&](int line, int k) { return columns ? IsWater(k, line) : IsWater(line, k); };
  // The wall is tested before the lane, so an opening still counts beside the cell where the lane
  // ends. This direction is tried first and wins even if the opening the other way is nearer.
  for (int k = first; k >= 0; --k) {
    if (water(wall, k)) return columns ? 3 : 2;
    if (!water(lane, k)) break;
  }
  for (int k = last; k < gCourseSize; ++k) {
    if (water(wall, k)) return columns ? 1 : 0;
    if (!water(lane, k)) break;
  }
  return -1;
}

int GenerateSwimCourse(CSwimCourseMap& m) {
  int blocksCarved = 0;
  int steps = 0;
  int row = RandomInt(25) + 4;
  // Even rows and steps of two keep the blocks on one 2 by 2 raster, so two blocks either coincide
  // or do not overlap. A draw of 7 gives 11, which becomes 12.
  if (row % 2) ++row;
  int column = 0;
  int direction = kRight;
  for (;;) {
    m.Set(row, column, kTilePlainWater);
    m.Set(row, column + 1, kTilePlainWater);
    m.Set(row + 1, column, kTilePlainWater);
    m.Set(row + 1, column + 1, kTilePlainWater);
    ++steps;
    WriteBanks(m, row, column, direction);
    // The exit comes before the count, so the final block at column 98 is carved and banked but
    // not counted.
    if (column >= gCourseSize - 2) break;
    ++blocksCarved;
    // The first four moves go right, which gives a straight entry up to the fifth block at column
    // 8.
    if (blocksCarved <= 4) {
      column += 2;
      direction = kRight;
      continue;
    }
    bool chose = false;
    if (steps >= 2) {
      // Takes the first direction whose threshold is not below v. Going up, 0.5 passes 0.3 but not
      // 0.7 and turns right, while 0.8 passes all three and turns left; the equal thresholds leave
      // no room for down.
      const double v = RandomFloat();
      int d = 0;
      while (d < 3 && v > kChoice[direction][d]) ++d;
      direction = d;
      chose = true;
    }
    const int oldRow = row, oldColumn = column;
    switch (direction) {
      case kUp: row -= 2; break;
      case kRight: column += 2; break;
      case kDown: row += 2; break;
      default: column -= 2; break;
    }
    // The margins are tested only when a direction was chosen. The second block of a run goes on
    // untested, so a run up that reaches row 4 continues to row 2.
    if (chose) {
      if (column < 6) {
        column = oldColumn + 2;
        direction = kRight;
      }
      if (row < 4) {
        row = oldRow + 2;
        direction = kDown;
      }
      if (row >= gCourseSize - 4) {
        row = oldRow - 2;
        direction = kUp;
      }
      // Restarting the count makes each chosen direction last two blocks before the next draw.
      steps = 0;
    }
  }
  // Has to wait for the whole channel, since the pieces depend on water on all sides of a cell.
  CornerPass(m);
  return blocksCarved;
}

void CompleteLastColumn(CSwimCourseMap& map, int row, SwimCourseEnds& ends) {
  if (ends.startRow < 0 && map.IsWater(row, 0)) ends.startRow = row;
  const int last = gCourseSize - 1;
  if (map.IsWater(row, last)) {
    ends.goalRow = row;
    // With water in rows 40 and 41, row 39 already got a 3 from its own call and is changed to 4
    // here; row 42 gets its 2 in advance.
    if (!map.IsWater(row - 1, last)) map.Set(row - 1, last, 4);
    if (!map.IsWater(row + 1, last)) map.Set(row + 1, last, 2);
  } else if (map.Inside(row, last) && map.At(row, last) == kTileLand) {
    // Only bare land is filled, so the 2 written ahead by the row above survives this call.
    map.Set(row, last, 3);
  }
}

// The channel fills rows s and s + 1 here; one more water row on each side makes four, with banks
// in rows s - 2 and s + 3.
int WidenStartArea(CSwimCourseMap& map, int s) {
  for (int column = 0; column <= 2; ++column) {
    map.Set(s - 1, column, kTilePlainWater);
    map.Set(s - 2, column, 5);
    map.Set(s + 2, column, kTilePlainWater);
    map.Set(s + 3, column, 1);
  }
  map.Set(s + 3, 1, kTileLand);
  // These pieces replace what the loop put in column 2, so they must follow it. Codes 16 and 9 are
  // not water, which leaves the added rows open in columns 0 and 1 only.
  map.Set(s - 2, 2, 15);
  map.Set(s - 1, 2, 16);
  map.Set(s - 1, 3, 5);
  map.Set(s + 2, 2, 9);
  map.Set(s + 3, 2, 11);
  map.Set(s + 2, 3, 1);
  // For s = 12 the area covers rows 11 to 14 and the answer is 1100.
  return (s - 1) * 100;
}
