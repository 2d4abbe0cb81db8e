// The other moving things of Duriv Udo: a player's hippo (moved only by its
// runner's pushes), a thrown weapon and the short-lived picture of a hit.
#pragma once

#include "events/athletics/hippo/hipporunner.h"

// Faces and moves towards growing y; a push carries it one move of the
// pusher's push power per tick while its push sequence plays.
class CHippo : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;

 protected:
  // From the hippo's own animation table.
  void StartSequence() override;
  bool Play() override;
};

// Flies 20 a tick in its direction for 40 ticks, spinning through the five
// frames of that direction.
class CHippoWeapon : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;
};

// One frame for 11 ticks, drifting.
class CHippoExplosion : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;
};

// A hippo for slot s at its start, behind nothing: entry 4 + s, its runner's row.
void PlaceHippo(CHippoRunner& hippo, int slot, int row);

// The first frame of a hippo state's sequence and the offset at a place (-1
// past the end, or for a state without frames).
int HippoFirstFrame(int state);
int HippoOffset(int state, int place);

// The first weapon frame of a direction; 41 (the bottom line's picture, not
// animated) without a direction.
int WeaponFirstFrame(int direction);
constexpr int kWeaponIconFrame = 41;

// Explosion causes.
enum ExplosionCause : int {
  kCausePunch1 = 0,
  kCausePunch2 = 1,
  kCauseWeaponOnRunner = 2,
  kCauseWeaponOnHippo = 3,
};
// An explosion at (trunc(x) - 50, trunc(y) + 50) of the object, in the
// lowest free entry (none made when the table is full); its entry or -1.
int MakeHippoExplosion(HippoObjectTable& table, const CHippoRunner& at, int cause);
