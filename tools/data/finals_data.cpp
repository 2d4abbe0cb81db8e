// The finals ceremony's files in the data folder: the ceremony palette, the
// scenery (podium, night sky, hall-of-fame board), the fires and fireworks,
// the podium figures of every character on every place, the fonts, the
// fourteen anthems, the winners' voices, the closing line and the bang.
//
// The ceremony palette leaves entries 120 to 239 free: the three podium
// sets bring their 40 colours each into them. Every other ceremony picture
// draws only with entries outside that band.
#include <array>
#include <cmath>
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

constexpr double kPi = 3.14159265358979323846;

// Ceremony palette layout.
constexpr int kGrey0 = 2;     // 16 greys
// Each start is the previous start plus that ramp's length, so a longer ramp shifts all that
// follow. The run ends at kWood0 + 5 = 119, just below the free band 120 to 239; one more entry
// anywhere would spill into the podium sets' colours.
constexpr int kSky0 = 18;     // 24 night blues, dark to light
constexpr int kFire0 = 42;    // 24 fire colours, dark red to pale yellow
constexpr int kSpark0 = 66;   // 6 firework hues x 6 shades, dark to bright
constexpr int kGold = 102;    // gold, silver, bronze, stone: 3 shades each
constexpr int kWood0 = 114;   // 6 browns
constexpr int kText0 = 240;   // 5 yellows
constexpr int kGrass0 = 245;  // 5 greens

const std::array<Rgb, 6> kSparkHues = {Rgb{255, 60, 60},  Rgb{80, 255, 80},  Rgb{90, 140, 255},
                                       Rgb{255, 230, 60}, Rgb{220, 90, 255}, Rgb{60, 240, 240}};

// Entries not set here stay zero, which is black, including the free band.
Palette CeremonyPalette() {
  Palette p{};
  p[1] = kTransparentRgb;
  PutRamp(p, kGrey0, 16, Rgb{20, 20, 20}, Rgb{240, 240, 240});
  PutRamp(p, kSky0, 24, Rgb{4, 6, 30}, Rgb{70, 110, 190});
  // Three ramps of 8 in a row, one for each layer that Fire draws; Fire steps 8 entries per layer,
  // so the lengths must stay equal.
  PutRamp(p, kFire0, 8, Rgb{90, 0, 0}, Rgb{230, 60, 0});
  PutRamp(p, kFire0 + 8, 8, Rgb{240, 80, 0}, Rgb{255, 190, 20});
  PutRamp(p, kFire0 + 16, 8, Rgb{255, 200, 40}, Rgb{255, 255, 210});
  for (int h = 0; h < 6; ++h) PutShades(p, kSpark0 + 6 * h, 6, kSparkHues[static_cast<std::size_t>(h)], 4);
  PutShades(p, kGold, 3, Rgb{230, 185, 40}, 1);
  PutShades(p, kGold + 3, 3, Rgb{200, 205, 215}, 1);
  PutShades(p, kGold + 6, 3, Rgb{190, 115, 55}, 1);
  PutShades(p, kGold + 9, 3, Rgb{120, 120, 135}, 1);
  PutRamp(p, kWood0, 6, Rgb{60, 30, 10}, Rgb{170, 110, 60});
  PutRamp(p, kText0, 5, Rgb{160, 130, 0}, Rgb{255, 250, 150});
  PutRamp(p, kGrass0, 5, Rgb{10, 60, 10}, Rgb{90, 200, 70});
  p[255] = Rgb{255, 255, 255};
  return p;
}

// Narrows index arithmetic to a pixel value. The cast wraps silently, so the sum must stay within
// 0 to 255.
std::uint8_t At(int i) { return static_cast<std::uint8_t>(i); }

// The default fill leaves the background transparent for pictures laid over others; Sky passes an
// opaque ink instead.
Canvas8 CeremonyCanvas(int w, int h, std::uint8_t fill = kTransparent) {
  Canvas8 c(w, h, fill);
  c.palette = CeremonyPalette();
  return c;
}

