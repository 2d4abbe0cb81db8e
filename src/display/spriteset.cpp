/*
 * Loads the numbered 8-bit pictures of a .mbm file, holds them as coded bytes, surfaces or both,
 * and draws, copies or re-colours them. The constructor walks the file's directory; later
 * operations ask LoadFrame for the parts they need, and it fills gaps through ReadFrame,
 * ParseBlock, TakePalette and MakeSurface. State bits on each frame record which parts are in
 * memory. Run-length frames are drawn from their coded bytes, the other kinds from a surface.
 * Index 1 is the transparent pixel.
 */
#include "display/spriteset.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/memblock.h"
#include "base/packfile.h"
#include "display/codec.h"
#include "display/dddib.h"
#include "display/ddpalette.h"
#include "display/display.h"

namespace {

constexpr std::size_t kHeaderBytes = BitmapInfoHeader::kSize;
// 256 entries of 4 bytes.
constexpr std::size_t kPaletteBytes = 1024;
constexpr std::size_t kEntryBytes = 12;
// Keeps width times height at or below 16384 * 16384 = 2^28, which fits in an int.
constexpr int kMaxSide = 16384;

// A negative height marks a top-down picture, so the row count is its magnitude. ParseBlock bounds
// biHeight before calling this, so the negation cannot overflow.
int Rows(const BitmapInfoHeader& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

// Coded frames take their pixel length from biSizeImage and keep their bytes in Frame::data; plain
// ones are measured from width and height and are not kept.
bool IsCoded(std::uint32_t c) { return c == kCompressionTrle || c == kCompressionBrvd || c == kCompressionRect; }

}  // namespace

// The trailer at the end is read first, because the walk from the front depends on its frame count
// and shared-palette flag. An error closes the file and ends the walk: frames loaded by then stay
// usable, while ReadFrame refuses the rest for want of an open file.
CSpriteSet::CSpriteSet(const char* path, int loadFlags, int) : m_loadFlags(loadFlags), m_path(path ? path : "") {
  m_file = path ? PackOpen(path) : nullptr;
  if (!m_file) {
    m_error = PackGetError();
    return;
  }
  std::uint8_t magic[2] = {};
  if (PackRead(m_file, magic, 2) != 2 || magic[0] != 'M' || magic[1] != 'B') {
    CloseFile();
    m_error = kSpriteNotMbm;
    return;
  }
  const int trailerAt = PackSeek(m_file, -16, 2);
  if (trailerAt < 0 || PackRead(m_file, m_trailer, 16) != 16) {
    m_error = PackGetError();
    CloseFile();
    return;
  }
  // The trailer is the last 16 bytes, so a trailer at 984 means a file of 1000 bytes. Later bounds
  // checks measure against this.
  m_fileSize = static_cast<std::int64_t>(trailerAt) + 16;
  m_flags = ReadU32(m_trailer + 12);
  MakeFrames(ReadU16(m_trailer + 8), (m_flags & 1) != 0);
  if (PackSeek(m_file, 2, 0) < 0) {
    m_error = PackGetError();
    CloseFile();
    return;
  }
  if (m_flags & 1) {
    std::uint8_t table[kPaletteBytes];
    if (PackRead(m_file, table, kPaletteBytes) != kPaletteBytes) {
      m_error = PackGetError();
      CloseFile();
      return;
    }
    m_sharedPalette = ReadRgbQuads(table);
  }
  // Each entry sits directly before its own block, so the next entry is reached only by reading or
  // skipping exactly blockSize bytes. The walk does not use blockOffset; ReadFrame does.
  for (int n = 1; n <= m_frameCount; ++n) {
    std::uint8_t entry[kEntryBytes];
    if (PackRead(m_file, entry, kEntryBytes) != kEntryBytes) {
      m_error = PackGetError();
      CloseFile();
      return;
    }
    DirectoryEntry& d = m_directory[static_cast<std::size_t>(n - 1)];
    d.blockOffset = ReadU32(entry);
    d.blockSize = ReadU32(entry + 4);
    d.headerOffset = entry[9];
    m_directoryRead = n;
    const int here = PackSeek(m_file, 0, 1);
    // The block must end inside the file: at position 100 of a 1000-byte file, a blockSize of 901
    // is refused. This also caps the allocation below.
    if (here < 0 || d.blockSize > m_fileSize - here) {
      m_error = here < 0 ? PackGetError() : kSpriteBadFrame;
      CloseFile();
      return;
    }
    if (m_loadFlags & kSpriteLoadAll) {
      std::vector<std::uint8_t> raw;
      try {
        raw.resize(d.blockSize);
      } catch (const std::bad_alloc&) {
        m_error = kSpriteNoMemory;
        CloseFile();
        return;
      }
      if (PackRead(m_file, raw.data(), d.blockSize) != d.blockSize) {
        m_error = PackGetError();
        CloseFile();
        return;
      }
      // A frame that does not make sense stays unloaded; the others still load.
      if (d.headerOffset + kHeaderBytes <= raw.size())
        LoadFromBlock(n, WithSharedPalette(std::span(raw).subspan(d.headerOffset)),
                      (m_loadFlags & kSpriteVideoMemory) != 0);
    } else if (PackSeek(m_file, static_cast<int>(d.blockSize), 1) < 0) {
      m_error = PackGetError();
      CloseFile();
      return;
    }
  }
  // Loading waits until the walk is over because ReadFrame moves the file position. The low three
  // load flags have the same values as the frame state bits, so they pass straight through as the
  // parts wanted; with none set, frames load on first use.
  if (!(m_loadFlags & kSpriteLoadAll))
    for (int n = 1; n <= m_frameCount; ++n) LoadFrame(n, m_loadFlags & 7, m_loadFlags & 0x18);
}

// Each frame gives back its own palette reference, then the set gives back the one it holds on the
// shared object. A frame's surface goes before the palette attached to it.
CSpriteSet::~CSpriteSet() {
  CloseFile();
  for (Frame& f : m_frames) {
    f.surface.reset();
    if (f.palette) f.palette->Release();
    f.palette = nullptr;
  }
  m_frames.clear();
  if (m_sharedPaletteObject) m_sharedPaletteObject->Release();
  m_sharedPaletteObject = nullptr;
  m_frameCount = 0;
}

// Clearing the frames does not release their palettes, so call this only while no frame holds one.
void CSpriteSet::MakeFrames(int count, bool) {
  m_frameCount = count;
  m_frames.clear();
  m_frames.resize(static_cast<std::size_t>(count));
  m_directory.assign(static_cast<std::size_t>(count), DirectoryEntry{});
}

void CSpriteSet::CloseFile() {
  if (m_file) PackClose(m_file);
  m_file = nullptr;
}

std::uint32_t CSpriteSet::GetCompression(int n) const { return ValidFrame(n) ? FrameAt(n).compression : 0; }
std::uint32_t CSpriteSet::GetFrameState(int n) const { return ValidFrame(n) ? FrameAt(n).state : 0; }

// Gives blocks from both kinds of file the same layout, so ParseBlock can expect a palette at byte
// 40. With a shared palette, a raw block of 140 bytes becomes 1164: the header stays at 0, the
// palette goes in at 40 and the pixels move from 40 to 1064.
std::vector<std::uint8_t> CSpriteSet::WithSharedPalette(std::span<const std::uint8_t> raw) const {
  if (!m_sharedPalette) return std::vector<std::uint8_t>(raw.begin(), raw.end());
  std::vector<std::uint8_t> block(raw.size() + kPaletteBytes);
  std::memcpy(block.data(), raw.data(), std::min(raw.size(), kHeaderBytes));
  WriteRgbQuads(*m_sharedPalette, std::span(block).subspan(kHeaderBytes, kPaletteBytes));
  if (raw.size() > kHeaderBytes)
    std::memcpy(block.data() + kHeaderBytes + kPaletteBytes, raw.data() + kHeaderBytes, raw.size() - kHeaderBytes);
  return block;
}

bool CSpriteSet::ReadFrame(int n, std::vector<std::uint8_t>* block) {
  if (!ValidFrame(n) || n > m_directoryRead || !m_file) {
    m_error = kSpriteBadFrame;
    return false;
  }
  const DirectoryEntry& d = m_directory[static_cast<std::size_t>(n - 1)];
  const std::int64_t start = static_cast<std::int64_t>(d.blockOffset) + d.headerOffset;
  // The lead-in and header must fit in the block, and the block in the file. A headerOffset of 16
  // with a blockSize of 50 fails, since 16 + 40 = 56. Passing this also keeps the subtraction for
  // bytes below from wrapping.
  if (d.headerOffset + kHeaderBytes > d.blockSize ||
      static_cast<std::int64_t>(d.blockOffset) + d.blockSize > m_fileSize) {
    m_error = kSpriteBadFrame;
    return false;
  }
  if (PackSeek(m_file, static_cast<int>(start), 0) < 0) {
    m_error = PackGetError();
    return false;
  }
  const std::size_t bytes = d.blockSize - d.headerOffset;
  std::vector<std::uint8_t> raw;
  try {
    raw.resize(bytes);
  } catch (const std::bad_alloc&) {
    m_error = kSpriteNoMemory;
    return false;
  }
  if (PackRead(m_file, raw.data(), static_cast<std::uint32_t>(bytes)) != bytes) {
    m_error = PackGetError();
    return false;
  }
  *block = WithSharedPalette(raw);
  return true;
}

// Does nothing when the frame already has a palette, so one set by RemapToPalette is not replaced.
// With a shared table, one palette object is created on first need and each frame adds its own
// reference; otherwise the frame owns a palette made from its block.
void CSpriteSet::TakePalette(int n, std::span<const std::uint8_t> paletteBytes) {
  Frame& f = FrameAt(n);
  if (f.palette) return;
  if (m_sharedPalette) {
    if (!m_sharedPaletteObject)
      m_sharedPaletteObject =
          CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256, ToPaletteEntries(*m_sharedPalette).data());
    if (m_sharedPaletteObject) {
      m_sharedPaletteObject->AddRef();
      f.palette = m_sharedPaletteObject;
    }
    return;
  }
  f.palette = CreatePalette(plat::kPaletteCaps8Bit | plat::kPaletteCapsAllow256,
                            ToPaletteEntries(ReadRgbQuads(paletteBytes)).data());
}

