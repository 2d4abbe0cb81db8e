#include "events/athletics/hippo/hippoai.h"

#include <algorithm>
#include <cmath>

#include "events/athletics/hippo/hippocourse.h"

namespace {

constexpr int kPunchRadius = 50;
constexpr int kChaseRadius = 200;
constexpr int kEscapeLength = 10;
constexpr double kStopPushingAt = 2700;

// The first slot, in slot order, whose runner is another runner that is not
// knocked out and lies nearer than radius; -1 when none.
int NearEnemy(const CHippoRunner& r, const HippoObjectTable& table, int radius) {
  for (int j = 0; j < kFirstHippoEntry; ++j) {
    const CHippoRunner* o = table[static_cast<std::size_t>(j)].get();
    if (!o || o == &r || o->kind != kKindRunner || o->state == kRunnerKnockedOut) continue;
    if (HippoDistance(r, *o) < radius) return j;
  }
  return -1;
}

int OctantTo(const CHippoRunner& r, const CHippoRunner* o) { return o ? OctantOf(r.x, r.y, o->x, o->y) : OctantOf(r.x, r.y, r.x, r.y); }

bool Ahead(int octant) { return octant >= 0 && octant <= 2; }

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
    default:
      break;
  }
}

void Escape(CHippoRunner& r, RunnerKeys& keys) {
  const int at = r.escapeIndex;
  if (at >= 0 && at < kEscapeLength && r.escapeList[static_cast<std::size_t>(at)] != -1) {
    keys = KeysOfDirection(r.escapeList[static_cast<std::size_t>(at)]);
    ++r.escapeIndex;
    if (r.bumped) {
      r.aiState = kAiDecide;
      r.aiSubState = 0;
    }
  } else {
    r.aiState = kAiDecide;
    r.aiSubState = 0;
    r.escapeIndex = 0;
  }
}

void PushRun(CHippoRunner& r, const CHippoRunner& h, HippoObjectTable& table, RunnerKeys& keys) {
  if (r.bumped && r.direction != 1) {
    r.aiState = kAiDecide;
    r.aiSubState = 2;
    return;
  }
  if (h.y >= kStopPushingAt) return;
  const int dist = HippoDistance(r, h);
  const int oct = OctantOf(r.x, r.y, h.x, h.y);
  switch (r.pushStep) {
    case 0:
      r.pushStep = Ahead(oct) && IsInDirection(h.direction, h.x, h.y, r.x, r.y) ? 2 : 1;
      break;
    case 1:
      if (NearEnemy(r, table, kPunchRadius) >= 0) {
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
  if (r.subState != 0) return keys;
  const CHippoRunner* h = r.partner >= 0 && r.partner < kHippoObjectCount ? table[static_cast<std::size_t>(r.partner)].get() : nullptr;
  if (!h) return keys;
  switch (r.aiState) {
    case kAiDecide:
      Decide(r, table, keys);
      break;
    case kAiEscape:
      Escape(r, keys);
      break;
    case kAiPunch:
      r.mode = kModePunch;
      // Aimed at the runner of slot 0, whichever runner came near.
      r.direction = OctantTo(r, table[0].get());
      keys.action1 = 1;
      r.aiState = kAiPushRun;
      break;
    case kAiPushRun:
      PushRun(r, *h, table, keys);
      break;
    default:
      break;
  }
  return keys;
}
