/*
 * Animates and moves the hippos, thrown weapons and hit pictures, each through its own Update once
 * per tick. A hippo is a small state machine: state selects an animation, subState tells whether
 * it has been started, and counter is the place within it. Weapons and explosions use subState as
 * their remaining life instead and set state to kStateGone when it has run out. A new explosion is
 * handed over to the object table, which owns it from then on.
 */
#include "events/athletics/hippo/hippoobjects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHippoRegenBelow = 60;
constexpr int kHippoIdleAfter = 50;
constexpr int kHippoEnergy = 60;
constexpr int kHippoStep = 6;
constexpr int kWeaponFramesPerDirection = 5;

struct HippoAnimation {
  // The frame shown is first plus an offset; a repeated offset holds its picture for another tick.
  int first;
  std::array<int, 11> offsets;  // -1 after the end
};

HippoAnimation AnimationOf(int state) {
  switch (state) {
    case kRunnerRun: return {1, {0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1}};
    case kRunnerKnockedOut: return {12, {0, 0, 1, 1, 2, 2, 3, 3, -1, -1, -1}};
    case kRunnerGettingUp: return {12, {3, 3, 2, 2, 1, 1, 0, 0, -1, -1, -1}};
    case kRunnerHit1:
    case kRunnerHit2: return {8, {0, 0, 1, 1, 2, 2, 3, -1, -1, -1, -1}};
    case kRunnerIdle: return {16, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, -1}};
    default: return {0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
  }
}

}  // namespace

int HippoFirstFrame(int state) { return AnimationOf(state).first; }

int HippoOffset(int state, int place) {
  const HippoAnimation a = AnimationOf(state);
  // Answering -1 outside the array lets Play treat running off the end like an ordinary end mark.
  if (place < 0 || place >= static_cast<int>(a.offsets.size())) return -1;
  return a.offsets[static_cast<std::size_t>(place)];
}

int WeaponFirstFrame(int direction) {
  if (direction < 0 || direction >= 8) return kWeaponIconFrame;
  // Direction 7 starts at 36 and ends at 40, just below the icon frame.
  return 1 + kWeaponFramesPerDirection * direction;
}

void PlaceHippo(CHippoRunner& h, int slot, int row) {
  h.index = kFirstHippoEntry + slot;
  h.owner = slot;
  h.partner = -1;
  h.x = kStartX[static_cast<std::size_t>(std::clamp(slot, 0, 3))];
  h.y = kHippoStartY;
  h.direction = 1;
  h.kind = kKindHippo;
  h.state = kRunnerIdle;
  h.control = kControlPerson;
  h.row = row;
  h.hotX = 64;
  h.hotY = 100;
  h.step = kHippoStep;
  h.energy = kHippoEnergy;
}

void CHippo::StartSequence() {
  counter = 0;
  // A state without frames has offset -1, which is raised to 0 so that it doesn't shift the frame.
  frame = HippoFirstFrame(state) + std::max(0, HippoOffset(state, 0));
}

bool CHippo::Play() {
  // Counting comes first because StartSequence has already shown place 0. At the end the last
  // frame stays and counter is left past it, so the next sequence needs counter set back.
  ++counter;
  const int offset = HippoOffset(state, counter);
  if (offset == -1) return true;
  frame = HippoFirstFrame(state) + offset;
  return false;
}

void CHippo::Update(HippoObjectTable&) {
  switch (state) {
    case kRunnerRun:
      // With counter at 0, places 1 to 6 give six moves of step; the seventh call finds the end
      // and goes idle without moving.
      if (Play()) {
        subState = 0;
        state = kRunnerIdle;
      } else {
        MoveUnlessBlocked(step);
      }
      break;
    // The inherited step calls StartSequence and Play virtually, so it uses the hippo's table
    // here.
    case kRunnerKnockedOut: KnockedOutStep(); break;
    case kRunnerGettingUp:
      if (subState == 0) {
        StartSequence();
        subState = 1;
      } else if (Play()) {
        subState = 0;
        state = kRunnerIdle;
      }
      break;
    case kRunnerHit1:
    case kRunnerHit2:
      if (subState == 0) {
        StartSequence();
        PlayHippoSlot(HippoSoundSlot(kSoundHit));
        subState = 1;
      } else if (Play()) {
        subState = 0;
        state = kRunnerIdle;
      }
      break;
    case kRunnerIdle:
      ++idleCounter;
      // While waiting, the first idle frame is set again each tick; once idleCounter passes 50 the
      // sequence plays once and the wait starts over.
      if (subState == 0) {
        if (idleCounter > kHippoIdleAfter) subState = 1;
        StartSequence();
      } else if (Play()) {
        subState = 0;
        idleCounter = 0;
      }
      break;
    default: break;
  }
  // Below 60, one point of energy returns on every 21st tick.
  if (energy < kHippoRegenBelow && ++regenCounter > 20) {
    regenCounter = 0;
    ++energy;
  }
  // Cleared only after the move above has read it, so a contact blocks no later tick unless it is
  // set again.
  bumped = 0;
  x = std::clamp(x, 50.0, 450.0);
  y = std::clamp(y, 50.0, 3000.0);
  Project();
  visible = 1;
}

void CHippoWeapon::Update(HippoObjectTable&) {
  if (subState > 0) {
    if (direction < 0 || direction >= 8) {
      frame = kWeaponIconFrame;
    } else if (++frame >= WeaponFirstFrame(direction) + kWeaponFramesPerDirection) {
      frame = WeaponFirstFrame(direction);
    }
    Move(step, direction);
    --subState;
    Project();
  } else {
    state = kStateGone;
  }
  visible = 1;
}

void CHippoExplosion::Update(HippoObjectTable&) {
  if (subState > 0)
    --subState;
  else
    state = kStateGone;
  // Here idleCounter is the drift per tick: 4 adds 4 to y and takes 2 from x, which Project turns
  // into up and to the right; -4 goes the opposite way.
  y += idleCounter;
  x -= idleCounter / 2;
  Project();
  visible = 1;
}

int MakeHippoExplosion(HippoObjectTable& table, const CHippoRunner& at, int cause) {
  static constexpr int kFrames[4] = {1, 4, 2, 3};
  static constexpr int kDrifts[4] = {-4, 4, 4, 4};
  const int c = std::clamp(cause, 0, 3);
  auto e = std::make_unique<CHippoExplosion>();
  // Since x + y stays the same and x - y drops by 100, the picture appears straight above the
  // object, about 40 pixels higher.
  e->x = std::trunc(at.x) - 50;
  e->y = std::trunc(at.y) + 50;
  e->pictureSet = gHippoExplosionSet;
  e->frame = kFrames[c];
  e->kind = kKindExplosion;
  e->state = kRunnerIdle;
  e->subState = 11;
  e->idleCounter = kDrifts[c];
  return AddHippoObject(table, std::move(e));
}
