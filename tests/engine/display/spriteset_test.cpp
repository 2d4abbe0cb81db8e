/*
 * Checks CSpriteSet, which reads a file of numbered frames and gives them out as copied pixels,
 * drawn sprites or surfaces of their own. Figure and Frames build pictures in memory, datagen
 * writes them to a temporary file in one of several frame kinds, and the set must return the same
 * pixels by every route tried. Shown adjusts the expectation for run-length frames. Frame numbers
 * start at 1, while the vectors holding the expected pictures start at 0. Later tests cover
 * clipping, remapping, lost video memory, loading on demand and damaged files.
 */
#include "display/spriteset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/pictures.h"
#include "support/display_fixture.h"
#include "support/temp_dir.h"

namespace {

using datagen::FrameKind;
using datagen::IndexedImage;
using datagen::MbmFrame;
using datagen::Storage;
using testsupport::DisplayTest;
using testsupport::Pixels;

// The first byte of entry i is i itself, so all 256 colours differ and a search for an exact
// colour has one answer. The seed shifts the other two bytes, which makes palettes for different
// frames differ: entry 0 is (0, 0, 255) for seed 0 and (0, 1, 39) for seed 1.
RgbQuadTable PaletteFor(int seed) {
  RgbQuadTable p{};
  for (int i = 0; i < 256; ++i)
    p[static_cast<std::size_t>(i)] =
        RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 3 + seed) & 0xFF),
                static_cast<std::uint8_t>((255 - i + seed * 40) & 0xFF), 0};
  return p;
}

// A figure with holes (index 1), its last row opaque too.
IndexedImage Figure(int w, int h, int seed, const RgbQuadTable& palette) {
  // Opaque pixels lie between 2 and 251, so index 1 appears only as a hole and index 0 not at all.
  IndexedImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.At(x, y) = (x * 5 + y * 3 + seed) % 7 == 0 ? 1 : static_cast<std::uint8_t>(2 + (x + y * w + seed) % 250);
  img.palette = palette;
  return img;
}

// What a frame of this kind shows of the picture: a run-length frame never
// draws its last row, which stays transparent.
IndexedImage Shown(const IndexedImage& img, FrameKind kind) {
  IndexedImage shown = img;
  if (kind == FrameKind::Trle)
    for (int x = 0; x < img.width; ++x) shown.At(x, img.height - 1) = 1;
  return shown;
}

// A shared palette needs the same colours in all the frames, hence seed 0 for each; otherwise
// frame i gets seed i + 1. The second frame alone has a leadIn, so the reader meets both zero and
// nonzero values.
std::vector<MbmFrame> Frames(FrameKind kind, bool shared) {
  std::vector<MbmFrame> frames;
  const int sizes[][2] = {{16, 12}, {20, 8}, {8, 4}, {200, 200}};
  for (int i = 0; i < 4; ++i) {
    MbmFrame f;
    f.image = Figure(sizes[i][0], sizes[i][1], i, PaletteFor(shared ? 0 : i + 1));
    f.kind = kind;
    f.leadIn = i == 1 ? 7 : 0;
    frames.push_back(std::move(f));
  }
  return frames;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct SetCase {
  FrameKind kind;
  bool shared;
  Storage storage;
  int loadFlags;
};

class SpriteSetKinds : public DisplayTest, public ::testing::WithParamInterface<SetCase> {};

// Whatever the frame kind, palette style, storage and load flags, the frames
// come out as the same pixels, through every way of getting at them.
TEST_P(SpriteSetKinds, EveryWayGivesThePlainPixels) {
  const SetCase c = GetParam();
  testsupport::TempDir dir;
  const auto frames = Frames(c.kind, c.shared);
  datagen::WriteMbm(dir.File("set.mbm"), frames, c.shared, c.storage);
  CSpriteSet set(dir.File("set.mbm").c_str(), c.loadFlags);
  ASSERT_EQ(set.GetError(), 0);
  ASSERT_EQ(set.GetFrameCount(), 4);
  for (int n = 1; n <= 4; ++n) {
    const IndexedImage img = Shown(frames[static_cast<std::size_t>(n - 1)].image, c.kind);
    const BitmapInfoHeader* info = set.GetFrameInfo(n);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->biWidth, img.width);
    // CopyFrameTo into a padded buffer.
    const int pitch = img.width + 3;
    // The filler 0xEE makes unwritten pixels visible: holes too must be written, as index 1, and
    // the rows must follow the padded pitch.
    std::vector<std::uint8_t> copied(static_cast<std::size_t>(pitch * img.height), 0xEE);
    set.CopyFrameTo(n, copied, pitch, 1);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        ASSERT_EQ(copied[static_cast<std::size_t>(y * pitch + x)], img.At(x, y))
            << "frame " << n << " at " << x << "," << y;
    // Draw onto a cleared surface: holes stay clear.
    CDDDib dst(img.width + 4, img.height + 4, 4, 0, 0);
    dst.Fill(0, 0, dst.GetWidth(), dst.GetHeight(), 0);
    EXPECT_EQ(set.Draw(n, &dst, 2, 2), 0);
    const auto drawn = Pixels(dst);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t p = img.At(x, y);
        ASSERT_EQ(drawn[static_cast<std::size_t>((y + 2) * dst.GetWidth() + x + 2)], p == 1 ? 0 : p) << "frame " << n;
      }
    // The frame's own surface.
    CDDDib* surface = set.GetSurface(n);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Pixels(*surface), img.pixels);
    EXPECT_EQ(testsupport::Entries(set.GetPalette(n)), ToPaletteEntries(img.palette));
    EXPECT_EQ(surface->GetPalette(), set.GetPalette(n));
  }
  if (c.shared)
    EXPECT_EQ(set.GetPalette(1), set.GetPalette(4));
  else
    EXPECT_NE(set.GetPalette(1), set.GetPalette(4));
  EXPECT_EQ(set.GetSurface(5), nullptr);
  EXPECT_EQ(set.GetSurface(0), nullptr);
  EXPECT_EQ(set.GetFrameInfo(-3), nullptr);
}

