// The shared menu pictures as the engine reads them.
#include <gtest/gtest.h>

#include "data/generator.h"
#include "display/bitmapfont.h"
#include "display/spriteset.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

// Each test gets a tree of its own, since dir is a plain member and SetUp generates into it.
class MenuPicturesTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    // The override replaces the base class's SetUp, so the display setup runs only because it is
    // called here.
    DisplayTest::SetUp();
    const std::string names[] = {"menu-shared-pictures"};
    datagen::Generate(datagen::Tree{dir.Path()}, names);
  }
  // As the game names them, backslashes and letter case included.
  std::string Program(const std::string& name) const { return (dir.Path() / "program").string() + "/" + name; }
  testsupport::TempDir dir;
};

TEST_F(MenuPicturesTest, DialogPiecesHaveTheSizesTheScreensDrawThemAt) {
  CSpriteSet dialog(Program("Menu\\dialog.mbm").c_str(), 0x20);
  ASSERT_EQ(dialog.GetError(), 0);
  ASSERT_EQ(dialog.GetFrameCount(), 5);
  const int sizes[][2] = {{390, 285}, {152, 12}, {130, 120}, {16, 16}, {512, 45}};
  for (int n = 1; n <= 5; ++n) {
    ASSERT_NE(dialog.GetSurface(n), nullptr) << n;
    EXPECT_EQ(dialog.GetSurface(n)->GetWidth(), sizes[n - 1][0]) << n;
    EXPECT_EQ(dialog.GetSurface(n)->GetHeight(), sizes[n - 1][1]) << n;
  }
  EXPECT_EQ(dialog.GetPalette(1), dialog.GetPalette(5));
  // The same file asked for in other letter case, and with load flag 2 in place of 0x20, has to
  // give the same five frames.
  CSpriteSet lower(Program("menu\\DIALOG.MBM").c_str(), 2);
  EXPECT_EQ(lower.GetFrameCount(), 5);
}

TEST_F(MenuPicturesTest, FontsHaveAGlyphForEveryCharacterFrom32) {
  for (const char* name : {"menu\\char.mbm", "menu\\font8s.mbm", "Menu\\font8s_2.mbm"}) {
    // With 32 as the first character and 224 glyphs, the font covers the codes 32 to 255.
    CBitmapFont font(Program(name).c_str(), 32, 224, 0x20);
    ASSERT_EQ(font.GetFrameCount(), 224) << name;
    EXPECT_GT(font.GetTextWidth("Return To Game"), 50) << name;
    EXPECT_GT(font.GetCharHeight(' '), 8) << name;
    CDDDib dst(200, 40, 4, 0, 0);
    dst.Fill(0, 0, 200, 40, 0);
    // 0xE9 is 233, a negative value where char is signed, so the text reaches into the upper half
    // of the font; ink counts both letters together.
    font.DrawText(&dst, 2, 2, "A\xe9");
    int ink = 0;
    for (const std::uint8_t p : testsupport::Pixels(dst)) ink += p != 0;
    EXPECT_GT(ink, 20) << name;
  }
}

TEST_F(MenuPicturesTest, CursorsAreFiveShapesOf32By32) {
  CSpriteSet cursors(Program("Menu\\cursor.mbm").c_str(), 0x20);
  ASSERT_EQ(cursors.GetFrameCount(), 5);
  for (int n = 1; n <= 5; ++n) {
    const BitmapInfoHeader* h = cursors.GetFrameInfo(n);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->biWidth, 32);
    // No absolute value is taken here, so a top-down cursor frame with height -32 would fail.
    EXPECT_EQ(h->biHeight, 32);
  }
}

}  // namespace
