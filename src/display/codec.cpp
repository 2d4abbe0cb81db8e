/*
 * Converts 8-bit pictures between plain rows and two coded forms, and can merge similar colours so
 * that they code smaller. ConvertBitmap is the broad entry point: it runs either a size search or
 * an optional colour merge followed by a decode, an encode or both. The block form is a reordering
 * wrapped around the run-length form, so both use the same pair reader and writer. Nothing is kept
 * between calls; the headers carry size, row order and coded length from step to step.
 */
#include "display/codec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Larger pictures than this are refused as out of memory.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

// Widened before the sign is dropped, so that the lowest 32-bit height, -2147483648, has a
// positive counterpart.
std::int64_t AbsHeight(const BitmapInfoHeader& h) { return std::llabs(static_cast<long long>(h.biHeight)); }

// The pixel count of a picture, or a negative codec error.
std::int64_t Pixels(const BitmapInfoHeader& h) {
  // Errors come back negated, which works because a real count is at least 1: a width of 0 gives
  // -4, which callers negate again into kCodecBadWidth. The product is formed in 64 bits, where
  // two 32-bit sides cannot overflow.
  if (h.biWidth <= 0 || h.biHeight == 0) return -kCodecBadWidth;
  const std::int64_t n = static_cast<std::int64_t>(h.biWidth) * AbsHeight(h);
  if (n > kMaxPixels) return -kCodecNoMemory;
  return n;
}

// DecodeCoded and EncodeCoded treat whatever is not run-length as blocks, so callers ask this
// first.
bool IsCoded(std::uint32_t c) { return c == kCompressionBrvd || c == kCompressionRect; }

// The coded bytes the header names, which must all be there.
bool CodedBytes(const BitmapInfoHeader& h, std::span<const std::uint8_t> data, std::span<const std::uint8_t>* out) {
  // Data may be longer than biSizeImage; the surplus is cut off so that it is not read as pairs.
  if (h.biSizeImage > data.size()) return false;
  *out = data.first(h.biSizeImage);
  return true;
}

// Plain rows of a picture turned top-down.
std::vector<std::uint8_t> TopDown(const BitmapInfoHeader& h, std::span<const std::uint8_t> pixels) {
  // A positive height means bottom-up rows: with 3 rows, output row 0 comes from input row 2. The
  // caller must have checked that pixels holds width times |height| bytes.
  const std::size_t w = static_cast<std::size_t>(h.biWidth), rows = static_cast<std::size_t>(AbsHeight(h));
  std::vector<std::uint8_t> out(w * rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t from = h.biHeight > 0 ? rows - 1 - r : r;
    std::memcpy(out.data() + r * w, pixels.data() + from * w, w);
  }
  return out;
}

// Run-length pairs of n pixels.
std::vector<std::uint8_t> RunPairs(const std::uint8_t* p, std::size_t n) {
  std::vector<std::uint8_t> pairs;
  pairs.reserve(n / 4 + 2);
  if (n == 0) return pairs;
  std::uint8_t value = p[0];
  int count = 0;
  for (std::size_t i = 1; i < n; ++i) {
    // count is the run length less 1, so 255 is a full run of 256 and the next equal pixel opens a
    // new pair. 300 pixels of value 7 become (255, 7) and (43, 7), that is 256 + 44.
    if (p[i] != value || count == 255) {
      pairs.push_back(static_cast<std::uint8_t>(count));
      pairs.push_back(value);
      value = p[i];
      count = 0;
    } else {
      ++count;
    }
  }
  pairs.push_back(static_cast<std::uint8_t>(count));
  pairs.push_back(value);
  return pairs;
}

// The pairs decoded into out (at least n bytes); the number of pixels written,
// or -1 when they would pass n.
std::int64_t UnpackPairs(std::span<const std::uint8_t> pairs, std::uint8_t* out, std::int64_t n) {
  std::int64_t written = 0;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const int count = pairs[i] + 1;
    // Checked before the fill, so a run that is too long writes nothing past n.
    if (written + count > n) return -1;
    std::memset(out + written, pairs[i + 1], static_cast<std::size_t>(count));
    written += count;
  }
  return written;
}