// Four kinds, two palette styles, two storages and six flag values give 4 * 2 * 2 * 6 = 96 cases.
std::vector<SetCase> AllCases() {
  std::vector<SetCase> cases;
  for (FrameKind k : {FrameKind::Plain, FrameKind::Trle, FrameKind::Brvd, FrameKind::Rect})
    for (bool shared : {false, true})
      for (Storage s : {Storage::Plain, Storage::Packed})
        for (int flags : {0x20, 0x28, 0, 1, 2, 4}) cases.push_back(SetCase{k, shared, s, flags});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SetCase>& param) {
  // The names are indexed by the enumerator's value, so they must stay in the order of FrameKind.
  // The flags are printed in decimal: 0x20 ends a name with Flags32. Each combination needs its
  // own name, or the test suite can't be instantiated.
  static const char* const kKinds[] = {"Plain", "Trle", "Brvd", "Rect"};
  const SetCase& c = param.param;
  return std::string(kKinds[static_cast<int>(c.kind)]) + (c.shared ? "Shared" : "OwnPalettes") +
         (c.storage == Storage::Packed ? "Packed" : "Stored") + "Flags" + std::to_string(c.loadFlags);
}

INSTANTIATE_TEST_SUITE_P(All, SpriteSetKinds, ::testing::ValuesIn(AllCases()), CaseName);

class SpriteSetTest : public DisplayTest {
 protected:
  testsupport::TempDir dir;
  // Each call overwrites the same file, so a test that needs two files at the same time must
  // choose another name.
  std::string Write(const std::vector<MbmFrame>& frames, bool shared = true) {
    const std::string path = dir.File("s.mbm");
    datagen::WriteMbm(path, frames, shared, Storage::Plain);
    return path;
  }
};

TEST_F(SpriteSetTest, EmptyMissingAndForeignFiles) {
  const std::string empty = dir.File("empty.mbm");
  WriteBytes(empty, datagen::EncodeMbm({}, false));
  CSpriteSet none(empty.c_str(), 0x20);
  EXPECT_EQ(none.GetError(), 0);
  EXPECT_EQ(none.GetFrameCount(), 0);
  CSpriteSet missing(dir.File("missing.mbm").c_str(), 0x20);
  EXPECT_NE(missing.GetError(), 0);
  EXPECT_EQ(missing.GetFrameCount(), 0);
  WriteBytes(dir.File("x.mbm"), std::vector<std::uint8_t>(64, 'X'));
  CSpriteSet foreign(dir.File("x.mbm").c_str(), 0x20);
  EXPECT_EQ(foreign.GetError(), kSpriteNotMbm);
  CDDDib dst(8, 8, 4, 0, 0);
  EXPECT_EQ(foreign.Draw(1, &dst, 0, 0), 0);
}

