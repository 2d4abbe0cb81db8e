// The block-picture reader on any file: load, recolour, draw windows at
// every phase and past the edges.
#include "display/blockpicture.h"
#include "display_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::OpenDisplayOnce();
  CBlockPicture picture(fuzzsupport::WriteScratch(data, size).c_str());
  if (picture.IsEmpty()) return 0;
  picture.RemapColours(RgbQuadTable{}, 0, 256);
  for (int phase = 0; phase < 4; ++phase) {
    picture.Draw(gBackDib, 0, 0, 64, 48, phase, 3 - phase);
    picture.Draw(gBackDib, -5 + phase, 470, 640, 400, picture.Width() - 10 + phase, picture.Height() - 6);
  }
  picture.Free();
  return 0;
}
