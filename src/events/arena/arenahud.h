// The score box the arena events draw at the bottom right of the screen.
#pragma once

#include <string>

#include "display/bitmapfont.h"
#include "display/display.h"

// Time left, the world record and the best human score, labels to the left
// and values to the right; leaves the font aligned left.
inline void DrawArenaScoreBox(CBitmapFont& font, const std::string& time, const std::string& record, int best) {
  const auto line = [&](int y, const char* label, const std::string& value) {
    font.SetAlign(0);
    font.DrawText(gBackDib, 450, y, label);
    font.SetAlign(kAlignRight);
    font.DrawText(gBackDib, 620, y, value.c_str());
  };
  line(335, "Time:", time);
  line(355, "WR:", record);
  line(375, "BEST:", std::to_string(best) + " points");
  font.SetAlign(0);
}
