/*
 * Runs the runners: each Update takes keys from a person or the computer, turns them into a state,
 * lets StateStep play and move that state, then clamps and projects the position. The tables give
 * a first frame by row, state and direction, and an offset by row, state and place. Within a
 * state, subState is the stage, with 0 meaning not yet started, and counter is the place in the
 * sequence. PlaceRunner has to fill the record before the first Update, since row picks the tables
 * and index the player and inputs.
 */
#include "events/athletics/hippo/hipporunner.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/athletics/hippo/hippoai.h"
#include "events/athletics/hippo/hippocourse.h"
#include "events/athletics/hippo/hippoobjects.h"
#include "input/controls.h"
#include "screen/players.h"

namespace {

using Sequence = std::array<int, kSequencePlaces>;

// A run of offsets counting up or down by one from first to last.
struct Run {
  // Both ends are included, and equal ends make a single offset.
  int first, last;
};

// Offsets as the tables write them: runs, each offset shown twice when
// twice is set, then a tail shown once; -1 after the end.
constexpr Sequence Seq(std::initializer_list<Run> runs, bool twice = false, std::initializer_list<Run> tail = {}) {
  Sequence s{};
  for (int& v : s) v = -1;
  int n = 0;
  const auto put = [&](std::initializer_list<Run> list, int times) {
    for (const Run r : list) {
      const int by = r.first <= r.last ? 1 : -1;
      for (int v = r.first;; v += by) {
        // The bound keeps the last place at -1, so even an overlong list has an end mark. The runs
        // {0, 2}, {1, 1}, {3, 3} shown twice become 0 0 1 1 2 2 1 1 3 3, then -1.
        for (int t = 0; t < times && n < kSequencePlaces - 1; ++t) s[static_cast<std::size_t>(n++)] = v;
        if (v == r.last) break;
      }
    }
  };
  put(runs, twice ? 2 : 1);
  put(tail, 1);
  return s;
}

constexpr bool kTwice = true;

// [row][state], states 0..9.
// clang-format off
constexpr std::array<std::array<Sequence, kRunnerStates>, kHippoRows> kSequences = {{
    // VOVOR ADUZ
    {{Seq({{0, 13}}), Seq({{0, 6}, {3, 1}}), Seq({{0, 7}}), Seq({{0, 5}}), Seq({{0, 8}}), Seq({{0, 6}}, kTwice),
      Seq({{0, 5}}, kTwice), Seq({{0, 2}, {1, 1}, {3, 3}}, kTwice), Seq({{0, 5}}, kTwice), Seq({{0, 11}})}},
    // VIDO
    {{Seq({{0, 18}}), Seq({{0, 5}, {0, 0}}), Seq({{0, 9}}), Seq({{0, 5}}), Seq({{0, 7}, {4, 1}}),
      Seq({{0, 6}}, kTwice), Seq({{0, 5}}, kTwice), Seq({{0, 5}}, kTwice),
      Seq({{0, 2}, {1, 1}, {4, 5}, {2, 1}}, kTwice), Seq({{0, 9}, {8, 0}})}},
    // RUVUVERU
    {{Seq({{0, 9}}), Seq({{0, 6}}), Seq({{0, 6}}), Seq({{0, 5}}), Seq({{0, 4}, {0, 0}}), Seq({{0, 6}}, kTwice),
      Seq({{0, 6}}, kTwice), Seq({{0, 3}, {2, 1}, {4, 4}}, kTwice), Seq({{0, 3}, {2, 0}}, kTwice), Seq({{0, 14}})}},
    // VIRIVIDI
    {{Seq({{0, 9}}), Seq({{0, 4}, {3, 1}}), Seq({{0, 4}}), Seq({{0, 7}}), Seq({{0, 5}, {0, 0}}),
      Seq({{0, 4}}, kTwice, {{5, 5}}), Seq({{0, 4}}, kTwice, {{5, 5}}), Seq({{0, 3}, {2, 0}}, kTwice),
      Seq({{0, 2}, {1, 0}}, kTwice), Seq({{0, 14}})}},
    // DEDIR
    {{Seq({{0, 9}}), Seq({{0, 4}, {2, 1}}), Seq({{0, 4}}), Seq({{0, 7}}), Seq({{0, 6}, {5, 1}}), Seq({{0, 5}}, kTwice),
      Seq({{0, 7}}, kTwice), Seq({{0, 3}, {2, 0}}, kTwice), Seq({{0, 2}, {1, 0}}, kTwice), Seq({{0, 14}})}},
    // ZAVO
    {{Seq({{0, 9}}), Seq({{0, 4}, {3, 0}}), Seq({{0, 4}}), Seq({{0, 7}}), Seq({{0, 6}, {5, 0}}),
      Seq({{0, 4}}, kTwice, {{5, 5}}), Seq({{0, 7}}, kTwice), Seq({{0, 3}, {2, 0}}, kTwice),
      Seq({{0, 2}, {1, 0}}, kTwice), Seq({{0, 14}})}},
}};
// clang-format on

// First frames as base + stride x direction; the exceptions below.
struct Block {
  // For row 0 in state 3 this is base 1 and stride 6, so direction 1 starts at frame 7, right
  // after the six frames of direction 0.
  int base, stride;
};
// [state][row]
// clang-format off
constexpr std::array<std::array<Block, kHippoRows>, kRunnerStates> kBlocks = {{
    {{{433, 14}, {441, 19}, {393, 10}, {353, 10}, {369, 10}, {369, 10}}},
    {{{313, 7}, {249, 6}, {241, 5}, {217, 5}, {233, 5}, {233, 5}}},
    {{{369, 8}, {361, 10}, {337, 7}, {313, 5}, {329, 5}, {329, 5}}},
    {{{1, 6}, {1, 6}, {1, 6}, {1, 8}, {1, 8}, {1, 8}}},
    {{{241, 9}, {297, 8}, {281, 7}, {257, 7}, {273, 7}, {273, 7}}},
    {{{49, 7}, {145, 7}, {49, 7}, {65, 6}, {65, 6}, {65, 6}}},
    {{{105, 6}, {201, 6}, {105, 7}, {113, 6}, {113, 8}, {113, 8}}},
    {{{153, 5}, {49, 6}, {161, 5}, {161, 4}, {177, 4}, {177, 4}}},
    {{{193, 6}, {97, 6}, {201, 5}, {193, 3}, {209, 3}, {209, 3}}},
    {{{545, 12}, {593, 10}, {473, 15}, {463, 15}, {449, 15}, {449, 15}}},
}};
// clang-format on

struct Exception {
  // An entry replaces the computed frame only when row, state and direction all match. Row 1,
  // state 4, direction 8 would compute to 297 + 8 x 8 = 361, but its entry gives 360.
  int row, state, direction, first;
};
// clang-format off
constexpr Exception kExceptions[] = {
    {1, 4, 8, 360}, {3, 4, 7, 305}, {4, 5, 8, 112}, {1, 6, 8, 248}, {0, 8, 8, 214}, {1, 8, 8, 144},
    // VIRIVIDI's idle: 433, 447, then 463 + 15 (d - 2).
    {3, 9, 0, 433}, {3, 9, 1, 447},
};
// clang-format on

constexpr std::array<HippoPoint, kHippoRows> kHotSpots = {
    {{60, 105}, {50, 100}, {50, 100}, {50, 100}, {50, 102}, {50, 102}}};

// [row][direction 0..7]
// clang-format off
constexpr std::array<std::array<HippoPoint, 8>, kHippoRows> kThrowOffsets = {{
    {{{-50, 95}, {-5, 80}, {30, 60}, {40, 20}, {60, -40}, {-20, 0}, {-50, 0}, {-40, 40}}},
    {{{-120, 100}, {-90, 120}, {-30, 100}, {-10, 60}, {0, 0}, {-60, 0}, {-80, 0}, {-100, 40}}},
    {{{-70, 70}, {-10, 80}, {0, 90}, {40, 50}, {40, 0}, {-20, 0}, {-50, 0}, {-40, 40}}},
    {{{-50, 90}, {-10, 80}, {10, 70}, {40, 30}, {40, -20}, {-20, 0}, {-50, 0}, {-40, 40}}},
    {{{-50, 100}, {-10, 80}, {0, 100}, {40, 50}, {40, -20}, {-20, 0}, {-50, 0}, {-40, 40}}},
    {{{-50, 100}, {-10, 80}, {0, 100}, {40, 50}, {40, -20}, {-20, 0}, {-50, 0}, {-40, 40}}},
}};
// clang-format on

constexpr int kPushCost = 2;
constexpr int kRegenBelow = 60;
constexpr int kRegenTicks = 20;
constexpr int kIdleAfter = 100;
constexpr int kPillTicks = 500;
constexpr int kPillFactor = 3;
constexpr int kGetUpAbove = 10;
constexpr int kShadowWidth = 60, kShadowHeight = 30;
// Half turned view: screenX grows with x + y and screenY with x - y, so a runner moving towards
// growing y goes right and up on the screen.
constexpr double kProjectX = 0.9170600743854, kProjectY = 0.3987490689246;
constexpr double kProjectOriginX = 725, kProjectOriginY = 1660;

bool ValidRow(int row) { return row >= 0 && row < kHippoRows; }
bool ValidState(int state) { return state >= 0 && state < kRunnerStates; }

// A record that came from another machine may hold anything; values out of
// every range a game reaches are held where the arithmetic stays defined.
int Sane(int v) { return std::clamp(v, -100000, 100000); }
// This range bounds what PlaceRunner derives: step lies between 2 and 12 and pushPower between 0
// and 10 before a pill.
int Stat(int v) { return std::clamp(v, 0, 100); }

}  // namespace