// Writes the outputs only on success. The pixels span points into block, so the block must outlive
// it, and it runs to the block's end, so callers cut coded data to biSizeImage.
bool CSpriteSet::ParseBlock(int n, std::span<const std::uint8_t> block, BitmapInfoHeader* header,
                            std::span<const std::uint8_t>* pixels) {
  if (block.size() < kHeaderBytes + kPaletteBytes) return false;
  const BitmapInfoHeader h = BitmapInfoHeader::Read(block);
  if (h.biBitCount != 8 || h.biWidth < 1 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight < -kMaxSide ||
      h.biHeight > kMaxSide)
    return false;
  const std::span<const std::uint8_t> rest = block.subspan(kHeaderBytes + kPaletteBytes);
  if (h.biCompression == kBiRgb) {
    if (DibRowBytes(h.biWidth, 8) * Rows(h) > static_cast<std::int64_t>(rest.size())) return false;
  } else if (IsCoded(h.biCompression)) {
    if (h.biSizeImage > rest.size()) return false;
    // Run-length rows are checked here, before the bytes are stored, so a damaged frame is refused
    // at load time and not at each draw.
    if (h.biCompression == kCompressionTrle && !CheckRleSprite(rest.first(h.biSizeImage), h.biWidth, Rows(h)))
      return false;
  } else {
    return false;
  }
  *header = h;
  *pixels = rest;
  return true;
}

