/*
 * Steps a seat's thrower and the thrown computer through one state machine. Update reads the
 * controls, changes the power, clears the tick's steps and then acts on the state. Release works
 * out the ballistics into the thrower's flight values. HandOver, or CheckFoulLine at the line,
 * then copies work and flight to the sprite at kRoleComputer and moves the world's focus there, so
 * that sprite carries the turn to its end. A turn needs Reset first: the flight clock and the
 * started flag are cleared nowhere else here.
 */
#include "events/athletics/throw/throwsprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/random.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "screen/players.h"

// clang-format off
const std::array<std::array<int, 13>, kThrowRows> kThrowLimits = {{
    {30, 42, 53, 53, 65, 66, 84, 102, 120, 76, 94, 112, 168},
    {62, 75, 88, 88, 98, 99, 114, 129, 144, 105, 120, 135, 176},
    {16, 29, 39, 39, 51, 52, 66, 82, 99, 58, 74, 91, 175},
    {17, 34, 48, 48, 60, 61, 80, 99, 121, 69, 88, 106, 127},
    {18, 36, 54, 54, 67, 68, 85, 102, 119, 76, 92, 108, 126},
    {19, 39, 59, 59, 69, 70, 88, 106, 123, 78, 95, 113, 130},
}};
// clang-format on

// clang-format off
const std::array<std::array<ThrowPoint, 5>, kThrowRows> kReleasePoints = {{
    {{{640, 288}, {640, 33}, {517, -100}, {358, -100}, {194, 62}}},
    {{{640, 180}, {459, 133}, {412, 30}, {276, 16}, {194, 62}}},
    {{{636, 248}, {628, 123}, {506, -100}, {300, -100}, {194, 62}}},
    {{{646, 216}, {475, 97}, {449, 55}, {319, 4}, {194, 62}}},
    {{{640, 162}, {436, 102}, {387, 46}, {288, 10}, {194, 62}}},
    {{{640, 175}, {394, 119}, {345, 33}, {253, 23}, {194, 62}}},
}};
// clang-format on

// clang-format off
const std::array<RunProfile, kRunProfileCount> kRunProfiles = {{
    {100, 1, 1550}, {25, 1, 1650}, {50, 1, 1876}, {10, 1, 1960}, {20, 1, 1650},
    {10, 1, 1520},  {30, 1, 1575}, {38, 1, 1580}, {54, 1, 1590}, {28, 1, 1590},
    {35, 1, 1550},  {10, 1, 1560}, {19, 2, 1580}, {10, 1, 1618}, {33, 1, 1575},
    {34, 1, 1580},  {36, 1, 1530}, {29, 1, 1500}, {17, 1, 1690}, {28, 1, 1633},
}};
// clang-format on

namespace {

// Screen y grows downward, so a flight lasts while y is below this value.
constexpr int kGroundY = 280;
// The computer's frames: 1 to 50 in the air, 51 to 90 crashing after a flight, 91 to 112 dropped
// at the line.
constexpr int kFlyingFrames = 50;
constexpr int kFirstCrashFrame = 51;
constexpr int kLastCrashFrame = 90;
constexpr int kFirstDropFrame = 91;
constexpr int kLastDropFrame = 112;
constexpr int kCatchUpX = 320;
constexpr int kPersonIdleLimit = 100;
constexpr int kDroppedPoint = 4;

// sin and cos of the release angles: (10 m - 10) degrees for the meter
// reading m = 1 (flat) and 4 to 10, as the radians
// (10 m - 10) x 3.141592653 x 0.005555555555555556 come out in doubles.
// Written out so that every machine throws with the same bits whatever its
// maths library; no other angle occurs.
struct ReleaseAngle {
  // The reading as Release leaves it, one less than the swinging meter, with 0 turned into 10.
  int meter;
  double sin, cos;
};
// clang-format off
constexpr ReleaseAngle kReleaseAngles[] = {
    {1, 0.0, 1.0},
    {4, 0x1.fffffffe8998fp-2, 0x1.bb67ae85f0df5p-1},
    {5, 0x1.491b7522e498bp-1, 0x1.8836fa2dae467p-1},
    {6, 0x1.8836fa2c0d700p-1, 0x1.491b7524d55d3p-1},
    {7, 0x1.bb67ae84aca15p-1, 0x1.0000000176671p-1},
    {8, 0x1.e11f6424764ffp-1, 0x1.5e3a874c54aa6p-2},
    {9, 0x1.f838b8c7ada8ep-1, 0x1.63a1a7e995e9dp-3},
    {10, 0x1.0000000000000p+0, 0x1.443e0469898ccp-32},
};
// clang-format on

const ReleaseAngle& ReleaseAngleOf(int meter) {
  for (const ReleaseAngle& a : kReleaseAngles)
    if (a.meter == meter) return a;
  return kReleaseAngles[0];
}

// Controls and strength are looked up by the seat whose turn it is, not by the sprite's id.
int CurrentSeat(const ThrowWorld& world) { return std::clamp(world.seat, 0, kPlayerCount - 1); }

const RunProfile& ProfileOf(int profile) {
  return kRunProfiles[static_cast<std::size_t>(std::clamp(profile, 0, kRunProfileCount - 1))];
}

const std::array<int, 13>& LimitsOf(int row) {
  return kThrowLimits[static_cast<std::size_t>(std::clamp(row, 0, kThrowRows - 1))];
}

}  // namespace

