/*
 * Moves actors, items and the camera through the wall grid in sub-steps shorter than a 32-unit
 * cell, so one sub-step crosses at most one grid line per axis. The entry methods load position
 * and angle into shared fields, SubStep derives newX and newY from them, and a step method then
 * corrects or rejects that point. For actors and items a contact test follows. Because of the
 * shared fields, one object handles one mover at a time. The two functions at the end answer
 * distance questions from the world alone.
 */
#include "events/maze/mazemover.h"

#include <algorithm>
#include <cstdlib>

#include "events/maze/mazehud.h"
#include "events/maze/render/mazeview.h"

namespace {

// The % operator keeps the sign of a negative angle, so the addition and second % are needed to
// get a table index: -5 becomes kMazeAngles - 5.
std::uint16_t Angle0To1799(int a) {
  return static_cast<std::uint16_t>(((a % kMazeAngles) + kMazeAngles) % kMazeAngles);
}

// A wall rule's correction; the sub-step is blocked.
int Block(std::int32_t& coordinate, std::int32_t value) {
  coordinate = value;
  return 1;
}

// Packs two answers: the high half is 0xFFFF without a wall and wallHalf with one, the low half is
// the contact. An actor stopped by a wall while touching number 2 gives 0xFF000002.
std::uint32_t Result(bool wall, std::uint16_t wallHalf, std::uint16_t contact) {
  return (static_cast<std::uint32_t>(wall ? wallHalf : 0xFFFF) << 16) | contact;
}

}  // namespace

// The tables hold values times 65536, so the 64-bit product is shifted back by 16. The shift
// rounds down: at 45 degrees 20 units give 14, in the opposite direction -15. Starting from oldX
// and oldY, a retry with another length does not add up.
void CMazeMover::SubStep(int d) {
  newX = oldX + static_cast<std::int32_t>((static_cast<std::int64_t>(m_world.tables.cos[angle]) * d) >> 16);
  newY = oldY + static_cast<std::int32_t>((static_cast<std::int64_t>(m_world.tables.sin[angle]) * d) >> 16);
}

// Needs play in progress, the gate's middle cell, and a running player who has the key. Both
// callers sit on the path where y falls and x does not change, so a slanted approach does not
// enter.
void CMazeMover::GateEntryTest(int cell) {
  if (m_world.state != kMazePlay || !m_world.hud || cell != m_world.hud->goalCell || id > 3) return;
  const MazePlayerState& s = m_world.playerStates[id];
  if (s.hasKey == 1 && s.action == kMazeActionRun) {
    m_world.state = kMazeEnteringGate;
    m_world.winner = id;
  }
}

// Splits s into pieces of stepLength and a rest: 50 with length 20 runs 20, 20, 10, and a negative
// s runs backwards. The rest runs even when it is 0, so a mover that stands still gets its
// contacts tested. The first result other than kFreeMove ends the move at the corrected position.
template <class StepOnce>
std::uint32_t CMazeMover::StepAlong(int s, int stepLength, std::int32_t& x, std::int32_t& y, StepOnce stepOnce) {
  const int step = s < 0 ? -stepLength : stepLength;
  while (std::abs(s) > stepLength) {
    const std::uint32_t result = stepOnce(step);
    if (result != kFreeMove) {
      x = newX;
      y = newY;
      return result;
    }
    oldX = newX;
    oldY = newY;
    s -= step;
  }
  const std::uint32_t result = stepOnce(s);
  x = newX;
  y = newY;
  return result;
}

std::uint32_t CMazeMover::Move(MazeActor& actor, int stepLength, bool singleView) {
  angle = Angle0To1799(actor.moveAngle);
  oldX = actor.x;
  oldY = actor.y;
  radius = actor.radius;
  id = actor.id;
  margin = actor.moveByte;
  // Walls come first, then CheckContacts on the corrected point; a push-out there is not tested
  // against walls again in the same sub-step.
  return StepAlong(actor.speed, stepLength, actor.x, actor.y, [&](int d) {
    const int blocked = singleView ? StepActorSingleView(d) : StepActor(d);
    CheckContacts();
    return Result(blocked != 0, 0xFF00, contact);
  });
}

