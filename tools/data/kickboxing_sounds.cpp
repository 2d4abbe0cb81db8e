// Sounds of Zuzezuda Duvedarove: the event's announcer, the pillar motor,
// and each character's voices (five fall-off cries and five knock-out
// calls) in the data folder.
#include <string>

#include "data/generator.h"
#include "data/synth.h"
#include "events/arena/kickboxing/kickboxingtables.h"

namespace {

using namespace datagen::synth;

// A spoken word: syllables of a voiced buzz gliding in pitch.
Sound Word(int syllables, float pitch, float glide, int syllableMs) {
  Sound out;
  for (int i = 0; i < syllables; ++i) {
    const float from = pitch * (1.0f + 0.1f * static_cast<float>(i % 2));
    out = Concat({out,
                  Mix(Chirp(from, from * glide, syllableMs, Wave::Triangle, 0.45f, {8, 30}),
                      Chirp(from * 2.0f, from * glide * 2.0f, syllableMs, Wave::Sine, 0.15f, {8, 30})),
                  Silence(20)});
  }
  return out;
}

// Each character speaks at a pitch of its own.
constexpr float kPitch[kKickboxingCharacters] = {120.0f, 260.0f, 180.0f, 300.0f, 150.0f, 420.0f};

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir();
  WriteWav(
      data / "extra" / "events" / "annboxng.wav",
      Concat({Melody({{64, 120}, {67, 120}, {71, 120}, {76, 260}}, Wave::Square, 0.25f), Word(3, 210.0f, 0.9f, 110),
              Silence(60), Word(4, 190.0f, 0.85f, 100), Tone(98.0f, 300, Wave::Saw, 0.3f, {5, 200})}),
      8);
  WriteWav(data / "boxing" / "pillar.wav",
           Mix(Tone(55.0f, 420, Wave::Saw, 0.25f, {30, 60}), Noise(420, 81, 0.12f, {30, 60}, 0.8f)), 8);
  for (int c = 0; c < kKickboxingCharacters; ++c) {
    const std::string prefix = KickboxingCharacterOf(c).voicePrefix;
    const float pitch = kPitch[c];
    for (int k = 1; k <= 5; ++k) {
      const float v = 1.0f + 0.06f * static_cast<float>(k);
      WriteWav(data / "extra" / "boxing" / (prefix + "plat" + std::to_string(k) + ".wav"),
               Chirp(pitch * 2.2f * v, pitch * 0.6f, 500 + 40 * k, Wave::Triangle, 0.45f, {10, 120}), 8);
      WriteWav(data / "extra" / "boxing" / (prefix + "tko" + std::to_string(k) + ".wav"),
               Concat({Word(1, pitch * v, 1.2f, 120), Word(1 + k % 2, pitch * v * 0.9f, 0.8f, 130)}), 8);
    }
  }
}

const datagen::Registrar reg("event-kickboxing-sounds", Sounds);

}  // namespace
