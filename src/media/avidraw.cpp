/*
 * Draws movie frames into a CDDDib by acting as the draw handler of the platform's movie player.
 * Open ties a movie to a player and installs AviDrawProc, whose messages then lead to BeginDraw
 * for tables and palette, DrawFrame for the pictures and EndDraw for the clean-up. The current
 * player travels through gCurrentAviPlayer, which DRV_OPEN returns as the instance for later
 * messages. Convert does the pixel work; on 8-bit targets it dithers, as LoadBackgroundDithered
 * does, with pairs of palette indexes that fit the colours of GetVideoPalette.
 */
#include "media/avidraw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "base/memblock.h"
#include "display/ddpalette.h"
#include "display/display.h"
#include "platform/clock.h"

CAviDraw* gCurrentAviPlayer = nullptr;

namespace {

constexpr int kFormat8 = 4;
constexpr int kFormat555 = 7;
constexpr int kFormat565 = 9;

// The notify windows of open players.
std::map<plat::HWND, CAviDraw*>& NotifyWindows() {
  static std::map<plat::HWND, CAviDraw*> windows;
  return windows;
}

// Clears m_playing when a movie reports its successful end. The device id must match as well as
// the window, so a notice for another device changes nothing.
std::intptr_t NotifyProc(plat::HWND window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == plat::MM_MCINOTIFY && wParam == plat::kMciNotifySuccessful) {
    auto it = NotifyWindows().find(window);
    if (it != NotifyWindows().end() && it->second->m_device && it->second->m_device->DeviceId() == lParam)
      it->second->m_playing = 0;
    return 0;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

// A source pixel as a 15-bit colour; the top bit of a 16-bit pixel is not
// part of the colour and would index past the tables.
inline std::uint16_t Pixel16(const std::uint8_t* row, int k) {
  return static_cast<std::uint16_t>((row[2 * k] | row[2 * k + 1] << 8) & 0x7FFF);
}
inline std::uint16_t Raw16(const std::uint8_t* row, int k) {
  return static_cast<std::uint16_t>(row[2 * k] | row[2 * k + 1] << 8);
}
// Bytes lie blue, green, red. Red 255, green 128, blue 0 become 31, 16 and 0, packed as 0x7E00.
inline std::uint16_t Pixel24To555(const std::uint8_t* row, int k) {
  const std::uint8_t* p = row + 3 * k;
  return static_cast<std::uint16_t>((p[2] >> 3) << 10 | (p[1] >> 3) << 5 | (p[0] >> 3));
}
inline std::uint16_t Pixel24To565(const std::uint8_t* row, int k) {
  const std::uint8_t* p = row + 3 * k;
  return static_cast<std::uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3));
}
// Two neighbours averaged per channel, 8 bits each to 5.
inline std::uint16_t Average24To555(const std::uint8_t* row, int k) {
  const std::uint8_t* a = row + 3 * k;
  const std::uint8_t* b = a + 3;
  return static_cast<std::uint16_t>(((a[2] + b[2]) >> 4) << 10 | ((a[1] + b[1]) >> 4) << 5 | ((a[0] + b[0]) >> 4));
}
// Per 5-bit channel, rounded down.
inline std::uint16_t Average555(std::uint16_t a, std::uint16_t b) {
  // The shared bits plus half of the differing ones; the mask 0x7BDE drops each channel's lowest
  // differing bit, which the shift would push into the channel below. Blue 3 and 6: 2 + (4 >> 1) =
  // 4.
  return static_cast<std::uint16_t>((a & b & 0x7FFF) + (((a ^ b) & 0x7BDE) >> 1));
}

inline void Put16(std::uint8_t* row, int x, std::uint16_t v) { std::memcpy(row + 2 * x, &v, 2); }
inline std::uint16_t Get16(const std::uint8_t* row, int x) {
  std::uint16_t v;
  std::memcpy(&v, row + 2 * x, 2);
  return v;
}
inline std::uint8_t PairByte(std::uint16_t pair, int second) {
  return static_cast<std::uint8_t>(second ? pair >> 8 : pair);
}

struct Layout {
  int ox, oy;    // where output pixel (0, 0) lands in the target
  int outWidth;  // output pixels per row
  int j0, j1;    // output columns inside the target
};

