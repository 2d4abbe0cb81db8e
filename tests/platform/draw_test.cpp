/*
 * Exercises surfaces, palettes, display modes and presentation by drawing known values and reading
 * the pixels back. The fixture opens a display without a window; a test then sets a mode if it
 * needs screen surfaces, creates surfaces, copies between them and checks both result codes and
 * contents. Padding, memory budget and simulated busy answers are settings outside the surfaces,
 * so the fixture puts them back. The final test adds a real window to check scaling and mouse
 * coordinates.
 */
#include "platform/draw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "platform/testing.h"
#include "platform/window.h"

namespace {

using plat::DrawResult;
using plat::Rect;

// Eight-bit surfaces are palette-indexed and carry no colour masks; anything else becomes 16-bit
// with 5, 6 and 5 bits for red, green and blue. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
std::shared_ptr<plat::Surface> Offscreen(int w, int h, int bits = 8, std::uint32_t caps = plat::kCapsOffscreenPlain) {
  plat::SurfaceDesc d;
  d.width = w;
  d.height = h;
  d.caps = caps;
  d.hasFormat = true;
  d.format = bits == 8 ? plat::PixelFormat{plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0}
                       : plat::PixelFormat{plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F};
  std::shared_ptr<plat::Surface> s;
  EXPECT_EQ(plat::CreateSurface(d, &s), DrawResult::Ok);
  return s;
}

// The count includes the front surface, so 2 asks for one back buffer. No size is given: the
// surface takes that of the current mode, which must be set first.
std::shared_ptr<plat::Surface> Primary(int buffers) {
  plat::SurfaceDesc d;
  d.caps = plat::kCapsPrimarySurface | (buffers > 1 ? plat::kCapsFlip | plat::kCapsComplex : 0);
  d.backBufferCount = buffers > 1 ? 1 : 0;
  std::shared_ptr<plat::Surface> s;
  EXPECT_EQ(plat::CreateSurface(d, &s), DrawResult::Ok);
  return s;
}

// Reads one byte at y * pitch + x, which is a pixel only on 8-bit surfaces. It locks and unlocks
// on every call, and on the screen surface that counts as a presentation, so keep it out of tests
// that compare present counts.
std::uint8_t At(plat::Surface& s, int x, int y) {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  EXPECT_EQ(s.Lock(&bits, &pitch), DrawResult::Ok);
  const std::uint8_t v = bits[y * pitch + x];
  s.Unlock();
  return v;
}

// Each pixel of a w by h 8-bit surface gets (x + 16 y) mod 256.
void Pattern(plat::Surface& s) {
  // Rows are stepped by the pitch, which may exceed the width. Pixel (2, 1) gets 2 + 16 = 18.
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  ASSERT_EQ(s.Lock(&bits, &pitch), DrawResult::Ok);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) bits[y * pitch + x] = static_cast<std::uint8_t>(x + 16 * y);
  s.Unlock();
}

class DrawTest : public ::testing::Test {
 protected:
  // Window 0 opens the display without a window, and false leaves emulation off.
  void SetUp() override { ASSERT_EQ(plat::OpenDisplay(0, false), DrawResult::Ok); }
  void TearDown() override {
    plat::CloseDisplay();
    // These outlive the display and would otherwise carry over into the next test; the budget
    // returns to 64 MiB.
    plat::SetPitchPadding(0);
    plat::SetVideoMemoryBudget(std::size_t{64} << 20);
    plat::SimulateBusy(0);
  }
};

TEST_F(DrawTest, ListsTheGameModesAndRefusesOthers) {
  const auto modes = plat::EnumDisplayModes();
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].bitCount, 8);
  EXPECT_EQ(modes[1].format.redMask, 0xF800u);
  EXPECT_EQ(plat::SetDisplayMode(640, 480, 16), DrawResult::Ok);
  EXPECT_EQ(plat::SetDisplayMode(800, 600, 8), DrawResult::InvalidParams);
}

