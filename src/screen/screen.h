// CScreen: the base of every phase of the game (videos, menus, events,
// results, finals). The frame tick drives exactly one screen through the
// virtual operations below. The base holds what all screens share: the
// in-game options overlay and its opening keys, three timed message lines,
// the chat line (which doubles as the command line), debug lines, and the
// loading screen, status bars, frame pacing and lockstep steps that event
// screens call.
//
// Event screens derive from CEventScreen (screen/eventscreen.h), which runs
// the frame preamble of every event.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/str.h"
#include "display/bitmap.h"
#include "display/ddpalette.h"
#include "display/fwd.h"

class CPauseMenu;
class CStateHash;

// What Tick answers: go on, the screen is done, abandoned (an event quit
// through the options overlay goes back to the main menu), or, from the main
// menu, the credits.
enum : int { kGoOn = 0, kFinished = 1, kAbandoned = -1, kCredits = 2 };
// What the base Tick answers of the options overlay: closed (or open over a
// network event), closed by "Return To Game", closed by "Quit To Main Menu",
// or open and holding the game (draw nothing new, flip and go on).
enum : int { kOverlayNone = 0, kOverlayReturned = 1, kOverlayQuit = -1, kOverlayHeld = 2 };

constexpr int kMessageLines = 3;
constexpr int kDebugLines = 20;
constexpr int kTypingMax = 32;
constexpr int kStatusRows = 4;
constexpr int kBarLabelSize = 9;

class CScreen {
 public:
  explicit CScreen(int isEvent);
  virtual ~CScreen();
  CScreen(const CScreen&) = delete;
  CScreen& operator=(const CScreen&) = delete;

  // One frame: kGoOn, or a result that ends the screen. The base step runs
  // the options overlay and answers one of the kOverlay results.
  virtual int Tick();
  virtual void OnDeactivate() {}
  virtual void OnActivate() {}
  virtual int GetStatus() { return 1; }
  virtual void PollChat();
  virtual const char* GetTypedLine();
  virtual void ClearTypedLine();
  virtual void AddMessageLine(const char* text);
  virtual void DrawOverlay();
  // The screen's own simulation state, for the headless driver's hash.
  virtual void HashState(CStateHash&) const {}

  // The destructor's work without freeing the object; the base destructor
  // runs it after the derived members are gone. Safe to call twice.
  void Destroy();
  void SetDebugLine(int i, const char* text);
  void DrawDebugInfo();

  // Event services.
  void SyncEventStart();
  int SendInputs();
  int ReceiveInputs();
  int SendEventEnd();
  // 1 when the frame is due (the stopwatch restarted), else 0, by the speed
  // code; a stopwatch that is not allocated paces by the screen's own clock.
  // A due frame that steps the game moves the sound system's game clock on
  // by gameMs (the frame time ms when not given).
  int WaitFrame(int timer, unsigned ms);
  int WaitFrame(int timer, unsigned ms, unsigned gameMs);
  void ShowLoadingScreen(int percent, const char* picturePath);
  void DrawLoadingProgress(int percent, int tiled);
  void EndLoadingScreen();
  void ShowTextScreen(const char* text);
  void InitStatusBars(CDDDib* panel, int rows, const int* maxima, const char labels[][kBarLabelSize], int paletteFirst,
                      int paletteCount);
  void DrawStatusBars(CDDDib* panel, int row, const int* values, const int* starFlags);
  void CreateMenuDialog(CDDPalette* palette);

  // A file an event cannot do without that is missing or damaged refuses
  // the event; the first such file is kept. A refused screen takes no part
  // in a network game (no start barrier, no input frames, no end flag): the
  // frame tick ends it at once, as a quit does, with nothing awarded.
  void RefuseEvent(const std::string& path);
  // Refuses the event unless the set (null counts as missing) was read
  // whole; whether it was.
  bool NeedSprites(const CSpriteSet* set);
  bool LoadRefused() const { return !m_refusedFile.empty(); }
  const std::string& RefusedFile() const { return m_refusedFile; }

  struct MessageLine {
    CStr text;
    int stamp = 0;
  };

  int m_loadingShown = 0;
  int m_barMax[kStatusRows] = {};
  char m_barLabel[kStatusRows][kBarLabelSize] = {};
  PaletteEntryTable m_savedEntries{};
  PaletteRef m_savedPalette;
  int m_isEvent = 0;
  std::unique_ptr<CPauseMenu> m_pauseMenu;
  int m_barColour[3] = {};                 // red, green, yellow
  std::unique_ptr<CSpriteSet> m_loadingPicture;
  int m_pauseMenuOpen = 0;
  MessageLine m_messages[kMessageLines];
  int m_nextMessage = 0;
  int m_frameCounter = 0;
  CStr m_typedLine;
  CStr m_typingLine;
  int m_typing = 0;
  CStr m_debugLines[kDebugLines];

 private:
  // The loading picture's palette, or the dialog pictures' when there is none.
  CDDPalette* LoadingPalette() const;
  // What the screen shows now is kept for EndLoadingScreen, and faded out.
  void KeepScreenPaletteAndFadeOut();
  // WaitFrame's clock when the screen's stopwatch is not allocated.
  std::uint32_t m_ownFrameStart = 0;
  std::string m_refusedFile;
};

// Redraws a full-screen text page without a fade: the tiles when tiled, the
// text wrapped in a box, then the back surface copied to the front.
void DrawTextScreen(const char* text, int tiled);

// The frame time of a speed code: 0 for none (every frame is due).
unsigned FrameTimeOfSpeed(int speedCode, unsigned ownMs);