CThrowSprite::CThrowSprite(CSpriteSet* spriteSet, int spriteId, int spriteKind, int spriteRow, int spriteState,
                           int spriteFrame)
    : id(spriteId), frame(spriteFrame), kind(spriteKind), row(spriteRow), state(spriteState), set(spriteSet) {}

// Entries 1 to 4 are the last frames of those states. Entry 5 + class starts a follow-through and
// 9 + class ends it: row 0, class 1 runs from frame 84 to 94.
int CThrowSprite::Limit(int i) const { return LimitsOf(row)[static_cast<std::size_t>(std::clamp(i, 0, 12))]; }

void CThrowSprite::Reset() {
  frame = 1;
  x = y = 0;
  power = 0;
  work.fill(0);
  flight.fill(0.0);
}

void CThrowSprite::Draw() {
  if (!Hidden() && set && gBackDib) set->Draw(frame, gBackDib, x, y);
}

// Sets this tick's steps from the power; power 18 gives 15 and 4, and the extra frame makes the
// legs go faster. Power 0 still gives 5 and 1, so a sprite that should stand still must not get
// here.
void CThrowSprite::SetRunLevel(const ThrowWorld& world, int runPower) {
  if (runPower > 20) {
    work[kWorkStepA] = 20;
    work[kWorkStepB] = 8;
    ++frame;
  } else if (runPower >= 16) {
    work[kWorkStepA] = 15;
    work[kWorkStepB] = 4;
    ++frame;
  } else if (runPower >= 11) {
    work[kWorkStepA] = 10;
    work[kWorkStepB] = 2;
  } else {
    work[kWorkStepA] = 5;
    work[kWorkStepB] = 1;
  }
}

void CThrowSprite::AdvanceScroll() { work[kWorkCourse] += work[kWorkStepA]; }

// On a foul the thrower vanishes and the computer sprite takes over in its crash state, with a
// result of 0.
int CThrowSprite::CheckFoulLine(ThrowWorld& world, int limit) {
  if (work[kWorkCourse] < limit) return 0;
  state = kStateHidden;
  power = 0;
  world.focus = kRoleComputer;
  world.PlaySound(kSoundCrash);
  if (CThrowSprite* computer = world.sprites[kRoleComputer].get()) {
    // Copy first: the landing mark and the zero result set below would otherwise be overwritten by
    // the thrower's values.
    computer->work = work;
    computer->flight = flight;
    computer->state = kComputerCrashed;
    const ThrowPoint at = kReleasePoints[static_cast<std::size_t>(std::clamp(row, 0, kThrowRows - 1))][kDroppedPoint];
    computer->x = at.x;
    computer->y = at.y;
    computer->frame = kFirstDropFrame;
    computer->work[kWorkLanding] = 1;
    computer->flight[kFlightResult] = 0;
  }
  return 1;
}

