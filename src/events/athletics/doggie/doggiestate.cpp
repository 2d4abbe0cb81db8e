#include "events/athletics/doggie/doggiestate.h"

#include "display/spriteset.h"
#include "events/athletics/common/athletics.h"
#include "events/athletics/common/distance.h"
#include "events/athletics/doggie/doggiejumper.h"

DoggieObjectTable gDoggieObjects{};
std::array<std::unique_ptr<CSpriteSet>, kDoggieSetCount> gDoggieSets;
std::array<CSoundSlot, kDoggieSoundCount> gDoggieSounds;
CSoundSlot gDoggieAnnouncerSlot;
CDDDib* gDoggieTitleSurface = nullptr;
std::array<int, 4> gDoggieBest{};
int gDoggieSeat = -1;

namespace {

int SlotOf(int sound) { return sound >= 0 && sound < kDoggieSoundCount ? gDoggieSounds[static_cast<std::size_t>(sound)].Get() : -1; }

}  // namespace

CSpriteSet* DoggieSet(int entry) {
  return entry >= 0 && entry < kDoggieSetCount ? gDoggieSets[static_cast<std::size_t>(entry)].get() : nullptr;
}

CDoggieJumper* DoggieCurrentJumper() {
  if (gDoggieSeat < 0 || gDoggieSeat > 3) return nullptr;
  return gDoggieObjects[static_cast<std::size_t>(kEntryFirstJumper + gDoggieSeat)].get();
}

int DoggieStep() {
  const CDoggieJumper* jumper = DoggieCurrentJumper();
  return jumper ? jumper->step : 0;
}

void PlayDoggieSound(int sound, int loop) { PlaySlot(SlotOf(sound), loop); }

void StopDoggieSound(int sound) { StopSlot(SlotOf(sound)); }

bool DoggieSoundPlaying(int sound) { return SlotPlaying(SlotOf(sound)); }

int DoggiePlayerAtRank() {
  std::array<int, 4> best = gDoggieBest;
  std::array<int, 4> order{0, 1, 2, 3};
  RankByDistance(best, order);
  return gDoggieSeat >= 0 && gDoggieSeat < 4 ? order[static_cast<std::size_t>(gDoggieSeat)] : -1;
}
