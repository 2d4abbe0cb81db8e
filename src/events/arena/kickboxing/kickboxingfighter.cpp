/*
 * Runs one fighter: its controls, movement, attacks, falls and score. Each Update restores some
 * energy, settles a fall from the arena, takes controls from the person's input or from
 * ComputerDecision, applies a pending hit, and then lets the current state act and choose the
 * picture. Fire only starts an attack or throw; Blow and Throw act at a later step of that
 * animation. A hit is not forced on the victim at once but written to its m_hit, so it takes
 * effect at a fixed point of the victim's own Update. Ammunition, pills and abilities live in the
 * shared player records, and height comes from the pillars in the first hundred table entries.
 */
#include "events/arena/kickboxing/kickboxingfighter.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "base/random.h"
#include "base/str.h"
#include "events/arena/kickboxing/kickboxingeffects.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "events/arena/kickboxing/kickboxingtables.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

constexpr float kFighterRadius = 10.0f;
constexpr float kEnergyGain = 0.07f;
constexpr int kSinceAttackMax = 10000;
constexpr int kComboFrames = 15;
constexpr int kBlowStep = 4;
constexpr int kPillFrames = 200;
constexpr float kFallStep = 12.0f;
// Just under one fall step of 12, so a walker that drops by a full step starts to fall, while a
// smaller dip is simply followed.
constexpr float kFallThreshold = 11.0f;
constexpr int kSlideFrames = 15;
constexpr float kGetUpEnergy = 10.0f;
constexpr float kReachHeight = 50.0f;

struct Start {
  float x, y;
  std::uint8_t facing;
};
// The four corners of the platform, each facing the middle: seat 0 at the low corner looks along
// 1, towards growing x and y.
constexpr Start kStarts[4] = {
    {18.927f, 18.927f, 1}, {18.927f, 359.623f, 7}, {359.623f, 359.623f, 5}, {359.623f, 18.927f, 3}};

PlayerRecord& RecordOf(int seat) { return gPlayers[std::clamp(seat, 0, kPlayerCount - 1)]; }

// Relies on an empty intersection coming back as four zeros; a single nonzero edge counts as
// overlap.
bool Overlaps(const RectF& a, const RectF& b) {
  RectF r = a;
  IntersectRectF(r, b);
  return r.x0 != 0.0f || r.y0 != 0.0f || r.x1 != 0.0f || r.y1 != 0.0f;
}

RectF BoxAround(float x, float y, float half) { return RectF{x - half, y - half, x + half, y + half}; }

}  // namespace

// The arena is seen at an angle, so right and down together run along the x axis, direction 0, and
// right alone is the diagonal 1. Pairs are tested before single keys, which would otherwise hide
// them. Of two opposite keys alone, up beats down and right beats left.
int KickboxingDirectionOfInput(bool right, bool down, bool left, bool up) {
  if (up && right) return 2;
  if (right && down) return 0;
  if (down && left) return 6;
  if (left && up) return 4;
  if (up) return 3;
  if (right) return 1;
  if (down) return 7;
  if (left) return 5;
  return kNoDirection;
}

CKickboxingFighter::CKickboxingFighter(CKickboxingScreen* screen, int slot, int seat)
    : CKickboxingObject(screen, slot), m_player(std::clamp(seat, 0, kPlayerCount - 1)) {
  const PlayerRecord& record = RecordOf(m_player);
  const KickboxingCharacter& c = KickboxingCharacterOf(record.character);
  m_sprites = screen ? screen->m_bodySets[static_cast<std::size_t>(m_player)].get() : nullptr;
  m_state = kFighterStanding;
  m_kind = kKindFighter;
  m_fireMode = kFireAttack;
  const Start& s = kStarts[m_player];
  m_x = s.x;
  m_y = s.y;
  m_facing = s.facing;
  m_z = 0.0f;
  m_hotX = c.hotX;
  m_hotY = c.hotY;
  m_radius = kFighterRadius;
  m_energy = static_cast<float>(record.energy);
  m_points = 0;
  m_lastAttacker = -1;
  m_speedFactor = 1;
  m_boostFrames = 0;

  const CStr prefix = gExePath + "sounds\\" + c.soundPrefix;
  m_attackSound = CSoundSlot::Load(prefix + "_att1.wav");
  m_reactSound = CSoundSlot::Load(prefix + "_rea1.wav");
  m_bigReactSound = CSoundSlot::Load(prefix + "_rea2.wav");
  m_throwSound = CSoundSlot::Load(prefix + "_rea1.wav");
}

