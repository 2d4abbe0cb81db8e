/*
 * Pins down a linear congruential generator and the scaling of its 15-bit draws to integer ranges
 * and fractions. Each test seeds first, because all draws share one global state and the expected
 * values depend on their order. RandomInt and RandomFloat also record the raw draw they used,
 * which GetLastRandom returns so that results can be recomputed.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Seeds whose first raw draw is the given value.
constexpr std::uint32_t kSeedFor32767 = 30091;
// Each of these seeds fixes the first draw: 10022 * 214013 + 2531011 = 2147369297, and shifted
// right by 16 that is 32766.
constexpr std::uint32_t kSeedFor32766 = 10022;
constexpr std::uint32_t kSeedFor0 = 20057;

TEST(Random, RawDrawsFollowTheReferenceSequence) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int want : expected) EXPECT_EQ(RandomRaw(), want);
  SeedRandom(0);
  EXPECT_EQ(RandomRaw(), 38);
  EXPECT_EQ(RandomRaw(), 7719);
  // Two steps from seed 0 written out; the unsigned products wrap modulo 2^32 as the state does.
  EXPECT_EQ(RandomState(), 0u * 214013u * 214013u + 2531011u * 214013u + 2531011u);
}

TEST(Random, RawDrawsDoNotChangeTheLastValue) {
  SeedRandom(1);
  EXPECT_EQ(RandomInt(100), 0);  // raw 41
  EXPECT_EQ(GetLastRandom(), 41);
  RandomRaw();
  EXPECT_EQ(GetLastRandom(), 41);
  RandomFloat();  // raw 6334
  EXPECT_EQ(GetLastRandom(), 6334);
}

TEST(Random, RandomIntMatchesTheReferenceArithmetic) {
  // Values worked out independently, in double precision, from seed 12345.
  SeedRandom(12345);
  // The result is n * raw * 32769 / 2^30, truncated, and one less when n is zero or negative. For
  // n = -5 and raw 27477 the product is about -4.19, which gives -4 and then -5.
  struct Case {
    int n, raw, result;
  } cases[] = {
      {INT_MAX, 7584, 497040191},
      {INT_MIN, 19164, -1255970233},
      {1000, 25795, 787},
      {6, 22125, 4},
      {2000000000, 5828, 355723746},
      {7, 23405, 4},
      {-5, 27477, -5},
      {0, 5413, -1},
      {1, 29072, 0},
      {123456789, 23404, 88179652},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RandomInt(c.n), c.result) << c.n;
    EXPECT_EQ(GetLastRandom(), c.raw);
  }
  // The product rounds to double before truncation: exact arithmetic would
  // give one less here.
  SeedRandom(kSeedFor32766);
  EXPECT_EQ(RandomInt(2147450882), 2147385343);
}

TEST(Random, RandomIntAgreesWithExactArithmeticForGameSizedRanges) {
  SeedRandom(7);
  for (int i = 0; i < 20000; ++i) {
    int n = 1 + i % 5000;
    int t = RandomInt(n);
    // With n up to 5000 the product stays below 2^43, which a double holds exactly, so the integer
    // shift must agree. It needs 64 bits, since it overflows an int.
    long long exact = (static_cast<long long>(n) * GetLastRandom() * 32769) >> 30;
    ASSERT_EQ(t, exact) << n << " " << GetLastRandom();
    ASSERT_GE(t, 0);
    ASSERT_LT(t, n);
  }
}

TEST(Random, RandomIntEdges) {
  SeedRandom(99);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(RandomInt(1), 0);
    // An empty range yields -1, so a caller using the result as an index has to rule out 0 first.
    EXPECT_EQ(RandomInt(0), -1);
    int v = RandomInt(-5);
    EXPECT_GE(v, -5);
    EXPECT_LE(v, -1);
    sawLow |= v == -5;
    sawHigh |= v == -1;
  }
  EXPECT_TRUE(sawLow && sawHigh);

  // The top raw value gives n - 1 up to n = 2^30; above that n * 32767 * c
  // falls more than one below n.
  for (int n : {1, 2, 7, 1000, 32767, 32768, 1000000, 1 << 30}) {
    SeedRandom(kSeedFor32767);
    // 32767 * 32769 is 2^30 - 1, so the scaled value is n - n / 2^30, which truncates to n - 1 in
    // this range.
    EXPECT_EQ(RandomInt(n), n - 1) << n;
    EXPECT_EQ(GetLastRandom(), 32767);
  }
  SeedRandom(kSeedFor32767);
  EXPECT_EQ(RandomInt(INT_MAX), INT_MAX - 2);
}

TEST(Random, RandomFloatStaysBelowOne) {
  SeedRandom(kSeedFor0);
  EXPECT_EQ(RandomFloat(), 0.0);
  SeedRandom(kSeedFor32767);
  double top = RandomFloat();
  EXPECT_LT(top, 1.0);
  // The largest fraction is 1 - 2^-30, exact in a double, so equality is a fair test.
  EXPECT_EQ(top, std::ldexp(32767.0 * 32769.0, -30));
  EXPECT_GT(top, 0.99999999906);
}

}  // namespace
