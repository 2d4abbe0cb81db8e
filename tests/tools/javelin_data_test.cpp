// The Rodudir Avovo data as the event reads it: every sprite set with the
// frames and sizes the event draws, the body sets as their character data
// files lay them out, the arena picture covering every view the event can
// show with shadows that darken its ground, the opaque cannon, the status
// panel, the loading picture, and every sound, short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/arena_layouts.h"
#include "data/generator.h"
#include "data/palette.h"
#include "display/blockpicture.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/arena/characterdata.h"
#include "events/arena/javelin/javelinitems.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/javelin_fixture.h"
#include "support/temp_dir.h"

namespace {

// Built on the first call and kept for the whole run, so the tests share one set of files and must
// leave it unchanged. The list of data names comes from the javelin fixture support, so a name
// added there is generated here too.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  // The generator's call sits in a static's initialiser so that it runs once; the flag itself
  // carries no result.
  static bool made = [] {
    datagen::Generate(datagen::Tree{dir.Path()}, testsupport::JavelinDataNames());
    return true;
  }();
  (void)made;
  return dir;
}

std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
// A second root beside data. The common sounds are looked up here, and a name given to the wrong
// helper leads to a file that is not there.
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

// A bitmap header gives a negative height when its rows are stored from the top down, so the sign
// is dropped before sizes are compared.
int Height(const BitmapInfoHeader* h) { return h->biHeight < 0 ? -h->biHeight : h->biHeight; }

class JavelinDataTest : public testsupport::DisplayTest {};

