/*
 * Ages, moves and draws the objects that fighters leave in the screen's table for a short while. A
 * weapon tests for a hit where it stands before it moves on, and a hit changes the victim's energy
 * at once but leaves its new state in m_hit, which the victim takes over in its own next Update.
 * Points go to whatever sits in the thrower's entry. Update may delete the object it runs on, so a
 * caller must not touch the object afterwards without looking it up again.
 */
#include "events/arena/kickboxing/kickboxingeffects.h"

#include <algorithm>
#include <memory>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "events/arena/kickboxing/kickboxingfighter.h"
#include "events/arena/kickboxing/kickboxingscreen.h"
#include "events/arena/kickboxing/kickboxingtables.h"
#include "screen/players.h"
#include "screen/statehash.h"

namespace {

constexpr int kWeaponLife = 40;
constexpr float kWeaponSpeed = 15.0f;
// About 15 divided by the square root of 2, the share of each axis, so a diagonal throw covers as
// much ground per update as a straight one.
constexpr float kWeaponDiagonal = 10.6065f;
constexpr int kVidoDescentSteps = 6;
constexpr float kVidoDescent = 40.0f;
constexpr int kEffectLife = 5;
constexpr int kPuffSize = 40;

// An effect one frame older; past its life it is gone (deleted), and true.
bool Expired(CKickboxingObject& effect) {
  ++effect.m_step;
  if (effect.m_step <= kEffectLife) return false;
  delete &effect;
  return true;
}

}  // namespace

// The seat is clamped because it picks both the sprite set and the thrower's table entry. The hot
// spot is the middle of the first picture and serves for the later ones too.
CKickboxingWeapon::CKickboxingWeapon(CKickboxingScreen* screen, int slot, int seat, int character)
    : CKickboxingObject(screen, slot) {
  const int s = std::clamp(seat, 0, kPlayerCount - 1);
  m_sprites = screen ? screen->m_weaponSets[static_cast<std::size_t>(s)].get() : nullptr;
  m_kind = kKindWeapon;
  if (CDDDib* first = m_sprites ? m_sprites->GetSurface(1) : nullptr) {
    m_hotX = first->GetWidth() / 2;
    m_hotY = first->GetHeight() / 2;
  }
  m_character = character;
  m_throwerSlot = CKickboxingScreen::kFirstFighter + s;
  m_frame = 1;
  m_radius = 10.0f;
}

void CKickboxingWeapon::Update() {
  ++m_step;
  if (m_step > kWeaponLife || !m_screen) {
    delete this;
    return;
  }
  // The weapon starts at its thrower's position, so a hit on that entry is ignored. Anything else
  // uses the weapon up, even scenery or a fighter already lying down, who loses no energy.
  const int h = m_screen->HitTest(m_slot, 3);
  if (h >= 0 && h != m_throwerSlot) {
    if (h >= CKickboxingScreen::kFirstFighter) m_screen->SpawnDustPuff(m_x, m_y, m_z);
    CKickboxingObject* hit = m_screen->ObjectAt(h);
    if (hit && hit->m_kind == kKindFighter && hit->m_state != kFighterKnockedDown) {
      auto& v = static_cast<CKickboxingFighter&>(*hit);
      CKickboxingObject* thrower = m_screen->ObjectAt(m_throwerSlot);
      const PlayerRecord& victim = gPlayers[v.m_player];
      const int power = gPlayers[m_throwerSlot - CKickboxingScreen::kFirstFighter].weaponPower;
      // Under a power pill an Endurance above 50 turns the loss negative:
      // the hit heals, up to the maximum energy.
      const float loss = (100.0f - static_cast<float>(victim.endurance) * static_cast<float>(v.m_speedFactor)) *
                         (static_cast<float>(power) * 5.0f) * 0.0004f;
      // With endurance 50, no pill and weapon power 50 the loss is 50 * 250 * 0.0004 = 5.
      v.m_energy = std::min(v.m_energy - loss, kKickboxingEnergyMax);
      // This fills in the position, facing and step of the pending hit but not its state; the
      // branches below must set that, or the victim never reacts.
      v.StartHitFrom(m_throwerSlot, m_facing);
      if (v.m_energy <= 0.0f) {
        v.m_energy = 0.0f;
        if (thrower) thrower->m_points += 15;
        v.m_hit.state = kFighterKnockedDown;
        if (m_screen->VoicesLoaded()) m_screen->PlayKnockoutVoice(v, static_cast<int>(m_x));
        CKickboxingScreen::Play(v.m_bigReactSound.Get());
        v.m_hit.knockDir = m_facing;
        v.m_hit.knockSpeed = 8;
      } else {
        if (thrower) thrower->m_points += 3;
        v.m_hit.state = kFighterHitByKick;
        CKickboxingScreen::Play(v.m_reactSound.Get());
        v.m_hit.knockDir = 0;
        v.m_hit.knockSpeed = 0;
      }
    }
    delete this;
    return;
  }
  // For this character, steps 1 to 6 only lower the weapon, 240 units in all; the flight along the
  // facing starts at step 7.
  if (m_character == kVido && m_step <= kVidoDescentSteps) {
    m_z -= kVidoDescent;
  } else {
    const KickboxingStep s = KickboxingStepOf(m_facing, kWeaponSpeed, kWeaponDiagonal);
    m_x += s.dx;
    m_y += s.dy;
  }
  // Each direction row holds five pictures counted from 1: row 2 at step 7 gives 2 * 5 + 2 + 1 =
  // 13.
  m_frame = KickboxingDirectionRow(m_facing) * 5 + (m_step % 5) + 1;
  ComputeScreenPosition();
}

