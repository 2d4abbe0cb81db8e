// The six jumper sets of Zodi Vivida Ruru ("dog\monkey.mbm" and the rest, one
// per character row). Each frame is drawn for what the game plays it as, by
// the row's animation table: standing, jogging, running, crouching for a
// take-off, tucked in flight (the game lifts the sprite along the arc),
// landing, flailing in a pit, and three reactions after the last landing
// (cheering for a lead, waving for second place, stamping otherwise). The
// character stands with its feet at the row's x offset near the bottom of the
// frame, as the game places it. Each set's palette carries the night sky its
// jumper brings to the event.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/canvas.h"
#include "data/doggie_art.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "events/athletics/doggie/doggietables.h"

namespace {

using datagen::Canvas8;
namespace art = datagen::doggieart;

constexpr std::array<const char*, kDoggieRows> kFiles = {"monkey.mbm", "kan.mbm",  "alien.mbm",
                                                         "dedir.mbm",  "stud.mbm", "amaz.mbm"};
constexpr int kHeight = 200, kFeet = 190, kFigure = 110;

// The state a frame is drawn for: the first whose range holds it (the pit
// fall borrows frames of the landings), and how far into that range it lies.
struct Meaning {
  int state = -1;  // none: a spare frame, drawn standing
  double u = 0;
};

Meaning MeaningOf(int row, int n) {
  const auto& anims = kJumperAnimation[static_cast<std::size_t>(row)];
  for (int s = 0; s < kJumperAnimations; ++s) {
    const JumperFrameRange r = anims[static_cast<std::size_t>(s)];
    if (n < r.first || n > r.last) continue;
    const double u = r.last > r.first ? static_cast<double>(n - r.first) / (r.last - r.first) : 0.5;
    return {s, u};
  }
  return {};
}

datagen::Pose PoseOf(const Meaning& m) {
  using datagen::Pose;
  Pose p;
  switch (m.state) {
    case 0:
      p = datagen::RunPose(m.u);
      p.lean = 8;
      break;
    case 1:
      p = datagen::RunPose(m.u);
      p.expression = datagen::Expression::Angry;
      break;
    case 2:
    case 5:
    case 8: p = datagen::JumpPose(0.2 * m.u); break;
    case 3:
    case 6:
    case 9:
      p = datagen::JumpPose(0.2 + 0.6 * m.u);
      p.lift = 0;
      break;
    case 4:
    case 7:
    case 10: p = datagen::JumpPose(0.8 + 0.2 * m.u); break;
    case 11:
      p = datagen::StandPose();
      p.view = datagen::View::Front;
      p.armNear = p.armFar = 40 + 30 * m.u;
      p.elbowNear = p.elbowFar = 100;
      p.lift = 0.04 * std::abs(std::sin(m.u * 12));
      p.expression = datagen::Expression::Angry;
      break;
    case 12:
      p = datagen::StandPose();
      p.view = datagen::View::Front;
      p.armNear = 160 + 15 * std::sin(m.u * 18), p.elbowNear = 30;
      p.expression = datagen::Expression::Happy;
      break;
    case 13: p = datagen::CheerPose(m.u * 4); break;
    case 15: p = datagen::FallPose(m.u * 0.25); break;
    default:
      p = datagen::StandPose();
      p.lift = 0.02 * std::sin(m.u * 6.28);
      break;
  }
  return p;
}

Canvas8 DrawFrame(int row, int n) {
  const int offset = kJumperXOffset[static_cast<std::size_t>(row)];
  Canvas8 c(offset + 140, kHeight, datagen::kTransparent);
  c.palette = art::EventPalette(row);
  const datagen::Figure figure = datagen::CharacterFigure(art::CharacterOfRow(row));
  const Meaning m = MeaningOf(row, n);
  datagen::DrawFigure(c, offset, kFeet, kFigure, figure, PoseOf(m));
  return c;
}

void Jumpers(const datagen::Tree& tree) {
  for (int row = 0; row < kDoggieRows; ++row) {
    std::vector<datagen::MbmFrame> frames;
    const int count = JumperFrameCount(row);
    frames.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
      datagen::MbmFrame f;
      f.image = datagen::ToIndexedImage(DrawFrame(row, n));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    datagen::WriteMbm(tree.DataDir() / "dog" / kFiles[static_cast<std::size_t>(row)], frames, true);
  }
}

const datagen::Registrar reg("event-doggie-jumpers", Jumpers);

}  // namespace
