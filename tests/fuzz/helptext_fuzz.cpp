// The help-text reader of the options overlay on any file: read, wrapped
// and drawn at several scroll positions.
#include "display/display.h"
#include "display_fuzz_support.h"
#include "screen/helptext.h"
#include "screen/pausemenu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OpenDisplayOnce();
  // Without pictures or fonts of the game: only the system font draws.
  static CPauseMenu* menu = new CPauseMenu(nullptr);
  const std::string& path = fuzzsupport::WriteScratch(data, size);
  menu->m_helpText = ReadHelpText(path.c_str());
  for (const int top : {35, -180, -4000}) {
    menu->m_helpRect.top = top;
    menu->DrawHelpText();
  }
  return 0;
}