// The 16 pixels of a 4 by 4 block in quad order: TL, TR, BL, BR, each in rows.
constexpr int kQuadOrder[16][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {3, 0}, {2, 1}, {3, 1},
                                   {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};

// The pixel count, width and height of a picture coded in 4 by 4 blocks;
// kCodecOk, or why it cannot be.
int BlockSizes(const BitmapInfoHeader& header, std::int64_t* n, int* w, int* h) {
  *n = Pixels(header);
  if (*n < 0) return static_cast<int>(-*n);
  *w = header.biWidth;
  *h = static_cast<int>(AbsHeight(header));
  return *w % 4 != 0 || *h % 4 != 0 ? kCodecBadWidth : kCodecOk;
}

// Each 4 by 4 block of a w x h picture in stream order, until one fails.
template <class Visit>
int ForEachBlock(int w, int h, Visit visit) {
  // Blocks go left to right, then down. The + 3 gives inclusive edges, so both sides must be
  // multiples of 4 or the last block would pass the edge.
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4)
      if (const int rc = visit(CodecRect{bx, by, bx + 3, by + 3}); rc != kCodecOk) return rc;
  return kCodecOk;
}

// What a decoder writes into: the caller's pixels when there are n of them
// already, else n zeros.
std::vector<std::uint8_t> DecodeTarget(const std::vector<std::uint8_t>& given, std::int64_t n) {
  // The caller's buffer is copied, not written in place, so that it stays whole if decoding fails
  // later. The copy can be longer than n.
  if (given.size() >= static_cast<std::size_t>(n)) return given;
  return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0);
}

}  // namespace

int CopyRectOut(std::span<const std::uint8_t> picture, int rowLength, int rowCount, const CodecRect& r,
                std::span<std::uint8_t> out) {
  // The strict comparison of opposite edges also refuses a rectangle of a single row or column.
  if (!(0 <= r.top && r.top < r.bottom && r.bottom < rowCount && 0 <= r.left && r.left < r.right &&
        r.right < rowLength))
    return kCodecBadRect;
  const std::size_t w = static_cast<std::size_t>(r.right - r.left + 1),
                    h = static_cast<std::size_t>(r.bottom - r.top + 1);
  if (picture.size() < static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(rowCount) || out.size() < w * h)
    return kCodecBadRect;
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(out.data() + y * w,
                picture.data() + (static_cast<std::size_t>(r.top) + y) * static_cast<std::size_t>(rowLength) +
                    static_cast<std::size_t>(r.left),
                w);
  return kCodecOk;
}

// The reverse of CopyRectOut: spreads packed rows back into the picture and leaves the pixels
// around the rectangle alone. Both must keep the same packing, as the block coders address a
// packed pixel as y * 4 + x.
int CopyRectIn(std::span<std::uint8_t> picture, int rowLength, int rowCount, const CodecRect& r,
               std::span<const std::uint8_t> packed) {
  if (!(0 <= r.top && r.top < r.bottom && r.bottom < rowCount && 0 <= r.left && r.left < r.right &&
        r.right < rowLength))
    return kCodecBadRect;
  const std::size_t w = static_cast<std::size_t>(r.right - r.left + 1),
                    h = static_cast<std::size_t>(r.bottom - r.top + 1);
  if (picture.size() < static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(rowCount) ||
      packed.size() < w * h)
    return kCodecBadRect;
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(picture.data() + (static_cast<std::size_t>(r.top) + y) * static_cast<std::size_t>(rowLength) +
                    static_cast<std::size_t>(r.left),
                packed.data() + y * w, w);
  return kCodecOk;
}

// Expands the pairs into a separate buffer and hands it over once the whole stream has fitted.
// Only an overrun is an error: a stream that ends early leaves the rest as DecodeTarget supplied
// it, and biSizeImage then counts just the pixels written.
int DecodeRunLength(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                    BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData) {
  const std::int64_t n = Pixels(srcHeader);
  if (n < 0) return static_cast<int>(-n);
  std::span<const std::uint8_t> pairs;
  if (!CodedBytes(srcHeader, srcData, &pairs)) return kCodecCorrupt;
  std::vector<std::uint8_t> out = DecodeTarget(*dstData, n);
  const std::int64_t written = UnpackPairs(pairs, out.data(), n);
  if (written < 0) return kCodecCorrupt;
  *dstData = std::move(out);
  dstHeader->biCompression = kBiRgb;
  dstHeader->biSizeImage = static_cast<std::uint32_t>(written);
  return kCodecOk;
}

