// Sounds of Figure Skating in the data folder: the ice-skating scrape
// "skate\iceskat1.wav", the event announcer "extra\events\annfskat.wav" and
// each character's five trick shouts "extra\skate\goospec1.wav" to
// "goospec5.wav" and the like (lar, buf, ama, jac, fre). The crowd, cheer,
// boo, beep and pill sounds of the program folder come from the shared
// generators.
#include <array>
#include <cstdint>
#include <string>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

struct Voice {
  const char* stem;
  float pitch;
};
constexpr std::array<Voice, 6> kVoices{
    {{"goo", 120.0f}, {"lar", 260.0f}, {"buf", 180.0f}, {"ama", 300.0f}, {"jac", 150.0f}, {"fre", 420.0f}}};

// A short voiced shout of a few syllables.
Sound Shout(float pitch, int syllables, float rise) {
  Sound out;
  for (int i = 0; i < syllables; ++i) {
    const float from = pitch * (1.0f + 0.12f * static_cast<float>(i));
    out = Concat({out,
                  Mix(Chirp(from, from * rise, 110, Wave::Saw, 0.3f, {8, 30}),
                      Chirp(from * 2.0f, from * rise * 2.0f, 110, Wave::Sine, 0.12f, {8, 30})),
                  Silence(15)});
  }
  return out;
}

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir();
  WriteWav(data / "skate" / "iceskat1.wav",
           Mix(Noise(380, 71, 0.25f, {30, 160}, 0.05f), Chirp(2600.0f, 1900.0f, 380, Wave::Sine, 0.05f, {30, 160})), 8);
  WriteWav(data / "extra" / "events" / "annfskat.wav",
           Concat({Melody({{72, 120}, {76, 120}, {79, 120}, {84, 260}}, Wave::Square, 0.22f), Silence(60),
                   Shout(210.0f, 4, 0.85f), Shout(240.0f, 3, 0.8f)}),
           8);
  for (std::size_t v = 0; v < kVoices.size(); ++v)
    for (int n = 1; n <= 5; ++n)
      WriteWav(data / "extra" / "skate" / (std::string(kVoices[v].stem) + "spec" + std::to_string(n) + ".wav"),
               Shout(kVoices[v].pitch * (1.0f + 0.07f * static_cast<float>(n)), 1 + n % 3,
                     1.15f + 0.05f * static_cast<float>(n)),
               8);
}

const datagen::Registrar reg("event-skating-sounds", Sounds);

}  // namespace
