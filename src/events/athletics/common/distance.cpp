/*
 * Turns centimetre counts into text, ranks four seats, and picks pairs of sound indexes for spoken
 * numbers. The word functions clamp their input to 0..99 and share three small helpers.
 */
#include "events/athletics/common/distance.h"

#include <algorithm>

std::string DistanceText(int distance) {
  std::string digits = std::to_string(std::max(distance, 0));
  // Two digits after the point at least, so 5 cm reads .05 and not .5.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - 2);
  text += '.';
  text += digits.substr(digits.size() - 2);
  text += 'M';
  return text;
}

void RankByDistance(std::array<int, 4>& best, std::array<int, 4>& order) {
  for (std::size_t pass = 1; pass <= 3; ++pass) {
    bool swapped = false;
    // Each pass sinks the smallest remaining distance to the end, so the next compares one pair
    // fewer: three, two, then one.
    for (std::size_t i = 0; i + pass <= 3; ++i) {
      if (best[i + 1] > best[i]) {
        std::swap(best[i], best[i + 1]);
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

namespace {

int Number(int n, NumberWords w) { return w.zero + std::clamp(n, 0, 20); }
// Twenty belongs to the run that starts at zero; 40 gives thirty + 1.
int Tens(int tens, NumberWords w) { return tens == 2 ? Number(20, w) : w.thirty + std::clamp(tens, 3, 9) - 3; }
int Unit(int unit, NumberWords w) { return unit == 0 ? -1 : Number(unit, w); }

}  // namespace

std::pair<int, int> WholeNumberWords(int n, NumberWords words) {
  const int v = std::clamp(n, 0, 99);
  if (v < 20) return {-1, Number(v, words)};
  return {Tens(v / 10, words), Unit(v % 10, words)};
}

std::pair<int, int> DecimalWords(int n, NumberWords words) {
  const int v = std::clamp(n, 0, 99);
  // Only here do the two readings differ: a leading "zero" is spoken.
  if (v < 10) return {Number(0, words), Number(v, words)};
  return WholeNumberWords(v, words);
}
