// CMazeView turns one camera record into one picture of the maze, 400 rows
// high: 318 columns at the camera's view offset (each half of the split
// screen) or 640 wide with every ray column doubled (the single view). It
// casts one ray per column against the two wall maps into the column table,
// collects the items and actors in the field of view into a sorted sprite
// list, and runs its renderers: walls, sky, floor, sprites. All drawing goes
// straight into the locked surface behind the world's bits and pitch.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "events/maze/mazeworld.h"
#include "events/maze/render/mazefloor.h"
#include "events/maze/render/mazesky.h"
#include "events/maze/render/mazesprites.h"
#include "events/maze/render/mazewalls.h"

constexpr int kMazeRays = 320;
constexpr int kMazeViewColumns = 318;
constexpr int kMazeViewRows = 400;
constexpr int kMazeFieldOfView = 320;

struct MazeColumn {
  int hit = 0;
  int texture = 0;        // from 0
  int textureColumn = 0;  // 0..31
  int distance = 0;       // along the view direction
};

constexpr int kMazeMaxSprites = 68;
struct MazeSpriteEntry {
  int distance = 0;
  int step = 0;                // texel step, 21-bit fraction
  std::uint16_t position = 0;  // angle from view angle - 200; column 0 at 40
  std::span<const std::uint8_t> frame;
};

// Per ray column how far its wall reaches above and below the horizon row,
// kNoExtent where nothing is to be filled (the wall reaches the view's edge,
// or the ray met no wall).
constexpr std::uint16_t kNoExtent = 0xFFFF;
using MazeWallExtents = std::array<std::uint16_t, kMazeRays>;
constexpr MazeWallExtents NoWallExtents() {
  MazeWallExtents e{};
  e.fill(kNoExtent);
  return e;
}

// What one view's passes hand on to each other: the ray pass fills the
// columns, the sprite pass the sorted list, the wall pass the extents. The
// extents must read kNoExtent everywhere before a view's wall pass; the sky
// and floor passes restore the entries they use. The split screen's two
// views take turns with one of these.
struct MazeViewScratch {
  std::array<MazeColumn, kMazeRays> columns{};
  std::array<MazeSpriteEntry, kMazeMaxSprites> sprites{};
  MazeWallExtents wallRowsAbove = NoWallExtents();
  MazeWallExtents wallRowsBelow = NoWallExtents();
};

// Rows of floor distances by eye height: row r, entry i (rows below the
// horizon) = r * 256 / i; entries 0..3 and row 0 are 0.
constexpr int kFloorDistanceRows = 128;
// The row of an eye height (clamped to 0..127); null before the table is built.
const std::int32_t* MazeFloorRow(const MazeWorld& world, int eyeHeight);

// The world's floor distances: 1 when built, 0 when the allocation failed.
int BuildMazeReciprocalTable(MazeWorld& world);
// Frees the floor distances and the level's sky picture.
void FreeMazeTables(MazeWorld& world);

// 0..1799 from the table arctangent of (dx, dy).
int MazeArcTan(const MazeEngineTables& tables, std::int64_t dx, std::int64_t dy);
// Two bits a round on the 32-bit value; 0 and 1 give 0.
std::uint32_t MazeISqrt(std::uint32_t v);
// The squared distance, saturated to 32 bits.
std::uint32_t MazeSquaredDistance(std::int64_t dx, std::int64_t dy);
// Which of the eight frames shows an object of the given angle to a viewer
// facing facingAngle: 0 the object facing the viewer.
int MazeFacingFrame(int facingAngle, int objectAngle);

class CMazeView {
 public:
  explicit CMazeView(MazeWorld& world);
  CMazeView(const CMazeView&) = delete;
  CMazeView& operator=(const CMazeView&) = delete;

  void SetCamera(const MazeActor& camera);
  void CastWalls();
  void CollectSprites();
  void Draw();
  void DrawWide();

  int SpriteCount() const { return m_spriteCount; }
  const MazeActor& Camera() const { return m_camera; }
  MazeViewScratch& Scratch() { return m_scratch; }
  const MazeViewScratch& Scratch() const { return m_scratch; }

 private:
  void CastColumn(MazeColumn& entry, int column, int angle) const;
  bool AddSprite(std::int64_t dx, std::int64_t dy, int farLimit, const MazeFrameGroup& group, int angle);

  MazeActor m_camera;
  std::uint16_t m_viewAngle = 0;
  std::uint16_t m_facingAngle = 0;
  std::int32_t m_cellX = 0, m_cellY = 0;
  std::int32_t m_x = 0, m_y = 0;
  int m_spriteCount = 0;
  std::uint16_t m_cameraId = 0;
  std::uint32_t m_cameraFlags = 0;
  MazeViewScratch m_scratch;
  CMazeWalls m_walls;
  CMazeFloor m_floor;
  CMazeSky m_sky;
  CMazeSprites m_sprites;
  MazeWorld& m_world;
};
