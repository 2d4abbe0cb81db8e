// A small synthesizer for the stand-in sounds: tones, chirps, noise bursts
// and melodies, mixed and joined, then written as WAV files. Everything is
// deterministic, so the same calls give the same bytes on every run.
//
//   using namespace datagen::synth;
//   WriteWav(dir / "beep.wav", Tone(880, 120));
//   WriteWav(dir / "boom.wav", Noise(300, 7, 0.8f, {2, 250}, 0.9f));
//   WriteWav(dir / "win.wav", Melody({{72, 120}, {76, 120}, {79, 240}}));
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <vector>

#include "data/wav.h"

namespace datagen::synth {

constexpr std::uint32_t kRate = 22050;

// Mono samples from -1 to 1.
struct Sound {
  std::uint32_t rate = kRate;
  std::vector<float> samples;
  int Ms() const { return static_cast<int>((samples.size() * 1000 + rate / 2) / rate); }
};

enum class Wave { Sine, Square, Triangle, Saw };

// Linear fade in at the start and out at the end, in milliseconds.
struct Envelope {
  int attackMs = 5;
  int releaseMs = 30;
};

Sound Silence(int ms);
Sound Tone(float hz, int ms, Wave wave = Wave::Sine, float amplitude = 0.5f, Envelope envelope = {});
// A tone whose pitch slides from one frequency to another.
Sound Chirp(float fromHz, float toHz, int ms, Wave wave = Wave::Sine, float amplitude = 0.5f, Envelope envelope = {});
// White noise from a seed; smoothing 0 (hiss) to nearly 1 (rumble).
Sound Noise(int ms, std::uint32_t seed, float amplitude = 0.5f, Envelope envelope = {}, float smoothing = 0.0f);

// A note by MIDI number (60 = middle C, 0 = a rest) and length.
struct Note {
  int midi;
  int ms;
};
float MidiToHz(int midi);
Sound Melody(std::span<const Note> notes, Wave wave = Wave::Square, float amplitude = 0.35f);
inline Sound Melody(std::initializer_list<Note> notes, Wave wave = Wave::Square, float amplitude = 0.35f) {
  return Melody(std::span<const Note>(notes.begin(), notes.size()), wave, amplitude);
}

// One sound after another.
Sound Concat(std::initializer_list<Sound> parts);
// b added onto a from offsetMs on; the result is as long as needed.
Sound Mix(const Sound& a, const Sound& b, int offsetMs = 0);
Sound Gain(Sound sound, float factor);

// Samples are clipped to -1..1 on the way out.
PcmSound ToPcm(const Sound& sound, int bits = 16);
std::vector<std::uint8_t> ToWav(const Sound& sound, int bits = 16);
void WriteWav(const std::filesystem::path& path, const Sound& sound, int bits = 16);

}  // namespace datagen::synth
