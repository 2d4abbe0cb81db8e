// The main menu's and the selection's files as the screens read them: frame
// counts and sizes, the palette entries each picture may use, and sounds
// that play.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/generator.h"
#include "display/bitmapfont.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "media/wavfile.h"
#include "platform/files.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// The tree is generated once for the whole suite and shared through the static dir, so the tests
// must only read the files. A test that changed one would change what the tests after it see.
class MenuDataTest : public testsupport::DisplayTest {
 protected:
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    const std::string names[] = {"menu-main", "menu-select"};
    datagen::Generate(datagen::Tree{dir->Path()}, names);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  // As the game names them, backslashes and letter case included.
  static std::string Program(const std::string& name) { return (dir->Path() / "program").string() + "/" + name; }
  // Frames are numbered from 1, so the loop ends at count itself. A failed ASSERT leaves only this
  // helper; the calling test goes on to its next set.
  static void ExpectFrames(const char* name, int count, int w, int h) {
    CSpriteSet set(Program(name).c_str(), kSpriteLoadAll);
    ASSERT_EQ(set.GetError(), 0) << name;
    ASSERT_EQ(set.GetFrameCount(), count) << name;
    for (int n = 1; n <= count; ++n) {
      const BitmapInfoHeader* info = set.GetFrameInfo(n);
      ASSERT_NE(info, nullptr) << name << " " << n;
      EXPECT_EQ(info->biWidth, w) << name << " " << n;
      // A negative biHeight marks a top-down bitmap, so either row order passes here.
      EXPECT_EQ(std::abs(info->biHeight), h) << name << " " << n;
    }
  }
  // Every pixel value of the surface.
  static std::set<int> Used(const CDDDib& dib) {
    std::set<int> used;
    for (const std::uint8_t p : testsupport::Pixels(dib)) used.insert(p);
    return used;
  }
  static testsupport::TempDir* dir;
};

testsupport::TempDir* MenuDataTest::dir = nullptr;

TEST_F(MenuDataTest, PickerAndIconsHaveTheFramesThePickerDraws) {
  CSpriteSet events(Program("Menu\\Events.mbm").c_str(), kSpriteLoadAll);
  ASSERT_EQ(events.GetFrameCount(), 5);
  // Only frames 1 to 3 have fixed sizes, at index n - 1; frames 4 and 5 need only be there as
  // surfaces.
  const int sizes[3][2] = {{630, 242}, {630, 242}, {539, 200}};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_NE(events.GetSurface(n), nullptr) << n;  // copied as surfaces
    EXPECT_EQ(events.GetSurface(n)->GetWidth(), sizes[n - 1][0]);
    EXPECT_EQ(events.GetSurface(n)->GetHeight(), sizes[n - 1][1]);
  }
  EXPECT_NE(events.GetSurface(4), nullptr);
  EXPECT_NE(events.GetSurface(5), nullptr);
  ExpectFrames("Menu\\icons.mbm", 160, 100, 100);
}

TEST_F(MenuDataTest, SelectionSpriteSets) {
  ExpectFrames("Menu\\faces8n.mbm", 6, 81, 59);
  ExpectFrames("Menu\\intro.mbm", 30, 120, 180);
  ExpectFrames("Menu\\flags8.mbm", 70, 64, 48);
  ExpectFrames("Menu\\flagwin8.mbm", 14, 91, 76);
  CSpriteSet intro(Program("Menu\\intro.mbm").c_str(), kSpriteLoadAll);
  CSpriteSet flags(Program("Menu\\flags8.mbm").c_str(), kSpriteLoadAll);
  for (int n = 1; n <= 30; ++n) EXPECT_NE(intro.GetSurface(n), nullptr) << n;  // stretched from surfaces
  for (int n = 1; n <= 70; ++n) EXPECT_NE(flags.GetSurface(n), nullptr) << n;
}

TEST_F(MenuDataTest, MenuPicturesKeepToTheirPartOfTheMenuPalette) {
  CDDDib tile(Program("Menu\\tile.bmp").c_str(), 0, 0);
  CDDDib logo(Program("Menu\\logomain.bmp").c_str(), 0, 0);
  ASSERT_EQ(logo.GetWidth(), 640);
  ASSERT_EQ(logo.GetHeight(), 257);
  ASSERT_GT(tile.GetWidth(), 0);
  // The menu palette takes 140..159 from the fonts and the fixed colours at
  // 8, 9, 246, 247; no picture but the fonts uses those entries.
  auto reserved = [](int p) { return (p >= 140 && p < 160) || p == 8 || p == 9 || p == 246 || p == 247; };
  for (const CDDDib* dib : {&tile, &logo})
    for (const int p : Used(*dib)) EXPECT_FALSE(reserved(p)) << p;
  EXPECT_TRUE(Used(logo).count(1));  // the logo is copied keyed
  for (const char* name : {"Menu\\font8.mbm", "Menu\\font8_2.mbm"}) {
    CBitmapFont font(Program(name).c_str(), 32, 224, kSpriteLoadAll);
    ASSERT_EQ(font.GetFrameCount(), 224) << name;
    EXPECT_LE(font.GetCharHeight('0'), 32) << name;  // a line of the box
    // The surface is filled with 1, which lies outside both fonts' bands, so what the letter M
    // adds can be told from the background.
    CDDDib glyph(40, 40, 4, 0, 0);
    glyph.Fill(0, 0, 40, 40, 1);
    font.DrawText(&glyph, 2, 2, "M");
    const std::set<int> used = Used(glyph);
    // Each font keeps to ten entries of its own: font8_2 has "_2" in its name and gets 150..159,
    // font8 gets 140..149. An index of 152 therefore passes for the first and fails for the
    // second.
    const int first = std::string(name).find("_2") != std::string::npos ? 150 : 140;
    for (const int p : used) EXPECT_TRUE(p == 1 || (p >= first && p < first + 10)) << name << " " << p;
    // If nothing were drawn, used would be {1} and the band check above would still pass; a second
    // value proves that the glyph left ink.
    EXPECT_GT(used.size(), 1u) << name;
  }
}

TEST_F(MenuDataTest, SoundsPlay) {
  for (const char* name :
       {"sounds\\menu\\MAIN1.wav", "sounds\\menu\\Dedir1.wav", "sounds\\menu\\Amen1.wav", "sounds\\menu\\Vido1.wav",
        "sounds\\menu\\Nitemare.wav", "sounds\\menu\\Ohwow.wav", "sounds\\menu\\Makeday.wav"}) {
    // The names hold backslashes, so the path goes through ResolvePath before the file is read.
    const auto bytes = plat::ReadWholeFile(plat::ResolvePath(Program(name)));
    ASSERT_TRUE(bytes.has_value()) << name;
    WaveInfo info;
    ASSERT_EQ(ParseWave(*bytes, &info), WaveError::None) << name;
    // A file with a valid header but next to no samples could still parse, so the size of the
    // sound data is checked too.
    EXPECT_GT(info.dataSize, 1000u) << name;
  }
}

}  // namespace
