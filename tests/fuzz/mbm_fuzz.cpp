// The sprite-set reader on any file: load all at once and on demand, draw,
// copy, recolour and restore every frame.
#include <vector>

#include "display/spriteset.h"
#include "display_fuzz_support.h"
#include "platform/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OpenDisplayOnce();
  const std::string& path = fuzzsupport::WriteScratch(data, size);
  static std::vector<std::uint8_t> buffer(96 * 96);
  RemapTable table{};
  for (int flags : {0x20, 0x28, 0}) {
    CSpriteSet set(path.c_str(), flags);
    const int count = set.GetFrameCount() < 8 ? set.GetFrameCount() : 8;
    for (int n = 0; n <= count + 1; ++n) {
      set.Draw(n, gBackDib, -7, 470);
      set.DrawMapped(n, gBackDib, 630, -5, table, 1 + (n & 1));
      set.CopyFrameTo(n, buffer, 96, 1);
      if (CDDDib* s = set.GetSurface(n)) plat::SimulateLoss(*s->GetSurface());
      set.GetSurface(n);
    }
    if (flags == 0) set.RemapToPalette(gBackDib->GetPalette(), 2, 250, 1, 0);
  }
  return 0;
}