TEST_F(DrawTest, FlipSwapsContentsAndKeepsTheObjects) {
  ASSERT_EQ(plat::SetDisplayMode(640, 480, 8), DrawResult::Ok);
  auto front = Primary(2);
  auto back = front->GetAttachedBackBuffer();
  ASSERT_TRUE(back);
  EXPECT_EQ(front->Width(), 640);
  EXPECT_EQ(front->Pitch(), 640);
  Rect r{0, 0, 640, 480};
  // The two buffers get different colours so that the flip can be seen: the contents change places
  // while both pointers stay valid and attached as before.
  ASSERT_EQ(front->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 7), DrawResult::Ok);
  ASSERT_EQ(back->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 9), DrawResult::Ok);
  ASSERT_EQ(front->Flip(), DrawResult::Ok);
  EXPECT_EQ(At(*front, 3, 3), 9);
  EXPECT_EQ(At(*back, 3, 3), 7);
  EXPECT_EQ(front->GetAttachedBackBuffer(), back);
  // Only one primary at a time.
  std::shared_ptr<plat::Surface> second;
  plat::SurfaceDesc d;
  // The first primary is still held by the test, which is why this one is refused.
  d.caps = plat::kCapsPrimarySurface;
  EXPECT_EQ(plat::CreateSurface(d, &second), DrawResult::PrimaryExists);
}

TEST_F(DrawTest, PitchPaddingMakesRowsWiderThanTheWidth) {
  plat::SetPitchPadding(12);
  auto s = Offscreen(10, 4);
  // A row of 10 pixels takes 12 bytes before the 12 of padding. ReadPixels leaves both out, so 10
  // * 4 = 40 bytes come back and row 1 starts at index 10.
  EXPECT_EQ(s->Pitch(), 12 + 12);
  Pattern(*s);
  const auto packed = plat::ReadPixels(*s);
  ASSERT_EQ(packed.size(), 40u);
  EXPECT_EQ(packed[10], 16);  // row 1, column 0
}

// Right and bottom edges are exclusive, so a rectangle of zeros means nothing is drawn.
struct ClipCase {
  Rect dst;
  Rect clip;
  Rect expectDrawn;  // the part of the destination that changes
};

TEST_F(DrawTest, ClippedBltCopiesTheMatchingSourcePixels) {
  // The second case hangs over the top left corner: destination (0, 0) must show source pixel (3,
  // 2), which is 3 + 16 * 2 = 35. A copy that started again at the source's own corner would give
  // 0.
  const ClipCase cases[] = {
      {{0, 0, 8, 8}, {0, 0, 32, 32}, {0, 0, 8, 8}},         {{-3, -2, 5, 6}, {0, 0, 32, 32}, {0, 0, 5, 6}},
      {{28, 27, 36, 35}, {0, 0, 32, 32}, {28, 27, 32, 32}}, {{4, 4, 12, 12}, {6, 5, 10, 30}, {6, 5, 10, 12}},
      {{40, 40, 48, 48}, {0, 0, 32, 32}, {0, 0, 0, 0}},
  };
  auto src = Offscreen(8, 8);
  Pattern(*src);
  for (const ClipCase& c : cases) {
    // A new surface for each case, since pixels outside the drawn part are expected to be 0.
    auto dst = Offscreen(32, 32);
    auto clipper = plat::CreateClipper();
    clipper->SetClipRect(c.clip);
    dst->SetClipper(clipper);
    // Being clipped away completely, as in the last case, still counts as success.
    ASSERT_EQ(dst->Blt(&c.dst, src.get(), nullptr, 0), DrawResult::Ok);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const bool inside =
            x >= c.expectDrawn.left && x < c.expectDrawn.right && y >= c.expectDrawn.top && y < c.expectDrawn.bottom;
        const int expect = inside ? (x - c.dst.left) + 16 * (y - c.dst.top) : 0;
        ASSERT_EQ(At(*dst, x, y), expect) << "case dst " << c.dst.left << "," << c.dst.top << " at " << x << "," << y;
      }
  }
}

