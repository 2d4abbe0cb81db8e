// The maze fuzz targets' shared scratch file: each input is written to it
// and read back through the maze loader, so the pack-file reader's plain and
// packed paths are both reached.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace fuzzsupport {

inline std::string* gMazeScratch = nullptr;

// The scratch file's path, holding exactly the input.
inline const std::string& MazeScratchFile(const std::uint8_t* data, std::size_t size) {
  if (!gMazeScratch) {
    auto file = plat::CreateTempFile("mzf");
    if (!file) std::abort();
    gMazeScratch = new std::string(file->Path());
    std::atexit([] { ::unlink(gMazeScratch->c_str()); });
  }
  std::string* path = gMazeScratch;
  if (FILE* out = std::fopen(path->c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  return *path;
}

}  // namespace fuzzsupport
