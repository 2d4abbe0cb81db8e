// A mixer of our own in place of the system mixer: volume controls of a few
// source lines, two channels each, 0 to 65535, all at the maximum at start.
// The wave-out line scales everything the sound output plays; the others
// have no sound of their own behind them.
#pragma once

#include <cstdint>
#include <span>

namespace plat {

enum class MixerLine : int { CdAudio = 0, WaveOut = 1, Synthesizer = 2 };

constexpr int kMixerLineChannels = 2;
constexpr std::uint32_t kMixerMaxVolume = 65535;

// False for a line that does not exist. Values beyond the maximum are
// taken as the maximum; missing channels keep their values.
bool GetMixerVolume(MixerLine line, std::span<std::uint32_t> values);
bool SetMixerVolume(MixerLine line, std::span<const std::uint32_t> values);

}  // namespace plat