// Codes the rows as one string of pixels, so runs go on across row ends. A bottom-up source is
// flipped first and the new order recorded as a negative height.
int EncodeRunLength(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                    BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData) {
  // The destination header must already hold the picture's size, as the source is checked against
  // its pixel count.
  const std::int64_t n = Pixels(*dstHeader);
  if (n < 0) return static_cast<int>(-n);
  if (Pixels(srcHeader) != n || srcData.size() < static_cast<std::size_t>(n)) return kCodecCorrupt;
  std::vector<std::uint8_t> pairs;
  if (srcHeader.biHeight > 0) {
    const std::vector<std::uint8_t> rows = TopDown(srcHeader, srcData);
    pairs = RunPairs(rows.data(), rows.size());
  } else {
    pairs = RunPairs(srcData.data(), static_cast<std::size_t>(n));
  }
  *dstData = std::move(pairs);
  dstHeader->biCompression = kCompressionBrvd;
  dstHeader->biSizeImage = static_cast<std::uint32_t>(dstData->size());
  if (srcHeader.biHeight > 0) dstHeader->biHeight = -static_cast<std::int32_t>(AbsHeight(srcHeader));
  return kCodecOk;
}

// Reorders the picture so that pixels close together in both directions lie close in the stream,
// then has EncodeRunLength code that stream as if it were a picture of the same size.
int EncodeBlocks(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                 std::vector<std::uint8_t>* dstData) {
  std::int64_t n;
  int w, h;
  if (const int rc = BlockSizes(srcHeader, &n, &w, &h); rc != kCodecOk) return rc;
  if (srcData.size() < static_cast<std::size_t>(n)) return kCodecCorrupt;
  const std::vector<std::uint8_t> rows = srcHeader.biHeight > 0
                                             ? TopDown(srcHeader, srcData)
                                             : std::vector<std::uint8_t>(srcData.begin(), srcData.begin() + n);
  std::vector<std::uint8_t> stream(static_cast<std::size_t>(n));
  std::size_t at = 0;
  const int walked = ForEachBlock(w, h, [&](const CodecRect& r) {
    std::uint8_t block[16];
    const int rc = CopyRectOut(rows, w, h, r, block);
    // Each kQuadOrder pair is x, y. A block numbered 0 to 15 by rows is written as 0, 1, 4, 5, 2,
    // 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15.
    if (rc == kCodecOk)
      for (const auto& xy : kQuadOrder) stream[at++] = block[xy[1] * 4 + xy[0]];
    return rc;
  });
  if (walked != kCodecOk) return walked;
  BitmapInfoHeader streamHeader = srcHeader;
  // The negative height keeps EncodeRunLength from flipping the stream; treating the reordered
  // pixels as bottom-up rows would scramble the blocks.
  streamHeader.biHeight = -h;
  BitmapInfoHeader coded = *dstHeader;
  coded.biWidth = w;
  coded.biHeight = -h;
  std::vector<std::uint8_t> out;
  const int rc = EncodeRunLength(streamHeader, stream, &coded, &out);
  if (rc != kCodecOk) return rc;
  *dstData = std::move(out);
  dstHeader->biCompression = kCompressionRect;
  dstHeader->biSizeImage = coded.biSizeImage;
  dstHeader->biHeight = -h;
  return kCodecOk;
}

int DecodeBlocks(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                 std::vector<std::uint8_t>* dstData) {
  std::int64_t n;
  int w, h;
  int rc = BlockSizes(srcHeader, &n, &w, &h);
  if (rc != kCodecOk) return rc;
  BitmapInfoHeader streamHeader = srcHeader;
  std::vector<std::uint8_t> stream;
  // stream starts empty, so it comes back with exactly n bytes, zeros following a short stream.
  // The block walk below takes 16 bytes per block and so cannot read past its end.
  rc = DecodeRunLength(srcHeader, srcData, &streamHeader, &stream);
  if (rc != kCodecOk) return rc;
  std::vector<std::uint8_t> out = DecodeTarget(*dstData, n);
  std::size_t at = 0;
  rc = ForEachBlock(w, h, [&](const CodecRect& r) {
    std::uint8_t block[16];
    const int step = CopyRectOut(out, w, h, r, block);
    if (step != kCodecOk) return step;
    // The table of EncodeBlocks read the other way: stream byte 4 of a block belongs at x 2, y 0,
    // which is block[2].
    for (const auto& xy : kQuadOrder) block[xy[1] * 4 + xy[0]] = stream[at++];
    return CopyRectIn(out, w, h, r, block);
  });
  if (rc != kCodecOk) return rc;
  *dstData = std::move(out);
  dstHeader->biCompression = kBiRgb;
  dstHeader->biSizeImage = static_cast<std::uint32_t>(n);
  return kCodecOk;
}