// Used when everything is loaded at construction; the raw block is discarded afterwards, so
// whatever the frame needs later must be stored here.
bool CSpriteSet::LoadFromBlock(int n, std::span<const std::uint8_t> block, bool videoMemory) {
  BitmapInfoHeader h;
  std::span<const std::uint8_t> pixels;
  if (!ParseBlock(n, block, &h, &pixels)) return false;
  Frame& f = FrameAt(n);
  f.compression = h.biCompression;
  f.header = h;
  TakePalette(n, block.subspan(kHeaderBytes, kPaletteBytes));
  if (IsCoded(h.biCompression)) f.data.assign(pixels.begin(), pixels.begin() + h.biSizeImage);
  // Run-length frames are drawn from their bytes, so no surface is made until GetSurface or
  // LoadFrame asks for one.
  if (h.biCompression == kCompressionTrle) {
    f.state = kFrameHeader | kFrameData;
    return true;
  }
  const std::span<const std::uint8_t> source =
      IsCoded(h.biCompression) ? std::span<const std::uint8_t>(f.data) : pixels;
  if (!MakeSurface(n, h, source, videoMemory)) {
    f.state = kFrameHeader | kFrameData;
    return false;
  }
  f.state = kFrameHeader | kFrameData | kFrameSurface | (f.surface->HasRestoreCopy() ? kFrameVideoMemory : 0);
  return true;
}

