// Cartoon people for sprite frames and faces: a figure posed by a few angles,
// pose presets that loop over a phase for animations, a front-view face with
// six expressions, and a few props.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/canvas.h"
#include "data/palette.h"

namespace datagen {

// The palette indices a figure is drawn with.
struct FigureInks {
  std::uint8_t outline, skin, skinDark, skinLight, hair, hairDark, shirt, shirtDark, shirtLight, trousers, trousersDark,
      shoes, eyeWhite, mouth, accent, water, signature;
};
// Inks of a palette that holds a character band (CharacterBand) from first.
FigureInks BandInks(int first);
// Inks for a band's colours as the nearest entries of any palette.
FigureInks NearestInks(const Palette& palette, const std::array<Rgb, kBandSize>& band);

struct Figure {
  FigureInks inks;
  HairStyle hair = HairStyle::Short;
  bool beard = false, glasses = false;
  double girth = 1;
};
// A character (0..5, see Look) with the inks of the standard palette, of any
// palette (nearest colours), or of its band placed at first.
Figure CharacterFigure(int character);
Figure CharacterFigure(int character, const Palette& palette);
Figure CharacterFigureInBand(int character, int first);

enum class View { Side, Front, Back };
enum class Expression { Neutral, Happy, Angry, Hurt, Sad, Surprised };
inline constexpr int kExpressionCount = 6;

// Angles in degrees. Side view: the figure faces right (or left), the near
// limbs are drawn over the body, the far ones behind it in darker shades.
// Front and back views: near limbs are on the right of the picture, arms
// rise sideways (90 level, 180 straight up) and legs swing towards the
// viewer (front) or away (back), so a raised knee looks shorter.
struct Pose {
  View view = View::Side;
  bool faceLeft = false;
  double rotation = 0;                 // whole figure about the hips; positive tips the head forward (side) or right
  double lean = 0;                     // upper body from upright, forward (side) or to the right
  double headTilt = 0;                 // side view: head tipped back from the body's line (face up)
  double armNear = 0, armFar = 0;      // shoulder: 0 hanging along the body, 90 forward, 180 up, negative back
  double elbowNear = 0, elbowFar = 0;  // forearm bend forward (up) from the upper arm
  double legNear = 0, legFar = 0;      // hip: 0 straight down, positive forward
  double kneeNear = 0, kneeFar = 0;    // knee: positive bends the shin back
  double lift = 0;                     // raised by this fraction of the height
  bool grounded = true;                // lowest point on the baseline, else hips at standing height
  Expression expression = Expression::Neutral;
};

// Presets. Loop phase over [0, 1) for cycles; one-off moves run from 0 to 1.
Pose StandPose();
Pose WalkPose(double phase);
Pose RunPose(double phase);
Pose JumpPose(double phase);   // crouch, take-off, flight with lift, landing
Pose ThrowPose(double phase);  // wind-up, release at 0.5, follow-through
Pose ClimbPose(double phase);  // back view, hands and feet taking turns
Pose SwimPose(double phase);   // front crawl, lying flat facing forward
Pose FallPose(double phase);   // tumbling, one turn per cycle
Pose CheerPose(double phase);  // front view, arms up, waving
Pose PunchPose(double phase);  // guard, punch out at 0.5, back
Pose KickPose(double phase);   // guard, kick out at 0.5, back
Pose LyingPose();              // knocked flat on the back

// A figure height pixels tall when standing, hips at column x, lowest point
// on row y (see Pose::grounded and lift). In any pose it keeps within height
// pixels of (x, y - height / 2 - lift * height), so a frame of 2 height
// square around that point holds it.
void DrawFigure(Canvas8& c, int x, int y, int height, const Figure& f, const Pose& pose);

// A face with shoulders seen from the front, filling box (nothing outside
// it). t in [0, 1] runs the expression's little animation; t = 1 is a calm
// frame to hold.
void DrawFace(Canvas8& c, Rect box, const Figure& f, Expression e, double t = 1);

// Props.
void DrawStar(Canvas8& c, int cx, int cy, int radius, std::uint8_t ink, int points = 5);
// A line with a head at (x1, y1).
void DrawArrow(Canvas8& c, int x0, int y0, int x1, int y1, std::uint8_t ink, int thickness = 2);
// A box with a border and a centred, wrapped label: a stand-in object.
void DrawLabelledBox(Canvas8& c, Rect r, std::uint8_t fill, std::uint8_t border, std::uint8_t text,
                     std::string_view label, int scale = 1);

}  // namespace datagen
