// maze\rcengine.dat: the ray caster's angle tables (1800 angles to a turn)
// and its scale table. Where a function is infinite the tables hold values
// large enough that a ray pass stepping by them leaves the map at once;
// 1024/cos and 256/sin are kept small enough that their products with any
// distance in the maze stay inside 32 bits.
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/generator.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kHuge = 1 << 30;
constexpr std::int32_t kReciprocalLimit = 524287;  // 2^31 / 4096

std::int32_t Round(double v, std::int32_t limit) {
  if (!std::isfinite(v) || v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<std::int32_t>(std::lround(v));
}

double Radians(int a) { return a * kPi / 900.0; }

void Tables(const datagen::Tree& tree) {
  std::vector<std::uint8_t> out;
  datagen::PutText(out, "RCEN");
  datagen::PutU32(out, 64);
  datagen::PutU32(out, 320);
  datagen::PutU32(out, 0);
  datagen::PutU32(out, 0);
  const auto table = [&](auto f) {
    for (int a = 0; a < 1800; ++a) datagen::PutU32(out, static_cast<std::uint32_t>(f(a)));
  };
  // Exact zeros where sine or cosine vanish, so that rays and moves along
  // the axes keep their other coordinate.
  const auto sin65536 = [](int a) { return a % 900 == 0 ? 0 : Round(std::sin(Radians(a)) * 65536, kHuge); };
  const auto cos65536 = [](int a) { return (a + 450) % 900 == 0 ? 0 : Round(std::cos(Radians(a)) * 65536, kHuge); };
  const auto tangent = [](int a, double scale) {
    if ((a + 450) % 900 == 0) return a == 450 ? kHuge : -kHuge;
    if (a % 900 == 0) return 0;
    return Round(std::tan(Radians(a)) * scale, kHuge);
  };
  const auto cotangent = [](int a, double scale) {
    if (a % 900 == 0) return a == 0 ? kHuge : -kHuge;
    if ((a + 450) % 900 == 0) return 0;
    return Round(scale / std::tan(Radians(a)), kHuge);
  };
  table(sin65536);
  table(cos65536);
  table([&](int a) { return tangent(a, 65536); });
  table([](int a) { return a % 900 == 0 ? kReciprocalLimit : Round(256 / std::sin(Radians(a)), kReciprocalLimit); });
  table([](int a) {
    return (a + 450) % 900 == 0 ? kReciprocalLimit : Round(1024 / std::cos(Radians(a)), kReciprocalLimit);
  });
  table([&](int a) { return cotangent(a, 65536); });
  table([&](int a) { return cotangent(a, 32.0 * 65536); });
  table([&](int a) { return tangent(a, 32.0 * 65536); });
  // One texel is one world unit at a focal length of 256 pixels: d / 256
  // texels a row, with a 21-bit fraction.
  for (int d = 0; d < 5702; ++d) datagen::PutU32(out, static_cast<std::uint32_t>(d) << 13);
  datagen::WriteFile(tree.DataDir() / "maze" / "rcengine.dat", out);
}

const datagen::Registrar tables("event-maze-tables", Tables);

}  // namespace