// Plays the frames of the run state; each finished cycle costs one power and is the only point
// here where the line is checked. Row 0 running loops over frames 43 to 53.
bool CThrowSprite::AnimationStep(ThrowWorld& world) {
  const int s = state;
  if (frame < Limit(s)) {
    ++frame;
    SetRunLevel(world, power);
    AdvanceScroll();
    return true;
  }
  power = std::max(0, power - 1);
  frame = Limit(s - 1) + 1;
  world.PlaySound(kSoundRun);
  if (CheckFoulLine(world, kThrowFoulLine)) return false;
  // This row's cycle restarts standing still for one tick.
  if (row != 1) {
    SetRunLevel(world, power);
    AdvanceScroll();
  }
  return true;
}

bool CThrowSprite::KeepRunning(ThrowWorld& world) {
  SetRunLevel(world, power);
  AdvanceScroll();
  return CheckFoulLine(world, kThrowFoulLine) == 0;
}

// Handles one tick. The switch only notes a release, a finished motion or a hand-over; these are
// carried out after it, once the state's own step is done.
void CThrowSprite::Update(ThrowWorld& world) {
  int drive = 0;
  bool release = false;
  ReadControls(world, drive, release);
  DrivePower(drive);

  // States that do not run leave these at 0, which holds the scenery still.
  work[kWorkStepA] = 0;
  work[kWorkStepB] = 0;

  bool animate = false, endMotion = false, handOver = false;
  switch (state) {
    case kThrowerIdle:
      // Jumping to the last idle frame lets the first animation step continue straight into the
      // starting frames.
      if (power != 0) {
        frame = Limit(0);
        state = kThrowerStarting;
        animate = true;
      } else if (frame < Limit(0)) {
        ++frame;
      } else {
        ++work[kWorkIdleTicks];
        const int limit = kind == kKindComputerPlayer ? ProfileOf(work[kWorkProfile]).idleLimit : kPersonIdleLimit;
        if (work[kWorkIdleTicks] > limit) {
          ++work[kWorkIdleLoops];
          frame = 1;
          work[kWorkIdleTicks] = 0;
          world.PlaySound(kSoundIdle);
        }
      }
      break;
    case kThrowerStarting:
      if (world.SoundPlaying(kSoundIdle)) world.StopSound(kSoundIdle);
      if (power == 0) {
        state = kThrowerIdle;
        frame = Limit(0);
      } else if (power > 10) {
        // No animation on the tick of the change, so the thrower reports no step for it.
        state = kThrowerRunning;
      } else {
        animate = true;
      }
      break;
    case kThrowerRunning:
      if (power > 10)
        animate = true;
      else
        state = kThrowerStarting;
      break;
    case kThrowerAiming:
      // The meter swings through ten readings, 0 to 9, even when the thrower stands still at power
      // 0.
      if (++work[kWorkMeter] > 9) work[kWorkMeter] = 0;
      if (power > 0) {
        if (frame < Limit(3)) {
          ++frame;
        } else {
          // Aiming takes no drive, so the run fades by one power per cycle until the thrower stops
          // or reaches the line.
          --power;
          frame = Limit(1) + 1;
          if (CheckFoulLine(world, kThrowFoulLine)) return;
        }
        SetRunLevel(world, power);
        AdvanceScroll();
      }
      break;
    case kThrowerThrowing:
      if (frame < Limit(4))
        ++frame;
      else
        endMotion = true;
      // Rows 0 to 2 throw on the run and can still foul here; the others stand still.
      if (row <= 2 && !KeepRunning(world)) return;
      break;
    case kThrowerFollowThrough:
      if (frame < work[kWorkEndFrame]) {
        ++frame;
        if (row <= 2) {
          if (work[kWorkClass] != 3 && !KeepRunning(world)) return;
        } else if (row == 3) {
          if (frame > 66 && CheckFoulLine(world, 1930)) return;
        } else if (row == 4) {
          if (CheckFoulLine(world, 1990)) return;
        }
      } else if (row <= 2 && work[kWorkClass] == 3) {
        state = kStateDone;
      } else {
        world.PlaySound(kSoundThrow);
        handOver = true;
      }
      break;
    case kComputerFlying:
      if (y < kGroundY) {
        FlightStep(world);
      } else {
        frame = kFirstCrashFrame;
        state = kComputerCrashed;
        world.PlaySound(kSoundCrash);
      }
      break;
    case kThrowerAfterThrow:
      if (frame < work[kWorkEndFrame] + 6) ++frame;
      if (x > -1000) {
        // The thrower slides off to the left at the pace of the sprite in focus, down to about x
        // -1000.
        const CThrowSprite* focus = world.Focus();
        x -= focus ? focus->StepA() : 0;
      }
      break;
    case kComputerCrashed: {
      const int last = work[kWorkLanding] == 0 ? kLastCrashFrame : kLastDropFrame;
      if (frame < last)
        ++frame;
      else
        state = kStateDone;
      break;
    }
    default: break;
  }

  // After a foul the update must stop: a release would put the hidden thrower back into its
  // throwing state.
  if (animate && !AnimationStep(world)) return;
  if (release) {
    Release(world);
    return;
  }
  if (endMotion) EndThrowingMotion();
  if (handOver) HandOver(world);
}

