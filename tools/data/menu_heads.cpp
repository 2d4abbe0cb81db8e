// The small heads of the six characters ("menu\sfaces250.mbm" in the program
// folder, frame = character + 1), which events put on their maps of the
// course: Crazy Climbing's building and Rizeva Rorer's track.
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"

namespace {

void Heads(const datagen::Tree& tree) {
  std::vector<datagen::MbmFrame> frames;
  for (int character = 0; character < datagen::kCharacterCount; ++character) {
    datagen::Canvas8 c(16, 16, datagen::kTransparent);
    datagen::DrawFace(c, datagen::Rect{0, 0, 16, 16}, datagen::CharacterFigure(character), datagen::Expression::Happy);
    datagen::MbmFrame f;
    f.image = datagen::ToIndexedImage(c);
    f.kind = datagen::FrameKind::Trle;
    frames.push_back(std::move(f));
  }
  datagen::WriteMbm(tree.ProgramDir() / "menu" / "sfaces250.mbm", frames, true);
}

const datagen::Registrar reg("menu-small-heads", Heads);

}  // namespace
