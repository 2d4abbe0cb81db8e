/*
 * Carries a climber through one frame. Update is a chain of early exits: roof and mounting come
 * first, then falling, lying, fights, catches and recoveries, and only a climber free of all these
 * reaches the computer rules and the input steps. SelectAnimation does more than pick pictures:
 * when a run of pictures ends, it also ends the fight, catch or mounting that went with it.
 * CheckContact pairs climbers through opponent and fightState, which Update then acts on. Heights
 * grow upward from the ground at 0.
 */
#include "events/athletics/climb/climber.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/random.h"
#include "display/spriteset.h"
#include "events/athletics/climb/climbscreen.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

constexpr int kStartColumns[kClimbPlayers] = {128, 221, 419, 512};
constexpr int kMountLift = 10;
constexpr int kOnBoardRise = 4;
constexpr int kRoofStand = 2402;
constexpr int kRoofStandUnplaced = 2403;
constexpr int kHelicopterLeftOfCaller = 48;
constexpr int kFallStep = 6;
constexpr int kFallSoundAbove = 180;
constexpr int kLandSoundBelow = 200;
constexpr int kRegrabLeft = 60, kRegrabRight = 580;
constexpr int kLandAnywhere = 120;
constexpr int kLyingFrames = 80;
constexpr int kSideStep = 3;
constexpr int kPillFrames = 200;
constexpr int kStarSteps = 5;
constexpr int kPickupReach = 90;

constexpr std::uint8_t kHeld = kInputHeldBit;

// Lying counts as falling because a climber in that mode may still be sinking the last stretch to
// the ground.
bool Falls(int mode) { return mode == kModeFalling || mode == kModeLying; }
bool OnWallMode(int mode) { return mode == kModeSideways || mode == kModeClimbing || mode == kModeIdle; }

}  // namespace

// The division drops the remainder, so only full tens of speed count: 57 gives 3 tenths and a
// factor of 2.3.
float ClimbFactorOfSpeed(int speed) {
  const int tenths = (speed - 20) / 10;
  return 2.0f + 0.1f * static_cast<float>(tenths);
}

// Spreads the fraction of the factor over whole pixel steps. With 2.3 the products for counts 1 to
// 4 are 2, 4, 6 and 9; the first three divide evenly and give steps of 2, while 9 over 4 does not,
// so the fourth step is 3 and the count starts again.
int ClimbSpeedStep(int& climbCounter, float climbFactor) {
  const int n = std::max(climbCounter, 1);
  const int a = static_cast<int>(static_cast<float>(n) * climbFactor);
  if (a % n == 0) {
    climbCounter = n + 1;
    return 2;
  }
  climbCounter = 1;
  return static_cast<int>(climbFactor) + 1;
}

// The slot indexes the players, the inputs and the start columns, so it is clamped before anything
// else; Character() already depends on it in the first line of the body.
CClimber::CClimber(int climberSlot) : slot(std::clamp(climberSlot, 0, kClimbPlayers - 1)) {
  const ClimbCharacter& c = ClimbCharacterOf(Character());
  animStart = c.first;
  animCount = c.count;
  box = c.box;
  referenceEnergy = c.referenceEnergy;
  climbSprites = std::make_unique<CSpriteSet>((gDataPath + c.climbPictures).Text(), kSpriteLoadData);
  weaponSprites = std::make_unique<CSpriteSet>((gDataPath + c.weaponPictures).Text(), kSpriteLoadData);
  LoadSounds();
  // Measured from the pictures, so the set must be loaded before this.
  size = ClimbSizeOf(climbSprites.get());
  x = kStartColumns[slot];
  y = 0;
  mode = kModeMounting;
  mounting = 1;
  facing = kFacingUp;
  aim = kAimLevel;
  frame = firstFrame = animStart[kAnimMount];
  frameCount = animCount[kAnimMount];
  climbFactor = ClimbFactorOfSpeed(Record().speed);
}

void CClimber::LoadSounds() {
  if (!gSoundSystem) return;
  const ClimbCharacter& c = ClimbCharacterOf(Character());
  const CStr& folder = c.soundsFromProgram ? gExePath : gDataPath;
  CSoundSlot* slots[5] = {&attackSound, &reactSound, &fallSound, &throwSound, &landSound};
  for (int i = 0; i < 5; ++i) *slots[i] = CSoundSlot::Load(folder + c.sounds[static_cast<std::size_t>(i)]);
  if (gLowMemory) return;
  for (int i = 0; i < 5; ++i) {
    std::string name = c.voice;
    // The last 0 in the name is replaced by 1 to 5, which gives five files. A name without a 0
    // loads the same file five times.
    if (const auto zero = name.rfind('0'); zero != std::string::npos) name[zero] = static_cast<char>('1' + i);
    voices[static_cast<std::size_t>(i)] = CSoundSlot::Load(gDataPath + name.c_str());
  }
}

PlayerRecord& CClimber::Record() const { return gPlayers[slot]; }
InputRecord& CClimber::Input() const { return gInputs[slot]; }
int CClimber::Character() const { return gPlayers[slot].character; }
bool CClimber::Human() const { return gPlayers[slot].human != 0; }

// ClimbBoxAt gets the left and top edge of the picture; x and y are its middle, and the top is the
// larger height.
ClimbRect CClimber::Box() const { return ClimbBoxAt(box, x - size.halfWidth, y + size.halfHeight); }

