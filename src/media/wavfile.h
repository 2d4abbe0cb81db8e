// The WAV reader: the PCM format and the place of the sound data in a RIFF
// WAVE file held in memory. Anything it cannot play safely is refused.
#pragma once

#include <cstdint>
#include <span>

struct WaveInfo {
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataOffset = 0;  // from the start of the file
  std::uint32_t dataSize = 0;    // bytes, whole frames only
};

enum class WaveError {
  None,
  NotRiff,         // no RIFF chunk with a form type at the start
  ChunkPastEnd,    // a chunk claims more bytes than its container holds
  NoFormat,        // no "fmt " chunk, or one too short for a PCM format
  NotPcm,          // compressed or floating-point samples
  UnsupportedPcm,  // other than 1 or 2 channels of 8 or 16 bits at 100..200000 Hz
  NoData,          // no "data" chunk, or not one whole frame in it
};

// On success fills info; on failure leaves it untouched.
WaveError ParseWave(std::span<const std::uint8_t> file, WaveInfo* info);
const char* WaveErrorText(WaveError error);
