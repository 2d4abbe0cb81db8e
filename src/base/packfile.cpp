/*
 * Reads plain files straight through stdio and containers through a window of one inflated chunk.
 * PackOpen tells the two apart by the first four bytes; OpenContainer then checks the header and
 * table, on whose limits later seeks and reads rely. Inflate alone fills the window, called by
 * opening, seeking and reading alike. All handles share one error code, which opening, closing,
 * seeking and reading each reset on entry.
 */
#include "base/packfile.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/files.h"

namespace {

constexpr int kPlain = 0;
constexpr int kContainer = 1;
constexpr int kNotInflated = 0;
constexpr int kInflated = 1;
constexpr int kPlainState = 2;
constexpr std::size_t kHeaderSize = 28;
constexpr std::uint32_t kChunk = kPackChunkSize;

int gError = kPackNoError;

struct ChunkEntry {
  std::uint32_t offset;
  std::uint32_t size;
};

// Little-endian whatever the host: bytes 00 80 00 00 give 32768.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

struct PackFile {
  int kind = kPlain;
  std::array<std::uint8_t, kHeaderSize> header{};
  FILE* file = nullptr;
  std::unique_ptr<std::uint8_t[]> compressed;
  // One byte beyond a chunk, so that a chunk inflating long is told apart.
  std::unique_ptr<std::uint8_t[]> inflated;
  std::uint32_t readOffset = 0;
  std::uint32_t inflatedLength = 0;
  std::vector<ChunkEntry> table;
  int currentChunk = 0;
  int chunkState = kPlainState;
  std::uint32_t count = 0;
  std::uint32_t total = 0;

