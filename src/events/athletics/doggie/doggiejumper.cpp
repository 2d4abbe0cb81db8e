/*
 * Simulates a competitor's run, jumps, falls and reactions one tick at a time. A tick reads the
 * drive and the meter, tests the pits, runs the step of the current state, starts a triggered jump
 * and at the end adds step to position. TakeOff works out the whole arc in flight and FlightStep
 * plays it back. Take-off, flight and landing follow each other by counting state up by one, and
 * each leaves the shared animPhase at 0 for the next.
 */
#include "events/athletics/doggie/doggiejumper.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "display/spriteset.h"
#include "events/athletics/doggie/doggiecourse.h"
#include "events/athletics/doggie/doggietables.h"
#include "input/controls.h"
#include "screen/statehash.h"

namespace {

// The meter runs from 0 to 8 and wraps; TakeOff turns it into 10 * meter - 10 degrees, so 8 is 70
// degrees.
constexpr int kMeterValues = 9;
constexpr int kLowestMeter = 2;
constexpr int kPitFloorY = 320;
constexpr int kStarsY = 318;

// The step of a tick by the speed.
int StepOfSpeed(int speed) {
  if (speed > 30) return 20;
  if (speed > 20) return 15;
  if (speed > 10) return 10;
  return 5;
}

// States a pit does not catch: its own phase's flight and the falls.
bool PitLetsThrough(int pit, int state) {
  // Indexed by pit: the hop has to carry over the first, the step over the second and the jump
  // over the third, so running or landing inside a pit is a fall.
  static constexpr int kOwnFlight[3] = {kJumperHopFlight, kJumperStepFlight, kJumperJumpFlight};
  return state == kOwnFlight[pit] || state == kJumperPitFall || state == kJumperCrashed || state == kJumperPitBottom;
}

// The dogs of each pit, first and last entry.
constexpr int kPitDogs[3][2] = {{61, 61}, {62, 63}, {64, 68}};

// A double truncated to an int, kept in range so that no arc can overflow.
int Truncate(double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); }

}  // namespace

CDoggieJumper::CDoggieJumper(int x0, int y0, int id0) : id(id0), x(x0), y(y0) {}

JumperFrameRange CDoggieJumper::Animation(int s) const {
  if (s < 0 || s >= kJumperAnimations) return JumperFrameRange{frame, frame};
  return kJumperAnimation[static_cast<std::size_t>(std::clamp(row, 0, kDoggieRows - 1))][static_cast<std::size_t>(s)];
}

void CDoggieJumper::Draw() {
  if (set && gBackDib) set->Draw(frame, gBackDib, x, y);
}

void CDoggieJumper::Update(DoggieWorld& world) {
  int drive = 0;
  const bool triggered = ReadInput(&drive);

  // The drive adds 2 a tick in any state, even in the air. Without it a jogging or running jumper
  // loses 10 on the eleventh tick, on top of what RunStep takes.
  if (drive != 0) {
    speed += 2 * drive;
    holdlessTicks = 0;
  } else if (speed > 0 && (state == kJumperJog || state == kJumperRun)) {
    if (++holdlessTicks > 10) {
      holdlessTicks = 0;
      speed = std::max(0, speed - 10);
    }
  }

  // Tested before the state step, so that a caught jumper starts falling in this same tick; the
  // position does not yet include this tick's step.
  CheckPits(world);
  ++tickCount;
  const bool runStep = StateStep(world);
  // After the state step, so the take-off animation starts on the next tick. When a run step is
  // due too, RunStep still moves the jumper once more.
  if (triggered) TakeOff();
  if (runStep) RunStep(world);
  position += step;
}

