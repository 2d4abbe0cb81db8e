// Sounds of Crazy Climbing: the event's own in the data folder's "climb"
// (things falling and landing, snow, the street, the helicopter's rotor),
// the event announcer, each climber's five noises (DEDIR's in the program
// folder, the others' in the data folder) and five hit voices; and the
// pickup sounds the athletics and arena events share in the program folder.
// All short; the loops repeat cleanly.
#include <array>
#include <cstdint>
#include <string>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

// Two gliding tones, the second an octave higher at a third of the level, make a rough voice. A
// glide below 1 lets the pitch drop: 144 with 0.8 ends at 115.2.
Sound Voice(float pitch, float glide, int ms) {
  return Mix(Chirp(pitch, pitch * glide, ms, Wave::Triangle, 0.45f, {8, 40}),
             Chirp(pitch * 2.0f, pitch * glide * 2.0f, ms, Wave::Sine, 0.15f, {8, 40}));
}

// Noise for the impact over a low tone sliding from 120 to 50. The seed picks the noise, so
// different seeds give thuds that differ slightly.
Sound Thud(std::uint32_t seed, float level = 0.6f) {
  return Mix(Noise(180, seed, level, {2, 140}, 0.9f), Chirp(120.0f, 50.0f, 160, Wave::Sine, 0.5f, {2, 120}));
}

Sound Whistle(float from, float to, int ms) { return Chirp(from, to, ms, Wave::Sine, 0.3f, {20, 80}); }

// The fades are fractions of the length, so they fit at any duration. At 650 ms the noise fades
// over 433, and the 325 ms rumble over 216.
Sound Explosion(std::uint32_t seed, int ms, float level) {
  return Mix(Noise(ms, seed, level, {2, ms * 2 / 3}, 0.6f),
             Chirp(180.0f, 40.0f, ms / 2, Wave::Square, 0.3f, {2, ms / 3}));
}

void EventSounds(const datagen::Tree& tree) {
  const auto climb = tree.DataDir() / "climb";
  WriteWav(climb / "Claypot.wav",
           Concat({Tone(1500.0f, 40, Wave::Sine, 0.4f, {1, 30}), Noise(200, 3, 0.5f, {1, 150}, 0.2f)}), 8);
  // Loops: no fade at either end.
  WriteWav(climb / "cityamb.wav",
           Mix(Noise(2000, 4, 0.15f, {0, 0}, 0.95f), Tone(90.0f, 2000, Wave::Sine, 0.05f, {0, 0})), 8);
  WriteWav(climb / "snwgrnd.wav", Noise(220, 5, 0.4f, {2, 180}, 0.85f), 8);
  WriteWav(climb / "snwmnhit.wav", Noise(160, 6, 0.5f, {1, 120}, 0.5f), 8);
  {
    Sound chop;
    // Eight beats of 45 ms noise and 80 ms silence make exactly one second. The silence after the
    // last beat keeps the rhythm even when the loop starts again, and a new seed per beat keeps
    // the chops from sounding identical.
    for (int i = 0; i < 8; ++i)
      chop = Concat({chop, Noise(45, 7 + static_cast<std::uint32_t>(i), 0.5f, {0, 30}, 0.7f), Silence(80)});
    WriteWav(climb / "heliloop.wav", chop, 8);
  }
  WriteWav(climb / "fall1.wav", Whistle(1400.0f, 500.0f, 900), 8);
  WriteWav(climb / "fridgfal.wav", Mix(Whistle(700.0f, 250.0f, 900), Tone(60.0f, 900, Wave::Square, 0.08f)), 8);
  WriteWav(climb / "piafall2.wav",
           Melody({{84, 120}, {79, 120}, {76, 120}, {72, 120}, {67, 120}, {64, 120}, {60, 200}}, Wave::Triangle), 8);
  // The closing silence belongs to the loop: it separates one pair of rings from the next, for a
  // period of one second.
  WriteWav(climb / "phonlop2.wav",
           Concat({Tone(880.0f, 300, Wave::Square, 0.2f, {2, 10}), Silence(100),
                   Tone(880.0f, 300, Wave::Square, 0.2f, {2, 10}), Silence(300)}),
           8);
  WriteWav(climb / "satloop1.wav",
           Concat({Tone(1800.0f, 60, Wave::Sine, 0.3f, {2, 10}), Silence(140),
                   Tone(2400.0f, 60, Wave::Sine, 0.3f, {2, 10}), Silence(340)}),
           8);
  WriteWav(climb / "subloop1.wav", Concat({Chirp(1200.0f, 1100.0f, 250, Wave::Sine, 0.35f, {2, 220}), Silence(350)}),
           8);
  WriteWav(climb / "toiltfal.wav", Mix(Noise(700, 8, 0.3f, {40, 300}, 0.8f), Whistle(900.0f, 400.0f, 700)), 8);
  WriteWav(climb / "tvfall.wav", Mix(Noise(700, 9, 0.25f, {10, 200}, 0.0f), Whistle(1000.0f, 600.0f, 700)), 8);
  WriteWav(tree.DataDir() / "extra" / "events" / "annbuild.wav",
           Concat({Melody({{67, 110}, {71, 110}, {74, 110}, {79, 220}}, Wave::Square, 0.25f), Voice(200.0f, 0.9f, 180),
                   Voice(230.0f, 0.8f, 220)}),
           8);
}

