// Sounds of Computer Throw. Two groups: the announcer's words shared by the
// athletics events (attempt calls, number words, "point", "meter", the foul
// call, cheers, boos and the crowd, in the program folder's "sounds"), and
// the event's own (the crash, gull, burning drums, each thrower's idle, run
// and throw noises and comments, the event announcer). Words are short
// syllable tones with a pitch of their own per word, so each can be told
// apart, and all are short: the turns wait for them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

// A spoken word: syllables of a voiced buzz gliding in pitch.
Sound Word(int syllables, float pitch, float glide = 0.9f, int syllableMs = 95) {
  std::vector<Sound> parts;
  Sound out;
  for (int i = 0; i < syllables; ++i) {
    const float from = pitch * (1.0f + 0.08f * static_cast<float>(i % 2));
    Sound s = Mix(Chirp(from, from * glide, syllableMs, Wave::Triangle, 0.45f, {8, 30}),
                  Chirp(from * 2.0f, from * glide * 2.0f, syllableMs, Wave::Sine, 0.15f, {8, 30}));
    out = Concat({out, s, Silence(20)});
  }
  return out;
}

// Syllables of the number words zero..twenty, then thirty..ninety.
constexpr std::array<int, 28> kSyllables = {2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 3, 1, 2,
                                            2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

void Announcer(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "sounds";
  for (int n = 0; n <= 20; ++n)
    WriteWav(dir / ("n" + TwoDigits(n) + ".wav"),
             Word(kSyllables[static_cast<std::size_t>(n)], 180.0f + 9.0f * static_cast<float>(n)), 8);
  for (int t = 3; t <= 9; ++t)
    WriteWav(dir / ("n" + std::to_string(t * 10) + ".wav"),
             Word(kSyllables[static_cast<std::size_t>(18 + t)], 160.0f + 22.0f * static_cast<float>(t), 0.8f), 8);
  WriteWav(dir / "npoint.wav", Word(1, 330.0f, 1.25f, 110), 8);
  WriteWav(dir / "nmeter.wav", Word(2, 260.0f, 0.75f), 8);
  for (int a = 1; a <= 3; ++a)
    WriteWav(dir / ("n_att" + std::to_string(a) + ".wav"),
             Concat({Word(2, 240.0f, 1.05f), Word(1, 200.0f + 30.0f * static_cast<float>(a), 0.85f, 140)}), 8);
  WriteWav(dir / "n_foul.wav", Concat({Tone(110.0f, 260, Wave::Square, 0.4f, {5, 40}), Word(1, 150.0f, 0.7f, 200)}), 8);
  WriteWav(dir / "cheer.wav",
           Mix(Noise(700, 11, 0.35f, {120, 300}, 0.3f), Melody({{72, 120}, {76, 120}, {79, 260}}, Wave::Square, 0.15f)),
           8);
  WriteWav(dir / "crowdboa.wav",
           Mix(Noise(700, 12, 0.3f, {100, 300}, 0.85f), Chirp(140.0f, 90.0f, 700, Wave::Saw, 0.2f, {100, 250})), 8);
  WriteWav(dir / "crowdamb.wav", Noise(2000, 13, 0.12f, {0, 0}, 0.9f), 8);
}

struct RowVoice {
  const char* prefix;  // the thrower's sound files
  const char* comments[3];
  float pitch;
};
constexpr std::array<RowVoice, 6> kRows{{
    {"Mo", {"larthrw2", "larthrw3", "larthrw6"}, 260.0f},
    {"Ka", {"jacthrw1", "jacthrw2", "jacthrw5"}, 150.0f},
    {"Al", {"frethrw1", "frethrw2", "frethrw6"}, 420.0f},
    {"Go", {"goothrw1", "goothrw2", "goothrw5"}, 120.0f},
    {"St", {"bufthrw1", "bufthrw2", "bufthrw5"}, 180.0f},
    {"Am", {"amathrw3", "amathrw4", "amathrw5"}, 300.0f},
}};

void EventSounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir(), program = tree.ProgramDir() / "sounds";
  WriteWav(data / "comp" / "n_exp.wav",
           Mix(Noise(550, 21, 0.6f, {2, 350}, 0.5f), Chirp(220.0f, 60.0f, 300, Wave::Square, 0.3f, {2, 150})), 8);
  WriteWav(data / "comp" / "n_bird.wav",
           Concat({Chirp(2200.0f, 3000.0f, 70, Wave::Sine, 0.3f, {3, 20}), Silence(30),
                   Chirp(2400.0f, 3300.0f, 70, Wave::Sine, 0.3f, {3, 20})}),
           8);
  WriteWav(data / "comp" / "n_burn.wav", Noise(500, 22, 0.25f, {20, 120}, 0.6f), 8);
  WriteWav(data / "extra" / "events" / "anncmpth.wav",
           Concat({Melody({{67, 110}, {72, 110}, {76, 110}, {79, 220}}, Wave::Square, 0.25f), Word(2, 200.0f),
                   Word(1, 230.0f, 0.8f, 150)}),
           8);
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const RowVoice& v = kRows[r];
    const std::string p = v.prefix;
    WriteWav(program / (p + "_idle.wav"), Word(1, v.pitch * 0.8f, 1.2f, 180), 8);
    WriteWav(program / (p + "_run.wav"), Noise(60, 30 + static_cast<std::uint32_t>(r), 0.4f, {2, 40}, 0.9f), 8);
    WriteWav(program / (p + "_thrw.wav"),
             Mix(Noise(280, 40 + static_cast<std::uint32_t>(r), 0.3f, {20, 150}, 0.2f), Word(1, v.pitch, 1.3f, 160)),
             8);
    for (int c = 0; c < 3; ++c)
      WriteWav(data / "extra" / "comp" / (std::string(v.comments[c]) + ".wav"),
               Word(2 + c % 2, v.pitch * (1.0f + 0.1f * static_cast<float>(c)), 0.85f, 110), 8);
  }
}

const datagen::Registrar announcer("event-sounds-announcer", Announcer);
const datagen::Registrar sounds("event-throw-sounds", EventSounds);

}  // namespace
