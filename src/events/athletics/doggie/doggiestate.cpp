/*
 * Answers the course objects' questions about the shared event state through bounds-checked
 * lookups. Sound calls first turn an index into a slot, -1 for an index outside the table, and the
 * scroll step comes from the current seat's jumper, 0 when there is none.
 */
#include "events/athletics/doggie/doggiestate.h"

#include "display/spriteset.h"
#include "events/athletics/common/athletics.h"
#include "events/athletics/common/distance.h"
#include "events/athletics/doggie/doggiejumper.h"

// Defined here because destroying the unique_ptr tables needs CDoggieJumper and CSpriteSet as
// complete types.
DoggieWorld::DoggieWorld() = default;

DoggieWorld::~DoggieWorld() = default;

int DoggieWorld::SlotOf(int sound) const {
  return sound >= 0 && sound < kDoggieSoundCount ? sounds[static_cast<std::size_t>(sound)].Get() : -1;
}

CSpriteSet* DoggieWorld::Set(int entry) const {
  return entry >= 0 && entry < kDoggieSetCount ? sets[static_cast<std::size_t>(entry)].get() : nullptr;
}

CDoggieJumper* DoggieWorld::CurrentJumper() const {
  if (seat < 0 || seat > 3) return nullptr;
  return objects[static_cast<std::size_t>(kEntryFirstJumper + seat)].get();
}

int DoggieWorld::Step() const {
  const CDoggieJumper* jumper = CurrentJumper();
  return jumper ? jumper->step : 0;
}

void DoggieWorld::PlaySound(int sound, int loop) const { PlaySlot(SlotOf(sound), loop); }

void DoggieWorld::StopSound(int sound) const { StopSlot(SlotOf(sound)); }

bool DoggieWorld::SoundPlaying(int sound) const { return SlotPlaying(SlotOf(sound)); }

int DoggieWorld::PlayerAtRank() const {
  // Ranks copies, so best stays in seat order.
  std::array<int, 4> ranked = best;
  std::array<int, 4> order{0, 1, 2, 3};
  RankByDistance(ranked, order);
  return seat >= 0 && seat < 4 ? order[static_cast<std::size_t>(seat)] : -1;
}
