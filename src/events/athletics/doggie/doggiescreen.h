// CDoggieJumpScreen: event 4, Zodi Vivida Ruru. The four seats take turns at
// a run-up and a hop, step and jump over three pits full of dogs, three
// attempts each (each pass: seats 0, 1, 2, 3), in one 640 by 400 view above
// the status bar in every play mode. The screen loads the event's pictures
// and sounds, builds the course afresh for every turn, has the judge measure
// and announce every attempt, keeps each seat's best distance and, when it
// is destroyed, ranks the four into the player records (results by place:
// the k-th record gets the k-th best distance, in tenths of a metre).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "events/athletics/common/athletics.h"
#include "events/athletics/doggie/doggierules.h"
#include "media/soundsystem.h"
#include "display/ddpalette.h"
#include "screen/eventscreen.h"

class CBitmapFont;
class CDDDib;
class CDissolve;
class CDoggieJumper;
class CDoggieJudge;
class CSpriteSet;
struct DoggieWorld;

class CDoggieJumpScreen : public CEventScreen {
 public:
  CDoggieJumpScreen();
  ~CDoggieJumpScreen() override;

  // The crowd ambience stops while the game is in the background.
  void OnDeactivate() override;
  void OnActivate() override;
  // 1 while the crowd ambience plays.
  int GetStatus() override;
  void HashState(CStateHash& hash) const override;

  // The next seat's jumper ready for its turn: its pictures, colours and
  // sounds, 10 energy, a run profile, the other jumpers parked.
  virtual void NextJumper();
  virtual void CreateObjects();
  // A fresh course and the next jumper, faded out and in.
  virtual void ResetJump();

  // Where the event stands.
  enum TickState : int {
    kTitleIn = -4,
    kTitleOut = -1,
    kTitleWait = -11,
    kAttemptCall = 0,
    kJumping = 1,
    kJudgeComing = 2,
    kAnnouncing = 3,
    kFoulCall = 4,
    kTurnEnd = 5,
    kEventOver = 6,
    kComment = 7,
    kTurnWait = 49,
  };

  // The course objects, sprite sets, sounds, seat and best distances; the
  // objects get it at every update.
  std::unique_ptr<DoggieWorld> m_world;
  int m_row = 0;
  std::array<int, 4> m_order{0, 1, 2, 3};
  DoggieVoice m_voice{};
  int m_voiceIndex = 0;
  int m_tickState = kTitleIn;
  int m_attempt = 0;
  int m_dissolveLevel = 0;
  AttemptTexts m_attemptText;
  std::string m_judgeText;

 private:
  int Step(int received) override;
  void Draw() override;
  void LoadSound(int sound, int row);
  void StepTickState();
  void Measure();
  void StepAnnouncement();
  void SkipComputerTurn();
  void EndTurn();
  void DrawScene(bool viewOnly);
  CDoggieJudge* Judge() const;

  bool m_lowMemory = false;
  // Where the event stood before the frame's step: the drawing shows the
  // title by it.
  int m_stepStart = kTitleIn;
  // Declared first, so it goes last: everything below is coloured by it.
  PaletteRef m_palette;
  ClipperRef m_clipper;
  std::unique_ptr<CDDDib> m_statusPanel;
  std::unique_ptr<CBitmapFont> m_font;
  // The title is drawn into it and dissolved from it.
  std::unique_ptr<CDDDib> m_titleSurface;
  std::unique_ptr<CDissolve> m_titleDissolve;
  std::unique_ptr<CSpriteSet> m_titleSprites;
};
