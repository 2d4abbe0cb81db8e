// Contacts between the objects of Duriv Udo, settled once per tick before
// the objects move: what a pair finds is written into both, and their
// updates in the same tick act on it.
#include <algorithm>
#include <cmath>

#include "events/athletics/hippo/hippocourse.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "events/athletics/hippo/hipposcreen.h"

namespace {

constexpr int kPunchHalf = 25;
constexpr int kBodyHalf = 14;
constexpr int kPushEnergyAbove = 5;
constexpr int kHitDelay = 3;

int Whole(double v) { return static_cast<int>(v); }

// Boxes of the given half sizes around the whole positions overlap.
bool Overlap(const CHippoRunner& a, int halfA, const CHippoRunner& b, int halfB) {
  const int ax = Whole(a.x), ay = Whole(a.y), bx = Whole(b.x), by = Whole(b.y);
  // Edges that just meet count as overlap: with halves of 14 two bodies touch up to 28 apart on
  // both axes, and no longer at 29.
  return !(bx + halfB < ax - halfA || bx - halfB > ax + halfA || by + halfB < ay - halfA || by - halfB > ay + halfA);
}

// A runner against a hippo's body, which reaches 50 back and 7 forward.
bool TouchesHippo(const CHippoRunner& a, const CHippoRunner& h) {
  const int ax = Whole(a.x), ay = Whole(a.y), hx = Whole(h.x), hy = Whole(h.y);
  // Counting the runner's own 14, contact holds while the runner's x lies from 21 below to 24
  // above the hippo's and its y from 64 below to 21 above.
  return !(hx + 10 < ax - kBodyHalf || hx - 7 > ax + kBodyHalf || hy + 7 < ay - kBodyHalf || hy - 50 > ay + kBodyHalf);
}

// halfX and halfY are the target's half sizes, added to the weapon's own: a runner (14) is reached
// up to 28 away on each axis, or 44 by the bigger weapon.
bool WeaponReaches(const CHippoRunner& w, const CHippoRunner& t, int halfX, int halfY) {
  const int h = w.control == 1 ? 30 : 14;  // VIDO's ship is bigger
  const int wx = Whole(w.x), wy = Whole(w.y), tx = Whole(t.x), ty = Whole(t.y);
  return tx + halfX >= wx - h && tx - halfX <= wx + h && ty + halfY >= wy - h && ty - halfY <= wy + h;
}

void Bump(CHippoRunner& a, const CHippoRunner& other) {
  a.bumped = 3;
  // Points from a towards what it touched; the computer runner's escape adds 4 to it for a first
  // stride directly away.
  a.bumpOctant = OctantOf(a.x, a.y, other.x, other.y);
  a.hitDelay = 0;
}

// The punch of attacker on victim; the explosion stands at the runner of
// the lower entry, whoever was hit.
void Punch(HippoObjectTable& table, CHippoRunner& victim, CHippoRunner& attacker, int newState,
           const CHippoRunner& at) {
  const int cause = attacker.state == kRunnerPunch1 ? kCausePunch1 : kCausePunch2;
  victim.state = newState;
  // Turns the victim to face the attacker: a punch in direction 1 leaves it facing 5.
  victim.direction = (attacker.direction + 4) % 8;
  victim.subState = 0;
  victim.hitDelay = kHitDelay;
  victim.energy -= HitDamage(attacker.strength, victim.endurance);
  MakeHippoExplosion(table, at, cause);
  // A punch that leaves exactly 0 energy does not knock out, while a weapon hit does.
  if (victim.energy < 0) {
    victim.state = kRunnerKnockedOut;
    victim.subState = 0;
    const int win = attacker.sounds[kSoundWin];
    // A win sound that is still playing is not started over.
    if (!HippoSlotPlaying(win)) PlayHippoSlot(win);
  }
}

bool Faces(const CHippoRunner& from, const CHippoRunner& to) {
  return OctantOf(from.x, from.y, to.x, to.y) == from.direction;
}

// At most one punch lands per pair and tick, and a's is tried first: when both punch, b is the one
// hit. The first half of a punch puts the victim in kRunnerHit2 and the second in kRunnerHit1. A
// victim already in that state is passed over, so one half does not hit again every tick, yet the
// second half can still follow the first.
void RunnerPair(HippoObjectTable& table, CHippoRunner& a, CHippoRunner& b) {
  if (!Overlap(a, kPunchHalf, b, kPunchHalf)) return;
  if (a.state == kRunnerPunch1 && b.state != kRunnerHit2 && b.state != kRunnerKnockedOut && Faces(a, b)) {
    Punch(table, b, a, kRunnerHit2, a);
  } else if (a.state == kRunnerPunch2 && b.state != kRunnerHit1 && b.state != kRunnerKnockedOut && Faces(a, b)) {
    Punch(table, b, a, kRunnerHit1, a);
  } else if (b.state == kRunnerPunch1 && a.state != kRunnerHit2 && a.state != kRunnerKnockedOut && Faces(b, a)) {
    Punch(table, a, b, kRunnerHit2, a);
  } else if (b.state == kRunnerPunch2 && a.state != kRunnerHit1 && a.state != kRunnerKnockedOut && Faces(b, a)) {
    Punch(table, a, b, kRunnerHit1, a);
  } else if (Overlap(a, kBodyHalf, b, kBodyHalf)) {
    // A knocked-out runner keeps its state untouched but still blocks the other, which gets the
    // bump.
    const bool aDown = a.state == kRunnerKnockedOut, bDown = b.state == kRunnerKnockedOut;
    if (!aDown) Bump(a, b);
    if (!bDown) Bump(b, a);
  }
}

void RunnerAndHippo(HippoObjectTable&, CHippoRunner& a, CHippoRunner& h) {
  if (!TouchesHippo(a, h)) return;
  // A push starts only on a hippo that is not already running, so holding the push state against
  // it does not restart the run each tick. With 5 energy or less the runner merely bumps.
  if (a.state == kRunnerPush && h.state != kRunnerRun && IsInDirection(h.direction, h.x, h.y, a.x, a.y) &&
      h.state != kRunnerKnockedOut && a.energy > kPushEnergyAbove) {
    h.state = kRunnerRun;
    h.subState = 0;
    h.counter = 0;
    // The runner's push power becomes the hippo's stride for this run.
    h.step = a.pushPower;
    PlayHippoSlot(HippoSoundSlot(kSoundPush));
  } else if (a.state != kRunnerHit2) {
    Bump(a, h);
    h.bumped = 3;
    h.hitDelay = 0;
  }
}

// The weapon's hit on a runner or hippo in reach.
void WeaponHit(HippoObjectTable& table, CHippoRunner& w, CHippoRunner& t, int cause) {
  MakeHippoExplosion(table, w, cause);
  w.state = kStateGone;
  // The owner's entry may be out of range or empty by now; the hit then counts with a weapon power
  // of 0.
  const CHippoRunner* thrower =
      w.owner >= 0 && w.owner < kHippoObjectCount ? table[static_cast<std::size_t>(w.owner)].get() : nullptr;
  t.energy -= HitDamage(thrower ? thrower->weaponPower : 0, t.endurance);
  t.state = kRunnerHit1;
  if (t.energy <= 0) {
    t.state = kRunnerKnockedOut;
    t.subState = 0;
  }
}

void WeaponPass(HippoObjectTable& table, int count, int i) {
  CHippoRunner& w = *table[static_cast<std::size_t>(i)];
  for (int j = 0; j < count; ++j) {
    // The thrower is spared, but its own hippo is not.
    if (j == i || j == w.owner) continue;
    CHippoRunner* t = table[static_cast<std::size_t>(j)].get();
    if (!t || t->state == kRunnerKnockedOut) continue;
    if (t->kind == kKindRunner && WeaponReaches(w, *t, kBodyHalf, kBodyHalf)) {
      WeaponHit(table, w, *t, kCauseWeaponOnRunner);
    } else if (t->kind == kKindHippo && WeaponReaches(w, *t, 32, 58)) {
      WeaponHit(table, w, *t, kCauseWeaponOnHippo);
      return;
    }
  }
}

}  // namespace

