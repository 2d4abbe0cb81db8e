// What the arena events share: the status panel "jc\statnew.bmp" (its
// palette is the event palette), the six thrown weapon sets "jc\pizza2.mbm"
// and the rest (eight flying directions of five frames, then the hand icon
// of the status bar), each character's five reaction and action sounds in
// the data folder's "sounds", and the countdown beep and the power pill of
// the program folder's "sounds".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/synth.h"

namespace {

using datagen::Canvas8;
using datagen::MbmFrame;
using datagen::Rect;
namespace arena = datagen::arena;

// Generates pictures and sounds by code and writes them as files below the directories of the tree
// it is given. Each picture is drawn on a Canvas8 that first gets an arena palette, then passes
// through ToIndexedImage to an encoder; each sound is put together from synth pieces and goes
// straight to WriteWav. The character number 0..5 ties the parts together, as it indexes parallel
// tables of file names, prefixes and pitches. The four generators share no changing state and
// reach the outside only through the Registrar objects at the end.
constexpr std::uint8_t kPanelDark = arena::kPanelFirst, kPanelEdge = arena::kPanelFirst + 4;

void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c(640, 80, kPanelDark);
  // Has to replace the palette a new canvas starts with, since the fills below store plain indices
  // that mean panel colours only in the event palette.
  c.palette = arena::EventPalette();
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    // The first panel starts at the picture's edge, the others 7 left of their face: 159, 321 and
    // 482. The last box therefore runs from 484 to 637 and still fits the 640 columns.
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.FillRect(Rect{left + 2, 2, 154, 76}, static_cast<std::uint8_t>(arena::kPanelFirst + 1));
    c.DrawRect(Rect{left + 2, 2, 154, 76}, kPanelEdge);
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, datagen::kBlack);
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, static_cast<std::uint8_t>(arena::kPanelFirst + 6));
    // Drawn after the panel's border because the slot also starts at row 2 and has to cover that
    // part of it.
    c.FillRect(Rect{kSlotX[p], 2, 67, 18}, datagen::kBlack);
    c.DrawRect(Rect{kSlotX[p], 2, 67, 18}, static_cast<std::uint8_t>(arena::kPanelFirst + 5));
    // The hand icon's place.
    c.DrawRect(Rect{kSlotX[p] + 3, 54, 52, 24}, static_cast<std::uint8_t>(arena::kPanelFirst + 3));
  }
  datagen::WriteFile(tree.DataDir() / "jc" / "statnew.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

// Indexed by character, so the order has to match the weapons DrawWeapon draws for 0..5.
constexpr const char* kWeaponFiles[6] = {"pizza2.mbm",  "banana2.mbm",  "dumbell2.mbm",
                                         "dagger2.mbm", "boomran2.mbm", "sship2.mbm"};

MbmFrame Frame(const Canvas8& c) {
  MbmFrame f;
  f.image = datagen::ToIndexedImage(c);
  f.kind = datagen::FrameKind::Trle;
  return f;
}

void Weapons(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    // Only the ship gets the larger frame; in both cases the centre is half the frame's width and
    // height.
    const bool ship = character == 5;
    const int w = ship ? 120 : 40, h = ship ? 100 : 40;
    const double cx = ship ? 60 : 20, cy = ship ? 50 : 20, size = ship ? 70 : 30;
    std::vector<MbmFrame> frames;
    // Direction is the outer loop, so direction d, step i becomes frame d * 5 + i counted from 0,
    // and the icon follows as frame 40.
    for (int d = 0; d < 8; ++d)
      for (int i = 0; i < 5; ++i) {
        Canvas8 c(w, h, datagen::kTransparent);
        c.palette = arena::WeaponPalette(character);
        // Thrown weapons spin; the ship rocks a little and its lights run.
        const double angle = ship ? 8.0 * ((i % 2) ? 1 : -1) + 18.0 * i : d * 45.0 + i * 72.0;
        // For thrown weapons five steps of 72 degrees close a full turn: d = 1, i = 2 gives 45 +
        // 144 = 189. The ship's angle leaves d out, running -8, 26, 28, 62, 64 in each direction.
        arena::DrawWeapon(c, character, cx, cy, size, angle);
        frames.push_back(Frame(c));
      }
    Canvas8 icon(24, 20, datagen::kTransparent);
    icon.palette = arena::WeaponPalette(character);
    arena::DrawWeapon(icon, character, 12, 10, 18, ship ? 0 : 30);
    frames.push_back(Frame(icon));
    datagen::WriteMbm(tree.DataDir() / "jc" / kWeaponFiles[character], frames, true);
  }
}