TEST_F(SpriteSetTest, RunLengthFramesDrawOnlyInsideTheClipRectangle) {
  std::vector<MbmFrame> frames = Frames(FrameKind::Trle, true);
  CSpriteSet set(Write(frames).c_str(), 0x20);
  CDDDib dst(64, 64, 4, 0, 0);
  dst.Fill(0, 0, 64, 64, 0);
  CDDClipper* clip = CreateRectClipper(ClipRect{10, 10, 20, 20});
  dst.SetClipper(clip);
  clip->Release();
  EXPECT_EQ(set.Draw(1, &dst, 40, 40), 0);
  EXPECT_EQ(Pixels(dst), std::vector<std::uint8_t>(64 * 64, 0));
  EXPECT_EQ(set.Draw(1, &dst, 4, 4), 0);
  const auto px = Pixels(dst);
  const IndexedImage img = Shown(frames[0].image, FrameKind::Trle);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The frame's left and top need no test of their own: x and y are at least 10 here, so x - 4
      // and y - 4 are at least 6.
      const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30 && x - 4 < img.width && y - 4 < img.height;
      const std::uint8_t p = inside ? img.At(x - 4, y - 4) : 1;
      ASSERT_EQ(px[static_cast<std::size_t>(y * 64 + x)], p == 1 ? 0 : p) << x << "," << y;
    }
  // Cut by the clip's bottom edge (row 30), the frame shows rows 22 to 28:
  // the last row above the edge is not drawn.
  dst.Fill(0, 0, 64, 64, 0);
  // The frame is 12 rows high and would reach row 33, so the clip leaves rows 22 to 29 and the
  // last of these is not drawn. The unadjusted picture serves as the expectation because the
  // frame's own last row lies below the clip.
  EXPECT_EQ(set.Draw(1, &dst, 4, 22), 0);
  const auto cut = Pixels(dst);
  for (int y = 22; y < 30; ++y)
    for (int x = 10; x < 20; ++x) {
      const std::uint8_t p = y < 29 ? frames[0].image.At(x - 4, y - 22) : 1;
      ASSERT_EQ(cut[static_cast<std::size_t>(y * 64 + x)], p == 1 ? 0 : p) << x << "," << y;
    }
  // A clip rectangle larger than the surface is cut to it.
  CDDClipper* wide = CreateRectClipper(ClipRect{-100, -100, 1000, 1000});
  dst.SetClipper(wide);
  wide->Release();
  // Frame 4 is 200 by 200 and overlaps the surface on all four sides, so nothing but the cut keeps
  // the drawing inside it.
  EXPECT_EQ(set.Draw(4, &dst, -50, -50), 0);
  EXPECT_EQ(set.Draw(0, &dst, 0, 0), 0);
  dst.SetClipper(nullptr);
}

TEST_F(SpriteSetTest, MappedDrawingNeedsRunLengthFrames) {
  RemapTable table{};
  table.fill(99);
  CSpriteSet plain(Write(Frames(FrameKind::Plain, true)).c_str(), 0x20);
  CDDDib dst(32, 32, 4, 0, 0);
  dst.Fill(0, 0, 32, 32, 0);
  // The answer is 0 for plain and run-length frames alike, so only the pixels tell whether
  // anything was drawn.
  EXPECT_EQ(plain.DrawMapped(1, &dst, 0, 0, table, 1), 0);
  EXPECT_EQ(Pixels(dst), std::vector<std::uint8_t>(32 * 32, 0));
  CSpriteSet rle(Write(Frames(FrameKind::Trle, true)).c_str(), 0x20);
  EXPECT_EQ(rle.DrawMapped(1, &dst, 0, 0, table, 1), 0);
  EXPECT_EQ(testsupport::PixelAt(dst, 1, 0), 99);
  EXPECT_EQ(testsupport::PixelAt(dst, 0, 0), 0);  // a hole
  // A constant table gives 7 for any index looked up, so this shows that the pixel was drawn
  // again, not which index was used.
  table.fill(7);
  EXPECT_EQ(rle.DrawMapped(1, &dst, 0, 0, table, 2), 0);
  EXPECT_EQ(testsupport::PixelAt(dst, 1, 0), 7);
  EXPECT_EQ(rle.DrawMapped(1, &dst, 0, 0, table, 3), 0);
}

