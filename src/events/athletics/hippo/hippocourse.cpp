/*
 * Places and animates the course objects and answers questions about directions, standings and
 * distance. A Place function fills the fields of an ordinary runner record once; from then on
 * Update moves or animates the object and Draw shows the result. The direction functions share one
 * numbering with CHippoRunner::Move, where even directions change both coordinates and odd ones a
 * single coordinate, so a change to one has to be made in all.
 */
#include "events/athletics/hippo/hippocourse.h"

#include <array>
#include <cmath>

#include "display/dddib.h"
#include "display/display.h"
#include "display/spriteset.h"

namespace {

constexpr double kCarLane = -225;
constexpr double kCarStart = -500;
constexpr double kCarLapEnd = 3100;
constexpr int kCarSpeed = 20;
constexpr int kCarPictures = 4;
constexpr int kTitleFrames = 16;
constexpr int kTitleSize = 300;

// Scenery belongs to no runner.
void PlaceScenery(CHippoRunner& o, double x, double y, int kind, int frame, CSpriteSet* set) {
  o.x = x;
  o.y = y;
  o.kind = kind;
  o.frame = frame;
  o.owner = -1;
  o.pictureSet = set;
}

}  // namespace

void PlaceFlag(CHippoRunner& f, double x, double y, CSpriteSet* set) {
  PlaceScenery(f, x, y, kKindFlag, 6, set);
  f.hotX = 12;
  f.hotY = 58;
}

void PlaceCar(CHippoRunner& c, CSpriteSet* set) { PlaceScenery(c, kCarLane, kCarStart, kKindCar, 1, set); }

void PlaceTitle(CHippoRunner& t, CSpriteSet* set) {
  PlaceScenery(t, kCarLane, 0, kKindTitle, 1, set);
  t.state = kRunnerIdle;
  // For the title, idleCounter is no timer but the number of the last frame, which
  // CHippoWipe::Update counts up to before it goes back to 1.
  t.idleCounter = kTitleFrames;
}

void CHippoFlag::Update(HippoObjectTable&) {
  Project();
  visible = 1;
}

void CHippoCar::Update(HippoObjectTable&) {
  y += kCarSpeed;
  // From -500 the car reaches exactly 3100 after 180 updates, which still passes; the next one
  // gives 3120 and starts a new lap with the next picture, 4 being followed by 1.
  if (y > kCarLapEnd) {
    y = kCarStart;
    frame = frame % kCarPictures + 1;
  }
  Project();
  visible = 1;
}

void CHippoCar::Draw(int originX, int originY, int destX, int destY) {
  CHippoRunner::Draw(originX, originY, destX, destY);
  // Only a sound: nothing of the game depends on it.
  const int px = screenX - hotX - originX + destX, py = screenY - hotY - originY + destY;
  // Asking whether the slot still plays keeps the sound from being restarted on each drawn frame.
  const int slot = HippoSoundSlot(kSoundCar);
  if (px > -100 && px < 540 && py > -100 && py < 280 && !HippoSlotPlaying(slot)) PlayHippoSlot(slot);
}

void CHippoWipe::Update(HippoObjectTable&) { frame = frame < idleCounter ? frame + 1 : 1; }

void CHippoWipe::Draw(int, int, int, int) {
  if (state == kStateGone || !gHippoTitleSurface) return;
  gHippoTitleSurface->Fill(0, 0, kTitleSize, kTitleSize, 1);
  if (pictureSet) pictureSet->Draw(frame, gHippoTitleSurface, 0, 0);
}

int DirectionFromKeys(int left, int right, int up, int down) {
  // One bit per key makes each legal pair a single case; opposite keys, such as left and right
  // giving 10, match none.
  const int keys = (up ? 1 : 0) | (right ? 2 : 0) | (down ? 4 : 0) | (left ? 8 : 0);
  switch (keys) {
    case 1: return 0;
    case 1 | 2: return 1;
    case 2: return 2;
    case 2 | 4: return 3;
    case 4: return 4;
    case 4 | 8: return 5;
    case 8: return 6;
    case 1 | 8: return 7;
    default: return kNoDirection;
  }
}

// Comparisons are strict, so a point level with the other on a tested axis is not in that
// direction.
int IsInDirection(int d, double x1, double y1, double x2, double y2) {
  switch (d) {
    case 0: return y1 > y2 && x1 < x2;
    case 1: return y1 > y2;
    case 2: return y1 > y2 && x1 > x2;
    case 3: return x1 > x2;
    case 4: return y1 < y2 && x1 > x2;
    case 5: return y1 < y2;
    case 6: return y1 < y2 && x1 < x2;
    case 7: return x1 < x2;
    default: return 0;
  }
}

int OctantOf(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  int a = 0;
  if (dy == 0) {
    a = dx >= 0 ? 0 : 180;
  } else {
    // The angle is taken in whole degrees within one quadrant, then unfolded by the signs of dx
    // and dy. A zero dx is given 90 to avoid the division. From (0, 0) to (100, 100) t is 45,
    // which falls in 23 to 67 and gives direction 2.
    const int t = dx == 0 ? 90 : static_cast<int>(std::atan(std::fabs(dy / dx)) * 57.3);
    if (dy > 0)
      a = dx >= 0 ? t : 180 - t;
    else
      a = dx < 0 ? 180 + t : 360 - t;
  }
  if (a <= 22 || a >= 338) return 3;
  if (a <= 67) return 2;
  if (a <= 112) return 1;
  if (a <= 157) return 0;
  if (a <= 202) return 7;
  if (a <= 247) return 6;
  if (a <= 292) return 5;
  return 4;
}

int RankHippos(const HippoObjectTable& table, int wantLeader) {
  std::array<int, 4> slot = {0, 1, 2, 3};
  std::array<int, 4> along{};
  for (int s = 0; s < 4; ++s) {
    const CHippoRunner* h = table[static_cast<std::size_t>(kFirstHippoEntry + s)].get();
    along[static_cast<std::size_t>(s)] = h ? static_cast<int>(h->y) : 0;
  }
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < along.size(); ++i) {
      // Swapping on strictly greater also lets the loop end when values are equal. A missing hippo
      // counts as 0. With 100, 300, 300, 50 the slots end as 1, 2, 0, 3.
      if (along[i + 1] > along[i]) {
        std::swap(along[i], along[i + 1]);
        std::swap(slot[i], slot[i + 1]);
        swapped = true;
      }
    }
  }
  return wantLeader ? slot[0] : slot[3];
}

int HippoDistance(const CHippoRunner& a, const CHippoRunner& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
