/*
 * Runs a race swimmer, human or computer, through one tick at a time. Update takes the input
 * bytes, or lets SteerComputer write them, then turns strokes into speed, clamps it, tests the
 * banks, moves the swimmer and picks the animation frame. Air, stun, bump and finish can end a
 * tick early or override the state, so the order of steps inside Update matters. The swimmer
 * shares the course, pumps, creatures and weapon slots with the screen, and energy, weapons and
 * place with its player record. Speeds are whole pixels per tick, and course cells are 100 pixels
 * wide and high.
 */
#include "events/race/swim/swimmer.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "base/random.h"
#include "base/str.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/race/swim/swimcreature.h"
#include "events/race/swim/swimcourse.h"
#include "events/race/swim/swimobjects.h"
#include "events/race/swim/swimscreen.h"
#include "events/race/swim/swimsprites.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

// The first two are paths below gDataPath; the last two are name prefixes. Character 0 loads
// "sounds\\go_rea1.wav" and "extra\\swim\\gooair01.wav", for example.
struct CharacterFiles {
  const char* sprites;
  const char* weapon;
  const char* sound;
  const char* voice;
};
// clang-format off
constexpr CharacterFiles kFiles[6] = {
    {"swim\\gcswim8.mbm", "swim\\swpizza8.mbm", "go", "goo"}, {"swim\\apswim8.mbm", "swim\\swbana8.mbm", "mo", "lar"},
    {"swim\\stswim8.mbm", "swim\\swdumb8.mbm", "st", "buf"},  {"swim\\amswim8.mbm", "swim\\swdagg8.mbm", "am", "ama"},
    {"swim\\krswim8.mbm", "swim\\swboom8.mbm", "ka", "jac"},  {"swim\\fdswim8.mbm", "swim\\swship8.mbm", "al", "fre"},
};
// clang-format on

enum StrokeByte : int { kRight = 0, kDown = 1, kLeft = 2, kUp = 3, kAction = 4 };

// Cells with a bank across one quarter only. Update leaves them out of its straight bank test and
// checks the position inside the cell instead.
bool Corner(std::uint8_t c) { return c == 9 || c == 13 || c == 16 || c == 20; }

}  // namespace

const CSwimCourseMap& CSwimmer::Course() const { return m_screen->World().course; }
bool CSwimmer::Water(int row, int column) const { return Course().IsWater(row, column); }
// Relies on the route tiles having consecutive values from kTileRouteUp to kTileRouteDown.
bool CSwimmer::Route(int row, int column) const {
  const std::uint8_t v = Course().At(row, column);
  return v >= kTileRouteUp && v <= kTileRouteDown;
}

// Numbers the directions counterclockwise from right: 0 right, 1 up-right, 2 up-left, 3 left, 4
// down-left, 5 down-right. A dx of 0 counts as rightward, so straight up gives 1 and straight down
// 5.
int SwimDirectionIndex(int dx, int dy) {
  if (dx >= 0) return dy < 0 ? 1 : dy > 0 ? 5 : 0;
  return dy < 0 ? 2 : dy > 0 ? 4 : 3;
}

// An unknown character falls back to entry 0 for its files. LoadSwd has to run before
// StartAnimation, which reads the frame tables, and the position must be set before FillHistory
// copies it.
CSwimmer::CSwimmer(int slot, CSwimmingScreen* screen) : m_screen(screen), m_slot(slot) {
  const int character = gPlayers[slot].character;
  const CharacterFiles& f = kFiles[IsCharacter(character) ? character : 0];
  const std::string sound = std::string("sounds\\") + f.sound;
  m_reactionSound = CSoundSlot::Load(gDataPath + (sound + "_rea1.wav").c_str());
  m_throwSound = CSoundSlot::Load(gDataPath + (sound + "_thrw.wav").c_str());
  m_breathSound = CSoundSlot::Load(gDataPath + (sound + "_bre.wav").c_str());
  for (std::size_t i = 0; i < m_airVoices.size(); ++i) {
    const std::string voice = std::string("extra\\swim\\") + f.voice;
    const std::string n = std::to_string(i + 1);
    m_airVoices[i] = CSoundSlot::Load(gDataPath + (voice + "air0" + n + ".wav").c_str());
    m_sharkVoices[i] = CSoundSlot::Load(gDataPath + (voice + "shrk" + n + ".wav").c_str());
  }
  m_sprites = std::make_unique<CSpriteSet>((gDataPath + f.sprites).Text(), kSpriteLoadAll);
  // The screen owns the weapon pictures, because a thrown weapon looks them up there by its
  // owner's slot.
  screen->m_weaponSprites[static_cast<std::size_t>(slot)] =
      std::make_unique<CSpriteSet>((gDataPath + f.weapon).Text(), kSpriteLoadAll);
  LoadSwd((gDataPath + SwimmerDataFile(IsCharacter(character) ? character : 0)).Text());
  StartAnimation(0, 0);
  m_x = 200;
  // Slots 0 to 3 start at y 72, 144, 216 and 288.
  m_y = 72 * (slot + 1);
  const SpriteSize size = FrameSize(m_sprites.get(), 1);
  m_width = size.width;
  m_height = size.height;
  m_halfWidth = m_width / 2;
  m_halfHeight = m_height / 2;
  m_air = kSwimFullAir;
  // With a speed of 1 a computer player starts in SteerComputer's moving-right case instead of the
  // random choice for a swimmer at rest.
  m_vx = IsComputer() ? 1 : 0;
  FillHistory();
}