int RunnerFirstFrame(int row, int state, int direction) {
  // Frame 0 stands for an impossible combination; the check also protects the table indexing
  // below.
  if (!ValidRow(row) || !ValidState(state) || direction < 0 || direction >= kDirections) return 0;
  for (const Exception& e : kExceptions)
    if (e.row == row && e.state == state && e.direction == direction) return e.first;
  const Block b = kBlocks[static_cast<std::size_t>(state)][static_cast<std::size_t>(row)];
  // The base of this row belongs to direction 2, because 0 and 1 were answered by the exceptions
  // above; direction 3 gives 463 + 15 = 478.
  if (row == 3 && state == kRunnerIdle) return b.base + b.stride * (direction - 2);
  return b.base + b.stride * direction;
}

int RunnerOffset(int row, int state, int place) {
  // Places outside the table read as the end mark, which also stops the loop of
  // RunnerSequenceLength.
  if (!ValidRow(row) || !ValidState(state) || place < 0 || place >= kSequencePlaces) return -1;
  return kSequences[static_cast<std::size_t>(row)][static_cast<std::size_t>(state)][static_cast<std::size_t>(place)];
}

int RunnerSequenceLength(int row, int state) {
  int n = 0;
  while (RunnerOffset(row, state, n) != -1) ++n;
  return n;
}

