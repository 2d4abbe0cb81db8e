// The computer climbers' rules. They move nothing themselves: they write the
// direction bytes of the climber's own input record, so the input steps move
// a computer exactly as they move a person. Only a throw is decided here.
// Every machine runs them with the same draws.
#include <cstdlib>

#include "base/random.h"
#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbscreen.h"
#include "input/controls.h"
#include "screen/players.h"

namespace {

constexpr int kOverheadReach = 341;
constexpr int kEdgeLeft = 60, kEdgeRight = 580;
constexpr double kThrowChance = 0.1;

}  // namespace

// Returns true when a throw has begun, and Update then skips the input steps for this frame. The
// rules run from weakest to strongest: each later one overwrites the direction bytes set by those
// before it, so their order decides who wins.
bool CClimber::RunComputerRules(ClimberSet& climbers) {
  InputRecord& in = Input();
  const ClimbRect b = Box();
  const auto set = [&](int i, bool held) { in[i] = held ? kInputHeldBit : 0; };
  // True for something 0 to 340 above whose width overlaps the climber's; heights grow upward, so
  // a negative difference means it has already passed.
  const auto overhead = [&](int ox, int oHalfWidth, int oy) {
    return std::abs(x - ox) <= size.halfWidth + oHalfWidth && oy - y >= 0 && oy - y < kOverheadReach;
  };
  // At the edge of the wall a step sideways becomes a climb.
  const auto stepRight = [&] {
    if (b.right >= kEdgeRight) {
      set(kInputUp, true);
      set(kInputRight, false);
    } else {
      set(kInputRight, true);
    }
  };
  const auto stepLeft = [&] {
    if (b.left <= kEdgeLeft) {
      set(kInputUp, true);
      set(kInputLeft, false);
    } else {
      set(kInputLeft, true);
    }
  };
  // Up is cleared before the side step, because at the edge of the wall the step sets it again.
  // Something exactly overhead counts as being on the right, so the climber goes left.
  const auto avoid = [&](int ox) {
    set(kInputUp, false);
    if (ox < x) {
      stepRight();
      set(kInputLeft, false);
    } else {
      stepLeft();
      set(kInputRight, false);
    }
  };

  set(kInputRight, false);
  set(kInputDown, false);
  set(kInputLeft, false);
  set(kInputUp, y < kClimbRoof);

  // Height of the nearest danger dealt with so far. A pot or object found later changes the
  // direction only if it is closer.
  int threat = kClimbRoof;
  for (const auto& o : climbers) {
    if (!o || o.get() == this || (o->mode != kModeFalling && o->mode != kModeLying)) continue;
    if (!overhead(o->x, o->size.halfWidth, o->y)) continue;
    avoid(o->x);
    threat = o->y - y;
    break;
  }
  if (screen) {
    for (int i = 0; i < screen->m_potCount; ++i) {
      const CFlowerPot* p = screen->m_pots[static_cast<std::size_t>(i)].get();
      if (!p || !p->Falling() || !overhead(p->x, p->size.halfWidth, p->y)) continue;
      if (p->y - y < threat) {
        avoid(p->x);
        threat = p->y - y;
      }
      // Only the first falling pot overhead is weighed, even when a later one in the table is
      // nearer.
      break;
    }
    for (const auto& o : screen->m_fallingObjects) {
      if (!o || !overhead(o->x, o->size.halfWidth, o->y)) continue;
      if (o->y - y < threat) {
        set(kInputUp, false);
        // Harmful things are dodged; for the others the climber lines up to within one pixel and
        // then climbs towards them.
        if (ClimbKindHurts(o->kind)) {
          avoid(o->x);
        } else if (x < o->x - 1) {
          stepRight();
          set(kInputLeft, false);
        } else if (x > o->x + 1) {
          stepLeft();
          set(kInputRight, false);
        } else {
          set(kInputUp, true);
        }
      }
      break;
    }
  }

  if (y < 10 && (mode == kModeSideways || mode == kModeClimbing || mode == kModeIdle)) {
    if (x - size.halfWidth < kEdgeLeft) {
      set(kInputRight, true);
      set(kInputLeft, false);
    }
    if (x + size.halfWidth > kEdgeRight) {
      set(kInputLeft, true);
      set(kInputRight, false);
    }
  }
  // Out of the doorway toward the nearer side.
  if (y == 0) {
    if (b.right > kClimbDoorLeft && x < 318) {
      set(kInputLeft, true);
      set(kInputRight, false);
    }
    if (x > 319 && b.left < kClimbDoorRight) {
      set(kInputLeft, false);
      set(kInputRight, true);
    }
  }
  // Above the ground in front of the doorway this overrules any dodge: the climber only goes up.
  if (OverDoorway(1, kClimbDoorTop - 1)) {
    set(kInputRight, false);
    set(kInputLeft, false);
    set(kInputUp, true);
  }

  // This draw happens on every call, but RandomFloat is reached only when the three tests before
  // it let the throw through. Reordering those tests would change the sequence of draws.
  const int d = RandomRaw() % 7;
  throwDirection = d;
  if (!IsClimberInLine(d) || mode == kModeReaction || Record().weapons <= 0 || RandomFloat() >= kThrowChance)
    return false;
  // Start points by direction, clockwise from 0 for straight up: 2 is right, 5 is left, and
  // straight down does not exist.
  static constexpr ClimbStep kStart[7] = {{0, 42}, {30, 30}, {40, 0}, {15, -6}, {-17, -6}, {-40, 0}, {-30, 30}};
  StartThrow(d, x + kStart[d].dx, y + kStart[d].dy);
  itemMode = kItemWeapon;
  return true;
}
