// The scenery of Duriv Udo (the course flags, the car that laps the course
// outside the runners' lanes, the title animation) and the small functions
// with which runners, hippos and the computer players reason about
// directions and standings.
#pragma once

#include "events/athletics/hippo/hipporunner.h"

class CHippoFlag : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;
};

class CHippoCar : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;
  // Its frame; the car sound once while it is drawn near the view.
  void Draw(int originX, int originY, int destX, int destY) override;
};

// Never visible: the screen draws it into the title surface during the intro.
class CHippoWipe : public CHippoRunner {
 public:
  void Update(HippoObjectTable& table) override;
  // The whole title surface in the key colour, then its frame at (0, 0).
  void Draw(int originX, int originY, int destX, int destY) override;
};

// Fields of the course objects as the screen makes them.
void PlaceFlag(CHippoRunner& flag, double x, double y, CSpriteSet* set);
void PlaceCar(CHippoRunner& car, CSpriteSet* set);
void PlaceTitle(CHippoRunner& title, CSpriteSet* set);

// 0 up, 1 up and right, 2 right, 3 right and down, 4 down, 5 down and left,
// 6 left, 7 up and left; 8 for any other combination, none included.
int DirectionFromKeys(int left, int right, int up, int down);
// 1 when (x1, y1) lies in the direction as seen from (x2, y2), else 0.
int IsInDirection(int direction, double x1, double y1, double x2, double y2);
// The direction 0..7 that moves an object from the first point towards the
// second; 3 from a point to itself.
int OctantOf(double x1, double y1, double x2, double y2);
// The slot whose hippo is farthest along (wantLeader non-zero) or last,
// by whole y; equal values keep slot order.
int RankHippos(const HippoObjectTable& table, int wantLeader);
// trunc of the distance between two objects.
int HippoDistance(const CHippoRunner& a, const CHippoRunner& b);
// Whether two runners' bodies touch, and a runner a hippo's, as the
// contacts find them for bumps.
bool HippoBodiesTouch(const CHippoRunner& a, const CHippoRunner& b);
bool HippoTouchesHippo(const CHippoRunner& runner, const CHippoRunner& hippo);