bool CClimber::OffWall() const {
  const ClimbRect b = Box();
  return b.left < kClimbWallLeft || b.right > kClimbWallRight;
}

// Both heights are included, but the box must reach past a door edge, so merely touching it does
// not count.
bool CClimber::OverDoorway(int lo, int hi) const {
  const ClimbRect b = Box();
  return y >= lo && y <= hi && b.right > kClimbDoorLeft && b.left < kClimbDoorRight;
}

void CClimber::PlayInEarshot(int sound, int height) const {
  if (gSoundSystem && sound >= 0 && screen && screen->InEarshot(height))
    gSoundSystem->Play(sound, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

// ---- the frame --------------------------------------------------------------

void CClimber::ReleaseMissile() {
  PlayerRecord& r = Record();
  // The weapon leaves the hand on the tenth picture of the throw. Supplies are charged only here,
  // so a throw broken off earlier costs nothing.
  if (r.weapons <= 0 || mode != kModeThrowing || frame != firstFrame + 9) return;
  // When all missile places are taken, the loop ends without a throw and without using up a
  // weapon.
  for (auto& m : missiles) {
    if (m) continue;
    m = std::make_unique<CClimbMissile>(throwX, throwY, throwDirection, Character(), weaponSprites.get(),
                                        r.weaponPower);
    m->screen = screen;
    --r.weapons;
    PlayInEarshot(throwSound.Get(), m->y);
    return;
  }
}

void CClimber::UpdateMissiles() {
  for (auto& m : missiles)
    if (m && !m->Update()) m.reset();
}

void CClimber::Update(ClimberSet& climbers) {
  PlayerRecord& r = Record();
  const int oldX = x, oldY = y, oldMode = mode, oldFacing = facing, oldAim = aim;
  // The animation steps once at every end of the frame: with the facing and
  // aim of the frame's start after fights, input and a computer throw, else
  // with the current ones; always compared with the mode of the start.
  const auto endWithStart = [&] { SelectAnimation(oldFacing, oldAim, oldMode); };
  const auto endWithCurrent = [&] { SelectAnimation(facing, aim, oldMode); };

  if ((itemMode == kItemPill && r.pills <= 0) || (itemMode == kItemWeapon && r.weapons <= 0)) itemMode = kItemFists;
  // A pill sets 200 frames; they are counted down here, and the frame that finds 0 puts the
  // multiplier back to 1.
  if (pillFrames == 0)
    multiplier = 1;
  else
    --pillFrames;
  if (fightState == kFightNone && mode == kModeReaction) mode = kModeIdle;
  // Comes before the hits and falls below, which could change the mode and so cancel a weapon due
  // on this very frame.
  ReleaseMissile();
  UpdateMissiles();

  if (RoofAndHelicopter(oldMode)) return;

  int speed = 2;
  // Leaving the climb resets the count, so the next climb starts its step pattern from the
  // beginning.
  if (mode == kModeClimbing)
    speed = ClimbSpeedStep(climbCounter, climbFactor);
  else
    climbCounter = 1;

  if (!Falls(mode)) {
    // CheckHits gives -1 for nothing, 0 for a pickup or for a blow that has already taken its
    // energy, and above 0 the weight of a harmful object. Weight 5 costs 15 energy. Any result
    // from 0 up also ends a fight.
    const int h = CheckHits(oldMode);
    if (h >= 0) {
      fightState = kFightNone;
      r.energy = std::max(0, r.energy - 3 * h);
    }
  }
  // On the ground a climber with no energy is left standing; higher up he drops.
  if (r.energy == 0 && y > 0) mode = kModeFalling;
  // Stepping off the wall costs about 200 of height: from 500 the target is 300, and steps of 6
  // first pass it at 296, where Falling lets him grab the wall again.
  if (!Falls(mode) && mode != kModeRegrab && OffWall() && y > 10) {
    mode = kModeFalling;
    fallTarget = y - 200;
  }
  // The knocked flag set in CheckHits becomes a fall only here. Re-grabbing is left out because
  // Recovering looks at the flag itself.
  if (knocked && mode != kModeLying && mode != kModeRegrab) mode = kModeFalling;

  if (mode == kModeFalling) {
    Falling(oldMode);
    endWithCurrent();
    return;
  }
  if (mode == kModeLying) {
    Lying();
    endWithCurrent();
    return;
  }
  if (fightState == kFightAttacked) {
    BeingAttacked(climbers, oldX, oldY, oldMode);
    endWithStart();
    return;
  }
  if (fightState == kFightMissileHit) {
    mode = kModeReaction;
    endWithStart();
    return;
  }
  // A running strike or throw returns before the input is read, so it cannot be steered or stopped
  // until SelectAnimation reaches the end of its pictures and clears the fight. A computer turns
  // to its opponent anew each frame.
  if (fightState == kFightAttacking) {
    if (!Human() && mode != kModeThrowing && opponent >= 0 && climbers[static_cast<std::size_t>(opponent)]) {
      const CClimber& o = *climbers[static_cast<std::size_t>(opponent)];
      mode = o.y > y ? kModeStrikeUp : kModeStrikeDown;
      facing = o.x < x ? kFacingLeft : kFacingRight;
    }
    endWithStart();
    return;
  }
  if (catchIndex >= 0) {
    Catching();
    endWithCurrent();
    return;
  }
  // Must come before the rules and the input steps, otherwise a climber who is getting up or
  // re-grabbing could be moved.
  if (Recovering(oldMode)) return;

  if (!Human() && RunComputerRules(climbers)) {
    endWithStart();
    return;
  }
  InputSteps(climbers, oldX, oldY, oldMode, speed);
  endWithStart();
}

// Returns true when it has finished the frame, animation step included; Update must then do
// nothing more.
bool CClimber::RoofAndHelicopter(int oldMode) {
  PlayerRecord& r = Record();
  InputRecord& in = Input();
  if (mode == kModeIdle) {
    // Aboard the helicopter. The climber rises 4 a frame while it climbs, and no other rule is
    // reached any more.
    if (helicopterStage == 2) {
      SelectAnimation(facing, aim, oldMode);
      if (screen && screen->m_helicopter && screen->m_helicopter->state == CHelicopter::kClimbing) y += kOnBoardRise;
      return true;
    }
    if (++idleRegenCounter > 19) {
      r.energy = std::min(r.energy + 1, kClimbEnergyMax);
      idleRegenCounter = 0;
    }
  }

  if (y >= kClimbRoof) {
    dx = dy = 0;
    const CHelicopter* h = screen ? screen->m_helicopter.get() : nullptr;
    // Boarding starts only when the hovering helicopter is exactly 48 to the left of the climber.
    if (helicopterStage == 1 && h && h->state == CHelicopter::kHovering && h->x == x - kHelicopterLeftOfCaller)
      mounting = 1;
    else
      mode = kModeIdle;
    if (!mounting) {
      // Places get heights of their own just below 2403: place 0 stands at 2402, place 2 at 2400,
      // and a climber without a place at 2403.
      if (helicopterStage != 2) y = r.place >= 0 ? kRoofStand - r.place : kRoofStandUnplaced;
      SelectAnimation(facing, aim, oldMode);
      // The four direction bytes lie in a row from kInputRight to kInputUp. Clearing them keeps a
      // held key from acting.
      for (int i = kInputRight; i <= kInputUp; ++i) in[i] = 0;
      return true;
    }
  }

  // One energy for 30 frames of the same animation, since SelectAnimation zeroes the count at each
  // change. An idle climber gains from the 20-frame count above as well.
  if (++regenCounter > 29) {
    r.energy = std::min(r.energy + 1, kClimbEnergyMax);
    regenCounter = 0;
  }

  if (mounting) {
    mode = kModeMounting;
    for (int i = kInputRight; i <= kInputUp; ++i) in[i] = 0;
    // Acts on the last mounting picture. The change to idle makes SelectAnimation start the idle
    // pictures, and from the next frame the stage 2 test at the top takes over, so mounting may
    // stay set.
    if (helicopterStage == 1 && frame == animStart[kAnimMount] + animCount[kAnimMount] - 1) {
      mode = kModeIdle;
      helicopterStage = 2;
    }
    SelectAnimation(facing, aim, oldMode);
    return true;
  }

  return false;
}

bool CClimber::Recovering(int oldMode) {
  // A pickup claimed while re-grabbing or getting up is no blow: the catch
  // starts next frame.
  const auto struck = [&](int h) { return h > 0 || (h == 0 && knocked); };
  // Wall huggers re-grab by playing the fall backwards and are done at its first picture; the
  // others play their own pictures forwards to the last one.
  if (mode == kModeRegrab) {
    const int h = CheckHits(oldMode);
    if (struck(h)) {
      mode = kModeFalling;
    } else {
      const bool done = ClimbIsWallHugger(Character()) ? frame == animStart[kAnimFall]
                                                       : frame == animStart[kAnimRegrab] + animCount[kAnimRegrab] - 1;
      if (done) {
        mode = kModeIdle;
        knocked = 0;
        fallTarget = 0;
      }
    }
    SelectAnimation(facing, aim, oldMode);
    return true;
  }
  // Getting up runs backwards through the landing and then the fall, so the first fall picture
  // marks the end.
  if (mode == kModeGettingUp) {
    const int h = CheckHits(oldMode);
    if (struck(h)) {
      mode = kModeFalling;
    } else if (frame == animStart[kAnimFall]) {
      mode = kModeIdle;
      knocked = 0;
      fallTarget = 0;
    }
    SelectAnimation(facing, aim, oldMode);
    return true;
  }

  return false;
}

void CClimber::Falling(int oldMode) {
  // The mode of the frame's start tells a fresh fall from a running one, so the cry sounds once,
  // and only from above 180.
  if (oldMode != kModeFalling && y > kFallSoundAbove) PlayInEarshot(fallSound.Get(), y);
  // A fall breaks off both a catch and a fight.
  catchIndex = -1;
  fightState = kFightNone;
  if (y > 0) y = std::max(0, y - kFallStep);
  // For a climber who stepped off the wall. At the target height he is moved sideways until his
  // box touches 60 or 580, back inside the wall. A target of 0 means no re-grab: he falls to the
  // ground.
  if (!knocked && fallTarget != 0 && y <= fallTarget && OffWall()) {
    mode = kModeRegrab;
    fallTarget = 0;
    const ClimbRect b = Box();
    if (b.left < kClimbWallLeft)
      x += kRegrabLeft - b.left;
    else
      x -= b.right - kRegrabRight;
  } else if (knocked && fallTarget != 0 && y <= fallTarget) {
    mode = kModeRegrab;
    fallTarget = 0;
    knocked = 0;
  }
  // Below 120, or in front of the doorway, there is nothing left to grab. The mode becomes lying
  // while the climber is still in the air, and Lying brings him down.
  if (mode != kModeRegrab && ((y < kClimbDoorTop && OverDoorway(0, kClimbDoorTop - 1)) || y < kLandAnywhere))
    mode = kModeLying;
}

void CClimber::Lying() {
  PlayerRecord& r = Record();
  if (y <= 0) {
    y = 0;
    knocked = 0;
    ++restCounter;
    // RoofAndHelicopter has already counted regenCounter once this frame, so it gets to 20 in ten
    // frames: 2 energy each time, about 16 over the 80 frames of rest.
    if (++regenCounter >= 20) {
      r.energy = std::min(r.energy + 2, kClimbEnergyMax);
      regenCounter = 0;
    }
    if (restCounter >= kLyingFrames) {
      restCounter = 0;
      mode = kModeGettingUp;
    }
    return;
  }
  // The last part of the fall. Reaching 0 is the landing, and the rest begins in the next frame.
  y -= kFallStep;
  if (y <= 0) {
    y = 0;
    const int local = screen ? screen->LocalClimber() : -1;
    // Whether the thud is heard depends on how high the local climber is, not on who fell.
    const CClimber* l = local >= 0 && screen ? screen->m_climbers[static_cast<std::size_t>(local)].get() : nullptr;
    if (gSoundSystem && landSound.Get() >= 0 && l && l->y < kLandSoundBelow)
      gSoundSystem->Play(landSound.Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  }
  // Slides one pixel a frame back between 60 and 580, so that he does not get up beside the wall.
  if (x - size.halfWidth < kRegrabLeft) ++x;
  if (x + size.halfWidth > kRegrabRight) --x;
}

void CClimber::BeingAttacked(ClimberSet& climbers, int oldX, int oldY, int oldMode) {
  const CClimber* a =
      opponent >= 0 && opponent < kClimbPlayers ? climbers[static_cast<std::size_t>(opponent)].get() : nullptr;
  // The attacker may have left the table; without this the fight would wait for him.
  if (!a) {
    fightState = kFightNone;
    mode = kModeIdle;
    return;
  }
  if (a->frame < a->frameCount / 2) {
    mode = kModeIdle;
  } else {
    mode = kModeReaction;
    const bool fromLeft = a->x < x;
    facing = fromLeft ? kFacingRight : kFacingLeft;
    // The blow counts once, in the first frame of the reaction; the frames after it only show
    // pictures.
    if (oldMode != kModeReaction) {
      const int push = fromLeft ? 10 : -10;
      x += push;
      // A push into the doorway above the ground is taken back.
      if (OverDoorway(1, kClimbDoorTop - 1)) x -= push;
      PlayerRecord& r = Record();
      // The attacker's strength is doubled while his pill works; the victim's own multiplier and
      // endurance go into the sum too.
      r.energy = ClimbEnergyAfterBlow(r.energy, static_cast<double>(a->multiplier) * a->Record().strength, multiplier,
                                      r.endurance);
      if (a->mode == kModeStrikeDown && y > 0) {
        y = std::max(0, y - 10);
        if (y < kClimbDoorTop && OverDoorway(0, kClimbDoorTop - 1)) y = oldY;
      }
    }
  }
  const ClimbRect b = Box();
  const auto straddles = [&](int column) { return b.left <= column && column < b.right; };
  // If either door edge would now cut through the box, the whole move of this frame is undone,
  // push and drop alike.
  if (y >= 1 && y <= kClimbDoorTop - 1 && (straddles(kClimbDoorLeft) || straddles(kClimbDoorRight))) {
    x = oldX;
    y = oldY;
  }
}

void CClimber::Catching() {
  mode = kModeCatching;
  if (!screen || catchIndex >= kClimbFallingSlots) return;
  std::unique_ptr<CFallingObject>& o = screen->m_fallingObjects[static_cast<std::size_t>(catchIndex)];
  // The object may be gone already. The mode stays on catching until its pictures run out, and
  // SelectAnimation then clears catchIndex.
  if (!o) return;
  facing = o->x < x ? kFacingLeft : kFacingRight;
  // The gain comes only when the object's top has sunk to the lower edge of the climber's box.
  if (o->Box().top > Box().bottom) return;
  PlayerRecord& r = Record();
  switch (o->kind) {
    case kKindJuice:
      r.energy = std::min(r.energy + 10, kClimbEnergyMax);
      if (screen->InEarshot(y)) screen->PlaySound(ClimbSound::Juice);
      break;
    case kKindMoney:
      AddToRecord(r.money, kMoneyRange, 1000);
      if (screen->InEarshot(y)) screen->PlaySound(ClimbSound::Money);
      break;
    case kKindAmmunition:
      AddToRecord(r.weapons, kSupplyRange, 10);
      if (screen->InEarshot(y)) screen->PlaySound(ClimbSound::Ammo);
      break;
    default: break;
  }
  o.reset();
}

// Directions run clockwise from straight up and leave out straight down. Marking the climber as
// attacking holds him in place until the pictures end; the start point is kept for ReleaseMissile,
// which needs it nine pictures later. Values outside 0 to 6 are clamped, as they index the tables.
void CClimber::StartThrow(int direction, int startX, int startY) {
  static constexpr int kFacing[7] = {kFacingUp,   kFacingRight, kFacingRight, kFacingRight,
                                     kFacingLeft, kFacingLeft,  kFacingLeft};
  static constexpr int kAim[7] = {kAimUp, kAimUp, kAimLevel, kAimDown, kAimDown, kAimLevel, kAimUp};
  const int d = std::clamp(direction, 0, 6);
  mode = kModeThrowing;
  fightState = kFightAttacking;
  facing = kFacing[d];
  aim = kAim[d];
  throwDirection = d;
  throwX = startX;
  throwY = startY;
}

// Edits the input bytes before InputSteps reads them, so it must run first. A person only loses
// the directions that lead into the opponent and may still move away.
void CClimber::FightBlocked(ClimberSet& climbers, int) {
  const CClimber* o =
      opponent >= 0 && opponent < kClimbPlayers ? climbers[static_cast<std::size_t>(opponent)].get() : nullptr;
  if (!o) return;
  InputRecord& in = Input();
  if (Human()) {
    if (y <= 0) return;
    if (y <= o->y && in.Held(kInputUp)) in[kInputUp] = 0;
    if (o->x < x && in.Held(kInputLeft)) in[kInputLeft] = 0;
    if (o->x > x && in.Held(kInputRight)) in[kInputRight] = 0;
    mode = kModeIdle;
    return;
  }
  // A computer level with the opponent or higher climbs away from him.
  if (y >= o->y) {
    in[kInputUp] = kHeld;
    return;
  }
  in[kInputUp] = 0;
  // From below it sidesteps away from the opponent, but turns round at 60 or 580 so as not to walk
  // off the wall.
  bool right = o->x < x;
  if (right && x + size.halfWidth >= kRegrabRight)
    right = false;
  else if (!right && x - size.halfWidth <= kRegrabLeft)
    right = true;
  in[kInputRight] = right ? kHeld : 0;
  in[kInputLeft] = right ? 0 : kHeld;
}

void CClimber::InputSteps(ClimberSet& climbers, int oldX, int oldY, int oldMode, int speed) {
  PlayerRecord& r = Record();
  InputRecord& in = Input();

  static_assert(kItemFists == 0 && kItemWeapon == 1 && kItemPill == 2);
  // One press moves on to the next item. The direct buttons below are read afterwards and win, and
  // an item that has run out cannot be chosen.
  if (in.Presses(kInputAction2) > 0) itemMode = NextItemInHand(r, itemMode);
  if (in.Held(kInputButton3)) itemMode = kItemFists;
  if (in.Held(kInputButton4) && r.weapons > 0) itemMode = kItemWeapon;
  if (in.Held(kInputButton5) && r.pills > 0) itemMode = kItemPill;

  if (fightState == kFightBlocked) FightBlocked(climbers, oldMode);

  const bool action = in.Held(kInputAction1);
  // Sideways beats up, and right beats left, when several directions are held. Down alone does not
  // move anybody.
  if (!action) {
    fightState = kFightNone;
    if (in.Held(kInputRight)) {
      mode = kModeSideways;
      dx = kSideStep * multiplier;
      dy = 0;
    } else if (in.Held(kInputLeft)) {
      mode = kModeSideways;
      dx = -kSideStep * multiplier;
      dy = 0;
    } else if (in.Held(kInputUp)) {
      mode = kModeClimbing;
      dx = 0;
      dy = multiplier * speed;
    } else {
      mode = kModeIdle;
      dx = dy = 0;
    }
  }

  // While the action key is held no new step was chosen, so the last dx and dy still count here.
  // Fists and weapons zero them further down; taking a pill leaves them alone.
  x += dx;
  y = std::clamp(y + dy, 0, kClimbRoof);

  if (Human()) {
    const ClimbRect b = Box();
    // Update drops a climber who is off the wall only above height 10, so near the ground the move
    // must be stopped here: no climbing, and no step further out.
    if (y < 11 && (b.left < kClimbWallLeft || b.right > kClimbWallRight)) {
      if (mode == kModeClimbing) y = oldY;
      if ((dx < 0 && b.left < kClimbWallLeft) || (dx > 0 && b.right > kClimbWallRight)) {
        x = oldX;
        mode = kModeIdle;
      }
    }
    // Climbing into the doorway is taken back. On the ground the sideways step stays, so a person
    // can walk past in front of it.
    if (OverDoorway(0, kClimbDoorTop - 1)) {
      y = oldY;
      if (oldY != 0) x = oldX;
    }
  } else if (y == 0) {
    const ClimbRect b = Box();
    // Keeps a computer on the ground from entering the doorway from either side; a step from its
    // middle outwards is still allowed.
    if (dx > 0 && b.right > kClimbDoorLeft && b.left < 300) x = oldX;
    if (dx < 0 && b.right > 340 && b.left < kClimbDoorRight) x = oldX;
  }

  if (dx < 0)
    facing = kFacingLeft;
  else if (dx > 0)
    facing = kFacingRight;

  if (!action) return;
  if (mode == kModeReaction) {
    in[kInputAction1] = in[kInputAction2] = 0;
    for (int i = kInputRight; i <= kInputUp; ++i) in[i] = 0;
  }
  const bool right = in.Held(kInputRight), left = in.Held(kInputLeft), up = in.Held(kInputUp),
             down = in.Held(kInputDown);
  switch (itemMode) {
    case kItemFists: {
      dx = dy = 0;
      int strike = -1, face = facing;
      if (right && down)
        strike = kModeStrikeDown, face = kFacingRight;
      else if (left && down)
        strike = kModeStrikeDown, face = kFacingLeft;
      else if (right && up)
        strike = kModeStrikeUp, face = kFacingRight;
      else if (left && up)
        strike = kModeStrikeUp, face = kFacingLeft;
      // Fists strike only on a diagonal. Any other direction with the action key just stops the
      // climber.
      if (strike < 0) {
        mode = kModeIdle;
        fightState = kFightNone;
        break;
      }
      mode = strike;
      facing = face;
      fightState = kFightAttacking;
      // With nobody in touch the strike still plays, and opponent keeps its old value.
      if (const int t = FindTouchingClimber(); t >= 0) opponent = t;
      break;
    }
    case kItemWeapon:
      dx = dy = 0;
      // Diagonals are tested before the plain directions, which would match them too.
      if (right && down)
        StartThrow(3, x + 17, y - 6);
      else if (right && up)
        StartThrow(1, x + 30, y + 30);
      else if (right)
        StartThrow(2, x + 40, y);
      else if (left && down)
        StartThrow(4, x - 17, y - 6);
      else if (left && up)
        StartThrow(6, x - 30, y + 30);
      else if (left)
        StartThrow(5, x - 40, y);
      else if (up)
        StartThrow(0, x, y + 42);
      else {
        mode = kModeIdle;
        fightState = kFightNone;
      }
      break;
    case kItemPill:
      // A multiplier above 1 means a pill is still working, so holding the key does not use up
      // more.
      if (r.pills > 0 && multiplier == 1) {
        --r.pills;
        pillFrames = kPillFrames;
        multiplier = 2;
        if (screen) screen->PlaySound(ClimbSound::Pill);
      }
      break;
    default: break;
  }
}

// ---- animation ----------------------------------------------------------------

void CClimber::SelectAnimation(int withFacing, int withAim, int withMode) {
  const int c = Character();
  const bool hugger = ClimbIsWallHugger(c);
  if (withFacing == facing && withAim == aim && withMode == mode) {
    const unsigned playFrame = screen ? screen->m_playFrame : 0;
    // Most pictures of climbing and idling are held for two play frames, unless the character
    // animates every frame; an idle wall hugger holds his for four.
    if (!ClimbAnimatesEveryFrame(c) && (mode == kModeClimbing || mode == kModeIdle) && playFrame % 2 != 0) return;
    if (hugger && mode == kModeIdle && playFrame % 4 != 0) return;
    if (mode == kModeGettingUp || (mode == kModeRegrab && hugger))
      --frame;
    else
      ++frame;
    // The distance from the first picture works for runs in both directions. Everything below
    // happens only when a run is complete.
    if (std::abs(frame - firstFrame) < frameCount) return;
    const auto endFight = [&] {
      opponent = -1;
      fightState = kFightNone;
      if (!Human()) itemMode = kItemFists;
    };
    switch (mode) {
      case kModeMounting:
        // The end of mounting frees the climber for Update. On the ground it lifts him 10 up onto
        // the wall; at the helicopter it puts him aboard.
        mounting = 0;
        if (helicopterStage == 0)
          y += kMountLift;
        else if (helicopterStage == 1)
          helicopterStage = 2;
        break;
      case kModeIdle: fightState = kFightNone; break;
      case kModeReaction:
      case kModeStrikeUp:
      case kModeStrikeDown:
      case kModeThrowing: endFight(); break;
      case kModeSideways:
      case kModeClimbing:
        if (fightState == kFightBlocked) endFight();
        break;
      case kModeCatching: catchIndex = -1; break;
      default: break;
    }
    if (mode == kModeFalling || mode == kModeLying) {
      // A fall or a rest has no fixed length, so the last picture stays until another rule changes
      // the mode.
      frame = firstFrame + frameCount - 1;
    } else if (mode == kModeRegrab || mode == kModeGettingUp) {
      frame = animStart[kAnimIdle];
      fightState = kFightNone;
    } else {
      frame = firstFrame;
    }
    return;
  }

  regenCounter = 0;
  idleRegenCounter = 0;
  const auto at = [&](int a) { return animStart[static_cast<std::size_t>(a)]; };
  const auto count = [&](int a) { return animCount[static_cast<std::size_t>(a)]; };
  switch (mode) {
    case kModeSideways:
    case kModeReaction:
    case kModeStrikeUp:
    case kModeStrikeDown:
      // These modes double as animation numbers. The pictures facing right follow directly after
      // those facing left: with 6 in a run, they begin 6 further on.
      firstFrame = at(mode) + (facing == kFacingRight ? count(mode) : 0);
      frameCount = count(mode);
      // Reached only when an animation starts, so each blow is heard once and not in every frame.
      if (mode == kModeReaction)
        PlayInEarshot(reactSound.Get(), y);
      else if (mode != kModeSideways)
        PlayInEarshot(attackSound.Get(), y);
      break;
    case kModeThrowing: {
      const int sub = ClimbThrowPicture(c, facing, aim);
      if (sub >= 0) firstFrame = at(kAnimThrow) + sub * count(kAnimThrow);
      frameCount = count(kAnimThrow);
      break;
    }
    case kModeCatching:
      // Catching has no start of its own: it borrows a throw run, but shows only as many pictures
      // as a catch has.
      firstFrame = at(kAnimThrow) + ClimbCatchPicture(c, facing) * count(kAnimThrow);
      frameCount = count(kAnimCatch);
      break;
    case kModeRegrab:
      if (hugger) {
        firstFrame = at(kAnimFall) + count(kAnimFall) - 1;
        frameCount = count(kAnimFall);
      } else {
        firstFrame = at(kAnimRegrab);
        frameCount = count(kAnimRegrab);
      }
      break;
    case kModeGettingUp:
      // Starts at the last landing picture and counts down through both runs, so the landing
      // pictures must follow directly after those of the fall.
      firstFrame = at(kAnimLand) + count(kAnimLand) - 1;
      frameCount = count(kAnimFall) + count(kAnimLand);
      break;
    default:
      firstFrame = at(std::clamp(mode, 0, kClimbAnimations - 1));
      frameCount = count(std::clamp(mode, 0, kClimbAnimations - 1));
      break;
  }
  frame = firstFrame;
}

// ---- contact and hits ---------------------------------------------------------

int CClimber::FindTouchingClimber() const {
  // With several in touch, the lowest slot is returned.
  if (!screen) return -1;
  const ClimbRect mine = Box();
  for (int s = 0; s < kClimbPlayers; ++s) {
    const CClimber* o = screen->m_climbers[static_cast<std::size_t>(s)].get();
    if (o && s != slot && ClimbRectsMeet(mine, o->Box())) return s;
  }
  return -1;
}

void CClimber::CheckContact(ClimberSet& climbers) {
  // Only a climber without a fight can enter one; those falling, re-grabbing or getting up are
  // passed over.
  if (fightState != kFightNone || Falls(mode) || mode == kModeRegrab || mode == kModeGettingUp) return;
  if (mode == kModeIdle && y >= kClimbRoof) return;
  const ClimbRect mine = Box();
  std::array<int, kClimbPlayers> list{};
  int count = 0;
  for (int s = 0; s < kClimbPlayers; ++s) {
    const CClimber* o = climbers[static_cast<std::size_t>(s)].get();
    if (o && s != slot && ClimbRectsMeet(mine, o->Box())) list[static_cast<std::size_t>(count++)] = s;
  }
  if (count == 0) return;
  int chosen = list[0];
  // With several in touch, one who already has this climber as opponent comes first. Only if there
  // is none is one drawn at random.
  if (count > 1) {
    chosen = -1;
    for (int i = 0; i < count && chosen < 0; ++i)
      if (climbers[static_cast<std::size_t>(list[static_cast<std::size_t>(i)])]->opponent == slot)
        chosen = list[static_cast<std::size_t>(i)];
    if (chosen < 0) {
      const int pick = RandomRaw() % count;
      chosen = list[static_cast<std::size_t>(pick)];
      // A busy pick is taken off the list and a neighbour used instead: with slots 0, 2 and 3 and
      // slot 2 picked, 0 and 3 remain and the second, 3, is chosen. The new choice is not tested
      // again.
      if (climbers[static_cast<std::size_t>(chosen)]->fightState != kFightNone) {
        for (int i = pick; i + 1 < count; ++i)
          list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i + 1)];
        --count;
        chosen = count == 1 ? list[0] : list[1];
      }
    }
  }
  opponent = chosen;
  CClimber& o = *climbers[static_cast<std::size_t>(chosen)];
  if (Falls(o.mode)) return;
  if (o.mode == kModeIdle && o.y >= kClimbRoof) {
    fightState = kFightBlocked;
    return;
  }
  switch (o.fightState) {
    case kFightNone:
    case kFightBlocked:
      // Contact alone never makes a person strike; it only blocks him, and the blow comes from
      // InputSteps. A computer attacks half the time and puts the other into the matching state at
      // once.
      if (Human()) {
        fightState = kFightBlocked;
      } else if (RandomFloat() < 0.5) {
        fightState = kFightAttacking;
        o.fightState = kFightAttacked;
        // The one attacked must know by whom.
        o.opponent = slot;
      } else {
        fightState = kFightBlocked;
      }
      break;
    // The two states must mirror each other: whoever is attacked by this opponent takes the other
    // half, and a third climber is merely blocked.
    case kFightAttacking: fightState = o.opponent == slot ? kFightAttacked : kFightBlocked; break;
    case kFightAttacked: fightState = o.opponent == slot ? kFightAttacking : kFightBlocked; break;
    default: break;
  }
}

// Looks at falling objects, then pots, then falling climbers, and stops at the first match, so one
// call reports one hit at most. A result of 0 is a pickup if knocked is unset, which is how
// Recovering tells the two apart.
int CClimber::CheckHits(int modeAtStart) {
  if (!screen) return -1;
  PlayerRecord& r = Record();
  const ClimbRect b = Box();
  // The upper edge is y instead of the top of the box, so the part of the body above the middle is
  // not counted.
  const ClimbRect hit{b.left, y, b.right, b.bottom};
  const auto starsOn = [&] {
    stars = RandomRaw() % 10 + 1;
    starStep = 0;
  };
  // A blow that costs energy and sends the climber down by drop (to the
  // ground once the energy is gone).
  const auto knockDown = [&](int damage, int drop) {
    knocked = 1;
    r.energy -= damage;
    fallTarget = y - drop;
    if (r.energy <= 0) {
      r.energy = 0;
      // Target 0 rules out a re-grab in Falling, so he drops all the way.
      fallTarget = 0;
    }
    SelectAnimation(facing, aim, modeAtStart);
    starsOn();
    return 0;
  };
  for (int i = 0; i < kClimbFallingSlots; ++i) {
    CFallingObject* o = screen->m_fallingObjects[static_cast<std::size_t>(i)].get();
    if (!o) continue;
    const ClimbRect ob = o->Box();
    if (ClimbKindHurts(o->kind)) {
      if (!ClimbRectsMeet(hit, ob)) continue;
      knocked = 1;
      if (!gLowMemory && o->kind >= 9 && gSoundSystem) {
        bool voicePlaying = false;
        for (const auto& c : screen->m_climbers)
          if (c)
            for (const CSoundSlot& v : c->voices)
              voicePlaying = voicePlaying || (v.Get() >= 0 && gSoundSystem->IsPlaying(v.Get()));
        // The voice is picked by x (128 gives number 3) and not by a draw. Machines with low
        // memory skip this block, so a draw here would put their random sequence out of step.
        const int v = voices[static_cast<std::size_t>(x % 5)].Get();
        if (!voicePlaying && v >= 0) gSoundSystem->Play(v, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
      }
      // Kind 9 weighs 9 / 2 + 1 = 5: a fall of 500 here, and 15 energy taken by Update.
      const int h = o->kind / 2 + 1;
      if (r.energy > 0) {
        fallTarget = y - 100 * h;
      } else {
        r.energy = 0;
        fallTarget = 0;
      }
      if (o->kind == kKindBomb) o->landed = true;
      starsOn();
      return h;
    }
    const ClimbRect reach{ob.left, ob.top - kPickupReach, ob.right, o->y - kClimbObjectDrop};
    // The claim keeps a second climber from catching the same object. The climber's top must still
    // be below the object's top, so one that has already passed is not caught.
    if (ClimbRectsMeet(hit, reach) && !o->claimed && y + size.halfHeight < o->Top()) {
      catchIndex = i;
      o->claimed = true;
      return 0;
    }
  }
  for (int i = 0; i < screen->m_potCount; ++i) {
    const CFlowerPot* p = screen->m_pots[static_cast<std::size_t>(i)].get();
    if (!p || !p->Falling() || !ClimbRectsMeet(hit, p->Box())) continue;
    return knockDown(5, 140);
  }
  if (mode != kModeRegrab && mode != kModeGettingUp) {
    for (const auto& o : screen->m_climbers) {
      // A climber already on the ground hurts nobody, though his mode still counts as falling.
      if (!o || o.get() == this || !Falls(o->mode) || o->y == 0 || !ClimbRectsMeet(hit, o->Box())) continue;
      return knockDown(3, 100);
    }
  }
  return -1;
}

// Walks from the climber in small steps until it leaves the picture or passes the roof, and asks
// at each point whether another climber's box holds it. Both must be idle, climbing or moving
// sideways, so the computer does not throw at anyone in a fight or a fall.
bool CClimber::IsClimberInLine(int direction) const {
  static constexpr ClimbStep kSteps[7] = {{0, 10}, {7, 7}, {7, 0}, {7, -7}, {-7, -7}, {-7, 0}, {-7, 7}};
  if (!screen) return false;
  const ClimbStep step = kSteps[std::clamp(direction, 0, 6)];
  int px = x, py = y;
  while (px >= 0 && px <= 640 && py >= 0 && py <= kClimbRoof) {
    px += step.dx;
    py += step.dy;
    if (!OnWallMode(mode)) continue;
    for (const auto& o : screen->m_climbers)
      if (o && o.get() != this && OnWallMode(o->mode) && ClimbRectHolds(o->Box(), px, py)) return true;
  }
  return false;
}

// ---- drawing --------------------------------------------------------------------

void CClimber::DrawStars(int first, int step, int atX, int atHeight) const {
  if (!screen || !screen->m_starSprites) return;
  // The second star comes from the first and x, without a draw: star 4 at x 128 gives 132 % 10 + 1
  // = 3. The two drift apart by 7 each way per step.
  const int second = (first + x) % 10 + 1;
  screen->DrawInViews(screen->m_starSprites.get(), first, atX - 22 - 7 * step, atHeight + 3 * step);
  screen->DrawInViews(screen->m_starSprites.get(), second, atX - 22 + 7 * step, atHeight + 3 * step);
}

void CClimber::Draw() {
  if (screen) {
    screen->DrawInViews(climbSprites.get(), frame, x - size.halfWidth, y + size.halfHeight);
    if (stars) DrawStars(stars, starStep, x, y + size.halfHeight);
    if (impactStars) DrawStars(impactStars, impactStep, impactX, impactY);
  }
  // A star value of 0 means none. Steps 0 to 5 are drawn, six pictures, before it is cleared.
  if (stars && ++starStep > kStarSteps) stars = 0;
  if (impactStars && ++impactStep > kStarSteps) {
    impactStars = 0;
    impactX = impactY = -1;
  }
}

// The star fields are left out, since they change only what is drawn.
void CClimber::HashState(CStateHash& hash) const {
  for (const int v : {mode,
                      facing,
                      aim,
                      x,
                      y,
                      throwX,
                      throwY,
                      fallTarget,
                      throwDirection,
                      frame,
                      frameCount,
                      firstFrame,
                      knocked,
                      mounting,
                      itemMode,
                      fightState,
                      helicopterStage,
                      dx,
                      dy,
                      restCounter,
                      regenCounter,
                      idleRegenCounter,
                      catchIndex,
                      opponent,
                      multiplier,
                      pillFrames,
                      climbCounter})
    hash.AddInt(v);
  hash.AddFloat(climbFactor);
  for (const auto& m : missiles) {
    // An empty missile place is hashed too, so the same missile in another place gives a different
    // sequence of values.
    hash.AddBool(m != nullptr);
    if (!m) continue;
    for (const int v : {m->x, m->y, m->direction, m->frame, m->damage}) hash.AddInt(v);
  }
}
