// The files of the results screen, the shop and the finals as the engine
// reads them: frame counts and sizes where the screens draw them, the
// palettes the screens rely on, and sounds that play and differ.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "data/generator.h"
#include "data/palette.h"
#include "display/bitmapfont.h"
#include "display/ddpalette.h"
#include "display/spriteset.h"
#include "media/wavfile.h"
#include "platform/files.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Generates four groups of files once for the whole suite and checks them through the engine's own
// loaders. SetUpTestSuite creates the directory that the static dir points to, and the tests reach
// it through Program, Data or the pointer itself, so none of them may run outside the suite's
// set-up and tear-down. ExpectFrames compares sizes, Inks collects the palette indexes a frame
// draws, and StandardPalette compares colours. Two tests belong together: the ceremony's scenery
// and fires must avoid a band of indexes, while the podium figures must stay inside their own
// small range.
class FrontendDataTest : public testsupport::DisplayTest {
 protected:
  static void SetUpTestSuite() {
    dir = new testsupport::TempDir;
    const std::string names[] = {"results", "shop", "finals", "menu-shared-pictures"};
    datagen::Generate(datagen::Tree{dir->Path()}, names);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  // As the game names them, backslashes and letter case included.
  static std::string Program(const std::string& name) { return (dir->Path() / "program").string() + "/" + name; }
  static std::string Data(const std::string& name) { return (dir->Path() / "data").string() + "/" + name; }

  // Checks frames first to last, both included and counted from 1. The ASSERT leaves only this
  // helper when a frame is missing; the calling test carries on with its next line.
  static void ExpectFrames(CSpriteSet& set, int first, int last, int w, int h, const std::string& what) {
    for (int n = first; n <= last; ++n) {
      const BitmapInfoHeader* info = set.GetFrameInfo(n);
      ASSERT_NE(info, nullptr) << what << " frame " << n;
      EXPECT_EQ(info->biWidth, w) << what << " frame " << n;
      EXPECT_EQ(std::abs(info->biHeight), h) << what << " frame " << n;
    }
  }
  // The indexes a frame's pixels use.
  static std::set<int> Inks(CSpriteSet& set, int n) {
    const BitmapInfoHeader* info = set.GetFrameInfo(n);
    std::set<int> inks;
    // A missing frame gives an empty set, and a loop over its inks then checks nothing.
    if (!info) return inks;
    CDDDib dst(info->biWidth, std::abs(info->biHeight), 4, 0, 0);
    // The canvas is filled with 1 before drawing, so 1 turns up wherever the frame is transparent
    // and cannot be told from a pixel really drawn in 1.
    dst.Fill(0, 0, dst.GetWidth(), dst.GetHeight(), 1);
    set.Draw(n, &dst, 0, 0);
    for (std::uint8_t p : testsupport::Pixels(dst)) inks.insert(p);
    return inks;
  }
  // Compares red, green and blue of all 256 entries and ignores any other field of an entry; one
  // differing colour is enough for false.
  static bool StandardPalette(CSpriteSet& set, int n) {
    const PaletteEntryTable e = testsupport::Entries(set.GetPalette(n));
    const datagen::Palette& s = datagen::StandardPalette();
    for (std::size_t i = 0; i < 256; ++i)
      if (e[i].red != s[i].r || e[i].green != s[i].g || e[i].blue != s[i].b) return false;
    return true;
  }

  static testsupport::TempDir* dir;
};
testsupport::TempDir* FrontendDataTest::dir = nullptr;

TEST_F(FrontendDataTest, MedalPicturesHavePortraitsAndBothBackgrounds) {
  CSpriteSet medals(Program("Menu\\med8new.mbm").c_str(), 0x20);
  ASSERT_EQ(medals.GetError(), 0);
  // The total also covers frames 7 to 18, whose sizes are not checked below.
  ASSERT_EQ(medals.GetFrameCount(), 26);
  ExpectFrames(medals, 1, 6, 160, 140, "large portraits");
  ExpectFrames(medals, 19, 24, 87, 68, "small portraits");
  ExpectFrames(medals, 25, 26, 640, 480, "backgrounds");
  // The screen shows the podium background's palette and draws the font
  // unmapped: both are in the standard palette.
  EXPECT_TRUE(StandardPalette(medals, 25));
  CBitmapFont font(Program("Menu\\font8s.mbm").c_str(), 32, 224, 0x20);
  EXPECT_TRUE(StandardPalette(font, 1));
}

TEST_F(FrontendDataTest, ShopPicturesHaveTheirCellsAnimationsAndIcons) {
  CSpriteSet shop(Program("Menu\\shop1.mbm").c_str(), 0x20);
  ASSERT_EQ(shop.GetFrameCount(), 7);
  ExpectFrames(shop, 1, 2, 208, 178, "cells");
  ExpectFrames(shop, 3, 3, 539, 109, "panel");
  ExpectFrames(shop, 4, 5, 85, 51, "exit");
  // The tile fills need the patterns as surfaces.
  EXPECT_NE(shop.GetSurface(6), nullptr);
  EXPECT_NE(shop.GetSurface(7), nullptr);

  CSpriteSet items(Program("Menu\\shop2.mbm").c_str(), 0x20);
  ASSERT_EQ(items.GetFrameCount(), 31);
  ExpectFrames(items, 1, 30, 168, 148, "pill and juice");
  ExpectFrames(items, 31, 31, 20, 20, "pill icon");

  for (const char* name : {"menu\\goochtr8.mbm", "menu\\montr8.mbm", "menu\\studtr8.mbm", "menu\\amatr8.mbm",
                           "menu\\kantr8.mbm", "menu\\fredtr8.mbm"}) {
    CSpriteSet trainer(Program(name).c_str(), 0x20);
    // Sixty animation frames and the icon behind them; the icon is found by its number, so an
    // extra frame in the animation would shift it.
    ASSERT_EQ(trainer.GetFrameCount(), 61) << name;
    ExpectFrames(trainer, 1, 60, 168, 148, name);
    ExpectFrames(trainer, 61, 61, 20, 20, name);
    // Frame 1's palette becomes the shop's: the fonts and cells draw in it unmapped.
    EXPECT_TRUE(StandardPalette(trainer, 1)) << name;
  }
}

TEST_F(FrontendDataTest, CeremonyPicturesLeaveThePodiumBandFree) {
  CDDPalette* palette = LoadPaletteFromBitmap(Data("ending\\palette.bmp").c_str());
  ASSERT_NE(palette, nullptr);
  // Only the palette's existence matters here, so the reference is given back at once.
  palette->Release();

  CSpriteSet scenery(Data("ending\\bk.mbm").c_str(), 0x20);
  ASSERT_EQ(scenery.GetFrameCount(), 3);
  ExpectFrames(scenery, 1, 3, 640, 480, "scenery");
  struct Fire {
    const char* name;
    int w, h;
  };
  for (const Fire& f : {Fire{"ending\\Bfire-l8.mbm", 112, 124}, Fire{"ending\\Bfire-r8.mbm", 108, 120},
                        Fire{"ending\\fire8.mbm", 276, 64}}) {
    CSpriteSet fire(Data(f.name).c_str(), 0x20);
    // One frame would be a still picture, so at least two are required.
    ASSERT_GT(fire.GetFrameCount(), 1) << f.name;
    ExpectFrames(fire, 1, fire.GetFrameCount(), f.w, f.h, f.name);
  }
  CSpriteSet left(Data("ending\\Bfire-l8.mbm").c_str(), 0x20);
  CSpriteSet right(Data("ending\\Bfire-r8.mbm").c_str(), 0x20);
  // Example: if the left fire had 12 frames and the right one 10, frame 11 would be asked of the
  // right set and not exist.
  EXPECT_GE(right.GetFrameCount(), left.GetFrameCount());  // both show the left fire's frame number

  CSpriteSet fireworks(Data("ending\\firework.mbm").c_str(), 0x20);
  ASSERT_EQ(fireworks.GetFrameCount(), 90);

  // Every seventh frame is sampled, and no ink may lie from 120 to 239; 119 and 240 are both
  // allowed.
  for (CSpriteSet* set : {&scenery, &left, &right, &fireworks})
    for (int n = 1; n <= set->GetFrameCount(); n += 7)
      for (int ink : Inks(*set, n)) EXPECT_TRUE(ink < 120 || ink >= 240) << "frame " << n << " ink " << ink;
}

TEST_F(FrontendDataTest, PodiumFiguresForEveryCharacterAndPlaceUseTheirOwnBand) {
  const char* codes[] = {"gc", "mo", "st", "am", "ka", "fr"};
  const char* places[] = {"win8", "sec8", "thr8"};
  for (int ch = 0; ch < 6; ++ch)
    for (int place = 0; place < 3; ++place) {
      // The name is put together from character and place, for example finals\gcwin8.mbm for
      // character 0 in first place.
      const std::string name = std::string("finals\\") + codes[ch] + places[place] + ".mbm";
      CSpriteSet set(Data(name).c_str(), 0x20);
      ASSERT_GT(set.GetFrameCount(), 3) << name;
      // A winning DEDIR loops from frame 71 on.
      if (ch == 0 && place == 0) {
        // More than 71 frames means the loop has at least frames 71 and 72 to alternate between.
        EXPECT_GT(set.GetFrameCount(), 71);
      }
      // The first and last frames stand for the set. Besides the canvas's 1, a figure may use 2 to
      // 41, which makes 40 colours.
      for (int n : {1, set.GetFrameCount()})
        for (int ink : Inks(set, n)) EXPECT_TRUE(ink == 1 || (ink >= 2 && ink < 42)) << name << " ink " << ink;
    }
  for (const char* name : {"Menu\\font8s.mbm", "Menu\\font8s_2.mbm"}) {
    CBitmapFont font(Data(name).c_str(), 32, 224, 0x20);
    EXPECT_EQ(font.GetFrameCount(), 224) << name;
  }
}

TEST_F(FrontendDataTest, EverySoundPlaysAndEveryLineSoundsDifferent) {
  // The list grows to 87 names: 3 here, 54 medal lines (3 medals, 6 characters, 3 variants), 10
  // further lines from the medal folder, 14 anthems and 6 from the ending.
  std::vector<std::string> files = {"program/sounds/menu/theme.wav", "data/ending/cccmain.wav",
                                    "data/ending/firew.wav"};
  for (const char* medal : {"gold", "slvr", "brnz"})
    for (const char* who : {"goo", "lar", "buf", "ama", "jac", "fre"})
      for (int v = 1; v <= 3; ++v)
        files.push_back(std::string("data/extra/medal/") + medal + who + std::to_string(v) + ".wav");
  for (const char* c : {"cscompu", "cscrazy", "cshippo", "csnicedo", "cstroubl", "csfigska", "cs3dmaze", "cskickbo",
                        "csjavel", "csrderb"})
    files.push_back(std::string("data/extra/medal/") + c + ".wav");
  for (const char* n : {"austral", "brazil", "canada", "china", "germany", "israel", "italy", "japan", "mars", "mexico",
                        "russia", "spain", "uk", "usa"})
    files.push_back(std::string("data/extra/anthems/") + n + ".wav");
  for (const char* who : {"goo", "lar", "buf", "ama", "jac", "fre"})
    files.push_back(std::string("data/ending/ccc") + who + ".wav");

  // Holds whole file contents, so two files that match byte for byte collapse into one entry and
  // the size falls below the number of names. Headers count too: the same sound stored at another
  // rate would still pass as different.
  std::set<std::vector<std::uint8_t>> distinct;
  for (const std::string& f : files) {
    const auto bytes = plat::ReadWholeFile((dir->Path() / f).string());
    // The read result is dereferenced below, so a file that could not be read has to end the test
    // here.
    ASSERT_TRUE(bytes) << f;
    WaveInfo info;
    EXPECT_EQ(ParseWave(*bytes, &info), WaveError::None) << f;
    EXPECT_GT(info.dataSize, 1000u) << f;
    distinct.insert(*bytes);
  }
  EXPECT_EQ(distinct.size(), files.size());
}

}  // namespace
