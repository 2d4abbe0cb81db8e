// CDoggieJumper: the competitor on the course of Zodi Vivida Ruru, and the
// root of every course object (the scenery classes derive from it and keep
// its drawing). A jumper runs up while its drive lasts, swings an angle meter
// while action 1 is held and takes off when it is let go, makes up to three
// jumps (hop, step, jump) on a ballistic arc each, can be caught by the three
// pits full of dogs, and after its third landing scores and reacts. A
// computer player follows one of eighteen run profiles of its character.
//
// The jumper does not move across the screen: it stays at its screen x and
// every course object scrolls left by its step.
#pragma once

#include "events/athletics/doggie/doggiestate.h"

class CSpriteSet;
class CStateHash;
struct JumperFrameRange;

// Who drives a jumper (its mode).
enum JumperDriver : int {
  kJumperPerson = 11,
  kJumperComputer = 12,
};

enum JumperState : int {
  kJumperJog = 0,
  kJumperRun = 1,
  kJumperHopTakeOff = 2,  // take-off, flight and landing of the hop;
  kJumperHopFlight = 3,   // the step and the jump follow three apart
  kJumperHopLanding = 4,
  kJumperStepTakeOff = 5,
  kJumperStepFlight = 6,
  kJumperStepLanding = 7,
  kJumperJumpTakeOff = 8,
  kJumperJumpFlight = 9,
  kJumperJumpLanding = 10,
  kJumperReactionOther = 11,  // reactions after the score: the turn is over
  kJumperReactionSecond = 12,
  kJumperReactionFirst = 13,
  kJumperStand = 14,
  kJumperPitFall = 15,
  kJumperCrashed = 16,  // set by the crash stars
  kJumperParked = 17,   // not the current jumper
  kJumperPitBottom = 19,
};

// The flight of the current jump.
struct JumperFlight {
  double angle = 0;
  double vy0 = 0;
  double time = 0;  // T
  double frames = 0;
  double dt = 0;
  double y0 = 0;
  double t = 0;
  double midFrame = 0;
  double riseFrames = 0;
  double ticks = 0;  // D
  double descentStart = 0;
  double c = 0;
};

class CDoggieJumper {
 public:
  // Every other field 0; the creator sets the sprite set, frame and state.
  CDoggieJumper(int x, int y, int id);
  virtual ~CDoggieJumper() = default;
  CDoggieJumper(const CDoggieJumper&) = delete;
  CDoggieJumper& operator=(const CDoggieJumper&) = delete;

  virtual void Update(DoggieWorld& world);
  // Its frame at (x, y) into the back surface, when it has a sprite set.
  virtual void Draw();
  virtual void HashState(CStateHash& hash) const;
  // Whether the object takes part in the simulation (the title does not).
  virtual bool Simulated() const { return true; }

  int id = 0;
  int x = 0, y = 0;
  int frame = 0;
  int mode = 0;
  int state = 0;
  CSpriteSet* set = nullptr;  // not owned

  int jumpPhase = 0;
  int row = 0;
  int position = 0;
  int speed = 0;
  int step = 0;
  int nextComputerJump = 0;
  int meterOn = 0;
  int meter = 0;
  int animPhase = 0;
  int tickCount = 0;
  int groundY = 0;
  int pitDrift = 0;
  int runProfile = 0;
  int holdlessTicks = 0;
  int reactionPause = 0;
  JumperFlight flight;
  double result = 0;

  // The frame range of a state of this jumper's row; a state without its
  // own animation keeps the frame shown.
  JumperFrameRange Animation(int s) const;
  // 0..3 for the jumpers.
  int Seat() const { return id - kEntryFirstJumper; }

 private:
  // Returns whether the jump was triggered this tick; sets drive.
  bool ReadInput(int* drive);
  void CheckPits(DoggieWorld& world);
  // Returns whether the run step is due.
  bool StateStep(DoggieWorld& world);
  void FlightStep();
  void LandingStep(DoggieWorld& world);
  void ReactionStep();
  void PitFallStep(DoggieWorld& world);
  void TakeOff();
  void RunStep(const DoggieWorld& world);
};
