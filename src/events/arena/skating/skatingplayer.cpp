/*
 * Runs one skater, human or computer. Interact reads the seat's input, cycles the selected action
 * and starts an attack, throw, pill or trick. Update turns the heading into momentum, kept
 * separately for eight directions, and then advances the current state by one step; gliding is the
 * state the others return to. Skaters find each other through the shared object list and change
 * each other directly, as a body check or a hit does. Energy, weapons and pills live in gPlayers,
 * so a change there is seen at once by everything that reads the record.
 */
#include "events/arena/skating/skatingplayer.h"

#include <algorithm>
#include <cstdint>

#include "base/random.h"
#include "base/rect.h"
#include "base/str.h"
#include "display/spriteset.h"
#include "events/arena/arenainput.h"
#include "events/arena/characterdata.h"
#include "events/arena/skating/skatingscreen.h"
#include "events/arena/skating/skatingweapon.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/netlink.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

// The least energy needed to begin a trick, not its price: StepTrick takes 1 for each step.
constexpr int kTrickEnergy = 20;
constexpr int kFallEnergy = 20;
// Must stay within 255, as the timer that receives it is a single byte.
constexpr int kPillFrames = 200;
// A skater lying flat waits in StepDown until its energy has recovered to this.
constexpr int kStandUpEnergy = 10;

struct SeatStart {
  int x, y, facing;
};
// The four starts are the centres of the corner arcs (525 - 80 = 445, 345 - 80 = 265), and each
// facing points into the rink.
constexpr SeatStart kStarts[kSkaterCount] = {{80, 80, 2}, {445, 80, 0}, {80, 265, 4}, {445, 265, 6}};

// The constructor replaces the last 0 of special by 1, 2 and so on, so the path must contain a 0
// and no other may follow the digit.
struct CharacterFiles {
  const char* prefix;   // of the five sounds
  const char* special;  // the special sound with its digit 0 still in it
};
constexpr CharacterFiles kFiles[kCharacterCount] = {
    {"go", "extra\\skate\\goospec0.wav"}, {"mo", "extra\\skate\\larspec0.wav"}, {"st", "extra\\skate\\bufspec0.wav"},
    {"am", "extra\\skate\\amaspec0.wav"}, {"ka", "extra\\skate\\jacspec0.wav"}, {"al", "extra\\skate\\frespec0.wav"},
};

// RUVUVERU's hop of trick 10: offsets from where it started, by facing and
// step 1..10.
constexpr int kHop[8][10][2] = {
    {{0, 0}, {16, -10}, {18, -8}, {30, 1}, {17, 13}, {-6, 12}, {-10, 8}, {-7, 5}, {-4, 3}, {-2, 3}},
    {{0, 0}, {18, 4}, {18, 7}, {20, 22}, {2, 21}, {-12, 4}, {-12, 1}, {-8, 1}, {-5, 1}, {-4, 1}},
    {{0, 0}, {10, 16}, {8, 18}, {-1, 30}, {-13, 16}, {-12, -6}, {-8, -10}, {-5, -7}, {-3, -4}, {-2, -2}},
    {{0, 0}, {-4, 18}, {-7, 18}, {-23, 21}, {-21, 3}, {-3, 13}, {1, -12}, {1, -9}, {1, -5}, {-1, 3}},
    {{0, 0}, {-16, 10}, {-18, 8}, {-29, -1}, {-16, -12}, {6, -12}, {9, -7}, {7, -5}, {4, -3}, {2, -2}},
    {{0, 0}, {-18, -4}, {-18, -7}, {-20, -21}, {-2, -20}, {12, -4}, {12, 1}, {8, 1}, {5, 1}, {3, -1}},
    {{0, 0}, {-10, -16}, {-8, -18}, {1, -30}, {13, -16}, {12, 6}, {8, 10}, {5, 7}, {3, 4}, {3, 2}},
    {{0, 0}, {4, -19}, {7, -18}, {22, -20}, {21, -3}, {4, 12}, {-1, 13}, {-1, 8}, {-1, 5}, {1, 4}},
};
// RUVUVERU's spin pictures: frames 593..600 of his set are the eight facings.
constexpr int kSpinFrame = 592;
constexpr int kSpinLastFrame = 600;
constexpr int kHopLandingFrame = 547;

int Squared(int dx, int dy) { return dx * dx + dy * dy; }

int Character(int seat) { return gPlayers[std::clamp(seat, 0, kPlayerCount - 1)].character; }

