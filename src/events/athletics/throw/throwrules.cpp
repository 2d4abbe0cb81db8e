#include "events/athletics/throw/throwrules.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "events/athletics/throw/throwstate.h"

int MeasureThrow(int course, double result) {
  if (course <= kThrowLine || result <= 0) return 0;
  return course - kThrowLine;
}

std::string DistanceText(int distance) {
  const int d = std::max(distance, 0);
  std::string digits = std::to_string(d);
  // Two digits after the point at least, so 5 cm reads .05 and not .5.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - 2);
  text += '.';
  text += digits.substr(digits.size() - 2);
  text += 'M';
  return text;
}

namespace {

int NumberWord(int n) { return kSoundNumber0 + std::clamp(n, 0, 20); }
int TensWord(int tens) { return tens == 2 ? NumberWord(20) : kSoundTens30 + std::clamp(tens, 3, 9) - 3; }
int UnitWord(int unit) { return unit == 0 ? -1 : NumberWord(unit); }

// Two words for 0..99 read as the centimetres are: "zero five", "fifteen",
// "twenty three".
std::pair<int, int> TwoDigitWords(int n) {
  if (n < 10) return {NumberWord(0), NumberWord(n)};
  if (n < 20) return {-1, NumberWord(n)};
  return {TensWord(n / 10), UnitWord(n % 10)};
}

}  // namespace

ThrowVoice ComposeAnnouncement(int distance) {
  const int d = std::max(distance, 0);
  const int m = d / 100, c = d % 100;
  ThrowVoice v;
  v.fill(-1);
  if (m < 20) {
    v[2] = NumberWord(m);
  } else if (m < 100) {
    v[1] = TensWord(m / 10);
    v[2] = UnitWord(m % 10);
  } else {
    // No word for hundred: the hundreds, then the rest as two digits.
    v[0] = NumberWord(m / 100);
    std::tie(v[1], v[2]) = TwoDigitWords(m % 100);
  }
  v[3] = kSoundPoint;
  std::tie(v[4], v[5]) = TwoDigitWords(c);
  v[6] = kSoundMeter;
  return v;
}

int FirstVoiceWord(const ThrowVoice& voice) {
  for (int i = 0; i < 2; ++i)
    if (voice[static_cast<std::size_t>(i)] != -1) return i;
  return 2;
}

void RankThrows(std::array<int, 4>& best, std::array<int, 4>& order) {
  for (int pass = 1; pass <= 3; ++pass) {
    bool swapped = false;
    for (int i = 0; i <= 3 - pass; ++i) {
      if (best[static_cast<std::size_t>(i + 1)] > best[static_cast<std::size_t>(i)]) {
        std::swap(best[static_cast<std::size_t>(i)], best[static_cast<std::size_t>(i + 1)]);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(i + 1)]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}
