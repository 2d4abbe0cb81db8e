// The pack-file reader on any file: open it, then seek and read around the
// chunk edges and the end, as sprite sets and block pictures do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/packfile.h"
#include "platform/files.h"

namespace {

std::string* gScratch = nullptr;

const std::string& ScratchFile() {
  if (!gScratch) {
    auto file = plat::CreateTempFile("pfz");
    if (!file) std::abort();
    // The string is never freed, so the exit handler can still read the name when it removes the
    // file.
    gScratch = new std::string(file->Path());
    std::atexit([] { ::unlink(gScratch->c_str()); });
  }
  return *gScratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = ScratchFile();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);

  PackFile* f = PackOpen(path.c_str());
  if (!f) return 0;
  static std::vector<std::uint8_t> buffer(3 * kPackChunkSize + 100);
  std::uint8_t head[2];
  PackRead(f, head, 2);
  // The position returned for the end of the file supplies the targets near the end and in the
  // middle.
  int end = PackSeek(f, 0, 2);
  PackSeek(f, -16, 2);
  PackRead(f, buffer.data(), 16);
  const int targets[] = {
      0,       1, kPackChunkSize - 1, kPackChunkSize, kPackChunkSize + 1, 2 * kPackChunkSize, end, end - 1, end / 2,
      end + 1, -1};
  for (int t : targets) {
    // Targets the reader refuses are skipped. Otherwise 100 bytes are read, the position moves
    // back 50, and more than a chunk is read, which crosses a chunk edge if the file is long
    // enough. From target 0 that last read covers 50 up to kPackChunkSize + 100.
    if (PackSeek(f, t, 0) < 0) continue;
    PackRead(f, buffer.data(), 100);
    PackSeek(f, 0, 1);
    PackSeek(f, -50, 1);
    PackRead(f, buffer.data(), static_cast<std::uint32_t>(kPackChunkSize + 50));
  }
  // One read of more than three chunks from the start.
  if (PackSeek(f, 0, 0) == 0) PackRead(f, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  PackClose(f);
  return 0;
}