HippoPoint RunnerHotSpot(int row) {
  return ValidRow(row) ? kHotSpots[static_cast<std::size_t>(row)] : HippoPoint{50, 100};
}

HippoPoint ThrowOffset(int row, int direction) {
  if (!ValidRow(row) || direction < 0 || direction >= 8) return {0, 0};
  return kThrowOffsets[static_cast<std::size_t>(row)][static_cast<std::size_t>(direction)];
}

void PlaceRunner(CHippoRunner& r, int slot) {
  const PlayerRecord& p = gPlayers[std::clamp(slot, 0, kPlayerCount - 1)];
  // Row comes first, as the first frame and the hot spot further down are looked up by it.
  r.row = HippoRowOfCharacter(p.character);
  r.index = slot;
  // The runner's hippo sits at the matching entry of the hippo block, the same one PlaceHippo
  // gives to this slot.
  r.partner = kFirstHippoEntry + slot;
  r.x = kStartX[static_cast<std::size_t>(std::clamp(slot, 0, 3))];
  r.y = kRunnerStartY;
  r.direction = 1;
  r.kind = kKindRunner;
  r.state = kRunnerRun;
  r.subState = 0;
  r.mode = kModePunch;
  r.frame = RunnerFirstFrame(r.row, kRunnerRun, 1);
  r.control = p.human != 0 ? kControlPerson : kControlComputer;
  const HippoPoint hot = RunnerHotSpot(r.row);
  r.hotX = hot.x;
  r.hotY = hot.y;
  r.strength = Stat(p.strength);
  r.speed = Stat(p.speed);
  r.endurance = Stat(p.endurance);
  // Integer division: speed 57 gives step 7 and strength 79 gives pushPower 7.
  r.step = r.speed / 10 + 2;
  r.pushPower = r.strength / 10;
  // startEnergy keeps the opening value as the ceiling for the point RunStep gives for standing
  // still.
  r.energy = r.startEnergy = Sane(p.energy);
  r.weaponPower = Sane(p.weaponPower);
  r.weaponUnits = Sane(p.weapons);
  r.pills = Sane(p.pills);
  r.weaponSet = slot;
}

void CHippoRunner::Project() {
  // At x 100 and y 300 the result is 1091 and 1580, both truncated from 1091.8 and 1580.3.
  screenX = static_cast<int>((x + y) * kProjectX + kProjectOriginX);
  screenY = static_cast<int>((x - y) * kProjectY + kProjectOriginY);
}

