/*
 * Turns the course position of a landing into centimetres, and a distance into seven sound slots
 * that are played in order. A foul comes out as 0, so the caller composes words only for a
 * distance above that.
 */
#include "events/athletics/throw/throwrules.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "events/athletics/throw/throwstate.h"

int MeasureThrow(int course, double result) {
  if (course <= kThrowLine || result <= 0) return 0;
  return course - kThrowLine;
}

namespace {

constexpr NumberWords kWords{kSoundNumber0, kSoundTens30};

}  // namespace

ThrowVoice ComposeAnnouncement(int distance) {
  const int d = std::max(distance, 0);
  const int m = d / 100, c = d % 100;
  ThrowVoice v;
  v.fill(-1);
  if (m < 100) {
    std::tie(v[1], v[2]) = WholeNumberWords(m, kWords);
  } else {
    // No word for hundred: the hundreds, then the rest as two digits.
    v[0] = kSoundNumber0 + std::min(m / 100, 20);
    // For 12345, m is 123 and c is 45: slot 0 gets kSoundNumber0 + 1 and these two slots spell 23.
    std::tie(v[1], v[2]) = DecimalWords(m % 100, kWords);
  }
  v[3] = kSoundPoint;
  std::tie(v[4], v[5]) = DecimalWords(c, kWords);
  v[6] = kSoundMeter;
  return v;
}

int FirstVoiceWord(const ThrowVoice& voice) {
  for (int i = 0; i < 2; ++i)
    if (voice[static_cast<std::size_t>(i)] != -1) return i;
  return 2;
}