std::uint32_t CMazeMover::MoveActor(MazeActor& actor) { return Move(actor, 20, false); }

std::uint32_t CMazeMover::MoveActorSingleView(MazeActor& actor) { return Move(actor, 22, true); }

// Tests the cell the sub-step ends in. A wall holds the actor a whole cell plus margin away: in
// cell 10 (x 320 to 351) with margin 4, left is 356 and right is 316, each 36 units from its wall
// line.
int CMazeMover::StepActor(int d) {
  SubStep(d);
  // From this state on walls no longer correct the point, but the 1 still ends the move after one
  // sub-step of at most 20 units.
  if (m_world.state >= kMazeGateOpen) return 1;
  const int c = newX >> 5, r = newY >> 5, m = margin;
  const int left = 32 * c + 32 + m, right = 32 * c - m, above = 32 * r + 32 + m, below = 32 * r - m;
  const bool xFalls = newX<oldX, xRises = newX> oldX, yRises = newY > oldY, yFalls = newY < oldY;
  if (xFalls && yRises) {
    if (Yw(r + 1, c) || Yw(r + 1, c + 1)) {
      newY = below;
      if (Xw(r, c) || Xw(r - 1, c)) newX = left;
      return 1;
    }
    if (Xw(r - 1, c) || Xw(r, c) || Xw(r + 1, c)) return Block(newX, left);
    if (Yw(r + 1, c - 1)) return Block(newY, below);
    return 0;
  }
  if (xFalls) {
    if (Yw(r, c) || Yw(r, c + 1)) {
      newY = above;
      if (Xw(r, c) || Xw(r + 1, c)) return Block(newX, left);
      // newY stays corrected in both cases; returning 0 lets StepAlong carry on, so the actor
      // slides along the wall.
      return Yw(r, c - 1) ? 1 : 0;
    }
    if (Xw(r - 1, c) || Xw(r, c) || Xw(r + 1, c)) return Block(newX, left);
    if (Yw(r, c - 1)) return Block(newY, above);
    return 0;
  }
  if (xRises && yRises) {
    if (Yw(r + 1, c) || Yw(r + 1, c - 1)) {
      newY = below;
      if (Xw(r, c + 1) || Xw(r - 1, c + 1)) newX = right;
      return 1;
    }
    if (Xw(r - 1, c + 1) || Xw(r, c + 1) || Xw(r + 1, c + 1)) return Block(newX, right);
    if (Yw(r + 1, c + 1)) return Block(newY, below);
    return 0;
  }
  if (xRises) {
    if (Yw(r, c) || Yw(r, c - 1)) {
      newY = above;
      if (Xw(r, c + 1) || Xw(r + 1, c + 1)) return Block(newX, right);
      return Yw(r, c + 1) ? 1 : 0;
    }
    if (Xw(r - 1, c + 1) || Xw(r, c + 1) || Xw(r + 1, c + 1)) return Block(newX, right);
    if (Yw(r, c + 1)) return Block(newY, above);
    return 0;
  }
  if (yRises) {
    if (Yw(r + 1, c - 1) || Yw(r + 1, c) || Yw(r + 1, c + 1)) return Block(newY, below);
    return 0;
  }
  if (yFalls) {
    if (Yw(r, c - 1) || Yw(r, c) || Yw(r, c + 1)) {
      GateEntryTest(r * 128 + c);
      newY = above;
      return 1;
    }
    return 0;
  }
  return 0;
}