// A person's meter starts on a press while jogging, running or standing, moves on each tick and
// triggers the jump on release. It also moves on the release tick itself, and that last value
// counts.
bool CDoggieJumper::ReadInput(int* drive) {
  const bool canAim = state == kJumperJog || state == kJumperRun || state == kJumperStand;
  if (mode == kJumperPerson) {
    const int seat = std::clamp(Seat(), 0, 3);
    const InputRecord& in = gInputs[seat];
    *drive = in[kInputAction2] != 0 ? 1 : 0;
    if (meterOn) {
      meter = (meter + 1) % kMeterValues;
      if (in[kInputAction1] == 0) {
        meterOn = 0;
        return true;
      }
    } else if (canAim && in[kInputAction1] != 0) {
      meterOn = 1;
    }
    return false;
  }
  if (mode == kJumperComputer) {
    *drive = 1;
    if (canAim && nextComputerJump >= 0 && nextComputerJump < 3) {
      const JumperProfile& profile =
          kJumperProfiles[static_cast<std::size_t>(std::clamp(row, 0, kDoggieRows - 1))]
                         [static_cast<std::size_t>(std::clamp(runProfile, 0, kJumperProfileCount - 1))];
      const JumperProfileJump& jump = profile.jumps[static_cast<std::size_t>(nextComputerJump)];
      // Past the planned position the speed is pinned to the profile's and the meter steps until
      // it equals the planned value: from 0 to 5 takes five ticks. Update adds the drive
      // afterwards, so the jump starts from profile.speed + 2. meterOn stays 1 here, which TakeOff
      // uses.
      if (jump.position < position) {
        meterOn = 1;
        meter = (meter + 1) % kMeterValues;
        speed = profile.speed;
        if (meter == jump.meter) {
          ++nextComputerJump;
          return true;
        }
      }
    }
    return false;
  }
  *drive = 0;
  return false;
}

void CDoggieJumper::CheckPits(DoggieWorld& world) {
  for (int pit = 0; pit < 3; ++pit) {
    const DoggiePit& range = kDoggiePits[static_cast<std::size_t>(pit)];
    // The limits themselves are outside the pit. Once the state is kJumperPitFall the remaining
    // pits let it through, so a fall starts once.
    if (position <= range.after || position >= range.before || PitLetsThrough(pit, state)) continue;
    // A non-zero runProfile makes PitFallStep drift sideways for the whole fall instead of four
    // ticks.
    if (state == kJumperJog || state == kJumperRun) runProfile = 1;
    state = kJumperPitFall;
    for (int e = kPitDogs[pit][0]; e <= kPitDogs[pit][1]; ++e)
      if (auto* dog = dynamic_cast<CDoggieAnim*>(world.objects[static_cast<std::size_t>(e)].get())) dog->oneShot = 1;
    if (world.objects[static_cast<std::size_t>(kPitDogs[pit][1])] && !world.SoundPlaying(kDoggieSoundFall))
      world.PlaySound(kDoggieSoundFall);
  }
}

bool CDoggieJumper::StateStep(DoggieWorld& world) {
  switch (state) {
    case kJumperJog:
      if (speed == 0) {
        state = kJumperStand;
        frame = Animation(kJumperStand).first;
      } else if (speed > 20) {
        state = kJumperRun;
        frame = Animation(kJumperRun).first;
      } else {
        return true;
      }
      return false;
    case kJumperRun:
      if (speed > 20) return true;
      state = kJumperJog;
      return false;
    case kJumperHopTakeOff:
    case kJumperStepTakeOff:
    case kJumperJumpTakeOff: {
      step = 0;
      const JumperFrameRange a = Animation(state);
      if (animPhase == 0) {
        frame = a.first;
        groundY = y;
        animPhase = 1;
        const int sound = kDoggieSoundTakeOff1 + (state - kJumperHopTakeOff) / 3;
        if (!world.SoundPlaying(sound)) world.PlaySound(sound);
      } else if (++frame > a.last) {
        animPhase = 0;
        ++state;
      }
      return false;
    }
    case kJumperHopFlight:
    case kJumperStepFlight:
    case kJumperJumpFlight: FlightStep(); return false;
    case kJumperHopLanding:
    case kJumperStepLanding:
    case kJumperJumpLanding: LandingStep(world); return false;
    case kJumperReactionOther:
    case kJumperReactionSecond:
    case kJumperReactionFirst: ReactionStep(); return false;
    case kJumperStand: {
      step = 0;
      if (speed != 0) {
        state = kJumperJog;
        frame = Animation(kJumperJog).first;
        return true;
      }
      const JumperFrameRange a = Animation(kJumperStand);
      // tickCount also rises in Update, so with the last frame held it gains 2 a tick and the idle
      // animation restarts after about 100 ticks.
      if (tickCount > 200) {
        frame = a.first;
        tickCount = 0;
        world.PlaySound(kDoggieSoundIdle);
      }
      if (frame < a.last)
        ++frame;
      else
        ++tickCount;
      return false;
    }
    case kJumperPitFall: PitFallStep(world); return false;
    default: return false;
  }
}