// Converts with explicit settings.
void Convert(const plat::DibFormat& header, const std::uint8_t* data, int srcStride, const FrameTarget& dst, int zoom,
             int interlaced, int x, int y) {
  const int w = header.width, h = header.height;
  const int bits = header.bitCount;
  // Sources other than 16-bit or 24-bit, and top-down pictures with their negative height, are
  // refused, leaving the target as it was.
  if (!data || !dst.bits || w <= 0 || h <= 0 || (bits != 16 && bits != 24)) return;
  if (dst.formatCode != kFormat8 && dst.formatCode != kFormat555 && dst.formatCode != kFormat565) return;
  const bool doubled = zoom == 2;
  const int scale = doubled ? 2 : 1;
  // Doubled frames ignore x and y and start at the target's corner.
  Layout L{doubled ? 0 : x, doubled ? 0 : y, w * scale, 0, 0};
  // Clips the columns once for the whole frame: at x = -10 with 320 pixels on a 640-pixel target,
  // j0 is 10 and j1 is 320. Rows are clipped one by one in dstRow, which gives null outside the
  // target.
  L.j0 = std::max(0, -L.ox);
  L.j1 = std::min(L.outWidth, dst.width - L.ox);
  if (L.j0 >= L.j1) return;
  const int outHeight = h * scale;
  // The source is stored bottom row first, so output row 0 comes from stored row h - 1.
  auto srcRow = [&](int r) { return data + static_cast<std::ptrdiff_t>(h - 1 - r) * srcStride; };
  auto dstRow = [&](int i) -> std::uint8_t* {
    const int ty = L.oy + i;
    if (ty < 0 || ty >= dst.height) return nullptr;
    return dst.bits + static_cast<std::ptrdiff_t>(ty) * dst.pitch;
  };
  const int bpp = dst.formatCode == kFormat8 ? 1 : 2;

  if (dst.formatCode == kFormat8) {
    const std::uint16_t* pairs = GetPairTable();
    const bool dropOdd = doubled && !interlaced && bits == 24;
    const int j1 = dropOdd ? std::min(L.j1, 2 * (w & ~1)) : L.j1;
    // Zoom 1 takes rows in pairs and drops an odd last one.
    const int rows = doubled ? outHeight : (h & ~1);
    for (int i = 0; i < rows; ++i) {
      const int second = i & 1;
      // Interlaced drawing leaves the odd rows as they are.
      if (doubled && second && interlaced) continue;
      std::uint8_t* out = dstRow(i);
      if (!out) continue;
      out += static_cast<std::ptrdiff_t>(L.ox) * bpp;
      const std::uint8_t* in = srcRow(doubled ? i >> 1 : i);
      for (int j = L.j0; j < j1; ++j) {
        // At zoom 1 two neighbouring columns share the left one's colour, because one colour needs
        // two bytes: columns 4 and 5 both use source pixel 4. Doubled, the two copies of source
        // pixel 2 fill columns 4 and 5.
        const int k = doubled ? j >> 1 : (j & ~1);
        const std::uint16_t c = bits == 16 ? Pixel16(in, k) : Pixel24To555(in, k);
        // The XOR swaps the two bytes on odd rows, so first and second alternate in a
        // checkerboard.
        out[j] = PairByte(pairs[c], (j & 1) ^ second);
      }
    }
    return;
  }

  if (dst.formatCode == kFormat555 && bits == 24 && doubled) {
    // The smoothing doubler: every other row from the source, each pixel
    // preceded by its average with the next; then each row between two
    // written rows their average. The last one repeats the last written
    // row, there being no row below the frame.
    const int jEnd = std::min(L.j1, 2 * (w - 1));
    // Average24To555 also reads pixel k + 1, so jEnd keeps k below the last source pixel.
    for (int r = 0; r < h; ++r) {
      std::uint8_t* out = dstRow(2 * r);
      if (!out) continue;
      const std::uint8_t* in = srcRow(r);
      for (int j = L.j0; j < jEnd; ++j) Put16(out, j, (j & 1) ? Pixel24To555(in, j >> 1) : Average24To555(in, j >> 1));
    }
    for (int r = 0; r < h; ++r) {
      std::uint8_t* out = dstRow(2 * r + 1);
      const std::uint8_t* above = dstRow(2 * r);
      if (!out || !above) continue;
      const std::uint8_t* below = r + 1 < h ? dstRow(2 * r + 2) : nullptr;
      if (!below) below = above;
      for (int j = L.j0; j < L.j1; ++j) Put16(out, j, Average555(Get16(above, j), Get16(below, j)));
    }
    return;
  }

  const std::uint16_t* t565 = GetRgb565Table();
  const bool interlacedRows = doubled && interlaced && bits == 16;
  for (int i = 0; i < outHeight; ++i) {
    if (interlacedRows && (i & 1)) continue;
    std::uint8_t* out = dstRow(i);
    if (!out) continue;
    out += static_cast<std::ptrdiff_t>(L.ox) * bpp;
    const std::uint8_t* in = srcRow(doubled ? i >> 1 : i);
    if (dst.formatCode == kFormat555) {
      if (bits == 16 && !doubled) {
        // Both sides have the same pixel layout, so the visible part is copied whole.
        std::memcpy(out + 2 * L.j0, in + 2 * L.j0, static_cast<std::size_t>(L.j1 - L.j0) * 2);
      } else if (bits == 16) {
        for (int j = L.j0; j < L.j1; ++j) Put16(out, j, Raw16(in, j >> 1));
      } else {
        for (int j = L.j0; j < L.j1; ++j) Put16(out, j, Pixel24To555(in, j));
      }
    } else if (bits == 16) {
      // The doubled table holds the same value twice: one look-up per pixel pair.
      for (int j = L.j0; j < L.j1; ++j) Put16(out, j, t565[Pixel16(in, doubled ? j >> 1 : j)]);
    } else {
      for (int j = L.j0; j < L.j1; ++j) Put16(out, j, Pixel24To565(in, doubled ? j >> 1 : j));
    }
  }
}

}  // namespace

