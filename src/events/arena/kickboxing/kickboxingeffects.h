// The short-lived objects of Zuzezuda Duvedarove, in entries 108 to 199 of
// the screen's object table: a thrown weapon, the dust puffs of a hit and
// the skid dust of a knocked-down fighter. Each empties its entry and
// deletes itself when its time is up.
#pragma once

#include "events/arena/kickboxing/kickboxingobject.h"

// Flies straight across the platform and knocks a fighter back or out.
class CKickboxingWeapon : public CKickboxingObject {
 public:
  // The thrower sets the position, height and facing right after.
  CKickboxingWeapon(CKickboxingScreen* screen, int slot, int seat, int character);
  void Update() override;
  void HashState(CStateHash& hash) const override;

  int m_throwerSlot = -1;
  int m_character = 0;
};

// Flies apart from a hit and grows for five updates.
class CDustPuff : public CKickboxingObject {
 public:
  CDustPuff(CKickboxingScreen* screen, int slot);
  void Update() override;
  void Draw(int originX, int originY) override;
  void HashState(CStateHash& hash) const override;

  float m_vx = 0, m_vy = 0, m_vz = 0;
};

// Stays where a sliding fighter left it for five updates.
class CSkidDust : public CKickboxingObject {
 public:
  CSkidDust(CKickboxingScreen* screen, int slot);
  void Update() override;
  void Draw(int originX, int originY) override;

  float m_vx = 0, m_vy = 0, m_vz = 0;  // unused
};
