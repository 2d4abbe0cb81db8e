// The WAV writer of the data generator: PCM sound as a RIFF WAVE file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

struct PcmSound {
  std::uint32_t rate = 22050;
  int channels = 1;                   // 1 or 2
  int bits = 16;                      // 8 or 16 in the file
  std::vector<std::int16_t> samples;  // interleaved by channel
};

// 16-bit samples are written as they are; 8-bit ones as the top byte, offset
// to unsigned. A partial last frame is dropped.
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);
void WriteWav(const std::filesystem::path& path, const PcmSound& sound);

}  // namespace datagen
