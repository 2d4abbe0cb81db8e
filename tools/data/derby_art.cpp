// The Rizeva Rorer pictures and sounds: the six skaters' sets ("rd\Dedir.mbm"
// and the rest, 128 by 128 frames laid out as the race's animation tables
// say: gliding, pushing off, blown up, getting up, knocked over, two punches
// and throwing, each in eight view sectors, the feet at the bottom centre),
// the six weapon sets ("rd\pizza8.mbm" ..., the flying frames then the
// status icon), stun stars, the pill and hand icons, the explosion, the
// intro animation, the mini-map faces, the status panel, the loading
// picture, and the sounds: skate blades, the bomb, the announcer, each
// character's attack, reaction and weapon sounds and finish and leader
// voices.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/arena_art.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace {

using namespace datagen::picturekit;
using datagen::Pose;
namespace arena = datagen::arena;

// One animation: the frame at which each of the eight view sectors begins, and the number of
// frames every sector has. Frame numbers count from 1, and sector s plays first[s] to first[s] +
// count - 1.
struct Anim {
  int first[8];
  int count;
};
// For evenly spaced sectors: Even(65, 7, 7) gives starts 65, 72 and so on to 114, so the last
// sector ends on frame 120. A step smaller than count would make neighbouring sectors share
// frames.
Anim Even(int first, int step, int count) {
  Anim a{};
  for (int k = 0; k < 8; ++k) a.first[k] = first + step * k;
  a.count = count;
  return a;
}
Anim Listed(std::initializer_list<int> f, int count) {
  Anim a{};
  int k = 0;
  for (const int v : f) a.first[k++] = v;
  a.count = count;
  return a;
}

// The position in the returned list is the animation number that PoseOf switches on, so this order
// must hold even where a set stores its frames in another one: for character 4, entry 4 starts at
// frame 65, before entry 2 at 105.
std::vector<Anim> Animations(int character) {
  const Anim dedirGetUp = Listed({121, 129, 137, 145, 153, 169, 177, 185}, 8);
  switch (character) {
    case 0:
      return {Listed({1, 9, 17, 25, 33, 41, 49, 57}, 1),
              Listed({1, 9, 17, 25, 33, 41, 49, 57}, 8),
              Even(65, 7, 7),
              dedirGetUp,
              Even(185, 3, 3),
              Even(233, 7, 7),
              Even(289, 7, 7),
              Even(345, 7, 7)};
    case 1:
      // Six steps from 13 end on 18, where the next sector begins; Racers gives that frame to the
      // later sector, and frame 24 is left without a use.
      return {Listed({1, 7, 13, 18, 25, 31, 37, 43}, 1),
              Listed({1, 7, 13, 18, 25, 31, 37, 43}, 6),
              Even(49, 7, 7),
              Even(105, 6, 6),
              Even(153, 5, 5),
              Even(193, 7, 7),
              Even(249, 8, 8),
              Even(313, 8, 8)};
    case 4:
      return {Even(1, 8, 1),  Even(1, 8, 8),   Even(105, 7, 7), Even(161, 6, 6),
              Even(65, 5, 5), Even(209, 7, 7), Even(265, 8, 8), Even(329, 9, 9)};
    case 5:
      return {Even(1, 10, 1), Even(1, 10, 10), Even(129, 6, 6), Even(177, 6, 6),
              Even(81, 6, 6), Even(225, 7, 7), Even(281, 7, 7), Even(337, 10, 10)};
    default:
      return {Even(1, 8, 1),   Even(1, 8, 8),   Even(65, 7, 7),  dedirGetUp,
              Even(185, 3, 3), Even(233, 7, 7), Even(289, 7, 7), Even(345, 7, 7)};
  }
}

// Sector 0 is seen from behind, 4 from the front; 1..3 and 5..7 from the sides.
Pose Seen(Pose p, int sector) {
  if (sector == 0)
    p.view = datagen::View::Back;
  else if (sector == 4)
    p.view = datagen::View::Front;
  else {
    p.view = datagen::View::Side;
    p.faceLeft = sector < 4;
  }
  return p;
}

