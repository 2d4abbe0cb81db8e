// The options overlay and the loading screen as they are drawn, against
// stored reference pictures (see tests/support/golden.h to renew them).
#include <gtest/gtest.h>

#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/spriteset.h"
#include "input/controls.h"
#include "screen/pausemenu.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "screen/sharedart.h"
#include "support/display_fixture.h"
#include "support/game_fixture.h"
#include "support/golden.h"

namespace {

constexpr const char* kGoldenDir = "tests/engine/screen/golden";

// Adds no drawing or input handling of its own, so the pictures show what CScreen itself produces.
class TestScreen : public CScreen {
 public:
  TestScreen() : CScreen(1) {}
  ~TestScreen() override { Destroy(); }
};

class GoldenTest : public testsupport::GameTest {
 protected:
  static testsupport::GoldenPicture Picture(const CDDDib& dib) {
    testsupport::GoldenPicture p;
    p.width = dib.GetWidth();
    p.height = dib.GetHeight();
    p.pixels = testsupport::Pixels(dib);
    // A dib without its own palette takes the front buffer's, so the pixel indices still have
    // colours to be compared by.
    p.palette = testsupport::Entries(dib.GetPalette() ? dib.GetPalette() : gFrontDib->GetPalette());
    return p;
  }
};

TEST_F(GoldenTest, TheOverlayOverAHeldEvent) {
  CDDPalette* palette = gDialogSprites->GetPalette(1);
  FadePalette(palette, 0, 1);
  TestScreen screen;
  screen.CreateMenuDialog(palette);
  screen.AddMessageLine("COMPUTER: Speed changed");
  // Clears what earlier drawing left, since the whole back buffer is compared.
  gBackDib->Fill(0, 0, 640, 480, 0);
  gMouseX = 200;
  gMouseY = 95;  // over "Video"
  // Escape has to be down before Tick, which then answers 2; the overlay is drawn after that.
  RecordKeyDown(27, false);
  ASSERT_EQ(screen.Tick(), 2);
  RecordKeyUp(27);
  screen.DrawOverlay();
  ExpectMatchesGolden(kGoldenDir, "overlay_main", Picture(*gBackDib));
  // The screen lives on the stack, so the global must not point to it once the test returns.
  gCurrentScreen = nullptr;
}

TEST_F(GoldenTest, TheLoadingScreenHalfWay) {
  TestScreen screen;
  screen.ShowLoadingScreen(50, nullptr);
  // Taken from the front buffer, before EndLoadingScreen is called.
  ExpectMatchesGolden(kGoldenDir, "loading_half", Picture(*gFrontDib));
  screen.EndLoadingScreen();
  gCurrentScreen = nullptr;
}

}  // namespace
