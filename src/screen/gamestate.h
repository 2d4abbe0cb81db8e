// The state of the phase machine that every screen may read: which phase
// runs, which screen is current, which event, how the game was started, the
// pacing and debug codes of the typed command lines, and the play mode.
#pragma once

class CScreen;

enum : int {
  kPhaseMainMenu = 0,
  kPhaseSelection = 1,
  kPhaseEvent = 2,
  kPhaseResults = 3,
  kPhaseBetweenEvents = 4,
  kPhaseFinals = 5,
  kPhaseFirstIntro = 1001,
  kPhaseSecondIntro = 1002,
  kPhaseCredits = 1003,
};

// Speed codes: the frame time WaitFrame paces by.
enum : int {
  kSpeedTurtle = 4,  // one frame a second
  kSpeedRocket = 5,  // no waiting
  kSpeedNormal = 6,  // the screen's own frame time
  kSpeedSlow = 7,    // two frames a second
};
enum : int { kDebugOn = 8, kDebugOff = 9 };

// Play modes.
enum : int { kPlayAlone = 0, kPlayTwoLocal = 1, kPlayNetwork = 2 };

extern int gPhase;
// Owned by the frame tick; null between a screen's end and the next one.
extern CScreen* gCurrentScreen;
// 1 to 10 during and after an event; 0 before the first of a championship.
extern int gEventNumber;
// 0 or less: a championship; 1 to 10: practice of that event.
extern int gStartChoice;
extern int gSpeedCode;
extern int gDebugCode;
extern int gPlayMode;