  ~PackFile() {
    if (file) std::fclose(file);
  }
  // Derived, not stored: chunk 2 at offset 100 is 2 * 32768 + 100 = 65636.
  std::int64_t Position() const { return static_cast<std::int64_t>(currentChunk) * kChunk + readOffset; }
};

namespace {

bool ValidKind(const PackFile* f) { return f && (f->kind == kPlain || f->kind == kContainer); }

// Makes chunk k current and inflates it; a chunk that does not come to
// exactly its share of the content is refused.
int Inflate(PackFile* f, int k) {
  // The position moves to the chunk's start before anything can fail, and the state stays
  // kNotInflated until the end, so a later read tries this chunk again instead of using stale
  // bytes.
  f->currentChunk = k;
  f->chunkState = kNotInflated;
  f->readOffset = 0;
  f->inflatedLength = 0;
  const ChunkEntry& e = f->table[static_cast<std::size_t>(k)];
  // With 3 chunks and a total of 70000, chunks 0 and 1 must give 32768 bytes each and chunk 2 the
  // remaining 4464.
  std::uint32_t expected =
      static_cast<std::uint32_t>(k) + 1 == f->count ? f->total - static_cast<std::uint32_t>(k) * kChunk : kChunk;
  if (std::fseek(f->file, static_cast<long>(e.offset), SEEK_SET) != 0) return kPackCorrupt;
  if (std::fread(f->compressed.get(), 1, e.size, f->file) != e.size) return kPackCorrupt;
  // The spare byte lets a chunk of 32769 bytes come back as Z_OK with too great a length; anything
  // longer is Z_BUF_ERROR.
  uLongf length = kChunk + 1;
  int rc = uncompress(f->inflated.get(), &length, f->compressed.get(), e.size);
  if (rc == Z_MEM_ERROR) return kPackOutOfMemory;
  if (rc == Z_BUF_ERROR || (rc == Z_OK && length > expected)) return kPackTooLong;
  if (rc != Z_OK || length < expected) return kPackCorrupt;
  f->inflatedLength = static_cast<std::uint32_t>(length);
  f->chunkState = kInflated;
  return kPackNoError;
}

// Reads and checks the header and the chunk table and inflates chunk 0.
int OpenContainer(PackFile* f) {
  if (std::fread(f->header.data(), 1, kHeaderSize, f->file) != kHeaderSize) return kPackCorrupt;
  if (std::fseek(f->file, 0, SEEK_END) != 0) return kPackCorrupt;
  long end = std::ftell(f->file);
  if (end < 0) return kPackCorrupt;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(end);
  f->kind = kContainer;
  f->count = U32(&f->header[8]);
  f->total = U32(&f->header[16]);
  const std::uint64_t tableOffset = U32(&f->header[24]);
  const std::uint64_t n = f->count;
  if (n == 0 || f->total > static_cast<std::uint32_t>(INT_MAX)) return kPackCorrupt;
  // Three chunks fit totals of 65537 to 98304 only. With the total below 2^31 this also holds the
  // count to at most 65536, which bounds the table allocation below and keeps chunk numbers within
  // int.
  if (f->total <= (n - 1) * kChunk || f->total > n * kChunk) return kPackCorrupt;
  if (tableOffset + n * 8 > fileSize) return kPackCorrupt;

  std::vector<std::uint8_t> raw(static_cast<std::size_t>(n * 8));
  if (std::fseek(f->file, static_cast<long>(tableOffset), SEEK_SET) != 0) return kPackCorrupt;
  if (std::fread(raw.data(), 1, raw.size(), f->file) != raw.size()) return kPackCorrupt;
  f->table.resize(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < f->table.size(); ++i) {
    ChunkEntry& e = f->table[i];
    e.offset = U32(&raw[i * 8]);
    e.size = U32(&raw[i * 8 + 4]);
    // Inflate reads e.size bytes into a buffer of one chunk, so the upper limit keeps that read
    // inside it; the 64-bit sum cannot wrap.
    if (e.size == 0 || e.size > kChunk || static_cast<std::uint64_t>(e.offset) + e.size > fileSize) return kPackCorrupt;
  }
  f->compressed = std::make_unique<std::uint8_t[]>(kChunk);
  f->inflated = std::make_unique<std::uint8_t[]>(kChunk + 1);
  return Inflate(f, 0);
}

}  // namespace

PackFile* PackOpen(const char* path) {
  gError = kPackNoError;
  FILE* fp = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!fp) {
    gError = kPackCannotOpen;
    return nullptr;
  }
  std::unique_ptr<PackFile> f;
  try {
    f = std::make_unique<PackFile>();
    f->file = fp;
    std::uint8_t magic[4] = {};
    std::size_t got = std::fread(magic, 1, sizeof magic, fp);
    if (std::fseek(fp, 0, SEEK_SET) != 0) {
      gError = kPackCannotOpen;
      return nullptr;
    }
    // A file shorter than 4 bytes is plain; the rewind above makes its first read start at byte 0.
    if (got != 4 || std::memcmp(magic, "CKP\0", 4) != 0) {
      f->kind = kPlain;
      f->chunkState = kPlainState;
      return f.release();
    }
    int rc = OpenContainer(f.get());
    if (rc != kPackNoError) {
      gError = rc;
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    // Once f exists its destructor closes the stream; before that it must be closed here.
    if (!f) std::fclose(fp);
    gError = kPackOutOfMemory;
    return nullptr;
  }
  return f.release();
}

int PackClose(PackFile* file) {
  gError = kPackNoError;
  if (!ValidKind(file)) {
    gError = kPackBadArgument;
    return -1;
  }
  int rc = std::fclose(file->file);
  // Cleared so that the destructor does not close the stream a second time.
  file->file = nullptr;
  delete file;
  return rc;
}

int PackSeek(PackFile* f, int offset, int origin) {
  gError = kPackNoError;
  if (!ValidKind(f)) {
    gError = kPackBadArgument;
    return -1;
  }
  if (f->kind == kPlain) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2 || std::fseek(f->file, offset, kWhence[origin]) != 0) {
      gError = kPackSeekFailed;
      return -1;
    }
    long pos = std::ftell(f->file);
    if (pos < 0 || pos > INT_MAX) {
      gError = kPackSeekFailed;
      return -1;
    }
    return static_cast<int>(pos);
  }
  // 64 bits wide, so that adding the offset to the position cannot overflow.
  std::int64_t target;
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = f->Position() + offset; break;
    case 2: target = static_cast<std::int64_t>(f->total) + offset; break;
    default: gError = kPackBadArgument; return -1;
  }
  if (target < 0 || target > f->total) {
    gError = kPackBadArgument;
    return -1;
  }
  int chunk = static_cast<int>(target / kChunk);
  // Content of 65536 bytes in 2 chunks puts target 65536 at chunk 2, which does not exist; chunk 1
  // at offset 32768 is the same position.
  if (static_cast<std::uint32_t>(chunk) == f->count) {
    // The end of a content that fills its last chunk: nothing to inflate.
    if (f->currentChunk != chunk - 1) {
      f->currentChunk = chunk - 1;
      f->chunkState = kNotInflated;
    }
    f->readOffset = kChunk;
    return static_cast<int>(target);
  }
  if (chunk != f->currentChunk) {
    f->currentChunk = chunk;
    f->chunkState = kNotInflated;
  }
  // A seek within the chunk already inflated costs no file access.
  if (f->chunkState != kInflated) {
    int rc = Inflate(f, chunk);
    if (rc != kPackNoError) {
      gError = rc;
      return -1;
    }
  }
  // Set after Inflate, which puts the offset back to 0.
  f->readOffset = static_cast<std::uint32_t>(target % kChunk);
  return static_cast<int>(target);
}

