/*
 * Checks the display's global state: opening, mode changes, flipping, the palette and clipper
 * factories, shutdown and palette fades. The functions under test work on shared globals such as
 * gFrontDib, gBackDib and gPrimarySurface, so the tests inspect those after each call. For fades,
 * FadeTest puts a fake clock under the display and records the front palette at each presentation,
 * which turns timing and colour steps into a list that can be compared exactly.
 */
#include "display/display.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/timerset.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "support/display_fixture.h"

namespace {

using testsupport::DisplayTest;
using testsupport::Entries;

TEST_F(DisplayTest, EightBitModeHasTwoScreenSurfacesSharingABlackPalette) {
  ASSERT_TRUE(gFrontDib && gBackDib);
  EXPECT_EQ(gFrontDib->GetWidth(), 640);
  EXPECT_EQ(gFrontDib->GetHeight(), 480);
  EXPECT_EQ(gFrontDib->GetFormatCode(), 4);
  EXPECT_EQ(gBackDib->GetFormatCode(), 4);
  ASSERT_NE(gFrontDib->GetPalette(), nullptr);
  EXPECT_EQ(gFrontDib->GetPalette(), gBackDib->GetPalette());
  EXPECT_EQ(Entries(gFrontDib->GetPalette()), PaletteEntryTable{});
  EXPECT_EQ(InitDirectDraw(0, 0), 0);  // already open: left alone
  EXPECT_TRUE(gFrontDib->GetSurface());
}

TEST_F(DisplayTest, SixteenBitSingleBufferAndUnlistedModes) {
  ASSERT_EQ(SetDisplayMode(640, 480, 16, 1, 0), 1);
  ASSERT_TRUE(gFrontDib);
  EXPECT_EQ(gBackDib, nullptr);
  EXPECT_EQ(gFrontDib->GetFormatCode(), 9);
  EXPECT_EQ(gFrontDib->GetPalette(), nullptr);
  CDDDib* front = gFrontDib;
  // A mode that is not listed is refused with 0 before the current one is torn down, so the front
  // surface pointer from above is still the same and still usable.
  EXPECT_EQ(SetDisplayMode(800, 600, 8, 2, 0), 0);
  EXPECT_EQ(gFrontDib, front);
  FlipScreen();  // nothing to flip to: no harm
}

TEST_F(DisplayTest, FlipShowsTheBackBufferAndALostChainDropsOneFrame) {
  gBackDib->Fill(0, 0, 640, 480, 5);
  gFrontDib->Fill(0, 0, 640, 480, 6);
  FlipScreen();
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 10, 10), 5);
  EXPECT_EQ(testsupport::PixelAt(*gBackDib, 10, 10), 6);
  // The first flip after a loss only restores the chain; the picture waiting in the back buffer is
  // not promised to appear. The back buffer is therefore drawn again before the flip whose result
  // is checked.
  plat::SimulateLoss(*gPrimarySurface);
  FlipScreen();
  EXPECT_EQ(gPrimarySurface->IsLost(), plat::DrawResult::Ok);
  gBackDib->Fill(0, 0, 640, 480, 7);
  FlipScreen();
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 0, 0), 7);
}

TEST_F(DisplayTest, PaletteAndClipperFactories) {
  const PaletteEntryTable ramp = testsupport::RampEntries();
  CDDPalette* p = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Entries(p), ramp);
  EXPECT_EQ(CreatePalette(0, ramp.data()), nullptr);  // no size in the caps
  CDDClipper* c = CreateRectClipper(ClipRect{10, 20, 30, 40});
  ASSERT_NE(c, nullptr);
  ClipRect r;
  EXPECT_EQ(c->GetRect(&r), 0);
  EXPECT_EQ(r.x + r.width, 40);
  CDDClipper* w = CreateWindowClipper(1);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(GetDDErrorText(123), "Not available (RELEASE)");
  p->Release();
  c->Release();
  w->Release();
}

TEST_F(DisplayTest, ShutdownEmptiesWhatIsLeftAndItsOwnersMayStillDeleteIt) {
  auto* dib = new CDDDib(16, 16, 4, 0, 0);
  const PaletteEntryTable ramp = testsupport::RampEntries();
  CDDPalette* p = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ramp.data());
  dib->SetPalette(p);
  // Shutdown empties the wrappers but does not delete them: the surface and the palette lose their
  // platform objects, while dib and p stay valid pointers. Their owners still have to delete or
  // release them, and that must work after the display is gone.
  ShutdownDirectDraw();
  EXPECT_EQ(gFrontDib, nullptr);
  EXPECT_EQ(gDisplayModes.m_count, 0);
  EXPECT_EQ(dib->GetSurface(), nullptr);
  EXPECT_EQ(gSurfaceList.m_count, 0);
  EXPECT_EQ(p->m_palette, nullptr);
  delete dib;
  p->Release();
  ShutdownDirectDraw();  // twice is harmless
}