// The podium blocks: gold in the middle, silver left, bronze right; the
// figures stand on their tops.
struct Block {
  // All three end at row 480, the picture's bottom, and touch side by side: 105 to 205, 205 to
  // 305, 305 to 405. Only the tops differ.
  Rect r;
  // First of three consecutive palette entries: top strip, front face at + 1, border at + 2.
  int shade;
  const char* label;
};
constexpr std::array<Block, 3> kBlocks = {Block{{205, 345, 100, 135}, kGold, "1"},
                                          Block{{105, 411, 100, 69}, kGold + 3, "2"},
                                          Block{{305, 420, 100, 60}, kGold + 6, "3"}};

Canvas8 Podium() {
  Canvas8 c = CeremonyCanvas(640, 480);
  c.FillRect(Rect{0, 455, 640, 25}, At(kGrass0 + 1));
  // The trough the centre fire burns in, on two posts behind the podium.
  c.FillRect(Rect{215, 262, 8, 193}, At(kGold + 10));
  c.FillRect(Rect{459, 262, 8, 193}, At(kGold + 10));
  // Drawn after the posts, so it hides their upper ends; the posts run from row 262 to 455, where
  // the grass begins.
  c.FillRect(Rect{199, 256, 284, 12}, At(kGold + 11));
  c.DrawRect(Rect{199, 256, 284, 12}, At(kGold + 9), 2);
  for (const Block& b : kBlocks) {
    c.FillRect(b.r, At(b.shade + 1));
    c.FillRect(Rect{b.r.x, b.r.y, b.r.w, 6}, At(b.shade));
    c.DrawRect(b.r, At(b.shade + 2), 2);
    Caption(c, b.r.x + b.r.w / 2, b.r.y + 14, b.label, At(255), At(kGrey0), 3, Align::Centre);
  }
  return c;
}

Canvas8 Sky() {
  Canvas8 c = CeremonyCanvas(640, 480, At(kSky0));
  c.VGradient(Rect{0, 0, 640, 480}, At(kSky0), At(kSky0 + 23));
  // A fixed scatter, so each run gives the same sky: k = 0 lands on (17, 31), k = 1 on (280, 180).
  // Rows stay below 300, clear of the skyline, and the inks cycle through the last four greys.
  for (int k = 0; k < 90; ++k) {
    const int x = (k * 263 + 17) % 640, y = (k * 149 + 31) % 300;
    c.SetPixel(x, y, At(kGrey0 + 12 + k % 4));
  }
  // Towers 36 wide on a step of 40 leave gaps of 4. Heights run from 40 to at most 120, for
  // example x = 40 gives 40 + 280 % 90 = 50.
  for (int x = 0; x < 640; x += 40) {
    const int h = 40 + (x * 7 % 90);
    c.FillRect(Rect{x, 480 - h, 36, h}, At(kSky0 + 1));
  }
  Caption(c, 320, 20, "ZEMBRAK CHAMPIONSHIP", At(kText0 + 3), At(kGrey0), 2, Align::Centre);
  return c;
}

Canvas8 Board() {
  Canvas8 c = CeremonyCanvas(640, 480);
  const Rect board{80, 70, 480, 340};
  c.FillRect(board, At(kWood0 + 1));
  c.DrawRect(board, At(kWood0 + 4), 6);
  c.DrawRect(Rect{board.x + 10, board.y + 10, board.w - 20, board.h - 20}, At(kGold), 2);
  Caption(c, 320, 88, "HALL OF FAME", At(kText0 + 4), At(kGrey0), 3, Align::Centre);
  // Bars are 34 high on a step of 50; the last covers rows 346 to 379, inside the board, which
  // ends at 410. They alternate between the wood shades on either side of the board's own, so each
  // stands out.
  for (int row = 0; row < 5; ++row) {
    const int y = 150 + 50 * row;
    c.FillRect(Rect{100, y - 4, 420, 34}, At(kWood0 + (row & 1 ? 2 : 0)));
    Caption(c, 92, y + 4, std::to_string(row + 1), At(kGold + 1), At(kGrey0), 2, Align::Left);
  }
  c.FillRect(Rect{300, 410, 40, 70}, At(kWood0 + 2));
  return c;
}

