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
    n = std::min(it->second.size(), static_cast<std::size_t>(bufferMax - 1));
    std::memcpy(buffer, it->second.data(), n);
  }
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace plat