std::uint32_t PackRead(PackFile* f, void* dest, std::uint32_t size) {
  gError = kPackNoError;
  if (!ValidKind(f) || (!dest && size > 0)) {
    gError = kPackBadArgument;
    return 0;
  }
  if (f->kind == kPlain) return static_cast<std::uint32_t>(std::fread(dest, 1, size, f->file));

  auto* out = static_cast<std::uint8_t*>(dest);
  // The position never passes the total, so the subtraction cannot wrap.
  std::uint64_t left = f->total - static_cast<std::uint64_t>(f->Position());
  const std::uint32_t len = size < left ? size : static_cast<std::uint32_t>(left);
  if (len == 0) return 0;
  if (f->chunkState != kInflated) {
    // After a failed inflation the position stands at the start of that chunk.
    if (int rc = Inflate(f, f->currentChunk); rc != kPackNoError) {
      gError = rc;
      return 0;
    }
  }
  std::uint32_t avail = f->inflatedLength - f->readOffset;
  if (avail >= len) {
    std::memcpy(out, f->inflated.get() + f->readOffset, len);
    f->readOffset += len;
    return len;
  }
  // At position 30000 a read of 50000 takes 2768 bytes from chunk 0, then one whole chunk and a
  // tail of 14464, which leaves chunk 2 at offset 14464, position 80000.
  std::memcpy(out, f->inflated.get() + f->readOffset, avail);
  std::uint32_t copied = avail;
  const std::uint32_t rest = len - avail;
  const std::uint32_t whole = rest / kChunk;
  const std::uint32_t tail = rest % kChunk;
  for (std::uint32_t i = 0; i < whole; ++i) {
    // A chunk that fails makes the whole read return 0, even with bytes already copied to dest,
    // and leaves the position at that chunk's start.
    if (int rc = Inflate(f, f->currentChunk + 1); rc != kPackNoError) {
      gError = rc;
      return 0;
    }
    std::uint32_t n = f->inflatedLength < len - copied ? f->inflatedLength : len - copied;
    std::memcpy(out + copied, f->inflated.get(), n);
    copied += n;
    f->readOffset = n;
  }
  if (static_cast<std::uint32_t>(f->currentChunk) + 1 >= f->count) {
    // The read ended at the end of the content: the last chunk stays current.
    f->readOffset = f->inflatedLength;
    return copied;
  }
  // With a tail of 0 the next chunk is still made current, at offset 0, which is the same position
  // as the end of the one before.
  if (int rc = Inflate(f, f->currentChunk + 1); rc != kPackNoError) {
    gError = rc;
    return 0;
  }
  std::uint32_t n = tail < f->inflatedLength ? tail : f->inflatedLength;
  std::memcpy(out + copied, f->inflated.get(), n);
  f->readOffset = n;
  return copied + n;
}

int PackGetError() { return gError; }
