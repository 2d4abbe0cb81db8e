/*
 * Formats a clock and draws two rows into gBackDib, the ground first so that the text lies on top.
 */
#include "screen/eventhud.h"

#include "display/bitmapfont.h"
#include "display/display.h"
#include "screen/pausemenu.h"

// 65 gives "1 : 05"; minutes do not carry into hours, so 3600 gives "60 : 00".
std::string ClockText(int seconds) {
  return std::to_string(seconds / 60) + " : " + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

void DrawRecordAndTime(CPauseMenu* ground, CBitmapFont* font, const std::string& record, int seconds) {
  if (ground) ground->FillTiled(gBackDib, 445, 355, 180, 40);
  if (!font) return;
  const auto line = [&](int y, const char* label, const std::string& value) {
    font->SetAlign(0);
    font->DrawText(gBackDib, 450, y, label);
    font->SetAlign(kAlignRight);
    font->DrawText(gBackDib, 620, y, value.c_str());
  };
  line(355, "WR:", record);
  line(375, "TIME:", ClockText(seconds));
  font->SetAlign(0);
}
