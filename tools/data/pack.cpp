/*
 * Packs content into separately compressed chunks and writes files either in that form or
 * unchanged. PackContainer lays down the header and an empty table first, then appends each chunk
 * and fills in its table entry, since offsets and compressed sizes are known only as it goes.
 */
#include "data/pack.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "data/generator.h"

namespace datagen {
namespace {

constexpr std::size_t kChunk = 32768;
constexpr std::size_t kHeaderSize = 28;

// Overwrites four existing bytes, lowest first, so the vector must already reach at + 4.
void SetU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> PackContainer(std::span<const std::uint8_t> content) {
  if (content.empty()) throw std::invalid_argument("a pack container holds at least one byte");
  if (content.size() > 0x7FFFFFFFu) throw std::invalid_argument("content too large for a pack container");
  // Rounds up: 40000 bytes make 2 chunks, of 32768 and 7232 bytes, and the first compressed chunk
  // starts at 28 + 2 * 8 = 44.
  const std::size_t count = (content.size() + kChunk - 1) / kChunk;

  std::vector<std::uint8_t> out;
  for (std::uint8_t b : {'C', 'K', 'P', '\0'}) PutU8(out, b);
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(count));
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(content.size()));
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(kHeaderSize));
  const std::size_t table = out.size();
  out.resize(table + count * 8);

  std::vector<std::uint8_t> packed(compressBound(kChunk));
  for (std::size_t k = 0; k < count; ++k) {
    std::span<const std::uint8_t> piece = content.subspan(k * kChunk, std::min(kChunk, content.size() - k * kChunk));
    // compress2 reads this as the buffer's capacity and replaces it with the compressed length, so
    // it is set afresh for each chunk.
    uLongf size = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &size, piece.data(), static_cast<uLong>(piece.size()), Z_BEST_COMPRESSION) != Z_OK)
      throw std::runtime_error("zlib could not compress a chunk");
    // Incompressible data can grow a little; the reader takes at most one chunk.
    if (size > kChunk) throw std::runtime_error("a chunk does not compress into 32768 bytes");
    // Must come before the insert, while out.size() is still the chunk's start.
    SetU32(out, table + k * 8, static_cast<std::uint32_t>(out.size()));
    SetU32(out, table + k * 8 + 4, static_cast<std::uint32_t>(size));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  }
  return out;
}

void WriteStoredFile(const std::filesystem::path& path, std::span<const std::uint8_t> content, Storage storage) {
  if (storage == Storage::Packed) {
    WriteFile(path, PackContainer(content));
    return;
  }
  // The length test comes first so that memcmp never reads beyond shorter content.
  if (content.size() >= 4 && std::memcmp(content.data(), "CKP\0", 4) == 0)
    throw std::invalid_argument("plain content that starts like a pack container: " + path.string());
  WriteFile(path, content);
}

}  // namespace datagen
