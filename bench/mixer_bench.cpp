// What the mixer costs: 16 voices of every sample format at assorted rates,
// pans and volumes, mixed into the 44100 Hz stereo output.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/testing.h"

namespace {

void MixSixteenVoices(benchmark::State& state) {
  // With manual output the mixing happens when the loop calls PullAudio, so that call is what gets
  // timed.
  plat::SetAudioOutput(plat::AudioOutput::Manual, 44100);
  plat::OpenAudio();
  std::vector<std::uint8_t> data(44100 * 4);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + (i >> 7));
  std::vector<std::unique_ptr<plat::SoundBuffer>> voices;
  for (int v = 0; v < 16; ++v) {
    // Channels, rate and sample width follow from v, and each of the eight combinations occurs
    // twice. Voice 5 is stereo, 22050 Hz and 8 bits.
    const plat::PcmFormat format{1 + (v & 1), v < 8 ? 22050u : 44100u, (v & 2) ? 16 : 8};
    auto b = plat::SoundBuffer::Create(format, data);
    b->SetFrequency(11025 + 3000 * static_cast<std::uint32_t>(v));
    b->SetPan(-8000 + 1000 * v);
    b->SetVolume(-100 * v);
    b->Play(true);
    voices.push_back(std::move(b));
  }
  const auto frames = static_cast<std::size_t>(state.range(0));
  // Two samples, left and right, for each frame; the item count below is in frames.
  std::vector<std::int16_t> out(2 * frames);
  for (auto _ : state) {
    plat::PullAudio(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(frames));
  // The voices are released while the audio is still open, and the output mode is restored last.
  voices.clear();
  plat::CloseAudio();
  plat::SetAudioOutput(plat::AudioOutput::Auto);
}
BENCHMARK(MixSixteenVoices)->Arg(512)->Arg(4096);

}  // namespace