// Pose for one step, with t running from 0 at the first frame of an animation to 1 at the last.
// Seen replaces the view afterwards, so a view chosen here would have no effect.
Pose PoseOf(int anim, double t) {
  switch (anim) {
    case 0: {
      Pose p = datagen::RunPose(0.1);
      p.lean = 20;
      return p;
    }
    case 1: {
      Pose p = datagen::RunPose(t);
      p.lean = 25;
      return p;
    }
    case 2: {
      Pose p = datagen::FallPose(t * 0.5);
      p.expression = datagen::Expression::Hurt;
      // The last step swaps in the lying pose whole, replacing the expression set above too. With
      // seven steps the one before has t = 5/6, about 0.83, so only the final frame passes the
      // threshold.
      if (t >= 0.99) p = datagen::LyingPose();
      return p;
    }
    case 3: {
      Pose p = datagen::StandPose();
      // Straightens up as t grows: over eight steps the lean falls from 60 by about 8.6 a frame
      // and reaches 0 on the last.
      p.lean = 60 * (1 - t);
      p.kneeNear = p.kneeFar = 70 * (1 - t);
      return p;
    }
    case 4: {
      Pose p = datagen::FallPose(0.25 + 0.25 * t);
      p.expression = datagen::Expression::Surprised;
      return p;
    }
    case 5: return datagen::PunchPose(t);
    case 6: return datagen::KickPose(t);
    default: return datagen::ThrowPose(t);
  }
}

constexpr const char* kRacerFiles[6] = {"Dedir.mbm", "ape.mbm", "Stud.mbm", "ama.mbm", "jac.mbm", "vido.mbm"};
constexpr const char* kWeaponFiles[6] = {"pizza8.mbm",  "banana8.mbm", "dumbell8.mbm",
                                         "dagger8.mbm", "boomer8.mbm", "ship8.mbm"};
// Flying frames only; the icon is appended after them, so "pizza8.mbm" holds six frames and
// "dagger8.mbm" nine.
constexpr int kWeaponFrames[6] = {5, 5, 5, 8, 5, 8};
constexpr int kHeights[6] = {92, 88, 100, 94, 104, 86};