// Carries the remaining energy back to the player's record, cutting the fraction: 37.9 becomes 37.
// Until then the record keeps the starting value, which ComputerDecision compares against.
CKickboxingFighter::~CKickboxingFighter() { RecordOf(m_player).energy = static_cast<std::int32_t>(m_energy); }

int CKickboxingFighter::Character() const { return RecordOf(m_player).character; }

bool CKickboxingFighter::Human() const { return RecordOf(m_player).human != 0; }

int CKickboxingFighter::AnimationLength() const {
  const int state = std::clamp(static_cast<int>(m_state), 0, kKickboxingStates - 1);
  return gKickboxingAnimations[std::clamp(Character(), 0, kKickboxingCharacters - 1)][state].length;
}

void CKickboxingFighter::StepOrStand() {
  ++m_step;
  if (m_step >= AnimationLength()) {
    m_state = kFighterStanding;
    m_step = 0;
  }
}

void CKickboxingFighter::ComputeFrame() {
  m_frame = KickboxingBodyFrame(Character(), m_state, m_facing, m_step);
  ComputeScreenPosition();
}

KickboxingControls CKickboxingFighter::HumanControls() const {
  const InputRecord& in = gInputs[m_player];
  KickboxingControls c;
  c.direction =
      KickboxingDirectionOfInput(in.Held(kInputRight), in.Held(kInputDown), in.Held(kInputLeft), in.Held(kInputUp));
  c.fire = in[kInputAction1];
  c.mode = in[kInputAction2];
  return c;
}

void CKickboxingFighter::Update() {
  // The factor falls back to 1 only in an Update that finds the counter already at 0, so a pill of
  // 200 frames covers the 200 updates after the one that took it.
  if (m_boostFrames > 0)
    --m_boostFrames;
  else
    m_speedFactor = 1;
  m_energy = std::min(m_energy + kEnergyGain, kKickboxingEnergyMax);
  if (m_sinceAttack < kSinceAttackMax) ++m_sinceAttack;

  // Falling off replaces the score by the order of leaving: the first out gets -300, the second
  // -200, the third -100. The negative score also keeps this block from running again on the next
  // frame.
  if (m_z < 0.0f && m_points >= 0 && m_screen) {
    int out = 0;
    for (int seat = 0; seat < kPlayerCount; ++seat) {
      const CKickboxingFighter* f = m_screen->Fighter(seat);
      if (f && f != this && f->Out()) ++out;
    }
    if (m_screen->VoicesLoaded() && m_screen->VoiceFree()) CKickboxingScreen::Play(m_fallVoice.Get());
    CKickboxingScreen::Play(m_screen->m_crowdBooSound.Get());
    m_points = 100 * out - 300;
  }

  KickboxingControls controls;
  if (Out()) {
    // A fighter that is out gets no controls but still steps its state, so it goes on sinking; one
    // knocked off keeps its lying state.
    if (m_state != kFighterKnockedDown) m_state = kFighterIdle;
  } else if (Human()) {
    controls = HumanControls();
  } else {
    controls = ComputerDecision();
  }

  // Cycles the modes 1, 2, 3, 1. Several presses within one frame still advance it by one.
  if ((controls.mode & kInputMaxPresses) != 0) m_fireMode = m_fireMode % 3 + 1;

  // A hit beats whatever the controls asked for, so it is applied after them and before the state
  // steps. The fighter also returns to the spot where it was struck. State -1 means no hit is
  // waiting; a second hit before this point overwrites the first.
  if (m_hit.state >= 0) {
    m_x = m_hit.x;
    m_y = m_hit.y;
    m_z = m_hit.z;
    m_facing = m_hit.facing;
    m_state = m_hit.state;
    m_step = m_hit.step;
    m_knockDir = m_hit.knockDir;
    m_knockSpeed = m_hit.knockSpeed;
    m_hit.state = -1;
  }

  StepState(controls);
  ComputeFrame();
}

