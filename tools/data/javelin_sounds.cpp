// Sounds of Rodudir Avovo: the cannon, the whistle of a falling object and
// the announcer in the data folder, each character's five javelin and five
// bomb voice lines ("extra\javelin\goojav01.wav" ...), and the explosion and
// the pickups (weapon units, money, energy juice) in the program folder's
// "sounds". The crowd, cheer and boo are the athletics events' own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

Sound Word(int syllables, float pitch, float glide, int syllableMs) {
  Sound out;
  for (int i = 0; i < syllables; ++i) {
    const float from = pitch * (1.0f + 0.1f * static_cast<float>(i % 2));
    out = Concat({out,
                  Mix(Chirp(from, from * glide, syllableMs, Wave::Triangle, 0.4f, {8, 30}),
                      Chirp(from * 2.0f, from * glide * 2.0f, syllableMs, Wave::Sine, 0.12f, {8, 30})),
                  Silence(20)});
  }
  return out;
}

constexpr const char* kVoices[6] = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr float kPitch[6] = {120.0f, 260.0f, 180.0f, 300.0f, 150.0f, 420.0f};

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir(), program = tree.ProgramDir() / "sounds";
  WriteWav(data / "jc" / "cannon.wav",
           Mix(Noise(450, 51, 0.7f, {2, 300}, 0.7f), Chirp(120.0f, 40.0f, 400, Wave::Square, 0.35f, {2, 200})), 8);
  WriteWav(data / "jc" / "fallobj3.wav", Chirp(1800.0f, 500.0f, 700, Wave::Sine, 0.25f, {20, 80}), 8);
  WriteWav(data / "extra" / "events" / "annjavln.wav",
           Concat({Melody({{67, 110}, {71, 110}, {74, 110}, {79, 220}}, Wave::Square, 0.25f),
                   Word(3, 210.0f, 0.9f, 110), Word(2, 240.0f, 0.8f, 140)}),
           8);
  for (int c = 0; c < 6; ++c) {
    const std::string v = kVoices[c];
    for (int n = 1; n <= 5; ++n) {
      const float f = kPitch[c] * (1.0f + 0.06f * static_cast<float>(n));
      WriteWav(data / "extra" / "javelin" / (v + "jav0" + std::to_string(n) + ".wav"),
               Word(1 + n % 3, f * 1.2f, 1.15f, 110), 8);
      WriteWav(data / "extra" / "javelin" / (v + "bomb" + std::to_string(n) + ".wav"),
               Word(1 + (n + 1) % 3, f, 0.7f, 120), 8);
    }
  }
  WriteWav(program / "bomb.wav",
           Mix(Noise(800, 52, 0.75f, {2, 600}, 0.6f), Chirp(90.0f, 30.0f, 600, Wave::Square, 0.3f, {2, 300})), 8);
  WriteWav(program / "GrabAmmo.wav",
           Concat({Noise(40, 53, 0.5f, {1, 20}, 0.1f), Silence(40), Noise(40, 54, 0.5f, {1, 20}, 0.1f)}), 8);
  WriteWav(program / "Grab$.wav", Melody({{88, 60}, {93, 60}, {96, 120}}, Wave::Triangle, 0.3f), 8);
  WriteWav(program / "juice3.wav",
           Concat({Chirp(400.0f, 200.0f, 120, Wave::Sine, 0.4f, {5, 40}),
                   Chirp(380.0f, 180.0f, 120, Wave::Sine, 0.4f, {5, 40})}),
           8);
}

const datagen::Registrar reg("event-javelin-sounds", Sounds);

}  // namespace