// Works from the cell being left, not the one reached. A walled side is kept 22 + margin units
// away: in the cell from x = 64 with margin 0, L is 86 and R is 74. The four helpers leave a
// coordinate alone if it already has its distance.
int CMazeMover::StepActorSingleView(int d) {
  SubStep(d);
  if (m_world.state >= kMazeGateOpen) return 0;
  const int gx = oldX & ~31, gy = oldY & ~31, c = oldX >> 5, r = oldY >> 5, v = margin;
  const int L = gx + 22 + v, R = gx + 10 - v, T = gy + 22 + v, B = gy + 10 - v;
  const auto raiseX = [&] { newX = std::max(newX, L); };
  const auto lowerX = [&] { newX = std::min(newX, R); };
  const auto raiseY = [&] { newY = std::max(newY, T); };
  const auto lowerY = [&] { newY = std::min(newY, B); };
  const bool xFalls = newX<oldX, xRises = newX> oldX, yRises = newY > oldY, yFalls = newY < oldY;

  if (xFalls) {
    // Walls in both neighbouring rows count like one in the cell's own row: keeping 22 units from
    // each end would take 44, and the gap between them is 32.
    if (Xw(r, c) || (Xw(r - 1, c) && Xw(r + 1, c))) {
      raiseX();
      if (Yw(r, c) || Yw(r, c + 1))
        raiseY();
      else if (Yw(r + 1, c) || Yw(r + 1, c + 1))
        lowerY();
    } else if (yRises) {
      if (Yw(r + 1, c) || (Yw(r + 1, c - 1) && Yw(r + 1, c + 1))) {
        lowerY();
        if (Xw(r - 1, c)) raiseX();
      } else {
        // A wall that ends at the cell's corner matters while the actor is within 22 units of that
        // side: in the cell from 64, x = 84 is held back and 86 passes.
        if (Yw(r + 1, c - 1) && newX < gx + 22) lowerY();
        if (Yw(r + 1, c + 1) && newX > gx + 10) lowerY();
        if (Xw(r + 1, c) && newY > gy + 10) raiseX();
        if (Xw(r - 1, c) && newY < gy + 22) raiseX();
      }
    } else {
      if (Yw(r, c) || (Yw(r, c - 1) && Yw(r, c + 1))) {
        raiseY();
        if (Xw(r + 1, c)) raiseX();
      } else {
        if (Yw(r, c - 1) && newX < gx + 22) raiseY();
        if (Yw(r, c + 1) && newX > gx + 10) raiseY();
        if (Xw(r - 1, c) && newY < gy + 22) raiseX();
        if (Xw(r + 1, c) && newY > gy + 10) raiseX();
      }
    }
    return 1;
  }

  if (!xRises) {
    if (yFalls) {
      if (Yw(r, c) || (Yw(r, c - 1) && Yw(r, c + 1))) {
        // The side counts as blocked before the limit is reached too. The gate is tried when the
        // step would cross that limit.
        if (newY < T) {
          GateEntryTest(r * 128 + c);
          newY = T;
        }
        return 1;
      }
      if (Yw(r, c - 1)) {
        if (newX < gx + 22) raiseY();
        return 1;
      }
      if (Yw(r, c + 1)) {
        if (newX > gx + 10) raiseY();
        return 1;
      }
      return 0;
    }
    // A sub-step without any movement comes here too and is treated like one downwards.
    if (Yw(r + 1, c) || (Yw(r + 1, c - 1) && Yw(r + 1, c + 1))) {
      lowerY();
      return 1;
    }
    if (Yw(r + 1, c - 1)) {
      if (newX < gx + 22) lowerY();
      return 1;
    }
    if (Yw(r + 1, c + 1)) {
      if (newX > gx + 10) lowerY();
      return 1;
    }
    return 0;
  }

  if (Xw(r, c + 1) || (Xw(r - 1, c + 1) && Xw(r + 1, c + 1))) {
    lowerX();
    if (Yw(r, c) || Yw(r, c - 1)) {
      raiseY();
      return 1;
    }
    if (Yw(r + 1, c) || Yw(r + 1, c - 1)) {
      lowerY();
      return 1;
    }
  }
  // lowerX may have acted above without a corner wall; that alone does not count as blocked, so
  // the actor can go on sliding.
  int blocked = 0;
  if (yRises) {
    if (Yw(r + 1, c) || (Yw(r + 1, c - 1) && Yw(r + 1, c + 1))) {
      lowerY();
      if (Xw(r - 1, c + 1)) lowerX();
      return 1;
    }
    if (Yw(r + 1, c + 1)) {
      blocked = 1;
      if (newX > gx + 10) lowerY();
    }
    if (Yw(r + 1, c - 1)) {
      blocked = 1;
      if (newX < gx + 22) lowerY();
    }
    if (Xw(r + 1, c + 1)) {
      blocked = 1;
      if (newY > gy + 10) lowerX();
    }
    if (Xw(r - 1, c + 1)) {
      blocked = 1;
      if (newY < gy + 22) lowerX();
    }
    return blocked;
  }
  if (Yw(r, c) || (Yw(r, c - 1) && Yw(r, c + 1))) {
    raiseY();
    if (Xw(r + 1, c + 1)) lowerX();
    return 1;
  }
  if (Yw(r, c + 1)) {
    blocked = 1;
    if (newX > gx + 10) raiseY();
  }
  if (Yw(r, c - 1)) {
    blocked = 1;
    if (newX < gx + 22) raiseY();
  }
  if (Xw(r - 1, c + 1)) {
    blocked = 1;
    if (newY < gy + 22) lowerX();
  }
  if (Xw(r + 1, c + 1)) {
    blocked = 1;
    if (newY > gy + 10) lowerX();
  }
  return blocked;
}