// For each 15-bit colour, two palette indexes for neighbouring pixels: the low byte holds red and
// green, the high byte, from 128 up, green and blue. Each index has four bits of red or blue and
// three of green. White, 0x7FFF, gives 15 * 8 + 7 = 127 and 128 + 120 + 7 = 255, stored as 0xFF7F.
// The table is built on the first call and kept.
const std::uint16_t* GetPairTable() {
  static const std::vector<std::uint16_t> table = [] {
    std::vector<std::uint16_t> t(kColourTableSize);
    for (int v = 0; v < kColourTableSize; ++v) {
      const int r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
      const int first = (r >> 1) << 3 | g >> 2;
      // Adding 2 rounds green up in the second index where the first rounds down: green 6 gives 1
      // and 2, which together stand for the step between. The cap at 31 keeps the result within
      // three bits.
      const int second = 128 + ((b >> 1) << 3) + (std::min(g + 2, 31) >> 2);
      t[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(first | second << 8);
    }
    return t;
  }();
  return table.data();
}

// Red and green move up one bit and blue stays where it is; the new lowest green bit takes blue's
// top bit. Full green, 0x03E0, becomes 0x07C0, and white, 0x7FFF, becomes 0xFFFF.
const std::uint16_t* GetRgb565Table() {
  static const std::vector<std::uint16_t> table = [] {
    std::vector<std::uint16_t> t(kColourTableSize);
    for (int v = 0; v < kColourTableSize; ++v)
      t[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(((v ^ (v << 1)) & 0x1F) ^ (v << 1));
    return t;
  }();
  return table.data();
}

const std::uint32_t* GetRgb565DoubleTable() {
  static const std::vector<std::uint32_t> table = [] {
    const std::uint16_t* single = GetRgb565Table();
    std::vector<std::uint32_t> t(kColourTableSize);
    for (int v = 0; v < kColourTableSize; ++v) t[static_cast<std::size_t>(v)] = single[v] * 0x00010001u;
    return t;
  }();
  return table.data();
}

// The colours behind GetPairTable's indexes, so the two must change together. Entry 127 is red
// 240, green 112; entry 255 is green 112, blue 240.
void GetVideoPalette(plat::PaletteEntry out[256]) {
  for (int i = 0; i < 128; ++i) {
    out[i] =
        plat::PaletteEntry{static_cast<std::uint8_t>((i >> 3) * 16), static_cast<std::uint8_t>((i & 7) * 16), 0, 0};
    out[128 + i] =
        plat::PaletteEntry{0, static_cast<std::uint8_t>((i & 7) * 16), static_cast<std::uint8_t>((i >> 3) * 16), 0};
  }
}

CAviDraw::~CAviDraw() { Close(); }

int CAviDraw::Open(const char* path, plat::HWND parent, CDDDib* target) {
  Close();
  m_window = plat::CreateMessageWindow(NotifyProc);
  NotifyWindows()[m_window] = this;
  int error = 0;
  m_device = plat::Movie::Open(path ? path : "", &error);
  if (!m_device) {
    NotifyWindows().erase(m_window);
    plat::DestroyWindow(m_window);
    m_window = 0;
    // A failure without a code still returns non-zero, since 0 means opened.
    return error ? error : plat::kMovieInvalidFile;
  }
  m_interlaced = 1;
  m_zoom = 2;
  m_x = 0;
  m_y = 0;
  m_table = nullptr;
  m_playing = 0;
  m_target = target;
  m_device->SetNotifyWindow(m_window);
  // Set before the draw procedure goes in, because DRV_OPEN hands this pointer out as the
  // instance.
  gCurrentAviPlayer = this;
  m_device->SetDrawProcedure(AviDrawProc);
  return 0;
}

// A started movie keeps m_playing at 1 until NotifyProc sees its end or Stop or Close clears it.
void CAviDraw::Play(std::uint32_t) { m_playing = m_device && m_device->Play() ? 1 : 0; }

void CAviDraw::Stop() {
  if (m_device) m_device->Stop();
  m_playing = 0;
}

// Each part is checked, so a second call finds nothing left to release. The device goes before the
// window that was given to it for its notices.
void CAviDraw::Close() {
  if (m_device) {
    m_device->Stop();
    m_device.reset();
  }
  if (m_window) {
    NotifyWindows().erase(m_window);
    plat::DestroyWindow(m_window);
    m_window = 0;
  }
  m_playing = 0;
  // Another player may have become current meanwhile; its pointer is left alone.
  if (gCurrentAviPlayer == this) gCurrentAviPlayer = nullptr;
}

// If Run returns after 30 of 100 ms, the other 70 are slept. The unsigned difference stays right
// when the tick counter wraps.
void CAviDraw::Wait(std::uint32_t ms) {
  const std::uint32_t start = plat::GetTickMs();
  if (m_device && m_device->IsPlaying()) m_device->Run(ms);
  const std::uint32_t spent = plat::GetTickMs() - start;
  if (spent < ms) plat::SleepMs(ms - spent);
}

std::intptr_t CAviDraw::BeginDraw(std::uintptr_t, const plat::DrawBegin* begin) {
  if (!begin || !begin->format || begin->format->compression != plat::kBiRgb) return plat::kIcBadFormat;
  // A query asks only whether the format would do, so it must not touch tables or palette.
  if (begin->flags & plat::kIcDrawQuery) return plat::kIcOk;
  if (!m_target) return plat::kIcOk;
  switch (m_target->GetFormatCode()) {
    case kFormat8: {
      m_table = GetPairTable();
      plat::PaletteEntry entries[256];
      GetVideoPalette(entries);
      // An existing palette is overwritten in place and stays; a palette made here is marked by
      // m_paletteReused = 0, which tells ReleaseDrawPalette to take it off again.
      if (CDDPalette* own = m_target->GetPalette()) {
        own->SetEntries(0, 256, entries);
        m_paletteReused = 1;
      } else {
        if (CDDPalette* made = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, entries)) {
          m_target->SetPalette(made);
          made->Release();
        }
        m_paletteReused = 0;
      }
      break;
    }
    case kFormat565:
      // Our display has no hardware stretching: frames are always doubled in software.
      m_table =
          m_zoom == 2 ? static_cast<const void*>(GetRgb565DoubleTable()) : static_cast<const void*>(GetRgb565Table());
      break;
    default: m_table = nullptr; break;
  }
  return plat::kIcOk;
}

void CAviDraw::ReleaseDrawPalette() {
  if (!m_target || m_target->GetFormatCode() != kFormat8 || m_paletteReused) return;
  // The pixels are indexes into the palette about to go, so they are wiped first.
  m_target->Fill(0, 0, m_target->GetWidth(), m_target->GetHeight(), 0);
  m_target->SetPalette(nullptr);
}

void CAviDraw::EndDraw() { ReleaseDrawPalette(); }

void CAviDraw::DrawFrame(const plat::DrawFrame* frame) {
  if (!frame || !frame->format || !frame->data) return;
  if (frame->flags & (plat::kIcDrawUpdate | plat::kIcDrawNullFrame | plat::kIcDrawPreroll)) return;
  if (frame->flags & plat::kIcDrawHurryUp) return;
  const plat::DibFormat& f = *frame->format;
  if (f.width <= 0 || f.height <= 0 || f.width > plat::kMovieMaxSide || f.height > plat::kMovieMaxSide) return;
  const int stride = f.Stride();
  // The product is formed in 64 bits, so it cannot wrap and let a short buffer pass. A 24-bit
  // 320x240 frame needs 960 * 240 = 230400 bytes.
  if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(f.height) > frame->size) return;
  if (!m_target) return;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (m_target->Lock(&bits, &pitch) != kDibOk) return;
  const FrameTarget dst{bits, pitch, m_target->GetWidth(), m_target->GetHeight(), m_target->GetFormatCode()};
  ConvertFrame(f, frame->data, stride, dst);
  m_target->Unlock();
}

