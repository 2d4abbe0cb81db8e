// Sounds of the 3D Maze: the event's announcer, the lion's roar of the open
// gate, the monsters' rising, shooting, sinking and their rocks' thud, the
// power pill, and each character's blows, cries, win, knock-out and key
// voices and its weapon's whirr. A character's run and throw sounds are
// those of the athletics events. All short, pitched by character.
#include <array>
#include <string>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

struct Voice {
  const char* program;  // the names under the program folder's sounds
  const char* data;     // the names under extra\maze
  float pitch;
};
// By character: DEDIR, VOVOR ADUZ, ZAVO, VIRIVIDI, RUVUVERU, VIDO.
constexpr std::array<Voice, 6> kVoices{{
    {"go", "go", 120.0f},
    {"mo", "mo", 260.0f},
    {"st", "St", 180.0f},
    {"am", "am", 300.0f},
    {"Ka", "Ka", 150.0f},
    {"al", "al", 420.0f},
}};

Sound Cry(float pitch, int ms, float glide) {
  return Mix(Chirp(pitch, pitch * glide, ms, Wave::Triangle, 0.45f, {6, 40}),
             Chirp(pitch * 2, pitch * 2 * glide, ms, Wave::Sine, 0.15f, {6, 40}));
}

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir() / "extra", program = tree.ProgramDir() / "sounds";
  WriteWav(data / "events" / "ann3dmaz.wav",
           Concat({Melody({{62, 120}, {65, 120}, {69, 120}, {74, 260}}, Wave::Square, 0.25f), Cry(220, 160, 0.9f),
                   Silence(30), Cry(260, 120, 1.1f), Cry(200, 220, 0.8f)}),
           8);
  WriteWav(data / "maze" / "lion2.wav",
           Mix(Noise(700, 71, 0.45f, {60, 300}, 0.7f), Chirp(90, 60, 700, Wave::Saw, 0.3f, {60, 300})), 8);
  WriteWav(data / "maze" / "regen2.wav", Chirp(200, 900, 400, Wave::Square, 0.25f, {10, 80}), 8);
  WriteWav(data / "maze" / "destroy.wav",
           Mix(Noise(450, 72, 0.5f, {2, 250}, 0.5f), Chirp(600, 80, 450, Wave::Square, 0.2f, {2, 200})), 8);
  WriteWav(data / "maze" / "shoot.wav",
           Mix(Noise(220, 73, 0.35f, {5, 120}, 0.2f), Chirp(500, 180, 220, Wave::Sine, 0.3f)), 8);
  WriteWav(data / "maze" / "rockhit.wav", Noise(160, 74, 0.6f, {2, 120}, 0.85f), 8);
  WriteWav(program / "powerpil.wav", Melody({{72, 70}, {76, 70}, {79, 70}, {84, 160}}, Wave::Square, 0.3f), 8);
  for (std::size_t i = 0; i < kVoices.size(); ++i) {
    const Voice& v = kVoices[i];
    const std::string p = v.program, d = v.data;
    const float f = v.pitch;
    const auto seed = static_cast<std::uint32_t>(80 + 10 * i);
    WriteWav(program / (p + "_att1.wav"), Mix(Noise(120, seed, 0.3f, {2, 80}, 0.3f), Cry(f * 1.2f, 140, 0.8f)), 8);
    WriteWav(program / (p + "_att2.wav"), Mix(Noise(180, seed + 1, 0.35f, {2, 120}, 0.4f), Cry(f * 1.4f, 200, 0.7f)),
             8);
    WriteWav(program / (p + "_Down.wav"), Concat({Cry(f, 180, 0.6f), Noise(200, seed + 2, 0.4f, {2, 150}, 0.8f)}), 8);
    WriteWav(program / (p + "_rea1.wav"), Cry(f * 1.5f, 150, 1.2f), 8);
    WriteWav(program / (p + "_rea2.wav"), Cry(f * 1.7f, 220, 0.75f), 8);
    WriteWav(
        program / (p + "_Win.wav"),
        Concat({Melody({{67, 100}, {72, 100}, {76, 100}, {79, 220}}, Wave::Square, 0.25f), Cry(f * 1.3f, 260, 1.3f)}),
        8);
    WriteWav(program / (p + "_weap.wav"), Chirp(f * 4, f * 6, 160, Wave::Saw, 0.2f, {5, 60}), 8);
    WriteWav(data / "maze" / (d + "_tko.wav"),
             Concat({Cry(f * 0.9f, 120, 0.8f), Silence(40), Cry(f * 0.8f, 300, 0.5f)}), 8);
    WriteWav(data / "maze" / (d + "_key.wav"),
             Concat({Melody({{84, 80}, {88, 80}}, Wave::Sine, 0.3f), Cry(f * 1.4f, 180, 1.2f)}), 8);
  }
}

const datagen::Registrar sounds("event-maze-sounds", Sounds);

}  // namespace
