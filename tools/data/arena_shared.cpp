// Files the arena events share (Rodudir Avovo and Figure Skating), in the
// data folder's "jc": the status panel "statnew.bmp" whose palette is the
// events' palette, the low-energy hint "star1.mbm" (3 frames, shown at a fixed
// point of the screen), the stun stars "star2.mbm" (11 frames), the action
// icons "icons.mbm" (1 pill, 2 fist, 3 trick) and the six weapon sets
// ("pizza2.mbm" and the rest: frames 1..40 a loop of five turning frames for
// each of the eight facings, frame 41 the status bar's icon); the
// characters' five sounds in the data folder's "sounds" ("go_rea1.wav",
// "_rea2", "_thrw", "_att1", "_weap"); and the beep and power-pill sounds in
// the program folder's "sounds".
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace {

using datagen::Canvas8;
using datagen::FrameKind;
using datagen::MbmFrame;
using datagen::Rect;
namespace arena = datagen::arena;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint8_t kClear = datagen::kTransparent;

Canvas8 PanelCanvas(int w, int h, std::uint8_t fill = kClear) {
  Canvas8 c(w, h, fill);
  c.palette = arena::PanelPalette();
  return c;
}

MbmFrame Frame(const Canvas8& c, FrameKind kind = FrameKind::Trle) {
  MbmFrame f;
  f.image = datagen::ToIndexedImage(c);
  f.kind = kind;
  return f;
}

// Four player columns: a face box, the first bar slot, room for the name
// and the action icon; the game draws names, bars, faces and icons.
void StatusPanel(const datagen::Tree& tree) {
  Canvas8 c = PanelCanvas(640, 80, arena::kPanelBlueFirst + 1);
  constexpr int kFaceX[4] = {9, 166, 328, 489}, kSlotX[4] = {85, 245, 407, 568};
  for (int p = 0; p < 4; ++p) {
    const int left = p == 0 ? 0 : kFaceX[p] - 7;
    c.DrawRect(Rect{left + 2, 2, 154, 76}, arena::kPanelBlueFirst + 6);
    c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, arena::kPanelBlueFirst);
    c.DrawRect(Rect{kFaceX[p] - 2, 5, 76, 54}, arena::kGrey1 + 4);
    c.FillRect(Rect{kSlotX[p], 2, 67, 18}, arena::kInk);
    c.DrawRect(Rect{kSlotX[p], 2, 67, 18}, arena::kGrey1 + 5);
    // The icon's place, with the stock number beside it.
    c.FillRect(Rect{kSlotX[p] + 3, 54, 60, 24}, arena::kPanelBlueFirst + 3);
  }
  datagen::WriteFile(tree.DataDir() / "jc" / "statnew.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

void StarShape(Canvas8& c, double cx, double cy, double r, double turn, std::uint8_t ink) {
  std::vector<std::array<double, 2>> pts;
  for (int k = 0; k < 10; ++k) {
    const double a = turn + k * kPi / 5 - kPi / 2, rr = k % 2 ? r * 0.45 : r;
    pts.push_back({cx + rr * std::cos(a) + 0.5, cy + rr * std::sin(a) + 0.5});
  }
  c.FillPolygon(std::span<const std::array<double, 2>>(pts), ink);
}

// The low-energy hint: a flashing ring of stars with "LOW ENERGY".
std::vector<MbmFrame> HintStars() {
  std::vector<MbmFrame> frames;
  for (int i = 0; i < 3; ++i) {
    Canvas8 c = PanelCanvas(200, 76);
    for (int k = 0; k < 8; ++k) {
      const double a = k * kPi / 4 + i * kPi / 12;
      StarShape(c, 100 + 88 * std::cos(a), 38 + 28 * std::sin(a), 9 - i, a, k % 2 ? arena::kYellow : arena::kOrange);
    }
    datagen::TextStyle<std::uint8_t> s;
    s.colour = i == 1 ? arena::kYellow : arena::kRed;
    s.outline = arena::kInk;
    s.scale = 2;
    s.align = datagen::Align::Centre;
    datagen::DrawText(c, 100, 26, "LOW ENERGY", s);
    c.Outline(kClear, arena::kInk);
    frames.push_back(Frame(c));
  }
  return frames;
}

// Stun stars: one little star per frame, each turned and coloured a little
// differently, so a row of them twinkles.
std::vector<MbmFrame> StunStars() {
  constexpr std::uint8_t kInks[4] = {arena::kYellow, arena::kPaleYellow, arena::kOrange, arena::kWhite};
  std::vector<MbmFrame> frames;
  for (int i = 0; i < 11; ++i) {
    Canvas8 c = PanelCanvas(16, 16);
    StarShape(c, 7.5, 7.5, 5.5 + (i % 3) * 0.7, i * kPi / 11, kInks[i % 4]);
    c.Outline(kClear, arena::kInk);
    frames.push_back(Frame(c));
  }
  return frames;
}

// 1 a power pill, 2 a fist, 3 a skate for a trick.
std::vector<MbmFrame> Icons() {
  std::vector<MbmFrame> frames;
  {
    Canvas8 c = PanelCanvas(22, 22);
    c.FillOval(11, 11, 9, 5.5, arena::kRed);
    for (int y = 0; y < 22; ++y)
      for (int x = 11; x < 22; ++x)
        if (c.Get(x, y) == arena::kRed) c.SetPixel(x, y, arena::kWhite);
    c.Outline(kClear, arena::kInk);
    frames.push_back(Frame(c));
  }
  {
    Canvas8 c = PanelCanvas(22, 22);
    c.FillOval(11, 12, 8, 6.5, arena::kSkinTone);
    for (int k = 0; k < 4; ++k) c.Stroke(5 + 4 * k, 7, 5 + 4 * k, 10, 3, arena::kTan);
    c.Stroke(4, 13, 8, 16, 2, arena::kTan);
    c.Outline(kClear, arena::kInk);
    frames.push_back(Frame(c));
  }
  {
    Canvas8 c = PanelCanvas(22, 22);
    c.FillRect(Rect{4, 3, 10, 12}, arena::kBrown);
    c.FillRect(Rect{4, 12, 15, 4}, arena::kBrown);
    c.Stroke(2, 18, 20, 18, 2, arena::kSilver);
    StarShape(c, 16, 6, 4.5, 0, arena::kYellow);
    c.Outline(kClear, arena::kInk);
    frames.push_back(Frame(c));
  }
  return frames;
}

constexpr std::array<const char*, 6> kWeaponFiles = {"pizza2.mbm",   "banana2.mbm",  "dumbell2.mbm",
                                                     "dagger2.mbm",  "boomran2.mbm", "sship2.mbm"};

// The facings as screen angles: 0 straight up, clockwise.
double FacingAngle(int facing) { return -90 + 45.0 * facing; }

std::vector<MbmFrame> WeaponFrames(int character) {
  const bool ship = character == 5;
  const int w = ship ? 120 : 40, h = ship ? 100 : 40, cx = ship ? 60 : 20, cy = ship ? 50 : 20;
  std::vector<MbmFrame> frames;
  for (int facing = 0; facing < 8; ++facing) {
    for (int i = 0; i < 5; ++i) {
      Canvas8 c(w, h, kClear);
      c.palette = datagen::arena::BodyPalette(character);
      // Thrown things turn as they fly; the dagger flies point first and
      // the spaceship rocks and blinks.
      const double angle = ship ? i * 72.0 : character == 3 ? FacingAngle(facing) + 10 * std::sin(i * 1.25) : i * 72.0 + 30 * facing;
      datagen::arena::DrawWeapon(c, character, cx, cy, ship ? 84 : 30, angle);
      frames.push_back(Frame(c));
    }
  }
  Canvas8 icon(22, 22, kClear);
  icon.palette = datagen::arena::BodyPalette(character);
  datagen::arena::DrawWeapon(icon, character, 11, 11, 18, ship ? 0 : -30);
  frames.push_back(Frame(icon));
  return frames;
}

void Pictures(const datagen::Tree& tree) {
  StatusPanel(tree);
  const auto jc = tree.DataDir() / "jc";
  datagen::WriteMbm(jc / "star1.mbm", HintStars(), true);
  datagen::WriteMbm(jc / "star2.mbm", StunStars(), true);
  datagen::WriteMbm(jc / "icons.mbm", Icons(), true);
  for (int c = 0; c < 6; ++c) datagen::WriteMbm(jc / kWeaponFiles[static_cast<std::size_t>(c)], WeaponFrames(c), true);
}

using namespace datagen::synth;

struct Voice {
  const char* prefix;
  float pitch;
};
constexpr std::array<Voice, 6> kVoices{{{"go", 120.0f}, {"mo", 260.0f}, {"st", 180.0f}, {"am", 300.0f}, {"ka", 150.0f}, {"al", 420.0f}}};

Sound Grunt(float pitch, float glide, int ms) {
  return Mix(Chirp(pitch, pitch * glide, ms, Wave::Saw, 0.35f, {5, 40}),
             Chirp(pitch * 2, pitch * glide * 2, ms, Wave::Sine, 0.15f, {5, 40}));
}

void Sounds(const datagen::Tree& tree) {
  const auto data = tree.DataDir() / "sounds";
  for (std::size_t i = 0; i < kVoices.size(); ++i) {
    const Voice& v = kVoices[i];
    const std::string p = v.prefix;
    const auto seed = static_cast<std::uint32_t>(60 + 10 * i);
    WriteWav(data / (p + "_rea1.wav"), Grunt(v.pitch * 1.2f, 0.7f, 180), 8);
    WriteWav(data / (p + "_rea2.wav"), Concat({Grunt(v.pitch * 1.4f, 0.5f, 260), Grunt(v.pitch * 0.8f, 0.6f, 200)}), 8);
    WriteWav(data / (p + "_thrw.wav"), Mix(Noise(200, seed, 0.3f, {10, 120}, 0.2f), Grunt(v.pitch, 1.3f, 150)), 8);
    WriteWav(data / (p + "_att1.wav"), Concat({Grunt(v.pitch * 0.9f, 1.1f, 90), Noise(60, seed + 1, 0.5f, {1, 40}, 0.4f)}), 8);
    WriteWav(data / (p + "_weap.wav"),
             Chirp(900.0f + 120.0f * static_cast<float>(i), 500.0f, 220, Wave::Triangle, 0.3f, {5, 80}), 8);
  }
  const auto program = tree.ProgramDir() / "sounds";
  WriteWav(program / "beep.wav", Tone(1000.0f, 120, Wave::Square, 0.3f, {2, 20}), 8);
  WriteWav(program / "powerpil.wav",
           Concat({Chirp(300.0f, 1200.0f, 250, Wave::Square, 0.25f, {5, 20}), Melody({{84, 80}, {88, 80}, {91, 160}})}), 8);
}

const datagen::Registrar pictures("event-arena-pictures", Pictures);
const datagen::Registrar sounds("event-arena-sounds", Sounds);

}  // namespace