// The fade's loads on a fake clock: steps + 1 of them, at least 10 ms apart,
// the colours scaled by k / steps and truncated. Every load shows at once, so
// each presentation is one load.
class FadeTest : public DisplayTest {
 protected:
  struct Load {
    std::uint32_t at;
    plat::PaletteEntry entry;  // entry 200 at that moment
  };

  // The base SetUp comes first because the observer reads gFrontDib, and the fake clock is running
  // before the timer set is made.
  void SetUp() override {
    DisplayTest::SetUp();
    plat::SetFakeClock(true);
    plat::SetFakeTime(1000);
    gTimers = new CTimerSet();
    plat::SetPresentObserver([this] {
      m_loads.push_back(Load{plat::GetTickMs(), Entries(gFrontDib->GetPalette())[200]});
    });
  }
  // The observer goes first: it uses this fixture and gFrontDib, so it must not fire while the
  // display is being taken down.
  void TearDown() override {
    plat::SetPresentObserver(nullptr);
    delete gTimers;
    gTimers = nullptr;
    plat::SetFakeClock(false);
    DisplayTest::TearDown();
  }
  // Only entry 200 has a colour, the one each Load records. Blue is 7 so that truncation shows:
  // over 3 steps 7 / 3 gives 2 and 14 / 3 gives 4, where rounding would give 5. The caller owns
  // the returned reference.
  CDDPalette* Target() {
    PaletteEntryTable target{};
    target[200] = plat::PaletteEntry{200, 100, 7, 0};
    return CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, target.data());
  }

  std::vector<Load> m_loads;
};

TEST_F(FadeTest, FadeInLoadsBlackFirstAndTheTargetLastTenMillisecondsApart) {
  CDDPalette* p = Target();
  ASSERT_NE(p, nullptr);
  m_loads.clear();
  FadePalette(p, 3, 1);
  ASSERT_EQ(m_loads.size(), 4u);
  const plat::PaletteEntry expect[4] = {{0, 0, 0, 0}, {66, 33, 2, 0}, {133, 66, 4, 0}, {200, 100, 7, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m_loads[i].entry.red, expect[i].red) << i;
    EXPECT_EQ(m_loads[i].entry.green, expect[i].green) << i;
    EXPECT_EQ(m_loads[i].entry.blue, expect[i].blue) << i;
    if (i > 0) {
      EXPECT_GE(m_loads[i].at - m_loads[i - 1].at, 10u);
    }
  }
  p->Release();
}

TEST_F(FadeTest, FadeOutOf64StepsMakes65LoadsThenFillsWithIndexZero) {
  CDDPalette* p = Target();
  gBackDib->Fill(0, 0, 640, 480, 3);
  // The flip puts index 3 on the front, so the final 0 proves the fill. It also counts as a
  // presentation, hence the clearing of m_loads after it.
  FlipScreen();
  m_loads.clear();
  FadePalette(p, 64, 0);
  // 65 loads, then the fill of the front shows once more.
  ASSERT_EQ(m_loads.size(), 66u);
  EXPECT_EQ(m_loads.front().entry.red, 200);
  EXPECT_EQ(m_loads[64].entry, plat::PaletteEntry{});
  EXPECT_GE(m_loads[64].at - m_loads[0].at, 640u);
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 100, 100), 0);
  p->Release();
}

TEST_F(FadeTest, ZeroStepsSetTheEndColoursAtOnce) {
  CDDPalette* p = Target();
  m_loads.clear();
  FadePalette(p, 0, 1);
  ASSERT_EQ(m_loads.size(), 1u);
  EXPECT_EQ(m_loads[0].entry.red, 200);
  FadePalette(p, 0, 0);
  EXPECT_EQ(Entries(gFrontDib->GetPalette())[200], plat::PaletteEntry{});
  p->Release();
}

TEST_F(FadeTest, WithoutATimerSetTheClockPacesTheFade) {
  delete gTimers;
  // TearDown deletes gTimers again, which does nothing on null but would free the same object
  // twice otherwise. Eight steps make nine loads with eight gaps of 10 ms, at least 80 ms.
  gTimers = nullptr;
  CDDPalette* p = Target();
  const std::uint32_t start = plat::GetTickMs();
  FadePalette(p, 8, 1);
  EXPECT_GE(plat::GetTickMs() - start, 80u);
  p->Release();
}

}  // namespace
