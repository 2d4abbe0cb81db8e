/*
 * Reads a help file into one string and breaks it into lines by measuring each candidate line with
 * the font.
 */
#include "screen/helptext.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/font.h"
#include "screen/pausemenu.h"

std::string ReadHelpText(const char* path) {
  std::string text;
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return text;
  text.resize(kHelpTextMax - 1);
  // Shrinks the buffer to the bytes really read, so zero bytes within the file survive.
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  return text;
}

std::vector<std::string> WrapHelpText(const plat::Font& font, std::string_view text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets empty text, or text ending in a line break, give a last empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t next = paragraph.find(' ', pos);
      if (next == std::string_view::npos) next = paragraph.size();
      const std::string_view word = paragraph.substr(pos, next - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      int cx = 0, cy = 0;
      font.GetTextExtent(candidate, &cx, &cy);
      // A word too wide by itself is kept, since breaking before it would only add an empty line.
      if (cx > width && !line.empty()) {
        lines.push_back(line);
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      // Two spaces in a row give an empty word, which preserves the gap inside a line.
      pos = next + 1;
    }
    lines.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}
