// Drawing pieces shared by the Zodi Vivida Ruru pictures: the event's night
// palette (the standard palette with a night sky of its own for each jumper
// row in the free entries, so the jumper's set sets the sky of its turn), the
// character of each jumper row, and the dogs.
#pragma once

#include <cstdint>

#include "data/canvas.h"

namespace datagen::doggieart {

// Night sky, top to horizon, and the haze of the far hills.
inline constexpr int kSkyFirst = 234;
inline constexpr int kSkyCount = 16;
inline constexpr int kHazeFirst = 250;
inline constexpr int kHazeCount = 5;

// The event's palette for a jumper row 0..5; row -1 the event's own.
Palette EventPalette(int row);

// The character who jumps in a row.
int CharacterOfRow(int row);

// The looks of the dogs, 0..5.
inline constexpr int kDogBreeds = 6;

struct DogPose {
  double leap = 0;      // 0 on all fours, 1 stretched out upwards
  double mouth = 0;     // 0 shut, 1 wide open (barking)
  double legPhase = 0;  // paddling legs, any value
  bool faceLeft = false;
};
// A dog of a breed whose feet rest on row feetY, centred on column x, about
// size pixels long.
void DrawDog(Canvas8& c, double x, double feetY, double size, int breed, const DogPose& pose);

}  // namespace datagen::doggieart