using namespace datagen::synth;

// A short cry: a voiced buzz gliding in pitch.
Sound Cry(float pitch, float glide, int ms, float amplitude = 0.4f) {
  // The glide is the ratio of end pitch to start pitch: 156 with glide 0.7 ends at 109.2. The
  // second chirp runs an octave higher at 0.3 of the strength.
  return Mix(Chirp(pitch, pitch * glide, ms, Wave::Triangle, amplitude, {6, ms / 3}),
             Chirp(pitch * 2, pitch * glide * 2, ms, Wave::Sine, amplitude * 0.3f, {6, ms / 3}));
}

constexpr const char* kSoundPrefix[6] = {"go", "mo", "st", "am", "ka", "al"};
// Base pitches in the same character order as the prefixes above.
constexpr float kPitch[6] = {120.0f, 260.0f, 180.0f, 300.0f, 150.0f, 420.0f};

void CharacterSounds(const datagen::Tree& tree) {
  const auto dir = tree.DataDir() / "sounds";
  for (int c = 0; c < 6; ++c) {
    const std::string p = kSoundPrefix[c];
    const float f = kPitch[c];
    // Characters are 10 apart, so seed and seed + 1 never meet another character's seeds.
    const auto seed = static_cast<std::uint32_t>(100 + 10 * c);
    WriteWav(dir / (p + "_rea1.wav"), Cry(f * 1.3f, 0.7f, 220), 8);
    WriteWav(dir / (p + "_rea2.wav"), Concat({Cry(f * 1.5f, 0.5f, 260), Cry(f * 0.8f, 0.6f, 240)}), 8);
    WriteWav(dir / (p + "_thrw.wav"), Mix(Noise(220, seed, 0.3f, {10, 120}, 0.2f), Cry(f, 1.3f, 180, 0.3f)), 8);
    WriteWav(dir / (p + "_att1.wav"), Mix(Noise(120, seed + 1, 0.5f, {2, 80}, 0.6f), Cry(f * 1.1f, 0.9f, 120, 0.3f)),
             8);
    WriteWav(dir / (p + "_weap.wav"),
             c == 5
                 ? Mix(Chirp(300.0f, 900.0f, 600, Wave::Sine, 0.25f, {20, 100}), Tone(150.0f, 600, Wave::Square, 0.1f))
                 : Chirp(900.0f + 60.0f * static_cast<float>(c), 500.0f, 250, Wave::Saw, 0.2f, {5, 100}),
             8);
  }
}

void ProgramSounds(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "sounds";
  WriteWav(dir / "beep.wav", Tone(880.0f, 150, Wave::Square, 0.3f, {3, 30}), 8);
  WriteWav(dir / "powerpil.wav",
           Concat({Chirp(300.0f, 1200.0f, 250, Wave::Square, 0.25f, {5, 20}), Melody({{84, 80}, {88, 80}, {91, 160}})}),
           8);
}

// The constructors of these constants run during start-up and hand each function over under its
// name.
const datagen::Registrar panel("arena-status-panel", StatusPanel);
const datagen::Registrar weapons("arena-weapons", Weapons);
const datagen::Registrar characterSounds("arena-character-sounds", CharacterSounds);
const datagen::Registrar programSounds("arena-sounds", ProgramSounds);

}  // namespace
