/*
 * Wraps display surfaces as pictures that can be loaded, drawn, re-coloured and rebuilt after the
 * display takes their memory. Create makes the surface, LoadBitmap fills it and keeps the file
 * image, and Restore later rebuilds the pixels from the kept copy in the way m_restoreKind names.
 * The drawing methods unlock the surfaces involved, then repeat the copy in a loop that waits out
 * a busy surface and restores a lost one. Palettes and clippers are shared by reference count, so
 * attaching them goes through Hold.
 */
#include "display/dddib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/trace.h"
#include "display/codec.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "display/rle.h"
#include "platform/files.h"

CList gSurfaceList;

namespace {

// next takes the place of held: one reference added, the old one given back.
template <class T>
void Hold(T*& held, T* next) {
  // The new reference is taken before the old one is dropped. If both pointers name one object
  // with a single reference, releasing first would destroy it before AddRef could run.
  if (next) next->AddRef();
  if (held) held->Release();
  held = next;
}

using plat::DrawResult;

// A lost surface is restored and tried again, a few times.
constexpr int kLostRetries = 4;

// A BMP image has a 14-byte file header and a 40-byte info header, so the colour table starts at
// 54. With 256 entries of 4 bytes, 8-bit pixels start at 54 + 1024 = 1078, which is
// kBmpHeaderBytes.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoAt = kFileHeaderSize;
constexpr std::size_t kTableAt = kFileHeaderSize + BitmapInfoHeader::kSize;
constexpr std::size_t kBmpHeaderBytes = 1078;

// One row for each pixel-format code, with the code as the index, so the order of kFormats must
// match the codes. Rows 0 and 5 are empty because neither code describes a format.
struct FormatRow {
  std::uint32_t flags, bits, red, green, blue;
};

// clang-format off
constexpr FormatRow kFormats[15] = {
    {0, 0, 0, 0, 0},
    {plat::kPixelRgb | plat::kPixelIndexed1, 1, 0, 0, 0},
    {plat::kPixelRgb | plat::kPixelIndexed2, 2, 0, 0, 0},
    {plat::kPixelRgb | plat::kPixelIndexed4, 4, 0, 0, 0},
    {plat::kPixelRgb | plat::kPixelIndexed8, 8, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {plat::kPixelRgb, 8, 0xE0, 0x1C, 0x03},
    {plat::kPixelRgb, 16, 0x7C00, 0x03E0, 0x001F},
    {plat::kPixelRgb, 16, 0x001F, 0x03E0, 0x7C00},
    {plat::kPixelRgb, 16, 0xF800, 0x07E0, 0x001F},
    {plat::kPixelRgb, 16, 0x001F, 0x07E0, 0xF800},
    {plat::kPixelRgb, 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {plat::kPixelRgb, 24, 0x0000FF, 0x00FF00, 0xFF0000},
    {plat::kPixelRgb, 32, 0xFF0000, 0x00FF00, 0x0000FF},
    {plat::kPixelRgb, 32, 0x0000FF, 0x00FF00, 0xFF0000},
};
// clang-format on

int ErrorCode(DrawResult r) { return static_cast<int>(r); }

// One colour channel of 8 bits packed into a mask.
std::uint32_t PackChannel(std::uint32_t value8, std::uint32_t mask) {
  // The mask's lowest set bit gives the shift and its run of ones the width; the channel keeps
  // that many of its top bits. For value 200 and mask 0xF800 the shift is 11 and the width 5, so
  // 200 >> 3 is 25 and the result 0xC800. A zero mask returns early, since the shift loop would
  // find no bit to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1) ++bits;
  return ((value8 >> (8 - std::min(bits, 8))) << shift) & mask;
}

// DIB pixels deeper than 8 bits (5-5-5, BGR, BGRX) into an RGB surface.
int CopyDeepDib(plat::Surface& surface, const BitmapInfoHeader& info, std::span<const std::uint8_t> bits) {
  const plat::PixelFormat& f = surface.Format();
  // Packing needs channel masks and whole bytes per pixel, so palettised surfaces and depths below
  // 16 are refused.
  if (f.bitCount < 16 || (f.flags & plat::kPixelIndexed8)) return kDibBadPicture;
  const int w = info.biWidth, h = std::abs(info.biHeight);
  const int bpp = info.biBitCount / 8;
  const std::int64_t rowBytes = DibRowBytes(w, info.biBitCount);
  // The size needed is worked out in 64 bits and a short buffer is refused before the surface is
  // locked, so the loops below need no checks on the source.
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(bits.size()) < rowBytes * h) return kDibBadPicture;
  std::uint8_t* dst = nullptr;
  int pitch = 0;
  DrawResult r;
  int busy = 0;
  while ((r = surface.Lock(&dst, &pitch)) == DrawResult::WasStillDrawing && ++busy < kDibBusyRetries) {}
  if (r != DrawResult::Ok) return kDibCallFailed;
  const int outBpp = static_cast<int>(f.bitCount) / 8;
  // A picture larger than the surface is cut at the right and bottom, unlike in the palettised
  // path, which refuses it.
  const int rows = std::min(h, surface.Height()), cols = std::min(w, surface.Width());
  for (int y = 0; y < rows; ++y) {
    // A positive height means the last stored row is the top one: with h = 4, surface row 0 reads
    // stored row 3.
    const int from = info.biHeight > 0 ? h - 1 - y : y;
    const std::uint8_t* s = bits.data() + from * rowBytes;
    std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < cols; ++x) {
      std::uint32_t red, green, blue;
      const std::uint8_t* p = s + x * bpp;
      if (bpp == 2) {
        // Five-bit channels are widened with zero low bits, so white, 0x7FFF, gives 248 for each
        // channel. On a 5-6-5 surface these pack to 31, 62 and 31, or 0xFFDF.
        const std::uint32_t v = ReadU16(p);
        red = ((v >> 10) & 31) << 3;
        green = ((v >> 5) & 31) << 3;
        blue = (v & 31) << 3;
      } else {
        blue = p[0];
        green = p[1];
        red = p[2];
      }
      const std::uint32_t v =
          PackChannel(red, f.redMask) | PackChannel(green, f.greenMask) | PackChannel(blue, f.blueMask);
      for (int b = 0; b < outBpp; ++b) d[x * outBpp + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
  }
  surface.Unlock();
  return kDibOk;
}

// Where the pixels of a BMP image start (after the colour table), or 0 when
// the image cannot hold them.
std::size_t BmpPixelOffset(const BitmapInfoHeader& info) {
  // Above 8 bits no table is counted and the pixels follow the headers at 54. Otherwise the table
  // is taken as full, with 4 bytes for each possible index: 1 bit gives 54 + 8 = 62, 4 bits give
  // 54 + 64 = 118.
  if (info.biBitCount > 8) return kTableAt;
  return kTableAt + 4 * (std::size_t{1} << info.biBitCount);
}

bool SupportedBmpDepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

void MakePixelFormat(int code, plat::PixelFormat* out) {
  *out = plat::PixelFormat{};
  if (code < 1 || code > 14 || code == 5) return;
  const FormatRow& row = kFormats[code];
  *out = plat::PixelFormat{row.flags, row.bits, row.red, row.green, row.blue};
}

int GetPixelFormatCode(const plat::PixelFormat& f) {
  // The bit count alone settles 1, 2 and 4 bits; at 8 bits the indexed flag separates 4 from 6. At
  // 16 bits the green mask tells 5-5-5 from 5-6-5 and the red mask then gives the channel order,
  // so green 0x07E0 with red 0xF800 is 9.
  switch (f.bitCount) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return (f.flags & plat::kPixelIndexed8) ? 4 : 6;
    case 16:
      if (f.greenMask == 0x03E0) return f.redMask == 0x7C00 ? 7 : 8;
      return f.redMask == 0xF800 ? 9 : 10;
    case 24: return f.redMask == 0xFF0000 ? 11 : 12;
    case 32: return f.redMask == 0xFF0000 ? 13 : 14;
    default: return 0;
  }
}

int GetFormatBitCount(int code) {
  if (code < 1 || code > 14) return 0;
  return static_cast<int>(kFormats[code].bits);
}

int CopyDibToSurface(plat::Surface& surface, const BitmapInfoHeader& info, std::span<const std::uint8_t> bits) {
  // Up to 8 bits the bytes are palette indexes and are copied unchanged; deeper pictures go
  // through channel conversion.
  if (info.biBitCount > 8) return CopyDeepDib(surface, info, bits);
  const int w = info.biWidth, h = std::abs(info.biHeight);
  if (w <= 0 || h <= 0 || info.biBitCount == 0) return kDibBadPicture;
  const std::int64_t rowBytes = DibRowBytes(w, info.biBitCount);
  if (static_cast<std::int64_t>(bits.size()) < rowBytes * h) return kDibBadPicture;
  if (w > surface.Width() || h > surface.Height()) return kDibCallFailed;
  std::uint8_t* dst = nullptr;
  int pitch = 0;
  DrawResult r;
  int busy = 0;
  while ((r = surface.Lock(&dst, &pitch)) == DrawResult::WasStillDrawing && ++busy < kDibBusyRetries) {}
  if (r != DrawResult::Ok) return ErrorCode(r);
  // Stored rows are padded to 4 bytes and surface rows to the pitch, so the shorter length is
  // copied. A width of 5 at 8 bits has 8 stored bytes; copying a longer pitch would read past the
  // last row.
  const std::size_t copy = static_cast<std::size_t>(std::min<std::int64_t>(rowBytes, pitch));
  for (int y = 0; y < h; ++y) {
    const int from = info.biHeight > 0 ? h - 1 - y : y;
    std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * pitch, bits.data() + from * rowBytes, copy);
  }
  if (surface.Unlock() != DrawResult::Ok) DebugTrace("%s", GetDDErrorText(0));
  return kDibOk;
}

// ---- construction ----

CDDDib::CDDDib() { m_listNode = gSurfaceList.AddTail(this); }

// Each of the other constructors delegates to the plain one, so the wrapper is on gSurfaceList
// before loading starts and stays there when loading fails.
CDDDib::CDDDib(const char* path, int videoMemory, int want3D) : CDDDib() {
  LoadBitmap(std::make_unique<CMemBlock>(path, 1), videoMemory, want3D);
}

CDDDib::CDDDib(int width, int height, int formatCode, int videoMemory, int want3D) : CDDDib() {
  Create(width, height, formatCode, videoMemory, want3D);
}

CDDDib::CDDDib(std::shared_ptr<plat::Surface> surface) : CDDDib() {
  // The surface is shared rather than created here, so its colour key is left as it was, and it
  // lives on after Free while another owner holds it.
  m_borrowed = 1;
  if (!surface) return;
  m_surface = std::move(surface);
  m_width = static_cast<std::int16_t>(m_surface->Width());
  m_height = static_cast<std::int16_t>(m_surface->Height());
  m_formatCode = static_cast<std::uint8_t>(GetPixelFormatCode(m_surface->Format()));
}

CDDDib::~CDDDib() {
  Free();
  if (m_listNode) gSurfaceList.RemoveAt(m_listNode);
  m_listNode = nullptr;
}

void CDDDib::Free() {
  // The device context goes first because it works on the surface. A lock is ended next, and the
  // palette and clipper are detached before their references are given back, so the surface is not
  // left pointing at a destroyed object.
  m_dc.reset();
  if (m_surface) {
    if (m_locked) m_surface->Unlock();
    m_surface->SetPalette(nullptr);
    if (m_palette) m_palette->Release();
    m_surface->SetClipper(nullptr);
    if (m_clipper) m_clipper->Release();
  }
  m_restoreCopy.reset();
  m_surface.reset();
  m_palette = nullptr;
  m_clipper = nullptr;
  m_width = m_height = 0;
  m_formatCode = m_locked = m_borrowed = m_restoreKind = 0;
}

int CDDDib::Create(int width, int height, int formatCode, int videoMemory, int want3D) {
  // This refusal keeps the old picture. After it Free has run, so a later failure leaves the
  // wrapper empty.
  if (width < 1 && height < 1) return kDibBadArgument;
  Free();
  // The sizes are stored in 16-bit members, whose largest value is 32767.
  if (width > 32767 || height > 32767) return kDibCreateFailed;
  plat::SurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.caps =
      plat::kCapsOffscreenPlain | (want3D ? plat::kCaps3DDevice : 0) | (videoMemory ? 0 : plat::kCapsSystemMemory);
  if (formatCode != 0) {
    desc.hasFormat = true;
    MakePixelFormat(formatCode, &desc.format);
  }
  std::shared_ptr<plat::Surface> surface;
  // When the first request is refused, a second one adds system memory before giving up.
  if (plat::CreateSurface(desc, &surface) != DrawResult::Ok) {
    desc.caps |= plat::kCapsSystemMemory;
    if (plat::CreateSurface(desc, &surface) != DrawResult::Ok) return kDibCreateFailed;
  }
  m_surface = std::move(surface);
  m_width = static_cast<std::int16_t>(width);
  m_height = static_cast<std::int16_t>(height);
  // The code is read back from the finished surface, since code 0 leaves the choice of format to
  // the display.
  m_formatCode = static_cast<std::uint8_t>(GetPixelFormatCode(m_surface->Format()));
  m_surface->SetColorKey(1, 1);
  return kDibOk;
}

int CDDDib::LoadBitmap(std::unique_ptr<CMemBlock> image, int videoMemory, int want3D) {
  // 54 bytes hold both headers, so reading them stays inside the image.
  if (!image || !image->m_data || image->m_size < 54) return kDibBadPicture;
  const std::span<const std::uint8_t> bytes = image->Bytes();
  if (bytes[0] != 'B' || bytes[1] != 'M') return kDibBadPicture;
  const BitmapInfoHeader info = BitmapInfoHeader::Read(bytes.subspan(kInfoAt));
  if (!SupportedBmpDepth(info.biBitCount)) return kDibBadPicture;
  const std::size_t pixelsAt = BmpPixelOffset(info);
  if (pixelsAt > bytes.size()) return kDibBadPicture;
  // The height is negative for a top-down picture. It is widened before abs because the magnitude
  // of the lowest 32-bit value does not fit in 32 bits. The size limits are tested before the
  // product, which keeps that small enough for 64 bits.
  const std::int64_t rows = std::abs(static_cast<std::int64_t>(info.biHeight));
  if (info.biWidth > 32767 || rows > 32767 ||
      DibRowBytes(std::max(info.biWidth, 0), info.biBitCount) * rows >
          static_cast<std::int64_t>(bytes.size() - pixelsAt))
    return kDibBadPicture;
  if (info.biBitCount > 8) {
    // Deep pictures take the display's own format, passed as code 0, so the front surface must
    // exist and have 16, 24 or 32 bits for CopyDeepDib to pack into.
    if (!gFrontDib || !gFrontDib->GetSurface() || gFrontDib->GetFormatCode() < 7 || gFrontDib->GetFormatCode() > 14)
      return kDibBadPicture;
    if (Create(info.biWidth, info.biHeight, 0, videoMemory, want3D) != kDibOk) return kDibCreateFailed;
  } else {
    const int code = info.biBitCount == 1 ? 1 : info.biBitCount == 2 ? 2 : info.biBitCount == 4 ? 3 : 4;
    if (Create(info.biWidth, info.biHeight, code, videoMemory, want3D) != kDibOk) return kDibCreateFailed;
    const int n = 1 << info.biBitCount;
    std::vector<plat::PaletteEntry> entries(256);
    for (int i = 0; i < n; ++i) {
      // BMP stores blue first and the palette entry red first, so q[0] and q[2] trade places. A
      // 4-bit picture fills 16 of the 256 entries.
      const std::uint8_t* q = bytes.data() + kTableAt + 4 * i;
      entries[static_cast<std::size_t>(i)] = plat::PaletteEntry{q[2], q[1], q[0], q[3]};
    }
    const std::uint32_t caps = info.biBitCount == 1   ? plat::kPaletteCaps1Bit
                               : info.biBitCount == 2 ? plat::kPaletteCaps2Bit
                               : info.biBitCount == 4 ? plat::kPaletteCaps4Bit
                                                      : plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256;
    if (CDDPalette* palette = CreatePalette(caps, entries.data())) {
      SetPalette(palette);
      // SetPalette has taken its own reference, so the one from creation is given back.
      palette->Release();
    }
  }
  CopyDibToSurface(*m_surface, info, bytes.subspan(pixelsAt));
  // The whole file image is kept, so Restore can read the headers again and repeat the copy above.
  // This has to follow Create, whose call to Free would discard it.
  m_restoreCopy = std::move(image);
  m_restoreKind = kRestoreBitmap;
  return kDibOk;
}

int CDDDib::SaveBitmap(const char* path) {
  // BMP rows are padded to a multiple of 4 bytes. Demanding such a width lets the rows follow each
  // other without padding, so a 640 by 480 picture makes a file of 1078 + 307200 = 308278 bytes.
  if (!m_surface || m_formatCode != 4 || !m_palette || !m_palette->m_palette || m_width % 4 != 0 || !path)
    return kDibBadArgument;
  const int w = GetWidth(), h = GetHeight();
  std::vector<std::uint8_t> file(kBmpHeaderBytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  // The file size goes at offset 2 and the start of the pixels at 10; bytes 6 to 9 stay zero from
  // the vector.
  WriteU32(p + 2, static_cast<std::uint32_t>(file.size()));
  WriteU32(p + 10, kBmpHeaderBytes);
  BitmapInfoHeader info;
  info.biWidth = w;
  info.biHeight = h;
  info.biBitCount = 8;
  info.biSizeImage = static_cast<std::uint32_t>(w * h);
  info.Write(std::span(file).subspan(kInfoAt));
  PaletteEntryTable entries{};
  m_palette->GetEntries(0, 256, entries.data());
  for (int i = 0; i < 256; ++i) {
    std::uint8_t* q = p + kTableAt + 4 * i;
    q[0] = entries[static_cast<std::size_t>(i)].blue;
    q[1] = entries[static_cast<std::size_t>(i)].green;
    q[2] = entries[static_cast<std::size_t>(i)].red;
    q[3] = entries[static_cast<std::size_t>(i)].flags;
  }
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  const int rc = Lock(&bits, &pitch);
  if (rc != kDibOk) return rc;
  // The positive height written above promises bottom-up rows, so the first file row comes from
  // surface row h - 1. The surface is stepped by pitch, which can exceed the width.
  for (int y = 0; y < h; ++y)
    std::memcpy(p + kBmpHeaderBytes + static_cast<std::size_t>(y) * w,
                bits + static_cast<std::ptrdiff_t>(h - 1 - y) * pitch, static_cast<std::size_t>(w));
  Unlock();
  // A file that cannot be written is reported, not taken for a saved picture.
  FILE* out = plat::OpenFile(path, "wb");
  if (!out) return kDibCallFailed;
  // The file is closed even after a short write, and the result of closing counts too, since
  // buffered bytes may be written only then.
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  const bool closed = std::fclose(out) == 0;
  return written && closed ? kDibOk : kDibCallFailed;
}

int CDDDib::KeepCopy() {
  if (!m_surface || !IsInVideoMemory()) return kDibOk;
  // An older copy is dropped before locking, so a failure from here on leaves no copy rather than
  // an outdated one, and still returns kDibOk.
  m_restoreCopy.reset();
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (Lock(&bits, &pitch) != kDibOk) return kDibOk;
  const int h = GetHeight();
  // Rows keep the surface's spacing, with row y at y * pitch, the same offset Restore uses for
  // kRestoreRows.
  const std::size_t size = static_cast<std::size_t>(h) * static_cast<std::size_t>(pitch);
  const char* name = GetTempFile("DIB");
  auto copy = std::make_unique<CMemBlock>(static_cast<int>(size), name, 1, nullptr);
  if (copy->m_data) {
    auto* out = static_cast<std::uint8_t*>(copy->m_data);
    for (int y = 0; y < h; ++y)
      std::memcpy(out + static_cast<std::size_t>(y) * pitch, bits + static_cast<std::ptrdiff_t>(y) * pitch,
                  static_cast<std::size_t>(GetWidth()));
    m_restoreCopy = std::move(copy);
    m_restoreKind = kRestoreRows;
  }
  Unlock();
  return kDibOk;
}

void CDDDib::SetRestoreCopy(std::unique_ptr<CMemBlock> copy, std::uint8_t kind) {
  m_restoreCopy = std::move(copy);
  m_restoreKind = kind;
}

bool CDDDib::IsScreenSurface() const {
  return m_surface && (m_surface == gPrimarySurface || m_surface == gBackBufferSurface);
}

int CDDDib::Restore() {
  if (!m_surface) return kDibNoSurface;
  // Both screen surfaces are restored through the primary one, and no kept copy is drawn into
  // them.
  if (IsScreenSurface()) {
    if (!gPrimarySurface) return kDibCallFailed;
    return gPrimarySurface->Restore() == DrawResult::Ok ? kDibOk : kDibCallFailed;
  }
  // Getting the memory back does not bring the pixels back, so they are rebuilt from the kept
  // copy. Without a usable copy the surface itself is still restored and kDibOk is returned.
  if (m_surface->Restore() != DrawResult::Ok) return kDibCallFailed;
  if (!m_restoreCopy || !m_restoreCopy->m_data) return kDibOk;
  const std::span<const std::uint8_t> kept = m_restoreCopy->Bytes();
  const int w = GetWidth(), h = GetHeight();
  switch (m_restoreKind) {
    case kRestoreBitmap: {
      if (kept.size() < 54) return kDibOk;
      const BitmapInfoHeader info = BitmapInfoHeader::Read(kept.subspan(kInfoAt));
      const std::size_t at = BmpPixelOffset(info);
      if (at <= kept.size()) CopyDibToSurface(*m_surface, info, kept.subspan(at));
      return kDibOk;
    }
    case kRestoreRows: {
      std::uint8_t* bits = nullptr;
      int pitch = 0;
      if (Lock(&bits, &pitch) != kDibOk) return kDibOk;
      for (int y = 0; y < h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        // Stops at the first row the copy cannot supply in full.
        if (at + static_cast<std::size_t>(w) > kept.size()) break;
        std::memcpy(bits + at, kept.data() + at, static_cast<std::size_t>(w));
      }
      Unlock();
      return kDibOk;
    }
    case kRestoreCoded: {
      std::uint8_t* bits = nullptr;
      int pitch = 0;
      if (kept.size() < BitmapInfoHeader::kSize || Lock(&bits, &pitch) != kDibOk) return kDibOk;
      // Index 1 is laid down first, so the area outside a smaller picture, or the whole surface
      // when decoding fails, comes back transparent.
      std::memset(bits, 1, static_cast<std::size_t>(h) * static_cast<std::size_t>(pitch));
      const BitmapInfoHeader coded = BitmapInfoHeader::Read(kept);
      // The decoder is asked for uncompressed output of the same size. Its rows lie coded.biWidth
      // apart and the surface's lie pitch apart, so they are copied one by one.
      BitmapInfoHeader plain = coded;
      plain.biCompression = kBiRgb;
      std::vector<std::uint8_t> pixels;
      if (ConvertBitmap(coded, kept.subspan(BitmapInfoHeader::kSize), &plain, &pixels, 0, -1) == kCodecOk) {
        const int cw = std::min(coded.biWidth, w), ch = std::min(std::abs(coded.biHeight), h);
        for (int y = 0; y < ch; ++y)
          std::memcpy(bits + static_cast<std::ptrdiff_t>(y) * pitch,
                      pixels.data() + static_cast<std::size_t>(y) * coded.biWidth, static_cast<std::size_t>(cw));
      }
      Unlock();
      return kDibOk;
    }
    case kRestoreRle: {
      std::uint8_t* bits = nullptr;
      int pitch = 0;
      if (Lock(&bits, &pitch) != kDibOk) return kDibOk;
      std::memset(bits, 1, static_cast<std::size_t>(h) * static_cast<std::size_t>(pitch));
      // The sprite is as wide as the surface; its rows lie pitch bytes apart.
      BlitRleSprite(kept, w, h, RleTarget{bits, pitch, h}, 0, 0, RleClip{0, 0, w, h});
      Unlock();
      return kDibOk;
    }
    default: return kDibOk;
  }
}

// A wrapper without a surface counts as not lost. kDibLost is nonzero, so callers can use the
// result as a condition.
int CDDDib::IsLost() const { return m_surface && m_surface->IsLost() != DrawResult::Ok ? kDibLost : kDibOk; }

int CDDDib::IsInVideoMemory() const { return m_surface && (m_surface->Caps() & plat::kCapsVideoMemory) ? 1 : 0; }

int CDDDib::RestoreAfterLoss(CDDDib* other) {
  // A copy can fail because either side lost its memory, so both are checked. The test against
  // this avoids a second restore when a surface is copied onto itself.
  if (IsLost()) {
    const int rc = Restore();
    if (rc != kDibOk) return rc;
  }
  if (other && other != this && other->IsLost()) return other->Restore();
  return kDibOk;
}

// ---- copies ----

int CDDDib::Blt(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY) {
  return Copy(x, y, w, h, src, srcX, srcY, false);
}

int CDDDib::BltKeyed(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY) {
  return Copy(x, y, w, h, src, srcX, srcY, true);
}

int CDDDib::Copy(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY, bool keyed) {
  if (!m_surface) return kDibNoSurface;
  // With a clipper attached, the call goes on with equal source and destination sizes, and the
  // checks and trimming below are skipped.
  if (m_clipper) return StretchBlt(x, y, w, h, src, srcX, srcY, w, h, keyed ? plat::kBltKeySrc : 0);
  if (!src) return kDibBadArgument;
  if (!src->m_surface) return kDibNoSurface;
  if (srcX < 0 || srcY < 0) return kDibBadArgument;
  const int sw = src->GetWidth(), sh = src->GetHeight();
  if (srcX >= sw || srcY >= sh) return kDibBadArgument;
  // The size is cut to the source first and to the destination afterwards, so the rectangles
  // finally passed on lie inside both surfaces.
  w = std::min(w, sw - srcX);
  h = std::min(h, sh - srcY);
  const int dw = GetWidth(), dh = GetHeight();
  if (x >= dw || y >= dh || x + w <= 0 || y + h <= 0 || w <= 0 || h <= 0) return kDibOk;
  // Cutting off the left edge moves the source by the same amount: x = -10, w = 50 and srcX = 0
  // become srcX = 10, w = 40 and x = 0. x is zeroed last because the other two need its value, and
  // the test x + w > 0 above keeps w positive.
  if (x < 0) {
    srcX -= x;
    w += x;
    x = 0;
  }
  w = std::min(w, dw - x);
  if (y < 0) {
    srcY -= y;
    h += y;
    y = 0;
  }
  h = std::min(h, dh - y);
  Unlock();
  src->Unlock();
  const plat::Rect from{srcX, srcY, srcX + w, srcY + h};
  const plat::Rect to{x, y, x + w, y + h};
  const bool screen = IsScreenSurface();
  int busy = 0, lost = 0;
  // Lost and busy results have separate counters, so waiting does not use up the restores. A
  // failed restore is reported; any other final result ends the copy with kDibOk.
  for (;;) {
    const DrawResult r =
        screen ? m_surface->BltFast(x, y, src->m_surface.get(), &from,
                                    keyed ? plat::kBltFastSrcColorKey : plat::kBltFastNoColorKey)
               : m_surface->Blt(&to, src->m_surface.get(), &from, plat::kBltAsync | (keyed ? plat::kBltKeySrc : 0));
    if (r == DrawResult::SurfaceLost && lost++ < kLostRetries) {
      const int rc = RestoreAfterLoss(src);
      if (rc != kDibOk) return rc;
      continue;
    }
    if (r == DrawResult::WasStillDrawing && busy++ < kDibBusyRetries) continue;
    return kDibOk;
  }
}

int CDDDib::StretchBlt(int x, int y, int w, int h, CDDDib* src, int srcX, int srcY, int srcW, int srcH,
                       std::uint32_t bltFlags) {
  if (!m_surface) return kDibNoSurface;
  if (!src) return kDibBadArgument;
  if (!src->m_surface) return kDibNoSurface;
  Unlock();
  src->Unlock();
  const plat::Rect to{x, y, x + w, y + h};
  const plat::Rect from{srcX, srcY, srcX + srcW, srcY + srcH};
  int busy = 0, lost = 0;
  // The same retry scheme as in Copy, except that a lasting error is written to the trace before
  // kDibOk is returned.
  for (;;) {
    const DrawResult r = m_surface->Blt(&to, src->m_surface.get(), &from, bltFlags | plat::kBltAsync);
    if (r == DrawResult::Ok) return kDibOk;
    if (r == DrawResult::SurfaceLost && lost++ < kLostRetries) {
      const int rc = RestoreAfterLoss(src);
      if (rc != kDibOk) return rc;
      continue;
    }
    if (r == DrawResult::WasStillDrawing && busy++ < kDibBusyRetries) continue;
    DebugTrace("%s", GetDDErrorText(ErrorCode(r)));
    return kDibOk;
  }
}

int CDDDib::Fill(int x, int y, int w, int h, std::uint32_t colour) {
  if (!m_surface) return kDibNoSurface;
  Unlock();
  const plat::Rect r{x, y, x + w, y + h};
  int busy = 0, lost = 0;
  for (;;) {
    const DrawResult res = m_surface->Blt(&r, nullptr, nullptr, plat::kBltColorFill | plat::kBltAsync, colour);
    if (res == DrawResult::Ok) return kDibOk;
    if (res == DrawResult::SurfaceLost && lost++ < kLostRetries) {
      // A fill has no source, so only this surface needs restoring.
      const int rc = Restore();
      if (rc != kDibOk) return rc;
      continue;
    }
    if (res == DrawResult::WasStillDrawing && busy++ < kDibBusyRetries) continue;
    break;
  }
  // Stretch one pixel of the colour over the rectangle instead.
  CDDDib pixel(1, 1, 0, 0, 0);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (pixel.Lock(&bits, &pitch) == kDibOk) {
    // Depths below 8 bits divide to 0, hence the minimum of one byte. The colour is stored lowest
    // byte first: 0x7C00 at 16 bits becomes 0x00, then 0x7C.
    const int bytes = std::max(1, GetFormatBitCount(pixel.GetFormatCode()) / 8);
    for (int i = 0; i < bytes; ++i) bits[i] = static_cast<std::uint8_t>(colour >> (8 * i));
    pixel.Unlock();
  }
  return StretchBlt(x, y, w, h, &pixel, 0, 0, 1, 1, 0);
}

int CDDDib::Lock(std::uint8_t** bits, int* pitch) {
  // Locks do not nest. A second Lock ends the first, so the earlier pixel pointer must no longer
  // be used and one Unlock is enough.
  if (m_locked) Unlock();
  if (!m_surface) return kDibNoSurface;
  DrawResult r;
  int busy = 0;
  while ((r = m_surface->Lock(bits, pitch)) == DrawResult::WasStillDrawing && ++busy < kDibBusyRetries) {}
  if (r == DrawResult::Ok) {
    m_locked = 1;
    return kDibOk;
  }
  if (r == DrawResult::SurfaceLost) {
    const int rc = Restore();
    if (rc != kDibOk) return rc;
  }
  DebugTrace("CDDDib::Lock error%s", GetDDErrorText(ErrorCode(r)));
  return kDibCallFailed;
}

int CDDDib::Unlock() {
  if (!m_surface) return kDibNoSurface;
  // Without a lock nothing happens and kDibOk is returned, which lets the drawing methods call
  // this unconditionally.
  if (m_locked) {
    m_surface->Unlock();
    m_locked = 0;
  }
  return kDibOk;
}

int CDDDib::GetColorKey(std::uint32_t which, std::uint32_t* low, std::uint32_t* high) const {
  if (!m_surface) return kDibNoSurface;
  if (which != kColorKeySrcBlt || !m_surface->GetColorKey(low, high)) return kDibCallFailed;
  return kDibOk;
}

int CDDDib::SetPalette(CDDPalette* palette) {
  if (!m_surface) return kDibNoSurface;
  if (palette && palette == m_palette) return kDibOk;
  if (!palette) {
    m_surface->SetPalette(nullptr);
  } else if (!palette->m_palette || m_surface->SetPalette(palette->m_palette) != DrawResult::Ok) {
    // When the new palette is refused, the old one is put back on the surface, and m_palette and
    // the reference counts stay as they were.
    m_surface->SetPalette(m_palette ? m_palette->m_palette : nullptr);
    return kDibCallFailed;
  }
  Hold(m_palette, palette);
  return kDibOk;
}

int CDDDib::SetClipper(CDDClipper* clipper) {
  if (!m_surface) return kDibNoSurface;
  if (clipper && clipper == m_clipper) return kDibOk;
  if (clipper && !clipper->m_clipper) return kDibCallFailed;
  // The surface is switched before Hold releases the old clipper, which that release may destroy.
  m_surface->SetClipper(clipper ? clipper->m_clipper : nullptr);
  Hold(m_clipper, clipper);
  return kDibOk;
}

// ---- re-colouring ----

int CDDDib::CheckRemap(CDDPalette* palette, PaletteEntryTable* oldEntries, PaletteEntryTable* newEntries) {
  // Runs before the pixels or the palette are changed, so a refusal leaves the picture as it was.
  // Both palettes are copied out because the remap table is built from old and new colours
  // together.
  if (!m_surface) return kDibNoSurface;
  if (!palette || !palette->m_palette) return kDibBadArgument;
  if ((palette->m_palette->Caps() & plat::kPaletteCaps8Bit) && m_formatCode != 4) return kDibNotPalettised;
  if (!m_palette || !m_palette->m_palette) return kDibNoPalette;
  *oldEntries = PaletteEntryTable{};
  *newEntries = PaletteEntryTable{};
  m_palette->GetEntries(0, m_palette->m_palette->Size(), oldEntries->data());
  palette->GetEntries(0, palette->m_palette->Size(), newEntries->data());
  return kDibOk;
}

int CDDDib::RemapWith(CDDPalette* palette, const RemapTable& table) {
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  // Each pixel is a palette index, so one table lookup re-colours it: if table[5] is 9, a pixel of
  // 5 becomes 9. The table must be built before this call, since SetPalette gives back the old
  // palette's reference.
  if (m_formatCode == 4 && Lock(&bits, &pitch) == kDibOk) {
    const int w = GetWidth(), h = GetHeight();
    for (int y = 0; y < h; ++y) {
      std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
      for (int x = 0; x < w; ++x) row[x] = table[row[x]];
    }
    Unlock();
  }
  SetPalette(palette);
  return kDibOk;
}

int CDDDib::RemapToPalette(CDDPalette* palette, int keepColourKey) {
  return RemapRange(palette, 0, 256, keepColourKey);
}

int CDDDib::RemapRange(CDDPalette* palette, int first, int end, int keepColourKey) {
  PaletteEntryTable oldEntries, newEntries;
  const int rc = CheckRemap(palette, &oldEntries, &newEntries);
  if (rc != kDibOk) return rc;
  std::uint32_t low = 0, high = 0;
  // The low byte of the colour key is passed on as the index to keep, and -1 stands for none.
  // Create sets the key to 1, so for its surfaces a nonzero keepColourKey gives keep = 1.
  const int keep = keepColourKey && m_surface->GetColorKey(&low, &high) ? static_cast<int>(low & 0xFF) : -1;
  return RemapWith(palette,
                   BuildRemapInRange(AsPaletteBytes(oldEntries), AsPaletteBytes(newEntries), first, end, keep));
}

int CDDDib::RemapMasked(CDDPalette* palette, int keepColourKey, UsableTable usable) {
  PaletteEntryTable oldEntries, newEntries;
  const int rc = CheckRemap(palette, &oldEntries, &newEntries);
  if (rc != kDibOk) return rc;
  std::uint32_t low = 0, high = 0;
  const int keep = keepColourKey && m_surface->GetColorKey(&low, &high) ? static_cast<int>(low & 0xFF) : -1;
  return RemapWith(palette, BuildRemapMasked(AsPaletteBytes(oldEntries), AsPaletteBytes(newEntries), usable, keep));
}

plat::DeviceContext* CDDDib::GetDC() {
  if (!m_surface) return nullptr;
  // The lock and an earlier device context are ended before a new context is opened, so a pointer
  // from a previous GetDC must no longer be used. An invalid context is destroyed on return and
  // m_dc stays empty.
  Unlock();
  m_dc.reset();
  auto dc = std::make_unique<plat::DeviceContext>(m_surface);
  if (!dc->IsValid()) return nullptr;
  m_dc = std::move(dc);
  return m_dc.get();
}

int CDDDib::ReleaseDC(plat::DeviceContext* dc) {
  if (!m_surface) return kDibNoSurface;
  // A pointer other than the current context is ignored, and kDibOk is still returned.
  if (dc && dc == m_dc.get()) m_dc.reset();
  return kDibOk;
}
