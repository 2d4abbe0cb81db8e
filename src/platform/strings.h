// The string table that stands in for the program's string resources; the
// game registers its texts at start-up. And the splitting of paths and keys.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

struct StringEntry {
  std::uint32_t id;
  std::string_view text;
};

// Adds the entries (copied); an id registered again takes the newer text.
void RegisterStrings(std::span<const StringEntry> entries);
void ClearStrings();

// Copies at most bufferMax - 1 characters of the text of id and terminates
// them; returns the number copied. An id that is absent gives the empty
// string and 0; a bufferMax below 1 writes nothing and gives 0.
int LoadStringA(std::uint32_t id, char* buffer, int bufferMax);

// The parts of text between separators, empty ones left out.
std::vector<std::string_view> SplitParts(std::string_view text, char separator);

}  // namespace plat
