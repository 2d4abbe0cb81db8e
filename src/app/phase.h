// The frame tick and the phase machine: GameTick runs the current screen's
// Tick and, when the screen is done, deletes it and makes the next one by
// the phase. Also the typed command lines of the events, the screenshot
// keys, the event launcher and the video between championship events.
#pragma once

#include <cstdint>

class CScreen;

void GameTick();
// Phase 2 and the event's screen; gEventNumber := n.
void LaunchEvent(int n);
// The video before the next championship event (none after event 9).
void PlayEventIntroVideo();

// Typed command lines: the code of a line (compared without regard to
// letter case), or -1.
enum : int {
  kCommandSkipEvent = 0,
  kCommandFullWeapon = 1,
  kCommandFullPills = 2,
};
int FindTypedCommand(const char* line);

// Number of the last screenshot written ("sshot%d.bmp" in the data folder).
extern int gScreenshotCount;

// Watches the phase machine (the headless driver does): told when a
// screen's Tick reported it done, before it is deleted, and again after it
// is deleted, before the next screen is made.
class CPhaseObserver {
 public:
  virtual ~CPhaseObserver() = default;
  virtual void ScreenDone(int phase, CScreen* screen, int result) {}
  virtual void ScreenDeleted(int phase, int result) {}
};
void SetPhaseObserver(CPhaseObserver* observer);

// A short name of a phase: "intro1", "intro2", "credits", "menu", "select",
// "event", "results", "video", "finals", or "unknown".
const char* PhaseName(int phase);