// Builds the surface by one of three routes: run-length data is blitted in, BRVD and RECT data is
// decoded and copied, plain rows are copied directly. Failure before the end leaves the frame's
// previous surface and header in place.
bool CSpriteSet::MakeSurface(int n, const BitmapInfoHeader& header, std::span<const std::uint8_t> pixels,
                             bool videoMemory) {
  Frame& f = FrameAt(n);
  const int w = header.biWidth, h = Rows(header);
  auto surface = std::make_unique<CDDDib>(w, h, 4, videoMemory ? 1 : 0, 0);
  if (!surface->GetSurface()) return false;
  // Asks the surface where it ended up, since the request for video memory need not have been met.
  // Only a surface there gets a restore copy, and failing to allocate that copy does not fail the
  // load.
  const bool keep = surface->IsInVideoMemory() != 0;
  BitmapInfoHeader changed = header;
  changed.biCompression = kBiRgb;
  // Rows are rounded up to 4 bytes: a picture 10 wide and 5 high gives 12 * 5 = 60.
  changed.biSizeImage = static_cast<std::uint32_t>(((w + 3) & ~3) * h);
  if (header.biCompression == kCompressionTrle) {
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (surface->Lock(&bits, &pitch) != kDibOk) return false;
    // The blitter skips transparent pixels and leaves the last row undrawn, so without this fill
    // those places would show whatever the surface memory held.
    for (int y = 0; y < h; ++y)
      std::memset(bits + static_cast<std::ptrdiff_t>(y) * pitch, 1, static_cast<std::size_t>(w));
    BlitRleSprite(pixels.first(header.biSizeImage), w, h, RleTarget{bits, pitch, h}, 0, 0, RleClip{0, 0, w, h});
    surface->Unlock();
    if (keep) {
      auto copy = std::make_unique<CMemBlock>(static_cast<int>(header.biSizeImage));
      if (copy->m_data) {
        std::memcpy(copy->m_data, pixels.data(), header.biSizeImage);
        surface->SetRestoreCopy(std::move(copy), kRestoreRle);
      }
    }
  } else if (header.biCompression == kCompressionBrvd || header.biCompression == kCompressionRect) {
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
    BitmapInfoHeader plainHeader = header;
    plainHeader.biCompression = kBiRgb;
    if (ConvertBitmap(header, pixels.first(header.biSizeImage), &plainHeader, &plain, 0, -1) != kCodecOk) return false;
    BitmapInfoHeader rows = header;
    rows.biCompression = kBiRgb;
    rows.biHeight = -h;  // decoded rows come top-down
    if (CopyDibToSurface(*surface->GetSurface(), rows, plain) != kDibOk) return false;
    if (keep) {
      // This copy carries the header in front of the coded bytes, because decoding them again
      // takes the size and code it holds.
      auto copy = std::make_unique<CMemBlock>(static_cast<int>(kHeaderBytes + header.biSizeImage));
      if (copy->m_data) {
        auto* out = static_cast<std::uint8_t*>(copy->m_data);
        header.Write(std::span(out, kHeaderBytes));
        std::memcpy(out + kHeaderBytes, pixels.data(), header.biSizeImage);
        surface->SetRestoreCopy(std::move(copy), kRestoreCoded);
      }
    }
  } else {
    if (CopyDibToSurface(*surface->GetSurface(), header, pixels) != kDibOk) return false;
    if (keep) {
      std::uint8_t* bits = nullptr;
      int pitch = 0;
      if (surface->Lock(&bits, &pitch) == kDibOk) {
        // The copy is taken from the locked surface, so it follows the surface's pitch and not the
        // file's row length: a pitch of 640 and 100 rows make 64000 bytes.
        const std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h);
        auto copy = std::make_unique<CMemBlock>(static_cast<int>(size));
        if (copy->m_data) std::memcpy(copy->m_data, bits, size);
        surface->Unlock();
        if (copy->m_data) surface->SetRestoreCopy(std::move(copy), kRestoreRows);
      }
    }
  }
  // From here the header describes plain pixels, while Frame::compression keeps the original code.
  // Anything that needs the coded form must put the code and the data size back, as LoadFrame and
  // RemapToPalette do.
  if (IsCoded(header.biCompression)) f.header = changed;
  if (f.palette) surface->SetPalette(f.palette);
  f.surface = std::move(surface);
  return true;
}

