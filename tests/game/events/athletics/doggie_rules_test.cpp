// How an attempt of Zodi Vivida Ruru is measured and spoken.
#include <gtest/gtest.h>

#include <vector>

#include "events/athletics/doggie/doggiejumper.h"
#include "events/athletics/doggie/doggierules.h"
#include "events/athletics/doggie/doggiestate.h"

namespace {

// Each unit of position past 3525 counts as one centimetre, so 3648 gives 3648 - 3525 = 123; on
// the line or short of it the result is 0 rather than a negative number.
TEST(DoggieRules, TheTakeOffLineIsAt3525) {
  EXPECT_EQ(MeasureJump(3525, kJumperReactionFirst), 0);
  EXPECT_EQ(MeasureJump(3526, kJumperReactionFirst), 1);
  EXPECT_EQ(MeasureJump(3648, kJumperReactionOther), 123);
  EXPECT_EQ(MeasureJump(2100, kJumperReactionSecond), 0);
  // At the bottom of a pit nothing counts.
  EXPECT_EQ(MeasureJump(3600, kJumperPitBottom), 0);
}

// Word sound indexes: number words 0..20, thirty..ninety, point, meter.
constexpr int N(int n) { return kDoggieSoundNumber0 + n; }
// Twenty is the last of the number words, so t = 2 takes N(20); from 3 on the tens have their own
// run, where Tens(4) is kDoggieSoundTens30 + 1.
constexpr int Tens(int t) { return t == 2 ? N(20) : kDoggieSoundTens30 + t - 3; }
constexpr int P = kDoggieSoundPoint, M = kDoggieSoundMeter;

std::vector<int> Spoken(int distance) {
  const DoggieVoice v = DoggieAnnouncement(distance);
  std::vector<int> words;
  // Slots before the first word are passed over, and a -1 further on is a gap, so the lists below
  // hold words alone.
  for (std::size_t i = static_cast<std::size_t>(DoggieFirstWord(v)); i < v.size(); ++i)
    if (v[i] != -1) words.push_back(v[i]);
  return words;
}

TEST(DoggieRules, SpokenDistances) {
  struct Case {
    int distance;
    std::vector<int> words;
  };
  const Case cases[] = {
      {123, {N(1), P, Tens(2), N(3), M}},
      {105, {N(1), P, N(0), N(5), M}},
      {20, {N(0), P, Tens(2), M}},
      {1, {N(0), P, N(0), N(1), M}},
      {0, {N(0), P, N(0), N(0), M}},
      {1517, {N(15), P, N(17), M}},
      {2345, {Tens(2), N(3), P, Tens(4), N(5), M}},
      {3000, {Tens(3), P, N(0), N(0), M}},
      {9999, {Tens(9), N(9), P, Tens(9), N(9), M}},
  };
  for (const Case& c : cases) EXPECT_EQ(Spoken(c.distance), c.words) << c.distance;
  // A metre number of two words, as in 23.45, starts at slot 0; a single word, as in 1.23, starts
  // at slot 1.
  EXPECT_EQ(DoggieFirstWord(DoggieAnnouncement(123)), 1);
  EXPECT_EQ(DoggieFirstWord(DoggieAnnouncement(2345)), 0);
  // Every word lies in the event's table of sounds.
  for (int d = 0; d < 20000; d += 7)
    for (const int w : DoggieAnnouncement(d)) EXPECT_TRUE(w == -1 || (w >= 0 && w < kDoggieSoundCount)) << d;
}

}  // namespace
