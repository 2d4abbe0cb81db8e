#include "events/athletics/hippo/hippoai.h"

#include <algorithm>
#include <cmath>

#include "events/athletics/hippo/hippocourse.h"

namespace {

constexpr int kPunchRadius = 50;
constexpr int kChaseRadius = 200;
constexpr int kEscapeLength = 10;
constexpr double kStopPushingAt = 2700;
constexpr double kCourseWidth = 500;
constexpr int kRetreatStrides = 40;
constexpr double kRetreatBehind = 250;

// The first slot, in slot order, whose runner is another runner that is
// still racing (neither knocked out nor placed) and lies nearer than
// radius; -1 when none. A runner whose hippo is in stands at the end of the
// course for good: taking it for an enemy would hold the others there.
int NearEnemy(const CHippoRunner& r, const HippoObjectTable& table, int radius) {
  for (int j = 0; j < kFirstHippoEntry; ++j) {
    const CHippoRunner* o = table[static_cast<std::size_t>(j)].get();
    if (!o || o == &r || o->kind != kKindRunner || o->state == kRunnerKnockedOut || o->finished) continue;
    if (HippoDistance(r, *o) < radius) return j;
  }
  return -1;
}

// Touching a runner, or a hippo other than its own.
bool TouchesOther(const CHippoRunner& r, const HippoObjectTable& table) {
  for (int j = 0; j < 2 * kFirstHippoEntry; ++j) {
    const CHippoRunner* o = table[static_cast<std::size_t>(j)].get();
    if (!o || o == &r || j == r.partner) continue;
    if (o->kind == kKindRunner && HippoBodiesTouch(r, *o)) return true;
    if (o->kind == kKindHippo && HippoTouchesHippo(r, *o)) return true;
  }
  return false;
}

int OctantTo(const CHippoRunner& r, const CHippoRunner* o) {
  return o ? OctantOf(r.x, r.y, o->x, o->y) : OctantOf(r.x, r.y, r.x, r.y);
}

bool Ahead(int octant) { return octant >= 0 && octant <= 2; }

constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kDy[8] = {1, 1, 1, 0, -1, -1, -1, 0};

// The part of a stride in direction d that moves the runner, held within
// the course as it is: 0 along an axis at its edge.
int StrideX(const CHippoRunner& r, int d) {
  return (kDx[d] < 0 && r.x <= 0) || (kDx[d] > 0 && r.x >= kCourseWidth) ? 0 : kDx[d];
}
int StrideY(const CHippoRunner& r, int d) {
  return (kDy[d] < 0 && r.y <= 0) || (kDy[d] > 0 && r.y >= kStopPushingAt) ? 0 : kDy[d];
}
bool Moves(const CHippoRunner& r, int d) { return StrideX(r, d) != 0 || StrideY(r, d) != 0; }

// A stride that would only press against the edge of the course turns one
// step, along the edge the way of its hippo; in a corner, about.
int OffTheEdge(const CHippoRunner& r, int d, const CHippoRunner& h) {
  if (Moves(r, d)) return d;
  const int left = (d + 7) % 8, right = (d + 1) % 8;
  if (!Moves(r, left) && !Moves(r, right)) return (d + 4) % 8;
  if (!Moves(r, left)) return right;
  if (!Moves(r, right)) return left;
  const auto toward = [&](int k) { return StrideX(r, k) * (h.x - r.x) + StrideY(r, k) * (h.y - r.y); };
  return toward(right) > toward(left) ? right : left;
}

void Decide(CHippoRunner& r, HippoObjectTable& table, RunnerKeys& keys) {
  switch (r.aiSubState) {
    case 0:
      if (r.energy > 10) {
        r.aiState = kAiPushRun;
        r.aiSubState = 1;
      } else {
        r.aiSubState = 2;
      }
      break;
    case 1:
      if (NearEnemy(r, table, kPunchRadius) >= 0) r.aiState = kAiPunch;
      r.aiSubState = 0;
      break;
    case 2: {
      if (r.bumped) {
        r.aiState = kAiEscape;
        r.escapeIndex = 0;
        // Away from what was touched. Backing away from the own direction
        // walks into a runner that came from the side, and two such runners
        // would hold each other still for good.
        static constexpr int kTurns[kEscapeLength] = {4, 6, 6, 6, 0, 0, 0, 2, 2, 4};
        for (int i = 0; i < kEscapeLength; ++i)
          r.escapeList[static_cast<std::size_t>(i)] = (r.bumpOctant + kTurns[i]) % 8;
        break;
      }
      const int enemy = NearEnemy(r, table, kChaseRadius);
      if (enemy < 0) {
        r.aiSubState = 0;
        break;
      }
      const CHippoRunner& e = *table[static_cast<std::size_t>(enemy)];
      keys = KeysOfDirection(OctantOf(r.x, r.y, e.x, e.y));
      if (HippoDistance(r, e) < kPunchRadius) r.aiState = kAiPunch;
      break;
    }
    default: break;
  }
}

void Escape(CHippoRunner& r, const CHippoRunner& h, RunnerKeys& keys) {
  const int at = r.escapeIndex;
  if (at >= 0 && at < kEscapeLength && r.escapeList[static_cast<std::size_t>(at)] != -1) {
    keys = KeysOfDirection(OffTheEdge(r, r.escapeList[static_cast<std::size_t>(at)], h));
    ++r.escapeIndex;
    // The first stride starts while the runner still touches what it
    // escapes from; that bump ends nothing, or no escape from anything
    // standing still would get past one stride.
    if (r.bumped && at > 0) {
      r.aiState = kAiDecide;
      r.aiSubState = 0;
    }
  } else {
    r.aiState = kAiDecide;
    r.aiSubState = 0;
    r.escapeIndex = 0;
  }
}

// Back to the own lane well behind the hippo: round the hippo when the
// runner is beside or past it, and away from whatever it touches by the one
// of the ways open that leads nearest there. Then the push run starts over.
void Retreat(CHippoRunner& r, const CHippoRunner& h, RunnerKeys& keys) {
  const double tx = h.x, ty = h.y - kRetreatBehind;
  const bool home = h.y - r.y >= kRetreatBehind - 50 && std::fabs(h.x - r.x) <= 60;
  if (r.escapeIndex >= kRetreatStrides || home) {
    r.aiState = kAiDecide;
    r.aiSubState = 0;
    r.escapeIndex = 0;
    return;
  }
  int d = OctantOf(r.x, r.y, tx, ty);
  if (r.bumped) {
    d = (r.bumpOctant + 4) % 8;
    double best = 0;
    bool found = false;
    for (const int turn : {4, 3, 5}) {
      const int k = (r.bumpOctant + turn) % 8;
      if (!Moves(r, k)) continue;
      const double toward = StrideX(r, k) * (tx - r.x) + StrideY(r, k) * (ty - r.y);
      if (!found || toward > best) d = k, best = toward, found = true;
    }
  } else {
    if (r.y > h.y - 80) d = std::fabs(r.x - h.x) < 50 ? (r.x < h.x ? 6 : 4) : 5;
    d = OffTheEdge(r, d, h);
  }
  keys = KeysOfDirection(d);
  ++r.escapeIndex;
}

void PushRun(CHippoRunner& r, const CHippoRunner& h, HippoObjectTable& table, RunnerKeys& keys) {
  if (r.bumped && r.direction != 1 && HippoTouchesHippo(r, h) && r.y < h.y && !TouchesOther(r, table)) {
    // Its own hippo is in front: an escape from it would take the runner
    // round it and back for good. Lined up it pushes from there, else a
    // step back clears the hippo for lining up.
    if (r.x >= h.x - 20 && r.x <= h.x + 20) {
      r.pushStep = 4;
    } else {
      keys = KeysOfDirection(OctantOf(h.x, h.y, r.x, r.y));
      r.pushStep = 0;
      return;
    }
  } else if (r.bumped && (r.direction != 1 || TouchesOther(r, table))) {
    // Walking up to its hippo the runner touches it and goes on; anything
    // else in the way it has to get round, or it presses into it for good.
    r.aiState = kAiDecide;
    r.aiSubState = 2;
    // Where the runner is after getting away is anyone's guess: the run
    // starts over, or it may walk on past its hippo to the end.
    r.pushStep = 0;
    return;
  }
  if (h.y >= kStopPushingAt) return;
  const int dist = HippoDistance(r, h);
  const int oct = OctantOf(r.x, r.y, h.x, h.y);
  switch (r.pushStep) {
    case 0:
      r.punchedThisRun = 0;
      r.pushStep = Ahead(oct) && IsInDirection(h.direction, h.x, h.y, r.x, r.y) ? 2 : 1;
      break;
    case 1:
      // One punch a push run: the punch goes towards the leader's runner,
      // which need not be the one that is near, and that one may stay.
      if (!r.punchedThisRun && NearEnemy(r, table, kPunchRadius) >= 0) {
        r.punchedThisRun = 1;
        r.mode = kModePunch;
        r.direction = OctantTo(r, table[static_cast<std::size_t>(RankHippos(table, 1))].get());
        keys.action1 = 1;
      } else if (h.y - 200 < r.y) {
        if (Ahead(oct) && dist > 250)
          r.pushStep = 2;
        else
          keys = KeysOfDirection(5);
      } else {
        r.pushStep = 2;
      }
      break;
    case 2: {
      if (r.x >= h.x - 20 && r.x <= h.x + 20) {
        r.pushStep = 3;
        break;
      }
      // A stride sideways longer than the window would sway the runner from
      // one side of its hippo to the other for good: where it would not land
      // nearer, a diagonal stride back (half as far sideways) does, and where
      // neither would, the runner is as near as it gets.
      const double off = std::fabs(h.x - r.x);
      const int moves = std::max(0, RunnerSequenceLength(r.row, kRunnerRun) - 1);
      const double full = static_cast<double>(r.step) * moves, half = static_cast<double>(r.step / 2) * moves;
      if (std::fabs(off - full) < off)
        keys = KeysOfDirection(h.x > r.x ? 3 : 7);
      else if (std::fabs(off - half) < off)
        keys = KeysOfDirection(h.x > r.x ? 4 : 6);
      else
        r.pushStep = 3;
      break;
    }
    case 3:
      if (dist > 100)
        keys = KeysOfDirection(1);
      else
        r.pushStep = 4;
      break;
    default:
      r.mode = kModePush;
      r.direction = 1;
      keys.action1 = 1;
      r.pushStep = 0;
      r.aiState = kAiDecide;
      break;
  }
}

// Ticks of a rested runner, on its feet, whose hippo stands on its feet and
// is not being pushed: runners that hold each other up in a way no rule
// above undoes show as this count growing.
void CountUnpushed(CHippoRunner& r, const CHippoRunner& h) {
  if (h.state == kRunnerRun || h.y >= kStopPushingAt)
    r.unpushedTicks = 0;
  else if (r.energy > 10 && r.state != kRunnerKnockedOut && r.state != kRunnerGettingUp &&
           h.state != kRunnerKnockedOut && h.state != kRunnerGettingUp)
    ++r.unpushedTicks;
}

}  // namespace

