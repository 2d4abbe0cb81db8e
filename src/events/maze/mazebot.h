// CMazeBot, the brain of a competitor no person plays. Once a frame, before
// the character reads its controls, it clears the control bytes of its seat
// and presses what a person would: turn, forward, action 1, action 2. It
// walks from waypoint to waypoint along routes of the route graph: to the
// key carrier, to the goal gate once it holds the key, to whoever else holds
// it. When it stops moving it strikes out, then turns away and walks, and
// after repeated failures picks a new route.
#pragma once

#include <cstdint>
#include <limits>

#include "events/maze/mazegraph.h"
#include "events/maze/mazeworld.h"

class CMazeBot {
 public:
  CMazeBot(MazeWorld& world, int n);

  void Update();
  void ChooseTarget();

  static constexpr std::int32_t kNoWaypoint = std::numeric_limits<std::int32_t>::max();

  MazePlayerState* state;
  MazeActor* actor;
  MazePoint waypoint{kNoWaypoint, 0};
  int n;
  MazePoint last{};
  std::uint16_t stuck = 0;
  std::uint16_t retarget = 0;
  MazeRoute route{};
  int routeIndex = 0;
  MazePoint targetNode{-1, 0};
  int toggle = 0;

 private:
  void Press(int control);
  void Plan(MazePoint goal);
  MazePoint* Anchor() const;

  MazeWorld& m_world;
};
