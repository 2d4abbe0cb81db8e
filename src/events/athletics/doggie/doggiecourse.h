// The course of Zodi Vivida Ruru: everything on the screen above the status
// bar besides the jumpers. Background pieces, layers scrolling at their own
// rates, the three pits with their sheared sides and their dogs, a barking
// dog with a cat, the crash stars, the judge and the title. The jumper stands
// still and each scrolling object moves itself left by the current jumper's
// step, so that an object made at x X stands at X minus the jumper's course
// position.
#pragma once

#include "events/athletics/doggie/doggiejumper.h"

class CDDDib;

// A frame of a set repeated across the screen.
class CDoggieStrip : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld&) override {}
  void Draw() override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
  int copies = 0;  // 640 / width
};

class CDoggieStatic : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld&) override {}
};

// Steps one frame forward and, ten ticks later, back again.
class CDoggieBlinker : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int phase = 0;  // 0 and 1 blink; any other phase only counts
  int counter = 0;
};

// Moves by a third of the step every third tick; wraps to the right edge.
class CDoggieFarthestLayer : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
  int counter = 0;
};

// Moves by a third of the step every tick; wraps to the right edge.
class CDoggieFarLayer : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
};

// Moves by the whole step. Mode 6 comes back to its start once it has moved
// a width; mode 7 goes to x 1420 once it has left the screen.
class CDoggieWrapLayer : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
  int startX = 0;
};
enum WrapMode : int { kWrapToStart = 6, kWrapToRight = 7 };

class CDoggieScroller : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
};

// A dog barking beside the track (frames 101..105); now and then the cat.
class CDoggieBarker : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
  int loops = 0;
};

// The picture of a pit; its dogs bark while it is on the screen.
class CDoggiePitDogs : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
};

// A side of a pit, drawn in bands shifted sideways: sheared one way left of
// the screen's centre, the other way right of it.
class CDoggieSkewed : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void Draw() override;
  void HashState(CStateHash& hash) const override;
  int width = 0;
  int height = 0;
  CDDDib* source = nullptr;  // a frame's surface, owned by its set
  int bandIndex = 0;
};

// A dog in a pit: holds its first frame until its counter passes the delay,
// then plays the rest one per tick and starts again; once the one-shot flag
// is set it ends after its current loop.
class CDoggieAnim : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int counter = 0;
  int delay = 0;
  int first = 0;
  int last = 0;
  int oneShot = 0;
};

// Stars over a jumper at the bottom of a pit; after two turns of them the
// jumper counts as crashed.
class CDoggieCrashStars : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  int loops = 0;
};

// Waits at x 640 (idle); called in (state 0) it walks to x 460 and raises
// its sign (state 1), which it holds at frame 79 with the text shown.
class CDoggieJudge : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void HashState(CStateHash& hash) const override;
  bool TextShown() const { return showText == 1; }
  int stepCounter = 0;
  int showText = 0;  // 1 shown, -99 hidden
};
enum DoggieJudgeState : int { kDoggieJudgeWalking = 0, kDoggieJudgeSignalling = 1 };
constexpr int kDoggieJudgeSignalFrame = 79;
constexpr int kDoggieJudgeWaitX = 640;

// The title animation, drawn into the title surface that the screen
// dissolves onto the view.
class CDoggieTitle : public CDoggieJumper {
 public:
  using CDoggieJumper::CDoggieJumper;
  void Update(DoggieWorld& world) override;
  void Draw() override;
  // Its frames differ with the machine's memory; it takes no part in the game.
  bool Simulated() const override { return false; }
  int lastFrame = 0;
  CDDDib* surface = nullptr;  // the screen's
};

// The width and height of a frame of a set; 0 without one.
int DoggieFrameWidth(CSpriteSet* set, int frame);
int DoggieFrameHeight(CSpriteSet* set, int frame);

// Fills the world's object table, which must be empty, with the course and
// the four jumpers (parked until the screen makes one current); the title
// draws into titleSurface.
void CreateDoggieCourse(DoggieWorld& world, CSpriteSet* titleSprites, CDDDib* titleSurface, bool lowMemory);
