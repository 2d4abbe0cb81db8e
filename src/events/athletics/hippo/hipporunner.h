// CHippoRunner: every object of Duriv Udo is one (hippos, weapons,
// explosions and the course objects derive from it), and this class itself
// is a runner: the figure a person or the computer steers, that pushes its
// own hippo up the course, punches, throws weapons and takes power pills.
// Positions are world coordinates along (y) and across (x) the course,
// projected onto the course picture for drawing.
#pragma once

#include <array>

#include "events/athletics/hippo/hippostate.h"

class CSpriteSet;

enum HippoKind : int {
  kKindTitle = 0,
  kKindRunner = 7,
  kKindHippo = 8,
  kKindWeapon = 9,
  kKindExplosion = 10,
  kKindFlag = 12,
  kKindCar = 13,
};

// Runner states (a hippo uses 3, 5, 6, 7, 8 and 9 the same way).
enum RunnerState : int {
  kRunnerPill = -1,
  kRunnerPush = 0,
  kRunnerPunch1 = 1,
  kRunnerThrow = 2,
  kRunnerRun = 3,
  kRunnerPunch2 = 4,
  kRunnerKnockedOut = 5,
  kRunnerGettingUp = 6,
  kRunnerHit1 = 7,
  kRunnerHit2 = 8,
  kRunnerIdle = 9,
  kStateGone = 20,  // the frame tick deletes the object
};

// A runner's chosen action.
enum RunnerMode : int { kModePill = -1, kModePush = 0, kModePunch = 1, kModeThrow = 2 };

enum RunnerControl : int { kControlPerson = 1, kControlComputer = 3 };

// The runner's five sounds.
enum RunnerSound : int {
  kSoundAttack1 = 0,
  kSoundAttack2 = 1,
  kSoundReaction1 = 2,
  kSoundReaction2 = 3,
  kSoundWin = 4
};

constexpr int kNoDirection = 8;
constexpr int kSequencePlaces = 20;
constexpr int kRunnerStates = 10;
constexpr int kDirections = 9;

// Course values.
constexpr int kRunnerStartY = 200;
constexpr int kHippoStartY = 300;
constexpr std::array<int, 4> kStartX = {0, 155, 275, 405};
constexpr double kFinishY = 2550;

// The six values a runner acts on each tick: the direction keys (each counts
// when non-zero, held or pressed) and the presses of the two actions.
struct RunnerKeys {
  bool right = false, down = false, left = false, up = false;
  int action1 = 0, action2 = 0;
  bool AnyDirection() const { return right || down || left || up; }
};

class CHippoRunner {
 public:
  CHippoRunner() {
    escapeList.fill(-1);
    sounds.fill(-1);
  }
  virtual ~CHippoRunner() = default;
  CHippoRunner(const CHippoRunner&) = delete;
  CHippoRunner& operator=(const CHippoRunner&) = delete;

  // One tick of behaviour.
  virtual void Update(HippoObjectTable& table);
  // One move of step in direction 0..7 by the direction table; 8 stays.
  virtual void Move(int moveStep, int moveDirection);
  // At screen position - hot spot - origin + destination offset into the
  // back surface; a runner (entries 0..3) over its shadow.
  virtual void Draw(int originX, int originY, int destX, int destY);

  // The screen position from the world position.
  void Project();
  // Whether a move in the own direction is allowed: not bumped, or heading
  // away from what was touched.
  bool MayMove() const;

  int index = 0;
  int owner = 0;
  int partner = 0;
  int screenX = 0, screenY = 0;
  int hotX = 0, hotY = 0;
  int direction = 0;
  int row = 0;
  int frame = 0;
  int control = 0;
  int kind = 0;
  int state = 0;
  int subState = 0;
  int idleCounter = 0;
  int step = 0;
  int savedState = 0;
  int weaponSet = 0;
  int bumped = 0;
  int bumpOctant = 0;
  int hitDelay = 0;
  int regenCounter = 0;
  int mode = 0;
  int pushStep = 0, aiState = 0, aiSubState = 0;
  // The computer runner's own: whether it has punched in this push run, and
  // how many ticks its hippo has gone unpushed.
  int punchedThisRun = 0, unpushedTicks = 0;
  int counter = 0;
  int frameHeight = 0;
  int pushPower = 0;
  int energy = 0;
  int startEnergy = 0;
  int strength = 0, speed = 0, endurance = 0, weaponPower = 0, weaponUnits = 0;
  std::array<int, 5> sounds{};
  int finished = 0;
  int escapeIndex = 0;
  int pills = 0;
  int pillActive = 0;
  int pillTimer = 0;
  std::array<int, 10> escapeList{};
  double x = 0, y = 0;
  int visible = 0;
  CSpriteSet* pictureSet = nullptr;  // not owned

 protected:
  // Runner animation of the own row and direction: counter 0, and the
  // sequence's first frame; Play shows the next offset and says whether the
  // sequence had ended (the frame then stays). A hippo has its own.
  virtual void StartSequence();
  virtual bool Play();
  void ShowFirstFrame(int ofState);
  void MoveUnlessBlocked(int moveStep);
  void Regenerate();
  // Knocked out: the fall plays once, then the runner lies until its energy
  // is back above ten and gets up.
  void KnockedOutStep();

 private:
  RunnerKeys PersonKeys() const;
  void Control(const RunnerKeys& keys);
  void StateStep(const RunnerKeys& keys, HippoObjectTable& table);
  // The steps of StateStep by state: a power pill taken, a push, the two
  // punches, a throw, running, and knocked out, getting up or hit.
  void TakePill();
  void PushStep(const RunnerKeys& keys);
  void PunchStep();
  void ThrowStep(const RunnerKeys& keys, HippoObjectTable& table);
  void RunStep();
  void ReactionStep();
  void MakeWeapon(HippoObjectTable& table);
};

// A runner for slot s from player record s, at its start. Reads the
// character row, stats and supplies; sounds, pictures and the weapon set
// are the caller's.
void PlaceRunner(CHippoRunner& runner, int slot);

// The runner animation tables: the first frame of a state's block in a
// direction, and the offset at a place of the state's sequence (-1 past its
// end; states outside 0..9 have none).
int RunnerFirstFrame(int row, int state, int direction);
int RunnerOffset(int row, int state, int place);
int RunnerSequenceLength(int row, int state);
struct HippoPoint {
  int x, y;
};
// Hot spot of a row's runner pictures.
HippoPoint RunnerHotSpot(int row);
// Where a weapon starts, from the thrower's position, by row and direction;
// (0, 0) without a direction.
HippoPoint ThrowOffset(int row, int direction);

// The damage of a hit with the attacker's value against the victim's Endurance.
constexpr int HitDamage(int power, int endurance) { return power * (100 - endurance) / 500; }
