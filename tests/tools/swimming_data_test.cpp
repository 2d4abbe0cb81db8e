// The Ruduride Vuzeva data as the event reads it: the tile set with its
// water picture tall enough for every camera, the creature sets with the
// frames their animation tables name and the sizes their hit boxes need,
// the swimmer sets as their data files lay them out carrying the band, the
// weapon sets with their icon, the scenery, the panel with its palette, the
// loading picture, and every sound, short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/palette.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/race/swim/swimmerdata.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/swim_fixture.h"
#include "support/temp_dir.h"

namespace {

// Builds the data tree on the first call and hands the same directory to every later one, so the
// tests share one generation. They only read from it; a test that changed a file would change what
// the others see. The directory is declared before the flag because the flag's initialiser writes
// into it.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  // A static local's initialiser runs once per process, so this flag exists only to run the
  // generator at that moment. Should Generate throw, the flag stays uninitialised and the next
  // call tries again.
  static bool made = [] {
    datagen::Generate(datagen::Tree{dir.Path()}, testsupport::SwimDataNames());
    return true;
  }();
  (void)made;
  return dir;
}

// Joins with a forward slash but leaves the name as given. Names for CSpriteSet and CDDDib carry
// backslashes; names that Seconds opens use forward slashes, since a plain stream translates
// nothing.
std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }

// A bitmap header stores a negative height when its rows run top-down, so -400 and 400 both mean
// 400 rows.
int Height(const BitmapInfoHeader* h) { return h->biHeight < 0 ? -h->biHeight : h->biHeight; }

class SwimmingDataTest : public testsupport::DisplayTest {};

