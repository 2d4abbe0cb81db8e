// CSkatingWeapon: a weapon a skater threw. It flies straight on in the
// thrower's facing, 15 units a frame and 40 pixels above the ice, until it
// leaves the rink or knocks down the first other skater it meets (one not
// lying flat), by the thrower's weapon power. VIDO's spaceship first sinks
// from 140 pixels up and hits nobody while it does.
#pragma once

#include "events/arena/skating/skatingobject.h"

// State field of a weapon.
inline constexpr int kWeaponFlying = 0;
inline constexpr int kWeaponSinking = 1;

class CSkatingWeapon : public CSkatingObject {
 public:
  // The thrower puts it into entry listIndex of the object table and sets
  // its hot spot. Clears the four skaters' wall flags; shows the thrower's
  // weapon set.
  CSkatingWeapon(CSkatingScreen* screen, SkatingObjectList& list, int listIndex, int ownerSeat, int x, int y,
                 int facing);

  // Both may delete the weapon, which then empties its entry.
  void Update(SkatingObjectList& list) override;
  void Interact(SkatingObjectList& list) override;
  void HashState(CStateHash& hash) const override;

  int m_firstFrame = 0;  // of the five-frame loop of its facing

 private:
  void Remove(SkatingObjectList& list);
};
