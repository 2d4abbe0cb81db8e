// The other members of the Rodudir Avovo object family: the weapon a
// competitor throws, the objects the cannon shoots in that fall onto the
// arena (javelins to catch, bombs, energy juice, weapon units, money), and a
// bomb's explosion, which costs every competitor energy by its distance.
#pragma once

#include "display/colour.h"
#include "events/arena/javelin/javelinobject.h"

// A weapon flying (0) or, VIDO's ship only, still sinking to its flying height (1).
enum JavelinWeaponState : int { kWeaponFlying = 0, kWeaponSinking = 1 };

class CJavelinWeapon : public CJavelinObject {
 public:
  // Ends every computer player's flight; the thrower sets the hot spot.
  CJavelinWeapon(CJavelinScreen* screen, JavelinObjectTable& objects, int tableSlot, int ownerSlot, int x, int y,
                 int direction);
  void Update(JavelinObjectTable& objects) override;
  void Interact(JavelinObjectTable& objects) override;
  void HashState(CStateHash& hash) const override;
};

class CJavelinFallingItem : public CJavelinObject {
 public:
  CJavelinFallingItem(CJavelinScreen* screen, int tableSlot, int kind, int x, int y);
  void Update(JavelinObjectTable& objects) override;
  void Interact(JavelinObjectTable&) override {}
  void Draw(CDDDib* surface, int scrollX, int scrollY, int originX, int originY) override;
  void HashState(CStateHash& hash) const override;
};

class CJavelinExplosion : public CJavelinObject {
 public:
  // The blast reaches every competitor at once.
  CJavelinExplosion(CJavelinScreen* screen, JavelinObjectTable& objects, int tableSlot, int kind, int x, int y);
  void Update(JavelinObjectTable& objects) override;
  void Interact(JavelinObjectTable&) override {}
  void HashState(CStateHash& hash) const override;

  int m_phase = 0;
};

constexpr int kFallingStartHeight = 400;
constexpr int kFallingSpeed = 7;
constexpr int kWeaponFrame = 41;  // the hand icon in a weapon set
constexpr int kShadowFrame = 55;

// The energy a blast takes at a squared distance (0 from 5041 on).
int BlastLoss(int squaredDistance);
// The shadow's shade table: a destination index to its darker one.
const RemapTable& JavelinShadeTable();
