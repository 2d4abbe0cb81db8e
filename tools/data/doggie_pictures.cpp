// Pictures of Zodi Vivida Ruru in the data folder's "dog": a night course of
// sky, moon, twinkling stars, hills, a crowd stand, a track and evil trees,
// signs, the three pits with their banks and the dogs that leap out of them,
// a dog barking beside the track, the crash stars, the judge with his sign,
// the title animation and the event palette; the loading picture in the
// video folder; and the font the judge's sign is written in
// ("Menu\font8.mbm" of the data folder).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/doggie_art.h"
#include "data/figure.h"
#include "data/frontend_art.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/picture_kit.h"
#include "data/pictures.h"
#include "data/pixfont.h"

namespace {

using namespace datagen::picturekit;
namespace art = datagen::doggieart;

// Pictures here start from this canvas, so their pixel values are indices into the event palette.
// Sprites keep the kClear background; opaque strips pass a solid index instead, such as 0 for the
// sky.
Canvas8 NewCanvas(int w, int h, std::uint8_t fill = kClear) {
  Canvas8 c(w, h, fill);
  c.palette = art::EventPalette(-1);
  return c;
}

void Write(const datagen::Tree& tree, const char* name, const std::vector<MbmFrame>& frames) {
  datagen::WriteMbm(tree.DataDir() / "dog" / name, frames, true);
}

// Clamping keeps a step that runs off either end on the nearest sky colour, where a plain sum
// would spill into palette entries next to the sky's.
std::uint8_t Sky(int i) { return static_cast<std::uint8_t>(art::kSkyFirst + std::clamp(i, 0, art::kSkyCount - 1)); }
std::uint8_t Haze(int i) { return static_cast<std::uint8_t>(art::kHazeFirst + std::clamp(i, 0, art::kHazeCount - 1)); }

// --- The course: back.mbm ------------------------------------------------

Canvas8 SkyStrip() {
  Canvas8 c = NewCanvas(320, 220, 0);
  // Integer division cuts the 220 rows into kSkyCount bands of nearly equal height. The last row,
  // 219, gives kSkyCount - 1 as long as there are no more bands than rows.
  for (int y = 0; y < 220; ++y) c.HLine(0, 319, y, Sky(y * art::kSkyCount / 220));
  const std::uint8_t inks[] = {Grey(12), Grey(15), Shade(Hue::Yellow, 10)};
  // The star speckle stops at row 140 of 220, which keeps the lower sky free of stars.
  c.Speckle(Rect{0, 0, 320, 140}, inks, 1, 41);
  return c;
}

Canvas8 GroundStrip() {
  Canvas8 c = NewCanvas(320, 180, 0);
  c.VGradient(Rect{0, 0, 320, 180}, Shade(Hue::Green, 1), Shade(Hue::Green, 3));
  const std::uint8_t inks[] = {Shade(Hue::Green, 0), Shade(Hue::Green, 4)};
  c.Speckle(Rect{0, 0, 320, 180}, inks, 6, 42);
  return c;
}

Canvas8 Moon() {
  Canvas8 c = NewCanvas(72, 72);
  // The centre 35.5 is the middle of columns 0 to 71, and radius 35 just fits inside them. The
  // haze disc goes down first, so the smaller sand disc leaves a halo 6 pixels wide.
  c.FillDisc(35.5, 35.5, 35, Haze(3));
  c.FillDisc(35.5, 35.5, 29, Shade(Hue::Sand, 11));
  // Each triple is x, y and radius of a crater. They have to follow the sand disc, which would
  // cover them.
  for (const auto& k : {std::array<double, 3>{26, 28, 6}, {44, 40, 8}, {32, 48, 4}, {46, 22, 3}})
    c.FillDisc(k[0], k[1], k[2], Shade(Hue::Sand, 9));
  return c;
}

Canvas8 Track() {
  Canvas8 c = NewCanvas(160, 80, Shade(Hue::Red, 2));
  c.FillRect(Rect{0, 0, 160, 4}, Grey(12));
  for (int y = 24; y < 80; y += 20) c.FillRect(Rect{0, y, 160, 2}, Grey(8));
  c.FillRect(Rect{0, 0, 2, 80}, Shade(Hue::Red, 3));
  return c;
}

Canvas8 CrowdStand() {
  Canvas8 c = NewCanvas(160, 80);
  c.FillRect(Rect{0, 6, 160, 74}, Grey(3));
  for (int row = 0; row < 5; ++row) {
    // The five rows start at y 10, 23, 36, 49 and 62. The step line of the last one lands on 73,
    // directly above the bottom rail that begins at 74.
    const int y = 10 + row * 13;
    c.HLine(0, 159, y + 11, Grey(5));
    // Heads are 16 pixels apart and odd rows start 8 further right, so they sit in the gaps of the
    // row in front or behind. An even row runs from x 4 to 148, an odd one from 12 to 140.
    for (int x = 4 + (row % 2) * 8; x < 156; x += 16) {
      const std::uint8_t ink = datagen::Skin(x / 16 % 4, 1);
      c.FillCircle(x, y + 4, 4, ink);
      // Adding the row to the column number shifts the shirt colours by one hue per row. For x 20
      // in row 2 the hue is (1 + 2) % 12 = 3.
      c.FillRect(Rect{x - 5, y + 8, 11, 4}, Shade(static_cast<Hue>((x / 16 + row) % 12), 3));
    }
  }
  c.FillRect(Rect{0, 0, 160, 6}, Shade(Hue::Blue, 2));
  c.FillRect(Rect{0, 74, 160, 6}, Grey(6));
  return c;
}

// The ridge is the sum of two sines around y 40. Their amplitudes 22 and 12 keep it between 6 and
// 74, inside the 115 rows. The seed shifts the slower sine alone: with seed 3, x 0 gives 22 *
// sin(3.33), about -4.1, so the ridge starts at y 36.
Canvas8 Hills(std::uint32_t seed) {
  Canvas8 c = NewCanvas(206, 115);
  std::vector<datagen::Point> pts{{0, 115}};
  for (int x = 0; x <= 206; x += 8)
    pts.push_back({x, 40 + static_cast<int>(22 * std::sin((x + seed * 37) * 0.03) + 12 * std::sin(x * 0.11))});
  pts.push_back({206, 115});
  c.FillPolygon(pts, Haze(1));
  // A lonely house with a lit window.
  c.FillRect(Rect{120, 48, 26, 20}, Haze(0));
  // House and roof have fixed coordinates while the ridge moves with the seed, so a new seed means
  // checking how the house meets the hill.
  c.FillPolygon(std::vector<datagen::Point>{{116, 49}, {133, 34}, {150, 49}}, Haze(0));
  c.FillRect(Rect{127, 54, 6, 6}, Shade(Hue::Yellow, 9));
  return c;
}

// Four overlapping discs in one ink merge into a single shape without seams. They span x 17 to 115
// and y 3 to 39, so none is cut by the canvas.
Canvas8 Cloud() {
  Canvas8 c = NewCanvas(130, 40);
  for (const auto& l : {std::array<double, 3>{30, 26, 13}, {55, 20, 17}, {82, 22, 15}, {104, 27, 11}})
    c.FillDisc(l[0], l[1], l[2], Haze(2));
  return c;
}

// Both brightnesses use the same 12 by 12 canvas and the same middle, so swapping one frame for
// the other makes the star twinkle without moving it.
Canvas8 Star(bool bright) {
  Canvas8 c = NewCanvas(12, 12);
  if (bright) {
    datagen::DrawStar(c, 6, 6, 5, Shade(Hue::Yellow, 10), 4);
    c.SetPixel(6, 6, datagen::kWhite);
  } else {
    c.FillRect(Rect{5, 5, 2, 2}, Grey(11));
  }
  return c;
}

Canvas8 Sign(const char* text, Hue hue) {
  Canvas8 c = NewCanvas(130, 80);
  // The posts start at row 44 and the board, drawn after them, reaches down to row 49. That
  // overlap hides the post tops and leaves no gap.
  c.FillRect(Rect{20, 44, 6, 36}, Shade(Hue::Brown, 3));
  c.FillRect(Rect{104, 44, 6, 36}, Shade(Hue::Brown, 3));
  datagen::DrawLabelledBox(c, Rect{0, 0, 130, 50}, Shade(hue, 3), Grey(15), Grey(15), text, 1);
  return c;
}

// A picture is known by its position in this list, numbered from 1 in the margin. Inserting one in
// the middle renumbers those behind it, so additions belong at the end.
std::vector<MbmFrame> Back() {
  std::vector<MbmFrame> f;
  f.push_back(Frame(SkyStrip(), FrameKind::Plain));          // 1
  f.push_back(Frame(GroundStrip(), FrameKind::Plain));       // 2
  f.push_back(Frame(Moon()));                                // 3
  f.push_back(Frame(Track(), FrameKind::Plain));             // 4
  f.push_back(Frame(CrowdStand()));                          // 5
  f.push_back(Frame(Hills(3)));                              // 6
  f.push_back(Frame(Cloud()));                               // 7
  f.push_back(Frame(Star(false)));                           // 8
  f.push_back(Frame(Star(true)));                            // 9
  f.push_back(Frame(Sign("BEWARE OF THE DOGS", Hue::Red)));  // 10
  f.push_back(Frame(Sign("HOP STEP JUMP", Hue::Blue)));      // 11
  f.push_back(Frame(Sign("NO CATS!", Hue::Violet)));         // 12
  return f;
}

// --- Evil trees ----------------------------------------------------------

Canvas8 EvilTree(int k) {
  Canvas8 c = NewCanvas(170, 300);
  const std::uint8_t bark = Shade(Hue::Brown, 1), edge = Grey(0);
  // k is 0 to 2 and leans the trunk's top to x 79, 85 or 91. The edge stroke is 4 pixels wider
  // than the bark laid over it, which leaves a 2-pixel outline on both sides.
  c.Stroke(85, 299, 85 + 6 * (k - 1), 120, 26, edge);
  c.Stroke(85, 299, 85 + 6 * (k - 1), 120, 22, bark);
  const double branches[5][4] = {
      {85, 150, 20, 60}, {85, 140, 150, 50}, {86, 190, 10, 130}, {84, 180, 160, 120}, {85, 125, 90.0 + 20.0 * k, 10}};
  for (const auto& b : branches) {
    c.Stroke(b[0], b[1], b[2], b[3], 8, edge);
    c.Stroke(b[0], b[1], b[2], b[3], 6, bark);
    // The twig continues outwards from the branch tip, to the right for tips beyond the trunk's x
    // of 85 and to the left otherwise. The tip at 20 therefore ends in a twig at 6.
    c.Stroke(b[2], b[3], b[2] + (b[2] > 85 ? 14 : -14), b[3] - 16, 3, bark);
  }
  // Glowing eyes and a crooked mouth in the trunk.
  c.FillOval(76, 200, 5, 3, Shade(Hue::Yellow, 9));
  c.FillOval(96, 200, 5, 3, Shade(Hue::Yellow, 9));
  c.FillOval(76, 200, 2, 2, Grey(0));
  c.FillOval(96, 200, 2, 2, Grey(0));
  // The mouth's left end stays at y 226 while the right end drops from 220 to 224 to 228 with k,
  // so the three trees have different expressions.
  c.Stroke(74, 226, 98, 220 + 4 * k, 3, Grey(0));
  return c;
}

// --- Dogs: dog.mbm ---------------------------------------------------------

// Heights of the five pit-dog animations (20 frames each): the frames end on
// the bottom of the view where they stand in the course.
constexpr std::array<int, 5> kDogFrameHeight = {203, 157, 213, 207, 162};
constexpr int kDogFrameWidth = 90;

// sequence is 0 to 4 and picks the canvas height, the dog's breed and its direction; i is 0 to 19.
// For sequence 0 at i 10, u is 0.5 and the rise is 203 - 70 = 133, so the dog is drawn at y 203 -
// 4 - 133 = 66.
Canvas8 PitDog(int sequence, int i) {
  const int h = kDogFrameHeight[static_cast<std::size_t>(sequence)];
  Canvas8 c = NewCanvas(kDogFrameWidth, h);
  // Frame 1 waits in the pit; 2..20 leap up snapping and fall back.
  const double u = i == 0 ? 0 : (i - 1) / 18.0;
  const double rise = std::sin(kPi * u) * (h - 70);
  art::DogPose pose;
  // The stretch drops to 0.6 of its strength from the peak on (i 10 and later), so falling looks
  // different from leaping although both halves pass through the same heights.
  pose.leap = std::sin(kPi * u) * (u < 0.5 ? 1.0 : 0.6);
  pose.mouth = i == 0 ? 0.3 : 0.5 + 0.5 * std::sin(i * 1.7);
  pose.legPhase = i / 5.0;
  pose.faceLeft = sequence % 2 == 1;
  art::DrawDog(c, kDogFrameWidth / 2.0, h - 4 - rise, 56, sequence, pose);
  return c;
}

// i indexes the five mouth openings and must be 0 to 4. The bark's text goes with i 2, where the
// mouth is widest. Breed 5 sets this dog apart from the pit dogs, which use 0 to 4.
Canvas8 BarkingDog(int i) {
  Canvas8 c = NewCanvas(80, 70);
  art::DogPose pose;
  static constexpr double kMouth[5] = {0, 0.5, 1, 0.6, 0.2};
  pose.mouth = kMouth[i];
  pose.faceLeft = true;
  art::DrawDog(c, 42, 68, 50, 5, pose);
  if (i == 2) datagen::DrawText(c, 14, 0, "WOOF", Style(Grey(15), 1, datagen::Align::Centre, Grey(0)));
  return c;
}

// The five sequences lie one after another, 20 frames each, so frame i of sequence s is at s * 20
// + i counted from 0. Sequence 2, frame 3 is at 43, and the barking dog takes 100 to 104.
std::vector<MbmFrame> Dogs() {
  std::vector<MbmFrame> f;
  for (int s = 0; s < 5; ++s)
    for (int i = 0; i < 20; ++i) f.push_back(Frame(PitDog(s, i)));
  for (int i = 0; i < 5; ++i) f.push_back(Frame(BarkingDog(i)));
  return f;
}

// --- Crash stars -------------------------------------------------------------

std::vector<MbmFrame> Stars() {
  std::vector<MbmFrame> f;
  for (int i = 0; i < 9; ++i) {
    Canvas8 c = NewCanvas(100, 50);
    for (int k = 0; k < 5; ++k) {
      // The ring turns 40 degrees a frame, so the nine frames make one full turn and a tenth would
      // equal the first. A shorter loop would jump, because the two colours are not spread evenly
      // over the five stars.
      const double a = 2 * kPi * (k / 5.0 + i / 9.0);
      const int x = 50 + static_cast<int>(38 * std::cos(a)), y = 25 + static_cast<int>(14 * std::sin(a));
      datagen::DrawStar(c, x, y, 7, k % 2 ? datagen::kWhite : Shade(Hue::Yellow, 8));
    }
    f.push_back(Frame(c));
  }
  return f;
}

// --- Pits: pit2.mbm ------------------------------------------------------------

// A stretch of track with the pit's hole from holeFrom to holeTo, eyes
// glinting in the dark; the third pit ends on the take-off line.
Canvas8 Pit(int width, int holeFrom, int holeTo, bool takeOffLine, std::uint32_t seed) {
  Canvas8 c = NewCanvas(width, 30, Shade(Hue::Red, 2));
  c.FillRect(Rect{holeFrom, 2, holeTo - holeFrom, 28}, Grey(0));
  c.DrawRect(Rect{holeFrom, 2, holeTo - holeFrom, 28}, Shade(Hue::Brown, 2), 2);
  std::uint32_t s = seed;
  // A pair of eyes is 9 pixels wide and starts at least 13 before holeTo, so it stays clear of the
  // 2-pixel border. The first pit gets seven pairs, from x 37 to 193.
  for (int x = holeFrom + 12; x < holeTo - 12; x += 26) {
    // The unsigned product wraps by design, and a fixed seed gives the same eyes on each run. The
    // upper bits are used because the low bits of such a generator repeat quickly. Seed 5 puts the
    // first pair at y 10 + 7 = 17.
    s = s * 1103515245u + 12345u;
    const int y = 10 + static_cast<int>((s >> 16) % 12);
    c.FillRect(Rect{x, y, 3, 2}, Shade(Hue::Yellow, 8));
    c.FillRect(Rect{x + 6, y, 3, 2}, Shade(Hue::Yellow, 8));
  }
  if (takeOffLine) c.FillRect(Rect{holeTo, 0, 3, 30}, Grey(15));
  return c;
}

Canvas8 Bank() {
  Canvas8 c = NewCanvas(20, 32, Shade(Hue::Brown, 3));
  for (int y = 0; y < 32; y += 4) c.HLine(0, 19, y, Shade(Hue::Brown, 5));
  // Painted after the stripes, so the grass replaces the one on row 0.
  c.FillRect(Rect{0, 0, 20, 2}, Shade(Hue::Green, 4));
  return c;
}

std::vector<MbmFrame> Pits() {
  // Holes under the jumper's feet: the first pit from 25 on, the second 30
  // to 285, the third 25 to the take-off line at 525.
  return {Frame(Pit(220, 25, 220, false, 5), FrameKind::Plain), Frame(Pit(300, 30, 285, false, 6), FrameKind::Plain),
          Frame(Pit(544, 25, 525, true, 7), FrameKind::Plain), Frame(Bank(), FrameKind::Plain)};
}

// --- The judge -------------------------------------------------------------

datagen::Figure JudgeFigure() {
  // Just the listed inks and the glasses are replaced. Body girth, hair style, skin, shoes and
  // outline remain those of character 4.
  datagen::Figure j = datagen::CharacterFigure(4);
  j.inks.shirt = Grey(14);
  j.inks.shirtDark = Grey(9);
  j.inks.shirtLight = Grey(15);
  j.inks.trousers = Grey(1);
  j.inks.trousersDark = Grey(0);
  j.inks.hair = Grey(10);
  j.inks.hairDark = Grey(7);
  j.glasses = true;
  return j;
}

std::vector<MbmFrame> Judge() {
  datagen::JudgeLayout l;
  l.width = 110, l.height = 220, l.hipX = 55, l.feet = 210, l.figureHeight = 120;
  // The carried board is placed from hipX and so moves with the figure: 55 - 34 = 21. boardX below
  // is absolute; 18 plus half the width of 70 gives the centre of 53, and must be changed by hand
  // if the figure moves.
  l.carried = Rect{l.hipX - 34, 126, 30, 16}, l.carriedInk = Grey(15);
  l.rise = 25;
  // The game writes the distance on the board, centred 53 pixels in and
  // from 32 pixels down once it is up.
  l.boardX = 18, l.boardWidth = 70, l.boardLow = 130, l.boardLift = 104;
  return datagen::JudgeFrames(JudgeFigure(), art::EventPalette(-1), l);
}

// --- Title, loading picture, palette and font ---------------------------------

Canvas8 Title(int frame, int frames) {
  Canvas8 c = NewCanvas(300, 300);
  datagen::DrawText(c, 150, 20, "ZODI VIVIDA", Style(Shade(Hue::Orange, 8), 3, datagen::Align::Centre, Grey(0)));
  datagen::DrawText(c, 150, 240, "RURU", Style(Shade(Hue::Orange, 8), 4, datagen::Align::Centre, Grey(0)));
  c.FillRect(Rect{40, 200, 220, 16}, Grey(0));
  // Dividing by frames rather than frames - 1 keeps u below 1, so a looping animation does not
  // show the landing and the start as two equal frames. A single picture takes u 0.5, the top of
  // the leap, with the dog at x 150, y 96.
  const double u = frames > 1 ? static_cast<double>(frame) / frames : 0.5;
  art::DogPose pose;
  pose.leap = std::sin(kPi * u);
  pose.mouth = 0.5 + 0.5 * std::sin(frame * 1.3);
  pose.legPhase = frame / 4.0;
  art::DrawDog(c, 60 + 180 * u, 206 - 110 * std::sin(kPi * u), 70, frame % art::kDogBreeds, pose);
  return c;
}

std::vector<MbmFrame> TitleFrames(int count) {
  std::vector<MbmFrame> f;
  for (int i = 0; i < count; ++i) f.push_back(Frame(Title(i, count)));
  return f;
}

void Loading(const datagen::Tree& tree) {
  Canvas8 c = NewCanvas(532, 404, 0);
  // This changes the entry for the loading picture's canvas, so a shape drawn here in index 2
  // would show in this colour too.
  c.palette[2] = datagen::Rgb{255, 170, 30};  // the progress fill
  for (int y = 0; y < 300; ++y) c.HLine(0, 531, y, Sky(y * art::kSkyCount / 300));
  c.FillDisc(430, 80, 40, Shade(Hue::Sand, 11));
  c.FillRect(Rect{0, 300, 532, 104}, Shade(Hue::Red, 2));
  c.FillRect(Rect{140, 300, 250, 40}, Grey(0));
  for (int k = 0; k < 3; ++k) {
    art::DogPose pose;
    pose.leap = 0.8;
    pose.mouth = 1;
    pose.legPhase = k / 3.0;
    // The dogs stand at x 180, 260 and 340, within the black pit of 140 to 389, and the middle one
    // is 40 pixels higher.
    art::DrawDog(c, 180 + 80 * k, 330 - 40 * (k % 2), 60, k, pose);
  }
  const datagen::Figure jumper = datagen::CharacterFigure(4);
  datagen::Pose p = datagen::JumpPose(0.5);
  // JumpPose(0.5) lifts by 0.6 of the height, 78 pixels at this size. Clearing it keeps the tucked
  // pose but lets the y of 200 alone decide where the jumper hangs.
  p.lift = 0;
  datagen::DrawFigure(c, 270, 200, 130, jumper, p);
  datagen::DrawText(c, 266, 16, "ZODI VIVIDA RURU", Style(Shade(Hue::Orange, 8), 4, datagen::Align::Centre, Grey(1)));
  datagen::DrawText(c, 266, 370, "event 4", Style(Grey(15), 2));
  datagen::WriteMbm(tree.VideoDir() / "video" / "loading4.mbm", std::vector<MbmFrame>{Frame(c, FrameKind::Plain)},
                    false);
}

void EventPictures(const datagen::Tree& tree) {
  {
    Canvas8 c = NewCanvas(16, 16, 0);
    // Index i goes to column i % 16, row i / 16, so the image shows the palette in order and uses
    // every entry once. Index 37 is at column 5, row 2.
    for (int i = 0; i < 256; ++i) c.SetPixel(i % 16, i / 16, static_cast<std::uint8_t>(i));
    datagen::WriteFile(tree.DataDir() / "dog" / "palette.bmp", datagen::EncodeBmp8(datagen::ToIndexedImage(c)));
  }
  Write(tree, "back.mbm", Back());
  Write(tree, "evltree.mbm", {Frame(EvilTree(0)), Frame(EvilTree(1)), Frame(EvilTree(2))});
  Write(tree, "dog.mbm", Dogs());
  Write(tree, "stars.mbm", Stars());
  Write(tree, "pit2.mbm", Pits());
  Write(tree, "judge.mbm", Judge());
  Write(tree, "icon1.mbm", TitleFrames(16));
  // A count of 1 gives the still title, the dog caught at the top of its leap.
  Write(tree, "icon2.mbm", TitleFrames(1));
  Loading(tree);
  // The font belongs in the menu folder, so it bypasses Write, which puts its files under "dog".
  datagen::WriteMbm(tree.DataDir() / "menu" / "font8.mbm",
                    datagen::frontend::FontFrames(4, Shade(Hue::Blue, 2), Grey(13), FrameKind::Trle), true);
}

const datagen::Registrar pictures("event-doggie-pictures", EventPictures);

}  // namespace
