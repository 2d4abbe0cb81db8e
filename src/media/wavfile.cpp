/*
 * Walks the chunks of a RIFF file in memory, notes where the format and the sound data lie, then
 * checks both and describes them in a WaveInfo. Sizes come from the file itself, so each is
 * compared with the bytes left before it is used to step or read. The result is an offset into the
 * caller's bytes, not a copy of the sound.
 */
#include "media/wavfile.h"

#include <cstring>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format of an extensible format, after its first two bytes.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Low byte first whatever the machine's own order, and at odd addresses too: 0x44 0xAC gives
// 0xAC44, 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Chunk {
  std::size_t offset = 0;  // of its data
  std::uint32_t size = 0;
  bool found = false;
};

}  // namespace

WaveError ParseWave(std::span<const std::uint8_t> file, WaveInfo* info) {
  const std::uint8_t* base = file.data();
  if (file.size() < 12 || !IsId(base, "RIFF")) return WaveError::NotRiff;
  const std::uint32_t riffSize = U32(base + 4);
  if (riffSize < 4) return WaveError::NotRiff;
  // The size test above keeps this subtraction from wrapping. Bytes after the RIFF chunk are
  // allowed but ignored.
  if (riffSize > file.size() - 8) return WaveError::ChunkPastEnd;
  const std::size_t end = 8 + static_cast<std::size_t>(riffSize);

  // The first "fmt " and the first "data" chunk inside the form, in any order.
  Chunk fmt, data;
  std::size_t at = 12;
  // at never passes end, so the unsigned difference cannot wrap.
  while (end - at >= 8) {
    const std::uint32_t size = U32(base + at + 4);
    if (size > end - at - 8) return WaveError::ChunkPastEnd;
    Chunk* target = IsId(base + at, "fmt ") ? &fmt : IsId(base + at, "data") ? &data : nullptr;
    if (target && !target->found) *target = Chunk{at + 8, size, true};
    // Chunks start on even offsets; the last one's pad byte may be missing.
    const std::size_t next = static_cast<std::size_t>(size) + (size & 1u);
    // With 13 bytes left, a chunk of 5 is padded to 6, more than the 5 after its header: the walk
    // ends here instead of stepping past end.
    if (next >= end - at - 8) break;
    at += 8 + next;
  }

  if (!fmt.found || fmt.size < 16) return WaveError::NoFormat;
  const std::uint8_t* f = base + fmt.offset;
  const std::uint16_t tag = U16(f);
  const std::uint16_t channels = U16(f + 2);
  const std::uint32_t rate = U32(f + 4);
  const std::uint16_t bits = U16(f + 14);
  if (tag == kFormatExtensible) {
    // The size test must come first: the sub-format fills bytes 24 to 39.
    if (fmt.size < 40 || U16(f + 16) < 22 || U16(f + 24) != kFormatPcm ||
        std::memcmp(f + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
      return WaveError::NotPcm;
  } else if (tag != kFormatPcm) {
    return WaveError::NotPcm;
  }
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 100 || rate > 200000)
    return WaveError::UnsupportedPcm;

  const std::uint32_t blockAlign = channels * (bits / 8u);
  // blockAlign is one frame, 4 bytes for 16-bit stereo; 10 bytes of data are then cut to 8 below.
  if (!data.found || data.size < blockAlign) return WaveError::NoData;
  // WaveInfo keeps the offset in 32 bits, which a RIFF chunk of nearly 4 GB can exceed.
  if (data.offset > 0xFFFFFFFFu) return WaveError::ChunkPastEnd;
  *info = WaveInfo{channels, rate, bits, static_cast<std::uint32_t>(data.offset), data.size - data.size % blockAlign};
  return WaveError::None;
}

const char* WaveErrorText(WaveError error) {
  switch (error) {
    case WaveError::None: return "no error";
    case WaveError::NotRiff: return "not a RIFF file";
    case WaveError::ChunkPastEnd: return "a chunk runs past the end of the file";
    case WaveError::NoFormat: return "no usable format chunk";
    case WaveError::NotPcm: return "not PCM sound";
    case WaveError::UnsupportedPcm: return "PCM format not supported";
    case WaveError::NoData: return "no sound data";
  }
  return "unknown error";
}
