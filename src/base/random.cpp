#include "base/random.h"

namespace {

std::uint32_t gState = 1;
int gLastRandom = 0;

// The single-precision number nearest to 1/32767, 0x8001 * 2^-30, which lies
// a little below it so that 32767 * c stays under 1.
constexpr double kScale = 32769.0 / 1073741824.0;
static_assert(static_cast<double>(static_cast<float>(kScale)) == kScale);
static_assert(32767.0 * kScale < 1.0);

}  // namespace

void SeedRandom(std::uint32_t seed) { gState = seed; }

int RandomRaw() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7FFF);
}

int RandomInt(int n) {
  int r = RandomRaw();
  gLastRandom = r;
  std::int64_t p = static_cast<std::int64_t>(n) * r;
  int t = static_cast<int>(static_cast<double>(p) * kScale);
  if (t >= n) --t;
  return t;
}

double RandomFloat() {
  int r = RandomRaw();
  gLastRandom = r;
  return static_cast<double>(r) * kScale;
}

int GetLastRandom() { return gLastRandom; }

std::uint32_t RandomState() { return gState; }
