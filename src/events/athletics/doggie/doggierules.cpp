/*
 * Turns a jumper's end position into centimetres past the take-off line and splits such a distance
 * into the sound indexes of its spoken words.
 */
#include "events/athletics/doggie/doggierules.h"

#include <algorithm>

#include "events/athletics/common/distance.h"
#include "events/athletics/doggie/doggiejumper.h"
#include "events/athletics/doggie/doggiestate.h"
#include "events/athletics/doggie/doggietables.h"

int MeasureJump(int position, int state) {
  if (state == kJumperPitBottom) return 0;
  return std::max(position - kTakeOffLine, 0);
}

DoggieVoice DoggieAnnouncement(int distance) {
  constexpr NumberWords kWords{kDoggieSoundNumber0, kDoggieSoundTens30};
  const int d = std::max(distance, 0);
  // A distance of 1234 is spoken as 12 whole metres and 34 hundredths.
  const auto [tens, units] = WholeNumberWords(d / 100, kWords);
  const auto [cTens, cUnits] = DecimalWords(d % 100, kWords);
  return {tens, units, kDoggieSoundPoint, cTens, cUnits, kDoggieSoundMeter};
}

int DoggieFirstWord(const DoggieVoice& voice) { return voice[0] == -1 ? 1 : 0; }
