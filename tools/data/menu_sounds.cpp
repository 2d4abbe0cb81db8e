// The two menu sounds start-up loads: a short blip when the highlight moves
// and a rising two-note chime when a line is chosen.
#include "data/generator.h"
#include "data/synth.h"

namespace {

using namespace datagen::synth;

void Generate(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "sounds" / "menu";
  WriteWav(dir / "naviA.wav", Tone(1320, 45, Wave::Triangle, 0.45f, {2, 20}), 8);
  WriteWav(dir / "select2.wav",
           Concat({Tone(784, 70, Wave::Square, 0.3f, {2, 15}), Tone(1175, 130, Wave::Square, 0.3f, {2, 60})}), 8);
}

const datagen::Registrar reg("sounds-menu", Generate);

}  // namespace
