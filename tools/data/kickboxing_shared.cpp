// Program-folder files Zuzezuda Duvedarove takes from the game's shared
// stock: the status panel ("menu\statnew.bmp"), each character's attack
// shout and two reactions ("sounds\Go_att1.wav" and the rest), and the
// countdown beep and the power pill.
#include <string>

#include "data/canvas.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;
using datagen::Canvas8;
using datagen::Grey;
using datagen::Hue;
using datagen::Rect;
using datagen::Shade;

// Four player columns: a face box, the first bar slot, room for the name;
// the game draws the names, bars and faces.
void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c(640, 80, Shade(Hue::Violet, 1));
  c.palette = datagen::StandardPalette();
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.DrawRect(Rect{left + 2, 2, 154, 76}, Shade(Hue::Violet, 5));
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(2));
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, Grey(9));
    for (int row = 0; row < 2; ++row) {
      c.FillRect(Rect{kSlotX[p], 2 + 20 * row, 67, 18}, Grey(1));
      c.DrawRect(Rect{kSlotX[p], 2 + 20 * row, 67, 18}, Grey(10));
    }
  }
  datagen::WriteFile(tree.ProgramDir() / "menu" / "statnew.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

// The sound files' prefixes and each character's pitch.
struct Voice {
  const char* prefix;
  float pitch;
};
constexpr Voice kVoices[6] = {{"Go", 120.0f}, {"Mo", 260.0f}, {"St", 180.0f},
                              {"Am", 300.0f}, {"Ka", 150.0f}, {"Al", 420.0f}};

void BeepAndPill(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "sounds";
  WriteWav(dir / "beep.wav", Tone(880.0f, 120, Wave::Square, 0.3f, {2, 20}), 8);
  WriteWav(dir / "powerpil.wav",
           Concat({Chirp(300.0f, 1200.0f, 250, Wave::Square, 0.3f, {5, 40}), Tone(1200.0f, 100, Wave::Sine, 0.3f)}), 8);
}

void Sounds(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "sounds";
  for (std::size_t k = 0; k < 6; ++k) {
    const Voice& v = kVoices[k];
    const std::string p = v.prefix;
    WriteWav(dir / (p + "_att1.wav"),
             Mix(Chirp(v.pitch * 1.2f, v.pitch * 1.6f, 220, Wave::Saw, 0.4f, {5, 60}),
                 Noise(220, 90 + static_cast<std::uint32_t>(k), 0.15f, {5, 60}, 0.3f)),
             8);
    WriteWav(dir / (p + "_rea1.wav"), Chirp(v.pitch * 1.4f, v.pitch * 0.9f, 160, Wave::Triangle, 0.5f, {3, 50}), 8);
    WriteWav(dir / (p + "_rea2.wav"),
             Mix(Chirp(v.pitch * 1.1f, v.pitch * 0.5f, 380, Wave::Saw, 0.4f, {5, 150}),
                 Noise(200, 100 + static_cast<std::uint32_t>(k), 0.3f, {2, 120}, 0.5f)),
             8);
  }
}

const datagen::Registrar panel("event-status-panel-menu", StatusPanel);
const datagen::Registrar sounds("sounds-arena-fighters", Sounds);
const datagen::Registrar beep("sounds-beep-powerpill", BeepAndPill);

}  // namespace
