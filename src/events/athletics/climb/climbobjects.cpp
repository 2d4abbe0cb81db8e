/*
 * Holds the rules for what surrounds the climbers: how objects are placed, moved, drawn and hit,
 * and what a blow costs in energy. Heights grow upwards, and each object passes its centred
 * picture and top edge to the screen's DrawInViews once its screen pointer is set. Pots, missiles
 * and the helicopter move in their own Update, while the screen moves falling objects and ages
 * debris. Several constructors and the pots' Update take random draws, so the number and order of
 * these calls affect everything drawn after them.
 */
#include "events/athletics/climb/climbobjects.h"

#include <algorithm>

#include "base/random.h"
#include "display/spriteset.h"
#include "events/athletics/climb/climber.h"
#include "events/athletics/climb/climbscreen.h"
#include "media/soundsystem.h"
#include "screen/players.h"
#include "screen/settings.h"

namespace {

constexpr int kSpawnHeight = 2800;
constexpr int kHelicopterLeftOfCaller = 48;
constexpr int kHelicopterHoverBelow = 2551;
constexpr int kHelicopterAbove = 2699;
constexpr int kHelicopterHoverFrames = 29;
constexpr int kHelicopterStep = 4;
// Without a picture tall enough a passenger would never reach height 2700.
constexpr int kHelicopterLeastHeight = 160;
constexpr int kFallStep = 10;
constexpr double kPotFallChance = 0.0005;
constexpr int kMissileArea = 640, kMissileCeiling = 2700;
// A shared area must be more than 7 wide and more than 7 high to count as a missile hit, so 8 by 8
// is the smallest that does.
constexpr int kMissileOverlap = 7;

}  // namespace

ClimbSize ClimbSizeOf(CSpriteSet* sprites) {
  ClimbSize s;
  if (!sprites) return s;
  if (const BitmapInfoHeader* info = sprites->GetFrameInfo(1)) {
    s.width = info->biWidth;
    // A bitmap stored top row first has a negative biHeight, so the sign is dropped before the
    // halves are taken.
    s.height = info->biHeight < 0 ? -info->biHeight : info->biHeight;
    s.halfWidth = s.width / 2;
    s.halfHeight = s.height / 2;
  }
  return s;
}

int ClimbEnergyAfterBlow(int energy, double power, int multiplier, int endurance) {
  // With power 50, multiplier 1 and Endurance 40 the loss is 0.002 x 50 x 60 = 6, so energy 80
  // goes into the clamp as 73.5. With multiplier 2 and Endurance 80 the bracket is -60 and the
  // same blow adds 6.
  const double loss = 0.002 * power * (100.0 - static_cast<double>(multiplier) * static_cast<double>(endurance));
  const int after = kEnergyRange.ClampTruncated(static_cast<double>(energy) - loss - 0.5);
  // Under a pill a high Endurance turns the loss negative and the blow
  // gives energy, though never past the top that juice and rest stop at.
  return std::clamp(after, 0, std::max(energy, kClimbEnergyMax));
}

// ---- falling objects --------------------------------------------------------

CFallingObject::CFallingObject(int objectKind, CSpriteSet* set)
    : sprites(set), size(ClimbSizeOf(set)), kind(std::clamp(objectKind, 0, kClimbObjectKinds - 1)) {
  // Gives a column from 60 to 579.
  x = RandomRaw() % 520 + 60;
  y = kSpawnHeight;
  frameCount = set ? set->GetFrameCount() : 0;
  const ClimbObjectKind& k = ClimbObjectKindOf(kind);
  health = k.health;
  box = k.box;
}

ClimbRect CFallingObject::Box() const { return ClimbBoxAt(box, x - size.halfWidth, Top()); }

void CFallingObject::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x - size.halfWidth, Top());
  // The frame runs on without a wrap here. The screen's UpdateFallingObjects puts it back to 1
  // once it has passed frameCount, before the next drawing.
  ++frame;
}

// ---- windows ------------------------------------------------------------------

CClimbWindow::CClimbWindow(int wx, int wy, CSpriteSet* set) : x(wx), y(wy), size(ClimbSizeOf(set)), sprites(set) {
  frame = RandomRaw() % 5 + 1;
}

void CClimbWindow::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x, y);
}

// ---- flower pots ------------------------------------------------------------

CFlowerPot::CFlowerPot(int windowX, int windowY, int index, CSpriteSet* set)
    : sprites(set), size(ClimbSizeOf(set)), windowIndex(index) {
  const int look = RandomRaw() % 4;
  // Each look owns four consecutive frames: look 2 starts at frame 9 and turns through 9 to 12 as
  // it falls.
  firstFrame = frame = 4 * look + 1;
  x = windowX + 10 * (RandomRaw() % 3) + 10;
  if (look == 0) {
    y = windowY + 10;
    box = {19, 53, 33, 67};
  } else {
    y = windowY + 14;
    box = {25, 46, 34, 58};
  }
}

void CFlowerPot::Update() {
  // Drawn before the state is tested, so a falling pot uses up as many random numbers as one on
  // the sill. On the sill a pot starts to fall about once in 2000 frames on average.
  const double chance = RandomFloat();
  if (state == 0) {
    if (chance < kPotFallChance) state = 1;
    return;
  }
  y -= kFallStep;
  if (++frame - firstFrame >= framesPerLook) frame = firstFrame;
}

void CFlowerPot::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x - size.halfWidth, y - kClimbObjectDrop + size.halfHeight);
}

ClimbRect CFlowerPot::Box() const {
  return ClimbBoxAt(box, x - size.halfWidth, y - kClimbObjectDrop + size.halfHeight);
}

// ---- debris -----------------------------------------------------------------

