// Writes files in the pack container the game reads sprite sets, block
// pictures and maze files from: the content cut into 32768-byte chunks, each
// compressed on its own with zlib.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace datagen {

// Header ("CKP\0", chunk count, total, table offset), the table right after
// it, then the chunks in order. Throws std::invalid_argument for empty content.
std::vector<std::uint8_t> PackContainer(std::span<const std::uint8_t> content);

enum class Storage { Plain, Packed };

// Writes the content plain or packed. Plain content that starts with the
// container's magic would be taken for a container, so it is refused
// (std::invalid_argument).
void WriteStoredFile(const std::filesystem::path& path, std::span<const std::uint8_t> content, Storage storage);

}  // namespace datagen
