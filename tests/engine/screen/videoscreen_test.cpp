/*
 * Plays a short generated clip through CVideoScreen and checks the pixels, palette and player
 * state it leaves in the front surface. The fixture writes a clip and a background picture to a
 * temporary directory, sets the fake clock and manual audio, and clears the global video settings.
 * A test sets those globals before it constructs a screen, since format and zoom are checked
 * straight after construction. From then on Tick drives the video and returns 0 while it runs and
 * 1 at its end. Expected colours come from the engine's own lookup tables, indexed by To15.
 */
#include "screen/videoscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/avi.h"
#include "data/generator.h"
#include "data/pictures.h"
#include "data/synth.h"
#include "display/display.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "screen/gamestate.h"
#include "screen/settings.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kW = 32, kH = 24;
constexpr datagen::Rgb kFrameColour{200, 120, 40};
constexpr datagen::Rgb kBackColour{40, 200, 120};
constexpr unsigned kEscape = 27;

// Packs a colour as five bits each of red, green and blue, the index of the pair and 565 tables.
// The frame colour 200, 120, 40 becomes 25, 15, 5, which is 0x65E5.
std::uint16_t To15(datagen::Rgb c) {
  return static_cast<std::uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
}

class VideoScreenTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    plat::SetFakeClock(true);
    plat::SetAudioOutput(plat::AudioOutput::Manual, 22050);
    // These settings are globals that outlive a test, so they are cleared here and again in
    // TearDown. A test that sets one need not restore it.
    gHighColorVideo = gFullScreenVideo = gInterlacedVideo = 0;
    gCurrentScreen = nullptr;
    // The fixture owns the controls and deletes them in TearDown.
    gMenuControls = new CControls;
    BindMenuControls();
    FlushInput(0);
    // One second at 8 pictures a second, with sound.
    std::vector<datagen::CanvasRgb> frames(8, datagen::CanvasRgb(kW, kH, kFrameColour));
    datagen::WriteAvi(m_dir.Path() / "video" / "clip.avi", frames, 8, datagen::AviCodec::Zmbv555,
                      datagen::synth::Tone(330, 1000));
    std::vector<std::uint8_t> rgb;
    // One flat colour makes the picture the same whichever row is stored first, so tests can look
    // at any point outside the video.
    for (int i = 0; i < 640 * 480; ++i) rgb.insert(rgb.end(), {kBackColour.r, kBackColour.g, kBackColour.b});
    datagen::WriteFile(m_dir.Path() / "menu" / "bkgrd.bmp", datagen::EncodeBmp24(640, 480, rgb));
  }
  void TearDown() override {
    delete gMenuControls;
    gMenuControls = nullptr;
    gCurrentScreen = nullptr;
    gHighColorVideo = gFullScreenVideo = gInterlacedVideo = 0;
    FlushInput(0);
    plat::SetAudioOutput(plat::AudioOutput::Auto);
    plat::SetFakeClock(false);
    DisplayTest::TearDown();
  }
  // SetUp writes the clip as video/clip.avi. This name has backslashes and capitals, so the tests
  // also depend on such a path being resolved.
  std::string Clip() const { return m_dir.Path().string() + "\\VIDEO\\clip.avi"; }
  std::string Background() const { return m_dir.Path().string() + "\\menu\\bkgrd.bmp"; }

  // Ticks as the frame tick does, with the messages between; the ticks taken.
  static int RunToEnd(CVideoScreen& screen, int max = 100) {
    // The count includes the tick that ends the video. A video that never ends gives -1, which
    // fails the callers' lower bounds instead of hanging the test.
    for (int ticks = 1; ticks <= max; ++ticks) {
      if (screen.Tick()) return ticks;
      plat::Message m;
      while (plat::PeekMessage(m)) plat::DispatchMessage(m);
    }
    return -1;
  }
  static std::uint16_t Pixel16(int x, int y) {
    const std::vector<std::uint8_t> p = plat::ReadPixels(*gFrontDib->GetSurface());
    // Two bytes a pixel, low byte first, in rows of 640 pixels with no padding. Pixel (63, 47)
    // starts at byte (47 * 640 + 63) * 2 = 60286.
    const std::size_t at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 2;
    return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
  }

  testsupport::TempDir m_dir;
};