RunnerKeys KeysOfDirection(int direction) {
  RunnerKeys k;
  switch (direction) {
    case 0: k.up = true; break;
    case 1: k.up = k.right = true; break;
    case 2: k.right = true; break;
    case 3: k.right = k.down = true; break;
    case 4: k.down = true; break;
    case 5: k.down = k.left = true; break;
    case 6: k.left = true; break;
    case 7: k.up = k.left = true; break;
    default: break;
  }
  return k;
}

RunnerKeys HippoComputerKeys(CHippoRunner& r, HippoObjectTable& table) {
  RunnerKeys keys;
  const CHippoRunner* h =
      r.partner >= 0 && r.partner < kHippoObjectCount ? table[static_cast<std::size_t>(r.partner)].get() : nullptr;
  if (!h) return keys;
  CountUnpushed(r, *h);
  // Between the two halves of a punch, and while a hit reaction waits out
  // its delay, the sub-state is 0 though the action is under way. A press
  // there starts a punch over the action: the punch never got to its second
  // half, and two runners that cannot hurt each other punched back at every
  // hit for good.
  if (r.subState != 0 || r.state == kRunnerPunch2 || r.state == kRunnerHit1 || r.state == kRunnerHit2) return keys;
  if (r.unpushedTicks >= kHippoPatience && r.aiState != kAiRetreat) {
    r.unpushedTicks = 0;
    r.aiState = kAiRetreat;
    r.escapeIndex = 0;
    r.pushStep = 0;
  }
  switch (r.aiState) {
    case kAiDecide: Decide(r, table, keys); break;
    case kAiEscape: Escape(r, *h, keys); break;
    case kAiRetreat: Retreat(r, *h, keys); break;
    case kAiPunch:
      r.mode = kModePunch;
      // Aimed at the runner of slot 0, whichever runner came near.
      r.direction = OctantTo(r, table[0].get());
      keys.action1 = 1;
      r.aiState = kAiPushRun;
      break;
    case kAiPushRun: PushRun(r, *h, table, keys); break;
    default: break;
  }
  return keys;
}