// Returns at once when all the wanted parts are present, then tries to build a surface from coded
// bytes in memory, and only then reads the file. State bits are added as each part succeeds, so a
// failed surface still leaves the header and data usable.
int CSpriteSet::LoadFrame(int n, int what, int surfaceFlags) {
  if (!ValidFrame(n)) return 0;
  Frame& f = FrameAt(n);
  // Plain frames hold no coded data, so that bit is dropped: a request of 6 (data and surface)
  // becomes 4. A request for data alone becomes 0 and returns 0.
  if ((f.state & kFrameHeader) && f.compression == kBiRgb) what &= ~static_cast<int>(kFrameData);
  what &= 7;
  if (what == 0) return 0;
  if ((f.state & static_cast<std::uint32_t>(what)) == static_cast<std::uint32_t>(what)) return 1;
  const bool videoMemory = surfaceFlags == kSpriteVideoMemory;
  // Needs no file, and keeps colours that RemapToPalette changed in the stored bytes, which a
  // fresh read would lose.
  if ((f.state & kFrameData) && (what & kFrameSurface) && IsCoded(f.compression) && f.header) {
    BitmapInfoHeader coded = *f.header;
    coded.biCompression = f.compression;
    coded.biSizeImage = static_cast<std::uint32_t>(f.data.size());
    if (!MakeSurface(n, coded, f.data, videoMemory)) return 0;
    f.state |= kFrameSurface | static_cast<std::uint32_t>(surfaceFlags);
    return 1;
  }
  std::vector<std::uint8_t> block;
  if (!ReadFrame(n, &block)) return 0;
  BitmapInfoHeader h;
  std::span<const std::uint8_t> pixels;
  if (!ParseBlock(n, block, &h, &pixels)) {
    m_error = kSpriteBadFrame;
    return 0;
  }
  f.compression = h.biCompression;
  // Header and palette are taken once; a later read for another part leaves them as they are.
  if (!(f.state & kFrameHeader)) {
    f.header = h;
    TakePalette(n, std::span(block).subspan(kHeaderBytes, kPaletteBytes));
    f.state |= kFrameHeader;
  }
  if (what == kFrameHeader) return 1;
  const bool coded = IsCoded(h.biCompression);
  // Coded bytes are kept even when only a surface was asked for, so that a later surface can be
  // made without the file.
  if ((what & (kFrameData | kFrameSurface)) && coded) {
    f.data.assign(pixels.begin(), pixels.begin() + h.biSizeImage);
    f.state |= kFrameData;
  }
  if (what == kFrameData || !(what & kFrameSurface)) return 1;
  if (!MakeSurface(n, h, coded ? std::span<const std::uint8_t>(f.data) : pixels, videoMemory)) return 0;
  // kSpriteVideoMemory and kFrameVideoMemory are both 8, so the flag goes directly into the state.
  f.state |= kFrameSurface | static_cast<std::uint32_t>(surfaceFlags);
  return 1;
}