void CHippoRunner::Move(int s, int d) {
  // s / 2 is divided as integers before it becomes a double, so step 7 moves 7 on one axis or 3 on
  // both. A direction outside 0 to 7 moves nothing.
  const double full = s, half = s / 2;
  switch (d) {
    case 0: x -= half, y += half; break;
    case 1: y += full; break;
    case 2: x += half, y += half; break;
    case 3: x += full; break;
    case 4: x += half, y -= half; break;
    case 5: y -= full; break;
    case 6: x -= half, y -= half; break;
    case 7: x -= full; break;
    default: break;
  }
}

bool CHippoRunner::MayMove() const {
  if (!bumped) return true;
  // A bumped runner may only leave: the three directions opposite bumpOctant are allowed. For
  // octant 1 these are 4, 5 and 6; for octant 6 the remainder wraps them to 1, 2 and 3.
  for (int k = 3; k <= 5; ++k)
    if (direction == (bumpOctant + k) % 8) return true;
  return false;
}

void CHippoRunner::MoveUnlessBlocked(int moveStep) {
  if (MayMove()) Move(moveStep, direction);
}

void CHippoRunner::Regenerate() {
  // The counter has to pass 20, so a point comes on every 21st call. At 60 or more it keeps its
  // value and goes on from there later.
  if (energy < kRegenBelow && ++regenCounter > kRegenTicks) {
    regenCounter = 0;
    ++energy;
  }
}

void CHippoRunner::Draw(int originX, int originY, int destX, int destY) {
  if (!pictureSet || !gBackDib) return;
  // The hot spot is the point within the picture that lands on the projected position.
  const int left = screenX - hotX - originX + destX, top = screenY - hotY - originY + destY;
  // Only entries below the hippos get a shadow, and it is drawn first so that the picture covers
  // it.
  if (index >= 0 && index < kFirstHippoEntry && gHippoShadow)
    gBackDib->BltKeyed(left + 20, top + frameHeight - 40, kShadowWidth, kShadowHeight, gHippoShadow, 0, 0);
  pictureSet->Draw(frame, gBackDib, left, top);
}

void CHippoRunner::StartSequence() {
  counter = 0;
  // The first frame has to be set before the offset is added; the other order would overwrite the
  // offset.
  ShowFirstFrame(state);
  frame += std::max(0, RunnerOffset(row, state, 0));
}

bool CHippoRunner::Play() {
  // Place 0 was shown when the sequence started, so this moves on before looking. The end leaves
  // frame and counter as they are, and the caller decides what follows.
  ++counter;
  const int offset = RunnerOffset(row, state, counter);
  if (offset == -1) return true;
  // Built from the current direction each time, so a turn in the middle of a sequence shows at
  // once and keeps its place.
  frame = RunnerFirstFrame(row, state, direction) + offset;
  return false;
}

void CHippoRunner::ShowFirstFrame(int ofState) {
  if (ValidState(ofState)) frame = RunnerFirstFrame(row, ofState, direction);
}

RunnerKeys CHippoRunner::PersonKeys() const {
  RunnerKeys k;
  if (index < 0 || index >= kPlayerCount) return k;
  const InputRecord& in = gInputs[index];
  k.right = in[kInputRight] != 0;
  k.down = in[kInputDown] != 0;
  k.left = in[kInputLeft] != 0;
  k.up = in[kInputUp] != 0;
  // The action values are passed on as they are, while the directions are reduced to pressed or
  // not.
  k.action1 = in[kInputAction1];
  k.action2 = in[kInputAction2];
  return k;
}