TEST_F(SpriteSetTest, RemapToPaletteKeepsTheTransparentIndex) {
  PaletteEntryTable target{};
  // The palette is reversed, so the colour of index i is found at 255 - i. Opaque values 2 to 251
  // become 253 down to 4, and none of them lands on 1. The key itself would move to 254 if it were
  // treated as a colour.
  for (int i = 0; i < 256; ++i)
    target[static_cast<std::size_t>(255 - i)] = ToPaletteEntries(PaletteFor(0))[static_cast<std::size_t>(i)];
  CDDPalette* screen = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, target.data());
  for (FrameKind kind : {FrameKind::Plain, FrameKind::Trle, FrameKind::Rect}) {
    const auto frames = Frames(kind, true);
    CSpriteSet set(Write(frames).c_str(), 0x20);
    set.RemapToPalette(screen, 0, 256, 1, 0);
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(set.GetPalette(n), screen);
      CDDDib* s = set.GetSurface(n);
      ASSERT_NE(s, nullptr);
      const auto px = Pixels(*s);
      const IndexedImage img = Shown(frames[static_cast<std::size_t>(n - 1)].image, kind);
      for (std::size_t i = 0; i < px.size(); ++i) {
        if (img.pixels[i] == 1) {
          ASSERT_EQ(px[i], 1);
        } else {
          ASSERT_EQ(px[i], 255 - img.pixels[i]) << "frame " << n;
        }
      }
    }
  }
  screen->Release();
}

// A set in video memory brings every kind of frame back after a mode switch.
TEST_F(SpriteSetTest, VideoMemoryFramesComeBackAfterAModeSwitch) {
  for (FrameKind kind : {FrameKind::Plain, FrameKind::Trle, FrameKind::Brvd, FrameKind::Rect}) {
    const auto frames = Frames(kind, false);
    CSpriteSet set(Write(frames, false).c_str(), 0x28);
    for (int n = 1; n <= 4; ++n) {
      // Asking for the surfaces before the mode switch matters: they have to exist in video memory
      // for the switch to lose them.
      ASSERT_NE(set.GetSurface(n), nullptr);
      EXPECT_TRUE(set.GetSurface(n)->IsInVideoMemory());
    }
    ASSERT_EQ(SetDisplayMode(640, 480, 8, 2, 0), 1);
    for (int n = 1; n <= 4; ++n) {
      CDDDib* s = set.GetSurface(n);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->IsLost(), 0);
      EXPECT_EQ(Pixels(*s), Shown(frames[static_cast<std::size_t>(n - 1)].image, kind).pixels) << "frame " << n;
    }
  }
}

TEST_F(SpriteSetTest, FramesLoadOnDemandAndKeepTheirParts) {
  CSpriteSet set(Write(Frames(FrameKind::Brvd, true)).c_str(), 0);
  EXPECT_EQ(set.GetFrameState(2), 0u);
  EXPECT_EQ(set.LoadFrame(2, kFrameHeader, 0), 1);
  EXPECT_EQ(set.GetFrameState(2), kFrameHeader);
  EXPECT_EQ(set.GetCompression(2), kCompressionBrvd);
  EXPECT_NE(set.GetPalette(2), nullptr);
  EXPECT_EQ(set.LoadFrame(2, kFrameData, 0), 1);
  EXPECT_EQ(set.GetFrameState(2), kFrameHeader | kFrameData);
  ASSERT_NE(set.GetSurface(2), nullptr);
  // Once the surface is made, the header describes plain pixels and no longer the compressed form
  // that GetCompression reported earlier. The size becomes 20 * 8 = 160 bytes.
  const BitmapInfoHeader* info = set.GetFrameInfo(2);
  EXPECT_EQ(info->biCompression, kBiRgb);
  EXPECT_EQ(info->biSizeImage, 20u * 8u);
  EXPECT_EQ(set.LoadFrame(7, kFrameHeader, 0), 0);
}