TEST_F(SwimmingDataTest, SpriteSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames;
  };
  for (const Set s : {Set{"swim\\Tiles8.mbm", 24}, Set{"swim\\shark8.mbm", 120}, Set{"swim\\eel8.mbm", 120},
                      Set{"swim\\jelly8.mbm", 120}, Set{"swim\\new8.mbm", 13}, Set{"swim\\weed8.mbm", 36},
                      Set{"swim\\airpump8.mbm", 8}, Set{"swim\\Flag8.mbm", 8}, Set{"swim\\fishess8.mbm", 16},
                      Set{"swim\\swimming.mbm", 8}, Set{"jc\\star2.mbm", 11}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    EXPECT_EQ(set.GetError(), 0) << s.name;
    EXPECT_EQ(set.GetFrameCount(), s.frames) << s.name;
    // Frames count from 1, so the count is itself the last valid number. A missing header ends the
    // test here, before the size checks below dereference one.
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
  }
  CSpriteSet tiles(Data("swim\\Tiles8.mbm").c_str(), kSpriteLoadAll);
  for (int n = 1; n <= 21; ++n) {
    EXPECT_EQ(tiles.GetFrameInfo(n)->biWidth, 100) << n;
    EXPECT_EQ(Height(tiles.GetFrameInfo(n)), 100) << n;
  }
  EXPECT_EQ(tiles.GetFrameInfo(22)->biWidth, 320);
  EXPECT_EQ(Height(tiles.GetFrameInfo(22)), 400);
  // The water picture: the course's height / 16 + 400 rows.
  EXPECT_GE(tiles.GetFrameInfo(23)->biWidth, 100);
  // With a course 10000 high this is 625 + 400, so at least 1025 rows.
  EXPECT_GE(Height(tiles.GetFrameInfo(23)), 10000 / 16 + 400);
  // The shark's hit box reaches x 220 and y 105.
  CSpriteSet shark(Data("swim\\shark8.mbm").c_str(), kSpriteLoadAll);
  // The box's far edges are inclusive and pixels count from 0: reaching x 220 takes 221 columns,
  // and y 105 takes 106 rows.
  EXPECT_GE(shark.GetFrameInfo(1)->biWidth, 221);
  EXPECT_GE(Height(shark.GetFrameInfo(1)), 106);
  // Weeds: the three base frames alike in size.
  CSpriteSet weed(Data("swim\\weed8.mbm").c_str(), kSpriteLoadAll);
  // The base frames lie twelve apart, at 1, 13 and 25; both later ones are measured against the
  // first.
  EXPECT_EQ(weed.GetFrameInfo(13)->biWidth, weed.GetFrameInfo(1)->biWidth);
  EXPECT_EQ(weed.GetFrameInfo(25)->biWidth, weed.GetFrameInfo(1)->biWidth);
  CSpriteSet decor(Data("swim\\new8.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(decor.GetFrameInfo(9)->biWidth, 500);
  EXPECT_EQ(decor.GetFrameInfo(1)->biWidth, 200);
}

TEST_F(SwimmingDataTest, SwimmerSetsFollowTheirDataFilesAndCarryTheBand) {
  // The index c ties this list to the weapon list, to SwimmerDataFile and to CharacterBand. A
  // reordering in one of them has to be made in all.
  const char* sets[6] = {"swim\\gcswim8.mbm", "swim\\apswim8.mbm", "swim\\stswim8.mbm",
                         "swim\\amswim8.mbm", "swim\\krswim8.mbm", "swim\\fdswim8.mbm"};
  const char* weapons[6] = {"swim\\swpizza8.mbm", "swim\\swbana8.mbm", "swim\\swdumb8.mbm",
                            "swim\\swdagg8.mbm",  "swim\\swboom8.mbm", "swim\\swship8.mbm"};
  for (int c = 0; c < 6; ++c) {
    SwimmerDataReport report;
    const SwimmerData d = ReadSwimmerData(Data(SwimmerDataFile(c)).c_str(), 50, 50, &report);
    EXPECT_EQ(report.lines, 29);
    EXPECT_GT(d.maxEnergy, 0);
    CSpriteSet set(Data(sets[c]).c_str(), kSpriteLoadAll);
    int last = 0;
    for (int a = 0; a < kSwimAnimations; ++a) {
      // How many runs of frameCounts frames an animation occupies: six for animations 0 and 3, one
      // from 8 upwards, two for the rest. An animation starting at frame 1 with 4 frames and six
      // blocks ends at 1 + 6 * 4 - 1 = 24.
      const int blocks = a == 0 || a == 3 ? 6 : a >= 8 ? 1 : 2;
      const auto i = static_cast<std::size_t>(a);
      EXPECT_GT(d.frameCounts[i], 0) << a;
      // Takes the furthest end over all animations, so the table need not list them in frame
      // order.
      last = std::max(last, d.firstFrames[i] + blocks * d.frameCounts[i] - 1);
    }
    // Equality works both ways: a set that stops short fails, and so does one with frames no
    // animation reaches.
    EXPECT_EQ(set.GetFrameCount(), last) << sets[c];
    const PaletteEntryTable own = testsupport::Entries(set.GetPalette(1));
    const auto band = datagen::CharacterBand(c);
    // Band colour i sits at palette entry 2 + i, so the loop covers entries 2 to 33.
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(own[static_cast<std::size_t>(2 + i)].red, band[static_cast<std::size_t>(i)].r) << c;
    CSpriteSet weapon(Data(weapons[c]).c_str(), kSpriteLoadAll);
    EXPECT_EQ(weapon.GetFrameCount(), 31) << weapons[c];
  }
}

TEST_F(SwimmingDataTest, PanelAndLoadingPicture) {
  CDDDib panel(Data("swim\\statnew2.bmp").c_str(), 0, 0);
  EXPECT_EQ(panel.GetWidth(), 640);
  EXPECT_EQ(panel.GetHeight(), 80);
  ASSERT_NE(panel.GetPalette(), nullptr);
  // The folder name occurs twice in this path: the file lies in a video folder inside the tree's
  // own video folder.
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading5.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
}

// Playing time is the data bytes divided by the bytes per sample frame, then by the rate: 11025
// bytes of mono 8-bit sound at 22050 Hz last 0.5 s. A file ParseWave rejects gives -1, which is
// below every lower bound used here, so it fails the length check without a separate test.
double Seconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

// A plain TEST, as reading wave files needs no display fixture. The list grows to 87 names: 9
// fixed ones, 18 from the first pair of loops and 60 from the second.
TEST(SwimmingSounds, EverySoundIsThereAndShort) {
  (void)Tree();
  std::vector<std::string> data = {"swim/turn.wav",     "swim/bite.wav",     "swim/shock.wav",
                                   "swim/Mgargle.wav",  "swim/noAir2.wav",   "swim/wpnhit01.wav",
                                   "swim/wpnhit02.wav", "swim/wpnhit03.wav", "extra/events/annswimm.wav"};
  for (const char* p : {"go", "mo", "st", "am", "ka", "al"})
    for (const char* s : {"_rea1", "_thrw", "_bre"}) data.push_back(std::string("sounds/") + p + s + ".wav");
  for (const char* v : {"goo", "lar", "buf", "ama", "jac", "fre"})
    for (int n = 1; n <= 5; ++n) {
      // The zero is part of the literal, so the two-digit numbering holds only while n stays below
      // 10.
      data.push_back(std::string("extra/swim/") + v + "air0" + std::to_string(n) + ".wav");
      data.push_back(std::string("extra/swim/") + v + "shrk" + std::to_string(n) + ".wav");
    }
  for (const std::string& d : data) {
    const double s = Seconds(Data(d));
    EXPECT_GT(s, 0.03) << d;
    EXPECT_LT(s, 2.5) << d;
  }
  // This one lies under program rather than data, and has only a lower bound on its length.
  const double cheer = Seconds((Tree().Path() / "program" / "sounds" / "cheer.wav").string());
  EXPECT_GT(cheer, 0.03);
}

}  // namespace
