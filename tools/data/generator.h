// The stand-in data generator: every file the game opens, written by small
// generators that register themselves here, one per group of files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

// The three directories the settings name, below one output folder.
struct Tree {
  std::filesystem::path root;
  std::filesystem::path ProgramDir() const { return root / "program"; }
  std::filesystem::path DataDir() const { return root / "data"; }
  std::filesystem::path VideoDir() const { return root / "video"; }
};

using GenerateFn = std::function<void(const Tree&)>;

// Registers a generator by a short unique name; order of registration does
// not matter, generators run sorted by name so the output is the same every run.
struct Registrar {
  Registrar(std::string name, GenerateFn fn);
};

// Settings writers run for "--settings": each writes its values only where
// the settings have none yet.
struct SettingsRegistrar {
  SettingsRegistrar(std::string name, GenerateFn fn);
};

std::vector<std::string> GeneratorNames();
// Runs the named generators (all when names is empty); throws std::runtime_error
// naming an unknown generator.
void Generate(const Tree& tree, std::span<const std::string> names = {});
// Every settings writer, in one write of the settings file; throws
// std::runtime_error when it cannot be written.
void WriteDefaultSettings(const Tree& tree);

// Writes bytes to tree-relative or absolute paths, making folders as needed;
// throws std::runtime_error on failure.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFile(const std::filesystem::path& path, std::string_view text);

// Little-endian appenders for binary formats.
inline void PutU8(std::vector<std::uint8_t>& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> b) {
  out.insert(out.end(), b.begin(), b.end());
}
inline void PutText(std::vector<std::uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

}  // namespace datagen