void Racers(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    const std::vector<Anim> anims = Animations(character);
    // The tables can leave gaps, so the size of the set is the highest frame that an animation
    // reaches: 400 for character 0, from 394 + 7 - 1.
    int frames = 0;
    for (const Anim& a : anims)
      for (const int f : a.first) frames = std::max(frames, f + a.count - 1);
    // Which animation, sector and step each frame shows (later animations
    // win where the tables share a frame).
    std::vector<std::array<int, 3>> use(static_cast<std::size_t>(frames + 1), {0, 0, 0});
    // Animation 0 starts on the same frames as animation 1, so its entries are all overwritten and
    // those frames take animation 1's first step. Frames in no table keep {0, 0, 0} and are drawn
    // as animation 0 seen from behind, which keeps the numbering unbroken.
    for (int a = 0; a < static_cast<int>(anims.size()); ++a)
      for (int s = 0; s < 8; ++s)
        for (int k = 0; k < anims[static_cast<std::size_t>(a)].count; ++k)
          use[static_cast<std::size_t>(anims[static_cast<std::size_t>(a)].first[s] + k)] = {a, s, k};
    datagen::Palette palette = arena::WeaponPalette(character);
    const datagen::Figure figure = datagen::CharacterFigureInBand(character, 2);
    std::vector<MbmFrame> out;
    for (int n = 1; n <= frames; ++n) {
      Canvas8 c(128, 128, datagen::kTransparent);
      c.palette = palette;
      const auto [a, s, k] = use[static_cast<std::size_t>(n)];
      const int count = anims[static_cast<std::size_t>(a)].count;
      // A single-frame animation has no later step to divide by, so t is 0. Otherwise step 2 of 7
      // gives 2 / 6, about 0.33.
      const double t = count > 1 ? double(k) / (count - 1) : 0.0;
      const bool lying = a == 2 && t >= 0.99;
      // The lying body is shown from the side in every sector, with sector 2 taking the place of
      // s, and its anchor is two rows higher than for the other poses.
      datagen::DrawFigure(c, 64, lying ? 124 : 126, kHeights[character], figure, Seen(PoseOf(a, t), lying ? 2 : s));
      // Skates under the feet.
      c.FillRect(Rect{50, 124, 28, 3}, c.Ink({40, 40, 50}));
      out.push_back(Frame(c));
    }
    datagen::WriteMbm(tree.DataDir() / "rd" / kRacerFiles[character], out, true);

    std::vector<MbmFrame> weapon;
    const int size = character == 5 ? 64 : 32;
    for (int i = 0; i < kWeaponFrames[character]; ++i) {
      Canvas8 w(size, size, datagen::kTransparent);
      w.palette = palette;
      // Splits one full turn evenly: 5 frames are 72 degrees apart, 8 are 45. The last stops one
      // step short of 360, so a loop does not show the same angle twice running.
      arena::DrawWeapon(w, character, size / 2.0, size / 2.0, size * 0.8, i * 360.0 / kWeaponFrames[character]);
      weapon.push_back(Frame(w));
    }
    Canvas8 icon(24, 20, datagen::kTransparent);
    icon.palette = palette;
    arena::DrawWeapon(icon, character, 12, 10, 18, 30);
    weapon.push_back(Frame(icon));
    datagen::WriteMbm(tree.DataDir() / "rd" / kWeaponFiles[character], weapon, true);
  }
}