// Runs before the switch, so a state set here already counts in the same tick. Human values other
// than 0 and 1 leave the kind alone.
void CThrowSprite::ReadControls(const ThrowWorld& world, int& drive, bool& release) {
  if (id >= 0 && id < kPlayerCount) {
    const int human = gPlayers[id].human;
    if (human == 0)
      kind = kKindComputerPlayer;
    else if (human == 1)
      kind = kKindPerson;
  }

  if (kind == kKindPerson) {
    const InputRecord& in = gInputs[CurrentSeat(world)];
    if (state == kThrowerIdle || state == kThrowerStarting || state == kThrowerRunning) {
      drive = in[kInputAction2] != 0 ? 1 : 0;
      if (in[kInputAction1] != 0) state = kThrowerAiming;
    } else if (state == kThrowerAiming) {
      // Held to aim, let go to throw.
      release = in[kInputAction1] == 0;
    }
  } else if (kind == kKindComputerPlayer) {
    const RunProfile& profile = ProfileOf(work[kWorkProfile]);
    if (state == kThrowerIdle) {
      // With profile {100, 1, 1550} the thrower waits 101 ticks on its last idle frame, restarts
      // the idle once, sets off on the next update and aims beyond course 1550.
      drive = work[kWorkIdleLoops] == profile.idleLoops ? 1 : 0;
    } else if (state == kThrowerStarting || state == kThrowerRunning) {
      drive = 1;
      if (work[kWorkCourse] > profile.aimAt) state = kThrowerAiming;
    } else if (state == kThrowerAiming && work[kWorkMeter] == 5) {
      // The switch moves the meter on to 6 before Release reads it, which makes 5: a 40 degree
      // throw of class 1.
      release = true;
      power = 40;
    }
  }
}

void CThrowSprite::DrivePower(int drive) {
  if (drive == 1) {
    ++power;
    // Any driven frame restarts the count, so only an unbroken pause costs power: 25 falls to 15,
    // 5, then 0.
    work[kWorkDecay] = 0;
  } else if (power > 0 && (state == kThrowerStarting || state == kThrowerRunning)) {
    if (++work[kWorkDecay] > 10) {
      work[kWorkDecay] = 0;
      power = std::max(0, power - 10);
    }
  }
}