// The computer runner tests contact through these two functions, so a change to the boxes also
// changes what it takes for touching.
bool HippoBodiesTouch(const CHippoRunner& a, const CHippoRunner& b) { return Overlap(a, kBodyHalf, b, kBodyHalf); }

bool HippoTouchesHippo(const CHippoRunner& runner, const CHippoRunner& hippo) { return TouchesHippo(runner, hippo); }

// Pass 0 settles runners against runners and hippos, pass 1 the weapons; other values do nothing.
void CHippoRunScreen::HandleCollisions(HippoObjectTable& table, int count, int pass) {
  count = std::clamp(count, 0, kHippoObjectCount);
  for (int i = 0; i < count; ++i) {
    CHippoRunner* a = table[static_cast<std::size_t>(i)].get();
    if (!a) continue;
    if (pass == 0) {
      if (a->kind != kKindRunner) continue;
      // Starting at i + 1 settles each pair once. It also means a hippo is matched only with
      // runners of lower entries, so runners have to stand before the hippos in the table.
      for (int j = i + 1; j < count; ++j) {
        CHippoRunner* b = table[static_cast<std::size_t>(j)].get();
        if (!b) continue;
        if (b->kind == kKindRunner)
          RunnerPair(table, *a, *b);
        else if (b->kind == kKindHippo)
          RunnerAndHippo(table, *a, *b);
      }
    } else if (pass == 1 && a->kind == kKindWeapon) {
      WeaponPass(table, count, i);
    }
  }
}
