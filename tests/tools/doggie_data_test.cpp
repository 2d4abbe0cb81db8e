// The Zodi Vivida Ruru data as the event reads it: every picture set with
// the frames and sizes the event draws, the jumper sets' palettes, the
// loading picture and the sign's font, and every sound, short enough for
// the turns that wait on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/generator.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "events/athletics/doggie/doggietables.h"
#include "media/wavfile.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

const testsupport::TempDir& Tree() {
  static testsupport::TempDir dir;
  static bool made = [] {
    const std::string names[] = {"event-doggie-pictures", "event-doggie-jumpers", "event-doggie-sounds"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
    return true;
  }();
  (void)made;
  return dir;
}

std::string Data(const std::string& name) { return (Tree().Path() / "data").string() + "/" + name; }
std::string Program(const std::string& name) { return (Tree().Path() / "program").string() + "/" + name; }

int Width(CSpriteSet& set, int n) { return std::abs(set.GetFrameInfo(n)->biWidth); }
int Height(CSpriteSet& set, int n) { return std::abs(set.GetFrameInfo(n)->biHeight); }

class DoggieDataTest : public testsupport::DisplayTest {};

TEST_F(DoggieDataTest, SpriteSetsHoldTheFramesTheEventDraws) {
  struct Set {
    const char* name;
    int frames;
  };
  for (const Set s :
       {Set{"dog\\back.mbm", 12}, Set{"dog\\evltree.mbm", 3}, Set{"dog\\dog.mbm", 105}, Set{"dog\\stars.mbm", 9},
        Set{"dog\\pit2.mbm", 4}, Set{"dog\\judge.mbm", 79}, Set{"dog\\icon1.mbm", 16}, Set{"dog\\icon2.mbm", 1}}) {
    CSpriteSet set(Data(s.name).c_str(), kSpriteLoadAll);
    EXPECT_EQ(set.GetError(), 0) << s.name;
    EXPECT_EQ(set.GetFrameCount(), s.frames) << s.name;
    for (int n = 1; n <= set.GetFrameCount(); ++n) ASSERT_NE(set.GetFrameInfo(n), nullptr) << s.name << " " << n;
  }
  CSpriteSet back(Data("dog\\back.mbm").c_str(), kSpriteLoadAll);
  // The sky and ground strips repeat without a gap; the layers are as wide
  // as the steps they are laid out at.
  EXPECT_EQ(640 % Width(back, 1), 0);
  EXPECT_EQ(640 % Width(back, 2), 0);
  EXPECT_EQ(Width(back, 4), 160);
  EXPECT_EQ(Width(back, 5), 160);
  EXPECT_EQ(Width(back, 6), 206);
  // The pits span the course from their picture to their far side; the
  // sides are opaque pictures copied band by band.
  CSpriteSet pits(Data("dog\\pit2.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(Width(pits, 1), 2220 - 2000);
  EXPECT_EQ(Width(pits, 2), 2850 - 2550);
  EXPECT_EQ(Width(pits, 3), 3744 - 3200);
  EXPECT_NE(pits.GetSurface(4), nullptr);
  EXPECT_GE(Height(pits, 4), 8);
  // The leaping dogs reach down to the bottom of the view from where they stand.
  CSpriteSet dogs(Data("dog\\dog.mbm").c_str(), kSpriteLoadAll);
  const int tops[5] = {197, 243, 187, 193, 238};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(tops[k] + Height(dogs, 1 + 20 * k), 400, 8) << k;
  CSpriteSet title(Data("dog\\icon1.mbm").c_str(), kSpriteLoadAll);
  EXPECT_EQ(Width(title, 1), 300);
  EXPECT_EQ(Height(title, 1), 300);
}

TEST_F(DoggieDataTest, JumperSetsReachTheirLastFramesAndBringTheirOwnSky) {
  const char* files[kDoggieRows] = {"dog\\monkey.mbm", "dog\\kan.mbm",  "dog\\alien.mbm",
                                    "dog\\dedir.mbm",  "dog\\stud.mbm", "dog\\amaz.mbm"};
  CDDPalette* event = LoadPaletteFromBitmap(Data("dog\\palette.bmp").c_str());
  ASSERT_NE(event, nullptr);
  const PaletteEntryTable own = testsupport::Entries(event);
  event->Release();
  std::vector<PaletteEntryTable> skies;
  for (int row = 0; row < kDoggieRows; ++row) {
    CSpriteSet set(Data(files[row]).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetFrameCount(), JumperFrameCount(row)) << files[row];
    // Standing where the game puts the row: its x offset inside the frame.
    EXPECT_GT(Width(set, 1), kJumperXOffset[static_cast<std::size_t>(row)]) << row;
    EXPECT_LT(Height(set, 1), 400) << row;
    ASSERT_NE(set.GetPalette(1), nullptr);
    const PaletteEntryTable entries = testsupport::Entries(set.GetPalette(1));
    // The standard colours stay; the sky (234 on) is the row's own.
    for (std::size_t i = 0; i < 234; ++i) {
      EXPECT_EQ(entries[i].red, own[i].red) << row << " " << i;
      EXPECT_EQ(entries[i].blue, own[i].blue) << row << " " << i;
    }
    for (const PaletteEntryTable& other : skies)
      EXPECT_FALSE(entries[240].red == other[240].red && entries[240].green == other[240].green &&
                   entries[240].blue == other[240].blue)
          << row;
    skies.push_back(entries);
  }
}

TEST_F(DoggieDataTest, LoadingPictureAndTheSignsFont) {
  CSpriteSet loading((Tree().Path() / "video").string().append("/video\\loading4.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(loading.GetFrameCount(), 1);
  EXPECT_EQ(Width(loading, 1), 532);
  EXPECT_EQ(Height(loading, 1), 404);
  CBitmapFont font(Data("Menu\\font8.mbm").c_str(), 32, 224, kSpriteLoadAll);
  EXPECT_EQ(font.GetFrameCount(), 224);
  // Scaled to three tenths it still fits the judge's 28 pixel board.
  font.SetScale(0.3, 0.3);
  const int h = font.GetCharHeight('1');
  EXPECT_GT(h, 8);
  EXPECT_LT(h, 24);
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double Seconds(const std::string& path) {
  WaveInfo info;
  const std::vector<std::uint8_t> file = Bytes(path);
  if (ParseWave(file, &info) != WaveError::None) return -1;
  return double(info.dataSize) / (info.channels * info.bitsPerSample / 8) / info.samplesPerSec;
}

TEST(DoggieSounds, EverySoundIsThereAndShort) {
  std::vector<std::string> data = {"dog/d_1dog.wav", "dog/d_2dogs.wav", "dog/d_5dogs.wav",
                                   "dog/d_cat.wav",  "dog/d_punc.wav",  "extra/events/annfdogs.wav"};
  for (const char* c :
       {"larjump1", "larjump3", "larjump5", "jacjump1", "jacjump2", "jacjump3", "frejump1", "frejump4", "frejump6",
        "goojump1", "goojump2", "goojump4", "bufjump1", "bufjump3", "dogjump5", "amajump1", "amajump4", "amajump6"})
    data.push_back(std::string("extra/dog/") + c + ".wav");
  for (const std::string& d : data) {
    const double s = Seconds(Data(d));
    EXPECT_GT(s, 0.1) << d;
    EXPECT_LT(s, 2.0) << d;
  }
  // The crowd plays on in a loop.
  EXPECT_GT(Seconds(Data("dog/d_night.wav")), 1.0);
  std::vector<std::string> program = {"sounds/bball.wav", "sounds/rocket.wav", "sounds/n_exp.wav"};
  for (const char* p : {"mo", "ka", "al", "go", "st", "am"})
    for (const char* s : {"_fall", "_att1", "_land"}) program.push_back(std::string("sounds/") + p + s + ".wav");
  for (const std::string& p : program) {
    const double s = Seconds(Program(p));
    EXPECT_GT(s, 0.05) << p;
    EXPECT_LT(s, 1.0) << p;
  }
}

}  // namespace
