// What the engine's own screens open besides the shared menu pictures: the
// background of the videos between events ("menu\bkgrd.bmp"), the six face
// sets and the star of the status bar, the help texts of the options
// overlay, and the world records in the default settings.
#include <cmath>
#include <string>
#include <vector>

#include "base/registry.h"
#include "data/canvas.h"
#include "data/figure.h"
#include "data/generator.h"
#include "data/palette.h"
#include "data/pictures.h"
#include "data/pixfont.h"
#include "platform/registry.h"

namespace {

using datagen::Canvas8;
using datagen::Hue;
using datagen::Rect;

// The star uses the same frame size as the faces, so the two pictures line up when one is shown
// behind the other.
constexpr int kFaceWidth = 72;
constexpr int kFaceHeight = 50;
// Has to stay above 1, because Faces divides by one less than this to get the progress of an
// expression.
constexpr int kFramesPerExpression = 15;
constexpr int kStarFrames = 12;

// The face sets by character number.
constexpr const char* kFaceFiles[datagen::kCharacterCount] = {"gc_face1.mbm", "mk_face1.mbm", "st_face1.mbm",
                                                              "am_face1.mbm", "ka_face1.mbm", "fr_face1.mbm"};

datagen::MbmFrame Frame(const Canvas8& c, datagen::FrameKind kind) {
  datagen::MbmFrame f;
  f.image = datagen::ToIndexedImage(c);
  f.kind = kind;
  return f;
}

// Paints from back to front, so the order of the calls matters: the stripes cover the gradient,
// the video frame covers the stripes, and the two lines of text come last.
void Background(const datagen::Tree& tree) {
  Canvas8 c(640, 480, 0);
  c.VGradient(Rect{0, 0, 640, 480}, datagen::Shade(Hue::Violet, 1), datagen::Shade(Hue::Violet, 4));
  // Each stripe climbs 480 pixels while moving 480 to the right, so the first has to start at -480
  // to end in the top left corner. The last starts at 624. Many run past the sides, which leaves
  // the clipping to the canvas.
  for (int k = -480; k < 640; k += 48) c.Stroke(k, 480, k + 480, 0, 6, datagen::Shade(Hue::Violet, 5));
  // The frame the videos between events play in.
  const Rect screen{148, 65, 420, 280};
  // The border adds 10 pixels on every side, giving 440 by 300 at 138, 55. It ends at row 355,
  // above the title at 380, so moving or enlarging the screen rectangle means checking the text as
  // well.
  c.FillRect(Rect{screen.x - 10, screen.y - 10, screen.w + 20, screen.h + 20}, datagen::Grey(3));
  c.DrawRect(Rect{screen.x - 10, screen.y - 10, screen.w + 20, screen.h + 20}, datagen::Grey(12), 3);
  // Filled after the border, so the inside is plain black out to the exact edge of the rectangle.
  c.FillRect(screen, datagen::kBlack);
  datagen::TextStyle<std::uint8_t> title;
  title.colour = datagen::Shade(Hue::Yellow, 8);
  title.outline = datagen::kBlack;
  title.scale = 4;
  title.align = datagen::Align::Centre;
  datagen::DrawText(c, 320, 380, "ZEMBRAK", title);
  datagen::TextStyle<std::uint8_t> note;
  note.colour = datagen::Grey(14);
  note.scale = 2;
  note.align = datagen::Align::Centre;
  datagen::DrawText(c, 320, 440, "the next event is coming", note);
  // 24 bits: the video screen dithers it to the video palette, or loads it
  // as it is in high colour.
  std::vector<std::uint8_t> rgb;
  // Three bytes for each of the 307200 pixels, 921600 in all, reserved at once so the vector does
  // not regrow in the loop.
  rgb.reserve(640 * 480 * 3);
  const datagen::CanvasRgb full = datagen::ToRgb(c);
  for (const datagen::Rgb& p : full.Pixels()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  datagen::WriteFile(tree.ProgramDir() / "menu" / "bkgrd.bmp", datagen::EncodeBmp24(640, 480, rgb));
}

// 15 frames per expression, expressions 0 to 5, the face in a rounded box
// on the transparent colour.
void Faces(const datagen::Tree& tree) {
  // Writes one file per character, with the frames in order of expression and then step. Step i of
  // expression e is frame e * 15 + i, so step 3 of expression 2 is frame 33; a reader of the file
  // depends on that order.
  for (int character = 0; character < datagen::kCharacterCount; ++character) {
    const datagen::Figure figure = datagen::CharacterFigure(character);
    std::vector<datagen::MbmFrame> frames;
    for (int e = 0; e < datagen::kExpressionCount; ++e) {
      for (int i = 0; i < kFramesPerExpression; ++i) {
        // Every frame starts on a fresh transparent canvas, so the corners outside the ellipse
        // stay see-through and nothing carries over from the step before.
        Canvas8 c(kFaceWidth, kFaceHeight, datagen::kTransparent);
        c.FillEllipse(Rect{0, 0, kFaceWidth, kFaceHeight}, datagen::CharacterShade(character, 2));
        // The last argument runs from 0 to 1 with both ends included, because it divides by 14 and
        // not 15: step 0 gives 0, step 7 gives 0.5 and step 14 gives 1. The face gets 56 by 48
        // pixels inside the box.
        datagen::DrawFace(c, Rect{8, 2, kFaceWidth - 16, kFaceHeight - 2}, figure, static_cast<datagen::Expression>(e),
                          i / double(kFramesPerExpression - 1));
        // Drawn after the face so that the rim covers whatever of it reaches the edge.
        c.DrawEllipse(Rect{0, 0, kFaceWidth, kFaceHeight}, datagen::CharacterShade(character, 6), 2);
        frames.push_back(Frame(c, datagen::FrameKind::Trle));
      }
    }
    datagen::WriteMbm(tree.ProgramDir() / "menu" / kFaceFiles[character], frames, true, datagen::Storage::Packed);
  }
}

// A star that turns and pulses behind a face.
void Star(const datagen::Tree& tree) {
  std::vector<datagen::MbmFrame> frames;
  for (int i = 0; i < kStarFrames; ++i) {
    Canvas8 c(kFaceWidth, kFaceHeight, datagen::kTransparent);
    // Runs from 0 to 11/12 and never reaches 1. A frame at 1 would repeat frame 0, and the loop
    // would pause there.
    const double phase = i / double(kStarFrames);
    // The radius swings once per cycle between 24, at frame 3, and 16, at frame 9. The centre lies
    // at row 25, so even the longest tip stops at row 1 and stays inside the picture.
    const int radius = 20 + static_cast<int>(std::lround(4 * std::sin(phase * 2 * M_PI)));
    const int cx = kFaceWidth / 2, cy = kFaceHeight / 2;
    std::vector<datagen::Point> points;
    for (int k = 0; k < 10; ++k) {
      // Over the whole cycle the star turns by a fifth of a circle, 6 degrees a frame. A
      // five-pointed star looks the same after 72 degrees, so the last frame leads back into the
      // first. The final term puts the first tip at the top, as y grows downwards.
      const double a = phase * 2 * M_PI / 5 + k * M_PI / 5 - M_PI / 2;
      // Even corners are tips and odd ones the notches between them: a radius of 20 gives notches
      // at 9.
      const double r = k % 2 ? radius * 0.45 : radius;
      points.push_back(
          {cx + static_cast<int>(std::lround(r * std::cos(a))), cy + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    c.FillPolygon(points, datagen::Shade(Hue::Yellow, 7));
    c.Outline(datagen::kTransparent, datagen::Shade(Hue::Orange, 4));
    frames.push_back(Frame(c, datagen::FrameKind::Trle));
  }
  datagen::WriteMbm(tree.DataDir() / "menu" / "star.mbm", frames, true);
}

// Indexed by event number minus one, like the hints and the records below. The three tables have
// to keep the same order, or an event gets another's text or record.
const char* const kEventNames[10] = {"Computer Throw",   "Crazy Climbing",      "Duriv Udo",
                                     "Zodi Vivida Ruru", "Ruduride Vuzeva",     "Rivi Ravoriv Ovivur Idirevo",
                                     "3D Maze",          "Zuzezuda Duvedarove", "Rodudir Avovo",
                                     "Rizeva Rorer"};

// clang-format off
const char* const kEventHints[10] = {
    "Run up with left and right, then press action 1 at the line to throw. Keep an eye on your energy: "
    "every turn costs some, and the judge takes a little each time he calls.",
    "Climb the building with up and the sideways keys; dodge what falls from the windows. The first on the "
    "roof wins.",
    "Ride your hippo along the course. Steer with the direction keys, jump with action 1 and keep clear of "
    "the other riders.",
    "Run, jump and land as far as you can. Action 1 jumps; the longer you hold it, the higher you go.",
    "Swim down the river. Steer round the rocks and the sea creatures and come up for air in time.",
    "Skate round the arena and knock the others over with thrown weapons. Pick up what lies on the ice.",
    "Find the key in the maze before the others do, and keep away from the monsters. The map shows where you "
    "have been.",
    "Fight in the arena. Punch with action 1, kick with action 2; pills make you stronger for a while.",
    "Throw your javelins at the others in the arena and collect new ones; the last one standing wins.",
    "Race round the track. Lay mines with action 2 and look out for the ones the others have laid.",
};
// clang-format on

std::string GeneralHelp() {
  std::string text =
      "ZEMBRAK\n\n"
      "A championship of ten events for four competitors. Every seat that no person takes is played by the "
      "computer. After each event the places earn championship points and prize money, and the money buys "
      "training, weapons, power pills and energy juice in the shop.\n\n"
      "Controls\n"
      "Player one plays with the arrow keys, Space (action 1) and Tab (action 2); player two with W, S, A, D, "
      "M (action 1) and N (action 2). Either player can use a joystick instead; the control options of the "
      "main menu set who uses what and which keys.\n\n"
      "The options menu\n"
      "Escape or the joystick's START opens this menu during an event. Up and down choose a line, action 1 or "
      "Enter takes it. The sound page sets the volume with left and right or with the mouse; the video page "
      "says how the videos between events are shown; the event options hold the floor of the 3D Maze and the "
      "detail and viewport of Rizeva Rorer. Return To Game goes back to the event; Quit To Main Menu leaves "
      "the championship.\n\n"
      "Chat and commands\n"
      "Press Enter during an event to type a line and Enter again to send it to the other players; Escape "
      "drops it. Some lines are commands: SKIP EVENT ends the event at once, SPEED TURTLE, SPEED SLOW, "
      "SPEED NORMAL and SPEED ROCKET change how fast the game runs, DEBUG INFO ON and DEBUG INFO OFF show or "
      "hide the frame counter.\n\n"
      "Screenshots\n"
      "Hold F11 and F12 together to save the picture on the screen as sshot1.bmp, sshot2.bmp and so on in the "
      "data folder.\n\n"
      "The events\n";
  // The list is built from the same tables as the single help files, so a changed name or hint
  // shows up in both. to_string comes first to make the whole chain a std::string; index 6 starts
  // the line "7. 3D Maze: ".
  for (int i = 0; i < 10; ++i) text += std::to_string(i + 1) + ". " + kEventNames[i] + ": " + kEventHints[i] + "\n";
  text +=
      "\nNetwork games\n"
      "Up to four machines can play one championship together. Every machine computes the same game from the "
      "same inputs, so a slow machine holds the others up; a machine that stops answering is asked again "
      "three times, and then the host can let the computer take its seat.\n";
  return text;
}

void HelpTexts(const datagen::Tree& tree) {
  const auto dir = tree.ProgramDir() / "menu" / "txt";
  datagen::WriteFile(dir / "genHelp.txt", GeneralHelp());
  // File names count from 1, so index 0 goes to help1.txt and index 9 to help10.txt.
  for (int i = 0; i < 10; ++i)
    datagen::WriteFile(dir / ("help" + std::to_string(i + 1) + ".txt"),
                       std::string(kEventNames[i]) + "\n\n" + kEventHints[i] + "\n");
}

// World records by event: distances in hundredths of a metre (events 1
// and 4), times in seconds (2, 3, 5, 10), points (6 to 9).
constexpr const char* kRecords[10] = {"8734", "95", "128", "912", "143", "12", "3", "7", "1", "187"};
constexpr const char* kHallOfFameKey = "SOFTWARE\\Brenvald\\ZEMBRAK\\1.0\\HALLOFFAME";

// Fills in only the records that are absent, so running it again leaves the existing ones alone.
// The tree is not used, since the values go to the settings and not to a file in it.
void Records(const datagen::Tree&) {
  for (int i = 0; i < 10; ++i) {
    const std::string name = "Rec" + std::to_string(i + 1);
    std::string current;
    // Any result other than Ok counts as absent, and the default is then written. The value read
    // into current is not looked at.
    if (plat::RegQueryValue(plat::HKEY_LOCAL_MACHINE, kHallOfFameKey, name, &current) == plat::RegResult::Ok) continue;
    // A failed write stops the run with an exception; records written before it stay.
    if (!plat::RegSetValue(plat::HKEY_LOCAL_MACHINE, kHallOfFameKey, name, kRecords[i]))
      throw std::runtime_error("cannot write the settings file " + plat::SettingsFile());
  }
}

// These objects hand each function to the generator under a name, from their constructors at
// program start. A new picture or text needs such a line as well as its function.
const datagen::Registrar backgroundReg("engine-video-background", Background);
const datagen::Registrar facesReg("engine-faces", Faces);
const datagen::Registrar starReg("engine-star", Star);
const datagen::Registrar helpReg("engine-help-texts", HelpTexts);
// Uses the settings registrar, unlike the four above, because Records writes settings where the
// others write files.
const datagen::SettingsRegistrar recordsReg("world-records", Records);

}  // namespace