// May move newX and newY. contact keeps the last match, and actors are tested after monsters, so
// an actor replaces a monster.
void CMazeMover::CheckContacts() {
  contact = kNoContact;
  MazeItem& key = m_world.items[kKeyCarrierItem];
  // Clearing active at once lets one player take the key; ids above 3 have no player state to
  // credit. MoveGoal then places the gate.
  if (key.active && std::abs(newX - key.x) < 20 && std::abs(newY - key.y) < 20 && id <= 3) {
    key.active = 0;
    MazePlayerState& s = m_world.playerStates[id];
    s.hasKey = 1;
    s.score += 5000;
    if (m_world.hud) m_world.hud->MoveGoal();
    PlayMazeSoundOnce(m_world.playerSounds[id][mazesound::kKey]);
  }
  // The old position tells the direction of approach: if x overlapped already, the mover came
  // along y and is put back along y. Around (100, 100) with reach 16, a move from (110, 70) to
  // (110, 90) ends at y = 84. At exactly reach the strict test no longer matches.
  const auto pushOut = [&](std::int32_t x, std::int32_t y, int reach) {
    if (std::abs(newX - x) >= reach || std::abs(newY - y) >= reach) return false;
    const bool inX = std::abs(oldX - x) < reach, inY = std::abs(oldY - y) < reach;
    if (inX) {
      newY = oldY < y ? y - reach : y + reach;
    } else if (inY) {
      newX = oldX < x ? x - reach : x + reach;
    } else {
      newY = oldY < y ? y - reach : y + reach;
      newX = oldX < x ? x - reach : x + reach;
    }
    return true;
  };
  for (int i = kFirstMonster; i <= kLastMonster; ++i) {
    const MazeItem& m = m_world.items[static_cast<std::size_t>(i)];
    if (m.active == 1 && pushOut(m.x, m.y, 16)) contact = static_cast<std::uint16_t>(i);
  }
  for (int i = 0; i < 4; ++i) {
    const MazeActor& a = m_world.actors[static_cast<std::size_t>(i)];
    if (!(a.flags & kActorActive) || i == id) continue;
    if (pushOut(a.x, a.y, radius + a.radius)) contact = static_cast<std::uint16_t>(i);
  }
}