TEST_F(VideoScreenTest, PlaysAtItsOwnSizeToItsEndOnTheGameClock) {
  const std::uint32_t start = plat::GetTickMs();
  // Made on the heap so that the test can destroy it midway and look at what the destructor leaves
  // behind.
  auto* screen = new CVideoScreen(Clip().c_str(), 100, 50, kW, kH, 1, nullptr, 1);
  EXPECT_EQ(gFrontDib->GetFormatCode(), 4);
  EXPECT_EQ(screen->m_drawPlayer.m_zoom, 1);
  EXPECT_EQ(screen->Tick(), 0);
  // The picture in pixel pairs of the video palette, at its place; black around it.
  const std::uint16_t pair = GetPairTable()[To15(kFrameColour)];
  // The two bytes of the pair alternate like a chessboard: the low byte where x + y is even, the
  // high byte where it is odd. The clip starts at (100, 50), an even sum.
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 100, 50), pair & 0xFF);
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 101, 50), pair >> 8);
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 100, 51), pair >> 8);
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 99, 50), 0);
  // The clip covers columns 100 to 131, so 132 is the first one to its right.
  EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 100 + kW, 50), 0);
  plat::PaletteEntry video[256];
  GetVideoPalette(video);
  EXPECT_EQ(testsupport::Entries(gFrontDib->GetPalette())[pair & 0xFF], video[pair & 0xFF]);

  const int ticks = RunToEnd(*screen);
  // Eight pictures at 125 ms each last one second. The range leaves room for a tick more or less,
  // and the clock check below allows at most 1299 ms in all.
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 11);
  EXPECT_LT(plat::GetTickMs() - start, 1300u);
  delete screen;
  EXPECT_EQ(gCurrentScreen, nullptr);
  const std::vector<std::uint8_t> after = testsupport::Pixels(*gFrontDib);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::uint8_t p) { return p == 0; }));
}

TEST_F(VideoScreenTest, AMissingOrBrokenVideoEndsAtOnceOnABlackScreen) {
  // The length is given because the text contains zero bytes, at which a plain C string would
  // stop. The file ends right after the hdrl tag, with no stream in it.
  datagen::WriteFile(m_dir.Path() / "broken.avi", std::string_view("RIFF\x10\0\0\0AVI LIST\x04\0\0\0hdrl", 24));
  for (const std::string& path : {m_dir.File("missing.avi"), m_dir.File("broken.avi")}) {
    CVideoScreen screen(path.c_str(), 160, 120, 320, 240, 1, Background().c_str(), 1);
    EXPECT_EQ(screen.Tick(), 1) << path;
    EXPECT_EQ(gFrontDib->GetPalette() ? testsupport::Entries(gFrontDib->GetPalette())[0] : plat::PaletteEntry{},
              (plat::PaletteEntry{0, 0, 0, 0}));
  }
}

// Doubling needs both the full-screen setting and the caller's permission. Interlacing is expected
// only when doubled with high colour off: the fifth case asks for it in high colour and gets 0. A
// wantInterlaced of -1 marks cases at zoom 1, where the value is not compared.
TEST_F(VideoScreenTest, TheSettingsChooseModeZoomAndInterlacing) {
  struct Case {
    int fullScreen, allowed, highColour, interlaced;
    int format, zoom, wantInterlaced;
  };
  for (const Case& c : {Case{0, 1, 0, 1, 4, 1, -1}, Case{1, 0, 0, 1, 4, 1, -1}, Case{1, 1, 0, 1, 4, 2, 1},
                        Case{1, 1, 0, 0, 4, 2, 0}, Case{1, 1, 1, 1, 9, 2, 0}, Case{0, 1, 1, 0, 9, 1, -1}}) {
    gFullScreenVideo = c.fullScreen;
    gHighColorVideo = c.highColour;
    gInterlacedVideo = c.interlaced;
    CVideoScreen screen(Clip().c_str(), 20, 30, kW, kH, c.allowed, nullptr, 1);
    EXPECT_EQ(gFrontDib->GetFormatCode(), c.format);
    EXPECT_EQ(screen.m_drawPlayer.m_zoom, c.zoom);
    if (c.zoom == 1) {
      EXPECT_EQ(screen.m_drawPlayer.m_x, 20);
      EXPECT_EQ(screen.m_drawPlayer.m_y, 30);
    } else {
      // A doubled video ignores the position passed in, here 20, 30, and starts at the left edge.
      EXPECT_EQ(screen.m_drawPlayer.m_x, 0);
      EXPECT_EQ(screen.m_drawPlayer.m_interlaced, c.wantInterlaced);
    }
    EXPECT_EQ(screen.Tick(), 0);
  }
}