void CKickboxingFighter::Move(int direction, float by) {
  const KickboxingStep s = KickboxingStepOf(direction);
  m_x += s.dx * by;
  m_y += s.dy * by;
}

void CKickboxingFighter::StepState(const KickboxingControls& controls) {
  const int direction = controls.direction;
  const bool fireHeld = (controls.fire & kInputHeldBit) != 0;
  // Standing or idle: a direction starts the walk, the fire button a blow.
  const auto walkOrFire = [&] {
    if (direction != kNoDirection) {
      m_state = kFighterWalking;
      m_step = 0;
      m_facing = static_cast<std::uint8_t>(direction);
    }
    FollowGround(m_x, m_y);
    // Fire comes last, so a direction and the button together turn the fighter and strike in the
    // same frame.
    if (fireHeld) Fire();
  };
  switch (m_state) {
    case kFighterStanding:
      ++m_step;
      walkOrFire();
      // The state test comes first, so a number is drawn in each frame that ends still standing,
      // and in no other. Idling starts at step 40 at the earliest.
      if (m_state == kFighterStanding && RandomInt(20) + 40 <= m_step) {
        m_state = kFighterIdle;
        m_step = 0;
      }
      break;
    case kFighterIdle:
      StepOrStand();
      walkOrFire();
      break;
    case kFighterWalking: Walk(controls); break;
    case kFighterPunch:
    case kFighterKick:
    case kFighterSpecial:
      StepOrStand();
      // The step passes 4 once per attack, so a blow lands at most once. A fighter hit before then
      // changes state, and its own blow is lost.
      if (m_step == kBlowStep) Blow();
      FollowGround(m_x, m_y);
      break;
    case kFighterHitByPunch:
    case kFighterHitByKick:
    case kFighterGettingUp:
    case kFighterLanding:
      StepOrStand();
      FollowGround(m_x, m_y);
      break;
    case kFighterKnockedDown: Slide(); break;
    case kFighterFalling: {
      // Stops at the last picture, so the animation can't run out and return to standing in
      // mid-air.
      if (m_step < AnimationLength() - 1) ++m_step;
      const float before = m_z;
      FollowGround(m_x, m_y);
      // Landing needs an update without any drop. From 100 to ground at 60 the heights run 88, 76,
      // 64, 60, and the fifth update starts the landing.
      if (!(m_z < before)) {
        m_state = kFighterLanding;
        m_step = 0;
      }
      break;
    }
    case kFighterThrowing: Throw(); break;
    default: break;
  }
}

void CKickboxingFighter::Walk(const KickboxingControls& controls) {
  const int direction = controls.direction;
  ++m_step;
  if (direction != kNoDirection) m_facing = static_cast<std::uint8_t>(direction);
  if (m_step >= AnimationLength()) {
    // Letting go of the direction doesn't stop the walk at once: the fighter keeps moving along
    // its facing until the walk cycle ends.
    if (direction == kNoDirection) m_state = kFighterStanding;
    m_step = 0;
  }
  const float oldX = m_x, oldY = m_y, oldZ = m_z;
  // Speed 50 gives 50 * 0.02 + 3 = 4 units an update, or 8 under a pill.
  const float v = (static_cast<float>(RecordOf(m_player).speed) * 0.02f + 3.0f) * static_cast<float>(m_speedFactor);
  Move(m_facing, v);
  if (m_screen) {
    // The test looks at the new position, so the move is made first and taken back if something is
    // in the way.
    const int h = m_screen->HitTest(m_slot, 3);
    if (h >= 0) {
      m_x = oldX;
      m_y = oldY;
      if (!Human()) ComputerBlocked(h);
    }
  }
  FollowGround(m_x, m_y);
  if (oldZ - m_z > kFallThreshold) {
    m_state = kFighterFalling;
    m_step = 0;
    // Undoes the drop, so the fall starts from the height of the edge and the falling state does
    // all the lowering.
    m_z = oldZ;
  }
  // The state is checked again because the walk may have ended, become a fall, or already turned
  // into an attack through ComputerBlocked.
  if (controls.fire != 0 && m_state == kFighterWalking) Fire();
}

