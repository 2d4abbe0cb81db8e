// CEventScreen: the base of the event screens. Its Tick runs the frame
// preamble every event shares and asks the event for the frame's step and
// its picture:
//   PollChat; WaitFrame (nothing more until the frame is due); the sound
//   streams when the event streams; the base step with the options overlay
//   (a quit abandons the event, an overlay holding the game flips and goes
//   on); the flip and the input exchange in the event's order; Step; Draw.
// While the screen lives the sound system answers from the game clock, and
// the screen's frame stopwatch is allocated.
// An event whose frame starts with a step of its own before the overlay has
// it in BeforeOverlay.
//
// An event's constructor passes its frame time and order to the base and then
// loads as before (ShowLoadingScreen, DrawLoadingProgress, CreateMenuDialog,
// InitStatusBars, EndLoadingScreen, SyncEventStart). Its destructor keeps
// only the steps whose order matters (the fade before the palette goes, the
// places and results into the player records); what it loaded is held by
// owners that free themselves (PaletteRef, ClipperRef, CSoundSlot,
// std::unique_ptr) and goes with the members.
#pragma once

#include "base/timerset.h"
#include "media/soundsystem.h"
#include "screen/screen.h"

// Where in a due frame the last frame's picture is flipped and the inputs
// of this one are exchanged.
enum class FrameOrder {
  // Flip, exchange, and finish when another machine ended the event; then
  // the step.
  kFlipThenExchange,
  // Exchange, then the step, which reads the end flag and flips once it has
  // a picture.
  kExchangeThenStep,
  // Only the step: it works out what it needs before the flip, flips, and
  // exchanges when it is ready (it may end before).
  kStepOnly,
};

class CEventScreen : public CScreen {
 public:
  CEventScreen(unsigned frameMs, FrameOrder order, bool streams);

  int Tick() override;

 protected:
  // In a due frame, before the overlay's step.
  virtual void BeforeOverlay() {}
  // With kFlipThenExchange, after the flip: what the event reads of the last
  // frame's records before the exchange replaces them.
  virtual void BeforeExchange() {}
  // The frame's simulation on gInputs, given what ReceiveInputs answered; the
  // step sends the frame's inputs. kGoOn draws the frame; any other result
  // ends the screen with it.
  virtual int Step(int received) = 0;
  // The frame's picture on the back surface, flipped at the next frame.
  virtual void Draw() = 0;

  // The wall-clock time of a frame now (the game time of one stays the
  // frame time the screen was made with).
  virtual unsigned WaitMs() const { return m_frameMs; }

  int FrameTimer() const { return m_frameTimer.Index(); }

 private:
  CGameClockSounds m_gameClock;
  CStopwatch m_frameTimer;
  unsigned m_frameMs;
  FrameOrder m_order;
  bool m_streams;
};
