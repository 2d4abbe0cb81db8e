// What the picture readers' fuzz programs share: a display opened once,
// headless, and a scratch file the reader under test opens by name.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace fuzzsupport {

inline void OpenDisplayOnce() {
  static const bool open = [] {
    plat::SetPitchPadding(12);
    return InitDirectDraw(0, 0) == 1 && SetDisplayMode(640, 480, 8, 2, 0) == 1;
  }();
  if (!open) std::abort();
}

// The bytes written to a scratch file, whose name is returned.
inline const std::string& WriteScratch(const std::uint8_t* data, std::size_t size) {
  static std::string* path = [] {
    auto file = plat::CreateTempFile("dfz");
    if (!file) std::abort();
    static std::string name = file->Path();
    std::atexit([] { ::unlink(name.c_str()); });
    return &name;
  }();
  FILE* out = std::fopen(path->c_str(), "wb");
  if (!out) std::abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  return *path;
}

}  // namespace fuzzsupport
