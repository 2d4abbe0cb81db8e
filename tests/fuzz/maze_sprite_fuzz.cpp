// The maze's column-coded sprite files ("SECR") on any bytes: the palette,
// the frames, every column of the first frames decoded, their colours moved.
#include <array>

#include "events/maze/mazefiles.h"
#include "maze_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::MazeScratchFile(data, size);
  CMazeLoader loader;
  RgbQuadTable palette{};
  loader.ReadSpritePalette(path.c_str(), palette);
  auto frames = loader.ReadSpriteFrames(path.c_str());
  if (!frames) return 0;
  const int count = frames->FrameCount() < 8 ? frames->FrameCount() : 8;
  CMazeLoader::ShiftRleColours(127, 191, *frames, count + 1);
  std::array<std::uint8_t, kSpriteSize> column{};
  for (int f = 0; f <= count; ++f) {
    const auto frame = frames->FrameData(f);
    for (int c = 0; c < kSpriteSize; ++c) mazefile::DecodeSpriteColumn(frame, c, column);
  }
  const MazeFrameGroup group{frames.get(), count - 1};
  (void)group.Frame(3).size();
  return 0;
}