TEST_F(VideoScreenTest, DoubledInHighColourFillsTheScreenCorner) {
  gFullScreenVideo = gHighColorVideo = 1;
  CVideoScreen screen(Clip().c_str(), 20, 30, kW, kH, 1, nullptr, 1);
  EXPECT_EQ(screen.Tick(), 0);
  const std::uint16_t colour = GetRgb565Table()[To15(kFrameColour)];
  EXPECT_EQ(Pixel16(0, 0), colour);
  // The 32 by 24 clip doubles to 64 by 48, so (63, 47) is its last pixel and column 64 is still
  // black.
  EXPECT_EQ(Pixel16(2 * kW - 1, 2 * kH - 1), colour);
  EXPECT_EQ(Pixel16(2 * kW, 0), 0);
}

TEST_F(VideoScreenTest, TheBackgroundShowsAroundTheVideo) {
  {
    // No tick is needed before the pixel checks: the constructor itself draws the background. The
    // inner block destroys this screen before the setting changes and the next one is built.
    CVideoScreen screen(Clip().c_str(), 148, 68, kW, kH, 0, Background().c_str(), 1);
    ASSERT_NE(screen.m_background, nullptr);
    const std::uint16_t pair = GetPairTable()[To15(kBackColour)];
    EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 10, 10), pair & 0xFF);
    EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 11, 10), pair >> 8);
    EXPECT_EQ(testsupport::PixelAt(*gFrontDib, 11, 11), pair & 0xFF);
  }
  gHighColorVideo = 1;
  CVideoScreen screen(Clip().c_str(), 148, 68, kW, kH, 0, Background().c_str(), 1);
  // In high colour the pixel is 5-6-5 bits. The background 40, 200, 120 gives 5, 50, 15, which is
  // 0x2E4F.
  EXPECT_EQ(Pixel16(10, 10), (kBackColour.r >> 3) << 11 | (kBackColour.g >> 2) << 5 | (kBackColour.b >> 3));
}

TEST_F(VideoScreenTest, AKeyHeldAtTheStartDoesNotEndIt) {
  // Recorded before the screen exists, this press must not count. Only the one recorded after the
  // first tick ends the video.
  RecordKeyDown(kEscape, false);
  CVideoScreen screen(Clip().c_str(), 100, 50, kW, kH, 1, nullptr, 1);
  EXPECT_EQ(screen.Tick(), 0);
  RecordKeyDown(kEscape, false);
  EXPECT_EQ(screen.Tick(), 1);
}

TEST_F(VideoScreenTest, DeactivationHoldsTheVideoAndActivationPlaysItOn) {
  CVideoScreen screen(Clip().c_str(), 100, 50, kW, kH, 1, Background().c_str(), 1);
  EXPECT_EQ(screen.Tick(), 0);
  EXPECT_EQ(screen.Tick(), 0);
  screen.OnDeactivate();
  EXPECT_EQ(screen.m_drawPlayer.IsPlaying(), 0);
  const std::uint32_t position = screen.m_drawPlayer.m_device->PositionMs();
  plat::AdvanceFakeClock(5000);
  // Overwrites the whole screen with a marker value, so the check after OnActivate can tell that
  // the background was drawn again.
  gFrontDib->Fill(0, 0, 640, 480, 7);
  screen.OnActivate();
  // The five seconds spent inactive are longer than the whole clip. An unchanged position shows
  // that they were not counted as playing time.
  EXPECT_EQ(screen.m_drawPlayer.m_device->PositionMs(), position);
  EXPECT_NE(testsupport::PixelAt(*gFrontDib, 10, 10), 7);  // the background again
  const int rest = RunToEnd(screen);
  EXPECT_GE(rest, 7);
  EXPECT_LE(rest, 9);
}

}  // namespace
