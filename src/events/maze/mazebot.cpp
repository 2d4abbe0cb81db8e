/*
 * Steers one computer seat by writing its row of gInputs, so that its character obeys it as it
 * would a keyboard. Update walks to the current waypoint and calls ChooseTarget when there is
 * none. ChooseTarget takes the next route entry or picks a goal, for which Plan asks the graph for
 * a new route.
 */
#include "events/maze/mazebot.h"

#include "events/maze/mazehud.h"
#include "events/maze/render/mazeview.h"
#include "input/controls.h"

namespace {

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

CMazeBot::CMazeBot(MazeWorld& world, int seat)
    : state(&world.playerStates[static_cast<std::size_t>(seat & 3)]),
      actor(&world.actors[static_cast<std::size_t>(seat & 3)]),
      n(seat & 3),
      m_world(world) {
  // An x of -1 ends a route, so the first ChooseTarget picks a goal.
  route.fill({-1, -1});
}

void CMazeBot::Press(int control) { gInputs[n][control] = 1; }

MazePoint* CMazeBot::Anchor() const { return m_world.spawnPoints[static_cast<std::size_t>(n)]; }

void CMazeBot::Update() {
  for (int i = kInputRight; i <= kInputAction2; ++i) gInputs[n][i] = 0;
  if (state->action != kMazeActionStand && state->action != kMazeActionRun) {
    toggle = 0;
    return;
  }
  // Counts frames without movement since the last reset. Moving does not clear the count; turning
  // or a new target does.
  if (actor->x == last.x && actor->y == last.y)
    ++stuck;
  else
    last = {actor->x, actor->y};
  if (stuck >= 5 && stuck <= 8) {
    Press(kInputAction1);
    Press(kInputAction2);
    return;
  }
  if (stuck >= 9 && stuck <= 19) {
    Press(kInputRight);
    Press(kInputUp);
    toggle = 0;
    ++stuck;
    return;
  }
  // Two failures only count up; the third drops the waypoint, which forces a new choice.
  if (stuck >= 20) {
    if (retarget == 2)
      waypoint.x = kNoWaypoint;
    else
      ++retarget;
    stuck = 0;
  }
  if (waypoint.x == kNoWaypoint) {
    ChooseTarget();
    stuck = 0;
    retarget = 0;
    return;
  }
  const std::int64_t dx = static_cast<std::int64_t>(waypoint.x) - actor->x,
                     dy = static_cast<std::int64_t>(waypoint.y) - actor->y;
  int g = MazeArcTan(m_world.tables, dx, dy);
  if (g == kMazeAngles) g = 0;
  // More than 125 off the heading it only turns; closer, the heading snaps to g, so it walks
  // straight at the waypoint.
  if (Abs(g - actor->viewAngle) > 125) {
    const int ahead = actor->viewAngle - g;
    Press(ahead > 0 && ahead < kMazeHalfTurn ? kInputLeft : kInputRight);
    stuck = 0;
    return;
  }
  actor->moveAngle = actor->viewAngle = static_cast<std::int16_t>(g);
  // Within 4 units counts as arrival: offsets 3 and 2 give 13, so the actor is put on the point.
  if (dx * dx + dy * dy > 16) {
    Press(kInputUp);
  } else {
    actor->x = waypoint.x;
    actor->y = waypoint.y;
    waypoint.x = kNoWaypoint;
  }
}

void CMazeBot::Plan(MazePoint goal) {
  MazePoint* anchor = Anchor();
  if (!m_world.graph || !anchor) return;
  m_world.graph->FindPath(route, *anchor, goal);
  waypoint = route[0];
  routeIndex = 1;
}

void CMazeBot::ChooseTarget() {
  MazePoint* anchor = Anchor();
  if (!anchor || !m_world.graph) return;
  if (routeIndex >= 0 && routeIndex < kRouteEntries && route[static_cast<std::size_t>(routeIndex)].x != -1) {
    // The anchor moves along with the route, so a later Plan starts from here.
    waypoint = route[static_cast<std::size_t>(routeIndex)];
    *anchor = waypoint;
    ++routeIndex;
    return;
  }
  const MazeItem& carrier = m_world.items[kKeyCarrierItem];
  if (carrier.active) {
    // A sliding key has no final place yet, so the bot waits.
    if (!m_world.keyAtRest) return;
    m_world.graph->SnapToNode(carrier.x, carrier.y, targetNode);
    if (*anchor == targetNode)
      waypoint = {carrier.x, carrier.y};
    else
      Plan(targetNode);
    return;
  }
  if (state->hasKey) {
    // The low seven bits are the column, the rest the row, 32 units each: cell 389 is column 5,
    // row 3, point (160, 96).
    const int cell = m_world.hud ? m_world.hud->goalCell : kGoalNotPlaced;
    Plan({(cell & 127) * 32, (cell >> 7) * 32});
    return;
  }
  for (int k = 0; k < 4; ++k) {
    if (!m_world.playerStates[static_cast<std::size_t>(k)].hasKey) continue;
    const MazeActor& holder = m_world.actors[static_cast<std::size_t>(k)];
    if (holder.human == 1) {
      MazePoint node;
      m_world.graph->SnapToNode(holder.x, holder.y, node);
      if (*anchor == node) {
        const int g = MazeArcTan(m_world.tables, static_cast<std::int64_t>(holder.x) - actor->x,
                                 static_cast<std::int64_t>(holder.y) - actor->y);
        if (Abs(g - actor->viewAngle) < 125) {
          actor->moveAngle = actor->viewAngle = static_cast<std::int16_t>(g);
          Press(kInputAction1);
          toggle ^= 1;
          if (toggle == 1) Press(kInputAction2);
        } else {
          Press(kInputRight);
        }
      } else {
        Plan(node);
      }
    } else if (const MazePoint* theirs = m_world.spawnPoints[static_cast<std::size_t>(k)]) {
      Plan(*theirs);
    }
    return;
  }
}
