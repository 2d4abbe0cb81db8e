// The fixed numbers of Crazy Climbing: the building and the views, the
// climbers' characters (pictures, sounds, animations, hit boxes), the kinds
// of falling objects, and the rectangle rules every hit test uses.
//
// World coordinates: x across the facade (0..640), y the height above the
// street (0 street, 2400 roof), growing upward.
#pragma once

#include <array>

constexpr int kClimbPlayers = 4;
constexpr int kClimbRoof = 2400;
// A climber carried up to this height is placed.
constexpr int kClimbPlacedHeight = 2700;
constexpr int kClimbViewRows = 400;
// The camera value is the followed climber's height plus this.
constexpr int kClimbCameraAbove = 342;
// Falling objects, pots, debris, the helicopter and the chimney are drawn
// this many rows lower than their height says.
constexpr int kClimbObjectDrop = 58;
// The wall band: a climber's box must keep within these columns.
constexpr int kClimbWallLeft = 59;
constexpr int kClimbWallRight = 581;
// The doorway: below this height, over these columns, nobody climbs.
constexpr int kClimbDoorTop = 175;
constexpr int kClimbDoorLeft = 255;
constexpr int kClimbDoorRight = 387;

constexpr int kClimbFallingSlots = 10;
constexpr int kClimbWindowCount = 84;
constexpr int kClimbDebrisSlots = 10;
constexpr int kClimbMissileSlots = 20;
constexpr int kClimbObjectKinds = 18;
constexpr int kClimbDebrisTypes = 4;

// A rectangle by the Windows rules: left and top included, right and bottom
// excluded. In world terms left/right are columns and top/bottom heights,
// top being the lower height.
struct ClimbRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Whether the two share at least one column and one height.
bool ClimbRectsMeet(const ClimbRect& a, const ClimbRect& b);
// The shared part; zero when they do not meet.
ClimbRect ClimbIntersection(const ClimbRect& a, const ClimbRect& b);
bool ClimbRectHolds(const ClimbRect& r, int x, int y);

// A hit box in pixels of a picture, from its left and top edges.
struct ClimbBox {
  int left = 0, right = 0, top = 0, bottom = 0;
};
// The world rectangle of a box on a picture whose top-left corner lies at
// world column cornerX and height cornerY.
ClimbRect ClimbBoxAt(const ClimbBox& box, int cornerX, int cornerY);

// Animation indexes.
enum ClimbAnimation : int {
  kAnimSideways = 0,
  kAnimClimb = 1,
  kAnimFall = 2,
  kAnimLand = 3,
  kAnimMount = 4,
  kAnimReaction = 5,
  kAnimStrikeUp = 6,
  kAnimStrikeDown = 7,
  kAnimCatch = 8,
  kAnimThrow = 9,
  kAnimIdle = 10,
  kAnimRegrab = 11,
};
constexpr int kClimbAnimations = 12;

struct ClimbCharacter {
  const char* climbPictures;
  const char* weaponPictures;
  // Attack, react, fall, throw, land.
  std::array<const char*, 5> sounds;
  bool soundsFromProgram;  // else the data folder
  // The first of the five hit voices; its "0" becomes 1..5.
  const char* voice;
  int referenceEnergy;
  ClimbBox box;
  std::array<int, kClimbAnimations> first;
  std::array<int, kClimbAnimations> count;
};
// By character number; a number outside 0..5 gives DEDIR's.
const ClimbCharacter& ClimbCharacterOf(int character);
// DEDIR, ZAVO and VIRIVIDI re-grab by playing the fall backwards, idle at a
// quarter of the frame rate and order their throwing pictures their own way.
bool ClimbIsWallHugger(int character);
// VOVOR ADUZ and RUVUVERU step their climbing and idle pictures every frame,
// the others every second frame.
bool ClimbAnimatesEveryFrame(int character);
// The throwing sub-animation (0..7) for a facing (0 up, 1 right, 2 left) and
// aim (0 level, 1 upward, 2 downward); -1 where the table has none.
int ClimbThrowPicture(int character, int facing, int aim);
// The catching sub-animation for a facing.
int ClimbCatchPicture(int character, int facing);

struct ClimbObjectKind {
  const char* pictures;
  int health;
  ClimbBox box;
};
const ClimbObjectKind& ClimbObjectKindOf(int kind);
enum : int {
  kKindPhone = 1,
  kKindBrick = 3,
  kKindBomb = 4,
  kKindTelevision = 5,
  kKindToilet = 7,
  kKindSnowman = 8,
  kKindFridge = 11,
  kKindPiano = 12,
  kKindSatellite = 13,
  kKindSubmarine = 14,
  kKindAmmunition = 15,
  kKindMoney = 16,
  kKindJuice = 17,
};
inline bool ClimbKindHurts(int kind) { return kind >= 0 && kind <= 14; }
inline bool ClimbKindIsPickup(int kind) { return kind >= kKindAmmunition && kind <= kKindJuice; }

extern const std::array<const char*, kClimbDebrisTypes> kClimbDebrisPictures;
// The thrown weapon's hit box by the thrower's character.
const ClimbBox& ClimbMissileBox(int character);
// A missile's step per frame by direction 0..6.
struct ClimbStep {
  int dx, dy;
};
ClimbStep ClimbMissileStep(int direction);