// Flames licking up from the bottom of a w by h picture.
Canvas8 Fire(int w, int h, int frame, int frames, std::uint32_t seed) {
  Canvas8 c = CeremonyCanvas(w, h);
  // Integer division: 112 wide gives 4 tongues, 276 gives 11; narrow pictures still get 3.
  const int tongues = std::max(3, w / 24);
  // Painted back to front: each later layer is shorter, narrower and from a brighter ramp, so the
  // dark flames show around the pale core.
  for (int layer = 0; layer < 3; ++layer) {
    for (int t = 0; t < tongues; ++t) {
      // One full turn over frames, so the frame after the last equals the first and the loop has
      // no jump. The seed is added to the frame, so it only starts the same cycle at another
      // point.
      const double phase = 2 * kPi * (frame + t * 0.37 + seed) / frames;
      const double cx = (t + 0.5) * w / tongues + std::sin(phase * 2) * 4;
      const double top = h * (0.15 + 0.25 * layer + 0.12 * std::sin(phase + t));
      const double half = w / tongues * (0.75 - 0.18 * layer);
      const std::array<std::array<double, 2>, 4> shape = {std::array<double, 2>{cx - half, double(h)},
                                                          {cx + std::sin(phase) * 6, top},
                                                          {cx + half, double(h)},
                                                          {cx, double(h)}};
      // The offset of 4 plus 0 to 3 keeps to the upper half of the layer's ramp, at most entry 65.
      // This flicker repeats every 4 frames, so frames must be a multiple of 4 for a smooth loop.
      c.FillPolygon(shape, At(kFire0 + 4 + 8 * layer + (t + frame) % 4));
    }
  }
  return c;
}

// Frames 0 to 2 show a growing core of radius 3, 5 and 7; from frame 3 rays spread and fade. The
// kind picks the hue and also the number and turn of the rays.
Canvas8 Firework(int kind, int frame) {
  constexpr int kSize = 128;
  Canvas8 c = CeremonyCanvas(kSize, kSize);
  const double u = (frame + 1) / 18.0;
  const int base = kSpark0 + 6 * kind;
  if (frame < 3) {
    c.FillDisc(kSize / 2.0, kSize / 2.0, 3 + frame * 2, At(base + 5));
    return c;
  }
  const int rays = 10 + 2 * kind;
  // The square root makes the burst fast at first and slow later: radius about 32 at frame 3, 60
  // at frame 17.
  const double radius = 8 + 52 * std::sqrt(u);
  // Fades with age: frame 3 has u = 0.22 and shade 4, frame 17 has u = 1 and shade 0.
  const int shade = std::clamp(5 - static_cast<int>(u * 5), 0, 5);
  for (int r = 0; r < rays; ++r) {
    const double a = 2 * kPi * r / rays + kind * 0.3;
    const double x = kSize / 2.0 + std::cos(a) * radius, y = kSize / 2.0 + std::sin(a) * radius + u * u * 12;
    c.FillDisc(x, y, 3.5 - 2 * u, At(base + shade));
    // The trail starts at 60 percent of the radius without the u * u drop of the tip, so it sags
    // as the burst ages. The lower bound of 0 keeps its darker ink out of the entries before this
    // hue.
    c.Stroke(kSize / 2.0 + std::cos(a) * radius * 0.6, kSize / 2.0 + std::sin(a) * radius * 0.6, x, y, 1,
             At(base + std::max(0, shade - 1)));
  }
  return c;
}

// Podium figures: frames climbing up onto the block, then cheering; the
// first 40 entries of the palette from 2 on are the set's own colours.
constexpr int kBand = 2;
// Indexed by place for the medal's face; the fourth ink is its rim.
constexpr int kMedalInk = kBand + kBandSize;  // gold, silver, bronze, white