TEST_F(DrawTest, WithoutClipperOnlyRectanglesInsideAreAccepted) {
  auto src = Offscreen(8, 8);
  auto dst = Offscreen(32, 32);
  Rect out{-1, 0, 7, 8};
  EXPECT_EQ(dst->Blt(&out, src.get(), nullptr, 0), DrawResult::InvalidRect);
  // 25 + 8 = 33 is one column past the right edge.
  EXPECT_EQ(dst->BltFast(25, 0, src.get(), nullptr, 0), DrawResult::InvalidRect);
  Rect badSource{4, 4, 9, 8};
  Rect in{0, 0, 5, 4};
  EXPECT_EQ(dst->Blt(&in, src.get(), &badSource, 0), DrawResult::InvalidRect);
  // A clipper with no rectangle set makes Blt fail, while BltFast refuses a surface that has a
  // clipper at all.
  auto clipper = plat::CreateClipper();
  dst->SetClipper(clipper);
  EXPECT_EQ(dst->Blt(&in, src.get(), nullptr, 0), DrawResult::NoClipList);
  EXPECT_EQ(dst->BltFast(0, 0, src.get(), nullptr, 0), DrawResult::BltFastCantClip);
}

TEST_F(DrawTest, KeyedCopyLeavesTheKeyRangeAndStretchIsNearestNeighbour) {
  auto src = Offscreen(4, 2);
  Pattern(*src);  // row 0: 0 1 2 3, row 1: 16 17 18 19
  src->SetColorKey(1, 2);
  auto dst = Offscreen(8, 4);
  Rect all{0, 0, 8, 4};
  dst->Blt(&all, nullptr, nullptr, plat::kBltColorFill, 99);
  ASSERT_EQ(dst->Blt(&all, src.get(), nullptr, plat::kBltKeySrc), DrawResult::Ok);
  // Doubling 4 by 2 to 8 by 4 makes destination x read source x / 2. Source values 1 and 2 are in
  // the key range, so columns 2 to 5 keep the 99 filled in before; row 3 comes from source row 1,
  // which has no keyed values.
  const std::array<int, 8> row0 = {0, 0, 99, 99, 99, 99, 3, 3};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(At(*dst, x, 0), row0[x]);
    EXPECT_EQ(At(*dst, x, 1), row0[x]);
    EXPECT_EQ(At(*dst, x, 3), 16 + x / 2);
  }
  ASSERT_EQ(dst->BltFast(0, 0, src.get(), nullptr, plat::kBltFastSrcColorKey), DrawResult::Ok);
  EXPECT_EQ(At(*dst, 1, 0), 0);  // the stretched 0 left in place under the key
}

TEST_F(DrawTest, SixteenBitFillAndCopiesBetweenDepthsRefused) {
  auto s16 = Offscreen(4, 4, 16);
  auto s8 = Offscreen(4, 4, 8);
  Rect r{1, 1, 3, 3};
  ASSERT_EQ(s16->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 0xF81F), DrawResult::Ok);
  const auto px = plat::ReadPixels(*s16);
  // 0xF81F is stored low byte first. Pixel (1, 1) is the sixth of a 4-wide picture, at byte (4 +
  // 1) * 2 = 10.
  EXPECT_EQ(px[(1 * 4 + 1) * 2], 0x1F);
  EXPECT_EQ(px[(1 * 4 + 1) * 2 + 1], 0xF8);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(s16->Blt(nullptr, s8.get(), nullptr, 0), DrawResult::Unsupported);
}

TEST_F(DrawTest, ModeSwitchLosesVideoMemorySurfacesOnly) {
  // The caps name no memory kind here, and the surface is placed in video memory.
  auto video = Offscreen(8, 8);
  auto system = Offscreen(8, 8, 8, plat::kCapsOffscreenPlain | plat::kCapsSystemMemory);
  EXPECT_TRUE(video->Caps() & plat::kCapsVideoMemory);
  EXPECT_TRUE(system->Caps() & plat::kCapsSystemMemory);
  Pattern(*system);
  ASSERT_EQ(plat::SetDisplayMode(640, 480, 8), DrawResult::Ok);
  EXPECT_EQ(video->IsLost(), DrawResult::SurfaceLost);
  EXPECT_EQ(system->IsLost(), DrawResult::Ok);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  EXPECT_EQ(video->Lock(&bits, &pitch), DrawResult::SurfaceLost);
  // A lost surface makes the copy fail whether it is the destination or the source.
  EXPECT_EQ(video->Blt(nullptr, system.get(), nullptr, 0), DrawResult::SurfaceLost);
  EXPECT_EQ(system->Blt(nullptr, video.get(), nullptr, 0), DrawResult::SurfaceLost);
  // Restoring makes the surface usable again, but the test draws the picture anew from the system
  // memory copy before reading it: (2, 1) is 18.
  EXPECT_EQ(video->Restore(), DrawResult::Ok);
  EXPECT_EQ(video->Blt(nullptr, system.get(), nullptr, 0), DrawResult::Ok);
  EXPECT_EQ(At(*video, 2, 1), 18);
  // A screen surface of the old mode cannot come back.
  auto front = Primary(2);
  // The primary was made for 8 bits, so after the change to 16 it is lost and Restore reports the
  // wrong mode.
  ASSERT_EQ(plat::SetDisplayMode(640, 480, 16), DrawResult::Ok);
  EXPECT_EQ(front->Flip(), DrawResult::SurfaceLost);
  EXPECT_EQ(front->Restore(), DrawResult::WrongMode);
}

