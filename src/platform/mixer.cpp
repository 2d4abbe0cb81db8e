/*
 * Holds the volume table behind a lock, and turns the wave-out line's values into an output gain.
 * Both calls refuse an unknown line before indexing the table, and touch no more channels than the
 * caller's span and the line both have.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/audio.h"

namespace plat {
namespace {

constexpr int kLines = 3;

std::mutex gMutex;
std::array<std::array<std::uint32_t, kMixerLineChannels>, kLines> gValues = [] {
  std::array<std::array<std::uint32_t, kMixerLineChannels>, kLines> v{};
  for (auto& line : v) line.fill(kMixerMaxVolume);
  return v;
}();

bool Valid(MixerLine line) { return static_cast<int>(line) >= 0 && static_cast<int>(line) < kLines; }

// Squared, so that equal steps of the control sound like equal steps.
float GainOf(std::uint32_t value) {
  // 65535 gives a gain of 1, and 32768, about half, gives about 0.25.
  const float x = static_cast<float>(value) / static_cast<float>(kMixerMaxVolume);
  return x * x;
}

}  // namespace

bool GetMixerVolume(MixerLine line, std::span<std::uint32_t> values) {
  if (!Valid(line)) return false;
  std::lock_guard lock(gMutex);
  const auto& v = gValues[static_cast<std::size_t>(line)];
  for (std::size_t c = 0; c < values.size() && c < v.size(); ++c) values[c] = v[c];
  return true;
}

bool SetMixerVolume(MixerLine line, std::span<const std::uint32_t> values) {
  if (!Valid(line)) return false;
  std::lock_guard lock(gMutex);
  auto& v = gValues[static_cast<std::size_t>(line)];
  for (std::size_t c = 0; c < values.size() && c < v.size(); ++c) v[c] = std::min(values[c], kMixerMaxVolume);
  // Reads the stored values, so a channel missing from the span still contributes its old one.
  if (line == MixerLine::WaveOut) SetOutputGain(GainOf(v[0]), GainOf(v[1]));
  return true;
}

}  // namespace plat