void CKickboxingWeapon::HashState(CStateHash& hash) const {
  CKickboxingObject::HashState(hash);
  hash.AddInt(m_throwerSlot);
  hash.AddInt(m_character);
}

CDustPuff::CDustPuff(CKickboxingScreen* screen, int slot)
    : CKickboxingObject(screen, slot, kKindDustPuff, screen ? screen->m_scenerySet.get() : nullptr, 20, 20) {}

void CDustPuff::Update() {
  // Expired has deleted this object when it returns true, so nothing may touch a member after
  // that.
  if (Expired(*this)) return;
  m_x += m_vx;
  m_y += m_vy;
  m_z += m_vz;
  ComputeScreenPosition();
}

void CDustPuff::Draw(int originX, int originY) {
  if (!m_sprites || !gBackDib) return;
  CDDDib* picture = m_sprites->GetSurface(m_frame);
  if (!picture) return;
  // The side grows by 8 pixels a step: 8, 16, 24, 32, 40. Subtracting half of it when drawing
  // keeps the puff centred while it grows.
  const int d = m_step * kPuffSize / kEffectLife;
  // A puff made this frame behind its maker in the table has not grown yet.
  if (d <= 0) return;
  auto work = std::make_unique<CDDDib>(kPuffSize, kPuffSize, 0, 0, 0);
  work->Fill(0, 0, kPuffSize, kPuffSize, 1);
  work->StretchBlt(0, 0, d, d, picture, 0, 0, kPuffSize, kPuffSize, 0);
  gBackDib->BltKeyed(m_screenX - d / 2 - originX, m_screenY - d / 2 - originY, d, d, work.get(), 0, 0);
}

void CDustPuff::HashState(CStateHash& hash) const {
  CKickboxingObject::HashState(hash);
  hash.AddFloat(m_vx);
  hash.AddFloat(m_vy);
  hash.AddFloat(m_vz);
}

CSkidDust::CSkidDust(CKickboxingScreen* screen, int slot)
    : CKickboxingObject(screen, slot, kKindSkidDust, screen ? screen->m_smokeSet.get() : nullptr, 5, 5) {
  m_radius = 0.0f;
}

void CSkidDust::Update() {
  if (!Expired(*this)) ComputeScreenPosition();
}

// Dust drawn before its first Update is still at step 0; the clamp shows it with picture 1.
void CSkidDust::Draw(int originX, int originY) {
  // The picture follows the step; drawing leaves the simulation's state alone.
  if (m_sprites && gBackDib)
    m_sprites->Draw(std::clamp(static_cast<int>(m_step), 1, kEffectLife), gBackDib, m_screenX - m_hotX - originX,
                    m_screenY - m_hotY - originY);
}
