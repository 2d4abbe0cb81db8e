// The maze's engine-table reader (rcengine.dat) on any bytes.
#include <memory>

#include "events/maze/mazefiles.h"
#include "maze_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = fuzzsupport::MazeScratchFile(data, size);
  CMazeLoader loader;
  const auto tables = std::make_unique<MazeEngineTables>();
  if (loader.LoadEngineTables(path.c_str(), *tables)) {
    // The tables are read as the ray caster reads them: any value, any index.
    volatile std::int64_t sink =
        std::int64_t{MazeScaleAt(*tables, tables->sin[0])} + MazeScaleAt(*tables, tables->scale[kMazeScaleEntries - 1]);
    (void)sink;
  }
  return 0;
}
