// The results screen's files: the theme, the medal pictures (portraits of
// every character, the podium and standings backgrounds), the medal voices
// of every medal, character and variant, and the comments on each event.
#include <array>
#include <string>
#include <vector>

#include "data/figure.h"
#include "data/frontend_art.h"
#include "data/generator.h"
#include "data/palette.h"

namespace {

using namespace datagen;
using frontend::Caption;
using frontend::MakeFrame;

// Draws and synthesises the pictures and sounds, then writes them under the tree handed to
// Generate. Generate is where everything starts: it collects the canvases from Portrait,
// PodiumBackground and StandingsBackground in one vector, and a picture's place there is its place
// in the written file, so the order of the pushes matters. The backgrounds hold frames measured
// for the two portrait sizes Generate asks for, so these numbers have to change together.
constexpr std::array<const char*, 6> kVoiceCodes = {"goo", "lar", "buf", "ama", "jac", "fre"};
constexpr std::array<const char*, 3> kMedalCodes = {"gold", "slvr", "brnz"};
constexpr std::array<const char*, 10> kComments = {"cscompu",  "cscrazy",  "cshippo",  "csnicedo", "cstroubl",
                                                   "csfigska", "cs3dmaze", "cskickbo", "csjavel",  "csrderb"};

// Same order as the podium slots: PodiumBackground uses one index for both.
const std::array<Rgb, 3> kMedalColours = {Rgb{232, 190, 40}, Rgb{200, 205, 215}, Rgb{196, 120, 60}};

// The named form gives up 28 rows to the name: a 140-row card has a 112-row face box ending at row
// 114, and the name starts at row 116, which leaves 24 rows, one font line at scale 2. The unnamed
// form keeps a 3-pixel margin all round, so 68 rows give a 62-row face box.
Canvas8 Portrait(int character, int w, int h, bool named) {
  Canvas8 c(w, h, kTransparent);
  const std::uint8_t sign = CharacterShade(character, 4);
  c.FillRect(Rect{0, 0, w, h}, CharacterShade(character, 1));
  c.DrawRect(Rect{0, 0, w, h}, sign, named ? 4 : 2);
  const int faceH = named ? h - 28 : h - 6;
  DrawFace(c, Rect{3, 3, w - 6, faceH}, CharacterFigure(character), Expression::Happy);
  if (named) Caption(c, w / 2, h - 24, Look(character).name, kWhite, kBlack, 2, Align::Centre);
  return c;
}

Canvas8 PodiumBackground() {
  Canvas8 c(640, 480, kBlack);
  c.VBlend(Rect{0, 0, 640, 480}, Rgb{20, 30, 90}, Rgb{70, 20, 80});
  Caption(c, 320, 20, "RESULTS", Shade(Hue::Yellow, 9), kBlack, 4, Align::Centre);
  struct Slot {
    Point portrait;
    Rect plate;
    const char* label;
  };
  // Only the plate's x and y are set here; the loop works out its size.
  const std::array<Slot, 3> slots = {Slot{{48, 100}, {230, 104}, "1ST"}, Slot{{256, 202}, {430, 244}, "2ND"},
                                     Slot{{48, 308}, {230, 394}, "3RD"}};
  for (int i = 0; i < 3; ++i) {
    const Slot& s = slots[static_cast<std::size_t>(i)];
    const std::uint8_t medal = c.Ink(kMedalColours[static_cast<std::size_t>(i)]);
    const std::uint8_t dark = c.Ink(Shaded(kMedalColours[static_cast<std::size_t>(i)], 0.45));
    // Reaches 6 pixels past a 160 by 140 portrait on each side: 160 + 12 = 172, 140 + 12 = 152.
    c.FillRect(Rect{s.portrait.x - 6, s.portrait.y - 6, 172, 152}, dark);
    c.DrawRect(Rect{s.portrait.x - 6, s.portrait.y - 6, 172, 152}, medal, 3);
    // Plates run to column 630 wherever they start, so 1ST and 3RD are 400 wide and 2ND is 200.
    const Rect plate{s.plate.x, s.plate.y, 630 - s.plate.x, 40};
    c.FillRect(plate, dark);
    c.DrawRect(plate, medal, 2);
    const int mx = s.portrait.x + 190, my = s.portrait.y + 110;
    // The 2ND portrait stands further right, so its badge goes to its left, centred at (216, 272).
    // Rows 252 to 292 fall in the gap between the frame of 1ST, which ends at row 245, and that of
    // 3RD, which starts at row 302.
    if (i != 1) {
      c.FillCircle(mx, my, 20, medal);
      c.DrawCircle(mx, my, 20, kBlack, 2);
      Caption(c, mx, my - 6, s.label, kBlack, medal, 1, Align::Centre);
    } else {
      c.FillCircle(s.portrait.x - 40, s.portrait.y + 70, 20, medal);
      c.DrawCircle(s.portrait.x - 40, s.portrait.y + 70, 20, kBlack, 2);
      Caption(c, s.portrait.x - 40, s.portrait.y + 64, s.label, kBlack, medal, 1, Align::Centre);
    }
  }
  return c;
}

Canvas8 StandingsBackground() {
  Canvas8 c(640, 480, kBlack);
  c.VBlend(Rect{0, 0, 640, 480}, Rgb{10, 50, 40}, Rgb{20, 20, 60});
  Caption(c, 320, 8, "STANDINGS", Shade(Hue::Yellow, 9), kBlack, 3, Align::Centre);
  const std::uint8_t head = Shade(Hue::Sky, 9);
  Caption(c, 207, 56, "NAME", head, kBlack, 2);
  Caption(c, 522, 56, "MONEY", head, kBlack, 2, Align::Right);
  Caption(c, 618, 56, "POINTS", head, kBlack, 2, Align::Right);
  // Panels are 80 high and start 6 rows above these values, so the last one covers rows 381 to 460
  // and stays on the 480-row canvas.
  constexpr std::array<int, 4> kRowY = {86, 187, 287, 387};
  for (int k = 0; k < 4; ++k) {
    const int y = kRowY[static_cast<std::size_t>(k)];
    c.FillRect(Rect{20, y - 6, 606, 80}, Shade(Hue::Teal, 2 + (k & 1)));
    c.DrawRect(Rect{20, y - 6, 606, 80}, Shade(Hue::Teal, 6), 2);
    // Leaves 4 pixels on each side of an 87 by 68 portrait placed at (35, y).
    c.DrawRect(Rect{31, y - 4, 95, 76}, Shade(Hue::Yellow, 7), 2);
    Caption(c, 160, y + 22, std::to_string(k + 1) + ".", Shade(Hue::Yellow, 8), kBlack, 3, Align::Centre);
  }
  return c;
}

// The two theme melodies each add up to 4000, so tune and bass end together; a changed note length
// needs a matching change in the other part.
void Generate(const Tree& tree) {
  using namespace synth;
  const auto program = tree.ProgramDir();
  // A calm loop; the screen lowers it under the voices.
  WriteWav(program / "sounds" / "menu" / "theme.wav",
           Mix(Melody({{67, 250},
                       {71, 250},
                       {74, 500},
                       {72, 250},
                       {71, 250},
                       {69, 500},
                       {67, 250},
                       {69, 250},
                       {71, 250},
                       {74, 250},
                       {72, 500},
                       {67, 500}},
                      Wave::Triangle, 0.3f),
               Melody({{43, 1000}, {48, 1000}, {50, 1000}, {43, 1000}}, Wave::Sine, 0.25f)));

  // Resulting order: named portraits 0-5, blanks 6-17, small portraits 18-23, podium 24, standings
  // 25.
  std::vector<MbmFrame> medals;
  for (int ch = 0; ch < 6; ++ch) medals.push_back(MakeFrame(Portrait(ch, 160, 140, true), FrameKind::Trle));
  // Blanks hold twelve places, so that the small portraits start at 18.
  for (int i = 6; i < 18; ++i) medals.push_back(MakeFrame(Canvas8(4, 4, kTransparent), FrameKind::Plain));
  for (int ch = 0; ch < 6; ++ch) medals.push_back(MakeFrame(Portrait(ch, 87, 68, false), FrameKind::Trle));
  medals.push_back(MakeFrame(PodiumBackground(), FrameKind::Rect));
  medals.push_back(MakeFrame(StandingsBackground(), FrameKind::Brvd));
  WriteMbm(program / "menu" / "med8new.mbm", medals, true, Storage::Packed);

  const auto medalDir = tree.DataDir() / "extra" / "medal";
  for (std::size_t m = 0; m < kMedalCodes.size(); ++m)
    for (const char* who : kVoiceCodes)
      for (int variant = 1; variant <= 3; ++variant) {
        // Medal, character and variant run together, as in "goldgoo1"; 3 x 6 x 3 gives 54 files.
        // The number passed along depends on the medal: 700, 800 or 900.
        const std::string name = std::string(kMedalCodes[m]) + who + std::to_string(variant);
        WriteWav(medalDir / (name + ".wav"), frontend::SpokenStandIn(name, 700 + 100 * static_cast<int>(m)), 8);
      }
  for (const char* name : kComments)
    WriteWav(medalDir / (std::string(name) + ".wav"), frontend::SpokenStandIn(name, 1600), 8);
}

// Nothing else here calls Generate: it is handed over when this object is constructed during
// static initialisation.
const Registrar reg("results", Generate);

}  // namespace
