// The maze's engine-table reader (rcengine.dat) on any bytes.
#include "events/maze/mazefiles.h"
#include "maze_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::MazeScratchFile(data, size);
  CMazeLoader loader;
  if (loader.LoadEngineTables(path.c_str())) {
    // The tables are read as the ray caster reads them: any value, any index.
    volatile std::int64_t sink =
        std::int64_t{MazeScaleAt(MazeTables().sin[0])} + MazeScaleAt(MazeTables().scale[kMazeScaleEntries - 1]);
    (void)sink;
  }
  return 0;
}