struct PodiumLayout {
  int w, h, figureX, height;
};
// Indexed by place, like kPlaceFiles; kPodiumCodes goes by character.
constexpr std::array<PodiumLayout, 3> kLayouts = {PodiumLayout{180, 200, 90, 120}, PodiumLayout{160, 180, 40, 110},
                                                  PodiumLayout{170, 170, 102, 100}};
constexpr std::array<const char*, 6> kPodiumCodes = {"gc", "mo", "st", "am", "ka", "fr"};
constexpr std::array<const char*, 3> kPlaceFiles = {"win8", "sec8", "thr8"};

Palette PodiumPalette(int character) {
  Palette p = StandardPalette();
  PutBand(p, kBand, character);
  p[kMedalInk] = Rgb{230, 185, 40};
  p[kMedalInk + 1] = Rgb{200, 205, 215};
  p[kMedalInk + 2] = Rgb{190, 115, 55};
  p[kMedalInk + 3] = Rgb{255, 255, 255};
  // Fills what the band and medal inks leave of the set's 40 entries, so no standard colour
  // remains among them.
  for (int i = kMedalInk + 4; i < kBand + 40; ++i) p[static_cast<std::size_t>(i)] = Rgb{10, 10, 10};
  return p;
}

// The climb comes first, then the cheer, which takes the remaining frames. The palette and the
// figure's inks must both come from the same character and kBand, or the figure is drawn in wrong
// colours.
Canvas8 PodiumFrame(int character, int place, int frame, int climbFrames, int frames) {
  const PodiumLayout& l = kLayouts[static_cast<std::size_t>(place)];
  Canvas8 c(l.w, l.h, kTransparent);
  c.palette = PodiumPalette(character);
  const Figure fig = CharacterFigureInBand(character, kBand);
  Pose pose;
  int sink = 0;
  if (frame < climbFrames) {
    const double u = static_cast<double>(frame) / climbFrames;
    pose = ClimbPose(u * 4);
    // Starts 80 percent of the height too low and rises evenly: for the winner 96 pixels at frame
    // 0, 48 halfway. The feet begin below the picture's bottom edge, which is the block's top.
    sink = static_cast<int>((1 - u) * l.height * 0.8);
  } else {
    // Three cheer cycles over the remaining frames; the lower bound of 1 avoids dividing by zero
    // when the climb takes all frames.
    pose = CheerPose(static_cast<double>(frame - climbFrames) / std::max(1, frames - climbFrames) * 3);
  }
  // A winning DEDIR floats up and down on his loop.
  if (character == 0 && place == 0 && frame >= 70) pose.lift = 0.08 + 0.06 * std::sin(2 * kPi * (frame - 70) / 10.0);
  DrawFigure(c, l.figureX, l.h - 1 + sink, l.height, fig, pose);
  if (frame >= climbFrames) {
    // Chest height, at 55 percent of the figure: 66 rows up for a height of 120. Drawn after the
    // figure so that it lies on top.
    const int mx = l.figureX, my = l.h - l.height * 55 / 100;
    c.FillCircle(mx, my, 7, At(kMedalInk + place));
    c.DrawCircle(mx, my, 7, At(kMedalInk + 3));
  }
  return c;
}

void WriteFonts(const Tree& tree) {
  const auto menu = tree.DataDir() / "menu";
  WriteMbm(menu / "font8s.mbm", frontend::FontFrames(2, Shade(Hue::Yellow, 8), kBlack, FrameKind::Trle), true);
  WriteMbm(menu / "font8s_2.mbm", frontend::FontFrames(2, Shade(Hue::Sky, 9), kBlack, FrameKind::Trle), true);
}

