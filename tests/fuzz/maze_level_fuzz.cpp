// The maze's level reader (final1..3.rce, wall maps and floor map with their
// textures) on any bytes.
#include "events/maze/mazefiles.h"
#include "maze_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::MazeScratchFile(data, size);
  static MazeLevel level;
  CMazeLoader loader;
  const int walls = loader.LoadWallMaps(path.c_str(), level);
  const int floor = loader.LoadFloorMap(path.c_str(), level);
  // What a loaded level promises its renderers: every texture number in the
  // maps that is in range names bytes that are there.
  if (walls && level.wallTextures.size() != static_cast<std::size_t>(level.wallTextureCount) * kWallTextureBytes)
    __builtin_trap();
  if (floor && level.floorTextures.size() != static_cast<std::size_t>(level.floorTextureCount) * kFloorTextureBytes)
    __builtin_trap();
  if (!walls && !level.wallTextures.empty()) __builtin_trap();
  if (!floor && !level.floorTextures.empty()) __builtin_trap();
  return 0;
}