void CHippoRunner::Update(HippoObjectTable& table) {
  // A seat given to the computer during the event runs by it from then on.
  if (control == kControlPerson && gPlayers[std::clamp(index, 0, kPlayerCount - 1)].human == 0)
    control = kControlComputer;
  const RunnerKeys keys = control == kControlComputer ? HippoComputerKeys(*this, table) : PersonKeys();
  // Knocked out and getting up ignore the keys until they have played through.
  if (state != kRunnerKnockedOut && state != kRunnerGettingUp) {
    // Changing the mode and starting an action both wait for subState 0, so neither cuts into a
    // running sequence. With both keys down, the mode change wins.
    if (keys.action2 && subState == 0) {
      ++mode;
      // Without weapons the throw mode is stepped over, which takes mode past the end and back to
      // the pill on the next line.
      if (mode == kModeThrow && weaponUnits <= 0) ++mode;
      if (mode > kModeThrow) mode = kModePill;
    } else if (keys.action1 && subState == 0) {
      savedState = state;
      // Modes share the numbering of states, so the chosen mode is directly the state to run.
      // ThrowStep later returns to savedState.
      state = mode;
      counter = 0;
      // Place 0 is shown right here, so subState 1 lets the state's step skip its own start.
      subState = 1;
      if (mode != kModePill) frame = RunnerFirstFrame(row, mode, direction) + RunnerOffset(row, mode, 0);
    } else if (keys.AnyDirection()) {
      // On the early return below, direction stays at kNoDirection, and the pill countdown, state
      // step, regeneration and projection are all skipped for this tick.
      direction = DirectionFromKeys(keys.left, keys.right, keys.up, keys.down);
      // Keys that cancel out freeze the runner for the tick.
      if (direction == kNoDirection) return;
      // For a running state this makes RunStep play and move. It isn't cleared on release, so a
      // stride that has begun runs to its end.
      subState = 1;
      if (ValidState(state)) frame = RunnerFirstFrame(row, state, direction) + RunnerOffset(row, state, counter);
    }
  }

  // TakePill multiplied these values by 3, so dividing gives them back without loss: step 7
  // becomes 21 and then 7 again. The countdown stands before StateStep, so a pill taken there
  // starts counting on the next tick.
  if (pillTimer > 0 && --pillTimer == 0) {
    step /= kPillFactor;
    pushPower /= kPillFactor;
    strength /= kPillFactor;
    speed /= kPillFactor;
    pillActive = 0;
  }

  StateStep(keys, table);

  // Cleared after StateStep, whose moves still need to know of the contact.
  bumped = 0;
  Regenerate();
  // Clamping has to come before Project, or the picture would show a position outside the course.
  x = std::clamp(x, 0.0, 500.0);
  y = std::clamp(y, 0.0, 2700.0);
  Project();
  visible = 1;
}

void CHippoRunner::StateStep(const RunnerKeys& keys, HippoObjectTable& table) {
  switch (state) {
    case kRunnerPill: TakePill(); break;
    case kRunnerPush: PushStep(keys); break;
    case kRunnerPunch1:
    case kRunnerPunch2: PunchStep(); break;
    case kRunnerThrow: ThrowStep(keys, table); break;
    case kRunnerRun: RunStep(); break;
    case kRunnerKnockedOut:
    case kRunnerGettingUp:
    case kRunnerHit1:
    case kRunnerHit2: ReactionStep(); break;
    case kRunnerIdle:
      if (Play()) {
        counter = 0;
        state = kRunnerRun;
        frame = RunnerFirstFrame(row, kRunnerIdle, direction) + RunnerOffset(row, kRunnerIdle, 0);
      }
      break;
    default: break;
  }
}

void CHippoRunner::TakePill() {
  // A pill doesn't stack: while one is active, or with none left, nothing is used up and the state
  // just returns to running.
  if (pills > 0 && !pillActive) {
    --pills;
    pillActive = 1;
    step *= kPillFactor;
    pushPower *= kPillFactor;
    strength *= kPillFactor;
    speed *= kPillFactor;
    pillTimer = kPillTicks;
  }
  state = kRunnerRun;
}

void CHippoRunner::PushStep(const RunnerKeys& keys) {
  if (subState == 0) {
    StartSequence();
    subState = keys.action1 ? 1 : 0;
  } else {
    idleCounter = 0;
    if (Play()) {
      state = kRunnerRun;
      subState = 0;
      // The cost falls due once per finished push sequence, not per tick.
      energy -= kPushCost;
      counter = 0;
      ShowFirstFrame(kRunnerRun);
      idleCounter = frame;
    } else {
      // Pushing is slower than running: step 7 advances 2 per tick, step 12 advances 3.
      MoveUnlessBlocked((step - 1) / 3);
    }
  }
}

void CHippoRunner::PunchStep() {
  // A punch is two sequences in a row. The first plays its sound on the tick after the key and
  // then its frames; its end sets subState to 0, so the second starts itself and leads back to
  // running.
  if (state == kRunnerPunch1) {
    if (subState == 0) {
      subState = 2;
    } else if (subState == 1) {
      if (!HippoSlotPlaying(sounds[kSoundAttack1])) PlayHippoSlot(sounds[kSoundAttack1]);
      subState = 2;
    } else if (Play()) {
      subState = 0;
      state = kRunnerPunch2;
    }
  } else {
    if (subState == 0) {
      StartSequence();
      subState = 1;
      if (!HippoSlotPlaying(sounds[kSoundAttack2])) PlayHippoSlot(sounds[kSoundAttack2]);
    } else if (Play()) {
      state = kRunnerRun;
      subState = 0;
      frame -= 1;
    }
  }
}

