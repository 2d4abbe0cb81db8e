// The small object classes of Crazy Climbing: things thrown from the roof,
// the facade's windows, the flower pots on their sills, debris left by a
// landing, the climbers' thrown weapons, the rescue helicopter and the
// smoking chimney. The screen owns them (missiles belong to their thrower);
// none owns its pictures.
//
// Anchoring: falling objects, pots, debris, the helicopter and the chimney
// are centred on x with their top edge at height y - 58 + halfHeight;
// missiles likewise without the 58; windows have their top-left corner at
// (x, y).
#pragma once

#include <memory>

#include "events/athletics/climb/climbtables.h"

class CClimbScreen;
class CSpriteSet;

// Width, height and their halves of frame 1 of a set; zero without one.
struct ClimbSize {
  int width = 0, height = 0, halfWidth = 0, halfHeight = 0;
};
ClimbSize ClimbSizeOf(CSpriteSet* sprites);

class CFallingObject {
 public:
  // At a random column (one raw draw), height 2800.
  CFallingObject(int kind, CSpriteSet* sprites);

  ClimbRect Box() const;
  // The top edge of the picture.
  int Top() const { return y - kClimbObjectDrop + size.halfHeight; }
  void Draw();

  CClimbScreen* screen = nullptr;
  CSpriteSet* sprites = nullptr;
  int x = 0, y = 0;
  ClimbSize size;
  int frame = 1;
  int frameCount = 0;
  ClimbBox box;
  int kind = 0;
  bool claimed = false;  // a climber is catching it
  bool landed = false;   // the screen turns it into debris next frame
  int health = 0;
  // The sound slot playing its fall on this machine; -1 none. Only the
  // sound reads it.
  int fallSound = -1;
};

class CClimbWindow {
 public:
  // Its look by one raw draw.
  CClimbWindow(int x, int y, CSpriteSet* sprites);
  void Draw();

  CClimbScreen* screen = nullptr;
  int x = 0, y = 0;
  ClimbSize size;
  int frame = 1;
  CSpriteSet* sprites = nullptr;
};

class CFlowerPot {
 public:
  // Its look and its place on the sill by two raw draws.
  CFlowerPot(int windowX, int windowY, int windowIndex, CSpriteSet* sprites);
  // One uniform draw in every call: on the sill it may start to fall.
  void Update();
  void Draw();
  ClimbRect Box() const;
  bool Falling() const { return state == 1; }

  CSpriteSet* sprites = nullptr;
  CClimbScreen* screen = nullptr;
  int x = 0, y = 0;
  ClimbSize size;
  int state = 0;  // 0 on the sill, 1 falling
  int frame = 1;
  int framesPerLook = 4;
  int firstFrame = 1;
  ClimbBox box;
  int windowIndex = 0;
};

struct CClimbDebris {
  CClimbDebris(int type, int x, int y, CSpriteSet* sprites);
  void Draw();

  CClimbScreen* screen = nullptr;
  CSpriteSet* sprites = nullptr;
  int type = 0;
  int x = 0, y = 0;
  ClimbSize size;
  int frame = 1;
  int firstFrame = 1;
  int frameCount = 0;
};

class CClimbMissile {
 public:
  CClimbMissile(int x, int y, int direction, int character, CSpriteSet* sprites, int damage);
  // True while it flies; false when it has left the area or hit something.
  bool Update();
  void Draw();
  ClimbRect Box() const;

  CSpriteSet* sprites = nullptr;
  CClimbScreen* screen = nullptr;
  int x = 0, y = 0;
  ClimbSize size;
  int direction = 0;
  int character = 0;
  int damage = 0;
  int frame = 1;
  int framesPerDirection = 5;
  int firstFrame = 1;
  ClimbBox box;
};

class CHelicopter {
 public:
  enum State : int { kHovering = 0, kDescending = 1, kClimbing = 2, kGone = 3 };

  // Centred 48 columns left of the caller, above the view; its loop sound
  // starts silent.
  CHelicopter(int x, CSpriteSet* sprites, CClimbScreen* screen);
  // Where it comes from and goes back to: its picture's height above 2699.
  int Ceiling() const;
  void Update();
  void Draw();

  CSpriteSet* sprites = nullptr;
  CClimbScreen* screen = nullptr;
  int x = 0, y = 0;
  ClimbSize size;
  int state = kDescending;
  int frame = 1;
  int frameCount = 0;
  int firstFrame = 1;
  int hoverFrames = 0;
};

class CChimney {
 public:
  // Loads its own pictures.
  CChimney();
  ~CChimney();
  CChimney(const CChimney&) = delete;
  CChimney& operator=(const CChimney&) = delete;
  void Draw();

  std::unique_ptr<CSpriteSet> sprites;
  CClimbScreen* screen = nullptr;
  int x = 150, y = 2561;
  ClimbSize size;
  int frame = 1;
  int frameCount = 0;
  int firstFrame = 1;
};

// Juice, rest and a blow raise a climber's energy no higher.
constexpr int kClimbEnergyMax = 100;

// Energy after a blow of power (a fist's multiplier times Strength, or a
// weapon's power) on a climber with this multiplier and Endurance: never
// below 0; a blow that gives energy (a pill and a high Endurance) stops at
// the maximum, or at what the climber had when that was more.
int ClimbEnergyAfterBlow(int energy, double power, int multiplier, int endurance);
