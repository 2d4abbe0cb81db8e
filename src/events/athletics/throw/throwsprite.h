// CThrowSprite: every sprite of Computer Throw is one (the scenery classes
// derive from it); this class itself is a seat's thrower and the thrown
// computer. A thrower idles, runs up while its drive lasts, aims on a meter
// swinging from 0 to 9 and lets go; its follow-through hands the computer
// over to the computer sprite, which flies a ballistic curve and crashes. A
// thrower that reaches the foul line drops the computer there instead.
//
// Nothing moves across the screen with the run: the thrower stays where it
// is drawn and reports the step it ran this tick (stepA for the near
// scenery, stepB for the middle and far layers); its course position is the
// measure of the event.
#pragma once

#include <array>

#include "events/athletics/throw/throwstate.h"

class CSpriteSet;

// Thrower kinds (the control) and the computer's.
enum ThrowKind : int {
  kKindPerson = 0,
  kKindFlyingComputer = 2,
  kKindComputerPlayer = 3,
};

// Thrower and computer states besides the shared ones.
enum ThrowerState : int {
  kThrowerIdle = 0,
  kThrowerStarting = 1,
  kThrowerRunning = 2,
  kThrowerAiming = 3,
  kThrowerThrowing = 4,
  kThrowerFollowThrough = 5,
  kComputerFlying = 13,
  kThrowerAfterThrow = 15,
  kComputerCrashed = 18,
};

// Uses of work[] and flight[].
enum ThrowWork : int {
  kWorkCourse = 0,
  kWorkMeter = 9,
  kWorkStepA = 10,
  kWorkStepB = 11,
  kWorkIdleTicks = 14,
  kWorkClass = 15,
  kWorkEndFrame = 16,
  kWorkIdleLoops = 17,
  kWorkLanding = 18,  // 0 a flight, 1 dropped at the line
  kWorkProfile = 19,
  kWorkDecay = 21,
  kWorkFlightStarted = 24,
};
enum ThrowFlight : int {
  kFlightAngle = 0,
  kFlightUp = 1,
  kFlightForward = 2,
  kFlightTime = 5,
  kFlightRange = 6,
  kFlightStep = 8,
  kFlightY0 = 9,
  kFlightResult = 10,
  kFlightT = 11,
};

constexpr int kThrowRows = 6;
constexpr int kRunProfileCount = 20;
constexpr int kThrowFoulLine = 2000;

// Animation limits T0..T12 of each row's thrower set.
extern const std::array<std::array<int, 13>, kThrowRows> kThrowLimits;
struct ThrowPoint {
  int x, y;
};
// Where the computer is put at the release, by row and throw class; entry 4
// is where it lies when dropped at the line.
extern const std::array<std::array<ThrowPoint, 5>, kThrowRows> kReleasePoints;
struct RunProfile {
  int idleLimit;  // ticks at the last idle frame before the idle restarts
  int idleLoops;  // restarts before the run-up
  int aimAt;      // course position beyond which the computer aims
};
extern const std::array<RunProfile, kRunProfileCount> kRunProfiles;

class CThrowSprite {
 public:
  // Frame 1, position and power 0, all work and flight values 0.
  CThrowSprite(CSpriteSet* set, int id, int kind, int row, int state = 0, int frame = 1);
  virtual ~CThrowSprite() = default;
  CThrowSprite(const CThrowSprite&) = delete;
  CThrowSprite& operator=(const CThrowSprite&) = delete;

  // Frame 1, position and power 0, work and flight 0; the state, kind, row,
  // id and sprite set stay.
  virtual void Reset();
  // Its frame at (x, y) into the back surface, unless hidden.
  virtual void Draw();
  virtual void Update(ThrowWorld& world);
  virtual void SetRunLevel(const ThrowWorld& world, int runPower);
  virtual void AdvanceScroll();
  // 1 when the course position has reached limit: the computer is dropped at
  // the line and the caller ends its update.
  virtual int CheckFoulLine(ThrowWorld& world, int limit);

  int Limit(int i) const;
  int StepA() const { return work[kWorkStepA]; }
  int StepB() const { return work[kWorkStepB]; }
  int Course() const { return work[kWorkCourse]; }
  bool Hidden() const { return state == kStateHidden; }

  int id = 0;
  int x = 0, y = 0;
  int power = 0;
  int frame = 1;
  int kind = 0;
  int row = 0;
  int state = 0;
  std::array<int, 30> work{};
  std::array<double, 30> flight{};
  CSpriteSet* set = nullptr;  // not owned

 private:
  // Returns false when the update ends at once (the computer was dropped).
  bool AnimationStep(ThrowWorld& world);
  // Who drives the sprite now (a seat given to the computer throws by it),
  // and what its keys or its run profile ask this frame: drive 1 to run on,
  // release to let go of the computer.
  void ReadControls(const ThrowWorld& world, int& drive, bool& release);
  // The run power: up while driven, down by 10 every 11 frames of a run
  // without.
  void DrivePower(int drive);
  void Release(ThrowWorld& world);
  void EndThrowingMotion();
  void HandOver(ThrowWorld& world);
  void FlightStep(ThrowWorld& world);
  bool KeepRunning(ThrowWorld& world);
};

// Starts a thrower for its turn: at (0, 0) in state 0 on its last idle
// frame; a computer player draws its run profile (one RandomInt (20)).
void PlaceThrower(CThrowSprite& thrower);
