/*
 * Keeps a process-wide table of texts by id, filled by RegisterStrings and read by LoadStringA,
 * with one mutex around each use. SplitParts stands apart and touches no shared state.
 */
#include "platform/strings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace plat {
namespace {

std::mutex gMutex;

std::map<std::uint32_t, std::string>& Table() {
  static std::map<std::uint32_t, std::string> table;
  return table;
}

}  // namespace

void RegisterStrings(std::span<const StringEntry> entries) {
  std::lock_guard lock(gMutex);
  // Cut at the first NUL; without one, find gives npos and the whole text is kept.
  for (const auto& e : entries) Table()[e.id] = std::string(e.text.substr(0, e.text.find('\0')));
}

void ClearStrings() {
  std::lock_guard lock(gMutex);
  Table().clear();
}

int LoadStringA(std::uint32_t id, char* buffer, int bufferMax) {
  if (!buffer || bufferMax < 1) return 0;
  std::lock_guard lock(gMutex);
  auto it = Table().find(id);
  std::size_t n = 0;
  if (it != Table().end()) {
    // One byte is held back for the terminator: "Settings" with a bufferMax of 5 gives "Sett" and
    // 4.
    n = std::min(it->second.size(), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, it->second.data(), n);
  }
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// The parts point into text, so its characters must outlive them.
std::vector<std::string_view> SplitParts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t cut = text.find(separator);
    const std::string_view part = text.substr(0, cut);
    if (!part.empty()) parts.push_back(part);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return parts;
}

}  // namespace plat