CSwimmer::~CSwimmer() = default;

void CSwimmer::LoadSwd(const char* path) {
  m_data = ReadSwimmerData(path, gPlayers[m_slot].endurance, gPlayers[m_slot].speed);
}

bool CSwimmer::IsComputer() const { return gPlayers[m_slot].human == 0; }

// Makes OldX and OldY answer the current position until enough real moves have been pushed.
void CSwimmer::FillHistory() {
  m_historyX.fill(m_x);
  m_historyY.fill(m_y);
}

void CSwimmer::PushHistory() {
  // Runs from the oldest entry down, so no position is overwritten before it has been copied. The
  // last entry is then the position three pushes before the newest.
  for (int i = kSwimHistory - 1; i > 0; --i) {
    m_historyX[static_cast<std::size_t>(i)] = m_historyX[static_cast<std::size_t>(i - 1)];
    m_historyY[static_cast<std::size_t>(i)] = m_historyY[static_cast<std::size_t>(i - 1)];
  }
  m_historyX[0] = m_x;
  m_historyY[0] = m_y;
}

void CSwimmer::Press(int byte) { gInputs[m_slot][byte] = kInputHeldBit; }

// Block 0 is for moving right, block 1 for the rest, including a swimmer with no horizontal speed.
int CSwimmer::Facing() const { return m_dx != 1 ? 1 : 0; }

// Blocks of one animation lie one after another, each m_animCount frames long. With first frame 1
// and count 8, block 2 starts at frame 17.
void CSwimmer::StartAnimation(int anim, int block) {
  const auto a = static_cast<std::size_t>(anim);
  m_animCount = m_data.frameCounts[a];
  m_animFirst = m_data.firstFrames[a] + block * m_animCount;
  m_frame = m_animFirst;
}

bool CSwimmer::LocalInEarshot(bool withY) const {
  const CSwimmer* local = m_screen->LocalSwimmer();
  if (!local) return false;
  return std::abs(local->m_x - m_x) <= m_screen->m_halfViewWidth && (!withY || std::abs(local->m_y - m_y) < 201);
}

