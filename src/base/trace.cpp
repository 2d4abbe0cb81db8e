/*
 * Formats a message into a fixed stack buffer, adds a prefix and a line end, and sends it to the
 * debugger output.
 */
#include "base/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/trace.h"

void DebugTrace(const char* format, ...) {
  constexpr char kPrefix[] = "Message:";
  constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
  constexpr std::size_t kMaxText = 245;
  char line[256];
  std::memcpy(line, kPrefix, kPrefixLength);
  std::size_t n = 0;
  if (format) {
    va_list args;
    va_start(args, format);
    int made = std::vsnprintf(line + kPrefixLength, kMaxText + 1, format, args);
    va_end(args);
    if (made > 0) n = static_cast<std::size_t>(made) < kMaxText ? static_cast<std::size_t>(made) : kMaxText;
  }
  // Three bytes include the terminator; 8 + 245 + 2 + 1 fills the 256 exactly.
  std::memcpy(line + kPrefixLength + n, "\r\n", 3);
  plat::OutputDebugString(line);
}
