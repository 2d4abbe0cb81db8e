/*
 * Holds the fixed data and small pure functions that the climbing event's collisions and pictures
 * rest on. A box is stored relative to a sprite's top-left corner; ClimbBoxAt turns it into a
 * world rect, which the meet, intersection and point tests then compare. The lookups take a
 * character, kind or direction number, bring it into range, and return an entry of a constant
 * table or a picture number derived from it. Nothing here changes state, so the functions can be
 * called in any order and equal arguments give equal results on every machine.
 */
#include "events/athletics/climb/climbtables.h"

#include <algorithm>

// The strict comparisons mean rects that only share an edge do not meet: 0 to 10 and 10 to 20 are
// apart. A rect of zero width or height meets nothing, not even a rect that surrounds it.
bool ClimbRectsMeet(const ClimbRect& a, const ClimbRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Tests for overlap first, since the max and min of two separate rects would give an inverted
// rect, with left beyond right. Rects that don't meet give a default rect.
ClimbRect ClimbIntersection(const ClimbRect& a, const ClimbRect& b) {
  if (!ClimbRectsMeet(a, b)) return {};
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The left and top edges are inside and the right and bottom edges outside, so a point on the
// border of two adjoining rects belongs to just one of them.
bool ClimbRectHolds(const ClimbRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Box offsets count down from the corner while world heights count up, so the vertical edges swap:
// the box's bottom gives the rect's top, the smaller number the rect tests expect there. With top
// 33, bottom 107 and cornerY 500 the rect runs from 393 to 467.
ClimbRect ClimbBoxAt(const ClimbBox& box, int cornerX, int cornerY) {
  return {cornerX + box.left, cornerY - box.bottom, cornerX + box.right, cornerY - box.top};
}

namespace {

// Pairs by index with kCountDedir: 41 with 18 covers frames 41 to 58, and the next run starts at
// 59. The last two animations share one run from 304.
constexpr std::array<int, kClimbAnimations> kFirstDedir = {1, 41, 59, 79, 99, 109, 129, 149, 169, 184, 304, 304};
constexpr std::array<int, kClimbAnimations> kCountDedir = {20, 18, 20, 20, 10, 10, 10, 10, 15, 15, 13, 13};

// clang-format off
constexpr std::array<ClimbCharacter, 6> kCharacters = {{
    {"climb\\GCCLIMB2.mbm",
     "climb\\pizza82.mbm",
     {"sounds\\Go_att1.wav", "sounds\\Go_rea1.wav", "sounds\\Go_fall.wav", "sounds\\Go_weap.wav", "sounds\\Go_land.wav"},
     true,
     "extra\\climb\\goofall0.wav",
     60,
     {40, 95, 33, 107},
     kFirstDedir,
     kCountDedir},
    {"climb\\Apeclmb8.mbm",
     "climb\\banana8.mbm",
     {"sounds\\Mo_att1.wav", "sounds\\Mo_rea1.wav", "sounds\\Mo_fall.wav", "sounds\\Mo_weap.wav", "sounds\\Mo_land.wav"},
     false,
     "extra\\climb\\larfall0.wav",
     50,
     {20, 75, 55, 97},
     {41, 1, 295, 313, 365, 81, 223, 259, 111, 111, 331, 383},
     {20, 20, 18, 18, 18, 15, 17, 17, 16, 16, 34, 18}},
    {"climb\\STCLIMB2.mbm",
     "climb\\dumbell8.mbm",
     {"sounds\\St_att1.wav", "sounds\\St_rea1.wav", "sounds\\St_fall.wav", "sounds\\St_weap.wav", "sounds\\St_land.wav"},
     false,
     "extra\\climb\\buffall0.wav",
     60,
     {40, 95, 33, 110},
     kFirstDedir,
     kCountDedir},
    {"climb\\AMCLIMB2.mbm",
     "climb\\dagger8.mbm",
     {"sounds\\Am_att1.wav", "sounds\\Am_rea2.wav", "sounds\\Am_fall.wav", "sounds\\Am_weap.wav", "sounds\\Am_land.wav"},
     false,
     "extra\\climb\\amafall0.wav",
     55,
     {40, 90, 33, 107},
     {1, 41, 58, 77, 97, 107, 127, 147, 167, 182, 302, 302},
     {20, 17, 19, 20, 10, 10, 10, 10, 15, 15, 13, 13}},
    {"climb\\roocl38.mbm",
     "climb\\boomran8.mbm",
     {"sounds\\Ka_att1.wav", "sounds\\Ka_rea1.wav", "sounds\\Ka_fall.wav", "sounds\\Ka_weap.wav", "sounds\\Ka_land.wav"},
     false,
     "extra\\climb\\jacfall0.wav",
     50,
     {48, 80, 20, 80},
     {1, 61, 95, 100, 125, 153, 173, 203, 266, 221, 326, 364},
     {30, 34, 5, 10, 28, 10, 15, 9, 15, 15, 37, 15}},
    {"climb\\Alclimb8.mbm",
     "climb\\sship8.mbm",
     {"sounds\\Al_att1.wav", "sounds\\Al_rea1.wav", "sounds\\Al_fall.wav", "sounds\\Al_weap.wav", "sounds\\Al_land.wav"},
     false,
     "extra\\climb\\frefall0.wav",
     60,
     {40, 90, 33, 107},
     {41, 1, 295, 313, 364, 81, 223, 259, 111, 111, 331, 382},
     {20, 20, 18, 18, 18, 15, 17, 17, 16, 16, 33, 13}},
}};
// clang-format on

// clang-format off
constexpr std::array<ClimbObjectKind, kClimbObjectKinds> kKinds = {{
    {"Climb\\12pack8.mbm", 50, {8, 40, 17, 39}},
    {"Climb\\phone8.mbm", 50, {6, 32, 6, 68}},
    {"Climb\\magnet8.mbm", 50, {4, 36, 4, 33}},
    {"Climb\\brick8.mbm", 50, {4, 22, 4, 19}},
    {"Climb\\bomb1_8.mbm", 50, {5, 27, 12, 37}},
    {"Climb\\televis2.mbm", 100, {13, 65, 26, 68}},
    {"Climb\\dummy8.mbm", 50, {17, 33, 54, 68}},
    {"Climb\\toilet8.mbm", 100, {12, 53, 7, 53}},
    {"Climb\\snowman8.mbm", 100, {20, 65, 9, 80}},
    {"Climb\\anvil8.mbm", 100, {4, 58, 18, 45}},
    {"Climb\\safe8.mbm", 100, {3, 72, 3, 54}},
    {"Climb\\fridge8.mbm", 150, {18, 80, 7, 91}},
    {"Climb\\piano82.mbm", 150, {5, 84, 7, 105}},
    {"Climb\\satel8.mbm", 150, {22, 108, 12, 75}},
    {"Climb\\sub8.mbm", 150, {10, 100, 35, 107}},
    {"Climb\\ammun8.mbm", 50, {4, 35, 5, 35}},
    {"Climb\\money8.mbm", 50, {11, 31, 11, 36}},
    {"Climb\\juice8.mbm", 50, {17, 30, 5, 33}},
}};
// clang-format on

// clang-format off
constexpr std::array<ClimbBox, 6> kMissileBoxes = {{
    {10, 27, 10, 28},
    {11, 28, 9, 27},
    {9, 31, 8, 30},
    {11, 26, 11, 28},
    {10, 28, 11, 27},
    {36, 84, 20, 65},
}};
// clang-format on

constexpr std::array<ClimbStep, 7> kMissileSteps = {
    {{0, 15}, {10, 10}, {15, 0}, {10, -10}, {-10, -10}, {-15, 0}, {-10, 10}}};

// A character outside 0 to 5 becomes 0. The test is made on the signed value, because a negative
// number cast to size_t would index far past the table.
int CharacterIndex(int character) { return character >= 0 && character < 6 ? character : 0; }

}  // namespace

const std::array<const char*, kClimbDebrisTypes> kClimbDebrisPictures = {"Climb\\expl18.mbm", "Climb\\expl28.mbm",
                                                                         "Climb\\snowbl8.mbm", "Climb\\Snowsqs8.mbm"};

const ClimbCharacter& ClimbCharacterOf(int character) {
  return kCharacters[static_cast<std::size_t>(CharacterIndex(character))];
}

// An out-of-range character counts as a wall hugger, because it is first mapped to 0.
bool ClimbIsWallHugger(int character) {
  const int c = CharacterIndex(character);
  return c == 0 || c == 2 || c == 3;
}

// Character 5 is in neither this group nor the wall huggers, so one answer can't be derived from
// the other.
bool ClimbAnimatesEveryFrame(int character) {
  const int c = CharacterIndex(character);
  return c == 1 || c == 4;
}

// Finds a row from facing and aim, then reads that row from the table for the character's group.
// Facing 2 with aim 0 is row 5, which gives 6 for a wall hugger and 1 for the others.
int ClimbThrowPicture(int character, int facing, int aim) {
  // Rows: up/upward, right/upward, right/level, right/downward, left/upward,
  // left/level, left/downward.
  static constexpr int kHugger[7] = {4, 1, 2, 3, 5, 6, 7};
  // Picture 0 is a valid result here, so callers must test for a negative value, not for zero.
  static constexpr int kOthers[7] = {0, 4, 2, 6, 3, 1, 5};
  int row = -1;
  if (facing == 0 && aim == 1) row = 0;
  if (facing == 1) row = aim == 1 ? 1 : aim == 0 ? 2 : aim == 2 ? 3 : -1;
  if (facing == 2) row = aim == 1 ? 4 : aim == 0 ? 5 : aim == 2 ? 6 : -1;
  // Facing 0 has a picture only with aim 1; any other facing or aim without a row also ends here
  // with -1.
  if (row < 0) return -1;
  return ClimbIsWallHugger(character) ? kHugger[row] : kOthers[row];
}

// Any facing other than 1 takes the second picture, so facing 0 gets the same one as facing 2.
int ClimbCatchPicture(int character, int facing) {
  if (ClimbIsWallHugger(character)) return facing == 1 ? 0 : 4;
  return facing == 1 ? 4 : 3;
}

// Out-of-range kinds go to the nearest end of the table, unlike characters, which fall back to
// entry 0.
const ClimbObjectKind& ClimbObjectKindOf(int kind) {
  return kKinds[static_cast<std::size_t>(std::clamp(kind, 0, kClimbObjectKinds - 1))];
}

const ClimbBox& ClimbMissileBox(int character) {
  return kMissileBoxes[static_cast<std::size_t>(CharacterIndex(character))];
}

// Straight steps are 15 long and diagonal ones 10 on each axis, about 14, so speed is nearly equal
// in all seven directions. A direction above 6 gives the last entry, a negative one the first.
ClimbStep ClimbMissileStep(int direction) {
  return kMissileSteps[static_cast<std::size_t>(std::clamp(direction, 0, 6))];
}
