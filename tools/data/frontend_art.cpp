/*
 * Makes picture frames, outlined text and synthesized sounds. The sounds draw their choices from a
 * generator seeded by the text or the nation, so equal input gives equal sound on every run. The
 * order of the draws is part of the result: adding or moving one changes all that follow.
 */
#include "data/frontend_art.h"

#include <algorithm>
#include <vector>

#include "data/palette.h"
#include "data/pixfont.h"

namespace datagen::frontend {
namespace {

// The 32-bit FNV-1a hash. The cast keeps bytes above 127 from being sign-extended, and the
// multiplication wraps by design.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char ch : text) {
    h ^= static_cast<std::uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

// A small fixed generator for the choices of one sound.
struct Picker {
  std::uint32_t state;
  std::uint32_t Next(std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat after few steps in a generator of this kind. n must not
    // be 0.
    return (state >> 8) % n;
  }
};

}  // namespace

MbmFrame MakeFrame(const Canvas8& c, FrameKind kind) {
  MbmFrame f;
  f.image = ToIndexedImage(c);
  f.kind = kind;
  return f;
}

void Caption(Canvas8& c, int x, int y, std::string_view text, std::uint8_t ink, std::uint8_t edge, int scale,
             Align align) {
  TextStyle<std::uint8_t> style;
  style.colour = ink;
  style.outline = edge;
  style.scale = scale;
  style.align = align;
  DrawText(c, x, y, text, style);
}

synth::Sound SpokenStandIn(std::string_view text, int ms) {
  using namespace synth;
  Picker pick{Hash(text)};
  const float base = 140.0f + static_cast<float>(pick.Next(120));
  const Wave timbre = pick.Next(2) ? Wave::Saw : Wave::Triangle;
  Sound out;
  // Adds whole syllables, so the sound may run past ms by part of the last one.
  while (out.Ms() < ms) {
    const int length = 70 + static_cast<int>(pick.Next(90));
    const float from = base * (0.8f + 0.1f * static_cast<float>(pick.Next(6)));
    const float to = from * (0.85f + 0.05f * static_cast<float>(pick.Next(7)));
    out = Concat({out, Chirp(from, to, length, timbre, 0.4f, {8, 25}), Silence(15 + static_cast<int>(pick.Next(30)))});
  }
  return out;
}

synth::Sound AnthemStandIn(int nation) {
  using namespace synth;
  // Each nation its own key, rhythm and tune, over a sustained bass.
  Picker pick{0x9e3779b9u * static_cast<std::uint32_t>(nation + 1)};
  static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
  const int key = 55 + nation % 7;
  std::vector<Note> tune;
  std::vector<Note> bass;
  int degree = 4;
  for (int bar = 0; bar < 6; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      // Moves by -2 to 2 steps and stays within the eight notes of kScale.
      degree = std::clamp(degree + static_cast<int>(pick.Next(5)) - 2, 0, 7);
      // A note of 150 is followed by a second one, so a beat lasts 300 and a bar 1200, matching
      // the bass. Only the final note is longer.
      const int length = (bar == 5 && beat == 3) ? 600 : (pick.Next(3) == 0 ? 150 : 300);
      tune.push_back({key + 12 + kScale[degree], length});
      if (length == 150) tune.push_back({key + 12 + kScale[std::min(7, degree + 1)], 150});
    }
    bass.push_back({key - 12 + kScale[(bar * 3 + nation) % 5], 1200});
  }
  return Mix(Melody(tune, Wave::Square, 0.3f), Melody(bass, Wave::Triangle, 0.25f));
}

std::vector<MbmFrame> FontFrames(int scale, std::uint8_t ink, std::uint8_t edge, FrameKind kind) {
  std::vector<MbmFrame> frames;
  // Frame i holds character i + 32. The counter is an int because an 8-bit one could never reach
  // 256.
  for (int code = 32; code < 256; ++code) {
    const Glyph& g = FontGlyph(static_cast<std::uint8_t>(code));
    Canvas8 c((g.width + 1) * scale + 1, kFontHeight * scale + 2, kTransparent);
    c.palette = StandardPalette();
    const char text[2] = {static_cast<char>(code), 0};
    // Starting at (1, 1) leaves room for the outline. The space stays blank but keeps its width.
    if (code != ' ') Caption(c, 1, 1, std::string_view(text, 1), ink, edge, scale);
    frames.push_back(MakeFrame(c, kind));
  }
  return frames;
}

}  // namespace datagen::frontend