TEST_F(DrawTest, EmulationKeepsEverythingInSystemMemoryAndBudgetRefusesVideoMemory) {
  plat::CloseDisplay();
  ASSERT_EQ(plat::OpenDisplay(0, true), DrawResult::Ok);
  EXPECT_TRUE(Offscreen(8, 8)->Caps() & plat::kCapsSystemMemory);
  plat::CloseDisplay();
  ASSERT_EQ(plat::OpenDisplay(0, false), DrawResult::Ok);
  // 40 * 40 is 1600 pixels, over a budget of 1000 bytes even at one byte each. The same surface in
  // system memory is not held to the budget.
  plat::SetVideoMemoryBudget(1000);
  plat::SurfaceDesc d;
  d.width = 40;
  d.height = 40;
  d.caps = plat::kCapsOffscreenPlain;
  std::shared_ptr<plat::Surface> s;
  EXPECT_EQ(plat::CreateSurface(d, &s), DrawResult::OutOfMemory);
  d.caps |= plat::kCapsSystemMemory;
  EXPECT_EQ(plat::CreateSurface(d, &s), DrawResult::Ok);
}

TEST_F(DrawTest, BusySurfacesAnswerStillDrawingThenWork) {
  auto s = Offscreen(4, 4);
  // The next two operations answer that drawing is still going on, whichever they are, and the
  // third goes through. Callers therefore have to be ready to try again.
  plat::SimulateBusy(2);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  EXPECT_EQ(s->Lock(&bits, &pitch), DrawResult::WasStillDrawing);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, plat::kBltColorFill, 1), DrawResult::WasStillDrawing);
  EXPECT_EQ(s->Lock(&bits, &pitch), DrawResult::Ok);
  // A second lock is refused while the first is held, and one unlock is enough to release it.
  EXPECT_EQ(s->Lock(&bits, &pitch), DrawResult::SurfaceBusy);
  EXPECT_EQ(s->Unlock(), DrawResult::Ok);
  EXPECT_EQ(s->Unlock(), DrawResult::NotLocked);
}

TEST_F(DrawTest, PalettesNeedTheirSizeAndAnIndexedSurface) {
  std::vector<plat::PaletteEntry> e(256);
  std::shared_ptr<plat::Palette> p;
  // An 8-bit palette needs 256 entries, so 16 are refused.
  EXPECT_EQ(plat::CreatePalette(plat::kPaletteCaps8Bit, std::span(e).first(16), &p), DrawResult::InvalidParams);
  ASSERT_EQ(plat::CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, e, &p), DrawResult::Ok);
  EXPECT_EQ(p->Size(), 256);
  plat::PaletteEntry one{1, 2, 3, 0};
  // Two entries from 255 would reach index 256, one past the end.
  EXPECT_EQ(p->SetEntries(255, 2, &one), DrawResult::InvalidParams);
  EXPECT_EQ(Offscreen(4, 4, 16)->SetPalette(p), DrawResult::Unsupported);
  plat::CloseDisplay();
  EXPECT_EQ(plat::CreatePalette(plat::kPaletteCaps8Bit, e, &p), DrawResult::NotOpen);
}

