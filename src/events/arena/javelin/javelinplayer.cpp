/*
 * Runs one competitor, steered by a person or by the computer. Interact handles the hand and
 * action keys, the pill and picking up; Update gets a direction request and passes it to the
 * handler for m_state, which animates, moves or strikes. The computer has no separate attack path:
 * ComputerSteer writes the action key into its own input record, and the next Interact reads it
 * like a person's. Energy, weapons, pills and money live in the global player record, while
 * points, hand mode and animation belong to the object. TakeHit can be called from other objects
 * and overrides whatever the competitor was doing.
 */
#include "events/arena/javelin/javelinplayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/random.h"
#include "base/str.h"
#include "display/spriteset.h"
#include "events/arena/arenainput.h"
#include "events/arena/javelin/javelinitems.h"
#include "events/arena/javelin/javelinscreen.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

struct CharacterFiles {
  const char* sounds;  // "sounds\\" + this + "_rea1.wav" ...
  const char* voices;  // "extra\\javelin\\" + this + "jav01.wav" ...
};
constexpr CharacterFiles kCharacterFiles[kCharacterCount] = {
    {"go", "goo"}, {"mo", "lar"}, {"st", "buf"}, {"am", "ama"}, {"ka", "jac"}, {"al", "fre"},
};

// One corner per player slot: slot 1 starts at (529, 0) and slot 2 at (0, 349).
constexpr int kStartX[4] = {0, kArenaMaxX, 0, kArenaMaxX};
constexpr int kStartY[4] = {0, 0, kArenaMaxY, kArenaMaxY};

// Counted in Interact calls. The timer is 8 bits wide, so this must stay at or below 255.
constexpr int kPillFrames = 200;
constexpr int kReachRadius = 6, kLyingReachRadius = 11;
constexpr int kBodyHalf = 10, kSmallHalf = 3;
// The square of 600. Opposite corners of the arena are about 634 apart, so an object in the far
// corner can count as not there.
constexpr long long kNearestLimit = 360000;

// A square test on each axis with the limit included, not a round distance.
bool Within(const CJavelinObject& a, const CJavelinObject& b, int units) {
  return std::abs(static_cast<long long>(a.m_x) - b.m_x) <= units &&
         std::abs(static_cast<long long>(a.m_y) - b.m_y) <= units;
}

long long SquaredDistance(int x0, int y0, int x1, int y1) {
  const long long dx = static_cast<long long>(x0) - x1, dy = static_cast<long long>(y0) - y1;
  return dx * dx + dy * dy;
}

// Half-open boxes [x0, x1) by [y0, y1).
struct Box {
  int x0, x1, y0, y1;
  // The strict comparisons mean that boxes which only touch do not overlap.
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The upper end is exclusive, so callers pass one more above for a symmetric range: 10 and 11
// around 100 cover 90..110.
Box Around(int x, int y, int below, int above) { return {x - below, x + above, y - below, y + above}; }

// Widens a box towards a direction: axis directions by axis, diagonals by
// diagonal on both of their axes.
void Widen(Box& b, int direction, int axis, int diagonal) {
  switch (direction) {
    case 0:
      b.x0 -= diagonal;
      b.y1 += diagonal;
      break;
    case 1: b.y1 += axis; break;
    case 2:
      b.x1 += diagonal;
      b.y1 += diagonal;
      break;
    case 3: b.x1 += axis; break;
    case 4:
      b.x1 += diagonal;
      b.y0 -= diagonal;
      break;
    case 5: b.y0 -= axis; break;
    case 6:
      b.x0 -= diagonal;
      b.y0 -= diagonal;
      break;
    case 7: b.x0 -= axis; break;
    default: break;
  }
}

// Gives -1 when the table is full. The search runs to the end of the table, so a weapon can also
// land in a slot from 8 on.
int FirstFreeSlot(const JavelinObjectTable& objects, int from) {
  for (int i = from; i < kJavelinObjectCount; ++i)
    if (!objects[static_cast<std::size_t>(i)]) return i;
  return -1;
}

bool Playing(int slot) { return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot); }

}  // namespace

// Null for a slot outside 0..3, an empty slot or an object that is no competitor, so a search
// result of -1 can be passed straight in.
CJavelinPlayer* JavelinPlayer(const JavelinObjectTable& objects, int slot) {
  if (slot < 0 || slot >= 4) return nullptr;
  return dynamic_cast<CJavelinPlayer*>(objects[static_cast<std::size_t>(slot)]);
}