TEST_F(JavelinDataTest, SpriteSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames;
  };
  // The counts are exact, so a frame added to a set must be matched here. Errors and counts use
  // EXPECT, which lets the remaining sets still be reported, but a missing header stops the test.
  for (const Set s :
       {Set{"jc\\objects.mbm", 65}, Set{"jc\\fence.mbm", 1}, Set{"jc\\Canfire8.mbm", 20}, Set{"jc\\star1.mbm", 3},
        Set{"jc\\star2.mbm", 11}, Set{"jc\\icons.mbm", 3}, Set{"jc\\jcc.mbm", 16}, Set{"jc\\pizza2.mbm", 41},
        Set{"jc\\banana2.mbm", 41}, Set{"jc\\dumbell2.mbm", 41}, Set{"jc\\dagger2.mbm", 41},
        Set{"jc\\boomran2.mbm", 41}, Set{"jc\\sship2.mbm", 41}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    EXPECT_EQ(set.GetError(), 0) << s.name;
    EXPECT_EQ(set.GetFrameCount(), s.frames) << s.name;
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
  }
  CSpriteSet cannon(Data("jc\\Canfire8.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(cannon.GetFrameInfo(1)->biWidth, 220);
  EXPECT_EQ(Height(cannon.GetFrameInfo(1)), 202);
  CSpriteSet intro(Data("jc\\jcc.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(intro.GetFrameInfo(1)->biWidth, 300);
  // The shadow is drawn through the shade table: a run-length frame.
  CSpriteSet objects(Data("jc\\objects.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(objects.GetCompression(kShadowFrame), kCompressionTrle);
  // Each item's hot spot lies inside its frames.
  for (const int n : {1, 2, 7, 12, 27, 41, 56, 61}) {
    // One lower bound serves all the listed frames: each must be at least 38 wide and 34 high.
    EXPECT_GE(objects.GetFrameInfo(n)->biWidth, 38) << n;
    EXPECT_GE(Height(objects.GetFrameInfo(n)), 34) << n;
  }
  CSpriteSet ship(Data("jc\\sship2.mbm").c_str(), kSpriteLoadAll);
  EXPECT_GT(ship.GetFrameInfo(1)->biWidth, 60);
}

TEST_F(JavelinDataTest, BodySetsFollowTheirCharacterDataAndCarryTheBand) {
  // The index ties three things together: this file, the character data from JavelinDataFile and
  // the colours from CharacterBand. The order must therefore follow those two.
  const char* files[6] = {"jc\\gcjav8.mbm", "jc\\Apejav8.mbm", "jc\\studjav8.mbm",
                          "jc\\amjav8.mbm", "jc\\roojav8.mbm", "jc\\J8alien.mbm"};
  for (int c = 0; c < 6; ++c) {
    const ArenaCharacterData d = ReadCharacterData(Data(JavelinDataFile(c)).c_str(), 50);
    CSpriteSet set(Data(files[c]).c_str(), kSpriteLoadAll);
    // Finds the last frame any animation reaches. Each takes eight runs of its frame count, so one
    // starting at frame 41 with a count of 5 ends at 41 + 40 - 1 = 80. The set must hold exactly
    // the highest such number, with no spare frames behind it.
    int last = 0;
    for (int a = 0; a < kArenaAnimations; ++a)
      last = std::max(last,
                      d.firstFrames[static_cast<std::size_t>(a)] + 8 * d.frameCounts[static_cast<std::size_t>(a)] - 1);
    ASSERT_EQ(set.GetFrameCount(), last) << files[c];
    for (int n = 1; n <= last; ++n) {
      const BitmapInfoHeader* h = set.GetFrameInfo(n);
      ASSERT_NE(h, nullptr);
      // Strictly greater, because the hot spot is a pixel position counted from 0: a hotX of 40
      // needs a width of at least 41. Each frame is checked, since one narrow frame would put the
      // spot outside the picture.
      EXPECT_GT(h->biWidth, d.hotX) << files[c] << " " << n;
      EXPECT_GT(Height(h), d.hotY) << files[c] << " " << n;
    }
    // The 32 colours the game copies from entry 2 are the character's own.
    const PaletteEntryTable own = testsupport::Entries(set.GetPalette(1));
    const auto band = datagen::CharacterBand(c);
    // Palette entries 2 to 33 are matched with band entries 0 to 31, by their red parts.
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(own[static_cast<std::size_t>(2 + i)].red, band[static_cast<std::size_t>(i)].r) << c;
  }
}

TEST_F(JavelinDataTest, TheArenaPictureCoversEveryViewAndItsGroundTakesShadows) {
  CBlockPicture arena(Data("jc\\back.bbm").c_str());
  ASSERT_FALSE(arena.IsEmpty());
  // Views follow a competitor anywhere on the arena: from projected x 351
  // - 320 to 1156 + 320, y 294 - 200 to 643 + 200, drawn 40 rows up.
  EXPECT_GE(arena.Width(), 1156 + 320);
  EXPECT_GE(arena.Height(), 643 + 200 - 40);
  CDDDib panel(Data("jc\\statnew.bmp").c_str(), 0, 0);
  EXPECT_EQ(panel.GetWidth(), 640);
  EXPECT_EQ(panel.GetHeight(), 80);
  // The status panel's palette supplies the colours for both checks below, the darkening of the
  // ground and the comparison of entries 2 to 119 with one another.
  const PaletteEntryTable p = testsupport::Entries(panel.GetPalette());
  // Brightness is the plain sum of the three parts, so 100, 80 and 60 give 240. That is enough to
  // tell darker from lighter.
  const auto light = [&](int i) {
    return p[static_cast<std::size_t>(i)].red + p[static_cast<std::size_t>(i)].green +
           p[static_cast<std::size_t>(i)].blue;
  };
  // The table maps one palette index to another, so both sides of the comparison are looked up in
  // the same palette. An index mapped to itself would fail, as the shaded colour must be strictly
  // darker.
  const RemapTable& shade = JavelinShadeTable();
  for (const int ground : {32, 39, 41, 44, 49, 60, 64, 79, 80, 83, 100, 114})
    EXPECT_LT(light(shade[static_cast<std::size_t>(ground)]), light(ground)) << ground;
  // The arena's colours are all different, so its re-colouring keeps them.
  for (int i = 2; i < 120; ++i)
    for (int j = 2; j < i; ++j)
      ASSERT_FALSE(p[static_cast<std::size_t>(i)] == p[static_cast<std::size_t>(j)]) << i << " " << j;
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading9.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_EQ(loading.GetFrameInfo(1)->biWidth, 532);
}

// Binary mode matters because text mode on Windows would alter line-end bytes and so the length. A
// file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The length follows from the header: 88200 bytes of 16-bit stereo are 22050 sample frames of 4
// bytes, which is 1 second at 22050 Hz. The -1 for a file that does not parse falls below the
// lower limit, so the tests need no separate error check.
double Seconds(const std::string& path) {
  WaveInfo info;
  const std::vector<std::uint8_t> file = Bytes(path);
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(JavelinSounds, EverySoundIsThereAndShort) {
  (void)Tree();
  std::vector<std::string> data = {"jc/fallobj3.wav", "jc/cannon.wav", "extra/events/annjavln.wav"};
  for (const char* v : {"goo", "lar", "buf", "ama", "jac", "fre"})
    for (int n = 1; n <= 5; ++n) {
      // The two kinds are numbered differently: goojav01.wav has a zero before the digit,
      // goobomb1.wav has none. With six voices and five numbers this makes 60 files.
      data.push_back(std::string("extra/javelin/") + v + "jav0" + std::to_string(n) + ".wav");
      data.push_back(std::string("extra/javelin/") + v + "bomb" + std::to_string(n) + ".wav");
    }
  for (const char* p : {"go", "mo", "st", "am", "ka", "al"})
    for (const char* s : {"_rea1", "_rea2", "_thrw", "_att1", "_weap"})
      data.push_back(std::string("sounds/") + p + s + ".wav");
  for (const std::string& d : data) {
    const double s = Seconds(Data(d));
    EXPECT_GT(s, 0.03) << d;
    EXPECT_LT(s, 2.5) << d;
  }
  for (const char* p :
       {"sounds/bomb.wav", "sounds/GrabAmmo.wav", "sounds/Grab$.wav", "sounds/juice3.wav", "sounds/beep.wav",
        "sounds/powerpil.wav", "sounds/cheer.wav", "sounds/crowdboa.wav", "sounds/crowdamb.wav"}) {
    // The same limits as above, but under the program root.
    const double s = Seconds(Program(p));
    EXPECT_GT(s, 0.03) << p;
    EXPECT_LT(s, 2.5) << p;
  }
  // The countdown beeps once a second: shorter than that.
  EXPECT_LT(Seconds(Program("sounds/beep.wav")), 1.0);
}

}  // namespace