// Goes camera.speed units along moveAngle and stops short of walls. The step methods judge newX
// and newY without changing them further, so the last length tried decides: if 20 and 18 are too
// near and 16 is not, the camera stops 16 units on and the remaining distance is dropped.
// viewPulledIn records the shortening.
int CMazeMover::PlaceCameraBy(MazeActor& camera, int stepLength, bool singleView) {
  int pulled = 0;
  angle = Angle0To1799(camera.moveAngle);
  oldX = camera.x;
  oldY = camera.y;
  newX = oldX;
  newY = oldY;
  const auto tooNear = [&](int d) { return singleView ? StepCameraSingleView(d) : StepCamera(d); };
  int a = camera.speed;
  bool walking = true;
  while (a > stepLength) {
    int d = stepLength;
    // A cell walled on both sides is too near at every length: stop at none.
    while (d > 0 && tooNear(d)) {
      d -= 2;
      pulled = 1;
    }
    if (d <= 0) SubStep(0);
    if (pulled) {
      walking = false;
      break;
    }
    oldX = newX;
    oldY = newY;
    a -= stepLength;
  }
  // The last piece is shortened the same way. An odd length can fall below 0, and SubStep(0) then
  // puts the camera back on the last accepted point.
  if (walking) {
    while (a > 0 && tooNear(a)) {
      a -= 2;
      pulled = 1;
    }
    if (a <= 0) SubStep(0);
  }
  camera.x = newX;
  camera.y = newY;
  m_world.viewPulledIn = pulled;
  return 1;
}

int CMazeMover::PlaceCamera(MazeActor& camera) { return PlaceCameraBy(camera, 20, false); }

int CMazeMover::PlaceCameraSingleView(MazeActor& camera) { return PlaceCameraBy(camera, 10, true); }

// Picks walls in the same order as StepActor, but returns 1 for too near and corrects nothing. A
// walled line needs 20 units: in cell 10, x from 340 up clears the left one and x up to 332 the
// right one.
int CMazeMover::StepCamera(int d) {
  SubStep(d);
  const int c = newX >> 5, r = newY >> 5;
  const bool clearLeft = newX >= 32 * c + 20, clearRight = newX <= 32 * c + 12;
  const bool clearTop = newY >= 32 * r + 20, clearBottom = newY <= 32 * r + 12;
  const bool xFalls = newX<oldX, xRises = newX> oldX, yRises = newY > oldY, yFalls = newY < oldY;
  if (xFalls && yRises) {
    if (Yw(r + 1, c) || Yw(r + 1, c + 1)) return !clearBottom || ((Xw(r, c) || Xw(r - 1, c)) && !clearLeft);
    if (Xw(r - 1, c) || Xw(r, c) || Xw(r + 1, c)) return !clearLeft;
    return Yw(r + 1, c - 1) && !clearBottom;
  }
  if (xFalls) {
    if (Yw(r, c) || Yw(r, c + 1)) return !clearTop || ((Xw(r, c) || Xw(r + 1, c)) && !clearLeft);
    if (Xw(r - 1, c) || Xw(r, c) || Xw(r + 1, c)) return !clearLeft;
    return Yw(r, c - 1) && !clearTop;
  }
  if (xRises && yRises) {
    if (Yw(r + 1, c) || Yw(r + 1, c - 1)) return !clearBottom || ((Xw(r, c + 1) || Xw(r - 1, c + 1)) && !clearRight);
    if (Xw(r - 1, c + 1) || Xw(r, c + 1) || Xw(r + 1, c + 1)) return !clearRight;
    return Yw(r + 1, c + 1) && !clearBottom;
  }
  if (xRises) {
    if (Yw(r, c) || Yw(r, c - 1)) return !clearTop || ((Xw(r, c + 1) || Xw(r + 1, c + 1)) && !clearRight);
    if (Xw(r - 1, c + 1) || Xw(r, c + 1) || Xw(r + 1, c + 1)) return !clearRight;
    return Yw(r, c + 1) && !clearTop;
  }
  if (yRises) return (Yw(r + 1, c - 1) || Yw(r + 1, c) || Yw(r + 1, c + 1)) && !clearBottom;
  if (yFalls) return (Yw(r, c - 1) || Yw(r, c) || Yw(r, c + 1)) && !clearTop;
  return 0;
}

