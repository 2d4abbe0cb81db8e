// Everything on the Computer Throw screen besides the throwers and the
// computer: the judge, gulls, the pipe at the line, burning drums, clouds,
// signs and distance boards, four parallax layers, fixed pieces, the
// backdrop, the computer's shadow and the title animation. There is no
// camera: each scrolling piece moves itself left by a step of the focus
// sprite, and pieces tied to a course position stand at that position minus
// the focus's.
#pragma once

#include "events/athletics/throw/throwsprite.h"

class CDDDib;

// Placement kinds of the scenery.
enum SceneryKind : int {
  kKindPacingGull = 8,
  kKindBobbingGull = 9,
  kKindCrossingGull = 10,
  kKindPipe = 11,
  kKindDrum1 = 12,
  kKindDrum2 = 13,
  kKindCloud1 = 14,  // 14..16: cloud frames 1..3
  kKindJudge = 17,
  kKindLayer = 18,
  kKindSign = 19,
  kKindTitle = 20,
  kKindShadow = 21,
};

// Gull states.
enum GullState : int {
  kGullLeft = 19,
  kGullRight = 20,
  kGullTurningLeft = 21,
  kGullTurningRight = 22,
};

// Judge states besides the shared ones, and its uses of work[].
enum JudgeState : int {
  kJudgeWalking = 1,
  kJudgeSignalling = 4,
  kJudgeEnding = 5,
};
enum JudgeWork : int {
  kWorkSignalPhase = 0,
  kWorkSignFlag = 1,  // 1 shown, -99 hidden
};
constexpr int kSignShown = 1;
constexpr int kSignHidden = -99;
constexpr int kJudgeLastFrame = 79;

// Scenery uses of work[].
enum SceneryWork : int {
  kWorkGullSpeed = 0,
  kWorkGullBob = 1,
  kWorkWidth = 1,      // layers: the frame's width
  kWorkHomeX = 2,      // near and middle layers
  kWorkCopies = 2,     // backdrop
  kWorkPartner = 3,    // far layer: the entry it follows
  kWorkLastFrame = 1,  // title
  kWorkCloudSpeed = 23,
};

class CThrowJudge : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld& world) override;
  bool SignShown() const { return work[kWorkSignFlag] == kSignShown; }
};

class CThrowScenery : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld& world) override;

 private:
  void Bob();
  void PacingStates(const ThrowWorld& world, int rightBound, bool straightTurn);
  void FollowCourse(const ThrowWorld& world, int at, int firstFrame, int lastFrame, bool burning);
};

class CNearLayer : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld& world) override;
};

class CNearLayer2 : public CNearLayer {
 public:
  using CNearLayer::CNearLayer;
};

class CMidLayer : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld& world) override;
};

class CFarLayer : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld& world) override;
};

class CGroundStrip : public CThrowSprite {
 public:
  using CThrowSprite::CThrowSprite;
  void Update(ThrowWorld&) override {}
  // Its frame repeated across the screen.
  void Draw() override;
};

class CTitleSprite : public CThrowSprite {
 public:
  CTitleSprite(CSpriteSet* set, int id, CDDDib* surface, int lastFrame);
  void Update(ThrowWorld& world) override;
  // Into the title surface, which the screen dissolves onto the view.
  void Draw() override;

  CDDDib* m_surface = nullptr;  // not owned
};

// The width of a frame of a set, 0 without one.
int ThrowFrameWidth(CSpriteSet* set, int frame);

// Puts a scenery sprite at its start by its kind.
void PlaceScenery(CThrowSprite& sprite);
// Places the signs, distance boards, layers, fixed pieces and backdrop of
// the world.sprites, which must hold them.
void LayoutThrowScenery(ThrowWorld& world);