// Slides a knocked-down fighter for 15 steps with fading speed, then keeps it lying until it has
// ground under it and enough energy. From zero energy, at 0.07 an update, that takes about 143
// updates.
void CKickboxingFighter::Slide() {
  const float oldX = m_x, oldY = m_y, oldZ = m_z;
  ++m_step;
  if (m_step > kSlideFrames) {
    FollowGround(m_x, m_y);
    if (!(m_z < oldZ) && m_energy > kGetUpEnergy) {
      m_state = kFighterGettingUp;
      m_step = 0;
      return;
    }
    // Still down: the step stays at 15, which makes the speed 0, and the trial drop is undone.
    // Otherwise the FollowGround below would lower the fighter twice in one update.
    m_step = kSlideFrames;
    m_z = oldZ;
  }
  // With knock speed 8, step 1 moves 14 * 8 / 15, about 7.5 units, and step 15 none; an unhindered
  // slide covers 56 units.
  const float v =
      std::max(0.0f, static_cast<float>(kSlideFrames - m_step) * static_cast<float>(m_knockSpeed) * 0.06666667f);
  Move(m_knockDir, v);
  if (m_screen && m_screen->HitTest(m_slot, 3) >= 0) {
    m_x = oldX;
    m_y = oldY;
  }
  FollowGround(m_x, m_y);
  if (m_z < oldZ && m_screen) {
    // Paid for every update in which the victim sinks, so a drop of 36 at 12 a step is worth 15
    // points. The attacker is remembered as a table entry, not as a seat.
    if (CKickboxingObject* attacker = m_screen->ObjectAt(m_lastAttacker)) attacker->m_points += 5;
  }
  // Dust appears on odd steps only, and only while the fighter really moves on level ground. With
  // no free entry it is left out.
  if ((m_x != oldX || m_y != oldY) && m_z == oldZ && (m_step % 2) == 1 && m_screen) {
    const int entry = m_screen->FirstEmptyEffectEntry();
    if (entry >= 0) {
      auto* dust = new CSkidDust(m_screen, entry);
      dust->m_x = m_x;
      dust->m_y = m_y;
      dust->m_z = m_z;
      m_screen->m_objects[static_cast<std::size_t>(entry)] = dust;
    }
  }
}

void CKickboxingFighter::Throw() {
  const int character = Character();
  const KickboxingCharacter& c = KickboxingCharacterOf(character);
  // Tested before the step advances. The weapon was already paid for in Fire, so a hit before this
  // step, or a full table, loses it.
  if (m_step == c.throwStep && m_screen) {
    const int entry = m_screen->FirstEmptyEffectEntry();
    if (entry >= 0) {
      auto* weapon = new CKickboxingWeapon(m_screen, entry, m_player, character);
      weapon->m_x = m_x;
      weapon->m_y = m_y;
      weapon->m_z = m_z + static_cast<float>(c.releaseHeight);
      weapon->m_facing = m_facing;
      m_screen->m_objects[static_cast<std::size_t>(entry)] = weapon;
    }
    CKickboxingScreen::Play(m_throwSound.Get());
  }
  StepOrStand();
  FollowGround(m_x, m_y);
}

