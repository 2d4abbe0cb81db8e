// WAV files as the sound system reads them: parsed, then played through the
// mixer at a rate and position taken from the input.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "media/wavfile.h"
#include "platform/audio.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool opened = [] {
    plat::SetAudioOutput(plat::AudioOutput::Manual, 22050);
    plat::OpenAudio();
    return true;
  }();
  (void)opened;

  const std::span<const std::uint8_t> file(data, size);
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return 0;
  if (info.dataOffset > size || info.dataSize > size - info.dataOffset) std::abort();

  const plat::PcmFormat format{info.channels, info.samplesPerSec, info.bitsPerSample};
  auto buffer = plat::SoundBuffer::Create(format, file.subspan(info.dataOffset, info.dataSize));
  if (!buffer) std::abort();  // whatever the reader accepts must play
  const std::uint8_t knob = size > 0 ? data[size - 1] : 0;
  buffer->SetFrequency(100u + knob * 700u);
  buffer->SetPan((knob - 128) * 78);
  buffer->SetPosition(knob * 3u);
  buffer->Play((knob & 1) != 0);
  std::vector<std::int16_t> out(2 * 300);
  plat::PullAudio(out);
  return 0;
}