// Run-length frames also get a surface here, although Draw does not need one. The result is null
// when the surface could not be made.
CDDDib* CSpriteSet::GetSurface(int n) {
  if (!ValidFrame(n)) return nullptr;
  LoadFrame(n, kFrameData | kFrameSurface, m_loadFlags & 0x18);
  Frame& f = FrameAt(n);
  if ((m_loadFlags & kSpriteVideoMemory) && f.surface && f.surface->IsLost()) f.surface->Restore();
  return f.surface.get();
}

// The pointer refers to the frame's own header, whose contents change when a coded frame gets its
// surface: it then reads as plain, and GetCompression still gives the original code.
const BitmapInfoHeader* CSpriteSet::GetFrameInfo(int n) {
  if (!ValidFrame(n)) return nullptr;
  LoadFrame(n, kFrameHeader, 0);
  const Frame& f = FrameAt(n);
  return f.header ? &*f.header : nullptr;
}

CDDPalette* CSpriteSet::GetPalette(int n) const { return ValidFrame(n) ? FrameAt(n).palette : nullptr; }

// Run-length frames have their stored bytes rewritten in full, without regard to first and count;
// other frames have the surface pixels in that range rewritten. Either way the frame ends up
// holding a reference to target.
void CSpriteSet::RemapToPalette(CDDPalette* target, int first, int count, int keepTransparent, int n) {
  if (!target || !target->m_palette) return;
  if (n != 0 && !ValidFrame(n)) return;
  const int from = n == 0 ? 1 : n, to = n == 0 ? m_frameCount : n;
  PaletteEntryTable targetEntries{};
  target->GetEntries(0, 256, targetEntries.data());
  const RgbQuadTable targetQuads = ToRgbQuads(targetEntries);
  // Frames under one shared palette can use one remap table for the whole loop; frames with their
  // own palettes need a new one each time.
  const bool perFrame = !m_sharedPalette;
  bool rleTableMade = false, tableMade = false;
  RemapTable table{};
  const int lo = std::clamp(first, 0, 256);
  // Added as long long so that a large count cannot overflow. With first 250 and count 10 the
  // range is 250 to 255; with first -5 and count 10 it is 0 to 4.
  const int hi = static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + count, lo, 256));
  for (int k = from; k <= to; ++k) {
    Frame& f = FrameAt(k);
    LoadFrame(k, kFrameHeader, 0);
    if (!(f.state & kFrameHeader)) continue;
    PaletteEntryTable old{};
    if (f.palette) f.palette->GetEntries(0, 256, old.data());
    const RgbQuadTable oldQuads = ToRgbQuads(old);
    if (f.compression == kCompressionTrle) {
      // The old colours were read above, before this swap. It must come before MakeSurface below,
      // which attaches the frame's current palette to the new surface.
      if (f.palette != target) {
        target->AddRef();
        if (f.palette) f.palette->Release();
        f.palette = target;
      }
      if (!LoadFrame(k, kFrameData, 0)) continue;
      const bool rebuild = !rleTableMade || perFrame;
      RemapRleSprite(AsPaletteBytes(targetQuads), AsPaletteBytes(oldQuads), f.data, rebuild ? 1 : 0);
      rleTableMade = true;
      if (f.surface && f.header) {
        // A surface made from the old pixels is made again from the new ones.
        BitmapInfoHeader coded = *f.header;
        // The stored header may already read as plain, so the code and length are restored to
        // match the data.
        coded.biCompression = kCompressionTrle;
        coded.biSizeImage = static_cast<std::uint32_t>(f.data.size());
        MakeSurface(k, coded, f.data, (f.state & kFrameVideoMemory) != 0);
      }
      continue;
    }
    LoadFrame(k, kFrameData | kFrameSurface, m_loadFlags & 0x18);
    if (f.surface && (m_loadFlags & kSpriteVideoMemory) && f.surface->IsLost()) f.surface->Restore();
    if (!f.surface) return;
    if (!tableMade || perFrame) {
      table = keepTransparent
                  ? BuildPaletteRemapKeep(AsPaletteBytes(oldQuads), AsPaletteBytes(targetQuads), first, count, 1)
                  : BuildPaletteRemap(AsPaletteBytes(oldQuads), AsPaletteBytes(targetQuads), first, count);
      tableMade = true;
    }
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    if (f.surface->Lock(&bits, &pitch) == kDibOk) {
      const int w = f.surface->GetWidth(), h = f.surface->GetHeight();
      for (int y = 0; y < h; ++y) {
        std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x)
          if (row[x] >= lo && row[x] < hi) row[x] = table[row[x]];
      }
      f.surface->Unlock();
    }
    if (f.palette != target) {
      target->AddRef();
      if (f.palette) f.palette->Release();
      f.palette = target;
    }
    f.surface->SetPalette(target);
  }
}

