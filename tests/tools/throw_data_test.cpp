// The Computer Throw data as the event reads it: every picture set with the
// frames the event draws, the thrower sets' palettes, the loading picture
// and status panel, and every sound, short enough for the turns that wait.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Generates the throw data on the first call and returns the same directory from then on. All
// tests here share it, so they must leave its files as they are.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    // Only these groups are generated, so a test that reads a file from another group needs that
    // group's name added here. The status panel comes from the dog event's group, which is why its
    // path below starts with dog.
    const std::string names[] = {"event-throw-pictures", "event-throw-throwers", "event-throw-sounds",
                                 "event-sounds-announcer", "event-status-panel-dog"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

// The tree keeps event files under data and the shared sounds under program; a name has to go
// through the helper for its own half.
std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

class ThrowDataTest : public testsupport::DisplayTest {};

TEST_F(ThrowDataTest, SpriteSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames;
  };
  for (const Set s : {Set{"comp\\misc.mbm", 10}, Set{"comp\\pipe.mbm", 5}, Set{"comp\\gull1.mbm", 44},
                      Set{"comp\\drum.mbm", 20}, Set{"comp\\cloud.mbm", 3}, Set{"comp\\comp.mbm", 112},
                      Set{"comp\\shadow.mbm", 50}, Set{"comp\\sign.mbm", 31}, Set{"comp\\meter.mbm", 11},
                      Set{"comp\\judge.mbm", 79}, Set{"comp\\icon1.mbm", 16}, Set{"comp\\icon2.mbm", 1}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    EXPECT_EQ(set.GetError(), 0) << s.name;
    EXPECT_EQ(set.GetFrameCount(), s.frames) << s.name;
    // Frame numbers run from 1 to the count inclusive. The assertion stops at the first missing
    // frame and names it.
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
  }
  // The backdrop repeats without a gap; the title fills its 300 by 300 surface.
  CSpriteSet misc(Data("comp\\misc.mbm").c_str(), kSpriteLoadAll);
  // A width that divides 640 fills the screen with whole copies: 320 passes, while 300 would leave
  // a strip of 40.
  EXPECT_EQ(640 % misc.GetFrameInfo(1)->biWidth, 0);
  CSpriteSet title(Data("comp\\icon1.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(title.GetFrameInfo(1)->biWidth, 300);
}

TEST_F(ThrowDataTest, ThrowerSetsReachTheirLastFramesAndBringTheirOwnSky) {
  // The last frame each row shows: the end of class 3, and six more where
  // the computer is thrown in that class.
  const char* files[6] = {"comp\\monkey.mbm", "comp\\Kangar.mbm", "comp\\Alien.mbm",
                          "comp\\dedir.mbm",  "comp\\stud.mbm",   "comp\\amaz.mbm"};
  // Indexed by row like the file list. The numbers are exact frame counts, so frames added to or
  // removed from a set have to be matched here.
  const int last[6] = {168, 176, 175, 133, 132, 136};
  // Each sprite set is destroyed at the end of its pass through the loop, so the palette entries
  // are kept here for the comparison between rows. Row r is at index r because every pass either
  // adds one or ends the test.
  std::vector<PaletteEntryTable> skies;
  for (int row = 0; row < 6; ++row) {
    CSpriteSet set(Data(files[row]).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetFrameCount(), last[row]) << files[row];
    const BitmapInfoHeader* h = set.GetFrameInfo(1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->biWidth, 640);
    ASSERT_NE(set.GetPalette(1), nullptr);
    skies.push_back(testsupport::Entries(set.GetPalette(1)));
  }
  // The loaded palette belongs to the caller, so it is released once its entries have been read
  // out.
  CDDPalette* event = LoadPaletteFromBitmap(Data("comp\\palette.bmp").c_str());
  ASSERT_NE(event, nullptr);
  const PaletteEntryTable own = testsupport::Entries(event);
  event->Release();
  for (int row = 0; row < 6; ++row) {
    // The standard colours are the same; the sky (234 on) is the row's own.
    for (int i = 0; i < 234; ++i)
      EXPECT_EQ(skies[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)].red,
                own[static_cast<std::size_t>(i)].red);
    // Comparing each row with the earlier ones alone covers all 15 pairs once. Entry 240
    // represents the sky: two rows count as alike when both its red and its blue match, so a
    // difference in either is enough.
    for (int other = 0; other < row; ++other)
      EXPECT_FALSE(skies[static_cast<std::size_t>(row)][240].red == skies[static_cast<std::size_t>(other)][240].red &&
                   skies[static_cast<std::size_t>(row)][240].blue == skies[static_cast<std::size_t>(other)][240].blue)
          << row << " " << other;
  }
}

TEST_F(ThrowDataTest, LoadingPictureAndStatusPanel) {
  // The doubled video in this path is intended: the picture lies in a video folder within the
  // tree's video folder.
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading1.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_EQ(loading.GetFrameInfo(1)->biWidth, 532);
  // The sign of biHeight only tells the row order, so the size is compared without it.
  EXPECT_EQ(
      loading.GetFrameInfo(1)->biHeight < 0 ? -loading.GetFrameInfo(1)->biHeight : loading.GetFrameInfo(1)->biHeight,
      404);
  CDDDib panel(Data("dog\\statnew.bmp").c_str(), 0, 0);
  EXPECT_EQ(panel.GetWidth(), 640);
  EXPECT_EQ(panel.GetHeight(), 80);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Divides the data size by the bytes in one sample frame and then by the rate; 16-bit stereo has 4
// bytes a frame, so 44100 bytes at 22050 Hz make 0.5 s. The -1 for a file that does not parse lies
// below all the lower limits, so the length checks report it.
double Seconds(const std::string& path) {
  WaveInfo info;
  const std::vector<std::uint8_t> file = Bytes(path);
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

// Three lists, each with its own limits: the spoken number words must stay under 0.5 s, the other
// program sounds under 2.5 s and the event's data sounds under 1.6 s. A new sound belongs in the
// list whose limit it has to meet.
TEST(ThrowSounds, EverySoundIsThereAndShort) {
  std::vector<std::string> words;
  // Numbers below 10 are padded to two digits, so 7 gives n07.wav and 12 gives n12.wav.
  for (int n = 0; n <= 20; ++n)
    words.push_back("sounds/n" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".wav");
  // The tens go on from 30 to 90, as 20 is already in the loop above. With the two unit words the
  // list holds 30 files.
  for (int t = 3; t <= 9; ++t) words.push_back("sounds/n" + std::to_string(10 * t) + ".wav");
  for (const char* w : {"sounds/npoint.wav", "sounds/nmeter.wav"}) words.push_back(w);
  for (const std::string& w : words) {
    const double s = Seconds(Program(w));
    EXPECT_GT(s, 0.05) << w;
    EXPECT_LT(s, 0.5) << w;
  }
  std::vector<std::string> program = {"sounds/n_att1.wav",  "sounds/n_att2.wav",   "sounds/n_att3.wav",
                                      "sounds/n_foul.wav",  "sounds/crowdboa.wav", "sounds/cheer.wav",
                                      "sounds/crowdamb.wav"};
  // Six prefixes with three endings add 18 names to the seven above. Their capitals are part of
  // the file names and matter where the file system tells case apart.
  for (const char* p : {"Mo", "Ka", "Al", "Go", "St", "Am"})
    for (const char* s : {"_idle", "_run", "_thrw"}) program.push_back(std::string("sounds/") + p + s + ".wav");
  for (const std::string& p : program) {
    const double s = Seconds(Program(p));
    EXPECT_GT(s, 0.03) << p;
    EXPECT_LT(s, 2.5) << p;
  }
  std::vector<std::string> data = {"comp/n_exp.wav", "comp/n_bird.wav", "comp/n_burn.wav", "extra/events/anncmpth.wav"};
  for (const char* c :
       {"larthrw2", "larthrw3", "larthrw6", "jacthrw1", "jacthrw2", "jacthrw5", "frethrw1", "frethrw2", "frethrw6",
        "goothrw1", "goothrw2", "goothrw5", "bufthrw1", "bufthrw2", "bufthrw5", "amathrw3", "amathrw4", "amathrw5"})
    data.push_back(std::string("extra/comp/") + c + ".wav");
  for (const std::string& d : data) {
    const double s = Seconds(Data(d));
    EXPECT_GT(s, 0.05) << d;
    EXPECT_LT(s, 1.6) << d;
  }
}

// Compares whole files byte for byte, each with all those before it, which makes 210 pairs for the
// 21 words. Two numbers given the same recording would fail here though both pass the length test.
TEST(ThrowSounds, NumberWordsDifferFromEachOther) {
  std::vector<std::vector<std::uint8_t>> seen;
  for (int n = 0; n <= 20; ++n) {
    const auto b = Bytes(Program("sounds/n" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".wav"));
    for (const auto& s : seen) EXPECT_NE(s, b) << n;
    // Added only after the comparison, or each word would be found equal to itself.
    seen.push_back(b);
  }
}

}  // namespace
