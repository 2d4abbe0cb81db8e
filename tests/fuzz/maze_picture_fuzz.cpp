// The maze's 8-bit BMP readers (pixels top row first, colour table) on any
// bytes, and the colour shift the characters apply to what they read.
#include "events/maze/mazefiles.h"
#include "maze_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::MazeScratchFile(data, size);
  CMazeLoader loader;
  RgbQuadTable palette{}, band{};
  if (loader.ReadBmpPalette(path.c_str(), palette)) CMazeLoader::CopyPaletteEntries(palette, band, 240, 250, 32);
  auto picture = loader.ReadBmpPixels(path.c_str());
  if (!picture) return 0;
  if (picture->pixels.size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height))
    __builtin_trap();
  CMazeLoader::ShiftColours(127, 191, picture->pixels);
  return 0;
}
