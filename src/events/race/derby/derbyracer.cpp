/*
 * Simulates one skater per race frame and paints it for a view. Update runs numbered steps whose
 * order matters: upkeep, piece counting, the computer's effort, buttons, animation with its speed
 * and turning, then the move, which other racers and walls can undo. People and computer players
 * share these steps through the input record; for a computer the steering step writes holds that
 * the next Update reads, and the aiming step selects a weapon that the next one throws. Randomness
 * comes from the shared generator, so the number and order of draws belong to the simulation.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/random.h"
#include "display/dddib.h"
#include "display/spriteset.h"
#include "events/race/derby/derbyobjects.h"
#include "events/race/derby/derbyscreen.h"
#include "events/race/derby/rm/rmframework.h"
#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/gamestate.h"
#include "screen/players.h"
#include "screen/settings.h"
#include "screen/statehash.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

// First frames at a fixed spacing, one for each of the eight view sectors: Even(65, 7, 7) gives
// 65, 72, 79 and so on to 114, with 7 frames each.
constexpr DerbyAnimation Even(int first, int step, int count) {
  DerbyAnimation a{};
  for (int k = 0; k < 8; ++k) a.first[k] = first + step * k;
  a.count = count;
  return a;
}
// Takes the first frames as listed, for sheets whose spacing varies, such as kDedirGetUp going
// from 153 to 169.
constexpr DerbyAnimation Listed(const int (&f)[8], int count) {
  DerbyAnimation a{};
  for (int k = 0; k < 8; ++k) a.first[k] = f[k];
  a.count = count;
  return a;
}

constexpr int kDedirGlide[8] = {1, 9, 17, 25, 33, 41, 49, 57};
constexpr int kApeGlide[8] = {1, 7, 13, 18, 25, 31, 37, 43};
constexpr int kDedirGetUp[8] = {121, 129, 137, 145, 153, 169, 177, 185};

// clang-format off
constexpr DerbyAnimation kAnimations[6][kDerbyAnimations] = {
    {Listed(kDedirGlide, 1), Listed(kDedirGlide, 8), Even(65, 7, 7), Listed(kDedirGetUp, 8), Even(185, 3, 3),
     Even(233, 7, 7), Even(289, 7, 7), Even(345, 7, 7)},
    {Listed(kApeGlide, 1), Listed(kApeGlide, 6), Even(49, 7, 7), Even(105, 6, 6), Even(153, 5, 5), Even(193, 7, 7),
     Even(249, 8, 8), Even(313, 8, 8)},
    {Even(1, 8, 1), Even(1, 8, 8), Even(65, 7, 7), Listed(kDedirGetUp, 8), Even(185, 3, 3), Even(233, 7, 7),
     Even(289, 7, 7), Even(345, 7, 7)},
    {Even(1, 8, 1), Even(1, 8, 8), Even(65, 7, 7), Listed(kDedirGetUp, 8), Even(185, 3, 3), Even(233, 7, 7),
     Even(289, 7, 7), Even(345, 7, 7)},
    {Even(1, 8, 1), Even(1, 8, 8), Even(105, 7, 7), Even(161, 6, 6), Even(65, 5, 5), Even(209, 7, 7), Even(265, 8, 8),
     Even(329, 9, 9)},
    {Even(1, 10, 1), Even(1, 10, 10), Even(129, 6, 6), Even(177, 6, 6), Even(81, 6, 6), Even(225, 7, 7),
     Even(281, 7, 7), Even(337, 10, 10)},
};
// clang-format on

struct RacerSounds {
  const char* prefix;
  const char* voice;
};
// By character: the prefix names the action sounds and the voice the spoken lines, so character 0
// loads Go_att1.wav and gooline1.wav.
constexpr RacerSounds kRacerSounds[6] = {{"Go", "goo"}, {"Mo", "lar"}, {"St", "buf"},
                                         {"Am", "ama"}, {"Ka", "jac"}, {"Al", "fre"}};

float Distance2(float ax, float az, float bx, float bz) {
  const float dx = ax - bx, dz = az - bz;
  return dx * dx + dz * dz;
}

// The angle at h between a and p is exactly a right angle.
bool RightAngle(CTrackPoint a, CTrackPoint p, CTrackPoint h) {
  return Distance2(a.x, a.z, p.x, p.z) == Distance2(a.x, a.z, h.x, h.z) + Distance2(h.x, h.z, p.x, p.z);
}

void Hold(InputRecord& in, int i, bool on) { in[i] = on ? MakeInputByte(true, 0) : 0; }

}  // namespace

const DerbyAnimation& DerbyAnimationOf(int character, int animation) {
  return kAnimations[std::clamp(character, 0, 5)][std::clamp(animation, 0, kDerbyAnimations - 1)];
}

CRollerDerbyRacer::CRollerDerbyRacer(CRollerDerbyScreen* owner, int slot, float width, float height, int surfaceWidth,
                                     int surfaceHeight, CDDPalette* palette)
    : CRollerDerbyObject(owner, slot, width, height, surfaceWidth, surfaceHeight, palette) {}

// m_character must be set before this call, since it picks the file names.
void CRollerDerbyRacer::LoadSounds() {
  const RacerSounds& names = kRacerSounds[std::clamp(m_character, 0, 5)];
  const std::string prefix = std::string("sounds\\") + names.prefix;
  m_attack1Sound = CSoundSlot::Load(gExePath + (prefix + "_att1.wav").c_str());
  m_attack2Sound = CSoundSlot::Load(gExePath + (prefix + "_att2.wav").c_str());
  m_reactionSound = CSoundSlot::Load(gExePath + (prefix + "_rea1.wav").c_str());
  m_weaponSound = CSoundSlot::Load(gExePath + (prefix + "_weap.wav").c_str());
  // The finish line is drawn on every machine, whatever its memory, so that
  // all draw alike; the voices load everywhere for the same reason.
  const int d = 1 + RandomRaw() % 3;
  const std::string voice = std::string("extra\\rd\\") + names.voice;
  m_finishVoice = CSoundSlot::Load(gDataPath + (voice + "line" + std::to_string(d) + ".wav").c_str());
  for (std::size_t k = 0; k < m_leaderVoices.size(); ++k) {
    m_leaderVoices[k] = CSoundSlot::Load(gDataPath + (voice + "lead" + std::to_string(k + 1) + ".wav").c_str());
  }
}

bool CRollerDerbyRacer::SlotPlaying(int slot) const {
  return gSoundSystem && slot >= 0 && gSoundSystem->IsPlaying(slot);
}

// A sound that is still playing is left alone rather than restarted, so calling this on every
// frame of a contact does not make it stutter.
void CRollerDerbyRacer::PlaySlot(int slot) const {
  if (!gSoundSystem || slot < 0 || gSoundSystem->IsPlaying(slot)) return;
  gSoundSystem->Play(slot, 0, kSoundUnchanged, kSoundUnchanged, kSoundUnchanged, 0);
}

// The faster the racer, the smaller the turn per frame: a 24th of a half turn at speed 0, a 74th
// at speed 10.
float CRollerDerbyRacer::TurnStep() const { return kPi / (m_speed * 5.0f + 24.0f); }

void CRollerDerbyRacer::KnockOver(int power) {
  m_animation = kDerbyKnockedOver;
  m_animationFrame = 0;
  m_stunStars = static_cast<std::uint8_t>(1 + RandomRaw() % 9);
  m_stunTimer = 0;
  std::int32_t& energy = gPlayers[Player()].energy;
  const double endurance = gPlayers[Player()].endurance;
  // Endurance softens the blow and a pill doubles its share. With endurance 50 and power 100 the
  // loss is 0.0004 * 50 * 100 + 0.5 = 2.5; with a pill 100 - 2 * 50 leaves only the 0.5.
  energy = kEnergyRange.ClampTruncated(energy - 0.0004 * (100 - m_pillMultiplier * endurance) * power - 0.5);
}

void CRollerDerbyRacer::HashState(CStateHash& hash) const {
  CRollerDerbyObject::HashState(hash);
  // The stun stars are only drawn (and end as they are drawn): not hashed.
  for (const int v : {m_lap, m_pieces, m_character, m_getUpEnergy, m_swing, m_hold}) hash.AddInt(v);
  for (const std::uint8_t v : {m_regeneration, m_canBoost, m_resting, m_currentPiece, m_previousPiece, m_selected,
                               m_pillMultiplier, m_pillTimer, m_swerve, m_finished, m_steerHeld})
    hash.AddU8(v);
  hash.AddFloat(m_previousHeight);
  hash.AddFloat(m_speedFactor);
  hash.AddFloat(m_speed);
}

// The flag keeps the factor from being multiplied again, as Update calls this on every frame for a
// computer's unfinished seat.
void CRollerDerbyRacer::TakeComputerPace() {
  if (m_computerPace) return;
  m_computerPace = 1;
  m_speedFactor *= 1.5f;
}

void CRollerDerbyRacer::Update(DerbyObjectTable& objects) {
  PlayerRecord& me = gPlayers[Player()];
  InputRecord& in = gInputs[Player()];
  const bool computer = me.human == 0;
  // Read before any step changes the speed, so the whole frame turns at one rate.
  const float turn = TurnStep();
  // A seat given to the computer during the race (one that finishes does
  // not count) races at the computer's pace from then on.
  if (computer && me.place < 0) TakeComputerPace();
  if (computer) TakeOwnHolds(in);
  Upkeep(me, in);
  // The last position known to be free; Collide and HitWalls put the racer back here.
  const float px = m_x, pz = m_z;
  CountPieces(px, pz);
  if (computer) ComputerEffort(me, in);
  // 8.
  const DerbyHolds holds{in.Held(kActionUp), in.Held(kActionDown), in.Held(kActionLeft), in.Held(kActionRight)};
  // The direction holds are copied before this call but after ComputerEffort, so Animate sees the
  // push that the computer chose this frame.
  UseButtons(me, in);
  Animate(objects, me, holds, turn, computer);
  // 15.
  if (m_heading < 0)
    m_heading += kTwoPi;
  else if (m_heading > kTwoPi)
    m_heading -= kTwoPi;
  // 16.
  const float mult = static_cast<float>(m_pillMultiplier);
  float nx = m_x + std::cos(m_heading) * m_speed * mult;
  float nz = m_z + std::sin(m_heading) * m_speed * mult;
  Collide(objects, me, turn, px, pz, nx, nz, computer);
  m_x = nx, m_z = nz;
  if (computer && m_animation != kDerbyBlownUp) ComputerSteer(objects, in, turn, px, pz);
  HitWalls(in, px, pz, computer);
  if (computer) ComputerAim(objects, me, turn);
  // 21.
  m_piece = PieceAt(m_x, m_z);
  // The old height is kept before the new one replaces it; the next frame's Animate turns the
  // difference into speed.
  m_previousHeight = m_y;
  m_y = TrackHeight(m_piece, {m_x, m_z});
}

void CRollerDerbyRacer::TakeOwnHolds(InputRecord& in) const {
  // 1. A computer-driven racer whose record a machine's controls fill (a
  // person who has finished, or the seat of this machine when a computer
  // player has it) takes no keys: its record gets back the holds it set
  // itself, on every machine alike.
  const bool fedByControls = m_owner->m_savedHuman[static_cast<std::size_t>(Player())] ||
                             (gPlayMode != kPlayNetwork && m_slot == m_owner->LocalRacerSlot());
  if (!fedByControls) return;
  // Wipes what the controls wrote and restores only the steering, bit 0 for left and bit 1 for
  // right. The push is set again by ComputerEffort in the same Update.
  for (const int i : {kActionRight, kActionDown, kActionLeft, kActionUp, kActionFire1, kActionFire2}) in[i] = 0;
  Hold(in, kActionLeft, (m_steerHeld & 1) != 0);
  Hold(in, kActionRight, (m_steerHeld & 2) != 0);
}

// Items that have run out are deselected before the buttons can use them. A racer that spent all
// its energy may push again once it has at least 10, and a pill wears off in the update after its
// timer reaches 0.
void CRollerDerbyRacer::Upkeep(PlayerRecord& me, const InputRecord& in) {
  // 2.
  if ((m_selected == kDerbyItemPill && me.pills <= 0) || (m_selected == kDerbyItemWeapon && me.weapons <= 0))
    m_selected = kDerbyItemNone;
  // 3.
  if (m_pillTimer == 0)
    m_pillMultiplier = 1;
  else
    --m_pillTimer;
  // 4.
  if (!m_canBoost && me.energy > 9) m_canBoost = 1;
  // 5.
  m_regeneration = static_cast<std::uint8_t>(m_regeneration + (in.Held(kActionUp) ? 1 : 21));
  // With the up key held, one point of energy takes 80 updates; without it the counter goes 21,
  // 42, 63, 84 and gives a point on the fourth.
  if (m_regeneration > 79) {
    m_regeneration = 0;
    me.energy = std::min(100, me.energy + 1);
  }
}

// Counts steps between neighbouring pieces, around the ring in both directions. Off the course the
// last piece stands, and a jump of more than one piece counts nothing.
void CRollerDerbyRacer::CountPieces(float px, float pz) {
  // 6.
  m_previousPiece = m_currentPiece;
  const int here = PieceAt(px, pz);
  if (here != kNoPiece) m_currentPiece = static_cast<std::uint8_t>(here);
  if (m_currentPiece == (m_previousPiece + kTrackPieces - 1) % kTrackPieces)
    --m_pieces;
  else if (m_currentPiece == (m_previousPiece + 1) % kTrackPieces)
    ++m_pieces;
  // A lap needs 24 net steps forward as well as piece 0. Backing from piece 0 to 23 makes the
  // count -1, and coming forward again only returns it to 0, so rocking over the line earns no
  // lap.
  if (m_pieces > 23 && m_currentPiece == 0) {
    m_pieces = 0;
    ++m_lap;
  }
}

void CRollerDerbyRacer::ComputerEffort(PlayerRecord& me, InputRecord& in) {
  // 7.
  bool backToGlide = false;
  if (m_animation != kDerbyBlownUp && m_animation != kDerbyGetUp && m_animation != kDerbyKnockedOver) {
    Hold(in, kActionUp, true);
    // Two limits keep the computer from flickering between pushing and resting: it stops below 21
    // and starts again only at 40.
    if (me.energy < 21) m_resting = 1;
    if (m_resting && m_animation != kDerbyThrow) {
      Hold(in, kActionUp, false);
      me.energy = std::min(100, me.energy + 1);
      if (me.energy > 39) m_resting = 0;
      backToGlide = true;
    }
  }
  // The weapon was selected by ComputerAim at the end of an earlier update; a racer that already
  // has a place puts it away instead.
  if (m_selected == kDerbyItemWeapon) {
    if (me.place < 0)
      m_animation = kDerbyThrow;
    else
      m_selected = kDerbyItemNone;
  } else if (backToGlide) {
    m_animation = kDerbyGlide;
  }
}

void CRollerDerbyRacer::UseButtons(PlayerRecord& me, const InputRecord& in) {
  // 9.
  static_assert(kDerbyItemNone == 0 && kDerbyItemWeapon == 1 && kDerbyItemPill == 2);
  if (in.Presses(kActionFire2)) m_selected = static_cast<std::uint8_t>(NextItemInHand(me, m_selected));
  // 10.
  if (in.Held(kActionFire1)) {
    if (m_selected == kDerbyItemNone) {
      // Both punches are equally likely here, and the draw is made only when no item is selected.
      if (RandomFloat() >= 0.5) {
        m_animation = kDerbyPunch2;
        PlaySlot(m_attack2Sound.Get());
      } else {
        m_animation = kDerbyPunch1;
        PlaySlot(m_attack1Sound.Get());
      }
    } else if (m_selected == kDerbyItemWeapon) {
      if (me.weapons > 0)
        m_animation = kDerbyThrow;
      else
        m_selected = kDerbyItemNone;
    } else if (me.pills > 0 && m_pillMultiplier == 1) {
      // The multiplier test keeps a second pill from being swallowed while one works. Speed and
      // punch power are doubled for about 200 updates.
      --me.pills;
      m_pillTimer = 200;
      m_pillMultiplier = 2;
      m_owner->PlaySound(kDerbySoundPill);
    }
  }
}

void CRollerDerbyRacer::Animate(DerbyObjectTable& objects, PlayerRecord& me, const DerbyHolds& holds, float turn,
                                bool computer) {
  const auto [up, down, left, right] = holds;
  // 11.
  if (m_previousHeight == m_y) m_speed *= 0.995f;
  // 12.
  const DerbyAnimation& anim = DerbyAnimationOf(m_character, m_animation);
  // An animation that has run its frames falls back to gliding. Being blown up is exempt, because
  // its case below holds the last frame until enough energy is back.
  if (++m_animationFrame >= anim.count && m_animation != kDerbyBlownUp) {
    m_animation = kDerbyGlide;
    m_animationFrame = 0;
    // Without this ComputerEffort would start another throw at once; ComputerAim has to pick the
    // weapon again first.
    if (computer) m_selected = kDerbyItemNone;
  }
  // 13.
  if (m_animation == kDerbyThrow && m_animationFrame == 2) {
    // The weapon leaves the hand on frame 2 and takes the first free slot, which may be one a mine
    // has left. If the table is full, nothing is thrown and no weapon is used up.
    for (int s = kDerbyFirstMineSlot; s < kDerbyObjectCount; ++s) {
      if (objects[static_cast<std::size_t>(s)]) continue;
      if (me.weapons > 0) {
        objects[static_cast<std::size_t>(s)] = std::make_unique<CRollerDerbyWeapon>(m_owner, s, *this);
        PlaySlot(m_weaponSound.Get());
        --me.weapons;
      }
      break;
    }
  }
  // 14.
  switch (m_animation) {
    case kDerbyGlide: {
      if (!computer && !m_canBoost && !up) me.energy = std::min(100, me.energy + 1);
      // Any push or turn starts the stroke animation, and speed is added only here in the glide
      // case. Holding the key therefore gives one boost of m_speedFactor for each stroke, not one
      // per frame.
      if ((up && m_canBoost) || left || right) {
        m_animationFrame = 0;
        m_animation = kDerbyPush;
      }
      if (up && m_canBoost) {
        m_speed += m_speedFactor;
        me.energy -= 4;
        // Empty energy blocks further pushes until Upkeep clears the block.
        if (me.energy <= 0) {
          me.energy = 0;
          m_canBoost = 0;
        }
      } else if (down) {
        m_speed -= 0.5f;
      }
      if (m_speed < 0) m_speed = 0;
      // Slope: coming down 5 units since the last frame adds 1 to the speed, and climbing 5 takes
      // 1 off.
      m_speed += (m_previousHeight - m_y) * 0.2f;
      const float t = computer ? 2.0f * turn : turn;
      if (left) m_heading += t;
      if (right) m_heading -= t;
      break;
    }
    case kDerbyPush: {
      const int count = DerbyAnimationOf(m_character, kDerbyPush).count;
      if (m_slot == m_owner->LocalRacerSlot() && (m_animationFrame == 1 || m_animationFrame == count / 2))
        m_owner->PlaySound(kDerbySoundBlade);
      else if (gPlayMode == kPlayTwoLocal && m_slot == 3 && (m_animationFrame == 0 || m_animationFrame == count / 2))
        m_owner->PlaySound(kDerbySoundBlade);
      // Turning during a stroke costs 1 percent of the speed each frame, which turning in a glide
      // does not.
      if (left) {
        m_heading += turn;
        m_speed *= 0.99f;
      }
      if (right) {
        m_heading -= turn;
        m_speed *= 0.99f;
      }
      break;
    }
    case kDerbyBlownUp: {
      // One point every second frame, on top of the regeneration in Upkeep, until the level the
      // mine noted is reached.
      if (m_owner->m_frameCounter % 2 == 1) me.energy = std::min(100, me.energy + 1);
      const int count = DerbyAnimationOf(m_character, kDerbyBlownUp).count;
      if (m_animationFrame >= count) {
        m_animationFrame = count - 1;
        if (me.energy >= m_getUpEnergy) {
          m_animationFrame = 0;
          m_animation = kDerbyGetUp;
        }
      }
      break;
    }
    default: break;
  }
}

// A racer closer than 3 units blocks the move. The loop goes on afterwards from the old position,
// so a second racer can be met in the same frame.
void CRollerDerbyRacer::Collide(DerbyObjectTable& objects, const PlayerRecord& me, float turn, float px, float pz,
                                float& nx, float& nz, bool computer) {
  // 17.
  for (int s = kDerbyFirstRacerSlot; s < kDerbyFirstRacerSlot + 4; ++s) {
    if (s == m_slot) continue;
    CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
    if (!o || o->Kind() != DerbyKind::Racer) continue;
    auto* other = static_cast<CRollerDerbyRacer*>(o);
    if (Distance2(nx, nz, other->m_x, other->m_z) >= 9.0f) continue;
    nx = px, nz = pz;
    bool knock = false;
    const bool punching = m_animation == kDerbyPunch1 || m_animation == kDerbyPunch2;
    if (computer) {
      // Turns a random way to get around a racer lying in the path.
      if (other->m_animation == kDerbyBlownUp) {
        m_heading += RandomFloat() < 0.5 ? turn : -turn;
      } else if (!punching) {
        const double r = RandomFloat();
        // One contact frame in ten brings a punch: 6 percent the first kind, 4 percent the second.
        if (r < 0.1) {
          if (r < 0.06) {
            m_animation = kDerbyPunch1;
            PlaySlot(m_attack1Sound.Get());
          } else {
            m_animation = kDerbyPunch2;
            PlaySlot(m_attack2Sound.Get());
          }
          m_animationFrame = 0;
          knock = true;
        } else {
          PlaySlot(m_reactionSound.Get());
        }
      }
    } else if (punching) {
      // A person's punch lasts several frames, so a racer already down is not knocked over again
      // by the same one.
      knock = other->m_animation != kDerbyKnockedOver && other->m_animation != kDerbyBlownUp;
    } else {
      PlaySlot(m_reactionSound.Get());
    }
    if (knock) {
      PlaySlot(m_reactionSound.Get());
      other->KnockOver(static_cast<int>(m_pillMultiplier * me.strength * 5.0));
    }
  }
}

// Looks for a wall ahead along the heading and steers parallel to it, then looks for a mine and
// swerves. The holds written here take effect in the next Update, as this frame's have already
// been read.
void CRollerDerbyRacer::ComputerSteer(const DerbyObjectTable& objects, InputRecord& in, float turn, float px,
                                      float pz) {
  // 18.
  const float look = m_speed + 110.0f;
  if (m_swerve == 0) {
    CTrackPoint a{px, pz}, b{px + look * std::cos(m_heading), pz + look * std::sin(m_heading)}, h;
    if (!TrackWallHit(a, b, h)) {
      Hold(in, kActionLeft, false);
      Hold(in, kActionRight, false);
      m_steerHeld = 0;
    } else if (!RightAngle(a, {px, pz}, h)) {
      // After a hit a and b are used as the ends of the edge, no longer as the line passed in, so
      // w is the direction of the wall.
      const float w = std::atan2(b.z - a.z, b.x - a.x);
      // Within 7.5 degrees of the wall the heading snaps to it and the racer gives up this frame's
      // move.
      if (std::fabs(w - m_heading) <= kPi / 24.0f) {
        m_x = px, m_z = pz;
        m_heading = w;
        Hold(in, kActionLeft, false);
        Hold(in, kActionRight, false);
        m_steerHeld = 0;
        m_animation = kDerbyGlide;
      } else {
        m_animation = kDerbyPush;
        // Brings the difference into half a turn either way, so the shorter side wins: wall at -90
        // degrees, heading 10, gives 270 - 10 = 260, then -100, a right turn.
        float d = (w < 0 ? w + kTwoPi : w) - m_heading;
        if (d > kPi)
          d -= kTwoPi;
        else if (d < -kPi)
          d += kTwoPi;
        Hold(in, kActionLeft, d >= 0);
        Hold(in, kActionRight, d < 0);
        m_steerHeld = d >= 0 ? 1 : 2;
      }
      m_speed *= 0.9f;
    }
  }
  // Distance to the point tested for mines: 30 units at speed 10, 25 at speed 20.
  const float ahead = m_speed < 15.0f ? m_speed + 20.0f : m_speed + 5.0f;
  const float qx = px + ahead * std::cos(m_heading), qz = pz + ahead * std::sin(m_heading);
  if (m_swerve == 0) {
    for (int s = kDerbyFirstMineSlot; s <= kDerbyLastMineSlot; ++s) {
      const CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
      if (o && Distance2(o->m_x, o->m_z, qx, qz) < 9.0f) {
        // The chosen side is kept and turned towards on every update, with the wall look-ahead
        // switched off, until HitWalls or a mine's blast sets it back to 0.
        m_swerve = RandomFloat() >= 0.5 ? 2 : 1;
        break;
      }
    }
  }
  if (m_swerve == 1)
    m_heading += turn;
  else if (m_swerve == 2)
    m_heading -= turn;
}

void CRollerDerbyRacer::HitWalls(const InputRecord& in, float px, float pz, bool computer) {
  // 19.
  if (m_x != px || m_z != pz) {
    CTrackPoint a{px, pz}, b{m_x, m_z}, h;
    // The step crosses a wall, so the racer goes back to where it stood and what follows depends
    // on the up key: without it the racer stops, and falls over if faster than 3; with it the
    // racer tries to go along the wall.
    if (TrackWallHit(a, b, h)) {
      m_x = px, m_z = pz;
      m_swerve = 0;
      const CTrackPoint p{px, pz};
      if (!in.Held(kActionUp)) {
        const float was = m_speed;
        m_speed = 0;
        if (was > 3.0f) {
          m_animation = kDerbyKnockedOver;
          m_animationFrame = 0;
          PlaySlot(m_reactionSound.Get());
          m_stunTimer = 0;
          m_stunStars = static_cast<std::uint8_t>(1 + RandomRaw() % 9);
        }
      } else if (!RightAngle(a, p, h)) {
        // Unit direction of the edge hit, with a zero vector for an edge of no length so that
        // nothing is divided by 0.
        const float ux0 = b.x - a.x, uz0 = b.z - a.z;
        const float len = std::sqrt(ux0 * ux0 + uz0 * uz0);
        const float ux = len > 0 ? ux0 / len : 0, uz = len > 0 ? uz0 / len : 0;
        if (computer) {
          // The computer turns along the edge at half speed and stays in place this frame.
          m_heading = std::atan2(uz, ux);
          m_speed *= 0.5f;
        } else {
          // Law of cosines for the angle at h between the racer and end a. For a at (0,0), h at
          // (3,0) and p at (0,4) the squares are 25, 16 and 9, so c is (25 - 16 + 9) / 30 = 0.6,
          // and the racer slides 0.6 units towards b, on in its direction of travel.
          const float hp = Distance2(h.x, h.z, p.x, p.z), ap = Distance2(a.x, a.z, p.x, p.z),
                      ah = Distance2(a.x, a.z, h.x, h.z);
          const float denominator = 2.0f * std::sqrt(hp * ah);
          const float c = denominator > 0 ? (hp - ap + ah) / denominator : 0.0f;
          CTrackPoint from{px, pz}, to{px + c * ux, pz + c * uz}, h2;
          // The slide itself may meet another wall, as in a corner; then the racer stays put and
          // loses its speed.
          if (!TrackWallHit(from, to, h2)) {
            m_x = px + c * ux;
            m_z = pz + c * uz;
          } else {
            m_speed = 0;
          }
        }
      } else {
        m_speed = 0;
      }
    }
  }
}

void CRollerDerbyRacer::ComputerAim(const DerbyObjectTable& objects, const PlayerRecord& me, float turn) {
  // 20.
  for (int s = kDerbyFirstRacerSlot; s < kDerbyFirstRacerSlot + 4; ++s) {
    if (s == m_slot) continue;
    const CRollerDerbyObject* o = objects[static_cast<std::size_t>(s)].get();
    if (!o) continue;
    const float dx = o->m_x - m_x, dz = o->m_z - m_z;
    if (dx == 0 && dz == 0) continue;
    // The arc tangent covers only half the circle, so targets with a smaller x get half a turn
    // more: an offset of (-10, 10) gives -45, then 135 degrees.
    float a = dx == 0 ? (dz > 0 ? kPi / 2 : -kPi / 2) : std::atan(dz / dx);
    if (o->m_x < m_x) a += kPi;
    // Selects the weapon when a racer at the same height or above lies within one turn step of the
    // heading.
    if (std::fabs(m_heading - a) < turn && m_y <= o->m_y && me.weapons > 0) m_selected = kDerbyItemWeapon;
  }
}

void CRollerDerbyRacer::Draw(DerbyObjectTable& objects, int viewer) {
  if (!PlaceDecal(objects, viewer)) return;
  // Needs no check: PlaceDecal returned true, so the viewer's slot is valid and filled.
  const CRollerDerbyObject* v = objects[static_cast<std::size_t>(viewer)].get();
  float d = v->m_heading - m_heading + kPi / 8;
  while (d < 0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  // Eight sectors of 45 degrees; the extra 22.5 added above centres them. Equal headings give 0.5,
  // so sector 0 shows the skater from behind, and a quarter turn gives 2.5, sector 2.
  const int sector = std::clamp(static_cast<int>(d / kPi * 4), 0, 7);
  if (!m_sprites || !m_image) return;
  const DerbyAnimation& a = DerbyAnimationOf(m_character, m_animation);
  // The skater is copied first so that the stars land on top of it.
  m_sprites->CopyFrameTo(a.first[sector] + m_animationFrame, m_image->pixels, m_image->bytesPerLine, 1);
  if (m_stunStars && m_owner->m_starSprites) {
    const int t = m_stunTimer;
    const int pitch = m_image->bytesPerLine;
    // Gives the pixels from a row and column onward, or an empty span when the start lies outside
    // the image.
    const auto at = [&](int row, int column) {
      const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(row) * pitch + column;
      if (row < 0 || column < 0 || offset >= static_cast<std::ptrdiff_t>(m_image->pixels.size()))
        return std::span<std::uint8_t>{};
      return std::span<std::uint8_t>(m_image->pixels).subspan(static_cast<std::size_t>(offset));
    };
    // The two stars start at row 48 and drift up and apart: by the sixth drawing they are at row
    // 43, columns 65 and 15.
    m_owner->m_starSprites->CopyFrameTo(m_stunStars, at(48 - t, 60 + t), pitch, 0);
    m_owner->m_starSprites->CopyFrameTo(1 + (static_cast<int>(m_x) + m_stunStars) % 9, at(48 - t, 20 - t), pitch, 0);
    if (m_texture) m_texture->Changed();
    // Counted per drawing, not per update: the stars end after six.
    if (++m_stunTimer > 5) m_stunStars = 0;
  }
  if (m_texture) m_texture->Changed();
}
