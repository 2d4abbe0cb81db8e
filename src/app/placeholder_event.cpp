/*
 * Ends at its first Tick; the placings, seat 0 first and with zero results, are written by the
 * destructor, so they exist only after deletion.
 */
#include "app/placeholder_event.h"

#include "frontend/players.h"
#include "screen/statehash.h"

CPlaceholderEventScreen::CPlaceholderEventScreen(int event) : CScreen(1), m_event(event) { SyncEventStart(); }

CPlaceholderEventScreen::~CPlaceholderEventScreen() {
  for (int seat = 0; seat < kPlayerCount; ++seat) {
    gPlayers[seat].place = seat;
    gPlayers[seat].result = 0;
  }
  Destroy();
}

int CPlaceholderEventScreen::Tick() { return 1; }

void CPlaceholderEventScreen::HashState(CStateHash& hash) const { hash.AddInt(m_event); }
