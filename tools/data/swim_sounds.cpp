// Sounds of Ruduride Vuzeva: the creatures' turn, the shark's bite, the
// eel's shock, the jellyfish's sting, the low-air gargle, the weapon hits
// and the announcer in the data folder; each character's breath at a pump
// ("sounds\\go_bre.wav" and the rest) and five air and five shark voice
// lines ("extra\\swim\\gooair01.wav", "extra\\swim\\gooshrk1.wav" ...).
// The reaction and throw sounds are the arena events' own, the cheer the
// athletics events'.
#include <string>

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

constexpr const char* kPrefix[6] = {"go", "mo", "st", "am", "ka", "al"};
constexpr const char* kVoices[6] = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr float kPitch[6] = {120.0f, 260.0f, 180.0f, 300.0f, 150.0f, 420.0f};

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir(), swim = data / "swim";
  WriteWav(swim / "turn.wav", Noise(180, 71, 0.3f, {10, 120}, 0.15f), 8);
  WriteWav(swim / "bite.wav",
           Mix(Noise(160, 72, 0.6f, {2, 100}, 0.7f), Chirp(220.0f, 90.0f, 160, Wave::Square, 0.3f, {2, 80})), 8);
  WriteWav(swim / "shock.wav",
           Mix(Noise(400, 73, 0.4f, {2, 150}, 0.9f), Tone(60.0f, 400, Wave::Square, 0.3f, {2, 150})), 8);
  WriteWav(swim / "noAir2.wav", Chirp(1400.0f, 2200.0f, 250, Wave::Sine, 0.3f, {5, 100}), 8);
  WriteWav(swim / "Mgargle.wav",
           Concat({Noise(90, 74, 0.4f, {5, 40}, 0.2f), Chirp(200.0f, 120.0f, 120, Wave::Triangle, 0.3f, {5, 40}),
                   Noise(90, 75, 0.4f, {5, 40}, 0.2f)}),
           8);
  WriteWav(swim / "wpnhit01.wav",
           Mix(Noise(120, 76, 0.6f, {1, 80}, 0.5f), Tone(300.0f, 120, Wave::Square, 0.2f, {1, 60})), 8);
  WriteWav(swim / "wpnhit02.wav",
           Mix(Noise(120, 77, 0.6f, {1, 80}, 0.5f), Tone(450.0f, 120, Wave::Square, 0.2f, {1, 60})), 8);
  WriteWav(swim / "wpnhit03.wav",
           Mix(Noise(120, 78, 0.6f, {1, 80}, 0.5f), Tone(650.0f, 120, Wave::Square, 0.2f, {1, 60})), 8);
  WriteWav(data / "extra" / "events" / "annswimm.wav",
           Concat({Melody({{64, 110}, {67, 110}, {72, 110}, {76, 220}}, Wave::Square, 0.25f),
                   Word(3, 200.0f, 0.9f, 110), Word(2, 230.0f, 0.8f, 140)}),
           8);
  for (int c = 0; c < 6; ++c) {
    const float f = kPitch[c];
    WriteWav(data / "sounds" / (std::string(kPrefix[c]) + "_bre.wav"),
             Concat({Noise(260, 80 + static_cast<std::uint32_t>(c), 0.3f, {40, 120}, 0.1f), Silence(60),
                     Noise(200, 90 + static_cast<std::uint32_t>(c), 0.25f, {30, 100}, 0.05f)}),
             8);
    for (int n = 1; n <= 5; ++n) {
      const float p = f * (1.0f + 0.06f * static_cast<float>(n));
      const std::string v = kVoices[c];
      WriteWav(data / "extra" / "swim" / (v + "air0" + std::to_string(n) + ".wav"),
               Word(1 + n % 3, p * 0.9f, 0.8f, 120), 8);
      WriteWav(data / "extra" / "swim" / (v + "shrk" + std::to_string(n) + ".wav"),
               Word(1 + (n + 1) % 3, p * 1.3f, 1.2f, 110), 8);
    }
  }
}

const datagen::Registrar reg("event-swim-sounds", Sounds);

}  // namespace