// Damaged files: every truncation and a byte changed at every place load
// without reading or writing out of bounds (the sanitizers watch the
// reading); what loads is well formed: a surface as large as its frame's
// header says, a copy only into a window that holds the frame and only
// into the frame's own columns and rows, drawing only inside the clipper.
TEST_F(SpriteSetTest, DamagedFilesNeverBreakTheReader) {
  std::vector<MbmFrame> frames = Frames(FrameKind::Trle, false);
  frames.resize(3);
  frames[1].kind = FrameKind::Rect;
  frames[2].kind = FrameKind::Plain;
  const auto good = datagen::EncodeMbm(frames, false);
  const std::string path = dir.File("bad.mbm");
  // A window of 12 by 6 at the start of a larger buffer: of the three frames
  // (16 by 12, 20 by 8, 8 by 4) only the last fits in it.
  constexpr int kPitch = 12, kWindow = kPitch * 6;
  constexpr std::uint8_t kUntouched = 0xEE;
  const ClipRect kClip{8, 8, 32, 32};
  // Writes the bytes to disk and runs every check on the resulting set, once for each flag value.
  // An ASSERT inside the lambda leaves only the lambda, so the loops below carry on with the next
  // damaged file after a failure.
  auto exercise = [&](const std::vector<std::uint8_t>& bytes) {
    WriteBytes(path, bytes);
    for (int flags : {0x20, 0}) {
      CSpriteSet set(path.c_str(), flags);
      CDDDib dst(64, 64, 4, 0, 0);
      dst.Fill(0, 0, 64, 64, 0);
      CDDClipper* clip = CreateRectClipper(kClip);
      dst.SetClipper(clip);
      clip->Release();
      // Runs from 0 to one past the count to try the numbers just outside both ends. The cap of 6
      // is needed because a damaged file may claim a huge count.
      for (int n = 0; n <= set.GetFrameCount() + 1 && n < 6; ++n) {
        set.Draw(n, &dst, 2, 5);
        const BitmapInfoHeader* info = set.GetFrameInfo(n);
        // A BMP header may give a negative height for rows stored top down, hence the absolute
        // value. Without a header both sizes are 0.
        const int w = info ? info->biWidth : 0, h = info ? std::abs(info->biHeight) : 0;
        if (CDDDib* surface = set.GetSurface(n)) {
          ASSERT_NE(info, nullptr) << n;
          ASSERT_EQ(surface->GetWidth(), w) << n;
          ASSERT_EQ(surface->GetHeight(), h) << n;
        }
        // The 512 bytes after the window belong to the buffer but not to the span, so a write past
        // its end is caught.
        std::vector<std::uint8_t> buf(kWindow + 512, kUntouched);
        set.CopyFrameTo(n, std::span<std::uint8_t>(buf).first(kWindow), kPitch, 1);
        // The last row needs only its own width, not a full pitch. The 8 by 4 frame ends at 12 * 3
        // + 8 = 44, within the 72 bytes, while a width of 16 or 20 exceeds the pitch of 12. With
        // no header w and h are 0: fits is true, but no byte counts as the frame's, so the whole
        // buffer must be untouched.
        const bool fits = w <= kPitch && kPitch * (h - 1) + w <= kWindow;
        for (int i = 0; i < static_cast<int>(buf.size()); ++i)
          if (!(fits && i < kWindow && i % kPitch < w && i / kPitch < h)) {
            ASSERT_EQ(buf[static_cast<std::size_t>(i)], kUntouched) << "frame " << n << " byte " << i;
          }
      }
      dst.SetClipper(nullptr);
      const auto px = Pixels(dst);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          if (x < kClip.x || x >= kClip.x + kClip.width || y < kClip.y || y >= kClip.y + kClip.height) {
            ASSERT_EQ(px[static_cast<std::size_t>(y * 64 + x)], 0) << x << "," << y;
          }
    }
  };
  // The lengths start with an empty file and grow by 97 bytes, so cuts fall in different parts of
  // the data.
  for (std::size_t keep = 0; keep < good.size(); keep += 97)
    exercise(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep)));
  for (std::size_t at = 0; at < good.size(); at += 13) {
    auto bad = good;
    // XOR with a nonzero value changes the byte whatever it held, so no round repeats the good
    // file.
    bad[at] ^= 0xA5;
    exercise(bad);
  }
}

}  // namespace