void CAviDraw::ConvertFrame(const plat::DibFormat& header, const std::uint8_t* data, int srcStride,
                            const FrameTarget& dst) const {
  Convert(header, data, srcStride, dst, m_zoom, m_interlaced, m_x, m_y);
}

std::intptr_t AviDrawProc(std::uintptr_t instance, std::uintptr_t, std::uint32_t message, std::intptr_t p1,
                          std::intptr_t p2) {
  auto* player = reinterpret_cast<CAviDraw*>(instance);
  switch (message) {
    case plat::DRV_OPEN: {
      auto* open = reinterpret_cast<plat::DrawOpen*>(p2);
      if (!open) return 1;
      if (open->fccType == plat::FourCC('v', 'i', 'd', 's') && open->flags != plat::kIcModeCompress &&
          open->flags != plat::kIcModeDecompress) {
        open->error = 0;
        return reinterpret_cast<std::intptr_t>(gCurrentAviPlayer);
      }
      gCurrentAviPlayer = nullptr;
      return 0;
    }
    case plat::DRV_LOAD:
    case plat::DRV_ENABLE:
    case plat::DRV_CLOSE:
    case plat::DRV_DISABLE:
    case plat::DRV_FREE:
    case plat::DRV_CONFIGURE:
    case plat::DRV_INSTALL:
    case plat::DRV_REMOVE: return 1;
    case kAviSetCurrentPlayer: gCurrentAviPlayer = reinterpret_cast<CAviDraw*>(p1); return 1;
    case plat::ICM_DRAW_QUERY: {
      const auto* format = reinterpret_cast<const plat::DibFormat*>(p1);
      return format && format->compression == plat::kBiRgb ? plat::kIcOk : plat::kIcBadFormat;
    }
    case plat::ICM_DRAW_SUGGESTFORMAT: {
      auto* suggest = reinterpret_cast<plat::DrawSuggest*>(p1);
      if (!suggest || !suggest->out) return plat::kDibHeaderWithPalette;
      plat::DibFormat out = suggest->in ? *suggest->in : plat::DibFormat{};
      const bool eightBit = player && player->m_target && player->m_target->GetFormatCode() == kFormat8;
      // On an 8-bit target only 24-bit frames are asked for as they are;
      // others come as RGB555, which the pairs draw (8-bit frames could
      // not be drawn at all).
      if (eightBit)
        out.bitCount = suggest->in && suggest->in->bitCount == 24 ? 24 : 16;
      else
        out.bitCount = 16;
      out.clrUsed = out.bitCount == 8 ? 256 : 0;
      out.compression = plat::kBiRgb;
      // The height may be negative for top-down pictures, but the size needs its amount: 320x240
      // at 16 bits is 640 * 240 = 153600.
      out.sizeImage = static_cast<std::uint32_t>(out.Stride()) *
                      static_cast<std::uint32_t>(out.height < 0 ? -out.height : out.height);
      *suggest->out = out;
      return plat::kIcOk;
    }
    case plat::ICM_DRAW_BEGIN:
      return player ? player->BeginDraw(instance, reinterpret_cast<const plat::DrawBegin*>(p1)) : plat::kIcUnsupported;
    case plat::ICM_DRAW:
      if (player) player->DrawFrame(reinterpret_cast<const plat::DrawFrame*>(p1));
      return plat::kIcOk;
    case plat::ICM_DRAW_END:
      if (player) player->EndDraw();
      return plat::kIcOk;
    case plat::DRV_QUERYCONFIGURE:
    case plat::ICM_DRAW_GET_PALETTE:
    case plat::ICM_DRAW_REALIZE:
    case plat::ICM_DRAW_CHANGEPALETTE:
    case plat::ICM_GETSTATE:
    case plat::ICM_SETSTATE: return 0;
    case plat::ICM_GETINFO: {
      auto* info = reinterpret_cast<plat::DrawInfo*>(p1);
      // p2 carries the caller's buffer size; one that is too small gets 0 and no write.
      if (!info || p2 < static_cast<std::intptr_t>(sizeof(plat::DrawInfo))) return 0;
      *info = plat::DrawInfo{};
      info->size = sizeof(plat::DrawInfo);
      info->fccType = plat::FourCC('v', 'i', 'd', 'c');
      info->fccHandler = plat::FourCC('D', 'D', 'A', 'V');
      info->flags = plat::kVidcfDraw;
      info->version = 0x10000;
      info->versionIcm = 0x104;
      constexpr std::u16string_view name = u"AVIDraw";
      constexpr std::u16string_view description = u"Direct Draw - AVI interface";
      std::copy(name.begin(), name.end(), info->name);
      std::copy(description.begin(), description.end(), info->description);
      return sizeof(plat::DrawInfo);
    }
    case plat::ICM_CONFIGURE:
    case plat::ICM_ABOUT: return plat::kIcUnsupported;
    default: return message >= plat::ICM_USER ? plat::kIcUnsupported : 0;
  }
}