// A sound that is still playing is left to finish, so calls repeated on successive ticks do not
// restart it. A negative slot is skipped.
void CSwimmer::PlayIfIdle(const CSoundSlot& sound) const {
  const int slot = sound.Get();
  if (gSoundSystem && slot >= 0 && !gSoundSystem->IsPlaying(slot))
    gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

int CSwimmer::PumpContact() const {
  for (std::size_t i = 0; i < m_screen->m_pumps.size(); ++i) {
    const CAirPump* p = m_screen->m_pumps[i].get();
    // Reach is 20 pixels either way around a point 6 left of and 16 above the pump's position. A
    // pump at (500, 300) is touched from x 474 to 514 and y 264 to 304.
    if (std::abs(p->m_x - m_x - 6) < 21 && std::abs(p->m_y - m_y - 16) < 21) return static_cast<int>(i);
  }
  return -1;
}

// The result indexes the weapon velocity table. A swimmer at rest cannot throw, and kVido cannot
// throw straight up or down.
int CSwimmer::GetThrowDirection() const {
  if (m_vx > 0) return m_vy < 0 ? 0 : m_vy == 0 ? 1 : 2;
  if (m_vx < 0) return m_vy > 0 ? 3 : m_vy == 0 ? 4 : 5;
  if (gPlayers[m_slot].character == kVido) return -1;
  if (m_vy > 0) return 6;
  if (m_vy < 0) return 7;
  return -1;
}

void CSwimmer::Update() {
  const int oldDx = m_dx, oldDy = m_dy, oldState = m_state;
  InputRecord& in = gInputs[m_slot];
  PlayerRecord& player = gPlayers[m_slot];
  const unsigned tick = m_screen->TickCounter();
  if (m_cooldown > 0) --m_cooldown;
  // Cleared ahead of the early returns, so a stunned or finished swimmer does not keep counts from
  // an earlier tick.
  m_targetedBy.fill(0);

  // Past the finish, strokes and bank tests no longer apply. The swimmer glides 10 pixels a tick
  // until it is beyond its limit: 10128 for place 0, 9936 for place 3.
  if (m_x + m_halfWidth > kSwimCourseLength - 1) {
    m_state = kSwimFloating;
    m_vx = m_vy = 0;
    if (m_x <= 10128 - 64 * player.place) m_x += 10;
    SetAnimation(oldDx, oldDy, oldState);
    for (int b = kRight; b <= kUp; ++b) in[b] = 0;
    return;
  }

  const bool contact = PumpContact() >= 0;
  // Air drops on odd ticks only, and not while floating, breathing or touching a pump. An airUse
  // of 142 empties 50000 in 353 losses, about 706 ticks. The last loss can take it below zero, so
  // later tests ask for less than 1, not for 0.
  if (!contact && m_air > 0 && tick % 2 == 1 && m_state != kSwimFloating && m_state != kSwimBreathing)
    m_air -= m_data.airUse;
  // The gargle sound paces the low-air warning: while it plays nothing new starts. The spoken line
  // is dropped when another voice is already playing.
  if ((contact || m_air > 0) && m_air > 0 && m_air < 5000 && m_state == kSwimSwimming &&
      !m_screen->IsPlaying(kSwimSoundGargle)) {
    m_screen->PlaySound(kSwimSoundGargle);
    if (!m_screen->AnyVoicePlaying() && gSoundSystem)
      gSoundSystem->Play(m_airVoices[tick % 5].Get(), 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
  }

  // The state is the one left by the previous tick. The last refill may carry the air slightly
  // past kSwimFullAir, which ends the breathing on the next tick.
  if (m_state == kSwimBreathing) {
    if (m_air < kSwimFullAir) {
      if (LocalInEarshot(true)) PlayIfIdle(m_breathSound);
      m_air += m_data.airRefill;
    } else {
      m_state = kSwimFloating;
    }
  }

  // A negative stun becomes 20 ticks here. The forced choice restarts the animation even if state
  // and direction did not change.
  if (m_stun < 0) {
    m_stun = 20;
    SetAnimation(m_dx, m_dy, kSwimForceAnimation);
    return;
  }
  // A stunned swimmer neither steers nor moves. When the stun runs out, each speed shrinks to one
  // pixel in its old direction, so -7 becomes -1.
  if (m_stun > 0) {
    --m_stun;
    SetAnimation(m_dx, m_dy, m_state);
    if (m_stun == 0) {
      m_vx = Sign(m_vx);
      m_vy = Sign(m_vy);
    }
    return;
  }

  // A bumped person's direction bytes are cleared until SetAnimation reaches the end of the
  // animation and resets m_bump. The action byte is untouched.
  if (IsComputer())
    SteerComputer();
  else if (m_bump)
    for (int b = kRight; b <= kUp; ++b) in[b] = 0;

  // A held direction speeds the swimmer up along its axis and ends that axis's idling.
  const auto push = [&](int byte, int& speed, int& idle, int by) {
    if (!in.Held(byte)) return;
    speed += by;
    idle = 0;
  };
  push(kRight, m_vx, m_idleX, 1);
  push(kLeft, m_vx, m_idleX, -1);
  push(kDown, m_vy, m_idleY, 1);
  push(kUp, m_vy, m_idleY, -1);

  // A computer player breathes at any pump it touches until it is full. The return skips the move
  // but keeps the speeds, so it can swim on afterwards.
  if (IsComputer() && m_air < kSwimFullAir && PumpContact() >= 0) {
    m_state = kSwimBreathing;
    m_dx = Sign(m_vx);
    m_dy = Sign(m_vy);
    SetAnimation(oldDx, oldDy, oldState);
    return;
  }

  // A recent stroke on either axis counts as swimming; floating needs both axes idle for at least
  // 21 ticks.
  m_state = m_idleX < 21 || m_idleY < 21 ? kSwimSwimming : kSwimFloating;
  // Breathing starts once both axes have been idle for more than 5 ticks. The gap between 49000
  // and full air keeps a swimmer that has just filled up from starting again while it rests at the
  // pump.
  if (m_idleX > 5 && m_idleY > 5 && m_air < 49000 && PumpContact() >= 0) {
    m_state = kSwimBreathing;
    m_vx = m_vy = 0;
  }
  // Must come after SteerComputer, which clears the action byte, and before the throw below, which
  // reads it.
  if (IsComputer() && m_state == kSwimSwimming) AimAtCreature(GetThrowDirection());

  if (in.Held(kAction) && m_cooldown == 0 && player.weapons > 0) {
    const int d = GetThrowDirection();
    int free = -1;
    for (int i = 0; i < kSwimWeaponSlots && free < 0; ++i)
      if (!m_screen->m_weapons[static_cast<std::size_t>(i)]) free = i;
    // Without a direction or a free weapon slot nothing is spent and no cooldown starts. A throw
    // counts as a stroke on both axes, so it also holds off floating.
    if (d >= 0 && free >= 0) {
      --player.weapons;
      m_state = kSwimSwimming;
      m_idleX = m_idleY = 0;
      m_cooldown = 15;
      auto w = std::make_unique<CSwimmingWeapon>(m_screen, m_x, m_y, d, m_slot);
      w->m_slotIndex = free;
      m_screen->m_weapons[static_cast<std::size_t>(free)] = std::move(w);
      PlayIfIdle(m_throwSound);
    }
  }

  // Momentum wears down by 1 when the axis's idle count is 9, 19, 29 and so on. A speed of 3
  // without new strokes is gone at count 29.
  if (m_vy != 0 && m_idleY % 10 == 9) m_vy -= Sign(m_vy);
  if (m_vx != 0 && m_idleX % 10 == 9) m_vx -= Sign(m_vx);

  // The limits only tighten. Speed class 8 allows 8 across and 6 down or up; no air cuts both to
  // 2, and energy below 6 cuts them to 2 and 1.
  int limitX = m_data.speedClass, limitY = m_data.speedClass > 7 ? 6 : 5;
  if (m_air < 1) limitX = limitY = 2;
  if (player.energy < 6) {
    limitX = std::min(limitX, 2);
    limitY = std::min(limitY, 1);
  }
  if (std::abs(m_vx) > limitX) m_vx = limitX * Sign(m_vx);
  if (std::abs(m_vy) > limitY) m_vy = limitY * Sign(m_vy);
  m_dx = Sign(m_vx);
  m_dy = Sign(m_vy);

  const int column = m_x / 100, row = m_y / 100;
  const std::uint8_t c = Course().At(row, column);
  const bool cWater = c >= kTileRouteUp;
  // The centre may enter a bank cell; the hit comes when the next cell in the direction of travel
  // is not water either. HitWall can zero both speeds, which then switches off the tests that
  // follow.
  if (m_vx != 0 && m_x < kSwimCourseLength && !cWater && !Water(row, column + m_dx) && !Corner(c)) HitWall(c);
  if (m_vx < 0 && m_x < 50) HitWall(-1);
  if (m_vy != 0 && !cWater && !Water(row + m_dy, column) && !Corner(c)) HitWall(c);
  const int px = m_x % 100, py = m_y % 100;
  // The blocked quarter is lower right for 9, lower left for 13, upper right for 16 and upper left
  // for 20. In a cell of code 9, a swimmer at (260, 170) is at (60, 70) inside it, so moving right
  // or down is a hit.
  if ((c == 9 && px > 50 && py > 50 && (m_vx > 0 || m_vy > 0)) ||
      (c == 13 && px < 50 && py > 50 && (m_vx < 0 || m_vy > 0)) ||
      (c == 16 && px > 50 && py < 50 && (m_vx > 0 || m_vy < 0)) ||
      (c == 20 && px < 50 && py < 50 && (m_vx < 0 || m_vy < 0)))
    HitWall(-1);

  m_x += m_vx;
  // A vertical stroke has just reset m_idleY to 0, so a stroking swimmer moves vertically every
  // tick, while a coasting one does so every second tick.
  if (m_idleY % 2 == 0) m_y += m_vy;
  PushHistory();
  if (m_bump) m_state = kSwimBumped;
  // Taken again because HitWall may have zeroed a speed since the directions were last set.
  m_dx = Sign(m_vx);
  m_dy = Sign(m_vy);
  SetAnimation(oldDx, oldDy, oldState);

  ++m_regeneration;
  // Floating regains energy twice as fast as swimming. Ticks in other states still count, so a
  // point may be due on the first swimming or floating tick after them.
  if ((m_state == kSwimFloating && m_regeneration >= 10) || (m_state == kSwimSwimming && m_regeneration >= 20)) {
    if (player.energy < m_data.maxEnergy) AddToRecord(player.energy, kEnergyRange, 1);
    m_regeneration = 0;
  }
  ++m_idleX;
  ++m_idleY;
}

// Decides whether contact with a bank is ignored, stops one axis or becomes a full bump. It reads
// m_dx and m_dy, so the caller must have set them from the current speeds. A code of -1 matches no
// bank and goes to the cell test.
void CSwimmer::HitWall(int code) {
  if (m_vx == 0 && m_vy == 0) return;
  const bool up = m_vx == 0 && m_vy < 0, down = m_vx == 0 && m_vy > 0;
  const bool left = m_vx < 0 && m_vy == 0, right = m_vx > 0 && m_vy == 0;
  // Moving straight in the listed direction for a bank code is no hit, so a swimmer can leave the
  // bank it touches.
  if (((code == 11 || code == 14) && up) || ((code == 10 || code == 17) && left) ||
      ((code == 12 || code == 19) && right) || ((code == 15 || code == 18) && down))
    return;
  const bool outer =
      code == 10 || code == 11 || code == 12 || code == 14 || code == 15 || code == 17 || code == 18 || code == 19;
  // An axis is stopped only if the cell ahead is closed and the one behind is water. With speeds
  // (3, -2), a bank on the right and water on the left and above, vx becomes 0 and the swimmer
  // slides on upward without a bump.
  if (!outer) {
    const int column = m_x / 100, row = m_y / 100;
    if (!Water(row, column + m_dx) && Water(row, column - m_dx)) m_vx = 0;
    if (!Water(row + m_dy, column) && Water(row - m_dy, column)) m_vy = 0;
    if (m_vx != 0 || m_vy != 0) return;
  }
  m_bump = 1;
  m_state = kSwimBumped;
  SetAnimation(m_dx, m_dy, kSwimForceAnimation);
  m_idleX = m_idleY = 0;
  m_vx = m_vy = 0;
  if (LocalInEarshot(false)) PlayIfIdle(m_reactionSound);
}

// With direction and state unchanged it advances the running animation; otherwise it starts the
// one that fits the new values. The caller passes the values from before its changes.
void CSwimmer::SetAnimation(int oldDx, int oldDy, int oldState) {
  if (m_dx == oldDx && m_dy == oldDy && m_state == oldState) {
    // Active states advance every tick while air lasts. Floating, breathing and airless swimmers
    // advance on odd ticks, and a shocked one also when its stun is at 15 or 5.
    const bool advance = (m_state == kSwimShocked && m_stun % 10 == 5) ||
                         (m_state != kSwimFloating && m_state != kSwimBreathing && m_air > 0) ||
                         m_screen->TickCounter() % 2 == 1;
    if (advance) ++m_frame;
    if (m_frame < m_animFirst + m_animCount) return;
    m_bump = 0;
    if (!m_turning) {
      // Floating alternates between animations 6 and 7. The comparison depends on the frames of 6
      // lying before those of 7 in the sprite set.
      if (m_state == kSwimFloating)
        StartAnimation(m_animFirst < m_data.firstFrames[7] ? 7 : 6, Facing());
      else
        m_frame = m_animFirst;
      return;
    }
    // A finished turn drops into the switch below. Old and new direction are equal by then, so the
    // plain swimming animation follows.
    m_turning = 0;
  }
  switch (m_state) {
    case kSwimSwimming: {
      const int told = SwimDirectionIndex(oldDx, oldDy);
      // Crossing from a rightward to a leftward direction, or back, first plays animation 3 in the
      // block of the old direction. Going from right to left plays its block 0, then block 3 of
      // animation 0.
      if (((told == 0 || told == 1 || told == 5) && m_dx < 0) || (told >= 2 && told <= 4 && m_dx > 0)) {
        m_turning = 1;
        StartAnimation(3, told);
      } else if (m_vx == 0 && m_vy < 0) {
        StartAnimation(8, 0);
      } else if (m_vx == 0 && m_vy > 0) {
        StartAnimation(9, 0);
      } else {
        StartAnimation(0, SwimDirectionIndex(m_dx, m_dy));
      }
      break;
    }
    case kSwimShocked: StartAnimation(4, Facing()); break;
    case kSwimStung: StartAnimation(5, Facing()); break;
    case kSwimBumped: StartAnimation(1, Facing()); break;
    // Takes the old direction because a person's speeds were just zeroed to breathe, and Facing
    // would then answer 1 whichever way the swimmer had been going.
    case kSwimBreathing: StartAnimation(2, oldDx != 1 ? 1 : 0); break;
    default: StartAnimation(6, Facing()); break;
  }
}

void CSwimmer::Draw() {
  for (int k = 0; k < m_screen->ViewCount(); ++k) {
    if (!m_screen->OverlapsX(k, m_x - m_halfWidth, m_x + m_halfWidth)) continue;
    const SwimView& v = m_screen->View(k);
    m_screen->ClipToView(k);
    if (m_sprites)
      m_sprites->Draw(m_frame, gBackDib, m_x - m_halfWidth - v.cameraX + v.screenX, m_y - m_halfHeight - v.cameraY);
  }
  m_screen->ClipToScreen();
}

// Settles this tick's strokes by priority: air when nearly empty, then a way round a wall, then
// the route marks. It also changes the speeds directly, before Update adds the pressed strokes to
// them.
void CSwimmer::SteerComputer() {
  InputRecord& in = gInputs[m_slot];
  for (int b = kRight; b <= kAction; ++b) in[b] = 0;
  const int c = m_x / 100, r = m_y / 100;
  const int cL = (m_x - m_halfWidth) / 100, cR = (m_x + m_halfWidth) / 100;
  const int rT = (m_y - m_halfHeight) / 100, rB = (m_y + m_halfHeight) / 100;

  if (m_air < 50) {
    const CAirPump* pump = nullptr;
    for (const auto& held : m_screen->m_pumps) {
      const CAirPump* p = held.get();
      const int dy = p->m_y - m_y + 30;
      // A pump qualifies from 30 pixels above the swimmer to 169 below, less than 600 away
      // sideways, with open water along the swimmer's row. The first match in the list is taken,
      // not the nearest.
      if (dy < 0 || dy >= 200 || std::abs(m_x - p->m_x) >= 600) continue;
      const int pc = p->m_x / 100;
      bool open = true;
      for (int col = std::min(c, pc); col <= std::max(c, pc) && open; ++col) open = Water(r, col);
      if (open) {
        pump = p;
        break;
      }
    }
    if (pump) {
      if (PumpContact() >= 0) {
        m_vx = m_vy = 0;
        m_state = kSwimBreathing;
      } else {
        // The same offsets as in PumpContact with the sign turned, so at least one direction is
        // pressed as long as this pump is out of reach.
        const int dy = m_y - pump->m_y + 16, dx = m_x - pump->m_x + 6;
        if (dy >= 21) Press(kUp);
        if (dy < -20) Press(kDown);
        if (dx >= 21) Press(kLeft);
        if (dx < -20) Press(kRight);
      }
      return;
    }
  }

  // Even when it answers -1 this call may have zeroed a speed, and the branches below then see a
  // swimmer at rest.
  const int turn = ComputerSteer();
  if (turn >= 0) {
    static constexpr int kByteOf[4] = {kRight, kDown, kLeft, kUp};
    Press(kByteOf[turn]);
    return;
  }

  const std::uint8_t k = Course().At(r, c);
  // Keeps the current vertical direction; without one it goes up if the route lies above, else
  // down.
  const auto byVy = [&] {
    if (m_vy == 0)
      Press(Route(r - 1, c) ? kUp : kDown);
    else
      Press(m_vy < 0 ? kUp : kDown);
  };
  // Across the course: a route corner turns the swimmer and brakes it.
  const auto alongRow = [&](int forward, int back, int aheadColumn) {
    if (k == kTileRouteDown) {
      Press(kDown);
      Press(back);
    } else if (k == kTileRouteUp) {
      Press(kUp);
      Press(back);
    } else if (Route(r, aheadColumn)) {
      Press(forward);
    } else {
      byVy();
    }
  };
  if (m_vx > 0) {
    if (m_x + m_halfWidth > kSwimCourseLength)
      Press(kRight);
    else
      alongRow(kRight, kLeft, cR);
  } else if (m_vx < 0) {
    alongRow(kLeft, kRight, cL);
  } else if (m_vy != 0) {
    const int ahead = m_vy < 0 ? r - 1 : r + 1;
    if (k == kTileRoute) {
      // The route leaves this row elsewhere: a swimmer that coasted on
      // would cross the run into water the route never marked, so it stops
      // here and turns along the run.
      Press(m_vy < 0 ? kDown : kUp);
    } else if (m_slot == 3 || !Water(ahead, c) || RandomFloat() >= 0.3) {
      if (k == kTileRouteDown)
        Press(kDown);
      else if (k == kTileRouteUp)
        Press(kUp);
    } else {
      Press(m_vy < 0 ? kUp : kDown);
    }
  } else if (m_state != kSwimBreathing) {
    if (k == kTileRouteDown) {
      Press(kDown);
    } else if (k == kTileRouteUp) {
      Press(kUp);
    } else if (k == kTileRoute) {
      const int way = RunExit(r, c);
      if (way > 0)
        Press(kRight);
      else if (way < 0)
        Press(kLeft);
      else if (RandomFloat() < 0.6 && Water(r, cR))
        Press(kRight);
      else if (Water(r, cL))
        Press(kLeft);
    } else if (RandomFloat() < 0.6 && Water(rB, c)) {
      Press(kDown);
    } else if (RandomFloat() < 0.6 && Water(rT, c)) {
      Press(kUp);
    } else if (RandomFloat() < 0.4 && Water(r, cL)) {
      Press(kLeft);
    } else {
      Press(kRight);
    }
  }
  // Tested at the edges of the body rather than its centre, so the swimmer stops before its middle
  // enters the bank.
  if (m_vx < 0 && !Water(r, cL)) m_vx = 0;
  if ((m_vy > 0 && !Water(rB, c)) || (m_vy < 0 && !Water(rT, c))) m_vy = 0;
}

// Zeroes a speed that leads into a bank and, by chance, looks for an opening along that bank. When
// the draw fails or no opening is found it goes on, and -1 leaves the choice to the route.
int CSwimmer::ComputerSteer() {
  const int c = m_x / 100, r = m_y / 100;
  const int cL = (m_x - m_halfWidth) / 100, cR = (m_x + m_halfWidth) / 100;
  const int rT = (m_y - m_halfHeight) / 100, rB = (m_y + m_halfHeight) / 100;
  // The scans walk along the line of cells that stopped the swimmer (the
  // wall), from the swimmer outwards, while the line in front of it (the
  // lane the swimmer is in) stays open: the first opening in the wall is
  // the way round it. Begun on the swimmer's own cells, they would find
  // water at once and always answer up (or left).
  const auto alongColumn = [&](int wall, int lane) { return Course().OpeningAlongColumn(wall, lane, rT, rB); };
  const auto alongRow = [&](int wall, int lane) { return Course().OpeningAlongRow(wall, lane, cL, cR); };
  if (m_vx > 0 && !Water(r, cR)) {
    m_vx = 0;
    if (RandomFloat() < 0.5) {
      const int d = alongColumn(cR, cR - 1);
      if (d >= 0) return d;
    }
  }
  if (m_vx < 0 && !Water(r, cL)) {
    m_vx = 0;
    if (RandomFloat() < 0.5) {
      const int d = alongColumn(cL, cL + 1);
      if (d >= 0) return d;
    }
  }
  const std::uint8_t below = Course().At(rB, c), above = Course().At(rT, c);
  // Corner cells 9 and 13 are open in their upper half, so they do not stop a swimmer coming from
  // above. In the same way 16 and 20 are open from below.
  if (m_vy > 0 && below < kTileRouteUp && below != 9 && below != 13) {
    m_vy = 0;
    if (RandomFloat() < 0.3) {
      const int d = alongRow(rB, rB - 1);
      if (d >= 0) return d;
    }
  }
  if (m_vy < 0 && above < kTileRouteUp && above != 16 && above != 20) {
    m_vy = 0;
    if (RandomFloat() < 0.3) {
      const int d = alongRow(rT, rT + 1);
      if (d >= 0) return d;
    }
  }
  return -1;
}

// Measures the distance to an exit on both sides, stopping at the first cell that is not water.
// Exits 4 cells left and 3 right give 1; a tie also goes right, towards the finish.
int CSwimmer::RunExit(int row, int column) const {
  const auto exit = [&](int col) {
    const std::uint8_t v = Course().At(row, col);
    return v == kTileRouteUp || v == kTileRouteDown;
  };
  int left = -1, right = -1;
  for (int col = column; col >= 0 && Water(row, col) && left < 0; --col)
    if (exit(col)) left = column - col;
  // The finish ends the last run.
  for (int col = column; col < gCourseSize && Water(row, col) && right < 0; ++col)
    if (exit(col) || col == gCourseSize - 1) right = col - column;
  if (right >= 0 && (left < 0 || right <= left)) return 1;
  return left >= 0 ? -1 : 0;
}

void CSwimmer::AimAtCreature(int d) {
  // The draw comes first, so one random number is used even without a throw direction. Without the
  // test for -1, the default case below would treat it as a throw upward.
  if (!(RandomFloat() < 0.4) || d == -1) return;
  const auto inLine = [&](const CSeaCreature* s) {
    // A creature still cooling down from a weapon hit is no target.
    if (!s || s->m_cooldown != 0) return false;
    const int dx = s->m_x - m_x, dy = s->m_y - m_y;
    switch (d) {
      // Diagonal aim tolerates a tenth of the distance: at dx 200, a dy of -190 is off by 10 and
      // passes, while -175 is off by 25 and fails. Under 10 pixels the integer division gives 0
      // and nothing matches.
      case 0: return dx > 0 && dx < 500 && dy > -300 && dy < 0 && std::abs(dx + dy) < dx / 10;
      case 1: return dx > 0 && dx < 500 && std::abs(dy) < 40;
      case 2: return dx > 0 && dx < 500 && dy > 0 && dy < 300 && std::abs(dx - dy) < dx / 10;
      case 3: return dx > -500 && dx < 0 && dy > 0 && dy < 300 && std::abs(dx + dy) < dy / 10;
      case 4: return dx > -500 && dx < 0 && std::abs(dy) < 40;
      case 5: return dx > -500 && dx < 0 && dy > -300 && dy < 0 && std::abs(dy - dx) < -dy / 10;
      case 6: return dy > 40 && std::abs(dx) < 40;
      default: return dy < -40 && std::abs(dx) < 40;
    }
  };
  for (const auto* table : {&m_screen->m_sharks, &m_screen->m_eels, &m_screen->m_jellyfish})
    for (const auto& s : *table)
      if (inLine(s.get())) Press(kAction);
}

void CSwimmer::HashState(CStateHash& hash) const {
  // The order of the values is part of the hash. Sizes and the loaded file data stay out.
  for (const int v : {m_slot, m_dx, m_dy, m_turning, m_state, m_x, m_y, m_frame, m_animCount, m_animFirst, m_cooldown,
                      m_stun, m_vx, m_vy, m_idleX, m_idleY, m_air, m_bump, m_regeneration})
    hash.AddInt(v);
  for (int i = 0; i < kSwimHistory; ++i) {
    hash.AddInt(m_historyX[static_cast<std::size_t>(i)]);
    hash.AddInt(m_historyY[static_cast<std::size_t>(i)]);
  }
}

// The first matching condition wins, so a stun or bump hides low air, and breathing or a decided
// place hides both air and energy. Without a swimming screen or a swimmer in the slot the answer
// is 4.
int SwimmingFaceExpression(int player) {
  auto* screen = dynamic_cast<CSwimmingScreen*>(gCurrentScreen);
  if (!screen || player < 0 || player > 3) return 4;
  const CSwimmer* s = screen->m_swimmers[static_cast<std::size_t>(player)].get();
  if (!s) return 4;
  if (s->m_stun != 0 || s->m_state == kSwimBumped) return 3;
  if (s->m_y <= s->m_data.faceLimit || s->m_state == kSwimBreathing || gPlayers[player].place >= 0) return 2;
  if (s->m_air <= 0) return 0;
  if (s->m_air <= 50) return 1;
  return gPlayers[player].energy >= s->m_data.maxEnergy / 2 ? 5 : 4;
}
