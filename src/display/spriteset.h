// CSpriteSet: the frames of one .mbm picture file, numbered from 1. Each
// frame is an 8-bit picture with its own or the file's one shared palette,
// stored plain, as TRLE run-length data (drawn straight from memory) or as
// BRVD or RECT data (decoded into a surface). The file, plain or packed, is
// read through the pack reader and stays open so that frames can be loaded
// on demand.
//
// .mbm layout (little-endian): "MB"; the shared palette (1024 bytes of
// colour-table entries, only with trailer flag bit 0); per frame a 12-byte
// directory entry {block offset, block size, byte 8, header offset, 2 bytes}
// followed by its block {headerOffset lead-in bytes, 40-byte info header, a
// 1024-byte palette unless shared, pixels}; a 16-byte trailer {"MB", 2 bytes,
// 16, frame count (u16), 2 bytes, flags (u32)}.
//
// Every size and offset read is checked against the file: a frame that does
// not fit, is not 8 bits deep, or whose coded data is damaged is refused
// (LoadFrame returns 0, draws nothing).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/bitmap.h"
#include "display/colour.h"
#include "display/rle.h"

class CDDDib;
class CDDPalette;
struct PackFile;

// Load flags.
inline constexpr int kSpriteLoadHeaders = 0x01;
inline constexpr int kSpriteLoadData = 0x02;
inline constexpr int kSpriteLoadSurfaces = 0x04;
inline constexpr int kSpriteVideoMemory = 0x08;  // surfaces in video memory, with kept copies
inline constexpr int kSpriteLoadAll = 0x20;      // everything at construction; the file is not read again

// Errors besides the pack reader's codes.
inline constexpr int kSpriteBadFrame = 1002;
inline constexpr int kSpriteNoMemory = 1003;
inline constexpr int kSpriteNotMbm = 1004;

// Frame states.
inline constexpr std::uint32_t kFrameHeader = 1;
inline constexpr std::uint32_t kFrameData = 2;
inline constexpr std::uint32_t kFrameSurface = 4;
inline constexpr std::uint32_t kFrameVideoMemory = 8;

class CSpriteSet {
 public:
  // Never fails: check GetError and GetFrameCount. unused is passed as -1.
  CSpriteSet(const char* path, int loadFlags, int unused = -1);
  virtual ~CSpriteSet();
  CSpriteSet(const CSpriteSet&) = delete;
  CSpriteSet& operator=(const CSpriteSet&) = delete;

  int GetFrameCount() const { return m_frameCount; }
  int GetError() const { return m_error; }
  // The file the set was made from; empty for a set built in memory.
  const std::string& Path() const { return m_path; }

  // Frame n's block from its header on, with the palette (shared or own)
  // right after the header; false with the error set when it cannot be read.
  bool ReadFrame(int n, std::vector<std::uint8_t>* block);
  // Makes sure frame n has the parts in what (kFrameHeader, kFrameData,
  // kFrameSurface); surfaceFlags 0 or kSpriteVideoMemory. 1 when it has them.
  int LoadFrame(int n, int what, int surfaceFlags);
  // Null for a frame outside 1..count; the set keeps ownership.
  CDDDib* GetSurface(int n);
  // The frame's header copy, loaded when needed; null outside 1..count.
  const BitmapInfoHeader* GetFrameInfo(int n);
  // Without loading anything; the set keeps the reference.
  CDDPalette* GetPalette(int n) const;
  // Re-colours frame n, or every frame when n is 0, for target entries first..first+count-1.
  void RemapToPalette(CDDPalette* target, int first, int count, int keepTransparent, int n);
  // Frame n's pixels into an 8-bit picture at its top-left; a frame that
  // does not fit in the destination is not copied.
  void CopyFrameTo(int n, std::span<std::uint8_t> destination, int pitch, int clearFirst);
  // Index 1 transparent.
  int Draw(int n, CDDDib* destination, int x, int y);
  // Run-length frames only: mode 1 each pixel through table, mode 2 the
  // destination under the opaque pixels through table (a shadow).
  int DrawMapped(int n, CDDDib* destination, int x, int y, const RemapTable& table, int mode);

  // The frame's code as read (kBiRgb, kCompressionTrle, ...).
  std::uint32_t GetCompression(int n) const;
  std::uint32_t GetFrameState(int n) const;

 protected:
  struct Frame {
    CDDPalette* palette = nullptr;
    std::optional<BitmapInfoHeader> header;
    std::unique_ptr<CDDDib> surface;
    std::uint32_t compression = 0;
    std::vector<std::uint8_t> data;  // coded data held in memory
    std::uint32_t state = 0;
  };
  struct DirectoryEntry {
    std::uint32_t blockOffset = 0;
    std::uint32_t blockSize = 0;
    std::uint8_t headerOffset = 0;
  };

  // An empty set built in memory (the rendered font).
  CSpriteSet() = default;
  void MakeFrames(int count, bool sharedPalette);
  bool ValidFrame(int n) const { return n >= 1 && n <= m_frameCount; }
  Frame& FrameAt(int n) { return m_frames[static_cast<std::size_t>(n - 1)]; }
  const Frame& FrameAt(int n) const { return m_frames[static_cast<std::size_t>(n - 1)]; }

  // The frame's palette from the shared table or the block's own.
  void TakePalette(int n, std::span<const std::uint8_t> paletteBytes);

  PackFile* m_file = nullptr;
  std::uint8_t m_trailer[16] = {};
  int m_frameCount = 0;
  std::uint32_t m_flags = 0;
  std::vector<DirectoryEntry> m_directory;
  int m_error = 0;
  int m_loadFlags = 0;
  std::optional<RgbQuadTable> m_sharedPalette;
  std::vector<Frame> m_frames;
  std::int64_t m_fileSize = 0;
  CDDPalette* m_sharedPaletteObject = nullptr;  // one reference held by the set

 private:
  void CloseFile();
  // Header, palette and the pixel bytes after them, from a block as ReadFrame gives it.
  bool ParseBlock(int n, std::span<const std::uint8_t> block, BitmapInfoHeader* header,
                  std::span<const std::uint8_t>* pixels);
  bool MakeSurface(int n, const BitmapInfoHeader& header, std::span<const std::uint8_t> pixels, bool videoMemory);
  // The clip rectangle for a run-length frame at (x, y) on destination;
  // false when the frame falls wholly outside it.
  bool RleClipFor(int n, CDDDib* destination, int x, int y, RleClip* clip);
  // The raw block from the header on, laid out as ReadFrame gives it.
  std::vector<std::uint8_t> WithSharedPalette(std::span<const std::uint8_t> raw) const;
  bool LoadFromBlock(int n, std::span<const std::uint8_t> block, bool videoMemory);
  int m_directoryRead = 0;  // entries read from the file
  std::string m_path;
};