// Turns meter, run power and strength into a throw class and a complete flight. Strength 50 with
// power 40 gives about 80.
void CThrowSprite::Release(ThrowWorld& world) {
  int m = work[kWorkMeter] - 1;
  if (m < 0) m = 10;
  const double strength = gPlayers[CurrentSeat(world)].strength;
  const double released = strength * power * 2 * 0.02;
  // Clamped because converting a double outside the int range is undefined.
  power = static_cast<int>(std::clamp(released, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  int throwClass = 0, least = 0;
  if (m <= 3) {
    throwClass = 0;
    m = 1;
    least = 90;
  } else if (m <= 5) {
    throwClass = 1;
    least = 40;
  } else if (m <= 7) {
    throwClass = 2;
    least = 40;
  } else {
    throwClass = 3;
    least = 55;
  }
  // Even a throw from a standstill gets its class's least power.
  power = std::max(power, least);
  work[kWorkMeter] = m;
  work[kWorkClass] = throwClass;

  CThrowSprite* computer = world.sprites[kRoleComputer].get();
  const ThrowPoint at = kReleasePoints[static_cast<std::size_t>(std::clamp(row, 0, kThrowRows - 1))]
                                      [static_cast<std::size_t>(throwClass)];
  if (computer) {
    computer->x = at.x;
    computer->y = at.y;
  }
  const double h = kGroundY - y;
  const double angle = static_cast<double>(10 * m - 10) * 3.141592653 * 0.005555555555555556;
  const ReleaseAngle& turn = ReleaseAngleOf(m);
  const double up = power * turn.sin;
  const double forward = power * turn.cos;
  // The positive root of 4.9 t² - up t - h = 0. At power 90, flat, from h 280, that is about 7.56,
  // and the range about 227.
  const double time = (up + std::sqrt(up * up + 19.6 * h)) * 0.1020408163265306;
  const double range = forward * 0.3333333333333333 * time;
  flight[kFlightAngle] = angle;
  flight[kFlightUp] = up;
  flight[kFlightForward] = forward;
  flight[kFlightTime] = time;
  flight[kFlightRange] = range;
  // Splits the time into (range + 10) / 10 + 5 steps, so longer throws take more ticks: about 29
  // for a range of 227.
  flight[kFlightStep] = time / ((range + 10.0) * 0.1 + 5.0);
  flight[kFlightY0] = computer ? computer->y : at.y;
  flight[kFlightResult] = range;
  state = kThrowerThrowing;
  frame = Limit(3) + 1;
}

// Jumps to the follow-through frames of the throw's class and notes where they end.
void CThrowSprite::EndThrowingMotion() {
  const int k = std::clamp(work[kWorkClass], 0, 3);
  frame = Limit(5 + k);
  work[kWorkEndFrame] = Limit(9 + k);
  state = kThrowerFollowThrough;
}

// The computer's x and y were already set by Release; only power, work and flight are passed on
// here.
void CThrowSprite::HandOver(ThrowWorld& world) {
  world.focus = kRoleComputer;
  state = kThrowerAfterThrow;
  if (CThrowSprite* computer = world.sprites[kRoleComputer].get()) {
    computer->power = power;
    computer->work = work;
    computer->flight = flight;
    computer->state = kComputerFlying;
  }
}

// Places the computer on its curve at the current flight time, then advances the clock; y is
// capped at the ground so that the next update starts the crash.
void CThrowSprite::FlightStep(ThrowWorld& world) {
  const double t = flight[kFlightT];
  y = static_cast<int>(flight[kFlightY0] - (flight[kFlightUp] * t - 4.9 * (t * t)));
  flight[kFlightT] = t + flight[kFlightStep];
  frame += 2;
  if (frame > kFlyingFrames) frame = 1;
  y = std::min(y, kGroundY);
  SetRunLevel(world, power);
  // The extra frame of a fast flight wraps too, so no crash frame shows in the air.
  if (frame > kFlyingFrames) frame = 1;
  if (work[kWorkFlightStarted] == 0) {
    // Set before the nested Update, which comes back into this method; otherwise it would recurse
    // until the computer landed. The first tick thus flies two steps, and the visible throwers are
    // shifted by the nested one.
    work[kWorkFlightStarted] = 1;
    Update(world);
    for (int seat = 0; seat < kPlayerCount; ++seat) {
      CThrowSprite* thrower = world.sprites[static_cast<std::size_t>(seat)].get();
      if (thrower && !thrower->Hidden()) thrower->x -= StepA();
    }
  }
  // Moving 10 left while the scenery scrolls 10 more keeps the apparent speed and brings the
  // computer towards x 320.
  if (x > kCatchUpX) {
    x -= 10;
    work[kWorkStepA] += 10;
    work[kWorkStepB] += 4;
  }
  AdvanceScroll();
}

// The kind must be set beforehand, as it decides whether a profile is drawn. Work and flight are
// not cleared here.
void PlaceThrower(CThrowSprite& thrower) {
  thrower.x = 0;
  thrower.y = 0;
  thrower.state = kThrowerIdle;
  thrower.frame = thrower.Limit(0);
  if (thrower.kind == kKindComputerPlayer) thrower.work[kWorkProfile] = RandomInt(kRunProfileCount);
}
