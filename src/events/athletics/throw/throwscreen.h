// CThrowScreen: event 1, Computer Throw. The four seats take turns throwing
// a computer, three attempts each (each pass: seats 0, 1, 2, 3), in one
// 640 by 400 view above the status bar in every play mode. The screen loads
// the event's pictures and sounds, runs the turns, has the judge measure
// and announce every throw, keeps each seat's best distance and, when it is
// destroyed, ranks the four into the player records (results by place: the
// k-th record gets the k-th best distance).
#pragma once

#include <array>
#include <string>

#include "events/athletics/common/athletics.h"
#include "events/athletics/throw/throwrules.h"
#include "screen/screen.h"

class CBitmapFont;
class CDDClipper;
class CDDDib;
class CDDPalette;
class CDissolve;
class CSpriteSet;
class CThrowSprite;

class CThrowScreen : public CScreen {
 public:
  CThrowScreen();
  ~CThrowScreen() override;

  // 0 go on, 1 the event is over (also when another machine ended it), -1
  // abandoned through the options overlay.
  int Tick() override;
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

  int m_row = 0;
  int m_tickState = kTitleIn;
  int m_attempt = 1;
  int m_frameTimer = -1;
  ThrowVoice m_voice{};
  int m_voiceIndex = 0;
  std::array<int, 4> m_best{};
  std::array<int, 4> m_order{0, 1, 2, 3};
  int m_dissolveLevel = 0;
  AttemptTexts m_attemptText;
  std::string m_judgeText;

 private:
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
  CGameClockSounds m_gameClock;
  CDDPalette* m_palette = nullptr;  // one reference, owned
  CDDClipper* m_clipper = nullptr;  // one reference, owned
  CDDDib* m_statusPanel = nullptr;
  CSpriteSet* m_misc = nullptr;
  CSpriteSet* m_pipe = nullptr;
  CSpriteSet* m_gull = nullptr;
  CSpriteSet* m_drum = nullptr;
  CSpriteSet* m_cloud = nullptr;
  CSpriteSet* m_computer = nullptr;
  CSpriteSet* m_thrower = nullptr;
  CSpriteSet* m_sign = nullptr;
  CSpriteSet* m_meter = nullptr;
  CSpriteSet* m_judge = nullptr;
  CSpriteSet* m_title = nullptr;
  CSpriteSet* m_shadow = nullptr;
  CBitmapFont* m_signFont = nullptr;
  CDissolve* m_titleDissolve = nullptr;
};