namespace {

// The coder of a coded kind: run-length for its own kind, else blocks.
int DecodeCoded(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                std::vector<std::uint8_t>* dstData) {
  return srcHeader.biCompression == kCompressionBrvd ? DecodeRunLength(srcHeader, srcData, dstHeader, dstData)
                                                     : DecodeBlocks(srcHeader, srcData, dstHeader, dstData);
}

int EncodeCoded(std::uint32_t kind, const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData) {
  return kind == kCompressionBrvd ? EncodeRunLength(srcHeader, srcData, dstHeader, dstData)
                                  : EncodeBlocks(srcHeader, srcData, dstHeader, dstData);
}

}  // namespace

// Marks the indexes in use, blanks the palette entries of the rest, then points indexes at an
// earlier entry of nearly the same colour. Fewer distinct values can make longer runs. Used
// palette entries keep their colours even when merged away.
int ReduceColours(RgbQuadTable* palette, std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>* out,
                  int tolerance) {
  if (!palette) return kCodecBadKind;
  bool used[256] = {};
  for (const std::uint8_t p : pixels) used[p] = true;
  RgbQuadTable& pal = *palette;
  // Unused entries share one colour and so merge with each other. A used colour within tolerance
  // of it can also move to a lower, unused index.
  for (int i = 0; i < 256; ++i)
    if (!used[i]) pal[static_cast<std::size_t>(i)] = RgbQuad{1, 1, 1, pal[static_cast<std::size_t>(i)].reserved};
  int mergedInto[256];
  bool merged[256] = {};
  for (int i = 0; i < 256; ++i) mergedInto[i] = i;
  for (int k = 0; k < 256; ++k) {
    // A merged entry attracts no others, which stops colours drifting along a chain. With
    // tolerance 2 and entries 5, 9 and 20 at grey 10, 12 and 14, 9 joins 5 but 20 does not follow,
    // being 4 away from 5.
    if (merged[k]) continue;
    const RgbQuad a = pal[static_cast<std::size_t>(k)];
    for (int j = k + 1; j < 256; ++j) {
      const RgbQuad b = pal[static_cast<std::size_t>(j)];
      // Each channel is compared by itself and a difference equal to tolerance still counts, so
      // tolerance 0 merges identical colours only.
      if (std::abs(a.blue - b.blue) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
          std::abs(a.red - b.red) <= tolerance) {
        // j may have been merged before; the later k then replaces the earlier one.
        mergedInto[j] = k;
        merged[j] = true;
      }
    }
  }
  std::vector<std::uint8_t> result(pixels.size());
  // One lookup is enough: an entry that took others in was not merged itself, and later rounds
  // touch higher indexes only, so it still maps to itself.
  for (std::size_t i = 0; i < pixels.size(); ++i) result[i] = static_cast<std::uint8_t>(mergedInto[pixels[i]]);
  *out = std::move(result);
  return kCodecOk;
}

int ReduceColoursCompressed(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                            BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData, int tolerance,
                            RgbQuadTable* palette) {
  const std::int64_t n = Pixels(srcHeader);
  if (n < 0) return static_cast<int>(-n);
  if (srcHeader.biCompression == kBiRgb) {
    if (srcData.size() < static_cast<std::size_t>(n)) return kCodecCorrupt;
    return ReduceColours(palette, srcData.first(static_cast<std::size_t>(n)), dstData, tolerance);
  }
  if (!IsCoded(srcHeader.biCompression)) return kCodecBadKind;
  BitmapInfoHeader plainHeader = srcHeader;
  std::vector<std::uint8_t> plain;
  int rc = DecodeCoded(srcHeader, srcData, &plainHeader, &plain);
  if (rc != kCodecOk) return rc;
  std::vector<std::uint8_t> reduced;
  rc = ReduceColours(palette, plain, &reduced, tolerance);
  if (rc != kCodecOk) return rc;
  // Starting from the decoded header gives the encoder a destination with the same pixel count,
  // which EncodeRunLength demands.
  BitmapInfoHeader coded = plainHeader;
  coded.biCompression = srcHeader.biCompression;
  std::vector<std::uint8_t> out;
  rc = EncodeCoded(srcHeader.biCompression, plainHeader, reduced, &coded, &out);
  if (rc != kCodecOk) return rc;
  *dstData = std::move(out);
  dstHeader->biSizeImage = coded.biSizeImage;
  return kCodecOk;
}

