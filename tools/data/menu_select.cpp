// The selection screen's files in the program folder: three tile patterns,
// the box picture with the four player panels, the six portraits, the
// carousel figures (five cheering frames per character), the waving flags
// and the big panel flags of the fourteen nationalities, and the six
// characters' voices.
#include <cmath>
#include <string>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/flag.h"
#include "data/generator.h"
#include "data/menu_palettes.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "data/synth.h"

namespace {

using datagen::Canvas8;
using datagen::FrameKind;
using datagen::Hue;
using datagen::MbmFrame;
using datagen::Rect;
using datagen::menuart::FrameOf;

constexpr std::uint8_t kClear = datagen::kTransparent;

// Panels in the box picture's coordinates (the picture lies at 45, 15).
constexpr int kPanelLeft[4] = {17, 157, 297, 437};
// A change here must still fit the 550 by 240 picture: with the 4-pixel frame, the last panel ends
// at x = 538 and the panels end at y = 227.
constexpr int kPanelTop = 74, kPanelWidth = 97, kPanelHeight = 149;

// Drawing starts in the standard palette because the Shade and Grey indices refer to its layout.
Canvas8 SelectCanvas(int w, int h, std::uint8_t fill) {
  Canvas8 c(w, h, fill);
  c.palette = datagen::StandardPalette();
  return c;
}

// Takes its own copy of the canvas, remaps the pixels by standard colours and then attaches the
// selection palette. Skipping the remap would let pixels on 8, 9, 246, 247 or 250 change colour
// with the new palette.
MbmFrame Finished(Canvas8 c, FrameKind kind) {
  datagen::menuart::KeepOffSelectEntries(c);
  c.palette = datagen::menuart::SelectPalette();
  return FrameOf(c, kind);
}

// The bitmap counterpart of Finished: the same remap and palette, so tiles and frames agree on
// what each index means.
void WriteBmp(const std::filesystem::path& path, Canvas8 c) {
  datagen::menuart::KeepOffSelectEntries(c);
  c.palette = datagen::menuart::SelectPalette();
  datagen::WriteFile(path, datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
}

// The circles sit on a 32-pixel grid and none reaches an edge. The grid carries on across copies,
// since 48 + 32 = 64 + 16, so the tile repeats without a seam.
Canvas8 Background() {
  Canvas8 c = SelectCanvas(64, 64, datagen::Shade(Hue::Violet, 2));
  c.FillCircle(16, 16, 9, datagen::Shade(Hue::Violet, 3));
  c.FillCircle(48, 48, 9, datagen::Shade(Hue::Violet, 3));
  c.DrawCircle(48, 16, 5, datagen::Shade(Hue::Violet, 4));
  c.DrawCircle(16, 48, 5, datagen::Shade(Hue::Violet, 4));
  return c;
}

Canvas8 PanelPattern(bool active) {
  const Hue hue = active ? Hue::Orange : Hue::Teal;
  Canvas8 c = SelectCanvas(32, 32, datagen::Shade(hue, active ? 4 : 2));
  // Each stripe holds the points where x + y = k + 32, a multiple of 8. As 8 divides the tile size
  // of 32, stripes meet their continuation in the neighbouring tile.
  for (int k = -32; k < 64; k += 8) c.Line(k, 32, k + 32, 0, datagen::Shade(hue, active ? 5 : 3));
  return c;
}

Canvas8 Box() {
  Canvas8 c = SelectCanvas(550, 240, kClear);
  c.FillRect(Rect{0, 0, 550, 52}, datagen::Shade(Hue::Blue, 2));
  c.DrawRect(Rect{0, 0, 550, 52}, datagen::Shade(Hue::Sky, 8), 3);
  datagen::TextStyle<std::uint8_t> title;
  title.colour = datagen::Shade(Hue::Yellow, 9);
  title.outline = datagen::kBlack;
  title.scale = 3;
  title.align = datagen::Align::Centre;
  datagen::DrawText(c, 275, 9, "CHOOSE YOUR CHAMPION", title);
  datagen::TextStyle<std::uint8_t> label;
  label.colour = datagen::kWhite;
  label.outline = datagen::kBlack;
  label.align = datagen::Align::Centre;
  for (int i = 0; i < 4; ++i) {
    // Grows the panel by 4 pixels on each side; the first frame runs from x = 13, y = 70 and is
    // 105 by 157.
    const Rect frame{kPanelLeft[i] - 4, kPanelTop - 4, kPanelWidth + 8, kPanelHeight + 8};
    c.FillRect(frame, datagen::Shade(Hue::Blue, 1));
    c.DrawRect(frame, datagen::Shade(Hue::Sky, 7), 2);
    // Centred on the panel at y = 56, between the title band ending at 52 and the frame starting
    // at 70.
    datagen::DrawText(c, kPanelLeft[i] + kPanelWidth / 2, kPanelTop - 18, "PLAYER " + std::to_string(i + 1), label);
  }
  return c;
}

// Portraits of 81 by 59, drawn over the panel's flag.
Canvas8 Portrait(int character) {
  Canvas8 c = SelectCanvas(81, 59, kClear);
  datagen::DrawFace(c, Rect{0, 0, 81, 59}, datagen::CharacterFigure(character), datagen::Expression::Neutral);
  return c;
}

// A carousel figure, 120 by 180: standing (f = 0) to cheering (f = 4).
Canvas8 CarouselFigure(int character, int f) {
  Canvas8 c = SelectCanvas(120, 180, kClear);
  // Frame 0 stands, so cheering counts from f - 1: frames 1 to 4 use 0, 0.25, 0.5 and 0.75.
  datagen::Pose pose = f == 0 ? datagen::StandPose() : datagen::CheerPose(0.25 * (f - 1));
  pose.view = datagen::View::Front;
  if (f > 0) pose.expression = datagen::Expression::Happy;
  // Drawn before the figure so that the figure covers it; the 172 passed to DrawFigure is the
  // ellipse's vertical middle.
  c.FillEllipse(Rect{20, 166, 80, 12}, datagen::Grey(3));
  datagen::DrawFigure(c, 60, 172, 150, datagen::CharacterFigure(character), pose);
  datagen::TextStyle<std::uint8_t> name;
  name.colour = datagen::kWhite;
  name.outline = datagen::kBlack;
  name.align = datagen::Align::Centre;
  datagen::DrawText(c, 60, 2, datagen::Look(character).name, name);
  return c;
}

Canvas8 WavingFlag(int nation, int f) {
  Canvas8 c = SelectCanvas(64, 48, kClear);
  datagen::FlagStyle style;
  style.wave = 0.1;
  // Gives 0, 0.2, 0.4, 0.6 and 0.8. Dividing by 5 instead of 5.0 would truncate every phase to 0.
  style.phase = f / 5.0;
  datagen::DrawFlag(c, Rect{2, 4, 60, 40}, nation, style);
  return c;
}

Canvas8 BigFlag(int nation) {
  Canvas8 c = SelectCanvas(91, 76, datagen::kBlack);
  datagen::DrawFlag(c, Rect{0, 0, 91, 76}, nation);
  return c;
}

// A short call in the character's voice: a few rising and falling syllables.
datagen::synth::Sound Voice(int character) {
  using namespace datagen::synth;
  // Each character starts 45 higher than the one before: 140 for character 0, 365 for character 5.
  const float base = 140.0f + 45.0f * static_cast<float>(character);
  Sound s;
  // The remainder varies the length: characters 0 to 5 get 4, 5, 6, 4, 5 and 6 syllables.
  for (int k = 0; k < 4 + character % 3; ++k) {
    // Steps the starting pitch through four levels. Character 0 begins its syllables at 140,
    // 156.8, 173.6 and 190.4; the character number shifts where the cycle starts.
    const float from = base * (1.0f + 0.12f * static_cast<float>((k * 5 + character) % 4));
    // Even syllables rise by a quarter and odd ones fall by a fifth: for character 0 the first
    // goes from 140 to 175, the second from 156.8 to about 125.4.
    const Sound syllable =
        Chirp(from, from * (k % 2 ? 0.8f : 1.25f), 130 + 20 * (k % 3), Wave::Triangle, 0.45f, {8, 40});
    s = Concat({s, syllable, Silence(30)});
  }
  return s;
}

void Generate(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "menu";
  WriteBmp(dir / "tile1.bmp", Background());
  WriteBmp(dir / "tile2.bmp", PanelPattern(false));
  WriteBmp(dir / "tile3.bmp", PanelPattern(true));
  WriteBmp(dir / "boxes8.bmp", Box());

  // The order of the pushes sets the frame numbers: faces and big flags have one frame per index,
  // the carousel and waving flags five. Character 2 at f = 3 is therefore intro frame 2 * 5 + 3 =
  // 13.
  std::vector<MbmFrame> faces, intro, flags, bigFlags;
  for (int ch = 0; ch < datagen::kCharacterCount; ++ch) {
    faces.push_back(Finished(Portrait(ch), FrameKind::Trle));
    for (int f = 0; f < 5; ++f) intro.push_back(Finished(CarouselFigure(ch, f), FrameKind::Plain));
  }
  for (int n = 0; n < datagen::kNationCount; ++n) {
    for (int f = 0; f < 5; ++f) flags.push_back(Finished(WavingFlag(n, f), FrameKind::Plain));
    bigFlags.push_back(Finished(BigFlag(n), FrameKind::Plain));
  }
  datagen::WriteMbm(dir / "faces8n.mbm", faces, true);
  datagen::WriteMbm(dir / "intro.mbm", intro, true, datagen::Storage::Packed);
  datagen::WriteMbm(dir / "flags8.mbm", flags, true, datagen::Storage::Packed);
  datagen::WriteMbm(dir / "flagwin8.mbm", bigFlags, true, datagen::Storage::Packed);

  // Paired with the characters by position. Raising kCharacterCount needs another name here,
  // because a missing one would be a null pointer and std::string cannot be built from that.
  static constexpr const char* kVoices[datagen::kCharacterCount] = {"dedir1", "nitemare", "makeday",
                                                                    "amen1",  "ohwow",    "vido1"};
  const auto sounds = tree.ProgramDir() / "sounds" / "menu";
  for (int ch = 0; ch < datagen::kCharacterCount; ++ch)
    datagen::synth::WriteWav(sounds / (std::string(kVoices[ch]) + ".wav"), Voice(ch), 8);
}

const datagen::Registrar reg("menu-select", Generate);

}  // namespace
