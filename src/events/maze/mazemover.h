// CMazeMover moves actors and items through the two wall maps. A player is
// moved by its speed along its moveAngle in sub-steps and kept out of the
// walls, the other players and the awake monsters; on the way it takes the
// key from the key carrier and starts the win sequence when the key holder
// runs into the open gate. Two variants: the split screen's keeps a player a
// whole cell from any wall ahead, the single view's lets it slide along
// walls at 22 units. The same object places the chase cameras behind their
// players and moves thrown items and the key carrier.
//
// A move's result: low 16 bits the last contact (a player 0..3, a monster
// item 36..63, 0xFFFF none), high 16 bits 0xFF00 (player moves) or 0 (item
// moves) when a wall stopped a sub-step, else 0xFFFF; all bits set means a
// free move.
#pragma once

#include <cstdint>

#include "events/maze/mazeworld.h"

constexpr std::uint16_t kNoContact = 0xFFFF;
constexpr std::uint32_t kFreeMove = 0xFFFFFFFFu;

class CMazeMover {
 public:
  explicit CMazeMover(MazeWorld& world) : m_world(world) {}

  std::uint32_t MoveActor(MazeActor& actor);
  std::uint32_t MoveActorSingleView(MazeActor& actor);
  // Returns 1 always; sets the world's viewPulledIn.
  int PlaceCamera(MazeActor& camera);
  int PlaceCameraSingleView(MazeActor& camera);
  std::uint32_t MoveItem(MazeItem& item);

  // One sub-step of d from the old position; 1 when a wall rule fired.
  int StepActor(int d);
  int StepActorSingleView(int d);
  // 1 when the sub-step of d comes too near a wall (they only test).
  int StepCamera(int d);
  int StepCameraSingleView(int d);
  // 1 when a wall correction applied.
  int StepItem(int d);
  void CheckContacts();
  std::uint16_t FindItemHit();

  std::int32_t oldX = 0, oldY = 0;
  std::int32_t newX = 0, newY = 0;
  std::uint16_t contact = kNoContact;
  std::uint16_t angle = 0;
  std::uint16_t id = 0;
  std::uint16_t radius = 0;
  std::uint16_t margin = 0;

 private:
  // A wall on the x (y) line at a cell.
  bool Xw(int r, int c) const { return MazeXWall(m_world, r, c) != 0; }
  bool Yw(int r, int c) const { return MazeYWall(m_world, r, c) != 0; }
  std::uint32_t Move(MazeActor& actor, int stepLength, bool singleView);
  // A move of s in sub-steps of stepLength and what is left, each from
  // where the last ended, until one is not free; the place reached goes to
  // (x, y). stepOnce(d) makes one sub-step and gives its result.
  template <class StepOnce>
  std::uint32_t StepAlong(int s, int stepLength, std::int32_t& x, std::int32_t& y, StepOnce stepOnce);
  int PlaceCameraBy(MazeActor& camera, int stepLength, bool singleView);
  void SubStep(int d);
  void GateEntryTest(int cell);

  MazeWorld& m_world;
};

// Bit i when player i is n or lies less than 800 units from player n.
int GetMazeNeighbourMask(const MazeWorld& world, int n);
// 1 when player n and item m are less than 800 units apart.
int IsMazeItemNear(const MazeWorld& world, int n, int m);
