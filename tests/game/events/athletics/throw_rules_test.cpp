// How a throw is measured and spoken.
#include <gtest/gtest.h>

#include <vector>

#include "events/athletics/throw/throwrules.h"
#include "events/athletics/throw/throwstate.h"

namespace {

TEST(ThrowRules, TheLineIsAt1950) {
  EXPECT_EQ(MeasureThrow(1950, 500), 0);
  EXPECT_EQ(MeasureThrow(1951, 500), 1);
  EXPECT_EQ(MeasureThrow(2473, 500), 523);
  EXPECT_EQ(MeasureThrow(1200, 500), 0);
  // Dropped at the line: past it, but no release.
  EXPECT_EQ(MeasureThrow(2010, 0), 0);
  EXPECT_EQ(MeasureThrow(2010, -1), 0);
}

// Word sound indexes: number words 0..20 are 11..31, thirty..ninety 32..38.
constexpr int N(int n) { return kSoundNumber0 + n; }
constexpr int Tens(int t) { return t == 2 ? N(20) : kSoundTens30 + t - 3; }
constexpr int P = kSoundPoint, M = kSoundMeter;

std::vector<int> Spoken(int distance) {
  const ThrowVoice v = ComposeAnnouncement(distance);
  std::vector<int> words;
  for (int i = FirstVoiceWord(v); i < kVoiceWords; ++i)
    if (v[static_cast<std::size_t>(i)] != -1) words.push_back(v[static_cast<std::size_t>(i)]);
  return words;
}

TEST(ThrowRules, SpokenDistances) {
  struct Case {
    int distance;
    std::vector<int> words;
  };
  const Case cases[] = {
      {523, {N(5), P, Tens(2), N(3), M}},
      {2005, {Tens(2), P, N(0), N(5), M}},
      {2000, {Tens(2), P, N(0), N(0), M}},
      {20, {N(0), P, Tens(2), M}},
      {45, {N(0), P, Tens(4), N(5), M}},
      {1517, {N(15), P, N(17), M}},
      {9999, {Tens(9), N(9), P, Tens(9), N(9), M}},
      // No word for a hundred: the hundreds, then two digits as the centimetres are read.
      {10000, {N(1), N(0), N(0), P, N(0), N(0), M}},
      {12345, {N(1), Tens(2), N(3), P, Tens(4), N(5), M}},
      {11510, {N(1), N(15), P, N(10), M}},
  };
  for (const Case& c : cases) EXPECT_EQ(Spoken(c.distance), c.words) << c.distance;
}

TEST(ThrowRules, TheFirstWordSkipsTheMissingMetreWords) {
  EXPECT_EQ(FirstVoiceWord(ComposeAnnouncement(523)), 2);
  EXPECT_EQ(FirstVoiceWord(ComposeAnnouncement(2005)), 1);
  EXPECT_EQ(FirstVoiceWord(ComposeAnnouncement(10500)), 0);
  // Every word index lies in the event's table of sounds.
  for (int d = 0; d < 300000; d += 7)
    for (const int w : ComposeAnnouncement(d)) EXPECT_TRUE(w == -1 || (w >= 0 && w < kThrowSoundCount)) << d;
}

}  // namespace
