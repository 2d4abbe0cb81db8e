// The Figure Skating data as the event reads it: the skater sets with every
// frame their .skd layouts and the tricks' fixed frames name, in their own
// colour band; the weapon sets, stars, icons, fence, rink, intro and
// loading pictures with the frames and sizes the event draws; and every
// sound, short.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/arena_layouts.h"
#include "data/generator.h"
#include "display/blockpicture.h"
#include "display/spriteset.h"
#include "events/arena/characterdata.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    const std::string names[] = {"event-javelin-pictures", "arena-status-panel",    "arena-weapons",
                                 "arena-character-sounds", "arena-sounds",          "arena-character-data",
                                 "event-skating-pictures", "event-skating-skaters", "event-skating-sounds",
                                 "event-sounds-announcer"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

int Rows(const BitmapInfoHeader* h) { return h->biHeight < 0 ? -h->biHeight : h->biHeight; }

// The palette indexes a frame uses.
std::vector<bool> IndexesUsed(CSpriteSet& set, int n) {
  const BitmapInfoHeader* h = set.GetFrameInfo(n);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(h->biWidth) * static_cast<std::size_t>(Rows(h)), 1);
  set.CopyFrameTo(n, pixels, h->biWidth, 1);
  std::vector<bool> used(256, false);
  for (const std::uint8_t p : pixels) used[p] = true;
  return used;
}

class SkatingDataTest : public testsupport::DisplayTest {};

TEST_F(SkatingDataTest, SkaterSetsHoldEveryFrameTheirLayoutsAndTricksName) {
  const char* files[6] = {"skate\\gcskt8.mbm", "skate\\Apeskt8.mbm", "skate\\stskt8.mbm",
                          "skate\\amskt8.mbm", "skate\\rooskt8.mbm", "skate\\aliensk8.mbm"};
  for (int c = 0; c < 6; ++c) {
    const datagen::arena::CharacterLayout& layout = datagen::arena::SkatingLayout(c);
    // The game reads the same layout back from the character's .skd file.
    const ArenaCharacterData read = ReadCharacterData(Data(SkatingDataFile(c)).c_str(), 50);
    EXPECT_EQ(read.firstFrames, layout.firstFrames) << c;
    EXPECT_EQ(read.frameCounts, layout.frameCounts) << c;
    EXPECT_EQ(read.actionAnim, layout.actionAnim) << c;
    EXPECT_EQ(read.hotX, layout.hotX);
    EXPECT_EQ(read.hotY, layout.hotY);
    EXPECT_GT(read.maxEnergy, 0);

    CSpriteSet set(Data(files[c]).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetError(), 0) << files[c];
    ASSERT_EQ(set.GetFrameCount(), layout.FrameCount()) << files[c];
    for (int a = 0; a < 11; ++a) {
      const int last =
          read.firstFrames[static_cast<std::size_t>(a)] + 8 * read.frameCounts[static_cast<std::size_t>(a)] - 1;
      EXPECT_LE(last, set.GetFrameCount()) << c << " animation " << a;
    }
    for (int n = 1; n <= set.GetFrameCount(); n += 7) {
      const BitmapInfoHeader* h = set.GetFrameInfo(n);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->biWidth, layout.frameWidth);
      EXPECT_EQ(Rows(h), layout.frameHeight);
      // Only the character's band: the game copies entries 2..33 for the seat.
      const std::vector<bool> used = IndexesUsed(set, n);
      for (int i = 34; i < 256; ++i)
        ASSERT_FALSE(used[static_cast<std::size_t>(i)]) << files[c] << " frame " << n << " index " << i;
    }
  }
  // RUVUVERU's spin and landings and VIDO's lead-ins are frame numbers of
  // their own.
  CSpriteSet roo(Data(files[4]).c_str(), kSpriteLoadAll);
  EXPECT_EQ(roo.GetFrameCount(), 600);
  EXPECT_EQ(datagen::arena::SkatingLayout(4).firstFrames[9], 565);
  EXPECT_EQ(datagen::arena::SkatingLayout(4).frameCounts[7], 8);
  const auto& vido = datagen::arena::SkatingLayout(5);
  for (int t = 8; t <= 10; ++t) {
    const int first = vido.firstFrames[static_cast<std::size_t>(t)];
    EXPECT_EQ(vido.frameCounts[static_cast<std::size_t>(t)], 9);
    int anim = 0, facing = 0, step = 0;
    for (int f = first - 16; f < first; ++f) EXPECT_FALSE(vido.Locate(f, &anim, &facing, &step)) << f;
  }
}

