// Sounds of Duriv Udo, all in the data folder: each character row's two
// attack shouts, two reactions to a hit and the cheer of a knock-out (in
// "sounds", named by the row's prefix), and the event's own: the car going
// by, a hippo hit, a push, the crowd's ambience and the announcer, who
// holds the title until he is done (so he is short).
#include <array>
#include <string>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

Sound Shout(float pitch, float glide, int ms, std::uint32_t seed) {
  return Mix(Chirp(pitch, pitch * glide, ms, Wave::Saw, 0.35f, {5, ms / 3}), Noise(ms, seed, 0.12f, {5, ms / 2}, 0.4f));
}

struct RowVoice {
  const char* prefix;
  float pitch;
};
constexpr std::array<RowVoice, 6> kRows{{
    {"Mo", 300.0f},
    {"Al", 440.0f},
    {"Ka", 170.0f},
    {"Am", 330.0f},
    {"Go", 130.0f},
    {"St", 200.0f},
}};

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir();
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const RowVoice& v = kRows[r];
    const std::string p = v.prefix;
    const auto seed = static_cast<std::uint32_t>(50 + 10 * r);
    WriteWav(data / "sounds" / (p + "_att1.wav"), Shout(v.pitch, 1.3f, 160, seed), 8);
    WriteWav(data / "sounds" / (p + "_att2.wav"), Shout(v.pitch * 1.2f, 0.8f, 200, seed + 1), 8);
    WriteWav(data / "sounds" / (p + "_rea1.wav"), Shout(v.pitch * 1.5f, 0.6f, 180, seed + 2), 8);
    WriteWav(data / "sounds" / (p + "_rea2.wav"), Shout(v.pitch * 1.7f, 0.5f, 240, seed + 3), 8);
    WriteWav(data / "sounds" / (p + "_Win.wav"),
             Concat({Shout(v.pitch, 1.5f, 120, seed + 4), Melody({{67, 90}, {71, 90}, {74, 180}}, Wave::Square, 0.2f)}),
             8);
  }
  WriteWav(data / "hippo" / "h_car.wav",
           Mix(Chirp(90.0f, 140.0f, 900, Wave::Saw, 0.25f, {200, 400}), Noise(900, 81, 0.15f, {200, 400}, 0.8f)), 8);
  WriteWav(data / "hippo" / "h_hit.wav",
           Mix(Chirp(160.0f, 70.0f, 220, Wave::Square, 0.35f, {2, 120}), Noise(220, 82, 0.3f, {2, 150}, 0.6f)), 8);
  WriteWav(data / "hippo" / "h_push.wav",
           Mix(Tone(75.0f, 180, Wave::Sine, 0.5f, {5, 120}), Noise(180, 83, 0.2f, {5, 100}, 0.9f)), 8);
  WriteWav(data / "comp" / "n_amb.wav", Noise(2000, 84, 0.1f, {0, 0}, 0.92f), 8);
  WriteWav(data / "extra" / "events" / "annhippo.wav",
           Concat({Melody({{60, 110}, {64, 110}, {67, 110}, {72, 220}}, Wave::Square, 0.25f),
                   Chirp(210.0f, 180.0f, 260, Wave::Triangle, 0.4f, {8, 60}), Silence(30),
                   Chirp(240.0f, 200.0f, 300, Wave::Triangle, 0.4f, {8, 60})}),
           8);
}

const datagen::Registrar reg("event-hippo-sounds", Sounds);

}  // namespace
