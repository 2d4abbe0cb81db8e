/*
 * Moves an event's title on by at most one phase per call, using state bytes the machines share.
 */
#include "screen/eventtitle.h"

#include "input/controls.h"
#include "media/soundsystem.h"
#include "screen/netlink.h"

bool StepEventTitle(int& phase, int dissolveLevel, int announcerSlot) {
  switch (phase) {
    case 1:
      if (NetAnyPlayerState(0, 1)) {
        if (gSoundSystem && announcerSlot >= 0) gSoundSystem->Stop(announcerSlot);
        phase = 2;
      } else if (AnyMenuInput(0) || !gSoundSystem || announcerSlot < 0 || !gSoundSystem->IsPlaying(announcerSlot)) {
        // This only offers the skip: the phase moves when a later call finds the byte through
        // NetAnyPlayerState, so the machines fade together.
        NetSetLocalState(0, 1);
        ResetMenuControls();
      }
      return false;
    case 2:
      if (dissolveLevel == 0) {
        NetSetLocalState(1, 1);
        phase = 3;
      }
      return false;
    case 3:
      if (!NetAllPlayersState(1, 1)) return false;
      phase = kEventTitleOver;
      return true;
    default: return false;
  }
}
