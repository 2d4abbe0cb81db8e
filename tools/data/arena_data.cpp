// The character data files of the arena events in the data directory's
// "data" folder: a .jcd (Rodudir Avovo) and a .skd (Rivi Ravoriv Ovivur
// Idirevo) for each of the six characters, from the layouts their body
// sprite sets are drawn with.
#include "data/arena_layouts.h"
#include "data/generator.h"

namespace {

void CharacterData(const datagen::Tree& tree) {
  for (int c = 0; c < 6; ++c) {
    datagen::WriteFile(tree.DataDir() / datagen::arena::JavelinDataFileName(c),
                       datagen::arena::CharacterDataText(datagen::arena::JavelinLayout(c)));
    datagen::WriteFile(tree.DataDir() / datagen::arena::SkatingDataFileName(c),
                       datagen::arena::CharacterDataText(datagen::arena::SkatingLayout(c)));
  }
}

const datagen::Registrar reg("arena-character-data", CharacterData);

}  // namespace
