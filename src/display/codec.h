// The 8-bit picture codec: plain DIB rows, BRVD (pairs of run length - 1 and
// value over the pixels top-down) and RECT (the pixels reordered into 4 by 4
// blocks of four 2 by 2 quads, then BRVD-coded), with colour reduction and a
// compress-to-size search. Pictures are 8 bits per pixel, their width a
// multiple of 4 (rows need no padding).
//
// Every function reads only the bytes it is given and refuses coded data
// that does not fit the picture; on failure the output is left as it was.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/bitmap.h"

enum : int {
  kCodecOk = 0,
  kCodecBadKind = 1,        // destination kind; source kind for BRVD encoding and colour reduction
  kCodecBadSourceKind = 2,  // source kind when decoding to plain
  kCodecNoMemory = 3,
  kCodecBadWidth = 4,  // not a multiple of 4 (for RECT the height too), or not positive
  kCodecBadRect = 5,   // a block outside the picture, a source kind RECT cannot take,
                       // a size target with a plain destination, or the target missed
  kCodecCorrupt = 6,   // coded data that overruns the picture or its own length
};

// Converts into the kind named by dstHeader.biCompression (dstHeader starts as
// a copy of srcHeader with that compression); sets its compression, size and,
// when rows were flipped, a negative height. sizeTarget > 0 searches for
// coded data smaller than it; tolerance 1 to 255 first merges colours closer
// than it (palette needed, and changed).
int ConvertBitmap(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                  std::vector<std::uint8_t>* dstData, int sizeTarget, int tolerance, RgbQuadTable* palette = nullptr);

// Decodes into *dstData, which keeps its contents beyond the decoded pixels
// when it is large enough already (for example pre-filled with the
// transparent index), else becomes |height| x width bytes.
int DecodeRunLength(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                    BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData);
int EncodeRunLength(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                    BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData);
int DecodeBlocks(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                 std::vector<std::uint8_t>* dstData);
int EncodeBlocks(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                 std::vector<std::uint8_t>* dstData);

int ReduceColours(RgbQuadTable* palette, std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>* out,
                  int tolerance);
int ReduceColoursCompressed(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                            BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData, int tolerance,
                            RgbQuadTable* palette);
int CompressToSize(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                   BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData, int sizeTarget,
                   RgbQuadTable* palette);

// Rectangles with inclusive edges; kCodecBadRect unless
// 0 <= top < bottom < rowCount and 0 <= left < right < rowLength.
struct CodecRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
int CopyRectOut(std::span<const std::uint8_t> picture, int rowLength, int rowCount, const CodecRect& rect,
                std::span<std::uint8_t> out);
int CopyRectIn(std::span<std::uint8_t> picture, int rowLength, int rowCount, const CodecRect& rect,
               std::span<const std::uint8_t> packed);