TEST_F(DrawTest, ScreenChangesArePresentedAndOffscreenOnesAreNot) {
  ASSERT_EQ(plat::SetDisplayMode(640, 480, 8), DrawResult::Ok);
  auto front = Primary(2);
  auto back = front->GetAttachedBackBuffer();
  std::vector<plat::PaletteEntry> e(256);
  std::shared_ptr<plat::Palette> pal;
  ASSERT_EQ(plat::CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, e, &pal), DrawResult::Ok);
  front->SetPalette(pal);
  // Taken after the palette is attached, so that setup does not count. Each step below must then
  // add exactly one presentation, or none for a draw to the back buffer.
  auto count = plat::PresentCount();
  Rect r{0, 0, 10, 10};
  back->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 5);
  EXPECT_EQ(plat::PresentCount(), count);
  front->Flip();
  EXPECT_EQ(plat::PresentCount(), ++count);
  plat::PaletteEntry red{255, 0, 0, 0};
  pal->SetEntries(5, 1, &red);
  // Changing a colour alters what is on the screen without touching a pixel, so it has to present
  // too.
  EXPECT_EQ(plat::PresentCount(), ++count);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  front->Lock(&bits, &pitch);
  front->Unlock();
  EXPECT_EQ(plat::PresentCount(), ++count);
  // The flip left the former front contents in the back buffer, so the block is filled again
  // before it is copied from there.
  back->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 5);
  front->BltFast(20, 20, back.get(), &r, 0);
  EXPECT_EQ(plat::PresentCount(), ++count);
  std::vector<std::uint32_t> argb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::RenderFrontToArgb(&argb, &w, &h));
  // Index 5 is now red. The block from the flip covers 0 to 9 and the copied one 20 to 29 in both
  // directions, so (21, 21) is red while (15, 15) still has index 0, black from the zeroed
  // palette. Alpha comes out as 0xFF.
  EXPECT_EQ(argb[0], 0xFFFF0000u);
  EXPECT_EQ(argb[21 * 640 + 21], 0xFFFF0000u);
  EXPECT_EQ(argb[15 * 640 + 15], 0xFF000000u);
}

// With a window, presentation draws the picture through the renderer at the
// mode's logical size, and mouse positions arrive in game coordinates.
TEST(DrawPresentTest, PresentsIntoTheWindowAtTheLogicalSize) {
  std::string error;
  ASSERT_TRUE(plat::InitVideo(&error)) << error;
  // Static, so that the window callback can reach it without a capture.
  static std::vector<plat::Message> seen;
  seen.clear();
  const plat::HWND window =
      plat::CreateMainWindow({"Zembrak", 1280, 960, false},
                             [](plat::HWND w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
                               seen.push_back(plat::Message{w, m, wp, lp});
                               return 0;
                             });
  ASSERT_NE(window, 0u);
  ASSERT_EQ(plat::OpenDisplay(window, false), DrawResult::Ok);
  ASSERT_EQ(plat::SetDisplayMode(640, 480, 16), DrawResult::Ok);
  // Without a back buffer the fill goes straight to the screen, so it is presented at once.
  auto front = Primary(1);
  Rect r{0, 0, 640, 480};
  const auto before = plat::PresentCount();
  ASSERT_EQ(front->Blt(&r, nullptr, nullptr, plat::kBltColorFill, 0x07E0), DrawResult::Ok);
  EXPECT_EQ(plat::PresentCount(), before + 1);
  SDL_Renderer* renderer = SDL_GetRenderer(plat::MainSdlWindow());
  ASSERT_NE(renderer, nullptr);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  EXPECT_EQ(lw, 640);
  EXPECT_EQ(lh, 480);

  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(plat::MainSdlWindow());
  // The window is twice the logical size in each direction, so (640, 480) must arrive as (320,
  // 240), with x in the low 16 bits of lParam and y in the next 16.
  e.motion.x = 640;
  e.motion.y = 480;
  SDL_PushEvent(&e);
  plat::Message m;
  while (plat::PeekMessage(m)) plat::DispatchMessage(m);
  bool moved = false;
  // The callback also records other messages, so the loop picks out the mouse moves, and the flag
  // makes the test fail if none came.
  for (const plat::Message& msg : seen)
    if (msg.message == plat::WM_MOUSEMOVE) {
      moved = true;
      EXPECT_EQ(msg.lParam & 0xFFFF, 320);
      EXPECT_EQ((msg.lParam >> 16) & 0xFFFF, 240);
    }
  EXPECT_TRUE(moved);
  // The window goes before the display closes: the renderer must go with it.
  plat::ShutdownVideo();
  // The surface is let go before the display it belongs to closes.
  front.reset();
  plat::CloseDisplay();
}

}  // namespace
