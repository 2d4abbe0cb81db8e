// CCursor: the mouse cursor's shapes and a counter mirroring the system's
// cursor display count, so that showing and hiding leave the cursor in a
// definite state however often they are called. One instance, gCursor, made
// with the window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/cursor.h"

class CSpriteSet;

class CCursor {
 public:
  static constexpr int kShapes = 30;

  // Shape 0 is the standard arrow; shown.
  CCursor();
  // Indexes outside 0..29 are ignored; an empty shape sets none.
  void Set(int index);
  void Show();
  void Hide();
  int IsShown() const { return m_showCount > 0; }
  // Shape index made from a sprite frame, index 1 transparent; 1 when made.
  int LoadShape(int index, CSpriteSet& sprites, int frame, int hotX, int hotY);

  int m_current = 0;
  std::shared_ptr<plat::Cursor> m_previous;
  bool m_previousTaken = false;
  std::array<std::shared_ptr<plat::Cursor>, kShapes> m_handles;
  int m_showCount = 1;
};

extern CCursor* gCursor;
