/*
 * Checks the sound synthesiser and the WAV encoder by measuring what they produce. The encoder's
 * bytes go back through ParseWave, the media reader, so writer and reader have to agree on the
 * format. Generated sounds are judged by their sample count, peak and number of sign changes,
 * which stands in for pitch. Seeded noise and mixes are built twice and compared exactly, since
 * the generated data has to be repeatable.
 */
#include "data/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/wav.h"
#include "media/wavfile.h"

namespace {

using namespace datagen::synth;

// Counts sign changes between neighbouring samples, with zero counted as positive: -1, 0, 1 has
// one crossing. A steady tone crosses twice a period, so its count over one second is about twice
// its frequency.
int ZeroCrossings(const Sound& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.samples.size(); ++i) n += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
  return n;
}

TEST(Wav, WrittenFilesReadBackWithTheirFormat) {
  struct Case {
    int channels, bits;
    std::uint32_t rate;
  } cases[] = {{1, 8, 22050}, {1, 16, 11025}, {2, 16, 44100}, {2, 8, 8000}};
  for (const Case& c : cases) {
    datagen::PcmSound s;
    s.channels = c.channels;
    s.bits = c.bits;
    s.rate = c.rate;
    // Mono gets 7 samples and stereo 15, one more than seven whole frames. The size check below
    // expects the odd sample to be dropped: 28 bytes for 16-bit stereo.
    s.samples.assign(7 * static_cast<std::size_t>(c.channels) + (c.channels - 1),
                     -32768);  // stereo: a partial frame at the end
    const auto bytes = datagen::EncodeWav(s);
    WaveInfo info;
    ASSERT_EQ(ParseWave(bytes, &info), WaveError::None);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.bitsPerSample, c.bits);
    EXPECT_EQ(info.samplesPerSec, c.rate);
    EXPECT_EQ(info.dataSize, 7u * static_cast<unsigned>(c.channels * c.bits / 8));
    // In 8 bits -32768 becomes 0; in 16 bits it is 0x8000, whose low byte comes first and is also
    // 0.
    EXPECT_EQ(bytes[info.dataOffset], 0);  // the lowest value in either width
  }
  datagen::PcmSound bad;
  bad.channels = 3;
  EXPECT_THROW(datagen::EncodeWav(bad), std::invalid_argument);
}

TEST(Wav, EightBitSamplesAreTheTopByteMadeUnsigned) {
  datagen::PcmSound s;
  s.bits = 8;
  s.samples = {-32768, -1, 0, 255, 256, 32767};
  const auto bytes = datagen::EncodeWav(s);
  // Each value is the top byte, rounded down, plus 128: -1 gives -1 + 128 = 127, 255 gives 0 +
  // 128, and 256 gives 1 + 128.
  const std::uint8_t expected[] = {0, 127, 128, 128, 129, 255};
  // The samples start after the 44 bytes of headers.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bytes[44 + static_cast<std::size_t>(i)], expected[i]) << i;
}

TEST(Synth, TonesHaveTheirPitchLengthAndLevel) {
  const Sound t = Tone(441, 1000, Wave::Sine, 0.5f, {0, 0});
  EXPECT_EQ(t.samples.size(), kRate);
  EXPECT_NEAR(ZeroCrossings(t), 882, 2);
  float peak = 0;
  for (float x : t.samples) peak = std::max(peak, std::abs(x));
  EXPECT_NEAR(peak, 0.5f, 0.001f);
  const Sound c = Chirp(100, 1000, 1000, Wave::Square);
  EXPECT_NEAR(ZeroCrossings(c), 1100, 10);  // the mean pitch, twice a period
  const Sound faded = Tone(441, 100, Wave::Triangle, 0.5f, {10, 10});
  EXPECT_EQ(faded.samples.front(), 0.0f);
  EXPECT_NEAR(faded.samples.back(), 0.0f, 0.01f);
}

TEST(Synth, MelodiesJoinTheirNotesAndRests) {
  const Sound m = Melody({{69, 100}, {0, 50}, {81, 100}});
  EXPECT_EQ(m.Ms(), 250);
  EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
  EXPECT_NEAR(MidiToHz(81), 880.0f, 0.01f);
  const std::size_t restStart = 100 * kRate / 1000;
  // Note 0 is a rest, and its samples have to be exactly zero, with no tail from the note before.
  for (std::size_t i = restStart; i < restStart + 50 * kRate / 1000; ++i) EXPECT_EQ(m.samples[i], 0.0f);
}

TEST(Synth, NoiseIsTheSameForASeedAndSmoothingDarkensIt) {
  const Sound a = Noise(200, 3), b = Noise(200, 3), c = Noise(200, 4);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  const Sound dark = Noise(200, 3, 0.5f, {}, 0.95f);
  // The seed is the same as for a, so only the smoothing can account for the lower count.
  EXPECT_LT(ZeroCrossings(dark) * 4, ZeroCrossings(a));
}

TEST(Synth, MixConcatGainAndTheWavBytesAreRepeatable) {
  const Sound a = Tone(300, 100), b = Noise(50, 1);
  const Sound mixed = Mix(a, b, 80);
  // The second sound starts at 80 ms and lasts 50, so it outlasts the 100 ms tone and sets the
  // length.
  EXPECT_EQ(mixed.Ms(), 130);
  EXPECT_EQ(Concat({a, b}).Ms(), 150);
  EXPECT_FLOAT_EQ(Gain(a, 2.0f).samples[100], a.samples[100] * 2.0f);
  EXPECT_EQ(ToWav(mixed), ToWav(Mix(Tone(300, 100), Noise(50, 1), 80)));
  const auto loud = ToPcm(Gain(Tone(300, 100), 10.0f));
  for (auto s : loud.samples) EXPECT_GE(s, -32767);  // clipped, never wrapped
}

}  // namespace