void CDoggieJumper::FlightStep() {
  meterOn = 0;
  JumperFlight& f = flight;
  if (animPhase == 0) {
    frame = Animation(state).first;
    animPhase = 1;
  } else {
    f.c += 1;
    // The frame moves at both ends of the arc and rests between them. With flight frames 10 to 17
    // and 20 ticks, riseFrames is 3 and descentStart 16, so it moves at counts 1 and 2 and again
    // from 17.
    if (f.c < f.riseFrames || f.c > f.descentStart) ++frame;
  }
  y = Truncate(f.y0 - (f.vy0 * f.t - 4.9 * f.t * f.t));
  f.t += f.dt;
  // The count ends a flight whose arc never drops below the ground, such as a person's jump at
  // speed 0, where dt is 0 and y stays put.
  if (y > groundY || f.c > f.ticks) {
    y = groundY;
    animPhase = 0;
    ++state;
  }
  step = StepOfSpeed(speed);
}

void CDoggieJumper::LandingStep(DoggieWorld& world) {
  // RUVUVERU slides on a little while landing.
  step = row == 1 ? 2 : 0;
  const JumperFrameRange a = Animation(state);
  if (animPhase == 0) {
    frame = a.first;
    animPhase = 1;
    const int sound = kDoggieSoundLanding1 + (state - kJumperHopLanding) / 3;
    if (!world.SoundPlaying(sound)) world.PlaySound(sound);
    return;
  }
  if (++frame <= a.last) return;
  animPhase = 0;
  if (state != kJumperJumpLanding) {
    state = kJumperJog;
    meter = 0;
    return;
  }
  const int seat = Seat();
  if (seat >= 0 && seat < 4) {
    int& best = world.best[static_cast<std::size_t>(seat)];
    best = std::max(best, position - kTakeOffLine);
  }
  // Scored where it stands: the judge measures the same position.
  step = 0;
  const int rank = world.PlayerAtRank();
  state = rank == 0 ? kJumperReactionFirst : rank == 1 ? kJumperReactionSecond : kJumperReactionOther;
}

void CDoggieJumper::ReactionStep() {
  step = 0;
  const JumperFrameRange a = Animation(state);
  const int back = kReactionLoopBack[static_cast<std::size_t>(std::clamp(row, 0, kDoggieRows - 1))]
                                    [static_cast<std::size_t>(state - kJumperReactionOther)];
  switch (animPhase) {
    case 0:
      frame = a.first;
      animPhase = 1;
      break;
    case 1:
      if (++frame > a.last) {
        frame = a.last;
        animPhase = 2;
      }
      break;
    case 2:
      // With last 20 and back 3 the frame goes back to 17, fails the test at 16 and is put back to
      // 17. Row 2 then plays forward at once; the others rest in phase 3 until the pause count
      // passes 60.
      if (--frame < a.last - back) {
        ++frame;
        animPhase = row == 2 ? 1 : 3;
      }
      break;
    default: break;
  }
  if (animPhase == 2 || animPhase == 3) {
    if (++reactionPause > 60) {
      animPhase = 1;
      reactionPause = 0;
    }
  }
}