// Loads an uncompressed 24-bit BMP into a new 8-bit surface that the caller must delete, or
// returns null. No palette is set: the pixels count on GetVideoPalette's colours.
CDDDib* LoadBackgroundDithered(const char* path) {
  CMemBlock file(path, 0);
  const std::span<const std::uint8_t> b = file.Bytes();
  auto u16 = [&](std::size_t o) { return static_cast<std::uint32_t>(b[o] | b[o + 1] << 8); };
  auto u32 = [&](std::size_t o) { return u16(o) | u16(o + 2) << 16; };
  // u16 and u32 do not check bounds, so the 54 bytes of the two BMP headers must be there before
  // the fields are read.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
  const auto width = static_cast<std::int32_t>(u32(18));
  const auto rawHeight = static_cast<std::int32_t>(u32(22));
  const std::uint32_t bitCount = u16(28), compression = u32(30), offset = u32(10);
  if (bitCount != 24 || compression != 0 || width <= 0 || width > plat::kMovieMaxSide || rawHeight == 0 ||
      rawHeight < -plat::kMovieMaxSide || rawHeight > plat::kMovieMaxSide)
    return nullptr;
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  // BMP rows are padded to four bytes: 321 pixels take 963 bytes, stored as 964.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // Dividing the bytes left by the stride avoids a product that could overflow; the offset is
  // tested first so that the subtraction cannot wrap.
  if (offset < 54 || offset > b.size() || (b.size() - offset) / stride < static_cast<std::size_t>(height))
    return nullptr;

  auto* surface = new CDDDib(width, height, kFormat8, 0, 0);
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (!surface->GetSurface() || surface->Lock(&bits, &pitch) != kDibOk) {
    delete surface;
    return nullptr;
  }
  const std::uint16_t* pairs = GetPairTable();
  for (int row = 0; row + 1 < height; row += 2) {
    for (int second = 0; second < 2; ++second) {
      const int r = row + second;
      const std::uint8_t* in = b.data() + offset + stride * static_cast<std::size_t>(bottomUp ? height - 1 - r : r);
      std::uint8_t* out = bits + static_cast<std::ptrdiff_t>(r) * pitch;
      for (int x = 0; x < width; ++x) out[x] = PairByte(pairs[Pixel24To555(in, x & ~1)], (x & 1) ^ second);
    }
  }
  surface->Unlock();
  return surface;
}

// The device number is ignored. sizeof kName counts the terminator, so a full copy is 9 bytes.
void GetAviDeviceName(int, char* buffer, int length) {
  static constexpr char kName[] = "avivideo";
  if (!buffer || length <= 0) return;
  const int n = std::min<int>(length, sizeof kName);
  std::memcpy(buffer, kName, static_cast<std::size_t>(n));
}
