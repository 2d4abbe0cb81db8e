// CMazeZones: the trigger zones of the layout in play. Init places the
// layout's monsters (position and facing) and fills the zones; once a play
// frame ActivateMonsters wakes the monsters of the zone each competitor
// stands in. Monsters are never put back to sleep here.
#pragma once

#include <array>

struct MazeWorld;

constexpr int kZoneRecords = 16;
constexpr int kZoneMonsters = 4;

struct MazeZone {
  int used = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // bounds included
  std::array<int, kZoneMonsters> monsters{-1, -1, -1, -1};
};

class CMazeZones {
 public:
  explicit CMazeZones(MazeWorld& world) : m_world(world) {}

  // Layouts 0..2; any other changes nothing.
  void Init(int layout);
  void ActivateMonsters();

  std::array<MazeZone, kZoneRecords> zones{};

 private:
  MazeWorld& m_world;
};

// The layout's monster places, for the data generator and tests: item,
// position and facing.
struct MazeMonsterPlace {
  int item, x, y, angle;
};
struct MazeZoneDefinition {
  int xMin, xMax, yMin, yMax;
  int count;
  MazeMonsterPlace monsters[kZoneMonsters];
};
struct MazeLayoutZones {
  int count;
  MazeZoneDefinition zones[12];
};
const MazeLayoutZones& MazeZonesOfLayout(int layout);
