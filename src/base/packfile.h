// The pack-file reader: a file stored plain, or as a container of
// zlib-compressed 32768-byte chunks, read and sought alike. Only the chunk
// under the read position is kept inflated.
//
// A container whose header, chunk table or chunk contradicts itself is
// refused. At open: a header shorter than 28 bytes, no chunk, a total that is
// not more than (N - 1) * 32768 and at most N * 32768 bytes (or beyond 2^31 -
// 1), a table or a chunk that lies past the end of the file, or a compressed
// size of 0 or above 32768 give kPackCorrupt. A chunk that does not inflate
// to exactly its share of the content (32768 bytes, the rest for the last)
// gives kPackCorrupt when short or damaged and kPackTooLong when long,
// whenever it is inflated.
#pragma once

#include <cstdint>

inline constexpr int kPackNoError = 0x1100;
inline constexpr int kPackCannotOpen = 0x1102;
inline constexpr int kPackBadArgument = 0x1103;
inline constexpr int kPackOutOfMemory = 0x1105;
inline constexpr int kPackSeekFailed = 0x1106;
inline constexpr int kPackCorrupt = 0x1108;
inline constexpr int kPackTooLong = 0x1109;

inline constexpr int kPackChunkSize = 32768;

struct PackFile;

// Opens a file by full path; null on failure, see PackGetError.
PackFile* PackOpen(const char* path);
// The result of closing the stream (0 ok); -1 for a null handle.
int PackClose(PackFile* file);
// origin 0 from the start, 1 from the current position, 2 from the end; the
// new position, or -1.
int PackSeek(PackFile* file, int offset, int origin);
// Bytes copied; 0 at the end or on error.
std::uint32_t PackRead(PackFile* file, void* dest, std::uint32_t size);
// The code left by the last call of any of these (kPackNoError when it went well).
int PackGetError();
