// The Zuzezuda Duvedarove data as the event reads it: every picture set with
// the frames the event draws, the body sets' colour band, scenery kept off
// the fighters' part of the palette, the loading picture, the status panel,
// and every sound and voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/arena/kickboxing/kickboxingtables.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// All the tests read this one tree, generated when the first of them asks for it. A test that
// reads a new kind of file needs the matching data name in the list below, or the file will not
// have been made.
const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  // Initialising this static is what runs the generator, once per process; the value is never
  // looked at.
  static bool made = [] {
    const std::string names[] = {"event-kickboxing-pictures", "event-kickboxing-fighters", "event-kickboxing-sounds",
                                 "sounds-arena-fighters",     "sounds-beep-powerpill",     "event-status-panel-menu"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

// Takes the header by reference, so callers dereference what GetFrameInfo returned. Negative
// heights, used for rows stored from the top down, come back positive.
int Height(const BitmapInfoHeader& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

class KickboxingDataTest : public testsupport::DisplayTest {};

TEST_F(KickboxingDataTest, PictureSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames;
  };
  // Exact counts: a spare frame fails as much as a missing one.
  for (const Set s : {Set{"boxing\\misc.mbm", 21}, Set{"boxing\\tiles.mbm", 17}, Set{"boxing\\smoke.mbm", 5},
                      Set{"boxing\\boxing.mbm", 16}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    EXPECT_EQ(set.GetError(), 0) << s.name;
    EXPECT_EQ(set.GetFrameCount(), s.frames) << s.name;
  }
  CSpriteSet tiles(Data("boxing\\tiles.mbm").c_str(), kSpriteLoadAll);
  // The tiles must all share one size, 100 by 100.
  for (int n = 1; n <= 17; ++n) {
    EXPECT_EQ(tiles.GetFrameInfo(n)->biWidth, 100);
    EXPECT_EQ(Height(*tiles.GetFrameInfo(n)), 100);
  }
  CSpriteSet misc(Data("boxing\\misc.mbm").c_str(), kSpriteLoadAll);
  // Three separate frames show a pillar. They must agree in width, but may be taller than the 132
  // rows needed.
  for (const int pillar : {1, 20, 21}) {
    EXPECT_EQ(misc.GetFrameInfo(pillar)->biWidth, 75);
    EXPECT_GE(Height(*misc.GetFrameInfo(pillar)), 132) << "a raised pillar shows 132 rows";
  }
  for (int puff = 10; puff <= 13; ++puff) EXPECT_EQ(misc.GetFrameInfo(puff)->biWidth, 40);
  CSpriteSet title(Data("boxing\\boxing.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(title.GetFrameInfo(1)->biWidth, 300);
  EXPECT_EQ(Height(*title.GetFrameInfo(1)), 300);
}

TEST_F(KickboxingDataTest, BodySetsReachTheirLastFrameInTheCharactersBand) {
  for (int c = 0; c < kKickboxingCharacters; ++c) {
    const KickboxingCharacter& k = KickboxingCharacterOf(c);
    CSpriteSet body(Data(std::string("boxing\\") + k.bodySet).c_str(), kSpriteLoadAll);
    ASSERT_EQ(body.GetFrameCount(), KickboxingBodyFrameCount(c)) << k.bodySet;
    // The hot spot lies on the frame's vertical centre line, so the width is exactly twice hotX.
    // The pixel buffer below uses that width as its row length.
    EXPECT_EQ(body.GetFrameInfo(1)->biWidth, 2 * k.hotX);
    // Every pixel is transparent or in the band the game copies (2..33).
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(2 * k.hotX * (k.hotY + 10)));
    // The first, middle and last frames stand for the whole set. The buffer starts as zeros and 0
    // is not an accepted value, so a pixel the first copy leaves unwritten fails the test.
    for (const int n : {1, body.GetFrameCount() / 2, body.GetFrameCount()}) {
      body.CopyFrameTo(n, pixels, 2 * k.hotX, 1);
      int inked = 0;
      for (const std::uint8_t p : pixels) {
        // The value 1 marks a transparent pixel; the band is 32 entries long, from 2 up to but not
        // including 34.
        ASSERT_TRUE(p == 1 || (p >= 2 && p < 34)) << k.bodySet << " " << int(p);
        inked += p != 1;
      }
      // An empty frame would pass the colour check, so a least number of visible pixels is asked
      // for as well.
      EXPECT_GT(inked, 200) << k.bodySet << " " << n;
    }
    CSpriteSet weapon(Data(std::string("boxing\\") + k.weaponSet).c_str(), kSpriteLoadAll);
    EXPECT_EQ(weapon.GetFrameCount(), 40) << k.weaponSet;
  }
}

// The game copies the fighters' colours into 127..254 and draws scenery,
// weapons and the title with their own indices.
TEST_F(KickboxingDataTest, SceneryWeaponsAndTitleKeepOffTheFightersColours) {
  // Four fixed sets, to which the loop adds each character's weapon set.
  std::vector<std::string> sets = {"boxing\\misc.mbm", "boxing\\tiles.mbm", "boxing\\smoke.mbm", "boxing\\boxing.mbm"};
  for (int c = 0; c < kKickboxingCharacters; ++c)
    sets.push_back(std::string("boxing\\") + KickboxingCharacterOf(c).weaponSet);
  for (const std::string& name : sets) {
    CSpriteSet set(Data(name).c_str(), kSpriteLoadAll);
    // Here every frame is examined, not a sample, since a single stray pixel would change colour
    // with the fighters.
    for (int n = 1; n <= set.GetFrameCount(); ++n) {
      const BitmapInfoHeader& h = *set.GetFrameInfo(n);
      // The frames differ in size, so the buffer is made anew for each one from its own header.
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(h.biWidth) * static_cast<std::size_t>(Height(h)));
      // Filled with the transparent value first, so that pixels the copy does not write count as
      // empty.
      std::fill(pixels.begin(), pixels.end(), std::uint8_t{1});
      set.CopyFrameTo(n, pixels, h.biWidth, 1);
      int inked = 0;
      for (const std::uint8_t p : pixels) {
        // Accepts 0 to 126 and 255, which leaves out exactly the fighters' range of 127 to 254.
        ASSERT_TRUE(p < 127 || p == 255) << name << " " << n << " " << int(p);
        inked += p != 1;
      }
      EXPECT_GT(inked, 10) << name << " " << n;
    }
  }
  CDDPalette* palette = LoadPaletteFromBitmap(Data("boxing\\palette.bmp").c_str());
  ASSERT_NE(palette, nullptr);
  // The loader hands back a counted object that the caller must release; the check before it keeps
  // a null pointer from being used.
  palette->Release();
}

TEST_F(KickboxingDataTest, LoadingPictureAndStatusPanel) {
  // The path names video twice, once for the tree's root and once for the folder inside it.
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading8.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_LE(loading.GetFrameInfo(1)->biWidth, 512);
  // Unlike the event's own pictures, the panel lies under the program root.
  CDDDib panel(Program("menu\\statnew.bmp").c_str(), 0, 0);
  EXPECT_EQ(panel.GetWidth(), 640);
  EXPECT_EQ(panel.GetHeight(), 80);
}

// Turns the data size into seconds: 11025 bytes of 8-bit mono at 22050 Hz give 0.5. A file that
// does not parse gives -1, below the least length accepted by the test.
double Seconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(KickboxingSounds, EverySoundAndVoiceIsThereAndShort) {
  // Each file carries its own upper limit, because an announcement may last far longer than a
  // beep.
  struct File {
    std::string path;
    double most;
  };
  std::vector<File> files = {{Data("extra/events/annboxng.wav"), 3.0},
                             {Data("boxing/pillar.wav"), 1.0},
                             {Program("sounds/beep.wav"), 0.3},
                             {Program("sounds/powerpil.wav"), 0.6}};
  // Every character adds 13 files: three fighting sounds from the program root, and five plat and
  // five tko voices from the data root. The two groups use different prefixes, soundPrefix and
  // voicePrefix.
  for (int c = 0; c < kKickboxingCharacters; ++c) {
    const KickboxingCharacter& k = KickboxingCharacterOf(c);
    for (const char* s : {"_att1", "_rea1", "_rea2"})
      files.push_back({Program(std::string("sounds/") + k.soundPrefix + s + ".wav"), 0.6});
    for (int n = 1; n <= 5; ++n) {
      files.push_back({Data(std::string("extra/boxing/") + k.voicePrefix + "plat" + std::to_string(n) + ".wav"), 1.0});
      files.push_back({Data(std::string("extra/boxing/") + k.voicePrefix + "tko" + std::to_string(n) + ".wav"), 1.0});
    }
  }
  // The lower limit is the same for all, and it also catches the -1 of a file that could not be
  // parsed.
  for (const File& f : files) {
    const double s = Seconds(f.path);
    EXPECT_GT(s, 0.05) << f.path;
    EXPECT_LT(s, f.most) << f.path;
  }
}

}  // namespace