void CHippoRunner::ThrowStep(const RunnerKeys& keys, HippoObjectTable& table) {
  switch (subState) {
    case 0:
      StartSequence();
      subState = keys.action1 ? 1 : 0;
      break;
    case 1:
      // The weapon leaves only after the arm movement has played through. It is made on the
      // following tick, and the unit is taken on the one after that, when the runner returns to
      // savedState.
      if (Play()) subState = 2;
      break;
    case 2:
      if (weaponUnits > 0) MakeWeapon(table);
      subState = 3;
      break;
    default:
      counter = 0;
      subState = 0;
      if (weaponUnits > 0) --weaponUnits;
      state = savedState;
      break;
  }
}

void CHippoRunner::RunStep() {
  if (subState == 0) {
    // Standing still for 101 ticks starts the idle animation and gives back one point of energy,
    // though never above startEnergy.
    if (++idleCounter > kIdleAfter) {
      savedState = kRunnerRun;
      idleCounter = 0;
      if (energy < startEnergy) ++energy;
      state = kRunnerIdle;
    }
    ShowFirstFrame(state);
  } else {
    idleCounter = 0;
    // The tick that finds the end of the stride doesn't move. A blocked runner still plays the
    // stride but stays in place.
    if (Play()) {
      subState = 0;
      counter = 0;
      ShowFirstFrame(kRunnerRun);
    } else {
      MoveUnlessBlocked(step);
    }
  }
}

void CHippoRunner::KnockedOutStep() {
  if (subState == 0) {
    StartSequence();
    subState = 1;
  } else if (subState == 1) {
    if (Play()) subState = 2;
  } else if (energy > kGetUpAbove) {
    state = kRunnerGettingUp;
    subState = 0;
  }
}

void CHippoRunner::ReactionStep() {
  switch (state) {
    case kRunnerKnockedOut: KnockedOutStep(); break;

    case kRunnerGettingUp:
      if (subState == 0) {
        StartSequence();
        subState = 1;
      } else if (subState == 1) {
        if (Play()) subState = 2;
      } else {
        subState = 0;
        state = kRunnerRun;
      }
      break;

    case kRunnerHit1:
    case kRunnerHit2:
      // Holds the reaction back for hitDelay ticks: with 3, three ticks pass unchanged and the
      // fourth begins. Afterwards it keeps falling below 0, which no longer delays anything.
      if (--hitDelay >= 0) break;
      if (subState == 0) {
        StartSequence();
        subState = 1;
      } else if (subState == 1) {
        // The sound comes one tick after the first frame, and only if it isn't already playing.
        const int sound = sounds[state == kRunnerHit1 ? kSoundReaction1 : kSoundReaction2];
        if (!HippoSlotPlaying(sound)) PlayHippoSlot(sound);
        subState = 2;
      } else if (Play()) {
        subState = 0;
        counter = 0;
        state = kRunnerRun;
      }
      break;

    default: break;
  }
}

void CHippoRunner::MakeWeapon(HippoObjectTable& table) {
  auto w = std::make_unique<CHippoWeapon>();
  const HippoPoint offset = ThrowOffset(row, direction);
  // The offset depends on row and direction, so the weapon starts where this character's picture
  // has the throwing hand; without a direction it is zero.
  w->x = std::trunc(x) + offset.x;
  w->y = std::trunc(y) + offset.y;
  w->owner = index;
  w->direction = direction;
  w->frame = WeaponFirstFrame(direction);
  w->pictureSet = weaponSet >= 0 && weaponSet < 4 ? gHippoWeaponSets[static_cast<std::size_t>(weaponSet)] : nullptr;
  w->hotX = 45;
  w->hotY = 40;
  // In a weapon, control holds the thrower's row and not who steers it.
  w->control = row;
  w->kind = kKindWeapon;
  w->state = kRunnerIdle;
  // CHippoWeapon::Update counts this down as flight time: 40 ticks of 20 carry it 800 along a
  // straight direction, or 400 on each axis along a diagonal.
  w->subState = 40;
  w->step = 20;
  AddHippoObject(table, std::move(w));
}