TEST_F(SkatingDataTest, SharedArenaSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames, width, height;
  };
  for (const Set s :
       {Set{"jc\\pizza2.mbm", 41, 40, 40}, Set{"jc\\banana2.mbm", 41, 40, 40}, Set{"jc\\dumbell2.mbm", 41, 40, 40},
        Set{"jc\\dagger2.mbm", 41, 40, 40}, Set{"jc\\boomran2.mbm", 41, 40, 40}, Set{"jc\\sship2.mbm", 41, 120, 100},
        Set{"jc\\star1.mbm", 3, 0, 0}, Set{"jc\\star2.mbm", 11, 0, 0}, Set{"jc\\icons.mbm", 3, 0, 0},
        Set{"skate\\skic.mbm", 8, 300, 300}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetError(), 0) << s.name;
    ASSERT_EQ(set.GetFrameCount(), s.frames) << s.name;
    for (int n = 1; n <= s.frames; ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
    if (s.width) {
      EXPECT_EQ(set.GetFrameInfo(1)->biWidth, s.width) << s.name;
      EXPECT_EQ(Rows(set.GetFrameInfo(1)), s.height) << s.name;
    }
    // The icon in the status bar fits its 20-pixel row.
    if (s.frames == 41) {
      EXPECT_LE(Rows(set.GetFrameInfo(41)), 24) << s.name;
    }
  }
  // The intro is drawn with the event palette as it stands: never the
  // seats' bands, which change with the seats.
  CSpriteSet intro(Data("skate\\skic.mbm").c_str(), kSpriteLoadAll);
  for (int n = 1; n <= intro.GetFrameCount(); ++n) {
    const std::vector<bool> used = IndexesUsed(intro, n);
    for (int i = 120; i < 248; ++i) ASSERT_FALSE(used[static_cast<std::size_t>(i)]) << n << " " << i;
  }
}

TEST_F(SkatingDataTest, TheRinkCoversEveryViewAndTheFenceFitsItsCopies) {
  CBlockPicture back(Data("skate\\back.bbm").c_str());
  ASSERT_FALSE(back.IsEmpty());
  // View origins run from the rink's left end (screen x 345) minus 320 to
  // its right end (1143) minus 320 plus 640, and from its top (292) minus
  // 240 to its bottom (639) minus 240 plus 400.
  EXPECT_GT(back.Width(), 1143 - 320 + 640);
  EXPECT_GT(back.Height(), 639 - 240 + 400);
  CSpriteSet fence(Data("skate\\fence.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(fence.GetFrameCount(), 2);
  EXPECT_EQ(fence.GetFrameInfo(1)->biWidth, 780);
  EXPECT_EQ(Rows(fence.GetFrameInfo(1)), 281);
  EXPECT_EQ(fence.GetFrameInfo(2)->biWidth, 28);
  EXPECT_EQ(Rows(fence.GetFrameInfo(2)), 100);
  // Frame 2 is copied opaque: no transparent pixel in it.
  EXPECT_FALSE(IndexesUsed(fence, 2)[1]);
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading6.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_EQ(loading.GetFrameInfo(1)->biWidth, 532);
}

double Seconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  WaveInfo info;
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(SkatingSounds, EverySoundIsThereAndShort) {
  std::vector<std::string> data = {"skate/iceskat1.wav", "extra/events/annfskat.wav"};
  for (const char* stem : {"goo", "lar", "buf", "ama", "jac", "fre"})
    for (int n = 1; n <= 5; ++n)
      data.push_back(std::string("extra/skate/") + stem + "spec" + std::to_string(n) + ".wav");
  for (const char* p : {"go", "mo", "st", "am", "ka", "al"})
    for (const char* s : {"_rea1", "_rea2", "_thrw", "_att1", "_weap"})
      data.push_back(std::string("sounds/") + p + s + ".wav");
  for (const std::string& d : data) {
    const double s = Seconds(Data(d));
    EXPECT_GT(s, 0.05) << d;
    EXPECT_LT(s, 2.5) << d;
  }
  for (const char* p :
       {"sounds/cheer.wav", "sounds/crowdboa.wav", "sounds/crowdamb.wav", "sounds/beep.wav", "sounds/powerpil.wav"}) {
    const double s = Seconds(Program(p));
    EXPECT_GT(s, 0.05) << p;
    EXPECT_LT(s, 2.5) << p;
  }
}

}  // namespace