CClimbDebris::CClimbDebris(int debrisType, int dx, int dy, CSpriteSet* set)
    : sprites(set), type(debrisType), x(dx), y(dy), size(ClimbSizeOf(set)) {
  // Stays 0 without pictures, and the screen's UpdateDebris then removes the piece at its first
  // pass.
  frameCount = set ? set->GetFrameCount() : 0;
}

void CClimbDebris::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x - size.halfWidth, y - kClimbObjectDrop + size.halfHeight);
}

// ---- missiles ---------------------------------------------------------------

CClimbMissile::CClimbMissile(int mx, int my, int missileDirection, int thrower, CSpriteSet* set, int power)
    : sprites(set),
      x(mx),
      y(my),
      size(ClimbSizeOf(set)),
      direction(std::clamp(missileDirection, 0, 6)),
      character(thrower),
      damage(power),
      box(ClimbMissileBox(thrower)) {
  // The clamp on direction keeps this inside the seven sets of five frames: direction 3 uses
  // frames 16 to 20.
  firstFrame = frame = framesPerDirection * direction + 1;
}

ClimbRect CClimbMissile::Box() const { return ClimbBoxAt(box, x - size.halfWidth, y + size.halfHeight); }

bool CClimbMissile::Update() {
  const ClimbStep step = ClimbMissileStep(direction);
  x += step.dx;
  y += step.dy;
  if (++frame - firstFrame >= framesPerDirection) frame = firstFrame;
  if (x < 0 || x > kMissileArea || y < 0 || y > kMissileCeiling) return false;
  if (!screen) return true;
  const ClimbRect mine = Box();
  for (const auto& c : screen->m_climbers) {
    // The test is by character, not by seat, so a missile passes through its thrower and through
    // anyone playing the same character.
    if (!c || c->Character() == character) continue;
    const ClimbRect theirs = c->Box();
    if (!ClimbRectsMeet(mine, theirs)) continue;
    const ClimbRect shared = ClimbIntersection(mine, theirs);
    if (shared.right - shared.left > kMissileOverlap && shared.bottom - shared.top > kMissileOverlap) {
      PlayerRecord& r = c->Record();
      c->fightState = kFightMissileHit;
      c->facing = x <= c->x ? kFacingRight : kFacingLeft;
      // The multiplier and Endurance are those of the climber who is hit; the thrower's part is
      // already in damage.
      r.energy = ClimbEnergyAfterBlow(r.energy, damage, c->multiplier, r.endurance);
      c->impactStars = RandomRaw() % 10 + 1;
      c->impactStep = 0;
      c->impactX = x;
      c->impactY = y;
      return false;
    }
    // Only the first climber it touches is tried.
    break;
  }
  for (const auto& o : screen->m_fallingObjects) {
    if (!o || !ClimbRectsMeet(mine, o->Box())) continue;
    // The missile is spent on the first object it meets. An object with health left keeps falling,
    // weakened; one without is marked landed, and UpdateFallingObjects turns it into debris.
    o->health -= damage;
    if (o->health <= 0) o->landed = true;
    return false;
  }
  return true;
}

void CClimbMissile::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x - size.halfWidth, y + size.halfHeight);
}

// ---- helicopter ---------------------------------------------------------------

CHelicopter::CHelicopter(int callerX, CSpriteSet* set, CClimbScreen* owner)
    : sprites(set), screen(owner), x(callerX - kHelicopterLeftOfCaller), size(ClimbSizeOf(set)) {
  // Ceiling reads size, so this must come after size is initialised.
  y = Ceiling();
  frameCount = set ? set->GetFrameCount() : 0;
  if (gSoundSystem && screen) {
    const int slot = screen->SoundSlot(ClimbSound::HelicopterLoop);
    // Starts at the lowest volume; the screen's UpdateHelicopter sets it by distance from then on.
    if (slot >= 0) gSoundSystem->Play(slot, 0, kSoundUnchanged, -10000, kSoundUnchanged, 1);
  }
}

int CHelicopter::Ceiling() const { return std::max(size.height, kHelicopterLeastHeight) + kHelicopterAbove; }

// With a picture up to 160 high it starts at 2859, needs 78 steps of 4 to reach 2547, hovers for
// 30 frames and climbs back in 78 steps. The screen deletes it when the state becomes kGone.
void CHelicopter::Update() {
  switch (state) {
    case kDescending:
      y -= kHelicopterStep;
      if (y < kHelicopterHoverBelow) state = kHovering;
      break;
    case kHovering:
      if (++hoverFrames > kHelicopterHoverFrames) {
        hoverFrames = 0;
        state = kClimbing;
      }
      break;
    case kClimbing:
      y += kHelicopterStep;
      if (y >= Ceiling()) state = kGone;
      break;
    default: return;
  }
  if (++frame - firstFrame >= frameCount) frame = firstFrame;
}

void CHelicopter::Draw() {
  if (screen) screen->DrawInViews(sprites, frame, x - size.halfWidth, y - kClimbObjectDrop + size.halfHeight);
}

// ---- chimney ------------------------------------------------------------------

CChimney::CChimney()
    : sprites(std::make_unique<CSpriteSet>((gDataPath + "climb\\chimny8.mbm").Text(), kSpriteLoadData)),
      size(ClimbSizeOf(sprites.get())) {
  frameCount = sprites->GetFrameCount();
}

// Defined here, where CSpriteSet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CChimney::~CChimney() = default;

void CChimney::Draw() {
  if (screen) screen->DrawInViews(sprites.get(), frame, x - size.halfWidth, y - kClimbObjectDrop + size.halfHeight);
  // The smoke moves on once per Draw call, however many views are shown.
  if (++frame - firstFrame >= frameCount) frame = firstFrame;
}
