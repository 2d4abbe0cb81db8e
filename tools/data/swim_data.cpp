// The swimmer data files of Ruduride Vuzeva ("data\\Slob.swd" and the
// rest): the stand-in sprite sets' layout, placeholders for the values the
// game derives from the statistics, the maximum energy and the face limit.
#include <string>

#include "data/generator.h"
#include "data/swim_layout.h"

namespace {

namespace swim = datagen::swim;

constexpr const char* kFiles[6] = {"Slob.swd", "monkey.swd", "Stud.swd", "Jungle.swd", "Kangaroo.swd", "alien.swd"};

void SwimmerData(const datagen::Tree& tree) {
  for (int character = 0; character < 6; ++character) {
    std::string text;
    const auto line = [&](int v) { text += std::to_string(v) + "\r\n"; };
    for (const int f : swim::kFirstFrames) line(f);
    for (const int n : swim::kFrameCounts) line(n);
    for (int i = 0; i < 4; ++i) line(0);
    line(140);  // air use
    line(7);    // speed class
    line(70);   // air refill
    line(swim::kMaxEnergy);
    line(0);  // face limit
    datagen::WriteFile(tree.DataDir() / "data" / kFiles[character], text);
  }
}

const datagen::Registrar reg("event-swim-data", SwimmerData);

}  // namespace