// Tries tolerances 0 to 9 in turn and takes the first result strictly below sizeTarget, so the
// smallest tolerance that fits wins. The picture is decoded once and each try starts again from
// those pixels.
int CompressToSize(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData,
                   BitmapInfoHeader* dstHeader, std::vector<std::uint8_t>* dstData, int sizeTarget,
                   RgbQuadTable* palette) {
  const std::uint32_t want = dstHeader->biCompression;
  if (!IsCoded(srcHeader.biCompression) || !IsCoded(want)) return kCodecBadRect;
  if (!palette) return kCodecBadKind;
  BitmapInfoHeader plainHeader = srcHeader;
  std::vector<std::uint8_t> plain;
  int rc = DecodeCoded(srcHeader, srcData, &plainHeader, &plain);
  if (rc != kCodecOk) return rc;
  for (int tolerance = 0; tolerance <= 9; ++tolerance) {
    // A fresh copy per try, because ReduceColours overwrites unused entries; the caller's palette
    // changes only on success.
    RgbQuadTable trial = *palette;
    std::vector<std::uint8_t> reduced;
    rc = ReduceColours(&trial, plain, &reduced, tolerance);
    if (rc != kCodecOk) return rc;
    BitmapInfoHeader coded = plainHeader;
    coded.biCompression = want;
    std::vector<std::uint8_t> out;
    rc = EncodeCoded(want, plainHeader, reduced, &coded, &out);
    if (rc != kCodecOk) return rc;
    if (coded.biSizeImage < static_cast<std::uint32_t>(sizeTarget)) {
      *palette = trial;
      *dstData = std::move(out);
      dstHeader->biCompression = coded.biCompression;
      dstHeader->biSizeImage = coded.biSizeImage;
      dstHeader->biHeight = coded.biHeight;
      return kCodecOk;
    }
  }
  return kCodecBadRect;
}

int ConvertBitmap(const BitmapInfoHeader& srcHeader, std::span<const std::uint8_t> srcData, BitmapInfoHeader* dstHeader,
                  std::vector<std::uint8_t>* dstData, int sizeTarget, int tolerance, RgbQuadTable* palette) {
  if (srcHeader.biWidth <= 0 || srcHeader.biWidth % 4 != 0) return kCodecBadWidth;
  // A positive sizeTarget takes over completely: tolerance is then ignored.
  if (sizeTarget > 0) return CompressToSize(srcHeader, srcData, dstHeader, dstData, sizeTarget, palette);
  std::vector<std::uint8_t> reduced;
  BitmapInfoHeader source = srcHeader;
  std::span<const std::uint8_t> data = srcData;
  if (tolerance >= 1 && tolerance <= 255) {
    BitmapInfoHeader reducedHeader = srcHeader;
    const int rc = ReduceColoursCompressed(srcHeader, srcData, &reducedHeader, &reduced, tolerance, palette);
    if (rc != kCodecOk) return rc;
    // The decoders take the coded length from the header, so it must be that of the reduced data;
    // the old length could cut the stream short or fail in CodedBytes.
    source.biSizeImage = reducedHeader.biSizeImage;
    data = reduced;
  }
  const std::uint32_t from = source.biCompression, to = dstHeader->biCompression;
  if (from == to) {
    // Without a colour merge *dstData is left untouched, so it does not receive a copy of the
    // source.
    if (!reduced.empty()) *dstData = std::move(reduced);
    return kCodecOk;
  }
  if (to == kBiRgb) {
    return IsCoded(from) ? DecodeCoded(source, data, dstHeader, dstData) : kCodecBadSourceKind;
  }
  if (!IsCoded(to)) return kCodecBadKind;
  if (from == kBiRgb) return EncodeCoded(to, source, data, dstHeader, dstData);
  if (!IsCoded(from)) return to == kCompressionBrvd ? kCodecBadKind : kCodecBadRect;
  // From one coded kind to the other, through plain pixels.
  BitmapInfoHeader plainHeader = source;
  std::vector<std::uint8_t> plain;
  const int rc = DecodeCoded(source, data, &plainHeader, &plain);
  if (rc != kCodecOk) return rc;
  // The plain header goes along because its height sign tells the encoder whether the rows need
  // flipping.
  return EncodeCoded(to, plainHeader, plain, dstHeader, dstData);
}
