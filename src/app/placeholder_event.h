// The screen of an event whose own screen is not built yet: it ends at its
// first Tick and places the competitors by seat, so a championship runs
// through. Each event's own screen replaces its line in LaunchEvent.
#pragma once

#include "screen/screen.h"

class CPlaceholderEventScreen : public CScreen {
 public:
  explicit CPlaceholderEventScreen(int event);
  ~CPlaceholderEventScreen() override;
  int Tick() override;
  void HashState(CStateHash& hash) const override;

  int m_event;
};
