// The fighters of Zuzezuda Duvedarove in the data folder's "boxing": a body
// set per character, every frame the character in its own colour band
// (entries 2 to 33, which the game copies into the seat's part of the event
// palette), feet on the hot spot, posed for the state, direction and step the
// game's animation table gives that frame; and each character's weapon set.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/kickboxing_art.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "events/arena/kickboxing/kickboxingtables.h"

namespace {

using datagen::Canvas8;
using datagen::Expression;
using datagen::Pose;
using datagen::View;

constexpr double kPi = 3.14159265358979323846;
constexpr int kBandFirst = 2;

// A frame that no animation reaches keeps these defaults: state 0, seen from the front, at its
// start.
struct Meaning {
  int state = 0;
  int row = 4;
  double u = 0;  // 0..1 through the animation
};

// What each frame of a character's set shows: the last state whose
// animation reaches a frame decides it.
std::vector<Meaning> Meanings(int character) {
  const int count = KickboxingBodyFrameCount(character);
  // Frames are numbered from 1, so there is one entry more and entry 0 stays unused.
  std::vector<Meaning> m(static_cast<std::size_t>(count) + 1);
  for (int state = 0; state < kKickboxingStates; ++state) {
    const KickboxingAnimation& a = gKickboxingAnimations[character][state];
    int pictures = 1;
    // Steps are picture offsets and may repeat, so the number of pictures is the largest offset
    // plus one: steps 0, 1, 2, 1 need three.
    for (int s = 0; s < a.length; ++s) pictures = std::max(pictures, a.steps[s] + 1);
    // With no frames per direction, one set of pictures serves all directions and is drawn as row
    // 4.
    const int rows = a.framesPerDirection == 0 ? 1 : kKickboxingDirections;
    for (int row = 0; row < rows; ++row) {
      for (int p = 0; p < pictures; ++p) {
        // With first frame 10 and 3 frames per direction, picture 1 of row 2 is 10 + 6 + 1 = 17.
        // Numbers outside the set are skipped, which keeps the write inside the vector.
        const int frame = a.firstFrame + a.framesPerDirection * row + p;
        if (frame < 1 || frame > count) continue;
        // Three pictures get u = 0, 0.5 and 1; a single one gets 0, which avoids dividing by zero.
        m[static_cast<std::size_t>(frame)] = {state, a.framesPerDirection == 0 ? 4 : row,
                                              pictures > 1 ? double(p) / (pictures - 1) : 0.0};
      }
    }
  }
  return m;
}

Pose Guard(Pose p) {
  p.armNear = 70, p.elbowNear = 110, p.armFar = 55, p.elbowFar = 115;
  return p;
}

Pose PoseOf(const Meaning& m) {
  // bump is 0 at both ends and 1 halfway, so angles multiplied by it swing out and come back.
  const double u = m.u, bump = std::sin(kPi * u);
  Pose p;
  switch (m.state) {
    case 0: p = Guard(datagen::StandPose()); break;
    case 1:
      p = Guard(datagen::StandPose());
      // Two small hops, highest at u = 0.25 and 0.75.
      p.lift = 0.03 * std::fabs(std::sin(2 * kPi * u));
      if (u > 0.4 && u < 0.7) p.expression = Expression::Happy;
      break;
    case 2:
      p = Guard(datagen::WalkPose(u));
      p.armNear = 70;
      p.armFar = 55;
      break;
    case 3: p = datagen::PunchPose(u); break;
    case 4: p = datagen::KickPose(u); break;
    case 5:
      p = datagen::KickPose(u);
      p.lift = 0.25 * bump;
      p.legFar = -40 * bump;
      p.armNear = 150 * bump;
      break;
    case 6:
      p = datagen::StandPose();
      p.lean = -22 * bump;
      p.armNear = 120 * bump, p.armFar = 100 * bump;
      p.expression = Expression::Hurt;
      break;
    case 7:
      p = datagen::StandPose();
      p.lean = -35 * bump;
      p.lift = 0.05 * bump;
      p.legNear = 30 * bump;
      p.armNear = 150 * bump, p.armFar = 130 * bump;
      p.expression = Expression::Hurt;
      break;
    case 8:
      p = datagen::LyingPose();
      // The body is flat from u = 0.625 and lies still for the rest.
      p.rotation = -90 * std::min(1.0, u * 1.6);
      break;
    case 9:
      p = datagen::LyingPose();
      // The reverse of state 8 at an even pace: from flat at u = 0 to upright at u = 1.
      p.rotation = -90 * (1 - u);
      p.legNear = 60 * bump, p.kneeNear = 90 * bump;
      p.expression = Expression::Neutral;
      break;
    case 10:
      p = datagen::StandPose();
      p.armNear = p.armFar = 160;
      p.legNear = 30, p.kneeNear = 40;
      p.expression = Expression::Surprised;
      break;
    case 11:
      p = datagen::StandPose();
      // Rises from a crouch: legs go from 55 to 5 degrees and knees from 105 to 5.
      p.legNear = p.legFar = 50 * (1 - u) + 5;
      p.kneeNear = p.kneeFar = 100 * (1 - u) + 5;
      p.lean = 20 * (1 - u);
      break;
    case 12: p = datagen::ThrowPose(u); break;
    default: p = datagen::StandPose(); break;
  }
  // Row 0 is straight up the screen: the fighter's back; row 4 its front.
  if (m.row == 0 || m.row == 4) {
    // Falling and getting up keep the lying pose's own view even on these two rows.
    if (m.state != 8 && m.state != 9) p.view = m.row == 0 ? View::Back : View::Front;
  } else {
    p.faceLeft = m.row > 4;
  }
  return p;
}

Canvas8 BodyFrame(int character, const Meaning& m) {
  const KickboxingCharacter& c = KickboxingCharacterOf(character);
  // The hot spot is centred across the canvas, with 10 rows below it for the shadow under the
  // feet.
  Canvas8 canvas(2 * c.hotX, c.hotY + 10, datagen::kTransparent);
  canvas.palette = datagen::StandardPalette();
  datagen::PutBand(canvas.palette, kBandFirst, character);
  // The figure's inks must start at the same entry as the band put into the palette above.
  const datagen::Figure f = datagen::CharacterFigureInBand(character, kBandFirst);
  const int grey = kBandFirst + static_cast<int>(datagen::BandSlot::Grey);
  // The shadow goes first so that the feet cover it.
  canvas.FillOval(c.hotX, c.hotY, 14, 4, static_cast<std::uint8_t>(grey + 1));
  // The figure takes seven tenths of the height above the feet, leaving room for raised arms and
  // jumps: a hotY of 100 gives 70.
  datagen::DrawFigure(canvas, c.hotX, c.hotY, c.hotY * 7 / 10, f, PoseOf(m));
  // The star marks the middle of the jumping kick, on the side the fighter faces.
  if (m.state == 5 && m.u > 0.3 && m.u < 0.8) {
    const int signature = kBandFirst + static_cast<int>(datagen::BandSlot::Signature) + 7;
    datagen::DrawStar(canvas, c.hotX + (m.row > 4 ? -22 : 22), c.hotY * 4 / 10, 7,
                      static_cast<std::uint8_t>(signature));
  }
  return canvas;
}

void Fighters(const datagen::Tree& tree) {
  const auto dir = tree.DataDir() / "boxing";
  for (int character = 0; character < kKickboxingCharacters; ++character) {
    const std::vector<Meaning> meanings = Meanings(character);
    std::vector<datagen::MbmFrame> frames;
    // Starting at 1 skips the unused entry and keeps the file's order equal to the frame numbers.
    for (std::size_t n = 1; n < meanings.size(); ++n) {
      datagen::MbmFrame f;
      f.image = datagen::ToIndexedImage(BodyFrame(character, meanings[n]));
      f.kind = datagen::FrameKind::Trle;
      frames.push_back(std::move(f));
    }
    const KickboxingCharacter& c = KickboxingCharacterOf(character);
    datagen::WriteMbm(dir / c.bodySet, frames, true);
    datagen::WriteMbm(dir / c.weaponSet, datagen::kickboxingart::WeaponFrames(character), true);
  }
}

const datagen::Registrar reg("event-kickboxing-fighters", Fighters);

}  // namespace