// Walls on two opposite sides refuse the cell at any position, so shortening has to end at length
// 0. Otherwise the wall ahead needs 10 units: in the cell from 64 with a wall at 96, x = 86 passes
// and 87 does not.
int CMazeMover::StepCameraSingleView(int d) {
  SubStep(d);
  const int c = newX >> 5, r = newY >> 5;
  if (Xw(r, c) && Xw(r, c + 1)) return 1;
  if (Yw(r, c) && Yw(r + 1, c)) return 1;
  if (newX >= oldX && Xw(r, c + 1) && newX > 32 * c + 22) return 1;
  if (newX < oldX && Xw(r, c) && newX < 32 * c + 10) return 1;
  if (newY > oldY && Yw(r + 1, c) && newY > 32 * r + 22) return 1;
  if (newY <= oldY && Yw(r, c) && newY < 32 * r + 10) return 1;
  return 0;
}

// The owner becomes id, which keeps the item from hitting the one it belongs to. A wall makes the
// high half 0x0000 here, not 0xFF00 as for actors.
std::uint32_t CMazeMover::MoveItem(MazeItem& item) {
  angle = Angle0To1799(item.angle);
  oldX = item.x;
  oldY = item.y;
  id = static_cast<std::uint16_t>(item.owner);
  return StepAlong(item.step, 22, item.x, item.y, [&](int d) {
    const int corrected = StepItem(d);
    return Result(corrected != 0, 0x0000, FindItemHit());
  });
}

// Uses the single-view limits without a margin, but reports a wall when a clamp really moved the
// point; an item passing beside a wall at its full distance flies on.
int CMazeMover::StepItem(int d) {
  SubStep(d);
  const int gx = oldX & ~31, gy = oldY & ~31, c = oldX >> 5, r = oldY >> 5;
  const int L = gx + 22, R = gx + 10, T = gy + 22, B = gy + 10;
  int corrected = 0;
  const auto raiseX = [&] {
    if (newX < L) newX = L, corrected = 1;
  };
  const auto lowerX = [&] {
    if (newX > R) newX = R, corrected = 1;
  };
  const auto raiseY = [&] {
    if (newY < T) newY = T, corrected = 1;
  };
  const auto lowerY = [&] {
    if (newY > B) newY = B, corrected = 1;
  };
  const bool xFalls = newX<oldX, xRises = newX> oldX, yRises = newY > oldY, yFalls = newY < oldY;
  const bool topWall = Yw(r, c) || (Yw(r, c - 1) && Yw(r, c + 1));
  const bool bottomWall = Yw(r + 1, c) || (Yw(r + 1, c - 1) && Yw(r + 1, c + 1));

  if (xFalls) {
    if (Xw(r, c) || (Xw(r - 1, c) && Xw(r + 1, c))) {
      raiseX();
      if (Yw(r, c) || Yw(r, c + 1)) raiseY();
      if (Yw(r + 1, c) || Yw(r + 1, c + 1)) lowerY();
    } else if (yRises) {
      if (bottomWall) {
        lowerY();
        if (Xw(r - 1, c)) raiseX();
      } else {
        if (Yw(r + 1, c - 1) && newX < L) lowerY();
        if (Yw(r + 1, c + 1) && newX > R) lowerY();
        if (Xw(r + 1, c) && newY > B) raiseX();
        if (Xw(r - 1, c) && newY < T) raiseX();
      }
    } else if (topWall) {
      raiseY();
      if (Xw(r + 1, c)) raiseX();
    } else {
      if (Yw(r, c - 1) && newX < L) raiseY();
      if (Yw(r, c + 1) && newX > R) raiseY();
      if (Xw(r - 1, c) && newY < T) raiseX();
      if (Xw(r + 1, c) && newY > B) raiseX();
    }
  } else if (xRises) {
    if (Xw(r, c + 1) || (Xw(r - 1, c + 1) && Xw(r + 1, c + 1))) {
      lowerX();
      if (Yw(r, c) || Yw(r, c - 1)) raiseY();
      if (Yw(r + 1, c) || Yw(r + 1, c - 1)) lowerY();
    } else if (!yRises) {
      if (topWall) {
        raiseY();
        if (Xw(r + 1, c + 1)) lowerX();
      } else {
        if (Yw(r, c + 1) && newX > R) raiseY();
        if (Yw(r, c - 1) && newX < L) raiseY();
        if (Xw(r - 1, c + 1) && newY < T) lowerX();
        if (Xw(r + 1, c + 1) && newY > B) lowerX();
      }
    } else if (bottomWall) {
      lowerY();
      if (Xw(r - 1, c + 1)) lowerX();
    } else {
      if (Yw(r + 1, c + 1) && newX > R) lowerY();
      if (Yw(r + 1, c - 1) && newX < L) lowerY();
      if (Xw(r + 1, c + 1) && newY > B) lowerX();
      if (Xw(r - 1, c + 1) && newY < T) lowerX();
    }
  } else if (yFalls) {
    if (topWall) raiseY();
    if (Yw(r, c - 1)) {
      if (newX < L) raiseY();
    } else if (Yw(r, c + 1)) {
      if (newX > R) raiseY();
    }
  } else {
    if (bottomWall) lowerY();
    if (Yw(r + 1, c - 1)) {
      if (newX < L) lowerY();
    } else if (Yw(r + 1, c + 1)) {
      if (newX > R) lowerY();
    }
  }
  return corrected;
}

