// CThrowScreen: event 1, Computer Throw. The four seats take turns throwing
// a computer, three attempts each (each pass: seats 0, 1, 2, 3), in one
// 640 by 400 view above the status bar in every play mode. The screen loads
// the event's pictures and sounds, runs the turns, has the judge measure
// and announce every throw, keeps each seat's best distance and, when it is
// destroyed, ranks the four into the player records (results by place: the
// k-th record gets the k-th best distance).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "display/ddpalette.h"
#include "events/athletics/common/athletics.h"
#include "events/athletics/throw/throwrules.h"
#include "screen/eventscreen.h"

class CBitmapFont;
class CDDDib;
class CDissolve;
class CSpriteSet;
class CThrowSprite;
struct ThrowWorld;

class CThrowScreen : public CEventScreen {
 public:
  CThrowScreen();
  ~CThrowScreen() override;
  // The crowd ambience stops while the game is in the background.
  void OnDeactivate() override;
  void OnActivate() override;
  // 1 while the crowd ambience plays.
  int GetStatus() override;
  void HashState(CStateHash& hash) const override;

  // A sprite to its start by its kind.
  virtual void PlaceSprite(CThrowSprite& sprite);
  // The current seat's thrower ready for its turn: its pictures, colours and
  // sounds, 10 energy, the other throwers hidden, the view on it.
  virtual void PrepareThrower();
  virtual void LayoutScenery();
  // A fresh scene for the next turn; full also prepares the next thrower.
  virtual void Redraw(int full);

  // Where a turn stands.
  enum TurnState : int {
    kTitleIn = -3,
    kTitleOut = -2,
    kReady = -1,
    kTurnStart = 0,
    kWaitJudge = 1,
    kAnnounce = 2,
    kNextTurn = 3,
    kEventOver = 4,
    kThrowing = 5,
    kFoulCall = 6,
    kFoulWait = 61,
    kComment = 7,
    kCommentWait = 71,
  };

  // The sprites, the seat and focus and the sounds; the sprites get it at
  // every update.
  std::unique_ptr<ThrowWorld> m_world;
  int m_row = 0;
  int m_tickState = kTitleIn;
  int m_attempt = 1;
  ThrowVoice m_voice{};
  int m_voiceIndex = 0;
  std::array<int, 4> m_best{};
  std::array<int, 4> m_order{0, 1, 2, 3};
  int m_dissolveLevel = 0;
  AttemptTexts m_attemptText;
  std::string m_judgeText;

 private:
  // A person on a machine left alone may skip a computer's turn by the
  // record of the frame before.
  void BeforeExchange() override;
  int Step(int received) override;
  void Draw() override;
  // The step of the turn's state; true when the event is over.
  bool StepTurn(int startState);
  void Measure();
  void StepAnnouncement();
  void NextTurn();
  void SkipComputerTurn();
  void DrawPass();
  CThrowSprite* Thrower() const;
  CThrowSprite* Judge() const;
  bool LowMemory() const { return m_lowMemory; }
  void LoadRowSound(int sound, int row);

  bool m_lowMemory = false;
  // Where the turn stood before the frame's step, and the title's dissolve
  // level then: the drawing shows the title by them.
  int m_stepStart = kTitleIn;
  int m_dissolveBefore = 0;
  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CSpriteSet> m_misc;
  std::unique_ptr<CSpriteSet> m_pipe;
  std::unique_ptr<CSpriteSet> m_gull;
  std::unique_ptr<CSpriteSet> m_drum;
  std::unique_ptr<CSpriteSet> m_cloud;
  std::unique_ptr<CSpriteSet> m_computer;
  std::unique_ptr<CSpriteSet> m_thrower;
  std::unique_ptr<CSpriteSet> m_sign;
  std::unique_ptr<CSpriteSet> m_meter;
  std::unique_ptr<CSpriteSet> m_judge;
  std::unique_ptr<CSpriteSet> m_title;
  std::unique_ptr<CSpriteSet> m_shadow;
  std::unique_ptr<CBitmapFont> m_signFont;
  // The title animation is drawn into it and dissolved from it.
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_titleDissolve;
};
