// What the distance events share: how a distance is written, how the seats
// are ranked by their best, and the announcer's words for a number.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "events/athletics/common/athletics.h"
#include "events/athletics/common/distance.h"
#include "input/controls.h"

namespace {

TEST(AthleticsDistance, DistanceText) {
  struct Case {
    int distance;
    const char* text;
  };
  // The distance counts hundredths, so 2005 splits into 20 and 05. The decimals always fill two
  // digits, a whole part of zero is left out (5 gives .05M), and a negative distance reads as
  // zero.
  for (const Case c : {Case{523, "5.23M"}, Case{2005, "20.05M"}, Case{2000, "20.00M"}, Case{20, ".20M"},
                       Case{45, ".45M"}, Case{123, "1.23M"}, Case{100, "1.00M"}, Case{5, ".05M"}, Case{1, ".01M"},
                       Case{0, ".00M"}, Case{-7, ".00M"}, Case{12345, "123.45M"}})
    EXPECT_EQ(DistanceText(c.distance), c.text) << c.distance;
}

TEST(AthleticsDistance, RankingIsByDistanceTiesToTheLowerSeat) {
  struct Case {
    // order[i] is the seat ranked i-th: in the first case seat 2 leads with 180, and seat 0 with 0
    // comes last.
    std::array<int, 4> best, sorted, order;
  };
  const Case cases[] = {
      {{0, 150, 180, 120}, {180, 150, 120, 0}, {2, 1, 3, 0}},
      {{100, 100, 100, 100}, {100, 100, 100, 100}, {0, 1, 2, 3}},
      {{0, 0, 0, 5}, {5, 0, 0, 0}, {3, 0, 1, 2}},
      {{10, 30, 30, 20}, {30, 30, 20, 10}, {1, 2, 3, 0}},
      {{1, 2, 3, 4}, {4, 3, 2, 1}, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    // Both arrays are rearranged in place, so the ranking works on a copy, and order must start as
    // the seats in turn.
    std::array<int, 4> best = c.best, order = {0, 1, 2, 3};
    RankByDistance(best, order);
    EXPECT_EQ(best, c.sorted);
    EXPECT_EQ(order, c.order);
  }
}

TEST(AthleticsDistance, NumberWords) {
  // The first base covers 0 to 20 and the second the tens from 30, so 47 is 200 + 1 and 100 + 7. A
  // -1 means no word; only the decimals speak a leading zero, as 5 gives 100, 105.
  constexpr NumberWords w{100, 200};
  using Words = std::pair<int, int>;
  struct Case {
    int n;
    Words whole, decimal;
  };
  const Case cases[] = {
      {0, {-1, 100}, {100, 100}}, {5, {-1, 105}, {100, 105}},   {10, {-1, 110}, {-1, 110}},
      {19, {-1, 119}, {-1, 119}}, {20, {120, -1}, {120, -1}},   {23, {120, 103}, {120, 103}},
      {30, {200, -1}, {200, -1}}, {47, {201, 107}, {201, 107}}, {99, {206, 109}, {206, 109}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeNumberWords(c.n, w), c.whole) << c.n;
    EXPECT_EQ(DecimalWords(c.n, w), c.decimal) << c.n;
  }
}

TEST(AthleticsDistance, RowsOfTheCharacters) {
  const int rows[] = {3, 0, 4, 5, 1, 2};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(AthleticsRow(c), rows[c]) << c;
  EXPECT_EQ(AthleticsRow(-1), -1);
  EXPECT_EQ(AthleticsRow(6), -1);
}

TEST(AthleticsDistance, RecordsKeepPressesOfDirectionsAndHeldActions) {
  InputRecord in;
  // Even bytes are held and odd ones are not, so both cases occur among the directions and among
  // the actions.
  for (int i = 0; i < kInputRecordSize; ++i) in[i] = MakeInputByte(i % 2 == 0, 3 + i);
  KeepPressesAndHeldFlags(in);
  // Directions lose the held flag and keep their low part, actions shrink to the bare flag, and
  // the last two buttons stay as they were.
  for (int i = kInputRight; i <= kInputUp; ++i) EXPECT_EQ(in[i], 3 + i) << i;
  for (int i = kInputAction1; i <= kInputButton4; ++i) EXPECT_EQ(in[i], i % 2 == 0 ? 1 : 0) << i;
  EXPECT_EQ(in[kInputButton5], MakeInputByte(true, 3 + kInputButton5));
  EXPECT_EQ(in[kInputButton6], MakeInputByte(false, 3 + kInputButton6));
}

}  // namespace