void CDoggieJumper::PitFallStep(DoggieWorld& world) {
  step = 0;
  meterOn = 0;
  const JumperFrameRange a = Animation(kJumperPitFall);
  frame = animPhase == 0 ? a.first : a.last;
  animPhase = animPhase == 0 ? 1 : 0;
  // Reaching the floor adds the stars and ends the fall: StateStep does nothing more for
  // kJumperPitBottom.
  if (y >= kPitFloorY) {
    state = kJumperPitBottom;
    std::unique_ptr<CDoggieJumper>& entry = world.objects[kEntryCrashStars];
    if (!entry) {
      const int offset = kJumperXOffset[static_cast<std::size_t>(std::clamp(row, 0, kDoggieRows - 1))];
      entry = std::make_unique<CDoggieCrashStars>(x + offset - 50, kStarsY, kEntryCrashStars);
      entry->set = world.Set(kSetStars);
      entry->frame = 1;
      entry->state = kObjectActive;
    }
    y += 20;
    return;
  }
  y += 15;
  if (runProfile != 0 || pitDrift < 4) {
    x += 3;
    ++pitDrift;
  }
}

void CDoggieJumper::TakeOff() {
  if (position < kAlwaysHopBefore) jumpPhase = 0;
  switch (jumpPhase) {
    case 0:
      if (row == 0) speed = static_cast<int>(speed * 1.2);
      state = kJumperHopTakeOff;
      break;
    case 1: state = kJumperStepTakeOff; break;
    case 2:
      state = kJumperJumpTakeOff;
      speed = static_cast<int>(speed * 1.5);
      break;
    default: break;
  }
  ++jumpPhase;
  // Letting go too early costs half the speed, taken after the hop or jump bonus: 31 becomes 15.
  if (meter < kLowestMeter) {
    meter = kLowestMeter;
    speed /= 2;
  }
  JumperFlight& f = flight;
  f.angle = (10 * meter - 10) * 3.141592653 * 0.005555555555555556;
  f.vy0 = speed * std::sin(f.angle);
  // Time until the arc is meterOn below its start, with 9.8 as gravity. For a person meterOn is
  // already 0, which leaves 2 * vy0 / 9.8: speed 40 and meter 5 give a vy0 of 25.7 and a time of
  // about 5.2.
  f.time = (f.vy0 + std::sqrt(f.vy0 * f.vy0 + 19.6 * meterOn)) * 0.1020408163265306;
  const JumperFrameRange next = Animation(state + 1);
  f.frames = row <= 2 ? 14.0 : static_cast<double>(next.last - next.first);
  if (state == kJumperHopTakeOff)
    f.ticks = f.frames;
  else if (state == kJumperStepTakeOff)
    f.ticks = 20.0;
  else if (state == kJumperJumpTakeOff)
    f.ticks = 30.0;
  // The flight is spread over a set number of ticks, so a larger angle makes the arc higher but
  // not longer; the distance comes from speed.
  f.dt = f.ticks > 0 ? f.time / f.ticks : 0.0;
  f.t = 0;
  f.y0 = y;
  f.midFrame = (next.first + next.last) / 2;
  f.riseFrames = f.midFrame - next.first;
  f.descentStart = f.ticks - (next.last - f.midFrame);
  f.c = 0;
}

void CDoggieJumper::RunStep(const DoggieWorld& world) {
  step = StepOfSpeed(speed);
  if (speed > 30) ++frame;
  const JumperFrameRange a = Animation(state);
  if (frame < a.last) {
    ++frame;
    return;
  }
  // Each full cycle of the animation costs one point of speed.
  speed = std::max(0, speed - 1);
  frame = a.first;
  // A take-off started in this tick has already changed the state and gets no running sound.
  if (state == kJumperJog || state == kJumperRun) world.PlaySound(kDoggieSoundRun);
}

void CDoggieJumper::HashState(CStateHash& hash) const {
  for (const int v : {id,           x,        y,          frame,
                      mode,         state,    jumpPhase,  row,
                      position,     speed,    step,       nextComputerJump,
                      meterOn,      meter,    animPhase,  tickCount,
                      groundY,      pitDrift, runProfile, holdlessTicks,
                      reactionPause})
    hash.AddInt(v);
  const JumperFlight& f = flight;
  for (const double v : {f.angle, f.vy0, f.time, f.frames, f.dt, f.y0, f.t, f.midFrame, f.riseFrames, f.ticks,
                         f.descentStart, f.c, result})
    hash.AddDouble(v);
}
