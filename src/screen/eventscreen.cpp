/*
 * Runs one turn of an event's loop: chat is polled on each call, the rest waits until WaitFrame
 * reports the frame due, and Draw follows only a Step that answers kGoOn.
 */
#include "screen/eventscreen.h"

#include "display/display.h"
#include "net/netresult.h"

CEventScreen::CEventScreen(unsigned frameMs, FrameOrder order, bool streams)
    : CScreen(1), m_frameMs(frameMs), m_order(order), m_streams(streams) {}

int CEventScreen::Tick() {
  PollChat();
  if (!WaitFrame(m_frameTimer.Index(), WaitMs(), m_frameMs)) return kGoOn;
  if (m_streams && gSoundSystem) gSoundSystem->UpdateStreams();
  BeforeOverlay();
  const int overlay = CScreen::Tick();
  if (overlay == kOverlayQuit) return kAbandoned;
  // A held frame returns before the exchange and Step, so no inputs are taken from the lockstep.
  if (overlay == kOverlayHeld) {
    FlipScreen();
    return kGoOn;
  }
  int received = 0;
  if (m_order == FrameOrder::kFlipThenExchange) {
    FlipScreen();
    BeforeExchange();
    received = ReceiveInputs();
    if (NetEndFlag(received)) return kFinished;
  } else if (m_order == FrameOrder::kExchangeThenStep) {
    received = ReceiveInputs();
  }
  const int result = Step(received);
  if (result != kGoOn) return result;
  Draw();
  return kGoOn;
}