// The first match counts: actors in index order with a reach of 20, then monsters with 16. Unlike
// CheckContacts, nothing is pushed away.
std::uint16_t CMazeMover::FindItemHit() {
  for (int i = 0; i < 4; ++i) {
    const MazeActor& a = m_world.actors[static_cast<std::size_t>(i)];
    if ((a.flags & kActorActive) && i != id && std::abs(newX - a.x) < 20 && std::abs(newY - a.y) < 20)
      return static_cast<std::uint16_t>(i);
  }
  // A monster's rock starts inside its own monster.
  for (int i = kFirstMonster; i <= kLastMonster; ++i) {
    const MazeItem& m = m_world.items[static_cast<std::size_t>(i)];
    if (m.active == 1 && i != id && std::abs(newX - m.x) < 16 && std::abs(newY - m.y) < 16)
      return static_cast<std::uint16_t>(i);
  }
  return kNoContact;
}

// Sets bit n and the bit of each other actor closer than 800 units (25 cells), active or not. For
// n = 1 with just actor 3 near, the mask is 2 + 8 = 10.
int GetMazeNeighbourMask(const MazeWorld& world, int n) {
  if (n < 0 || n > 3) return 0;
  int mask = 0;
  const MazeActor& me = world.actors[static_cast<std::size_t>(n)];
  for (int i = 0; i < 4; ++i) {
    const MazeActor& a = world.actors[static_cast<std::size_t>(i)];
    if (i == n || MazeISqrt(MazeSquaredDistance(static_cast<std::int64_t>(a.x) - me.x,
                                                static_cast<std::int64_t>(a.y) - me.y)) < 800)
      mask |= 1 << i;
  }
  return mask;
}

// Squared distances below 2 count as near without asking MazeISqrt; an index out of range gives 0.
int IsMazeItemNear(const MazeWorld& world, int n, int m) {
  if (n < 0 || n > 3 || m < 0 || m >= kMazeItemCount) return 0;
  const MazeActor& a = world.actors[static_cast<std::size_t>(n)];
  const MazeItem& item = world.items[static_cast<std::size_t>(m)];
  const std::uint32_t d2 =
      MazeSquaredDistance(static_cast<std::int64_t>(item.x) - a.x, static_cast<std::int64_t>(item.y) - a.y);
  return d2 < 2 || MazeISqrt(d2) < 800 ? 1 : 0;
}
