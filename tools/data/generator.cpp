/*
 * Keeps two tables of functions sorted by name, one for data files and one for settings, and runs
 * them on request. Registrar objects fill the tables, and Generate and WriteDefaultSettings walk
 * them later.
 */
#include "data/generator.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/registry.h"

namespace datagen {
namespace {

std::map<std::string, GenerateFn>& Generators() {
  // Created on first call, so a registrar that is a global object in another source file can use
  // it whatever the order of initialisation.
  static std::map<std::string, GenerateFn> m;
  return m;
}

std::map<std::string, GenerateFn>& SettingsWriters() {
  static std::map<std::string, GenerateFn> m;
  return m;
}

void Register(std::map<std::string, GenerateFn>& table, std::string name, GenerateFn fn) {
  // emplace leaves an existing entry alone and reports false, so a duplicate name throws instead
  // of replacing a generator.
  if (!table.emplace(std::move(name), std::move(fn)).second) throw std::logic_error("generator registered twice");
}

}  // namespace

Registrar::Registrar(std::string name, GenerateFn fn) { Register(Generators(), std::move(name), std::move(fn)); }
SettingsRegistrar::SettingsRegistrar(std::string name, GenerateFn fn) {
  Register(SettingsWriters(), std::move(name), std::move(fn));
}

std::vector<std::string> GeneratorNames() {
  std::vector<std::string> names;
  for (const auto& [name, fn] : Generators()) names.push_back(name);
  return names;
}

void Generate(const Tree& tree, std::span<const std::string> names) {
  std::filesystem::create_directories(tree.ProgramDir());
  std::filesystem::create_directories(tree.DataDir());
  std::filesystem::create_directories(tree.VideoDir());
  if (names.empty()) {
    for (const auto& [name, fn] : Generators()) fn(tree);
    return;
  }
  for (const auto& name : names) {
    auto it = Generators().find(name);
    // Names run in the order given, so those before an unknown one have already written their
    // files.
    if (it == Generators().end()) throw std::runtime_error("no generator named " + name);
    it->second(tree);
  }
}

void WriteDefaultSettings(const Tree& tree) {
  // Must exist before the writers run, so that their values go out together in End.
  plat::CRegBatch batch;
  for (const auto& [name, fn] : SettingsWriters()) fn(tree);
  if (!batch.End()) throw std::runtime_error("cannot write the settings file " + plat::SettingsFile());
}

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test covers both opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  WriteFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace datagen