void CKickboxingFighter::Fire() {
  PlayerRecord& record = RecordOf(m_player);
  switch (m_fireMode) {
    case kFireAttack: {
      int next = kFighterPunch;
      // Attacks started within 15 updates of each other chain: punch, kick, special, then punch
      // again. A longer pause starts over with a punch.
      if (m_sinceAttack <= kComboFrames) {
        if (m_lastAttack == kFighterPunch) {
          next = kFighterKick;
        } else if (m_lastAttack == kFighterKick) {
          next = kFighterSpecial;
          CKickboxingScreen::Play(m_attackSound.Get());
        }
      }
      m_state = static_cast<std::int8_t>(next);
      m_sinceAttack = 0;
      m_step = 0;
      m_lastAttack = next;
      break;
    }
    case kFireWeapon:
      if (record.weapons > 0) {
        m_state = kFighterThrowing;
        m_step = 0;
        --record.weapons;
      }
      break;
    case kFirePill:
      // A second pill is refused while one is working, so boosts neither stack nor waste a pill.
      if (m_speedFactor == 1 && record.pills > 0) {
        --record.pills;
        m_boostFrames = kPillFrames;
        m_speedFactor = 2;
        if (m_screen) CKickboxingScreen::Play(m_screen->m_powerPillSound.Get());
      }
      break;
    default: break;
  }
}

// Called on the attacker: the victim is pushed along the attacker's facing. It must come after
// Blow has cleared the knock fields, or the push would be erased.
void CKickboxingFighter::KnockDown(CKickboxingFighter& victim) {
  victim.m_hit.state = kFighterKnockedDown;
  if (m_screen && m_screen->VoicesLoaded()) m_screen->PlayKnockoutVoice(victim, static_cast<int>(victim.m_x));
  CKickboxingScreen::Play(m_bigReactSound.Get());
  victim.m_hit.knockDir = m_facing;
  victim.m_hit.knockSpeed = 8;
}

// Prepares a pending hit but leaves its state to the caller, without which Update ignores it. The
// victim is turned towards the attacker: facing 7 gives (7 + 4) % 8 = 3.
void CKickboxingFighter::StartHitFrom(int attacker, int attackerFacing) {
  m_lastAttacker = attacker;
  m_hit.step = 0;
  m_hit.facing = static_cast<std::uint8_t>((attackerFacing + 4) % 8);
  m_hit.x = m_x;
  m_hit.y = m_y;
  m_hit.z = m_z;
}

void CKickboxingFighter::Blow() {
  if (!m_screen) return;
  const int seat = FindInReach();
  if (seat < 0) return;
  CKickboxingFighter* victim = m_screen->Fighter(seat);
  if (!victim) return;
  CKickboxingFighter& v = *victim;
  const PlayerRecord& own = RecordOf(m_player);
  const std::int64_t a = std::int64_t{v.m_speedFactor} * RecordOf(v.m_player).endurance / 50;
  const std::int64_t b = std::int64_t{own.strength} * m_speedFactor / 30;
  const bool special = m_state == kFighterSpecial;
  // Endurance 60 against strength 90 without pills gives a = 1 and b = 3, both cut to whole
  // numbers: a punch or kick changes energy by -6, a special by -12.
  const std::int64_t change = special ? (a - b) * 2 - 8 : (a - b) - 4;
  v.m_energy = std::min(v.m_energy + static_cast<float>(change), kKickboxingEnergyMax);

  v.StartHitFrom(m_slot, m_facing);
  v.m_hit.knockDir = 0;
  v.m_hit.knockSpeed = 0;
  if (v.m_energy <= 0.0f) {
    v.m_energy = 0.0f;
    m_points += 20;
    KnockDown(v);
  } else if (special) {
    m_points += 20;
    KnockDown(v);
  } else {
    m_points += m_state == kFighterPunch ? 5 : 10;
    v.m_hit.state = m_state == kFighterPunch ? kFighterHitByPunch : kFighterHitByKick;
    CKickboxingScreen::Play(m_reactSound.Get());
  }
  m_screen->SpawnDustPuff(v.m_x, v.m_y, v.m_z + 50.0f);
}