void Pictures(const datagen::Tree& tree) {
  const auto rd = tree.DataDir() / "rd";
  const datagen::Palette& ev = arena::EventPalette();
  {
    std::vector<MbmFrame> stars;
    for (int i = 0; i < 9; ++i) {
      Canvas8 c(16, 16, datagen::kTransparent);
      c.palette = ev;
      datagen::DrawStar(c, 8, 8, 6 + i % 2,
                        c.Ink(i % 3 == 0   ? Rgb{250, 230, 60}
                              : i % 3 == 1 ? Rgb{250, 250, 250}
                                           : Rgb{120, 200, 250}));
      stars.push_back(Frame(c));
    }
    datagen::WriteMbm(rd / "stars1.mbm", stars, true);
  }
  {
    Canvas8 pill(24, 20, datagen::kTransparent), hand(24, 20, datagen::kTransparent);
    pill.palette = hand.palette = ev;
    pill.FillOval(12, 10, 9, 5, pill.Ink({230, 60, 60}));
    pill.FillOval(16, 10, 5, 5, pill.Ink({250, 250, 250}));
    hand.FillDisc(12, 11, 7, hand.Ink({230, 190, 150}));
    hand.FillRect(Rect{6, 2, 3, 8}, hand.Ink({230, 190, 150}));
    datagen::WriteMbm(rd / "icons.mbm", std::vector<MbmFrame>{Frame(pill), Frame(hand)}, true);
  }
  {
    std::vector<MbmFrame> boom;
    for (int i = 0; i < 8; ++i) {
      Canvas8 c(64, 64, datagen::kTransparent);
      c.palette = ev;
      const double r = 6 + i * 3.5;
      // Green climbs from 120 to 225, turning the fire from orange towards yellow. The sum must
      // stay within a byte: i = 10 would give 270 and wrap.
      c.FillDisc(32, 40, r, c.Ink({250, static_cast<std::uint8_t>(120 + 15 * i), 30}));
      c.FillDisc(32, 40, r * 0.6, c.Ink({250, 240, 120}));
      boom.push_back(Frame(c));
    }
    datagen::WriteMbm(rd / "explos8.mbm", boom, true);
  }
  {
    std::vector<MbmFrame> intro;
    for (int i = 0; i < 8; ++i) {
      Canvas8 c(300, 300, datagen::kTransparent);
      c.palette = ev;
      c.FillDisc(150, 150, 130, c.Ink({40, 60, 120}));
      // Eight steps of a quarter pi make one full swing, with offsets 0, 28, 40, 28, 0, -28, -40,
      // -28, so the last frame leads back into the first. The remainder brings characters 0 and 1
      // back for frames 6 and 7.
      datagen::DrawFigure(c, 150 + static_cast<int>(40 * std::sin(i * kPi / 4)), 250, 150,
                          datagen::CharacterFigure(i % 6, ev), datagen::RunPose(i / 8.0));
      datagen::TextStyle<std::uint8_t> s;
      s.colour = c.Ink({250, 230, 60});
      s.outline = c.Ink({20, 20, 30});
      s.scale = 4;
      s.align = datagen::Align::Centre;
      datagen::DrawText(c, 150, 20, "RIZEVA", s);
      datagen::DrawText(c, 150, 256, "RORER", s);
      intro.push_back(Frame(c, datagen::FrameKind::Plain));
    }
    // "icon.mbm" is the intro animation; the pill and hand are in "icons.mbm" above.
    datagen::WriteMbm(rd / "icon.mbm", intro, true);
  }
  {
    std::vector<MbmFrame> faces;
    for (int ch = 0; ch < 6; ++ch) {
      Canvas8 c(16, 16, datagen::kTransparent);
      c.palette = datagen::StandardPalette();
      datagen::DrawFace(c, Rect{0, 0, 16, 16}, datagen::CharacterFigure(ch), datagen::Expression::Happy);
      faces.push_back(Frame(c));
    }
    datagen::WriteMbm(tree.ProgramDir() / "menu" / "sfaces250.mbm", faces, true);
  }
  {
    Canvas8 c(640, 80, arena::kPanelFirst);
    c.palette = ev;
    constexpr int kFaceX[4] = {9, 166, 328, 489};
    for (int p = 0; p < 4; ++p) {
      // The first panel starts at column 0, where the rule for the others, face minus 7, would
      // give 2. The others start at 159, 321 and 482.
      const int left = p == 0 ? 0 : kFaceX[p] - 7;
      c.FillRect(Rect{left + 2, 2, 154, 76}, static_cast<std::uint8_t>(arena::kPanelFirst + 1));
      c.DrawRect(Rect{left + 2, 2, 154, 76}, static_cast<std::uint8_t>(arena::kPanelFirst + 4));
      c.FillRect(Rect{kFaceX[p] - 2, 5, 76, 54}, datagen::kBlack);
    }
    datagen::WriteFile(tree.ProgramDir() / "menu" / "statnew.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
  }
  {
    Canvas8 c(532, 404, 0);
    c.palette = datagen::StandardPalette();
    c.palette[2] = Rgb{255, 170, 30};
    c.VBlend(Rect{0, 0, 532, 240}, {20, 20, 60}, {90, 90, 160});
    c.FillRect(Rect{0, 240, 532, 164}, c.Ink({80, 80, 90}));
    for (int i = 0; i < 4; ++i)
      datagen::DrawFigure(c, 110 + 100 * i, 360, 130, datagen::CharacterFigure(i), datagen::RunPose(i * 0.25));
    datagen::TextStyle<std::uint8_t> title;
    title.colour = c.Ink({250, 230, 60});
    title.outline = c.Ink({20, 20, 30});
    title.scale = 4;
    title.align = datagen::Align::Centre;
    datagen::DrawText(c, 266, 14, "RIZEVA RORER", title);
    datagen::WriteMbm(tree.VideoDir() / "video" / "loadinga.mbm",
                      std::vector<MbmFrame>{Frame(c, datagen::FrameKind::Plain)}, false);
  }
}

using namespace datagen::synth;

// Makes wordless speech: each syllable is a chirp falling to 80 percent of its pitch under a
// little noise, then a pause. The seed picks where the cycle of pitch factors 1, 1.12, 1.24 and
// 1.36 begins, so Voice(200, 8, 40) starts its syllables at 200, 224, 248 and 272, twice over.
Sound Voice(float pitch, int syllables, std::uint32_t seed) {
  Sound s = Silence(10);
  for (int i = 0; i < syllables; ++i) {
    const float f = pitch * (1.0f + 0.12f * static_cast<float>((seed + static_cast<std::uint32_t>(i)) % 4));
    s = Concat({s,
                Mix(Chirp(f, f * 0.8f, 140, Wave::Triangle, 0.35f, {10, 50}),
                    Noise(140, seed + static_cast<std::uint32_t>(i), 0.05f, {5, 60}, 0.5f)),
                Silence(30)});
  }
  return s;
}

constexpr const char* kPrefixes[6] = {"Go", "Mo", "St", "Am", "Ka", "Al"};
constexpr const char* kVoices[6] = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr float kPitch[6] = {120.0f, 260.0f, 180.0f, 300.0f, 150.0f, 420.0f};

void Sounds(const datagen::Tree& tree) {
  const auto program = tree.ProgramDir() / "sounds";
  const auto data = tree.DataDir();
  WriteWav(data / "rd" / "blade2.wav", Noise(120, 31, 0.25f, {5, 80}, 0.2f), 8);
  WriteWav(program / "bomb2.wav",
           Mix(Noise(500, 32, 0.6f, {2, 350}, 0.7f), Chirp(120.0f, 40.0f, 400, Wave::Sine, 0.4f, {2, 300})), 8);
  WriteWav(data / "extra" / "events" / "annrllrd.wav", Voice(200.0f, 8, 40), 8);
  for (int c = 0; c < 6; ++c) {
    const std::string p = kPrefixes[c];
    const float f = kPitch[c];
    const auto seed = static_cast<std::uint32_t>(300 + 10 * c);
    WriteWav(program / (p + "_att1.wav"),
             Mix(Noise(120, seed, 0.5f, {2, 80}, 0.6f), Tone(f, 120, Wave::Triangle, 0.2f, {5, 60})), 8);
    WriteWav(program / (p + "_att2.wav"),
             Mix(Noise(150, seed + 1, 0.5f, {2, 90}, 0.5f), Tone(f * 1.2f, 150, Wave::Triangle, 0.2f, {5, 60})), 8);
    WriteWav(program / (p + "_rea1.wav"), Chirp(f * 1.4f, f, 220, Wave::Triangle, 0.35f, {6, 80}), 8);
    WriteWav(program / (p + "_weap.wav"), Chirp(900.0f, 500.0f, 250, Wave::Saw, 0.2f, {5, 100}), 8);
    const std::string v = kVoices[c];
    // Later lines are longer, with 4, 5 and 6 syllables. The first line of character 0 has pitch
    // 180 and seed 301, whose remainder 1 lifts its opening syllable to 201.6.
    for (int d = 1; d <= 3; ++d)
      WriteWav(data / "extra" / "rd" / (v + "line" + std::to_string(d) + ".wav"),
               Voice(f * 1.5f, 3 + d, seed + static_cast<std::uint32_t>(d)), 8);
    for (int d = 1; d <= 4; ++d)
      WriteWav(data / "extra" / "rd" / (v + "lead" + std::to_string(d) + ".wav"),
               Voice(f * 1.6f, 2 + d % 2, seed + 10 + static_cast<std::uint32_t>(d)), 8);
  }
}

// Nothing else here calls these functions: constructing the three objects at program start hands
// each one over under its name.
const datagen::Registrar racers("event-derby-racers", Racers);
const datagen::Registrar pictures("event-derby-pictures", Pictures);
const datagen::Registrar sounds("event-derby-sounds", Sounds);

}  // namespace