void Generate(const Tree& tree) {
  using namespace synth;
  const auto data = tree.DataDir();
  const auto ending = data / "ending";

  Canvas8 swatch = CeremonyCanvas(16, 16, kBlack);
  // Uses each index once, with index i at column i % 16 and row i / 16, so 120 sits at (8, 7).
  for (int i = 0; i < 256; ++i) swatch.SetPixel(i % 16, i / 16, At(i));
  WriteFile(ending / "palette.bmp", EncodeBmp8(ToIndexedImage(swatch)));

  // The order sets the frame numbers: podium 0, sky 1, board 2. The sky covers its whole picture,
  // so it needs no transparency.
  const std::vector<MbmFrame> scenery = {MakeFrame(Podium(), FrameKind::Trle), MakeFrame(Sky(), FrameKind::Rect),
                                         MakeFrame(Board(), FrameKind::Trle)};
  WriteMbm(ending / "bk.mbm", scenery, true, Storage::Packed);

  constexpr int kFireFrames = 8;
  std::vector<MbmFrame> left, right, centre;
  for (int f = 0; f < kFireFrames; ++f) {
    left.push_back(MakeFrame(Fire(112, 124, f, kFireFrames, 1), FrameKind::Trle));
    right.push_back(MakeFrame(Fire(108, 120, f, kFireFrames, 2), FrameKind::Trle));
    centre.push_back(MakeFrame(Fire(276, 64, f, kFireFrames, 3), FrameKind::Trle));
  }
  WriteMbm(ending / "Bfire-l8.mbm", left, true);
  WriteMbm(ending / "Bfire-r8.mbm", right, true);
  WriteMbm(ending / "fire8.mbm", centre, true);

  std::vector<MbmFrame> fireworks;
  // Frames are stored kind after kind, so frame f of a kind is at kind * 18 + f.
  for (int kind = 0; kind < 5; ++kind)
    for (int f = 0; f < 18; ++f) fireworks.push_back(MakeFrame(Firework(kind, f), FrameKind::Trle));
  WriteMbm(ending / "firework.mbm", fireworks, true, Storage::Packed);

  for (int ch = 0; ch < 6; ++ch)
    for (int place = 0; place < 3; ++place) {
      const bool flyingWinner = ch == 0 && place == 0;
      // The longer set leaves frames 70 to 79 for exactly one 10-frame float cycle in PodiumFrame;
      // change the two together. The others climb for 14 frames and cheer for 10.
      const int frames = flyingWinner ? 80 : 24;
      const int climb = flyingWinner ? 40 : 14;
      std::vector<MbmFrame> set;
      for (int f = 0; f < frames; ++f)
        set.push_back(MakeFrame(PodiumFrame(ch, place, f, climb, frames), FrameKind::Trle));
      WriteMbm(data / "finals" /
                   (std::string(kPodiumCodes[static_cast<std::size_t>(ch)]) +
                    kPlaceFiles[static_cast<std::size_t>(place)] + ".mbm"),
               set, true, Storage::Packed);
    }

  WriteFonts(tree);

  // The position is the number passed to AnthemStandIn, so reordering the names gives the files
  // other tunes.
  static constexpr std::array<const char*, 14> kNations = {"austral", "brazil", "canada", "china", "germany",
                                                           "israel",  "italy",  "japan",  "mars",  "mexico",
                                                           "russia",  "spain",  "uk",     "usa"};
  for (int n = 0; n < 14; ++n)
    WriteWav(data / "extra" / "anthems" / (std::string(kNations[static_cast<std::size_t>(n)]) + ".wav"),
             frontend::AnthemStandIn(n), 8);
  static constexpr std::array<const char*, 6> kVoiceCodes = {"goo", "lar", "buf", "ama", "jac", "fre"};
  for (const char* who : kVoiceCodes)
    WriteWav(ending / ("ccc" + std::string(who) + ".wav"), frontend::SpokenStandIn(std::string("ccc") + who, 1400), 8);
  WriteWav(ending / "cccmain.wav", frontend::SpokenStandIn("cccmain", 2000), 8);
  WriteWav(ending / "firew.wav", Concat({Noise(60, 11, 0.7f, {1, 40}, 0.3f), Noise(380, 12, 0.5f, {2, 300}, 0.85f)}),
           8);
}

// Constructed at static initialisation. Generate is local to this file, so this object is what
// makes it reachable from outside, under the name "finals".
const Registrar reg("finals", Generate);

}  // namespace
