/*
 * Turns 16-bit sample buffers into the bytes of a PCM WAVE file, building the whole image in
 * memory before anything goes to disk.
 */
#include "data/wav.h"

#include <stdexcept>

#include "data/generator.h"

namespace datagen {

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
  // Checked first because the frame count below divides by the channel count.
  if ((sound.channels != 1 && sound.channels != 2) || (sound.bits != 8 && sound.bits != 16) || sound.rate == 0)
    throw std::invalid_argument("EncodeWav: unsupported format");
  const std::uint32_t channels = static_cast<std::uint32_t>(sound.channels);
  const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(sound.bits) / 8;
  const std::size_t frames = sound.samples.size() / channels;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * bytesPerSample);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataSize + 1);
  PutText(out, "RIFF");
  // Counts everything after this field, pad byte included: three 8-bit mono samples give 4 + 24 +
  // 12 = 40, in a 48-byte file.
  PutU32(out, 4 + (8 + 16) + (8 + dataSize + (dataSize & 1)));
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, channels);
  PutU32(out, sound.rate);
  PutU32(out, sound.rate * channels * bytesPerSample);
  PutU16(out, channels * bytesPerSample);
  PutU16(out, static_cast<std::uint32_t>(sound.bits));
  PutText(out, "data");
  PutU32(out, dataSize);
  for (std::size_t i = 0; i < frames * channels; ++i) {
    const std::int16_t s = sound.samples[i];
    // 8-bit samples centre on 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes 255.
    if (bytesPerSample == 1)
      PutU8(out, static_cast<std::uint32_t>((s >> 8) + 128));
    else
      PutU16(out, static_cast<std::uint16_t>(s));
  }
  // The pad keeps the chunk even-sized and is not counted in dataSize.
  if (dataSize & 1) PutU8(out, 0);
  return out;
}

void WriteWav(const std::filesystem::path& path, const PcmSound& sound) { WriteFile(path, EncodeWav(sound)); }

}  // namespace datagen