// One row per climber. prefix starts the names of the five noises, voice those of the hit voices,
// and pitch is the base from which the voiced sounds are made.
struct Climber {
  const char* prefix;
  const char* react;  // VIRIVIDI's reaction is her second
  const char* voice;
  float pitch;
};
// The order counts: row 0 goes to the program folder, and the noise seeds are worked out from the
// row number.
constexpr std::array<Climber, 6> kClimbers{{
    {"Go", "rea1", "goofall", 120.0f},
    {"Mo", "rea1", "larfall", 260.0f},
    {"St", "rea1", "buffall", 170.0f},
    {"Am", "rea2", "amafall", 320.0f},
    {"Ka", "rea1", "jacfall", 150.0f},
    {"Al", "rea1", "frefall", 420.0f},
}};

void ClimberSounds(const datagen::Tree& tree) {
  for (std::size_t k = 0; k < kClimbers.size(); ++k) {
    const Climber& c = kClimbers[k];
    // DEDIR's noises live with the program, the others' with the data.
    const auto dir = (k == 0 ? tree.ProgramDir() : tree.DataDir()) / "sounds";
    const std::string p = c.prefix;
    // Seeds are ten apart and each climber uses three, 50 to 52 for the first and 60 to 62 for the
    // second, so no two climbers share a noise.
    const auto seed = static_cast<std::uint32_t>(50 + 10 * k);
    WriteWav(dir / (p + "_att1.wav"), Mix(Voice(c.pitch * 1.2f, 0.8f, 160), Noise(80, seed, 0.3f, {1, 60}, 0.3f)), 8);
    WriteWav(dir / (p + "_" + c.react + ".wav"), Voice(c.pitch * 1.4f, 0.6f, 200), 8);
    // The cry slides from three times the climber's pitch down to the pitch itself, for instance
    // from 1260 to 420 in the last row.
    WriteWav(dir / (p + "_fall.wav"), Chirp(c.pitch * 3.0f, c.pitch, 700, Wave::Triangle, 0.4f, {10, 100}), 8);
    WriteWav(dir / (p + "_weap.wav"), Noise(220, seed + 1, 0.35f, {40, 150}, 0.3f), 8);
    WriteWav(dir / (p + "_land.wav"), Thud(seed + 2), 8);
    // Five voices, each a step higher: a pitch of 120 gives 134.4 for the first and 192 for the
    // fifth. These go to the data folder for all climbers, the first included.
    for (int v = 1; v <= 5; ++v)
      WriteWav(tree.DataDir() / "extra" / "climb" / (std::string(c.voice) + std::to_string(v) + ".wav"),
               Voice(c.pitch * (1.0f + 0.12f * static_cast<float>(v)), 0.7f, 260), 8);
  }
}

void PickupSounds(const datagen::Tree& tree) {
  const auto program = tree.ProgramDir() / "sounds";
  WriteWav(program / "juice3.wav",
           Concat({Chirp(300.0f, 200.0f, 90, Wave::Sine, 0.4f), Chirp(300.0f, 180.0f, 110, Wave::Sine, 0.4f)}), 8);
  WriteWav(program / "grab$.wav",
           Concat({Tone(1568.0f, 80, Wave::Square, 0.25f), Tone(2093.0f, 200, Wave::Square, 0.25f)}), 8);
  WriteWav(program / "grabAmmo.wav", Concat({Noise(40, 61, 0.5f, {1, 20}), Silence(50), Noise(60, 62, 0.5f, {1, 30})}),
           8);
  WriteWav(program / "bomb.wav", Explosion(63, 650, 0.8f), 8);
  WriteWav(program / "bomb2.wav", Explosion(64, 380, 0.6f), 8);
  // The second tone holds the 1600 on which the sweep ends, so the pitch doesn't jump at the join.
  // The sound is built once and written twice, which keeps both files equal.
  const Sound pill = Concat({Chirp(400.0f, 1600.0f, 300, Wave::Square, 0.2f), Tone(1600.0f, 80, Wave::Square, 0.2f)});
  WriteWav(program / "powerpil.wav", pill, 8);
  // Crazy Climbing takes its pill sound from the data folder.
  WriteWav(tree.DataDir() / "sounds" / "powerpil.wav", pill, 8);
}

// Three separate names, so that each group of sounds is its own entry with the generator.
const datagen::Registrar events("event-climb-sounds", EventSounds);
const datagen::Registrar climbers("event-climb-climber-sounds", ClimberSounds);
const datagen::Registrar pickups("event-sounds-pickups", PickupSounds);

}  // namespace