// Run-length frames are blitted from memory, others copied row by row from their surface.
// clearFirst matters only for the former: without it, transparent pixels leave the destination as
// it was, while a surface copy overwrites the full width.
void CSpriteSet::CopyFrameTo(int n, std::span<std::uint8_t> destination, int pitch, int clearFirst) {
  if (!ValidFrame(n) || !LoadFrame(n, kFrameHeader, 0)) return;
  Frame& f = FrameAt(n);
  const int w = f.header->biWidth, h = Rows(*f.header);
  // The last row needs only its width, not a full pitch: 10 rows of 80 at a pitch of 100 need 100
  // * 9 + 80 = 980 bytes. Requiring pitch >= width also rules out a negative pitch.
  auto fits = [&](int width) {
    return pitch >= width &&
           static_cast<std::int64_t>(pitch) * (h - 1) + width <= static_cast<std::int64_t>(destination.size());
  };
  if (f.compression == kCompressionTrle) {
    if (!LoadFrame(n, kFrameData, 0) || !fits(w)) return;
    if (clearFirst)
      for (int y = 0; y < h; ++y)
        std::memset(destination.data() + static_cast<std::ptrdiff_t>(y) * pitch, 1, static_cast<std::size_t>(w));
    BlitRleSprite(f.data, w, h, RleTarget{destination.data(), pitch, h}, 0, 0, RleClip{0, 0, w, h});
    return;
  }
  if (!LoadFrame(n, kFrameSurface, 0) || !f.surface) return;
  const int sw = f.surface->GetWidth(), sh = f.surface->GetHeight();
  if (!fits(sw) || sh != h) return;
  std::uint8_t* bits = nullptr;
  int srcPitch = 0;
  if (f.surface->Lock(&bits, &srcPitch) != kDibOk) return;
  for (int y = 0; y < sh; ++y)
    std::memcpy(destination.data() + static_cast<std::ptrdiff_t>(y) * pitch,
                bits + static_cast<std::ptrdiff_t>(y) * srcPitch, static_cast<std::size_t>(sw));
  f.surface->Unlock();
}

