// The river course of Ruduride Vuzeva: a square grid of tile codes, carved
// anew for every race from the shared random generator (so every machine of
// a network game carves the same one), and the fixed touches the screen
// gives it while it builds the event (the banks of the last column and the
// widened start area).
//
// Cells are 100 by 100 world units; x grows towards the finish (right), y
// downwards. Codes 252..255 are water (255 plain, 252..254 the computer
// swimmers' route), 0 land, 1..8 banks, 9..20 inner corner pieces.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int gCourseSize = 100;

inline constexpr std::uint8_t kTileLand = 0;
inline constexpr std::uint8_t kTileLowerBank = 1;
inline constexpr std::uint8_t kTileRouteUp = 252;
inline constexpr std::uint8_t kTileRoute = 253;
inline constexpr std::uint8_t kTileRouteDown = 254;
inline constexpr std::uint8_t kTilePlainWater = 255;

class CSwimCourseMap {
 public:
  // A map of height by width cells, all land.
  void Allocate(int height, int width);
  void Free();
  bool Empty() const { return m_cells.empty(); }
  int Height() const { return m_height; }
  int Width() const { return m_width; }
  int Size() const { return static_cast<int>(m_cells.size()); }

  bool Inside(int row, int column) const { return row >= 0 && column >= 0 && row < m_height && column < m_width; }
  // Outside the map every cell reads as land and writes go nowhere.
  std::uint8_t At(int row, int column) const {
    return Inside(row, column) ? m_cells[static_cast<std::size_t>(row * m_width + column)] : kTileLand;
  }
  void Set(int row, int column, std::uint8_t code) {
    if (Inside(row, column)) m_cells[static_cast<std::size_t>(row * m_width + column)] = code;
  }
  bool IsWater(int row, int column) const { return At(row, column) >= kTileRouteUp; }
  bool IsPlainWater(int row, int column) const { return At(row, column) == kTilePlainWater; }
  // The way round a wall of land across the column wall: from row top
  // upward and from row bottom downward, while the column lane beside it
  // stays water, the first water in the wall answers 3 (up) or 1 (down);
  // -1 when there is none.
  int OpeningAlongColumn(int wall, int lane, int top, int bottom) const {
    return OpeningAlong(true, wall, lane, top, bottom);
  }
  // The same along the row wall from column left (2) and column right (0).
  int OpeningAlongRow(int wall, int lane, int left, int right) const {
    return OpeningAlong(false, wall, lane, left, right);
  }
  const std::vector<std::uint8_t>& Cells() const { return m_cells; }

 private:
  int OpeningAlong(bool columns, int wall, int lane, int first, int last) const;

  std::vector<std::uint8_t> m_cells;
  int m_height = 0;
  int m_width = 0;
};

// Carves the channel into the map (allocated, all land), then the corner
// pieces, and answers the blocks carved. Draws RandomInt once and RandomFloat
// at every direction choice.
int GenerateSwimCourse(CSwimCourseMap& course);

// What the screen's set-up pass learns of the course, row by row.
struct SwimCourseEnds {
  int startRow = -1;  // first row with water in column 0
  int goalRow = -1;   // lowest row with water in the last column
};
// The last-column rule for one row (rows in increasing order): marks the
// start and goal rows and closes the banks of the last column.
void CompleteLastColumn(CSwimCourseMap& map, int row, SwimCourseEnds& ends);
// Opens the start area four rows high around start row s; the start offset
// (s - 1) * 100 is the y of its top.
int WidenStartArea(CSwimCourseMap& map, int startRow);