// An axis direction is chosen when the other difference is less than half as large, otherwise a
// diagonal: (30, 10) gives 3, (30, 15) gives 2. Equal positions also give 2.
int DirectionTowards(int dx, int dy) {
  const long long ax = std::abs(static_cast<long long>(dx)), ay = std::abs(static_cast<long long>(dy));
  if (2 * ay < ax) return dx > 0 ? 3 : 7;
  if (2 * ax < ay) return dy > 0 ? 1 : 5;
  if (dx >= 0) return dy >= 0 ? 2 : 4;
  return dy >= 0 ? 0 : 6;
}

// The strict comparison lets the lowest slot win a tie. Landed items keep their category and are
// found too; -1 means none is near enough.
int NearestFallingObject(const JavelinObjectTable& objects, int x, int y) {
  int best = -1;
  long long bestDistance = kNearestLimit;
  for (int i = kJavelinFirstFallingSlot; i < kJavelinObjectCount; ++i) {
    const CJavelinObject* o = objects[static_cast<std::size_t>(i)];
    if (!o || o->m_category != kCategoryFalling) continue;
    const long long d = SquaredDistance(o->m_x, o->m_y, x, y);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// With energy 80, power 50, factor 1 and endurance 50 the loss is 50 * 5 * 50 * 0.0004 = 5, and
// 74.5 goes to the clamp. Factor 2 doubles the force but also counts endurance twice, so here the
// product is 0 and 79.5 remains.
int EnergyAfterHit(int energy, int power, int speedFactor, int endurance) {
  const double m = speedFactor;
  const double v = energy - power * m * 5 * (100 - m * endurance) * 0.0004 - 0.5;
  return kEnergyRange.ClampTruncated(v);
}

CJavelinPlayer::CJavelinPlayer(CJavelinScreen* screen, int slot) {
  m_screen = screen;
  m_owner = std::clamp(slot, 0, 3);
  // Stays 0 for every player slot, because Move clamps only objects with index 0; m_owner is what
  // tells the competitors apart.
  m_tableIndex = 0;
  m_category = kCategoryCompetitor;
  m_x = kStartX[m_owner];
  m_y = kStartY[m_owner];
  m_sprites = screen ? screen->World().bodySprites[static_cast<std::size_t>(m_owner)].get() : nullptr;
  if (screen) {
    m_hitStars = screen->HitStars();
    m_dazeStars = screen->DazeStars();
  }
  const int character = Record().character;
  // Without a known character there are no sounds and no animation tables, and only the step is
  // set from the Speed statistic.
  if (IsCharacter(character)) {
    const CharacterFiles& f = kCharacterFiles[character];
    const std::string sounds = std::string("sounds\\") + f.sounds;
    m_soundHit = CSoundSlot::Load(gDataPath + (sounds + "_rea1.wav").c_str());
    m_soundKnockout = CSoundSlot::Load(gDataPath + (sounds + "_rea2.wav").c_str());
    m_soundThrow = CSoundSlot::Load(gDataPath + (sounds + "_thrw.wav").c_str());
    m_soundPunch = CSoundSlot::Load(gDataPath + (sounds + "_att1.wav").c_str());
    m_soundWeapon = CSoundSlot::Load(gDataPath + (sounds + "_weap.wav").c_str());
    const std::string voices = std::string("extra\\javelin\\") + f.voices;
    for (int i = 0; i < 5; ++i) {
      const std::string n = std::to_string(i + 1);
      m_javelinVoices[static_cast<std::size_t>(i)] =
          CSoundSlot::Load(gDataPath + (voices + "jav0" + n + ".wav").c_str());
      m_bombVoices[static_cast<std::size_t>(i)] = CSoundSlot::Load(gDataPath + (voices + "bomb" + n + ".wav").c_str());
    }
    LoadJcd((gDataPath + JavelinDataFile(character)).Text());
  } else {
    m_step = ArenaStepOfSpeed(Record().speed);
  }
}

void CJavelinPlayer::LoadJcd(const char* path) {
  TakeCharacterData(*this, ReadCharacterData(path, Record().speed), m_step);
}

// A reference into the global array, so changes made through it remain after this object is gone.
PlayerRecord& CJavelinPlayer::Record() const { return gPlayers[m_owner]; }

bool CJavelinPlayer::IsHuman() const { return Record().human != 0; }

bool CJavelinPlayer::IsVido() const { return Record().character == kVido; }

void CJavelinPlayer::PlaySlot(int slot) const {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

// One voice at a time for the whole arena: if any competitor is still speaking either kind of
// line, the new one is dropped rather than queued.
void CJavelinPlayer::PlayVoice(bool bomb, int line, const JavelinObjectTable& objects) {
  for (int k = 0; k < 4; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(objects, k);
    if (!p) continue;
    for (int i = 0; i < 5; ++i)
      if (Playing(p->m_bombVoices[static_cast<std::size_t>(i)].Get()) ||
          Playing(p->m_javelinVoices[static_cast<std::size_t>(i)].Get()))
        return;
  }
  const auto& voices = bomb ? m_bombVoices : m_javelinVoices;
  PlaySlot(voices[static_cast<std::size_t>(std::clamp(line, 0, 4))].Get());
}

// The frame depends on m_direction, so the facing must be set first. With first frame 40, 6 frames
// per facing and direction 3 it starts at 58. Early starts at 57, for states whose handler raises
// the frame before it is drawn.
void CJavelinPlayer::StartAnimation(int action, bool early) {
  const int a = m_actionAnim[static_cast<std::size_t>(std::clamp(action, 0, kArenaAnimations - 1))];
  m_animLength = m_frameCounts[static_cast<std::size_t>(a)];
  m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_direction * m_animLength - (early ? 1 : 0);
  m_animCounter = 0;
}

// Changes only the picture; m_animCounter keeps its value, so callers that need it reset do that
// themselves.
void CJavelinPlayer::ShowWalkFirstFrame() {
  const int a = m_actionAnim[kActionWalk];
  m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_direction * m_frameCounts[static_cast<std::size_t>(a)];
}

int CJavelinPlayer::HumanRequest() const {
  static_assert(kNoDirection == kArenaNoDirection);
  return HeldArenaDirection(gInputs[m_owner]);
}

// Goes from weapon to pill to fist and back to weapon; with no weapons left, the fist leads
// straight to the pill.
void CJavelinPlayer::HandModeStep() {
  if (m_handMode == kHandWeapon) {
    m_handMode = kHandPill;
    m_pillSelected = 1;
  } else if (m_pillSelected) {
    m_handMode = kHandFist;
    m_pillSelected = 0;
  } else if (Record().weapons > 0) {
    m_handMode = kHandWeapon;
  } else {
    m_handMode = kHandPill;
    m_pillSelected = 1;
  }
}

int CJavelinPlayer::TurnTwo(int direction) const {
  // Both choices of the draw turn two steps clockwise.
  const int add = RandomFloat() < 0.5 ? 2 : 10;
  // Adding 2 or 10 is the same modulo 8: direction 7 becomes 1 either way.
  return TurnDirection(direction, add);
}

// The pill timer runs down before the hit test, so a competitor who has been hit still uses up its
// pill. After that test a hit competitor neither acts nor picks anything up.
void CJavelinPlayer::Interact(JavelinObjectTable& objects) {
  if (m_pillTimer != 0)
    --m_pillTimer;
  else
    m_speedFactor = 1;
  if (m_state == kPlayerHit) return;
  const InputRecord& in = gInputs[m_owner];
  if (in.Presses(kInputAction2) != 0) HandModeStep();
  if (in.Held(kInputAction1) && m_waitForShip == 0) {
    // Rises on each call with the key held, also while the punch is already running. Attack starts
    // a second punch only if it finds exactly 2 at the end of the first.
    if (m_handMode != kHandWeapon && !m_pillSelected) ++m_combo;
    // A running attack or an empty weapon hand ends the call here, before PickUp.
    if (m_state == kPlayerAttacking || (m_handMode == kHandWeapon && Record().weapons <= 0)) return;
    // The hand mode doubles as the action number. Early, because Attack raises the frame in the
    // coming Update.
    StartAnimation(m_handMode, true);
    m_state = kPlayerAttacking;
    if (IsVido() && m_handMode == kHandWeapon) {
      // VIDO's ship is launched as the attack begins, so that it can sink while the animation
      // waits for it; the others throw at the end, in Attack.
      const int slot = FirstFreeSlot(objects, kJavelinFirstWeaponSlot);
      if (slot < 0 || Record().weapons <= 0) return;
      auto* ship = new CJavelinWeapon(m_screen, objects, slot, m_owner, m_x, m_y, m_direction);
      ship->m_hotX = 60;
      ship->m_hotY = 50;
      objects[static_cast<std::size_t>(slot)] = ship;
      m_waitForShip = 0;
      AddToRecord(Record().weapons, kSupplyRange, -1);
      if (Record().weapons <= 0) {
        m_handMode = kHandFist;
        m_pillSelected = 0;
      }
      return;
    }
    // The factor test keeps a second pill from being spent while one still works. Without pills
    // the animation plays with no effect.
    if (m_pillSelected && Record().pills > 0 && m_speedFactor == 1) {
      AddToRecord(Record().pills, kSupplyRange, -1);
      m_pillTimer = kPillFrames;
      m_speedFactor = 2;
      if (m_screen) m_screen->PlaySound(kJavelinSoundPill);
    }
  }
  // Also reached after a punch or pill has just begun; an item in reach then replaces the attack
  // with picking up.
  PickUp(objects);
}

void CJavelinPlayer::Update(JavelinObjectTable& objects) {
  const bool human = IsHuman();
  const int r = human ? HumanRequest() : ComputerSteer(objects);
  if (!human) {
    // Move sets m_bumped to 4 at the edge, so adding it turns a computer player right round: 3
    // becomes 7.
    m_direction = (m_direction + m_bumped) % 8;
    if (m_bumped && m_state == kPlayerWalking) {
      // Frames are grouped by facing, so the turn needs the walk restarted.
      StartAnimation(kActionWalk, false);
      m_bumped = 0;
    }
  }
  switch (m_state) {
    case kPlayerStanding: Stand(r, objects); break;
    case kPlayerWalking: Walk(r, objects); break;
    case kPlayerAttacking: Attack(objects); break;
    case kPlayerHit: Hit(); break;
    case kPlayerPickingUp: PickingUp(); break;
    default: break;
  }
  m_visible = 1;
  // Stored after the handlers, because Walk compares the new request with the previous one.
  m_lastRequest = r;
  Project();
}

void CJavelinPlayer::Stand(int r, JavelinObjectTable& objects) {
  // Standing gives one energy point every 31 updates. Hit uses the same counter with a limit of
  // 16.
  if (++m_regenCounter > 30) {
    m_regenCounter = 0;
    AddToRecord(Record().energy, kEnergyRange, 1);
  }
  if (r >= 0 && r < 8) {
    m_direction = r;
    StartAnimation(kActionWalk, false);
    // Set before WalkingStep, which puts the state back to standing when the way is blocked.
    m_state = kPlayerWalking;
    WalkingStep(r, true, objects);
    ShowWalkFirstFrame();
  } else {
    Idle();
  }
}

void CJavelinPlayer::Walk(int r, JavelinObjectTable& objects) {
  // A person who releases or changes the key stops for this update, and Stand takes up the new
  // direction on the next one. A computer player ignores r here and finishes its cycle in the
  // direction it faces.
  if (IsHuman() && r != m_lastRequest) {
    m_state = kPlayerStanding;
    ShowWalkFirstFrame();
    return;
  }
  ++m_animCounter;
  if (WalkingStep(m_direction, false, objects)) ++m_frame;
  // At or past the cycle's end: a walk of fewer than two frames ends too.
  if (m_animCounter >= m_animLength - 1) m_state = kPlayerStanding;
}

void CJavelinPlayer::Hit() {
  if (++m_regenCounter > 15) {
    m_regenCounter = 0;
    AddToRecord(Record().energy, kEnergyRange, 1);
  }
  if (++m_animCounter <= m_animLength) {
    ++m_frame;
    return;
  }
  m_daze = 0;
  // A knocked out competitor stays down until energy reaches 10. From 0, at one point per 16
  // updates, that takes about 160 updates.
  if (m_hitPhase == kHitLying) {
    if (Record().energy >= 10) {
      m_hitPhase = kHitGettingUp;
      StartAnimation(kActionGetUp, false);
      // The first frame of getting up is already showing, so it counts as one. The state stays
      // kPlayerHit until this animation ends as well.
      m_animCounter = 1;
    }
    return;
  }
  m_state = kPlayerStanding;
  m_hitPhase = kHitNone;
}

// PickUp started the animation one frame early, so a length of 6 shows six frames and the seventh
// call returns to standing.
void CJavelinPlayer::PickingUp() {
  if (++m_animCounter <= m_animLength) {
    ++m_frame;
    return;
  }
  m_state = kPlayerStanding;
  m_pickedKind = 0;
  ShowWalkFirstFrame();
}

void CJavelinPlayer::Idle() {
  if (m_animCounter == 0) {
    StartAnimation(kActionIdle, false);
    m_animCounter = 1;
    m_idleStep = 1;
    return;
  }
  // Idles at half speed by skipping odd screen frames.
  if (IsVido() && m_screen && m_screen->FrameCounter() % 2 != 0) return;
  // The counter runs up and then back down, changing the picture on even values. With 5 frames it
  // turns at 10, where stepping back one frame keeps the picture inside the animation; at 0 the
  // next call starts afresh.
  m_animCounter += m_idleStep;
  if (m_animCounter == 0) return;
  if (m_animCounter % 2 == 0) m_frame += m_idleStep;
  if (m_animCounter / 2 == m_animLength) {
    m_idleStep = -1;
    --m_frame;
  }
}

// Takes the step first and then tests the new position, putting the old one back if the way is
// blocked. Returns whether the competitor moved; on false the state is already standing.
bool CJavelinPlayer::WalkingStep(int d, bool fromStanding, JavelinObjectTable& objects) {
  const int px = m_x, py = m_y;
  Move(d, m_step);
  const int b = FindBlockingPlayer(d, objects);
  if (b < 0) return true;
  const CJavelinPlayer* blocker = JavelinPlayer(objects, b);
  const bool lying = blocker->LiesKnockedOut();
  if (IsHuman() && lying && d % 2 == 0) {
    // The two axis directions beside each diagonal, tried in order, let a person slide round a
    // body on the ground: 2 tries 1, then 3. Odd rows are placeholders, since only even directions
    // get here.
    static constexpr int kSides[8][2] = {{7, 1}, {0, 0}, {1, 3}, {0, 0}, {3, 5}, {0, 0}, {7, 5}, {0, 0}};
    for (const int side : kSides[d]) {
      m_x = px;
      m_y = py;
      Move(side, m_step);
      if (FindBlockingPlayer(side, objects) < 0) {
        m_direction = side;
        if (fromStanding) {
          m_animCounter = 0;
          ShowWalkFirstFrame();
        } else {
          StartAnimation(kActionWalk, false);
        }
        return true;
      }
    }
    // Neither side was free, so the diagonal step is taken again for the distance test below.
    m_x = px;
    m_y = py;
    Move(d, m_step);
  }
  const int bx = blocker->m_x + (lying ? 5 : 0), by = blocker->m_y + (lying ? 10 : 0);
  // A step that increases the distance is allowed even though the boxes overlap; otherwise two
  // competitors standing too close could not part. The target point is shifted for a body on the
  // ground.
  if (SquaredDistance(m_x, m_y, bx, by) > SquaredDistance(px, py, bx, by)) return true;
  m_x = px;
  m_y = py;
  if (IsHuman() || !fromStanding) {
    m_state = kPlayerStanding;
    m_animCounter = 0;
    ShowWalkFirstFrame();
    return false;
  }
  // A computer player setting off turns its facing by two, but this step still goes in d. The new
  // facing takes effect in the following Walk steps.
  m_direction = TurnTwo(m_direction);
  Move(d, m_step);
  return true;
}

void CJavelinPlayer::Attack(JavelinObjectTable& objects) {
  // VIDO's animation holds at count 3 while its own ship is still sinking. The whole table from
  // slot 4 is searched because a weapon may sit in any of those slots.
  if (IsVido() && m_animCounter == 3) {
    bool sinking = false;
    for (int i = kJavelinFirstWeaponSlot; i < kJavelinObjectCount && !sinking; ++i) {
      const auto* w = dynamic_cast<const CJavelinWeapon*>(objects[static_cast<std::size_t>(i)]);
      sinking = w && w->m_owner == m_owner && w->m_state == kWeaponSinking;
    }
    if (sinking) {
      // Also keeps Interact from starting another attack; a ship that hits someone or leaves the
      // arena clears it.
      m_waitForShip = 1;
      return;
    }
    m_waitForShip = 0;
  }
  if (++m_animCounter <= m_animLength) {
    ++m_frame;
    return;
  }
  if (m_handMode == kHandWeapon) {
    PlaySlot(m_soundThrow.Get());
    if (!IsVido()) {
      const int slot = FirstFreeSlot(objects, kJavelinFirstWeaponSlot);
      // The state stays attacking with its counter past the end, so the throw is tried again on
      // the next update.
      if (slot < 0) return;
      if (Record().weapons > 0) {
        auto* weapon = new CJavelinWeapon(m_screen, objects, slot, m_owner, m_x, m_y, m_direction);
        weapon->m_hotX = 20;
        weapon->m_hotY = 20;
        objects[static_cast<std::size_t>(slot)] = weapon;
        AddToRecord(Record().weapons, kSupplyRange, -1);
        m_waitForShip = 0;
      }
    }
  } else if (!m_pillSelected) {
    // A punch lands only now, when its animation has run out, so a victim who has left the reach
    // by then is missed.
    const int b = FindPlayerInReach(objects);
    if (CJavelinPlayer* victim = JavelinPlayer(objects, b)) {
      // Pushed 20 units, times the victim's speed factor, at a right angle to the blow.
      victim->Move(TurnTwo(m_direction), 20);
      victim->TakeHit(m_owner, Record().strength, objects);
    }
  }
  if (m_combo == 2) {
    PlaySlot(m_soundPunch.Get());
    // Moving on from 2 keeps the second punch from leading to a third; the state stays attacking
    // for its animation.
    m_combo = 3;
    StartAnimation(kActionSecondPunch, false);
  } else {
    if (m_handMode != kHandWeapon && !m_pillSelected) PlaySlot(m_soundPunch.Get());
    m_state = kPlayerStanding;
    m_animCounter = 0;
    m_combo = 0;
    ShowWalkFirstFrame();
  }
  // Done last, because the branches above still need to know that this was a throw. VIDO's hand is
  // changed in Interact, where its ship is launched.
  if (m_handMode == kHandWeapon && !IsVido() && Record().weapons <= 0) {
    m_handMode = kHandFist;
    m_pillSelected = 0;
  }
}

// A competitor already on the ground loses energy but does not start a new animation. For a punch
// or weapon the phase is chosen from the energy before this loss, so a blow that brings it to 0
// still shows a normal hit and the next one knocks out. The phase doubles as the action number.
void CJavelinPlayer::TakeHit(int attacker, int power, JavelinObjectTable&) {
  std::int32_t& energy = Record().energy;
  if (m_hitPhase != kHitLying) {
    // Gives 1..11, so that Draw can use both this number and 12 minus it as frames. A draw of 0.42
    // gives 4.7, cut to 4, plus 1 makes 5.
    m_daze = std::min(static_cast<int>(RandomFloat() * 10 + 0.5) + 1, 11);
    int phase;
    if (energy > 1) {
      PlaySlot(m_soundHit.Get());
      phase = energy > m_maxEnergy / 2 ? kHitMuchEnergy : kHitLittleEnergy;
    } else {
      PlaySlot(m_soundKnockout.Get());
      if (m_screen) m_screen->PlaySound(kJavelinSoundKnockout);
      phase = kHitLying;
    }
    m_hitPhase = phase;
    StartAnimation(phase, true);
    m_state = kPlayerHit;
    m_effectFrame = 1;
  }
  // -1 stands for a blast, whose constructor has already taken the energy.
  if (attacker == -1) {
    m_bombHit = 1;
  } else {
    m_bombHit = 0;
    energy = EnergyAfterHit(energy, power, m_speedFactor, Record().endurance);
  }
  if (energy < 0) energy = 0;
}

int CJavelinPlayer::FindPlayerInReach(const JavelinObjectTable& objects) const {
  Box reach = Around(m_x, m_y, kReachRadius, kReachRadius + 1);
  // Facing 3 at x 100 with a step of 5, the reach covers x 94..136. The plain step is used, so a
  // pill does not lengthen it.
  Widen(reach, m_direction, 6 * m_step, 5 * m_step);
  for (int k = 0; k < 4; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(objects, k);
    if (!p || p == this) continue;
    const int r = p->LiesKnockedOut() ? kLyingReachRadius : kReachRadius;
    // The lowest slot in reach is returned, not the nearest competitor.
    if (reach.Overlaps(Around(p->m_x, p->m_y, r, r + 1))) return k;
  }
  return -1;
}

// WalkingStep calls this after moving, so the box looks ahead from the new position by three steps
// on an axis or two on a diagonal.
int CJavelinPlayer::FindBlockingPlayer(int direction, const JavelinObjectTable& objects) const {
  Box own = Around(m_x, m_y, kBodyHalf, kBodyHalf + 1);
  Widen(own, direction, 3 * m_step, 2 * m_step);
  for (int k = 0; k < 4; ++k) {
    const CJavelinPlayer* p = JavelinPlayer(objects, k);
    if (!p || p == this) continue;
    Box mine = own;
    // A body on the ground takes more room, and unevenly so: 12 units on the low y side but only 2
    // on the high one.
    if (p->LiesKnockedOut()) mine = {own.x0 - 7, own.x1 + 7, own.y0 - 12, own.y1 + 2};
    if (mine.Overlaps(Around(p->m_x, p->m_y, kSmallHalf, kSmallHalf))) return k;
  }
  return -1;
}

int CJavelinPlayer::PickUp(JavelinObjectTable& objects) {
  m_pickedUp = 0;
  if (m_hitPhase != kHitNone) return 0;
  const int n = NearestFallingObject(objects, m_x, m_y);
  if (n < 0) return 0;
  CJavelinObject* item = objects[static_cast<std::size_t>(n)];
  // Only the nearest item is considered, even if another in reach is lower. Falling from 400 by 7,
  // an item can first be taken at height 22.
  if (!Within(*item, *this, 20) || item->m_height >= 25) return 0;
  const int kind = item->m_owner;
  m_pickedUp = 1;
  // Stored one higher than the kind, so that 0 can mean nothing picked up.
  m_pickedKind = kind + 1;
  if (kind == kItemJavelin) {
    if (m_screen) m_screen->PlaySound(kJavelinSoundCatch);
    PlayVoice(false, m_screen ? m_screen->FrameCounter() % 5 : 0, objects);
    ++m_points;
    StartAnimation(IsVido() && item->m_height < 7 ? kActionPickUp : kActionCatch, true);
  } else {
    StartAnimation(kActionPickUp, true);
  }
  m_state = kPlayerPickingUp;
  switch (kind) {
    case kItemJuice:
      if (m_screen) m_screen->PlaySound(kJavelinSoundJuice);
      AddToRecord(Record().energy, kEnergyRange, 10);
      break;
    case kItemWeapons:
      if (m_screen) m_screen->PlaySound(kJavelinSoundAmmo);
      AddToRecord(Record().weapons, kSupplyRange, 10);
      break;
    case kItemMoney:
      if (m_screen) m_screen->PlaySound(kJavelinSoundMoney);
      AddToRecord(Record().money, kMoneyRange, 1000);
      break;
    default: break;
  }
  // The position is read before the item is deleted, since a bomb needs it for its explosion.
  const int x = item->m_x, y = item->m_y;
  objects[static_cast<std::size_t>(n)] = nullptr;
  delete item;
  // Comes after the state change above, so that the hit from the blast replaces picking up. The
  // picker is at most 20 units off on each axis, a squared distance of 800, which costs at least
  // 23.
  if (kind == kItemBomb) objects[static_cast<std::size_t>(n)] = new CJavelinExplosion(m_screen, objects, n, kind, x, y);
  return kind + 1;
}

// Returns the direction to walk in, or kNoDirection to stand still, and may press the action key
// as well. Throwing at a rival comes first, then punching one in reach, then going for the nearest
// item or away from a bomb.
int CJavelinPlayer::ComputerSteer(JavelinObjectTable& objects) {
  const CJavelinObject* first = nullptr;
  for (int i = kJavelinFirstWeaponSlot; i < kJavelinObjectCount && !first; ++i) {
    const CJavelinObject* o = objects[static_cast<std::size_t>(i)];
    if (o && o->m_category == kCategoryFalling) first = o;
  }
  if (!first) {
    m_target = 0;
    m_pickedKind = 0;
    return kNoDirection;
  }
  std::uint8_t& fire = gInputs[m_owner][kInputAction1];
  // Released on every pass that finds something falling, so a press decided below lasts until the
  // next such call.
  fire = 0;
  if (m_target == 0) {
    for (int j = 0; j < 4; ++j) {
      const CJavelinPlayer* other = JavelinPlayer(objects, j);
      if (!other || j == m_owner) continue;
      // Picks a rival who is near the first item while this player is far from that rival. The
      // random draw stands last, so it is made only when both distance tests pass; another order
      // would change how many numbers are drawn.
      if (Within(*first, *other, 40) && !Within(*this, *other, 70) && RandomFloat() < 0.5) {
        // A target that is set blocks further throws of this kind until a call finds no falling
        // object in the table.
        m_target = j + 1;
        fire = kInputHeldBit;
        m_handMode = kHandWeapon;
        return kNoDirection;
      }
    }
  }
  bool turn = false;
  if (const CJavelinPlayer* b = JavelinPlayer(objects, FindPlayerInReach(objects))) {
    // A rival with little energy left, or a lost draw, leads to walking round instead of punching.
    if (b->Record().energy > m_maxEnergy / 4 && RandomFloat() < 0.5) {
      fire = kInputHeldBit;
      m_handMode = RandomFloat() > 0.5 ? kHandSecondPunch : kHandFist;
      return kNoDirection;
    }
    turn = true;
  }
  const int n = NearestFallingObject(objects, m_x, m_y);
  if (n < 0) return kNoDirection;
  const CJavelinObject& nearest = *objects[static_cast<std::size_t>(n)];
  const bool bomb = nearest.m_owner == kItemBomb;
  // Waits under the first item in slot order for it to come down, although the walk below heads
  // for the nearest one.
  if (!bomb && Within(*first, *this, 20)) return kNoDirection;
  const int d = DirectionTowards(nearest.m_x - m_x, nearest.m_y - m_y);
  // A bomb within 40 units starts the flight. It then goes on away from whatever is nearest, until
  // Move finds that the last step met the edge, or a new weapon or an explosion clears it.
  if ((bomb && SquaredDistance(nearest.m_x, nearest.m_y, m_x, m_y) < 1600) || m_fleeing) {
    m_fleeing = 1;
    return TurnDirection(d, 4);
  }
  if (turn) return TurnTwo(d);
  return d;
}

void CJavelinPlayer::Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY) {
  CJavelinObject::Draw(surface, scrollX, scrollY, originX, originY);
  // TakeHit sets the effect frame to 1 and Draw itself advances it, so the effect depends on how
  // often the object is drawn.
  if (m_effectFrame > 3 || m_state != kPlayerHit) return;
  const int energy = Record().energy;
  // The competitor at this machine, when nearly out of energy, sees the stars at a fixed place on
  // the surface instead of beside the body.
  if (m_owner == NetOwnSlot(0) && gPlayMode != kPlayTwoLocal && energy <= 10 && !m_bombHit) {
    if (m_hitStars) m_hitStars->Draw(m_effectFrame, surface, 110, 30);
    ++m_effectFrame;
    return;
  }
  if (m_animCounter <= 0 || m_bombHit) return;
  const int x = m_screenX - m_hotX - scrollX + originX, y = m_screenY - m_hotY - scrollY + originY;
  if (m_daze > 0 && m_dazeStars) {
    // The stars drift right and down as the hit goes on. At half energy or less a second one
    // drifts upwards, with the frame mirrored through 12.
    m_dazeStars->Draw(m_daze, surface, x + 4 * m_animCounter, y + 5 * m_animCounter);
    if (energy <= m_maxEnergy / 2)
      m_dazeStars->Draw(12 - m_daze, surface, x + 4 * m_animCounter, y - 5 * m_animCounter);
  }
  // Advancing on odd counts only, with one Draw per update the stars show for counts 1 to 5.
  if (m_animCounter % 2 == 1) ++m_effectFrame;
}

void CJavelinPlayer::HashState(CStateHash& hash) const {
  hash.AddU8(0);
  CJavelinObject::HashState(hash);
  // The effect frame is left out, since drawing changes it.
  for (const int v : {m_combo, m_target, m_handMode, m_waitForShip, m_hitPhase, m_bombHit, m_maxEnergy, m_regenCounter,
                      m_lastRequest, m_idleStep, m_points, m_daze})
    hash.AddInt(v);
  for (const auto* table : {&m_firstFrames, &m_frameCounts, &m_actionAnim})
    for (const int v : *table) hash.AddInt(v);
}