void PlaySlot(int slot) {
  if (gSoundSystem && slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

}  // namespace

// The cast relies on entries 0..3 holding nothing but skaters. Any other number gives null, so the
// -1 of FindCollision or FindInReach can be passed straight in.
CSkater* SkaterOfSeat(const SkatingObjectList& list, int seat) {
  return seat >= 0 && seat < kSkaterCount ? static_cast<CSkater*>(list[static_cast<std::size_t>(seat)]) : nullptr;
}

// Returns -1 when all 146 weapon entries are taken.
int FreeWeaponEntry(const SkatingObjectList& list) {
  for (int i = kFirstWeaponEntry; i < kSkatingObjectCount; ++i)
    if (!list[static_cast<std::size_t>(i)]) return i;
  return -1;
}

CSkater::CSkater(CSkatingScreen* screen, int seat, CSpriteSet* sprites, CSpriteSet* weaponSprites) {
  m_screen = screen;
  m_seat = std::clamp(seat, 0, kSkaterCount - 1);
  m_speedMultiplier = 1;
  m_selectedAction = kSelectAttack;
  m_knockState = kKnockNone;
  m_swayDirection = 1;
  m_lastHeading = kSkatingNoDirection;
  m_frame = 1;
  m_sprites = sprites;
  m_weaponSprites = weaponSprites;
  if (screen) {
    m_smallStars = screen->SmallStars();
    m_stunStarSet = screen->StunStars();
  }
  const SeatStart& start = kStarts[m_seat];
  m_x = start.x;
  m_y = start.y;
  m_facing = start.facing;
  // Drawn for human seats too, so the random numbers used here do not depend on who plays the
  // seat.
  m_targetX = RandomInt(425) + 50;
  m_targetY = RandomInt(245) + 50;

  const int character = Character(m_seat);
  if (IsCharacter(character)) {
    const CharacterFiles& f = kFiles[character];
    const CStr sounds = gDataPath + "sounds\\" + f.prefix;
    m_soundReaction1 = CSoundSlot::Load(sounds + "_rea1.wav");
    m_soundReaction2 = CSoundSlot::Load(sounds + "_rea2.wav");
    m_soundThrow = CSoundSlot::Load(sounds + "_thrw.wav");
    m_soundAttack = CSoundSlot::Load(sounds + "_att1.wav");
    m_soundWeapon = CSoundSlot::Load(sounds + "_weap.wav");
    std::string special = f.special;
    const std::size_t digit = special.rfind('0');
    for (int i = 0; i < kSpecialSounds; ++i) {
      special[digit] = static_cast<char>('1' + i);
      m_specialSounds[static_cast<std::size_t>(i)] = CSoundSlot::Load(gDataPath + special.c_str());
    }
    LoadSkd((gDataPath + SkatingDataFile(character)).Text());
  } else {
    m_speed = ArenaStepOfSpeed(gPlayers[m_seat].speed);
  }
}

void CSkater::LoadSkd(const char* path) {
  TakeCharacterData(*this, ReadCharacterData(path, gPlayers[m_seat].speed), m_speed);
}

int& CSkater::Energy() const { return gPlayers[m_seat].energy; }

bool CSkater::IsHuman() const { return gPlayers[m_seat].human != 0; }

void CSkater::PlayOwn(int slot) const { PlaySlot(slot); }

// Clamps both the action number and the table's answer, so that the result can index the frame
// tables.
int CSkater::Anim(int k) const {
  const int a = m_actionAnim[static_cast<std::size_t>(std::clamp(k, 0, kSkaterActions - 1))];
  return std::clamp(a, 0, kSkaterActions - 1);
}

// The pictures of the eight facings follow one another, m_frameCount for each: with 10 frames,
// facing 2 begins 20 after the first. minusOne is for callers whose state step advances the frame
// before it is first shown. Neither m_state nor m_step is touched, so the caller sets those.
void CSkater::StartAction(int k, bool minusOne) {
  const int a = Anim(k);
  m_frameCount = m_frameCounts[static_cast<std::size_t>(a)];
  m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_frameCount * m_facing - (minusOne ? 1 : 0);
}

int CSkater::GreatestMomentum() const {
  int best = 0;
  for (const int m : m_momentum) best = std::max(best, m);
  return best;
}

// Both arguments are ignored; the skater drifts by its own momentum. With 5 in direction 1 and 3
// in direction 3 it moves 5 in y and 3 in x at multiplier 1, each part being held on the rink
// separately.
void CSkater::Move(int, int) {
  for (int d = 0; d < 8; ++d)
    if (m_momentum[static_cast<std::size_t>(d)] > 0) CSkatingObject::Move(d, m_momentum[static_cast<std::size_t>(d)]);
}

// --- Input -------------------------------------------------------------------

void CSkater::Interact(SkatingObjectList& list) {
  // Runs before the test for lying down, so a pill wears off on the ice as well. The multiplier
  // falls back on the call after the timer has reached 0.
  if (m_pillTimer != 0)
    --m_pillTimer;
  else
    m_speedMultiplier = 1;
  if (m_state == kSkaterDown) return;

  const InputRecord& in = gInputs[m_seat];
  // Each press moves the selection on in a ring: attack, trick, weapon, pill, attack.
  // m_pillSelected marks the last stop before attack.
  if (in.Presses(kInputAction2) != 0) {
    if (m_selectedAction == kSelectWeapon) {
      m_selectedAction = kSelectPill;
      m_pillSelected = 1;
    } else if (m_pillSelected) {
      m_selectedAction = kSelectAttack;
      m_pillSelected = 0;
    } else if (m_selectedAction == kSelectAttack) {
      m_selectedAction = kSelectTrick;
    } else {
      m_selectedAction = kSelectWeapon;
    }
  }
  if (!in.Held(kInputAction1) || m_spaceshipDescending) return;
  if (m_selectedAction == kSelectTrick) {
    StartTrick(list);
    return;
  }
  const bool weapon = m_selectedAction == kSelectWeapon, pill = m_selectedAction == kSelectPill;
  // Counted before the test for a running action, so calls with the button held during an attack
  // still raise it. StepAction reads the count when the attack ends, and a count of exactly 2
  // brings the follow-up.
  if (!weapon && !pill) ++m_attackPresses;
  if (m_state == kSkaterAction) return;
  PlayerRecord& record = gPlayers[m_seat];
  if (weapon && record.weapons <= 0) return;

  m_state = kSkaterAction;
  m_step = 0;
  // The selection doubles as the action number. The frame starts one early because StepAction
  // advances it first.
  StartAction(m_selectedAction, true);
  if (weapon && Character(m_seat) == kVido) {
    // VIDO's spaceship goes up at once and sinks onto the ice.
    if (FreeWeaponEntry(list) < 0) return;
    // Thrown at the start of the action, which is why StepAction leaves VIDO out of its own throw
    // at the end.
    ThrowWeapon(list, 60, 50);
    m_holdCounter = 0;
    m_spaceshipDescending = 0;
  }
  // The action plays even with no pill left. A pill is used up only at multiplier 1, so a second
  // one cannot extend the first.
  if (pill && record.pills > 0 && m_speedMultiplier == 1) {
    --record.pills;
    m_pillTimer = kPillFrames;
    m_speedMultiplier = 2;
    if (m_screen) m_screen->PlaySound(SkatingSound::PowerPill);
  }
}

// Does nothing when the table is full or no weapon is left, so the count drops only for a weapon
// that really enters the list. The weapon is told its entry because it has to empty it when it
// ends.
void CSkater::ThrowWeapon(SkatingObjectList& list, int hotX, int hotY) {
  const int entry = FreeWeaponEntry(list);
  PlayerRecord& record = gPlayers[m_seat];
  if (entry < 0 || record.weapons <= 0) return;
  auto* weapon = new CSkatingWeapon(m_screen, list, entry, m_seat, m_x, m_y, m_facing);
  list[static_cast<std::size_t>(entry)] = weapon;
  --record.weapons;
  weapon->m_hotX = hotX;
  weapon->m_hotY = hotY;
}

// --- Update ------------------------------------------------------------------

int CSkater::Heading(SkatingObjectList& list) {
  if (IsHuman()) {
    // The held direction is returned unchanged, so both constants for no direction must be equal.
    static_assert(kSkatingNoDirection == kArenaNoDirection);
    return HeldArenaDirection(gInputs[m_seat]);
  }
  if (m_state == kSkaterTrick) return kSkatingNoDirection;
  const int heading = ComputerSteer(list);
  // Nowhere to steer: a new target is chosen for the next call, while this call still returns no
  // direction.
  if (heading == kSkatingNoDirection) {
    m_targetX = RandomInt(425) + 50;
    m_targetY = RandomInt(245) + 50;
  }
  return heading;
}

// Every direction except the heading wears down, losing 1 on its idle calls 5, 11, 17 and so on.
// The heading gains 1 on every fourth call with a direction, up to m_speed: from rest, 1 on the
// fourth and 2 on the eighth. m_pushCounter is shared by all directions, so a turn does not
// restart the count.
void CSkater::UpdateMomentum(int heading) {
  for (int d = 0; d < 8; ++d) {
    if (d == heading) continue;
    int& idle = m_idle[static_cast<std::size_t>(d)];
    int& momentum = m_momentum[static_cast<std::size_t>(d)];
    ++idle;
    if (idle % 6 == 5 && momentum > 0) --momentum;
  }
  if (heading < 0 || heading >= 8) return;
  m_idle[static_cast<std::size_t>(heading)] = 0;
  if (++m_pushCounter > 3) {
    m_pushCounter = 0;
    int& momentum = m_momentum[static_cast<std::size_t>(heading)];
    momentum = std::min(momentum + 1, m_speed);
  }
}

// Phase 1 waits for a heading, then phases 1 to 4 show the crouch backwards, from frame offset 3
// down to 0. True tells Update to stop there, so the skater stays in place while its momentum
// already builds. Phase 5 restores the saved frame and lets the normal step run.
bool CSkater::StartOffCrouch(int heading) {
  if (!((m_startOffPhase == 1 && heading != kSkatingNoDirection) || (m_startOffPhase >= 2 && m_startOffPhase <= 5)))
    return false;
  if (m_startOffPhase == 1) m_savedFrame = m_frame;
  if (m_startOffPhase <= 4) {
    const int a = Anim(7);
    m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_frameCounts[static_cast<std::size_t>(a)] * m_facing + 4 -
              m_startOffPhase;
    m_lastHeading = heading;
    ++m_startOffPhase;
    // Update returns early during the crouch and does not reach its own Project call.
    Project();
    m_visible = 1;
    return true;
  }
  m_startOffPhase = 0;
  m_frame = m_savedFrame;
  return false;
}

// A shorter period recovers faster: gliding and lying use 11 calls, striding 31. The counter
// carries over from one state to the next.
void CSkater::EnergyTick(int period) {
  if (++m_energyTick >= period) {
    m_energyTick = 0;
    AddToRecord(Energy(), kEnergyRange, 1);
  }
}

void CSkater::Update(SkatingObjectList& list) {
  int heading = Heading(list);
  UpdateMomentum(heading);
  // The strongest momentum overrides the input: holding 3 with momentum 2 while 1 still has 5
  // gives heading 1. A tie goes to the lower direction, and with no momentum at all the input
  // stands.
  int greatest = 0;
  for (int d = 0; d < 8; ++d) {
    if (m_momentum[static_cast<std::size_t>(d)] > greatest) {
      greatest = m_momentum[static_cast<std::size_t>(d)];
      heading = d;
    }
  }
  if (StartOffCrouch(heading)) return;
  if (!IsHuman() && m_wallFlag != kWallNone) WallReaction(greatest);

  switch (m_state) {
    case kSkaterGliding: StepGliding(heading, list); break;
    case kSkaterStriding: StepStriding(list); break;
    case kSkaterAction:
      // False means the weapon found no free entry. The rest of the update is skipped, and the
      // throw is tried again on the next call while the weapon stays selected.
      if (!StepAction(list)) return;
      break;
    case kSkaterDown: StepDown(); break;
    case kSkaterTrick: StepTrick(list); break;
    default: break;
  }

  if (Energy() < 0) Energy() = 0;
  // Stored after the state step, because StepGliding compares the new heading with the previous
  // one.
  m_lastHeading = heading;
  m_visible = 1;
  Project();
}

// Compares squared distances to the partner before and after the move; an equal distance does not
// count as away. With the partner at 100, 100, going from 110, 100 to 113, 100 gives 169 against
// 100, so it is true.
bool CSkater::MovesAway(int oldX, int oldY, const CSkater& partner) const {
  int px = partner.m_x, py = partner.m_y;
  if (partner.IsFlat()) px += 5, py += 15;
  return Squared(m_x - px, m_y - py) > Squared(oldX - px, oldY - py);
}

// Only even, diagonal facings can sidestep: facing 2 tries 1, then 3, each from the old position,
// and keeps the first that hits nobody. If both fail, the straight move is made again from the old
// position. The base Move is called by name because the skater's own ignores direction and
// distance.
bool CSkater::Sidestep(int oldX, int oldY, int direction, SkatingObjectList& list) {
  static constexpr int kSides[8][2] = {{7, 1}, {-1, -1}, {1, 3}, {-1, -1}, {3, 5}, {-1, -1}, {7, 5}, {-1, -1}};
  if (m_facing >= 0 && m_facing < 8 && m_facing % 2 == 0) {
    for (const int side : kSides[m_facing]) {
      m_x = oldX;
      m_y = oldY;
      CSkatingObject::Move(side, m_speed);
      if (FindCollision(side, list) < 0) {
        m_facing = side;
        return true;
      }
    }
  }
  m_x = oldX;
  m_y = oldY;
  CSkatingObject::Move(direction, m_speed);
  return false;
}

void CSkater::StepGliding(int heading, SkatingObjectList& list) {
  EnergyTick(11);
  if (heading != kSkatingNoDirection) {
    m_facing = heading;
    const int oldX = m_x, oldY = m_y;
    Glide();
    // The memory holds a seat plus one, 0 meaning none. A remembered partner is taken without
    // testing for a collision again.
    int partner = m_collisionMemory != 0 ? m_collisionMemory - 1 : FindCollision(m_facing, list);
    bool stayed = false;
    if (CSkater* p = partner >= 0 && partner != m_seat ? SkaterOfSeat(list, partner) : nullptr) {
      m_momentum[static_cast<std::size_t>(m_facing)] = 0;
      if (!IsHuman()) {
        Escape(oldX, oldY, *p, list);
      } else if (p->IsFlat() && Sidestep(oldX, oldY, heading, list)) {
        m_collisionMemory = 0;
        m_frame = m_firstFrames[static_cast<std::size_t>(Anim(0))] + m_frameCount * m_facing;
        return;
      }
      // A move that increases the distance is allowed, so two touching skaters can part; the
      // momentum just cleared starts again at 1.
      if (MovesAway(oldX, oldY, *p)) {
        ++m_momentum[static_cast<std::size_t>(m_facing)];
      } else {
        m_x = oldX;
        m_y = oldY;
        if (IsHuman()) {
          // A step of 0 makes Idle begin anew, so holding the same heading against a partner lets
          // the pose run on.
          if (heading != m_lastHeading) m_step = 0;
        } else {
          // The computer turns by 90 degrees, two of the eight directions, and glides from the old
          // position.
          m_facing = (m_facing + 2) % 8;
          Glide();
        }
        stayed = true;
      }
    }
    if (!stayed) {
      m_state = kSkaterStriding;
      m_step = 0;
      StartAction(0, false);
      m_collisionMemory = 0;
      return;
    }
  }
  // Arms the crouch, which StartOffCrouch begins once there is a heading.
  if (Character(m_seat) == kRuvuveru) m_startOffPhase = 1;
  Idle();
}

void CSkater::Idle() {
  const bool vido = Character(m_seat) == kVido;
  if (m_step == 0) {
    m_step = 1;
    m_swayDirection = vido ? -1 : 1;
    StartAction(7, false);
    // VIDO sways from the last frame backwards; m_step still counts up first, because its sign is
    // turned as well.
    if (vido) m_frame += m_frameCount - 1;
    return;
  }
  if (vido && m_screen && m_screen->FrameCounter() % 2 != 0) return;
  m_step += vido ? -m_swayDirection : m_swayDirection;
  if (m_step == 0) return;
  // The frame changes on even steps only, so each picture lasts two steps.
  if (m_step % 2 == 0) m_frame += m_swayDirection;
  // With 5 frames, step 10 has moved one picture too far; turning round takes that back, and the
  // sway returns to step 0. RUVUVERU loops instead: with 8 frames, step 16 goes back to step 9 and
  // four pictures.
  if (m_step / 2 >= m_frameCount) {
    if (Character(m_seat) == kRuvuveru) {
      m_step = 9;
      m_frame -= 4;
    } else {
      m_swayDirection = -m_swayDirection;
      m_frame += m_swayDirection;
    }
  }
}

void CSkater::StepStriding(SkatingObjectList& list) {
  EnergyTick(31);
  ++m_step;
  const int oldX = m_x, oldY = m_y;
  Glide();
  const int partner = FindCollision(m_facing, list);
  if (CSkater* p = SkaterOfSeat(list, partner)) {
    // Needs the full m_speed in the facing direction, and a partner already down is not checked
    // again. The test must come before the momentum is cleared below.
    if (m_momentum[static_cast<std::size_t>(m_facing)] == m_speed && p->m_state != kSkaterDown) {
      // A body check at full speed.
      if (m_screen) m_screen->PlaySound(SkatingSound::CrowdBoo);
      AddToRecord(p->Energy(), kEnergyRange, -kFallEnergy);
      p->m_trick = 0;
      p->m_knockState = kKnockFlat;
      p->m_state = kSkaterDown;
      p->m_starCounter = 1;
      // Step 1 belongs to the first picture of the fall, which StartAction sets without going one
      // back.
      p->m_step = 1;
      p->StartAction(1, false);
    }
    m_momentum[static_cast<std::size_t>(m_facing)] = 0;
    if (p->IsFlat()) {
      if (!IsHuman()) {
        Escape(oldX, oldY, *p, list);
      } else if (Sidestep(oldX, oldY, m_facing, list)) {
        m_step = 0;
        m_collisionMemory = 0;
        m_frame = m_firstFrames[static_cast<std::size_t>(Anim(0))] + m_frameCount * m_facing;
        return;
      }
    }
    if (MovesAway(oldX, oldY, *p)) {
      m_collisionMemory = 0;
      ++m_momentum[static_cast<std::size_t>(m_facing)];
      ++m_frame;
    } else {
      m_x = oldX;
      m_y = oldY;
      m_state = kSkaterGliding;
      m_step = 0;
      m_frame = m_firstFrames[static_cast<std::size_t>(Anim(7))] + m_frameCount * m_facing;
      // Lets the next gliding step deal with this same partner.
      m_collisionMemory = partner + 1;
      return;
    }
  } else {
    ++m_frame;
  }
  // The stride began on its first picture at step 0, so with 8 frames it ends at step 7, on the
  // last one.
  if (m_step >= m_frameCount - 1) {
    m_state = kSkaterGliding;
    m_step = 0;
  }
}

bool CSkater::StepAction(SkatingObjectList& list) {
  if (Character(m_seat) == kVido) {
    if (m_step == 2) {
      // VIDO stays on step 2 for as long as one of his own weapons is sinking, and the flag makes
      // Interact ignore the action button meanwhile.
      bool sinking = false;
      for (int i = kFirstWeaponEntry; i < kSkatingObjectCount; ++i) {
        const CSkatingObject* o = list[static_cast<std::size_t>(i)];
        if (o && o->m_seat == m_seat && o->m_state == kWeaponSinking) sinking = true;
      }
      if (sinking) {
        m_spaceshipDescending = 1;
        return true;
      }
      m_spaceshipDescending = 0;
    }
    // Step and frame go back by one and are raised again below, so step 5 lasts two calls longer.
    if (m_step == 5 && ++m_holdCounter < 3) {
      --m_step;
      --m_frame;
    }
  }
  ++m_step;
  if (m_step > m_frameCount) {
    const bool weapon = m_selectedAction == kSelectWeapon, pill = m_selectedAction == kSelectPill;
    if (weapon) {
      PlayOwn(m_soundThrow.Get());
      if (Character(m_seat) != kVido) {
        if (FreeWeaponEntry(list) < 0) return false;
        ThrowWeapon(list, 20, 20);
        m_spaceshipDescending = 0;
      }
    } else if (!pill) {
      if (CSkater* victim = SkaterOfSeat(list, FindInReach(list))) {
        victim->Move((m_facing + 2) % 8, 20);
        victim->KnockDown(m_seat, gPlayers[m_seat].strength, list);
      }
    }
    // The follow-up plays action 5 and strikes again at its end. Setting the count to 3 keeps it
    // from starting another.
    if (m_attackPresses == 2) {
      PlayOwn(m_soundAttack.Get());
      m_step = 0;
      m_attackPresses = 3;
      StartAction(5, false);
    } else {
      if (!weapon && !pill) PlayOwn(m_soundAttack.Get());
      m_state = kSkaterGliding;
      m_step = 0;
      m_attackPresses = 0;
      const int a = Anim(0);
      m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_frameCounts[static_cast<std::size_t>(a)] * m_facing;
    }
  }
  // A step of 0 means a new picture has just been set, which must be shown before it is advanced.
  if (m_step > 0) ++m_frame;
  return true;
}

void CSkater::StepDown() {
  EnergyTick(11);
  ++m_step;
  if (m_step > m_frameCount) {
    m_stunStars = 0;
    if (m_knockState == kKnockFlat) {
      // EnergyTick above still runs while the skater waits, so from 0 energy it takes about 110
      // calls to reach 10. The last picture of the fall stays up until then.
      if (Energy() < kStandUpEnergy) return;
      m_knockState = kKnockGettingUp;
      StartAction(2, false);
      m_step = 1;
      return;
    }
    // Reached after getting up, and also straight from staggering, which has no lying phase.
    m_state = kSkaterGliding;
    m_step = 0;
    m_knockState = kKnockNone;
  }
  if (m_step > 0) ++m_frame;
}

// The trick ends without points, since StepTrick adds them only when a trick is completed.
void CSkater::BodyFall(int step, bool minusOne) {
  if (m_screen) m_screen->PlaySound(SkatingSound::CrowdBoo);
  AddToRecord(Energy(), kEnergyRange, -kFallEnergy);
  m_trick = 0;
  m_knockState = kKnockFlat;
  m_state = kSkaterDown;
  m_step = step;
  m_starCounter = 1;
  StartAction(1, minusOne);
}

void CSkater::StepTrick(SkatingObjectList& list) {
  // Closer to a side than one step of m_speed is a fall: at speed 6, x below 6 or above 519.
  if (m_x < m_speed || m_x > kRinkMaxX - m_speed || m_y < m_speed || m_y > kRinkMaxY - m_speed) {
    BodyFall();
    return;
  }
  AddToRecord(Energy(), kEnergyRange, -1);
  if (Energy() <= 1) {
    BodyFall();
    return;
  }
  ++m_step;
  const int character = Character(m_seat);
  const int facing = m_facing & 7;
  bool fell = false;
  // A fall changes state, step and frame count, so fell must keep the code below from treating the
  // trick as still running or completed.
  const auto glideAndCollide = [&] {
    Glide();
    if (FindCollision(m_facing, list) >= 0) {
      BodyFall();
      --m_frame;  // the advance below lands on the fall's first frame
      fell = true;
    }
  };
  if (character == kRuvuveru && m_trick == 9) {
    // A spin in place.
    if (m_step == 1) m_frameCount = 12;
    if (m_step == 3) m_frame = kSpinFrame + m_facing;
    // Wraps the spin after frame 600. From facing 3, step 3 shows 596 and step 7 shows 600; step 8
    // sets 592, which the advance below turns into 593.
    if (m_facing + m_step == 11 && m_facing > 0) m_frame = kSpinFrame;
    if (m_step == 11) m_frame = m_firstFrames[static_cast<std::size_t>(Anim(9))] + 4 * m_facing + 1;
  } else if (character == kRuvuveru && m_trick == 10) {
    // The hop.
    if (m_step == 1) {
      m_hopOriginX = m_x;
      m_hopOriginY = m_y;
      m_frameCount = 20;
    }
    // Offsets are added to the stored origin, not to the last position, so the hop ends exactly
    // where it began. The position is written without Move, so the rink limits do not act on it.
    if (m_step >= 1 && m_step <= 10) {
      m_x = m_hopOriginX + kHop[facing][m_step - 1][0];
      m_y = m_hopOriginY + kHop[facing][m_step - 1][1];
    } else {
      m_x = m_hopOriginX;
      m_y = m_hopOriginY;
    }
    if (m_step >= 19)
      m_frame = kHopLandingFrame + 4 * m_facing + m_step;
    else if (m_frame == kSpinLastFrame)
      m_frame = kSpinFrame;
  } else {
    glideAndCollide();
    if (!fell && character == kVido) {
      const int first = m_firstFrames[static_cast<std::size_t>(Anim(m_trick))];
      // The first two passes put the step back to 0 and show lead-in pictures; the third lets step
      // 1 stand on the trick's first frame.
      if (m_step == 1) {
        ++m_leadInCounter;
        if (m_leadInCounter < 3) {
          m_step = 0;
          m_frame = first + (m_frameCount - 7) * m_facing + m_leadInCounter - 17;
        } else if (m_leadInCounter == 3) {
          m_frame = first + m_frameCount * m_facing - 1;
        }
      }
      // Trick 8 stays one call longer on step 5 and trick 10 on step 8. The 0 of trick 9 is met
      // during the lead-in, which sets the step back to 0.
      const int hold = m_trick == 8 ? 5 : m_trick == 9 ? 0 : 8;
      if (m_step == hold && ++m_holdCounter < 2) {
        --m_step;
        --m_frame;
      }
    }
  }

  if (!fell && m_step > m_frameCount) {
    // A new special sound starts only if none of any skater's is playing. Points and state below
    // do not depend on this.
    bool speaking = false;
    for (int s = 0; s < kSkaterCount && gSoundSystem; ++s)
      if (const CSkater* k = SkaterOfSeat(list, s))
        for (const CSoundSlot& slot : k->m_specialSounds)
          speaking = speaking || (slot.Get() >= 0 && gSoundSystem->IsPlaying(slot.Get()));
    if (!speaking)
      PlayOwn(
          m_specialSounds[static_cast<std::size_t>((m_screen ? m_screen->FrameCounter() : 0) % kSpecialSounds)].Get());
    // The value grows with the speed kept through the trick: trick 10 with a greatest momentum of
    // 3 earns 4 * 4 = 16 points, and at a standstill it earns 4.
    const int value = m_trick == 8 ? 1 : m_trick == 9 ? 2 : 4;
    m_points += value * (GreatestMomentum() + 1);
    if (m_screen) m_screen->PlaySound(SkatingSound::Cheer);
    m_trick = 0;
    m_state = kSkaterGliding;
    m_step = 0;
    const int a = Anim(0);
    m_frame = m_firstFrames[static_cast<std::size_t>(a)] + m_frameCounts[static_cast<std::size_t>(a)] * m_facing;
  }
  if (m_step > 0) ++m_frame;
}

void CSkater::StartTrick(SkatingObjectList&) {
  if (Energy() < kTrickEnergy || m_state == kSkaterTrick) return;
  // Drawn only after the checks, so a refused trick uses no random number. For values spread
  // evenly over 0 to 1 the odds are 30, 40 and 30 percent.
  const double r = RandomFloat();
  m_trick = r < 0.3 ? 8 : r < 0.7 ? 9 : 10;
  m_step = 0;
  m_leadInCounter = 0;
  m_holdCounter = 0;
  m_state = kSkaterTrick;
  StartAction(m_trick, true);
}

void CSkater::KnockDown(int, int strength, SkatingObjectList&) {
  // A skater already flat keeps its pose and timing and only has its energy changed below.
  if (!IsFlat()) {
    // Gives 1 to 11, so that 12 minus it, which Draw uses for the second star, stays in that range
    // too.
    m_stunStars = std::min(static_cast<int>(RandomFloat() * 10 + 0.5) + 1, 11);
    // Looks at the energy before this hit is taken off, so a hit that uses up the last of it still
    // only staggers.
    if (Energy() <= 1) {
      PlayOwn(m_soundReaction2.Get());
      if (m_screen) m_screen->PlaySound(SkatingSound::CrowdBoo);
      m_knockState = kKnockFlat;
    } else {
      PlayOwn(m_soundReaction1.Get());
      m_knockState = kKnockStaggering;
    }
    m_state = kSkaterDown;
    m_step = 0;
    m_starCounter = 1;
    StartAction(m_knockState, true);
  }
  // Under a pill an Endurance above 50 turns the loss negative: the hit
  // gives energy.
  const double m = m_speedMultiplier;
  // Strength 40 against endurance 30 at multiplier 1 gives 40 * 5 * 70 = 14000, a loss of 5.6;
  // from 50 that leaves 43.9, truncated to 43. The multiplier is that of the skater being hit.
  const double product = static_cast<double>(strength) * m * 5 * (100 - m * gPlayers[m_seat].endurance);
  const double energy = static_cast<double>(Energy()) - product * 0.0004 - 0.5;
  Energy() = std::max(0, kEnergyRange.ClampTruncated(energy));
}

// Stretches a box around the skater towards its facing: at speed 5 and facing 3 it runs from x -
// 10 to x + 41. If several skaters are in reach, the lowest seat is returned.
int CSkater::FindInReach(SkatingObjectList& list) {
  IntRect reach;
  SetRect(reach, m_x - 10, m_y - 10, m_x + 11, m_y + 11);
  const int straight = 6 * m_speed, diagonal = 5 * m_speed;
  switch (m_facing) {
    case 0: reach.left -= diagonal, reach.bottom += diagonal; break;
    case 1: reach.bottom += straight; break;
    case 2: reach.right += diagonal, reach.bottom += diagonal; break;
    case 3: reach.right += straight; break;
    case 4: reach.right += diagonal, reach.top -= diagonal; break;
    case 5: reach.top -= straight; break;
    case 6: reach.left -= diagonal, reach.top -= diagonal; break;
    case 7: reach.left -= straight; break;
    default: break;
  }
  for (int s = 0; s < kSkaterCount; ++s) {
    const CSkater* o = s == m_seat ? nullptr : SkaterOfSeat(list, s);
    if (!o) continue;
    const int r = o->IsFlat() ? 11 : 6;
    IntRect body, overlap;
    SetRect(body, o->m_x - r, o->m_y - r, o->m_x + r + 1, o->m_y + r + 1);
    if (IntersectRect(overlap, reach, body)) return s;
  }
  return -1;
}

// Tests the position as it stands, so callers move first and put x and y back if they reject the
// move. The lowest seat that overlaps is returned, and -1 if there is none.
int CSkater::FindCollision(int, SkatingObjectList& list) {
  IntRect own;
  SetRect(own, m_x - 7, m_y - 7, m_x + 8, m_y + 8);
  for (int s = 0; s < kSkaterCount; ++s) {
    const CSkater* o = s == m_seat ? nullptr : SkaterOfSeat(list, s);
    if (!o) continue;
    IntRect body, overlap;
    SetRect(body, o->m_x - 14, o->m_y - 14, o->m_x + 14, o->m_y + 14);
    if (o->IsFlat()) {
      // A skater lying flat covers more ice along its length.
      if (o->m_facing == 1 || o->m_facing == 5)
        InflateRect(body, 5, 20);
      else if (o->m_facing == 3 || o->m_facing == 7)
        InflateRect(body, 20, 5);
      else
        InflateRect(body, 15, 15);
    }
    if (IntersectRect(overlap, own, body)) return s;
  }
  return -1;
}

void CSkater::Draw(CDDDib* surface, int viewX, int viewY, int offsetX, int offsetY) {
  CSkatingObject::Draw(surface, viewX, viewY, offsetX, offsetY);
  // A fall or knock sets the counter to 1 and drawing raises it, so the stars and the hint stop
  // after 3 until the next one.
  if (m_state != kSkaterDown || m_starCounter > 3) return;
  // In these modes the player's own skater gets a hint at a fixed place instead of stars when its
  // energy is 10 or less.
  if (m_seat == NetOwnSlot(0) && gPlayMode != kPlayTwoLocal && Energy() <= 10) {
    if (m_smallStars) m_smallStars->Draw(m_starCounter, surface, 110, 30);
    ++m_starCounter;
    return;
  }
  if (m_step <= 0) return;
  const int x = m_screenX - m_hotX - viewX + offsetX, y = m_screenY - m_hotY - viewY + offsetY;
  if (m_stunStars && m_stunStarSet) {
    m_stunStarSet->Draw(m_stunStars, surface, x + 4 * m_step, y + 5 * m_step);
    // A second star, mirrored upwards, appears once energy is at half the maximum or below.
    if (Energy() <= m_maxEnergy / 2) m_stunStarSet->Draw(12 - m_stunStars, surface, x + 4 * m_step, y - 5 * m_step);
  }
  if (m_step % 2 != 0) ++m_starCounter;
}

// Sprite sets and sound slots are left out, so only values of the simulation are compared.
void CSkater::HashState(CStateHash& hash) const {
  CSkatingObject::HashState(hash);
  for (const auto* table : {&m_firstFrames, &m_frameCounts, &m_actionAnim})
    for (const int v : *table) hash.AddInt(v);
  for (const int v : m_momentum) hash.AddInt(v);
  for (const int v : m_idle) hash.AddInt(v);
  for (const int v : {m_swayDirection, m_savedFrame, m_targetX, m_targetY, m_points, m_stunStars}) hash.AddInt(v);
}