// The frame's header must already be loaded. Starts from the whole destination, or from its
// clipper's rectangle cut to the destination when one can be read.
bool CSpriteSet::RleClipFor(int n, CDDDib* destination, int x, int y, RleClip* clip) {
  const Frame& f = FrameAt(n);
  const int dw = destination->GetWidth(), dh = destination->GetHeight();
  RleClip c{0, 0, dw, dh};
  if (CDDClipper* clipper = destination->GetClipper()) {
    ClipRect r;
    if (clipper->GetRect(&r) == kDibOk)
      c = RleClip{std::max(r.x, 0), std::max(r.y, 0), std::min(r.x + r.width, dw), std::min(r.y + r.height, dh)};
  }
  *clip = c;
  // Computed as long long so that an extreme x or y cannot overflow. A 32-wide frame at x = -10
  // ends at 22 and shows in a clip starting at 0; at x = -32 it ends at 0 and is rejected.
  const long long right = static_cast<long long>(x) + f.header->biWidth,
                  bottom = static_cast<long long>(y) + Rows(*f.header);
  return x < c.right && right > c.left && y < c.bottom && bottom > c.top && c.left < c.right && c.top < c.bottom;
}

// A frame that is out of range, fails to load or lies outside the clip draws nothing and still
// returns kDibOk. Errors come back only for a null destination, a failed lock or the surface blit.
int CSpriteSet::Draw(int n, CDDDib* destination, int x, int y) {
  if (!destination) return kDibNoSurface;
  if (!ValidFrame(n) || !LoadFrame(n, kFrameHeader, 0)) return kDibOk;
  Frame& f = FrameAt(n);
  if (f.compression == kCompressionTrle) {
    if (!LoadFrame(n, kFrameData, 0) || !destination->GetSurface()) return kDibOk;
    RleClip clip;
    // Tested before locking, so an off-screen frame costs no lock.
    if (!RleClipFor(n, destination, x, y, &clip)) return kDibOk;
    std::uint8_t* bits = nullptr;
    int pitch = 0;
    const int rc = destination->Lock(&bits, &pitch);
    if (rc != kDibOk) return rc;
    BlitRleSprite(f.data, f.header->biWidth, Rows(*f.header), RleTarget{bits, pitch, destination->GetHeight()}, x, y,
                  clip);
    destination->Unlock();
    return kDibOk;
  }
  if (!LoadFrame(n, kFrameSurface, 0) || !f.surface) return kDibOk;
  return destination->BltKeyed(x, y, f.surface->GetWidth(), f.surface->GetHeight(), f.surface.get(), 0, 0);
}

// Works on the coded bytes, so a frame of another kind draws nothing. Unlike Draw, it returns
// kDibOk even when the lock fails.
int CSpriteSet::DrawMapped(int n, CDDDib* destination, int x, int y, const RemapTable& table, int mode) {
  if (!destination) return kDibNoSurface;
  if (!ValidFrame(n) || !LoadFrame(n, kFrameHeader, 0)) return kDibOk;
  Frame& f = FrameAt(n);
  if (f.compression != kCompressionTrle || !LoadFrame(n, kFrameData, 0) || !destination->GetSurface()) return kDibOk;
  RleClip clip;
  if (!RleClipFor(n, destination, x, y, &clip)) return kDibOk;
  std::uint8_t* bits = nullptr;
  int pitch = 0;
  if (destination->Lock(&bits, &pitch) != kDibOk) return kDibOk;
  const RleTarget target{bits, pitch, destination->GetHeight()};
  // A mode other than 1 or 2 leaves the picture unchanged.
  if (mode == 1)
    BlitRleSpriteMapped(f.data, f.header->biWidth, Rows(*f.header), target, x, y, clip, table);
  else if (mode == 2)
    ShadeRleSprite(f.data, f.header->biWidth, Rows(*f.header), target, x, y, clip, table);
  destination->Unlock();
  return kDibOk;
}