// Sets the height from the highest ground under the four corners of the fighter's square. An empty
// tile counts as 0 and a corner off the platform as kKickboxingOut, so a fighter leaves the arena
// only when all four corners are past the edge.
void CKickboxingFighter::FollowGround(float x, float y) {
  float ground = kKickboxingOut;
  bool first = true;
  for (const float dx : {-m_radius, m_radius}) {
    for (const float dy : {-m_radius, m_radius}) {
      const float cx = x + dx, cy = y + dy;
      float h = kKickboxingOut;
      if (!(cx < 0.0f || cy < 0.0f || cx > kKickboxingPlatform || cy > kKickboxingPlatform)) {
        // The clamp matters at the far edge, where a coordinate equal to the platform's size could
        // index a tile past the last.
        const int row = std::clamp(static_cast<int>(static_cast<double>(cy) * kKickboxingPerTile), 0, 9);
        const int column = std::clamp(static_cast<int>(static_cast<double>(cx) * kKickboxingPerTile), 0, 9);
        const CKickboxingObject* pillar = m_screen ? m_screen->ObjectAt(row * 10 + column) : nullptr;
        h = pillar ? pillar->m_z : 0.0f;
      }
      if (first || h > ground) ground = h;
      first = false;
    }
  }
  // Sinking is limited to 12 a call, rising is immediate. From 50 to ground at 45 it goes to 38
  // and is lifted back to 45; to ground at 0 it stops at 38 for now.
  if (ground < m_z) m_z -= kFallStep;
  if (m_z < ground) m_z = ground;
}

// Returns the first seat in order, not the nearest, whose square meets a small box two radii
// ahead, or -1. Fighters lying down are passed over.
int CKickboxingFighter::FindInReach() const {
  if (!m_screen) return -1;
  const KickboxingStep s = KickboxingStepOf(m_facing);
  const float reachX = m_x + s.dx * (2.0f * m_radius), reachY = m_y + s.dy * (2.0f * m_radius);
  const RectF reach = BoxAround(reachX, reachY, 10.0f);
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    if (seat == m_player) continue;
    const CKickboxingFighter* f = m_screen->Fighter(seat);
    if (!f || f->KnockedDown()) continue;
    if (!Overlaps(BoxAround(f->m_x, f->m_y, f->m_radius), reach)) continue;
    const float dz = f->m_z - m_z;
    // An opponent must stand level or less than 50 higher; one standing lower can't be hit.
    if (dz >= 0.0f && dz < kReachHeight) return seat;
  }
  return -1;
}

// Directions count from 0 along growing x, through 2 along growing y. An axis wins only if its
// distance is more than twice the other: (30, 10) gives 0, (30, 20) gives 1. No distance at all
// gives 1.
int CKickboxingFighter::DirectionTo(float x, float y) const {
  const float dx = x - m_x, dy = y - m_y;
  const float ax = std::fabs(dx), ay = std::fabs(dy);
  if (ax > 2.0f * ay) return dx >= 0.0f ? 0 : 4;
  if (ay > 2.0f * ax) return dy >= 0.0f ? 2 : 6;
  if (dx >= 0.0f) return dy >= 0.0f ? 1 : 7;
  return dy >= 0.0f ? 3 : 5;
}

// The steering goals and the attack chain are hashed although they don't show, since a difference
// there would only later become a different move.
void CKickboxingFighter::HashState(CStateHash& hash) const {
  CKickboxingObject::HashState(hash);
  hash.AddInt(m_player);
  hash.AddInt(m_fireMode);
  hash.AddFloat(m_wanderX);
  hash.AddFloat(m_wanderY);
  hash.AddInt(m_aiHeading);
  hash.AddInt(m_aiTarget);
  hash.AddFloat(m_chaseX);
  hash.AddFloat(m_chaseY);
  hash.AddInt(m_facingNoted);
  hash.AddInt(m_lastAttack);
  hash.AddInt(m_sinceAttack);
}
