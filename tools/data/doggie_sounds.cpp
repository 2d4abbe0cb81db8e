// Sounds of Zodi Vivida Ruru: the dogs of each pit, the cat, the crash, the
// night crowd and the event's announcer in the data folder; each jumper's
// fall, take-off and landing noises in the program folder's "sounds" (the
// idle and run noises and the announcer's words are the athletics events'
// shared ones); and the jumpers' comments after a foul. All are short: the
// turns wait for them.
#include <array>
#include <cstdint>
#include <string>

#include "data/frontend_art.h"
#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

// A bark: a short rough burst falling in pitch.
Sound Bark(float pitch, std::uint32_t seed) {
  return Mix(Chirp(pitch * 1.4f, pitch * 0.7f, 140, Wave::Saw, 0.35f, {3, 60}), Noise(140, seed, 0.25f, {3, 60}, 0.4f));
}

Sound Barks(int dogs, std::uint32_t seed) {
  Sound s = Silence(10);
  for (int k = 0; k < dogs; ++k)
    s = Mix(s,
            Concat({Bark(300.0f + 70.0f * static_cast<float>(k), seed + k), Silence(60),
                    Bark(280.0f + 70.0f * static_cast<float>(k), seed + k + 10)}),
            45 * k);
  return s;
}

struct RowNoise {
  const char* prefix;
  float pitch;
};
constexpr std::array<RowNoise, 6> kRows{
    {{"mo", 260.0f}, {"ka", 150.0f}, {"al", 420.0f}, {"go", 120.0f}, {"st", 180.0f}, {"am", 300.0f}}};

// The comments after a foul, by row.
constexpr std::array<const char*, 18> kComments = {
    "larjump1", "larjump3", "larjump5", "jacjump1", "jacjump2", "jacjump3", "frejump1", "frejump4", "frejump6",
    "goojump1", "goojump2", "goojump4", "bufjump1", "bufjump3", "dogjump5", "amajump1", "amajump4", "amajump6"};

void EventSounds(const datagen::Tree& tree) {
  const auto dog = tree.DataDir() / "dog", program = tree.ProgramDir() / "sounds";
  WriteWav(dog / "d_1dog.wav", Barks(1, 51), 8);
  WriteWav(dog / "d_2dogs.wav", Barks(2, 52), 8);
  WriteWav(dog / "d_5dogs.wav", Barks(5, 53), 8);
  WriteWav(dog / "d_cat.wav",
           Concat({Chirp(600.0f, 900.0f, 160, Wave::Triangle, 0.35f, {10, 20}),
                   Chirp(900.0f, 500.0f, 260, Wave::Triangle, 0.35f, {10, 80})}),
           8);
  WriteWav(dog / "d_punc.wav",
           Concat({Noise(90, 54, 0.6f, {1, 60}, 0.8f), Tone(1200.0f, 160, Wave::Sine, 0.3f, {2, 120})}), 8);
  WriteWav(dog / "d_night.wav",
           Mix(Noise(2000, 55, 0.1f, {0, 0}, 0.92f),
               Concat({Silence(300), Tone(4200.0f, 60, Wave::Sine, 0.08f), Silence(80),
                       Tone(4200.0f, 60, Wave::Sine, 0.08f), Silence(900), Tone(4100.0f, 60, Wave::Sine, 0.08f)})),
           8);
  WriteWav(tree.DataDir() / "extra" / "events" / "annfdogs.wav",
           Concat({Melody({{64, 110}, {67, 110}, {71, 110}, {76, 240}}, Wave::Square, 0.25f),
                   datagen::frontend::SpokenStandIn("zodi vivida ruru", 700)}),
           8);
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const RowNoise& n = kRows[r];
    const std::string p = n.prefix;
    WriteWav(program / (p + "_fall.wav"), Chirp(n.pitch * 2.5f, n.pitch * 0.6f, 500, Wave::Triangle, 0.35f, {5, 80}),
             8);
    WriteWav(program / (p + "_att1.wav"), Chirp(n.pitch, n.pitch * 1.6f, 150, Wave::Square, 0.3f, {5, 50}), 8);
    WriteWav(program / (p + "_land.wav"),
             Mix(Noise(120, 60 + static_cast<std::uint32_t>(r), 0.4f, {1, 80}, 0.85f),
                 Tone(n.pitch * 0.5f, 90, Wave::Sine, 0.3f, {1, 60})),
             8);
    for (int c = 0; c < 3; ++c) {
      const char* name = kComments[r * 3 + static_cast<std::size_t>(c)];
      WriteWav(tree.DataDir() / "extra" / "dog" / (std::string(name) + ".wav"),
               datagen::frontend::SpokenStandIn(name, 600 + 120 * c), 8);
    }
  }
  WriteWav(
      program / "bball.wav",
      Concat({Tone(180.0f, 60, Wave::Sine, 0.4f, {1, 40}), Silence(60), Tone(200.0f, 50, Wave::Sine, 0.3f, {1, 30})}),
      8);
  WriteWav(program / "rocket.wav",
           Mix(Noise(450, 61, 0.35f, {30, 150}, 0.3f), Chirp(200.0f, 900.0f, 450, Wave::Saw, 0.15f)), 8);
  WriteWav(program / "n_exp.wav",
           Mix(Noise(500, 62, 0.6f, {2, 320}, 0.6f), Chirp(200.0f, 50.0f, 300, Wave::Square, 0.3f)), 8);
}

const datagen::Registrar sounds("event-doggie-sounds", EventSounds);

}  // namespace
