/*
 * Builds sounds as lists of float samples and converts them to PCM for WAV output. Tones and
 * chirps share one phase-accumulating sweep, while noise comes from a seeded generator, so equal
 * arguments give equal samples; both finish with the same fade in and out. The combining functions
 * return new sounds, so calls can be nested. Sums may leave the range -1 to 1 on the way, and are
 * limited only at the conversion to PCM.
 */
#include "data/synth.h"

#include <algorithm>
#include <cmath>

namespace datagen::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::size_t FramesOf(int ms) { return ms <= 0 ? 0 : static_cast<std::size_t>(ms) * kRate / 1000; }

// One period of the wave at phase p (0..1).
float Shape(Wave wave, double p) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
  }
  return 0.0f;
}

// Each fade is cut to the sound's length, and where the two overlap their factors multiply. A
// nonzero attack makes the first sample 0 and a nonzero release the last, which avoids clicks
// where sounds are joined.
void ApplyEnvelope(Sound& s, Envelope e) {
  const std::size_t n = s.samples.size();
  const std::size_t attack = std::min(FramesOf(e.attackMs), n);
  const std::size_t release = std::min(FramesOf(e.releaseMs), n);
  for (std::size_t i = 0; i < attack; ++i) s.samples[i] *= static_cast<float>(i) / static_cast<float>(attack);
  for (std::size_t i = 0; i < release; ++i) s.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(release);
}

Sound Sweep(float fromHz, float toHz, int ms, Wave wave, float amplitude, Envelope envelope) {
  Sound s;
  const std::size_t n = FramesOf(ms);
  s.samples.resize(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    s.samples[i] = amplitude * Shape(wave, phase);
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // Adding up the phase step by step keeps the wave continuous while the pitch moves; the next
    // line wraps it into the 0 to 1 that Shape expects.
    phase += (fromHz + (toHz - fromHz) * t) / kRate;
    phase -= std::floor(phase);
  }
  ApplyEnvelope(s, envelope);
  return s;
}

}  // namespace

Sound Silence(int ms) {
  Sound s;
  s.samples.assign(FramesOf(ms), 0.0f);
  return s;
}

Sound Tone(float hz, int ms, Wave wave, float amplitude, Envelope envelope) {
  return Sweep(hz, hz, ms, wave, amplitude, envelope);
}

Sound Chirp(float fromHz, float toHz, int ms, Wave wave, float amplitude, Envelope envelope) {
  return Sweep(fromHz, toHz, ms, wave, amplitude, envelope);
}

Sound Noise(int ms, std::uint32_t seed, float amplitude, Envelope envelope, float smoothing) {
  Sound s;
  const std::size_t n = FramesOf(ms);
  s.samples.resize(n);
  // The upper limit keeps 1 - k above zero for the division below; at k = 0.7 the make-up factor
  // is about 2.38.
  const float k = std::clamp(smoothing, 0.0f, 0.99f);
  // Smoothing loses level; make it up so the amplitude stays about the same.
  const float makeUp = std::sqrt((1.0f + k) / (1.0f - k));
  std::uint32_t state = seed * 2654435761u + 1;
  float last = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits, divided by 2^23, give -1 to just under 1: 4194304 becomes -0.5.
    const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    last = k * last + (1.0f - k) * white;
    s.samples[i] = std::clamp(amplitude * last * makeUp, -1.0f, 1.0f);
  }
  ApplyEnvelope(s, envelope);
  return s;
}

float MidiToHz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

Sound Melody(std::span<const Note> notes, Wave wave, float amplitude) {
  Sound out;
  for (const Note& n : notes) {
    // A note number of 0 or less is a rest. The release shrinks for short notes: 25 ms at 110 ms,
    // but 20 ms at 60 ms.
    const Sound part =
        n.midi <= 0 ? Silence(n.ms) : Tone(MidiToHz(n.midi), n.ms, wave, amplitude, {4, std::min(25, n.ms / 3)});
    out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
  }
  return out;
}

Sound Concat(std::initializer_list<Sound> parts) {
  Sound out;
  for (const Sound& p : parts) out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
  return out;
}

// The result lasts until the later of the two ends, and a negative offset counts as 0.
Sound Mix(const Sound& a, const Sound& b, int offsetMs) {
  Sound out = a;
  const std::size_t offset = FramesOf(offsetMs);
  if (out.samples.size() < offset + b.samples.size()) out.samples.resize(offset + b.samples.size(), 0.0f);
  for (std::size_t i = 0; i < b.samples.size(); ++i) out.samples[offset + i] += b.samples[i];
  return out;
}

Sound Gain(Sound sound, float factor) {
  for (float& x : sound.samples) x *= factor;
  return sound;
}

// Clamping first keeps loud mixes from overflowing 16 bits. Samples stay 16-bit here whatever the
// bits value, which is passed along for the encoder.
PcmSound ToPcm(const Sound& sound, int bits) {
  PcmSound pcm;
  pcm.rate = sound.rate;
  pcm.bits = bits;
  pcm.samples.reserve(sound.samples.size());
  for (const float x : sound.samples)
    pcm.samples.push_back(static_cast<std::int16_t>(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f)));
  return pcm;
}

std::vector<std::uint8_t> ToWav(const Sound& sound, int bits) { return EncodeWav(ToPcm(sound, bits)); }

void WriteWav(const std::filesystem::path& path, const Sound& sound, int bits) {
  datagen::WriteWav(path, ToPcm(sound, bits));
}

}  // namespace datagen::synth
